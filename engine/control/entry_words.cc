// Entries that look at and change one word of the last translation.

#include <algorithm>
#include <cstring>

#include "engine/control/engine_entry.h"
#include "engine/control/sentence_driver.h"
#include "engine/generation/generate_sentence.h"
#include "engine/korean/word_forms.h"
#include "engine/units/edited_word_cache.h"
#include "engine/units/translation_unit.h"
#include "engine/words/equiv_list.h"

namespace {

int32_t g_learn_mode = 0;
int32_t g_learnable = 0;
bool g_word_listing = false;
bool g_word_setting = false;

constexpr int32_t kGenerationOptionChoice = 16;

// Turns a word number counted across all units into a unit and an item inside
// it: the first unit whose running total of items exceeds the number.  When
// none does, the unit is the unit count (later steps then fail).
void LocateWordUnit(int32_t number, int32_t* unit, int32_t* item) {
  const UnitTable& t = Units();
  int32_t before = 0;
  for (int32_t k = 0; k < t.header.unit_count; ++k) {
    int32_t items = t.units[k].result.item_count;
    if (number < before + items) {
      *unit = k;
      *item = number - before;
      return;
    }
    before += items;
  }
  *unit = t.header.unit_count;
  *item = number - before;
}

// The items of all units numbered below |unit|.
int32_t ItemsBefore(int32_t unit) {
  const UnitTable& t = Units();
  int32_t total = 0;
  for (int32_t k = 0; k < unit && k < t.header.unit_count; ++k) {
    total += t.units[k].result.item_count;
  }
  return total;
}

// The start of the range whose own unit is |unit|; -1 none.
int32_t RangeStartOf(int32_t unit) {
  int32_t count = 0;
  const UnitRange* ranges = CurrentRanges(&count);
  for (int32_t i = 0; i < count; ++i) {
    if (ranges[i].own_unit == unit) return ranges[i].start;
  }
  return -1;
}

// The word-form class of a unit's sentence kind.
int32_t KindFormClass(int32_t kind) {
  switch (kind) {
    case 6:
      return 4;
    case 7:
      return 2;
    case 9:
      return 3;
    case 11:
    case 100:
    case 110:
      return 0;
    default:
      return kind >= 120 && kind <= 124 ? 0 : 7;
  }
}

// Carries a changed word of a nested unit up to the current unit: each unit's
// whole text, conjugated, becomes the word that stands for it in its parent.
Status CarryWordUp(int32_t unit) {
  const UnitTable& t = Units();
  Status s = 0;
  for (int32_t steps = 0; unit != CurrentUnit() && steps < kMaxUnits; ++steps) {
    if (unit < 0 || unit >= t.header.unit_count) return status::kBadArgument;
    const TranUnit& u = t.units[unit];
    if (u.parent == kNoParent) return s;
    char text[kTextBufferSize];
    s = GetUnitText(unit, text, sizeof text);
    if (s < 0) return s;
    const ResultHeader& h = u.result;
    KoreanInflection inflection = {h.sentence_class & 0x7F, h.sentence_form,
                                   h.sentence_class >> 7,   h.form_flags,
                                   h.ending_value,          text,
                                   kRenderModeWordForm};
    InflectKoreanWord(&inflection);
    int32_t parent = u.parent;
    int16_t spans[kEquivSpanValues];
    Status item = UnitWordAt(parent, 0, u.start - t.units[parent].start, spans);
    if (item < 0) return item;
    s = UnitSetWordForm(parent, item, h.sentence_class, h.form_flags, h.ending_value,
                        KindFormClass(h.sentence_kind), text);
    if (s < 0) return s;
    unit = parent;
  }
  return s;
}

}  // namespace

bool WordListingActive() { return g_word_listing; }
bool WordSettingActive() { return g_word_setting; }

Status EngGetEquiv(int32_t selector, int32_t position, int16_t* spans) {
  if (spans == nullptr) return status::kBadArgument;
  spans[0] = spans[1] = 0;
  int32_t current = CurrentUnit();
  if (current < 0) return status::kNotTranslated;
  if (current >= Units().header.unit_count) return status::kBadArgument;
  const TranUnit& u = Units().units[current];
  // A position outside the text finds no word; bounded, it cannot overflow
  // the arithmetic of the units either.
  position = std::clamp<int32_t>(position, -1, kTextBufferSize);
  if (selector == 0) position -= u.start;
  int32_t inner = current;
  Status item = FindWordInNestedUnits(current, selector, position, spans, &inner);
  if (item < 0) {
    spans[0] = spans[1] = 0;
    return item;
  }
  for (int32_t i = 0; i < spans[0]; ++i) spans[2 + 2 * i] += u.start;
  return item + ItemsBefore(inner);
}

Status EngGetWord(int32_t word, int32_t* size, char* output, int32_t learnable_start) {
  if (size == nullptr || output == nullptr) return status::kBadArgument;
  int32_t unit = 0;
  int32_t item = 0;
  LocateWordUnit(word, &unit, &item);
  g_learnable = learnable_start;
  g_word_listing = true;
  Status s = UnitGetWord(unit, item, output, size, &g_learnable);
  g_word_listing = false;
  return s;
}

Status EngSetWord(int32_t word, int32_t choice) {
  int32_t unit = 0;
  int32_t item = 0;
  LocateWordUnit(word, &unit, &item);
  g_word_setting = true;
  int32_t range_start = RangeStartOf(unit);
  int32_t learn = g_learn_mode;
  if ((learn & 0x02) != 0 || EquivItemNoLearn(choice) != 0) {
    learn &= ~0x01;
  } else {
    SetGenerationOptions(kGenerationOptionChoice);
  }
  Status s = UnitSetWord(unit, item, choice, learn, range_start);
  if (s >= 0) s = CarryWordUp(unit);
  g_word_setting = false;
  return s;
}

Status EngGetHinShi(int32_t word, int32_t* size, char* output) {
  if (size == nullptr || output == nullptr) return status::kBadArgument;
  int32_t unit = 0;
  int32_t item = 0;
  LocateWordUnit(word, &unit, &item);
  return UnitGetHinShi(unit, item, output, size, &g_learnable);
}

Status EngSetHinShi(int32_t word, int32_t choice) {
  int32_t unit = 0;
  int32_t item = 0;
  LocateWordUnit(word, &unit, &item);
  int32_t range_start = RangeStartOf(unit);
  if (range_start < 0) return status::kBadArgument;
  ClearEditedWords();
  const UnitTable& t = Units();
  for (int32_t k = 0; k < t.header.unit_count; ++k) {
    int32_t start = RangeStartOf(k);
    if (start >= 0) UnitWordCheck(k, start);  // a unit without a result has none
  }
  Status s = UnitSetHinShi(unit, item, choice, g_learn_mode, range_start);
  if (s < 0) return s;
  int32_t range_count = 0;
  UnitRange* ranges = CurrentRanges(&range_count);
  s = TranslateUnit(CurrentUnit(), 1, SourceCopy(), ranges, range_count);
  return s < 0 ? s : 0;
}

int32_t EngCanLearn() { return g_learnable; }

int32_t EngSetLearn(int32_t mode) {
  g_learn_mode = mode;
  return 1;
}
