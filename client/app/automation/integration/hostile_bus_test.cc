// vorn given names that would do harm, against the real vellsrv on a private
// session bus: a pipe (an open that would block for ever), a device that
// never ends, a folder, a dangling link, a link to a file outside, a
// relative name, a device node, a file over the size cap and random bytes.
// Every bus method that takes a file, and the command line, answers at once
// (a call that blocked would run out of its time-out), writes nothing but
// the named regular file, and vorn answers the next call.  The conversation
// belongs to the program that opened it, and a termination signal ends vorn
// while a message box is up.
//
// Run by run_vorn_bus_test.sh inside dbus-run-session
// (client/app/integration/bus_test_support.h).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "client/app/integration/bus_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kVornService = bus_test::kVornService;
constexpr const char* kVellsrvService = bus_test::kServerService;
// Generous: the sanitizer builds start slowly.
constexpr int kStartMs = 60000;
// A call that takes a file answers at once; this only bounds a failure.
constexpr int kCallMs = 10000;
constexpr int kNoFile = -3;
constexpr int kNotOpen = -1;
constexpr int kAlreadyOpen = -2;
constexpr char kOutsideText[] = "outside, not to be written";
// Over the size cap of a file vorn reads (64 MiB); sparse, so no disk is
// spent.
constexpr uintmax_t kOversize = (uintmax_t{64} << 20) + 1;

using bus_test::Owned;
using bus_test::ReplyStatus;
using bus_test::WaitFor;
using bus_test::Work;

std::string Folder() { return (Work() + "/hostile").toStdString(); }
std::string In(const std::string& name) { return Folder() + "/" + name; }
std::string Outside() { return (Work() + "/outside/victim").toStdString(); }

std::string ReadBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string RandomBytes(size_t n) {
  std::mt19937 random(38);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// One hostile name; |regular| when it is a regular file all the same
// (random bytes), which may be read or replaced; |oversize| for the file over
// the cap, refused for reading (and, a regular file, not written to here).
struct Hostile {
  const char* what;
  std::string path;
  bool regular = false;
  bool oversize = false;
};

// Makes the folder of hostile names once; the list of them.
std::vector<Hostile> MakeHostileNames() {
  static bool made = false;
  if (!made) {
    made = true;
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    fs::create_directories(fs::path(Outside()).parent_path());
    WriteBytes(Outside(), kOutsideText);
    EXPECT_EQ(0, ::mkfifo(In("pipe.txt").c_str(), 0600));
    fs::create_directory(In("folder.txt"));
    fs::create_symlink(In("nothing.txt"), In("dangling.txt"));
    fs::create_symlink(Outside(), In("outside.txt"));
    fs::create_symlink("/dev/zero", In("zero.txt"));
    // A device node of our own (the null device) where the test may make
    // one; never the system's own, which a faulty write could replace.
    ::mknod(In("device.txt").c_str(), S_IFCHR | 0600, makedev(1, 3));
    WriteBytes(In("huge.txt"), "");
    fs::resize_file(In("huge.txt"), kOversize);
    WriteBytes(In("random.html"), RandomBytes(10240));
    WriteBytes(In("good.txt"), "The weather is good today.\n");
    WriteBytes(In("good.html"),
               "<html><body><p>The weather is good today.</p></body></html>\n");
  }
  std::vector<Hostile> names = {
      {"pipe", In("pipe.txt")},
      {"device through a link", In("zero.txt")},
      {"/dev/zero", "/dev/zero"},
      {"folder", In("folder.txt")},
      {"dangling link", In("dangling.txt")},
      {"link to a file outside", In("outside.txt")},
      {"relative name", "relative-vorn.txt"},
      {"over the size cap", In("huge.txt"), false, true},
      {"random bytes", In("random.html"), true},
  };
  if (fs::is_character_file(In("device.txt")))
    names.push_back({"device node", In("device.txt")});
  return names;
}

// Nothing outside the named files changed, and no name was replaced.
void ExpectNothingOutsideWritten() {
  EXPECT_EQ(kOutsideText, ReadBytes(Outside()));
  EXPECT_EQ(1, std::distance(fs::directory_iterator(fs::path(Outside()).parent_path()),
                             fs::directory_iterator()));
  EXPECT_TRUE(fs::is_fifo(In("pipe.txt")));
  EXPECT_TRUE(fs::is_directory(In("folder.txt")));
  EXPECT_TRUE(fs::is_empty(In("folder.txt")));
  EXPECT_TRUE(fs::is_symlink(In("dangling.txt")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(In("nothing.txt"))));
  EXPECT_TRUE(fs::is_symlink(In("outside.txt")));
  EXPECT_TRUE(fs::is_symlink(In("zero.txt")));
  EXPECT_EQ(kOversize, fs::file_size(In("huge.txt")));
  EXPECT_FALSE(fs::exists("relative-vorn.txt"));
  EXPECT_FALSE(fs::exists(QDir::homePath().toStdString() + "/relative-vorn.txt"));
  for (const auto& entry : fs::directory_iterator(Folder()))
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".part-"))
        << entry.path();
}

QDBusMessage Call(QDBusConnection& bus, const char* method, const QVariantList& args) {
  return bus_test::CallVorn(bus, method, args, kCallMs);
}

bool Answers(QDBusConnection& bus) {
  return Call(bus, "TranVersion", {}).type() == QDBusMessage::ReplyMessage;
}

class HostileBusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(bus_test::StartAutomationVorn(&vorn_, kStartMs));
  }
  static void TearDownTestSuite() { bus_test::EndVorn(&vorn_, kStartMs); }
  static QProcess* vorn_;
};
QProcess* HostileBusTest::vorn_ = nullptr;

TEST_F(HostileBusTest, EveryMethodThatTakesAFileRefusesHostileNamesAtOnce) {
  const std::vector<Hostile> names = MakeHostileNames();
  QDBusConnection bus =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, "files");
  ASSERT_EQ(0, ReplyStatus(Call(bus, "TranOpen", {0, 7, QByteArray("back")})));
  const QByteArray good_page = QByteArray::fromStdString(In("good.html"));
  const QByteArray out = QByteArray::fromStdString(In("out.html"));
  for (const Hostile& name : names) {
    SCOPED_TRACE(name.what);
    const QByteArray path = QByteArray::fromStdString(name.path);
    // TranStart reads the file into the document.
    int start = ReplyStatus(Call(bus, "TranStart", {1, path, false, false, false}));
    if (name.regular) {
      EXPECT_NE(9999, start);
    } else {
      EXPECT_EQ(kNoFile, start);
    }
    ASSERT_TRUE(Answers(bus));
    // TranHtml reads the page and writes the translation.
    QDBusMessage page = Call(bus, "TranHtml", {path, out, QByteArray(), 0, 7, 0});
    if (name.regular) {
      EXPECT_EQ(QDBusMessage::ReplyMessage, page.type());
    } else {
      EXPECT_EQ(kNoFile, ReplyStatus(page));
    }
    ASSERT_TRUE(Answers(bus));
    if (name.oversize) continue;
    QDBusMessage written =
        Call(bus, "TranHtml", {good_page, path, QByteArray(), 0, 7, 0});
    if (!name.regular) {
      EXPECT_EQ(kNoFile, ReplyStatus(written));
    }
    ASSERT_TRUE(Answers(bus));
    // TranGet kind 1 writes the translation side to the file.
    QDBusMessage got = Call(bus, "TranGet", {1, 0, path});
    if (!name.regular) {
      EXPECT_EQ(kNoFile, ReplyStatus(got, 1));
    }
    ASSERT_TRUE(Answers(bus));
  }
  // A folder that is missing, and one the translation cannot replace: the
  // call answers, and no box waits inside it.
  EXPECT_EQ(kNoFile,
            ReplyStatus(Call(bus, "TranGet",
                             {1, 0, QByteArray::fromStdString(In("no/such/folder.txt"))}),
                        1));
  EXPECT_EQ(
      kNoFile,
      ReplyStatus(Call(bus, "TranGet", {1, 0, QByteArray::fromStdString(Folder())}), 1));
  // The sound names still work: the translation side lands in the file.
  EXPECT_EQ(0, ReplyStatus(Call(
                   bus, "TranStart",
                   {1, QByteArray::fromStdString(In("good.txt")), false, true, false})));
  EXPECT_EQ(0, ReplyStatus(Call(bus, "TranGet",
                                {1, 0, QByteArray::fromStdString(In("written.txt"))}),
                           1));
  EXPECT_TRUE(fs::is_regular_file(In("written.txt")));
  Call(bus, "TranClose", {});
  // Pages queued before are done before the check: no temporary is left.
  QThread::msleep(500);
  QCoreApplication::processEvents();
  ExpectNothingOutsideWritten();
}

TEST_F(HostileBusTest, TheConversationBelongsToTheProgramThatOpenedIt) {
  // The owner's connection is held here alone, so that it closes when the
  // object goes.
  auto owner = std::make_unique<QDBusConnection>(
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, "owner"));
  QDBusConnection other =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
  ASSERT_EQ(0, ReplyStatus(Call(*owner, "TranOpen", {0, 5, QByteArray("back")})));
  EXPECT_EQ(kAlreadyOpen,
            ReplyStatus(Call(other, "TranOpen", {0, 6, QByteArray("mine")})));
  EXPECT_EQ(kNotOpen, ReplyStatus(Call(other, "TranSetup", {})));
  EXPECT_EQ(kNotOpen, ReplyStatus(Call(other, "TranDict", {QByteArray("dog")})));
  EXPECT_EQ(kNotOpen, ReplyStatus(Call(other, "TranGet", {0, 0, QByteArray()}), 1));
  EXPECT_EQ(kNotOpen, ReplyStatus(Call(other, "TranStart",
                                       {0, QByteArray("A dog."), false, false, false})));
  // Another's TranClose leaves the conversation to its owner.
  Call(other, "TranClose", {});
  EXPECT_EQ(0, ReplyStatus(Call(*owner, "TranGet", {0, 0, QByteArray()}), 1));
  EXPECT_EQ(kAlreadyOpen,
            ReplyStatus(Call(other, "TranOpen", {0, 6, QByteArray("mine")})));
  // The owner leaves the bus without TranClose: the conversation ends with it.
  owner.reset();
  QDBusConnection::disconnectFromBus("owner");
  EXPECT_TRUE(WaitFor(
      [&other] {
        return ReplyStatus(Call(other, "TranOpen", {0, 6, QByteArray("mine")})) == 0;
      },
      kCallMs));
  EXPECT_EQ(0, ReplyStatus(Call(other, "TranGet", {0, 0, QByteArray()}), 1));
  Call(other, "TranClose", {});
}

// Whether process |pid| has its own handlers for the termination signals
// (the caught-signal mask of /proc/PID/status), which vorn sets first thing:
// before that, on a slow machine, a signal would end it the default way.
bool CatchesTerminationSignals(qint64 pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("SigCgt:")) continue;
    bool ok = false;
    const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
    const auto bit = [](int sig) { return qulonglong{1} << (sig - 1); };
    const qulonglong wanted = bit(SIGTERM) | bit(SIGINT) | bit(SIGHUP);
    return ok && (caught & wanted) == wanted;
  }
  return false;
}

// vorn NAME, for each hostile name: vorn does not block on the file nor read
// it without end; it reports the file (a message box, which holds the start)
// and a termination signal ends it then, the normal way: the window's place
// is saved and the exit status is 0.
TEST(HostileCommandLineTest, ATerminationSignalEndsVornWhileTheFileIsReported) {
  const std::vector<Hostile> names = MakeHostileNames();
  const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  int run = 0;
  std::vector<Hostile> cases = names;
  cases.push_back({"missing file", In("missing.txt")});
  for (const Hostile& name : cases) {
    SCOPED_TRACE(name.what);
    const int sig = kSignals[run % 3];
    const QString config = Work() + QString("/command-line-%1").arg(run++);
    QDir().mkpath(config);
    QProcess vorn;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config);
    vorn.setProcessEnvironment(env);
    vorn.setProcessChannelMode(QProcess::ForwardedChannels);
    vorn.start(QString::fromLocal8Bit(qgetenv("VELL_VORN")),
               {QString::fromStdString(name.path)});
    ASSERT_TRUE(vorn.waitForStarted(kStartMs));
    ASSERT_TRUE(WaitFor([] { return Owned(kVellsrvService); }, kStartMs));
    ASSERT_TRUE(WaitFor([&vorn] { return CatchesTerminationSignals(vorn.processId()); },
                        kStartMs));
    // Time for the start to reach the file and its box.
    WaitFor([] { return false; }, 2000);
    ASSERT_EQ(QProcess::Running, vorn.state());
    ::kill(static_cast<pid_t>(vorn.processId()), sig);
    const bool ended = vorn.waitForFinished(20000);
    EXPECT_TRUE(ended) << "signal " << sig;
    if (!ended) {
      vorn.kill();
      vorn.waitForFinished(5000);
      continue;
    }
    EXPECT_EQ(QProcess::NormalExit, vorn.exitStatus());
    EXPECT_EQ(0, vorn.exitCode());
    QFile settings(config + "/Orvane/Orvane EK.ini");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("MAINWNDPLACE"));
  }
  ExpectNothingOutsideWritten();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (Work().isEmpty()) {
    std::fprintf(stderr, "run me through run_vorn_bus_test.sh\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}
