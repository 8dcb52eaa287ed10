// A dictionary entry being put together in memory: the senses of successive
// entry lines with one headword, a stored record taken apart, and the merge of
// the two into the record that is stored.
//
// An EntryImage holds what a DictRecord holds, in arrays of their own: heads,
// readings (each with the head it belongs to), feature items, codes and a text
// pool that begins with the headword.  Text offsets and quoted-word codes refer
// to the pool, as they refer to the text section in a record.
//
// How an entry line becomes a reading:
//   - the grammar code: its first letter is the reading's weight letter, its
//     next letters (at most 4, blanks behind them cut) the category; a code
//     whose letters 2 to 4 are "unt" adds the feature UNIT once;
//   - the translation is kept as a stem and the row of its conjugation class
//     (the conjugation-class table): a class letter names the row of that
//     letter (its own case first, then the other case), and the translation
//     must end with the row's ending; without a letter the class comes from
//     the translation's ending, and a class whose ending the translation does
//     not carry is no class;
//   - the flag letters give attribute word 2 and byte 16, their extra bits go
//     into attribute word 1 as the entry compiler puts them, and bit
//     kFurtherCodeMark of attribute word 1 marks a reading made by a further
//     generated code of its line;
//   - sense groups become feature items (label = case letter, category =
//     second letter, particles the A codes, words the B codes, the case
//     translation the item's text, the conjugation-form letter's index in the
//     form byte or kItemNoFormLetter), alternatives items with the label Z
//     and the category V or N.

#ifndef VELL_LEXICON_ENTRIES_PENDING_ENTRY_H_
#define VELL_LEXICON_ENTRIES_PENDING_ENTRY_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/entries/entry_text.h"

// Counts of a record are bytes, so an entry holds at most 255 of each.
inline constexpr int kMaxEntryReadings = kMaxDictRecordItems;
inline constexpr int kMaxEntryFeatureItems = kMaxDictRecordItems;
inline constexpr int kMaxEntryCodes = kMaxDictRecordItems;
inline constexpr int kMaxEntryHeads = 128;
inline constexpr int kEntryTextPoolSize = 32767;

// Attribute word 1 of a reading made by a further generated code of its line.
inline constexpr int32_t kFurtherCodeMark = 0x1;
// The extra bits of the dictionary flags (D Y Q & / % # $ K), kept in
// attribute word 1.
inline constexpr int32_t kDictFlagExtraBits = 0x101FC;
// Form byte of a feature item without a conjugation-form letter.
inline constexpr uint8_t kItemNoFormLetter = 0x40;
// Label of an alternative's feature item.
inline constexpr char kAlternativeLabel = 'Z';
// Inflection code of a head: at most 5 characters.
inline constexpr size_t kHeadInflectionSize = 6;
// Irregular forms of a head: the record's count byte holds 20 more for a head
// whose grammar code was given, so a count must stay below 20.
inline constexpr int kMaxHeadIrregularForms = 19;

struct EntryHead {
  uint8_t pos;         // part-of-speech number
  bool explicit_code;  // its readings were given their grammar code
  char inflection[kHeadInflectionSize];
  int irregular_count;
  int32_t irregular_text;  // pool offset of the first form; the others follow
  // Set by the merge: where the head's readings lie.
  int first_reading;
  int reading_count;
};

struct EntryImage {
  int head_count;
  EntryHead heads[kMaxEntryHeads];
  int reading_count;
  DictReading readings[kMaxEntryReadings];
  uint8_t reading_head[kMaxEntryReadings];
  int item_count;
  DictFeatureItem items[kMaxEntryFeatureItems];
  int code_count;
  int16_t codes[kMaxEntryCodes];
  int32_t text_length;  // 0: no headword yet
  char texts[kEntryTextPoolSize + 1];
};

// Empties the image (no headword).
void ClearEntryImage(EntryImage* image);
// Empties the image and makes |headword| its headword.  -1002 when it is
// longer than an entry line's headword.
Status StartEntryImage(EntryImage* image, const char* headword);
inline const char* EntryImageHeadword(const EntryImage& image) {
  return image.text_length > 0 ? image.texts : "";
}

// Appends the reading of one parsed line with |code| (a PosTag) to |pending|,
// whose headword must be the line's.  |explicit_code| says that the line gave
// the code, |further| that it is a further generated code of the line.  0;
// status::kEntryDuplicate when the reading equals one already there (nothing is
// kept); status::kEntryBadPos for an unknown part of speech;
// status::kEntryBadKoreanForm for a class letter with no conjugation class or
// a translation without the class's ending; status::kEntryBadIrregular for
// inflection codes of more than 5 characters; status::kNoRoom beyond the
// counts or the text pool.
Status AppendEntrySense(EntryImage* pending, const ParsedEntry& parsed, const char* code,
                        bool explicit_code, bool further);

// Takes a stored record apart into |image|.  |sections| must belong to a
// validated record.  status::kNoRoom when it holds more than an image can.
Status LoadEntryImage(const DictRecordSections& sections, EntryImage* image);

// Merges |pending| into |old| (which may be empty) as |merged|: the old heads
// in their order, then the pending heads that equal none of them; under each
// head its readings by category family (first three letters), old ones before
// pending ones, each reading once.  status::kNoRoom beyond the counts or the
// text pool.
Status MergeEntryImages(const EntryImage& old, const EntryImage& pending,
                        EntryImage* merged);

// Groups the readings of a merged image (GroupReadings) and lays it out as a
// record in |out| (|capacity| bytes, 4-byte aligned).  The record's size, or
// status::kNoRoom when it does not fit the record limit or |capacity|.
Status AssembleEntryRecord(EntryImage* merged, void* out, size_t capacity);

// The conjugation-class row of a class letter: the row of the letter itself,
// else of the letter in the other case; -1 when no row has it.  The blank is
// row 0 (no class).
int ConjRowOfClassLetter(char letter);
// The letter that names a conjugation-class row in entry text: the blank for
// row 0, else the row's own letter; NUL for a row outside the table.
char ClassLetterOfConjRow(int row);

#endif  // VELL_LEXICON_ENTRIES_PENDING_ENTRY_H_
