/*
 * Tests ParseDictList, which turns a tab-separated list of one-letter kinds, each followed by its
 * path, into DictNameRecord entries. Parse wraps the call so that each case compares the status
 * and the (kind, path) pairs as plain values. The cases cover separators, whole-list refusals, the
 * byte limit on the list, paths that are dropped from their record, and the cap on items.
 */
#include "server/dict_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
  Status status;
  std::vector<std::pair<int, std::string>> records;
};

// Records are copied out only on kOk, so a refused list compares as an empty one whatever the
// array happens to hold.
Parsed Parse(const char* list) {
  DictNameRecord records[kMaxDictNames];
  int count = 0;
  Parsed parsed{ParseDictList(list, records, &count), {}};
  if (parsed.status == status::kOk) {
    for (int i = 0; i < count; ++i)
      parsed.records.emplace_back(records[i].kind, records[i].path);
  }
  return parsed;
}

TEST(ParseDictList, ReadsKindsAndPaths) {
  // The space in "/u/my dict" is kept, because only tabs separate items. "S" has no path, so its
  // record's path is empty.
  Parsed parsed = Parse("\tW/u/my dict\tS\tU/a\tO/b\tL/learn");
  ASSERT_EQ(status::kOk, parsed.status);
  std::vector<std::pair<int, std::string>> expected = {{kDictKindWritable, "/u/my dict"},
                                                       {kDictKindSystem, ""},
                                                       {kDictKindUser, "/a"},
                                                       {kDictKindOther, "/b"},
                                                       {kDictKindLearning, "/learn"}};
  EXPECT_EQ(expected, parsed.records);
}

TEST(ParseDictList, RunsOfTabsAreOneSeparator) {
  Parsed parsed = Parse("\t\t\tU/x\t\t\tS\t\t");
  ASSERT_EQ(status::kOk, parsed.status);
  std::vector<std::pair<int, std::string>> expected = {{kDictKindUser, "/x"},
                                                       {kDictKindSystem, ""}};
  EXPECT_EQ(expected, parsed.records);
}

TEST(ParseDictList, RefusesWhatIsNotAList) {
  // "\tU" plus 1019 bytes makes 1021 bytes, one more than the 1020-byte list that
  // AcceptsTheLongestList shows being accepted.
  std::string too_long = "\tU" + std::string(1019, 'p');  // 1021 bytes
  // The cases are null, empty, tabs only, a lowercase kind, and an unknown kind after a valid
  // item. The last one shows that one bad item refuses the whole list, not just that item.
  const char* cases[] = {nullptr,         "", "\t\t\t", "\tw/lower", "\tS\tX/unknown",
                         too_long.c_str()};
  for (const char* list : cases) {
    EXPECT_EQ(status::kBadArgument, Parse(list).status) << (list ? list : "<null>");
  }
}

TEST(ParseDictList, AcceptsTheLongestList) {
  // The list is 3+254 plus 3+760 = 1020 bytes. The first path is 1+254 = 255 bytes and is kept.
  // The second is 761 bytes, too long for a record, so it is left empty instead of being cut.
  std::string list = "\tU/" + std::string(254, 'p') + "\tU/" + std::string(760, 'q');
  ASSERT_EQ(1020u, list.size());
  Parsed parsed = Parse(list.c_str());
  ASSERT_EQ(status::kOk, parsed.status);
  ASSERT_EQ(2u, parsed.records.size());
  EXPECT_EQ(255u, parsed.records[0].second.size());  // the longest path a record holds
  EXPECT_EQ("", parsed.records[1].second);           // never cut to another name
}

// A path that names nothing the server can place, or more than a record
// holds, leaves its record without a path: the engine refuses that record.
TEST(ParseDictList, RelativeAndOverlongPathsAreLeftOut) {
  // "relative.udc" and "./here" do not begin with '/'. The Other path is 1+300 = 301 bytes, more
  // than the 255 a record holds.
  std::string list = "\tWrelative.udc\tU./here\tL/abs/learn\tO/" + std::string(300, 'x');
  Parsed parsed = Parse(list.c_str());
  ASSERT_EQ(status::kOk, parsed.status);
  std::vector<std::pair<int, std::string>> expected = {{kDictKindWritable, ""},
                                                       {kDictKindUser, ""},
                                                       {kDictKindLearning, "/abs/learn"},
                                                       {kDictKindOther, ""}};
  EXPECT_EQ(expected, parsed.records);
}

TEST(ParseDictList, KeepsTwelveItemsAndIgnoresTheRest) {
  std::string list;
  for (int i = 0; i < 12; ++i) list += "\tU/d" + std::to_string(i);
  // A lowercase kind refuses a list when it is read, so the kOk status shows that parsing stops
  // after twelve items.
  list += "\tz/not even read";
  Parsed parsed = Parse(list.c_str());
  ASSERT_EQ(status::kOk, parsed.status);
  ASSERT_EQ(12u, parsed.records.size());
  EXPECT_EQ("/d11", parsed.records[11].second);
}

}  // namespace
