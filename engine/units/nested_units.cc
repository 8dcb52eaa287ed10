#include "engine/units/nested_units.h"

#include <algorithm>
#include <cstring>

#include "engine/control/sentence_driver.h"
#include "engine/korean/word_forms.h"
#include "engine/text/segment_table.h"
#include "engine/units/translation_unit.h"
#include "lexicon/base/bounded_writer.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/dict_flags.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/token_lookup.h"
#include "lexicon/lookup/token_readings.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace {

// Token flags that a range stands for in its span, and that the entries of a
// unit carry.
constexpr uint16_t kUnitReadingFlag = 0x1000;
constexpr uint16_t kCutUnitDropped = 0x0002 | 0x0008;
constexpr uint16_t kPunctuationDropped = 0x2005;
// Source kind, head value and mode of a unit's readings.
constexpr int32_t kUnitSourceKind = 5;
constexpr int32_t kUnitSourceValue = 90;
constexpr uint32_t kUnitReadingMode = 4;
// Close classes that bound a span to the range's own length: escapes, caller
// segments, the whole text.
constexpr int16_t kBoundingCloseClasses = 0x0f80;
// Option-word bit: keep a unit's text as it stands (no form is appended).
constexpr int16_t kOptionPlainUnitText = 0x10;
// Form flags that mark a "D" feature.
constexpr uint32_t kFormFlagsD = 0x300000;

// Forms of a final predicate that the variants of a verb phrase stand for,
// as bits (1 << subclass).
constexpr int kFormIntransitive = 1;
constexpr int kFormPlain = 3;
constexpr int kFormPredicative = 4;
constexpr int kFormPast = 5;

uint8_t g_root_forms[kMaxUnits];

// How an entry's feature text and class are made.
enum class Shape { kEmpty, kUnitForm, kKind1, kKind4 };

struct UnitCodes {
  int32_t type;
  const char* first;   // "" for type 11: variants only
  const char* second;  // made only for units of type 5 or 11; may be null
  Shape shape;
  bool group_letter;  // the first code takes the parse header's group letter
  int variants;       // 0 none; 5: after units of type 5 or 11; 1: of type 5 only
};

// Category codes by unit type (types 5, 11 and 16 take their sentence kind).
constexpr UnitCodes kUnitCodes[] = {
    {7, "!adj", nullptr, Shape::kUnitForm, false, 0},
    {8, "!ad3", nullptr, Shape::kUnitForm, false, 0},
    {9, "!av1", nullptr, Shape::kKind1, false, 0},
    {10, "!ppv", nullptr, Shape::kKind1, false, 0},
    {11, "", nullptr, Shape::kUnitForm, false, 11},
    {12, "!pvb", nullptr, Shape::kUnitForm, false, 0},
    {95, "!ppv", nullptr, Shape::kKind4, false, 0},
    {96, "!avs", nullptr, Shape::kKind1, false, 0},
    {100, "!vi2", nullptr, Shape::kUnitForm, true, 5},
    {101, "!ii2", nullptr, Shape::kUnitForm, false, 5},
    {102, "!gi2", "!ri2", Shape::kUnitForm, false, 0},
    {103, "!ri2", "!gi2", Shape::kUnitForm, false, 0},
    {104, "!pi2", nullptr, Shape::kUnitForm, false, 5},
    {110, "!vt1", nullptr, Shape::kUnitForm, true, 5},
    {111, "!it1", nullptr, Shape::kUnitForm, false, 5},
    {112, "!gt1", "!rt1", Shape::kUnitForm, false, 0},
    {113, "!rt1", "!gt1", Shape::kUnitForm, false, 0},
    {114, "!pt1", nullptr, Shape::kUnitForm, false, 5},
    {125, "!pt1", nullptr, Shape::kUnitForm, false, 5},
    {120, "!vi1", nullptr, Shape::kUnitForm, true, 1},
    {121, "!ii1", nullptr, Shape::kUnitForm, false, 5},
    {122, "!gi1", "!ri1", Shape::kUnitForm, false, 0},
    {123, "!ri1", "!gi1", Shape::kUnitForm, false, 0},
    {124, "!pi1", nullptr, Shape::kUnitForm, false, 5},
};
// Any other type.
constexpr UnitCodes kOtherUnit = {-1, "!no3c", nullptr, Shape::kKind4, false, 0};
// The code whose variants stand alone for a verb phrase (type 11).
constexpr const char kVerbPhraseCode[] = "! i1 ";

bool UnderTranslation(int32_t* unit) {
  *unit = UnitUnderTranslation();
  return *unit >= 0 && *unit < Units().header.unit_count;
}

// The range of |unit| that starts at |start| (from the unit's start) and, when
// |with_unit|, has a translated unit of its own; -1 when none.
int32_t RangeAt(int32_t unit, int32_t start, bool with_unit, int32_t from = 1) {
  int32_t count = 0;
  const UnitRange* ranges = CurrentRanges(&count);
  const TranUnit& u = Units().units[unit];
  for (int32_t i = std::max(from, 1); i < count; ++i) {
    const UnitRange& r = ranges[i];
    if (r.parent_unit != unit || r.start != u.start + start || r.length > u.length)
      continue;
    bool translated = r.own_unit >= 0 && r.own_unit < Units().header.unit_count &&
                      (Units().units[r.own_unit].flags & kUnitHasOutput) != 0;
    if (r.own_unit >= 0 && !translated) continue;
    if (with_unit && !translated) continue;
    return i;
  }
  return -1;
}

// The text of the unit's final predicate's source, or false.
bool RootPredicateText(int32_t unit, char* out, size_t size) {
  const UnitTable& t = Units();
  const TranUnit& u = t.units[unit];
  if ((u.flags & kUnitHasResult) == 0) return false;
  const TranWord* words = t.words + u.first_word;
  for (int32_t i = u.result.word_count - 1; i >= 0; --i) {
    const TranWord& w = words[i];
    if (w.head != -1) continue;
    if (std::strchr("VMG", w.class_letter) == nullptr || w.class_letter == 0 ||
        w.length <= 0)
      return false;
    int32_t at = u.start + (w.position & 0x3FFF);
    if (at + w.length > static_cast<int32_t>(std::strlen(t.source)) ||
        static_cast<size_t>(w.length) >= size)
      return false;
    std::memcpy(out, t.source + at, w.length);
    out[w.length] = '\0';
    return true;
  }
  return false;
}

// The forms (bits 1 << form) of a reading's category: an intransitive verb,
// a plain or past verb form, a past participle.
int FormsOfCategory(int category) {
  int word_class = PosCodeWordClass(category);
  if (word_class < 0 || word_class == NamedWordClassNumber(kWordClassX)) return 0;
  auto is = [word_class](NamedWordClass c) {
    return word_class == NamedWordClassNumber(c);
  };
  char name[kPosNameSize];
  PosCodeName(category, name);
  bool verb = is(kWordClassV) || is(kWordClassVI) || is(kWordClassVT);
  int forms = 0;
  if (is(kWordClassVI)) forms |= 1 << kFormIntransitive;
  if (verb && name[3] == 'p') forms |= 1 << kFormPlain;
  if (verb && name[3] == 'c') forms |= 1 << kFormPast;
  if (is(kWordClassPV)) forms |= 1 << kFormPredicative;
  return forms;
}

// Writes |text| escaped for an entry's braces, at most 2048 bytes.
void PutEscapedKorean(const char* text, BoundedWriter* w) {
  size_t written = 0;
  for (const char* p = text; *p != '\0';) {
    size_t n = dbcs::IsLeadByte(*p) && p[1] != '\0' ? 2 : 1;
    bool escape = n == 1 && std::strchr("{}\\;:", *p) != nullptr;
    if (written + n + (escape ? 1 : 0) > static_cast<size_t>(kMaxTextLength)) break;
    if (escape) w->Put('\\');
    w->Put(p, n);
    written += n + (escape ? 1 : 0);
    p += n;
  }
}

// The class code of an ending type: its two letters, "SS" after a verb's.
void ClassTag(int type, char* out) {
  const char* code =
      type > 0 && type < kConjClassCount ? ConjClassTable()[type].code : "z";
  std::strcpy(out, code);
  if (code[0] == 'V') std::strcat(out, "SS");
}

// The unit's text with its final predicate in the dictionary form of the
// header's ending type (the conjugated part taken off), into |text|.
void TakeEndingOff(const ResultHeader& h, char* text) {
  KoreanInflection inflection = {h.sentence_class & 0x7F, h.sentence_form,
                                 h.sentence_class >> 7,   h.form_flags,
                                 h.ending_value,          text,
                                 kRenderModeWordForm};
  InflectKoreanWord(&inflection);
}

// Shapes the Korean text of the entries of |unit| by |shape| into |out|.
void ShapeKorean(int32_t unit, Shape shape, const char* korean, char* out) {
  TranUnit& u = Units().units[unit];
  ResultHeader& h = u.result;
  int type = h.sentence_class & 0x7F;
  std::snprintf(out, kTextBufferSize, "%s", korean);
  if (shape == Shape::kUnitForm) {
    if (type <= 0 || type >= kConjClassCount) return;
    TakeEndingOff(h, out);
    BoundedWriter w(out, kTextBufferSize, std::strlen(out));
    w.Put(ConjClassTable()[type].ending);
    return;
  }
  if (shape != Shape::kKind1 && shape != Shape::kKind4) return;
  if ((Units().option_word[unit] & kOptionPlainUnitText) != 0 || type == 0) return;
  TakeEndingOff(h, out);
  static char attachment[kTextBufferSize];
  attachment[0] = '\0';
  int form = shape == Shape::kKind1 ? 1 : 4;
  uint8_t mark = 0;
  WordFormBuffers buffers = {out, kTextBufferSize, attachment, sizeof attachment, nullptr,
                             0};
  GenerateWordForm(type, &form, &mark, static_cast<uint32_t>(h.form_flags),
                   h.ending_value, buffers, kRenderModeWordForm);
  AttachWordText(out, kTextBufferSize, attachment);
  if (shape == Shape::kKind4) {
    static const std::string thing = text_encoding::Cp949("  것");
    AttachWordText(out, kTextBufferSize, thing.c_str());
  }
  h.sentence_class = 0;
  h.ending_value = 0;
  h.form_flags = 0;
}

}  // namespace

int32_t MatchNestedUnit(const char* text, TokenSpan* span) {
  int32_t unit = -1;
  if (span == nullptr || !UnderTranslation(&unit)) return 0;
  int32_t count = 0;
  const UnitRange* ranges = CurrentRanges(&count);
  int32_t i = RangeAt(unit, span->start, false);
  if (i < 0) return 0;
  const UnitRange& r = ranges[i];
  // The span changes only when the range holds something: an empty range
  // ("\[\]", or one of blanks alone) must not end the sentence's span there.
  TokenSpan s = *span;
  s.length = r.length;
  s.flags = static_cast<uint16_t>(s.flags | r.flags);
  if (r.own_unit < 0) {
    // A range without a unit of its own: its leading white space is passed.
    const TranUnit& u = Units().units[unit];
    while (s.length > 0 && text[s.start] != '\0' &&
           (text[s.start] == ' ' || (text[s.start] >= '\t' && text[s.start] <= '\r'))) {
      ++s.start;
      if (u.start + s.start < r.close_position) --s.length;
    }
  } else {
    s.flags |= kTokenNestedUnit;
  }
  if ((r.close_class & kBoundingCloseClasses) != 0)
    s.end = static_cast<int16_t>(s.start + r.length);
  if (s.length < 1) return 0;
  *span = s;
  int32_t mode = span->mode & 0xFF;
  switch (r.kind) {
    case 6:
      mode |= 0x4100;
      break;
    case 7:
      mode |= 0x2100;
      break;
    case 9:
      mode |= 0x3100;
      break;
    case 11:
      mode |= 0x0100;
      break;
    default:
      mode = span->mode;
      break;
  }
  span->mode = mode;
  return 1;
}

int32_t NextNestedUnitStart(int32_t offset) {
  int32_t unit = -1;
  if (!UnderTranslation(&unit)) return -1;
  const TranUnit& u = Units().units[unit];
  int32_t count = 0;
  const UnitRange* ranges = CurrentRanges(&count);
  int32_t best = u.length;
  for (int32_t i = 1; i < count; ++i) {
    const UnitRange& r = ranges[i];
    int32_t start = r.start - u.start;
    if (r.parent_unit == unit && r.segment >= 0 && start >= offset && start < u.length)
      best = std::min(best, start);
  }
  return best;
}

Status LookUpNestedUnit(const char* text, TokenSpan* span, ReadingList* list) {
  int32_t unit = -1;
  if (text == nullptr || span == nullptr || list == nullptr || !UnderTranslation(&unit))
    return 0;
  int32_t i = RangeAt(unit, span->start, true);
  if (i < 0) return 0;
  int32_t count = 0;
  const UnitRange& r = CurrentRanges(&count)[i];
  Status added = NestedUnitReading(r.own_unit, text, *span, list);
  if (added < 0) return added;
  if (added > 0) span->firstLength = span->longestLength = span->length;
  if ((r.close_class & kBoundingCloseClasses) == 0) {
    // Dictionary words longer than the unit ("New York" of "New York Times").
    TokenSpan longer = *span;
    longer.length = static_cast<int16_t>(span->length + 1);
    longer.mode &= ~kModeFallback;
    longer.flags &= static_cast<uint16_t>(~kTokenNestedUnit);
    if (longer.start + longer.length <= longer.end) {
      Status more = LookUpToken(text, &longer, list);
      if (more < 0) return more;
      added += more;
      span->longestLength = std::max(span->longestLength, longer.longestLength);
    }
  }
  return added;
}

Status NestedUnitReading(int32_t unit, const char* text, const TokenSpan& span,
                         ReadingList* list) {
  UnitTable& t = Units();
  if (unit < 0 || unit >= t.header.unit_count || text == nullptr || list == nullptr)
    return status::kBadArgument;
  TranUnit& u = t.units[unit];
  uint16_t flags = span.flags;
  int32_t cut = (u.flags & kUnitCutMask) >> kUnitCutShift;
  if (cut > 0) {
    u.flags &= static_cast<uint8_t>(~kUnitCutMask);
    u.length = static_cast<int16_t>(std::max(0, u.length - cut));
    flags &= static_cast<uint16_t>(~kCutUnitDropped);
  }
  static char korean[kTextBufferSize];
  if (GetUnitText(unit, korean, sizeof korean) < 0) korean[0] = '\0';
  static char buffer[kMaxUnitEntries * kUnitEntrySize];
  const char* entries[kMaxUnitEntries];
  int32_t n = MakeUnitEntry(unit, entries, buffer, korean, cut > 0);
  Status added = 0;
  if (n > 0) {
    added = AddTokenReadings(list, kUnitSourceKind, t.source + u.start, u.length,
                             span.start, static_cast<uint16_t>(flags | kUnitReadingFlag),
                             kUnitSourceValue, entries, n, kUnitReadingMode);
    if (added < 0) return added;
  }
  if (cut > 0) {
    TokenSpan mark = span;
    mark.start = static_cast<int16_t>(span.start + u.length);
    mark.length = static_cast<int16_t>(cut);
    mark.end = static_cast<int16_t>(std::max<int32_t>(span.end, mark.start + cut));
    mark.flags = static_cast<uint16_t>(span.flags & ~kPunctuationDropped);
    Status more = LookUpToken(text, &mark, list);
    if (more < 0) return more;
    added += more;
  }
  return added;
}

int32_t MakeUnitEntry(int32_t unit, const char** entries, char* buffer,
                      const char* korean, bool punctuation_cut) {
  const TranUnit& u = Units().units[unit];
  const ResultHeader& h = u.result;
  int32_t own_type = h.unit_type;
  int32_t type = own_type;
  if (type == kUnitTypePhrase || type == 11 || type == kUnitTypeChildrenOnly)
    type = h.sentence_kind;

  UnitCodes codes = kOtherUnit;
  if (type == 0)
    codes = {0, punctuation_cut ? "!prv" : "!prw", nullptr, Shape::kEmpty, false, 0};
  for (const UnitCodes& c : kUnitCodes)
    if (c.type == type) codes = c;

  char first[8];
  std::snprintf(first, sizeof first, "%s", codes.first);
  int group = h.parse_header;
  if (codes.group_letter && group >= 1 && group <= 7) {
    size_t n = std::strlen(first);
    first[n] = "spcyxzw"[group - 1];
    first[n + 1] = '\0';
  }

  // Feature letters and class.
  char features[kDictFlagsTextSize + 2] = "";
  int ending_type = 0;
  if (codes.shape == Shape::kUnitForm) {
    if (DictFlagsToText(static_cast<uint32_t>(h.form_flags), h.ending_value, 0, features,
                        kDictFlagsTextSize) < 0)
      features[0] = '\0';
    if ((static_cast<uint32_t>(h.form_flags) & kFormFlagsD) != 0)
      std::strcat(features, "D");
    ending_type = h.sentence_class & 0x7F;
  }
  char tag[8];
  ClassTag(ending_type, tag);
  static char shaped[kTextBufferSize];
  ShapeKorean(unit, codes.shape, korean, shaped);
  const char* extra = type == 10 && std::strcmp(codes.first, "!ppv") == 0 ? "[-V]" : "";

  int32_t count = 0;
  auto add = [&](const char* code) {
    if (count >= kMaxUnitEntries) return;
    char* slot = buffer + count * kUnitEntrySize;
    BoundedWriter w(slot, kUnitEntrySize);
    w.Put(code);
    w.Put(':');
    w.Put(features);
    w.Put(":::");
    w.Put(tag);
    w.Put('{');
    PutEscapedKorean(shaped, &w);
    w.Put("} ");
    w.Put(extra);
    if (w.ok()) entries[count++] = slot;
  };

  bool phrase_unit = own_type == kUnitTypePhrase || own_type == 11;
  if (codes.first[0] != '\0') add(first);
  if (codes.second != nullptr && phrase_unit) add(codes.second);
  bool variants = codes.variants == 11 || (codes.variants == 5 && phrase_unit) ||
                  (codes.variants == 1 && own_type == kUnitTypePhrase);
  if (variants) {
    const char* base = codes.variants == 11 ? kVerbPhraseCode : first;
    char pair[3] = {base[2], base[3], '\0'};
    int forms = g_root_forms[unit];
    char code[8];
    if (base[1] != 'i' && (forms & (1 << kFormIntransitive))) {
      std::snprintf(code, sizeof code, "!i%s", pair);
      add(code);
    }
    if (!(base[1] == 'v' && base[4] == 'p') && (forms & (1 << kFormPlain))) {
      std::snprintf(code, sizeof code, "!v%sp", pair);
      add(code);
    }
    if (!(base[1] == 'v' && base[4] == 'c') && (forms & (1 << kFormPast))) {
      std::snprintf(code, sizeof code, "!v%sc", pair);
      add(code);
    }
    if (base[1] != 'p' && (forms & (1 << kFormPredicative))) {
      std::snprintf(code, sizeof code, "!p%s", pair);
      add(code);
    }
  }
  return count;
}

void NoteRootPredicateForms(int32_t unit) {
  if (unit < 0 || unit >= kMaxUnits) return;
  g_root_forms[unit] = 0;
  char word[kTextBufferSize];
  if (!RootPredicateText(unit, word, sizeof word)) return;
  static uint8_t buffer[64 * sizeof(Reading)];
  ReadingList list;
  InitReadingList(&list, buffer, sizeof buffer);
  auto length = static_cast<int16_t>(std::strlen(word));
  TokenSpan span = {0, length, length, 0, kModeFoldFirst, 0, 0};
  Status n = LookUpToken(word, &span, &list);
  int forms = 0;
  for (int32_t i = 0; i < n; ++i) {
    const auto* r = reinterpret_cast<const Reading*>(buffer + i * sizeof(Reading));
    if (r->length != length) continue;
    forms |= FormsOfCategory(static_cast<uint16_t>(r->posCode) >> kPosCategoryShift);
  }
  g_root_forms[unit] = static_cast<uint8_t>(forms);
}
