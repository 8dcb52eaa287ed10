#include "platform/text_encoding.h"

#include <gtest/gtest.h>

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

}  // namespace
