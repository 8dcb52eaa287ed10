#include "engine/text/table_rows.h"

#include <cstring>

#include "engine/control/sentence_driver.h"
#include "engine/text/segment_table.h"
#include "engine/text/template_translation.h"
#include "engine/units/translation_unit.h"
#include "lexicon/entries/code_letters.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"

namespace {

// The box-drawing characters of CP949: lead byte 0xA6, trail 0xA1 to 0xE4.
constexpr unsigned char kBoxLead = 0xA6;
constexpr unsigned char kBoxFirst = 0xA1;
constexpr unsigned char kBoxLast = 0xE4;
// The vertical bars among them: light and heavy.
constexpr unsigned char kLightBar = 0xA2;
constexpr unsigned char kHeavyBar = 0xAD;

// The root's form letter index: the dictionary form.
constexpr int32_t kRootAttribute = 3;
// A cell is read as a noun phrase first, as a heading or a value is ("Name":
// 이름, not the order 지명하라); a clause in a cell still reads as one.
constexpr int32_t kUnitTypeNounPhrase = 6;

bool IsBoxCharacter(const char* p, const char* end) {
  if (end - p < 2 || static_cast<unsigned char>(p[0]) != kBoxLead) return false;
  auto trail = static_cast<unsigned char>(p[1]);
  return trail >= kBoxFirst && trail <= kBoxLast;
}

bool IsBoxBar(const char* p, const char* end) {
  if (!IsBoxCharacter(p, end)) return false;
  auto trail = static_cast<unsigned char>(p[1]);
  return trail == kLightBar || trail == kHeavyBar;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int32_t CharacterLength(const char* p, const char* end) {
  return dbcs::IsLeadByte(*p) && end - p >= 2 ? 2 : 1;
}

struct Bar {
  int32_t at;
  int32_t length;
};

}  // namespace

int32_t TableRowCells(const char* text, int32_t length, TableCell* cells, int32_t room) {
  if (text == nullptr || cells == nullptr || length <= 0) return 0;
  const char* end = text + length;
  // The bars: those of the box-drawing characters, else "|" when the row
  // opens and ends with one.
  Bar bars[kMaxTableCells + 2];
  int32_t bar_count = 0;
  bool letters = false;
  bool box = false;
  for (const char* p = text; p < end;) {
    int32_t n = CharacterLength(p, end);
    if (IsBoxBar(p, end)) box = true;
    p += n;
  }
  int32_t first = 0;
  int32_t last = length - 1;
  while (first < length && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last])) --last;
  if (first > last) return 0;
  if (!box && (text[first] != '|' || text[last] != '|')) return 0;
  for (const char* p = text; p < end;) {
    int32_t n = CharacterLength(p, end);
    bool bar = box ? IsBoxBar(p, end) : *p == '|';
    if (bar) {
      if (bar_count == kMaxTableCells + 2) return 0;
      bars[bar_count++] = {static_cast<int32_t>(p - text), n};
    } else if (ascii::IsLetter(*p)) {
      letters = true;
    }
    p += n;
  }
  if (!letters || (!box && bar_count < 3)) return 0;
  // The cells: before the first bar, between each two, after the last; those
  // outside the bars only when they hold text.
  int32_t count = 0;
  for (int32_t i = 0; i <= bar_count; ++i) {
    int32_t from = i == 0 ? 0 : bars[i - 1].at + bars[i - 1].length;
    int32_t to = i == bar_count ? length : bars[i].at;
    int32_t start = from;
    while (start < to && IsBlank(text[start])) ++start;
    int32_t stop = to;
    while (stop > start && IsBlank(text[stop - 1])) --stop;
    bool outside = i == 0 || i == bar_count;
    if (outside && stop == start) continue;
    if (stop == start) start = stop = from;  // a cell of blanks: all of it is room
    if (count == room || count == kMaxTableCells) return 0;
    cells[count++] = {static_cast<int16_t>(start), static_cast<int16_t>(stop - start),
                      static_cast<int16_t>((i == bar_count ? stop : to) - start)};
  }
  return count;
}

bool IsTableRuling(const char* text, int32_t length) {
  if (text == nullptr || length <= 0) return false;
  const char* end = text + length;
  bool box = false, joint = false, marks = false;
  int32_t run = 0, longest = 0;
  for (const char* p = text; p < end;) {
    if (IsBoxCharacter(p, end)) {
      box = true;
      p += 2;
      continue;
    }
    char c = *p++;
    if (c == '-' || c == '=') {
      longest = ++run > longest ? run : longest;
      marks = true;
      continue;
    }
    run = 0;
    if (c == '+' || c == '|' || c == ':') {
      joint = true;
    } else if (!IsBlank(c)) {
      return false;
    }
  }
  if (box) return true;
  return marks && joint && longest >= 3;
}

Status TranslateTableRow(const char* text, int32_t lookup_flags, int32_t option_word) {
  if (text == nullptr) return status::kBadArgument;
  size_t text_length = strnlen(text, kTextBufferSize);
  if (text_length > static_cast<size_t>(kMaxTextLength)) return status::kTextTooLong;
  const auto length = static_cast<int32_t>(text_length);
  static TableCell cells[kMaxTableCells];
  int32_t count = TableRowCells(text, length, cells, kMaxTableCells);
  if (count == 0) return status::kBadArgument;

  // The row is the frame; each cell's text and the blanks behind it, up to
  // its bar, are the slot of its translation.
  Status root = OpenFrameRoot(text, length, text, lookup_flags, option_word);
  if (root < 0) return root;

  static UnitRange ranges[kMaxTableCells + 1];
  ranges[0] = FrameWholeRange(length, root);
  int32_t range_count = 1;
  static int16_t units[kMaxTableCells];
  for (int32_t i = 0; i < count; ++i) {
    units[i] = -1;
    const TableCell& cell = cells[i];
    if (cell.length == 0) continue;
    Status unit = AddUnit(cell.start, cell.length, kUnitTypeNounPhrase, kRootAttribute,
                          lookup_flags, option_word);
    if (unit < 0) return unit;
    if (unit == root) return status::kBadRange;
    units[i] = static_cast<int16_t>(unit);
    // A cell is a whole text: its final punctuation is its own.
    Units().units[unit].flags |= kUnitKeepPunctuation;
    TranWord word = FrameChildWord(cell.start, cell.length);
    OutputItem item = {cell.start, cell.room, -1, kLinkNone};
    Status appended = UnitAppendWord(root, word, item, nullptr);
    if (appended < 0) return appended;
    ranges[range_count++] = FrameChildRange(root, unit, kUnitTypeNounPhrase, -1);
  }
  Status s = SetTranslationRanges(text, ranges, range_count);
  if (s < 0) return s;
  Status result = TranslateUnit(root, 1, text, nullptr, 0);
  if (result < 0) return result;

  // Each translation padded to its cell's room, but for a last cell with no
  // bar behind it.
  int32_t trimmed = length;
  while (trimmed > 0 && IsBlank(text[trimmed - 1])) --trimmed;
  static char padded[kTextBufferSize];
  for (int32_t i = 0; i < count; ++i) {
    if (units[i] < 0) continue;
    const TableCell& cell = cells[i];
    if (cell.start + cell.room >= trimmed) continue;
    const char* korean = Units().output[units[i]];
    int32_t n = static_cast<int32_t>(strnlen(korean, kMaxTextLength));
    int32_t blanks = cell.room - n;
    if (blanks < 1) blanks = cell.room > cell.length ? 1 : 0;
    if (n + blanks > kMaxTextLength) continue;
    std::memcpy(padded, korean, static_cast<size_t>(n));
    std::memset(padded + n, ' ', static_cast<size_t>(blanks));
    padded[n + blanks] = '\0';
    int16_t spans[22];
    Status item = UnitWordAt(root, 0, cell.start, spans);
    if (item < 0) return item;
    s = UnitSetWordText(root, item, padded);
    if (s < 0) return s;
  }
  return result;
}
