#include "client/app/print/print_layout.h"

#include <algorithm>

#include "platform/dbcs.h"

namespace print_layout {

namespace {

size_t CharBytes(std::string_view text, size_t at) {
  return (dbcs::IsLeadByte(text[at]) && at + 1 < text.size()) ? 2 : 1;
}

// A character of a word: a single byte other than the blank and the line
// breaks.  |at| is the start of a character.
bool IsWordChar(std::string_view text, size_t at) {
  const char c = text[at];
  return c != ' ' && c != '\r' && c != '\n' && CharBytes(text, at) == 1;
}

}  // namespace

int FitLine(std::string_view text, int width, const PrintMeasure& measure) {
  int used = 0;
  size_t i = 0;
  size_t wordStart = 0;  // where the run of word characters before i begins
  bool inWord = false;
  while (i < text.size()) {
    if (text[i] == '\n') return static_cast<int>(i + 1);
    if (text[i] == '\r')
      return static_cast<int>(i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1);
    const size_t bytes = CharBytes(text, i);
    const int w = measure(text.substr(i, bytes));
    if (used + w >= width) break;
    const bool word = IsWordChar(text, i);
    if (word && !inWord) wordStart = i;
    inWord = word;
    used += w;
    i += bytes;
  }
  if (i >= text.size()) return static_cast<int>(text.size());
  // Nothing fits: one character all the same, so that the layout moves on.
  if (i == 0) return static_cast<int>(CharBytes(text, 0));
  if (!inWord || !IsWordChar(text, i) || wordStart == 0) return static_cast<int>(i);
  // Cut inside a word: the word goes whole to the next line when it fits one.
  int word = 0;
  for (size_t j = wordStart; j < text.size() && IsWordChar(text, j); ++j)
    word += measure(text.substr(j, 1));
  return word < width ? static_cast<int>(wordStart) : static_cast<int>(i);
}

std::string_view WithoutLineBreak(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

int Paginate(PrintSource& source, int mode, uint32_t first, uint32_t last,
             int columnWidth, int linesPerPage, int indent, const PrintMeasure& measure,
             Pagination* out) {
  out->mode = mode;
  out->firstSentence = first;
  out->lastSentence = last;
  out->linesPerPage = linesPerPage;
  out->pages.clear();
  if (linesPerPage < 1 || columnWidth < 1) return kBadPrinterSetup;
  const int column = mode == kModeBoth ? columnWidth / 2 : columnWidth;
  out->pages.push_back(PageEntry{static_cast<int32_t>(first), 0, 0, {}});
  const auto full = static_cast<size_t>(linesPerPage);

  uint32_t n = first;
  while (n <= last) {
    PrintUnit unit;
    if (!source.Fetch(mode, n, last, &unit)) {
      out->pages.clear();
      return kNoMemory;
    }
    const uint32_t next = (mode == kModeBoth ? n : std::max(unit.last, n)) + 1;
    // Adds a line; a full page opens the next one where the layout stands.
    bool brokeAtEnd = false;
    auto addLine = [&](LineRecord line, size_t e, size_t k, bool done) {
      out->pages.back().lines.push_back(line);
      if (out->pages.back().lines.size() < full) return;
      if (done) {
        out->pages.push_back(PageEntry{static_cast<int32_t>(next), 0, 0, {}});
        brokeAtEnd = true;
      } else {
        out->pages.push_back(PageEntry{static_cast<int32_t>(n),
                                       static_cast<int32_t>(e),
                                       static_cast<int32_t>(k),
                                       {}});
      }
    };

    int width = column;
    if (mode != kModeBoth) {
      if ((unit.layout & kLayoutBlankBefore) != 0 &&
          out->pages.back().lines.size() + 1 < full)
        out->pages.back().lines.push_back(LineRecord{static_cast<int32_t>(n), 0, 0});
      if ((unit.layout & kLayoutListItem) != 0 && width > 3 * indent) width -= indent;
    }
    const std::string_view english = unit.english;
    const std::string_view korean = unit.korean;
    size_t e = 0;
    size_t k = 0;
    bool firstLine = true;
    for (;;) {
      if (e >= english.size() && k >= korean.size()) {
        // Both sides are out: in the two-side form that line stays empty and
        // parts this sentence from the next, unless a page has just begun.
        if (mode == kModeBoth && !brokeAtEnd)
          addLine(LineRecord{firstLine ? static_cast<int32_t>(n) : 0, 0, 0}, e, k, true);
        break;
      }
      const int ne = e < english.size() ? FitLine(english.substr(e), width, measure) : 0;
      const int nk = k < korean.size() ? FitLine(korean.substr(k), width, measure) : 0;
      e += static_cast<size_t>(ne);
      k += static_cast<size_t>(nk);
      addLine(LineRecord{firstLine ? static_cast<int32_t>(n) : -1, ne, nk}, e, k,
              e >= english.size() && k >= korean.size());
      firstLine = false;
    }
    n = next;
  }
  if (out->pages.size() > 1 && out->pages.back().lines.empty()) out->pages.pop_back();
  return 0;
}

}  // namespace print_layout
