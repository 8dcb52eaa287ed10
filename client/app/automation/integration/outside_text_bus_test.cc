// The real vorn and vellsrv on a private session bus given what is not
// theirs to trust: bytes that are not CP949 through every bus method that
// takes text (TranOpen's caption, TranDict's word, TranStart's text and file,
// translated by the real server), and hostile files in the person's own
// folders at the start (the personal word list, the grammar rule states, a
// reference dictionary's index and the settings file: a pipe, a link to
// /dev/zero).  vorn keeps answering, the translation comes back in Korean,
// and a termination signal ends it the normal way.
//
// Run by run_vorn_bus_test.sh inside dbus-run-session
// (client/app/integration/bus_test_support.h).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <filesystem>
#include <string>

#include "client/app/integration/bus_test_support.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kService = bus_test::kVornService;
constexpr int kStartMs = 60000;
constexpr int kCallMs = 10000;
constexpr int kRunMs = 120000;

using bus_test::Hangul;
using bus_test::Owned;
using bus_test::ReplyStatus;
using bus_test::StartVorn;
using bus_test::WaitFor;
using bus_test::Work;

QDBusMessage Call(QDBusConnection& bus, const char* method, const QVariantList& args) {
  return bus_test::CallVorn(bus, method, args, kCallMs);
}

// The translation side once it holds Korean and stays as it is.
QString SettledTranslation(QDBusConnection& bus) {
  QByteArray last;
  int same = 0;
  WaitFor(
      [&] {
        const QByteArray now =
            Call(bus, "TranGet", {0, 0, QByteArray()}).arguments().value(0).toByteArray();
        same = now == last && !now.isEmpty() ? same + 1 : 0;
        last = now;
        return same >= 10;
      },
      kRunMs);
  return QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(last.toStdString()));
}

TEST(OutsideTextBusTest, BytesThatAreNotCp949NeverEndVorn) {
  std::unique_ptr<QProcess> vorn = StartVorn({"--automation"});
  ASSERT_TRUE(WaitFor([] { return Owned(kService); }, kStartMs));
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_EQ(0, ReplyStatus(Call(bus, "TranOpen", {0, 7, QByteArray("back\x80\xFF")})));
  // The word goes to the reference window when the call has answered.
  ASSERT_EQ(0, ReplyStatus(Call(bus, "TranDict", {QByteArray("pen\x80")})));
  WaitFor([] { return false; }, 1000);
  ASSERT_EQ(QProcess::Running, vorn->state());
  ASSERT_EQ(QDBusMessage::ReplyMessage, Call(bus, "TranVersion", {}).type());

  // A text with a Windows-1252 euro sign, translated by the real server.
  ASSERT_EQ(0, ReplyStatus(Call(
                   bus, "TranStart",
                   {0, QByteArray("It costs \x80 5. I love you."), false, true, true})));
  QString korean = SettledTranslation(bus);
  EXPECT_TRUE(korean.contains(QStringLiteral("사랑"))) << korean.toStdString();
  ASSERT_EQ(QProcess::Running, vorn->state());

  // The same from a Windows-1252 file.
  const QString file = Work() + "/prices.txt";
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("The caf\xE9 charges \x80 3. I love you.\n");
  }
  ASSERT_EQ(0, ReplyStatus(Call(bus, "TranStart",
                                {1, QFile::encodeName(file), false, true, true})));
  korean = SettledTranslation(bus);
  EXPECT_TRUE(korean.contains(QStringLiteral("사랑"))) << korean.toStdString();
  EXPECT_GE(Hangul(korean), 4) << korean.toStdString();
  ASSERT_EQ(QProcess::Running, vorn->state());
  Call(bus, "TranClose", {});

  vorn->terminate();
  EXPECT_TRUE(vorn->waitForFinished(kStartMs));
  EXPECT_EQ(QProcess::NormalExit, vorn->exitStatus());
  EXPECT_EQ(0, vorn->exitCode());
}

// The person's folders hold a pipe or a link to /dev/zero where vorn reads
// its own files at the start (grammar checking on, so that the checker
// starts too).  vorn starts all the same and ends at SIGTERM.
TEST(OutsideTextBusTest, HostileFilesInThePersonsFoldersNeverHoldTheStart) {
  enum Kind { kPipe, kZero, kSettingsPipe };
  for (Kind kind : {kPipe, kZero, kSettingsPipe}) {
    SCOPED_TRACE(kind == kPipe   ? "pipes"
                 : kind == kZero ? "links to /dev/zero"
                                 : "settings");
    const std::string home = (Work() + QString("/hostile-%1").arg(kind)).toStdString();
    fs::remove_all(home);
    const std::string config = home + "/config";
    const std::string data = home + "/data/Orvane/Orvane EK";
    const std::string dict = home + "/dict";
    fs::create_directories(config + "/Orvane");
    fs::create_directories(data);
    // The dictionary folder as built, its files hard-linked (the server
    // opens no link), but for the reference dictionary's index.
    const std::string built = qgetenv("VELL_DICT").toStdString();
    for (const auto& entry : fs::recursive_directory_iterator(built)) {
      const fs::path to = dict / fs::relative(entry.path(), built);
      if (entry.is_directory()) {
        fs::create_directories(to);
      } else {
        fs::create_hard_link(entry.path(), to);
      }
    }
    auto plant = [&](const std::string& path) {
      fs::remove(path);
      if (kind == kPipe) {
        ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)) << path;
      } else {
        fs::create_symlink("/dev/zero", path);
      }
    };
    if (kind == kSettingsPipe) {
      ASSERT_EQ(0, ::mkfifo((config + "/Orvane/Orvane EK.ini").c_str(), 0600));
    } else {
      plant(dict + "/sys/eiwa.ewx");
      plant(data + "/personal.dic");
      plant(data + "/grammar-rules.dat");
      QFile ini(QString::fromStdString(config + "/Orvane/Orvane EK.ini"));
      ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
      ini.write("[SPELL]\nSPELL=1\n[SYSTEM]\nDictDir=" + QByteArray::fromStdString(dict) +
                "\n");
    }
    QProcess vorn;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
    env.insert("XDG_DATA_HOME", QString::fromStdString(home + "/data"));
    vorn.setProcessEnvironment(env);
    vorn.setProcessChannelMode(QProcess::ForwardedChannels);
    vorn.start(QString::fromLocal8Bit(qgetenv("VELL_VORN")), {"--automation"});
    ASSERT_TRUE(vorn.waitForStarted(kStartMs));
    EXPECT_TRUE(WaitFor([] { return Owned(kService); }, kStartMs));
    QDBusConnection bus = QDBusConnection::sessionBus();
    EXPECT_EQ(QDBusMessage::ReplyMessage, Call(bus, "TranVersion", {}).type());
    ::kill(static_cast<pid_t>(vorn.processId()), SIGTERM);
    const bool ended = vorn.waitForFinished(20000);
    EXPECT_TRUE(ended);
    if (!ended) {
      vorn.kill();
      vorn.waitForFinished(5000);
      continue;
    }
    EXPECT_EQ(QProcess::NormalExit, vorn.exitStatus());
    EXPECT_TRUE(WaitFor([] { return !Owned(kService); }, kCallMs));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bus_test::RunBusTests<QCoreApplication>(argc, argv);
}
