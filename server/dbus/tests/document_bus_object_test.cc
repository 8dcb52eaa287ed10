#include "server/dbus/document_bus_object.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QFile>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "server/dbus/document_methods.h"
#include "server/dbus/interface_description.h"
#include "server/tests/fake_engine.h"

namespace {

using server_test::FakeEngine;

const char kCallerA[] = ":1.10";
const char kCallerB[] = ":1.11";

QString SignatureOf(const QVariantList& args) {
  QString signature;
  for (const QVariant& arg : args)
    signature += QDBusMetaType::typeToSignature(arg.metaType());
  return signature;
}

// A zero value of one argument type: numbers 0, strings of 16 zero bytes
// (enough room for any string that the caller fills).
QVariant ZeroOf(const QString& type) {
  if (type == "ay") return QVariant::fromValue(QByteArray(16, '\0'));
  if (type == "n") return QVariant::fromValue<short>(0);
  return QVariant::fromValue<int>(0);
}

class DocumentBusObjectTest : public ::testing::Test {
 protected:
  DocumentBusObjectTest()
      : object_(engine_, QDBusConnection(QStringLiteral("vell-not-connected")),
                QByteArray("/default/dict")) {}

  // A call of method by caller with the given arguments.
  QDBusMessage Call(const QString& caller, const QString& method,
                    const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        caller, QLatin1String(kDocumentPath), QLatin1String(kDocumentInterface), method);
    call.setArguments(args);
    return object_.Answer(call);
  }
  int32_t Result(const QDBusMessage& reply) {
    EXPECT_EQ(QDBusMessage::ReplyMessage, reply.type())
        << qPrintable(reply.errorMessage());
    return reply.arguments().value(0).toInt();
  }
  // Opens a session for caller; its id.
  int32_t Open(const QString& caller, int32_t window = 7) {
    QDBusMessage reply = Call(caller, "Init", {QByteArray("/dict"), 30000, window});
    EXPECT_EQ(0, Result(reply));
    return reply.arguments().value(1).toInt();
  }
  QDBusMessage TranslateSimple(const QString& caller, int32_t id, const QByteArray& text,
                               int32_t capacity, int32_t command_id = 0) {
    return Call(caller, "TranslateSimple",
                {id, 1, text, capacity, capacity, QByteArray(200, '\0'), command_id});
  }

  FakeEngine engine_;
  DocumentBusObject object_;
};

TEST(DocumentInterfaceTest, TheTableListsTheDescribedMethodsInDispatchOrder) {
  const InterfaceDescription& description = DocumentInterface();
  EXPECT_EQ(QString(kDocumentInterface), description.name);
  auto table = DocumentMethods();
  ASSERT_EQ(76u, table.size());
  ASSERT_EQ(76, description.methods.size());
  std::set<QString> names;
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(static_cast<int>(i) + 1, table[i].dispatch_id);
    EXPECT_EQ(QString(table[i].name),
              description.methods[static_cast<qsizetype>(i)].name);
    names.insert(table[i].name);
  }
  EXPECT_EQ(76u, names.size());
  const struct {
    int id;
    const char* name;
  } landmarks[] = {{1, "Lock"},          {6, "TranslateSimple"}, {21, "SetDictName"},
                   {56, "Version"},      {63, "Init"},           {67, "GetTranData"},
                   {72, "SetClientWnd"}, {73, "EdtToText"},      {76, "GetPeerAddress"}};
  for (const auto& landmark : landmarks) {
    EXPECT_STREQ(landmark.name, table[static_cast<size_t>(landmark.id - 1)].name);
  }
  EXPECT_EQ(QStringList{"Completion"}, description.signal_names);
  EXPECT_TRUE(description.element.startsWith("<interface name=\"VavOvaZA.Document.k\">"));
  EXPECT_TRUE(description.element.endsWith("</interface>"));
}

// Every method, called with arguments of the described types, answers with
// the described types: the handlers read and write what the file says.
TEST_F(DocumentBusObjectTest, EveryMethodAnswersWithTheDescribedTypes) {
  int32_t id = Open(kCallerA);
  for (const InterfaceMethod& method : DocumentInterface().methods) {
    if (method.name == "End" || method.name == "Init") continue;
    SCOPED_TRACE(method.name.toStdString());
    QVariantList args;
    for (const InterfaceArg& arg : method.in) args.append(ZeroOf(arg.type));
    if (method.TakesSession()) args[0] = id;
    QDBusMessage reply = Call(kCallerA, method.name, args);
    ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type())
        << qPrintable(reply.errorMessage());
    EXPECT_EQ(method.OutSignature(), SignatureOf(reply.arguments()));
  }
  QDBusMessage end = Call(kCallerA, "End", {id});
  EXPECT_EQ("i", SignatureOf(end.arguments()));
  EXPECT_EQ(0, object_.core().open_sessions());
}

TEST_F(DocumentBusObjectTest, CallsThatDoNotMatchTheDescriptionGetErrors) {
  QDBusMessage unknown = Call(kCallerA, "Frobnicate", {});
  EXPECT_EQ(QDBusMessage::ErrorMessage, unknown.type());
  EXPECT_EQ(QDBusError::UnknownMethod, QDBusError(unknown).type());

  // Text as a string ("s") in place of bytes, and an argument short.
  QDBusMessage as_string = Call(kCallerA, "Init", {QString("/dict"), 1000, 0});
  EXPECT_EQ(QDBusError::InvalidArgs, QDBusError(as_string).type());
  QDBusMessage short_one = Call(kCallerA, "Lock", {});
  EXPECT_EQ(QDBusError::InvalidArgs, QDBusError(short_one).type());
  EXPECT_EQ(0, object_.core().open_sessions());

  QDBusMessage other_interface = QDBusMessage::createMethodCall(
      kCallerA, kDocumentPath, "org.example.Other", "Lock");
  other_interface.setArguments({1});
  EXPECT_EQ(QDBusError::UnknownInterface,
            QDBusError(object_.Answer(other_interface)).type());
}

// A session belongs to the connection that opened it: another connection that
// names it is refused, with its by-reference arguments back as they came.
TEST_F(DocumentBusObjectTest, ASessionAnswersOnlyTheConnectionThatOpenedIt) {
  int32_t a = Open(kCallerA);
  int32_t b = Open(kCallerB);
  ASSERT_NE(a, b);

  QDBusMessage refused = TranslateSimple(kCallerB, a, "dog", 64);
  ASSERT_EQ(4, refused.arguments().size());
  EXPECT_EQ(status::kBadArgument, refused.arguments()[0].toInt());
  EXPECT_EQ(64, refused.arguments()[1].toInt());
  EXPECT_TRUE(refused.arguments()[2].toByteArray().isEmpty());
  EXPECT_EQ(0, engine_.CountCalls("EngTranslateSimple"));

  for (const char* method : {"Lock", "End", "TranStop", "UnLock"}) {
    SCOPED_TRACE(method);
    EXPECT_EQ(status::kBadArgument, Result(Call(kCallerB, method, {a})));
  }
  EXPECT_EQ(status::kBadArgument, Result(Call(kCallerA, "SetClientWnd", {b, 9})));
  EXPECT_EQ(2, object_.core().open_sessions());

  QDBusMessage own = TranslateSimple(kCallerA, a, "dog", 64);
  EXPECT_EQ(0, Result(own));
  EXPECT_EQ(QByteArray("K:dog", 6), own.arguments()[2].toByteArray());

  // An id nobody opened, and the ended session of another connection.
  EXPECT_EQ(status::kBadArgument, Result(Call(kCallerA, "Lock", {99})));
  EXPECT_EQ(0, Result(Call(kCallerA, "End", {a})));
  EXPECT_EQ(status::kBadArgument, Result(Call(kCallerA, "Lock", {a})));
  // The freed id goes to the next connection that opens a session.
  EXPECT_EQ(a, Open(kCallerB));
  EXPECT_EQ(status::kBadArgument, Result(Call(kCallerA, "Lock", {a})));
  EXPECT_EQ(0, Result(Call(kCallerB, "Lock", {a})));
}

TEST_F(DocumentBusObjectTest, TheProgramsOwnSessionsAreNoConnectionsToUse) {
  int32_t window = 0;
  ASSERT_EQ(0, object_.core().Init("/dict", 30000, &window));
  object_.owners().Add(window, SessionOwners::Local());
  EXPECT_EQ(status::kBadArgument, Result(Call(kCallerA, "Lock", {window})));
  EXPECT_EQ(status::kBadArgument, Result(Call(kCallerA, "End", {window})));
  EXPECT_EQ(1, object_.core().open_sessions());
}

// Strings the server fills never come back longer than the capacity the
// caller stated; a text comes back up to and with its NUL.
TEST_F(DocumentBusObjectTest, FilledStringsStayWithinTheirCapacity) {
  int32_t id = Open(kCallerA);
  const struct {
    int32_t capacity;
    QByteArray expected;
  } cases[] = {{64, QByteArray("K:sentence", 11)},
               {11, QByteArray("K:sentence", 11)},
               {6, QByteArray("", 1)},  // too small: the engine refuses
               {1, QByteArray("", 1)},
               {0, QByteArray()},
               {-5, QByteArray()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    QDBusMessage reply = TranslateSimple(kCallerA, id, "sentence", c.capacity);
    ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type());
    EXPECT_EQ(c.expected, reply.arguments()[2].toByteArray());
    EXPECT_LE(reply.arguments()[2].toByteArray().size(), std::max(c.capacity, 0));
  }

  QDBusMessage version = Call(kCallerA, "Version", {256, 4});
  EXPECT_EQ(QByteArray("Fak", 4), version.arguments()[2].toByteArray());

  // Segment tables come back as long as they came, at most 200 bytes.
  QDBusMessage small_table =
      Call(kCallerA, "TranslateSimple",
           {id, 1, QByteArray("dog"), 64, 64, QByteArray(2, '\0'), 0});
  EXPECT_EQ(2, small_table.arguments()[3].toByteArray().size());
  QDBusMessage big_table =
      Call(kCallerA, "TranslateSimple",
           {id, 1, QByteArray("dog"), 64, 64, QByteArray(500, '\0'), 0});
  EXPECT_EQ(200, big_table.arguments()[3].toByteArray().size());

  // The record comes back as long as it is, whatever the capacity; a
  // capacity too small for it brings nothing.
  ASSERT_EQ(QDBusMessage::ReplyMessage, TranslateSimple(kCallerA, id, "dog", 64).type());
  for (int32_t capacity : {INT32_MAX, 4096}) {
    SCOPED_TRACE(capacity);
    QDBusMessage info =
        Call(kCallerA, "GetInfo", {id, capacity, capacity, QByteArray(200, '\0')});
    EXPECT_EQ(0, Result(info));
    QByteArray record = info.arguments()[2].toByteArray();
    EXPECT_EQ(info.arguments()[1].toInt(), record.size());
    EXPECT_TRUE(record.startsWith(server_test::kInfoPrefix)) << record.toStdString();
  }
  QDBusMessage short_info = Call(kCallerA, "GetInfo", {id, 2, 2, QByteArray(200, '\0')});
  EXPECT_TRUE(short_info.arguments()[2].toByteArray().isEmpty());
}

// A translation refused before the engine writes anything (the worker has
// the engine) sends back the empty text alone, never what an earlier call
// left in the server's memory.
TEST_F(DocumentBusObjectTest, ARefusedTranslationSendsBackOnlyAnEmptyText) {
  int32_t a = Open(kCallerA);
  int32_t b = Open(kCallerB);
  const QByteArray long_text(3000, 'x');
  QDBusMessage first = TranslateSimple(kCallerA, a, long_text, 65536);
  ASSERT_EQ(0, Result(first));
  ASSERT_EQ(QByteArray("K:") + long_text + '\0', first.arguments()[2].toByteArray());

  engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
  ASSERT_EQ(0, Result(TranslateSimple(kCallerA, a, "dog", 65536, 32788)));
  ASSERT_TRUE(engine_.WaitUntilBlocked());
  // Fresh memory comes filled with other bytes than 0 (as under ASan), so
  // that a buffer the server does not mark empty would show.
  mallopt(M_PERTURB, 0x55);
  QDBusMessage refused = TranslateSimple(kCallerB, b, "cat", 65536);
  mallopt(M_PERTURB, 0);
  engine_.Release();
  object_.core().WaitForWorker();
  EXPECT_EQ(status::kEngineBusy, Result(refused));
  EXPECT_EQ(QByteArray("", 1), refused.arguments()[2].toByteArray());
}

// The queue of two on the bus: each answer carries only what was written,
// its text with the NUL and its record, oldest first.
TEST_F(DocumentBusObjectTest, QueuedAnswersComeBackInOrderWithOnlyTheirBytes) {
  int32_t id = Open(kCallerA);
  for (const char* text : {"one", "two"}) {
    EXPECT_EQ(
        0, Result(Call(kCallerA, "QueueTranslation",
                       {id, 0, QByteArray(text), QByteArray(200, '\0'), 65536, 32788})));
  }
  for (const char* text : {"one", "two"}) {
    SCOPED_TRACE(text);
    QDBusMessage reply;
    for (int tries = 0; tries < 2000; ++tries) {
      reply = Call(kCallerA, "GetTranResult", {id, 65536, 65536});
      if (Result(reply) != status::kEngineBusy) break;
      QThread::msleep(5);
    }
    ASSERT_EQ(0, Result(reply));
    QByteArray expected = QByteArray("K:") + text;
    EXPECT_EQ(expected.size() + 1, reply.arguments()[1].toInt());
    EXPECT_EQ(expected + '\0', reply.arguments()[2].toByteArray());
    EXPECT_EQ(0, reply.arguments()[3].toInt());
    EXPECT_EQ(QByteArray(server_test::kInfoPrefix) + expected,
              reply.arguments()[5].toByteArray());
    EXPECT_EQ(reply.arguments()[4].toInt(), reply.arguments()[5].toByteArray().size());
    EXPECT_EQ(200, reply.arguments()[6].toByteArray().size());
  }
  EXPECT_EQ(kNoResultForSession,
            Result(Call(kCallerA, "GetTranResult", {id, 65536, 65536})));
}

// The target table comes back with every answer taken and with nothing
// else: a translation that failed with a code a refused fetch also gives (a
// segment table the engine refuses: kBadArgument) is told from the refusal,
// and the next fetch gives the next sentence.
TEST_F(DocumentBusObjectTest, TheTargetTableTellsAnAnswerTakenFromARefusedFetch) {
  int32_t id = Open(kCallerA);
  engine_.Script("EngTranslateSimple", status::kBadArgument);
  for (const char* text : {"one", "two"}) {
    EXPECT_EQ(
        0, Result(Call(kCallerA, "QueueTranslation",
                       {id, 0, QByteArray(text), QByteArray(200, '\0'), 65536, 32788})));
  }
  object_.core().WaitForWorker();

  QDBusMessage failed = Call(kCallerA, "GetTranResult", {id, 65536, 65536});
  EXPECT_EQ(status::kBadArgument, Result(failed));
  EXPECT_EQ(200, failed.arguments()[6].toByteArray().size());
  QDBusMessage next = Call(kCallerA, "GetTranResult", {id, 65536, 65536});
  EXPECT_EQ(0, Result(next));
  EXPECT_EQ(QByteArray("K:two", 6), next.arguments()[2].toByteArray());
  EXPECT_EQ(200, next.arguments()[6].toByteArray().size());
  QDBusMessage none = Call(kCallerA, "GetTranResult", {id, 65536, 65536});
  EXPECT_EQ(kNoResultForSession, Result(none));
  EXPECT_TRUE(none.arguments()[6].toByteArray().isEmpty());
  // Another caller naming the session is refused in the same way.
  QDBusMessage other = Call(kCallerB, "GetTranResult", {id, 65536, 65536});
  EXPECT_EQ(status::kBadArgument, Result(other));
  EXPECT_TRUE(other.arguments()[6].toByteArray().isEmpty());
}

// A direct connection goes while the worker is between the two sentences of
// its queue, held at the hand-over of the first one's notice: the
// connection's session ends (the last one, so the engine stops once the
// worker has left it), the notice goes to nobody, and the next caller is
// served.
TEST_F(DocumentBusObjectTest,
       AConnectionThatGoesWhileTheWorkerDeliversLeavesNothingStuck) {
  std::mutex mu;
  std::condition_variable cv;
  bool at_delivery = false;
  object_.core().SetBeforeWorkerDelivery([&] {
    {
      std::lock_guard<std::mutex> lock(mu);
      at_delivery = true;
    }
    cv.notify_all();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  const QString peer = DocumentBusObject::PeerPrefix() + QStringLiteral("1");
  std::atomic<int> notices{0};
  object_.AddPeer(peer, [&](int, int) { ++notices; });
  int32_t id = Open(peer);
  engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
  for (const char* text : {"one", "two"}) {
    EXPECT_EQ(
        0, Result(Call(peer, "QueueTranslation",
                       {id, 0, QByteArray(text), QByteArray(200, '\0'), 65536, 32788})));
    if (text[1] == 'n') ASSERT_TRUE(engine_.WaitUntilBlocked());
  }
  engine_.BlockTranslations(FakeEngine::Hold::kNone);
  engine_.Release();
  {
    std::unique_lock<std::mutex> lock(mu);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return at_delivery; }));
  }

  std::packaged_task<void()> leave([&] { object_.PeerLeft(peer); });
  std::future<void> left = leave.get_future();
  std::thread road(std::move(leave));
  if (left.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    std::fprintf(stderr,
                 "the connection's leaving never ended: the server is deadlocked\n");
    std::abort();
  }
  road.join();
  EXPECT_EQ(0, object_.core().open_sessions());
  EXPECT_EQ(1, engine_.CountCalls("EngEnd"));
  EXPECT_EQ(0, engine_.CountCalls("EngTranslateSimple(two"));
  EXPECT_EQ(0, notices.load());

  object_.core().SetBeforeWorkerDelivery(nullptr);
  int32_t b = Open(kCallerB);
  QDBusMessage reply = TranslateSimple(kCallerB, b, "cat", 64);
  EXPECT_EQ(0, Result(reply));
  EXPECT_EQ(QByteArray("K:cat", 6), reply.arguments()[2].toByteArray());
}

TEST_F(DocumentBusObjectTest, InitWithoutAFolderStartsTheEngineOnTheServersFolder) {
  QDBusMessage reply = Call(kCallerA, "Init", {QByteArray(), 30000, 0});
  EXPECT_EQ(0, Result(reply));
  EXPECT_EQ("EngInit(/default/dict)", engine_.calls().front());
  Call(kCallerA, "End", {reply.arguments()[1].toInt()});
  EXPECT_EQ(0, Result(Call(kCallerA, "Init", {QByteArray("", 1), 30000, 0})));
  EXPECT_EQ(2, engine_.CountCalls("EngInit(/default/dict)"));
}

// The text file is written with the server's rights on a client's behalf: a
// relative name, which would be taken from the server's working folder, is
// refused before anything is opened.
TEST_F(DocumentBusObjectTest, EdtToTextTakesOnlyNamesThatSayWhereTheyAre) {
  for (const auto& [edit, text] :
       std::vector<std::pair<QByteArray, QByteArray>>{{"doc.edt", "/tmp/out.txt"},
                                                      {"/tmp/doc.edt", "out.txt"},
                                                      {"", "/tmp/out.txt"}}) {
    SCOPED_TRACE(edit.toStdString() + " " + text.toStdString());
    EXPECT_EQ(status::kCannotOpen, Result(Call(kCallerA, "EdtToText", {edit, text})));
  }
  EXPECT_FALSE(QFile::exists("out.txt"));
}

}  // namespace
