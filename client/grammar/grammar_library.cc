/*
 * Implements the checker library on Hunspell and the rule finders: Ginit resolves the dictionary
 * from the main data file, loads the long-term rule states and builds the rule description. Gcs
 * then cuts one sentence at a time, records its words, collects spelling and enabled grammar
 * findings and turns them into ErrorRecords in the UserBlock. Gmessage, Gprofile and Gdesc serve
 * texts and rule states for those records. RuleOn joins two sets of states: per-run states set
 * through Gprofile override the long-term off set, which is written back to the second data file.
 * The personal list feeds both IsKnownWord and the speller, and every call but Gmessage and
 * PersonalDictionary needs a prior successful Ginit mode 1.
 */
#include "client/grammar/grammar_library.h"

#include <fcntl.h>
#include <unistd.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "client/grammar/grammar_rules.h"
#include "platform/named_file.h"
#include "platform/text_encoding.h"

namespace grammar {
namespace {

// One built-in rule, keyed by (type, number). Its three texts are converted to CP949 each time
// they are handed out.
struct RuleText {
  uint8_t type;
  uint8_t number;
  const char* name;
  const char* message;
  const char* explanation;
};

// The texts are the program's own, typed in UTF-8; the library hands them
// out in CP949 like every other text it gives.
const RuleText kRules[] = {
    {kTypeSpelling, kRuleMisspelled, "철자 오류", "사전에 없는 단어입니다.",
     "철자 사전에도 개인 사전에도 없는 단어입니다.\r후보에서 고르거나 "
     "단어를 고치십시오. 맞는 단어이면 개인 사전에 추가하십시오."},
    {kTypeWordUse, kRuleRepeatedWord, "단어 반복", "같은 단어가 두 번 이어집니다.",
     "\"the the\"처럼 같은 단어가 잇달아 두 번 나옵니다.\r하나를 지우십시오."},
    {kTypeWordUse, kRuleArticle, "a와 an",
     "모음 소리 앞에는 \"an\", 자음 소리 앞에는 \"a\"를 씁니다.",
     "관사는 글자가 아니라 소리를 따릅니다.\r\ta apple\tan apple\r"
     "\tan book\ta book\r\ta hour\tan hour\r\tan user\ta user"},
    {kTypeWordUse, kRuleDoubleArticle, "관사 중복", "관사가 두 개 이어집니다.",
     "명사 하나 앞에는 관사를 하나만 씁니다.\r"
     "\ta an apple\tan apple\r\tthe a book\tthe book, a book"},
    {kTypeCapitals, kRuleSentenceCapital, "문장의 첫 글자", "문장은 대문자로 시작합니다.",
     "문장의 첫 단어를 대문자로 시작하십시오."},
    {kTypePunctuation, kRuleSpaceBefore, "문장 부호 앞의 공백",
     "이 문장 부호 앞에는 공백을 두지 않습니다.",
     "쉼표, 세미콜론, 콜론, 물음표, 느낌표와 마침표는 앞 단어에 붙여 씁니다."},
    {kTypePunctuation, kRuleDoubleSpace, "이중 공백",
     "단어 사이에 공백이 두 개 있습니다.", "단어 사이에는 공백을 하나만 둡니다."},
};

// Linear search over the seven entries. It returns nullptr for any pair not listed, which
// Gmessage, Gprofile and Gdesc treat as bad parameters.
const RuleText* FindRule(uint8_t type, uint8_t number) {
  for (const RuleText& r : kRules) {
    if (r.type == type && r.number == number) return &r;
  }
  return nullptr;
}

// Packs a rule into one map key. For example, type 2 with number 3 gives 515, and
// SaveLongTermStates splits it back with /256 and %256.
int Key(uint8_t type, uint8_t number) { return type * 256 + number; }

// Keeps everything up to and including the last slash: "a/b.dat" gives "a/". A path with no slash
// gives "", so a relative dictionary name then stays relative to the working folder.
std::string Folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Strips only trailing CR, LF and spaces. Leading blanks stay part of the text.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' '))
    s.pop_back();
  return s;
}

bool IsAscii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
}

// Folds ASCII capitals only. Bytes at or over 0x80 pass through unchanged, so CP949 lead bytes
// never compare equal to letters.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// A group offers at most this many of a spelling member's suggestions.
constexpr size_t kGroupCandidates = 8;

// Findings over one stretch are alternatives of one group: for each
// finding, the other finding of its group (its span overlaps), or -1.  A
// group has two alternatives, which the check dialog shows side by side;
// a third finding over the stretch stands alone.
template <typename Pending>
std::vector<int32_t> OverlapPartners(const std::vector<Pending>& found) {
  // Assumes |found| is sorted by start. A pair is made only when both spans are non-empty and
  // neither is already paired. For example, spans 4..7 and 6..11 pair up, and a third span
  // starting at 5 stays -1.
  std::vector<int32_t> partner(found.size(), -1);
  for (size_t i = 0; i < found.size(); ++i) {
    if (partner[i] >= 0) continue;
    const int32_t end = found[i].f.start + found[i].f.length;
    // The inner scan stops at the first finding that starts at or after i's end. Because starts
    // are sorted, no later finding can overlap.
    for (size_t j = i + 1; j < found.size() && found[j].f.start < end; ++j) {
      if (partner[j] >= 0 || found[j].f.length <= 0 || found[i].f.length <= 0) continue;
      partner[i] = static_cast<int32_t>(j);
      partner[j] = static_cast<int32_t>(i);
      break;
    }
  }
  return partner;
}

}  // namespace

// Optimal string alignment distance over a full (n+1)×(m+1) table. "teh" to "the" costs 1 through
// the swap step instead of 2 substitutions.
size_t EditDistance(std::string_view a, std::string_view b) {
  // Insertions, deletions, substitutions and swaps of two neighbours each
  // count one; letters are compared without regard to case.
  const size_t n = a.size();
  const size_t m = b.size();
  std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1, 0));
  for (size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      const bool same = LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]);
      d[i][j] =
          std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
      // The swap step applies only when the last two letters of each prefix are crossed, and it
      // adds one to the distance of the prefixes before the pair.
      if (i > 1 && j > 1 && LowerAscii(a[i - 1]) == LowerAscii(b[j - 2]) &&
          LowerAscii(a[i - 2]) == LowerAscii(b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

std::vector<std::string> OrderedSuggestions(Hunspell& speller, const std::string& word) {
  std::vector<std::string> merged;
  auto add = [&merged](const std::string& s) {
    // Suggestions come in the dictionary's encoding (UTF-8); only the ASCII
    // ones are kept, as the document's text is CP949.
    if (IsAscii(s) && std::find(merged.begin(), merged.end(), s) == merged.end())
      merged.push_back(s);
  };
  // A word capitalised at the head of a sentence ("Teh") gets Hunspell's
  // names first ("Te", "Th", "Eh"); the suggestions for its small form
  // ("the") are the words meant far more often: they come first, given
  // their capital back.
  const bool capitalised = word.size() > 1 && word[0] >= 'A' && word[0] <= 'Z' &&
                           std::none_of(word.begin() + 1, word.end(),
                                        [](char c) { return c >= 'A' && c <= 'Z'; });
  // Only when the first letter is a capital and no later one is, as in "Teh". "TEH" and "T" take
  // only the second pass.
  if (capitalised) {
    std::string small = word;
    small[0] = LowerAscii(small[0]);
    for (std::string s : speller.suggest(small)) {
      // Restores the capital on suggestions that start with a small ASCII letter. Others are added
      // as Hunspell gave them, and add drops duplicates, so "The" found here is not added again by
      // the second pass.
      if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
      add(s);
    }
  }
  for (const std::string& s : speller.suggest(word)) add(s);
  // Nearest first; among equals, Hunspell's own order (which weighs how
  // common and how alike the words are) stands.
  std::stable_sort(merged.begin(), merged.end(),
                   [&word](const std::string& x, const std::string& y) {
                     // Distances are taken against the word as typed, ignoring case. "The" and
                     // "the" for "Teh" both score 1, and stable_sort keeps their merged order.
                     return EditDistance(word, x) < EditDistance(word, y);
                   });
  return merged;
}

GrammarLibrary::GrammarLibrary() = default;
GrammarLibrary::~GrammarLibrary() = default;

int GrammarLibrary::Ginit(uint8_t mode, InitRecord& init, UserBlock& user) {
  init.failing_file = kNoFailingFile;
  // Mode 2 changes only the check mode and needs an earlier mode 1. A second mode 1 is refused
  // with kAlreadyInitialised, so EndUse must come between two loads.
  if (mode == 2) {
    if (!initialised_) return kBadParameters;
    check_mode_ = init.check_mode;
    return kDone;
  }
  if (mode != 1 || init.files.empty()) return kBadParameters;
  if (initialised_) return kAlreadyInitialised;
  // Every file here is read through the checked road: a pipe or a device
  // under a name is refused at once instead of holding the start.
  std::string main_bytes;
  if (named_file::ReadWhole(init.files[0].c_str(), named_file::Origin::kUser, &main_bytes,
                            kMaxRuleFileBytes) != named_file::Error::kNone) {
    init.failing_file = 0;
    return kOpenError;
  }
  std::istringstream main_file(main_bytes);
  std::string base;
  // An empty file, or a first line that is blank after trimming, is reported as a read error of
  // file index 0.
  if (!std::getline(main_file, base) || Trim(base).empty()) {
    init.failing_file = 0;
    return kReadError;
  }
  base = Trim(base);
  // A relative name is resolved from the main data file's folder. For example, main file "a/b.dat"
  // with line "dict/en" gives "a/dict/en.aff" and "a/dict/en.dic".
  if (base[0] != '/') base = Folder(init.files[0]) + base;
  const std::string aff = base + ".aff";
  const std::string dic = base + ".dic";
  // Hunspell opens the two itself: they must be regular files first.
  for (const std::string* file : {&aff, &dic}) {
    named_file::Error error = named_file::Error::kNone;
    const int fd =
        named_file::OpenForReading(file->c_str(), named_file::Origin::kUser, &error);
    // No failing_file index is set here. The caller only sees kBadDatabase, and the library stays
    // uninitialised.
    if (fd < 0) return kBadDatabase;
    ::close(fd);
  }
  speller_ = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
  // The long-term rule states; a missing file means every rule on.
  profile_path_ = init.second_data_file;
  long_term_off_.clear();
  std::string profile_bytes;
  // The result is not checked. A missing or unreadable states file leaves profile_bytes empty, so
  // every rule starts on.
  named_file::ReadWhole(profile_path_.c_str(), named_file::Origin::kUser, &profile_bytes,
                        kMaxRuleFileBytes);
  std::istringstream profile(profile_bytes);
  std::string line;
  while (std::getline(profile, line)) {
    std::istringstream in(line);
    std::string word, state;
    int file = -1, type = -1, number = -1;
    // Lines that do not parse, name another rule file, or hold numbers outside 0..255 are passed
    // over silently.
    if (in >> word >> file >> type >> number >> state && word == "rule" && file == 0 &&
        state == "off" && type >= 0 && type < 256 && number >= 0 && number < 256) {
      long_term_off_.insert(
          Key(static_cast<uint8_t>(type), static_cast<uint8_t>(number)));
    }
  }
  // Per-run states start over with each load, and the description is rebuilt from kRules in table
  // order.
  run_off_.clear();
  description_ = RuleFileDescription();
  description_.types = {{kTypeSpelling, text_encoding::Cp949("철자")},
                        {kTypeWordUse, text_encoding::Cp949("단어 사용")},
                        {kTypeCapitals, text_encoding::Cp949("대문자")},
                        {kTypePunctuation, text_encoding::Cp949("문장 부호")}};
  for (const RuleText& r : kRules) {
    RuleEntry e;
    e.type = r.type;
    e.number = r.number;
    e.name = text_encoding::Cp949(r.name);
    description_.rules.push_back(e);
  }
  check_mode_ = init.check_mode;
  initialised_ = true;
  // The library is already initialised at this point. Extra user rule files are only flagged: the
  // call returns kBadUserRules but the dictionary and rules remain usable.
  user.user_rules_loaded = init.files.size() > 1;
  return init.files.size() > 1 ? kBadUserRules : kDone;
}

int GrammarLibrary::Gcs(std::string_view text, int32_t left, uint32_t flags,
                        int32_t offset, int32_t* consumed, UserBlock& user) {
  (void)flags;
  // |flags| plays no part in the check. |offset| may equal the text size, which yields an empty
  // sentence.
  if (!initialised_ || consumed == nullptr || offset < 0 || left < 0 ||
      static_cast<size_t>(offset) > text.size()) {
    return kBadParameters;
  }
  std::string_view rest = text.substr(static_cast<size_t>(offset));
  rest = rest.substr(0, std::min(rest.size(), static_cast<size_t>(left)));
  const size_t nul = rest.find('\0');
  if (nul != std::string_view::npos) rest = rest.substr(0, nul);
  const size_t length = SentenceLength(rest);
  *consumed = static_cast<int32_t>(length);
  user.words.clear();
  user.errors.clear();
  user.sentence.assign(rest.substr(0, length));
  if (length > static_cast<size_t>(kMaxSentenceBytes)) return kSkipped;
  const std::string_view s = user.sentence;
  // The sentence counts as unended when it holds none of . ! ? anywhere, not only at its end.
  user.sentence_unended = s.find_first_of(".!?") == std::string_view::npos;

  const std::vector<SentenceWord> words = SplitWords(s);
  // Only the first kMaxWords words are recorded. Spelling still runs over every word, and findings
  // past the limit get word_index -1.
  for (size_t i = 0; i < words.size() && i < static_cast<size_t>(kMaxWords); ++i) {
    WordRecord w;
    w.text.assign(s.substr(words[i].start, words[i].length));
    TagWord(w.text, w.tags);
    user.words.push_back(w);
  }

  struct Pending {
    Finding f;
    bool spelling;
  };
  std::vector<Pending> found;
  if (RuleOn(kTypeSpelling, kRuleMisspelled)) {
    for (size_t i = 0; i < words.size(); ++i) {
      const std::string_view w = s.substr(words[i].start, words[i].length);
      if (!JudgeableWord(w) || InsideAddress(s, words[i]) || IsKnownWord(w)) {
        continue;
      }
      Finding f;
      f.rule_type = kTypeSpelling;
      f.rule_number = kRuleMisspelled;
      f.start = words[i].start;
      f.length = words[i].length;
      f.word = static_cast<int32_t>(i);
      found.push_back({f, true});
    }
  }
  if (check_mode_ != kModeSpellingOnly) {
    for (const Finding& f : FindGrammarErrors(s, words)) {
      if (RuleOn(f.rule_type, f.rule_number)) found.push_back({f, false});
    }
  }
  // The sort is stable, so at an equal start the spelling finding, pushed first, stays ahead of
  // grammar findings.
  std::stable_sort(found.begin(), found.end(), [](const Pending& a, const Pending& b) {
    return a.f.start < b.f.start;
  });
  if (found.empty()) {
    // A stretch of blanks and line ends is checked, not a clean sentence:
    // the check loop moves on over it.
    return words.empty() && s.find_first_not_of(" \t\r\n") == std::string_view::npos
               ? kDone
               : kNothingToShow;
  }
  // With more than kMaxErrors (25) findings, none are recorded; user.errors stays empty.
  if (found.size() > static_cast<size_t>(kMaxErrors)) return kTooManyErrors;
  const std::vector<int32_t> partner = OverlapPartners(found);
  for (size_t i = 0; i < found.size(); ++i) {
    const Pending& p = found[i];
    const bool grouped = partner[i] >= 0;
    ErrorRecord e;
    e.word_index = p.f.word < kMaxWords ? p.f.word : -1;
    e.rule_type = p.f.rule_type;
    e.rule_number = p.f.rule_number;
    e.flags = p.spelling ? (kSpellingError | kMayAddToPersonal) : 0;
    e.has_explanation = true;
    e.start = p.f.start;
    e.length = p.f.length;
    if (grouped) {
      // Each alternative is a ring of one member; the first links to the
      // second.  A group's choices come with it: a spelling member's are
      // the dictionary's suggestions, a repeated word's is the word once
      // (deleting the span would take both words).
      e.member_link = static_cast<int32_t>(i);
      // Only the lower index of a pair carries alternative_link, so the group is walked from its
      // first member to its second.
      if (partner[i] > static_cast<int32_t>(i)) e.alternative_link = partner[i];
      if (p.spelling && speller_ != nullptr) {
        std::vector<std::string> list =
            OrderedSuggestions(*speller_, std::string(s.substr(p.f.start, p.f.length)));
        if (list.size() > kGroupCandidates) list.resize(kGroupCandidates);
        e.candidates = std::move(list);
      } else if (!p.spelling) {
        e.candidates = p.f.candidates;
      }
    } else {
      // A lone spelling finding gets no candidates here; the client fetches them through
      // SpellingAlternatives. A deletable finding offers its delete span instead of candidates.
      if (!p.spelling && !p.f.deletable) e.candidates = p.f.candidates;
      if (p.f.deletable) {
        e.has_alternative_span = true;
        e.alternative_start = p.f.delete_start;
        e.alternative_length = p.f.delete_length;
      }
    }
    user.errors.push_back(e);
  }
  // Even in spelling-only mode the findings are stored. The distinct code tells the caller that
  // grammar rules were not applied.
  return check_mode_ == kModeSpellingOnly ? kSpellingOnly : kDone;
}

int GrammarLibrary::Gmessage(int operation, const ErrorRecord& error,
                             MessageRecord& message, UserBlock& user) {
  (void)user;
  // Operation 2 releases nothing but the three strings, and it needs no valid rule in |error|.
  if (operation == 2) {
    message.short_text.clear();
    message.long_text.clear();
    message.explanation.clear();
    return kDone;
  }
  if (operation != 1) return kBadParameters;
  const RuleText* rule = FindRule(error.rule_type, error.rule_number);
  if (rule == nullptr) return kBadParameters;
  message.short_text.clear();
  message.long_text.clear();
  message.explanation.clear();
  switch (message.kind) {
    case kMessageError:
    case kMessageMemberShort:
      message.short_text = text_encoding::Cp949(rule->message);
      break;
    // The long member text is always left empty.
    case kMessageMemberLong:
      break;
    case kMessageExplanation:
      message.short_text = text_encoding::Cp949(rule->name);
      message.explanation = text_encoding::Cp949(rule->explanation);
      break;
    default:
      return kBadParameters;
  }
  return kDone;
}

// Per-run and long-term rule states and the description survive here. The next Ginit mode 1
// rereads the states file and clears the per-run map. The personal list must be opened again
// afterwards.
int GrammarLibrary::EndUse(int mode, UserBlock& user) {
  if (mode != 1) return kBadParameters;
  speller_.reset();
  initialised_ = false;
  personal_open_ = false;
  personal_words_.clear();
  user.words.clear();
  user.errors.clear();
  user.database_kind = 0;
  return kDone;
}

bool GrammarLibrary::RuleOn(uint8_t type, uint8_t number) const {
  const int key = Key(type, number);
  const auto run = run_off_.find(key);
  // A per-run entry, on or off, overrides the long-term state. For example, a rule off for good
  // but set on for this run counts as on.
  if (run != run_off_.end()) return run->second == kRuleOn;
  return long_term_off_.count(key) == 0;
}

bool GrammarLibrary::SaveLongTermStates() const {
  if (profile_path_.empty()) return false;
  // Writes to a ".new" file and renames it over the states file, so the file is replaced whole. A
  // failed rename leaves the old states on disk.
  const std::string temp = profile_path_ + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    for (int key : long_term_off_) {
      out << "rule 0 " << key / 256 << ' ' << key % 256 << " off\n";
    }
    // Leaving this scope closes the stream before the rename.
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), profile_path_.c_str()) == 0;
}

int GrammarLibrary::Gprofile(uint8_t rule_type, uint8_t rule_file, int operation,
                             uint8_t* status, uint8_t rule_number, UserBlock& user) {
  (void)user;
  if (!initialised_ || status == nullptr || rule_file != 0 ||
      FindRule(rule_type, rule_number) == nullptr) {
    return kBadParameters;
  }
  const int key = Key(rule_type, rule_number);
  switch (operation) {
    case kProfileQuery:
      // 1: off for this run; 16: on for this run though off for good.
      *status = !RuleOn(rule_type, rule_number)  ? kRuleOff
                : long_term_off_.count(key) != 0 ? kRuleOffLongTerm
                                                 : kRuleOn;
      return kDone;
    case kProfileSetRun:
      // Any status other than kRuleOn switches the rule off for the run.
      run_off_[key] = *status == kRuleOn ? kRuleOn : kRuleOff;
      return kDone;
    case kProfileSetLongTerm:
      if (*status == kRuleOn) {
        long_term_off_.erase(key);
      } else {
        long_term_off_.insert(key);
      }
      // The in-memory set changes even when saving fails. Rules then follow the new state until
      // the next load, but kOpenError is returned.
      return SaveLongTermStates() ? kDone : kOpenError;
    default:
      return kBadParameters;
  }
}

int GrammarLibrary::Gdesc(int operation, uint8_t rule_type, uint8_t rule_file,
                          const RuleFileDescription** description, int32_t* count,
                          uint8_t index, UserBlock& user) {
  (void)user;
  (void)rule_file;
  if (!initialised_ || description == nullptr) return kBadParameters;
  if (operation == 2) {
    *description = nullptr;
    return kDone;
  }
  // A nonzero index with rule_type 0 is refused. With a rule type, the index is that rule's number
  // and must exist.
  if (operation != 1 || (index != 0 && rule_type == 0)) return kBadParameters;
  if (rule_type != 0) {
    // One rule: the entry list is narrowed by the caller through |count|.
    const RuleText* rule = FindRule(rule_type, index);
    if (rule == nullptr) return kBadParameters;
  }
  // Both status columns are recomputed on every call, so the returned pointer always shows current
  // states. The pointer stays valid until the next Ginit rebuilds the description.
  for (RuleEntry& e : description_.rules) {
    e.status[0] = RuleOn(e.type, e.number) ? kRuleOn : kRuleOff;
    e.status[1] = long_term_off_.count(Key(e.type, e.number)) ? kRuleOff : kRuleOn;
  }
  *description = &description_;
  if (count != nullptr) *count = static_cast<int32_t>(description_.rules.size());
  return kDone;
}

int GrammarLibrary::BeginCheck(int phase, UserBlock& user) {
  if (!initialised_ || phase != 1) return kBadParameters;
  user.previous_clean = false;
  return kDone;
}

int GrammarLibrary::SpellingAlternatives(std::string_view word,
                                         std::vector<std::string>* list, int16_t* state,
                                         int source, UserBlock& user) {
  (void)user;
  if (list == nullptr) return kBadParameters;
  list->clear();
  if (state != nullptr) *state = 0;
  const std::string w(word);
  switch (source) {
    case 0:
      if (!speller_ || !JudgeableWord(word)) return kDone;
      *list = OrderedSuggestions(*speller_, w);
      // kAlternativesComplete only when Hunspell had at least one ASCII suggestion. An unjudgeable
      // word or a missing speller gives an empty list and kDone.
      return list->empty() ? kDone : kAlternativesComplete;
    case 1:
      // A word found in the open personal list comes back as its own single alternative, with code
      // 703.
      if (personal_open_ && personal_words_.count(w) != 0) {
        list->push_back(w);
        return kAlternativesAskAgain;
      }
      return kDone;
    case 2:
      return kDone;
    default:
      return kBadParameters;
  }
}

int GrammarLibrary::PersonalDictionary(int operation, PersonalDictionaryRecord& record,
                                       UserBlock& user) {
  (void)user;
  if (operation == 1) {
    if (record.path.empty()) return kNotImplemented;
    // Reopening the path already open does not reread the file.
    if (personal_open_ && record.path == personal_path_) return kDone;
    personal_path_ = record.path;
    personal_words_.clear();
    std::string bytes;
    const named_file::Error error = named_file::ReadWhole(
        personal_path_.c_str(), named_file::Origin::kUser, &bytes, kMaxPersonalListBytes);
    // No list yet is an empty one; a list that cannot be read is not used.
    if (error != named_file::Error::kNone && error != named_file::Error::kNotFound) {
      personal_open_ = false;
      return kOpenError;
    }
    std::istringstream in(bytes);
    std::string line;
    // Reading stops once kMaxPersonalWords distinct words are held. Lines over
    // kMaxPersonalWordBytes are skipped, and each word reaches Hunspell only once.
    while (std::getline(in, line) &&
           personal_words_.size() < static_cast<size_t>(kMaxPersonalWords)) {
      line = Trim(line);
      if (line.empty() || line.size() > kMaxPersonalWordBytes) continue;
      if (personal_words_.insert(line).second && speller_) speller_->add(line);
    }
    personal_open_ = true;
    return kDone;
  }
  if (operation != 2 || !personal_open_) return kBadParameters;
  const std::string word = Trim(record.word);
  // Checked after trimming: a word with inner blanks, or longer than kMaxPersonalWordBytes, is
  // refused.
  if (word.empty() || word.size() > kMaxPersonalWordBytes ||
      word.find_first_of(" \t\r\n") != std::string::npos) {
    return kBadParameters;
  }
  // A duplicate is not written again.
  if (personal_words_.count(word) != 0) return kDone;
  // Appended to a regular file only (a new one when there is none yet).
  named_file::Error error = named_file::Error::kNone;
  const int fd = named_file::OpenOwnFile(personal_path_.c_str(),
                                         O_WRONLY | O_APPEND | O_CREAT, &error);
  if (fd < 0) return kOpenError;
  const std::string added = word + '\n';
  const bool written =
      ::write(fd, added.data(), added.size()) == static_cast<ssize_t>(added.size());
  ::close(fd);
  // The in-memory set and Hunspell change only after the line was written in full.
  if (!written) return kOpenError;
  personal_words_.insert(word);
  if (speller_) speller_->add(word);
  return kDone;
}

bool GrammarLibrary::IsKnownWord(std::string_view word) const {
  // With no dictionary loaded, every word counts as known, so no spelling finding is made.
  if (!speller_) return true;
  const std::string w(word);
  if (personal_words_.count(w) != 0) return true;
  if (speller_->spell(w)) return true;
  // "well-known", "e-mail": a hyphenated word is right when its parts are.
  if (w.find('-') == std::string::npos) return false;
  std::stringstream parts(w);
  std::string part;
  // Empty parts are skipped. For example, "e-mail" checks "e" and "mail", and "co--op" checks "co"
  // and "op".
  while (std::getline(parts, part, '-')) {
    if (!part.empty() && !speller_->spell(part)) return false;
  }
  return true;
}

}  // namespace grammar
