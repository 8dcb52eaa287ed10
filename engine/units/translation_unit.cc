/*
 * Keeps the translation units of one text in the process-wide g_table, and runs, edits and reads
 * them. AddUnit places each range under the deepest unit that contains it. TranslateUnit walks
 * that tree children first, handing each unit's SentenceResult view to the sentence driver, or,
 * for a children-only unit, copying its children's outputs into its words. Each unit's words,
 * items, case slots and bytes form one slice of the shared arrays, found by its first_* fields,
 * and the header totals count the used prefix. An operation that can grow a result first opens the
 * unit at the end (OpenUnitAtEnd or MoveUnitDataToEnd) and then counts the new slice in through
 * TakeBackView with add_totals; other edits work in place.
 */
#include "engine/units/translation_unit.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/control/sentence_driver.h"
#include "engine/generation/word_text.h"
#include "engine/units/candidate_store.h"
#include "engine/units/edited_word_cache.h"
#include "engine/units/nested_units.h"
#include "engine/units/word_spans.h"
#include "engine/words/pos_choices.h"
#include "engine/words/word_edit.h"
#include "engine/words/word_info.h"
#include "lexicon/base/char_class.h"

namespace {

// The one table that every function here shares; ResetUnits empties it for a new text.
UnitTable g_table;
// Set through SetCurrentUnit; GetSourceAndOutput reads this unit's full text.
int32_t g_current_unit = -1;
int32_t g_under_translation = -1;
// The unit whose slices lie at the end of the arrays and may grow. BuildUnitView gives spare
// capacity only to this unit, and UnitAppendWord refuses any other.
int32_t g_open_unit = -1;

// Scratch copies of one unit's slices while it moves to the end.
struct SliceScratch {
  TranWord words[kWordCapacity];
  OutputItem items[kItemCapacity];
  CaseSlot entries[kEntryCapacity];
  uint8_t bytes[kByteAreaCapacity];
};
// Static because the four arrays are too large for the stack; MoveUnitDataToEnd fills it and is
// done with it before returning.
SliceScratch g_scratch;

// Backs the output pointer that GetSourceAndOutput hands out, so each call overwrites the text
// that the previous call returned.
char g_full_text[kTextBufferSize];

bool IsWhite(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool ValidUnit(int32_t unit) { return unit >= 0 && unit < g_table.header.unit_count; }

bool InUse(int32_t unit) {
  return ValidUnit(unit) && (g_table.units[unit].flags & kUnitInUse) != 0;
}

bool HasResult(int32_t unit) {
  return InUse(unit) && (g_table.units[unit].flags & kUnitHasResult) != 0;
}

// The strnlen bound keeps the length within kMaxTextLength even when no terminator comes before
// it.
int32_t SourceLength() {
  return static_cast<int32_t>(strnlen(g_table.source, kMaxTextLength));
}

// Copies |text| into a kTextBufferSize buffer; its length, or
// status::kTextTooLong (the buffer is then emptied).
Status CopyText(char* buffer, const char* text) {
  // A null text counts as empty, so it gives length 0.
  if (text == nullptr) text = "";
  size_t n = strnlen(text, kTextBufferSize);
  if (n > static_cast<size_t>(kMaxTextLength)) {
    buffer[0] = '\0';
    return status::kTextTooLong;
  }
  // n + 1 copies the terminator along with the text; the length returned doubles as the success
  // status.
  std::memcpy(buffer, text, n + 1);
  return static_cast<Status>(n);
}

// Copies one part of a unit's text into |out|; -4000 when the part and its
// terminator do not fit.
Status AppendPart(const char* part, char** out, int32_t* room) {
  // room counts the bytes left in the whole buffer, one of them for the terminator. Each part
  // writes a terminator that the next part overwrites. Example: with size 10, "ab" leaves room 8,
  // then "cde" needs 4 bytes and leaves room 5.
  int32_t n = static_cast<int32_t>(strnlen(part, kMaxTextLength));
  if (n + 1 > *room) return status::kTextTooLong;
  std::memcpy(*out, part, n);
  (*out)[n] = '\0';
  *out += n;
  *room -= n;
  return 0;
}

// Adds the view's counts to the totals and takes its header back.
void TakeBackView(int32_t unit, const SentenceResult& view, bool add_totals) {
  TranUnit& u = g_table.units[unit];
  // Only the header is copied back, because the view's arrays already point into the table and the
  // edits landed there.
  u.result = view.header;
  u.flags |= kUnitHasOutput | kUnitHasResult;
  // Without add_totals the slices stayed in place and already count in the totals. With it, they
  // were opened at the end, past the totals, and join the used prefix only here.
  if (!add_totals) return;
  g_table.header.word_total += view.header.word_count;
  g_table.header.item_total += view.header.item_count;
  g_table.header.entry_total += view.header.entry_count;
  g_table.header.byte_total += view.header.byte_count;
}

// Runs |read| over the view of a unit that has a result.
template <class Read>
Status ReadUnitView(int32_t unit, Read read) {
  if (!HasResult(unit)) return status::kBadArgument;
  UnitView view;
  if (BuildUnitView(unit, &view) < 0) return status::kBadArgument;
  return read(&view.result);
}

// Runs |edit| over the view of a unit that has a result and takes the view
// back, its counts into the totals with |add_totals| (after the unit's data
// was moved to the end of the table).
template <class Edit>
Status EditUnitView(int32_t unit, bool add_totals, Edit edit) {
  if (!HasResult(unit)) return status::kBadArgument;
  UnitView view;
  if (BuildUnitView(unit, &view) < 0) return status::kBadArgument;
  Status s = edit(&view.result);
  // Taken back even when the edit failed, so whatever the edit already changed shows in the unit's
  // counts.
  TakeBackView(unit, view.result, add_totals);
  return s;
}

// Cuts the text of a range mark out of the source; empty for a mark without
// a frame class or with a negative length.
void MarkText(const char* source, int32_t position, int32_t length, int16_t mark_class,
              char* out) {
  out[0] = '\0';
  // Example: a mark at position 4 with length 2 gives source bytes 4 and 5; a mark that runs past
  // the end of the source gives an empty text.
  if ((mark_class & kClassFrameBits) == 0 || length <= 0 || position < 0) return;
  int32_t text_length = static_cast<int32_t>(strnlen(source, kMaxTextLength));
  if (position + length > text_length) return;
  std::memcpy(out, source + position, length);
  out[length] = '\0';
}

// Gives the marks of the ranges attached to |unit| (without a unit of their
// own) to the items at their starts as leading and trailing texts.
Status ApplyRangeAffixes(int32_t unit, const char* source, const UnitRange* ranges,
                         int32_t range_count) {
  for (int32_t i = 0; i < range_count; ++i) {
    const UnitRange& r = ranges[i];
    // Only ranges directly under this unit that have no unit of their own are handled here.
    if (r.parent_unit != unit || r.own_unit >= 0) continue;
    char leading[kTextBufferSize];
    char trailing[kTextBufferSize];
    MarkText(source, r.open_position, r.open_length, r.open_class, leading);
    MarkText(source, r.close_position, r.close_length, r.close_class, trailing);
    // Ranges whose two marks both give empty texts are skipped before any result is required of
    // the unit.
    if (leading[0] == '\0' && trailing[0] == '\0') continue;
    if (!HasResult(unit)) return status::kBadArgument;
    int16_t spans[22];
    // The range start is made relative to the unit, and selector 0 looks it up in source
    // coordinates.
    Status item = UnitWordAt(unit, 0, r.start - g_table.units[unit].start, spans);
    if (item < 0) return item;
    UnitView view;
    if (BuildUnitView(unit, &view) < 0) return status::kBadArgument;
    Status s = SetAffixTexts(&view.result, item, leading, trailing);
    if (s < 0) return s;
    // The affixes are set in place, so the totals stay unchanged.
    TakeBackView(unit, view.result, false);
  }
  return 0;
}

// Cuts final punctuation that generation gave its own item off a nested unit,
// remembering its length in the unit's flags.
Status CutFinalPunctuation(int32_t unit) {
  TranUnit& u = g_table.units[unit];
  // Unit 0, a unit flagged to keep its punctuation and an empty unit are left as they are.
  if (unit == 0 || (u.flags & kUnitKeepPunctuation) != 0 || u.length <= 0) return 0;
  char last = g_table.source[u.start + u.length - 1];
  if ((CharClass(last) & kClassSentenceMark) == 0) return 0;
  int16_t spans[22];
  Status item = UnitWordAt(unit, 0, u.length - 1, spans);
  // Only an item with at least one source span and one output span qualifies; spans[3] is the
  // length of its first source span.
  if (item < 0 || spans[0] < 1 || spans[1] < 1) return 0;
  int16_t source_length = spans[3];
  // The length has to fit flag bits 5-7, which hold 0 to 7.
  if (source_length < 1 || source_length > 7) return 0;
  UnitView view;
  if (BuildUnitView(unit, &view) < 0) return status::kBadArgument;
  int16_t word = -1;
  int16_t canonical = -1;
  if (ResolveWordNumber(&view.result, item, &word, &canonical) < 0 || word < 0) return 0;
  // Only a word whose class letter is '.' is cut; other words at a final mark stay.
  if (view.result.words[word].class_letter != '.') return 0;
  Status s = SetWordText(&view.result, item, "");
  if (s < 0) return s;
  TakeBackView(unit, view.result, false);
  // Example: a 1-byte cut keeps the low five bits and stores 1 << 5 = 0x20 in bits 5-7, replacing
  // any earlier count.
  u.flags =
      static_cast<uint8_t>((u.flags & ~kUnitCutMask) | (source_length << kUnitCutShift));
  return 0;
}

// A unit built only of its children: each child's translation becomes the text
// of the word that stands at the child's start.
Status FillChildrenIntoUnit(int32_t unit) {
  if (!HasResult(unit)) return status::kBadArgument;
  const TranUnit& u = g_table.units[unit];
  for (int32_t i = 0; i < u.child_count; ++i) {
    int32_t child = g_table.children[unit][i];
    int16_t spans[22];
    // Child starts are made relative to this unit. The children must already have their output,
    // which TranslateUnit ensures by translating them first.
    Status item = UnitWordAt(unit, 0, g_table.units[child].start - u.start, spans);
    if (item < 0) return item;
    // Only the child's output text is used, not its leading or trailing frame texts.
    Status s = UnitSetWordText(unit, item, g_table.output[child]);
    if (s < 0) return s;
  }
  return 0;
}

// Runs the sentence driver over the unit's own sentence and takes candidate 0;
// the driver's count (with the fallback in the unit also when it is negative).
Status TranslateUnitSentence(int32_t unit, int32_t count) {
  // Opens the unit at the end, so the driver can fill all the capacity left after the other units;
  // any earlier result of this unit is removed first.
  OpenUnitAtEnd(unit);
  UnitView view;
  if (BuildUnitView(unit, &view) < 0) return status::kBadArgument;
  // Set only around the driver call, so UnitUnderTranslation names this unit while its sentence is
  // analysed.
  g_under_translation = unit;
  Status result = TranslateSentence(&view.result, count);
  if (result > 0) SelectCandidate(&view.result, 0);
  g_under_translation = -1;
  // Taken back even for a negative result, counting the new slice into the totals.
  TakeBackView(unit, view.result, true);
  return result;
}

}  // namespace

UnitTable& Units() { return g_table; }
int32_t CurrentUnit() { return g_current_unit; }
void SetCurrentUnit(int32_t unit) { g_current_unit = unit; }
int32_t UnitUnderTranslation() { return g_under_translation; }

int RangeRelation(int32_t start1, int32_t length1, int32_t start2, int32_t length2) {
  int32_t e1 = start1 + length1;
  int32_t e2 = start2 + length2;
  // i and j compare the starts and the ends: 0 when the first is smaller, 1 when equal, 2 when the
  // first is larger.
  int i = start1 < start2 ? 0 : (start1 == start2 ? 1 : 2);
  int j = e1 < e2 ? 0 : (e1 == e2 ? 1 : 2);
  static constexpr int kTable[3][3] = {{-1, kRangeContains, kRangeContains},
                                       {kRangeInside, kRangesEqual, kRangeContains},
                                       {kRangeInside, kRangeInside, -2}};
  int r = kTable[i][j];
  // The first starts and ends earlier. The ranges overlap only if the second starts before the
  // first ends. Example: (2,3) and (4,5) end at 5 and 9, and 4 < 5 makes them crossing; (0,2) and
  // (2,2) are disjoint.
  if (r == -1) return start2 < e1 ? kRangesCrossing : kRangesDisjoint;
  // The mirror case: the first starts and ends later, and it crosses only if it starts before the
  // second ends.
  if (r == -2) return start1 < e2 ? kRangesCrossing : kRangesDisjoint;
  return r;
}

Status ResetUnits(const char* text) {
  // Only the header and the flags are cleared. The arrays keep their old data, which a unit count
  // of zero and zero totals hide.
  std::memset(&g_table.header, 0, sizeof g_table.header);
  for (TranUnit& u : g_table.units) u.flags = 0;
  g_current_unit = -1;
  g_under_translation = -1;
  g_open_unit = -1;
  // Copied after the reset, so a text that is too long leaves an empty table with an empty source.
  Status s = CopyText(g_table.source, text);
  return s < 0 ? s : 0;
}

Status AddUnit(int32_t start, int32_t length, int32_t type, int32_t attribute,
               int32_t lookup_flags, int32_t option_word) {
  UnitHeader& h = g_table.header;
  if (h.unit_count >= kMaxUnits) return status::kNoRoom;
  if (start < 0 || length < 0 || start + length > SourceLength())
    return status::kBadRange;
  while (length > 0 && IsWhite(g_table.source[start + length - 1])) --length;
  if (length == 0 && h.unit_count > 0) return status::kBadRange;
  // A crossing range is refused. A range equal to a unit other than 0 updates that unit's type and
  // returns its number instead of adding a duplicate.
  for (int32_t k = 0; k < h.unit_count; ++k) {
    const TranUnit& u = g_table.units[k];
    int rel = RangeRelation(start, length, u.start, u.length);
    if (rel == kRangesCrossing) return status::kBadRange;
    if (rel == kRangesEqual && k != 0) {
      g_table.units[k].result.unit_type = static_cast<int16_t>(type);
      return k;
    }
  }
  // Searched before the count grows. With no units yet, unit 0 is not valid, the search fails and
  // the first unit gets no parent.
  int32_t parent = FindParentUnit(0, start, length);
  int32_t n = h.unit_count;
  TranUnit& u = g_table.units[n];
  std::memset(&u, 0, sizeof u);
  u.result.unit_type = static_cast<int16_t>(type);
  u.result.sentence_form = static_cast<uint8_t>(attribute);
  u.result.sentence_kind = kSentenceKindNew;
  u.start = static_cast<int16_t>(start);
  u.length = static_cast<int16_t>(length);
  u.flags = kUnitInUse | kUnitHasOutput;
  u.parent = kNoParent;
  // The new unit's slices start empty at the current totals, at the end of the used arrays.
  u.first_word = h.word_total;
  u.first_item = h.item_total;
  u.first_entry = h.entry_total;
  u.byte_offset = h.byte_total;
  g_table.leading[n][0] = '\0';
  g_table.output[n][0] = '\0';
  g_table.trailing[n][0] = '\0';
  g_table.lookup_flags[n] = lookup_flags;
  g_table.option_word[n] = static_cast<int16_t>(option_word);
  h.unit_count = static_cast<uint8_t>(n + 1);
  // AttachChild may move existing children of the parent under the new unit.
  if (parent >= 0) AttachChild(parent, n);
  return n;
}

Status UnitLeadingBlanks(int32_t unit) {
  if (!InUse(unit)) return status::kBadArgument;
  const TranUnit& u = g_table.units[unit];
  int32_t n = 0;
  while (n < u.length && IsWhite(g_table.source[u.start + n])) ++n;
  if (n == u.length) return status::kBadRange;
  return n;
}

Status FindParentUnit(int32_t from, int32_t start, int32_t length) {
  if (!ValidUnit(from)) return status::kBadArgument;
  int32_t current = from;
  // Each pass moves into the first child that holds the range, so the loop ends at the deepest
  // unit containing it. Example: with unit 1 at (10,20) under unit 0, the range (12,5) ends at 1
  // when 1 has no child holding it.
  for (int32_t depth = 0; depth <= kMaxUnits; ++depth) {
    int32_t next = -1;
    const TranUnit& cu = g_table.units[current];
    for (int32_t i = 0; i < cu.child_count; ++i) {
      int32_t child = g_table.children[current][i];
      if (!ValidUnit(child)) continue;
      const TranUnit& c = g_table.units[child];
      int rel = RangeRelation(start, length, c.start, c.length);
      if (rel == kRangeInside || rel == kRangesEqual) {
        next = child;
        break;
      }
    }
    if (next < 0) {
      int rel = RangeRelation(start, length, cu.start, cu.length);
      // A range that crosses or contains the unit reached cannot be placed under it.
      if (rel == kRangesCrossing || rel == kRangeContains) return status::kBadArgument;
      return current;
    }
    current = next;
  }
  return status::kNoProgress;  // a cycle of children; restored states exclude it
}

void AttachChild(int32_t parent, int32_t child) {
  TranUnit& p = g_table.units[parent];
  TranUnit& c = g_table.units[child];
  c.parent = static_cast<uint8_t>(parent);
  uint8_t old[kMaxUnits];
  int32_t old_count = p.child_count;
  // The list is copied because it is rewritten in place while being read; each recursive call has
  // its own copy.
  std::memcpy(old, g_table.children[parent], old_count);
  int32_t kept = 0;
  for (int32_t i = 0; i < old_count; ++i) {
    int32_t other = old[i];
    const TranUnit& o = g_table.units[other];
    // An old child that lies inside the new child moves under it, and possibly further down.
    // Example: with children 1 at (5,3) and 2 at (20,5), a new child 3 at (0,10) takes 1, and the
    // parent's list becomes [2, 3].
    if (other != child &&
        RangeRelation(c.start, c.length, o.start, o.length) == kRangeContains) {
      AttachChild(child, other);
    } else if (other != child) {
      g_table.children[parent][kept++] = static_cast<uint8_t>(other);
    }
  }
  // The new child always ends the list, so the list keeps insertion order, not source order.
  g_table.children[parent][kept] = static_cast<uint8_t>(child);
  p.child_count = static_cast<uint8_t>(kept + 1);
}

int32_t FindChildUnitByRange(int32_t unit, int32_t start, int32_t length) {
  if (!ValidUnit(unit)) return -1;
  const TranUnit& u = g_table.units[unit];
  for (int32_t i = 0; i < u.child_count; ++i) {
    int32_t child = g_table.children[unit][i];
    if (!ValidUnit(child)) continue;
    // Matches only a direct child with exactly this range.
    if (g_table.units[child].start == start && g_table.units[child].length == length) {
      return child;
    }
  }
  return -1;
}

Status GetUnitText(int32_t unit, char* buffer, int32_t size) {
  if (buffer == nullptr || !InUse(unit) ||
      (g_table.units[unit].flags & kUnitHasOutput) == 0) {
    return status::kBadArgument;
  }
  char* out = buffer;
  int32_t room = size;
  // The text is the leading frame, the output and the trailing frame, in that order. On overflow
  // the buffer keeps the parts already written and the error is returned.
  for (const char* part :
       {g_table.leading[unit], g_table.output[unit], g_table.trailing[unit]}) {
    Status s = AppendPart(part, &out, &room);
    if (s < 0) return s;
  }
  return 0;
}

Status SetUnitTranslation(int32_t unit, const char* text) {
  if (!InUse(unit)) return status::kBadArgument;
  if (text == nullptr || strnlen(text, kTextBufferSize) > kMaxTextLength) {
    return status::kTextTooLong;
  }
  TranUnit& u = g_table.units[unit];
  // The unit's slices are cut out so the arrays stay contiguous; the output now comes only from
  // |text|.
  if ((u.flags & kUnitHasResult) != 0) RemoveUnitData(unit);
  u.result.word_count = u.result.item_count = u.result.entry_count = 0;
  u.result.byte_count = 0;
  u.flags &= ~kUnitHasResult;
  // The length was checked above, so this copy cannot fail.
  CopyText(g_table.output[unit], text);
  u.flags |= kUnitHasOutput | kUnitOutputFromOutside;
  return 0;
}

Status SetUnitFrameTexts(int32_t unit, const char* leading, const char* trailing) {
  if (!InUse(unit)) return status::kBadArgument;
  // Both copies are made even if the first fails. A text that is too long is emptied and its
  // length stored as 0, and the leading text's error is reported first.
  Status a = CopyText(g_table.leading[unit], leading);
  Status b = CopyText(g_table.trailing[unit], trailing);
  g_table.units[unit].leading_length = static_cast<int16_t>(std::max(a, 0));
  g_table.units[unit].trailing_length = static_cast<int16_t>(std::max(b, 0));
  return a < 0 ? a : (b < 0 ? b : 0);
}

Status TranslateUnit(int32_t unit, int32_t count, const char* source, UnitRange* ranges,
                     int32_t range_count) {
  if (!InUse(unit)) return status::kBadArgument;
  // The recursion keeps no view on the stack: a text may nest 128 units deep.
  for (int32_t i = 0; i < g_table.units[unit].child_count; ++i) {
    // Children always get a count of 2 and go first, because a children-only parent copies their
    // outputs into its words.
    Status s = TranslateUnit(g_table.children[unit][i], 2, source, ranges, range_count);
    if (s < 0) return s;
  }
  Status result = 0;
  if (g_table.units[unit].result.unit_type == kUnitTypeChildrenOnly) {
    result = FillChildrenIntoUnit(unit);
    if (result < 0) return result;
  } else {
    // A negative driver status does not stop the steps below; it is returned at the end.
    result = TranslateUnitSentence(unit, count);
    NoteRootPredicateForms(unit);
  }
  Status s = CutFinalPunctuation(unit);
  if (s < 0) return s;
  s = ApplyRangeAffixes(unit, source, ranges, range_count);
  if (s < 0) return s;
  g_table.header.edit_flag = 0;
  return result;
}

Status RetranslateUnit(int32_t unit, int32_t candidate) {
  if (!HasResult(unit)) return status::kBadArgument;
  // The candidate index must lie below the count held in the candidate store.
  if (candidate < 0 || candidate >= StoredCandidateCount()) return status::kBadArgument;
  // Moved to the end because the chosen candidate may need more room than the current one;
  // EditUnitView then adds its counts to the totals.
  MoveUnitDataToEnd(unit);
  return EditUnitView(unit, true,
                      [&](SentenceResult* r) { return SelectCandidate(r, candidate); });
}

Status SetSourceText(const char* text) {
  Status s = CopyText(g_table.source, text);
  // The units and their ranges are left as they are.
  return s < 0 ? s : s + 1;
}

void GetSourceAndOutput(const char** source, const char** output) {
  *source = g_table.source;
  // No current unit (-1), a unit without output or a text longer than the buffer each give an
  // empty output.
  if (GetUnitText(g_current_unit, g_full_text, sizeof g_full_text) < 0) {
    g_full_text[0] = '\0';
  }
  *output = g_full_text;
}

Status BuildUnitView(int32_t unit, UnitView* view) {
  if (!InUse(unit)) return status::kBadArgument;
  const TranUnit& u = g_table.units[unit];
  const UnitHeader& h = g_table.header;
  SentenceResult& r = view->result;
  r.header = u.result;
  r.parse_header_value = 0;
  r.option_word = g_table.option_word[unit];
  r.lookup_flags = g_table.lookup_flags[unit];
  r.root_word = -1;
  // Clamping keeps the copy inside the source buffer: the length is cut to kMaxTextLength, and the
  // start is moved back so that start + length never exceeds it.
  int32_t length = std::clamp<int32_t>(u.length, 0, kMaxTextLength);
  int32_t start = std::clamp<int32_t>(u.start, 0, kMaxTextLength - length);
  std::memcpy(view->text, g_table.source + start, length);
  view->text[length] = '\0';
  r.text = view->text;
  r.output = g_table.output[unit];
  r.words = g_table.words + u.first_word;
  r.items = g_table.items + u.first_item;
  r.entries = g_table.entries + u.first_entry;
  r.bytes = g_table.bytes + u.byte_offset;
  // Only the open unit may grow, into all the capacity the totals do not yet count. Every other
  // unit gets rooms equal to its counts and can only be edited in place.
  if (unit == g_open_unit) {
    r.word_room = static_cast<int16_t>(kWordCapacity - h.word_total);
    r.item_room = static_cast<int16_t>(kItemCapacity - h.item_total);
    r.entry_room = static_cast<int16_t>(kEntryCapacity - h.entry_total);
    r.byte_room = static_cast<int16_t>(kByteAreaCapacity - h.byte_total);
  } else {
    r.word_room = u.result.word_count;
    r.item_room = u.result.item_count;
    r.entry_room = u.result.entry_count;
    r.byte_room = u.result.byte_count;
  }
  return 0;
}

void OpenUnitAtEnd(int32_t unit) {
  TranUnit& u = g_table.units[unit];
  // Removing the old slices first keeps the arrays contiguous; the result counts then restart at
  // zero.
  if ((u.flags & kUnitHasResult) != 0) RemoveUnitData(unit);
  u.result.word_count = u.result.item_count = u.result.entry_count = 0;
  u.result.byte_count = 0;
  u.flags &= ~kUnitHasResult;
  const UnitHeader& h = g_table.header;
  u.first_word = h.word_total;
  u.first_item = h.item_total;
  u.first_entry = h.entry_total;
  u.byte_offset = h.byte_total;
  // One unit is open at a time; opening another ends the previous one's room to grow.
  g_open_unit = unit;
}

void RemoveUnitData(int32_t unit) {
  TranUnit& u = g_table.units[unit];
  UnitHeader& h = g_table.header;
  auto cut = [](auto* array, int32_t first, int32_t count, int16_t* total) {
    // behind counts the elements after the slice within the used prefix. A slice lying past the
    // totals, such as an open slice not yet counted, is left alone.
    int32_t behind = *total - first - count;
    if (count <= 0 || behind < 0) return;
    std::memmove(array + first, array + first + count, behind * sizeof array[0]);
    *total = static_cast<int16_t>(*total - count);
  };
  // Example: words at first 10 with count 4 and a total of 20 move words 14-19 down to 10-15,
  // leaving a total of 16.
  cut(g_table.words, u.first_word, u.result.word_count, &h.word_total);
  cut(g_table.items, u.first_item, u.result.item_count, &h.item_total);
  cut(g_table.entries, u.first_entry, u.result.entry_count, &h.entry_total);
  cut(g_table.bytes, u.byte_offset, u.result.byte_count, &h.byte_total);
  // Per array, the slices that lay behind this one move down by its size.
  auto lower = [](int16_t* first, int16_t removed_first, int16_t removed_count) {
    if (removed_count > 0 && *first >= removed_first + removed_count)
      *first -= removed_count;
  };
  // Other units whose slice began at or after the removed slice's end move down by its size; in
  // the example, a first_word of 14 becomes 10. The removed unit's own first fields are left to
  // the caller.
  for (int32_t k = 0; k < h.unit_count; ++k) {
    if (k == unit) continue;
    TranUnit& o = g_table.units[k];
    lower(&o.first_word, u.first_word, u.result.word_count);
    lower(&o.first_item, u.first_item, u.result.item_count);
    lower(&o.first_entry, u.first_entry, u.result.entry_count);
    lower(&o.byte_offset, u.byte_offset, u.result.byte_count);
  }
}

void MoveUnitDataToEnd(int32_t unit) {
  TranUnit& u = g_table.units[unit];
  ResultHeader saved = u.result;
  // The flags are saved because OpenUnitAtEnd clears kUnitHasResult.
  uint8_t saved_flags = u.flags;
  std::memcpy(g_scratch.words, g_table.words + u.first_word,
              saved.word_count * sizeof(TranWord));
  std::memcpy(g_scratch.items, g_table.items + u.first_item,
              saved.item_count * sizeof(OutputItem));
  std::memcpy(g_scratch.entries, g_table.entries + u.first_entry,
              saved.entry_count * sizeof(CaseSlot));
  std::memcpy(g_scratch.bytes, g_table.bytes + u.byte_offset, saved.byte_count);
  // Removes the old slices, compacting the arrays, and puts the unit's empty slices at the new
  // totals.
  OpenUnitAtEnd(unit);
  u.result = saved;
  u.flags = saved_flags;
  // The saved data goes back at the end, past the totals; the caller counts it in through
  // TakeBackView with add_totals.
  std::memcpy(g_table.words + u.first_word, g_scratch.words,
              saved.word_count * sizeof(TranWord));
  std::memcpy(g_table.items + u.first_item, g_scratch.items,
              saved.item_count * sizeof(OutputItem));
  std::memcpy(g_table.entries + u.first_entry, g_scratch.entries,
              saved.entry_count * sizeof(CaseSlot));
  std::memcpy(g_table.bytes + u.byte_offset, g_scratch.bytes, saved.byte_count);
}

Status UnitWordAt(int32_t unit, int32_t selector, int32_t position, int16_t* spans) {
  if (!HasResult(unit) || spans == nullptr) return status::kBadArgument;
  UnitView view;
  if (BuildUnitView(unit, &view) < 0) return status::kBadArgument;
  // A nonzero selector takes positions in the full unit text, where the leading frame text comes
  // before the output. The view knows only the output, so the frame length is subtracted going in
  // and added back to each output span start coming out.
  int32_t leading = selector != 0 ? g_table.units[unit].leading_length : 0;
  Status item = WordSpansAt(&view.result, selector, position - leading, spans);
  if (item < 0 || leading == 0) return item;
  int32_t sources = spans[0];
  int32_t outputs = spans[1];
  // spans[0] and spans[1] count the source and output spans, and start/length pairs follow from
  // spans[2], source spans first. Example: with a leading length of 3, position 10 is looked up as
  // 7, and an output start of 4 comes back as 7.
  for (int32_t i = 0; i < outputs; ++i) spans[2 + 2 * (sources + i)] += leading;
  return item;
}

Status UnitGetWord(int32_t unit, int32_t item, char* out, int32_t* size,
                   int32_t* learnable) {
  // Read only: no slice moves and nothing is taken back.
  return ReadUnitView(unit, [&](SentenceResult* r) {
    return GetWordInfo(r, item, out, size, learnable);
  });
}

Status UnitSetWord(int32_t unit, int32_t item, int32_t choice, int32_t learn_mode,
                   int32_t range_start) {
  if (!HasResult(unit)) return status::kBadArgument;
  // Choosing another equivalent may change the counts, so the unit is reopened at the end and its
  // new counts are added to the totals.
  MoveUnitDataToEnd(unit);
  return EditUnitView(unit, true, [&](SentenceResult* r) {
    return SetWordEquivalent(r, item, choice, range_start, learn_mode);
  });
}

Status UnitSetWordText(int32_t unit, int32_t item, const char* text) {
  // Works in place, with rooms equal to the current counts and no change to the totals.
  return EditUnitView(unit, false,
                      [&](SentenceResult* r) { return SetWordText(r, item, text); });
}

Status UnitSetWordForm(int32_t unit, int32_t item, int32_t class_byte, int32_t form_flags,
                       int32_t ending_value, int32_t form_class, const char* text) {
  return EditUnitView(unit, false, [&](SentenceResult* r) {
    return ApplyWordForm(r, item, class_byte, static_cast<uint32_t>(form_flags),
                         ending_value, form_class, text, kRenderModeWordForm);
  });
}

Status UnitAppendWord(int32_t unit, const TranWord& word, const OutputItem& item,
                      const OutputItem* second) {
  if (!InUse(unit)) return status::kBadArgument;
  // Only the open unit's slices lie at the end, where a new word and items can go.
  if (unit != g_open_unit) return status::kNoRoom;
  UnitHeader& h = g_table.header;
  TranUnit& u = g_table.units[unit];
  int32_t items = second != nullptr ? 2 : 1;
  if (h.word_total + 1 > kWordCapacity || h.item_total + items > kItemCapacity)
    return status::kNoRoom;
  int16_t w = u.result.word_count;
  int16_t i = u.result.item_count;
  // The word and its item point at each other by indices relative to the unit. Example: a unit
  // with 3 words and 5 items gets word 3 pointing to item 5, and a second item at 6, which is
  // returned.
  TranWord& new_word = g_table.words[u.first_word + w];
  new_word = word;
  new_word.item = i;
  OutputItem& new_item = g_table.items[u.first_item + i];
  new_item = item;
  new_item.word = w;
  if (second != nullptr) g_table.items[u.first_item + i + 1] = *second;
  u.result.word_count = static_cast<int16_t>(w + 1);
  u.result.item_count = static_cast<int16_t>(i + items);
  h.word_total = static_cast<int16_t>(h.word_total + 1);
  h.item_total = static_cast<int16_t>(h.item_total + items);
  u.flags |= kUnitHasResult;
  return second != nullptr ? i + 1 : 0;
}

Status UnitGetHinShi(int32_t unit, int32_t item, char* out, int32_t* size,
                     int32_t* learnable) {
  return ReadUnitView(unit, [&](SentenceResult* r) {
    return ListPosChoices(r, item, out, size, learnable);
  });
}

Status UnitWordCheck(int32_t unit, int32_t range_start) {
  return ReadUnitView(unit, [&](SentenceResult* r) {
    // The lambda always reports kOk, so only the checks in ReadUnitView can fail.
    CacheUnitEdits(r, range_start);
    return status::kOk;
  });
}

Status UnitSetHinShi(int32_t unit, int32_t item, int32_t choice, int32_t learn_mode,
                     int32_t range_start) {
  return EditUnitView(unit, false, [&](SentenceResult* r) {
    return ApplyPosChoice(r, item, choice, learn_mode, range_start);
  });
}

Status FindWordInNestedUnits(int32_t unit, int32_t selector, int32_t position,
                             int16_t* spans, int32_t* out_unit) {
  // The item is found in this unit first; out_unit stays this unit unless a nested word leads
  // deeper.
  Status item = UnitWordAt(unit, selector, position, spans);
  if (item < 0) return item;
  *out_unit = unit;
  UnitView view;
  if (BuildUnitView(unit, &view) < 0) return status::kBadArgument;
  int16_t word = -1;
  int16_t canonical = -1;
  if (ResolveWordNumber(&view.result, item, &word, &canonical) < 0 || word < 0)
    return item;
  const TranWord& w = view.result.words[word];
  // Only a word that stands for a nested unit and has output leads into the child.
  if (w.source_kind != kSourceKindNestedUnit || spans[1] < 1) return item;
  const TranUnit& u = g_table.units[unit];
  // The child must be a direct child whose range matches the word's position, relative to this
  // unit, and its length.
  int32_t child = FindChildUnitByRange(unit, u.start + (w.position & 0x3FFF), w.length);
  // The unit tree has no cycles (restored states are checked), so the descent
  // ends.
  if (child < 0 || !HasResult(child) ||
      g_table.units[child].result.unit_type == kUnitTypeNoTranslation) {
    return item;
  }
  // Where the child's text and source stand in this unit's coordinates.
  int32_t out_start = spans[2 + 2 * spans[0]];
  if (selector == 0) out_start += g_table.units[child].leading_length;
  int32_t source_shift = g_table.units[child].start - u.start;
  int16_t inner[22];
  int32_t inner_unit = child;
  // The position moves into the child's coordinates: source positions by the child's start offset,
  // output positions by where the child's text begins in this unit's output.
  Status inner_item = FindWordInNestedUnits(
      child, selector, selector == 0 ? position - source_shift : position - out_start,
      inner, &inner_unit);
  if (inner_item < 0) return inner_item;
  // The child's spans are shifted back into this unit's coordinates before they replace |spans|,
  // so each level of the descent adds its own offset.
  for (int32_t i = 0; i < inner[0]; ++i) inner[2 + 2 * i] += source_shift;
  for (int32_t i = 0; i < inner[1]; ++i) inner[2 + 2 * (inner[0] + i)] += out_start;
  std::memcpy(spans, inner, sizeof inner);
  *out_unit = inner_unit;
  return inner_item;
}
