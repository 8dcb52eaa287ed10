// The session-owner table: a session answers only the client that opened it,
// and an owner's first and last session are told once each, also while the
// bus's thread and the program's main thread change the table at once.

#include "server/session_owner_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(SessionOwnerTableTest, ASessionBelongsToItsOwnerAlone) {
  SessionOwnerTable table;
  EXPECT_TRUE(table.Add(3, ":1.10"));
  EXPECT_FALSE(table.Add(5, ":1.10"));  // not the first any more
  EXPECT_TRUE(table.Add(4, ":1.11"));
  EXPECT_TRUE(table.Owns(3, ":1.10"));
  EXPECT_FALSE(table.Owns(3, ":1.11"));
  EXPECT_FALSE(table.Owns(3, ""));
  EXPECT_FALSE(table.Owns(9, ":1.10"));  // nobody's
  EXPECT_EQ(":1.11", table.OwnerOf(4));
  EXPECT_EQ("", table.OwnerOf(9));

  EXPECT_EQ("", table.Remove(3));  // :1.10 still has 5
  EXPECT_FALSE(table.Has(3));
  EXPECT_EQ(":1.10", table.Remove(5));  // its last
  EXPECT_EQ("", table.Remove(5));       // already gone
  EXPECT_FALSE(table.HasSessions(":1.10"));

  table.Add(7, ":1.11");
  table.Add(2, ":1.12");
  EXPECT_EQ((std::vector<int32_t>{4, 7}), table.TakeAll(":1.11"));
  EXPECT_FALSE(table.Owns(4, ":1.11"));
  EXPECT_TRUE(table.Owns(2, ":1.12"));
  EXPECT_TRUE(table.TakeAll(":1.11").empty());
}

// Two threads open and end sessions of one owner while a third reads the
// table and takes the sessions of an owner that left: every first session is
// matched by exactly one last, and nobody else ever owns a session.
TEST(SessionOwnerTableTest, FirstAndLastSessionsAreToldOnceEachAcrossThreads) {
  SessionOwnerTable table;
  std::atomic<int> firsts{0};
  std::atomic<int> lasts{0};
  std::atomic<int> strangers{0};
  auto open_and_end = [&](int32_t id) {
    for (int i = 0; i < 2000; ++i) {
      if (table.Add(id, ":1.10")) ++firsts;
      if (!table.Owns(id, ":1.10") || table.Owns(id, ":1.11")) ++strangers;
      if (table.Remove(id) == ":1.10") ++lasts;
    }
  };
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done.load()) {
      table.Add(100, ":1.gone");
      if (table.TakeAll(":1.gone") != std::vector<int32_t>{100}) ++strangers;
      std::string owner = table.OwnerOf(1);
      if (!owner.empty() && owner != ":1.10") ++strangers;
    }
  });
  std::thread other([&] { open_and_end(2); });
  open_and_end(1);
  other.join();
  done = true;
  reader.join();
  EXPECT_EQ(0, strangers.load());
  EXPECT_GT(firsts.load(), 0);
  EXPECT_EQ(firsts.load(), lasts.load());
  EXPECT_FALSE(table.HasSessions(":1.10"));
}

}  // namespace
