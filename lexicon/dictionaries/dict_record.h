// The dictionary record: one headword with its heads (part of speech and
// English inflection), its readings (senses with their translations), the
// readings' case frames (feature items), 16-bit codes and texts.
//
// Every dictionary source gives its entries in this one layout: the system
// dictionary's record file, the user and learning dictionaries, and the entry
// compiler for synthesized entries.  A record is a 16-byte header and a body;
// every offset of the header and the body counts from the start of the body
// (byte 16), every text offset from the start of the text section.  All
// integers are little-endian, and the structs below match the bytes as they
// stand.
//
// Records come from files, so they are outside input: ValidateDictRecord
// checks every count, offset and index of one before anything reads it.  The
// record buffer and the record cache hand out only validated records, and the
// section structs may then be read through their fields.

#ifndef VELL_LEXICON_DICTIONARIES_DICT_RECORD_H_
#define VELL_LEXICON_DICTIONARIES_DICT_RECORD_H_

#include <bit>
#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"

static_assert(std::endian::native == std::endian::little,
              "dictionary records are read in place: little-endian hosts only");

inline constexpr size_t kDictRecordHeaderSize = 16;
// The largest body.  The keyed stores of the user and learning dictionaries
// refuse bodies above 0x3FFF, so the same limit holds for every source: a
// record that one source accepts can be stored in and read back from any other.
inline constexpr int32_t kMaxDictRecordBody = 0x3FFF;
// Room for the largest record, its length rounded up to a multiple of 4.
inline constexpr size_t kDictRecordMaxBytes = kDictRecordHeaderSize + 0x4000;
// Counts and indices of heads, readings, feature items and codes are bytes.
inline constexpr int32_t kMaxDictRecordItems = 255;

// Header byte 14: 1 for a record made by the entry compiler, 0 for an entry
// built from one reading.
inline constexpr uint8_t kCompiledRecordKind = 1;

struct DictRecord {
  int16_t length;          // body bytes
  int16_t readingsOffset;  // start of the readings
  int16_t featuresOffset;  // start of the feature items
  int16_t codesOffset;     // start of the code array
  int16_t textsOffset;     // start of the texts; the first text is the headword
  uint8_t readingCount;    // at least 1
  uint8_t featureCount;
  uint8_t codeCount;
  uint8_t headCount;  // at least 1
  uint8_t kind;       // kCompiledRecordKind or 0
  uint8_t spare;      // not read
};
static_assert(sizeof(DictRecord) == 16);

// The headword's part of speech with its inflection; the readings of one head
// lie together.
struct DictHead {
  uint8_t pos;  // part-of-speech number (or the class letter of a synthesized entry)
  // Irregular-form texts; 20 and above stand for value - 20 with the mark that
  // the head's grammar code was given explicitly.
  uint8_t irregular_count;
  int16_t irregular_text;  // text offset of the first; the others follow it
  char inflection[6];      // English inflection code, NUL-terminated
  uint8_t reading_count;
  uint8_t first_reading;
};
static_assert(sizeof(DictHead) == 12);

inline int DictHeadIrregularCount(const DictHead& head) {
  return head.irregular_count >= 20 ? head.irregular_count - 20 : head.irregular_count;
}

// One sense of the headword with its translation.
struct DictReading {
  char category[5];   // 3 or 4 letters of the reading's PosTag category, NUL-terminated
  uint8_t group;      // first reading of its run of equal weight and category
  uint8_t frame_rep;  // earliest reading of the group with equal frames
  char weight;        // subclass letter of the PosTag
  // Attribute letter bits and the dictionary flags' extra bits; in user
  // dictionaries 1 marks a reading of a further generated code.
  int32_t attr1;
  int32_t attr2;        // dictionary flag bits
  uint8_t flag_byte;    // the dictionary flags' position (1-15), 0 for none
  uint8_t conj_class;   // row of the conjugation-class table
  uint8_t ending_code;  // imperative/passive ending code, 0 for none
  // With kLexicalPassive in the ending code: the conjugation row of the
  // verb's own passive, whose stem is translation2.  0 in records written
  // before the mark existed (and never read then); edited-word records keep
  // their verb form here.
  uint8_t passive_class;
  int16_t translation;    // text offset
  int16_t translation2;   // text offset; equal to translation when there is none
  uint8_t final_class;    // final-consonant class of the translation's last syllable
  uint8_t code_count;     // semantic feature codes of the reading
  uint8_t first_code;     //
  uint8_t item_count;     // feature items (case frames)
  uint8_t first_item;     //
  uint8_t reserved29[3];  //
};
static_assert(sizeof(DictReading) == 32);
static_assert(offsetof(DictReading, attr1) == 8);
static_assert(offsetof(DictReading, flag_byte) == 16);
static_assert(offsetof(DictReading, ending_code) == 18);
static_assert(offsetof(DictReading, passive_class) == 19);
static_assert(offsetof(DictReading, translation) == 20);
static_assert(offsetof(DictReading, final_class) == 24);
static_assert(offsetof(DictReading, first_item) == 28);

// The low four bits of a reading's ending code name the suffix of the
// verb's passive (1-9: 이 기 리 히 지 되 당 받 게 되).  This value says that
// the word has a verb of its own for its change, whose stem is the reading's
// second translation and whose conjugation row is its passive_class: a
// verb's passive (쓰다: 쓰이다, 줄이다: 줄어들다), or the verb that says an
// adjective of a result state as a predicate (가득 찬: 가득 차다, 빈: 비어
// 있다).
inline constexpr uint8_t kLexicalPassive = 10;
inline constexpr uint8_t kPassiveKindMask = 0x0F;

// Mark bits of a feature item.
inline constexpr uint8_t kItemFormMask = 0x0F;
inline constexpr uint8_t kItemPositiveFeatures = 16;  // in form
inline constexpr uint8_t kItemNegativeFeatures = 32;  // in form
inline constexpr uint8_t kItemOmissible = 0x80;       // in form
inline constexpr uint8_t kItemCountMask = 0x0F;       // in a_marks and b_marks

// One case frame of a reading.
struct DictFeatureItem {
  char label;          // role letter of the slot
  char category;       // class letter of the filler
  uint8_t form;        // verb-form index of the particle and the marks above
  uint8_t a_marks;     // low 4 bits: codes of part A (words); marks x ? ! %
  uint8_t b_marks;     // low 4 bits: codes of part B (features); marks - = + $
  uint8_t first_code;  // A codes, then B codes
  int16_t text;        // text offset of the particle; negative for none
};
static_assert(sizeof(DictFeatureItem) == 8);

inline int DictItemCodeCount(const DictFeatureItem& item) {
  return (item.a_marks & kItemCountMask) + (item.b_marks & kItemCountMask);
}

// A code is a symbol number, or the negated text offset of a quoted word.
inline bool IsTextCode(int16_t code) { return code < 0; }

// Whether |reading| names a verb of its own (kLexicalPassive): the ending
// code says so, the verb's row is a conjugation row, and its text is a text
// of its own.  Records that use the ending code and byte 19 otherwise (an
// edited word's record keeps its modal number and verb form there, one text
// for both translations) name none.
inline bool NamesOwnVerb(const DictReading& reading) {
  constexpr uint8_t kConjugationRows = 28;
  return (reading.ending_code & kPassiveKindMask) == kLexicalPassive &&
         reading.passive_class > 0 && reading.passive_class < kConjugationRows &&
         reading.translation2 != reading.translation;
}

// The six sections of one record.
struct DictRecordSections {
  DictRecord* record;
  DictHead* heads;  // the body
  DictReading* readings;
  DictFeatureItem* features;
  int16_t* codes;
  char* texts;
};

// Bytes that a record takes in a buffer: header and body, rounded up to 4.
inline size_t DictRecordBytes(const DictRecord& record) {
  return (kDictRecordHeaderSize + static_cast<size_t>(record.length) + 3) & ~size_t{3};
}

// 0 when the |available| bytes at |record| hold a well-formed record;
// status::kBadRecord otherwise.  Checked: the header's counts and section
// offsets against the body length and against each other (sections 4-byte
// or 2-byte aligned as their fields need), every head's reading range,
// inflection code and irregular-form texts, every reading's category, group
// indices, code and feature-item ranges and text offsets, every feature item's
// code range and text offset, and every quoted-word code; a text offset is
// good when a NUL follows it inside the text section.  The record must be
// 4-byte aligned.
Status ValidateDictRecord(const void* record, size_t available);

// Fills |out| from the header.  0, or status::kBadRecord when the header's
// sections do not lie inside the body (the rest of the record is not looked
// at: split only records that passed ValidateDictRecord).
Status SplitDictRecord(DictRecord* record, DictRecordSections* out);

// Room for any record, 4-byte aligned as ValidateDictRecord needs it.  Large:
// keep it on the heap.
struct DictRecordBuffer {
  alignas(4) uint8_t bytes[kDictRecordMaxBytes];
};

// Copies the |size| bytes of a caller's |record| into |buffer|, validates the
// copy and splits it into |out|.  0; status::kBadArgument for no record or
// more bytes than any record has; status::kBadRecord for a malformed record.
Status CopyDictRecord(const void* record, size_t size, DictRecordBuffer* buffer,
                      DictRecordSections* out);

// The text at |offset| of the text section, or null when the offset is not
// a good text offset of a validated record.
const char* DictRecordText(const DictRecordSections& sections, int32_t offset);

// On the record's first reading: a category of the "pre" family with a
// feature item labelled "-N" becomes "npr"; an "npr" one with an item "-V"
// becomes "pre".
void FixPosByFeature(DictRecordSections* entry);

#endif  // VELL_LEXICON_DICTIONARIES_DICT_RECORD_H_
