// The translation units of the current text.
//
// Unit 0 covers the whole text; every further unit covers a sub-range that the
// input segmentation (or a template) marked to be translated by itself.  A unit
// is translated after its children, and each child stands in its parent's
// sentence as one word.  Every unit owns one contiguous slice of each shared
// result array (words, items, case slots, byte area); only the open unit, whose
// slices lie at the end of the arrays, can grow.
//
// All of it is process-wide and holds one text at a time.  The whole table is
// what the unit state record saves and restores.

#ifndef VELL_ENGINE_UNITS_TRANSLATION_UNIT_H_
#define VELL_ENGINE_UNITS_TRANSLATION_UNIT_H_

#include <cstdint>

#include "engine/text/segment_table.h"
#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"

inline constexpr int32_t kMaxUnits = 128;
inline constexpr int32_t kWordCapacity = 384;
inline constexpr int32_t kItemCapacity = 1152;
inline constexpr int32_t kEntryCapacity = 1152;
inline constexpr int32_t kByteAreaCapacity = 4098;

// The 12 leading bytes of the unit state record.
struct UnitHeader {
  uint8_t edit_flag;  // set only by a restored record
  uint8_t unit_count;
  int16_t word_total;
  int16_t item_total;
  int16_t entry_total;
  int16_t byte_total;
  int16_t reserved;
};
static_assert(sizeof(UnitHeader) == 12);

// One unit; the 40 bytes of its record in the unit state record.
struct TranUnit {
  ResultHeader result;
  int16_t start;
  int16_t length;
  uint8_t flags;
  uint8_t parent;  // kNoParent none
  uint8_t child_count;
  uint8_t reserved;
  int16_t leading_length;
  int16_t trailing_length;
  int16_t first_word;
  int16_t first_item;
  int16_t first_entry;
  int16_t byte_offset;
};
static_assert(sizeof(TranUnit) == 40);

inline constexpr uint8_t kNoParent = 255;

// The data byte of Korean word-form rendering for a word set from outside.
inline constexpr int32_t kRenderModeWordForm = 153;

// Unit flags.
inline constexpr uint8_t kUnitInUse = 0x01;
inline constexpr uint8_t kUnitHasOutput = 0x02;
inline constexpr uint8_t kUnitHasResult = 0x04;
inline constexpr uint8_t kUnitOutputFromOutside = 0x08;
inline constexpr uint8_t kUnitKeepPunctuation = 0x10;
// Bits 5-7 count the bytes of final punctuation cut off the unit's range.
inline constexpr int kUnitCutShift = 5;
inline constexpr uint8_t kUnitCutMask = 0xE0;

// The process-wide table.
struct UnitTable {
  UnitHeader header;
  TranWord words[kWordCapacity];
  OutputItem items[kItemCapacity];
  CaseSlot entries[kEntryCapacity];
  uint8_t bytes[kByteAreaCapacity];
  char source[kTextBufferSize];
  TranUnit units[kMaxUnits];
  uint8_t children[kMaxUnits][kMaxUnits];
  char leading[kMaxUnits][kTextBufferSize];
  char output[kMaxUnits][kTextBufferSize];
  char trailing[kMaxUnits][kTextBufferSize];
  int32_t lookup_flags[kMaxUnits];
  int16_t option_word[kMaxUnits];
};
UnitTable& Units();

// The unit the word-editing entries address; -1 none.
int32_t CurrentUnit();
void SetCurrentUnit(int32_t unit);
// The unit whose sentence is being analysed; -1 outside TranslateUnit.
int32_t UnitUnderTranslation();

// A SentenceResult over one unit with the terminated copy of its source range.
// Holds a pointer into itself: build it in place and do not copy it.
struct UnitView {
  SentenceResult result;
  char text[kTextBufferSize];
};

// RangeRelation results.
inline constexpr int kRangesDisjoint = 0;
inline constexpr int kRangesCrossing = 1;
inline constexpr int kRangesEqual = 2;
inline constexpr int kRangeInside = 3;    // the first lies inside the second
inline constexpr int kRangeContains = 4;  // the first contains the second

int RangeRelation(int32_t start1, int32_t length1, int32_t start2, int32_t length2);

// Empties the table and copies |text| in; status::kTextTooLong for a text of
// more than kMaxTextLength bytes (the table is then empty with no text).
Status ResetUnits(const char* text);
// New unit number, or the number of an existing unit with the same range (not
// unit 0); status::kNoRoom at 128 units; status::kBadRange for an empty,
// negative or crossing range, or one outside the source text.
Status AddUnit(int32_t start, int32_t length, int32_t type, int32_t attribute,
               int32_t lookup_flags, int32_t option_word);
Status UnitLeadingBlanks(int32_t unit);
Status FindParentUnit(int32_t from, int32_t start, int32_t length);
void AttachChild(int32_t parent, int32_t child);
int32_t FindChildUnitByRange(int32_t unit, int32_t start, int32_t length);
Status GetUnitText(int32_t unit, char* buffer, int32_t size);
Status SetUnitTranslation(int32_t unit, const char* text);
Status SetUnitFrameTexts(int32_t unit, const char* leading, const char* trailing);
// Translates |unit| and every unit below it, children first; the unit's own
// candidate count or the first negative status.
Status TranslateUnit(int32_t unit, int32_t count, const char* source, UnitRange* ranges,
                     int32_t range_count);
Status RetranslateUnit(int32_t unit, int32_t candidate);
// Replaces the source text only; its length + 1, or status::kTextTooLong.
Status SetSourceText(const char* text);
// The source text, and the current unit's full text (empty when it has none).
void GetSourceAndOutput(const char** source, const char** output);
Status BuildUnitView(int32_t unit, UnitView* view);

// Slice management.
void OpenUnitAtEnd(int32_t unit);
void RemoveUnitData(int32_t unit);
void MoveUnitDataToEnd(int32_t unit);

// Unit-level word operations (each needs a unit with a result).
Status UnitWordAt(int32_t unit, int32_t selector, int32_t position, int16_t* spans);
Status UnitGetWord(int32_t unit, int32_t item, char* out, int32_t* size,
                   int32_t* learnable);
Status UnitSetWord(int32_t unit, int32_t item, int32_t choice, int32_t learn_mode,
                   int32_t range_start);
Status UnitSetWordText(int32_t unit, int32_t item, const char* text);
Status UnitSetWordForm(int32_t unit, int32_t item, int32_t class_byte, int32_t form_flags,
                       int32_t ending_value, int32_t form_class, const char* text);
// Appends |word| and its output |item| (and |second|, an item of its own,
// when given) to the open unit: the item gets the new word as its producer
// and the word the item as its output.  The index of the second item in the
// unit, 0 without one; status::kNoRoom when the word or item capacity is
// short or when |unit| is not the open unit; status::kBadArgument for a unit
// not in use.
Status UnitAppendWord(int32_t unit, const TranWord& word, const OutputItem& item,
                      const OutputItem* second);
Status UnitGetHinShi(int32_t unit, int32_t item, char* out, int32_t* size,
                     int32_t* learnable);
Status UnitSetHinShi(int32_t unit, int32_t item, int32_t choice, int32_t learn_mode,
                     int32_t range_start);
// Records the edits of |unit|'s words in the edited-word cache
// (engine/units/edited_word_cache.h), at |range_start| + each word's position,
// so that the next translation of the text keeps every choice the user made.
// 0, or status::kBadArgument for a unit without a result.
Status UnitWordCheck(int32_t unit, int32_t range_start);

// Descends from the word at |position| of |unit| into nested units (of any type
// but 4) while the word found is one; fills |spans| in the coordinates of
// |unit| and stores the innermost unit in |out_unit|.  The item number inside
// the innermost unit, or a negative status.
Status FindWordInNestedUnits(int32_t unit, int32_t selector, int32_t position,
                             int16_t* spans, int32_t* out_unit);

#endif  // VELL_ENGINE_UNITS_TRANSLATION_UNIT_H_
