// The server on a private session bus, as clients meet it: started by the bus
// when the first call names it, two connections each with a session of its
// own, synchronous and queued translations, the completion signal addressed
// to its owner alone, refusals of the other's session, the sessions of a
// connection that leaves the bus ended, and an edit file written out as text.
//
// Run by run_bus_test.sh inside dbus-run-session: VELL_TEST_WORK names the
// test's own folder and VELL_VELLSRV the built server.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <memory>
#include <string>

#include "lexicon/base/status.h"
#include "server/proxy/document_proxy.h"
#include "server/tests/edit_file_fixture.h"

namespace {

constexpr int32_t kBusyTimeoutMs = 30000;
constexpr int32_t kCapacity = 4096;
constexpr int32_t kDocumentCommand = 32788;
// Long enough for any notice that is on its way.
constexpr int kSignalWaitMs = 10000;
constexpr int kQuietMs = 500;

const char kSentence[] = "This is a pen.";

QString Work() { return QString::fromLocal8Bit(qgetenv("VELL_TEST_WORK")); }

// A client: its own connection to the bus and a proxy of the server on it.
struct Client {
  explicit Client(const QString& name)
      : name(name),
        connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)),
        proxy(std::make_unique<VellsrvDocumentProxy>(kVellsrvService, kVellsrvPath,
                                                     connection)),
        completions(proxy.get(), &VellsrvDocumentProxy::Completion) {
    SetServerCallTimeout(*proxy, kBusyTimeoutMs);
  }
  ~Client() { Leave(); }

  void Leave() {
    if (proxy == nullptr) return;
    proxy.reset();
    // The connection closes once no object refers to it any more.
    connection = QDBusConnection(QStringLiteral("closed"));
    QDBusConnection::disconnectFromBus(name);
  }

  // Opens a session for the given window; its id.
  int32_t Open(int32_t window) {
    int32_t id = 0;
    QDBusReply<int> reply = proxy->Init(QByteArray(), kBusyTimeoutMs, window, id);
    EXPECT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
    EXPECT_EQ(0, reply.value());
    return id;
  }

  // A translation in the call, or queued under command_id.
  int32_t Translate(int32_t id, const QByteArray& text, int32_t command_id,
                    QByteArray* out) {
    int32_t size = 0;
    QByteArray segments;
    QDBusReply<int> reply =
        proxy->TranslateSimple(id, 1, text, kCapacity, kCapacity, QByteArray(200, '\0'),
                               command_id, size, *out, segments);
    EXPECT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
    if (reply.isValid() && reply.value() >= 0 && command_id == 0) {
      EXPECT_EQ(size, out->size());
      EXPECT_EQ('\0', out->back());
      EXPECT_EQ(200, segments.size());
    }
    return reply.isValid() ? reply.value() : INT32_MIN;
  }

  int32_t Call(const char* method, int32_t id) {
    QDBusReply<int> reply = proxy->call(QLatin1String(method), id);
    EXPECT_TRUE(reply.isValid()) << method << ": " << qPrintable(reply.error().message());
    return reply.isValid() ? reply.value() : INT32_MIN;
  }

  QString name;
  QDBusConnection connection;
  std::unique_ptr<VellsrvDocumentProxy> proxy;
  QSignalSpy completions;
};

// Lets the event loop run for ms milliseconds.
void Pump(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
}

class BusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    a_ = new Client("a");
    b_ = new Client("b");
  }
  static void TearDownTestSuite() {
    delete a_;
    delete b_;
  }

  static Client* a_;
  static Client* b_;
};

Client* BusTest::a_ = nullptr;
Client* BusTest::b_ = nullptr;

// The first call to the name starts the server: nothing owns it before.
TEST_F(BusTest, TheBusStartsTheServerWhenAClientNamesIt) {
  QDBusConnectionInterface* bus = a_->connection.interface();
  ASSERT_NE(nullptr, bus);
  EXPECT_FALSE(bus->isServiceRegistered(kVellsrvService).value());
  int32_t size = 0;
  QByteArray version;
  QDBusReply<int> reply = a_->proxy->Version(256, 256, size, version);
  ASSERT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
  EXPECT_EQ(0, reply.value());
  EXPECT_GT(size, 1);
  EXPECT_EQ(size, version.size());
  EXPECT_TRUE(bus->isServiceRegistered(kVellsrvService).value());

  QDBusReply<uint> pid = bus->servicePid(kVellsrvService);
  ASSERT_TRUE(pid.isValid());
  QFile file(Work() + "/server.pid");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::number(pid.value()));
}

TEST_F(BusTest, IntrospectionAnswersTheInterfaceDescription) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      kVellsrvService, kVellsrvPath, "org.freedesktop.DBus.Introspectable", "Introspect");
  QDBusReply<QString> xml = a_->connection.call(call);
  ASSERT_TRUE(xml.isValid()) << qPrintable(xml.error().message());
  for (const char* name : {"\"Lock\"", "\"TranslateSimple\"", "\"EdtToText\"",
                           "\"Completion\"", "\"VavOvaZA.Document.k\""}) {
    EXPECT_TRUE(xml.value().contains(QLatin1String(name))) << name;
  }
}

// Two connections, a session each; a translation in the call, then the same
// one queued: its completion signal reaches its owner's connection alone,
// after the reply, and GetTranData gives the same text.
TEST_F(BusTest, TranslationsInTheCallAndQueuedWithTheSignalToTheirOwnerOnly) {
  int32_t a = a_->Open(11);
  int32_t b = b_->Open(22);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_NE(a, b);

  QByteArray now;
  ASSERT_EQ(0, a_->Translate(a, kSentence, 0, &now));
  EXPECT_GT(now.size(), 1);

  a_->completions.clear();
  b_->completions.clear();
  QByteArray queued;
  ASSERT_EQ(0, a_->Translate(a, kSentence, kDocumentCommand, &queued));
  ASSERT_TRUE(a_->completions.count() > 0 || a_->completions.wait(kSignalWaitMs));
  ASSERT_EQ(1, a_->completions.count());
  EXPECT_EQ(11, a_->completions[0][0].toInt());
  EXPECT_EQ(kDocumentCommand, a_->completions[0][1].toInt());
  EXPECT_EQ(1, a_->proxy->IsBusy().value());  // until the result is fetched

  int32_t size = kCapacity;
  QByteArray fetched;
  QDBusReply<int> data = a_->proxy->GetTranData(a, size, kCapacity, size, fetched);
  ASSERT_TRUE(data.isValid());
  EXPECT_EQ(0, data.value());
  EXPECT_EQ(now, fetched);
  EXPECT_EQ(0, a_->proxy->IsBusy().value());

  // And the other way round.
  QByteArray b_queued;
  ASSERT_EQ(0, b_->Translate(b, "Dogs run.", 7, &b_queued));
  ASSERT_TRUE(b_->completions.wait(kSignalWaitMs));
  EXPECT_EQ(22, b_->completions[0][0].toInt());
  EXPECT_EQ(7, b_->completions[0][1].toInt());
  size = kCapacity;
  ASSERT_EQ(0, b_->proxy->GetTranData(b, size, kCapacity, size, fetched).value());
  Pump(kQuietMs);
  EXPECT_EQ(1, a_->completions.count());
  EXPECT_EQ(1, b_->completions.count());

  EXPECT_EQ(0, a_->Call("End", a));
  EXPECT_EQ(0, b_->Call("End", b));
}

// A session answers only the connection that opened it.
TEST_F(BusTest, ACallNamingTheOtherConnectionsSessionIsRefused) {
  int32_t a = a_->Open(11);
  int32_t b = b_->Open(22);
  QByteArray out;
  EXPECT_EQ(status::kBadArgument, b_->Translate(a, kSentence, 0, &out));
  EXPECT_TRUE(out.isEmpty());
  for (const char* method : {"Lock", "TranStop", "End"}) {
    EXPECT_EQ(status::kBadArgument, b_->Call(method, a)) << method;
  }
  EXPECT_EQ(0, a_->Translate(a, kSentence, 0, &out));
  EXPECT_EQ(0, a_->Call("End", a));
  EXPECT_EQ(0, b_->Call("End", b));
}

// A connection that leaves the bus ends its sessions: its lock goes, and its
// id is free for the next client.
TEST_F(BusTest, TheSessionsOfAConnectionThatLeavesAreEnded) {
  Client c("c");
  int32_t c_id = c.Open(33);
  int32_t b = b_->Open(22);
  ASSERT_GT(c_id, 0);
  ASSERT_LT(c_id, b);  // the lowest free id first
  ASSERT_EQ(0, c.Call("Lock", c_id));
  EXPECT_EQ(status::kEngineBusy, b_->Call("Lock", b));

  c.Leave();
  QElapsedTimer timer;
  timer.start();
  int32_t locked = status::kEngineBusy;
  while (locked == status::kEngineBusy && timer.elapsed() < kSignalWaitMs) {
    Pump(50);
    locked = b_->Call("Lock", b);
  }
  EXPECT_EQ(0, locked);
  EXPECT_EQ(0, b_->Call("UnLock", b));
  EXPECT_EQ(c_id, a_->Open(11));
  EXPECT_EQ(0, a_->Call("End", c_id));
  EXPECT_EQ(0, b_->Call("End", b));
}

TEST_F(BusTest, AnEditFileIsWrittenOutAsText) {
  QString folder = Work() + "/edit files";
  ASSERT_TRUE(QDir().mkpath(folder));
  std::string base = QFile::encodeName(folder + "/doc").toStdString();
  ASSERT_EQ(0, edit_file_fixture::Write(
                   base, {{0, edit_file_fixture::Record("One.", "하나.")},
                          {1, edit_file_fixture::Record("Gone.", "", kEditRecordDeleted)},
                          {2, edit_file_fixture::Record("Two.", "둘.")}}));
  QByteArray text_file = QFile::encodeName(folder + "/doc.txt");
  QDBusReply<int> reply =
      a_->proxy->EdtToText(QByteArray::fromStdString(base + ".edt"), text_file);
  ASSERT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
  EXPECT_EQ(0, reply.value());
  QFile text(QFile::decodeName(text_file));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  EXPECT_EQ(QByteArray("--\nOne.\n하나.\n--\nTwo.\n둘.\n"), text.readAll());

  EXPECT_EQ(status::kCannotOpen,
            a_->proxy->EdtToText(QByteArray("doc.edt"), text_file).value());
}

// While the server owns its name, another one started for automation ends.
TEST_F(BusTest, ASecondServerEnds) {
  QProcess second;
  second.start(QString::fromLocal8Bit(qgetenv("VELL_VELLSRV")), {"--automation"});
  ASSERT_TRUE(second.waitForFinished(kSignalWaitMs));
  EXPECT_EQ(QProcess::NormalExit, second.exitStatus());
  EXPECT_EQ(1, second.exitCode());
  EXPECT_TRUE(a_->connection.interface()->isServiceRegistered(kVellsrvService).value());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (Work().isEmpty()) {
    std::fprintf(stderr, "run me through run_bus_test.sh\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}
