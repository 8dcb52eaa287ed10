// The setup sheet as the person uses it: values set in its controls reach
// the settings file and come back in the controls of the next run; only the
// pages shown are written; the defaults button, Cancel, the quote field's
// check, the browser choice and the font and colours that reach an open
// edit window.

#include "client/app/setup/setup_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "client/core/settings_store.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/editor/widget/edit_settings.h"
#include "client/editor/widget/nedit.h"

namespace {

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SetupSheetTest : public ::testing::Test {
 protected:
  // dir_ is declared before user_file_, and server_ before transrv_, so the temporary folder and
  // the fake server exist when these initialisers use them.
  SetupSheetTest() : user_file_(dir_.filePath("Orvane EK.ini")), transrv_(server_) {
    // Forgets any page a previous test left in front, so a fresh sheet opens on the dictionaries
    // (as the first test expects).
    setup::RememberPage(-1);
    Reopen();
    settings_.set_server(&transrv_);
    // Every browser kind counts as installed, so the browser page behaves the same on any machine.
    settings_.hooks().browser_exists = [](int32_t) { return true; };
  }
  ~SetupSheetTest() override {
    // The hooks' lambdas capture locals of the test bodies (the checker's list, the edit window),
    // and the store is about to be destroyed, so both are detached first.
    settings_.hooks() = SettingsHooks{};
    SetAppSettingsStore(nullptr);
    setup::RememberPage(-1);
  }

  // The settings as a new start reads them.
  void Reopen() {
    store_ = std::make_unique<SettingsStore>(user_file_, QString());
    SetAppSettingsStore(store_.get());
    // A new CAppSettings drops the hooks and the server, so they are saved here and put back after
    // the reset.
    SettingsHooks hooks = settings_.hooks();
    Transrv* server = settings_.server();
    settings_ = CAppSettings();
    settings_.hooks() = hooks;
    settings_.set_server(server);
    settings_.set_store(store_.get());
    // Each Load call reads its part from the file just opened, as a program start would.
    settings_.LoadModeSettings();
    settings_.LoadSpellSettings();
    settings_.LoadDictSettings();
    settings_.LoadFontColorSettings();
    settings_.LoadBrowserSettings();
    settings_.LoadButtonBarSettings();
    settings_.LoadWebTranSettings();
    settings_.LoadCacheLimitSettings();
  }

  // Control |id| of the page in front (two pages may use one number).
  template <typename W>
  static W* Control(CSetupSheet& sheet, int id) {
    // Looking only in the page in front matters because ids repeat across pages: 1047 is a check
    // box on the modes page and a spin box on the advanced page, and 1005 is both a mode check box
    // and the dictionaries' open button.
    W* w = sheet.page(sheet.current_page())->findChild<W*>(QStringLiteral("c%1").arg(id));
    EXPECT_NE(nullptr, w) << id;
    return w;
  }
  static void Turn(CSetupSheet& sheet, int page) { sheet.tabs()->setCurrentIndex(page); }
  static void Click(QAbstractButton* button) { button->click(); }

  QTemporaryDir dir_;
  QString user_file_;
  std::unique_ptr<SettingsStore> store_;
  FakeTranslationServer server_;
  Transrv transrv_;
  CAppSettings settings_;
  MessageRecorder messages_;
};

// Check boxes of each page and the state they are set to.
struct CheckCase {
  int page;
  int id;
  bool on;
};
// Each case turns to its page first, so the order here also decides which pages get initialised
// and therefore written on OK.
constexpr CheckCase kChecks[] = {
    {setup::kModePage, 1005, true},      {setup::kModePage, 1006, true},
    {setup::kModePage, 1007, true},      {setup::kModePage, 1013, true},
    {setup::kModePage, 1047, false},     {setup::kBrowserPage, 1040, false},
    {setup::kBrowserPage, 1042, true},   {setup::kBrowserPage, 1041, true},
    {setup::kBrowserPage, 1001, false},  {setup::kBrowserPage, 1091, true},
    {setup::kBrowserPage, 1045, false},  {setup::kEnvPage, 1106, true},
    {setup::kEnvPage, 1059, false},      {setup::kEnvPage, 1050, true},
    {setup::kEnvPage, 1051, false},      {setup::kEnvPage, 1010, false},
    {setup::kEnvPage, 1011, false},      {setup::kEnvPage, 1095, true},
    {setup::kAdvancedPage, 1099, false}, {setup::kAdvancedPage, 1104, false},
};

TEST_F(SetupSheetTest, ValuesRoundTripThroughTheDialogAndTheSettingsFile) {
  // OKA=1 in SYSTEM makes the model offer the advanced page, hence the six tabs checked below.
  store_->WriteInt("SYSTEM", "OKA", 1);
  Reopen();
  {
    CSetupSheet sheet(settings_);
    sheet.show();
    ASSERT_EQ(6, sheet.tabs()->count());
    EXPECT_EQ(setup::kDictPage, sheet.current_page());
    for (const CheckCase& c : kChecks) {
      Turn(sheet, c.page);
      auto* box = Control<QCheckBox>(sheet, c.id);
      // Clicking rather than calling setChecked goes through the same signal path as a person
      // would, and only when the state must change.
      if (box->isChecked() != c.on) Click(box);
      ASSERT_EQ(c.on, box->isChecked()) << c.id;
    }
    Turn(sheet, setup::kBrowserPage);
    Click(Control<QRadioButton>(sheet, 1060));
    Turn(sheet, setup::kEnvPage);
    Control<QSpinBox>(sheet, 1062)->setValue(42);
    Control<QSpinBox>(sheet, 1097)->setValue(7);
    auto* quotes = Control<QLineEdit>(sheet, 1096);
    quotes->clear();
    // Typed key by key into the emptied field; the stored result is checked after Reopen.
    QTest::keyClicks(quotes, "#%");
    Turn(sheet, setup::kAdvancedPage);
    // A spin box on the advanced page, not the check box 1047 of the modes page.
    Control<QSpinBox>(sheet, 1047)->setValue(300);
    Turn(sheet, setup::kFontColorPage);
    auto* page = static_cast<CFontColorPage*>(sheet.page(setup::kFontColorPage));
    page->choose_color = [](const QColor&, const QString&) {
      return QColor(0x12, 0x34, 0x56);
    };
    page->choose_font = [](const QFont&, QFont* chosen) {
      *chosen = QFont(QStringLiteral("DejaVu Sans Mono"));
      chosen->setPixelSize(19);
      chosen->setWeight(QFont::Bold);
      return true;
    };
    // 1024 runs the colour chooser stubbed above and 1022 the font chooser; the font label 1021
    // shows the new face at once.
    Click(Control<QPushButton>(sheet, 1024));
    Click(Control<QPushButton>(sheet, 1022));
    EXPECT_EQ(QStringLiteral("DejaVu Sans Mono"), Control<QLabel>(sheet, 1021)->text());
    Click(sheet.ok_button());
    // Any message boxes recorded during Apply are printed when it reports failure.
    EXPECT_TRUE(sheet.applied()) << messages_.boxes.join("\n").toStdString();
    EXPECT_EQ(QDialog::Accepted, sheet.result());
  }
  // The modes went to the server at once.
  ASSERT_FALSE(server_.modes.isEmpty());
  EXPECT_EQ(QByteArray("COIDKN/00000000000000"), server_.modes.back());

  const QByteArray file = ReadFile(user_file_);
  // F2=5649426 is 0x563412: the chosen colour (0x12, 0x34, 0x56) is stored with red in the low
  // byte and blue in the third.
  for (const char* line :
       {"Desumasu=1", "UseLearn=0", "TYPE=1", "BUTTON=134", "TranCacheSize=42",
        "TranCacheDay=7", "DiskFree=300", "F2=5649426", "BUTTONKEEP=0"})
    EXPECT_TRUE(file.contains(line)) << line << "\n" << file.toStdString();

  Reopen();
  EXPECT_EQ(1, settings_.mode_desumasu);
  EXPECT_EQ(QStringLiteral("#%"), settings_.ref_str);
  EXPECT_EQ(0x563412u, settings_.color_f2);
  // The pixel size 19 comes back as -19 in the stored font text and Bold as weight 700.
  EXPECT_TRUE(settings_.font.startsWith("-19,0,0,0,700,"))
      << settings_.font.toStdString();
  // The advanced boxes turned off clear two bits of the cache mask: 0xFFFF & ~0x41 is 0xFFBE.
  EXPECT_EQ(0xFFFF & ~0x41, settings_.tran_cache_mask);

  // The next run shows what was saved.
  CSetupSheet again(settings_);
  again.show();
  for (const CheckCase& c : kChecks) {
    Turn(again, c.page);
    EXPECT_EQ(c.on, Control<QCheckBox>(again, c.id)->isChecked()) << c.id;
  }
  Turn(again, setup::kBrowserPage);
  EXPECT_TRUE(Control<QRadioButton>(again, 1060)->isChecked());
  Turn(again, setup::kEnvPage);
  EXPECT_EQ(42, Control<QSpinBox>(again, 1062)->value());
  EXPECT_EQ(QStringLiteral("#%"), Control<QLineEdit>(again, 1096)->text());
  Turn(again, setup::kAdvancedPage);
  EXPECT_EQ(300, Control<QSpinBox>(again, 1047)->value());
  // Closes the second run without saving anything.
  again.reject();
}

// Only the dictionaries' page is initialised, so OK writes only [DICT] and sends the server one
// dictionary list and no modes.
TEST_F(SetupSheetTest, OkWithoutTurningSavesOnlyThePageInFront) {
  CSetupSheet sheet(settings_);
  sheet.show();
  EXPECT_EQ(5, sheet.tabs()->count());  // no advanced page without OKA
  Click(sheet.ok_button());
  const QByteArray file = ReadFile(user_file_);
  EXPECT_TRUE(file.contains("[DICT]")) << file.toStdString();
  for (const char* absent : {"[MODE]", "[COLOR]", "[BROWSER]"})
    EXPECT_FALSE(file.contains(absent)) << absent;
  EXPECT_TRUE(server_.modes.isEmpty());
  EXPECT_EQ(1, server_.dict_lists.size());
}

TEST_F(SetupSheetTest, DefaultsResetThePageInFrontAndBothPagesAreSaved) {
  store_->WriteInt("BROWSER", "HeadOnly", 1);
  store_->WriteInt("BROWSER", "TranCacheSize", 60);
  store_->WriteInt("MODE", "Meirei", 1);
  Reopen();
  CSetupSheet sheet(settings_, nullptr, setup::kEnvPage);
  sheet.show();
  // HeadOnly=1 from the file shows as box 1106 ticked; defaults then untick it and set the cache
  // size back to 5.
  EXPECT_TRUE(Control<QCheckBox>(sheet, 1106)->isChecked());
  Click(sheet.defaults_button());
  EXPECT_FALSE(Control<QCheckBox>(sheet, 1106)->isChecked());
  EXPECT_EQ(5, Control<QSpinBox>(sheet, 1062)->value());
  Turn(sheet, setup::kModePage);
  // 1013 is the box behind mode_desumasu; its change survives the defaults button below because
  // that page has no built-in values.
  Click(Control<QCheckBox>(sheet, 1013));
  Click(sheet.defaults_button());  // the modes have no built-in values
  EXPECT_TRUE(Control<QCheckBox>(sheet, 1007)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(sheet, 1013)->isChecked());
  Click(sheet.ok_button());
  Reopen();
  EXPECT_EQ(0, settings_.web_head_only);
  EXPECT_EQ(5, settings_.tran_cache_size);
  EXPECT_EQ(1, settings_.mode_desumasu);
  // Meirei=1 came from the file and was neither shown as changed nor reset, so it is written back
  // unchanged.
  EXPECT_EQ(1, settings_.mode_meirei);
  // The page last in front opens the next run.
  EXPECT_EQ(setup::kModePage, CSetupSheet(settings_).current_page());
}

TEST_F(SetupSheetTest, CancelSavesNothingAndPutsTheDictionariesBack) {
  settings_.dict_list = {{dir_.filePath("a.udc"), kDictWritable},
                         {QString::fromUtf8("기본어 사전"), kDictBase},
                         {QString(), kDictEnd}};
  const QList<CDictEntry> before = settings_.dict_list;
  CSetupSheet sheet(settings_);
  sheet.show();
  auto* list = Control<QListWidget>(sheet, 1004);
  ASSERT_EQ(3, list->count());
  list->setCurrentRow(0);
  // Removing the selected entry with button 151 changes settings_.dict_list at once, before any
  // OK.
  Click(Control<QPushButton>(sheet, 151));
  EXPECT_EQ(2, list->count());
  EXPECT_EQ(2, settings_.dict_list.size());
  Turn(sheet, setup::kModePage);
  Click(Control<QCheckBox>(sheet, 1013));
  Click(sheet.cancel_button());
  // Cancel puts back the list as it was before the sheet opened.
  EXPECT_EQ(before, settings_.dict_list);
  EXPECT_EQ(0, settings_.mode_desumasu);
  // Either no settings file was made or it holds no dictionary path.
  EXPECT_FALSE(QFile::exists(user_file_) && ReadFile(user_file_).contains("PATH0"));
  EXPECT_TRUE(server_.dict_lists.isEmpty());
}

// The open button's file dialog takes the name of a dictionary that does
// not exist yet: opening it is how a user dictionary is made.
TEST_F(SetupSheetTest, ANewDictionaryIsNamedInTheOpenDialog) {
  settings_.dict_list = {{QString::fromUtf8("기본어 사전"), kDictBase},
                         {QString(), kDictEnd}};
  CSetupSheet sheet(settings_);
  sheet.show();
  bool typed = false;
  QTimer driver;
  driver.setInterval(20);
  // The open button blocks in a nested event loop, so this timer drives its dialogs: the first
  // file dialog gets a typed name, any later one and every message box are dismissed.
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      box->reject();  // a refusal ("file not found") ends the try
    } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      if (!typed) {
        typed = true;
        // Typed into the name field, as a user does: selectFile() leaves
        // the field alone while it has the focus.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nullptr, name);
        name->setText(dir_.filePath("mywords"));
        static_cast<QDialog*>(files)->accept();
      } else {
        files->reject();
      }
    }
  });
  driver.start();
  // Returns only after the driver has dismissed every dialog the open button raised.
  Click(Control<QPushButton>(sheet, 1005));
  driver.stop();
  ASSERT_TRUE(typed);
  // Asked whether to create it; made the dictionary that takes new words.
  ASSERT_EQ(1, messages_.boxes.size());
  EXPECT_TRUE(messages_.boxes[0].contains(QString::fromUtf8("새로운 사용자 사전")));
  // The typed name "mywords" gains the .udc suffix and becomes the first entry, ahead of the base
  // dictionary and the end marker.
  const QString made = dir_.filePath("mywords.udc");
  ASSERT_EQ(3, settings_.dict_list.size());
  EXPECT_EQ(made, settings_.dict_list[0].path);
  EXPECT_EQ(kDictWritable, settings_.dict_list[0].kind);
  EXPECT_EQ(made + QString::fromUtf8(" : 사용자 사전()"),
            Control<QListWidget>(sheet, 1004)->item(0)->text());
  Click(sheet.ok_button());
  ASSERT_FALSE(server_.dict_lists.isEmpty());
  EXPECT_TRUE(server_.dict_lists.last().contains(QFile::encodeName(made)))
      << server_.dict_lists.last().constData();
}

// The spelling check's level is on the modes' page; the checker takes a
// new level at once.  Without a stored level it checks grammar too.
// Each mnemonic of a page leads to one control: the page's own and the
// sheet's buttons (기본값, 도움말) together, as Alt and the letter reach them.
TEST_F(SetupSheetTest, EachPageGivesEachMnemonicOnce) {
  // OKA=1 adds the advanced page; reloading only the web-translation settings is enough for this
  // sheet to show it.
  settings_.store().WriteInt(section::kSystem, "OKA", 1);
  settings_.LoadWebTranSettings();
  CSetupSheet sheet(settings_);
  sheet.show();
  // Captures the character after an ampersand; it is upper-cased below so Alt+a and Alt+A count as
  // one letter.
  const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
  auto letters_of = [&](QWidget* root, QMap<QChar, QStringList>* letters) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
      QString text;
      if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
      if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
      if (auto* box = qobject_cast<QGroupBox*>(w)) text = box->title();
      // Widgets without text or explicitly hidden are skipped: they take no mnemonic.
      if (text.isEmpty() || w->isHidden()) continue;
      const QRegularExpressionMatch m = mnemonic.match(text);
      if (m.hasMatch()) (*letters)[m.captured(1).at(0).toUpper()] << text;
    }
  };
  // The sheet's own buttons are collected once and seed each page's map, since their mnemonics are
  // live on every page.
  QMap<QChar, QStringList> own;
  for (QAbstractButton* button :
       sheet.findChildren<QDialogButtonBox*>().value(0)->buttons()) {
    const QRegularExpressionMatch m = mnemonic.match(button->text());
    if (m.hasMatch()) own[m.captured(1).at(0).toUpper()] << button->text();
  }
  for (int page = 0; page < sheet.tabs()->count(); ++page) {
    Turn(sheet, page);
    QMap<QChar, QStringList> letters = own;
    letters_of(sheet.tabs()->widget(page), &letters);
    // Each letter must lead to exactly one text; a clash prints the tab's name and every text
    // using that letter.
    for (auto it = letters.cbegin(); it != letters.cend(); ++it)
      EXPECT_EQ(1, it.value().size()) << sheet.tabs()->tabText(page).toStdString() << ": "
                                      << it.value().join(" | ").toStdString();
  }
}

TEST_F(SetupSheetTest, TheCheckLevelIsChosenOnTheModesPage) {
  std::vector<std::pair<bool, int32_t>> checker;
  // Records each call of the grammar checker hook as its flag and level.
  settings_.hooks().grammar_checker = [&](bool start, int32_t level) {
    checker.emplace_back(start, level);
  };
  settings_.grammar_restart = false;
  const struct {
    bool spelling_only;
    int32_t level;
  } cases[] = {{true, 0}, {false, 1}};
  // With no stored level the checker starts at 1, spelling and grammar.
  EXPECT_EQ(1, settings_.spell_level);
  for (const auto& c : cases) {
    // Reset each round so every case starts like a fresh program run.
    settings_.grammar_restart = false;  // started at the program's start
    CSetupSheet sheet(settings_, nullptr, setup::kModePage);
    sheet.show();
    auto* page = static_cast<CModePage*>(sheet.page(setup::kModePage));
    // The stored level shows.
    EXPECT_EQ(settings_.spell_level == 0, page->spelling_only()->isChecked());
    EXPECT_EQ(settings_.spell_level != 0, page->spelling_and_grammar()->isChecked());
    Click(c.spelling_only ? page->spelling_only() : page->spelling_and_grammar());
    Click(sheet.ok_button());
    EXPECT_EQ(c.level, settings_.spell_level);
    // The default -1 makes a missing key fail the check.
    EXPECT_EQ(c.level, store_->ReadInt("SPELL", "LEVEL", -1));
    ASSERT_FALSE(checker.empty());
    EXPECT_EQ(std::make_pair(false, c.level), checker.back());
    Reopen();
    EXPECT_EQ(c.level, settings_.spell_level);
  }
}

TEST_F(SetupSheetTest, TheQuoteFieldRefusesFullWidthAndEmptyText) {
  settings_.ref_str = QStringLiteral("#");
  CSetupSheet sheet(settings_, nullptr, setup::kEnvPage);
  sheet.show();
  auto* page = static_cast<CEnvPage*>(sheet.page(setup::kEnvPage));
  auto* quotes = Control<QLineEdit>(sheet, 1096);
  // A full-width character and the empty text; each is refused with its own message and the field
  // returns to "#".
  const char* refused[] = {"＞", ""};
  for (const char* text : refused) {
    quotes->setText(QString::fromUtf8(text));
    page->CheckRefStrField();
    EXPECT_EQ(QStringLiteral("#"), quotes->text()) << text;
  }
  EXPECT_EQ(2, messages_.boxes.size());
  EXPECT_TRUE(messages_.boxes.value(0).contains(QString::fromUtf8("전각문자")));
  EXPECT_TRUE(messages_.boxes.value(1).contains(QString::fromUtf8("비었습니다")));
}

TEST_F(SetupSheetTest, ChromiumWithoutAProgramAsksAndACancelKeepsTheChoice) {
  CSetupSheet sheet(settings_, nullptr, setup::kBrowserPage);
  sheet.show();
  auto* page = static_cast<CBrwsPage*>(sheet.page(setup::kBrowserPage));
  // A default program that does not exist, so choosing kind 0 must ask instead of taking it
  // silently.
  page->default_program = dir_.filePath("no-such-browser");
  int asked = 0;
  page->choose_program = [&](const QString&) {
    ++asked;
    return QString();
  };
  // Choosing 1059 with the chooser cancelled leaves 1061 checked and 1040 disabled for that kind.
  Click(Control<QRadioButton>(sheet, 1059));
  EXPECT_EQ(1, asked);
  EXPECT_TRUE(Control<QRadioButton>(sheet, 1061)->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(sheet, 1040)->isEnabled());

  page->choose_program = [&](const QString&) {
    return QStringLiteral("/opt/chromium/chrome");
  };
  // This time the chooser returns a program, so kind 0 is kept and its path appears in 1055.
  Click(Control<QRadioButton>(sheet, 1059));
  EXPECT_TRUE(Control<QRadioButton>(sheet, 1059)->isChecked());
  EXPECT_EQ(QStringLiteral("/opt/chromium/chrome"),
            Control<QLineEdit>(sheet, 1055)->text());
  EXPECT_TRUE(Control<QCheckBox>(sheet, 1040)->isEnabled());
  int changed = 0;
  // Installed only now, so the count covers what OK does and not the clicks above.
  settings_.hooks().browser_changed = [&] { ++changed; };
  Click(sheet.ok_button());
  EXPECT_EQ(0, settings_.browser_type);
  EXPECT_EQ(QStringLiteral("/opt/chromium/chrome"), settings_.ns_path);
  // The program's browser link follows at once.
  EXPECT_EQ(1, changed);
  CSetupSheet again(settings_, nullptr, setup::kBrowserPage);
  again.show();
  Click(again.ok_button());
  EXPECT_EQ(1, changed) << "the same browser: the running one is kept";
}

TEST_F(SetupSheetTest, FontAndColoursReachTheOpenWindowAtOnce) {
  NEdit edit(kEditPaneStyle, 9201);
  edit.resize(400, 200);
  edit.show();
  settings_.hooks().font_colors_changed = [&] {
    ApplyFontColorSettings(&edit, settings_);
  };
  CSetupSheet sheet(settings_, nullptr, setup::kFontColorPage);
  sheet.show();
  auto* page = static_cast<CFontColorPage*>(sheet.page(setup::kFontColorPage));
  page->choose_color = [](const QColor&, const QString&) {
    return QColor(0xFF, 0x80, 0x00);
  };
  page->choose_font = [](const QFont&, QFont* chosen) {
    *chosen = QFont(QStringLiteral("DejaVu Serif"));
    // 300 pixels is clamped: the edit window gets 144 and the stored font starts with -144.
    chosen->setPixelSize(300);  // beyond the limit
    return true;
  };
  Click(Control<QPushButton>(sheet, 1023));
  Click(Control<QPushButton>(sheet, 1022));
  Click(sheet.ok_button());
  // The colour 0xFF, 0x80, 0x00 arrives as 0x0080FF, red in the low byte.
  EXPECT_EQ(0x0080FFu, edit.editPalette()[5]);
  EXPECT_EQ(144, edit.editFont().pixelSize());
  // A proportional face: the window draws its single-byte cells in a
  // fixed-pitch face; the setting keeps the face chosen.
  EXPECT_EQ(QStringLiteral("DejaVu Serif"), edit.editFont().families().value(0));
  const QFontMetrics metrics(edit.cellFont());
  // Equal advances for 'i' and 'M' show that the cell font is fixed-pitch even though the face
  // chosen is proportional.
  EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')),
            metrics.horizontalAdvance(QLatin1Char('M')));
  EXPECT_TRUE(settings_.font.startsWith("-144,")) << settings_.font.toStdString();
  EXPECT_TRUE(settings_.font.endsWith(",DejaVu Serif")) << settings_.font.toStdString();
}

// With VELL_SCREENSHOT_DIR naming a folder (scripts/setup-screenshot.sh,
// under Xvfb): every page of the sheet, advanced page included, is drawn
// into setup-<n>.png there.
TEST_F(SetupSheetTest, EveryPageOnTheScreen) {
  const QString folder = QString::fromLocal8Bit(qgetenv("VELL_SCREENSHOT_DIR"));
  // Without the variable the test is skipped, so ordinary runs write no images.
  if (folder.isEmpty()) GTEST_SKIP() << "VELL_SCREENSHOT_DIR names no folder";
  store_->WriteInt("SYSTEM", "OKA", 1);
  // 0x1F sets the low five bits of the button bar setting.
  store_->WriteInt("BROWSER", "BUTTON", 0x1F);
  Reopen();
  settings_.dict_list = {
      {QStringLiteral("/home/user/사전/업무.udc"), kDictWritable},
      {QStringLiteral("/home/user/사전/의학 용어.udc"), kDictTechnical},
      {QString::fromUtf8("기본어 사전"), kDictBase},
      {QString(), kDictEnd}};
  CSetupSheet sheet(settings_);
  sheet.show();
  for (int page = 0; page < sheet.tabs()->count(); ++page) {
    Turn(sheet, page);
    // Selects the second entry so the picture shows a selected dictionary.
    if (page == setup::kDictPage) Control<QListWidget>(sheet, 1004)->setCurrentRow(1);
    QApplication::processEvents();
    const QString file = folder + QStringLiteral("/setup-%1.png").arg(page);
    // grab draws the sheet off screen; each page is saved as setup-<n>.png after pending events
    // are handled.
    EXPECT_TRUE(sheet.grab().save(file)) << file.toStdString();
  }
  sheet.reject();
}

}  // namespace

int main(int argc, char** argv) {
  // Runs without a display unless the environment already chooses a platform (such as Xvfb for the
  // screenshots).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Keeps the standard paths in Qt's test locations rather than the user's own.
  QStandardPaths::setTestModeEnabled(true);
  // The application must exist before any widget is made; gtest then parses the rest of the
  // command line.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
