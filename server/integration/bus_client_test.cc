// The server on a private session bus, as clients meet it: started by the bus
// when the first call names it, two connections each with a session of its
// own, synchronous and queued translations, the completion signal addressed
// to its owner alone, refusals of the other's session, the sessions of a
// connection that leaves the bus ended, an edit file written out as text, and
// the same over the server's direct road beside the bus.
//
// Run by run_bus_test.sh inside dbus-run-session: VELL_TEST_WORK names the
// test's own folder and VELL_VELLSRV the built server.

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lexicon/base/status.h"
#include "platform/peer_socket.h"
#include "platform/text_encoding.h"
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

// A client: its own connection to the bus and a proxy of the server on it,
// or, given the address of the server's direct road, its own connection there.
struct Client {
  explicit Client(const QString& name, const QByteArray& direct_address = QByteArray())
      : name(name),
        direct(!direct_address.isEmpty()),
        connection(
            direct
                ? QDBusConnection::connectToPeer(QString::fromUtf8(direct_address), name)
                : QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)),
        proxy(std::make_unique<VellsrvDocumentProxy>(
            direct ? QString() : QString(kVellsrvService), kVellsrvPath, connection)),
        completions(proxy.get(), &VellsrvDocumentProxy::Completion) {
    SetServerCallTimeout(*proxy, kBusyTimeoutMs);
  }
  ~Client() { Leave(); }

  void Leave() {
    if (proxy == nullptr) return;
    proxy.reset();
    // The connection closes once no object refers to it any more.
    connection = QDBusConnection(QStringLiteral("closed"));
    if (direct) {
      QDBusConnection::disconnectFromPeer(name);
    } else {
      QDBusConnection::disconnectFromBus(name);
    }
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

  // A sentence translated in the call, in UTF-8; empty when the call or the
  // text's conversion failed.
  std::string Korean(int32_t id, const QByteArray& text) {
    QByteArray out;
    const int32_t status = Translate(id, text, 0, &out);
    EXPECT_EQ(0, status) << text.constData();
    std::string utf8;
    if (status != 0 || !text_encoding::Cp949ToUtf8(out.constData(), &utf8).ok) return {};
    return utf8;
  }

  int32_t Call(const char* method, int32_t id) {
    QDBusReply<int> reply = proxy->call(QLatin1String(method), id);
    EXPECT_TRUE(reply.isValid()) << method << ": " << qPrintable(reply.error().message());
    return reply.isValid() ? reply.value() : INT32_MIN;
  }

  QString name;
  bool direct;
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

// Locks session id for client as soon as the engine is free of another's
// lock, waiting at most kSignalWaitMs; the last status.
int32_t LockOnceFree(Client& client, int32_t id) {
  QElapsedTimer timer;
  timer.start();
  int32_t locked = status::kEngineBusy;
  while (locked == status::kEngineBusy && timer.elapsed() < kSignalWaitMs) {
    Pump(50);
    locked = client.Call("Lock", id);
  }
  return locked;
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

// A dictionary folder without its semantic hierarchy: the first Init fails
// with the status of a system file that cannot be opened, as for the symbol
// table or the grammar, Error() says it again, and the server's own folder
// starts the engine afterwards.
TEST_F(BusTest, InitReportsAFolderWithoutItsSemanticHierarchy) {
  const std::filesystem::path folder =
      std::filesystem::path(Work().toStdString()) / "without-hierarchy";
  std::filesystem::copy(VELL_DATA_DIR, folder, std::filesystem::copy_options::recursive);
  ASSERT_TRUE(std::filesystem::remove(folder / "sys" / "sys.fta"));
  int32_t id = 0;
  QDBusReply<int> reply = a_->proxy->Init(
      QFile::encodeName(QString::fromStdString(folder)), kBusyTimeoutMs, 11, id);
  ASSERT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
  EXPECT_EQ(status::kCannotOpen, reply.value());
  EXPECT_EQ(status::kCannotOpen, a_->proxy->Error().value());

  const int32_t a = a_->Open(11);
  ASSERT_GT(a, 0);
  EXPECT_FALSE(a_->Korean(a, kSentence).empty());
  EXPECT_EQ(0, a_->Call("End", a));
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

// The queue of two over the bus: two sentences at the server at once, a
// signal for each in the order they were queued, each answer in Korean with
// its information; meanwhile the other connection is refused as busy, and
// once every answer is fetched it translates again.
TEST_F(BusTest, QueuedSentencesSignalInTheirOrderAndAnswerInKorean) {
  int32_t a = a_->Open(11);
  int32_t b = b_->Open(22);
  const QByteArray sentences[] = {"The dog ran home.", "This is a pen.", "I love you."};
  a_->completions.clear();
  b_->completions.clear();
  auto queue = [&](int i) {
    QDBusReply<int> reply = a_->proxy->QueueTranslation(
        a, 1, sentences[i], QByteArray(200, '\0'), 65536, 100 + i);
    EXPECT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
    return reply.isValid() ? reply.value() : INT32_MIN;
  };
  ASSERT_EQ(0, queue(0));
  ASSERT_EQ(0, queue(1));
  QByteArray out;
  EXPECT_EQ(status::kEngineBusy, b_->Translate(b, kSentence, 0, &out));

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    while (a_->completions.count() <= i) ASSERT_TRUE(a_->completions.wait(kSignalWaitMs));
    EXPECT_EQ(100 + i, a_->completions[i][1].toInt());
    int32_t size = 0;
    int32_t info_result = 0;
    int32_t info_size = 0;
    QByteArray text;
    QByteArray info;
    QByteArray segments;
    QDBusReply<int> reply = a_->proxy->GetTranResult(
        a, kCapacity, 65536, size, text, info_result, info_size, info, segments);
    ASSERT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
    ASSERT_EQ(0, reply.value());
    ASSERT_EQ(size, text.size());
    ASSERT_GT(size, 1);
    EXPECT_EQ('\0', text.back());
    std::string utf8;
    ASSERT_TRUE(text_encoding::Cp949ToUtf8(text.constData(), &utf8).ok);
    EXPECT_TRUE(QString::fromStdString(utf8).contains(QRegularExpression("\\p{Hangul}")))
        << utf8;
    EXPECT_EQ(0, info_result);
    EXPECT_GT(info_size, 0);
    EXPECT_EQ(info_size, info.size());
    if (i == 0) {
      ASSERT_EQ(0, queue(2));
    }
  }
  EXPECT_EQ(0, b_->completions.count());
  EXPECT_EQ(0, b_->Translate(b, kSentence, 0, &out));
  EXPECT_EQ(0, a_->Call("End", a));
  EXPECT_EQ(0, b_->Call("End", b));
}

// A translation that fails with a code a refused fetch also gives (a segment
// table whose count is 0xffff: -1001) is an answer taken, told by its target
// table: the next fetch gives the next sentence, in Korean.
TEST_F(BusTest, AFailedQueuedTranslationIsToldFromARefusedFetch) {
  int32_t a = a_->Open(11);
  a_->completions.clear();
  QByteArray bad_table(200, '\0');
  bad_table[0] = '\xff';
  bad_table[1] = '\xff';
  int command = 300;
  for (const QByteArray& table : {bad_table, QByteArray(200, '\0')}) {
    QDBusReply<int> queued = a_->proxy->QueueTranslation(a, 1, QByteArray("I love you."),
                                                         table, 65536, command++);
    ASSERT_TRUE(queued.isValid()) << qPrintable(queued.error().message());
    ASSERT_EQ(0, queued.value());
  }
  while (a_->completions.count() < 2) ASSERT_TRUE(a_->completions.wait(kSignalWaitMs));

  struct Fetched {
    int32_t result = INT32_MIN;
    QByteArray text;
    QByteArray segments;
  };
  auto fetch = [&] {
    Fetched fetched;
    int32_t size = 0;
    int32_t info_result = 0;
    int32_t info_size = 0;
    QByteArray info;
    QDBusReply<int> reply =
        a_->proxy->GetTranResult(a, kCapacity, 65536, size, fetched.text, info_result,
                                 info_size, info, fetched.segments);
    EXPECT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
    if (reply.isValid()) fetched.result = reply.value();
    return fetched;
  };
  Fetched failed = fetch();
  EXPECT_EQ(status::kBadArgument, failed.result);
  EXPECT_EQ(200, failed.segments.size());
  Fetched next = fetch();
  EXPECT_EQ(0, next.result);
  EXPECT_EQ(200, next.segments.size());
  std::string utf8;
  ASSERT_TRUE(text_encoding::Cp949ToUtf8(next.text.constData(), &utf8).ok);
  EXPECT_EQ("나는 너를 사랑한다.", utf8);
  Fetched none = fetch();
  EXPECT_EQ(1, none.result);
  EXPECT_TRUE(none.segments.isEmpty());
  EXPECT_EQ(0, a_->Call("End", a));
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

// Another client's busy time-out is its own: after its Init with 1, 0 or
// -1 ms, this client's sentences still come back in Korean, before and after
// the other has gone.
TEST_F(BusTest, AnotherClientsBusyTimeoutLeavesThisClientsTranslationsAlone) {
  int32_t a = a_->Open(11);
  auto translates_into_korean = [&] {
    QByteArray out;
    EXPECT_EQ(0, a_->Translate(a, kSentence, 0, &out));
    std::string utf8;
    EXPECT_TRUE(text_encoding::Cp949ToUtf8(out.constData(), &utf8).ok);
    EXPECT_TRUE(QString::fromStdString(utf8).contains(QRegularExpression("\\p{Hangul}")))
        << utf8;
  };
  for (int32_t timeout : {1, 0, -1}) {
    SCOPED_TRACE(timeout);
    int32_t b = 0;
    QDBusReply<int> init = b_->proxy->Init(QByteArray(), timeout, 22, b);
    ASSERT_TRUE(init.isValid()) << qPrintable(init.error().message());
    ASSERT_EQ(0, init.value());
    translates_into_korean();
    EXPECT_EQ(0, b_->Call("End", b));
    translates_into_korean();
  }
  EXPECT_EQ(0, a_->Call("End", a));
}

// A client that keeps calling while another holds the engine with a lock it
// never lets go is let in at its turn (the holder's time-out here is the
// shortest, 1 s) and gets its sentence in Korean; the holder's lock was set
// aside, and it lets go of it as if it held it.
TEST_F(BusTest, AnIdleLockGivesWayToAClientThatKeepsCalling) {
  Client holder("holder");
  int32_t h = 0;
  QDBusReply<int> opened = holder.proxy->Init(QByteArray(), 1000, 0, h);
  ASSERT_TRUE(opened.isValid()) << qPrintable(opened.error().message());
  ASSERT_EQ(0, opened.value());
  ASSERT_EQ(0, holder.Call("Lock", h));
  const int32_t b = b_->Open(22);
  QByteArray out;
  int32_t result = status::kEngineBusy;
  int refused = 0;
  QElapsedTimer waited;
  waited.start();
  while (result == status::kEngineBusy && waited.elapsed() < 3 * kSignalWaitMs) {
    result = b_->Translate(b, "The dog runs fast.", 0, &out);
    if (result == status::kEngineBusy) {
      ++refused;
      Pump(100);
    }
  }
  EXPECT_GT(refused, 0);
  ASSERT_EQ(0, result);
  EXPECT_EQ("개는 빨리 달린다.", text_encoding::Utf8(out.constData()));
  EXPECT_EQ(0, holder.Call("UnLock", h));
  EXPECT_EQ(0, holder.Call("End", h));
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
  EXPECT_EQ(0, LockOnceFree(*b_, b));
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

// Word operations over the bus, each answer as the server gives it.
struct WordList {
  int32_t result = INT32_MIN;
  int32_t value = 0;
  std::vector<std::string> texts;  // UTF-8
};

WordList ListOf(const QDBusReply<int>& reply, int32_t value, int32_t size,
                const QByteArray& out) {
  WordList list;
  EXPECT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
  if (!reply.isValid()) return list;
  list.result = reply.value();
  list.value = value;
  for (int32_t at = 0; at < size && at < out.size();) {
    std::string text(out.constData() + at);
    list.texts.push_back(text_encoding::Utf8(text));
    at += static_cast<int32_t>(text.size()) + 1;
  }
  return list;
}

// One client with learning on and its learning dictionary in the test's folder.
struct Learner {
  explicit Learner(const QString& name) : client(name) {}

  void Start() {
    id = client.Open(33);
    ASSERT_GT(id, 0);
    ASSERT_EQ(0, client.proxy->SetMode(id, "KWP").value());
    QByteArray list = "\tL" + QFile::encodeName(Work() + "/learn");
    ASSERT_EQ(0, client.proxy->SetDictName(id, list, 1).value());
    int32_t ready = 0;
    ASSERT_EQ(0, client.proxy->LearnDicReady(id, 0, ready).value());
    EXPECT_EQ(1, ready);
    ASSERT_EQ(0, client.proxy->SetLearn(id, 1).value());
  }

  std::string Translate(const char* english) {
    QByteArray out;
    EXPECT_EQ(0, client.Translate(id, english, 0, &out));
    return text_encoding::Utf8(out.constData());
  }
  std::string Current() {
    int32_t size = 0;
    QByteArray out;
    EXPECT_EQ(0, client.proxy->GetTrnTxt(id, kCapacity, kCapacity, size, out).value());
    return text_encoding::Utf8(out.constData());
  }
  // The word number of the word at a source position (the call's count).
  int32_t WordAt(int32_t position) {
    int32_t count = -1, list_size = 0;
    QByteArray spans;
    QDBusReply<int> r =
        client.proxy->GetEquiv(id, 0, position, 0, 0, 44, count, list_size, spans);
    EXPECT_TRUE(r.isValid() && r.value() == 0);
    EXPECT_EQ(44, list_size);
    return count;
  }
  WordList GetWord(int32_t word) {
    int32_t value = 0, size = kCapacity;
    QByteArray out;
    QDBusReply<int> r =
        client.proxy->GetWord(id, word, 0, kCapacity, kCapacity, value, size, out);
    return ListOf(r, value, size, out);
  }
  WordList GetHinShi(int32_t word) {
    int32_t value = 0, size = kCapacity;
    QByteArray out;
    QDBusReply<int> r =
        client.proxy->GetHinShi(id, word, 0, kCapacity, kCapacity, value, size, out);
    return ListOf(r, value, size, out);
  }
  QByteArray Info() {
    int32_t size = 0;
    QByteArray info, segments;
    EXPECT_EQ(0,
              client.proxy
                  ->GetInfo(id, 65536, 65536, QByteArray(200, '\0'), size, info, segments)
                  .value());
    return info.left(size);
  }
  int32_t SetInfo(const char* source, const std::string& translation,
                  const QByteArray& info) {
    QByteArray segments, learn_out;
    QDBusReply<int> r = client.proxy->SetInfo(
        id, source, QByteArray::fromStdString(text_encoding::Cp949(translation)),
        info.size(), info, QByteArray(200, '\0'), 256, segments, learn_out);
    EXPECT_TRUE(r.isValid()) << qPrintable(r.error().message());
    return r.isValid() ? r.value() : INT32_MIN;
  }

  Client client;
  int32_t id = 0;
};

// Ends the server the bus started with |signal| and waits until its name is
// free, so that the next call starts a new one.
void EndServer(QDBusConnectionInterface* bus, int signal) {
  QDBusReply<uint> pid = bus->servicePid(kVellsrvService);
  ASSERT_TRUE(pid.isValid());
  ASSERT_EQ(0, ::kill(static_cast<pid_t>(pid.value()), signal));
  QElapsedTimer waited;
  waited.start();
  while (bus->isServiceRegistered(kVellsrvService).value() &&
         waited.elapsed() < kSignalWaitMs)
    Pump(50);
  ASSERT_FALSE(bus->isServiceRegistered(kVellsrvService).value());
}

// Notes the process of the server the bus started last, for the run to end
// it; its pid.
uint NoteServer(QDBusConnectionInterface* bus) {
  QDBusReply<uint> pid = bus->servicePid(kVellsrvService);
  EXPECT_TRUE(pid.isValid());
  QFile file(Work() + "/server.pid");
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QByteArray::number(pid.value()));
  return pid.value();
}

// The word "bank" in "He went to the bank.".
constexpr int32_t kBankAt = 15;

// A user corrects the server's translation: another equivalent, another part
// of speech, a corrected translation; what is learnt reaches the next
// sentence, also from a new server, until DelLearn forgets it.
TEST_F(BusTest, CorrectionsChangeTheNextTranslationAndOutliveTheServer) {
  Learner user("learner");
  ASSERT_NO_FATAL_FAILURE(user.Start());

  ASSERT_EQ("그는 은행에 갔다.", user.Translate("He went to the bank."));
  int32_t bank = user.WordAt(kBankAt);
  ASSERT_GE(bank, 0);
  WordList words = user.GetWord(bank);
  EXPECT_EQ(0, words.result);
  EXPECT_EQ(2, words.value);
  EXPECT_EQ((std::vector<std::string>{"((현재 역))", "둑"}), words.texts);
  int32_t can_learn = 0;
  ASSERT_EQ(0, user.client.proxy->CanLearn(user.id, 0, can_learn).value());
  EXPECT_EQ(1, can_learn);
  ASSERT_EQ(0, user.client.proxy->SetWord(user.id, bank, 1).value());
  EXPECT_EQ("그는 둑에 갔다.", user.Current());
  EXPECT_EQ("둑은 크다.", user.Translate("The bank is big."));
  ASSERT_EQ(0, user.client.proxy->DelLearn(user.id, "bank").value());
  EXPECT_EQ("은행은 크다.", user.Translate("The bank is big."));

  // Another part of speech: the sentence is analysed again.
  ASSERT_EQ("개는 빨리 달린다.", user.Translate("The dog runs fast."));
  int32_t runs = user.WordAt(8);
  WordList kinds = user.GetHinShi(runs);
  EXPECT_EQ(3, kinds.value);
  EXPECT_EQ((std::vector<std::string>{"자동사", "타동사", "명사"}), kinds.texts);
  ASSERT_EQ(0, user.client.proxy->SetHinShi(user.id, runs, 1).value());
  EXPECT_EQ("개는 빨리 실행한다.", user.Current());

  // A corrected translation is learnt for the next sentence.
  ASSERT_EQ("그는 은행에 갔다.", user.Translate("He went to the bank."));
  QByteArray info = user.Info();
  ASSERT_FALSE(info.isEmpty());
  ASSERT_EQ(0, user.SetInfo("He went to the bank.", "그는 둑에 갔다.", info));
  EXPECT_EQ("둑은 크다.", user.Translate("The bank is big."));

  // The server ends (its sessions with it); the bus starts a new one.
  QDBusConnectionInterface* bus = user.client.connection.interface();
  QDBusReply<uint> pid = bus->servicePid(kVellsrvService);
  ASSERT_TRUE(pid.isValid());
  ASSERT_NO_FATAL_FAILURE(EndServer(bus, SIGTERM));
  ASSERT_NO_FATAL_FAILURE(user.Start());
  EXPECT_NE(pid.value(), NoteServer(bus));

  EXPECT_EQ("둑은 크다.", user.Translate("The bank is big."));
  ASSERT_EQ(0, user.client.proxy->DelLearn(user.id, "bank").value());
  EXPECT_EQ("은행은 크다.", user.Translate("The bank is big."));
  EXPECT_EQ(0, user.client.Call("End", user.id));
}

// Every word SetDict acknowledges is in the writable user dictionary, also
// when the server is killed outright right after and the bus starts a new
// one: the new server finds each word, and the translation uses it.  With no
// writable dictionary named, a word is refused instead of acknowledged.
TEST_F(BusTest, WordsSetDictAcknowledgedOutliveAKilledServer) {
  Client writer("writer");
  int32_t id = writer.Open(0);
  ASSERT_GT(id, 0);
  auto set_dict = [&](const char* headword, const char* entry) {
    int32_t number = 0;
    QDBusReply<int> reply = writer.proxy->SetDict(
        id, headword, QByteArray::fromStdString(text_encoding::Cp949(entry)), 0, number);
    EXPECT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
    return reply.isValid() ? reply.value() : INT32_MIN;
  };
  ASSERT_EQ(0, writer.proxy->SetDictName(id, "\tS", 1).value());
  EXPECT_EQ(status::kNoWritableDict, set_dict("zorblat", "zorblat(n):조블랏"));

  const QByteArray list = "\tS\tW" + QFile::encodeName(Work() + "/words");
  ASSERT_EQ(0, writer.proxy->SetDictName(id, list, 1).value());
  const std::vector<std::pair<const char*, const char*>> words = {
      {"zorblat", "zorblat(n):조블랏"},
      {"quenter", "quenter(n):퀜터"},
      {"vandle", "vandle(n):반들"}};
  for (const auto& [headword, entry] : words) ASSERT_EQ(0, set_dict(headword, entry));

  QDBusConnectionInterface* bus = writer.connection.interface();
  ASSERT_NO_FATAL_FAILURE(EndServer(bus, SIGKILL));
  id = writer.Open(0);
  ASSERT_GT(id, 0);
  NoteServer(bus);
  ASSERT_EQ(0, writer.proxy->SetDictName(id, list, 1).value());
  for (const auto& [headword, entry] : words) {
    int32_t size = 0;
    QByteArray out;
    QDBusReply<int> got =
        writer.proxy->GetDict(id, headword, kCapacity, kCapacity, size, out);
    ASSERT_TRUE(got.isValid()) << qPrintable(got.error().message());
    EXPECT_EQ(0, got.value()) << headword;
    EXPECT_EQ(std::string(entry) + "\n", text_encoding::Utf8(out.constData()))
        << headword;
  }
  EXPECT_EQ("조블랏은 크다.", writer.Korean(id, "The zorblat is big."));
  EXPECT_EQ(0, writer.Call("End", id));
}

// A state brought back with SetInfo has no candidates of its own: SetTran
// must not bring in the candidate of what another client translated last.
TEST_F(BusTest, SetTranAfterAnotherClientsTranslationKeepsEachClientsText) {
  Learner one("one");
  Learner two("two");
  ASSERT_NO_FATAL_FAILURE(one.Start());
  ASSERT_NO_FATAL_FAILURE(two.Start());
  ASSERT_EQ("나는 너를 사랑한다.", one.Translate("I love you."));
  ASSERT_EQ("그는 은행에 갔다.", two.Translate("He went to the bank."));
  // one is switched back in from its saved state.
  EXPECT_EQ(status::kBadArgument, one.client.proxy->SetTran(one.id, 0).value());
  EXPECT_EQ("나는 너를 사랑한다.", one.Current());
  EXPECT_EQ("그는 은행에 갔다.", two.Current());
  EXPECT_EQ(0, one.client.Call("End", one.id));
  EXPECT_EQ(0, two.client.Call("End", two.id));
}

// The address of the server's direct road, as the bus gives it.
QByteArray DirectAddress(Client& client) {
  QByteArray address;
  QDBusReply<int> offered = client.proxy->GetPeerAddress(address);
  EXPECT_TRUE(offered.isValid()) << qPrintable(offered.error().message());
  EXPECT_EQ(0, offered.value());
  return address;
}

// The direct road: a socket in the runtime folder's "vellsrv", which only this
// user may enter; a sentence translated there comes back in Korean, in the
// call and queued, with the signal on that road alone.
TEST_F(BusTest, TheDirectRoadTranslatesIntoKoreanWithItsSignalOnIt) {
  QByteArray address = DirectAddress(*a_);
  std::string socket = peer_socket::PrivateSocketOf(address.toStdString());
  ASSERT_FALSE(socket.empty()) << address.constData();
  std::string runtime =
      QFile::encodeName(qEnvironmentVariable("XDG_RUNTIME_DIR")).toStdString();
  EXPECT_EQ(runtime + "/vellsrv", socket.substr(0, socket.rfind('/')));

  Client direct("direct", address);
  ASSERT_TRUE(direct.connection.isConnected());
  int32_t id = direct.Open(44);
  ASSERT_GT(id, 0);
  EXPECT_EQ("나는 너를 사랑한다.", direct.Korean(id, "I love you."));

  a_->completions.clear();
  QByteArray out;
  std::string utf8;
  ASSERT_EQ(0, direct.Translate(id, "I love you.", kDocumentCommand, &out));
  ASSERT_TRUE(direct.completions.count() > 0 || direct.completions.wait(kSignalWaitMs));
  EXPECT_EQ(44, direct.completions[0][0].toInt());
  EXPECT_EQ(kDocumentCommand, direct.completions[0][1].toInt());
  int32_t size = kCapacity;
  QByteArray fetched;
  ASSERT_EQ(0, direct.proxy->GetTranData(id, size, kCapacity, size, fetched).value());
  ASSERT_TRUE(text_encoding::Cp949ToUtf8(fetched.constData(), &utf8).ok);
  EXPECT_EQ("나는 너를 사랑한다.", utf8);
  Pump(kQuietMs);
  EXPECT_EQ(1, direct.completions.count());
  EXPECT_EQ(0, a_->completions.count());
  EXPECT_EQ(0, direct.Call("End", id));
}

// A socket connected to the direct road that never says a word of D-Bus
// (it never authenticates) is closed after a few seconds, while a client
// that did authenticate goes on translating into Korean.
TEST_F(BusTest, TheDirectRoadClosesAConnectionThatNeverAuthenticates) {
  QByteArray address = DirectAddress(*a_);
  std::string socket = peer_socket::PrivateSocketOf(address.toStdString());
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  ASSERT_LT(socket.size(), sizeof where.sun_path);
  std::memcpy(where.sun_path, socket.data(), socket.size());
  const auto start = std::chrono::steady_clock::now();
  int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(silent, 0);
  ASSERT_EQ(0, ::connect(silent, reinterpret_cast<sockaddr*>(&where), sizeof where));

  Client direct("direct-beside-silent", address);
  ASSERT_TRUE(direct.connection.isConnected());
  int32_t id = direct.Open(46);
  ASSERT_GT(id, 0);
  // The other end closes (not at once): poll says so, and nothing is there
  // to read.
  pollfd watched{silent, POLLIN, 0};
  ASSERT_EQ(1, ::poll(&watched, 1, 20000));
  char byte = 0;
  EXPECT_EQ(0, ::recv(silent, &byte, 1, MSG_DONTWAIT));
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  ::close(silent);

  EXPECT_EQ("나는 너를 사랑한다.", direct.Korean(id, "I love you."));
  EXPECT_EQ(0, direct.Call("End", id));
}

// A session of the direct road is its connection's alone, as on the bus, and
// ends when that connection closes.
TEST_F(BusTest, TheDirectRoadsSessionsAreItsOwnAndEndWithIt) {
  QByteArray address = DirectAddress(*a_);
  auto direct = std::make_unique<Client>("direct-owner", address);
  int32_t d = direct->Open(55);
  int32_t b = b_->Open(22);
  ASSERT_GT(d, 0);
  ASSERT_GT(b, 0);
  QByteArray out;
  EXPECT_EQ(status::kBadArgument, b_->Translate(d, kSentence, 0, &out));
  EXPECT_EQ(status::kBadArgument, direct->Translate(b, kSentence, 0, &out));
  EXPECT_EQ(status::kBadArgument, direct->Call("End", b));
  ASSERT_EQ(0, direct->Call("Lock", d));
  EXPECT_EQ(status::kEngineBusy, b_->Call("Lock", b));

  direct->Leave();
  EXPECT_EQ(0, LockOnceFree(*b_, b));
  EXPECT_EQ(0, b_->Call("UnLock", b));
  EXPECT_EQ(d, a_->Open(11));  // the freed id
  EXPECT_EQ(0, a_->Call("End", d));
  EXPECT_EQ(0, b_->Call("End", b));
}

// A socket connected to the direct road at |socket|; -1 when it cannot be.
int ConnectToRoad(const std::string& socket) {
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  if (socket.size() >= sizeof where.sun_path) return -1;
  std::memcpy(where.sun_path, socket.data(), socket.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Authenticates |fd| as this user (EXTERNAL) and begins, saying nothing
// more; true when the server said OK.
bool AuthenticateByHand(int fd) {
  std::string hex;
  for (unsigned char c : std::to_string(::geteuid())) {
    static const char kDigits[] = "0123456789abcdef";
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  const std::string hello = std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
  if (::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(hello.size()))
    return false;
  std::string line;
  while (line.find("\r\n") == std::string::npos) {
    pollfd watched{fd, POLLIN, 0};
    if (::poll(&watched, 1, kSignalWaitMs) <= 0) return false;
    char buffer[256];
    ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    line.append(buffer, static_cast<size_t>(got));
  }
  return line.rfind("OK ", 0) == 0 && ::send(fd, "BEGIN\r\n", 7, MSG_NOSIGNAL) == 7;
}

// The soft and hard limits on open descriptors of process |pid|, as
// /proc/PID/limits gives them ("unlimited" is -1).
std::pair<long long, long long> DescriptorLimits(uint pid) {
  QFile file(QStringLiteral("/proc/%1/limits").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return {0, 0};
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (!line.startsWith("Max open files")) continue;
    QList<QByteArray> fields = line.mid(14).simplified().split(' ');
    if (fields.size() < 2) break;
    auto value = [](const QByteArray& field) {
      return field == "unlimited" ? -1LL : field.toLongLong();
    };
    return {value(fields[0]), value(fields[1])};
  }
  return {0, 0};
}

// More connections than the descriptors a server has by default: silent
// ones, ones that stop halfway through authenticating, and authenticated
// ones that never call.  The server holds them to its cap, the client whose
// session was open before goes on, and a new client gets its Korean at once
// (run_bus_test.sh starts the bus with a soft limit of 1024, which the
// server raises).
TEST_F(BusTest, TheDirectRoadServesANewClientAfterAFloodOfConnections) {
  constexpr int kFlood = 1100;
  rlimit limit{};
  ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &limit));
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kFlood + 256)
    GTEST_SKIP() << "the hard limit on descriptors is " << limit.rlim_max;
  rlimit raised = limit;
  raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? kFlood + 1024 : limit.rlim_max;
  ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &raised));

  QDBusReply<uint> pid = a_->connection.interface()->servicePid(kVellsrvService);
  ASSERT_TRUE(pid.isValid());
  auto [soft, hard] = DescriptorLimits(pid.value());
  EXPECT_EQ(hard, soft);

  QByteArray address = DirectAddress(*a_);
  std::string socket = peer_socket::PrivateSocketOf(address.toStdString());
  Client before("direct-before-flood", address);
  int32_t id = before.Open(61);
  ASSERT_GT(id, 0);

  std::vector<int> flood;
  for (int i = 0; i < kFlood; ++i) {
    int fd = ConnectToRoad(socket);
    ASSERT_GE(fd, 0) << i << ": " << std::strerror(errno);
    flood.push_back(fd);
    if (i % 3 == 1) {
      const char started[] = "\0AUTH EXTERNAL\r\n";
      ASSERT_EQ(static_cast<ssize_t>(sizeof started - 1),
                ::send(fd, started, sizeof started - 1, MSG_NOSIGNAL));
    } else if (i % 3 == 2) {
      // An early one may be closed already to make room for the later.
      bool authenticated = AuthenticateByHand(fd);
      if (i > kFlood - 100) {
        ASSERT_TRUE(authenticated) << i;
      }
    }
  }

  const auto start = std::chrono::steady_clock::now();
  Client fresh("direct-after-flood", address);
  ASSERT_TRUE(fresh.connection.isConnected());
  int32_t fresh_id = fresh.Open(62);
  ASSERT_GT(fresh_id, 0);
  EXPECT_EQ("나는 너를 사랑한다.", fresh.Korean(fresh_id, "I love you."));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

  // The server holds no more descriptors than its cap allows (the first of
  // the flood were closed to make room).
  const int server_fds =
      static_cast<int>(QDir(QStringLiteral("/proc/%1/fd").arg(pid.value()))
                           .entryList(QDir::System)
                           .size());
  EXPECT_LT(server_fds, 512);
  pollfd first{flood[0], POLLIN, 0};
  EXPECT_EQ(1, ::poll(&first, 1, kSignalWaitMs));

  EXPECT_EQ("나는 너를 사랑한다.", before.Korean(id, "I love you."));
  for (int fd : flood) ::close(fd);
  EXPECT_EQ(0, before.Call("End", id));
  EXPECT_EQ(0, fresh.Call("End", fresh_id));
  ::setrlimit(RLIMIT_NOFILE, &limit);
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
