#include "lexicon/entries/dict_flags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Words {
  uint32_t flags = 0;
  int position = 0;
  uint32_t extra = 0;
  bool operator==(const Words& o) const {
    return flags == o.flags && position == o.position && extra == o.extra;
  }
};

Words Parse(const char* letters, const char** error = nullptr) {
  Words w;
  const char* e = ParseDictFlags(letters, &w.flags, &w.position, &w.extra);
  if (error != nullptr) *error = e;
  return w;
}

std::string Text(const Words& w) {
  char out[kDictFlagsTextSize];
  Status n = DictFlagsToText(w.flags, w.position, w.extra, out, sizeof(out));
  EXPECT_GE(n, 0);
  return n >= 0 ? std::string(out, n) : std::string();
}

TEST(DictFlags, LettersAndTheirBits) {
  struct Case {
    const char* letters;
    uint32_t flags;
    int position;
    uint32_t extra;
  } cases[] = {
      {"N", 0x80000000, 0, 0},
      {"Nc", 0x80000000 | kDictFlagPosition, 1, 0},
      {"o", kDictFlagPosition, 15, 0},
      {"PGB", 0x40000 | 0x80000 | 0x4000, 0, 0},
      {"D", 0, 0, 0x10000},
      {"Y", 0, 0, 0x10000},
      {"Q&/%#$", 0, 0, 0x4 | 0x80 | 0x40 | 0x20 | 0x10 | 0x8},
      {"Vt", 0x8 | kDictFlagPosition, 2, 0},
      {"K", 0, 0, kDictMarkLastingState},
      {"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const char* error = "unset";
    Words w = Parse(c.letters, &error);
    EXPECT_EQ(nullptr, error) << c.letters;
    EXPECT_EQ(c.flags, w.flags) << c.letters;
    EXPECT_EQ(c.position, w.position) << c.letters;
    EXPECT_EQ(c.extra, w.extra) << c.letters;
  }
}

TEST(DictFlags, TheFirstErrorIsReported) {
  struct Case {
    const char* letters;
    int error_at;
  } cases[] = {
      {"Ncz", 2},  // z is no position letter
      {"Ncp", 2},  // a second position letter
      {"N?B", 1},  // not a flag letter
      {"N B", 1},  // a blank neither
      {"zK!", 0},  // the first of several
  };
  for (const auto& c : cases) {
    const char* error = nullptr;
    Words w = Parse(c.letters, &error);
    ASSERT_NE(nullptr, error) << c.letters;
    EXPECT_EQ(c.error_at, error - c.letters) << c.letters;
    // The letters around the error still count.
    if (c.letters[0] == 'N') {
      EXPECT_TRUE(w.flags & 0x80000000) << c.letters;
    }
  }
}

// Every letter survives a read, a write and a second read: flags, position
// and extra bits alike.
TEST(DictFlags, EveryLetterRoundTrips) {
  const std::string letters = "NPGDBCRUXLMSTZIWOHFAEVJQ&/%#$YK";
  for (char c : letters) {
    const char text[] = {c, '\0'};
    Words w = Parse(text);
    ASSERT_FALSE(w == Words{}) << c;
    std::string written = Text(w);
    // Y shares its bit with D, which stands for both.
    EXPECT_EQ(c == 'Y' ? "D" : std::string(1, c), written);
    EXPECT_TRUE(Parse(written.c_str()) == w) << c;
  }
  for (int p = 1; p <= kDictPositionCount; ++p) {
    const char text[] = {kDictPositionLetters[p - 1], '\0'};
    Words w = Parse(text);
    EXPECT_EQ(p, w.position);
    EXPECT_EQ(text, Text(w));
  }
  // All letters at once, in the order they are written.
  Words all = Parse("NPGDBCRUXLMSTZIWOHFAEVJQ&/%#$Ko");
  EXPECT_EQ("NPGDBCRUXLMSTZIWOHFAEVJQ&/%#$Ko", Text(all));
  EXPECT_TRUE(Parse(Text(all).c_str()) == all);
}

TEST(DictFlags, WritingOnlyWhatLettersCanSay) {
  char out[kDictFlagsTextSize];
  // Position 16 and beyond have no letter; neither has a position without
  // its flag bit.
  EXPECT_EQ(1, DictFlagsToText(0x80000000 | kDictFlagPosition, 16, 0, out, sizeof(out)));
  EXPECT_STREQ("N", out);
  EXPECT_EQ(0, DictFlagsToText(0, 3, 0, out, sizeof(out)));
  EXPECT_STREQ("", out);
  EXPECT_EQ(0, DictFlagsToText(kDictFlagPosition, 0, 0, out, sizeof(out)));
  // Bits without a letter are left out.
  EXPECT_EQ(0, DictFlagsToText(0x1 | 0x2 | 0x400, 0, 0x1, out, sizeof(out)));
  char small[2];
  EXPECT_EQ(status::kTextTooLong, DictFlagsToText(0x80000000 | 0x8, 0, 0, small, 2));
  EXPECT_EQ(1, DictFlagsToText(0x8, 0, 0, small, 2));
  EXPECT_STREQ("V", small);
}

TEST(AttrLetters, BitsAndTheFirstUnknownLetter) {
  uint32_t bits = 1;
  EXPECT_EQ(nullptr, ParseAttrLetters("x?!%$", &bits));
  EXPECT_EQ(0x04000000u | 0x80000000u | 0x40000000u | 0x10000000u | 0x08000000u, bits);
  const char* letters = "x#!Q";
  EXPECT_EQ(letters + 2, ParseAttrLetters(letters, &bits));
  EXPECT_EQ(0x04000000u | 0x40000000u, bits);
  EXPECT_EQ(nullptr, ParseAttrLetters("", &bits));
  EXPECT_EQ(0u, bits);
}

TEST(FlagMerges, MapAndMerge) {
  EXPECT_EQ(0x200000u | 0x2u, MapFlagBits(0x10000 | 0x100));
  EXPECT_EQ(0u, MapFlagBits(0x80000000));
  EXPECT_EQ(0x1u | 0x4u | 0x40000000u, MapFlagBits(0x20000 | 0x400000 | 0x800000));

  struct Case {
    uint32_t a, b, merged200, merged2;
  } cases[] = {
      {0x200, 0x200, 0x0, 0x200},  // exclusive or of 0x200
      {0x200, 0x0, 0x200, 0x200},
      {0x2, 0x2, 0x2, 0x0},                 // exclusive or of 0x2
      {0x40000, 0x1000, 0x40000, 0x40000},  // 0x40000 drops 0x1000
      {0x10000000, 0x1000, 0x0, 0x0},
      // Only the low 24 bits of b take part in the second merge.
      {0x1000, 0x10000000, 0x0, 0x1000},
      {0x1, 0x80000000, 0x80000001, 0x1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.merged200, MergeAttrFlags200(c.a, c.b)) << std::hex << c.a << " " << c.b;
    EXPECT_EQ(c.merged2, MergeAttrFlags2(c.a, c.b)) << std::hex << c.a << " " << c.b;
  }
}

// Regenerating a word: the pair 0x10001000 cancels out only when neither the
// verb form's own bits nor the form flags hold a bit of it, and form flags
// that hold both lose the causative bit, the stem form's mark; the other
// rules are the merge's.
TEST(FlagMerges, OptionBitsOfARegeneratedWord) {
  struct Case {
    uint32_t features, form_flags, form_mask, combined;
  } cases[] = {
      {0x10001000, 0x0, 0x0, 0x0},            // both from the entry: cancelled
      {0x10000000, 0x1000, 0x0, 0x10001000},  // the passive is the sentence's
      {0x1000, 0x10000000, 0x0, 0x10001000},  // the causative is the sentence's
      // A passive whose auxiliary took its ending: the stem form's mask
      // beside the sentence's passive and modal bits.
      {0x0, 0x10021001, 0x0, 0x00021001},
      {0x10000000, 0x10001000, 0x0, 0x10001000},
      {0x10001000, 0x0, 0x10000000, 0x10001000},  // the form sets one of them
      {0x10001000, 0x0, 0x4, 0x0},                // a form with other bits
      {0x40000, 0x1000, 0x0, 0x40000},            // 0x40000 drops 0x1000
      {0x200, 0x200, 0x0, 0x0},                   // exclusive or of 0x200
      {0x200, 0x20000, 0x0, 0x20200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.combined, CombineOptionBits(c.features, c.form_flags, c.form_mask))
        << std::hex << c.features << " " << c.form_flags << " " << c.form_mask;
  }
}

}  // namespace
