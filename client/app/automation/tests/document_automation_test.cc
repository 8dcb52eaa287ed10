#include "client/app/automation/document_automation.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/app/automation/page_hooks.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/transrv.h"
#include "client/web/page_writer.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

using namespace document_automation;

class FakeHost : public AutomationHost {
 public:
  bool MainWindowVisible() const override { return visible; }
  void ShowMainWindow(bool show) override { visible = show; }
  void PostCommand(int command) override { commands.push_back(command); }
  void BringToFront() override { ++fronts; }
  void CloseDialogs() override { ++dialogs_closed; }
  bool HasView() const override { return view; }
  bool HasTextPane() const override { return pane; }
  void ClearSentenceMark() override { ++marks_cleared; }
  void SetDictionaryRequest(const QByteArray& word) override { dictionary = word; }
  int32_t CancelWaitCount() const override { return wait_count; }
  // Quitting from the |quit_after|th question on (never when negative).
  bool Quitting() const override {
    ++quit_asks;
    return quit_after >= 0 && quit_asks > quit_after;
  }
  bool AddOriginal() const override { return false; }
  uint32_t BilingualColour() const override { return 0x0000FF; }

  // The document in the pane, as the calls left it.
  bool TranslationText(QByteArray* text) override {
    *text = translation;
    return true;
  }
  bool WriteTranslation(const QByteArray& file) override {
    written = file;
    return writable;
  }
  void CopyTranslation() override { ++copies; }
  void SetPaneRedraw(bool on) override { redraw = on; }
  void ResetDocument() override {
    document.clear();
    ++resets;
  }
  bool SaveModified() override {
    ++save_questions;
    return may_clear;
  }
  bool InsertText(const QByteArray& text, InsertPlace) override {
    document.push_back(text);
    return true;
  }
  bool InsertFile(const QByteArray& path, InsertPlace) override {
    document.push_back("file:" + path);
    return true;
  }
  bool InsertClipboard(bool replace) override {
    document.push_back(replace ? "clipboard, replacing" : "clipboard");
    return true;
  }
  void ShowReturnItem(const QByteArray& caption) override { return_item = caption; }
  void RemoveReturnItem() override { return_item.clear(); }
  bool CanTranslate() const override { return can_translate; }

  int32_t wait_count = 2;
  int quit_after = -1;
  mutable int quit_asks = 0;
  bool visible = false;
  bool view = true;
  bool pane = false;
  bool can_translate = true;
  bool writable = true;
  bool redraw = true;
  int resets = 0;
  int save_questions = 0;
  bool may_clear = true;
  int copies = 0;
  std::vector<QByteArray> document;
  QByteArray translation;
  QByteArray written;
  QByteArray return_item;
  std::vector<int> commands;
  int fronts = 0;
  int dialogs_closed = 0;
  int marks_cleared = 0;
  QByteArray dictionary;
};

QCoreApplication* App() {
  static int argc = 1;
  static char name[] = "vorn_automation_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return app;
}

// Hooks that give each sentence back as it came, telling |seen| of it.
PageTranslateHooks EchoHooks(std::function<void(const char*)> seen) {
  PageTranslateHooks hooks;
  hooks.translate = [seen](int32_t, const char* text, int32_t* length, char* out,
                           uint8_t*) {
    seen(text);
    std::strncpy(out, text, static_cast<size_t>(*length));
    *length = static_cast<int32_t>(std::strlen(out));
    return 0;
  };
  hooks.fetch_positions = [](int32_t* length, char*, uint8_t*) {
    *length = 0;
    return 0;
  };
  return hooks;
}

class DocumentAutomationTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  FakeHost host_;
  CVellDocAutomation doc_{host_, QDBusConnection(QString())};
};

TEST_F(DocumentAutomationTest, ConversationOpensOnceAndClosesAgain) {
  EXPECT_EQ(kNotOpen, doc_.TranSetup());
  EXPECT_EQ(kUnknownKind, doc_.TranOpen(1, 7, "caption"));
  EXPECT_FALSE(doc_.is_open());
  EXPECT_EQ(kOk, doc_.TranOpen(0, 7, "caption"));
  EXPECT_EQ(kAlreadyOpen, doc_.TranOpen(0, 7, "caption"));
  EXPECT_EQ(kOk, doc_.TranSetup());
  EXPECT_EQ(kOk, doc_.TranDict("apple"));
  EXPECT_EQ((std::vector<int>{kSetupCommand, kDictionaryCommand}), host_.commands);
  EXPECT_EQ("apple", host_.dictionary);
  EXPECT_EQ(1, host_.fronts);
  doc_.TranClose();
  EXPECT_EQ(1, host_.dialogs_closed);
  EXPECT_FALSE(doc_.is_open());
  EXPECT_EQ(kOk, doc_.TranOpen(0, 8, ""));
}

// SYSTEM/CancelWaitCnt as a person may write it, at the edges of int and past
// them: TranClose never waits more than kMaxCancelWaitCount rounds.
TEST_F(DocumentAutomationTest, TheCancelWaitSettingIsHeldToItsRange) {
  test_files::ScratchFolder folder("automation");
  const struct {
    const char* line;
    int32_t want;
  } cases[] = {
      {"", kDefaultCancelWaitCount},
      {"CancelWaitCnt=2147483647", kMaxCancelWaitCount},
      {"CancelWaitCnt=-2147483648", 0},
      {"CancelWaitCnt=99999999999", kDefaultCancelWaitCount},
      {"CancelWaitCnt=1001", kMaxCancelWaitCount},
      {"CancelWaitCnt=1000", 1000},
      {"CancelWaitCnt=0", 0},
      {"CancelWaitCnt=25", 25},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A file of its own for each: the settings files are cached by name.
    const std::string ini = folder.Path("vorn" + std::to_string(++n) + ".ini");
    test_files::WriteFile(ini, std::string("[SYSTEM]\n") + c.line + "\n");
    SettingsStore store(QString::fromStdString(ini), QString());
    SetAppSettingsStore(&store);
    EXPECT_EQ(c.want, ReadCancelWaitCount());
    SetAppSettingsStore(nullptr);
  }
}

// A host that answers any count waits at most the cap; a quit ends the wait
// at its next round, and the conversation is closed either way.
TEST_F(DocumentAutomationTest, TranCloseWaitsBoundedAndAQuitEndsTheWait) {
  // The host is asked before each round: the rounds that ran, and one more
  // question when a quit ended them.
  const struct {
    const char* name;
    int32_t count;
    int quit_after;
    int asks;
  } cases[] = {
      {"a count past the cap", INT32_MAX, -1, kMaxCancelWaitCount},
      {"a negative count", INT32_MIN, -1, 0},
      {"a quit during the wait", INT32_MAX, 3, 4},
      {"a quit before it", 10, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host_.wait_count = c.count;
    host_.quit_after = c.quit_after;
    host_.quit_asks = 0;
    ASSERT_EQ(kOk, doc_.TranOpen(0, 7, "caption"));
    QElapsedTimer timer;
    timer.start();
    doc_.TranClose();
    EXPECT_FALSE(doc_.is_open());
    EXPECT_EQ(c.asks, host_.quit_asks);
    // A thousand rounds of 1 ms; generous for the sanitizer builds.
    EXPECT_LT(timer.elapsed(), 20000);
  }
}

TEST_F(DocumentAutomationTest, DocumentMethodsAnswerWithoutAnEditPane) {
  int status = 99;
  EXPECT_TRUE(doc_.TranGet(0, 0, "", status).isEmpty());
  EXPECT_EQ(kNoView, status);
  EXPECT_EQ(kNotOpen, doc_.TranStart(0, "text", false, false, true));
  doc_.TranOpen(0, 1, "");
  EXPECT_EQ(kNoView, doc_.TranStart(0, "text", false, false, true));
  doc_.SetVisible(true);
  EXPECT_TRUE(doc_.GetVisible());
  EXPECT_EQ(text_encoding::Cp949("Orvane EK Ver1.00"), doc_.TranVersion().toStdString());
}

TEST_F(DocumentAutomationTest, TranHtmlWithoutViewIsRefused) {
  host_.view = false;
  int view = 0;
  EXPECT_EQ(kNoView, doc_.TranHtml("in.html", "out.html", "", 5, 3, 0, view));
  EXPECT_EQ(0, doc_.pages().pending());
}

// TranHtml queues the page and answers at once; the event loop runs it,
// and the view's id, not an address, comes back.
TEST_F(DocumentAutomationTest, TranHtmlTranslatesFromTheEventLoop) {
  test_files::ScratchFolder folder("automation");
  test_files::WriteFile(folder.Path("in.html"), "<p>One sentence.</p><p>Two.</p>");
  PageTranslateHooks hooks;
  int sentences = 0;
  hooks.translate = [&](int32_t, const char* text, int32_t* length, char* out, uint8_t*) {
    ++sentences;
    std::string korean = text_encoding::Cp949("번역");
    std::memcpy(out, korean.data(), korean.size() + 1);
    *length = static_cast<int32_t>(korean.size());
    return 0;
  };
  hooks.fetch_positions = [](int32_t* length, char*, uint8_t*) {
    *length = 0;
    return 0;
  };
  SetPageTranslateHooks(hooks);
  QSignalSpy progress(&doc_.pages(), &PageRunner::progress);
  QSignalSpy completed(&doc_.pages(), &PageRunner::completed);
  int view = 0;
  // The debug flag is not the caller's to set: no trace file appears.
  ASSERT_EQ(kOk, doc_.TranHtml(QByteArray::fromStdString(folder.Path("in.html")),
                               QByteArray::fromStdString(folder.Path("out.html")), "",
                               0x805, 42, 0, view));
  EXPECT_EQ(kViewId, view);
  EXPECT_EQ(0, sentences);
  ASSERT_TRUE(completed.wait(5000));
  EXPECT_EQ(2, sentences);
  EXPECT_EQ(42, completed.first().at(1).toInt());
  EXPECT_EQ(1, completed.first().at(2).toInt());
  EXPECT_EQ(2, progress.size());
  EXPECT_EQ(1, host_.marks_cleared);
  std::string page = test_files::ReadFile(folder.Path("out.html"));
  EXPECT_NE(std::string::npos, page.find("번역")) << page;
  EXPECT_FALSE(std::filesystem::exists(folder.Path("QrDbg.out")));
  SetPageTranslateHooks({});
}

// A sentence that the server refuses stays in English, and the page's end
// tells the caller the server's status instead of success.
TEST_F(DocumentAutomationTest, AServerRefusalReachesThePagesCompletion) {
  test_files::ScratchFolder folder("automation");
  test_files::WriteFile(folder.Path("in.html"), "<p>One sentence.</p><p>Two.</p>");
  struct Case {
    const char* name;
    bool info_fails;
    int status;
  } cases[] = {
      {"information too long for the room", true, status::kNoRoom},
      {"every call answered", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTranslationServer server;
    server.text = QByteArray::fromStdString(text_encoding::Cp949("번역")) + '\0';
    server.info_sized_by_length = true;
    server.info = QByteArray(c.info_fails ? 70000 : 100, 'i');
    Transrv transrv(server);
    ASSERT_EQ(0, transrv.Init("", 30000));
    InstallPageTranslateHooks(&transrv);
    QSignalSpy completed(&doc_.pages(), &PageRunner::completed);
    int view = 0;
    ASSERT_EQ(kOk, doc_.TranHtml(QByteArray::fromStdString(folder.Path("in.html")),
                                 QByteArray::fromStdString(folder.Path("out.html")), "",
                                 5, 42, 0, view));
    ASSERT_TRUE(completed.wait(5000));
    EXPECT_EQ(c.status, completed.first().at(2).toInt());
    const std::string page = test_files::ReadFile(folder.Path("out.html"));
    EXPECT_EQ(c.info_fails, page.find("One sentence.") != std::string::npos) << page;
    InstallPageTranslateHooks(nullptr);
  }
}

TEST_F(DocumentAutomationTest, PageStopEndsTheRunningPage) {
  test_files::ScratchFolder folder("automation");
  std::string page;
  for (int i = 0; i < 50; ++i) page += "<p>Sentence " + std::to_string(i) + " here.</p>";
  test_files::WriteFile(folder.Path("in.html"), page);
  int sentences = 0;
  SetPageTranslateHooks(EchoHooks([&](const char*) {
    if (++sentences == 3) doc_.WM_PAGETRANSSTOP();
  }));
  QSignalSpy completed(&doc_.pages(), &PageRunner::completed);
  int view = 0;
  doc_.TranHtml(QByteArray::fromStdString(folder.Path("in.html")),
                QByteArray::fromStdString(folder.Path("out.html")), "", 5, 1, 0, view);
  ASSERT_TRUE(completed.wait(5000));
  EXPECT_EQ(3, sentences);
  // Told that it stopped, not that it was written.
  EXPECT_EQ(page_runner::kStopped, completed.first().at(2).toInt());
  std::string out = test_files::ReadFile(folder.Path("out.html"));
  EXPECT_NE(std::string::npos, out.find(page_writer::kStopLineUtf8));
  SetPageTranslateHooks({});
}

// A program stops its own pages only: another's stop leaves the running page
// and the queue alone; the owner's ends its running page with the stop line
// and drops its queued one, each told it stopped.
TEST_F(DocumentAutomationTest, AProgramStopsOnlyItsOwnPages) {
  test_files::ScratchFolder folder("automation");
  std::string page;
  for (int i = 0; i < 20; ++i) page += "<p>Sentence " + std::to_string(i) + " here.</p>";
  test_files::WriteFile(folder.Path("in.html"), page);
  PageRunner& pages = doc_.pages();
  const auto request = [&](const char* caller, int window) {
    PageRequest r;
    r.input = QByteArray::fromStdString(folder.Path("in.html"));
    r.output = QByteArray::fromStdString(
        folder.Path(std::string(caller) + std::to_string(window) + ".html"));
    r.flags = 5;
    r.window = window;
    r.caller = QString::fromLatin1(caller);
    return r;
  };
  int sentences = 0;
  std::vector<bool> stops;
  SetPageTranslateHooks(EchoHooks([&](const char*) {
    ++sentences;
    // B, with nothing of its own, tries to stop A's page at its third
    // sentence; A stops its second page at the fifth of that page.
    if (sentences == 3) stops.push_back(pages.Stop(":1.b"));
    if (sentences == 25) stops.push_back(pages.Stop(":1.a"));
  }));
  QSignalSpy completed(&pages, &PageRunner::completed);
  pages.Enqueue(request(":1.a", 1));
  pages.Enqueue(request(":1.a", 2));
  pages.Enqueue(request(":1.a", 3));
  pages.Enqueue(request(":1.c", 4));
  for (int i = 0; i < 100 && completed.size() < 4; ++i) completed.wait(100);
  ASSERT_EQ(4, completed.size());
  EXPECT_EQ((std::vector<bool>{false, true}), stops);
  // Page 1 whole; page 3 dropped as page 2 stopped; C's page whole.
  const std::vector<std::pair<int, int>> want = {
      {1, 1}, {3, page_runner::kStopped}, {2, page_runner::kStopped}, {4, 1}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].first, completed.at(static_cast<qsizetype>(i)).at(1).toInt()) << i;
    EXPECT_EQ(want[i].second, completed.at(static_cast<qsizetype>(i)).at(2).toInt()) << i;
  }
  EXPECT_EQ(
      std::string::npos,
      test_files::ReadFile(folder.Path(":1.a1.html")).find(page_writer::kStopLineUtf8));
  EXPECT_NE(
      std::string::npos,
      test_files::ReadFile(folder.Path(":1.a2.html")).find(page_writer::kStopLineUtf8));
  EXPECT_FALSE(std::filesystem::exists(folder.Path(":1.a3.html")));
  EXPECT_EQ(
      std::string::npos,
      test_files::ReadFile(folder.Path(":1.c4.html")).find(page_writer::kStopLineUtf8));
  SetPageTranslateHooks({});
}

TEST_F(DocumentAutomationTest, PagesAskedTogetherRunOneAfterTheOther) {
  test_files::ScratchFolder folder("automation");
  test_files::WriteFile(folder.Path("a.html"), "<p>First page.</p>");
  test_files::WriteFile(folder.Path("b.html"), "<p>Second page.</p>");
  std::vector<std::string> seen;
  SetPageTranslateHooks(EchoHooks([&](const char* text) { seen.push_back(text); }));
  QSignalSpy completed(&doc_.pages(), &PageRunner::completed);
  int view = 0;
  doc_.TranHtml(QByteArray::fromStdString(folder.Path("a.html")),
                QByteArray::fromStdString(folder.Path("a.out")), "", 5, 1, 0, view);
  doc_.TranHtml(QByteArray::fromStdString(folder.Path("b.html")),
                QByteArray::fromStdString(folder.Path("b.out")), "", 5, 2, 0, view);
  for (int i = 0; i < 100 && completed.size() < 2; ++i) completed.wait(100);
  ASSERT_EQ(2, completed.size());
  EXPECT_EQ(1, completed.at(0).at(1).toInt());
  EXPECT_EQ(2, completed.at(1).at(1).toInt());
  EXPECT_EQ((std::vector<std::string>{"First page.", "Second page."}), seen);
  EXPECT_TRUE(std::filesystem::exists(folder.Path("a.out")));
  EXPECT_TRUE(std::filesystem::exists(folder.Path("b.out")));
  SetPageTranslateHooks({});
}

TEST_F(DocumentAutomationTest, TranStartPutsTheTextInAndAsksForTheRun) {
  host_.pane = true;
  ASSERT_EQ(kOk, doc_.TranOpen(0, 7, "Mail"));
  // Shown: the return item carries the caller's caption; nothing is owed.
  EXPECT_EQ(kOk, doc_.TranStart(0, "The cat sleeps.", true, true, true));
  EXPECT_EQ(host_.return_item, "Mail");
  EXPECT_TRUE(doc_.return_item_shown());
  EXPECT_FALSE(doc_.return_pending());
  EXPECT_EQ(host_.resets, 1);
  EXPECT_EQ(host_.document, (std::vector<QByteArray>{"The cat sleeps."}));
  EXPECT_EQ(host_.commands, (std::vector<int>{kTranslateToEndCommand}));
  // Hidden: the pane stops drawing and the end of the run is owed; the
  // next start took the return item away.
  EXPECT_EQ(kOk, doc_.TranStart(2, "", false, false, true));
  EXPECT_TRUE(host_.return_item.isEmpty());
  EXPECT_FALSE(host_.redraw);
  EXPECT_TRUE(doc_.return_pending());
  EXPECT_EQ(host_.document.back(), "clipboard");
  doc_.OnReturnCommand();
  EXPECT_FALSE(doc_.return_pending());
}

// A conversation's first clearing start asks about the person's changes
// (the host asks only when they are there to see); kept, nothing of the
// call takes effect.
TEST_F(DocumentAutomationTest, TranStartKeepsADocumentThePersonKeeps) {
  host_.pane = true;
  ASSERT_EQ(kOk, doc_.TranOpen(0, 7, "Mail"));
  host_.document = {"My own work."};
  host_.may_clear = false;
  EXPECT_EQ(kDocumentKept, doc_.TranStart(0, "The cat sleeps.", true, true, true));
  EXPECT_EQ(1, host_.save_questions);
  EXPECT_EQ(0, host_.resets);
  EXPECT_EQ(host_.document, (std::vector<QByteArray>{"My own work."}));
  EXPECT_TRUE(host_.commands.empty());
  EXPECT_TRUE(host_.return_item.isEmpty());
  EXPECT_FALSE(doc_.return_pending());
  // Without clear nothing is asked: the text goes in beside the work.
  EXPECT_EQ(kOk, doc_.TranStart(0, "The dog runs.", true, false, false));
  EXPECT_EQ(1, host_.save_questions);
  EXPECT_EQ(host_.document, (std::vector<QByteArray>{"My own work.", "The dog runs."}));
  host_.may_clear = true;
  EXPECT_EQ(kOk, doc_.TranStart(0, "The cat sleeps.", true, true, false));
  EXPECT_EQ(2, host_.save_questions);
  EXPECT_EQ(host_.document, (std::vector<QByteArray>{"The cat sleeps."}));
  // From then on the document is the conversation's: its clears ask nothing.
  EXPECT_EQ(kOk, doc_.TranStart(0, "The dog runs.", true, true, false));
  EXPECT_EQ(2, host_.save_questions);
  // A new conversation asks again.
  doc_.TranClose();
  ASSERT_EQ(kOk, doc_.TranOpen(0, 7, "Mail"));
  EXPECT_EQ(kOk, doc_.TranStart(0, "The bird sings.", true, true, false));
  EXPECT_EQ(3, host_.save_questions);
}

TEST_F(DocumentAutomationTest, TranStartRefusalsLeaveNothingOwed) {
  host_.pane = true;
  ASSERT_EQ(kOk, doc_.TranOpen(0, 7, ""));
  struct Case {
    const char* name;
    int kind;
    QByteArray text;
    bool translate;
    bool can_translate;
    int status;
    bool clears;  // a file that cannot be read leaves the document alone
  } cases[] = {
      {"missing file", 1, "/nonexistent/vorn-automation/a.txt", true, true, kNoFile,
       false},
      {"unknown kind", 9, "x", true, true, kUnknownKind, true},
      {"no run behind the command", 0, "x", true, false, kNoView, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.commands.clear();
    host_.can_translate = c.can_translate;
    const int resets = host_.resets;
    // Without show and with clear: the document is cleared first.
    EXPECT_EQ(c.status, doc_.TranStart(c.kind, c.text, false, true, c.translate));
    EXPECT_EQ(host_.resets, resets + (c.clears ? 1 : 0));
    EXPECT_TRUE(host_.commands.empty());
    EXPECT_TRUE(host_.redraw) << "the pane draws again";
    EXPECT_FALSE(doc_.return_pending());
  }
  // An existing file goes in at the caret.
  test_files::ScratchFolder folder("automation");
  const std::string file = folder.Path("in.txt");
  test_files::WriteFile(file, "One.\n");
  EXPECT_EQ(kOk, doc_.TranStart(1, QByteArray::fromStdString(file), true, false, false));
  EXPECT_EQ(host_.document.back(), "file:" + QByteArray::fromStdString(file));
}

// A file a caller names is checked before anything is touched: each of these
// answers "no file" at once, and the document and the page queue stay as
// they were.
TEST_F(DocumentAutomationTest, HostileFileNamesAreRefusedAtOnce) {
  host_.pane = true;
  ASSERT_EQ(kOk, doc_.TranOpen(0, 7, ""));
  test_files::ScratchFolder folder("automation-hostile");
  test_files::WriteFile(folder.Path("good.html"), "<html><body>Hi.</body></html>");
  test_files::WriteFile(folder.Path("huge.txt"), "");
  std::filesystem::resize_file(folder.Path("huge.txt"), (uintmax_t{64} << 20) + 1);
  ASSERT_EQ(0, ::mkfifo(folder.Path("pipe").c_str(), 0600));
  std::filesystem::create_directory(folder.Path("folder"));
  std::filesystem::create_symlink(folder.Path("good.html"), folder.Path("link"));
  std::filesystem::create_symlink(folder.Path("nothing"), folder.Path("dangling"));
  std::filesystem::create_symlink("/dev/zero", folder.Path("zero"));
  const std::string good = folder.Path("good.html");
  for (const std::string& name :
       {folder.Path("pipe"), folder.Path("folder"), folder.Path("link"),
        folder.Path("dangling"), folder.Path("zero"), folder.Path("huge.txt"),
        std::string("/dev/zero"), std::string("relative.txt"), std::string()}) {
    SCOPED_TRACE(name);
    const QByteArray path = QByteArray::fromStdString(name);
    const int resets = host_.resets;
    EXPECT_EQ(kNoFile, doc_.TranStart(1, path, false, true, false));
    EXPECT_EQ(resets, host_.resets);
    int view = 0;
    EXPECT_EQ(kNoFile,
              doc_.TranHtml(path, QByteArray::fromStdString(folder.Path("o.html")), "", 0,
                            3, 0, view));
    if (name != folder.Path("huge.txt") && name != "/dev/zero") {
      EXPECT_EQ(kNoFile,
                doc_.TranHtml(QByteArray::fromStdString(good), path, "", 0, 3, 0, view));
    }
  }
  EXPECT_TRUE(host_.document.empty());
  QCoreApplication::processEvents();
  EXPECT_FALSE(std::filesystem::exists(folder.Path("o.html")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link")));
  EXPECT_TRUE(std::filesystem::is_fifo(folder.Path("pipe")));
}

TEST_F(DocumentAutomationTest, TranGetByKind) {
  host_.pane = true;
  int status = 99;
  doc_.TranGet(0, 0, "", status);
  EXPECT_EQ(kNotOpen, status);
  ASSERT_EQ(kOk, doc_.TranOpen(0, 7, ""));
  host_.translation = "고양이가 잔다.";
  EXPECT_EQ(doc_.TranGet(0, 0, "", status), host_.translation);
  EXPECT_EQ(kOk, status);
  EXPECT_TRUE(doc_.TranGet(1, 0, "/tmp/out.txt", status).isEmpty());
  EXPECT_EQ(kOk, status);
  EXPECT_EQ(host_.written, "/tmp/out.txt");
  host_.writable = false;
  doc_.TranGet(1, 0, "/tmp/out.txt", status);
  EXPECT_EQ(kNoFile, status);
  doc_.TranGet(2, 0, "", status);
  EXPECT_EQ(kOk, status);
  EXPECT_EQ(host_.copies, 1);
  doc_.TranGet(3, 0, "", status);
  EXPECT_EQ(kUnknownKind, status);
}

}  // namespace
