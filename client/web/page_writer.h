// The page writer: translates one web page or text file into a translated
// HTML page.
//
// WritePageOutput reads the input in chunks of 4000 bytes through the page
// scanner, re-breaks each filled segment queue into sentences with vorn's
// splitter, has each sentence translated through the two page translation
// hooks, and writes the markup and the translations out: UTF-8, with its
// charset declared, optionally with the English text above each translated
// paragraph.  Progress goes to a callback that may stop the run, called for
// each segment and at least every kQuietChunks chunks read; a stopped page
// ends with a stop line and is kept.
//
// The output is written to a new file beside the named one and renamed onto
// it when complete, so that the named file is either the old one or a whole
// translated page, and no other file is written.

#ifndef VELL_CLIENT_WEB_PAGE_WRITER_H_
#define VELL_CLIENT_WEB_PAGE_WRITER_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/web/page_scanner.h"

namespace page_writer {

// Statuses of WritePageOutput besides 1 (written, also after a stop).
inline constexpr int32_t kNoMemory = -1000;
inline constexpr int32_t kOpenFailed = -2000;
inline constexpr int32_t kWriteFailed = -2004;
inline constexpr int32_t kNotText = -2017;

// Flags: the low byte goes to SetPageScanOptions; kDebugTrace writes a trace
// of every segment to "QrDbg.out" in the output file's folder.
inline constexpr uint32_t kScanOptionMask = 0xFF;
inline constexpr uint32_t kDebugTrace = 0x800;

inline constexpr size_t kChunkBytes = 4000;
// The progress call-back is called at least every so many chunks read (about
// 256 KB), whether or not a segment came of them.
inline constexpr int kQuietChunks = 64;
// The reader's buffer for one segment, and the translation's capacity.
inline constexpr size_t kSegmentBytes = 1024;
inline constexpr int32_t kTranslationBytes = 1024;
inline constexpr int32_t kWorkBytes = 65536;

// The line that ends a page whose translation the user stopped.
inline constexpr char kStopLineUtf8[] = "※사용자의 요청으로 번역을 중단했습니다.\n";

}  // namespace page_writer

// A sentence that the writer will ask the translate hook for: its mode, its
// text and its segment list, as the hook will be given them.
struct PageSentence {
  int32_t mode = 0;
  std::string text;
  std::array<uint8_t, 200> segments{};
};

// The two call-backs through which the page writer translates, installed by
// the program before any page is translated.  Text is CP949 ending in NUL;
// |segments| is a 200-byte segment list (client/web/inline_tags.h).
struct PageTranslateHooks {
  // Translates |text| with |mode| 1 for a heading, else 0.  *length: in the
  // capacity of |out|, out the bytes written.  |segments| in: the spans of
  // the sentence's inline tags.  0 or more, or a negative status.
  std::function<int32_t(int32_t mode, const char* text, int32_t* length, char* out,
                        uint8_t* segments)>
      translate;
  // The information of the last translation into |out| (*length in/out as
  // above) and the spans of the inline tags in the translation into
  // |segments|.  0 or more, or a negative status.
  std::function<int32_t(int32_t* length, char* out, uint8_t* segments)> fetch_positions;
  // May be empty.  The sentences of a paragraph, in the order in which the
  // writer will ask for them, given before it asks for the first: the
  // program may translate them ahead, many to one exchange with its server,
  // as long as each translate call still answers for the sentence it names.
  std::function<void(std::vector<PageSentence> sentences)> announce;
};

void SetPageTranslateHooks(PageTranslateHooks hooks);
// The hooks installed.
const PageTranslateHooks& CurrentPageTranslateHooks();

// With the bilingual flag every translated paragraph is preceded by its
// source text; the translation then stands in a FONT element of the colour
// (red in the high byte, blue in the low byte).
void SetPageBilingual(bool on, uint32_t rgb_colour);

// Percent 0-100 and the caller's data; non-zero stops the run.
using PageProgressFn = int32_t (*)(int32_t percent, void* data);

// Translates |input| into |output|.  |base_url| (may be null or empty) is
// written as the page's <BASE HREF>.  1 when the output was written, or a
// page_writer status: kNoMemory, kOpenFailed (input or output), kNotText (the
// input is empty or its first 4000 bytes are not text), kWriteFailed; on a
// failure |output| is left as it was.
int32_t WritePageOutput(const char* input, const char* output, const char* base_url,
                        const SegmentOptions& options, PageProgressFn progress,
                        void* data, uint32_t flags);

#endif  // VELL_CLIENT_WEB_PAGE_WRITER_H_
