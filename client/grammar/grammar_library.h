// The grammar and spelling checker library: one method per entry of the
// checker's call table (numbered 2 to 10), each taking, last, the one
// UserBlock of the process.  Spelling, suggestions and the personal word
// list stand on Hunspell (the en_US dictionary); the grammar rules are the
// plain ones in grammar_rules.h.  What the library cannot judge (Korean
// text, numbers, acronyms, addresses, rare a/an cases) it answers with "no
// error", never with a false alarm.
//
// Conventions: text is CP949 (English is ASCII; a word with any byte over
// 0x7F is never judged); spans are byte offsets from the start of the
// sentence the last Gcs call read; results are the library's status codes
// below, never exceptions.
//
// Data files (in the checker's "sys" folder): the main data file names the
// Hunspell dictionary (its path without ".aff"/".dic", one line; a relative
// path is taken from the main data file's folder); the second data file
// keeps the long-term rule states, one "rule FILE TYPE NUMBER off" line per
// rule switched off, rewritten whenever a long-term state is set.

#ifndef VELL_CLIENT_GRAMMAR_GRAMMAR_LIBRARY_H_
#define VELL_CLIENT_GRAMMAR_GRAMMAR_LIBRARY_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace grammar {

// Results.
inline constexpr int kDone = 0;
inline constexpr int kNothingToShow = 1;
inline constexpr int kTooManyErrors = 2;
inline constexpr int kSpellingOnly = 3;
inline constexpr int kEndOfText = 4;
inline constexpr int kAlreadyInitialised = -12;
inline constexpr int kInUse = -15;
inline constexpr int kNotImplemented = -16;
inline constexpr int kNoTableMemory = -20;
inline constexpr int kBadDatabase = -21;
inline constexpr int kOpenError = -30;
inline constexpr int kBadUserRules = -37;
inline constexpr int kSeekError = -40;
inline constexpr int kReadError = -41;
inline constexpr int kSkipped = -50;
inline constexpr int kGrammarImpossible = -51;
inline constexpr int kMemoryShort = -52;
inline constexpr int kBadParameters = -54;
inline constexpr int kReadyAgain = -63;
inline constexpr int kDescriptionShared = -72;
inline constexpr int kAlternativesAskAgain = 703;
inline constexpr int kAlternativesComplete = 704;

inline constexpr int kMaxErrors = 25;
inline constexpr int kMaxWords = 110;
inline constexpr int kNoFailingFile = 1000;
inline constexpr uint16_t kOffsetListEnd = 1000;
// The longest sentence Gcs reads; a longer one is skipped (kSkipped).
inline constexpr int kMaxSentenceBytes = 3519;
inline constexpr int kMaxPersonalWordBytes = 45;
// The personal word list is a person's own: a list larger than this is not
// read (a file grown by mistake, or a link to a device, would hold the
// program's start for minutes), and words after the first kMaxPersonalWords
// are passed over.
inline constexpr int64_t kMaxPersonalListBytes = int64_t{1} << 20;
inline constexpr int kMaxPersonalWords = 20000;
// The main data file and the rule states are a few lines.
inline constexpr int64_t kMaxRuleFileBytes = int64_t{1} << 20;

// Check flags of Gcs.
inline constexpr uint32_t kCheckAll = 1;
inline constexpr uint32_t kCheckQuick = 4;
inline constexpr uint32_t kFirstSentence = 64;
inline constexpr uint32_t kRecheck = 128;

// Check modes of the initialisation record.
inline constexpr uint8_t kModeFull = 1;
inline constexpr uint8_t kModeNormal = 2;
inline constexpr uint8_t kModeSpellingOnly = 3;

// Error flags.
inline constexpr uint8_t kSpellingError = 0x01;
inline constexpr uint8_t kMayAddToPersonal = 0x02;

// Rule types of rule file 0 and their rules.
inline constexpr uint8_t kTypeSpelling = 1;
inline constexpr uint8_t kTypeWordUse = 2;
inline constexpr uint8_t kTypeCapitals = 3;
inline constexpr uint8_t kTypePunctuation = 4;
inline constexpr uint8_t kRuleMisspelled = 1;
inline constexpr uint8_t kRuleRepeatedWord = 1;
inline constexpr uint8_t kRuleArticle = 2;
inline constexpr uint8_t kRuleDoubleArticle = 3;
inline constexpr uint8_t kRuleSentenceCapital = 1;
inline constexpr uint8_t kRuleSpaceBefore = 1;
inline constexpr uint8_t kRuleDoubleSpace = 2;

// Gprofile operations and states.
inline constexpr int kProfileQuery = 1;
inline constexpr int kProfileSetRun = 16;
inline constexpr int kProfileSetLongTerm = 32;
inline constexpr uint8_t kRuleOn = 0;
inline constexpr uint8_t kRuleOff = 1;
inline constexpr uint8_t kRuleOffLongTerm = 16;

// Error actions the client writes back.
inline constexpr uint8_t kActionReplaced = 1;
inline constexpr uint8_t kActionSkipped = 2;
inline constexpr uint8_t kActionEdited = 3;

// Message kinds of Gmessage.
inline constexpr uint8_t kMessageMemberShort = 2;
inline constexpr uint8_t kMessageMemberLong = 4;
inline constexpr uint8_t kMessageError = 6;
inline constexpr uint8_t kMessageExplanation = 8;

struct InitRecord {
  std::string second_data_file;
  uint8_t check_mode = kModeNormal;
  // The main data file first, then user rule files.
  std::vector<std::string> files;
  int failing_file = kNoFailingFile;
};

struct WordRecord {
  std::string text;
  uint8_t tags[3] = {0, 0, 0};  // part-of-speech tag numbers, 0 ends
};

struct ErrorRecord {
  int32_t word_index = -1;  // into UserBlock::words, -1 none
  uint8_t rule_file = 0;
  uint8_t rule_type = 0;
  uint8_t flags = 0;
  uint8_t rule_number = 0;
  bool has_explanation = false;
  int32_t member_link = -1;       // ring of the members of one alternative
  int32_t alternative_link = -1;  // next alternative of a group
  bool sentence_wide = false;
  int32_t start = 0;
  int32_t length = 0;
  bool has_alternative_span = false;  // also: the span may be deleted
  int32_t alternative_start = 0;
  int32_t alternative_length = 0;
  std::vector<std::string> candidates;
  uint8_t action = 0;
};

struct UserBlock {
  uint32_t database_kind = 0;  // 128 once initialised
  bool sentence_unended = false;
  bool previous_clean = false;  // written by the client
  std::vector<WordRecord> words;
  std::vector<ErrorRecord> errors;
  bool user_rules_loaded = false;
  std::string sentence;  // the sentence the last Gcs call read
};

struct MessageRecord {
  uint8_t kind = kMessageError;
  std::string short_text;
  std::string long_text;
  std::string explanation;
};

struct RuleEntry {
  uint8_t type = 0;
  uint8_t number = 0;
  uint8_t status[2] = {0, 0};  // this run, long term
  std::string name;
};

struct RuleFileDescription {
  std::vector<std::pair<uint8_t, std::string>> types;  // type, name
  std::vector<RuleEntry> rules;
};

struct PersonalDictionaryRecord {
  std::string path;  // the word list file
  bool opened_flag = false;
  std::string word;  // the word to add
};

// The edit distance of |a| and |b| (insertions, deletions, substitutions
// and swaps of neighbours, letters without regard to case).
size_t EditDistance(std::string_view a, std::string_view b);

// Hunspell's suggestions for |word| (ASCII ones only), nearest first by
// EditDistance and in Hunspell's order among equals; a capitalised word
// also takes the suggestions of its small form, capitalised, ahead of the
// names Hunspell finds for it.
std::vector<std::string> OrderedSuggestions(Hunspell& speller, const std::string& word);

class GrammarLibrary {
 public:
  GrammarLibrary();
  ~GrammarLibrary();
  GrammarLibrary(const GrammarLibrary&) = delete;
  GrammarLibrary& operator=(const GrammarLibrary&) = delete;

  // 2: mode 1 loads the database (the files of |init|), mode 2 takes a new
  // check mode.  On a file failure init.failing_file names its index.
  int Ginit(uint8_t mode, InitRecord& init, UserBlock& user);
  // 3: reads the sentence at |offset| of |text| (|left| bytes from there,
  // a NUL ends it early), writes its byte count to *consumed and its words
  // and errors to |user|.
  int Gcs(std::string_view text, int32_t left, uint32_t flags, int32_t offset,
          int32_t* consumed, UserBlock& user);
  // 4: operation 1 fetches the texts of |error| of kind message.kind into
  // |message|; 2 releases them.
  int Gmessage(int operation, const ErrorRecord& error, MessageRecord& message,
               UserBlock& user);
  // 5: ends the use of the library.
  int EndUse(int mode, UserBlock& user);
  // 6: queries or sets a rule's state.
  int Gprofile(uint8_t rule_type, uint8_t rule_file, int operation, uint8_t* status,
               uint8_t rule_number, UserBlock& user);
  // 7: operation 1 loads the description of rule file |index| (rule_type 0)
  // or of one rule (|index| its number), 2 frees it.
  int Gdesc(int operation, uint8_t rule_type, uint8_t rule_file,
            const RuleFileDescription** description, int32_t* count, uint8_t index,
            UserBlock& user);
  // 8: begins a check.
  int BeginCheck(int phase, UserBlock& user);
  // 9: alternatives for |word| from source 0 (the dictionary), 1 (the
  // personal list: 703 when the word is in it) or 2 (none here).
  int SpellingAlternatives(std::string_view word, std::vector<std::string>* list,
                           int16_t* state, int source, UserBlock& user);
  // 10: operation 1 opens the personal list named by record.path, 2 adds
  // record.word to it (and to its file at once).
  int PersonalDictionary(int operation, PersonalDictionaryRecord& record,
                         UserBlock& user);

  bool IsKnownWord(std::string_view word) const;

 private:
  bool RuleOn(uint8_t type, uint8_t number) const;
  bool SaveLongTermStates() const;

  std::unique_ptr<Hunspell> speller_;
  bool initialised_ = false;
  uint8_t check_mode_ = kModeNormal;
  std::string profile_path_;
  RuleFileDescription description_;
  std::map<int, uint8_t> run_off_;  // type * 256 + number -> off
  std::set<int> long_term_off_;
  std::string personal_path_;
  bool personal_open_ = false;
  std::set<std::string> personal_words_;
};

}  // namespace grammar

#endif  // VELL_CLIENT_GRAMMAR_GRAMMAR_LIBRARY_H_
