#include "client/app/single_instance.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(SingleInstanceTest, TheLockOfARunningInstanceIsNeverTakenHoweverOld) {
  QTemporaryDir dir;
  QString path = InstanceLockPath(QStringLiteral("Orvane EK Ver1.00"), dir.path());
  EXPECT_EQ(dir.filePath("Orvane EK Ver1.00.lock"), path);
  SingleInstance first(path);
  ASSERT_TRUE(first.TryLock());
  // An hour old: still the lock of a process that runs.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                               QFileDevice::FileModificationTime));
  file.close();
  SingleInstance second(path);
  EXPECT_FALSE(second.TryLock());
  first.Release();
  EXPECT_TRUE(second.TryLock());
}

// A crash leaves the lock file behind; the next start takes it over.
TEST(SingleInstanceTest, ALockLeftByAProcessThatEndedIsTakenOver) {
  QTemporaryDir dir;
  QString path = InstanceLockPath(QStringLiteral("v"), dir.path());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SingleInstance crashing(path);
    _exit(crashing.TryLock() ? 0 : 1);  // ends without releasing the lock
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(0, WEXITSTATUS(status));
  ASSERT_TRUE(QFile::exists(path));
  SingleInstance next(path);
  EXPECT_TRUE(next.TryLock());
}

}  // namespace
