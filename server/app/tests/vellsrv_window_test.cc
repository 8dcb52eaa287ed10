/*
 * Exercises the main window and the vellsrv command line against a FakeEngine, which records the
 * calls it receives and can be scripted to fail; one case uses the real EngineBinding over a copy
 * of the data. WindowTest builds a document over that engine, with an unconnected bus connection
 * and /srv/dict as the dictionary folder, puts a frame over it, and collects the view's messages
 * instead of showing them. The cases check what the test command sends to the engine, how it
 * recovers after a failure, that document files hold CP949 bytes, which dictionary names
 * TestDictPath picks, and how ParseVellsrvOptions reads its arguments.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "server/app/main_frame.h"
#include "server/app/server_texts.h"
#include "server/app/vellsrv_doc.h"
#include "server/app/vellsrv_options.h"
#include "server/app/vellsrv_view.h"
#include "server/engine_binding.h"
#include "server/tests/fake_engine.h"

namespace {

using server_test::FakeEngine;

// Only one QApplication may exist, so the tests share this static one, created on the first call.
// argc and argv are static because QApplication keeps a reference to them for its whole life.
QApplication& App() {
  static int argc = 1;
  static char name[] = "vellsrv_app_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    // The application must exist before the frame's widgets are made.
    App();
    doc_ = std::make_unique<CVellsrvDoc>(engine_, QDBusConnection(QStringLiteral("none")),
                                         QStringLiteral("/srv/dict"));
    frame_ = std::make_unique<CMainFrame>(*doc_);
    frame_->view()->set_message_fn(
        [this](const QString& text) { messages_.append(text); });
  }

  // Members are destroyed in reverse order, so the frame goes before the document it refers to,
  // and the document before the engine it uses.
  FakeEngine engine_;
  std::unique_ptr<CVellsrvDoc> doc_;
  std::unique_ptr<CMainFrame> frame_;
  QStringList messages_;
};

// The test command translates the view's text through a session of the
// window's own, set up on its first use with the test dictionaries and mode.
TEST_F(WindowTest, TheTestCommandPutsTheTranslationInPlaceOfTheSelection) {
  CVellsrvView* view = frame_->view();
  view->setPlainText(QStringLiteral("The dog runs."));
  view->selectAll();
  // With the whole text selected, the selection is replaced by the text, the separator line and
  // the translation; the fake engine's translation is its input after "K:".
  frame_->OnCommand(kCommandTest);
  EXPECT_TRUE(messages_.isEmpty()) << qPrintable(messages_.join(' '));
  EXPECT_EQ(QStringLiteral("The dog runs.\n------\nK:The dog runs."),
            view->toPlainText());

  // The engine is first opened on the document's dictionary folder.
  EXPECT_EQ("EngInit(/srv/dict)", engine_.calls().front());
  // The three entries of kTestDictList, in order: the user dictionary, a middle one whose path is
  // not checked here, and the learning dictionary.
  ASSERT_EQ(3u, engine_.dicts().size());
  EXPECT_EQ(1, engine_.dicts()[0].kind);
  EXPECT_EQ("/srv/dict/DICT/user", engine_.dicts()[0].path);
  EXPECT_EQ(0, engine_.dicts()[1].kind);
  EXPECT_EQ(4, engine_.dicts()[2].kind);
  EXPECT_EQ("/srv/dict/DICT/learn", engine_.dicts()[2].path);
  EXPECT_EQ(server_texts::kTestMode, engine_.mode());

  // The window's session is its own: a bus client cannot name it.
  int32_t session = view->session();
  ASSERT_GT(session, 0);
  // The session is held by the local owner, so a bus name such as ":1.5" does not own it.
  EXPECT_TRUE(doc_->automation().owners().Owns(session, SessionOwners::Local()));
  EXPECT_FALSE(doc_->automation().owners().Owns(session, QStringLiteral(":1.5")));

  // Later uses translate only; Korean text crosses as CP949 and comes back.
  view->setPlainText(QStringLiteral("개"));
  view->selectAll();
  frame_->OnCommand(kCommandTest);
  EXPECT_EQ(QStringLiteral("개\n------\nK:개"), view->toPlainText());
  // The second use reuses the session and does not open the engine again.
  EXPECT_EQ(1, engine_.CountCalls("EngInit"));

  frame_->close();
  // Closing the frame ends the window's session in the document's core.
  EXPECT_EQ(0, doc_->core().open_sessions());
}

TEST_F(WindowTest, AFailedFirstUseShowsItsMessageAndIsTriedAgain) {
  const struct {
    const char* entry;
    const char* message;
  } cases[] = {{"EngInit", server_texts::kInitError},
               {"EngTranslateSimple", server_texts::kTranslateSimpleError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    messages_.clear();
    // Each case expects exactly one message, so the failure scripted in the previous case does not
    // fail again here.
    engine_.Script(c.entry, status::kCannotOpen);
    frame_->view()->setPlainText(QStringLiteral("dog"));
    frame_->OnCommand(kCommandTest);
    EXPECT_EQ(QStringList{QLatin1String(c.message)}, messages_);
    // The text is not selected in these cases, and on failure the view's text stays as it was.
    EXPECT_EQ(QStringLiteral("dog"), frame_->view()->toPlainText());
  }
  messages_.clear();
  frame_->view()->selectAll();
  frame_->OnCommand(kCommandTest);
  // After both failures, the next use sets the session up again and translates.
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_EQ(QStringLiteral("dog\n------\nK:dog"), frame_->view()->toPlainText());
}

// Dictionaries that cannot be opened are told once, and the text is still
// translated.
TEST_F(WindowTest, DictionariesThatCannotBeOpenedAreToldAndTheTestGoesOn) {
  // The dictionary step fails with an error status, but the mode is still set and the text still
  // translated.
  engine_.Script("EngSetDictName", -4020);
  frame_->view()->setPlainText(QStringLiteral("dog"));
  frame_->view()->selectAll();
  frame_->OnCommand(kCommandTest);
  EXPECT_EQ(QStringList{QLatin1String(server_texts::kSetDicNameError)}, messages_);
  EXPECT_EQ(QStringLiteral("dog\n------\nK:dog"), frame_->view()->toPlainText());
  EXPECT_EQ(server_texts::kTestMode, engine_.mode());
  messages_.clear();
  frame_->view()->selectAll();
  frame_->OnCommand(kCommandTest);
  EXPECT_TRUE(messages_.isEmpty());
  // The dictionary names are not set again on the second use, so their failure is reported only
  // once.
  EXPECT_EQ(1, engine_.CountCalls("EngSetDictName"));
}

TEST_F(WindowTest, AnEmptyViewTranslatesNothingAndGetEnvDoesNothing) {
  frame_->OnCommand(kCommandGetEnv);
  frame_->OnCommand(kCommandTest);
  EXPECT_TRUE(messages_.isEmpty());
  // An empty view sends nothing to the engine.
  EXPECT_EQ(0, engine_.CountCalls("EngTranslateSimple"));
  EXPECT_EQ(QString(), frame_->view()->toPlainText());
}

TEST_F(WindowTest, TheDocumentTextIsKeptAsCp949Bytes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString path = dir.filePath("text.txt");
  QString error;
  ASSERT_TRUE(CVellsrvDoc::WriteText(path, QStringLiteral("한국어 text"), &error));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The three Hangul syllables take two bytes each in CP949, six in all before " text".
  EXPECT_EQ(QByteArray("\xC7\xD1\xB1\xB9\xBE\xEE text"), file.readAll());
  QString text;
  ASSERT_TRUE(CVellsrvDoc::ReadText(path, &text, &error));
  EXPECT_EQ(QStringLiteral("한국어 text"), text);
  // The emoji has no CP949 form, so writing fails instead of replacing it.
  EXPECT_FALSE(CVellsrvDoc::WriteText(path, QStringLiteral("\U0001F600"), &error));
}

// The test command's dictionaries have ASCII names; a folder that still
// holds the earlier names' dictionaries keeps them in use.
TEST(TestDictionariesTest, NewNamesUnlessTheEarlierOnesAreThere) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString dict = dir.path() + QStringLiteral("/DICT");
  ASSERT_TRUE(QDir().mkpath(dict));
  const auto path = [&](const char* name, const char* old_name) {
    // Each lookup gives DICT under the folder with the new name, unless the earlier name is
    // already there.
    return TestDictPath(dir.path(), name, old_name);
  };
  EXPECT_EQ(dict + "/user",
            path(server_texts::kTestUserDict, server_texts::kOldTestUserDict));
  EXPECT_EQ(dict + "/learn",
            path(server_texts::kTestLearnDict, server_texts::kOldTestLearnDict));
  // An earlier user dictionary's file, and an earlier learning folder.
  QFile old_user(dict + QStringLiteral("/ユーザ.udc"));
  ASSERT_TRUE(old_user.open(QIODevice::WriteOnly));
  old_user.close();
  ASSERT_TRUE(QDir().mkpath(dict + QStringLiteral("/学習")));
  EXPECT_EQ(dict + QStringLiteral("/ユーザ"),
            path(server_texts::kTestUserDict, server_texts::kOldTestUserDict));
  EXPECT_EQ(dict + QStringLiteral("/学習"),
            path(server_texts::kTestLearnDict, server_texts::kOldTestLearnDict));
}

// Each case gives the full argument list, program name first. The default dictionary folder is
// derived from the program folder "/opt/vell/bin". "--automation", "-Embedding" and "/Automation"
// each turn automation on, and a trailing slash is dropped from a given folder ("/d/x/" gives
// "/d/x"). A missing folder or an unknown option sets error and leaves the default folder in
// place.
TEST(VellsrvOptionsTest, TheCommandLine) {
  const struct {
    QStringList arguments;
    bool automation;
    QString dict_dir;
    bool error;
  } cases[] = {
      {{"vellsrv"}, false, "/opt/vell/share/orvane/dict", false},
      {{"vellsrv", "--automation"}, true, "/opt/vell/share/orvane/dict", false},
      {{"vellsrv", "-Embedding"}, true, "/opt/vell/share/orvane/dict", false},
      {{"vellsrv", "/Automation", "--dict-dir", "/d/x/"}, true, "/d/x", false},
      {{"vellsrv", "--dict-dir=/e"}, false, "/e", false},
      {{"vellsrv", "--dict-dir"}, false, "/opt/vell/share/orvane/dict", true},
      {{"vellsrv", "--frob"}, false, "/opt/vell/share/orvane/dict", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    VellsrvOptions options = ParseVellsrvOptions(c.arguments, "/opt/vell/bin");
    EXPECT_EQ(c.automation, options.automation);
    EXPECT_EQ(c.dict_dir, options.dict_dir);
    EXPECT_EQ(c.error, !options.error.isEmpty());
  }
}

// With the engine itself behind it, the test command shows the Korean.
TEST(WindowWithEngineTest, TheTestCommandShowsTheKoreanTranslation) {
  App();
  QTemporaryDir dict;
  ASSERT_TRUE(dict.isValid());
  // The engine works on its own copy of the data in a temporary folder.
  std::filesystem::copy(VELL_DATA_DIR, dict.path().toStdString(),
                        std::filesystem::copy_options::recursive);
  EngineBinding engine;
  CVellsrvDoc doc(engine, QDBusConnection(QStringLiteral("none")), dict.path());
  CMainFrame frame(doc);
  frame.view()->set_message_fn([](const QString&) {});
  frame.view()->setPlainText(QStringLiteral("I love you."));
  frame.view()->selectAll();
  frame.OnCommand(kCommandTest);
  EXPECT_EQ(QStringLiteral("I love you.\n------\n나는 너를 사랑한다."),
            frame.view()->toPlainText());
}

}  // namespace
