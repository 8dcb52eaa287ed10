#include "engine/transfer/noun_phrases.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "engine/analysis/semantic_hierarchy.h"
#include "engine/transfer/transfer.h"
#include "engine/transfer/transfer_steps.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "engine/transfer/word_utf8.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/numbers/number_units.h"
#include "platform/text_encoding.h"

namespace {

// Whether noun |n| is said with "any", before it or before a noun of its
// own ("any warranty", "warranty of any kind"); not inside a clause of its.
bool SaysAny(int16_t n, int32_t depth = 0) {
  if (!IsNode(n) || depth > 3) return false;
  if (CatOf(n) == 'T') return LowerEnglish(n) == "any";
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) >= '1' && CatOf(c) <= '9') continue;
    if (SaysAny(c, depth + 1)) return true;
  }
  return false;
}

// A verb of going together, whose "with" names a partner, not a tool: link
// with, come with, work with, share with, compare with.
bool Associates(int16_t verb) {
  const std::string english = LowerEnglish(verb);
  for (const char* stem :
       {"link",     "come",       "came",  "work",   "ship",     "interact", "communicat",
        "combin",   "integrat",   "merg",  "compar", "conflict", "shar",     "associat",
        "connect",  "bundl",      "go",    "went",   "compatib", "interfer", "deal",
        "cooperat", "collaborat", "agree", "play",   "stay",     "live"}) {
    if (english.compare(0, std::strlen(stem), stem) == 0) return true;
  }
  return false;
}

constexpr uint8_t kSilentNodeCat = 'B';  // a node spoken nowhere

using text_encoding::Cp949;

// The word type of adjectives and their degrees (2 더, 3 가장).
constexpr uint8_t kAdjectiveWordType = 2;
constexpr uint8_t kComparative = 2;
constexpr uint8_t kSuperlative = 3;

std::string Lower(const char* text) {
  std::string s = text != nullptr ? text : "";
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool LowerIsOneOf(int16_t n, std::initializer_list<const char*> words) {
  // The node's English is found once, and a word whose first letter differs
  // from its first, lower-cased, is passed over.
  const char* english = NodeEnglish(n);
  char first = english[0];
  if (first >= 'A' && first <= 'Z') first = static_cast<char>(first - 'A' + 'a');
  for (const char* w : words) {
    if (w[0] != first) continue;
    for (const char *e = english, *l = w;; ++e, ++l) {
      char c = *e;
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != *l) break;
      if (c == '\0') return true;
    }
  }
  return false;
}

// Gives word |w| a new Korean text (kept in the node text pool); false when
// the pool is full.
bool SetWordText(TreeWord* w, const std::string& text) {
  int16_t offset = AddNodeText(text.c_str());
  if (offset < 0) return false;
  w->text = NodeText(offset);
  return true;
}

void SetNodeParticle(int16_t n, const char* utf8) {
  Node(n).particle = AddParticleText(Cp949(utf8).c_str());
}

// --- Semantic classes of a noun ---------------------------------------------

// The field marks COMPUTING and CODE say where a sense is used, not what
// the noun names: a function of a program is counted as one without a class
// (함수 세 개).
bool HasSemanticCode(const TreeWord* w) {
  if (w == nullptr || w->entry == nullptr || w->values == nullptr) return false;
  int32_t field = SymbolToCode("COMPUTING");
  int32_t code = SymbolToCode("CODE");
  for (int32_t k = 0; k < w->entry->code_count; ++k) {
    int32_t at = w->entry->first_code + k;
    if (at < w->valueCount && w->values[at] > 0 && w->values[at] != field &&
        w->values[at] != code)
      return true;
  }
  return false;
}

// Whether UTF-8 |text| ends in a Hangul syllable with a final consonant
// (명, 권; not 채, 개).
bool EndsClosed(const std::string& text) {
  if (text.size() < 3) return false;
  auto b0 = static_cast<unsigned char>(text[text.size() - 3]);
  auto b1 = static_cast<unsigned char>(text[text.size() - 2]);
  auto b2 = static_cast<unsigned char>(text[text.size() - 1]);
  if ((b0 & 0xF0) != 0xE0) return false;
  int32_t code = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
  return code >= 0xAC00 && code <= 0xD7A3 && (code - 0xAC00) % 28 != 0;
}

// --- Counted nouns -------------------------------------------------------------

// The value of a number word as it stands in the sentence: digits, or a
// spelled number up to ninety-nine; -1 for anything else.  |*spelled| tells
// which.
int32_t CountOf(const char* english, bool* spelled) {
  std::string s = Lower(english);
  *spelled = false;
  if (s.empty()) return -1;
  bool digits = true;
  for (char c : s) digits = digits && std::isdigit(static_cast<unsigned char>(c)) != 0;
  if (digits) return s.size() <= 9 ? std::atoi(s.c_str()) : -1;
  static const char* const kUnits[] = {
      "zero",     "one",     "two",     "three",     "four",     "five",    "six",
      "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
      "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  static const char* const kTens[] = {"twenty", "thirty",  "forty",  "fifty",
                                      "sixty",  "seventy", "eighty", "ninety"};
  *spelled = true;
  for (int32_t i = 0; i < 20; ++i)
    if (s == kUnits[i]) return i;
  // "a hundred", "a million": the round number alone.
  if (s.compare(0, 2, "a ") == 0) s = s.substr(2);
  if (s == "hundred") return 100;
  if (s == "thousand") return 1000;
  if (s == "million") return 1000000;
  for (int32_t t = 0; t < 8; ++t) {
    std::string tens = kTens[t];
    if (s == tens) return 20 + t * 10;
    if (s.compare(0, tens.size(), tens) == 0 && s.size() > tens.size() + 1 &&
        s[tens.size()] == '-') {
      std::string unit = s.substr(tens.size() + 1);
      for (int32_t i = 1; i < 10; ++i)
        if (unit == kUnits[i]) return 20 + t * 10 + i;
    }
  }
  return -1;
}

// The native Korean numeral of |value| (1-99) as it stands before a noun or
// a counter: 한, 두, 세, 스무, 스물한 ... ; empty for other values.
std::string NativeNumeral(int32_t value) {
  static const char* const kOnes[] = {"",     "한",   "두",   "세",   "네",
                                      "다섯", "여섯", "일곱", "여덟", "아홉"};
  static const char* const kTens[] = {"",   "열",   "스물", "서른", "마흔",
                                      "쉰", "예순", "일흔", "여든", "아흔"};
  if (value < 1 || value > 99) return "";
  int32_t tens = value / 10;
  int32_t ones = value % 10;
  if (value == 20) return "스무";
  return std::string(kTens[tens]) + kOnes[ones];
}

// Whether UTF-8 |said| is the native numeral of |value| as it stands alone
// or before a noun: 열, 하나 or 한, 스물 or 스무.
bool IsBareNumeral(const std::string& said, int32_t value) {
  static const char* const kAlone[] = {"", "하나", "둘", "셋", "넷"};
  if (said.empty() || said != NativeNumeral(value)) {
    if (value >= 1 && value <= 4) return said == kAlone[value];
    return value == 20 && said == "스물";
  }
  return true;
}

// The Sino-Korean numeral of |value| (1 to 99,999,999) in words, as a
// number written in words is said: 백, 이백, 오천, 이천오백, 백만.
std::string SinoNumeral(int32_t value) {
  static const char* const kDigits[] = {"",   "일", "이", "삼", "사",
                                        "오", "육", "칠", "팔", "구"};
  static const char* const kPlaces[] = {"천", "백", "십", ""};
  auto group = [](int32_t n) {
    std::string text;
    int32_t place_value = 1000;
    for (const char* place : kPlaces) {
      int32_t digit = n / place_value % 10;
      if (digit > 1 || (digit == 1 && place[0] == '\0')) text += kDigits[digit];
      if (digit > 0) text += place;
      place_value /= 10;
    }
    return text;
  };
  if (value < 1 || value > 99999999) return "";
  int32_t man = value / 10000;
  std::string text = man == 1 ? "만" : man > 1 ? group(man) + "만" : "";
  return text + group(value % 10000);
}

// One of a unit of time, as "an hour" or "a day" says it.
constexpr struct {
  const char* english;
  const char* korean;
} kOneOf[] = {{"hour", "한 시간"}, {"minute", "1분"},  {"second", "1초"}, {"day", "하루"},
              {"week", "일주일"},  {"month", "한 달"}, {"year", "1년"}};

// A length of time written in words ("ten hours", one number expression):
// hours and months take native numerals (열 시간, 다섯 달), the first days
// their own words (이틀, 사흘); the others keep their digits (10년).
void ShapeSpelledTime(int16_t n) {
  static const char* const kDays[] = {"하루", "이틀", "사흘", "나흘"};
  TreeWord* w = WordRecord(n);
  if (!IsNounCat(CatOf(n)) || w == nullptr || w->text == nullptr || !TagIs(w->tag, "nad"))
    return;
  std::string english = LowerEnglish(n);
  size_t blank = english.rfind(' ');
  if (blank == std::string::npos) return;
  std::string unit = english.substr(blank + 1);
  bool spelled = false;
  int32_t value = CountOf(english.substr(0, blank).c_str(), &spelled);
  if (!spelled || value < 1 || value > 99) return;
  std::string text;
  if (unit == "hour" || unit == "hours") {
    text = NativeNumeral(value) + " 시간";
  } else if (unit == "month" || unit == "months") {
    text = NativeNumeral(value) + " 달";
  } else if ((unit == "day" || unit == "days") && value <= 4) {
    text = kDays[value - 1];
  } else {
    return;
  }
  SetWordText(w, Cp949(text));
}

// "an hour", "a day" without an adjective: one of the unit (한 시간,
// 하루), which the article alone does not say.
void ShapeOneTimeUnit(int16_t n) {
  TreeWord* noun = WordRecord(n);
  if (!IsNounCat(CatOf(n)) || noun == nullptr || noun->text == nullptr ||
      noun->conjClass != 0)
    return;
  bool one = false;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (IsOneOf(CatOf(c), "AU")) return;
    one = one || (CatOf(c) == 'T' && LowerIsOneOf(c, {"a", "an"}));
  }
  for (const auto& unit : kOneOf) {
    if (one && LowerIsOneOf(n, {unit.english})) SetWordText(noun, Cp949(unit.korean));
  }
}

// How a counted noun is said.
enum class CountShape {
  kNone,       // left as it is (times and units: the number belongs to them)
  kBefore,     // numeral before the noun: 두 남자, 두 나라
  kCounter,    // noun, numeral, counter: 사과 세 개, 개 두 마리
  kCounterOf,  // numeral, counter and 의 before the noun: 500명의 직원
  kMeasure,    // digits joined to a unit: 3퍼센트
};

struct CountPlan {
  CountShape shape = CountShape::kNone;
  std::string counter;  // UTF-8
};

// The counter of the first number unit whose category the noun belongs to
// (data/number_units: HUMAN 명, ANIMAL 마리 ...); empty when none.
std::string UnitCounter(const TreeWord* noun) {
  int32_t units = NumberUnitCount();
  for (int32_t i = 0; i < units; ++i) {
    if (WordIs(noun, NumberUnitName(i))) return WordTextUtf8OrEmpty(NumberUnitValue(i));
  }
  return "";
}

bool HasModifier(int16_t noun) {
  for (int16_t c = FirstChildOf(noun); IsNode(c); c = NextOf(c)) {
    if (!IsOneOf(CatOf(c), "TU")) return true;
  }
  return false;
}

CountPlan PlanCount(int16_t noun, const TreeWord* w, int32_t value, bool spelled) {
  CountPlan plan;
  // A time says its number itself (3시간, 10년: the number expressions);
  // a unit of measure takes the digits: 3퍼센트, 2기가바이트.
  if (WordIs(w, "TIME")) return plan;
  if (WordIs(w, "NUMBER")) {
    plan.shape = CountShape::kMeasure;
    return plan;
  }
  bool large = value >= 100 || (!spelled && value >= 20);
  // A noun with modifiers keeps them before it and takes the count after
  // it (새 직원 500명): the count before it would stand between the two.
  CountShape large_shape =
      HasModifier(noun) ? CountShape::kCounter : CountShape::kCounterOf;
  if (WordIs(w, "HUMAN")) {
    plan.counter = "명";
    if (large) {
      plan.shape = large_shape;
    } else if (spelled && value <= 3 && !HasModifier(noun)) {
      plan.shape = CountShape::kBefore;
    } else {
      plan.shape = CountShape::kCounter;
    }
    return plan;
  }
  // A country is counted by its own noun: 두 나라 (개국 stands alone).
  if (WordIs(w, "NATION")) {
    plan.shape = spelled && !large ? CountShape::kBefore : CountShape::kNone;
    return plan;
  }
  plan.counter = UnitCounter(w);
  if (plan.counter.empty() && (WordIs(w, "MATTER") || !HasSemanticCode(w)))
    plan.counter = "개";
  if (!plan.counter.empty()) {
    plan.shape = large ? large_shape : CountShape::kCounter;
    return plan;
  }
  plan.shape = spelled && !large ? CountShape::kBefore : CountShape::kNone;
  return plan;
}

// The number child of noun node |n|: a 'U' or 'T' child whose word is a
// number; kNoNode none.
int16_t NumberChild(int16_t n) {
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (IsOneOf(CatOf(c), "TU") && WordOf(c) >= 0 && NodeTagIs(c, "num")) return c;
  }
  return kNoNode;
}

void ShapeCountedNoun(int16_t n) {
  TreeWord* noun = WordRecord(n);
  if (!IsNounCat(CatOf(n)) || noun == nullptr || noun->text == nullptr ||
      noun->text[0] == '\0' || noun->conjClass != 0)
    return;
  int16_t number = NumberChild(n);
  TreeWord* nw = WordRecord(number);
  if (nw == nullptr || nw->text == nullptr) return;
  // A number after its noun names it (section 7, version 3); a year before
  // a noun in the singular dates it (the 2010 election, 2007 Free Software
  // Foundation): neither counts.
  if (nw->first > noun->first) return;
  bool spelled = false;
  int32_t value = CountOf(NodeEnglish(number), &spelled);
  if (!spelled && std::strlen(NodeEnglish(number)) == 4 && value >= 1000 &&
      value <= 2999 && noun->tag[3] != 'p')
    return;
  // A number whose reading counts already (3개, 3명) keeps its own text; a
  // spelled one read as the bare native numeral (열, 셋) counts like its
  // digits.
  std::string said = WordTextUtf8OrEmpty(nw->text);
  if (spelled && (IsBareNumeral(said, value) || value >= 100))
    said = std::to_string(value);
  if (said.empty() || !std::isdigit(static_cast<unsigned char>(said.back()))) return;
  // "five thousand", "5,000": a large number is read from its digits; said
  // in words when written in words (오천 명), else in digits (5000채).
  if (value < 0) {
    std::string digits;
    for (char c : said) {
      if (c == ',') continue;
      if (!std::isdigit(static_cast<unsigned char>(c))) return;
      digits += c;
    }
    if (digits.empty() || digits.size() > 9) return;
    value = std::atoi(digits.c_str());
    spelled = false;
  }
  if (value < 1) return;
  // "three kinds of files" counts the kinds, not the files: 세 가지 종류의
  // 파일.
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != 'A' || !LowerIsOneOf(c, {"kinds of", "types of", "sorts of"}))
      continue;
    SetWordText(nw, Cp949(spelled && value <= 99 ? NativeNumeral(value) + " 가지"
                                                 : said + "가지"));
    DetachNode(number);
    AttachNode(number, n, PrevSibling(c));
    return;
  }
  CountPlan plan = PlanCount(n, noun, value, spelled);
  if (plan.shape == CountShape::kNone) return;
  bool in_words = false;
  for (const char* c = NodeEnglish(number); *c != '\0'; ++c)
    in_words = in_words || std::isalpha(static_cast<unsigned char>(*c)) != 0;
  std::string numeral = said;
  bool apart = false;
  if (spelled && value <= 99) {
    numeral = NativeNumeral(value);
    apart = true;
  } else if (in_words && value >= 100 && !SinoNumeral(value).empty()) {
    numeral = SinoNumeral(value);
    apart = true;
  }
  // Digits join their counter (3개, 500명); a numeral in words stands apart
  // from it (세 개, 오백 명).
  std::string counted = apart ? numeral + " " + plan.counter : numeral + plan.counter;
  std::string own;
  if (!WordTextUtf8(noun->text, &own)) return;
  // A noun whose Korean is plural (people 사람들) is counted in the
  // singular: 사람 열 명.
  static const std::string kPlural = "들";
  if (own.size() > kPlural.size() &&
      own.compare(own.size() - kPlural.size(), kPlural.size(), kPlural) == 0)
    own.resize(own.size() - kPlural.size());
  std::string text;
  switch (plan.shape) {
    case CountShape::kBefore:
      text = numeral + " " + own;
      break;
    case CountShape::kMeasure:
      text = said + own;
      break;
    case CountShape::kCounter:
      text = own + " " + counted;
      break;
    case CountShape::kCounterOf:
      text = counted + "의 " + own;
      break;
    case CountShape::kNone:
      return;
  }
  if (!SetWordText(noun, Cp949(text))) return;
  SetWordText(nw, "");
}

// "thousands of people" -> 수천 명의 사람들, "two gigabytes of memory" ->
// 2기가바이트의 메모리: what is counted or measured is the head.  The two
// nodes exchange their words; a round number takes the counter of the
// head's class, and the number or measure takes 의.
bool IsRoundQuantity(int16_t n) {
  return LowerIsOneOf(
      n, {"hundreds", "thousands", "millions", "billions", "dozens", "tens"});
}

// "a quality of 75", "a radius of 10": the figure is the setting's value and
// follows its name (품질 75), not a thing the setting belongs to (75의 품질).
bool ShapeValueOf(int16_t n) {
  if (!IsNounCat(CatOf(n)) || WordRecord(n) == nullptr || NodeTagIs(n, "num"))
    return false;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (RoleOf(c) != 'K' || !LowerIsOneOf(Node(c).raisedFrom, {"of"})) continue;
    TreeWord* figure = WordRecord(c);
    if (!NodeTagIs(c, "num") || IsNode(FirstChildOf(c)) || figure == nullptr)
      return false;
    std::string name;
    std::string value;
    TreeWord* head = WordRecord(n);
    if (!WordTextUtf8(head->text, &name) || !WordTextUtf8(figure->text, &value) ||
        !SetWordText(head, Cp949(name + " " + value)))
      return false;
    SetWordText(figure, "");
    SetNodeParticle(c, "!");
    return true;
  }
  return false;
}

void ShapeQuantityOf(int16_t n) {
  if (ShapeValueOf(n)) return;
  TreeWord* quantity = WordRecord(n);
  if (!IsNounCat(CatOf(n)) || quantity == nullptr || quantity->text == nullptr) return;
  bool round = IsRoundQuantity(n);
  bool measure = WordIs(quantity, "NUMBER") && IsNode(NumberChild(n));
  if (!round && !measure) return;
  int16_t of = kNoNode;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (RoleOf(c) == 'K' && LowerIsOneOf(Node(c).raisedFrom, {"of"})) of = c;
  }
  TreeWord* counted = WordRecord(of);
  if (counted == nullptr || counted->text == nullptr || counted->conjClass != 0) return;
  if (round) {
    std::string counter = WordIs(counted, "HUMAN") ? "명" : UnitCounter(counted);
    if (counter.empty()) counter = "개";
    std::string amount;
    if (!WordTextUtf8(quantity->text, &amount) ||
        !SetWordText(quantity, Cp949(amount + " " + counter)))
      return;
  }
  std::swap(Node(n).word, Node(of).word);
  SetNodeParticle(of, "!의");
}

// --- Plural marks ----------------------------------------------------------------

bool IsQuantifier(int16_t c) {
  return LowerIsOneOf(c, {"many",
                          "several",
                          "few",
                          "all",
                          "both",
                          "each",
                          "every",
                          "some",
                          "various",
                          "numerous",
                          "multiple",
                          "most",
                          "any",
                          "no",
                          "a_few",
                          "a few",
                          "how many",
                          "more",
                          "fewer",
                          "a number of",
                          "a large number of",
                          "a great number of",
                          "a small number of",
                          "a handful of",
                          "the majority of",
                          "a majority of"});
}

// --- Possessives -------------------------------------------------------------------

struct Possessive {
  const char* possessive;
  const char* subject;
};
constexpr Possessive kPossessives[] = {
    {"my", "i"},   {"your", "you"}, {"his", "he"},     {"her", "she"},
    {"its", "it"}, {"our", "we"},   {"their", "they"},
};

// The subject pronoun that possessive |english| refers back to; null none.
const char* SubjectOf(const std::string& english) {
  for (const Possessive& p : kPossessives)
    if (english == p.possessive) return p.subject;
  return nullptr;
}

// The subject node of the clause that noun node |n| belongs to, and whether
// |n| is that subject or lies inside it.  A clause without a subject of its
// own (an infinitive or gerund object: "forgot to bring my umbrella") has
// the subject of the clause that governs it.
int16_t ClauseSubject(int16_t n, bool* inside) {
  *inside = false;
  for (int16_t p = ParentOf(n); IsNode(p); p = ParentOf(p)) {
    if (IsOneOf(CatOf(p), "VGM") || IsOneOf(RoleOf(p), "VGM")) {
      for (int16_t c = FirstChildOf(p); IsNode(c); c = NextOf(c)) {
        if (CatOf(c) == 'S' || RoleOf(c) == 'S') {
          *inside = IsInSubtree(n, c);
          return c;
        }
      }
      if (!IsOneOf(CatOf(ParentOf(p)), "56DO")) return kNoNode;
      continue;
    }
    if (IsOneOf(CatOf(p), "1234789z")) return kNoNode;
  }
  return kNoNode;
}

// Whether possessive |english| ("his", "their" ...) refers to subject node
// |subject|: its own pronoun, or for "its" and "their" a noun of the same
// number ("The company reported its results", "Many workers lost their jobs").
bool RefersToSubject(const std::string& english, int16_t subject) {
  const char* pronoun = SubjectOf(english);
  if (pronoun == nullptr || !IsNode(subject)) return false;
  if (LowerEnglish(subject) == pronoun) return true;
  const TreeWord* sw = WordRecord(subject);
  if (sw == nullptr || TagIs(sw->tag, "prn") || TagIs(sw->tag, "pos") ||
      !IsNounCat(CatOf(subject)))
    return false;
  bool plural = sw->tag[3] == 'p';
  if (english == "their") return plural;
  // A company or a dog is "it"; "his"/"her" after a noun may be anyone's
  // (the noun tells no sex), so they stay.
  if (english == "its") return !plural && !WordIs(sw, "HUMAN");
  return false;
}

// Whether node |n| stands in an imperative clause.
bool InImperative(int16_t n) {
  for (int16_t p = ParentOf(n); IsNode(p); p = ParentOf(p)) {
    if (IsOneOf(CatOf(p), "12456789z")) return false;
    if (CatOf(p) == '3') return true;
  }
  return false;
}

void ShapePossessive(int16_t t, int32_t mode) {
  TreeWord* w = WordRecord(t);
  int16_t noun = ParentOf(t);
  if (w == nullptr || w->text == nullptr || !IsNounCat(CatOf(noun))) return;
  if (!NodeTagIs(t, "pos") && !(NodeTagIs(t, "prn") && LowerIsOneOf(t, {"her"}))) return;
  std::string english = LowerEnglish(t);
  const char* subject_word = SubjectOf(english);
  if (subject_word == nullptr) return;
  bool inside = false;
  int16_t subject = ClauseSubject(noun, &inside);
  // An order is given to "you": "Enter your password" 비밀번호를 입력해라.
  // So is one the hearer owns inside the subject: "Your password has expired"
  // 비밀번호가 만료되었다.
  // In the polite register a thing's doing to what the hearer owns leaves
  // the hearer unsaid (프로그램은 권리를 보호합니다); a person's keeps it
  // (그는 당신의 책을 나에게 줬습니다).
  bool person = IsNode(subject) &&
                (NodeTagIs(subject, "prn") || WordIs(WordRecord(subject), "HUMAN"));
  bool addressee =
      english == "your" && ((!IsNode(subject) && InImperative(noun)) || inside ||
                            ((mode & kModePolite) != 0 && !person));
  if (addressee || (!inside && RefersToSubject(english, subject))) {
    // The owner is the subject itself: Korean leaves it unsaid.
    SetWordText(w, "");
    return;
  }
  // 우리 and 저희 stand before their noun as they are: 우리 선생님, 우리 집.
  // A thing's owner named before is pointed at with 그: 도시와 그 사람들,
  // 프로그램과 그 문서 (그것의 is no Korean determiner).
  static const std::string kLong[] = {Cp949("나의"),    Cp949("저의"),   Cp949("너의"),
                                      Cp949("우리의"),  Cp949("저희의"), Cp949("그것의"),
                                      Cp949("그것들의")};
  static const std::string kShort[] = {Cp949("내"),   Cp949("제"),   Cp949("네"),
                                       Cp949("우리"), Cp949("저희"), Cp949("그"),
                                       Cp949("그")};
  for (size_t i = 0; i < std::size(kLong); ++i) {
    if (kLong[i] == w->text) {
      SetWordText(w, kShort[i]);
      return;
    }
  }
}

bool IsCopulaNoun(int16_t n);

// "which book", "what color": the question word before a noun is its
// determiner, 어느 책, 무슨 색 (alone it is 어느 것, 무엇).
void ShapeQuestionDeterminer(int16_t t) {
  TreeWord* w = WordRecord(t);
  if (w == nullptr || !(IsNounCat(CatOf(ParentOf(t))) || IsCopulaNoun(ParentOf(t))) ||
      !(NodeTagIs(t, "ipn") || NodeTagIs(t, "ipo")))
    return;
  if (LowerIsOneOf(t, {"which"})) {
    SetWordText(w, Cp949("어느"));
  } else if (LowerIsOneOf(t, {"what"})) {
    SetWordText(w, Cp949("무슨"));
  }
}

// "which" that is the subject of a clause of its own, after the clause it
// speaks of ("the file is deleted, which means that ..."), points back at that
// clause: 이 (이는 ...을 의미합니다), not the question's 어느 것.
void ShapeClauseWhich(int16_t n) {
  TreeWord* w = WordRecord(n);
  if (w == nullptr || CatOf(n) != 'S' || !NodeTagIs(n, "r11") ||
      !LowerIsOneOf(n, {"which"}) || CatOf(ParentOf(ParentOf(n))) != '1')
    return;
  SetWordText(w, Cp949("이"));
}

// "that one", "the new one", "the old ones": the noun it stands for is
// said again when it is the subject's (이 가방은 저 가방만큼 무겁다, 새 조건은
// 예전 조건보다 관대하다); else it stays 것.  The old one set against the
// subject is the one before it: 예전.
void ShapeOnePronoun(int16_t n) {
  TreeWord* w = WordRecord(n);
  if (!IsNounCat(CatOf(n)) || w == nullptr || !LowerIsOneOf(n, {"one", "ones"}) ||
      !IsNode(FirstChildOf(n)))
    return;
  bool inside = false;
  int16_t subject = ClauseSubject(n, &inside);
  const TreeWord* sw = WordRecord(subject);
  if (inside || sw == nullptr || sw->text == nullptr || sw->text[0] == '\0' ||
      TagIs(sw->tag, "prn") || !IsNounCat(CatOf(subject)) ||
      LowerIsOneOf(subject, {"one", "ones"}))
    return;
  w->text = sw->text;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    TreeWord* a = WordRecord(c);
    if (CatOf(c) == 'A' && a != nullptr && LowerIsOneOf(c, {"old"}) &&
        SetWordText(a, Cp949("예전")))
      a->conjClass = 0;
  }
}

// --- Place particles ------------------------------------------------------------

// Predicates whose place is where something is, stays, is put or arrives:
// they take 에, every other predicate takes 에서 for the place where it
// happens.  Stems, compared with the last word of the Korean predicate (a
// predicate's text may stand with or without its 다).
const char* const kPlacePredicates[] = {
    "있",     "없",     "계시",   "살",     "거주하", "머무르", "머물",   "묵",
    "남",     "위치하", "앉",     "서",     "눕",     "두",     "놓",     "넣",
    "걸",     "붙이",   "숨",     "숨기",   "도착하", "가",     "오",     "닿",
    "이르",   "모이",   "나타나", "저장하", "보관하", "기록하", "쓰",     "적",
    "속하",   "포함되", "들",     "담",     "싣",     "타",     "입원하", "참석하",
    "참가하", "머무",   "존재하", "배치하", "유지하",
};

bool IsPlacePredicate(const char* korean) {
  std::string text = WordTextUtf8OrEmpty(korean);
  size_t blank = text.rfind(' ');
  std::string last = blank == std::string::npos ? text : text.substr(blank + 1);
  static const std::string kDa = "다";
  if (last.size() > kDa.size() &&
      last.compare(last.size() - kDa.size(), kDa.size(), kDa) == 0)
    last.resize(last.size() - kDa.size());
  // A 하다 verb's text is its noun alone (저장 of 저장하다).
  for (const char* p : kPlacePredicates) {
    if (last == p || last + "하" == p) return true;
  }
  return false;
}

// Where something happens is a place or a thing, an event at most; a person,
// an animal, a time or an idea after "in"/"at" is no such place.
bool IsPlaceNoun(int16_t n) {
  const TreeWord* w = WordRecord(n);
  if (w == nullptr) return false;
  if (TagIs(w->tag, "nad") || TagIs(w->tag, "nod") || TagIs(w->tag, "num")) return false;
  if (WordIs(w, "ANIMATE") || WordIs(w, "TIME")) return false;
  // What software holds or shows is a place in it, as a room is: 편집기에서
  // 편집하다, 대화 상자에서 선택하다, 이 폴더에 있는 파일.
  return !WordIs(w, "ABSTRACT") || WordIs(w, "EVENT") ||
         (WordIs(w, "IDEA") && WordIs(w, "COMPUTING"));
}

// Whether a place adverbial under predicate node |verb| says where its
// activity happens (에서) rather than where something is (에).
bool IsPlaceOfActivity(int16_t n, int16_t verb) {
  // A place the verb's own frame names keeps the frame's particle; a passive
  // says where its subject ends up (로그 파일에 기록된다).
  if (SlotNumber(verb, n) >= 0 || (NodeFeatures(verb) & kPassiveBit) != 0) return false;
  return IsPlaceNoun(n) && !IsPlacePredicate(NodeKorean(verb));
}

bool IsPredicateNode(int16_t n) { return IsOneOf(RoleOf(n), "VGM") && WordOf(n) >= 0; }

// The Korean noun of a spatial preposition: "under the table" 탁자 밑.
struct SpatialWord {
  const char* english;
  const char* korean;  // UTF-8
};
constexpr SpatialWord kSpatialWords[] = {
    {"under", "밑"},   {"below", "아래"}, {"beneath", "밑"}, {"near", "근처"},
    {"behind", "뒤"},  {"above", "위"},   {"beside", "옆"},  {"inside", "안"},
    {"outside", "밖"}, {"next_to", "옆"}, {"next to", "옆"}, {"around", "주위"},
};

const char* SpatialNoun(int16_t raised) {
  std::string english = LowerEnglish(raised);
  for (const SpatialWord& s : kSpatialWords)
    if (english == s.english) return s.korean;
  return nullptr;
}

// A pronoun before a spatial noun takes its short form: 내 뒤에, 네 옆에.
void ShortenPronoun(int16_t n) {
  TreeWord* w = WordRecord(n);
  if (w == nullptr || w->text == nullptr || !TagIs(w->tag, "prn")) return;
  static const std::string kLong[] = {Cp949("나"), Cp949("저"), Cp949("너")};
  static const std::string kShort[] = {Cp949("내"), Cp949("제"), Cp949("네")};
  for (size_t i = 0; i < std::size(kLong); ++i)
    if (kLong[i] == w->text) SetWordText(w, kShort[i]);
}

// Whether noun node |n| has a determiner: an article, a demonstrative or a
// possessive ("by the wind", "by this License", "by its author").
bool HasArticle(int16_t n) {
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != 'T') continue;
    if (LowerIsOneOf(c, {"the", "a", "an", "this", "that", "these", "those"}) ||
        NodeTagIs(c, "pos"))
      return true;
  }
  return false;
}

bool IsAmount(int16_t n) {
  const TreeWord* w = WordRecord(n);
  if (w == nullptr) return false;
  return TagIs(w->tag, "num") || TagIs(w->tag, "uex") || WordIs(w, "NUMBER") ||
         IsNode(NumberChild(n));
}

// A physical thing with a top to be on (not a time, a place, a screen).
bool IsSurface(int16_t n) {
  const TreeWord* w = WordRecord(n);
  if (w == nullptr || !WordIs(w, "THING") || WordIs(w, "MACHINE") || WordIs(w, "PICTURE"))
    return false;
  // "on the second floor", "on the first page": one of a row, not a top.
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (LowerIsOneOf(c, {"first", "second", "third", "fourth", "fifth", "last", "next",
                         "top", "bottom", "same"}))
      return false;
  }
  return true;
}

bool IsTimeOrNumber(int16_t n) {
  const TreeWord* w = WordRecord(n);
  return w == nullptr || WordIs(w, "TIME") || TagIs(w->tag, "nad") ||
         TagIs(w->tag, "nod") || TagIs(w->tag, "num");
}

// A bare number after a preposition of time is a year or an hour: "in 1990"
// 1990년에, "since 2010" 2010년 이후, "at nine" 아홉 시에.  True when |n| was
// so said.
bool SayYearOrHour(int16_t n, int16_t raised) {
  TreeWord* w = WordRecord(n);
  if (w == nullptr || w->text == nullptr || !TagIs(w->tag, "num") ||
      IsNode(FirstChildOf(n)))
    return false;
  bool spelled = false;
  int32_t value = CountOf(NodeEnglish(n), &spelled);
  std::string said = WordTextUtf8OrEmpty(w->text);
  if (said.empty() || !std::isdigit(static_cast<unsigned char>(said.back())))
    return false;
  if (!spelled && value >= 1000 && value <= 2999 &&
      LowerIsOneOf(raised, {"in", "since", "until", "by", "before", "after"})) {
    if (!SetWordText(w, Cp949(said + "년"))) return false;
    if (LowerIsOneOf(raised, {"in"})) SetNodeParticle(n, "!에");
    if (LowerIsOneOf(raised, {"since"})) SetNodeParticle(n, "!  이후");
    return true;
  }
  if (value >= 1 && value <= 24 && LowerIsOneOf(raised, {"at"})) {
    std::string hour =
        spelled && value <= 12 ? NativeNumeral(value) + " 시" : said + "시";
    if (!SetWordText(w, Cp949(hour))) return false;
    SetNodeParticle(n, "!에");
    return true;
  }
  return false;
}

// Whether a word of |n|'s subtree, |skip|'s left out, is a superlative
// (가장 ...).
bool HasSuperlative(int16_t n, int16_t skip, int32_t depth) {
  if (!IsNode(n) || depth > kMaxTreeNodes) return false;
  const TreeWord* w = WordRecord(n);
  if (w != nullptr && w->wordType == kAdjectiveWordType && w->slotClass == kSuperlative)
    return true;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (c != skip && HasSuperlative(c, skip, depth + 1)) return true;
  }
  return false;
}

constexpr uint32_t kCopulaNodeBit = 0x200;
constexpr uint8_t kNounWordType = 4;

// A predicate node that is a noun with the copula: "is a city" 도시이다.
bool IsCopulaNoun(int16_t n) {
  const TreeWord* w = WordRecord(n);
  return w != nullptr && HasNodeBits(n, kCopulaNodeBit) && w->wordType == kNounWordType;
}

// Whether noun node |n| has a possessive pronoun before it (my view).
bool HasOwner(int16_t n) {
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    if (LowerIsOneOf(c, {"my", "your", "his", "her", "our", "their", "its"})) return true;
  return false;
}

// "on a X basis" says how something is done, not where: the basis is not
// spoken and X is said as the manner, an adverb as it is (on an "as is"
// basis: 있는 그대로 제공된다), an adjective in -적인 in -적으로 (on a
// voluntary basis: 자발적으로).  Other adjectives keep the phrase (매일의
// 기초에): their adverbs are no regular form.  True when the phrase was said
// so.
bool SayBasisAsManner(int16_t n, int16_t raised) {
  if (!LowerIsOneOf(raised, {"on"}) || !LowerIsOneOf(n, {"basis"}) ||
      !IsPredicateNode(ParentOf(n)))
    return false;
  int16_t manner = kNoNode;
  int16_t article = kNoNode;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'T' && LowerIsOneOf(c, {"a", "an"}) && !IsNode(article)) {
      article = c;
    } else if (IsOneOf(CatOf(c), "DA") && !IsNode(manner) && WordOf(c) >= 0) {
      manner = c;
    } else {
      return false;
    }
  }
  TreeWord* basis = WordRecord(n);
  TreeWord* how = WordRecord(manner);
  if (!IsNode(article) || basis == nullptr || how == nullptr) return false;
  if (CatOf(manner) == 'A') {
    // The adjectives in -적 (class Z, 자발적인) have their adverb in -으로.
    static const std::string kJeok = "적";
    std::string said;
    if (how->conjClass != ConjClassIndex("Z") || !WordTextUtf8(how->text, &said) ||
        said.size() <= kJeok.size() ||
        said.compare(said.size() - kJeok.size(), kJeok.size(), kJeok) != 0 ||
        !SetWordText(how, Cp949(said + "으로")))
      return false;
    how->conjClass = 0;
  }
  if (!SetWordText(basis, "")) return false;
  SetNodeParticle(n, "!");
  return true;
}

// Whether predicate |head|'s case frame has a slot for |n| of "on" alone,
// with its own particle: depend [P("on")N]{에}.  A slot of places in general
// (on, in, at) leaves "on" a thing its top.
bool FrameGivesParticle(int16_t head, int16_t n) {
  int16_t w = WordOf(head);
  int32_t place = SlotNumber(head, n);
  if (w < 0 || place < 0) return false;
  const TreeWord& word = Tree().words[w];
  if (word.patterns == nullptr || word.values == nullptr || word.texts == nullptr ||
      place >= word.patternCount)
    return false;
  const DictFeatureItem& slot = word.patterns[place];
  if (slot.label != 'P' || slot.text < 0 || (slot.a_marks & kItemCountMask) != 1 ||
      slot.first_code >= word.valueCount)
    return false;
  int16_t code = word.values[slot.first_code];
  return IsTextCode(code) && std::strcmp(word.texts - code, "on") == 0;
}

// Whether noun phrase |n| names someone: a person or a creature by its
// sense, or a pronoun that stands for people ("you", "anyone").  A body of
// people is written to as a place is (재단에 씁니다).
bool IsSomeone(int16_t n) {
  const TreeWord* w = WordRecord(n);
  if (WordIs(w, "ORGANIZATION")) return false;
  if (WordIs(w, "HUMAN") || WordIs(w, "ANIMATE")) return true;
  return NodeTagIs(n, "prn") &&
         LowerIsOneOf(n, {"you", "me", "us", "him", "her", "anyone", "anybody",
                          "everyone", "everybody", "someone", "somebody", "whoever"});
}

// The particle (UTF-8) that predicate |head|'s case frame gives the slot
// |n| fills, or "" when |n| fills none or the slot names no particle.
std::string FrameParticle(int16_t head, int16_t n) {
  int16_t w = WordOf(head);
  int32_t place = SlotNumber(head, n);
  if (w < 0 || place < 0) return "";
  const TreeWord& word = Tree().words[w];
  if (word.patterns == nullptr || word.texts == nullptr || place >= word.patternCount)
    return "";
  const DictFeatureItem& slot = word.patterns[place];
  if (slot.text < 0) return "";
  return WordTextUtf8OrEmpty(word.texts + slot.text);
}

// Calls |f| on each noun phrase that |n| joins by "and" or "or", or on |n|
// itself when it joins none.
template <typename F>
void ForEachMember(int16_t n, F f) {
  int16_t group = GroupOf(n);
  if (!IsNode(group)) {
    f(n);
    return;
  }
  for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m))
    if (CatOf(m) == CatOf(n)) f(m);
}

bool IsThingReceiver(int16_t n);

// Things joined by "and" or "or" are things when one of them is and none is
// someone: 물감 획 또는 채우기에 주다.
bool AreThingReceivers(int16_t group_node) {
  bool thing = false, person = false;
  ForEachMember(group_node, [&](int16_t m) {
    if (IsThingReceiver(m)) {
      thing = true;
    } else if (IsSomeone(m) || NodeTagIs(m, "nam") || NodeTagIs(m, "prn")) {
      person = true;
    }
  });
  return thing && !person;
}

// Whether |n| names a thing, a place or a program that a frame's 에게
// cannot go to: given or sent to a server, a folder or a company, the thing
// takes 에 (서버에 보내다, 회사에 보내다).  A noun of no sense at all is
// taken for a person.
bool IsThingReceiver(int16_t n) {
  if (IsNode(GroupOf(n)) && WordOf(n) < 0) return AreThingReceivers(n);
  if (IsSomeone(n)) return false;
  const TreeWord* w = WordRecord(n);
  if (w == nullptr) return false;
  // The dictionary's names are of places, programs and bodies (데비안에
  // 보내다); one it does not know is most often a person's.
  if (NodeTagIs(n, "nam")) return std::strcmp(w->tag, "nams") == 0;
  if (NodeTagIs(n, "prn"))
    return LowerIsOneOf(n, {"it", "this", "that", "them", "these", "those"});
  return WordHasSense(w) || IsPlaceNoun(n);
}

// Whether |n| after "by" names who did it rather than how: with an article
// (by the user), a doer by its sense, a pronoun or a name.  A name's
// initials before a word make it a person's name, whatever the word reads as
// alone (H.J. Lu); so does a quantity of doers: by many programs, by various
// actions (많은 프로그램에 의하여), where a bare noun is a means (by hand).
// Joined by "and", a machine or a name may as well be a means (by email and
// FTP: 이메일과 FTP로): a member is a doer by an article, by being someone or
// a body of people, or by a quantity.
bool IsDoerOfPassive(int16_t n, bool joined) {
  const TreeWord* w = WordRecord(n);
  if (HasArticle(n) || WordIs(w, joined ? "ANIMATE" : "AGENT") ||
      (!joined && (NodeTagIs(n, "prn") || NodeTagIs(n, "nam"))))
    return true;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'N' && NodeTagIs(c, "nam")) return true;
    if (IsOneOf(CatOf(c), "TA") &&
        LowerIsOneOf(c, {"many", "various", "several", "some", "other", "multiple",
                         "different", "most", "all", "each", "every", "any"}))
      return true;
  }
  return false;
}

// "anyone" given to or taken from: whoever it is, 누구에게나, 누구에게서나
// (never 누구든지에게); under a denied verb, no one at all: 누구에게도
// 주지 않다.  False when |n| is no "anyone" of 누구든지.
bool SayAnyoneWith(int16_t n, const char* particle) {
  constexpr uint32_t kNegationPhraseBit = 0x40000;
  TreeWord* w = WordRecord(n);
  if (!LowerIsOneOf(n, {"anyone", "anybody"}) || w == nullptr ||
      WordTextUtf8OrEmpty(w->text) != "누구든지" || !SetWordText(w, Cp949("누구")))
    return false;
  int16_t head = ParentOf(n);
  bool denied = HasNodeBits(head, kNegationPhraseBit);
  for (int16_t c = FirstChildOf(head); IsNode(c) && !denied; c = NextOf(c))
    denied = CatOf(c) == 'D' && LowerIsOneOf(c, {"never"});
  SetNodeParticle(n, (std::string("!") + particle + (denied ? "도" : "나")).c_str());
  return true;
}

void ChoosePrepositionParticle(int16_t n) {
  if (RoleOf(n) != 'K' || Node(n).particle >= 0) return;
  int16_t raised = Node(n).raisedFrom;
  if (!IsNode(raised)) return;
  if (SayBasisAsManner(n, raised)) return;
  int16_t head = ParentOf(n);
  bool under_predicate = IsPredicateNode(head);
  // Under terms, a law or a licence: what one goes by (조건에 따라).
  if (LowerIsOneOf(raised, {"under"}) && !WordIs(WordRecord(n), "MATTER") &&
      !WordIs(WordRecord(n), "ANIMATE")) {
    if (under_predicate) {
      SetNodeParticle(n, "!에 따라");
    } else if (IsNounCat(CatOf(head)) || IsOneOf(RoleOf(head), "EKNOQS")) {
      SetNodeParticle(n, "!에 따른");
    }
    return;
  }
  // A frame that gives its receiver 에게 (보내다, 주다, 맡기다) gives it to a
  // thing as to a place: 서버에 보내다, never 서버에게.
  if (IsPredicateNode(head) && FrameParticle(head, n) == "에게") {
    if (IsThingReceiver(n)) {
      SetNodeParticle(n, "!에");
      return;
    }
    if (SayAnyoneWith(n, "에게")) return;
  }
  // From a person is from whom it comes (저작자에게서 받다); from a place or a
  // thing stays 에서 (서버에서 받다).
  if (LowerIsOneOf(raised, {"from"}) && under_predicate && SlotNumber(head, n) < 0 &&
      SayAnyoneWith(n, "에게서"))
    return;
  if (LowerIsOneOf(raised, {"from"}) && under_predicate && SlotNumber(head, n) < 0 &&
      WordIs(WordRecord(n), "HUMAN")) {
    SetNodeParticle(n, "!에게서");
    return;
  }
  const char* spatial = SpatialNoun(raised);
  // "around 100 dollars" is about an amount, not a place.
  if (spatial != nullptr && (IsAmount(n) || IsTimeOrNumber(n))) spatial = nullptr;
  if (spatial != nullptr) {
    // The spatial noun stands apart: 탁자 밑에서 자다, 산 근처에 있다, 탁자 밑의 책.
    std::string particle = std::string("!  ") + spatial;
    if (under_predicate) {
      particle += IsPlaceOfActivity(n, head) ? "에서" : "에";
    } else if (IsNounCat(CatOf(head)) || IsOneOf(RoleOf(head), "EKNOQS")) {
      particle += "의";
    } else {
      return;
    }
    ShortenPronoun(n);
    SetNodeParticle(n, particle.c_str());
    return;
  }
  // A verb whose frame names "on" gives its own particle: 라이브러리에
  // 의존하다, 크기에 달려 있다, never the top of the thing (위에 의존하다).
  if (LowerIsOneOf(raised, {"on"}) && IsSurface(n) &&
      !(under_predicate && (NodeFeatures(head) & kPassiveBit) != 0) &&
      !(under_predicate && FrameGivesParticle(head, n))) {
    // On a thing: its top (탁자 위에 있다, 탁자 위의 책); what is printed or
    // written on it is just there (화면에 인쇄되다).
    if (under_predicate) {
      SetNodeParticle(n, IsPlaceOfActivity(n, head) ? "!  위에서" : "!  위에");
    } else if (IsNounCat(CatOf(head)) || IsOneOf(RoleOf(head), "EKNOQS")) {
      SetNodeParticle(n, "!  위의");
    }
    return;
  }
  // In someone's opinion, view or experience is what it goes by: 내 의견으로는,
  // 그의 견해로는, 내 경험으로는.
  if (LowerIsOneOf(raised, {"in"}) && under_predicate && HasOwner(n) &&
      LowerIsOneOf(n, {"opinion", "view", "judgment", "judgement", "experience"})) {
    SetNodeParticle(n, "!으로는");
    return;
  }
  // The way to a place is the way that goes there: 역으로 가는 길.
  if (LowerIsOneOf(raised, {"to"}) && !under_predicate && IsNounCat(CatOf(head)) &&
      LowerIsOneOf(head, {"way", "road", "path", "route", "bus", "train", "flight"})) {
    SetNodeParticle(n, "!으로 가는");
    return;
  }
  if (LowerIsOneOf(raised, {"on"}) && !under_predicate &&
      (IsNounCat(CatOf(head)) || IsOneOf(RoleOf(head), "EKNOQS")) &&
      !WordIs(WordRecord(head), "MATTER") && !IsTimeOrNumber(n)) {
    // A tax on sugar, a book on history: what it is about.
    SetNodeParticle(n, "!에 대한");
    return;
  }
  bool under_noun =
      !under_predicate && (IsNounCat(CatOf(head)) || IsOneOf(RoleOf(head), "EKNOQS"));
  // "including but not limited to": what is named is included and does not
  // bound the whole, said before a noun as what the noun is (상품성의 보증을
  // 포함하되 이에 국한되지 않는 보증), before a verb as how it is done
  // (포함하되 이에 국한되지 않고).
  if (LowerIsOneOf(raised, {"including but not limited to"})) {
    SetNodeParticle(n, under_noun ? "!을 포함하되 이에 국한되지 않는"
                                  : "!을 포함하되 이에 국한되지 않고");
    return;
  }
  // "with no X" is "without X": 인수 없이 실행하다, 항목 없는 목록.
  int16_t no = DeterminerOf(n);
  bool with_no = LowerIsOneOf(raised, {"with"}) && IsNode(no) && LowerEnglish(no) == "no";
  if ((LowerIsOneOf(raised, {"without"}) || with_no) && (under_predicate || under_noun)) {
    // 합의 없이 끝나다, 설탕 없는 커피; without any of it, not even some:
    // 어떤 보증도 없이, 어떤 종류의 보증도 없이.
    if (with_no) Node(no).cat = kSilentNodeCat;
    if (!with_no && SaysAny(n)) {
      SetNodeParticle(n, under_predicate ? "!도 없이" : "!도 없는");
      return;
    }
    SetNodeParticle(n, under_predicate ? "!  없이" : "!  없는");
    return;
  }
  if (under_noun && LowerIsOneOf(raised, {"in", "at"}) && IsPlaceNoun(n) &&
      !IsTimeOrNumber(n)) {
    // The files in this folder: where they are (이 폴더에 있는 파일).
    SetNodeParticle(n, "!에 있는");
    return;
  }
  if (!under_predicate) return;
  const TreeWord* tool = WordRecord(n);
  const bool program = tool != nullptr && !Associates(head) &&
                       (std::strcmp(tool->tag, "nams") == 0 || WordIs(tool, "COMPUTING"));
  if (LowerIsOneOf(raised, {"with"}) && SlotNumber(head, n) < 0 &&
      (WordIs(tool, "THING") || program ||
       (tool != nullptr && !Associates(head) && !WordIs(tool, "ANIMATE") &&
        !NodeTagIs(n, "prn") && !IsTimeOrNumber(n)))) {
    // A tool one does it with: 칼로 빵을 자르다; a program too: sudo로
    // 실행하다, gzip으로 압축하다; and what else one does it with, which is no
    // partner: 기본 설정으로 실행하다, 부드러운 붓으로 칠하다.
    SetNodeParticle(n, "!으로");
    return;
  }
  if (SayYearOrHour(n, raised)) return;
  if (LowerIsOneOf(raised, {"because of", "because_of", "instead of", "instead_of"}) &&
      SlotNumber(head, n) < 0 && Node(n).particle < 0) {
    // The bound nouns of a cause and of a stand-in stand apart: 눈 때문에,
    // 커피 대신에.
    SetNodeParticle(n, LowerIsOneOf(raised, {"because of", "because_of"}) ? "!  때문에"
                                                                          : "!  대신에");
    return;
  }
  if (LowerIsOneOf(raised, {"before", "after", "during"}) && SlotNumber(head, n) < 0 &&
      Node(n).particle < 0) {
    // Before and after a thing: the time noun apart from it (저녁 식사 후에,
    // 폭풍 이후); during it, its length (회의 동안).
    const char* particle = LowerIsOneOf(raised, {"before"})  ? "!  전에"
                           : LowerIsOneOf(raised, {"after"}) ? "!  후에"
                                                             : "!  동안";
    SetNodeParticle(n, particle);
    return;
  }
  if (LowerIsOneOf(raised, {"about", "around", "approximately"}) &&
      SlotNumber(head, n) < 0 && (IsAmount(n) || IsTimeOrNumber(n)) &&
      !IsNode(FirstChildOf(n))) {
    // About ten hours: 약 10시간, the amount itself.
    TreeWord* w = WordRecord(n);
    std::string amount;
    if (w != nullptr && w->text != nullptr && WordTextUtf8(w->text, &amount) &&
        SetWordText(w, Cp949("약 " + amount)))
      SetNodeParticle(n, "!");
    return;
  }
  if (LowerIsOneOf(raised, {"as"}) && SlotNumber(head, n) < 0) {
    // As tall as her mother: the measure it comes up to (어머니만큼 크다).
    const TreeWord* hw = WordRecord(head);
    if (hw != nullptr && hw->wordType == kAdjectiveWordType) SetNodeParticle(n, "!만큼");
    return;
  }
  if (LowerIsOneOf(raised, {"for"}) && SlotNumber(head, n) < 0) {
    // For someone with an adjective: to whom it is so (나에게 너무 작다).
    const TreeWord* hw = WordRecord(head);
    const TreeWord* nw = WordRecord(n);
    // A pronoun of a thing is what it is so for: 그것에 유용하다, never
    // 그것에게.
    const bool thing_pronoun =
        NodeTagIs(n, "prn") && LowerIsOneOf(n, {"it", "this", "that", "these", "those"});
    if (thing_pronoun && hw != nullptr && hw->wordType == kAdjectiveWordType) {
      SetNodeParticle(n, "!에");
      return;
    }
    bool someone = WordIs(nw, "ANIMATE") || NodeTagIs(n, "prn") || NodeTagIs(n, "nam");
    if (under_predicate && (WordIs(nw, "ORGANIZATION") || WordIs(nw, "LOCATION"))) {
      // An employer is where the work is done (회사에서 일한다), a place
      // where one heads (서울로 떠났다).
      SetNodeParticle(n, WordIs(nw, "ORGANIZATION") ? "!에서" : "!으로");
    } else if (hw != nullptr && hw->wordType == kAdjectiveWordType && someone) {
      SetNodeParticle(n, "!에게");
    } else if (!someone && nw != nullptr && !IsTimeOrNumber(n) && !IsAmount(n)) {
      // For a thing, not a beneficiary: what it concerns (손해에 대해 책임이
      // 있다, 프로그램에 대한 보증); a purpose is what it serves (어떤 목적으로).
      // A meal is what something serves as (저녁 식사로).
      bool purpose = LowerIsOneOf(n, {"purpose", "purposes", "use", "reason", "breakfast",
                                      "lunch", "dinner", "supper", "dessert"});
      // What a thing is used or needed for is the purpose it serves, as the
      // entry says (백업을 위하여 사용되는 옵션).
      if (LowerIsOneOf(head, {"use", "uses", "used", "using", "need", "needs", "needed"}))
        return;
      if (under_predicate) {
        SetNodeParticle(n, purpose ? "!으로" : "!에 대해");
      } else if (IsNounCat(CatOf(head)) || IsOneOf(RoleOf(head), "EKNOQS")) {
        SetNodeParticle(n, purpose ? "!을 위한" : "!에 대한");
      }
    }
    return;
  }
  if (LowerIsOneOf(raised, {"in"}) && IsTimeOrNumber(n) && HasSuperlative(head, n, 0)) {
    // The lowest in ten years: the first such since then (10년 만에).
    SetNodeParticle(n, "!  만에");
    return;
  }
  if (LowerIsOneOf(raised, {"in", "at"}) && IsCopulaNoun(head) &&
      !HasSuperlative(head, n, 0) && !IsTimeOrNumber(n)) {
    // "a big city in Korea": the place belongs to the noun (한국의 큰 도시);
    // with a superlative it is where it is so (도시에서 가장 아름다운 곳).
    SetNodeParticle(n, "!의");
    return;
  }
  if (LowerIsOneOf(raised, {"in", "at"})) {
    if (WordTextUtf8OrEmpty(NodeKorean(raised)) != "에") return;
    if (IsPlaceOfActivity(n, head)) SetNodeParticle(n, "!에서");
  } else if (LowerIsOneOf(raised, {"by"}) && SlotNumber(head, n) < 0) {
    // The doer of a passive keeps its own particle (에 의하여); "connected
    // by cable", "sent by email" name no doer but a means.  Doers joined
    // by "and" are doers still when one article serves them all
    // (저작자들과 기여자들에 의해 제공됩니다), means when none is a doer
    // (버스와 기차로).
    // What a thing is caused by is its cause, not a doer: 버그로 인해
    // 발생하다; someone who caused it stays the doer (사용자에 의해).
    const std::string verb = WordTextUtf8OrEmpty(NodeKorean(head));
    if ((NodeFeatures(head) & kPassiveBit) != 0 &&
        (verb == "일으키" || verb == "야기" || verb == "유발")) {
      bool someone = false;
      ForEachMember(n, [&](int16_t m) {
        someone = someone || IsSomeone(m) || WordIs(WordRecord(m), "ORGANIZATION") ||
                  NodeTagIs(m, "prn");
      });
      if (!someone) {
        SetNodeParticle(n, "!으로 인해");
        return;
      }
    }
    bool doer = false, means = true;
    const bool joined = IsNode(GroupOf(n));
    ForEachMember(n, [&](int16_t m) {
      doer = doer || IsDoerOfPassive(m, joined);
      means = means && !HasArticle(m) && !WordIs(WordRecord(m), "ANIMATE");
    });
    if ((NodeFeatures(head) & kPassiveBit) != 0 && doer) return;
    if (IsAmount(n)) {
      SetNodeParticle(n, "!");  // rose by 3퍼센트: the amount itself
    } else if (means) {
      SetNodeParticle(n, "!으로");  // by bus, by hand: the means
    }
  } else if (LowerIsOneOf(raised, {"into"}) && SlotNumber(head, n) < 0) {
    // What a thing is turned into, and where one goes: 로 (웹 페이지로
    //바꾸다, 한국어로 번역되다, 방으로 들어가다).
    SetNodeParticle(n, "!으로");
  } else if (LowerIsOneOf(raised, {"to"}) && SlotNumber(head, n) < 0 &&
             WordTextUtf8OrEmpty(NodeKorean(raised)) == "에" && IsSomeone(n)) {
    // Given, granted or sent to someone: the one who receives it takes 에게
    // (모든 사람에게 부여됩니다, 사용자에게 허가됩니다), a place or a thing 에.
    if (!SayAnyoneWith(n, "에게")) SetNodeParticle(n, "!에게");
  }
}

// --- Time adverbials ------------------------------------------------------------

struct TimeWord {
  const char* english;  // the time noun, singular
  // The Korean (UTF-8) after last, next, this, every; null: the phrase is
  // left as it is.
  const char* last;
  const char* next;
  const char* this_one;
  const char* every;
};
constexpr TimeWord kTimeWords[] = {
    {"day", nullptr, "다음 날", "오늘", "매일"},  // "last day" is the final one
    {"morning", "어제 아침", "다음 날 아침", "오늘 아침", "매일 아침"},
    {"afternoon", "어제 오후", "다음 날 오후", "오늘 오후", "매일 오후"},
    {"evening", "어제 저녁", "다음 날 저녁", "오늘 저녁", "매일 저녁"},
    {"night", "어젯밤", "다음 날 밤", "오늘 밤", "매일 밤"},
    {"week", "지난주", "다음 주", "이번 주", "매주"},
    {"weekend", "지난 주말", "다음 주말", "이번 주말", "주말마다"},
    {"month", "지난달", "다음 달", "이번 달", "매달"},
    {"year", "작년", "내년", "올해", "매년"},
    {"time", "지난번", "다음번", "이번", "매번"},
    {"season", "지난 시즌", "다음 시즌", "이번 시즌", "시즌마다"},
};

enum class TimeMark { kNone, kLast, kNext, kThis, kEvery };

TimeMark TimeMarkOf(int16_t c) {
  if (!IsOneOf(CatOf(c), "TA")) return TimeMark::kNone;
  if (LowerIsOneOf(c, {"last", "past", "previous"})) return TimeMark::kLast;
  if (LowerIsOneOf(c, {"next", "coming"})) return TimeMark::kNext;
  if (LowerIsOneOf(c, {"this"})) return TimeMark::kThis;
  if (LowerIsOneOf(c, {"every", "each"})) return TimeMark::kEvery;
  return TimeMark::kNone;
}

// "last week", "every morning", "this year" as one Korean time word: 지난주,
// 매일 아침, 올해.  An adverbial one is said when (에) unless it repeats.
void ShapeTimeAdverbial(int16_t n) {
  TreeWord* noun = WordRecord(n);
  if (!IsNounCat(CatOf(n)) || noun == nullptr || noun->text == nullptr) return;
  int16_t mark_node = kNoNode;
  TimeMark mark = TimeMark::kNone;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    TimeMark m = TimeMarkOf(c);
    if (m == TimeMark::kNone) continue;
    if (IsNode(mark_node)) return;  // "every last ...": left as it is
    mark_node = c;
    mark = m;
  }
  TreeWord* mw = WordRecord(mark_node);
  if (mw == nullptr) return;
  // "the last week of May" is the final one: 마지막 주.
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    if (CatOf(c) == 'T' && LowerIsOneOf(c, {"the"})) return;
  std::string english = LowerEnglish(n);
  const TimeWord* found = nullptr;
  for (const TimeWord& t : kTimeWords)
    if (english == t.english) found = &t;
  std::string own;
  if (!WordTextUtf8(noun->text, &own)) return;
  std::string text;
  if (found != nullptr) {
    const char* said = nullptr;
    switch (mark) {
      case TimeMark::kLast:
        said = found->last;
        break;
      case TimeMark::kNext:
        said = found->next;
        break;
      case TimeMark::kThis:
        said = found->this_one;
        break;
      case TimeMark::kEvery:
        said = found->every;
        break;
      case TimeMark::kNone:
        break;
    }
    if (said == nullptr) return;
    text = said;
  } else {
    // Another time noun ("every Monday", "last summer").  Of other things
    // "each" is 각 (각 줄, 각 학생); "every" stays 모든.
    if (!WordIs(noun, "TIME")) {
      if (mark == TimeMark::kEvery && LowerIsOneOf(mark_node, {"each"}))
        SetWordText(mw, Cp949("각"));
      return;
    }
    switch (mark) {
      case TimeMark::kLast:
        text = "지난 " + own;
        break;
      case TimeMark::kNext:
        text = "다음 " + own;
        break;
      case TimeMark::kThis:
        text = "이번 " + own;
        break;
      case TimeMark::kEvery:
        text = own + "마다";
        break;
      case TimeMark::kNone:
        return;
    }
  }
  if (!SetWordText(noun, Cp949(text))) return;
  SetWordText(mw, "");
  mw->slotClass = 0;
  if (CatOf(n) == 'E' && mark != TimeMark::kEvery && Node(n).particle < 0)
    Node(n).particle = AddParticleText(Cp949("!에").c_str());
}

bool IsPluralWeekday(const std::string& english) {
  static const char* const kDays[] = {"mondays", "tuesdays",  "wednesdays", "thursdays",
                                      "fridays", "saturdays", "sundays",    "weekends"};
  for (const char* d : kDays)
    if (english == d) return true;
  return false;
}

// "for ten years" -> 십 년 동안; "on Sundays" -> 일요일마다.
void ChooseTimeParticle(int16_t n) {
  if (RoleOf(n) != 'K' || Node(n).particle >= 0) return;
  int16_t raised = Node(n).raisedFrom;
  const TreeWord* w = WordRecord(n);
  if (!IsNode(raised) || w == nullptr) return;
  bool time = WordIs(w, "TIME") || TagIs(w->tag, "nad") || TagIs(w->tag, "nod");
  // "for the first time" is no length of time: 처음으로.
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (!LowerIsOneOf(c, {"first", "second", "third", "last", "next"})) continue;
    TreeWord* ordinal = WordRecord(c);
    if (LowerIsOneOf(c, {"first"}) && LowerIsOneOf(n, {"time"}) && ordinal != nullptr &&
        LowerIsOneOf(raised, {"for"}) && SetWordText(WordRecord(n), Cp949("처음"))) {
      SetWordText(ordinal, "");
      SetNodeParticle(n, "!으로");
    }
    return;
  }
  if (LowerIsOneOf(raised, {"for", "during"}) && time &&
      IsOneOf(RoleOf(ParentOf(n)), "VGM")) {
    Node(n).particle = AddParticleText(Cp949("!  동안").c_str());
  } else if (LowerIsOneOf(raised, {"on"}) && IsPluralWeekday(LowerEnglish(n))) {
    Node(n).particle = AddParticleText(Cp949("!마다").c_str());
  }
}

// --- Degree words -----------------------------------------------------------------

// "the most beautiful place": "most" marks the adjective after it
// (가장 아름다운), it is no quantity of its own (가장 많은 아름다운).
void ShapeDegreeWord(int16_t a) {
  if (CatOf(a) != 'A') return;
  bool most = LowerIsOneOf(a, {"most"});
  if (!most && !LowerIsOneOf(a, {"more"})) return;
  int16_t next = NextOf(a);
  TreeWord* w = WordRecord(a);
  TreeWord* adjective = WordRecord(next);
  if (CatOf(next) != 'A' || w == nullptr || adjective == nullptr ||
      adjective->wordType != kAdjectiveWordType)
    return;
  SetWordText(w, "");
  w->slotClass = 0;
  if (adjective->slotClass == 0)
    adjective->slotClass = most ? kSuperlative : kComparative;
}

// "new" before its noun is the determiner 새 (새 차, 새 버전); said of its
// subject, or compared (newer, the newest), it stays the adjective 새롭다.
void ShapeAttributiveNew(int16_t a) {
  int16_t noun = ParentOf(a);
  if (CatOf(a) != 'A' || !LowerIsOneOf(a, {"new"}) ||
      !(IsNounCat(CatOf(noun)) || IsCopulaNoun(noun)))
    return;
  // Joined to a quality before it, it is one of the noun's qualities (크고
  // 새로운 집).
  for (int16_t c = PrevSibling(a); IsNode(c); c = PrevSibling(c))
    if (CatOf(c) == 'M') return;
  TreeWord* w = WordRecord(a);
  if (w == nullptr || w->wordType != kAdjectiveWordType || w->slotClass != 0) return;
  if (SetWordText(w, Cp949("새"))) w->conjClass = 0;
}

// The modifiers of a noun that became its clause's predicate stand right
// before it, after the clause's adverbials: 서울은 한국의 큰 도시이다, 이곳은
// 도시에서 가장 아름다운 곳이다; so do adjectives joined before it (소프트웨어를
// 위한 자유롭고 카피레프트인 라이선스이다).
// Whether |c| is one of the adjectives joined before a noun ("a free,
// copyleft license", "small and fast"), all but the last of which end in
// their connective by now (node M, a comma B between): the adjective that
// comes after them decides.
bool IsJoinedAdjectivePart(int16_t c) {
  if (!IsOneOf(CatOf(c), "MB")) return false;
  int16_t n = c;
  while (IsOneOf(CatOf(n), "MB")) n = NextOf(n);
  return CatOf(n) == 'A';
}

void GatherCopulaModifiers(int16_t v) {
  if (!IsCopulaNoun(v) || !IsOneOf(CatOf(v), "V")) return;
  int16_t modifiers[kMaxTreeNodes];
  int32_t count = 0;
  bool other_after = false;
  for (int16_t c = FirstChildOf(v); IsNode(c) && count < kMaxTreeNodes; c = NextOf(c)) {
    if (IsOneOf(CatOf(c), "ATU") || IsJoinedAdjectivePart(c)) {
      modifiers[count++] = c;
    } else if (count > 0 && !IsOneOf(CatOf(c), "Y")) {
      other_after = true;
    }
  }
  if (!other_after) return;
  for (int32_t i = 0; i < count; ++i) {
    DetachNode(modifiers[i]);
    AttachNode(modifiers[i], v, kAttachLast);
  }
}

// A place said as an adverb ("go home", "stay home") is where one goes or
// stays: 집에 가다, 집에 머무르다.
void ChoosePlaceAdverbParticle(int16_t n) {
  if (CatOf(n) != 'E' || Node(n).particle >= 0 || IsNode(FirstChildOf(n))) return;
  const TreeWord* w = WordRecord(n);
  if (w == nullptr || !WordIs(w, "LOCATION") || WordIs(w, "TIME")) return;
  SetNodeParticle(n, "!에");
}

// A preposition before an adverb ("than yesterday", "until tomorrow",
// "since today") becomes the adverb's particle: 어제보다, 내일까지, 오늘부터.
void AttachPrepositionToAdverb(int16_t p) {
  if (CatOf(p) != 'P') return;
  int16_t d = FirstChildOf(p);
  TreeWord* pw = WordRecord(p);
  if (CatOf(d) != 'D' || IsNode(NextOf(d)) || WordOf(d) < 0 || pw == nullptr ||
      Node(d).particle >= 0)
    return;
  const char* particle = nullptr;
  if (LowerIsOneOf(p, {"than"})) {
    particle = "!보다";
  } else if (LowerIsOneOf(p, {"until", "till"})) {
    particle = "!까지";
  } else if (LowerIsOneOf(p, {"from", "since"})) {
    particle = "!부터";
  }
  if (particle == nullptr || !SetWordText(pw, "")) return;
  SetNodeParticle(d, particle);
}

// The keys of a keyboard by the names that their entries before "key" give
// them (Return key, Escape key, Space key ...).
struct KeyName {
  const char* english;  // as written, capitalised
  const char* korean;
};
constexpr KeyName kKeyNames[] = {
    {"Return", "Return 키"}, {"Enter", "Enter 키"}, {"Escape", "Esc 키"},
    {"Esc", "Esc 키"},       {"Tab", "Tab 키"},     {"Space", "스페이스 키"},
    {"Delete", "Delete 키"}, {"Del", "Delete 키"},  {"Backspace", "Backspace 키"},
    {"Insert", "Insert 키"}, {"Home", "Home 키"},   {"End", "End 키"},
    {"Shift", "Shift 키"},   {"Ctrl", "Ctrl 키"},   {"Alt", "Alt 키"},
};
// Two-word names after "Page": Page Up, Page Down.
constexpr KeyName kPageKeys[] = {{"Up", "Page Up 키"}, {"Down", "Page Down 키"}};

// Whether |n|'s word is |english| as written, its capital too; the node's
// English lost the capital where the headword has none.
bool WrittenAs(int16_t n, const char* english) {
  const TreeWord* w = WordRecord(n);
  if (w == nullptr || !w->capitalised || w->english == nullptr) return false;
  return (w->english[0] == english[0] || w->english[0] == english[0] - 'A' + 'a') &&
         std::strcmp(w->english + 1, english + 1) == 0;
}

// The Korean name of the page key that "Page" and |second| ("Up") name,
// when they name one.
const char* PageKeyNamed(int16_t page, int16_t second) {
  if (!WrittenAs(page, "Page") || IsNode(FirstChildOf(page))) return nullptr;
  for (const KeyName& key : kPageKeys)
    if (WrittenAs(second, key.english)) return key.korean;
  return nullptr;
}

// The Korean name of the key that object node |object| names, and in |rest|
// the node of the name's other word (kNoNode none).  "Page Up" reads either
// as "Up" with the modifier "Page" or as "Page" with the particle "up".
const char* KeyNamed(int16_t object, int16_t* rest) {
  *rest = kNoNode;
  int16_t first = FirstChildOf(object);
  if (IsNode(first)) {
    if (IsNode(NextOf(first)) || CatOf(first) != 'N') return nullptr;
    *rest = first;
    return PageKeyNamed(first, object);
  }
  int16_t next = NextOf(object);
  if (IsNode(next) && CatOf(next) == 'D' && !IsNode(FirstChildOf(next))) {
    *rest = next;
    if (const char* key = PageKeyNamed(object, next)) return key;
    *rest = kNoNode;
  }
  for (const KeyName& key : kKeyNames)
    if (WrittenAs(object, key.english)) return key.korean;
  return nullptr;
}

// A letter or a digit alone is the key that types it (press q, press Y).
bool IsOneCharacterKey(int16_t object) {
  const char* english = NodeEnglish(object);
  return english[0] != '\0' && english[1] == '\0' && !IsNode(FirstChildOf(object)) &&
         std::isalnum(static_cast<unsigned char>(english[0])) != 0;
}

bool IsHitting(int16_t v) { return LowerIsOneOf(v, {"hit", "hits", "hitting"}); }

bool IsPressing(int16_t v) {
  return CatOf(v) == 'V' &&
         (LowerIsOneOf(v, {"press", "presses", "pressed", "pressing"}) || IsHitting(v));
}

void NameKeyPressed(int16_t v) {
  if (!IsPressing(v)) return;
  bool any = false;
  for (int16_t o = FirstChildOf(v); IsNode(o); o = NextOf(o)) {
    if (CatOf(o) != 'O') continue;
    any = any || IsOneCharacterKey(o);
    TreeWord* w = WordRecord(o);
    int16_t rest = kNoNode;
    const char* key = KeyNamed(o, &rest);
    if (w == nullptr || key == nullptr || !SetWordText(w, Cp949(key))) continue;
    any = true;
    if (IsNode(rest)) Node(rest).cat = kSilentNodeCat;
  }
  // A key is pressed, not struck: hit Enter, Enter 키를 누르다 (치다).
  TreeWord* hit = WordRecord(v);
  int pressed = ConjClassIndex("E");
  if (any && IsHitting(v) && hit != nullptr && pressed > 0 &&
      SetWordText(hit, Cp949("누르")))
    hit->conjClass = static_cast<uint8_t>(pressed);
}

}  // namespace

bool WordIs(const TreeWord* w, const char* name) {
  if (w == nullptr || w->entry == nullptr || w->values == nullptr) return false;
  int32_t required = SymbolToCode(name);
  if (required == 0) return false;
  const DictReading& e = *w->entry;
  for (int32_t k = 0; k < e.code_count; ++k) {
    int32_t at = e.first_code + k;
    if (at >= w->valueCount) break;
    int16_t code = w->values[at];
    if (code <= 0) continue;
    if (code == required ||
        MatchSemanticCode(static_cast<int16_t>(required), code, nullptr, nullptr) != 0)
      return true;
  }
  return false;
}

bool WordHasSense(const TreeWord* w) {
  if (w == nullptr || w->entry == nullptr || w->values == nullptr) return false;
  const DictReading& e = *w->entry;
  for (int32_t k = 0; k < e.code_count; ++k) {
    int32_t at = e.first_code + k;
    if (at >= w->valueCount) break;
    if (w->values[at] > 0) return true;
  }
  return false;
}

void ShapeTimeAdverbials() {
  WalkChildrenFirst(0, [](int16_t n) { ShapeTimeAdverbial(n); });
  WalkChildrenFirst(0, [](int16_t n) { ChooseTimeParticle(n); });
}

void ShapeDegreeWords() {
  WalkChildrenFirst(0, [](int16_t n) { ShapeDegreeWord(n); });
  WalkChildrenFirst(0, [](int16_t n) { ShapeAttributiveNew(n); });
  WalkChildrenFirst(0, [](int16_t n) { GatherCopulaModifiers(n); });
}

// "more than a hundred houses", "less than an hour": the amount is what the
// phrase names, with the bound it passes (100채의 집 이상, 한 시간 미만).
// The two nodes exchange their words, and "more" is not spoken.
void ShapeMoreThan(int16_t n) {
  if (!IsNounCat(CatOf(n)) || !LowerIsOneOf(n, {"more", "less", "fewer"})) return;
  // The than-phrase hangs on "more" or, as the object's, follows it.
  int16_t than = kNoNode;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (RoleOf(c) == 'K' && LowerIsOneOf(Node(c).raisedFrom, {"than"})) than = c;
  }
  for (int16_t c = FirstChildOf(ParentOf(n)); !IsNode(than) && IsNode(c); c = NextOf(c)) {
    if (c != n && RoleOf(c) == 'K' && LowerIsOneOf(Node(c).raisedFrom, {"than"}))
      than = c;
  }
  TreeWord* more = WordRecord(n);
  TreeWord* amount = WordRecord(than);
  if (more == nullptr || amount == nullptr || amount->text == nullptr ||
      amount->conjClass != 0)
    return;
  std::string said;
  if (!WordTextUtf8(amount->text, &said) || said.empty() ||
      (!std::isdigit(static_cast<unsigned char>(said[0])) && !IsAmount(than) &&
       !IsTimeOrNumber(than)))
    return;
  // "an hour" is one of its unit: 한 시간 이상, 1분 미만, 하루 이상.
  for (int16_t c = FirstChildOf(than); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != 'T' || !LowerIsOneOf(c, {"a", "an", "one"})) continue;
    for (const auto& one : kOneOf) {
      if (LowerIsOneOf(than, {one.english})) said = one.korean;
    }
  }
  bool more_than = LowerIsOneOf(n, {"more"});
  const char* bound = more_than ? " 이상" : " 미만";
  // A count of things before its noun (100채의 집) takes the bound between
  // them: 100채가 넘는 집, 열 명 미만의 사람.
  size_t of = said.find("의 ");
  if (of != std::string::npos && of > 0) {
    std::string count = said.substr(0, of);
    std::string noun = said.substr(of + std::strlen("의 "));
    said = more_than ? count + (EndsClosed(count) ? "이" : "가") + " 넘는 " + noun
                     : count + " 미만의 " + noun;
    bound = "";
  }
  if (!SetWordText(amount, Cp949(said + bound))) return;
  std::swap(Node(n).word, Node(than).word);
  SetWordText(WordRecord(than), "");
  SetNodeParticle(than, "!");
}

// "how many books": the number asked is counted as a number would be (책 몇
// 권, 사람 몇 명); a noun without a counter takes 몇 before it (몇 시간).
// "A few" and "a couple of" count a small number the same way (파일 몇 개,
// 사용자 몇 명); what has no counter of its own is counted in kinds (몇
// 가지 제안), a time by itself (몇 분).
void ShapeHowMany(int16_t n) {
  TreeWord* noun = WordRecord(n);
  if (!IsNounCat(CatOf(n)) || noun == nullptr || noun->text == nullptr ||
      noun->conjClass != 0)
    return;
  int16_t how = kNoNode;
  bool few = false;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (!IsOneOf(CatOf(c), "TU")) continue;
    if (LowerIsOneOf(c, {"how many"})) how = c;
    if (LowerIsOneOf(c, {"a few", "a couple of"})) {
      how = c;
      few = true;
    }
  }
  TreeWord* hw = WordRecord(how);
  std::string own;
  if (hw == nullptr || !WordTextUtf8(noun->text, &own)) return;
  // A number past ten keeps the counter after the noun: 사람 몇 명, with
  // the noun in the singular.
  CountPlan plan = PlanCount(n, noun, 11, true);
  bool counted = !plan.counter.empty() && plan.shape != CountShape::kNone;
  // A few cases, tricks or things are a few kinds of them, not a few times
  // (몇 가지 경우, never 경우 몇 번).
  if (few && (plan.counter == "번" || LowerIsOneOf(n, {"thing", "things"})))
    counted = false;
  static const std::string kPlural = "들";
  if (counted && own.size() > kPlural.size() &&
      own.compare(own.size() - kPlural.size(), kPlural.size(), kPlural) == 0)
    own.resize(own.size() - kPlural.size());
  // Counted in kinds, the count stays before the noun's own modifiers (몇
  // 가지 중요한 동작).
  // A unit of time counts itself (몇 초, 몇 시간), whatever its senses say.
  const bool time =
      WordIs(noun, "TIME") || WordIs(noun, "NUMBER") ||
      LowerIsOneOf(n, {"second", "seconds", "minute", "minutes", "hour", "hours", "week",
                       "weeks", "month", "months", "year", "years"});
  if (few && time) counted = false;
  const bool kinds = few && !counted && !time;
  std::string text = counted ? own + " 몇 " + plan.counter : "몇 " + own;
  // A few days are 며칠, never 몇 날.
  if (few && LowerIsOneOf(n, {"day", "days"})) text = "며칠";
  // A few things are a few kinds of them: 몇 가지, the noun said once.
  if (few && LowerIsOneOf(n, {"thing", "things"})) text = "몇 가지";
  if (kinds && text != "몇 가지") {
    if (!SetWordText(hw, Cp949("몇 가지"))) return;
    hw->conjClass = 0;
  } else {
    if (!SetWordText(noun, Cp949(text))) return;
    SetWordText(hw, "");
  }
  // What is asked about is no topic: 사람 몇 명이 왔는가; nor is what "a few"
  // brings in (파일 몇 개가 삭제되었다).
  if (CatOf(n) == 'S') SetNodeParticle(n, "이");
}

// "twenty years old", "six months old": an age, said of a person or an
// animal, is a noun predicate: 스무 살이다, 스무 살인 가수, 6개월이다.  A
// thing's age stays with its adjective.
void ShapeAge(int16_t a) {
  TreeWord* old = WordRecord(a);
  if (old == nullptr || old->wordType != kAdjectiveWordType || !LowerIsOneOf(a, {"old"}))
    return;
  int16_t unit = kNoNode;
  for (int16_t c = FirstChildOf(a); IsNode(c); c = NextOf(c)) {
    if (LowerIsOneOf(c, {"year", "years", "month", "months"}) && IsNode(NumberChild(c)))
      unit = c;
  }
  int16_t number = NumberChild(unit);
  TreeWord* uw = WordRecord(unit);
  TreeWord* nw = WordRecord(number);
  if (uw == nullptr || nw == nullptr) return;
  // Said of: the subject of its clause, or the noun its relative clause
  // hangs on.  The adjective is the predicate itself once the copula has
  // merged with it.
  int16_t verb = IsOneOf(RoleOf(a), "VGM") || CatOf(a) == 'V' ? a : ParentOf(a);
  int16_t owner = kNoNode;
  for (int16_t c = FirstChildOf(verb); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'S' || RoleOf(c) == 'S') owner = c;
  }
  if (CatOf(ParentOf(verb)) == '8') owner = ParentOf(ParentOf(verb));
  const TreeWord* ow = WordRecord(owner);
  if (ow != nullptr && !TagIs(ow->tag, "prn") && !TagIs(ow->tag, "r11") &&
      HasSemanticCode(ow) && !WordIs(ow, "HUMAN") && !WordIs(ow, "ANIMAL"))
    return;
  bool spelled = false;
  int32_t value = CountOf(NodeEnglish(number), &spelled);
  if (value < 1) return;
  std::string age;
  if (LowerIsOneOf(unit, {"year", "years"})) {
    age = spelled && value <= 99 ? NativeNumeral(value) + " 살"
                                 : std::to_string(value) + "살";
  } else {
    age = std::to_string(value) + "개월";
  }
  int type = ConjClassIndex("Z");
  if (type <= 0 || !SetWordText(old, Cp949(age))) return;
  old->conjClass = static_cast<uint8_t>(type);
  SetWordText(uw, "");
  SetWordText(nw, "");
  SetNodeParticle(unit, "!");
}

// "the second floor": a storey is counted, 2층; the ordinal is not spoken
// apart.
void ShapeFloor(int16_t n) {
  TreeWord* floor = WordRecord(n);
  if (!IsNounCat(CatOf(n)) || floor == nullptr || !LowerIsOneOf(n, {"floor"})) return;
  static constexpr const char* kOrdinals[] = {"first", "second", "third",   "fourth",
                                              "fifth", "sixth",  "seventh", "eighth",
                                              "ninth", "tenth"};
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    TreeWord* a = WordRecord(c);
    if (CatOf(c) != 'A' || a == nullptr) continue;
    for (int i = 0; i < 10; ++i) {
      if (!LowerIsOneOf(c, {kOrdinals[i]})) continue;
      if (!SetWordText(floor, Cp949(std::to_string(i + 1) + "층"))) return;
      SetWordText(a, "");
      return;
    }
  }
}

void ShapeCountedNouns() {
  WalkChildrenFirst(0, [](int16_t n) { ShapeAge(n); });
  WalkChildrenFirst(0, [](int16_t n) { ShapeFloor(n); });
  WalkChildrenFirst(0, [](int16_t n) { ShapeHowMany(n); });
  WalkChildrenFirst(0, [](int16_t n) { ShapeCountedNoun(n); });
  WalkChildrenFirst(0, [](int16_t n) { ShapeOneTimeUnit(n); });
  WalkChildrenFirst(0, [](int16_t n) { ShapeSpelledTime(n); });
  WalkChildrenFirst(0, [](int16_t n) { ShapeQuantityOf(n); });
  WalkChildrenFirst(0, [](int16_t n) { ShapeMoreThan(n); });
}

void NameKeysPressed() {
  WalkChildrenFirst(0, [](int16_t n) { NameKeyPressed(n); });
}

bool IsKeyPressed(int16_t object) {
  int16_t rest = kNoNode;
  return CatOf(object) == 'O' && IsPressing(ParentOf(object)) &&
         (KeyNamed(object, &rest) != nullptr || IsOneCharacterKey(object));
}

bool TakesPluralMark(int16_t n) {
  const TreeWord* w = WordRecord(n);
  if (w == nullptr || !WordIs(w, "HUMAN")) return false;
  // A number counts them already: 두 소녀, 사람 열 명.
  if (IsNode(NumberChild(n))) return false;
  // So does "the number of" them: 관광객 수.
  if (RoleOf(n) == 'K' && LowerIsOneOf(Node(n).raisedFrom, {"of"}) &&
      LowerIsOneOf(ParentOf(n), {"number"}))
    return false;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (IsOneOf(CatOf(c), "TAU") && IsQuantifier(c)) return false;
    // "thousands of visitors" counts them already: 수천 명의 방문객; so
    // does the amount "more than twenty students" names.
    if (RoleOf(c) == 'K' &&
        (IsRoundQuantity(c) || LowerIsOneOf(Node(c).raisedFrom, {"than"})))
      return false;
  }
  return true;
}

// A count with "of" picks that many out of the things named after it and
// counts them with the things' own counter: "two of the layers" 레이어 중 두
// 개, "a few of the users" 사용자 중 몇 명; things without a counter are
// counted in kinds (방법 중 두 가지).  False when |n| is no count.
bool ShapeCountOf(int16_t n, TreeWord* w, int16_t of) {
  bool spelled = false;
  int32_t value = 11;
  std::string count = "몇";
  if (!LowerIsOneOf(n, {"a few", "a couple of", "a couple"})) {
    // "one of them" is 하나 (ShapeLoneOne).
    if (!NodeTagIs(n, "num") || LowerIsOneOf(n, {"one"})) return false;
    value = CountOf(NodeEnglish(n), &spelled);
    count = NativeNumeral(value);
    if (count.empty()) return false;
  }
  const TreeWord* things = WordRecord(of);
  if (things == nullptr || WordIs(things, "TIME")) return false;
  CountPlan plan = PlanCount(of, things, value, true);
  const std::string counter = plan.counter.empty() ? "가지" : plan.counter;
  if (!SetWordText(w, Cp949(count + " " + counter))) return false;
  w->conjClass = 0;
  SetNodeParticle(of, "!  중");
  return true;
}

// A quantifier with "of" takes its part from the things named after it:
// "some of the layers" is 레이어 중 일부, "each of the tools" 도구 각각,
// "all of them" 그것들 모두, "both of the windows" 창 둘 모두.  The things
// come first, with 중 where a part is picked out of them and bare where
// the quantifier goes over them all.  "none" and "neither" pick no one of
// them (옵션 중 어느 것도, with the verb denied where the clause is linked);
// "either" and "any" any one (그것들 중 어느 것이든), which takes no
// particle; under a denied verb "any" is none (어느 것도, as the clause is
// linked).  "The
// first of these", "the last of the windows" are the first and the last
// among them (이것들 중 첫 번째, 창 중 마지막).
bool ShapePartOf(int16_t n, TreeWord* w) {
  struct Part {
    const char* english;
    const char* korean;
    const char* particle;
  };
  static constexpr Part kParts[] = {
      {"some", "일부", "!  중"},
      {"several", "여러 개", "!  중"},
      {"most", "대부분", "!  중"},
      {"many", "다수", "!  중"},
      {"any", "어느 것이든", "!  중"},
      {"none", "어느 것도", "!  중"},
      {"neither", "어느 것도", "!  중"},
      {"either", "어느 것이든", "!  중"},
      {"each", "각각", "!"},
      {"all", "모두", "!"},
      {"both", "둘 모두", "!"},
  };
  static constexpr Part kOrdinals[] = {
      {"first", "첫 번째", "!  중"},
      {"second", "두 번째", "!  중"},
      {"third", "세 번째", "!  중"},
      {"last", "마지막", "!  중"},
  };
  int16_t of = kNoNode;
  bool the = false;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'T' && LowerIsOneOf(c, {"the"}) && !the) {
      the = true;
      continue;
    }
    if (IsOneOf(CatOf(c), "TAUN8")) return false;
    if (RoleOf(c) == 'K' && LowerIsOneOf(Node(c).raisedFrom, {"of"})) of = c;
  }
  if (!IsNode(of)) return false;
  if (!the && ShapeCountOf(n, w, of)) return true;
  // Most of a mass is its greater part (작업의 대부분, most of the time);
  // most of the things, most among them (파일 중 대부분), as are most of
  // those a relative "which" points back at (그중 대부분).
  const TreeWord* things = WordRecord(of);
  if (LowerIsOneOf(n, {"most"}) &&
      (things == nullptr ||
       (things->tag[3] != 'p' && !NodeTagIs(of, "r11") && !NodeTagIs(of, "r12"))))
    return false;
  for (const Part& p : kParts) {
    if (the || !LowerIsOneOf(n, {p.english}) || !SetWordText(w, Cp949(p.korean)))
      continue;
    w->conjClass = 0;
    SetNodeParticle(of, p.particle);
    // Only an object goes without its particle: a subject or a
    // preposition's object takes one after all (레이어 중 어느 것이 잠겨
    // 있으면, 수단 중 어느 것에 의해), which 이든 would stand before.
    if (LowerIsOneOf(n, {"either", "any"}) && (CatOf(n) != 'O' || RoleOf(n) == 'K') &&
        SetWordText(w, Cp949("어느 것")))
      return true;
    if (LowerIsOneOf(n, {"either", "any"})) SetNodeParticle(n, "");
    // Both of them, taken as a subject, are no topic: 값 둘 모두가.
    if (LowerIsOneOf(n, {"both"}) && CatOf(n) == 'S') SetNodeParticle(n, "이");
    return true;
  }
  // An ordinal with "the" only: "the first of these" (the things come first).
  for (const Part& p : kOrdinals) {
    if (!the || !LowerIsOneOf(n, {p.english}) || !SetWordText(w, Cp949(p.korean)))
      continue;
    w->conjClass = 0;
    SetNodeParticle(of, p.particle);
    return true;
  }
  return false;
}

// "two of which", "none of whom": the things the quantity is part of are those
// the clause before named, 그중 (파일이 세 개 있는데, 그중 두 개는 비어
// 있습니다), or 그 where the quantity goes over them all (그 모두가).
// Runs after the quantity took its words and gave its things their particle.
void ShapePartOfWhich(int16_t n) {
  if (!IsNounCat(CatOf(n))) return;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    TreeWord* which = WordRecord(c);
    if (RoleOf(c) != 'K' || !LowerIsOneOf(Node(c).raisedFrom, {"of"}) ||
        which == nullptr || !LowerIsOneOf(c, {"which", "whom"}) ||
        !(NodeTagIs(c, "r11") || NodeTagIs(c, "r12")))
      continue;
    bool among = Node(c).particle >= 0 &&
                 WordTextUtf8OrEmpty(ParticleText(Node(c).particle)).find("중") !=
                     std::string::npos;
    if (!SetWordText(which, Cp949(among ? "그중" : "그"))) return;
    which->conjClass = 0;
    SetNodeParticle(c, "!");
  }
}

// An amount of things named by a pronoun is a part of them: "a lot of
// those" 그것들 중 다수, "a number of them" 그것들 중 여러 개; never a lot
// of the pronoun (많은 그것들, 많은 이 층).
void ShapeAmountOfPronoun(int16_t n) {
  static const char* const kAmounts[][2] = {
      {"a lot of", "다수"},          {"lots of", "다수"},
      {"plenty of", "다수"},         {"a large number of", "다수"},
      {"a great number of", "다수"}, {"a number of", "여러 개"},
  };
  TreeWord* w = WordRecord(n);
  std::string own;
  if (!IsNounCat(CatOf(n)) || w == nullptr || w->tag[3] != 'p' || w->conjClass != 0 ||
      !WordTextUtf8(w->text, &own))
    return;
  // Things pointed at ("a lot of these layers": 이 층 중 다수) are a part of
  // them as a pronoun's are; people keep their plural mark and are left.
  bool pointed = false;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    pointed = pointed || (CatOf(c) == 'T' && LowerIsOneOf(c, {"these", "those"}));
  if (!NodeTagIs(n, "prn") && (!pointed || WordIs(w, "HUMAN"))) return;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    TreeWord* amount = WordRecord(c);
    if (CatOf(c) != 'T' || amount == nullptr) continue;
    for (const auto& a : kAmounts) {
      if (!LowerIsOneOf(c, {a[0]}) || !SetWordText(w, Cp949(own + " 중 " + a[1])))
        continue;
      SetWordText(amount, "");
      return;
    }
  }
}

// A list, a set or a group of things is named by the things it holds, as
// one compound (파일 목록, 명령 집합, 레이어 그룹): the things in the plural
// after "of", never their genitive (파일의 목록).  "set" has only its verb
// in the dictionary, whose reading stands in the noun's place here: the
// set of commands is their 집합, never 설정된다.
void ShapeCollectionOf(int16_t n) {
  TreeWord* w = WordRecord(n);
  if (!IsNounCat(CatOf(n)) || w == nullptr ||
      !LowerIsOneOf(n, {"list", "lists", "set", "sets", "group", "groups", "collection",
                        "collections"}))
    return;
  bool of = false;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    of = of || (RoleOf(c) == 'K' && LowerIsOneOf(Node(c).raisedFrom, {"of"}));
  if (of && LowerIsOneOf(n, {"set", "sets"}) && w->conjClass != 0 &&
      SetWordText(w, Cp949("집합")))
    w->conjClass = 0;
  // An adjective or a determiner of the list keeps the things apart
  // (패키지의 새 목록, 규칙의 이 목록).
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    if (IsOneOf(CatOf(c), "ANU") ||
        (CatOf(c) == 'T' && !LowerIsOneOf(c, {"a", "an", "the"})))
      return;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    const TreeWord* things = WordRecord(c);
    if (RoleOf(c) != 'K' || !LowerIsOneOf(Node(c).raisedFrom, {"of"}) ||
        things == nullptr || things->tag[3] != 'p' || NodeTagIs(c, "prn"))
      continue;
    SetNodeParticle(c, "!");
    return;
  }
}

// "some" before a number of things is a part of them (일부 도구), not a
// little of a mass (약간의 물, which it stays before a noun in the
// singular).  A quantifier that stands for its noun, alone or with "of", is
// the part itself: 일부, 대부분, 모두, 여러 개, 다수 (필터의 일부가 새롭다).
void ShapeQuantifier(int16_t n) {
  TreeWord* w = WordRecord(n);
  if (w == nullptr) return;
  if (CatOf(n) == 'T') {
    TreeWord* noun = WordRecord(ParentOf(n));
    if (LowerIsOneOf(n, {"some"}) && IsNounCat(CatOf(ParentOf(n))) && noun != nullptr &&
        noun->tag[3] == 'p')
      SetWordText(w, Cp949("일부"));
    // "both" before things in the plural is the two of them, all taken:
    // 두 도구 모두 (both tools), never 양쪽의 도구.
    std::string own;
    if (LowerIsOneOf(n, {"both"}) && IsNounCat(CatOf(ParentOf(n))) && noun != nullptr &&
        noun->tag[3] == 'p' && noun->conjClass == 0 && WordTextUtf8(noun->text, &own) &&
        !own.empty() && SetWordText(w, Cp949("두")) &&
        SetWordText(noun, Cp949(own + " 모두")) && CatOf(ParentOf(n)) == 'S')
      SetNodeParticle(ParentOf(n), "이");  // no topic: 두 도구 모두가
    return;
  }
  static const char* const kAlone[][2] = {{"some", "일부"},
                                          {"most", "대부분"},
                                          {"all", "모두"},
                                          {"several", "여러 개"},
                                          {"many", "다수"}};
  if (!IsNounCat(CatOf(n)) || ShapePartOf(n, w) || NodeTagIs(n, "nou")) return;
  for (const auto& q : kAlone) {
    if (!LowerIsOneOf(n, {q[0]}) || !SetWordText(w, Cp949(q[1]))) continue;
    w->conjClass = 0;
    return;
  }
}

// "one" standing alone for a thing is 하나, never the figure 1 (하나를
// 추가할 수 있습니다); "one of the layers" is one among them (레이어 중
// 하나).  With words of its own ("a new one", "the default one") it is the
// thing it stands for (ShapeOnePronoun); a name's number ("version one")
// is the figure.
void ShapeLoneOne(int16_t n) {
  TreeWord* w = WordRecord(n);
  // "This is one of the best tools": the copula took the complement's word
  // and its "of" (최고의 도구 중 하나입니다), and conjugates it as 이다.
  const bool copula = CatOf(n) == 'V' && w != nullptr && w->conjClass != 0;
  if (!(IsNounCat(CatOf(n)) || copula) || CatOf(n) == 'N' || CatOf(ParentOf(n)) == 'N' ||
      w == nullptr || !LowerIsOneOf(n, {"one"}))
    return;
  const std::string text = WordTextUtf8OrEmpty(w->text);
  if (text != "1" && text != "것") return;
  int16_t of = kNoNode;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'U') return;
    // "the one that gets an icon", "the one where your files are": the
    // thing the clause tells, 아이콘을 얻는 것.
    if (IsOneOf(CatOf(c), "TAN8")) {
      if (!copula && text == "1" && SetWordText(w, Cp949("것"))) w->conjClass = 0;
      return;
    }
    if (RoleOf(c) == 'K' && LowerIsOneOf(Node(c).raisedFrom, {"of"})) of = c;
  }
  if (copula && !IsNode(of)) return;
  if (!SetWordText(w, Cp949("하나"))) return;
  if (!copula) w->conjClass = 0;
  if (IsNode(of)) SetNodeParticle(of, "!  중");
}

// "that" and "those" standing alone in written text name what was said
// before (그것을 하는 동안, 그것들은 저장됩니다), as their determiners do.
void PointBack(int16_t n) {
  TreeWord* w = WordRecord(n);
  // A complement may have given its word to the copula (그것입니다).
  if (w == nullptr || !NodeTagIs(n, "prn")) return;
  const std::string text = WordTextUtf8OrEmpty(w->text);
  if (LowerIsOneOf(n, {"that"}) && text == "저것") SetWordText(w, Cp949("그것"));
  if (LowerIsOneOf(n, {"those"}) && text == "저것들") SetWordText(w, Cp949("그것들"));
}

// "they", "them" and "their" of written text name things more often than
// people (붓은 ... 그것들은 그림이거나 텍스트입니다): 그들 is said of people
// only, so it stays where the sentence names people, more than one
// (사용자들은 ... 그들이); one person named beside it ("the expert user")
// leaves "they" to the things.
bool NamesPeople() {
  bool people = false;
  WalkChildrenFirst(0, [&people](int16_t n) {
    const TreeWord* w = WordRecord(n);
    if (w != nullptr && IsNounCat(CatOf(n)) && !NodeTagIs(n, "prn") && w->tag[3] == 'p' &&
        WordIs(w, "HUMAN"))
      people = true;
  });
  return people;
}

void SayThingsThey(int16_t n) {
  TreeWord* w = WordRecord(n);
  if (w == nullptr || !(NodeTagIs(n, "prn") || NodeTagIs(n, "pos")) ||
      !LowerIsOneOf(n, {"they", "them", "their"}))
    return;
  const std::string text = WordTextUtf8OrEmpty(w->text);
  if (text == "그들") SetWordText(w, Cp949("그것들"));
  if (text == "그들의") SetWordText(w, Cp949("그것들의"));
}

void ShapePossessives(int32_t mode) {
  if ((mode & kModePolite) != 0 && !NamesPeople()) WalkChildrenFirst(0, SayThingsThey);
  WalkChildrenFirst(0, [mode](int16_t n) {
    if (CatOf(n) == 'T') {
      // "that" and "those" of written text point back at what it named (그
      // 문서, 그 범위), not at a thing in sight (저 가방), which the plain
      // register of speech keeps.
      TreeWord* w = WordRecord(n);
      if ((mode & kModePolite) != 0 && w != nullptr &&
          LowerIsOneOf(n, {"that", "those"}) && WordTextUtf8OrEmpty(w->text) == "저")
        SetWordText(w, Cp949("그"));
      ShapePossessive(n, mode);
      ShapeQuestionDeterminer(n);
    }
    if ((mode & kModePolite) != 0) PointBack(n);
    ShapeLoneOne(n);
    ShapeOnePronoun(n);
    ShapeClauseWhich(n);
    ShapeQuantifier(n);
    ShapeCollectionOf(n);
    ShapeAmountOfPronoun(n);
    ShapePartOfWhich(n);
  });
}

// Shown, told or asked, the way to a place is still the way that goes there
// (역으로 가는 길을 보여 주다), though the parse hung the place on the verb
// (역에 길을 보여 주다): the place goes to the way, which says it.
void HangPlaceOnTheWay(int16_t n) {
  int16_t head = ParentOf(n);
  if (RoleOf(n) != 'K' || !IsNode(Node(n).raisedFrom) ||
      !LowerIsOneOf(Node(n).raisedFrom, {"to"}) || !IsPredicateNode(head))
    return;
  for (int16_t c = FirstChildOf(head); IsNode(c); c = NextOf(c)) {
    if (c == n || CatOf(c) != 'O' || WordOf(c) < 0 ||
        !LowerIsOneOf(c, {"way", "road", "path", "route"}))
      continue;
    AttachNode(n, c, kAttachLast);
    Node(n).particle = -1;
    return;
  }
}

void ChoosePrepositionParticles() {
  WalkChildrenFirst(0, [](int16_t n) { HangPlaceOnTheWay(n); });
  WalkChildrenFirst(0, [](int16_t n) { ChoosePrepositionParticle(n); });
  WalkChildrenFirst(0, [](int16_t n) { AttachPrepositionToAdverb(n); });
  WalkChildrenFirst(0, [](int16_t n) { ChoosePlaceAdverbParticle(n); });
}

// --- Joined modifiers of one noun ---------------------------------------------

namespace {

// "both" of a joined pair says what Korean leaves to the pair itself.
void SilenceBoth(int16_t n) {
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    if (CatOf(c) == 'T' && LowerIsOneOf(c, {"both"})) Node(c).cat = kSilentNodeCat;
}

bool HasBoth(int16_t n) {
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    if (CatOf(c) == 'T' && LowerIsOneOf(c, {"both"})) return true;
  return false;
}

// Whether joined member |m| is an adjective that Korean says as a predicate
// of its own (작은, 빨간), not a noun-like one that names a kind (유선, 원격).
// A past participle is the state a change left the thing in (손상된): a
// quality too when it is the |last| member, the one said before the noun;
// joined before another, its adnominal would take the connective.
bool IsQuality(int16_t m, bool last) {
  const TreeWord* w = WordRecord(m);
  if (w == nullptr || w->conjClass == 0 || FirstChildOf(m) != kNoNode) return false;
  if (std::strncmp(w->tag, "pt", 2) == 0) return last;
  if (std::strncmp(w->tag, "adj", 3) != 0) return false;
  // A noun said as it stands (유선) or with 의 (원격의) names a kind.
  return w->conjClass != ConjClassIndex("x") && w->conjClass != ConjClassIndex("N");
}

// Qualities joined before a noun describe one thing, as a relative clause
// would: "a small and cheap house" 작고 싼 집, "red and blue cars" 빨갛고
// 파란 차들, "old and damaged files" 오래되고 손상된 파일.  Every member but
// the last is joined to the next with 고 and the last stands before the
// noun; the English coordinator and commas are not said.  Qualities that
// may each be the case ("old or damaged files") are joined with 거나:
// 오래되거나 손상된 파일.  Kinds named by adjectives (wired and wireless
// connections), the legal pair "express or implied", and both of two (both
// new and old files) stay apart, each with the noun.
bool JoinQualities(int16_t n, const int16_t* members, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!IsQuality(members[i], i + 1 == count)) return false;
  bool either = false;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != '&') continue;
    if (LowerIsOneOf(c, {"or"})) {
      either = true;
    } else if (!LowerIsOneOf(c, {"and"})) {
      return false;
    }
  }
  if (either)
    for (int32_t i = 0; i < count; ++i)
      if (LowerIsOneOf(members[i], {"express", "implied"})) return false;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    if (CatOf(c) == '&' || CatOf(c) == ',') Node(c).cat = kSilentNodeCat;
  for (int32_t i = 0; i < count; ++i) {
    Node(members[i]).cat = i + 1 < count ? 'M' : 'A';
    if (either && i + 1 < count) SetNodeParticle(members[i], "거나");
  }
  return true;
}

}  // namespace

void DistributeJoinedModifiers(int16_t n) {
  // A noun complement ("It is a small and cheap house.") is a noun as well.
  if (!IsNounCat(CatOf(n)) && CatOf(n) != 'C') return;
  int16_t members[kMaxTreeNodes];
  int32_t count = 0;
  bool joined = false;
  for (int16_t c = FirstChildOf(n); IsNode(c) && count < kMaxTreeNodes; c = NextOf(c)) {
    if (CatOf(c) == '*') members[count++] = c;
    if (CatOf(c) == '&' || CatOf(c) == ',') joined = true;
  }
  if (count < 2 || !joined) return;
  bool both = HasBoth(n) || HasBoth(members[0]);
  SilenceBoth(n);
  SilenceBoth(members[0]);
  if (WordOf(n) < 0) return;
  for (int32_t i = 0; i < count; ++i)
    if (WordOf(members[i]) < 0) return;
  if (!both && JoinQualities(n, members, count)) return;
  if (Tree().nodeCount + count > kMaxTreeNodes ||
      Tree().wordCount + count > kMaxTreeWords)
    return;
  // Every member becomes a noun of its own with its modifier before it; the
  // noun node keeps its place in the clause and holds the members.
  for (int32_t i = 0; i < count; ++i) {
    int16_t member = members[i];
    int16_t copy = CloneNode(n);
    int16_t word = CopyTreeWord(WordOf(n));
    if (copy == kNoNode || word == kNoNode) return;
    Node(copy).word = word;
    Node(copy).cat = '*';
    Node(copy).origin = copy;
    AttachNode(copy, n, PrevSibling(member));
    Node(member).cat = 'A';
    AttachNode(member, copy, kNoNode);
  }
  Node(n).word = kNoNode;
}

// --- Correlative pairs -------------------------------------------------------------

namespace {

// Whether a coordinator |word| ("or", "and") stands after position |after|.
bool CoordinatorAfter(const char* word, int16_t after) {
  bool found = false;
  WalkChildrenFirst(0, [&](int16_t c) {
    if (!found && CatOf(c) == '&' && NodeWordPos(c) > after && LowerIsOneOf(c, {word}))
      found = true;
  });
  return found;
}

}  // namespace

void SilenceCorrelatives() {
  WalkChildrenFirst(0, [](int16_t n) {
    if (IsNode(FirstChildOf(n)) || WordOf(n) < 0) return;
    bool either = LowerIsOneOf(n, {"either"}) && IsOneOf(CatOf(n), "DETS");
    bool both = LowerIsOneOf(n, {"both"}) && IsOneOf(CatOf(n), "DE");
    if ((!either && !both) || !CoordinatorAfter(either ? "or" : "and", NodeWordPos(n)))
      return;
    Node(n).cat = kSilentNodeCat;
    Node(n).features = 0;
    if (TreeWord* w = WordRecord(n)) w->features = 0;
  });
}

namespace {

// The coordinators of "not only ... but" pairs in this tree.
constexpr int kMaxNotOnlyMarks = 8;
int16_t g_not_only_marks[kMaxNotOnlyMarks];
int g_not_only_count = 0;

bool IsAdverb(int16_t n, const char* english) {
  return CatOf(n) == 'D' && LowerIsOneOf(n, {english});
}

// The "not only" that opens the pair joined by coordinator |mark|: a child
// of the coordination before its first member ("is not only long but"), or
// a sibling before it ("affects not only the layer but"); kNoNode.
int16_t NotOnlyBefore(int16_t mark) {
  int16_t n = ParentOf(mark);
  for (int16_t c = FirstChildOf(n); IsNode(c) && CatOf(c) != '*'; c = NextOf(c))
    if (IsAdverb(c, "not only")) return c;
  for (int16_t c = PrevSibling(n); IsNode(c); c = PrevSibling(c))
    if (IsAdverb(c, "not only")) return c;
  return kNoNode;
}

void Silence(int16_t n) {
  Node(n).cat = kSilentNodeCat;
  Node(n).features = 0;
  if (TreeWord* w = WordRecord(n)) w->features = 0;
}

}  // namespace

void SayNotOnlyPairs() {
  g_not_only_count = 0;
  WalkChildrenFirst(0, [](int16_t mark) {
    if (g_not_only_count == kMaxNotOnlyMarks || CatOf(mark) != '&' ||
        !LowerIsOneOf(mark, {"but"}))
      return;
    int16_t member = NextOf(mark);
    if (CatOf(member) == ',') member = NextOf(member);
    TreeWord* w = WordRecord(mark);
    int16_t not_only = NotOnlyBefore(mark);
    if (CatOf(member) != '*' || w == nullptr || !IsNode(not_only)) return;
    if (!SetWordText(w, Cp949("* *뿐만 아니라"))) return;
    Silence(not_only);
    for (int16_t c = FirstChildOf(member); IsNode(c); c = NextOf(c)) {
      if (IsAdverb(c, "also")) {
        Silence(c);
        break;
      }
    }
    // The comma before "but" is said by 뿐만 아니라 as well.
    if (CatOf(PrevSibling(mark)) == ',') Silence(PrevSibling(mark));
    if (CatOf(NextOf(mark)) == ',') Silence(NextOf(mark));
    g_not_only_marks[g_not_only_count++] = mark;
  });
}

bool OpensNotOnlyPair(int16_t mark) {
  for (int i = 0; i < g_not_only_count; ++i)
    if (g_not_only_marks[i] == mark) return true;
  return false;
}

void AddAlsoToJoinedNouns() {
  static const std::string replaced[] = {Cp949("을"), Cp949("를"), Cp949("이"),
                                         Cp949("가"), Cp949("은"), Cp949("는")};
  for (int i = 0; i < g_not_only_count; ++i) {
    int16_t group = ParentOf(g_not_only_marks[i]);
    int16_t owner = CatOf(group) == '$' ? ParentOf(group) : group;
    // Joined predicates say the pair by their ending.
    if (!IsNode(owner) || WordRecord(LastChild(group)) == nullptr ||
        WordRecord(LastChild(group))->conjClass != 0 || Node(owner).particle < 0)
      continue;
    std::string particle = ParticleText(Node(owner).particle);
    bool plain = false;
    for (const std::string& r : replaced) plain = plain || particle == r;
    Node(owner).particle =
        AddParticleText(((plain ? std::string() : particle) + Cp949("도")).c_str());
  }
}

namespace {

// Whether a word of the sentence (a letter or a digit first) follows the
// word of node |n|.
bool WordFollows(int16_t n) {
  int16_t pos = NodeWordPos(n);
  for (int32_t i = 0; i < Tree().wordCount; ++i) {
    const TreeWord& w = Tree().words[i];
    if (w.first > pos && w.english != nullptr &&
        std::isalnum(static_cast<unsigned char>(w.english[0])) != 0)
      return true;
  }
  return false;
}

}  // namespace

void SayAdditiveAdverbs() {
  WalkChildrenFirst(0, [](int16_t n) {
    if (CatOf(n) != 'D' || IsNode(FirstChildOf(n))) return;
    if (LowerIsOneOf(n, {"too"}) && CatOf(ParentOf(n)) == 'V') {
      SetWordText(WordRecord(n), Cp949("또한"));
      return;
    }
    // "now" before the verb it goes with, or at the head of the sentence,
    // says how things stand from here on (이제 색상 메뉴에 있습니다, 이제
    // 헤더 파일을 포함합니다); at the sentence's end it is the moment itself
    // (지금 몇 시인가?, 시스템이 지금 다시 시작됩니다).
    TreeWord* w = WordRecord(n);
    if (w != nullptr && LowerIsOneOf(n, {"now"}) && WordFollows(n) &&
        WordTextUtf8OrEmpty(w->text) == "지금")
      SetWordText(w, Cp949("이제"));
    // "then" inside its sentence is the next step (그런 다음 층이 옮겨집니다,
    // 그런 다음 버튼을 클릭할 수 있습니다); after a clause of condition or
    // time the clause's own ending says it (파일이 크면 프로그램이
    // 느립니다); at the sentence's end it is the time then (그때 젊었다).
    if (w == nullptr || !LowerIsOneOf(n, {"then"}) || !WordFollows(n) ||
        WordTextUtf8OrEmpty(w->text) != "그때")
      return;
    for (int16_t c = FirstChildOf(ParentOf(n)); IsNode(c) && c != n; c = NextOf(c)) {
      if (CatOf(c) == '7') {
        Node(n).cat = kSilentNodeCat;
        return;
      }
    }
    SetWordText(w, Cp949("그런 다음"));
    // The step opens its clause: 그런 다음 층이 꼭대기로 옮겨집니다.
    if (CatOf(ParentOf(n)) == 'V') AttachNode(n, ParentOf(n), kNoNode);
  });
}

namespace {

// "way" said with what it is a way of doing, or which way it is, is a
// method (문제를 푸는 가장 빠른 방법, 이것을 하는 두 가지 방법); alone or
// with the place it leads to it is a road (나에게 길을 보여 줬다, 역으로 가는
// 길).
//
// "the way" with a clause of its own is the manner of what the clause says,
// 방식 (도구가 작동하는 방식은 간단하다, 이미지가 보이는 방식을 바꾼다).  A
// verb that took "the way" for its first object and the clause for what it
// tells ("changes the way the image looks") has the clause back under the
// noun it describes.
bool ChooseWayManner(int16_t n, TreeWord* w) {
  int16_t the = FindChild(n, 'T');
  if (!IsNode(the) || !LowerIsOneOf(the, {"the"}) || !LowerIsOneOf(n, {"way"}) ||
      IsNode(FindChild(n, 'A')))
    return false;
  int16_t clause = FindChild(n, '8');
  int16_t verb = ParentOf(n);
  if (!IsNode(clause) && CatOf(n) == 'Q' && CatOf(verb) == 'V' &&
      !IsNode(FindChild(verb, 'O')) && CatOf(NextOf(n)) == '5' &&
      IsNode(FindChild(NextOf(n), 'V')) &&
      IsNode(FindChild(FindChild(NextOf(n), 'V'), 'S')) &&
      FindChild(NextOf(n), '?') == kNoNode) {
    clause = NextOf(n);
    DetachNode(clause);
    AttachNode(clause, n, LastChild(n));
    Node(clause).cat = '8';
    Node(n).cat = 'O';
    // The verb's frame takes the noun for its object, not the one it tells.
    for (int32_t i = 0; i < Tree().slotCount; ++i) {
      if (Tree().slots[i].node == n && Tree().slots[i].letter == 'Q')
        Tree().slots[i].letter = 'O';
    }
  }
  if (!IsNode(clause) || !IsNode(FindChild(FindChild(clause, 'V'), 'S'))) return false;
  SetWordText(w, Cp949("방식"));
  return true;
}

void ChooseWaySense(int16_t n) {
  TreeWord* w = WordRecord(n);
  if (w == nullptr || !IsOneOf(CatOf(n), "EKNOQSC") || !LowerIsOneOf(n, {"way", "ways"}))
    return;
  if (ChooseWayManner(n, w)) return;
  bool method = false;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'T' && !LowerIsOneOf(c, {"which", "what", "another", "other"}))
      continue;
    if (LowerIsOneOf(Node(c).raisedFrom, {"to"}) && CatOf(c) != '6') continue;
    method = true;
  }
  if (method && WordTextUtf8OrEmpty(w->text) == "길") SetWordText(w, Cp949("방법"));
}

}  // namespace

void ChooseWaySenses() {
  WalkChildrenFirst(0, [](int16_t n) { ChooseWaySense(n); });
}

// --- Noun phrases set against each other ---------------------------------------

namespace {

// The parts denied in this tree ("not" before them), found before the
// coordinations are grouped; their particle is negated after the particles
// are given.
constexpr int kMaxDeniedParts = 8;
int16_t g_denied_parts[kMaxDeniedParts];
int g_denied_count = 0;

}  // namespace

void OrderContrastedParts() {
  g_denied_count = 0;
  WalkChildrenFirst(
      0,
      [](int16_t n) {
        if (g_denied_count == kMaxDeniedParts) return;
        int16_t first = FindChild(n, '*');
        if (first == kNoNode) return;
        int16_t no = kNoNode;
        int parts = 0;
        for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
          if (CatOf(c) == '*') ++parts;
          if (CatOf(c) == 'X' && LowerEnglish(c) == "not") no = c;
        }
        int16_t denied = NextOf(no);
        // Only noun phrases: "could not read or write" denies the verbs.
        if (parts != 2 || !IsNode(no) || CatOf(denied) != '*' || CatOf(n) == 'V') return;
        int16_t before = PrevSibling(no);
        if (before != kNoNode && CatOf(before) != '&' && CatOf(before) != ',') return;
        // The coordinator and a comma before it are said by the negated
        // particle (것이 아니라); the denied part comes first.
        for (int16_t c = FirstChildOf(n); IsNode(c);) {
          int16_t next = NextOf(c);
          if (c == no ||
              ((CatOf(c) == '&' || CatOf(c) == ',') && IsNode(next) &&
               (CatOf(next) == '&' || CatOf(next) == 'X' || CatOf(next) == '*')))
            DetachNode(c);
          c = next;
        }
        if (denied != first) {
          DetachNode(denied);
          AttachNode(denied, n, PrevSibling(first));
        }
        g_denied_parts[g_denied_count++] = denied;
      },
      GroupVisit::kSkip);
}

void DenyContrastedParts() {
  for (int i = 0; i < g_denied_count; ++i) {
    int16_t n = g_denied_parts[i];
    TreeWord* w = WordRecord(n);
    if (w == nullptr) continue;
    if (w->conjClass != 0) {
      // A noun made predicate by the copula is denied by it and joins the
      // next with 라: 기능이 아니라 버그이다.
      w->features |= 0x200;
      Node(n).caseLetter = '1';
      Node(n).particle = AddParticleText(Cp949("라").c_str());
      continue;
    }
    // A noun's word with exactly this option word takes the negated
    // particle: 예전 것이 아니라.
    w->features = 0x200;
    Node(n).particle = -1;
    // What is so set apart is news, not the topic: 파일이 아니라 폴더가.
    // The joined parts' particle is their group's, on the node the group
    // stands for.
    int16_t owner = CatOf(ParentOf(n)) == '$' ? ParentOf(ParentOf(n)) : NextOf(n);
    static const std::string topic = Cp949("은");
    if (IsNode(owner) && Node(owner).particle >= 0 &&
        topic == ParticleText(Node(owner).particle))
      SetNodeParticle(owner, "이");
  }
  g_denied_count = 0;
}
