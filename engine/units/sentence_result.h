// The records in which one sentence's translation lives.
//
// ResultHeader, TranWord, OutputItem and CaseSlot are stored as they stand in
// the candidate store and in the unit state record that the client keeps, so
// their layouts are fixed: little-endian, no padding.  SentenceResult is the
// working view over one translation unit while it is worked on; it exists only
// in memory.

#ifndef VELL_ENGINE_UNITS_SENTENCE_RESULT_H_
#define VELL_ENGINE_UNITS_SENTENCE_RESULT_H_

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the stored records are read and written in place as little-endian");

// Longest text of a sentence, a unit or an output, without its terminator.
inline constexpr int32_t kMaxTextLength = 2048;
inline constexpr int32_t kTextBufferSize = kMaxTextLength + 1;

// Unit types (also the kinds of segmentation ranges and caller segments).
inline constexpr int16_t kUnitTypeParseModeOne = 2;
inline constexpr int16_t kUnitTypeNoTranslation = 4;
inline constexpr int16_t kUnitTypePhrase = 5;
inline constexpr int16_t kUnitTypeChildrenOnly = 16;

// Sentence kinds in the header.
inline constexpr int16_t kSentenceKindFallback = 4;
inline constexpr int16_t kSentenceKindNew = 5;

// "?": a class letter that generation has not set.
inline constexpr uint8_t kClassLetterUnset = 63;

// The first 20 bytes of a sentence's result.
struct ResultHeader {
  int16_t unit_type;
  int16_t word_count;
  int16_t item_count;
  int16_t entry_count;
  int16_t byte_count;      // length of the byte area
  uint8_t sentence_class;  // root word's conjugation class; bit 7 its generation mark
  uint8_t sentence_form;   // 3 when none
  int16_t sentence_kind;
  uint8_t parse_header;
  uint8_t ending_value;  // root word's variant byte
  int32_t form_flags;    // root word's form flags
};
static_assert(sizeof(ResultHeader) == 20);

// One word of a translated sentence.
struct TranWord {
  int16_t position;  // in the unit's text; bit 0x4000 moved by alignment
  int16_t length;    // negative: no source text
  int16_t category;
  uint8_t class_letter;
  uint8_t second_class_letter;
  int16_t dict_code;  // list code of the dictionary of the reading
  uint8_t source_kind;
  uint8_t next_word;  // 63 none
  uint8_t generation_mark;
  uint8_t conjugation_class;
  uint8_t verb_form;
  uint8_t variant;
  uint32_t features;
  uint32_t form_flags;
  int16_t head;
  int16_t governor;
  int16_t item;
  int16_t first_entry;
  uint8_t entry_count;
  uint8_t edit_flags;
  int16_t english;  // offset in the byte area, -1 none
};
static_assert(sizeof(TranWord) == 36);

// Source kind of a word that stands for a nested unit.
inline constexpr uint8_t kSourceKindNestedUnit = 5;

// A span of the output text and the word that produced it.
struct OutputItem {
  int16_t position;
  int16_t length;
  int16_t word;  // -1 none
  uint16_t link;
};
static_assert(sizeof(OutputItem) == 8);

// Link flags of an item.
inline constexpr uint16_t kLinkIndexMask = 0x0FFF;
inline constexpr uint16_t kLinkNone = 4095;
inline constexpr uint16_t kLinkOwnsParticle = 0x4000;
inline constexpr uint16_t kLinkSecondSpan = 0x8000;

// One case slot of a word.
struct CaseSlot {
  uint8_t case_letter;
  uint8_t filler_class;
  uint8_t semantic_count;  // low nibble
  uint8_t flags;
  int16_t value;
  int16_t particle_text;  // offset in the byte area, -1 none
  int16_t filler_word;
  int16_t particle_item;
};
static_assert(sizeof(CaseSlot) == 12);

inline constexpr uint8_t kSlotFilled = 0x04;
inline constexpr uint8_t kSlotHasParticleItem = 0x40;

// The working view of one sentence.  The arrays belong to the unit table; each
// room is how many records (bytes for the byte area) its array can hold from
// its start.
struct SentenceResult {
  ResultHeader header;
  int16_t parse_header_value;
  int16_t option_word;
  int32_t lookup_flags;
  int16_t root_word;
  const char* text;  // the unit's source, terminated
  char* output;      // kTextBufferSize bytes
  TranWord* words;
  OutputItem* items;
  CaseSlot* entries;
  uint8_t* bytes;
  int16_t word_room;
  int16_t item_room;
  int16_t entry_room;
  int16_t byte_room;
};

#endif  // VELL_ENGINE_UNITS_SENTENCE_RESULT_H_
