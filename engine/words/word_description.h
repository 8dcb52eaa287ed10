// The one line of Korean that shows a dictionary reading to the user: its
// translation with the particles of its case slots ("∼을 먹다"), the typical
// form of a predicate, and for a verb with a complement pattern a short frame
// of its English complements in angle brackets ("  < (HUMAN) eat (FOOD)>").
// The dictionary reference lists one such line per reading.
//
// Everything is written into a caller's buffer through a BoundedWriter: a line
// that does not fit is cut at a whole piece and reported as cut.

#ifndef VELL_ENGINE_WORDS_WORD_DESCRIPTION_H_
#define VELL_ENGINE_WORDS_WORD_DESCRIPTION_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/bounded_writer.h"
#include "lexicon/dictionaries/dict_record.h"

// One row of the verb pattern table: a complement pattern of a verb,
// adjective or noun category, the Korean names of its complements and the
// case slots (case letter and filler class) that hold them, in order.
struct VerbPattern {
  const char* code;       // the first three letters of a category
  const char* labels[3];  // UTF-8; null when the pattern has fewer
  const char* slots[3];   // two letters each; null when fewer
};
// One row for each known pattern code: 42.  The table was once given as 47
// rows, of which only 43 codes were named and one ("ads") twice: a row is
// found by its code, first row first, so a second "ads" row could never be
// reached, and the unnamed rows' codes and labels are not known.  A category
// whose code has no row prints no complement frame.
inline constexpr int32_t kVerbPatternCount = 42;
const VerbPattern* VerbPatternTable();

// The row whose code is the first three letters of |category|; -1 none.
int32_t FindVerbPattern(const char* category);
// Slot code |i| of row |row| ("ON"), or null.
const char* VerbPatternSlot(int32_t row, int32_t i);

// The form class of a part-of-speech category: the top three bits of its
// number (0 and 1 verbs and function words, 2 adjectives, 3 adverbs, 4
// nouns, 5 commas, 7 sentence marks).
inline int32_t FormClassOf(int32_t category) { return (category >> 9) & 7; }
inline constexpr int32_t kFormClassAdjective = 2;
inline constexpr int32_t kFormClassAdverb = 3;
inline constexpr int32_t kFormClassNoun = 4;

// The head that holds reading |reading| of a split record, or null.
const DictHead* HeadOfReading(const DictRecordSections& record, int32_t reading);

// Writes the line of reading |reading| of |record| into |out| (|size| bytes).
// |form_letter| names the English form of the headword a passive frame shows
// (0: the past participle); |render_flags| are the word-text render flags.
// The room left (0 or less when the line was cut).
int32_t DescribeReading(char* out, int32_t size, const DictRecordSections& record,
                        int32_t reading, char form_letter, uint32_t render_flags);

// The parts of the line, each appended to |writer|.
void DescribeCaseParticles(BoundedWriter& writer, const DictRecordSections& record,
                           int32_t reading, int32_t form_class);
void DescribePatternTexts(BoundedWriter& writer, const DictRecordSections& record,
                          int32_t reading);
void DescribeVerbPattern(BoundedWriter& writer, const DictRecordSections& record,
                         int32_t reading, char form_letter);
// The filler list of one case slot: "(" for an optional slot, its filler
// words and semantic codes by name ("/" between them), "∼" or "…" for a slot
// without any, ")" when opened, and a final blank.
void SlotFillerText(BoundedWriter& writer, const DictRecordSections& record,
                    const DictFeatureItem& slot);
// 1 when a filler code of |slot| prints: a word (code below 256), a quoted
// word, or one of the semantic features of the word analysis.
bool SlotHasPrintingFiller(const DictRecordSections& record, const DictFeatureItem& slot);

// Form |form| (1 past, 2 past participle, 3 third person, 4 -ing for verbs;
// 1 plural for nouns; 1 comparative, 2 superlative for adjectives and adverbs)
// of the headword of |head| into |out|; 0, or -1 when the head's inflection
// gives no such form (|out| then holds the headword).
int32_t InflectHeadword(const DictRecordSections& record, const DictHead& head,
                        int32_t form, char* out, size_t capacity);

#endif  // VELL_ENGINE_WORDS_WORD_DESCRIPTION_H_
