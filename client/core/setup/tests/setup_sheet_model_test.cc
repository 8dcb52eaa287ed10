/*
 * Tests the setup sheet model and the setup value types against a real SettingsStore over an INI
 * file in a temporary folder, with a fake translation server reached through Transrv. The fixture
 * builds the store, loads every section into one CAppSettings, and counts font and colour
 * notifications through the settings' hook. Reopen swaps in a new store over the same file, so a
 * round trip reads only what Apply wrote. Sheet tests mark pages as shown, edit the public value
 * members and call Apply; DictPageTest drives a DictPageModel over a prepared four-entry list
 * whose files' kinds KindServer answers by name, while MessageRecorder keeps each box and supplies
 * queued answers.
 */
#include "client/core/setup/setup_sheet_model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "client/core/settings_store.h"
#include "client/core/setup/setup_texts.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/web/translation_cache.h"

namespace {

// Runs during static initialisation, before any fixture, so every standard path the code under
// test asks for is a test location; the comma expression only gives the call a constant to
// initialise.
const bool kTestPaths = (QStandardPaths::setTestModeEnabled(true), true);

// Empty bytes when the file cannot be opened, so a "contains" check on a file never written simply
// fails.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One byte is enough for the file to exist and be non-empty; a failed open prints the path.
void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
  file.write("x");
}

// Answers GetDicKind by the file's name (its last part), else 2.
class KindServer : public FakeTranslationServer {
 public:
  // Keyed by the bare file name, so one entry answers for that name in any folder; names not in
  // the map answer 2.
  QMap<QString, Status> kinds;
  // Logs the query as text in calls before answering, and looks up only the last part of the path
  // it was given.
  Status GetDicKind(int32_t id, const QByteArray& file) override {
    calls << "GetDicKind(" + QString::fromUtf8(file) + ")";
    return kinds.value(QFileInfo(QString::fromUtf8(file)).fileName(), 2);
  }
};

class SetupModelTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir_ exists before user_file_ names a path inside
  // it, and server_ exists before transrv_ wraps it.
  SetupModelTest() : user_file_(dir_.filePath("Orvane EK.ini")), transrv_(server_) {
    Reopen();
    SetAppSettingsStore(store_.get());
    settings_.set_server(&transrv_);
    // Each notification bumps the counter; tests compare it with the number of times Apply should
    // have pushed the font and colours.
    settings_.hooks().font_colors_changed = [this] { ++font_changes_; };
  }
  // The global store pointer is cleared before store_ is destroyed with the fixture, and the hooks
  // are replaced so the lambda holding this is dropped.
  ~SetupModelTest() override {
    SetAppSettingsStore(nullptr);
    settings_.hooks() = SettingsHooks{};
  }

  // A fresh store over the file, as at a start, with every section loaded.
  void Reopen() {
    // Builds the new store first; assigning it destroys the previous one, after which the global
    // pointer and settings_ are both moved to it.
    store_ = std::make_unique<SettingsStore>(user_file_, QString());
    SetAppSettingsStore(store_.get());
    settings_.set_store(store_.get());
    // Every section is loaded, so each page's From sees what the file holds, as after a start.
    settings_.LoadModeSettings();
    settings_.LoadDictSettings();
    settings_.LoadFontColorSettings();
    settings_.LoadBrowserSettings();
    settings_.LoadButtonBarSettings();
    settings_.LoadWebTranSettings();
    settings_.LoadCacheLimitSettings();
  }

  QString Path(const QString& name) { return dir_.filePath(name); }

  // Declared first so it is built before, and destroyed after, every member that names a path
  // inside it.
  QTemporaryDir dir_;
  QString user_file_;
  std::unique_ptr<SettingsStore> store_;
  KindServer server_;
  Transrv transrv_;
  // Shared by every sheet and page model under test; a test resets it to a fresh CAppSettings
  // before Reopen to imitate a restart.
  CAppSettings settings_;
  // Collects each message box text in boxes and answers questions from answers.
  MessageRecorder messages_;
  int font_changes_ = 0;
};

TEST_F(SetupModelTest, EveryPageRoundTripsThroughTheSettingsFile) {
  // OKA is both written and set in memory, so this run has all six pages and the advanced page is
  // applied too.
  store_->WriteInt("SYSTEM", "OKA", 1);
  settings_.oka = 1;
  // The browser-existence hook answers true for every kind.
  settings_.hooks().browser_exists = [](int32_t) { return true; };
  SetupSheetModel sheet(settings_);
  // Apply writes only pages marked as shown, so every page is marked.
  for (int page = 0; page < setup::kPageCount; ++page) sheet.MarkShown(page);
  sheet.mode = {1, 1, 1, 1, 0, 0};
  sheet.browser.type = 0;
  sheet.browser.ns_path = "/opt/chromium/chrome";
  sheet.browser.ie_path = "/usr/bin/firefox";
  sheet.browser.mask = setup::kButtonPage | setup::kButtonSetup | setup::kButtonVertical;
  sheet.browser.keep = 0;
  sheet.browser.dict_function = 3;
  // In field order: link 0, head_only 1, new_browser 0, add_original 1, use_cache 0, cache_size
  // 77, cache_days 9, clear_on_load 0, auto_translate 0, ref_cut 1, ref_str "#:"; both numbers lie
  // inside 1 to 100, so the clamp in StoreInto leaves them as they are.
  sheet.env = {0, 1, 0, 1, 0, 77, 9, 0, 0, 1, QStringLiteral("#:")};
  sheet.font_color.font.face = "DejaVu Sans Mono";
  sheet.font_color.font.height = -21;
  sheet.font_color.font.weight = 700;
  sheet.font_color.f1 = 0x112233;
  sheet.font_color.f2 = 0x445566;
  sheet.font_color.html = 0x778899;
  sheet.font_color.stay = 0xAABBCC;
  // Mask 0x35 in the eight shown bits and a disk warning of 512, inside 1 to 999.
  sheet.advanced = {0x35, 512};
  // On failure, prints every recorded box to show what Apply refused.
  ASSERT_TRUE(sheet.Apply()) << messages_.boxes.join("\n").toStdString();

  // What was sent at once: the modes, and the font and colours to the window.
  EXPECT_EQ(QByteArray("COIDN/00000000000000"), server_.modes.back());
  // One notification for the whole Apply, not one per colour.
  EXPECT_EQ(1, font_changes_);
  // The dictionary page was shown, so its list was sent too.
  EXPECT_FALSE(server_.dict_lists.isEmpty());

  // A new start reads back what the sheet wrote.
  settings_ = CAppSettings();
  // settings_ was emptied just before, so every value the second sheet shows comes from the file.
  Reopen();
  SetupSheetModel again(settings_);
  // The defaulted operator== compares every field, so any field that was not written or not read
  // back fails here.
  EXPECT_EQ(sheet.mode, again.mode);
  EXPECT_EQ(sheet.browser, again.browser);
  EXPECT_EQ(sheet.env, again.env);
  EXPECT_EQ(sheet.font_color, again.font_color);
  // The stored mask was 65535 before the sheet ran (see the next test); its high byte 0xFF00
  // joined with the page's 0x35 gives 0xFF35.
  EXPECT_EQ(sheet.advanced, again.advanced);
  // The bits of the cache mask the page does not show are kept.
  EXPECT_EQ(0xFF35, settings_.tran_cache_mask);
}

// Only the dictionary page is marked, so the edits to the modes and to the cache size below must
// not reach the file, the server or settings_.
TEST_F(SetupModelTest, OnlyThePagesShownAreWritten) {
  SetupSheetModel sheet(settings_);
  sheet.MarkShown(setup::kDictPage);
  sheet.mode.desumasu = 1;  // edited but never shown: not applied
  sheet.env.cache_size = 50;
  ASSERT_TRUE(sheet.Apply());
  const QByteArray file = ReadFile(user_file_);
  EXPECT_TRUE(file.contains("[DICT]")) << file.toStdString();
  for (const char* absent : {"[MODE]", "[FONT]", "[COLOR]", "TranCacheSize", "TYPE="})
    EXPECT_FALSE(file.contains(absent)) << absent << "\n" << file.toStdString();
  // No mode string was sent and no font notification fired, because neither page was shown.
  EXPECT_TRUE(server_.modes.isEmpty());
  EXPECT_EQ(0, font_changes_);
  EXPECT_EQ(0, settings_.mode_desumasu);
}

TEST_F(SetupModelTest, WithoutOkaTheCacheKeysAreNeverWritten) {
  SetupSheetModel sheet(settings_);
  // Without OKA the advanced page is not counted, so there are five pages.
  EXPECT_EQ(setup::kPageCount - 1, sheet.page_count());
  // Marking a page outside page_count is ignored, so shown() stays false for it below.
  sheet.MarkShown(setup::kAdvancedPage);  // not a page of this run
  sheet.MarkShown(setup::kEnvPage);
  sheet.advanced = {0x01, 999};
  ASSERT_TRUE(sheet.Apply());
  EXPECT_FALSE(sheet.shown(setup::kAdvancedPage));
  const QByteArray file = ReadFile(user_file_);
  // The environment page writes TranCacheSize; DiskFree and TranCacheMask belong only to the
  // advanced page, which was not applied.
  EXPECT_TRUE(file.contains("TranCacheSize"));
  EXPECT_FALSE(file.contains("DiskFree"));
  EXPECT_FALSE(file.contains("TranCacheMask"));
  // The loaded mask keeps its value, 65535.
  EXPECT_EQ(65535, settings_.tran_cache_mask);
}

TEST_F(SetupModelTest, DefaultsResetOnlyThePageInFront) {
  settings_.web_head_only = 1;
  settings_.tran_cache_size = 40;
  settings_.ref_str = "#";
  settings_.browser_type = 0;
  settings_.button_bar = 0x81;
  SetupSheetModel sheet(settings_);
  setup::LogFont system_font;
  system_font.face = "Noto Sans CJK KR";
  system_font.height = -13;

  // The mode page has no defaults (ModeValues has no Defaults), and the advanced page is refused
  // because it is not a page of this run.
  EXPECT_FALSE(sheet.Defaults(setup::kModePage, system_font));
  EXPECT_FALSE(sheet.Defaults(setup::kAdvancedPage, system_font));  // not without OKA
  EXPECT_TRUE(sheet.Defaults(setup::kEnvPage, system_font));
  // Defaults equal the member initialisers of EnvValues, whatever the settings held.
  EXPECT_EQ(setup::EnvValues{}, sheet.env);
  EXPECT_EQ(QStringLiteral(">|"), sheet.env.ref_str);
  // The browser values set before the sheet was built are left as they were.
  EXPECT_EQ(0, sheet.browser.type);  // another page: untouched
  EXPECT_EQ(0x81, sheet.browser.mask);

  // Browser defaults: no browser (type 2), the five command buttons (0x1F) and both flags at 1.
  sheet.Defaults(setup::kBrowserPage, system_font);
  EXPECT_EQ(2, sheet.browser.type);
  EXPECT_EQ(setup::kButtonCommands, sheet.browser.mask);
  EXPECT_EQ(1, sheet.browser.keep);
  EXPECT_EQ(1, sheet.browser.dict_function);

  // The font comes from the given system font and the colours from their built-in numbers.
  sheet.Defaults(setup::kFontColorPage, system_font);
  EXPECT_EQ(system_font, sheet.font_color.font);
  EXPECT_EQ(0xC0C0C0u, sheet.font_color.f1);
  EXPECT_EQ(0x808080u, sheet.font_color.f2);
  EXPECT_EQ(0x000080u, sheet.font_color.html);
  EXPECT_EQ(0xFF0000u, sheet.font_color.stay);
  // Nothing is saved until OK.
  EXPECT_EQ(1, settings_.web_head_only);
  EXPECT_FALSE(ReadFile(user_file_).contains("HeadOnly"));
}

TEST_F(SetupModelTest, TheQuoteCharactersMustBeSingleByteAndPresent) {
  const struct {
    const char* text;
    int32_t expected;
  } cases[] = {
      {">|", 0},
      {"#", 0},
      {"", setup_text::kRefStrEmpty},
      {"＞", setup_text::kRefStrWide},
      {">「", setup_text::kRefStrWide},
      {"인용", setup_text::kRefStrWide},
  };
  // ">|" and "#" pass; an empty text gets the empty code, and any character outside single-byte,
  // even one beside an ASCII one, gets the wide code.
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, setup::CheckRefStr(QString::fromUtf8(c.text))) << c.text;
  // A refused text keeps the stored one.
  settings_.ref_str = "#";
  // StoreInto runs the same check: the refused full-width text leaves the stored "#" in place.
  setup::EnvValues env = setup::EnvValues::From(settings_);
  env.ref_str = QString::fromUtf8("＞");
  env.StoreInto(&settings_);
  EXPECT_EQ(QStringLiteral("#"), settings_.ref_str);
}

TEST_F(SetupModelTest, NumbersStayInTheirRanges) {
  setup::EnvValues env;
  env.cache_size = 0;
  // 0 is raised to kCacheMin (1) and 1000 lowered to kCacheMax (100) on the way into the settings.
  env.cache_days = 1000;
  env.StoreInto(&settings_);
  EXPECT_EQ(setup::kCacheMin, settings_.tran_cache_size);
  EXPECT_EQ(setup::kCacheMax, settings_.tran_cache_days);
  // A disk warning of 0 is raised to kDiskFreeMin (1).
  setup::AdvancedValues advanced{0xFF, 0};
  advanced.StoreInto(&settings_);
  EXPECT_EQ(setup::kDiskFreeMin, settings_.disk_free);
}

TEST(LogFontTest, TextRoundTripAndTheHeightLimit) {
  setup::LogFont font;
  // The first ten comma-separated fields are numbers; everything after the tenth comma is the
  // face, its own comma and space included.
  ASSERT_TRUE(setup::LogFont::Parse("-16,0,0,0,700,129,3,2,1,49,Noto Sans, Mono", &font));
  EXPECT_EQ(-16, font.height);
  EXPECT_EQ(700, font.weight);
  EXPECT_EQ(49, font.pitch_and_family);
  EXPECT_EQ(QStringLiteral("Noto Sans, Mono"), font.face);
  // Text gives back exactly the text parsed, so the settings file keeps the same form.
  EXPECT_EQ(QStringLiteral("-16,0,0,0,700,129,3,2,1,49,Noto Sans, Mono"), font.Text());
  setup::LogFont untouched = font;
  // A non-number fourth field, and below, too few fields: both return false and leave the font as
  // it was.
  EXPECT_FALSE(setup::LogFont::Parse("-16,0,0,x,700,129,3,2,1,49,Mono", &font));
  EXPECT_FALSE(setup::LogFont::Parse("-16,0,0", &font));
  EXPECT_EQ(untouched, font);

  // Heights within -144 to 144 pass; 145 and -300 both become -144, the negative pixel height, and
  // 0 stays 0.
  const struct {
    int32_t height;
    int32_t expected;
  } heights[] = {{-16, -16}, {144, 144}, {-144, -144}, {145, -144}, {-300, -144}, {0, 0}};
  for (const auto& h : heights) EXPECT_EQ(h.expected, setup::LimitFontHeight(h.height));

  CAppSettings settings;
  setup::FontColorValues values;
  values.font = font;
  // A height of 200 is over the limit, so the stored text starts with -144; the face is also
  // stored separately as font_name.
  values.font.height = 200;
  values.StoreInto(&settings);
  EXPECT_TRUE(settings.font.startsWith("-144,")) << settings.font.toStdString();
  EXPECT_EQ(QStringLiteral("Noto Sans, Mono"), settings.font_name);
}

// Only what the cache recorded as written goes: a user's file, even one
// named like a cache page, stays.
TEST_F(SetupModelTest, TheCacheButtonDeletesOnlyTheCachesFiles) {
  QDir().mkpath(Path("cache"));
  // The cache folder is named in SYSTEM/CacheDir before cleaning.
  store_->WriteString("SYSTEM", "CacheDir", Path("cache"));
  Touch(Path("cache/0123abcd0001.htm"));
  // Only this file is recorded as written by the cache; the next one has a name of the same shape
  // but no record, so the count is 1.
  ASSERT_TRUE(RecordCacheFile(Path("cache").toStdString(), "0123abcd0001.htm"));
  Touch(Path("cache/fedcba980002.htm"));
  Touch(Path("cache/notes.txt"));
  EXPECT_EQ(1, setup::CleanTranslationCache(settings_));
  EXPECT_FALSE(QFile::exists(Path("cache/0123abcd0001.htm")));
  EXPECT_TRUE(QFile::exists(Path("cache/fedcba980002.htm")));
  EXPECT_TRUE(QFile::exists(Path("cache/notes.txt")));
}

TEST_F(SetupModelTest, TheStartPageIsTheRequestedThenTheRememberedThenTheDictionaries) {
  // The remembered page lives for the whole program, so the test starts and ends at -1 to leave
  // the first-run state for other tests.
  setup::RememberPage(-1);
  // Five pages, as without OKA; nothing remembered gives the dictionary page.
  EXPECT_EQ(setup::kDictPage, setup::StartPage(-1, 5));
  setup::RememberPage(setup::kFontColorPage);
  EXPECT_EQ(setup::kFontColorPage, setup::StartPage(-1, 5));
  // A requested page within 0 to 4 wins over the remembered one.
  EXPECT_EQ(setup::kModePage, setup::StartPage(setup::kModePage, 5));
  setup::RememberPage(setup::kAdvancedPage);  // not a page without OKA
  // The remembered page 5 lies outside 0 to 4, so the dictionary page is chosen.
  EXPECT_EQ(setup::kDictPage, setup::StartPage(-1, 5));
  setup::RememberPage(-1);
}

// The dictionary page.

class DictPageTest : public SetupModelTest {
 protected:
  DictPageTest() {
    // A writable user dictionary, a plain user dictionary, the base dictionary and the end entry;
    // the files touched below include some not yet listed.
    settings_.dict_list = {{Path("a.udc"), kDictWritable},
                           {Path("b.udc"), kDictUser},
                           {QString::fromUtf8("기본어 사전"), kDictBase},
                           {QString(), kDictEnd}};
    for (const char* name : {"a.udc", "b.udc", "c.udc", "tech.dic", "base.dic", "junk"})
      Touch(Path(name));
    // a.udc, b.udc and c.udc are not in the map, so the server calls them 2.
    server_.kinds = {{"tech.dic", 3}, {"base.dic", 1}, {"junk", 0}, {"old.udc", 5}};
    // Init must run before the model is used; it also takes the copy that Cancel puts back.
    model_.Init();
  }
  QList<int32_t> Kinds() const {
    QList<int32_t> kinds;
    for (const CDictEntry& e : settings_.dict_list) kinds << e.kind;
    return kinds;
  }
  // Declared after the base fixture's members, so settings_ exists when the model is bound to it.
  DictPageModel model_{settings_};
};

TEST_F(DictPageTest, RowsShowEachDictionaryAndAnEmptyLastRow) {
  EXPECT_EQ(
      (QStringList{Path("a.udc") + " : 사용자 사전()", Path("b.udc") + " : 사용자 사전",
                   QString::fromUtf8("기본어 사전"), QString()}),
      model_.Rows());
  // The base dictionary and the end row cannot be closed.
  EXPECT_FALSE(model_.CanClose(2));  // the base dictionary
  EXPECT_FALSE(model_.CanClose(3));  // the empty row
  // Row 1 is a plain user dictionary and may take the writable role; row 0 already has it.
  EXPECT_TRUE(model_.CanMakeWritable(1));
  EXPECT_FALSE(model_.CanMakeWritable(0));
  EXPECT_TRUE(model_.CanOpen());
}

TEST_F(DictPageTest, OpeningAFileByItsKind) {
  // Already listed, in another case: selected, nothing added.
  EXPECT_EQ(DictPageModel::OpenResult::kAlreadyListed, model_.Open(Path("B.UDC"), -1));
  EXPECT_EQ(1, model_.selected());
  settings_.dict_list[1].path = Path("b");  // listed without its extension
  // A listed path without its extension also matches the file with it.
  EXPECT_EQ(DictPageModel::OpenResult::kAlreadyListed, model_.Open(Path("b.udc"), -1));
  settings_.dict_list[1].path = Path("b.udc");
  // The server calls base.dic 1 and junk 0; neither is added, so the list keeps its four entries
  // and each refusal leaves one box.
  EXPECT_EQ(DictPageModel::OpenResult::kBase, model_.Open(Path("base.dic"), -1));
  EXPECT_EQ(DictPageModel::OpenResult::kNotDictionary, model_.Open(Path("junk"), -1));
  EXPECT_EQ(4, settings_.dict_list.size());
  EXPECT_EQ(
      (QStringList{"! 이미 설정 완료된 사전입니다.", "! 이미 설정 완료된 사전입니다.",
                   "! 기본어 사전입니다.\n설정할 수 없습니다.",
                   "! 유효한 사전이 아닙니다."}),
      messages_.boxes);

  // A technical dictionary goes before the selected row.
  EXPECT_EQ(DictPageModel::OpenResult::kAdded, model_.Open(Path("tech.dic"), 2));
  EXPECT_EQ(2, model_.selected());
  EXPECT_EQ(Path("tech.dic"), settings_.dict_list[2].path);
  // A user dictionary becomes the one that receives words.
  EXPECT_EQ(DictPageModel::OpenResult::kAdded, model_.Open(Path("c.udc"), -1));
  // c.udc goes to the top as writable (2) and a.udc drops to user (3); tech.dic's server kind 3 is
  // kept as 4, giving {2,3,3,4,1,0}.
  EXPECT_EQ(0, model_.selected());
  EXPECT_EQ((QList<int32_t>{2, 3, 3, 4, 1, 0}), Kinds());
  // Six entries with the end: full.
  EXPECT_FALSE(model_.CanOpen());
  EXPECT_EQ(DictPageModel::OpenResult::kFull, model_.Open(Path("new"), -1));
}

TEST_F(DictPageTest, AMissingFileIsCreatedOnlyWhenThePersonSaysSo) {
  messages_.answers = {MessageAnswer::kNo};
  // Answering No to the question adds nothing.
  EXPECT_EQ(DictPageModel::OpenResult::kDeclined, model_.Open(Path("new"), -1));
  EXPECT_EQ(4, settings_.dict_list.size());
  // Inserted at the end row's place with the .udc extension added; it takes the writable role (2)
  // and a.udc drops to 3.
  EXPECT_EQ(DictPageModel::OpenResult::kAdded, model_.Open(Path("new"), 3));
  EXPECT_EQ(Path("new.udc"), settings_.dict_list[3].path);
  EXPECT_EQ((QList<int32_t>{3, 3, 1, 2, 0}), Kinds());
}

TEST_F(DictPageTest, ClosingTheReceivingDictionaryHandsOnItsRole) {
  // The base dictionary cannot be closed.
  EXPECT_FALSE(model_.Close(2));  // the base dictionary stays
  // With a.udc gone, b.udc moves to row 0 and takes the writable role, turning from 3 to 2.
  EXPECT_TRUE(model_.Close(0));
  EXPECT_EQ((QList<int32_t>{2, 1, 0}), Kinds());
  EXPECT_EQ(Path("b.udc"), settings_.dict_list[0].path);
  EXPECT_TRUE(model_.Close(0));
  EXPECT_EQ((QList<int32_t>{1, 0}), Kinds());
}

TEST_F(DictPageTest, MakingADictionaryTheReceivingOne) {
  // b.udc becomes 2 and a.udc drops to 3; the selection follows to row 1.
  EXPECT_TRUE(model_.MakeWritable(1));
  EXPECT_EQ((QList<int32_t>{3, 2, 1, 0}), Kinds());
  EXPECT_EQ(1, model_.selected());
  // The base dictionary cannot take the role.
  EXPECT_FALSE(model_.MakeWritable(2));
}

TEST_F(DictPageTest, MovesKeepTheEndEntryLast) {
  const struct {
    bool (DictPageModel::*move)(int);
    int row;
    bool moved;
    const char* order;  // first letters of the paths' names; S the base
  } cases[] = {
      {&DictPageModel::MoveDown, 0, true, "baS"},
      {&DictPageModel::MoveToBottom, 0, true, "aSb"},
      {&DictPageModel::MoveDown, 2, false, "aSb"},
      {&DictPageModel::MoveToTop, 2, true, "baS"},
      {&DictPageModel::MoveUp, 0, false, "baS"},
      {&DictPageModel::MoveUp, 2, true, "bSa"},
      {&DictPageModel::MoveUp, 3, false, "bSa"},
  };
  for (const auto& c : cases) {
    // The cases run in order on one model, so each starts from the previous case's order: "abS"
    // becomes "baS", then "aSb" with the moved row kept above the end entry, and so on; moves past
    // either end, or of the end row itself, return false.
    EXPECT_EQ(c.moved, (model_.*c.move)(c.row)) << c.order;
    QString order;
    for (int i = 0; i < 3; ++i) {
      const CDictEntry& e = settings_.dict_list[i];
      // The base dictionary's path is not a file name, so it is written as S.
      order += e.kind == kDictBase ? QChar('S') : QFileInfo(e.path).fileName()[0];
    }
    EXPECT_EQ(QString(c.order), order);
    EXPECT_EQ(kDictEnd, settings_.dict_list.back().kind);
  }
}

TEST_F(DictPageTest, DefaultsListTheDefaultPathsOnceBeforeTheBase) {
  // DIC0 to DIC3 are the default paths; the third repeats the first in another case and the fourth
  // is not a dictionary (its kind is 0).
  store_->WriteString("DEFAULT_DIC", "DIC0", Path("c.udc"));
  store_->WriteString("DEFAULT_DIC", "DIC1", Path("tech.dic"));
  store_->WriteString("DEFAULT_DIC", "DIC2", Path("C.UDC"));  // the same as DIC0
  store_->WriteString("DEFAULT_DIC", "DIC3", Path("junk"));   // no dictionary
  model_.Defaults();
  QStringList paths;
  for (const CDictEntry& e : settings_.dict_list) paths << e.path;
  EXPECT_EQ((QStringList{Path("c.udc"), Path("tech.dic"),
                         QString::fromUtf8("기본어 사전"), QString()}),
            paths);
  // The first user dictionary becomes the writable one (2); tech.dic is 4, then the base and the
  // end entry.
  EXPECT_EQ((QList<int32_t>{2, 4, 1, 0}), Kinds());
  EXPECT_EQ(0, model_.selected());
}

TEST_F(DictPageTest, CancelPutsBackTheListAsFirstShown) {
  const QList<CDictEntry> before = settings_.dict_list;
  model_.Close(0);
  model_.Open(Path("tech.dic"), -1);
  // A second Init leaves the copy from the first in place, so Cancel goes back past every edit
  // before and after it.
  model_.Init();  // shown again: the first copy stays
  model_.MoveToBottom(0);
  model_.Cancel();
  EXPECT_EQ(before, settings_.dict_list);
  // Cancel sends nothing and writes nothing.
  EXPECT_TRUE(server_.dict_lists.isEmpty());
  EXPECT_FALSE(ReadFile(user_file_).contains("PATH0"));
}

TEST_F(DictPageTest, OkSendsTheListInItsNewOrder) {
  SetupSheetModel sheet(settings_);
  sheet.MarkShown(setup::kDictPage);
  // Row 1, b.udc, goes to the top; it keeps its user role (U) and a.udc stays writable (W).
  sheet.dict.MoveToTop(1);
  ASSERT_TRUE(sheet.Apply());
  const QByteArray sent = server_.dict_lists.back();
  ASSERT_GE(sent.indexOf("\tU" + QFile::encodeName(Path("b.udc"))), 0);
  EXPECT_LT(sent.indexOf("\tU" + QFile::encodeName(Path("b.udc"))),
            sent.indexOf("\tW" + QFile::encodeName(Path("a.udc"))));
  // The learning dictionary comes first in the sent list, before the ones from the page.
  EXPECT_TRUE(sent.startsWith("\tL")) << sent.toStdString();
  // The file's PATH0 now names b.udc.
  EXPECT_TRUE(ReadFile(user_file_).contains("PATH0=" + QFile::encodeName(Path("b.udc"))));
}

}  // namespace
