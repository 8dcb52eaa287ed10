/*
 * Builds frame translations. OpenFrameRoot resets the units and adds a root over the whole source
 * whose translation is the frame text, while FrameChildWord and FrameChildRange describe each
 * child unit. TranslateWithTemplate drives these for a pair of segment tables: each source span
 * becomes a unit of the type its slot's options name, and the root gets a word for it at the
 * slot's bytes, plus an empty affix item when the slot asks for one. The affix texts are written
 * only after every slot has its item; then the ranges are installed, the root is translated and
 * the target table is rewritten with where each translation landed. The range, option and affix
 * arrays are static, so they are shared by every call.
 */
#include "engine/text/template_translation.h"

#include <strings.h>
#include <cstring>

#include "engine/control/engine_control.h"
#include "engine/control/sentence_driver.h"
#include "engine/units/translation_unit.h"
#include "lexicon/entries/code_letters.h"
#include "platform/dbcs.h"

namespace {

// The root's form letter index: the dictionary form.
constexpr int32_t kRootAttribute = 3;
// ORed into a slot's look-up flags by a NOCASE piece.
constexpr int32_t kNoCaseFlag = 0x02;
// ORed into the slot's option word by a DESU piece.
constexpr int32_t kDesuBit = 0x0008;

// Maps a piece's two-letter prefix to a unit type; only pieces of types marked form read a form
// letter and affix, starting at the fourth character after a third that is skipped.
struct PieceType {
  const char* prefix;
  int32_t unit_type;
  bool form;  // the fourth character is a form letter
};
constexpr PieceType kPieceTypes[] = {
    {"NP", 6, false}, {"AP", 7, true},   {"VP", 11, true},
    {"DP", 9, false}, {"SE", 12, false},
};

// The form letter and affix from |p| (the piece's fourth character) on.
void ReadSubOptions(const char* p, const char* end, TemplateOptions* out) {
  if (p >= end) return;
  // An unknown letter gives a negative index, and the form already in out stays.
  int form = VerbFormIndex(*p);
  if (form >= 0) out->form_index = form;
  ++p;
  // An affix is read only when '{' directly follows the form letter.
  if (p >= end || *p != '{') return;
  ++p;
  size_t n = 0;
  while (p < end && *p != '}') {
    // A lead byte and its trail are copied together so a CP949 character is never split; a lead
    // byte that is the last byte is copied alone.
    size_t width = dbcs::IsLeadByte(*p) && p + 1 < end ? 2 : 1;
    // Stops while there is still room for the terminator, so a long affix is cut at a character
    // boundary; an affix with no closing brace runs to the end of the piece.
    if (n + width >= sizeof out->affix) break;
    std::memcpy(out->affix + n, p, width);
    n += width;
    p += width;
  }
  out->affix[n] = '\0';
}

void ReadPiece(const char* p, const char* end, TemplateOptions* out) {
  auto n = static_cast<size_t>(end - p);
  // Keywords must fill the whole piece in any case, so "NOCASEX" is no keyword; it falls to the
  // prefix test and, matching none, changes nothing.
  if (n == 6 && strncasecmp(p, "NOCASE", 6) == 0) {
    out->lookup_flags |= kNoCaseFlag;
    return;
  }
  if (n == 4 && strncasecmp(p, "DESU", 4) == 0) {
    out->option_bits |= kDesuBit;
    return;
  }
  // Prefixes are case-sensitive and the first match wins: "VP.L{을}" sets type 11, then reads form
  // letter 'L' and affix "을".
  for (const PieceType& t : kPieceTypes) {
    if (n < 2 || std::strncmp(p, t.prefix, 2) != 0) continue;
    out->unit_type = t.unit_type;
    if (t.form && n > 3) ReadSubOptions(p + 3, end, out);
    return;
  }
}

// The output span of the root's word for the span at |start|: first and
// last offset in the filled frame; false when it has none.
bool TranslationSpan(int32_t root, int32_t start, int16_t* first, int16_t* last) {
  // As read here, spans[0] counts the source pairs and spans[1] the outputs, followed by the
  // source pairs and then the first output's position and length; with one source pair they sit at
  // spans[4] and spans[5].
  int16_t spans[22];
  if (UnitWordAt(root, 0, start, spans) < 0) return false;
  int32_t sources = spans[0];
  int32_t outputs = spans[1];
  if (outputs < 1) return false;
  // An empty output gives first and last the same offset.
  int16_t position = spans[2 + 2 * sources];
  int16_t length = spans[3 + 2 * sources];
  *first = position;
  *last = static_cast<int16_t>(length > 0 ? position + length - 1 : position);
  return true;
}

}  // namespace

Status OpenFrameRoot(const char* text, int32_t length, const char* frame,
                     int32_t lookup_flags, int32_t option_word) {
  // Discards the units of any earlier text, so the root added next starts the table afresh.
  Status s = ResetUnits(text);
  if (s < 0) return s;
  Status root = AddUnit(0, length, kUnitTypeChildrenOnly, kRootAttribute, lookup_flags,
                        option_word);
  if (root < 0) return root;
  // The root becomes the current unit, whose text the filled frame is.
  SetCurrentUnit(root);
  s = SetUnitTranslation(root, frame);
  if (s < 0) return s;
  OpenUnitAtEnd(root);
  return root;
}

// The top range: no parent (-1) and no segment (-1), owned by the root, of the children-only kind
// over every byte.
UnitRange FrameWholeRange(int32_t length, int32_t root) {
  return UnitRange{0,
                   static_cast<int16_t>(length),
                   -1,
                   static_cast<int16_t>(root),
                   static_cast<uint16_t>(kRangeWholeText),
                   kUnitTypeChildrenOnly,
                   -1,
                   0,
                   0,
                   0,
                   0,
                   static_cast<int16_t>(length),
                   0,
                   kClassWholeText,
                   kClassWholeText};
}

// The word stands for a nested unit rather than a dictionary word, so its class letters are unset
// and all its links are -1.
TranWord FrameChildWord(int32_t position, int32_t length) {
  TranWord word = {};
  word.position = static_cast<int16_t>(position);
  word.length = static_cast<int16_t>(length);
  word.class_letter = kClassLetterUnset;
  word.second_class_letter = kClassLetterUnset;
  word.source_kind = kSourceKindNestedUnit;
  word.next_word = kClassLetterUnset;
  word.head = -1;
  word.governor = -1;
  word.first_entry = -1;
  word.english = -1;
  return word;
}

UnitRange FrameChildRange(int32_t root, int32_t unit, int32_t unit_type,
                          int32_t segment) {
  // Reads the child's span from the unit table, so the unit must already be added; the range opens
  // at the unit's start and closes at its end as a segment.
  const TranUnit& u = Units().units[unit];
  return UnitRange{u.start,
                   u.length,
                   static_cast<int16_t>(root),
                   static_cast<int16_t>(unit),
                   0,
                   static_cast<int16_t>(unit_type),
                   static_cast<int16_t>(segment),
                   0,
                   0,
                   u.start,
                   0,
                   static_cast<int16_t>(u.start + u.length),
                   0,
                   kClassSegment,
                   kClassSegment};
}

void ParseTemplateOptions(const char* text, int32_t length, TemplateOptions* out) {
  *out = TemplateOptions();
  if (text == nullptr || length <= 0) return;
  const char* end = text + length;
  const char* p = text;
  while (p < end) {
    const char* slash = p;
    while (slash < end && *slash != '/') slash += dbcs::IsLeadByte(*slash) ? 2 : 1;
    // A lead byte as the last byte steps the scan one past end; the clamp keeps the piece inside
    // the slot.
    if (slash > end) slash = end;
    ReadPiece(p, slash, out);
    // Past the last piece p moves beyond end and the loop stops; an empty piece between two
    // slashes reaches ReadPiece with no bytes and changes nothing.
    p = slash + 1;
  }
}

Status TranslateWithTemplate(const char* text, const char* template_text,
                             SegmentTable* source_table, SegmentTable* target_table) {
  if (text == nullptr || template_text == nullptr || source_table == nullptr ||
      target_table == nullptr)
    return status::kBadArgument;
  // Entry i of each table belongs together, so the counts must agree.
  if (source_table->count != target_table->count) return status::kBadRecord;
  size_t text_length = strnlen(text, kTextBufferSize);
  size_t frame_length = strnlen(template_text, kTextBufferSize);
  if (text_length > static_cast<size_t>(kMaxTextLength) ||
      frame_length > static_cast<size_t>(kMaxTextLength))
    return status::kTextTooLong;
  Status s = CheckSegmentTable(*source_table, static_cast<int32_t>(text_length));
  if (s < 0) return s;
  s = CheckSegmentTable(*target_table, static_cast<int32_t>(frame_length));
  if (s < 0) return s;
  int32_t lookup_flags = GetLookUpFlags();
  int32_t option_word = GetOptionWord();

  Status root = OpenFrameRoot(text, static_cast<int32_t>(text_length), template_text,
                              lookup_flags, option_word);
  if (root < 0) return root;

  // The spans become units of their own and words of the root, and the
  // ranges of the translation (for the segment tables of GetInfo).
  static UnitRange ranges[kMaxSegmentCount + 1];
  ranges[0] = FrameWholeRange(static_cast<int32_t>(text_length), root);
  int32_t range_count = 1;
  static TemplateOptions options;
  static int16_t affix_items[kMaxSegmentCount];
  for (int32_t i = 0; i < source_table->count; ++i) {
    const SegmentEntry& span = source_table->entries[i];
    const SegmentEntry& slot = target_table->entries[i];
    // Offsets are inclusive: first 4 and last 10 give 7 bytes.
    int32_t span_length = span.last - span.first + 1;
    int32_t slot_length = slot.last - slot.first + 1;
    if (span_length <= 0) return -1;
    ParseTemplateOptions(template_text + slot.first, slot_length, &options);
    Status unit =
        AddUnit(span.first, span_length, options.unit_type, options.form_index,
                lookup_flags | options.lookup_flags, option_word | options.option_bits);
    if (unit < 0) return unit;
    // A child with the root's index would make the root its own child.
    if (unit == root) return status::kBadRange;
    TranWord word = FrameChildWord(span.first, span_length);
    OutputItem item = {slot.first, static_cast<int16_t>(slot_length), -1, kLinkNone};
    // The affix item starts right behind the slot with no bytes; its text is written in the second
    // pass.
    OutputItem affix = {static_cast<int16_t>(slot.first + slot_length), 0, -1, kLinkNone};
    bool has_affix = options.affix[0] != '\0';
    Status second = UnitAppendWord(root, word, item, has_affix ? &affix : nullptr);
    if (second < 0) return second;
    // UnitAppendWord's result is kept as the affix item's index for the second pass.
    affix_items[i] = has_affix ? static_cast<int16_t>(second) : -1;
    ranges[range_count++] = FrameChildRange(root, unit, options.unit_type, i);
  }
  // The affixes go in once every slot has its item: writing one moves the
  // items behind it, which the later slots' items must already be to follow.
  for (int32_t i = 0; i < source_table->count; ++i) {
    if (affix_items[i] < 0) continue;
    const SegmentEntry& slot = target_table->entries[i];
    // Parsed again because the shared static options now hold the last slot's pieces.
    ParseTemplateOptions(template_text + slot.first, slot.last - slot.first + 1,
                         &options);
    s = UnitSetWordText(root, affix_items[i], options.affix);
    if (s < 0) return s;
  }
  s = SetTranslationRanges(text, ranges, range_count);
  if (s < 0) return s;

  s = TranslateUnit(root, 1, text, nullptr, 0);
  if (s < 0) return s;
  // Each target entry is overwritten with the span its translation occupies in the filled frame.
  for (int32_t i = 0; i < source_table->count; ++i) {
    SegmentEntry& out = target_table->entries[i];
    if (!TranslationSpan(root, source_table->entries[i].first, &out.first, &out.last))
      return status::kBadRange;
  }
  return 0;
}
