/*
 * Tests CAppSettings and SettingsStore on real INI files in a temporary folder: a user file read
 * over a system file, mode strings, dictionary lists sent through Transrv to a fake server, window
 * placement, clamping of hand-written values, refusal of special files, packed document records
 * and the edit font text. SettingsTest makes a new store over both files on each Store() call,
 * standing in for a program start, and points settings_ at it. DictSettingsTest adds the server,
 * the program folders and a learning dictionary path, then writes lists with List. Files are
 * written through WriteFile, which moves the modification time on for each write so every rewrite
 * is read again.
 */
#include "client/core/app_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include "client/core/settings_store.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "platform/tests/bounded_child.h"
#include "platform/text_encoding.h"

namespace {

// Nothing of the tests lands in the person's own folders.
const bool kTestPaths = (QStandardPaths::setTestModeEnabled(true), true);

// Qt keeps a settings file's contents between stores while its size and
// modification time stay the same, so each write here moves the time on: two
// cases of one length written within the file system's time step are still
// read apart.
void WriteFile(const QString& path, const QByteArray& bytes) {
  // Counts writes over the whole test program, so each write gets its own second after a fixed
  // base time.
  static int writes = 0;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
  file.write(bytes);
  file.flush();
  const QDateTime stamp =
      QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(++writes);
  // Set after the write and flush, so the bytes written do not move the stamp again.
  ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsTest : public ::testing::Test {
 protected:
  // The user and system files share one name in two folders, made here so both can be written.
  SettingsTest()
      : user_file_(dir_.filePath("user/Orvane EK.ini")),
        system_file_(dir_.filePath("system/Orvane EK.ini")) {
    QDir().mkpath(dir_.filePath("user"));
    QDir().mkpath(dir_.filePath("system"));
  }

  // A fresh store over the two files, as at a start.
  SettingsStore& Store() {
    // Each call replaces the store, so nothing read by the previous one survives; settings_ is
    // moved to the new store too.
    store_ = std::make_unique<SettingsStore>(user_file_, system_file_);
    settings_.set_store(store_.get());
    return *store_;
  }

  QTemporaryDir dir_;
  QString user_file_;
  QString system_file_;
  std::unique_ptr<SettingsStore> store_;
  CAppSettings settings_;
};

TEST_F(SettingsTest, TheUsersFileThenTheSystemsThenTheDefault) {
  // The system file gives Up and Long; the user file overrides Long and gives Meirei a value that
  // is not a number.
  WriteFile(system_file_, "[MODE]\nUp=1\nLong=1\n[BROWSER]\nRefStr=\"<>\"\n");
  WriteFile(user_file_, "[MODE]\nLong=0\nMeirei=abc\n");
  SettingsStore& store = Store();
  EXPECT_EQ(1, store.ReadInt("MODE", "Up", 0));        // system only
  EXPECT_EQ(0, store.ReadInt("MODE", "Long", 1));      // user over system
  EXPECT_EQ(7, store.ReadInt("MODE", "Meirei", 7));    // not a number: default
  EXPECT_EQ(5, store.ReadInt("MODE", "Desumasu", 5));  // nowhere: default
  // The quoted value comes back without its quotes.
  EXPECT_EQ("<>", store.ReadString("BROWSER", "RefStr", ">|"));

  // Writes go to the user file only, never to the system file; a fresh store then reads the new
  // value.
  store.WriteInt("MODE", "Up", 0);
  ASSERT_TRUE(store.Sync());
  EXPECT_TRUE(ReadFile(user_file_).contains("Up=0"));
  EXPECT_FALSE(ReadFile(system_file_).contains("Up=0"));
  EXPECT_EQ(0, Store().ReadInt("MODE", "Up", 1));
}

TEST_F(SettingsTest, ModeStrings) {
  Store();
  const struct {
    std::array<int32_t, 6> flags;  // Up Long Meirei Desumasu Nakaguro UseLearn
    int32_t yaku0;
    int32_t yaku13;
    bool super_mode;
    const char* expected;
  } cases[] = {
      {{0, 0, 0, 0, 1, 1}, 0, 0, false, "WPKN/00000000000000"},
      {{1, 1, 1, 1, 1, 1}, 0, 0, false, "WPCOIDKN/00000000000000"},
      {{0, 0, 0, 0, 0, 0}, 0, 0, true, "SN/00000000000000"},
      {{0, 0, 0, 0, 1, 1}, 26, 0, false, "WPKN/1a0000000000000"},
      {{0, 0, 1, 0, 0, 1}, 0, 255, false, "WPIN/0000000000000ff"},
  };
  for (const auto& c : cases) {
    settings_.mode_up = c.flags[0];
    settings_.mode_long = c.flags[1];
    settings_.mode_meirei = c.flags[2];
    settings_.mode_desumasu = c.flags[3];
    settings_.mode_nakaguro = c.flags[4];
    settings_.mode_use_learn = c.flags[5];
    // yaku is cleared each time so no value carries over from an earlier case.
    settings_.yaku.fill(0);
    settings_.yaku[0] = c.yaku0;
    settings_.yaku[13] = c.yaku13;
    settings_.super_mode = c.super_mode;
    EXPECT_EQ(QByteArray(c.expected), settings_.ModeString());
  }
  // The defaults of an empty file.
  settings_.super_mode = false;
  // super_mode is cleared by hand first, so only the loaded defaults decide the string; an empty
  // file gives nakaguro and use_learn 1, hence "WPKN".
  settings_.LoadModeSettings();
  EXPECT_EQ(QByteArray("WPKN/00000000000000"), settings_.ModeString());
}

TEST_F(SettingsTest, ApplyingTheModeSendsItAndReportsARefusal) {
  Store();
  FakeTranslationServer server;
  Transrv transrv(server);
  settings_.set_server(&transrv);
  settings_.LoadModeSettings();
  MessageRecorder messages;
  EXPECT_TRUE(settings_.ApplyModeSettings(false));
  EXPECT_EQ(QByteArray("WPKN/00000000000000"), server.modes.back());
  // A refused answer makes the call return false and leaves one error box.
  server.mode_answer = -104;
  EXPECT_FALSE(settings_.ApplyModeSettings(false));
  EXPECT_EQ(QStringList{"x 번역 엔진은 사용중입니다."}, messages.boxes);
}

TEST(FileKindTest, KindsByExtension) {
  const struct {
    const char* path;
    FileKind kind;
  } cases[] = {
      {"a.edp", kFileKindEdp},          {"/d/A.EDP", kFileKindEdp},
      {"a.edk", kFileKindEdk},          {"a.out", kFileKindOut},
      {"a.htm", kFileKindHtml},         {"a.HTML", kFileKindHtml},
      {"a.ht", kFileKindHtml},          {"a.edt", kFileKindEdt},
      {"a.txt", kFileKindText},         {"noext", kFileKindText},
      {"dir.edp/noext", kFileKindText}, {"a.h", kFileKindText},
  };
  // The extension's case does not matter, ".ht" counts as HTML, ".h" is text, and a dot in a
  // folder name is not an extension.
  for (const auto& c : cases) EXPECT_EQ(c.kind, GetFileKind(c.path)) << c.path;
}

// The window's place survives a restart, and a broken text gives the default.
TEST_F(SettingsTest, MainWindowPlacementRoundTrips) {
  Store();
  // Nothing stored: the default normal rectangle from (50,50) to (799,499), 750 by 450.
  WindowPlacement placement = settings_.LoadMainWndPlacement(QSize(1600, 1000));
  EXPECT_EQ(1u, placement.flags);
  EXPECT_EQ(kShowNormal, placement.show_command);
  EXPECT_EQ(QRect(QPoint(50, 50), QPoint(799, 499)), placement.normal);

  placement.show_command = kShowMaximized;
  placement.normal = QRect(120, 80, 700, 500);
  // Saved as ten numbers: flags, show command (3 for maximised), the minimised and maximised
  // positions, then left, top, right and bottom, where 120+700 gives 820 and 80+500 gives 580.
  settings_.SaveMainWndPlacement(placement);
  EXPECT_TRUE(
      ReadFile(user_file_).contains("MAINWNDPLACE=\"1,3,0,0,0,0,120,80,820,580\""));
  Store();
  EXPECT_EQ(placement, settings_.LoadMainWndPlacement(QSize(1600, 1000)));

  for (const char* broken :
       {"1,1,0,0", "1,1,0,0,0,0,500,500,100,100", "a,b,c,d,e,f,g,h,i,j"}) {
    Store().WriteString("CORDINATE", "MAINWNDPLACE", broken);
    EXPECT_EQ(QRect(50, 50, 750, 450),
              settings_.LoadMainWndPlacement(QSize(1600, 1000)).normal)
        << broken;
  }
}

// Values written by hand at the edges of int reach the program held to their
// ranges, read from the INI file as at a start, so that nothing computed from
// them (a time-out in milliseconds, a window's right edge, a font's pixel
// size) can overflow.
TEST_F(SettingsTest, ValuesAtTheEdgesOfIntAreHeldToTheirRanges) {
  // Each case holds the file's text, a reader that loads the section and returns the value widened
  // to 64 bits, and the value expected.
  struct Case {
    const char* ini;
    std::function<int64_t(CAppSettings&)> read;
    int64_t want;
  };
  const auto browser = [](CAppSettings& s) { s.LoadBrowserSettings(); };
  const auto web = [](CAppSettings& s) { s.LoadWebTranSettings(); };
  const auto cache = [](CAppSettings& s) { s.LoadCacheLimitSettings(); };
  const auto bar = [](CAppSettings& s) { s.LoadButtonBarSettings(); };
  const auto rect = [](CAppSettings& s) { return s.LoadWindowRect("MIRTO", QRect()); };
  const auto placement = [](CAppSettings& s) {
    return s.LoadMainWndPlacement(QSize(1600, 1000));
  };
  // For the rectangles, both edges are held to plus and minus kMaxScreenCoordinate, so the width
  // is twice that and right(), being left plus width minus one, is kMaxScreenCoordinate - 1.
  const Case cases[] = {
      {"[SYSTEM]\nLoadTimeOut=2147483647\n",
       [&](CAppSettings& s) { return browser(s), s.load_time_out; }, kMaxLoadSeconds},
      {"[SYSTEM]\nLoadTimeOut=-2147483648\n",
       [&](CAppSettings& s) { return browser(s), s.load_time_out; }, 0},
      {"[SYSTEM]\nLoadChkTime=2147483647\n",
       [&](CAppSettings& s) { return browser(s), s.load_check_time; }, kMaxLoadSeconds},
      {"[SYSTEM]\nLoadTimeOut=30\n",
       [&](CAppSettings& s) { return browser(s), s.load_time_out; }, 30},
      {"[BROWSER]\nBTNX=2147483647\n",
       [&](CAppSettings& s) { return bar(s), s.button_x; }, kMaxScreenCoordinate},
      {"[BROWSER]\nBTNY=-2147483648\n",
       [&](CAppSettings& s) { return bar(s), s.button_y; }, -kMaxScreenCoordinate},
      {"[BROWSER]\nTranCacheSize=2147483647\n",
       [&](CAppSettings& s) { return web(s), s.tran_cache_size; }, 100},
      {"[BROWSER]\nTranCacheDay=-2147483648\n",
       [&](CAppSettings& s) { return web(s), s.tran_cache_days; }, 1},
      {"[BROWSER]\nDiskFree=2147483647\n",
       [&](CAppSettings& s) { return cache(s), s.disk_free; }, 999},
      {"[CORDINATE]\nMIRTO_LEFT=-2147483648\nMIRTO_RIGHT=2147483647\nMIRTO_TOP=0\n"
       "MIRTO_BOTTOM=10\n",
       [&](CAppSettings& s) { return int64_t{rect(s).width()}; },
       2 * kMaxScreenCoordinate},
      {"[CORDINATE]\nMIRTO_LEFT=-2147483648\nMIRTO_RIGHT=2147483647\nMIRTO_TOP=0\n"
       "MIRTO_BOTTOM=10\n",
       [&](CAppSettings& s) { return int64_t{rect(s).right()}; },
       kMaxScreenCoordinate - 1},
      {"[CORDINATE]\nMAINWNDPLACE=\"1,1,0,0,0,0,-2147483648,-2147483648,2147483647,"
       "2147483647\"\n",
       [&](CAppSettings& s) { return int64_t{placement(s).normal.right()}; },
       kMaxScreenCoordinate - 1},
      {"[CORDINATE]\nMAINWNDPLACE=\"1,1,2147483647,-2147483648,0,0,10,10,20,20\"\n",
       [&](CAppSettings& s) { return int64_t{placement(s).min_position.x()}; },
       kMaxScreenCoordinate},
      {"[FONT]\nszFont=\"-2147483648,0,0,0,2147483647,0,0,0,0,0,Sans\"\n",
       [&](CAppSettings& s) {
         // The font text is parsed directly from the store, so the clamp seen here is
         // ParseEditFont's own.
         EditFontSetting font;
         EXPECT_TRUE(ParseEditFont(s.store().ReadString("FONT", "szFont", ""), &font));
         // Height and weight are packed into one number so one comparison checks both: the height
         // held to -kMaxFontPixels and the weight to kMaxFontWeight.
         return int64_t{font.height} * 10000 + font.weight;
       },
       int64_t{-kMaxFontPixels} * 10000 + kMaxFontWeight},
  };
  // Each case rewrites the user file and opens a fresh store, so the value is read as at a start.
  for (const Case& c : cases) {
    WriteFile(user_file_, c.ini);
    Store();
    EXPECT_EQ(c.want, c.read(settings_)) << c.ini;
  }
}

// A settings file that is a pipe, a link to /dev/zero, a folder or far too
// large is never opened: the program starts on the defaults (in a child held
// to 20 s and 256 MB more memory), keeps its values for the run, and
// reports that it could not write them; the file stays as it was.
TEST_F(SettingsTest, AHostileSettingsFileIsNeverOpened) {
  namespace fs = std::filesystem;
  // A pipe, a link to /dev/zero, a folder and an oversized regular file.
  enum Kind { kPipe, kZero, kFolder, kHuge };
  for (Kind kind : {kPipe, kZero, kFolder, kHuge}) {
    const std::string path = QFile::encodeName(user_file_).toStdString();
    // Removes whatever the previous kind left at the path.
    fs::remove_all(path);
    if (kind == kPipe) ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
    if (kind == kZero) fs::create_symlink("/dev/zero", path);
    if (kind == kFolder) fs::create_directory(path);
    if (kind == kHuge) {
      WriteFile(user_file_, "[MODE]\nUp=1\n");
      // One byte over kMaxSettingsFileBytes.
      fs::resize_file(path, static_cast<uintmax_t>(kMaxSettingsFileBytes) + 1);
    }
    // The body runs in a separate process; its return codes 1, 2 and 3 name the step that went
    // wrong, and 0, reported as "exit 0", means every step behaved.
    const std::string result = bounded_child::Run(
        [&] {
          SettingsStore& store = Store();
          settings_.LoadModeSettings();
          // Default values show the file was not read.
          if (settings_.mode_up != 0 || store.ReadInt("MODE", "Up", 7) != 7) return 1;
          store.WriteInt("MODE", "Up", 1);
          // The written value is kept in memory for the run.
          if (store.ReadInt("MODE", "Up", 7) != 1) return 2;
          // Sync must report failure, since the file is never written.
          return store.Sync() ? 3 : 0;
        },
        20, 256);
    EXPECT_EQ("exit 0", result) << "kind " << kind;
    // The pipe and the link are still there afterwards, so the file was left as it was.
    EXPECT_EQ(kind == kPipe, fs::is_fifo(fs::symlink_status(path))) << kind;
    EXPECT_EQ(kind == kZero, fs::is_symlink(fs::symlink_status(path))) << kind;
  }
}

class DictSettingsTest : public SettingsTest {
 protected:
  // Store() is called again below, so the learning dictionary path is written to the newer store.
  DictSettingsTest() : transrv_(server_) {
    Store();
    settings_.set_server(&transrv_);
    QDir().mkpath(dir_.filePath("bin"));
    EXPECT_TRUE(settings_.InitAppFolders(dir_.filePath("bin")));
    Store().WriteString("DICT", "LearnDic", dir_.filePath("learn"));
  }

  // Writes PATHn and KINDn for each entry, syncs, and loads the list into settings_ as at a start.
  void List(const QList<CDictEntry>& entries) {
    for (int n = 0; n < entries.size(); ++n) {
      store_->WriteString("DICT", QStringLiteral("PATH%1").arg(n), entries[n].path);
      store_->WriteInt("DICT", QStringLiteral("KIND%1").arg(n), entries[n].kind);
    }
    store_->Sync();
    settings_.LoadDictSettings();
  }

  // The path as encoded bytes, the form the server receives.
  QByteArray Path(const char* name) { return QFile::encodeName(dir_.filePath(name)); }

  FakeTranslationServer server_;
  Transrv transrv_;
  MessageRecorder messages_;
};

TEST_F(DictSettingsTest, AnEmptyListGivesTheLearningAndTheBaseDictionary) {
  // An empty list gives the base dictionary and the end entry; the learning dictionary is sent
  // ahead of them as "\tL" even though the list does not hold it.
  settings_.LoadDictSettings();
  ASSERT_EQ(2, settings_.dict_list.size());
  EXPECT_EQ(QString::fromUtf8("기본어 사전"), settings_.dict_list[0].path);
  EXPECT_EQ(kDictBase, settings_.dict_list[0].kind);
  EXPECT_EQ(kDictEnd, settings_.dict_list[1].kind);
  ASSERT_TRUE(settings_.ApplyDictSettings(false, 0));
  EXPECT_EQ("\tL" + Path("learn") + "\tS", server_.dict_lists.back());
  EXPECT_TRUE(messages_.boxes.isEmpty());
}

// The server cannot open the second dictionary of the list (the learning
// dictionary is item 0): that entry alone is dropped, the rest sent again,
// and the saved list brought in line.
TEST_F(DictSettingsTest, ARefusedDictionaryIsDroppedAndTheRestSentAgain) {
  // mine.udc exists, so the entry "mine" is sent with the extension; "gone" has no file and is
  // sent as written.
  WriteFile(dir_.filePath("mine.udc"), "x");
  List({{dir_.filePath("mine"), kDictWritable},
        {dir_.filePath("gone"), kDictUser},
        {QString::fromUtf8("기본어 사전"), kDictBase},
        {dir_.filePath("tech"), kDictTechnical}});
  // One queued refusal, for the first send only.
  server_.dict_answers = {-4022};
  ASSERT_TRUE(settings_.ApplyDictSettings(false, 1));
  // Two sends: the full list, then the same list without "gone".
  ASSERT_EQ(2, server_.dict_lists.size());
  EXPECT_EQ("\tL" + Path("learn") + "\tW" + Path("mine.udc") + "\tU" + Path("gone") +
                "\tS" + "\tO" + Path("tech"),
            server_.dict_lists[0]);
  EXPECT_EQ("\tL" + Path("learn") + "\tW" + Path("mine.udc") + "\tS\tO" + Path("tech"),
            server_.dict_lists[1]);
  EXPECT_EQ((QStringList{
                "i 사전(" + dir_.filePath("gone") + ")을 열 수 없습니다.\n재 설정합니다.",
                "i 사전 설정은 변경되었습니다."}),
            messages_.boxes);
  EXPECT_TRUE(settings_.has_writable_dict);
  // A fresh store reads the saved list: mine, the base, tech and the end entry, so tech is at
  // index 2.
  Store();
  settings_.LoadDictSettings();
  ASSERT_EQ(4, settings_.dict_list.size());
  EXPECT_EQ(dir_.filePath("tech"), settings_.dict_list[2].path);
  EXPECT_EQ(kDictEnd, settings_.dict_list[3].kind);
}

TEST_F(DictSettingsTest, TheLearningAndTheBaseDictionaryRefused) {
  List({{dir_.filePath("a"), kDictUser}, {QString::fromUtf8("기본어 사전"), kDictBase}});
  // Both dictionaries are refused, so the call fails; the last send leaves the learning dictionary
  // out.
  server_.dict_answers = {-4020, -4021};
  EXPECT_FALSE(settings_.ApplyDictSettings(false, 0));
  EXPECT_EQ("\tU" + Path("a") + "\tS", server_.dict_lists.back());
  EXPECT_EQ((QStringList{"i 사전(" + dir_.filePath("learn") +
                             ")을 열 수 없습니다.\n재 설정합니다.",
                         "! 기본 사전을 열 수 없습니다."}),
            messages_.boxes);
}

// An entry that sends nothing does not shift the place that a refusal names.
TEST_F(DictSettingsTest, ARefusalNamesTheItemThatWasSent) {
  // The unsent entry adds nothing to the sent list, so the refusal still names b, which is
  // dropped.
  List({{dir_.filePath("unsent"), kDictUnsent},
        {dir_.filePath("b"), kDictUser},
        {QString::fromUtf8("기본어 사전"), kDictBase}});
  server_.dict_answers = {-4021};
  ASSERT_TRUE(settings_.ApplyDictSettings(false, 0));
  EXPECT_EQ("\tL" + Path("learn") + "\tS", server_.dict_lists.back());
  EXPECT_TRUE(messages_.boxes[0].contains(dir_.filePath("b")));
  // The unsent entry keeps its kind in the settings.
  EXPECT_EQ(kDictUnsent, settings_.dict_list[0].kind);
}

// The server follows no link on a client's name: the person's own folders
// reach it by their real path, a folder link among them resolved by vorn.
TEST_F(DictSettingsTest, DictionariesReachTheServerByTheirRealFolders) {
  QDir().mkpath(dir_.filePath("real"));
  WriteFile(dir_.filePath("real/mine.udc"), "x");
  // "via" is a link to the folder "real".
  ASSERT_TRUE(QFile::link(dir_.filePath("real"), dir_.filePath("via")));
  Store().WriteString("DICT", "LearnDic", dir_.filePath("via/learn"));
  List({{dir_.filePath("via/mine"), kDictWritable},
        {dir_.filePath("via/other"), kDictUser},
        {QString::fromUtf8("기본어 사전"), kDictBase}});
  ASSERT_TRUE(settings_.ApplyDictSettings(false, 0));
  // The sent paths use the canonical folder, for the learning dictionary too.
  const QByteArray real =
      QFile::encodeName(QFileInfo(dir_.filePath("real")).canonicalFilePath());
  EXPECT_EQ("\tL" + real + "/learn\tW" + real + "/mine.udc\tU" + real + "/other\tS",
            server_.dict_lists.back());
  // The settings keep the person's own names.
  EXPECT_EQ(dir_.filePath("via/mine"), settings_.dict_list[0].path);
}

// "a.UDC" in the settings and "a.udc" on disk are one dictionary: no
// question, and the server opens the file that is there.
TEST_F(DictSettingsTest, TheExtensionsCaseDoesNotMakeANewDictionary) {
  WriteFile(dir_.filePath("a.udc"), "x");
  List({{dir_.filePath("a.UDC"), kDictWritable},
        {QString::fromUtf8("기본어 사전"), kDictBase}});
  ASSERT_TRUE(settings_.ApplyDictSettings(false, 0));
  EXPECT_TRUE(messages_.boxes.isEmpty()) << qPrintable(messages_.boxes.join('|'));
  EXPECT_EQ("\tL" + Path("learn") + "\tW" + Path("a.udc") + "\tS",
            server_.dict_lists.back());

  bool exists = false;
  WriteFile(dir_.filePath("b.UDC"), "x");
  // Given no extension, the file b.UDC on disk is found and reported as existing.
  EXPECT_EQ(dir_.filePath("b.UDC"), UserDictFile(dir_.filePath("b"), &exists));
  EXPECT_TRUE(exists);
  // With no file, the extension becomes lower case and exists is false.
  EXPECT_EQ(dir_.filePath("c.udc"), UserDictFile(dir_.filePath("c.Udc"), &exists));
  EXPECT_FALSE(exists);
}

TEST_F(DictSettingsTest, AMissingUserDictionaryIsCreatedOnlyWhenThePersonSaysSo) {
  List({{dir_.filePath("new"), kDictWritable},
        {QString::fromUtf8("기본어 사전"), kDictBase}});
  // With No, the entry is not sent but stays in the list.
  messages_.answers = {MessageAnswer::kNo};
  ASSERT_TRUE(settings_.ApplyDictSettings(false, 0));
  EXPECT_EQ("\tL" + Path("learn") + "\tS", server_.dict_lists.back());
  EXPECT_EQ(QStringList{"? 사용자 사전(" + dir_.filePath("new") +
                        ")을 찾을 수 없습니다. 새로 작성하겠습니까?"},
            messages_.boxes);
  EXPECT_EQ(kDictWritable, settings_.dict_list[0].kind);  // kept for the next time

  // With Yes, the file is made as new.udc and sent as writable.
  messages_.answers = {MessageAnswer::kYes};
  ASSERT_TRUE(settings_.ApplyDictSettings(false, 0));
  EXPECT_EQ("\tL" + Path("learn") + "\tW" + Path("new.udc") + "\tS",
            server_.dict_lists.back());
}

TEST_F(DictSettingsTest, ADeadServerIsReported) {
  settings_.LoadDictSettings();
  // The lost connection fails the call and leaves one error box.
  server_.lost = true;
  EXPECT_FALSE(settings_.ApplyDictSettings(false, 0));
  EXPECT_EQ(QStringList{"x 번역 엔진과 접속할 수 없었습니다."}, messages_.boxes);
}

TEST_F(DictSettingsTest, DictionaryFileKinds) {
  WriteFile(dir_.filePath("x.udc"), "x");
  const struct {
    Status answer;
    int32_t kind;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 6}, {-2000, 0}};
  for (const auto& c : cases) {
    server_.dic_kind_answer = c.answer;
    EXPECT_EQ(c.kind, settings_.GetDictFileKind(dir_.filePath("x.udc"))) << c.answer;
  }
  EXPECT_EQ(QStringList{"! 파일을 열 수 없습니다."}, messages_.boxes);
  // A file that does not exist gives 5.
  EXPECT_EQ(5, settings_.GetDictFileKind(dir_.filePath("none.udc")));
}

TEST_F(SettingsTest, DocumentRecordsRoundTrip) {
  Store();
  settings_.mode_up = 1;
  settings_.yaku[3] = 9;
  QByteArray modes = settings_.PackModeSettings();
  // The mode record has a fixed size and ends in four 0xFF bytes.
  ASSERT_EQ(kModeRecordBytes, modes.size());
  EXPECT_EQ(QByteArray("\xff\xff\xff\xff", 4), modes.right(4));
  CAppSettings other;
  ASSERT_TRUE(other.UnpackModeSettings(modes));
  EXPECT_EQ(1, other.mode_up);
  EXPECT_EQ(9, other.yaku[3]);
  // Changing this one byte makes the record refused.
  modes[80] = 0;
  EXPECT_FALSE(other.UnpackModeSettings(modes));

  settings_.dict_list = {{"/d/user", kDictWritable},
                         {QString::fromUtf8("기본어 사전"), kDictBase},
                         {QString(), kDictEnd}};
  QByteArray list = settings_.PackDictList();
  // The packed list is padded to a multiple of four bytes.
  EXPECT_EQ(0, list.size() % 4);
  // The heading in CP949, its count first.
  std::string heading = text_encoding::Cp949("사전 설정");
  // The first byte is the heading's length plus one, and the heading's bytes start at offset 4.
  EXPECT_EQ(static_cast<char>(heading.size() + 1), list[0]);
  EXPECT_EQ(QByteArray::fromStdString(heading), list.mid(4, qsizetype(heading.size())));
  ASSERT_TRUE(other.UnpackDictList(list));
  EXPECT_EQ(settings_.dict_list, other.dict_list);
  // A count of 3 no longer matches the heading, and seven bytes are too few; both are refused.
  list[0] = 3;  // the count no longer matches the text
  EXPECT_FALSE(other.UnpackDictList(list));
  EXPECT_FALSE(other.UnpackDictList(list.left(7)));
}

}  // namespace

namespace {

TEST(EditFontTest, ParsesTheTenNumbersAndTheFace) {
  struct Case {
    const char* text;
    bool ok;
    int32_t height;
    int32_t weight;
    const char* face;
  };
  // The face may hold commas and spaces may follow the commas; an empty text, an empty face, nine
  // numbers or a letter for a number are refused, and the font keeps height 0, weight 400 and an
  // empty face.
  const Case cases[] = {
      {"-16,0,0,0,700,129,0,0,0,49,NanumGothicCoding", true, -16, 700,
       "NanumGothicCoding"},
      {"20, 0, 0, 0, 400, 129, 3, 2, 1, 49, DejaVu Sans Mono", true, 20, 400,
       "DejaVu Sans Mono"},
      {"-12,0,0,0,400,129,0,0,0,49,Face, with comma", true, -12, 400, "Face, with comma"},
      {"", false, 0, 400, ""},
      {"-16,0,0,0,700,129,0,0,0,49,", false, 0, 400, ""},
      {"-16,0,0,0,700,129,0,0,49,Face", false, 0, 400, ""},
      {"x,0,0,0,700,129,0,0,0,49,Face", false, 0, 400, ""},
  };
  for (const Case& c : cases) {
    EditFontSetting font;
    EXPECT_EQ(ParseEditFont(QString::fromUtf8(c.text), &font), c.ok) << c.text;
    EXPECT_EQ(font.height, c.height) << c.text;
    EXPECT_EQ(font.weight, c.weight) << c.text;
    EXPECT_EQ(font.face, QString::fromUtf8(c.face)) << c.text;
  }
}

}  // namespace

// The font and colours read at a start reach whatever installed the hook,
// and so does every later save.
TEST_F(SettingsTest, FontAndColoursReachTheHookAtLoadAndSave) {
  QFile file(user_file_);
  // Written without WriteFile, before the first Store(), so a fresh store reads it.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "[FONT]\nszFont=\"-14,0,0,0,400,129,0,0,0,49,DejaVu Sans Mono\"\n"
      "[COLOR]\nF1=255\nF2=65280\nStay=16711680\nHtml=128\n");
  file.close();
  Store();
  int calls = 0;
  uint32_t seen[4] = {};
  // Copies the colours at the time of each call, so the test sees what the hook saw.
  settings_.hooks().font_colors_changed = [&] {
    ++calls;
    seen[0] = settings_.color_f1;
    seen[1] = settings_.color_f2;
    seen[2] = settings_.color_stay;
    seen[3] = settings_.color_html;
  };
  settings_.LoadFontColorSettings();
  // Loading fires the hook once and a save with false adds no call, so the count is 1; the decimal
  // colours 255, 65280 and 16711680 arrive as 0xFF, 0xFF00 and 0xFF0000.
  settings_.SaveFontColorSettings(false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen[0], 0xFFu);
  EXPECT_EQ(seen[1], 0xFF00u);
  EXPECT_EQ(seen[2], 0xFF0000u);
  EXPECT_EQ(seen[3], 0x80u);
  EditFontSetting font;
  ASSERT_TRUE(ParseEditFont(settings_.font, &font)) << settings_.font.toStdString();
  EXPECT_EQ(font.face, QStringLiteral("DejaVu Sans Mono"));
  settings_.color_f1 = 0x123456;
  // A save with true fires the hook again, with the new colour.
  settings_.SaveFontColorSettings(true);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seen[0], 0x123456u);
}
