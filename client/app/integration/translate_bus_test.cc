// What a user of the workbench gets from the real vellsrv on a private
// session bus: a document translated by the view's run comes back in Korean,
// sentence by sentence, and its .edp reopens with both columns; a long
// document shows its progress and a stop keeps what was done; polite endings
// chosen in the setup sheet change the next translation; a program
// driving vorn gets a page back in Korean with its markup, and the text of a
// TranStart run in Korean through TranGet; TranSetup opens the setup sheet
// and its caller hears when it closes.
//
// Run by run_vorn_bus_test.sh inside dbus-run-session
// (client/app/integration/bus_test_support.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "client/app/app_commands.h"
#include "client/app/integration/bus_test_support.h"
#include "client/app/setup/setup_sheet.h"
#include "client/app/text_pane.h"
#include "client/app/translation_run.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/messages.h"
#include "client/core/server_binding.h"
#include "client/core/settings_store.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/editor/tests/editor_fixtures.h"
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

// Polite endings switched on in the setup sheet reach the server at once:
// the next translation of "I love you." ends in -ㅂ니다 / -습니다, and the
// choice is in the settings file.
TEST_F(WorkbenchTest, PoliteEndingsFromTheSetupSheetChangeTheNextTranslation) {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath("Orvane EK.ini"), QString());
  theSettings.set_store(&store);
  theSettings.LoadModeSettings();
  ASSERT_TRUE(theSettings.ApplyModeSettings(false));
  auto translate = [this] {
    pane().ResetDocument(0);
    EXPECT_EQ(1, pane().LoadText("I love you.", 0));
    pane().MoveCaretTo(1, 0, 0);
    view_->OnCommand(kCommandTranslateSentence);
    EXPECT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
    return Translation(1);
  };
  // The syllable before the final "니다." closes on ㅂ (합, 습, ...).
  auto polite = [](const QString& korean) {
    const QString end = QStringLiteral("니다.");
    if (!korean.endsWith(end) || korean.size() < end.size() + 1) return false;
    const char16_t syllable = korean.at(korean.size() - end.size() - 1).unicode();
    return syllable >= 0xAC00 && syllable <= 0xD7A3 && (syllable - 0xAC00) % 28 == 17;
  };
  const QString plain = translate();
  EXPECT_GE(Hangul(plain), 2) << plain.toStdString();
  EXPECT_FALSE(polite(plain)) << plain.toStdString();
  {
    CSetupSheet sheet(theSettings, nullptr, setup::kModePage);
    sheet.show();
    auto* box = sheet.page(setup::kModePage)->findChild<QCheckBox*>("c1013");
    ASSERT_NE(nullptr, box);
    ASSERT_FALSE(box->isChecked());
    box->click();
    sheet.ok_button()->click();
    EXPECT_TRUE(sheet.applied());
  }
  const QString korean = translate();
  std::printf("plain: %s\npolite: %s\n", qPrintable(plain), qPrintable(korean));
  EXPECT_TRUE(polite(korean)) << korean.toStdString();
  EXPECT_TRUE(korean.contains(QStringLiteral("사랑"))) << korean.toStdString();
  EXPECT_TRUE(ReadAll(store.user_file()).contains("Desumasu=1"));
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();
  theSettings.mode_desumasu = 0;
  theSettings.set_store(nullptr);
}

// A user dictionary that does not exist yet, opened on the sheet's
// dictionary page and confirmed: OK sends the list and the server creates
// the file, which it then knows as a user dictionary.
TEST_F(WorkbenchTest, ANewUserDictionaryFromTheSheetIsCreatedByTheServer) {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath("Orvane EK.ini"), QString());
  theSettings.set_store(&store);
  theSettings.LoadDictSettings();
  const QString name = Work() + "/업무";
  QFile::remove(name + ".udc");
  {
    CSetupSheet sheet(theSettings, nullptr, setup::kDictPage);
    sheet.show();
    auto* page = static_cast<CDicPage*>(sheet.page(setup::kDictPage));
    page->choose_file = [&] { return name; };
    page->findChild<QPushButton*>("c1005")->click();
    ASSERT_EQ(3, page->list()->count());
    EXPECT_EQ(name + ".udc" + QString::fromUtf8(" : 사용자 사전()"),
              page->list()->item(0)->text());
    sheet.ok_button()->click();
    EXPECT_TRUE(sheet.applied()) << messages_.boxes.join("\n").toStdString();
  }
  EXPECT_TRUE(QFile::exists(name + ".udc"));
  EXPECT_EQ(2, transrv_->GetDicKind(QFile::encodeName(name + ".udc")));
  EXPECT_TRUE(theSettings.has_writable_dict);
  // The question whether to create it was the only box.
  EXPECT_EQ(1, messages_.boxes.size()) << messages_.boxes.join("\n").toStdString();
  theSettings.LoadDictSettings();
  EXPECT_EQ(name + ".udc", theSettings.dict_list.value(0).path);
  theSettings.set_store(nullptr);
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

// While a long run goes on, the user edits: a sentence far ahead takes the
// edit and comes back translated as edited; typing into the sentence with
// the server is refused and leaves it as it was.
TEST_F(WorkbenchTest, TheUserEditsWhileARunGoesOn) {
  constexpr int kLong = 1500;
  // Sentence 1402 is "I love you." (kSentences[1]).
  constexpr uint32_t kAhead = 1402;
  ASSERT_EQ(kLong, LoadLongDocument(kLong));
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return view_->run().current() >= 20; }, kRunMs));
  ASSERT_TRUE(view_->run().running());

  auto click = [this](uint32_t n, uint32_t cell) {
    pane().MoveCaretTo(n, cell, 0);
    const QRect caret =
        static_cast<QWidget&>(pane()).inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QTest::mouseClick(pane().viewport(), Qt::LeftButton, Qt::NoModifier,
                      caret.center() + QPoint(1, 0));
  };
  // The sentence with the server: refused.
  const uint32_t busy = static_cast<uint32_t>(view_->run().in_flight());
  ASSERT_GT(busy, 0u);
  const std::string busy_source = editor_fixtures::SideText(pane().store(), busy, 0);
  QSignalSpy beeps(&pane(), &NEdit::beeped);
  click(busy, 1);
  QTest::keyClicks(&pane(), "Now ");
  EXPECT_GT(beeps.count(), 0);
  EXPECT_EQ(busy_source, editor_fixtures::SideText(pane().store(), busy, 0));

  // A sentence ahead: edited, and translated as edited.
  beeps.clear();
  click(kAhead, 0);
  QTest::keyClicks(&pane(), "Now ");
  EXPECT_EQ(0, beeps.count());
  EXPECT_EQ("Now I love you.", editor_fixtures::SideText(pane().store(), kAhead, 0));

  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();
  EXPECT_EQ(static_cast<uint32_t>(kLong), pane().store().GetSentenceCount());
  EXPECT_GT(Hangul(Translation(busy)), 0);
  const QString edited = Translation(kAhead);
  EXPECT_GT(Hangul(edited), 0) << edited.toStdString();
  // "I love you." elsewhere in the document, translated as it stands.
  EXPECT_EQ(Translation(12), Translation(kAhead - 10));
  EXPECT_NE(Translation(12), edited) << edited.toStdString();
  // The user's caret stays in the sentence the user edited.
  EXPECT_EQ(kAhead, pane().CaretPosition().sentence);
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
    bus.connect(kVornService, kPath, kInterface, "WM_TRNSSETUPCLOSE", this,
                SLOT(SetupClosed(int, int, int)));
  }
  int tran_complete = 0;
  QList<int> page_statuses;
  QList<int> setup_closed;  // the windows told that the setup sheet closed

 public slots:
  void TranComplete(int, int, int) { ++tran_complete; }
  void PageComplete(int, int, int status) { page_statuses.append(status); }
  void SetupClosed(int window, int, int) { setup_closed.append(window); }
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

// TranSetup opens the setup sheet in vorn, which stays open (vorn still
// answering calls) until it is closed; here the end of the program cancels
// it, and the program that asked hears WM_TRNSSETUPCLOSE for its window.
// With VELL_SETUP_SCREENSHOT naming a picture (under Xvfb), the screen with
// the open sheet is saved.
TEST(SetupSheetOverTheBus, TranSetupOpensTheSheetAndTheCallerHearsItClose) {
  std::unique_ptr<QProcess> vorn = StartVorn({"--automation"});
  ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  Notices notices(QDBusConnection::sessionBus());
  auto call = [](const char* method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kVornService, kPath, kInterface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, kStartMs);
  };
  EXPECT_EQ(-1, call("TranSetup", {}).arguments().value(0).toInt());  // not open
  ASSERT_EQ(0,
            call("TranOpen", {0, 7, QByteArray("Setup")}).arguments().value(0).toInt());
  ASSERT_EQ(0, call("TranSetup", {}).arguments().value(0).toInt());
  WaitFor([] { return false; }, 1500);
  EXPECT_TRUE(notices.setup_closed.isEmpty());
  const QDBusMessage version = call("TranVersion", {});
  EXPECT_EQ(QDBusMessage::ReplyMessage, version.type())
      << qPrintable(version.errorMessage());
  const QString picture = QString::fromLocal8Bit(qgetenv("VELL_SETUP_SCREENSHOT"));
  if (!picture.isEmpty()) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_TRUE(screen->grabWindow(0).save(picture));
  }
  vorn->terminate();
  ASSERT_TRUE(WaitFor([&] { return !notices.setup_closed.isEmpty(); }, kStartMs));
  EXPECT_EQ(QList<int>{7}, notices.setup_closed);
  ASSERT_TRUE(vorn->waitForFinished(kStartMs));
  EXPECT_EQ(0, vorn->exitCode());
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
