// Words that no dictionary holds, made of a prefix and a word that one holds:
// "reencrypt", "coauthors", "unreadable", "nonstandard", "unanswered".
//
// A prefix either keeps the stem's meaning and adds its own to it, or turns
// it round, and the stem's own readings can say neither.  So a prefixed word is
// never given its stem's readings as they stand: its readings are the stem's
// with their Korean changed to say what the prefix adds, in a record of their
// own (the whole word as its headword) in the per-sentence record buffer, or
// it has none and stays unknown.  A wrong reading is worse than none, and
// English is full of words whose prefix was fused long ago into another
// meaning (recite, repay, preface, subordinate, unsettle), so every rule
// below is narrow on purpose.
//
// The prefixes that keep the meaning put their Korean before the stem's:
//
//   re     다시, before a 하다 verb: reencrypt 다시 암호화하다
//   pre    미리, before a 하다 verb: preapprove 미리 승인하다
//   inter  상호, before a 하다 verb: intercommunicate 상호 의사소통하다
//   auto   자동으로 before a 하다 verb (autodeploy 자동으로 배포하다), 자동
//          before a noun of an action in -tion -sion -ing (autorotation 자동
//          회전)
//   sub multi micro mega giga tera pico meta: 하위 다중 마이크로 메가 기가
//          테라 피코 메타 before the computing sense of a noun (subdirectory 하위
//          디렉터리, not "subordinates" 하위 세로 좌표)
//   co     공동 before a doer in -er -or -ist whose Korean is a doer in 자,
//          원 or 인 (coauthor 공동 저자)
//   semi   반 joined to an adjective in -적인 of one word (semiformal 반공식적인)
//
// A verb takes the prefix only when it is a 하다 verb and its headword has at
// least kMinKeptWord letters: short native verbs and short English words are
// where the fused prefixes lie (recoil is not 다시 감다, recite not 다시
// 인용하다), while the verbs that software prefixes anew are long (reencrypt,
// resubscribe, prevalidate).  A participle of such a verb is the verb's
// (preinstalled 미리 설치된).
//
// The prefixes that turn the meaning round never give the stem's Korean as it
// stands.  "un" and "non" negate an adjective the way Korean negates it: 읽을
// 수 있는 -> 읽을 수 없는 (unreadable), 안전한 -> 안전하지 않은 (unsafe),
// 초기화된 -> 초기화되지 않은, 치명적인 -> 치명적이지 않은 (nonfatal), 살아
// 있는 -> 살아 있지 않은 (nonliving); an adverb in -하게 (unjustly 정당하지
// 않게); a past participle becomes the adjective of what was not done (대답되지
// 않은: unanswered; 쓰이지 않은 with a verb's own passive).  "non" alone also
// denies an adjective of relation, with 비 (nonstandard 비표준의;
// unconstitutional is not 헌법이 아닌).  "anti" joins 반 to an adjective in
// -적인 (antidemocratic 반민주적인).  Every other reading of such a stem gives
// none (unmount, unsettle: "un" before a verb undoes it in ways one word cannot
// say), and so do "contra", "counter" and the prefixes whose sense cannot be
// said this simply ("post", "super", "bio", "ex", "by" ...).
//
// A word keeps its class: a 하다 verb stays a 하다 verb, an adjective stays
// an adjective (its Korean in the adnominal form that generation conjugates).
// The first prefix of the table that begins the token, with a stem of at
// least kMinPrefixStem letters that the dictionaries read as a whole,
// decides; its readings are checked by the chart parser's hook like every
// reading made for part of a token.  A word that a dictionary holds is never
// split: this runs only when nothing reads the token as it stands.

#ifndef VELL_LEXICON_LOOKUP_PREFIXED_WORDS_H_
#define VELL_LEXICON_LOOKUP_PREFIXED_WORDS_H_

#include <cstdint>
#include <string>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

// What a prefix does to the meaning of the word it comes before.
enum class PrefixSense : uint8_t {
  kUnsaid,  // not said: a word with it stays unknown
  kKept,    // the stem's meaning with the prefix's added
  kTurned,  // the stem's meaning turned round
};

// How a reading of one word kind takes a prefix.
enum class PrefixForm : uint8_t {
  kNone,      // it gives no reading
  kBefore,    // the prefix's Korean, a blank, the stem's (다시 설치하다)
  kJoined,    // the prefix's Korean joined to an adjective in -적인 (반공식적인)
  kNegated,   // an adjective, an adverb or a past participle negated
  kRelation,  // kNegated, and an adjective of relation too (표준의: 표준이 아닌)
};

// Nouns that a row reads.  The readings of a noun carry its senses' fields
// (the semantic codes of the dictionary): a prefix is read only before the
// sense it is made for, so that "subordinates" is not 하위 세로 좌표 nor
// "metaphysics" 메타 물리학.
inline constexpr int8_t kNounOfComputing = 0;  // a sense marked COMPUTING
inline constexpr int8_t kNounOfAction = 1;     // -tion -sion -ing, a sense marked ACTION
inline constexpr int8_t kNounOfDoer = 2;  // -er -or -ist, a Korean doer in 자, 원, 인

struct PrefixRow {
  const char* prefix;
  PrefixSense sense;
  const char* korean = nullptr;              // UTF-8: before verbs and adjectives
  const char* noun_korean = nullptr;         // UTF-8: before nouns
  PrefixForm verb_form = PrefixForm::kNone;  // verbs in every form
  PrefixForm adjective_form = PrefixForm::kNone;
  PrefixForm noun_form = PrefixForm::kNone;
  int8_t noun_kind = kNounOfComputing;
};

inline constexpr int kPrefixCount = 40;
extern const PrefixRow PrefixTable[kPrefixCount];

// The shortest stem a prefix may leave.
inline constexpr int32_t kMinPrefixStem = 3;
// The shortest word (the stem's headword) that a prefix which keeps the
// meaning is read before.
inline constexpr int32_t kMinKeptWord = 7;

// The word kinds of a stem's reading that the rows tell apart.
enum class StemKind : uint8_t {
  kOther,
  kVerb,        // a finite verb, an infinitive, an -ing form
  kParticiple,  // a past participle
  kAdjective,
  kAdverb,
  kNoun,
};

// One reading of the stem: its headword (English), its stored translation
// (CP949, without its class's ending), its conjugation-class row, and its
// own passive's stem when it names one (null otherwise).
struct StemReading {
  StemKind kind;
  const char* headword;
  const char* korean;
  int conj_row;
  const char* passive;
  const int16_t* codes;  // the reading's semantic codes
  int code_count;
};

// The reading that the prefix makes of it.
struct PrefixedReading {
  std::string korean;  // CP949, without its class's ending
  int conj_row;
  bool adjective;      // a participle read as an adjective (unverified)
  bool keeps_passive;  // the stem's own passive stays, prefixed the same way
};

// The reading of |stem| after |row|'s prefix; false when the row gives it none.
bool PrefixedKorean(const PrefixRow& row, const StemReading& stem, PrefixedReading* out);

// The readings of the token at span->start (span->length bytes, letters only)
// as a prefix of PrefixTable and a word that the dictionaries read as a whole;
// all placed on the whole token.  The number of readings appended; 0 when no
// row applies or the deciding row gives none; a negative status.
Status PrefixAndStemReadings(const char* text, TokenSpan* span, ReadingList* list);

#endif  // VELL_LEXICON_LOOKUP_PREFIXED_WORDS_H_
