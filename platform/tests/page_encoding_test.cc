#include "platform/page_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/text_encoding.h"

namespace {

using page_encoding::Cp949ToUtf8Replacing;
using page_encoding::Utf8Decoder;
using page_encoding::Utf8ToCp949KeepingAll;
using text_encoding::Cp949;

TEST(PageEncoding, DecoderJoinsSequencesCutByChunks) {
  // "한글 text" in UTF-8, fed one byte at a time.
  const std::string page = "한글 text";
  Utf8Decoder decoder;
  ASSERT_TRUE(decoder.Open("UTF-8"));
  std::string out;
  for (size_t i = 0; i < page.size(); ++i) {
    decoder.Decode(page.substr(i, 1), i + 1 == page.size(), &out);
  }
  EXPECT_EQ(page, out);
}

// ISO-2022-KR shifts into Korean with SO and back with SI: a chunk that ends
// inside a shifted run leaves the next chunk in Korean.
TEST(PageEncoding, DecoderKeepsTheShiftStateFromChunkToChunk) {
  const std::string page = "\x1B$)C\x0EGQ19>n\x0F text \x0E\x39.@e\x0F";
  for (size_t cut = 1; cut < page.size(); ++cut) {
    Utf8Decoder decoder;
    ASSERT_TRUE(decoder.Open("ISO-2022-KR"));
    std::string out;
    decoder.Decode(page.substr(0, cut), false, &out);
    decoder.Decode(page.substr(cut), true, &out);
    EXPECT_EQ("한국어 text 문장", out) << "cut at " << cut;
  }
}

TEST(PageEncoding, DecoderReadsEucKrAndReplacesBadBytes) {
  Utf8Decoder decoder;
  ASSERT_TRUE(decoder.Open("EUC-KR"));
  std::string out;
  decoder.Decode(Cp949("가나") + "\xFF" + "x", true, &out);
  EXPECT_EQ("가나\xEF\xBF\xBDx", out);
}

// What the decoder gives is UTF-8 through and through: a code point past
// U+10FFFF or a surrogate is replaced byte by byte, in any chunking.
TEST(PageEncoding, DecoderGivesOnlyValidUtf8) {
  const std::string page =
      "a\xF4\x90\x80\x80"
      "b\xED\xA0\x80"
      "c";
  const std::string replacement = "\xEF\xBF\xBD";
  std::string want = "a";
  for (int i = 0; i < 4; ++i) want += replacement;
  want += "b";
  for (int i = 0; i < 3; ++i) want += replacement;
  want += "c";
  for (size_t cut = 0; cut <= page.size(); ++cut) {
    Utf8Decoder decoder;
    ASSERT_TRUE(decoder.Open("UTF-8"));
    std::string out;
    decoder.Decode(page.substr(0, cut), false, &out);
    decoder.Decode(page.substr(cut), true, &out);
    EXPECT_EQ(want, out) << "cut at " << cut;
  }
}

TEST(PageEncoding, DecoderFlushesACutSequenceAtTheLastChunk) {
  Utf8Decoder decoder;
  ASSERT_TRUE(decoder.Open("UTF-8"));
  std::string out;
  decoder.Decode("a\xED\x95", false, &out);  // the first two bytes of 한
  EXPECT_EQ("a", out);
  decoder.Decode("", true, &out);
  EXPECT_EQ("a\xEF\xBF\xBD\xEF\xBF\xBD", out);
}

// A page whose last chunk the converter takes whole into its state and
// still refuses: nothing is left to replace, and the decoder stops there
// instead of stepping past the end of the text.
TEST(PageEncoding, DecoderStopsWhenTheConverterTookTheLastBytes) {
  const std::string page =
      "<mutf<\x87\x87\x87\x87\x87\x01\xeb<\x87\x87\x87\x87\x87\x87\x87"
      "\xa2\xa2\xa2\xa2\xa2\xa2\xe8\xa2\xa2\x95\x95";
  for (size_t chunk : {page.size(), size_t{14}, size_t{1}}) {
    Utf8Decoder decoder;
    ASSERT_TRUE(decoder.Open("cp949"));
    std::string out;
    for (size_t i = 0; i < page.size(); i += chunk) {
      size_t n = std::min(chunk, page.size() - i);
      decoder.Decode(std::string_view(page).substr(i, n), i + n == page.size(), &out);
    }
    EXPECT_EQ(0u, out.find("<mutf<")) << chunk;
  }
}

// glibc's CP949 reader refuses the pair A2 E8 with both bytes taken: the
// pair is one refused character wherever the chunks are cut, and the byte
// after it keeps its place (it was replaced, or the pair vanished at a
// chunk's end).
TEST(PageEncoding, APairRefusedWithBothBytesTakenIsOneReplacement) {
  const std::string page = "<p>\xa2\xe8>x\xa2\xe8\xe8>";
  const std::string want = "<p>\xEF\xBF\xBD>x\xEF\xBF\xBD\xEF\xBF\xBD>";
  for (size_t cut = 0; cut <= page.size(); ++cut) {
    Utf8Decoder decoder;
    ASSERT_TRUE(decoder.Open("cp949"));
    std::string out;
    decoder.Decode(std::string_view(page).substr(0, cut), false, &out);
    decoder.Decode(std::string_view(page).substr(cut), true, &out);
    EXPECT_EQ(want, out) << "cut at " << cut;
  }
}

// The length of the valid UTF-8 sequence at |at| (the shortest form of a
// scalar value), or 0.
size_t ValidSequence(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char c = byte(0);
  if (c < 0x80) return 1;
  size_t n = c >= 0xC2 && c <= 0xDF   ? 2
             : c >= 0xE0 && c <= 0xEF ? 3
             : c >= 0xF0 && c <= 0xF4 ? 4
                                      : 0;
  if (n == 0 || at + n > text.size()) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  // Too long a form, a surrogate, or past U+10FFFF.
  if (c == 0xE0 && byte(1) < 0xA0) return 0;
  if (c == 0xED && byte(1) >= 0xA0) return 0;
  if (c == 0xF0 && byte(1) < 0x90) return 0;
  if (c == 0xF4 && byte(1) >= 0x90) return 0;
  return n;
}

// Text of random bytes, nearly every other one refused: each byte that does
// not begin a valid sequence becomes one U+FFFD (or "&#65533;" on the way to
// CP949) and every valid sequence comes through, whole or in the page
// writer's chunks, the same as taken one character at a time.
TEST(PageEncoding, RefusedBytesAreReplacedOneByOneInALongText) {
  std::mt19937 random(63);
  std::string bytes(300000, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  // Runs of refused bytes, long and short, beside valid text.
  bytes += std::string(5000, '\xFF') + "ok " + "\xED\x95\x9C" + std::string(3, '\x80');
  const std::string replacement = "\xEF\xBF\xBD";
  std::string want;
  std::string want_cp949;
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = ValidSequence(bytes, i);
    if (n == 0) {
      want += replacement;
      want_cp949 += "&#65533;";
      ++i;
    } else {
      want += bytes.substr(i, n);
      want_cp949 += Utf8ToCp949KeepingAll(bytes.substr(i, n));
      i += n;
    }
  }
  for (size_t chunk : {bytes.size(), size_t{4000}, size_t{7}}) {
    SCOPED_TRACE(chunk);
    Utf8Decoder decoder;
    ASSERT_TRUE(decoder.Open("UTF-8"));
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += chunk) {
      const size_t n = std::min(chunk, bytes.size() - i);
      decoder.Decode(std::string_view(bytes).substr(i, n), i + n == bytes.size(), &out);
    }
    EXPECT_EQ(want, out);
  }
  EXPECT_EQ(want_cp949, Utf8ToCp949KeepingAll(bytes));
}

TEST(PageEncoding, UnknownCharsetIsRefused) {
  Utf8Decoder decoder;
  EXPECT_FALSE(decoder.Open("no-such-charset-at-all"));
  std::string out;
  decoder.Decode("abc", true, &out);
  EXPECT_EQ("", out);
}

TEST(PageEncoding, CharactersCp949LacksBecomeReferences) {
  // Thai ko kai and an emoji have no CP949 form; a stray byte is no UTF-8.
  std::string cp949 = Utf8ToCp949KeepingAll("한 \xE0\xB8\x81 \xF0\x9F\x98\x80 \xFF!");
  EXPECT_EQ(Cp949("한") + " &#3585; &#128512; &#65533;!", cp949);
  // The tag characters, which iconv would pass over, are kept too.
  EXPECT_EQ(Cp949("한") + "&#917504;a&#917631;",
            Utf8ToCp949KeepingAll("한\xF3\xA0\x80\x80"
                                  "a\xF3\xA0\x81\xBF"));
}

TEST(PageEncoding, Cp949BackToUtf8ReplacesWhatIsNotCp949) {
  EXPECT_EQ("똠 a\xEF\xBF\xBD", Cp949ToUtf8Replacing(Cp949("똠 a") + "\xFF"));
}

}  // namespace
