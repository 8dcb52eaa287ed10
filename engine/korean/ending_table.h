// The tables behind Korean predicate forms: the verb forms with their option
// masks, the endings rows that conjugate a stem into each form, the
// ending-rule table that attaches auxiliary constructions ("  수 있",
// "* *지 않았" ...) by the option bits of a word, the modal start table, and
// the passive suffixes.
//
// Texts are typed in UTF-8 and held in CP949, converted once on first use (or
// by InitEndingTables at engine start).  An empty cell is "".  In attached
// texts "* *" at the start is the glue mark (no blank before the text); a text
// that begins with two blanks is set off by exactly one blank.
//
// Three constructions travel through the rules as marker syllables, not as
// Korean text: the passive "られ", the causative "させ" and the retrospective
// "だ".  They are the CP949 codes of those kana, which no Korean word uses;
// word_forms.cc turns them into Korean before a form is complete.

#ifndef VELL_ENGINE_KOREAN_ENDING_TABLE_H_
#define VELL_ENGINE_KOREAN_ENDING_TABLE_H_

#include <cstdint>
#include <string>

#include "lexicon/base/status.h"

namespace korean_forms {

// Ending types: 0 = no conjugation; 1-27 = the rows of the conjugation-class
// table (ConjClassIndex of the class letter is the type itself).
inline constexpr int kEndingTypeCount = 28;

// Verb forms 0-14, by their letters L Y D S T M G K R 1 2 3 4 B F.
inline constexpr int kFormCount = 15;
enum VerbForm : int {
  kFormL = 0,
  kFormY = 1,   // informal: 먹어
  kFormD = 2,   // past stem: 먹었
  kFormS = 3,   // dictionary form: 먹다
  kFormT = 4,   // adnominal: 먹는
  kFormM = 5,   // prospective adnominal: 먹을
  kFormG = 6,   // plain declarative: 먹는다
  kFormK = 7,   // conditional: 먹으면
  kFormR = 8,   // imperative: 먹어라
  kForm1 = 9,   // stem before a consonant ending: 먹(지)
  kForm2 = 10,  // stem before 냐: 먹(냐)
  kForm3 = 11,
  kForm4 = 12,  // stem before an ending that takes 으: 먹으(면서)
  kFormB = 13,  // formal stem: 먹습(니다)
  kFormF = 14,  // connective 고, adverbial 게: 먹고
};

// The option bits that a form sets in a word's option word and those it
// clears.
struct VerbFormMasks {
  uint32_t set;
  uint32_t clear;
};
// |form| 0-14; a form outside gives masks of 0.
VerbFormMasks FormMasks(int form);

// Endings rows, one cell per form.
enum class EndingRow : uint8_t {
  kHadaVerb,       // type 1
  kHadaAdjective,  // type 2
  kUIrregular,     // type 3 (푸다)
  kType4,
  kType5,
  kType6,
  kType7,
  kReoVerb,       // type 8
  kReoAdjective,  // type 9
  kType12,
  kType13Bright,
  kType13Dark,
  kType14,
  kType15,
  kType16,
  kType17,
  kType17Do,  // 돕다: 도와
  kType18,
  kType19Bright,
  kType19Dark,
  kType20Bright,
  kType20Dark,
  kType21Bright,
  kType21Dark,
  kExistI,      // type 22, last syllable 이
  kExistIss,    // 있
  kExistEops,   // 없
  kExistAni,    // 아니
  kExistGyesi,  // 계시
  kCopulaIn,    // type 23
  kCopulaUi,    // type 24
  kType27,
  kRegularOpenAEo,  // type 25
  kRegularOpenO,
  kRegularOpenI,
  kRegularOpenOther,
  kRegularSyllableO,
  kRegularClosedBright,
  kRegularClosedDark,
  kRegularMarker,
  kAdjectiveEunBright,  // type 26
  kAdjectiveEunDark,
  kAdjectiveOpenAEo,
  kAdjectiveOpenO,
  kAdjectiveOpenI,
  kAdjectiveOpenOther,
  kCount,
};
// The CP949 cell of |row| for |form| (0-14); "" for an empty cell.
const std::string& EndingCell(EndingRow row, int form);

// One rule of the ending-rule table.  It fires when all |required| bits are
// set in the option word, one of |any_of| is (or |any_of| is 0) and none of
// |excluded| is.  It scans entries |first| to |last| (for a modal rule, from
// the start of |modal_column| for the word's modal number to |last|); then
// skips |step| following rules, or stops the table for kStopRules.
struct EndingRule {
  uint32_t required;
  uint32_t any_of;
  uint32_t excluded;
  int16_t first;  // -1 for a modal rule
  int16_t last;
  int8_t modal_column;  // 0-2, or -1
  uint8_t step;
};
inline constexpr uint8_t kStopRules = 255;
inline constexpr int kEndingRuleCount = 37;
inline constexpr int kEndingEntryCount = 174;
inline constexpr int kModalCount = 15;
const EndingRule& EndingRuleAt(int index);

// One entry: the ending types it applies to (bit 31 - type; kAnyType for all),
// the form to conjugate the current text into first (-1 none), the ending type
// of the result (-1: unchanged), and the text to attach.
struct EndingEntry {
  uint32_t class_mask;
  int16_t form;
  int16_t next_type;
  const std::string* text;  // CP949
};
inline constexpr uint32_t kAnyType = 0xFFFFFFFF;
inline constexpr uint32_t TypeBit(int type) { return 0x80000000u >> type; }
const EndingEntry& EndingEntryAt(int index);

// The first entry that a modal rule of |column| scans for the modal number
// |modal| (1-15); -1 for a modal number outside 1-15 or a column outside 0-2.
int ModalStart(int column, int modal);

// The passive and causative suffix numbered |n| (1-9), CP949; "" outside.
const std::string& PassiveSuffix(int n);

// The marker syllables, CP949.
const std::string& PassiveMarker();        // られ
const std::string& CausativeMarker();      // させ
const std::string& RetrospectiveMarker();  // だ

// Converts the tables now rather than on first use; 0.
Status InitEndingTables();

}  // namespace korean_forms

#endif  // VELL_ENGINE_KOREAN_ENDING_TABLE_H_
