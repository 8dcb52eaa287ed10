#include "lexicon/base/key_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

struct OrderCase {
  int mode;
  const char* text;
  const char* key;
  int sign;
};

TEST(CompareDictKeys, OrdersUnderEachCaseMode) {
  const OrderCase cases[] = {
      // Case differences: a match only where the mode allows it.
      {0, "Apple", "apple", -1},
      {1, "Apple", "apple", 0},
      {2, "Apple", "apple", 0},
      {0, "aPple", "apple", -1},
      {1, "aPple", "apple", -1},
      {2, "aPple", "apple", 0},
      {2, "APPLE", "apple", 0},
      {1, "APPLE", "apple", -1},
      // Under mode 1 a lower-case text does not match an upper-case key;
      // mode 2 ignores case on both sides.
      {1, "apple", "Apple", 1},
      {2, "apple", "Apple", 0},
      // Folded order decides before case.
      {0, "Banana", "apple", 1},
      {0, "apple", "Banana", -1},
      {2, "b", "A", 1},
      {0, "apple", "apple", 0},
      {0, "", "", 0},
      {1, "", "", 0},
      {1, "A", "", 1},
      {1, "", "a", -1},
      // A longer text sorts after, a shorter one before.
      {0, "apples", "apple", 1},
      {2, "Apples", "apple", 1},
      {0, "app", "apple", -1},
      // Only A-Z fold: other bytes compare as they stand, unsigned.
      {2, "[", "{", -1},
      {0, "a\xB0\xA1", "a\xB0\xA2", -1},
      {0, "\xB0\xA1", "z", 1},
  };
  for (const OrderCase& c : cases) {
    ScopedCaseMode mode(c.mode);
    EXPECT_EQ(c.sign, Sign(CompareDictKeys(c.text, c.key)))
        << "mode " << c.mode << " " << c.text << " / " << c.key;
  }
}

TEST(CompareDictKeys, SortedKeysStaySortedWhateverTheMode) {
  // A key file is sorted once; every mode must find the same order in it.
  std::vector<std::string> keys = {"A", "a", "ab", "Abc", "abc", "b", "B-52", "ba", "z"};
  std::sort(keys.begin(), keys.end(), [](const std::string& x, const std::string& y) {
    ScopedCaseMode exact(kCaseExact);
    return CompareDictKeys(x.c_str(), y.c_str()) < 0;
  });
  std::string joined;
  for (const std::string& k : keys) joined += k + " ";
  EXPECT_EQ("A a ab Abc abc b B-52 ba z ", joined);
}

struct MatchCase {
  int mode;
  const char* text;
  const char* key;
  size_t n;
  int sign;
};

TEST(MatchDictKey, PrefixesUnderEachMode) {
  const MatchCase cases[] = {
      {0, "apples", "apple", 5, 0}, {0, "apples", "apple", 6, 1},
      {0, "Apple", "apple", 5, -1}, {1, "Apple pie", "apple", 5, 0},
      {1, "aPple", "apple", 5, -1}, {2, "aPPle", "apple", 5, 0},
      {0, "app", "apple", 5, -1},   {0, "apply", "apple", 5, 1},
      {0, "anything", "x", 0, 0},
  };
  for (const MatchCase& c : cases) {
    ScopedCaseMode mode(c.mode);
    EXPECT_EQ(c.sign, Sign(MatchDictKey(c.text, c.key, c.n)))
        << "mode " << c.mode << " " << c.text << " / " << c.key << " " << c.n;
  }
}

TEST(MatchKeyAtText, WordEndsUnderEachMode) {
  const MatchCase cases[] = {
      {0, "apples", "apple", 5, 1},  // the word goes on
      {0, "apple,", "apple", 5, 0},  // ends at a delimiter
      {0, "apple", "apple", 5, 0},   // ends at the text's end
      {0, "apple pie", "apple", 5, 0},
      {0, "Apple", "apple", 5, 1},  // a case mismatch is positive
      {1, "Apple", "apple", 5, 0},
      {1, "aPple", "apple", 5, 1},
      {2, "aPple", "apple", 5, 0},
      {2, "APPLE.", "apple", 5, 0},
      {0, "appla", "apple", 5, -1},  // folded order
      {0, "apq", "apple", 5, 1},
      {0, "app", "apple", 5, -1},      // the text ends first
      {0, "apple", "apple", 9, 0},     // both end before n
      {0, "(apple)", "(apple", 6, 0},  // equal leading delimiters are skipped
      {1, "(Apple)", "(apple", 6, 0},
      {0, "((", "((", 2, 0},
      {0, "", "", 3, 0},
      {0, "x", "y", 0, 0},
      {0, "\xB0\xA1\xB0\xA2", "\xB0\xA1", 2, 1},  // a Korean word goes on
  };
  for (const MatchCase& c : cases) {
    ScopedCaseMode mode(c.mode);
    EXPECT_EQ(c.sign, Sign(MatchKeyAtText(c.text, c.key, c.n)))
        << "mode " << c.mode << " " << c.text << " / " << c.key << " " << c.n;
  }
}

TEST(MatchDictWord, ADelimiterInTheTextSortsFirst) {
  ScopedCaseMode mode(kCaseExact);
  // Folded order alone puts ' ' (0x20) before 'a', ',' before 'a' and '}'
  // after it: MatchKeyAtText follows that, MatchDictWord puts every delimiter
  // first.
  EXPECT_GT(MatchKeyAtText("ab}", "abc", 3), 0);
  EXPECT_LT(MatchDictWord("ab}", "abc", 3), 0);
  EXPECT_EQ(-'c', MatchDictWord("ab.", "abc", 3));
  EXPECT_EQ(0, MatchDictWord("abc", "abc", 3));
  EXPECT_EQ(1, MatchDictWord("abcd", "abc", 3));
  EXPECT_GT(MatchDictWord("abd", "abc", 3), 0);
}

TEST(StoreKeys, HashSortsBeforeDoubleQuote) {
  ScopedCaseMode mode(kCaseExact);
  EXPECT_LT(CompareStoreKeys("#word", "\"word"), 0);
  EXPECT_GT(CompareStoreKeys("\"word", "#word"), 0);
  // The dictionary keys keep the plain byte order.
  EXPECT_GT(CompareDictKeys("#word", "\"word"), 0);
  // Only the first byte is special.
  EXPECT_GT(CompareStoreKeys("a#", "a\""), 0);
  EXPECT_EQ(0, CompareStoreKeys("#word", "#word"));
  EXPECT_LT(MatchStoreKey("#word", "\"word", 5), 0);
  EXPECT_LT(MatchStoreWord("#word", "\"word", 5), 0);
  EXPECT_GT(MatchStoreWord("\"word", "#word", 5), 0);
  // Otherwise the twins behave like the dictionary functions.
  EXPECT_EQ(1, MatchStoreWord("apples", "apple", 5));
  EXPECT_EQ(0, MatchStoreWord("apple,", "apple", 5));
  EXPECT_LT(MatchStoreKey("ab}", "abc", 3), 0);
  ScopedCaseMode first(kCaseFirstLetter);
  EXPECT_EQ(0, CompareStoreKeys("Apple", "apple"));
}

}  // namespace
