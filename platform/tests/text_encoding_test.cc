#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbcs.h"

namespace {

using text_encoding::Cp949ToUtf8;
using text_encoding::Utf8ToCp949;

TEST(TextEncoding, RoundTripsHangulAndAscii) {
  std::string cp949;
  ASSERT_TRUE(Utf8ToCp949("가 a 만억조경", &cp949).ok);
  EXPECT_EQ(std::string("\xB0\xA1 a ", 5), cp949.substr(0, 5));
  std::string back;
  ASSERT_TRUE(Cp949ToUtf8(cp949, &back).ok);
  EXPECT_EQ("가 a 만억조경", back);
}

TEST(TextEncoding, ExtendedHangulOutsideEucKr) {
  // 똠 is in CP949's extension area (lead 0x8C), not in plain EUC-KR.
  std::string cp949;
  ASSERT_TRUE(Utf8ToCp949("똠", &cp949).ok);
  ASSERT_EQ(2u, cp949.size());
  EXPECT_TRUE(dbcs::IsLeadByte(cp949[0]));
}

TEST(TextEncoding, InvalidCp949IsReportedWithItsOffset) {
  std::string out = "stale";
  // 0xFF is never a CP949 byte.
  auto r = Cp949ToUtf8(std::string("ab\xFF"
                                   "c",
                                   4),
                       &out);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(2u, r.error_offset);
  EXPECT_TRUE(out.empty());
}

TEST(TextEncoding, TruncatedSequenceIsAnError) {
  std::string out;
  auto r = Cp949ToUtf8(std::string("a\xB0", 2), &out);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(1u, r.error_offset);
}

TEST(TextEncoding, UnmappableUtf8IsAnError) {
  std::string out;
  auto r = Utf8ToCp949("ok \xF0\x9F\x98\x80", &out);  // an emoji has no CP949 form
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(3u, r.error_offset);
}

// Each thread keeps its converters between calls: a conversion that failed
// half-way leaves nothing behind for the next one, and threads that convert
// at the same time never see each other's text.
TEST(TextEncoding, ConvertersKeptBetweenCallsStayApartAndClean) {
  auto run = [](int seed, int* wrong) {
    for (int i = 0; i < 300; ++i) {
      const std::string text = "가" + std::to_string(seed * 1000 + i) + " 만억조경";
      std::string cp949;
      std::string back;
      if (!Utf8ToCp949(text, &cp949).ok || !Cp949ToUtf8(cp949, &back).ok || back != text)
        ++*wrong;
      std::string broken;
      // Cut inside a two-byte character, then a byte that is never CP949.
      if (Cp949ToUtf8(cp949.substr(0, 1), &broken).ok) ++*wrong;
      if (Cp949ToUtf8(std::string("a\xFF", 2), &broken).ok) ++*wrong;
      if (Utf8ToCp949("\xE0\x80", &broken).ok) ++*wrong;
    }
  };
  constexpr int kThreads = 4;
  int wrong[kThreads] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(run, t, &wrong[t]);
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(0, wrong[t]) << "thread " << t;
  int here = 0;
  run(kThreads, &here);
  EXPECT_EQ(0, here);
}

TEST(TextEncoding, LargeInputGrowsTheBuffer) {
  std::string big(100000, 'x');
  std::string cp949;
  ASSERT_TRUE(Utf8ToCp949(big, &cp949).ok);
  EXPECT_EQ(big, cp949);
}

TEST(Dbcs, LeadByteRange) {
  struct Case {
    unsigned char byte;
    bool lead;
  } cases[] = {{0x00, false}, {0x7F, false}, {0x80, true},  {0x81, true},
               {0xB0, true},  {0xFD, true},  {0xFE, false}, {0xFF, false}};
  for (const auto& c : cases) EXPECT_EQ(c.lead, dbcs::IsLeadByte(c.byte)) << int(c.byte);
}

TEST(Dbcs, FullWidthCodesMatchIconv) {
  EXPECT_EQ("\xA1\xA1", text_encoding::Cp949("\u3000"));
  EXPECT_EQ("\xA3\xA1", text_encoding::Cp949("\uFF01"));
  EXPECT_EQ("\xA3\xFE", text_encoding::Cp949("\uFFE3"));
}

// What a person brings in UTF-8: CP949 keeps what it can hold and folds
// the rest; only what has no fold is lost, as a mark that ends no sentence.
TEST(TextEncoding, FoldsWhatCp949LacksAndKeepsWhatItHolds) {
  struct Case {
    const char* utf8;
    const char* want;  // UTF-8 of the CP949 result
    int folded;
    int lost;
  };
  const Case cases[] = {
      {"The café opens at nine.", "The cafe opens at nine.", 1, 0},
      {"naïve Noël", "naive Noel", 2, 0},
      {"señor ÁÉÍÓÚ àèìòù ç ŠŽ Ł", "senor AEIOU aeiou c SZ Ł", 14, 0},
      // Vietnamese letters with two marks, and a transcription's dot below.
      {"Nguy\u1ec5n Th\u00e1i Ng\u1ecdc Duy", "Nguyen Thai Ngoc Duy", 3, 0},
      {"\u1e6capas \u1ef9", "Tapas y", 2, 0},
      {"cafe\u0301 (decomposed)", "cafe (decomposed)", 1, 0},
      {"wait \u2014 no, 3\u20135, \u22121", "wait \u2015 no, 3-5, -1", 3, 0},
      {"\u201ehi\u201f \u00abhey\u00bb", "\"hi\" \"hey\"", 4, 0},
      {"a\u00a0b\u2009c\u200bd\ufeff", "a b cd", 4, 0},
      // The copyright signs CP949 lacks, as they are written in plain text;
      // the registered and trade marks it holds.
      {"Copyright \u00a9 2022 A, \u2117 2021 B\u00ae C\u2122",
       "Copyright (C) 2022 A, (P) 2021 B\u00ae C\u2122", 2, 0},
      // CP949 holds these: the document keeps them as typed.
      {"\u201cI\u2019m fine\u2026\u201d \u2018so\u2019 \u2015 \u00c6 \u00df",
       "\u201cI\u2019m fine\u2026\u201d \u2018so\u2019 \u2015 \u00c6 \u00df", 0, 0},
      {"한국어 text", "한국어 text", 0, 0},
      // A table of double lines keeps its bars and rules in single ones.
      {"╔══╦══╗ ║a ║b ║ ╟──╫──╢ ╚══╩══╝", "┌──┬──┐ │a │b │ ├──┼──┤ └──┴──┘", 20, 0},
      {"╭─╮┆x┊╰─╯", "┌─┐│x│└─┘", 6, 0},
      {"│a┃b┼", "│a┃b┼", 0, 0},
      // No fold: the mark, never a '?' that would end the sentence.
      {"Smile \U0001F600 now. Thai \u0e01.", "Smile \u25a1 now. Thai \u25a1.", 0, 2},
      {"bad \xff byte", "bad \u25a1 byte", 0, 1},
      {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    const text_encoding::FoldedText folded = text_encoding::Utf8ToCp949Folding(c.utf8);
    EXPECT_EQ(c.want, text_encoding::Utf8(folded.cp949)) << c.utf8;
    EXPECT_EQ(c.folded, folded.folded) << c.utf8;
    EXPECT_EQ(c.lost, folded.lost) << c.utf8;
  }
}

TEST(TextEncoding, FoldingLongTextGrowsItsBuffer) {
  std::string utf8;
  for (int i = 0; i < 3000; ++i) utf8 += "\u2013\U0001F600";
  const text_encoding::FoldedText folded = text_encoding::Utf8ToCp949Folding(utf8);
  EXPECT_EQ(3000, folded.folded);
  EXPECT_EQ(3000, folded.lost);
  EXPECT_EQ(3000u * 3u, folded.cp949.size());
}

// Outside CP949 text shown to a person: what is not CP949 becomes U+FFFD,
// one mark for a byte that begins no character or for a whole pair that
// CP949 leaves unassigned, and everything else is kept.
TEST(TextEncoding, LossyCp949ToUtf8MarksWhatIsNotCp949) {
  struct Case {
    std::string cp949;
    std::string want;
    int lost;
  };
  const Case cases[] = {
      {"pen\x80", "pen\uFFFD", 1},
      {"\xB0\xA1 ok", "가 ok", 0},
      // Windows-1252: an accented letter before a blank, the euro sign.
      {"caf\xE9 \x80 5", "caf\uFFFD \uFFFD 5", 2},
      {"a\xB0", "a\uFFFD", 1},  // a lead byte cut off at the end
      {"\xFF\xFFx", "\uFFFD\uFFFDx", 2},
      {"\xC9\xA1z\xC6\x53", "\uFFFDz\uFFFD", 2},  // unassigned pairs, each one mark
      {"\xC6\x52\x81\x41", "힣갂", 0},            // the extension's letter trails
      {std::string("a\0b", 3), std::string("a\0b", 3), 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    // Twice: the second time the unassigned pairs are known before iconv.
    for (int pass = 0; pass < 2; ++pass) {
      int lost = -1;
      EXPECT_EQ(c.want, text_encoding::Cp949ToUtf8Lossy(c.cp949, &lost)) << c.cp949;
      EXPECT_EQ(c.lost, lost) << c.cp949;
    }
  }
}

// The conversions that never fail give for a long text what they give for
// its pieces, whatever mix of ASCII, held, lacking and broken characters it
// holds; and a valid text comes out as the strict conversion gives it.
TEST(TextEncoding, LossyConversionsOfLongTextEqualThoseOfTheirPieces) {
  const std::string utf8_pieces[] = {"plain ",         "한국어 ",    "caf\u00e9 ",
                                     "\U0001F600",     "\xE9t\xE9 ", "\u0e01",
                                     "\u201cq\u201d ", "\xC3"};
  const std::string cp949_pieces[] = {"plain ",   "\xB0\xA1", "\x80",
                                      "\xC9\xA1", "\xE9 ",    "\xA1\xB0"};
  std::string utf8;
  std::string folded_by_piece;
  int lost_by_piece = 0;
  std::string cp949;
  std::string shown_by_piece;
  for (int i = 0; i < 2000; ++i) {
    const std::string& u = utf8_pieces[(i * 7) % std::size(utf8_pieces)];
    utf8 += u;
    const text_encoding::FoldedText f = text_encoding::Utf8ToCp949Folding(u);
    folded_by_piece += f.cp949;
    lost_by_piece += f.lost;
    const std::string& c = cp949_pieces[(i * 5) % std::size(cp949_pieces)];
    cp949 += c;
    shown_by_piece += text_encoding::Cp949ToUtf8Lossy(c);
  }
  const text_encoding::FoldedText whole = text_encoding::Utf8ToCp949Folding(utf8);
  EXPECT_EQ(folded_by_piece, whole.cp949);
  EXPECT_EQ(lost_by_piece, whole.lost);
  EXPECT_EQ(shown_by_piece, text_encoding::Cp949ToUtf8Lossy(cp949));

  std::string strict;
  const std::string korean = text_encoding::Cp949("한국어 text \u201cquoted\u201d 똠");
  ASSERT_TRUE(Cp949ToUtf8(korean, &strict).ok);
  EXPECT_EQ(strict, text_encoding::Cp949ToUtf8Lossy(korean));
  EXPECT_EQ(korean, text_encoding::Utf8ToCp949Folding(strict).cp949);
}

// The engine reads ASCII punctuation; the text keeps its length and each
// word its first byte.
TEST(TextEncoding, EnginePunctuationFoldKeepsLengthAndWordStarts) {
  struct Case {
    const char* utf8;
    const char* want;
  };
  const Case cases[] = {
      {"I\u2019m fine.", "I'm  fine."},
      {"\u201cHello,\u201d she said.", " \"Hello,\"  she said."},
      {"the dogs\u2019 bowls", "the dogs'  bowls"},
      {"\u2018quoted\u2019 word", " 'quoted'  word"},
      {"don\u2019t", "don't "},
      {"He left \u2015 quickly.", "He left ,  quickly."},
      {"and so\u2026", "and so. "},
      {"Wait\u2026 what?", "Wait,  what?"},
      {"Wait\u2026 What?", "Wait.  What?"},
      {"5\u2032 3\u2033", "5'  3\" "},
      {"a\u3000b", "a  b"},
      {"한국어 \u201c말\u201d", "한국어  \"말\" "},
      {"plain text", "plain text"},
  };
  for (const Case& c : cases) {
    const std::string in = text_encoding::Cp949(c.utf8);
    const std::string out = text_encoding::FoldPunctuationForEngine(in);
    EXPECT_EQ(text_encoding::Cp949(c.want), out) << c.utf8;
    EXPECT_EQ(in.size(), out.size()) << c.utf8;
  }
  // A trail byte that looks like ASCII is not taken for punctuation.
  const std::string hangul = text_encoding::Cp949("값은");
  EXPECT_EQ(hangul, text_encoding::FoldPunctuationForEngine(hangul));
}

}  // namespace
