/*
 * Checks how MIME mail becomes plain text, from the headers up. ParseContentType reads a header
 * block into MimeHeaders flags, a boundary and a charset. ConvertEnrichedText,
 * DecodeQuotedPrintable and DecodeBase64 turn a part's body into text. MimeMessageToText puts
 * these together for a whole message, and ParseMimeMessage does the same from one file to another.
 * Each table case streams its input after the assertion, so a failure names the case.
 */
#include "client/web/mime_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/tests/test_files.h"

namespace {

// Header names, type values and encodings match in any case, and a blank before the colon still
// counts. The charset comes out lower-cased, a folded line continues the header, and a later
// boundary parameter replaces an earlier one. A comment in parentheses after the type is ignored.
// A block with no Content-Type reads as text.
TEST(MimeText, HeadersOfTheBodyAndItsParts) {
  struct Case {
    const char* headers;
    bool multipart, is_text, enriched, qp, base64;
    const char* boundary;
    const char* charset;
  } cases[] = {
      {"Subject: x\n", false, true, false, false, false, "", ""},
      {"content-type: TEXT/Enriched; charset=\"EUC-KR\"\n", false, true, true, false,
       false, "", "euc-kr"},
      {"Content-Type: multipart/mixed;\n\tboundary=\"=_b 1\"; charset=x; boundary=b2\n",
       true, false, false, false, false, "b2", "x"},
      {"Content-Type: image/png (a picture)\nContent-Transfer-Encoding: base64\n", false,
       false, false, false, true, "", ""},
      {"Content-Transfer-Encoding : Quoted-Printable\n", false, true, false, true, false,
       "", ""},
  };
  for (const Case& c : cases) {
    MimeHeaders h = ParseContentType(c.headers);
    EXPECT_EQ(c.multipart, h.multipart) << c.headers;
    EXPECT_EQ(c.is_text, h.is_text) << c.headers;
    EXPECT_EQ(c.enriched, h.enriched) << c.headers;
    EXPECT_EQ(c.qp, h.quoted_printable) << c.headers;
    EXPECT_EQ(c.base64, h.base64) << c.headers;
    EXPECT_EQ(c.boundary, h.boundary) << c.headers;
    EXPECT_EQ(c.charset, h.charset) << c.headers;
  }
}

// One newline becomes a blank, and a run of n newlines gives n-1 line breaks. Tags are dropped and
// "<<" gives a literal "<". Inside nofill, line breaks are kept. Whatever a param holds is
// dropped, and an unclosed tag swallows the rest of the input.
TEST(MimeText, EnrichedText) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"one\ntwo", "one two"},
      {"one\n\ntwo", "one\ntwo"},
      {"one\n\n\ntwo", "one\n\ntwo"},
      {"<bold>Hi</bold> a <<b>", "Hi a <b>"},
      {"<nofill>a\nb</nofill>\nc", "a\nb c"},
      {"x<param>red</param>y<color><param>blue</param>z</color>", "xyz"},
      {"<unclosed", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, ConvertEnrichedText(c.in)) << c.in;
}

// A soft line break ("=" before CRLF) is removed, so the split word is rejoined. An "=" not
// followed by two hex digits is kept as it stands, and a lone "=" at the end is dropped. Base64
// skips line breaks, and input with no base64 characters gives an empty string.
TEST(MimeText, TransferEncodings) {
  EXPECT_EQ("caf\xc3\xa9 and a long line",
            DecodeQuotedPrintable("caf=C3=A9 and a lo=\r\nng line"));
  EXPECT_EQ("a=zz b", DecodeQuotedPrintable("a=zz b"));
  EXPECT_EQ("trail", DecodeQuotedPrintable("trail="));
  EXPECT_EQ("Hello, world!", DecodeBase64("SGVsbG8s\r\nIHdvcmxkIQ=="));
  EXPECT_EQ("", DecodeBase64("!!"));
}

// The preamble, the image part and the epilogue are all left out. The quoted-printable part is
// decoded and its soft break rejoined. The enriched part is converted, so its inner CRLF becomes a
// blank. The last part is base64-decoded and read in its declared charset.
TEST(MimeText, MultipartKeepsTheTextPartsDecoded) {
  const char message[] =
      "From: a@b.test\r\n"
      "Subject: test\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"XyZ\"\r\n"
      "\r\n"
      "This is a preamble.\r\n"
      "--XyZ\r\n"
      "Content-Type: text/plain; charset=utf-8\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n"
      "\r\n"
      "The caf=C3=A9 is open to=\r\n"
      "day.\r\n"
      "--XyZ\r\n"
      "Content-Type: image/png\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "iVBORw0KGgo=\r\n"
      "--XyZ\r\n"
      "Content-Type: text/enriched\r\n"
      "\r\n"
      "<bold>Second</bold>\r\n"
      "part.\r\n"
      "--XyZ\r\n"
      "Content-Type: text/plain; charset=euc-kr\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "x9GxuQ==\r\n"
      "--XyZ--\r\n"
      "An epilogue.\r\n";
  EXPECT_EQ(
      "The caf\xc3\xa9 is open today.\n"
      "Second part. \n"
      "\xed\x95\x9c\xea\xb5\xad",
      MimeMessageToText(message));
}

// A message without MIME headers keeps its body, with CRLF turned into LF. ParseMimeMessage writes
// the same text to a file and returns true. On an unreadable input it returns false and creates no
// output file.
TEST(MimeText, PlainMessageAndFiles) {
  EXPECT_EQ("Body line.\nSecond.\n",
            MimeMessageToText("Subject: s\r\n\r\nBody line.\r\nSecond.\r\n"));
  test_files::ScratchFolder folder("mime");
  test_files::WriteFile(folder.Path("in.txt"), "Subject: s\n\nHi.\n");
  ASSERT_TRUE(ParseMimeMessage(folder.Path("in.txt"), folder.Path("out.txt")));
  EXPECT_EQ("Hi.\n", test_files::ReadFile(folder.Path("out.txt")));
  EXPECT_FALSE(ParseMimeMessage(folder.Path("missing.txt"), folder.Path("none.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("none.txt")));
}

}  // namespace
