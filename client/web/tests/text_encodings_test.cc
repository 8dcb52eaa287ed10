#include "client/web/text_encodings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/web/page_scanner.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

TEST(TextEncodings, DetectsUtf8Cp949AndEucKr) {
  std::string utf8 = "한국어 text";
  EXPECT_EQ(encoding_mark::kUtf8, DetectEncoding(utf8.data(), utf8.size()));
  std::string euc_kr = Cp949("한국어 문장 text");
  EXPECT_EQ(encoding_mark::kEucKr, DetectEncoding(euc_kr.data(), euc_kr.size()));
  // 똠 and 똑똑 lie in CP949's extension, outside the EUC-KR rows.
  std::string cp949 = Cp949("똠똠똠 가");
  EXPECT_EQ(encoding_mark::kCp949, DetectEncoding(cp949.data(), cp949.size()));
  EXPECT_EQ(encoding_mark::kNone, DetectEncoding("plain ascii", 11));
  // A UTF-8 sequence cut by the end of the bytes is still UTF-8.
  std::string cut = "가나";
  EXPECT_EQ(encoding_mark::kUtf8, DetectEncoding(cut.data(), cut.size() - 1));
}

TEST(TextEncodings, CharsetDeclarations) {
  EXPECT_EQ("euc-kr", CharsetFromContentType("text/html; Charset=\"EUC-KR\""));
  EXPECT_EQ("", CharsetFromContentType("text/html"));
  EXPECT_EQ("utf-8", CharsetFromMeta("<head><META charset='UTF-8'>"));
  EXPECT_EQ("ks_c_5601-1987",
            CharsetFromMeta("<meta name=x><meta http-equiv=\"Content-Type\" "
                            "content=\"text/html; charset=ks_c_5601-1987\">"));
  EXPECT_EQ("", CharsetFromMeta("<p>charset=utf-8</p>"));
  size_t bom = 0;
  EXPECT_EQ("utf-8", CharsetFromBom("\xEF\xBB\xBFx", &bom));
  EXPECT_EQ(3u, bom);
  EXPECT_EQ("", CharsetFromBom("x", &bom));
  EXPECT_EQ(0u, bom);
}

TEST(TextEncodings, MarksOfCharsetNames) {
  EXPECT_EQ(encoding_mark::kUtf8, MarkOfCharset("UTF-8"));
  EXPECT_EQ(encoding_mark::kEucKr, MarkOfCharset("ks_c_5601-1987"));
  EXPECT_EQ(encoding_mark::kCp949, MarkOfCharset("windows-949"));
  EXPECT_EQ(encoding_mark::kOther, MarkOfCharset("iso-8859-1"));
  EXPECT_EQ(encoding_mark::kNone, MarkOfCharset("no-such-charset"));
  EXPECT_EQ(encoding_mark::kNone, MarkOfCharset(""));
}

TEST(TextEncodings, PageCharsetPrecedence) {
  std::string euc_meta = "<meta charset=euc-kr><p>" + Cp949("한국어") + "</p>";
  // The HTTP header decides first, then the page's declaration, then the bytes.
  EXPECT_EQ("utf-8", DecidePageCharset("utf-8", euc_meta).name);
  EXPECT_EQ("cp949", DecidePageCharset("", euc_meta).name);
  EXPECT_EQ("iso-8859-1", DecidePageCharset("", "<meta charset=ISO-8859-1>").name);
  // An unknown declaration is passed over.
  EXPECT_EQ(encoding_mark::kEucKr,
            DecidePageCharset("bogus", "<p>" + Cp949("한국어 문장") + "</p>").mark);
  EXPECT_EQ(encoding_mark::kUtf8, DecidePageCharset("", "<p>plain</p>").mark);
  PageCharset bom = DecidePageCharset("", "\xEF\xBB\xBF<p>x</p>");
  EXPECT_EQ(encoding_mark::kUtf8, bom.mark);
  EXPECT_EQ(3u, bom.bom_length);
}

// The full-width forms are CP949's: the ideographic space and 0xA3A1-0xA3FE,
// except the Won sign (0xA3DC) and the full-width macron (0xA3FE), which are
// no forms of ASCII.
TEST(TextEncodings, FullWidthAsciiInCp949) {
  EXPECT_EQ(' ', FullWidthToAscii(0xA1, 0xA1));
  EXPECT_EQ('!', FullWidthToAscii(0xA3, 0xA1));
  EXPECT_EQ('A', FullWidthToAscii(0xA3, 0xC1));
  EXPECT_EQ('}', FullWidthToAscii(0xA3, 0xFD));
  EXPECT_EQ(0, FullWidthToAscii(0xA3, 0xDC));
  EXPECT_EQ(0, FullWidthToAscii(0xA3, 0xFE));
  EXPECT_EQ(0, FullWidthToAscii(0xB0, 0xA1));  // a Hangul syllable stays
  char pair[2];
  ASSERT_TRUE(ToFullWidth('z', pair));
  EXPECT_EQ(Cp949("ｚ"), std::string(pair, 2));
  EXPECT_FALSE(ToFullWidth('\\', pair));
  EXPECT_FALSE(ToFullWidth('\n', pair));
}

// The default marks of the segment options are the CP949 forms of the
// design's characters; those without a CP949 form are left out.
TEST(TextEncodings, SegmentOptionMarksAreCp949) {
  SegmentOptions options;
  InitSegmentOptions(&options);
  EXPECT_EQ(Cp949("。！？．；："), std::string(options.sentence_end_marks));
  EXPECT_EQ(Cp949("＊＠＃＋＝☆★○●◎◇◆□■※"), std::string(options.symbol_marks));
}

}  // namespace
