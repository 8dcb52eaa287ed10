// The pagination of a printed document, with no widget and no printer: the
// document's sentences are fitted line by line into a text column and cut
// into pages of a fixed number of lines.
//
// Three forms: the English side only (kModeEnglish), the Korean side only
// (kModeKorean), or both side by side, each in half the width, with the
// sentence number in front (kModeBoth).  In the one-side forms the unit laid
// out is a paragraph line (the sentences that the text loader read as one
// paragraph, joined); in the two-side form it is one sentence, and an empty
// line separates two sentences.
//
// Text is CP949.  The caller measures: a PrintMeasure gives the printed width
// of one character (one byte, or a lead byte and its trail byte) in the same
// units as the column width.  Every count and offset below is in bytes of a
// side's text.
//
// A page records where it begins (the sentence and the byte offsets reached
// in both texts) and its lines; a line records the sentence that begins on
// it (a positive number), -1 for a further line of the sentence above, or 0
// for an empty line, and how many bytes of each text it carries.

#ifndef VELL_CLIENT_APP_PRINT_PRINT_LAYOUT_H_
#define VELL_CLIENT_APP_PRINT_PRINT_LAYOUT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace print_layout {

enum PrintMode : int { kModeEnglish = 0, kModeKorean = 1, kModeBoth = 2 };

// A line's bits in the one-side forms (text_forms' layout word): the line
// ends with a heading (one empty line before it) or is a list item (indented).
inline constexpr uint16_t kLayoutHeading = 0x20;
inline constexpr uint16_t kLayoutBlankBefore = 0x30;
inline constexpr uint16_t kLayoutListItem = 0x40;

// Message ids of a print that cannot go on.
inline constexpr int32_t kBadPrinterSetup = 40700;
inline constexpr int32_t kNoMemory = 40701;

// The smallest text area, in printer units, that anything is printed in.
inline constexpr int kSmallestArea = 40;

struct LineRecord {
  int32_t sentence = 0;  // > 0 begins here, -1 continues, 0 empty
  int32_t english = 0;   // bytes of the English text on this line
  int32_t korean = 0;    // bytes of the Korean text on this line
  bool operator==(const LineRecord&) const = default;
};

struct PageEntry {
  int32_t sentence = 0;       // the unit the page begins in
  int32_t englishOffset = 0;  // where in its English text
  int32_t koreanOffset = 0;   // where in its Korean text
  std::vector<LineRecord> lines;
};

// One unit of the document as it is laid out.
struct PrintUnit {
  std::string english;
  std::string korean;
  uint16_t layout = 0;  // kLayout* bits (one-side forms only)
  uint32_t last = 0;    // the last sentence the unit covers
};

// Where the units come from.  Fetch fills |unit| with the unit that begins
// at sentence |first| (never past |last|); false when it cannot be had.
class PrintSource {
 public:
  virtual ~PrintSource() = default;
  virtual bool Fetch(int mode, uint32_t first, uint32_t last, PrintUnit* unit) = 0;
};

using PrintMeasure = std::function<int(std::string_view character)>;

// The bytes of |text| that go on one line of |width|: a line break (CR, LF
// or CR LF) ends the line and is counted; a character that would make the
// width reach |width| goes to the next line; a line cut inside a word (a run
// of single-byte characters other than the blank) ends before the word when
// the whole word fits a line.  At least one character is taken, so that a
// character wider than the column cannot stop the layout.
int FitLine(std::string_view text, int width, const PrintMeasure& measure);

struct Pagination {
  int mode = kModeBoth;
  uint32_t firstSentence = 1;
  uint32_t lastSentence = 1;
  int linesPerPage = 0;
  std::vector<PageEntry> pages;
};

// Lays out sentences |first| to |last| in a text column |columnWidth| wide
// (the whole text area; halved in the two-side form) on pages of
// |linesPerPage| lines; |indent| is the width of four blanks.  0, or
// kNoMemory when a unit cannot be had (the pagination is then empty).
int Paginate(PrintSource& source, int mode, uint32_t first, uint32_t last,
             int columnWidth, int linesPerPage, int indent, const PrintMeasure& measure,
             Pagination* out);

// The text of a line after its break is left out: |text| without a CR, LF or
// CR LF at its end.
std::string_view WithoutLineBreak(std::string_view text);

}  // namespace print_layout

#endif  // VELL_CLIENT_APP_PRINT_PRINT_LAYOUT_H_
