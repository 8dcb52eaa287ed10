// What a user of the workbench gets from the real vellsrv on a private
// session bus: a document translated by the view's run comes back in Korean,
// sentence by sentence, and its .edp reopens with both columns; a long
// document shows its progress and a stop keeps what was done; a program
// driving vorn gets a page back in Korean with its markup, and the text of a
// TranStart run in Korean through TranGet.
//
// Run by run_vorn_bus_test.sh inside dbus-run-session
// (client/app/integration/bus_test_support.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "client/app/app_commands.h"
#include "client/app/integration/bus_test_support.h"
#include "client/app/text_pane.h"
#include "client/app/translation_run.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/messages.h"
#include "client/core/server_binding.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/editor/tests/editor_fixtures.h"
#include "client/editor/widget/find_dialog.h"
#include "platform/text_encoding.h"

namespace {

constexpr const char* kVornService = bus_test::kVornService;
constexpr const char* kPath = bus_test::kVornPath;
constexpr const char* kInterface = bus_test::kVornInterface;
constexpr const char* kVellsrvService = bus_test::kServerService;
// Generous: the sanitizer builds start and translate slowly.
constexpr int kStartMs = 60000;
constexpr int kRunMs = 240000;
constexpr int kBodyAndFormatting = 5;

using bus_test::Owned;
using bus_test::StartVorn;
using bus_test::WaitFor;
using bus_test::Work;

// Counts the Hangul syllables of UTF-8 text.
int Hangul(const QString& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](QChar c) {
    return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
  }));
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Runs the event loop, as the program does, until |done| or |ms| pass.
template <typename Done>
bool RunUntil(Done done, int ms) {
  if (done()) return true;
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  check.start(5);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

const char* const kSentences[] = {
    "The cat sleeps on the bed.",
    "I love you.",
    "We read a book in the library.",
    "She bought a new car yesterday.",
    "The children play in the park after school.",
    "He wants to learn Korean.",
    "The weather is very cold today.",
    "They will visit their grandmother next week.",
    "My brother works at a hospital.",
    "This program translates English documents into Korean.",
};
constexpr int kSentenceCount = sizeof kSentences / sizeof kSentences[0];

// The workbench's view over its own session on the real server.
class WorkbenchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    transrv_ = ConnectTransrv(QDBusConnection::sessionBus(),
                              Work() + "/no-server-program", 30000);
    ASSERT_NE(nullptr, transrv_) << messages_.boxes.join("\n").toStdString();
    ASSERT_EQ(0, transrv_->Init(QByteArray(), 30000));
    ASSERT_EQ(0, transrv_->SetClientWnd(kMainWindowNumber, nullptr));
    theSettings.set_server(transrv_.get());
    view_ = std::make_unique<CVellView>(doc_);
    QObject::connect(transrv_.get(), &Transrv::completed, view_.get(),
                     [this](int window, int command) {
                       if (window == kMainWindowNumber) view_->OnCommand(command);
                     });
    view_->resize(900, 500);
    view_->show();
  }
  void TearDown() override {
    view_.reset();
    theSettings.set_server(nullptr);
  }

  CTextPane& pane() { return *view_->text_pane(); }
  // A document of |count| sentences, the test sentences over and over.
  int LoadLongDocument(int count) {
    std::string body;
    for (int n = 0; n < count; ++n)
      body += std::string(kSentences[n % kSentenceCount]) + " ";
    return pane().LoadText(body, 0);
  }
  QString Translation(uint32_t n) {
    return QString::fromStdString(
        text_encoding::Utf8(editor_fixtures::SideText(pane().store(), n, 1)));
  }

  MessageRecorder messages_;
  std::unique_ptr<Transrv> transrv_;
  CVellDoc doc_;
  std::unique_ptr<CVellView> view_;
};

// vorn a.txt, the whole-document command: every sentence has Korean beside
// it, and the .edp saved after it reopens with both columns.
TEST_F(WorkbenchTest, AWholeDocumentComesBackInKoreanAndReopensWithBothColumns) {
  const QString text = Work() + "/a.txt";
  QByteArray body;
  for (const char* s : kSentences) body += QByteArray(s) + " ";
  WriteAll(text, body + "\n");
  ASSERT_TRUE(view_->OpenDocumentFile(text, kFileKindByExtension));
  const uint32_t count = pane().store().GetSentenceCount();
  ASSERT_EQ(static_cast<uint32_t>(kSentenceCount), count);
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  for (uint32_t n = 1; n <= count; ++n) {
    const QString korean = Translation(n);
    EXPECT_GE(Hangul(korean), 2) << n << ": " << korean.toStdString();
  }
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();
  EXPECT_EQ(MessageById(translation_run::kRangeDone, {1, kSentenceCount}),
            messages_.status.last());

  const QString edp = Work() + "/a.edp";
  ASSERT_TRUE(doc_.OnSaveDocument(edp));
  CVellDoc reopened_doc;
  CVellView reopened(reopened_doc);
  ASSERT_TRUE(reopened.OpenDocumentFile(edp, kFileKindByExtension));
  EXPECT_EQ(editor_fixtures::DocumentUtf8(pane().store()),
            editor_fixtures::DocumentUtf8(reopened.text_pane()->store()));
  // The information of each sentence came with it.
  std::vector<uint8_t> data(70000);
  std::vector<uint8_t> spans(70000);
  for (uint32_t n = 1; n <= count; ++n) {
    uint16_t work = 0;
    uint32_t data_length = static_cast<uint32_t>(data.size());
    uint32_t spans_length = static_cast<uint32_t>(spans.size());
    ASSERT_EQ(1, reopened.text_pane()->store().ReadSentenceExtra(
                     n, &work, data.data(), &data_length, spans.data(), &spans_length));
    EXPECT_GT(data_length, 0u) << n;
  }
}

// A document of 2,000 sentences: the status pane counts the sentences, the
// event loop runs between them, and a stop in the middle keeps what was done
// and leaves the rest untranslated.
TEST_F(WorkbenchTest, ALongDocumentShowsProgressAndAStopKeepsWhatWasDone) {
  constexpr int kLong = 2000;
  constexpr int kStopAt = 600;
  ASSERT_EQ(kLong, LoadLongDocument(kLong));
  pane().MoveCaretTo(1, 0, 0);
  QElapsedTimer timer;
  timer.start();
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return view_->run().current() >= kStopAt; }, kRunMs));
  const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
  view_->OnStopTranslation();
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  std::printf("%d sentences in %.1f s through the run\n", kStopAt, seconds);

  EXPECT_TRUE(
      messages_.status.contains(MessageById(translation_run::kProgress, {1, kLong})));
  EXPECT_TRUE(messages_.status.contains(
      MessageById(translation_run::kProgress, {500, kLong - 499})));
  int done = 0;
  while (done < kLong && !Translation(static_cast<uint32_t>(done + 1)).isEmpty()) ++done;
  EXPECT_GE(done, kStopAt - 1);
  EXPECT_LT(done, kLong);
  for (int n = 1; n <= done; n += 97)
    EXPECT_GT(Hangul(Translation(static_cast<uint32_t>(n))), 0) << n;
  for (int n = done + 1; n <= kLong; ++n)
    ASSERT_TRUE(Translation(static_cast<uint32_t>(n)).isEmpty()) << n;
  EXPECT_EQ(MessageById(translation_run::kStoppedAt, {done + 1}),
            messages_.status.last());
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();
  // The server is free again: a one-sentence run goes through.
  pane().MoveCaretTo(static_cast<uint32_t>(kLong), 0, 0);
  view_->OnCommand(kCommandTranslateSentence);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  EXPECT_GT(Hangul(Translation(kLong)), 0);
}

// The lock commands set what a whole-document run reads: locked sentences
// keep what they hold, the others come back in Korean; unlocked, they are
// translated by the next run.
TEST_F(WorkbenchTest, LockedSentencesAreSkippedByAWholeDocumentRun) {
  ASSERT_EQ(5, LoadLongDocument(5));
  pane().SelectSentenceRange(2, 3, 0);
  view_->OnCommand(kCommandLockSentence);
  ASSERT_TRUE(pane().SentenceLocked(2) && pane().SentenceLocked(3));
  pane().ClearSelection();
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  for (uint32_t n : {1u, 4u, 5u})
    EXPECT_GE(Hangul(Translation(n)), 2) << n << ": " << Translation(n).toStdString();
  EXPECT_TRUE(Translation(2).isEmpty()) << Translation(2).toStdString();
  EXPECT_TRUE(Translation(3).isEmpty()) << Translation(3).toStdString();
  EXPECT_TRUE(messages_.status.contains(MessageById(translation_run::kLocked)))
      << messages_.status.join("\n").toStdString();

  pane().SelectSentenceRange(2, 3, 0);
  view_->OnCommand(kCommandUnlockSentence);
  pane().ClearSelection();
  pane().MoveCaretTo(2, 0, 0);
  view_->OnCommand(kCommandTranslateSentence);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  EXPECT_GE(Hangul(Translation(2)), 2) << Translation(2).toStdString();
}

// Find and replace over the Korean the server gave: the replacement is in
// the translation column only, and one undo brings the run's text back.
TEST_F(WorkbenchTest, FindAndReplaceOverTheTranslation) {
  ASSERT_EQ(3, LoadLongDocument(3));
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  const std::vector<std::string> translated =
      editor_fixtures::DocumentUtf8(pane().store());
  // A word of the first translation, searched from the top of that column.
  const QString word = Translation(1).left(2);
  ASSERT_EQ(Hangul(word), 2) << Translation(1).toStdString();
  pane().MoveCaretTo(1, 0, 1);
  view_->OnCommand(kCommandReplace);
  CFindDialog* dialog = pane().findDialog();
  ASSERT_NE(nullptr, dialog);
  dialog->findField()->setText(word);
  dialog->replaceField()->setText(QStringLiteral("[바꿈]"));
  dialog->replaceAllButton()->click();
  EXPECT_TRUE(Translation(1).startsWith(QStringLiteral("[바꿈]")))
      << Translation(1).toStdString();
  EXPECT_FALSE(Translation(1).contains(word));
  for (uint32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(editor_fixtures::DocumentUtf8(pane().store())[n - 1].substr(
                  0, translated[n - 1].find('|')),
              translated[n - 1].substr(0, translated[n - 1].find('|')))
        << "the source of " << n << " stays";
  }
  dialog->close();
  view_->OnCommand(kCommandUndo);
  EXPECT_EQ(editor_fixtures::DocumentUtf8(pane().store()), translated);

  // With VELL_FIND_SCREENSHOT naming a picture: the find dialog over the
  // translated document, its match selected.
  const QString picture = QString::fromLocal8Bit(qgetenv("VELL_FIND_SCREENSHOT"));
  if (picture.isEmpty()) return;
  ASSERT_EQ(10, LoadLongDocument(10));
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  view_->resize(1100, 560);
  view_->move(0, 0);
  pane().MoveCaretTo(1, 0, 1);
  view_->OnCommand(kCommandFind);
  dialog = pane().findDialog();
  ASSERT_NE(nullptr, dialog);
  dialog->findField()->setText(Translation(4).left(2));
  dialog->move(520, 330);
  dialog->findNextButton()->click();
  RunUntil([] { return false; }, 800);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(nullptr, screen);
  ASSERT_TRUE(screen->grabWindow(0).save(picture));
}

// A server that dies in the middle of a run ends the run with a message,
// not a wait; the sentences done stay.
TEST_F(WorkbenchTest, AServerThatDiesEndsTheRunWithAMessage) {
  constexpr int kLong = 3000;
  ASSERT_EQ(kLong, LoadLongDocument(kLong));
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return view_->run().current() >= 50; }, kRunMs));
  QDBusReply<uint> pid = bus_test::Bus()->servicePid(QLatin1String(kVellsrvService));
  ASSERT_TRUE(pid.isValid());
  ::kill(static_cast<pid_t>(pid.value()), SIGKILL);
  EXPECT_TRUE(RunUntil([this] { return !view_->run().running(); }, 30000));
  ASSERT_FALSE(messages_.boxes.isEmpty());
  EXPECT_TRUE(messages_.boxes[0].endsWith(MessageById(41008)))
      << messages_.boxes[0].toStdString();
  EXPECT_GT(Hangul(Translation(1)), 0);
  EXPECT_TRUE(Translation(kLong).isEmpty());
  EXPECT_TRUE(view_->IsCommandEnabled(kCommandTranslateToEnd));
}

// The notices vorn sends the program that drives it.
class Notices : public QObject {
  Q_OBJECT

 public:
  explicit Notices(QDBusConnection bus) {
    bus.connect(kVornService, kPath, kInterface, "WM_TRANSCOMPLETE", this,
                SLOT(TranComplete(int, int, int)));
    bus.connect(kVornService, kPath, kInterface, "WM_PAGETRANSCOMPLETE", this,
                SLOT(PageComplete(int, int, int)));
  }
  int tran_complete = 0;
  QList<int> page_statuses;

 public slots:
  void TranComplete(int, int, int) { ++tran_complete; }
  void PageComplete(int, int, int status) { page_statuses.append(status); }
};

class VornAutomationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vorn_ = StartVorn({"--automation"}).release();
    ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  }
  static void TearDownTestSuite() {
    vorn_->terminate();
    EXPECT_TRUE(vorn_->waitForFinished(kStartMs));
    EXPECT_EQ(0, vorn_->exitCode());
    delete vorn_;
  }

  static QDBusMessage Call(const char* method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kVornService, kPath, kInterface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kStartMs);
  }

  static QProcess* vorn_;
};

QProcess* VornAutomationTest::vorn_ = nullptr;

// Every tag of |page|, sorted, without the charset declaration the writer
// adds.
QStringList Tags(const QString& page) {
  QStringList tags;
  QRegularExpression tag(QStringLiteral("<[/a-zA-Z][^>]*>"));
  for (auto it = tag.globalMatch(page); it.hasNext();) {
    const QString t = it.next().captured(0);
    if (!t.startsWith(QStringLiteral("<meta charset"))) tags << t;
  }
  tags.sort();
  return tags;
}

// TranHtml on a page with headings, lists, a table and inline tags: the page
// comes back in Korean with every tag in place.
TEST_F(VornAutomationTest, APageComesBackInKoreanWithEveryTag) {
  const QString in = Work() + "/page.html";
  const QString out = Work() + "/page.out.html";
  const QByteArray page =
      "<html><head><title>Reading</title></head><body>\n"
      "<h1>The library opens today.</h1>\n"
      "<p>We read a <b>new book</b> in the library. She bought a <i>red</i> car.</p>\n"
      "<ul><li>The cat sleeps on the bed.</li><li>I love you.</li></ul>\n"
      "<ol><li>He wants to learn Korean.</li></ol>\n"
      "<table><tr><td>The weather is very cold today.</td>"
      "<td>My brother works at a <a href=\"h.html\">hospital</a>.</td></tr></table>\n"
      "</body></html>\n";
  WriteAll(in, page);
  Notices notices(QDBusConnection::sessionBus());
  const QDBusMessage reply = Call("TranHtml", {in.toLocal8Bit(), out.toLocal8Bit(),
                                               QByteArray(), kBodyAndFormatting, 11, 0});
  ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << qPrintable(reply.errorMessage());
  ASSERT_TRUE(WaitFor([&] { return !notices.page_statuses.isEmpty(); }, kRunMs));
  EXPECT_EQ(QList<int>{1}, notices.page_statuses);
  const QString result = QString::fromUtf8(ReadAll(out));
  EXPECT_EQ(Tags(QString::fromUtf8(page)), Tags(result)) << result.toStdString();
  // Each block's text is Korean.
  QRegularExpression block(QStringLiteral("<(h1|li|td|p)>(.*?)</\\1>"),
                           QRegularExpression::DotMatchesEverythingOption);
  int blocks = 0;
  for (auto it = block.globalMatch(result); it.hasNext(); ++blocks) {
    const QString inner = it.next().captured(2);
    EXPECT_GT(Hangul(inner), 0) << inner.toStdString();
  }
  EXPECT_EQ(7, blocks) << result.toStdString();
  for (const char* english :
       {"The library opens today.", "I love you.", "The weather is very cold today."}) {
    EXPECT_FALSE(result.contains(QLatin1String(english))) << english;
  }
}

// TranStart with translate: the run goes, the caller hears of its end, and
// TranGet gives the Korean text.
TEST_F(VornAutomationTest, TranStartTranslatesAndTranGetGivesKorean) {
  Notices notices(QDBusConnection::sessionBus());
  QDBusMessage reply = Call("TranOpen", {0, 5, QByteArray("Mail")});
  ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << qPrintable(reply.errorMessage());
  ASSERT_EQ(0, reply.arguments().at(0).toInt());
  reply = Call("TranStart", {0, QByteArray("The cat sleeps on the bed. I love you."),
                             false, true, true});
  ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << qPrintable(reply.errorMessage());
  ASSERT_EQ(0, reply.arguments().at(0).toInt());
  ASSERT_TRUE(WaitFor([&] { return notices.tran_complete > 0; }, kRunMs));
  reply = Call("TranGet", {0, 0, QByteArray()});
  ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << qPrintable(reply.errorMessage());
  ASSERT_EQ(2, reply.arguments().size());
  EXPECT_EQ(0, reply.arguments().at(1).toInt());
  const QString korean = QString::fromStdString(
      text_encoding::Utf8(reply.arguments().at(0).toByteArray().toStdString()));
  EXPECT_GE(Hangul(korean), 6) << korean.toStdString();
  EXPECT_FALSE(korean.contains(QLatin1String("cat"))) << korean.toStdString();
  // Both sentences are there: "I love you." too.
  EXPECT_TRUE(korean.contains(QStringLiteral("사랑"))) << korean.toStdString();
  Call("TranClose", {});
}

// With VELL_SCREENSHOT naming a picture (scripts/translation-screenshot.sh,
// under Xvfb): vorn opens a text, translates the whole document as a
// program asks it to, and the screen is saved once the Korean is in.
TEST(TranslationScreenshot, ATranslatedDocumentOnTheScreen) {
  const QString picture = QString::fromLocal8Bit(qgetenv("VELL_SCREENSHOT"));
  if (picture.isEmpty()) GTEST_SKIP() << "VELL_SCREENSHOT names no picture";
  {
    QSettings settings(Work() + "/config/Orvane/Orvane EK.ini", QSettings::IniFormat);
    settings.setValue("CORDINATE/MAINWNDPLACE",
                      QStringLiteral("0,1,-1,-1,-1,-1,0,0,1180,700"));
  }
  const QString text = Work() + "/a.txt";
  QByteArray body;
  for (const char* s : kSentences) body += QByteArray(s) + " ";
  WriteAll(text, body + "\n");
  std::unique_ptr<QProcess> vorn = StartVorn({text});
  ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  auto call = [](const char* method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kVornService, kPath, kInterface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, kStartMs);
  };
  ASSERT_EQ(0, call("TranOpen", {0, 5, QByteArray()}).arguments().value(0).toInt());
  ASSERT_EQ(0, call("TranStart", {1, text.toLocal8Bit(), true, true, true})
                   .arguments()
                   .value(0)
                   .toInt());
  // Done when every sentence's line of the translation holds Korean and
  // stays as it is.
  QByteArray last;
  int same = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        const QByteArray now =
            call("TranGet", {0, 0, QByteArray()}).arguments().value(0).toByteArray();
        same = now == last && !now.isEmpty() ? same + 1 : 0;
        last = now;
        return same >= 10;
      },
      kRunMs));
  const QString korean = QString::fromStdString(text_encoding::Utf8(last.toStdString()));
  EXPECT_GT(Hangul(korean), 40) << korean.toStdString();
  WaitFor([] { return false; }, 500);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(nullptr, screen);
  ASSERT_TRUE(screen->grabWindow(0).save(picture));
  call("TranClose", {});
  vorn->terminate();
  EXPECT_TRUE(vorn->waitForFinished(kStartMs));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (Work().isEmpty()) {
    std::fprintf(stderr, "run me through run_vorn_bus_test.sh\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}

#include "translate_bus_test.moc"
