// Seeds of the page library's fuzz targets.

#include <filesystem>
#include <string>

#include "client/fuzz/seeds.h"
#include "platform/file_bytes.h"
#include "platform/fuzz_seeds.h"
#include "platform/text_encoding.h"

namespace client_seeds {

using text_encoding::Cp949;

// An options byte (bits 0-2 the options A, B, C, bit 3 detection off, bits
// 4-7 the chunk size), then a page.
bool WritePageScannerInputs(const std::filesystem::path& folder) {
  const std::string page = VELL_SOURCE_DIR "/client/web/tests/pages/korean_english.html";
  std::string fixture;
  if (!fuzz_seeds::Check(file_bytes::Read(page, &fixture), "cannot read " + page))
    return false;
  const std::string seeds[] = {
      std::string("\x05") + fixture,
      std::string("\x37") +
          Cp949("<meta charset=euc-kr><p>한국어 <b>문장</b>. Next.</p>"),
      std::string("\xF5") +
          "<p>a &amp; b &#169; <code>x</code> <img src=y> <a name=z></a>"
          "<!-- c > d --><script>if (a<b) {}</script><pre> p </pre>",
      std::string("\x01") + "Plain text\n  indented\tline\n\nNext paragraph.\r\n",
      std::string("\x05") + "<p>" + std::string(3000, 'w') + " <font face=x>f</font></p>",
      std::string("\x0D") + "<p>\xFF\xFE\\[ \\] <\x80\xFF<a href=\"x>y\">q</a>",
  };
  return fuzz_seeds::WriteNumbered(folder, seeds);
}

// A selector byte (bits 0-2 the charset, 7 the page's own; bits 3-7 the chunk
// size), then a page.
bool WritePageEncodings(const std::filesystem::path& folder) {
  const std::string seeds[] = {
      std::string("\x07") + "<meta charset=utf-8><p>한국어 text 😀 &#65; ก</p>",
      std::string("\x0F") + Cp949("<meta charset=euc-kr><p>한국어 문장. 똠방각하.</p>"),
      std::string("\x01") + Cp949("가나다") + "\xFF\x80" + Cp949("라"),
      std::string("\x17") + std::string("\xFF\xFE<\0p\0>\0\x5C\xD5\0\xD8!\0", 15),
      std::string("\x07") + "<meta charset=iso-2022-kr>\x1B$)C\x0EGQ19>n\x0F text",
      std::string("\x00") + "a\xED\x95\xED\x95\x9C\xF4\x90\x80\x80 &#12&#;",
  };
  return fuzz_seeds::WriteNumbered(folder, seeds);
}

// fuzz_frame_links: a selector byte (bits 0-1 the page's address: http,
// https, file, none), then a page.
bool WriteFrameLinkPages(const std::filesystem::path& folder) {
  const std::string seeds[] = {
      std::string("\x00", 1) +
          "<frameset><frame src=\"left.html\"><frame src=\"file:///etc/passwd\">"
          "<frame src=\"../../x/./y.html?q#f\"></frameset>",
      std::string("\x02") +
          "<frame src=\" //h/a\"><FRAME SRC=\"data:text/html,x\">"
          "<frame src=\"javascript:x\"><frame src=\"/etc/passwd\">",
      std::string("\x01") +
          "<!-- <frame src=\"a\"> --><frame src=\"HTTP://H:80/%2e%2e/\">",
      std::string("\x03") + "<frame src=\"a.html\"><base href=\"file:///etc/\">",
      std::string("\x00", 1) +
          "<iframe src=file:///etc/passwd><img src='fi&#x6c;e:///x.png' "
          "srcset=\"a.png 1x, file:///b.png 2x\"><object data=\"data:,x\">"
          "<!-- <a title=\" --><embed src=\"&#32;javascript:x\"><!-- \" -->",
      std::string("\x01") +
          "<iframe srcdoc=\"&lt;img src=x&gt;\"><svg><set attributeName=href "
          "to=file:///x/><meta http-equiv=refresh content=\"0;url=file:///etc\">"
          "<div style=\"background:url('file:///x.png');b:url(y.png)\">",
  };
  return fuzz_seeds::WriteNumbered(folder, seeds);
}

// fuzz_news_reply: a piece size byte, a byte that says where the greeting
// ends (its value times the input's length / 256), then the server's stream.
bool WriteNewsReplies(const std::filesystem::path& folder) {
  const std::string seeds[] = {
      std::string("\x05\x20") + "200 ready\r\n220 0 <a@b>\r\nA\r\n..B\r\n.\r\n",
      std::string("\x01\x40") + "200 r\r\n" + "220 x\r\n.\r\n",
      std::string("\x00\x10", 2) + "201 no posting\r\n430 gone\r\n",
      std::string("\x03\x80") + std::string(300, 'g') + "\r\n220 x\r\n\r\n.\r\n",
  };
  return fuzz_seeds::WriteNumbered(folder, seeds);
}

}  // namespace client_seeds
