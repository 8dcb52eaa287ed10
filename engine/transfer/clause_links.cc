// Clause links: how a clause joins the clause it belongs to.
//
// English joins clauses with words (if, because, that, to, and); Korean joins
// them with the ending of the joined clause's predicate: 비가 오면, 아팠기
// 때문에, 그가 옳다고 생각한다, 한국어를 배우고 싶다, 문을 열고 나갔다.  The
// particle pass gives a clause's predicate the adnominal form and a noun
// after it (오는 경우에, 옳은 것을), which is the fallback; this pass runs
// after it and gives the clauses it knows their connective form and ending,
// and silences the English joining word that the ending now says.
//
// An ending is a verb form letter (the form the predicate takes before the
// ending) and a text attached after it.  Korean keeps the tense inside some
// clauses (아팠기 때문에, 늦었지만) and not inside others (떠나기 전에, 비가
// 오면): each link says which.

#include <cstring>
#include <string>
#include <string_view>

#include "engine/korean/korean_text.h"
#include "engine/korean/word_forms.h"
#include "engine/transfer/noun_phrases.h"
#include "engine/transfer/transfer.h"
#include "engine/transfer/transfer_steps.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "engine/transfer/word_utf8.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/dict_flags.h"
#include "platform/text_encoding.h"

namespace {

// Word bits of the past tense (simple, and perfect or continuous).
constexpr uint32_t kPastBits = 0x300000;
// Word bit of a modal auxiliary (its number is the word's variant).
constexpr uint32_t kModalBit = 0x20000;
// The modal number of will/would: " 것이" after the verb, so a quotation
// ends in 것이라고.
constexpr uint8_t kModalWill = 5;
// Ending types whose stem ends in the copula 이 (인, 의, and the one without
// an adnominal form): a quotation of them ends in 이라고, not 이다고.
constexpr uint8_t kCopulaTypes[] = {23, 24, 27};
// The ending type of a noun made predicate by the copula (학생이다).
constexpr uint8_t kCopulaType = 23;
// Word bits of the ending rules: negation, politeness, the imperative and the
// suggestion (하자).
constexpr uint32_t kNegationBit = 0x200;
constexpr uint32_t kPoliteBit = 0x10;
constexpr uint32_t kImperativeBit = 0x4;
constexpr uint32_t kSuggestionBit = 0x400000;
// With kPoliteBit and kImperativeBit: the formal request of the polite
// register (주십시오, 마십시오) in place of 주세요.
constexpr uint32_t kFormalRequestBit = 0x1;
// A node whose word is spoken nowhere (it keeps an empty item).
constexpr uint8_t kSilentCat = 'B';

enum class Tense { kKept, kDropped };

struct Ending {
  char form;         // the predicate's verb form before the text
  const char* text;  // UTF-8, attached after the predicate
};

// --- Adverbial clauses ------------------------------------------------------

struct Connective {
  const char* conjunction;  // lower case
  Tense tense;
  Ending ending;
  Ending past;  // a past clause, when it differs (form 0: the same)
};

// "when" of a past event is the time of it (왔을 때); of a present or generic
// one, the condition it makes (오면).
constexpr Connective kConnectives[] = {
    {"if", Tense::kDropped, {'K', ""}, {0, nullptr}},
    {"unless", Tense::kDropped, {'1', "지 않으면"}, {0, nullptr}},
    {"when", Tense::kKept, {'K', ""}, {'M', "  때"}},
    {"whenever", Tense::kDropped, {'M', "  때마다"}, {0, nullptr}},
    {"because", Tense::kKept, {'1', "기 때문에"}, {0, nullptr}},
    {"although", Tense::kKept, {'1', "지만"}, {0, nullptr}},
    {"though", Tense::kKept, {'1', "지만"}, {0, nullptr}},
    {"while", Tense::kDropped, {'T', "  동안"}, {0, nullptr}},
    {"before", Tense::kDropped, {'1', "기 전에"}, {0, nullptr}},
    {"after", Tense::kDropped, {'1', "고 나서"}, {0, nullptr}},
    {"until", Tense::kDropped, {'M', "  때까지"}, {0, nullptr}},
    {"till", Tense::kDropped, {'M', "  때까지"}, {0, nullptr}},
    {"even if", Tense::kDropped, {'1', "더라도"}, {0, nullptr}},
    {"even though", Tense::kKept, {'1', "지만"}, {0, nullptr}},
    {"whereas", Tense::kKept, {'1', "지만"}, {0, nullptr}},
    {"once", Tense::kDropped, {'K', ""}, {0, nullptr}},
    // A condition that bounds a permission: only in the case it names
    // (고지를 유지하는 경우에 한하여).
    {"provided that", Tense::kDropped, {'T', "  경우에 한하여"}, {0, nullptr}},
    {"provided", Tense::kDropped, {'T', "  경우에 한하여"}, {0, nullptr}},
    // A condition put first by "should": Should the program fail, ...
    {"should", Tense::kDropped, {'K', ""}, {0, nullptr}},
    {"whether or not", Tense::kDropped, {'1', "든 아니든"}, {0, nullptr}},
    // "whether X or not" beside its main clause: X-든 아니든.
    {"whether", Tense::kDropped, {'1', "든 아니든"}, {0, nullptr}},
    {"so that", Tense::kDropped, {'1', "도록"}, {0, nullptr}},
    // "as long as" holds the main clause within the condition (유지하는 한);
    // "now that" gives the reason as it stands now (열려 있기 때문에).
    {"as long as", Tense::kDropped, {'T', "  한"}, {0, nullptr}},
    {"now that", Tense::kKept, {'1', "기 때문에"}, {0, nullptr}},
    // "since" of a present state gives the reason; of a past event, the time
    // from which (이후로), which the adnominal form and its noun say.
    {"since", Tense::kKept, {'1', "기 때문에"}, {0, nullptr}},
    // Terms: the bounds within which the main clause holds (법이 허용하는
    // 범위에서), a case (위반하는 경우에), and what the giver hopes of what
    // he gives (유용하기를 바라며).
    {"to the extent that", Tense::kDropped, {'T', "  범위에서"}, {0, nullptr}},
    {"to the extent", Tense::kDropped, {'T', "  범위에서"}, {0, nullptr}},
    {"insofar as", Tense::kDropped, {'T', "  한"}, {0, nullptr}},
    {"so long as", Tense::kDropped, {'T', "  한"}, {0, nullptr}},
    {"in the event that", Tense::kDropped, {'T', "  경우에"}, {0, nullptr}},
    {"in the hope that", Tense::kDropped, {'1', "기를 바라며"}, {0, nullptr}},
    // "except" before a clause: all but the time or the case it names.
    {"except when", Tense::kDropped, {'M', "  때를 제외하고"}, {0, nullptr}},
    {"except if", Tense::kDropped, {'T', "  경우를 제외하고"}, {0, nullptr}},
    {"except where", Tense::kDropped, {'T', "  경우를 제외하고"}, {0, nullptr}},
};

// The ending of "as" before a participle phrase (as permitted, as stated).
constexpr Ending kAsDone = {'T', "  대로"};
// "except as" before one: except as stated, 명시되는 경우를 제외하고.
constexpr Ending kExceptAsDone = {'T', "  경우를 제외하고"};

// --- Complement clauses -----------------------------------------------------

// What a Korean verb makes of a clause it takes as its object.  The choice
// is the Korean verb's: 생각하다 and 말하다 quote (그가 옳다고 생각한다), 바라다
// wishes (오기를 바란다), 권하다 asks for what is to be done (읽을 것을 권한다),
// 유의하다 heeds a point (도구가 느리다는 점에 유의하십시오), and every other
// verb takes the fact (그가 왔다는 것을 안다).
enum class Complement { kFact, kQuote, kWish, kRequest, kCommand, kPoint };

struct ComplementVerb {
  const char* korean;  // the verb's translation, UTF-8
  Complement kind;
};

constexpr ComplementVerb kComplementVerbs[] = {
    {"말하다", Complement::kQuote},     {"생각하다", Complement::kQuote},
    {"믿다", Complement::kQuote},       {"주장하다", Complement::kQuote},
    {"보고하다", Complement::kQuote},   {"발표하다", Complement::kQuote},
    {"약속하다", Complement::kQuote},   {"대답하다", Complement::kQuote},
    {"설명하다", Complement::kQuote},   {"느끼다", Complement::kQuote},
    {"추측하다", Complement::kQuote},   {"가정하다", Complement::kQuote},
    {"예상하다", Complement::kQuote},   {"확신하다", Complement::kQuote},
    {"의심하다", Complement::kQuote},   {"경고하다", Complement::kQuote},
    {"알리다", Complement::kQuote},     {"선언하다", Complement::kQuote},
    {"인정하다", Complement::kQuote},   {"보도하다", Complement::kQuote},
    {"듣다", Complement::kQuote},       {"바라다", Complement::kWish},
    {"희망하다", Complement::kWish},    {"원하다", Complement::kWish},
    {"기대하다", Complement::kWish},    {"권하다", Complement::kRequest},
    {"권장하다", Complement::kRequest}, {"권고하다", Complement::kRequest},
    {"제안하다", Complement::kRequest}, {"요구하다", Complement::kRequest},
    {"요청하다", Complement::kRequest}, {"명령하다", Complement::kRequest},
    {"추천하다", Complement::kRequest}, {"유의하다", Complement::kPoint},
};

// What a Korean verb makes of an infinitive it takes as its object (a clause
// without a subject: "to learn").  Verbs not listed take the adnominal form
// and 것을 (배우는 것을 좋아한다).
struct InfinitiveVerb {
  const char* korean;
  Ending ending;
};

constexpr InfinitiveVerb kInfinitiveVerbs[] = {
    {"바라다", {'1', "기를"}},
    {"희망하다", {'1', "기를"}},
    {"기대하다", {'1', "기를"}},
    {"시작하다", {'1', "기 "}},
    {"결정하다", {'1', "기로"}},
    {"결심하다", {'1', "기로"}},
    // A promise quotes the intention: 학교를 짓겠다고 약속했다.
    {"약속하다", {'1', "겠다고"}},
    {"동의하다", {'1', "기로"}},
    {"거절하다", {'1', "기를"}},
    {"거부하다", {'1', "기를"}},
    // What to take care of is what the care brings about: 클릭하지 않도록
    // 주의하다.
    {"주의하다", {'1', "도록"}},
    {"노력하다", {'4', "려고"}},
    {"애쓰다", {'4', "려고"}},
    {"시도하다", {'4', "려고"}},
    {"배우다", {'T', "  법을"}},
    // Purpose after a verb of motion: 사러 가다, 보러 오다.
    {"가다", {'4', "러"}},
    {"오다", {'4', "러"}},
};

// Verbs of motion, whose purpose clause ends in 러 rather than 기 위해.
constexpr const char* kMotionVerbs[] = {"가다",     "오다",     "나가다",
                                        "나오다",   "들어가다", "들어오다",
                                        "돌아가다", "돌아오다", "다녀오다"};

// --- Texts ------------------------------------------------------------------

struct LinkTexts {
  std::string want_first;           // 싶은: V-고 싶다 of the speaker
  std::string want_other;           // 싶어 (하다): V-고 싶어 하다 of anyone else
  std::string quote;                // 고
  std::string quote_copula;         // 라고
  std::string fact;                 // 는 것을
  std::string fact_copula;          // 라는 것을
  std::string wish;                 // 기를
  std::string request;              // "  것을"
  std::string subject;              // 이: the subject of a clause that gives a reason
  std::string thing;                // 것: what "is to V" is
  std::string thing_topic;          // "  것은": the infinitive subject of an adjective
  std::string nobody;               // 아무도: no one
  std::string any;                  // 어떤: no X, with 도
  std::string also;                 // 도
  std::string object;               // 을
  std::string so_that;              // 도록
  std::string purpose;              // 기 위해
  std::string on;                   // 계속: keep V-ing
  std::string as_held;              // "  것으로": is expected to V
  std::string cause;                // 서: happy to V
  std::string enough;               // 충분(하다): there is not enough
  std::string to;                   // 에게: the one told to do it
  std::string order;                // 라고: tell him to V, V-(으)라고
  std::string fact_topic;           // 는 것은: it is clear that ...
  std::string fact_topic_copula;    // 라는 것은
  std::string fact_subject;         // 는 것이: I am sure that ...
  std::string fact_subject_copula;  // 라는 것이
  std::string point;                // 는 점에: note that ...
  std::string point_copula;         // 라는 점에
};

const LinkTexts& Texts() {
  using text_encoding::Cp949;
  static const LinkTexts texts = {
      Cp949("싶은"),      Cp949("싶어 "),     Cp949("고"),        Cp949("라고"),
      Cp949("는 것을"),   Cp949("라는 것을"), Cp949("기를"),      Cp949("  것을"),
      Cp949("이"),        Cp949("것"),        Cp949("  것은"),    Cp949("아무도"),
      Cp949("어떤"),      Cp949("도"),        Cp949("을"),        Cp949("도록"),
      Cp949("기 위해"),   Cp949("계속"),      Cp949("  것으로"),  Cp949("서"),
      Cp949("충분"),      Cp949("에게"),      Cp949("라고"),      Cp949("는 것은"),
      Cp949("라는 것은"), Cp949("는 것이"),   Cp949("라는 것이"), Cp949("는 점에"),
      Cp949("라는 점에")};
  return texts;
}

// The Korean text of |n|'s word as the dictionary holds it, in UTF-8.
std::string KoreanOf(int16_t n) { return WordTextUtf8OrEmpty(NodeKorean(n)); }

// Whether |korean|, a verb's text as the dictionary holds it, is the verb
// |listed| (its dictionary form).  A 하다 verb is held without its 하다, other
// predicates without their 다 or in their adnominal form.
bool SameVerb(const std::string& korean, const char* listed) {
  std::string entry(listed);
  if (korean == entry) return true;
  for (const char* ending : {"하다", "다"}) {
    std::string tail(ending);
    if (entry.size() > tail.size() &&
        entry.compare(entry.size() - tail.size(), tail.size(), tail) == 0 &&
        korean == entry.substr(0, entry.size() - tail.size())) {
      return true;
    }
  }
  return false;
}

// Calls |each| for every predicate word of verb node |v|: its own word, or the
// words of its coordinated members.
template <typename Each>
void ForEachPredicateWord(int16_t v, Each each) {
  if (TreeWord* w = WordRecord(v)) {
    each(*w);
    return;
  }
  int16_t group = GroupOf(v);
  for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
    if (TreeWord* w = WordRecord(m)) {
      if (w->conjClass != 0) each(*w);
    }
  }
}

// The word whose form ends the predicate of verb node |v| (the last member of
// a coordination).
TreeWord* LastPredicateWord(int16_t v) {
  TreeWord* last = nullptr;
  ForEachPredicateWord(v, [&last](TreeWord& w) { last = &w; });
  return last;
}

bool IsPast(int16_t v) {
  const TreeWord* w = LastPredicateWord(v);
  return w != nullptr && (w->features & kPastBits) != 0;
}

void DropTense(int16_t v) {
  ForEachPredicateWord(v, [](TreeWord& w) { w.features &= ~kPastBits; });
}

void DropModal(int16_t v) {
  ForEachPredicateWord(v, [](TreeWord& w) {
    w.features &= ~(kPastBits | kModalBit);
    w.variant = 0;
  });
}

void SetEnding(int16_t v, char form, const std::string& text) {
  Node(v).caseLetter = static_cast<uint8_t>(form);
  Node(v).particle = AddParticleText(text.c_str());
}

// The ending of a clause that asks, -는지 and what follows it (UTF-8): a
// past clause keeps its past before 는지 (썼는지, 저장되었는지), which the
// adnominal past would lose (쓴지).
void SetAskingEnding(int16_t v, const std::string& tail) {
  if (IsPast(v)) {
    SetEnding(v, '1', text_encoding::Cp949("는" + tail));
  } else {
    SetEnding(v, 'T', text_encoding::Cp949(tail));
  }
}

void SetEnding(int16_t v, const Ending& ending) {
  SetEnding(v, ending.form, text_encoding::Cp949(ending.text));
}

// Whether the predicate of |v| ends in the copula 이 (학생이다, 아니다, 올
// 것이다), which quotes as 이라고.
bool EndsInCopula(int16_t v) {
  const TreeWord* w = LastPredicateWord(v);
  if (w == nullptr) return false;
  for (uint8_t type : kCopulaTypes) {
    if (w->conjClass == type) return true;
  }
  return (w->features & kModalBit) != 0 && w->variant == kModalWill;
}

bool IsIt(int16_t n) { return LowerEnglish(n) == "it"; }

// Whether |a| and |b| are the same personal pronoun (he and he, I and I):
// the same person, as far as the words tell.
bool SamePronoun(int16_t a, int16_t b) {
  if (!IsNode(a) || !IsNode(b) || !NodeTagIs(a, "prn") || !NodeTagIs(b, "prn"))
    return false;
  if (FirstChildOf(a) != kNoNode || FirstChildOf(b) != kNoNode) return false;
  const char* ka = NodeKorean(a);
  return ka[0] != '\0' && std::strcmp(ka, NodeKorean(b)) == 0 && !IsIt(a);
}

// A subject that is a thing: a noun with a word of its own that is no
// personal pronoun or name, or "it".
bool IsThing(int16_t n) {
  if (!IsNode(n) || WordOf(n) < 0 || NodeTagIs(n, "nam")) return false;
  return !NodeTagIs(n, "prn") || IsIt(n);
}

// The ending joins the clause to what follows; the English comma after it is
// not written (비가 오면 우리는 집에 있을 것이다).
void SilenceCommaAfter(int16_t clause) {
  int16_t next = NextOf(clause);
  if (CatOf(next) == ',' && WordOf(next) >= 0) Node(next).cat = kSilentCat;
}

// A clause of time, condition or reason that follows its main clause in
// English and speaks of something else (its own subject) comes first in
// Korean, where it sets the scene: 공장이 문을 닫았을 때 많은 노동자들이
// 일자리를 잃었다, 출력이 틀렸기 때문에 시험은 실패했다.  A clause of the main
// subject's own stays after it (프로그램은 신호를 받으면 멈춘다), and so does
// one that "only" narrows (현재 파일이 비어 있을 때만).
void FrontClauseOfItsOwn(int16_t n, int16_t subject, int16_t main_subject) {
  int16_t main_verb = ParentOf(n);
  if (!IsNode(subject) || !IsNode(main_subject) || ParentOf(main_subject) != main_verb ||
      NodeWordPos(n) < NodeWordPos(main_subject))
    return;
  for (int16_t c = FirstChildOf(main_verb); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'D' && NodeWordPos(c) > NodeWordPos(main_subject) &&
        NodeWordPos(c) < NodeWordPos(n) && LowerEnglish(c) == "only")
      return;
  }
  AttachNode(n, main_verb, PrevSibling(main_subject));
}

// The subject a clause of time or reason put first shares with its main
// clause is said once, before both, as the topic of the whole sentence:
// 그녀는 아팠기 때문에 침대에 머물렀다, 나는 어렸을 때 시골에 살았다.  A
// condition keeps its place before it (프로그램을 수정하면 너는 ...).
void PutSharedSubjectFirst(int16_t n, int16_t main_subject, bool condition) {
  int16_t main_verb = ParentOf(n);
  if (condition || !IsNode(main_subject) || ParentOf(main_subject) != main_verb ||
      NodeWordPos(n) > NodeWordPos(main_subject))
    return;
  AttachNode(main_subject, main_verb, PrevSibling(n));
}

// A comparison in code that is a clause's whole condition ("when x == 0",
// a word of the category cnd) is said as a noun made predicate, in the
// copula's plain forms: x == 0일 때, x == 0이면, x == 0이 아니면, x == 0인
// 동안.  The other subordinators end it as any clause (x == 0이기 때문에).
struct ConditionEnding {
  const char* conjunction;  // lower case
  Ending ending;
};
constexpr ConditionEnding kConditionEndings[] = {
    {"when", {'M', "  때"}},       {"whenever", {'M', "  때마다"}},
    {"if", {'1', "면"}},           {"once", {'1', "면"}},
    {"unless", {'1', "  아니면"}}, {"while", {'T', "  동안"}},
    {"until", {'M', "  때까지"}},  {"till", {'M', "  때까지"}},
};

// Says the comparison that is the whole of clause |n| (verb node |v|) and
// puts the clause before the main clause's subject; false when |v| is no
// such comparison.
bool LinkCondition(int16_t n, int16_t v) {
  TreeWord* w = WordRecord(v);
  if (w == nullptr || !TagIs(w->tag, "cnd")) return false;
  w->conjClass = kCopulaType;
  std::string conjunction = LowerEnglish(n);
  for (const ConditionEnding& c : kConditionEndings) {
    if (conjunction != c.conjunction) continue;
    SetEnding(v, c.ending);
    Node(n).cat = kSilentCat;
    SilenceCommaAfter(n);
    int16_t main_verb = ParentOf(n);
    int16_t main_subject = FindChild(main_verb, 'S');
    if (IsNode(main_subject) && NodeWordPos(n) > NodeWordPos(main_subject))
      AttachNode(n, main_verb, PrevSibling(main_subject));
    return true;
  }
  return false;
}

// Verbs whose "if" clause is what they ask: see if it works (작동하는지
// 보라), check if the file exists (파일이 있는지 확인하라).
constexpr const char* kAskingVerbs[] = {
    "see",      "check", "checks", "checked",  "checking", "test",      "tests",
    "tested",   "ask",   "asks",   "asked",    "asking",   "wonder",    "wonders",
    "know",     "knows", "verify", "verifies", "verified", "determine", "determines",
    "find out", "tell",  "decide", "decides"};

// "if" after a verb of asking, with no object of its own, means whether: the
// clause ends in -는지 and is what is asked (작동하는지 확인하라), not a
// condition (작동하면 보라).
bool LinkIfAsked(int16_t n, int16_t v) {
  if (LowerEnglish(n) != "if") return false;
  int16_t governor = ParentOf(n);
  if (CatOf(governor) != 'V' || IsNode(FindChild(governor, 'O')) ||
      LastPredicateWord(v) == nullptr)
    return false;
  std::string english = LowerEnglish(governor);
  bool asking = false;
  for (const char* verb : kAskingVerbs) asking = asking || english == verb;
  if (!asking) return false;
  DropModal(v);
  SetEnding(v, 'T', text_encoding::Cp949("지"));
  Node(n).cat = kSilentCat;
  SilenceCommaAfter(n);
  return true;
}

int16_t MergedAuxiliary(int16_t v, std::initializer_list<const char*> words);

// Whether clause |n| follows its verb phrase behind a comma ("Drag the
// layer, holding the Shift key", "..., as the format allows it").
bool Trails(int16_t n) {
  int16_t verb = ParentOf(n);
  if (NodeWordPos(n) < NodeWordPos(verb)) return false;
  // The siblings are in Korean order by now: the comma is the one right
  // before the clause in the English.
  int16_t nearest = kNoNode;
  for (int16_t c = FirstChildOf(verb); IsNode(c); c = NextOf(c)) {
    if (c != n && NodeWordPos(c) < NodeWordPos(n) &&
        (!IsNode(nearest) || NodeWordPos(c) > NodeWordPos(nearest)))
      nearest = c;
  }
  return IsNode(nearest) && WordOf(nearest) >= 0 && LowerEnglish(nearest) == ",";
}

// A present participle right behind a person, with no comma, says what the
// person does ("granted to any person obtaining a copy": 사본을 얻는 모든
// 사람에게), not how the main action is done (얻어서): it stands before the
// person as a relative clause's verb does.  "using" keeps its means.
bool SayWhoDoesIt(int16_t n, int16_t v) {
  const TreeWord* w = WordRecord(v);
  if (w == nullptr || w->tag[0] != 'r' || LowerEnglish(v) == "using") return false;
  int16_t verb = ParentOf(n);
  int16_t nearest = kNoNode;
  for (int16_t c = FirstChildOf(verb); IsNode(c); c = NextOf(c)) {
    if (c != n && NodeWordPos(c) < NodeWordPos(n) &&
        (!IsNode(nearest) || NodeWordPos(c) > NodeWordPos(nearest)))
      nearest = c;
  }
  const TreeWord* person = WordRecord(nearest);
  if (person == nullptr || !IsNounCat(CatOf(nearest)) || !WordIs(person, "HUMAN") ||
      WordIs(person, "ORGANIZATION"))
    return false;
  DropTense(v);
  SetEnding(v, 'T', "");
  Node(n).cat = '8';
  AttachNode(n, nearest, kNoNode);
  return true;
}

// A present participle with no conjunction after the verb phrase ("select
// the area using the Lasso tool") says how the action is done, in the
// connective 아서/어서 before the main verb: 올가미 도구를 사용해서 영역을
// 선택한다.  The participle is the clause's own word; its subject is the
// main clause's.  Behind its verb phrase and a comma it goes along with the
// action (Shift 키를 누르면서); "using" says the means wherever it stands.
// A perfect participle says what was done first.
bool LinkParticipleAdjunct(int16_t n) {
  int16_t v = FindChild(n, 'V');
  const TreeWord* w = WordRecord(v);
  if (WordOf(n) >= 0 || w == nullptr || w->conjClass == 0 || FindChild(v, 'S') != kNoNode)
    return false;
  if (SayWhoDoesIt(n, v)) return true;
  // A perfect participle ("having closed the dialog") says what was done
  // before the main clause: 대화 상자를 닫고 나서.
  if (w->tag[0] == 'p' && IsNode(MergedAuxiliary(v, {"having"})))
    SetEnding(v, '1', text_encoding::Cp949("고 나서"));
  else if (w->tag[0] == 'r' && Trails(n) && LowerEnglish(v) != "using")
    SetEnding(v, '4', text_encoding::Cp949("면서"));
  else if (w->tag[0] == 'r')
    SetEnding(v, 'Y', text_encoding::Cp949("서"));
  else
    return false;
  DropTense(v);
  SilenceCommaAfter(n);
  int16_t comma = PrevSibling(n);
  if (CatOf(comma) == ',' && WordOf(comma) >= 0) Node(comma).cat = kSilentCat;
  return true;
}

bool IsActionType(uint8_t conj_class);
void LinkConnective(int16_t n, int16_t v, const Connective& c);

// Verbs of knowing, seeing and saying: "as" before their clause says what
// the main clause agrees with, 듯이 (볼 수 있듯이, 앞에서 말했듯이).
constexpr const char* kAsKnownVerbs[] = {
    "see",     "seen",      "know",     "known",     "say",     "said",
    "mention", "mentioned", "describe", "described", "explain", "explained",
    "note",    "noted",     "expect",   "expected",  "suggest", "suggests",
    "show",    "shown",     "showed",   "state",     "stated",  "notice",
    "noticed", "imagine",   "guess",    "guessed",   "recall",  "remember"};

// "as" before a clause with a subject: what is known or said (볼 수 있듯이);
// a state, a past event or a modal clause gives the reason (파일이 크기
// 때문에); a present action goes on beside the main clause (이미지가
// 커지면서).
Connective AsConnective(int16_t v) {
  std::string english = LowerEnglish(v);
  for (const char* verb : kAsKnownVerbs) {
    if (english == verb) return {"as", Tense::kKept, {'1', "듯이"}, {0, nullptr}};
  }
  const TreeWord* w = LastPredicateWord(v);
  if (w != nullptr && IsActionType(w->conjClass) &&
      (w->features & (kPastBits | kModalBit | kNegationBit)) == 0)
    return {"as", Tense::kDropped, {'4', "면서"}, {0, nullptr}};
  return {"as", Tense::kKept, {'1', "기 때문에"}, {0, nullptr}};
}

// A clause with a place or a state and no verb ("while in this mode", "once
// inside the image") says that its subject is there: 이 모드에 있는 동안.
// Gives the verb node made, or kNoNode.
int16_t SayBeingThere(int16_t n) {
  // The phrase is the clause's one child (its preposition raised by now).
  int16_t place = FirstChildOf(n);
  if (WordOf(n) < 0 || !IsNode(place) || IsNode(NextOf(place)) ||
      !IsNode(Node(place).raisedFrom))
    return kNoNode;
  int16_t verb = NewNode('V');
  if (!IsNode(verb) ||
      SetNodeWord(verb, text_encoding::Cp949("있").c_str(), 'T') == kNoNode)
    return kNoNode;
  AttachNode(verb, n, PrevSibling(place));
  AttachNode(place, verb, kAttachLast);
  return verb;
}

bool IsBe(int16_t n);

// "This is because S", "That was because S": the reason is what the
// subject is, S-기 때문이다 (이것은 레이어에 알파 채널이 없기 때문입니다);
// "is" has no complement of its own.
bool LinkIsBecause(int16_t n) {
  int16_t governor = ParentOf(n);
  int16_t v = FindChild(n, 'V');
  TreeWord* w = WordRecord(governor);
  if (WordOf(n) < 0 || LowerEnglish(n) != "because" || !IsNode(v) ||
      LastPredicateWord(v) == nullptr || CatOf(governor) != 'V' || w == nullptr ||
      !IsBe(governor) || FindChild(governor, 'C') != kNoNode ||
      FindChild(governor, 'O') != kNoNode || FindChild(governor, 'S') == kNoNode)
    return false;
  int16_t text = AddNodeText(text_encoding::Cp949("때문").c_str());
  int16_t none = AddNodeText("");
  TreeWord* because = WordRecord(n);
  if (text < 0 || none < 0 || because == nullptr) return false;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = kCopulaType;
  SetEnding(v, '1', text_encoding::Cp949("기"));
  // The clause is what the subject is, said in its place before the copula;
  // "because" itself is said by 때문.
  because->text = const_cast<char*>(NodeText(none));
  Node(n).cat = '5';
  return true;
}

// "The greater the rotation, the more cropping is required": the first
// part, a comparative with its noun and no conjunction, grows with the
// second, A-ㄹ수록 (회전이 클수록 자르는 것이 더 필요합니다, 불투명도가
// 낮을수록); the comparative's own 더 is not said, and its comma goes.
bool LinkTheMoreTheMore(int16_t n) {
  int16_t v = FindChild(n, 'V');
  TreeWord* w = WordRecord(v);
  if (WordOf(n) >= 0 || w == nullptr || !TagIs(w->tag, "adk") ||
      !IsNode(FindChild(v, 'S')) || w->conjClass == 0)
    return false;
  w->slotClass = 0;
  // "the greater" measures an amount, 클수록, never a greatness (위대할수록).
  if (LowerEnglish(v) == "greater") {
    int16_t large = AddNodeText(text_encoding::Cp949("큰").c_str());
    const int type = ConjClassIndex("u");
    if (large >= 0 && type > 0) {
      w->text = const_cast<char*>(NodeText(large));
      w->conjClass = static_cast<uint8_t>(type);
    }
  }
  SetEnding(v, 'M', text_encoding::Cp949("수록"));
  DropTense(v);
  SilenceCommaAfter(n);
  // What grows in the main clause is news, and "more" says how it grows,
  // right before the verb: 페인트가 더 적용됩니다.
  int16_t main_verb = ParentOf(n);
  int16_t subject = FindChild(main_verb, 'S');
  int16_t more = FindChild(main_verb, 'D');
  if (CatOf(main_verb) != 'V' || !IsNode(subject)) return true;
  if (IsNode(more) && LowerEnglish(more) == "more" && NextOf(more) == subject) {
    DetachNode(more);
    AttachNode(more, main_verb, subject);
  }
  // A doing keeps its own 것 (자르는 것이 ... is not 자르는이).
  const TreeWord* news = WordRecord(subject);
  if (news != nullptr && news->conjClass == 0)
    Node(subject).particle = AddParticleText(Texts().subject.c_str());
  return true;
}

void LinkAdverbialClause(int16_t n) {
  if (LinkTheMoreTheMore(n) || LinkIsBecause(n)) return;
  if (LinkParticipleAdjunct(n)) return;
  SayBeingThere(n);
  int16_t v = FindChild(n, 'V');
  if (IsNode(v) && WordOf(n) >= 0 && LinkIfAsked(n, v)) return;
  if (IsNode(v) && WordOf(n) >= 0 && LinkCondition(n, v)) return;
  if (!IsNode(v) || WordOf(n) < 0 || LastPredicateWord(v) == nullptr) return;
  std::string conjunction = LowerEnglish(n);
  const TreeWord* head = WordRecord(v);
  bool participle =
      FindChild(v, 'S') == kNoNode && head != nullptr && head->tag[0] == 'p';
  if ((conjunction == "as" || conjunction == "except as") && participle) {
    // "as" with a past participle says the manner the main clause keeps to:
    // as permitted by law, 법으로 허용되는 대로.  The participle is passive.
    if (TreeWord* w = WordRecord(v); w != nullptr && w->conjClass != 0)
      w->features |= kPassiveBit;
    SetEnding(v, conjunction == "as" ? kAsDone : kExceptAsDone);
    DropTense(v);
    Node(n).cat = kSilentCat;
    SilenceCommaAfter(n);
    return;
  }
  Connective as_clause{};
  const Connective* link = nullptr;
  if (conjunction == "as" && !participle) {
    // "the same ... as", "such ... as", "as large as": a comparison, which
    // the adnominal form and its noun say (같은 방식으로, ... 처럼).
    for (int16_t x = 0; x < Tree().nodeCount; ++x) {
      if (NodeWordPos(x) < NodeWordPos(n) && WordOf(x) >= 0 &&
          (LowerEnglish(x) == "same" || LowerEnglish(x) == "such" ||
           LowerEnglish(x) == "as" || LowerEnglish(x) == "so"))
        return;
    }
    as_clause = AsConnective(v);
    // Right behind its verb with no comma it says the manner: 받는 대로
    // (copy it as you receive it), 끄는 대로.
    int16_t main_verb = ParentOf(n);
    if (CatOf(main_verb) == 'V' && NodeWordPos(n) > NodeWordPos(main_verb) &&
        !Trails(n) && as_clause.ending.text != std::string("듯이"))
      as_clause = {"as", Tense::kKept, {'T', "  대로"}, {0, nullptr}};
    link = &as_clause;
  }
  for (const Connective& c : kConnectives) {
    if (link == nullptr && conjunction == c.conjunction) link = &c;
  }
  // "while" before an adjective alone, put first, grants it: While useful,
  // the tool is slow (유용하지만).  After its verb it is the time: usable
  // while unconfigured (설정되지 않은 동안).
  static constexpr Connective kWhileGranted = {
      "while", Tense::kKept, {'1', "지만"}, {0, nullptr}};
  if (conjunction == "while" && head != nullptr && TagIs(head->tag, "adj") &&
      NodeWordPos(n) < NodeWordPos(ParentOf(n)))
    link = &kWhileGranted;
  if (link != nullptr) LinkConnective(n, v, *link);
}

// Gives clause |n| (verb node |v|) the ending of connective |c| and puts it
// where Korean says it.
void LinkConnective(int16_t n, int16_t v, const Connective& c) {
  std::string conjunction = c.conjunction;
  // A past participle with no subject and no "be" is passive: when
  // distributed, 배포되면; unless required by law.
  if (TreeWord* w = WordRecord(v); w != nullptr && w->conjClass != 0 &&
                                   FindChild(v, 'S') == kNoNode && w->tag[0] == 'p' &&
                                   w->tag[1] == 't')
    w->features |= kPassiveBit;
  bool past = IsPast(v);
  // A past "since" clause is the time from which only before a perfect
  // main clause (파일을 연 이후로 세 번 바뀌었다); before any other, it is
  // the reason, its past kept: 이미지를 바꿨기 때문에 저장해야 한다.
  if (past && conjunction == "since" &&
      IsNode(MergedAuxiliary(ParentOf(n), {"have", "has", "'ve", "had", "'d"}))) {
    SilenceCommaAfter(n);
    return;
  }
  // A present participle with no subject says the time of the main clause,
  // as a past event does: when extracting a file, 파일을 풀 때.
  const TreeWord* pw = WordRecord(v);
  bool during = FindChild(v, 'S') == kNoNode && pw != nullptr && pw->tag[0] == 'r';
  SetEnding(v, (past || during) && c.past.form != 0 ? c.past : c.ending);
  if (c.tense == Tense::kDropped) {
    DropTense(v);
    // What will be is hoped for or laid down as it is: "in the hope that
    // it will be useful", 유용하기를 바라며 (never 유용할 것이기를).
    if (const TreeWord* last = LastPredicateWord(v);
        (last->features & kModalBit) != 0 && last->variant == kModalWill)
      DropModal(v);
  }
  Node(n).cat = kSilentCat;
  SilenceCommaAfter(n);
  // Korean says a subject the clause shares with its main clause once:
  // 그녀는 아팠기 때문에 침대에 머물렀다.
  // So is "it" of the thing the main clause is about (메시지는 보내지기
  // 전에 암호화된다).  Not before a noun made predicate, which needs its
  // subject: 내가 당신이라면.
  // A clause joined to a prepositional phrase ("in the hope that it will
  // be useful, but without any warranty") has the group's verb for its
  // main clause.
  int16_t main_verb = ParentOf(n);
  if (CatOf(main_verb) == '$') main_verb = ParentOf(main_verb);
  int16_t subject = FindChild(v, 'S');
  int16_t main_subject = FindChild(main_verb, 'S');
  bool same =
      SamePronoun(subject, main_subject) || (IsIt(subject) && IsThing(main_subject));
  if (same && LastPredicateWord(v)->conjClass != kCopulaType) {
    Node(subject).cat = kSilentCat;
    PutSharedSubjectFirst(n, main_subject,
                          (past && c.past.form != 0 ? c.past : c.ending).form == 'K');
  } else {
    FrontClauseOfItsOwn(n, subject, main_subject);
  }
}

// --- Infinitives of nouns and adjectives, and "be to V" -----------------------

// The predicate node of an infinitive node |six|: the node itself when it
// carries the verb, else its 'V' child.
int16_t InfinitivePredicate(int16_t six) {
  return WordOf(six) >= 0 ? six : FindChild(six, 'V');
}

// Adjectives that ask for what their clause says, not state it: it is
// important that you read it, 읽는 것은 중요하다.
constexpr const char* kMandativeAdjectives[] = {"important", "necessary", "essential",
                                                "vital",     "crucial",   "required"};

bool IsMandative(int16_t adjective) {
  std::string english = LowerEnglish(adjective);
  for (const char* mandative : kMandativeAdjectives) {
    if (english == mandative) return true;
  }
  return false;
}

// Adjectives of feeling, whose infinitive says what caused the feeling.
constexpr const char* kFeelingAdjectives[] = {"happy",   "glad",  "sad",       "sorry",
                                              "pleased", "proud", "surprised", "lucky"};

// The object of verb |v| that stands before |n| in the English sentence.
int16_t ObjectBefore(int16_t v, int16_t n) {
  int16_t position = NodeWordPos(n);
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'O' && HasWordOrGroup(c) && NodeWordPos(c) < position) return c;
  }
  return kNoNode;
}

// Verbs whose object does what the infinitive says ("allow him to go"):
// the object is the infinitive's subject.  Verbs of wishing take it with
// 이 and 기를 (그가 오기를 바란다), the others with 도록 (그가 가도록
// 허락했다).
constexpr ComplementVerb kControlVerbs[] = {
    {"기대하다", Complement::kWish},    {"예상하다", Complement::kWish},
    {"원하다", Complement::kWish},      {"바라다", Complement::kWish},
    {"허락하다", Complement::kRequest}, {"허용하다", Complement::kRequest},
    {"강요하다", Complement::kRequest}, {"설득하다", Complement::kRequest},
    {"격려하다", Complement::kRequest}, {"돕다", Complement::kRequest},
    {"설계하다", Complement::kRequest}, {"고안하다", Complement::kRequest},
    {"말하다", Complement::kCommand},   {"묻다", Complement::kCommand},
    {"부탁하다", Complement::kCommand}, {"요청하다", Complement::kCommand},
    {"요구하다", Complement::kCommand}, {"명령하다", Complement::kCommand},
    {"충고하다", Complement::kCommand}, {"경고하다", Complement::kCommand},
};

// A personal pronoun or a name (not "it", "this", "that").  A name whose
// sense says it is something else is no person: "press Esc to quit" names a
// key, whose infinitive is the order's purpose, not what the key should do.
bool IsPerson(int16_t n) {
  if (!NodeTagIs(n, "prn") && !NodeTagIs(n, "nam")) return false;
  if (NodeTagIs(n, "nam")) {
    const TreeWord* w = WordRecord(n);
    if (WordHasSense(w) && !WordIs(w, "HUMAN")) return false;
    // A name written in small letters is a command, a program or a file
    // ("type make to build it"), which is nobody: 빌드하려면 make를 입력하라.
    const char first = NodeEnglish(n)[0];
    if (first >= 'a' && first <= 'z') return false;
  }
  if (IsKeyPressed(n)) return false;
  std::string english = LowerEnglish(n);
  for (const char* thing : {"it", "this", "that", "these", "those"}) {
    if (english == thing) return false;
  }
  return true;
}

// Whether |governor| is "expect": what is expected to happen is the
// prospect of it, V-ㄹ 것으로 예상하다 (경제가 성장할 것으로 예상한다,
// 발표할 것으로 예상된다); the hope of it (기대하다) is another verb.
bool IsExpect(int16_t governor) {
  std::string english = LowerEnglish(governor);
  return english == "expect" || english == "expects" || english == "expected" ||
         english == "expecting";
}

void SayExpectation(int16_t governor) {
  TreeWord* w = WordRecord(governor);
  if (w == nullptr || KoreanOf(governor) != "기대") return;
  int16_t text = AddNodeText(text_encoding::Cp949("예상").c_str());
  if (text >= 0) w->text = const_cast<char*>(NodeText(text));
}

// The phrase bit of a passive ("to be copied").
constexpr uint32_t kPassivePhraseBit = 0x2000;

// "allow files to be copied", "permit the file to be overwritten": what is
// allowed is that the thing can be done to, which Korean says of the doing,
// the thing its object, and makes possible (파일을 복사할 수 있게 하다); it
// does not allow the thing to undergo it (파일을 복사되도록 허락하다).  True
// when |v|, the infinitive of |governor|, is such a passive.
bool SayMadePossible(int16_t v, int16_t governor) {
  TreeWord* verb = WordRecord(v);
  TreeWord* allow = WordRecord(governor);
  if (verb == nullptr || allow == nullptr ||
      (Node(v).features & kPassivePhraseBit) == 0 || FindChild(v, 'S') != kNoNode)
    return false;
  std::string korean = KoreanOf(governor);
  if (!SameVerb(korean, "허락하다") && !SameVerb(korean, "허용하다")) return false;
  int hada = ConjClassIndex("H");
  int16_t text = AddNodeText("");
  if (hada <= 0 || text < 0) return false;
  Node(v).features &= ~kPassivePhraseBit;
  verb->features &= ~(kPassivePhraseBit | kPassiveBit);
  verb->extraFeatures &= ~kPassivePhraseBit;
  DropModal(v);
  SetEnding(v, 'M', text_encoding::Cp949("  수 있게"));
  allow->text = const_cast<char*>(NodeText(text));
  allow->conjClass = static_cast<uint8_t>(hada);
  return true;
}

// Whether infinitive |v| was said as made possible already: the walk may
// come to a relative clause again after moving it.
bool SaidMadePossible(int16_t v) {
  return Node(v).particle >= 0 && Node(v).caseLetter == 'M' &&
         text_encoding::Cp949("  수 있게") == ParticleText(Node(v).particle);
}

// Verbs of making possible: allow, let, enable, permit.
constexpr const char* kEnablingVerbs[] = {"allow",   "allows",    "allowed",   "allowing",
                                          "let",     "lets",      "letting",   "enable",
                                          "enables", "enabled",   "enabling",  "permit",
                                          "permits", "permitted", "permitting"};

// Verbs of bringing about: "cause the window to close".
constexpr const char* kCausingVerbs[] = {"cause", "causes", "caused", "causing"};

template <size_t N>
bool IsListedEnglish(const std::string& english, const char* const (&words)[N]) {
  for (const char* w : words) {
    if (english == w) return true;
  }
  return false;
}

// Whether |subject| is a text that gives leave as a person does: a licence,
// a law, an agreement ("this License permits you to copy it": 복제하는 것을
// 허락합니다).  What it allows is leave given, not a thing made possible.
bool GivesLeave(int16_t subject) {
  static constexpr const char* kLeaveGivers[] = {
      "license", "licence",    "licenses", "licences",  "law",
      "laws",    "agreement",  "contract", "copyright", "terms",
      "policy",  "permission", "section"};
  return IsNode(subject) && IsListedEnglish(LowerEnglish(subject), kLeaveGivers);
}

// What a licence allows: the doing is what it gives leave for (프로그램을
// 복제하는 것을 허락합니다), and "you", anyone it is given to, is not said.
bool SayLeaveGiven(int16_t v, int16_t object, int16_t governor) {
  if (!GivesLeave(FindChild(governor, 'S')) || WordRecord(v) == nullptr ||
      FindChild(v, 'S') != kNoNode || LowerEnglish(object) != "you" ||
      IsNode(FirstChildOf(object)) || LowerEnglish(governor).rfind("let", 0) == 0 ||
      !IsListedEnglish(LowerEnglish(governor), kEnablingVerbs))
    return false;
  DropModal(v);
  DropTense(v);
  // The present adnominal, which each stem class makes in its own way (파는,
  // 만드는, 돕는), before the noun 것.
  SetEnding(v, 'T', text_encoding::Cp949("  것을"));
  Node(object).cat = kSilentCat;
  return true;
}

// "This tool allows you to select a region", "the option lets users save
// it": a thing that allows it makes the doing possible (영역을 선택할 수
// 있게 한다, 사용자가 저장할 수 있게 한다); the object is the one who can do
// it (이/가), and "you", anyone at all, is not said.  A person who allows it
// gives leave (선생님은 그를 가도록 허락했다), which LinkObjectControl says.
// Whoever causes something to happen makes it happen (창이 닫히게 한다, 콘솔
// 창이 나타나게 한다), never "causes" the thing itself (창문을 일으킨다).
bool SayEnabled(int16_t v, int16_t object, int16_t governor) {
  TreeWord* verb = WordRecord(v);
  TreeWord* enable = WordRecord(governor);
  if (verb == nullptr || enable == nullptr ||
      (Node(v).features & kPassivePhraseBit) != 0 || FindChild(v, 'S') != kNoNode)
    return false;
  std::string english = LowerEnglish(governor);
  bool causing = IsListedEnglish(english, kCausingVerbs);
  int16_t subject = FindChild(governor, 'S');
  if (!causing &&
      (GivesLeave(subject) || !IsListedEnglish(english, kEnablingVerbs) ||
       (IsNode(subject) && (IsPerson(subject) || WordIs(WordRecord(subject), "HUMAN")))))
    return false;
  int hada = ConjClassIndex("H");
  int16_t text = AddNodeText("");
  if (hada <= 0 || text < 0) return false;
  DropModal(v);
  if (causing) {
    SetEnding(v, '1', text_encoding::Cp949("게"));
  } else {
    SetEnding(v, 'M', text_encoding::Cp949("  수 있게"));
  }
  enable->text = const_cast<char*>(NodeText(text));
  enable->conjClass = static_cast<uint8_t>(hada);
  if (LowerEnglish(object) == "you" && !IsNode(FirstChildOf(object))) {
    Node(object).cat = kSilentCat;
  } else {
    Node(object).particle = AddParticleText(Texts().subject.c_str());
  }
  return true;
}

// "The tool allows to remove the last segment", "the dialog allows changing
// the size": with no one named, a thing that allows the doing makes it
// possible (마지막 부분을 제거할 수 있게 합니다, 크기를 바꿀 수 있게 합니다),
// never gives leave for it (제거하는 것을 허락합니다).  |v| is the verb of the
// infinitive or the gerund, |governor| the verb that allows it.  A person
// who allows it still gives leave.
bool SayDoingEnabled(int16_t v, int16_t governor) {
  TreeWord* enable = WordRecord(governor);
  if (enable == nullptr || LastPredicateWord(v) == nullptr) return false;
  std::string english = LowerEnglish(governor);
  if (english.rfind("let", 0) == 0 || !IsListedEnglish(english, kEnablingVerbs))
    return false;
  int16_t subject = FindChild(governor, 'S');
  if (GivesLeave(subject) ||
      (IsNode(subject) && (IsPerson(subject) || WordIs(WordRecord(subject), "HUMAN"))))
    return false;
  int hada = ConjClassIndex("H");
  int16_t text = AddNodeText("");
  if (hada <= 0 || text < 0) return false;
  DropModal(v);
  SetEnding(v, 'M', text_encoding::Cp949("  수 있게"));
  enable->text = const_cast<char*>(NodeText(text));
  enable->conjClass = static_cast<uint8_t>(hada);
  return true;
}

// "expect the economy to grow", "require me to publish": true when |object|
// of |governor| is the subject of infinitive |v|, which then ends as the
// verb governs.
bool LinkObjectControl(int16_t v, int16_t object, int16_t governor) {
  if (SayEnabled(v, object, governor) || SayLeaveGiven(v, object, governor)) return true;
  std::string korean = KoreanOf(governor);
  const ComplementVerb* control = nullptr;
  for (const ComplementVerb& verb : kControlVerbs) {
    if (SameVerb(korean, verb.korean)) control = &verb;
  }
  if (control == nullptr && !IsPerson(object)) return false;
  if (SayMadePossible(v, governor)) return true;
  DropModal(v);
  if (control != nullptr && IsExpect(governor)) {
    Node(object).particle = AddParticleText(Texts().subject.c_str());
    SetEnding(v, 'M', Texts().as_held);
    SayExpectation(governor);
  } else if (control != nullptr && control->kind == Complement::kWish) {
    Node(object).particle = AddParticleText(Texts().subject.c_str());
    SetEnding(v, '1', Texts().wish);
  } else if (control != nullptr && control->kind == Complement::kCommand) {
    // Telling or asking someone to do it quotes the order: 나에게 기다리라고
    // 말했다.  Asked to do it, one is requested, not questioned (묻다).
    Node(object).particle = AddParticleText(Texts().to.c_str());
    SetEnding(v, '4', Texts().order);
    int hada = ConjClassIndex("H");
    int16_t text = AddNodeText(text_encoding::Cp949("요청").c_str());
    if (TreeWord* ask = WordRecord(governor);
        ask != nullptr && SameVerb(korean, "묻다") && hada > 0 && text >= 0) {
      ask->text = const_cast<char*>(NodeText(text));
      ask->conjClass = static_cast<uint8_t>(hada);
    }
  } else {
    SetEnding(v, '1', Texts().so_that);
  }
  return true;
}

bool IsMotionVerb(int16_t v);
bool PurposeIsCondition(int16_t governor);

// Nouns whose infinitive says what they are for rather than the purpose of
// the verb: time to think (생각할 시간), something to eat (먹을 것).
constexpr const char* kNounsForDoing[] = {
    "time",     "chance",  "opportunity", "way",   "right",   "permission", "reason",
    "money",    "place",   "room",        "power", "ability", "courage",    "something",
    "anything", "nothing", "book",        "work",  "job",     "thing",      "things",
    "food",     "water",   "space",       "help",  "friend",  "friends",    "moment"};

bool CompletedByInfinitive(int16_t object) {
  // A key is no room to do something: "press Space to select it".
  if (IsKeyPressed(object)) return false;
  std::string english = LowerEnglish(object);
  for (const char* noun : kNounsForDoing) {
    if (english == noun) return true;
  }
  return false;
}

// An infinitive that completes a noun says what the noun is for, in the
// prospective adnominal form: 쓸 권한, 생각할 시간, 할 일.  One after "it
// is" + adjective is the real subject: 이 프로그램을 사용하는 것은 쉽다.
void LinkInfinitive(int16_t six) {
  int16_t v = InfinitivePredicate(six);
  if (!IsNode(v) || LastPredicateWord(v) == nullptr) return;
  int16_t parent = ParentOf(six);
  if (IsOneOf(CatOf(parent), "SOQNEK") && HasWordOrGroup(parent)) {
    DropTense(v);
    // "in order to V" is a purpose: 공간을 절약하기 위해.
    int16_t in = Node(parent).raisedFrom;
    if (LowerEnglish(parent) == "order" && IsNode(in) && LowerEnglish(in) == "in") {
      Node(parent).cat = kSilentCat;
      SetEnding(v, '1', Texts().purpose);
      return;
    }
    SetEnding(v, 'M', "");
    return;
  }
  // "let us V" is a suggestion (LinkLetUs), not an object with a purpose.
  if (!IsOneOf(CatOf(parent), "VG") || LowerEnglish(parent) == "let" ||
      SaidMadePossible(v))
    return;
  int16_t object = ObjectBefore(parent, six);
  if (IsNode(object) && LinkObjectControl(v, object, parent)) return;
  // After an order or a need, the infinitive is the purpose, said first as
  // a condition: 설치를 시작하려면 버튼을 클릭하라.
  if (IsNode(object) && PurposeIsCondition(parent) && !IsMotionVerb(parent) &&
      !CompletedByInfinitive(object)) {
    AttachNode(six, parent, kNoNode);
    Node(six).cat = 'D';
    SetEnding(v, '4', text_encoding::Cp949("려면"));
    DropTense(v);
    return;
  }
  // The time something takes is taken for doing it, which comes first:
  // 패키지를 설치하는 데 10분이 걸린다.
  if (IsNode(object) && SameVerb(KoreanOf(parent), "걸리다")) {
    DetachNode(six);
    AttachNode(six, parent, PrevSibling(object));
    SetEnding(v, 'T', text_encoding::Cp949("  데"));
    DropTense(v);
    return;
  }
  if (IsNode(object)) {
    DetachNode(six);
    AttachNode(six, object, kNoNode);
    SetEnding(v, 'M', "");
    DropTense(v);
    return;
  }
  int16_t subject = FindChild(parent, 'S');
  if (!HasNodeBits(parent, 0x200)) return;
  // A that-clause (with its own subject) after an adjective states a fact and
  // keeps its tense: 계획이 실패했다는 것은 분명하다.
  bool finite = FindChild(v, 'S') != kNoNode;
  bool copula = EndsInCopula(v);
  const LinkTexts& t = Texts();
  if (IsIt(subject)) {
    Node(subject).cat = kSilentCat;
    if (finite && !IsMandative(parent)) {
      SetEnding(v, copula ? '1' : 'G', copula ? t.fact_topic_copula : t.fact_topic);
    } else {
      SetEnding(v, 'T', t.thing_topic);
      DropTense(v);
    }
    return;
  }
  // After an adjective of feeling the clause is its cause: 당신을 도와서
  // 기쁘다, 당신이 와서 행복하다.
  std::string feeling = LowerEnglish(parent);
  for (const char* adjective : kFeelingAdjectives) {
    if (feeling != adjective) continue;
    SetEnding(v, 'Y', t.cause);
    DropModal(v);
    return;
  }
  if (finite)
    SetEnding(v, copula ? '1' : 'G', copula ? t.fact_subject_copula : t.fact_subject);
}

bool IsBe(int16_t n) {
  std::string english = LowerEnglish(n);
  for (const char* be : {"be", "is", "are", "am", "was", "were", "'s", "'re"}) {
    if (english == be) return true;
  }
  return false;
}

// "The aim is to V": the infinitive is what the subject is, 것이다.
bool LinkBeTo(int16_t v, int16_t governor) {
  TreeWord* w = WordRecord(governor);
  if (w == nullptr || !IsBe(governor) || FindChild(governor, 'C') != kNoNode)
    return false;
  int16_t text = AddNodeText(Texts().thing.c_str());
  if (text < 0) return false;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = kCopulaType;
  SetEnding(v, 'T', "");
  DropTense(v);
  return true;
}

// "The problem is that the file is too large": the that-clause is what the
// subject is, a fact said as 것이다 (파일이 너무 크다는 것이다).
bool LinkBeThat(int16_t v, int16_t governor) {
  TreeWord* w = WordRecord(governor);
  if (w == nullptr || !IsBe(governor) || FindChild(governor, 'C') != kNoNode ||
      IsIt(FindChild(governor, 'S')))
    return false;
  int16_t text = AddNodeText(Texts().thing.c_str());
  if (text < 0) return false;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = kCopulaType;
  const bool copula = EndsInCopula(v);
  SetEnding(v, copula ? '1' : 'G', text_encoding::Cp949(copula ? "라는" : "는"));
  return true;
}

// --- Coordinated predicates and clauses --------------------------------------

// How a coordinator joins the predicate before it to the one after it.
struct Coordinator {
  const char* english;
  Tense tense;
  Ending ending;
};

// Between predicates of one subject (열고 나갔다, 가난하지만 행복하다), Korean
// puts the tense on the last one only, except before 지만.
constexpr Coordinator kPredicateLinks[] = {
    {"and", Tense::kDropped, {'1', "고"}},
    {"but", Tense::kKept, {'1', "지만"}},
    {"yet", Tense::kKept, {'1', "지만"}},
    {"or", Tense::kDropped, {'1', "거나"}},
    // "and/or" is one coordinator: 읽거나 쓰다.
    {"and/or", Tense::kDropped, {'1', "거나"}},
};

// Between whole clauses each keeps its tense, except before 아서, which
// takes none (날씨가 좋아서 산책하러 갔다).
constexpr Coordinator kClauseLinks[] = {
    {"and", Tense::kKept, {'1', "고"}},
    {"but", Tense::kKept, {'1', "지만"}},
    {"yet", Tense::kKept, {'1', "지만"}},
    {"so", Tense::kDropped, {'Y', "서"}},
    // Orders in turn, the ending that LinkThen gives: 연 다음 저장하라.
    {"then", Tense::kKept, {'T', "  다음"}},
    // Orders or statements offered as choices: 열거나 만들어라.
    {"or", Tense::kKept, {'1', "거나"}},
};

template <size_t N>
const Coordinator* FindCoordinator(const Coordinator (&table)[N], int16_t mark) {
  std::string english = LowerEnglish(mark);
  for (const Coordinator& c : table) {
    if (english == c.english) return &c;
  }
  return nullptr;
}

// The coordinator after member |m| (over a comma), or kNoNode.
int16_t CoordinatorAfter(int16_t m) {
  int16_t next = NextOf(m);
  if (CatOf(next) == ',' || CatOf(next) == kSilentCat) next = NextOf(next);
  return CatOf(next) == '&' && WordOf(next) >= 0 ? next : kNoNode;
}

// The coordinator that ends the list member |m| stands in (a, b, and c: the
// comma after a, then the "and" before the last member), or kNoNode.
int16_t ListCoordinatorAfter(int16_t m) {
  if (CatOf(NextOf(m)) != ',') return kNoNode;
  for (int16_t n = NextOf(NextOf(m)); IsNode(n); n = NextOf(n)) {
    if (CatOf(n) == '&') return WordOf(n) >= 0 ? n : kNoNode;
  }
  return kNoNode;
}

// At most this many commas and coordinators of one group are silenced.
constexpr int kMaxListMarks = 32;

// The members of group |g| that are predicates: each but the last is joined
// to the next by the coordinator between them.
// A modal, an obligation or a negation shared by coordinated predicates is
// said on the last one, as the tense is: 복사하고 배포할 수 있다, 읽거나 쓸
// 수 없다, 복사하거나 삭제해야 한다, 복사하거나 삭제해서는 안 된다.
void DropSharedMarks(TreeWord* w, const TreeWord* last) {
  if (last == nullptr || w == last) return;
  constexpr uint32_t kSharedObligationBit = 0x20;
  if ((w->features & kSharedObligationBit) != 0 &&
      (last->features & kSharedObligationBit) != 0)
    w->features &= ~kSharedObligationBit;
  if ((w->features & kModalBit) != 0 && (last->features & kModalBit) != 0 &&
      w->variant == last->variant) {
    w->features &= ~kModalBit;
    w->variant = 0;
  }
  if ((w->features & kNegationBit) != 0 && (last->features & kNegationBit) != 0)
    w->features &= ~kNegationBit;
}

// "not only A but also B" between predicates: 길 뿐만 아니라, 썼을 뿐만
// 아니라.
constexpr Coordinator kNotOnlyLink = {"but", Tense::kKept, {'M', "  뿐만 아니라"}};

void LinkPredicateGroup(int16_t g) {
  TreeWord* last = nullptr;
  for (int16_t m = FirstChildOf(g); IsNode(m); m = NextOf(m)) {
    TreeWord* w = WordRecord(m);
    if (w != nullptr && w->conjClass != 0 && IsOneOf(CatOf(m), "VCG")) last = w;
  }
  // Orders joined end in the imperative of the last: 문을 열고 창문을 닫아라.
  int16_t copy = ParentOf(g);
  if (last != nullptr && CatOf(copy) == 'V' && CatOf(ParentOf(copy)) == '3' &&
      (last->features & kSuggestionBit) == 0)
    last->features |= kImperativeBit;
  // The marks are silenced after the walk: the members of a list (copy,
  // modify, and distribute) all look for the one coordinator at its end.
  int16_t marks[kMaxListMarks];
  int mark_count = 0;
  for (int16_t m = FirstChildOf(g); IsNode(m); m = NextOf(m)) {
    TreeWord* w = WordRecord(m);
    if (w == nullptr || w->conjClass == 0 || !IsOneOf(CatOf(m), "VCG")) continue;
    int16_t mark = CoordinatorAfter(m);
    if (mark == kNoNode) mark = ListCoordinatorAfter(m);
    int16_t list_comma = CatOf(NextOf(m)) == ',' ? NextOf(m) : kNoNode;
    if (mark == kNoNode) continue;
    const Coordinator* c = FindCoordinator(kPredicateLinks, mark);
    if (OpensNotOnlyPair(mark)) c = &kNotOnlyLink;
    if (c == nullptr) continue;
    SetEnding(m, c->ending);
    // A modal shared by the pair is said on the last: 그릴 뿐만 아니라 채울
    // 수 있다.
    if (c == &kNotOnlyLink) DropSharedMarks(w, last);
    if (c->tense == Tense::kDropped) {
      w->features &= ~kPastBits;
      DropSharedMarks(w, last);
    }
    // The ending joins the member to the next; a comma after it goes.
    if (list_comma != kNoNode && mark_count < kMaxListMarks)
      marks[mark_count++] = list_comma;
    if (mark_count < kMaxListMarks) marks[mark_count++] = mark;
  }
  for (int i = 0; i < mark_count; ++i) Node(marks[i]).cat = kSilentCat;
}

// "X and then Y": Y is done after X, whose past adnominal form says so
// before 다음 (압축을 푼 다음 설치 프로그램을 실행하라).
constexpr Coordinator kThenLink = {"and", Tense::kKept, {'T', "  다음"}};
constexpr uint32_t kSimplePastBit = 0x200000;

// The adverb "then" that opens the verb phrase of clause |clause|, or kNoNode.
int16_t ThenOpening(int16_t clause) {
  int16_t v = FindChild(clause, 'V');
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'D') return LowerEnglish(c) == "then" ? c : kNoNode;
    if (!IsOneOf(CatOf(c), "SY")) return kNoNode;
  }
  return kNoNode;
}

// An order that opens the sentence with "Then" is the next step of a
// procedure, done after the one before it: 그런 다음 make install을 입력하라,
// not the time then (그때), which "then" keeps inside a sentence ("The file
// was then removed": 그때 제거되었다).
void SayOpeningThenOfOrder(int16_t clause) {
  int16_t then = ThenOpening(clause);
  TreeWord* w = WordRecord(then);
  if (w == nullptr || w->first != 0) return;
  int16_t text = AddNodeText(text_encoding::Cp949("그런 다음").c_str());
  if (text >= 0) w->text = const_cast<char*>(NodeText(text));
}

// Joins verb |v| to the clause of category |cat| after coordinator |mark|
// with 다음 when the coordinator is "then" or that clause opens with "then",
// which it silences.
bool LinkThen(int16_t v, int16_t mark, char cat) {
  std::string english = LowerEnglish(mark);
  // ", then" joins as the coordinator itself.
  int16_t then = english == "then" ? mark : kNoNode;
  if (english == "and") then = ThenOpening(FindSibling(mark, cat));
  if (!IsNode(then)) return false;
  SetEnding(v, kThenLink.ending);
  ForEachPredicateWord(
      v, [](TreeWord& w) { w.features = (w.features & ~kPastBits) | kSimplePastBit; });
  Node(then).cat = kSilentCat;
  return true;
}

// "Open the file and save it": the next order's "it" or "them" takes up the
// object of the first, which Korean does not say again (파일을 열고
// 저장하라).
void SilenceObjectTakenUp(int16_t v, int16_t next_v) {
  if (!IsNode(next_v) || !IsNode(FindChild(v, 'O'))) return;
  int16_t object = kNoNode;
  for (int16_t c = FirstChildOf(next_v); IsNode(c); c = NextOf(c)) {
    // A preposition's object (role K) is no object of the verb's own.
    if (CatOf(c) != 'O' || RoleOf(c) == 'K') continue;
    if (IsNode(object)) return;
    object = c;
  }
  if (!IsNode(object) || IsNode(FirstChildOf(object)) || !NodeTagIs(object, "prn") ||
      !(LowerEnglish(object) == "it" || LowerEnglish(object) == "them"))
    return;
  Node(object).cat = kSilentCat;
}

// Clauses side by side under the root: "X, so Y", "X but Y"; orders joined
// ("Type your name and click OK") end in the order of the last (입력하고
// 클릭하라).
// An order joined to a statement of what comes of it is its condition:
// "Click the button, and the dialog closes" 버튼을 클릭하면 대화 상자가
// 닫힌다; "Save it, or you may lose it" 그것을 저장하지 않으면 잃을 수 있다;
// "Do not close it, or it crashes" 그것을 닫으면 충돌한다.
void LinkOrderToOutcome(int16_t v, int16_t mark) {
  int16_t outcome = FindSibling(mark, '1');
  std::string english = LowerEnglish(mark);
  if (!IsNode(outcome) || (english != "and" && english != "or")) return;
  // The "not" of a denied order is merged into its verb, unsaid.
  bool denied = false;
  for (int32_t i = 0; i < Tree().wordCount; ++i) {
    const TreeWord& w = Tree().words[i];
    denied = denied || (w.attach == v && w.english != nullptr &&
                        std::strcmp(w.english, "not") == 0);
  }
  ForEachPredicateWord(v, [&denied](TreeWord& w) {
    denied = denied || (w.features & kNegationBit) != 0;
    w.features &= ~(kImperativeBit | kFormalRequestBit | kPoliteBit | kPastBits);
  });
  // "or" says what happens unless the order is followed: its denial.
  if (english == "or" && denied) {
    ForEachPredicateWord(v, [](TreeWord& w) { w.features &= ~kNegationBit; });
  }
  SetEnding(v, english == "or" && !denied ? Ending{'1', "지 않으면"} : Ending{'K', ""});
  // The outcome is told, not ordered, whatever mood the sentence has.
  ForEachPredicateWord(FindChild(outcome, 'V'), [](TreeWord& w) {
    w.features &= ~(kImperativeBit | kFormalRequestBit);
  });
  int16_t subject = FindChild(FindChild(outcome, 'V'), 'S');
  if (IsNode(subject)) Node(subject).particle = AddParticleText(Texts().subject.c_str());
  Node(mark).cat = kSilentCat;
  SilenceCommaAfter(ParentOf(v));
}

// Whether the subject of clause |clause| is a quantity of the things named
// before it: "two of which", "none of whom" (the object it became, when a
// passive turned active: 그중 어느 것이든 다시 열 수 있습니다).
bool OpensWithPartOfWhich(int16_t clause) {
  if (CatOf(clause) != '1') return false;
  for (int16_t part = FirstChildOf(FindChild(clause, 'V')); IsNode(part);
       part = NextOf(part)) {
    if (CatOf(part) != 'S' && CatOf(part) != 'O') continue;
    for (int16_t c = FirstChildOf(part); IsNode(c); c = NextOf(c)) {
      if (RoleOf(c) == 'K' && LowerEnglishIs(Node(c).raisedFrom, "of") &&
          (LowerEnglishIs(c, "which") || LowerEnglishIs(c, "whom")))
        return true;
    }
  }
  return false;
}

void LinkClauseSequence(int16_t root) {
  for (int16_t clause = FirstChildOf(root); IsNode(clause); clause = NextOf(clause)) {
    char cat = CatOf(clause);
    if (cat != '1' && cat != '3') continue;
    int16_t v = FindChild(clause, 'V');
    // A clause that names things, and after its comma what holds of some of
    // them, leads into it with 는데: 파일이 세 개 있는데, 그중 두 개는 비어
    // 있습니다.
    if (cat == '1' && IsNode(v) && LastPredicateWord(v) != nullptr &&
        CatOf(NextOf(clause)) == ',' && OpensWithPartOfWhich(NextOf(NextOf(clause)))) {
      SetAskingEnding(v, "데");
      ForEachPredicateWord(v, [](TreeWord& w) { w.features &= ~kPoliteBit; });
      continue;
    }
    int16_t mark = CoordinatorAfter(clause);
    if (!IsNode(v) || mark == kNoNode || LastPredicateWord(v) == nullptr) continue;
    if (cat == '3' && CatOf(FindSibling(mark, '3')) != '3') {
      LinkOrderToOutcome(v, mark);
      continue;
    }
    const Coordinator* c = FindCoordinator(kClauseLinks, mark);
    if (c == nullptr) continue;
    SetEnding(v, c->ending);
    // "and then": the next is done once this is done, 실행한 다음 입력하라.
    if (LinkThen(v, mark, cat)) c = &kThenLink;
    // The order is given once, at the end: the first one only joins, and a
    // "please" before it asks with the last (서명하고 보내십시오).
    if (cat == '3') {
      SilenceObjectTakenUp(v, FindChild(FindSibling(mark, '3'), 'V'));
      bool request = false;
      ForEachPredicateWord(v, [&request](TreeWord& w) {
        request = request || (w.features & kFormalRequestBit) != 0;
        w.features &= ~(kImperativeBit | kFormalRequestBit);
      });
      TreeWord* last = LastPredicateWord(FindChild(FindSibling(mark, '3'), 'V'));
      if (request && last != nullptr && (last->features & kImperativeBit) != 0)
        last->features |= kPoliteBit | kFormalRequestBit;
    }
    int16_t subject = FindChild(v, 'S');
    int16_t next_subject = FindChild(FindChild(FindSibling(mark, cat), 'V'), 'S');
    if (SamePronoun(subject, next_subject)) {
      // One subject for both: 그는 배고파서 빵을 먹었다.
      Node(next_subject).cat = kSilentCat;
    } else if (c->tense == Tense::kDropped && IsNode(subject)) {
      // A clause that gives the reason for the next is no topic: 날씨가 좋아서.
      Node(subject).particle = AddParticleText(Texts().subject.c_str());
    }
    if (c->tense == Tense::kDropped) DropTense(v);
    Node(mark).cat = kSilentCat;
    SilenceCommaAfter(clause);
  }
}

// "want to V": V-고 싶다 (싶어 하다 of anyone but the speaker, or the hearer
// asked).  The infinitive takes the connective 고 and the verb's word becomes
// the auxiliary adjective.
bool LinkWant(int16_t v, int16_t governor) {
  const LinkTexts& t = Texts();
  TreeWord* w = WordRecord(governor);
  if (w == nullptr || !SameVerb(KoreanOf(governor), "원하다") ||
      FindChild(governor, 'O') != kNoNode)
    return false;
  int16_t subject = FindChild(governor, 'S');
  std::string who = LowerEnglish(subject);
  bool question = CatOf(ParentOf(governor)) == '2';
  bool own = who == "i" || who == "we" || (question && who == "you");
  // The hearer asked in the polite register: what they would do, with the
  // honorific, as Korean software asks (저장하시겠습니까?).
  if (question && who == "you" && (w->features & kPoliteBit) != 0) {
    int16_t would = AddNodeText(text_encoding::Cp949("* *겠").c_str());
    int closed = ConjClassIndex("S");
    if (would < 0 || closed <= 0) return false;
    w->text = const_cast<char*>(NodeText(would));
    w->conjClass = static_cast<uint8_t>(closed);
    // 시 takes the stem before 으 (저장하시, 먹으시); a ㄹ stem drops its ㄹ
    // (여시, 만드시).
    const TreeWord* p = LastPredicateWord(v);
    bool rieul = p != nullptr && p->conjClass == ConjClassIndex("L");
    SetEnding(v, rieul ? '3' : '4', text_encoding::Cp949("시"));
    DropModal(v);
    return true;
  }
  int16_t text = AddNodeText(own ? t.want_first.c_str() : t.want_other.c_str());
  int type = ConjClassIndex(own ? "k" : "H");
  if (text < 0 || type <= 0) return false;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = static_cast<uint8_t>(type);
  SetEnding(v, '1', t.quote);
  DropModal(v);
  return true;
}

// Verbs that Korean says otherwise around the infinitive: plan to V is V-ㄹ
// 계획이다, need to V is V-ㄹ 필요가 있다, fail to V is V-지 못하다.
struct InfinitiveHead {
  const char* verb;  // the verb's translation, UTF-8
  const char* said;  // the predicate said instead, UTF-8
  const char* conj;  // its conjugation letter; null: the copula
  Ending ending;     // the infinitive's
};

constexpr InfinitiveHead kInfinitiveHeads[] = {
    {"계획하다", "계획", nullptr, {'M', ""}},
    {"필요로 하다", "필요가 있", "T", {'M', ""}},
    {"필요하다", "필요가 있", "T", {'M', ""}},
    {"실패하다", "못", "H", {'1', "지"}},
};

bool IsNegated(int16_t v);

// "have" said as existence (차가 있다): its object is what exists.
bool IsHave(int16_t v) {
  std::string have = LowerEnglish(v);
  return have == "have" || have == "has" || have == "had" || have == "having";
}

// "have to V" is V-어야 하다; denied, it is no obligation but no need: V-ㄹ
// 필요가 없다 (V-어서는 안 되다 would say the opposite).
bool LinkHaveTo(int16_t v, int16_t governor) {
  TreeWord* w = WordRecord(governor);
  if (w == nullptr || !IsHave(governor)) return false;
  bool denied = IsNegated(governor);
  int16_t text = AddNodeText(text_encoding::Cp949(denied ? "필요가 있" : "").c_str());
  int type = ConjClassIndex(denied ? "T" : "H");
  if (text < 0 || type <= 0) return false;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = static_cast<uint8_t>(type);
  SetEnding(v, denied ? Ending{'M', ""} : Ending{'Y', "야"});
  DropModal(v);
  return true;
}

// "X is required to V": what is needed for doing it, the doing first as a
// condition (설정을 바꾸려면 암호가 필요하다).
// A person required to do something must do it, and keeps the need's own
// form (받아들일 필요가 없다).
bool LinkRequiredTo(int16_t v, int16_t governor, TreeWord* w) {
  if ((w->features & kPassiveBit) == 0 || !SameVerb(KoreanOf(governor), "필요로 하다"))
    return false;
  int16_t needed = FindChild(governor, 'S');
  if (!IsNode(needed) || NodeTagIs(needed, "prn") || NodeTagIs(needed, "nam") ||
      WordIs(WordRecord(needed), "HUMAN"))
    return false;
  // The adjective 필요하다: its stem before 하, as the want of the hearer's
  // 싶 is given.
  int16_t text = AddNodeText(text_encoding::Cp949("필요").c_str());
  int type = ConjClassIndex("h");
  if (text < 0 || type <= 0) return false;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = static_cast<uint8_t>(type);
  w->features &= ~kPassiveBit;
  Node(governor).features &= ~kPassiveBit;
  // What is needed is new to the hearer: 암호가.
  Node(needed).particle = AddParticleText(Texts().subject.c_str());
  SetEnding(v, {'4', "려면"});
  DropModal(v);
  int16_t clause = ParentOf(v);
  if (clause != governor && ParentOf(clause) == governor)
    AttachNode(clause, governor, kNoNode);
  return true;
}

bool LinkInfinitiveHead(int16_t v, int16_t governor) {
  TreeWord* w = WordRecord(governor);
  if (w == nullptr || FindChild(governor, 'O') != kNoNode) return false;
  if (LinkHaveTo(v, governor)) return true;
  if (LinkRequiredTo(v, governor, w)) return true;
  std::string korean = KoreanOf(governor);
  for (const InfinitiveHead& head : kInfinitiveHeads) {
    if (!SameVerb(korean, head.verb)) continue;
    int16_t text = AddNodeText(text_encoding::Cp949(head.said).c_str());
    int type = head.conj != nullptr ? ConjClassIndex(head.conj) : kCopulaType;
    if (text < 0 || type <= 0) return false;
    w->text = const_cast<char*>(NodeText(text));
    w->conjClass = static_cast<uint8_t>(type);
    SetEnding(v, head.ending);
    DropModal(v);
    return true;
  }
  return false;
}

// "how to V", "where to V", "when to V": the way, the place, the time of
// doing it (설치하는 방법을, 갈 곳을, 떠날 때를); the question word is not
// spoken.
struct WhInfinitive {
  const char* english;
  Ending ending;
};

constexpr WhInfinitive kWhInfinitives[] = {
    {"how", {'T', "  방법을"}},
    {"where", {'M', "  곳을"}},
    {"when", {'M', "  때를"}},
    // whether to keep the file: 파일을 유지할지.
    {"whether", {'M', "지"}},
};

// "how to open it and how to save it": the first of the joined ones names
// its way with the coordinator's particle in place of the object's (여는
// 방법과 저장하는 방법을, 갈 곳이나 머물 곳을).
void JoinWhInfinitive(int16_t v, const Ending& ending) {
  int16_t mark = CoordinatorAfter(v);
  std::string english = LowerEnglish(mark);
  std::string text = ending.text;
  const std::string after_consonant = "을";
  const std::string after_vowel = "를";
  if (mark == kNoNode || (english != "and" && english != "or") ||
      text.size() < after_consonant.size())
    return;
  const std::string last = text.substr(text.size() - after_consonant.size());
  if (last != after_consonant && last != after_vowel) return;
  const bool consonant = last == after_consonant;
  const char* joiner =
      english == "and" ? (consonant ? "과" : "와") : (consonant ? "이나" : "나");
  text = text.substr(0, text.size() - last.size()) + joiner;
  SetEnding(v, ending.form, text_encoding::Cp949(text));
  Node(mark).cat = kSilentCat;
  SilenceCommaAfter(v);
}

// Whether |n| asks which thing: "what" or "which" alone, or before its noun
// (what value, which layer).
bool AsksWhichThing(int16_t n) {
  if (!IsNode(n)) return false;
  auto asks = [](int16_t w) {
    const std::string english = LowerEnglish(w);
    return english == "what" || english == "which";
  };
  if (WordOf(n) >= 0 && asks(n) && !IsNode(FirstChildOf(n))) return true;
  int16_t det = DeterminerOf(n);
  return IsNode(det) && CatOf(det) == 'T' && asks(det);
}

// A wh-word before an infinitive: the thing asked is its object (무엇을
// 할지, 어느 레이어를 사용할지), or "how/where/when/whether" names the way,
// the place, the time (여는 방법을).  |particle|, when not empty, is the
// particle of a preposition before the clause (에 대한, 에), said in place of
// the ending's object particle (여는 방법에 대한).
bool SayWhInfinitive(int16_t v, const std::string& particle) {
  if (AsksWhichThing(FindChild(v, 'O'))) {
    DropModal(v);
    SetEnding(v, 'M', text_encoding::Cp949("지" + particle));
    return true;
  }
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != 'D') continue;
    std::string english = LowerEnglish(c);
    for (const WhInfinitive& wh : kWhInfinitives) {
      if (english != wh.english) continue;
      Node(c).cat = kSilentCat;
      if (particle.empty()) {
        SetEnding(v, wh.ending);
        DropModal(v);
        JoinWhInfinitive(v, wh.ending);
        return true;
      }
      // The infinitive's ending without its object particle (을, 를).
      std::string text = wh.ending.text;
      for (std::string_view object : {"을", "를"}) {
        if (text.size() > object.size() && text.ends_with(object))
          text.erase(text.size() - object.size());
      }
      DropModal(v);
      SetEnding(v, wh.ending.form, text_encoding::Cp949(text + particle));
      return true;
    }
  }
  return false;
}

bool LinkWhInfinitive(int16_t v) { return SayWhInfinitive(v, ""); }

// An infinitive after a passive verb says what it was done for (공간을
// 절약하기 위해 압축된다), or, after a verb of allowing, what it allows
// (복사하도록 허용된다).  After a verb of expecting, and when it is "to be"
// something, it says what the subject is held to do or be: 발표할 것으로
// 기대된다, 유효하지 않은 것으로 밝혀지면.
bool LinkPassivePurpose(int16_t v, int16_t governor) {
  const TreeWord* w = WordRecord(governor);
  if (w == nullptr || (w->features & kPassiveBit) == 0) return false;
  std::string korean = KoreanOf(governor);
  const ComplementVerb* control = nullptr;
  for (const ComplementVerb& verb : kControlVerbs) {
    if (SameVerb(korean, verb.korean)) control = &verb;
  }
  DropModal(v);
  if (HasNodeBits(v, 0x200)) {
    SetEnding(v, 'T', Texts().as_held);
  } else if (control != nullptr && control->kind == Complement::kWish) {
    SetEnding(v, 'M', Texts().as_held);
    if (IsExpect(governor)) SayExpectation(governor);
  } else {
    SetEnding(v, '1', control != nullptr ? Texts().so_that : Texts().purpose);
  }
  return true;
}

// "keep V-ing": the verb goes on, 계속 V: 그는 계속 일했다, 책을 계속 읽었다.
// The gerund's verb takes keep's place and tense; the gerund's node says
// 계속, after its own objects.
void LinkKeepGoing(int16_t g) {
  int16_t v = ParentOf(g);
  std::string keep = LowerEnglish(v);
  if (keep != "keep" && keep != "kept" && keep != "keeps" && keep != "keeping") return;
  TreeWord* main = WordRecord(v);
  TreeWord* gerund = WordRecord(g);
  if (main == nullptr || gerund == nullptr || gerund->conjClass == 0) return;
  int16_t text = AddNodeText(Texts().on.c_str());
  if (text < 0) return;
  main->text = gerund->text;
  main->conjClass = gerund->conjClass;
  Node(v).entryStyle = Node(g).entryStyle;
  gerund->text = const_cast<char*>(NodeText(text));
  gerund->conjClass = 0;
  gerund->features = 0;
  Node(g).caseLetter = ' ';
  Node(g).particle = AddParticleText("");
}

// A gerund after a preposition is a clause joined by the ending the
// preposition says: before installing 설치하기 전에, without saying 말하지
// 않고, by clicking 클릭해서, instead of waiting 기다리는 대신, because of
// it being a mount point 그것이 마운트 지점이기 때문에, despite it being old
// 그것이 오래되었지만.  A reason or a concession with a subject of its own
// comes first, as a "because" or "although" clause does: 파일이 잠기기
// 때문에 명령이 실패했다.
struct GerundLink {
  const char* preposition;
  Ending ending;  // its text starts with "!": it stands for the preposition's
  bool first;     // with its own subject, before its main clause
};

constexpr GerundLink kGerundLinks[] = {
    {"before", {'1', "!기 전에"}, false},    {"after", {'1', "!고 나서"}, false},
    {"without", {'1', "!지 않고"}, false},   {"by", {'Y', "!서"}, false},
    {"instead of", {'T', "!  대신"}, false}, {"because of", {'1', "!기 때문에"}, true},
    {"due to", {'1', "!기 때문에"}, true},   {"owing to", {'1', "!기 때문에"}, true},
    {"despite", {'1', "!지만"}, true},       {"in spite of", {'1', "!지만"}, true},
};

// Verbs that keep their object from doing what a gerund after "from" says:
// prevent others from copying it (다른 사람들이 복사하지 못하게 막다), stop
// the program from writing.
constexpr const char* kKeepingFromVerbs[] = {
    "prevent",    "prevents",  "prevented",  "preventing",  "stop",     "stops",
    "stopped",    "stopping",  "keep",       "keeps",       "kept",     "keeping",
    "prohibit",   "prohibits", "prohibited", "prohibiting", "restrain", "restrains",
    "restrained", "block",     "blocks",     "blocked",     "blocking"};

bool KeepsFrom(int16_t governor) {
  std::string english = LowerEnglish(governor);
  for (const char* verb : kKeepingFromVerbs)
    if (english == verb) return true;
  return false;
}

// "from" + gerund after such a verb: the object before it is the one that
// does not get to do it, the gerund's subject (이/가), and the gerund ends
// in 지 못하게 (막다).  Joined gerunds (from denying you these rights or
// asking you to surrender them) end so each, the first through its
// coordinator (부인하거나 ... 요구하지 못하게).
bool LinkKeptFrom(int16_t g) {
  int16_t governor = ParentOf(g);
  if (!IsNode(Node(g).raisedFrom) || LowerEnglish(Node(g).raisedFrom) != "from" ||
      CatOf(governor) != 'V' || !KeepsFrom(governor))
    return false;
  int16_t last = g;
  if (int16_t group = GroupOf(g); IsNode(group)) {
    for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
      const TreeWord* w = WordRecord(m);
      if (w == nullptr || w->conjClass == 0 || CatOf(m) != 'G') continue;
      last = m;
      int16_t mark = CoordinatorAfter(m);
      const Coordinator* c = FindCoordinator(kPredicateLinks, mark);
      if (c == nullptr) continue;
      SetEnding(m, c->ending);
      DropModal(m);
      Node(mark).cat = kSilentCat;
      if (CatOf(NextOf(m)) == ',') Node(NextOf(m)).cat = kSilentCat;
    }
  }
  const TreeWord* w = WordRecord(last);
  if (w == nullptr || w->conjClass == 0) return false;
  // The gerund, or the copy that stands for the joined ones, ends so.
  SetEnding(g, Ending{'1', "!지 못하게"});
  DropModal(last);
  // The one kept from it stands before what it is kept from doing, as its
  // subject: 다른 사람들이 ... 부인하지 못하게.
  int16_t object = ObjectBefore(governor, g);
  if (IsNode(object)) {
    Node(object).particle = AddParticleText(Texts().subject.c_str());
    DetachNode(object);
    AttachNode(object, governor, PrevSibling(g));
  }
  // Kept from doing it is prevented (막다), whatever sense the verb took
  // alone (멈추다, 유지하다).
  TreeWord* keep = WordRecord(governor);
  std::string korean = KoreanOf(governor);
  int regular = ConjClassIndex("K");
  int16_t text = AddNodeText(text_encoding::Cp949("막").c_str());
  if (keep != nullptr && regular > 0 && text >= 0 && !SameVerb(korean, "막다") &&
      !SameVerb(korean, "방지하다") && !SameVerb(korean, "금지하다")) {
    keep->text = const_cast<char*>(NodeText(text));
    keep->conjClass = static_cast<uint8_t>(regular);
  }
  return true;
}

// "worth V-ing": what a thing is worth doing, V-ㄹ 가치가 있다 (시도할 가치가
// 있다, 확인할 가치가 있다), not the doing joined to the worth (시도해 가치가
// 있다).  The "it" that stands for the doing is not said.
bool LinkWorthDoing(int16_t g) {
  int16_t worth = ParentOf(g);
  if (CatOf(worth) != 'V' || !HasNodeBits(worth, 0x200) ||
      LowerEnglish(worth) != "worth" || IsNode(Node(g).raisedFrom) ||
      LastPredicateWord(g) == nullptr)
    return false;
  SetEnding(g, 'M', "");
  DropModal(g);
  int16_t it = FindChild(worth, 'S');
  if (IsIt(it) && !IsNode(FirstChildOf(it))) Node(it).cat = kSilentCat;
  return true;
}

void LinkGerund(int16_t g) {
  if (LinkKeptFrom(g) || LinkWorthDoing(g)) return;
  int16_t preposition = Node(g).raisedFrom;
  // Joined gerunds (by undoing and redoing it) end as one: the members are
  // linked by their coordinators, the last takes the preposition's ending.
  const TreeWord* w = LastPredicateWord(g);
  if (!IsNode(preposition) || w == nullptr || w->conjClass == 0) return;
  std::string english = LowerEnglish(preposition);
  // "for" + gerund says what a thing is for (분석 도구를 빌드하기 위한 틀,
  // 영역을 선택하기 위한 도구이다) or what a thing is used or needed for
  // (칠하는 데 사용된다); after other verbs it may be the reason (thanks for
  // reading), which stays as it is.
  if (english == "for") {
    int16_t head = ParentOf(g);
    bool of_noun = IsNounCat(CatOf(head)) || IsOneOf(RoleOf(head), "NOSQEK") ||
                   (CatOf(head) == 'V' && HasNodeBits(head, 0x200));
    std::string verb = LowerEnglish(head);
    bool of_use = false;
    for (const char* use : {"use", "uses", "used", "using", "need", "needs", "needed",
                            "design", "designed", "intended", "suitable", "useful"})
      of_use = of_use || verb == use;
    if (!of_noun && !of_use) return;
    // A word of use says it before a noun's purpose: 찾는 데 유용하다.
    SetEnding(g, of_use ? Ending{'T', "!  데"} : Ending{'1', "!기 위한"});
    DropModal(g);
    return;
  }
  for (const GerundLink& link : kGerundLinks) {
    if (english != link.preposition) continue;
    SetEnding(g, link.ending);
    DropModal(g);
    SilenceCommaAfter(g);
    if (link.first)
      FrontClauseOfItsOwn(g, FindChild(g, 'S'), FindChild(ParentOf(g), 'S'));
    return;
  }
}

bool IsMotionVerb(int16_t v) {
  std::string korean = KoreanOf(v);
  for (const char* motion : kMotionVerbs) {
    if (SameVerb(korean, motion)) return true;
  }
  return false;
}

// An order or a need says what it is for as the condition it meets: 새 창을
// 열려면 N을 누르라, 이 서비스를 사용하려면 계정이 필요하다.
bool PurposeIsCondition(int16_t governor) {
  if (CatOf(ParentOf(governor)) == '3') return true;
  // A need of a thing (계정이 필요하다), not of doing (V-ㄹ 필요가 있다).
  std::string korean = KoreanOf(governor);
  if (!SameVerb(korean, "필요하다") && !SameVerb(korean, "필요로 하다")) return false;
  for (int16_t c = FirstChildOf(governor); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'O' && RoleOf(c) != 'K') return true;
  }
  return false;
}

// "It is a good idea to V", "It is an error to V": the "it" stands for the
// infinitive, which is the subject, said as the doing before the noun made
// predicate (두 번 호출하는 것은 오류입니다); a good idea is what is good to
// do (자주 저장하는 것이 좋습니다).  Only a noun that judges the doing
// does so: "It is a way to V" names what "it" is (고를 방법입니다).  False
// when the subject is not a bare "it".
bool JudgesTheDoing(int16_t noun) {
  const std::string english = LowerEnglish(noun);
  for (const char* judging : {"idea", "practice", "habit", "mistake", "error", "pity",
                              "shame", "pleasure", "waste"}) {
    if (english == judging) return true;
  }
  return false;
}

bool LinkExtraposedNoun(int16_t v, int16_t governor) {
  TreeWord* w = WordRecord(governor);
  int16_t it = FindChild(governor, 'S');
  if (w == nullptr || w->conjClass != kCopulaType || !IsIt(it) ||
      IsNode(FirstChildOf(it)) || IsPast(v) || !JudgesTheDoing(governor))
    return false;
  int16_t good = kNoNode;
  for (int16_t c = FirstChildOf(governor); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'A' && LowerEnglish(c) == "good" && !IsNode(FirstChildOf(c)))
      good = c;
  }
  const int adjective = ConjClassIndex("k");
  const bool good_idea =
      IsNode(good) && LowerEnglish(governor) == "idea" && adjective > 0;
  if (good_idea) {
    int16_t text = AddNodeText(text_encoding::Cp949("좋은").c_str());
    if (text < 0) return false;
    w->text = const_cast<char*>(NodeText(text));
    w->conjClass = static_cast<uint8_t>(adjective);
    Node(governor).features &= ~0x200u;
    for (int16_t c = FirstChildOf(governor); IsNode(c); c = NextOf(c)) {
      if (c == good || CatOf(c) == 'T') Node(c).cat = kSilentCat;
    }
  }
  Node(it).cat = kSilentCat;
  SetEnding(v, 'T', text_encoding::Cp949(good_idea ? "  것이" : "  것은"));
  DropTense(v);
  // The doing comes first, before what it is.
  int16_t purpose = ParentOf(v);
  int16_t first = FirstChildOf(governor);
  while (IsNode(first) && (CatOf(first) == 'S' || CatOf(first) == kSilentCat))
    first = NextOf(first);
  if (IsNode(first) && first != purpose) {
    DetachNode(purpose);
    AttachNode(purpose, governor, PrevSibling(first));
  }
  return true;
}

// A purpose clause (to V) of a verb of motion: 우유를 사러 갔다.
void LinkPurpose(int16_t v, int16_t governor) {
  if (LinkExtraposedNoun(v, governor)) return;
  // After a noun made predicate (a way to V: 설치할 방법이다) the infinitive
  // completes the noun.
  const TreeWord* w = WordRecord(governor);
  if (w != nullptr && w->conjClass == kCopulaType && HasNodeBits(governor, 0x200)) {
    SetEnding(v, 'M', "");
    DropTense(v);
    return;
  }
  std::string korean = KoreanOf(governor);
  // What time is taken for comes before how long: 복사하는 데 더 오래 걸린다.
  if (SameVerb(korean, "걸리다")) {
    int16_t purpose = ParentOf(v);
    int16_t first = FirstChildOf(governor);
    while (IsNode(first) && CatOf(first) == 'S') first = NextOf(first);
    if (IsNode(first) && first != purpose) {
      DetachNode(purpose);
      AttachNode(purpose, governor, PrevSibling(first));
    }
    SetEnding(v, 'T', text_encoding::Cp949("  데"));
    DropTense(v);
    return;
  }
  for (const char* motion : kMotionVerbs) {
    if (SameVerb(korean, motion)) {
      SetEnding(v, '4', text_encoding::Cp949("러"));
      DropTense(v);
      return;
    }
  }
  if (PurposeIsCondition(governor)) {
    SetEnding(v, '4', text_encoding::Cp949("려면"));
    DropTense(v);
  }
}

// A clause that is the object of verb |governor|.
// Whether clause |v| is joined by "whether", which stands beside its verb
// in the clause node; the ending says it, so the word is silenced.
bool AsksWhether(int16_t v) {
  for (int16_t c = FirstChildOf(ParentOf(v)); IsNode(c); c = NextOf(c)) {
    if (NodeTagIs(c, "cow")) {
      Node(c).cat = kSilentCat;
      return true;
    }
  }
  return false;
}

// Whether clause |v| asked with "whether" ends in "or not", which names the
// other case (파일이 있는지 아닌지); the two words are silenced.
bool AsksOrNot(int16_t v) {
  for (int16_t c = FirstChildOf(ParentOf(v)); IsNode(c); c = NextOf(c)) {
    int16_t n = NextOf(c);
    if (CatOf(c) == 'D' && CatOf(n) == 'D' && LowerEnglish(c) == "or" &&
        LowerEnglish(n) == "not") {
      Node(c).cat = kSilentCat;
      Node(n).cat = kSilentCat;
      return true;
    }
  }
  return false;
}

// Whether clause |v| opens with a question word (how, where, why): the
// clause asks, not states.  The word moves behind the clause's subject,
// where Korean asks it: 도구가 어떻게 작동하는지.
bool AsksQuestionWord(int16_t v) {
  // "who" as the clause's subject asks who did it: 누가 이 코드를 썼는지.
  int16_t asker = FindChild(v, 'S');
  if (IsNode(asker) && WordOf(asker) >= 0 && LowerEnglish(asker) == "who" &&
      !IsNode(FirstChildOf(asker)))
    return true;
  // "which" or "what" before the subject asks which thing does it: 어느
  // 모드가 표시되는지.
  if (IsNode(asker) && IsNode(FirstChildOf(asker)) && AsksWhichThing(asker)) return true;
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != 'D' || !NodeTagIs(c, "rad")) continue;
    int16_t subject = FindChild(v, 'S');
    if (IsNode(subject) && c == FirstChildOf(v)) {
      DetachNode(c);
      AttachNode(c, v, subject);
    }
    return true;
  }
  return false;
}

// The preposition that clause |v| (the verb of a '5' node) was raised over:
// "depends on how you open it", "an example of how to draw"; kNoNode none.
int16_t ClausePreposition(int16_t v) {
  int16_t from = Node(ParentOf(v)).raisedFrom;
  if (!IsNode(from) || CatOf(from) != 'P' || WordOf(from) < 0) return kNoNode;
  return KoreanOf(from).empty() ? kNoNode : from;
}

// A question asked after a preposition is said as the question (-는지, how
// to: 방법) with the preposition's particle after it: 파일을 여는지에 달려
// 있다, 붓을 만드는 방법의 예, 파일이 있는지에 대해.  Whether the clause
// is a question: it opens with a question word or "whether".
bool LinkPrepositionClause(int16_t v) {
  int16_t prep = ClausePreposition(v);
  if (prep == kNoNode) return false;
  std::string particle = KoreanOf(prep);
  while (!particle.empty() && particle[0] == ' ') particle.erase(0, 1);
  if (particle.empty()) return false;
  // After a noun, "on" and "about" name the topic: 붓을 만드는 방법에 대한 예.
  std::string english = LowerEnglish(prep);
  if ((english == "on" || english == "about") && IsNounCat(CatOf(ParentOf(ParentOf(v)))))
    particle = "에 대한";
  if (FindChild(v, 'S') == kNoNode) return SayWhInfinitive(v, particle);
  bool question = AsksWhether(v);
  for (int16_t c = FirstChildOf(v); !question && IsNode(c); c = NextOf(c))
    question = CatOf(c) == 'D' && NodeTagIs(c, "rad");
  if (!question) return false;
  SetAskingEnding(v, "지" + particle);
  return true;
}

// "seem" and "appear" with a clause say how a thing looks, V-ㄴ 것으로
// 보이다: "It seems that the program has crashed" (프로그램이 충돌한 것으로
// 보입니다), "The file seems to be missing" (파일이 없는 것으로 보입니다).
// The "it" that stands for the clause is not spoken.
bool LinkSeem(int16_t v, int16_t governor) {
  const std::string english = LowerEnglish(governor);
  bool seem = false;
  for (const char* form : {"seem", "seems", "seemed", "appear", "appears", "appeared"})
    seem = seem || english == form;
  if (!seem) return false;
  // A preposition's object (to users) is no object of the verb's own.
  for (int16_t c = FirstChildOf(governor); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'O' && !IsNode(Node(c).raisedFrom)) return false;
  }
  int16_t it = FindChild(governor, 'S');
  if (IsIt(it) && FindChild(v, 'S') != kNoNode) Node(it).cat = kSilentCat;
  SetEnding(v, 'T', Texts().as_held);
  // The one it seems so to comes first, as the topic: 사용자들에게는 ... 것으로
  // 보입니다.
  for (int16_t c = FirstChildOf(governor); IsNode(c); c = NextOf(c)) {
    if (RoleOf(c) != 'K' || LowerEnglish(Node(c).raisedFrom) != "to") continue;
    Node(c).particle = AddParticleText(text_encoding::Cp949("!에게는").c_str());
    DetachNode(c);
    AttachNode(c, governor, kNoNode);
    break;
  }
  // "appear" read as coming into view (나타나다) looks here.
  TreeWord* w = WordRecord(governor);
  const std::string korean = KoreanOf(governor);
  if (w != nullptr && SameVerb(korean, "나타나다")) {
    const bool whole = korean.ends_with("다");
    int16_t text = AddNodeText(text_encoding::Cp949(whole ? "보이다" : "보이").c_str());
    if (text >= 0) w->text = const_cast<char*>(NodeText(text));
  }
  return true;
}

// "It is recommended to V", "It is advised that you V": what is advised,
// said by no one in particular, V-ㄹ 것을 권장하다 (변형 프로그램을 피할
// 것을 권장합니다), never a purpose of a thing recommended (피하기 위해
// 추천됩니다).  The "it" and the hearer are not spoken.
bool LinkRecommended(int16_t v, int16_t governor) {
  TreeWord* w = WordRecord(governor);
  const std::string english = LowerEnglish(governor);
  if (w == nullptr || (w->features & kPassiveBit) == 0 ||
      !IsIt(FindChild(governor, 'S')) ||
      (english != "recommended" && english != "advised" && english != "suggested"))
    return false;
  const int hada = ConjClassIndex("H");
  int16_t text = AddNodeText(text_encoding::Cp949("권장").c_str());
  if (hada <= 0 || text < 0) return false;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = static_cast<uint8_t>(hada);
  w->features &= ~kPassiveBit;
  Node(FindChild(governor, 'S')).cat = kSilentCat;
  int16_t hearer = FindChild(v, 'S');
  if (IsNode(hearer) && LowerEnglish(hearer) == "you") Node(hearer).cat = kSilentCat;
  DropModal(v);
  SetEnding(v, 'M', Texts().request);
  return true;
}

// "Make sure to V": the doing is what one sees to, V-도록 하다 (새 버전을
// 사용하도록 하십시오), where checking it (사용하는 것을 확인하다) would ask
// whether it was done.
bool SeeToDoing(int16_t v, int16_t governor) {
  TreeWord* w = WordRecord(governor);
  int hada = ConjClassIndex("H");
  if (w == nullptr || !SameVerb(KoreanOf(governor), "확인하다") ||
      LowerEnglish(governor) != "make sure" || hada <= 0)
    return false;
  int16_t text = AddNodeText("");
  if (text < 0) return false;
  DropModal(v);
  SetEnding(v, '1', Texts().so_that);
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = static_cast<uint8_t>(hada);
  return true;
}

void LinkObjectClause(int16_t v, int16_t governor) {
  const LinkTexts& t = Texts();
  std::string korean = KoreanOf(governor);
  bool has_subject = FindChild(v, 'S') != kNoNode;
  if (LinkSeem(v, governor) || LinkRecommended(v, governor)) return;
  if (!has_subject) {
    if (LinkWhInfinitive(v) || LinkWant(v, governor) || LinkBeTo(v, governor) ||
        LinkInfinitiveHead(v, governor) || LinkPassivePurpose(v, governor) ||
        SayDoingEnabled(v, governor) || SeeToDoing(v, governor))
      return;
    for (const InfinitiveVerb& verb : kInfinitiveVerbs) {
      if (SameVerb(korean, verb.korean)) {
        SetEnding(v, verb.ending);
        DropTense(v);
        return;
      }
    }
    return;
  }
  if (LinkBeThat(v, governor)) return;
  Complement kind = Complement::kFact;
  for (const ComplementVerb& verb : kComplementVerbs) {
    if (SameVerb(korean, verb.korean)) kind = verb.kind;
  }
  // The subject pronoun the clause shares with its verb is said once: 그녀는
  // 피곤하다고 말했다.
  int16_t clause_subject = FindChild(v, 'S');
  if (SamePronoun(clause_subject, FindChild(governor, 'S')))
    Node(clause_subject).cat = kSilentCat;
  // "It is said that ...": what is said is quoted, and the "it" that stands
  // for it is not spoken: 그가 부유하다고 말해진다, 닫혔다고 보도되었다.
  int16_t it = FindChild(governor, 'S');
  const TreeWord* said = WordRecord(governor);
  if (kind == Complement::kQuote && IsIt(it) && (said->features & kPassiveBit) != 0)
    Node(it).cat = kSilentCat;
  // "whether" asks: the clause ends in -는지 (파일이 있는지 확인한다) and
  // names what is asked as its object whatever the verb.
  if (AsksWhether(v)) {
    std::string ending = AsksOrNot(v) ? "지 아닌지" : "지";
    // "It does not matter whether ...": the "it" stands for the question,
    // which is the topic (파일이 있는지는 문제가 되지 않는다).
    if (IsIt(it) && FindChild(governor, 'O') == kNoNode) {
      Node(it).cat = kSilentCat;
      ending += "는";
    }
    SetAskingEnding(v, ending);
    return;
  }
  // A question word asks too: how it works, where the file is (도구가 어떻게
  // 작동하는지, 파일이 어디에 있는지 설명한다).
  if (AsksQuestionWord(v)) {
    SetAskingEnding(v, "지");
    return;
  }
  // What one makes sure of or checks is asked (권리가 있는지 확인하라); what
  // one ensures, sees to or takes care of is brought about (데이터가
  // 안전하도록 보장한다, 문이 닫히도록 하라, 포인터가 움직이지 않도록
  // 주의하십시오).
  if (SameVerb(korean, "확인하다")) {
    SetAskingEnding(v, "지");
    return;
  }
  if (SameVerb(korean, "보장하다") || SameVerb(korean, "주의하다") ||
      LowerEnglish(governor).rfind("to it") != std::string::npos) {
    DropModal(v);
    SetEnding(v, '1', t.so_that);
    return;
  }
  bool copula = EndsInCopula(v);
  switch (kind) {
    case Complement::kQuote:
      SetEnding(v, copula ? '1' : 'G', copula ? t.quote_copula : t.quote);
      break;
    case Complement::kFact:
      SetEnding(v, copula ? '1' : 'G', copula ? t.fact_copula : t.fact);
      break;
    case Complement::kPoint:
      SetEnding(v, copula ? '1' : 'G', copula ? t.point_copula : t.point);
      break;
    case Complement::kWish:
      DropModal(v);
      SetEnding(v, '1', t.wish);
      break;
    case Complement::kRequest:
    case Complement::kCommand:
      DropModal(v);
      SetEnding(v, 'M', t.request);
      break;
  }
}

// A clause that is the subject of its verb asks what the sentence tells:
// how it happens, whether it works (이것이 어떻게 일어나는지는 아래에
// 설명되어 있다, 플러그인이 작동하는지는 버전에 달려 있다).  The question is
// the topic.
void LinkSubjectClause(int16_t v) {
  if (AsksWhether(v)) {
    SetAskingEnding(v, AsksOrNot(v) ? "지 아닌지는" : "지는");
    return;
  }
  if (AsksQuestionWord(v)) SetAskingEnding(v, "지는");
}

// Verbs after which "what" with its clause asks the question rather than
// names the thing: know what the tool does (도구가 무엇을 하는지 알다), ask,
// decide, explain, show, understand, find out, tell.
constexpr const char* kKnowingVerbs[] = {"알다",     "모르다",   "묻다",      "결정하다",
                                         "설명하다", "보여주다", "보여 주다", "이해하다",
                                         "알아내다", "말하다",   "궁금하다"};

// The "which" or "what" before noun |o| whose clause follows it, which the
// parse left without a node (which version you use: 사용하는 버전): its
// word, or -1.
int16_t UnsaidQuestionWord(int16_t o) {
  const TreeWord* noun = WordRecord(o);
  if (noun == nullptr || noun->first < 0) return -1;
  int16_t opens = noun->first;
  for (int16_t c = FirstChildOf(o); IsNode(c); c = NextOf(c)) {
    const TreeWord* m = WordRecord(c);
    if (CatOf(c) != '8' && m != nullptr && m->first >= 0 && m->first < opens)
      opens = m->first;
  }
  const TransferTree& t = Tree();
  for (int16_t i = 0; i < t.wordCount; ++i) {
    const TreeWord& w = t.words[i];
    if (w.english == nullptr || w.last < 0 || w.last >= opens || opens - w.last > 2 ||
        (!TagIs(w.tag, "ipn") && !TagIs(w.tag, "ipo")))
      continue;
    for (int16_t n = 0; n < t.nodeCount; ++n) {
      if (WordOf(n) == i) return -1;
    }
    return i;
  }
  return -1;
}

// Thing |o| of verb |v| and the clause that describes it, asked instead:
// the clause becomes a clause that asks (|cat| '5' an object, '4' a
// subject, ending in |tail|), and |o| stands in it where the clause leaves
// its place open, said by its question word: 무엇을 or 무엇이 for "what"
// alone, 어느 or 어떤 before a noun for "which" or "what" (어느 버전을
// 사용하는지).  False, and nothing changed, when |o| is no such thing.
bool AskAboutThing(int16_t v, int16_t o, uint8_t cat, const char* tail) {
  const bool what = WordOf(o) >= 0 && LowerEnglish(o) == "what";
  int16_t question = what ? -1 : UnsaidQuestionWord(o);
  int16_t clause = FindChild(o, '8');
  int16_t inner = FindChild(clause, 'V');
  if ((!what && question < 0) || !IsNode(inner) || IsNode(FindChild(inner, 'P')))
    return false;
  for (int16_t c = FirstChildOf(inner); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'O' || CatOf(c) == 'C') return false;  // its place is not open
  }
  int16_t asker = o;
  if (!what) {
    asker = NewNode('T');
    if (!IsNode(asker)) return false;
    Node(asker).word = question;
    AttachNode(asker, o, kNoNode);
  }
  const char* asked = what ? "무엇" : LowerEnglish(asker) == "which" ? "어느" : "어떤";
  int16_t text = AddNodeText(text_encoding::Cp949(asked).c_str());
  TreeWord* w = WordRecord(asker);
  if (text < 0 || w == nullptr) return false;
  w->text = const_cast<char*>(NodeText(text));
  // The clause's own subject, maybe left unsaid by now (the hearer: what
  // you keep), makes the thing its object.
  bool object = IsNode(FindChild(inner, 'S'));
  for (int16_t c = FirstChildOf(inner); !object && IsNode(c); c = NextOf(c))
    object = CatOf(c) == kSilentCat && WordOf(c) >= 0 && LowerEnglish(c) == "you";
  DetachNode(clause);
  AttachNode(clause, v, o);
  Node(clause).cat = cat;
  DetachNode(o);
  // The thing asked stands after the clause's subject, as a question word
  // does.
  AttachNode(o, inner, object ? FindChild(inner, 'S') : kNoNode);
  Node(o).cat = object ? 'O' : 'S';
  Node(o).particle = AddParticleText((object ? Texts().object : Texts().subject).c_str());
  SetAskingEnding(inner, tail);
  return true;
}

// "what" and the clause that leaves its place open, the object of a verb
// of knowing or telling (|v|), asks (무엇이 일어났는지 모른다); elsewhere
// the clause names the thing (보는 것을 고른다).  A clause with a
// preposition left at its end (what it points to) keeps naming the thing.
void AskWhatObject(int16_t v) {
  const std::string korean = KoreanOf(v);
  bool asking = false;
  for (const char* verb : kKnowingVerbs) asking = asking || SameVerb(korean, verb);
  if (!asking) return;
  for (int16_t o = FirstChildOf(v); IsNode(o); o = NextOf(o)) {
    if (CatOf(o) == 'O' && WordOf(o) >= 0 && AskAboutThing(v, o, '5', "지")) return;
  }
}

// "which" or "what" before the subject's noun, with the clause that tells
// it, asks whatever the verb: which layer you choose depends on the image
// (어느 레이어를 고르는지는 이미지에 달려 있다), never the layer chosen.
void AskWhichSubject(int16_t v) {
  int16_t subject = FindChild(v, 'S');
  if (IsNode(subject) && WordOf(subject) >= 0 && LowerEnglish(subject) != "what")
    AskAboutThing(v, subject, '4', "지는");
}

// --- Weather "it", negative subjects, suggestions and requests ---------------

// A translation that names its own subject: 비가 오다, 눈이 오다, 시간이 걸리다.
bool NamesItsSubject(int16_t v) {
  std::string korean = KoreanOf(v);
  size_t blank = korean.find(' ');
  if (blank == std::string::npos) return false;
  std::string head = korean.substr(0, blank);
  for (const char* particle : {"이", "가"}) {
    std::string p(particle);
    if (head.size() > p.size() && head.compare(head.size() - p.size(), p.size(), p) == 0)
      return true;
  }
  return false;
}

// Adjectives of the weather and the time of day, whose "it" is no thing:
// It was late. 늦었다.  It is cold today. 오늘은 춥다.
constexpr const char* kWeatherAdjectives[] = {"late",  "early", "cold",   "hot",
                                              "warm",  "cool",  "dark",   "sunny",
                                              "rainy", "windy", "cloudy", "foggy"};

bool IsWeatherPredicate(int16_t v) {
  if (NamesItsSubject(v)) return true;
  // "It takes ten minutes": the time is what it takes, 10분이 걸린다.
  std::string verb = LowerEnglish(v);
  if (KoreanOf(v) == "걸리" && (verb == "take" || verb == "takes" || verb == "took" ||
                                verb == "taken" || verb == "taking"))
    return true;
  if (!HasNodeBits(v, 0x200)) return false;
  std::string english = LowerEnglish(v);
  for (const char* weather : kWeatherAdjectives) {
    if (english == weather) return true;
  }
  return false;
}

void Negate(int16_t v) {
  ForEachPredicateWord(v, [](TreeWord& w) { w.features |= kNegationBit; });
}

bool IsNegated(int16_t v) {
  const TreeWord* w = LastPredicateWord(v);
  return w != nullptr && (w->features & kNegationBit) != 0;
}

bool IsExistential(int16_t v) { return KoreanOf(v).rfind("있", 0) == 0; }

// "There is X in Y": what is new is what exists, so the place comes first:
// 탁자 위에 책이 있다, 산 근처에 작은 마을이 있었다.  A subject that is the
// topic (책은 탁자 위에 있다) keeps its place.  So does what is denied
// (상자에 아무것도 없다, 방에 아무도 없다).
void FrontPlaceOfExistence(int16_t v) {
  int16_t subject = FindChild(v, 'S');
  if (!IsNode(subject) || !IsExistential(v)) return;
  const char* particle = ParticleText(Node(subject).particle);
  const std::string english = LowerEnglish(subject);
  const bool denied = particle != nullptr && particle[0] == '\0' &&
                      (english == "nothing" || english == "nobody");
  if (particle == nullptr || (Texts().subject != particle && !denied)) return;
  for (int16_t c = NextOf(subject); IsNode(c);) {
    int16_t next = NextOf(c);
    if (RoleOf(c) == 'K' || CatOf(c) == 'D') AttachNode(c, v, PrevSibling(subject));
    c = next;
  }
}

// A subject told as news (이/가, not the topic's 은/는) comes after the
// time the clause is set in, as a report says it: 작년에 물가가 3퍼센트
// 올랐다, 이번 주에 유가가 떨어졌다.  A topic keeps its place before the time
// (정부는 화요일에 계획을 발표했다).
void FrontTimeOfNews(int16_t v) {
  int16_t subject = FindChild(v, 'S');
  if (!IsNode(subject) || IsExistential(v)) return;
  const char* particle = ParticleText(Node(subject).particle);
  if (particle == nullptr || Texts().subject != particle) return;
  for (int16_t c = NextOf(subject); IsNode(c);) {
    int16_t next = NextOf(c);
    if (CatOf(c) == 'E') AttachNode(c, v, PrevSibling(subject));
    c = next;
  }
}

// "there is not enough X": X이 충분하지 않다.  The existence denied is said
// of the amount; "enough" is not spoken before the noun.
void LinkNotEnough(int16_t v) {
  int16_t subject = FindChild(v, 'S');
  int16_t enough = FindChild(subject, 'T');
  TreeWord* w = WordRecord(v);
  if (w == nullptr || !IsNegated(v) || !IsExistential(v) || !IsNode(enough) ||
      LowerEnglish(enough) != "enough")
    return;
  int16_t text = AddNodeText(Texts().enough.c_str());
  int type = ConjClassIndex("h");
  if (text < 0 || type <= 0) return;
  Node(subject).particle = AddParticleText(Texts().subject.c_str());
  FrontPlaceOfExistence(v);
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = static_cast<uint8_t>(type);
  Node(enough).cat = kSilentCat;
}

// A subject or object that denies its verb: nothing, nobody, no one, no X.
// Korean denies the verb and marks the noun: 아무도 오지 않았다, 어떤 학생도
// 오지 않았다, 상자에 아무것도 없다; "there is no X" is X이 없다.
// "any of them" under a denied verb is none of them: 그것들 중 어느 것도
// 사용하지 않는다, never 어느 것이든 (which the part says elsewhere).
void SayAnyOfDenied(int16_t n) {
  TreeWord* w = WordRecord(n);
  if (w == nullptr || LowerEnglish(n) != "any") return;
  bool of = false;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    of = of || (RoleOf(c) == 'K' && LowerEnglishIs(Node(c).raisedFrom, "of"));
  int16_t text = AddNodeText(text_encoding::Cp949("어느 것도").c_str());
  if (!of || text < 0) return;
  w->text = const_cast<char*>(NodeText(text));
  Node(n).particle = AddParticleText("");
}

void LinkNegativeNoun(int16_t n, int16_t v) {
  if (IsNegated(v)) SayAnyOfDenied(n);
  if (IsNegated(v) || LastPredicateWord(v) == nullptr) return;
  const LinkTexts& t = Texts();
  std::string english = LowerEnglish(n);
  int16_t no = DeterminerOf(n);
  // "neither option" before one noun denies as "no option" does (어떤
  // 옵션도 ... 않다); opening a pair ("neither A nor B") it is the pair's.
  bool with_no = IsNode(no) && (LowerEnglish(no) == "no" ||
                                (LowerEnglish(no) == "neither" && WordOf(n) >= 0));
  // "neither" heading its noun phrase ("neither of them") denies as "none"
  // does; before a noun or opening a pair it is no subject of its own.
  if (english == "nothing" || english == "nobody" || english == "none" ||
      english == "neither") {
    Node(n).particle = AddParticleText("");
  } else if (with_no && english == "one") {
    int16_t text = AddNodeText(t.nobody.c_str());
    if (text < 0) return;
    Tree().words[WordOf(n)].text = const_cast<char*>(NodeText(text));
    Node(no).cat = kSilentCat;
    Node(n).particle = AddParticleText("");
  } else if (with_no && CatOf(n) == 'O' && IsHave(v)) {
    // Have no X: X이 없다, whatever sense "have" took with X (no time to
    // spend is no time at all).
    TreeWord* have = WordRecord(v);
    int16_t text = AddNodeText(text_encoding::Cp949("있").c_str());
    int type = ConjClassIndex("T");
    if (have == nullptr || text < 0 || type <= 0) return;
    have->text = const_cast<char*>(NodeText(text));
    have->conjClass = static_cast<uint8_t>(type);
    Node(no).cat = kSilentCat;
    Node(n).particle = AddParticleText(t.subject.c_str());
  } else if (with_no && CatOf(n) == 'S' && IsExistential(v)) {
    Node(no).cat = kSilentCat;
    Node(n).particle = AddParticleText(t.subject.c_str());
  } else if (with_no && WordOf(no) >= 0) {
    int16_t text = AddNodeText(t.any.c_str());
    if (text < 0) return;
    Tree().words[WordOf(no)].text = const_cast<char*>(NodeText(text));
    Tree().words[WordOf(no)].conjClass = 0;
    Node(n).particle = AddParticleText(t.also.c_str());
  } else {
    return;
  }
  Negate(v);
}

// Each subject and object of verb |v| that denies it (LinkNegativeNoun).
void LinkNegativeNouns(int16_t v) {
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (IsOneOf(CatOf(c), "SO")) LinkNegativeNoun(c, v);
  }
}

// "There is nothing wrong with it": what is wrong with a thing is a problem
// it has, 그것에 아무 문제도 없다 (something: 파일에 문제가 있다), not a wrong
// nothing that is with it (틀린 아무것도 그것과 함께 없다).
void SayWhatIsWrong(int16_t v) {
  int16_t subject = FindChild(v, 'S');
  TreeWord* w = WordRecord(subject);
  if (w == nullptr || !IsExistential(v)) return;
  const std::string english = LowerEnglish(subject);
  const bool nothing = english == "nothing";
  if (!nothing && english != "something" && english != "anything") return;
  int16_t wrong = kNoNode;
  for (int16_t c = FirstChildOf(subject); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'A' && LowerEnglish(c) == "wrong") wrong = c;
  }
  int16_t with = kNoNode;
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (RoleOf(c) == 'K' && LowerEnglish(Node(c).raisedFrom) == "with") with = c;
  }
  if (!IsNode(wrong)) return;
  int16_t text =
      AddNodeText(text_encoding::Cp949(nothing ? "아무 문제도" : "문제").c_str());
  if (text < 0) return;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = 0;
  Node(subject).particle = AddParticleText(nothing ? "" : Texts().subject.c_str());
  Node(wrong).cat = kSilentCat;
  if (!IsNode(with)) return;
  Node(with).particle = AddParticleText(text_encoding::Cp949("!에").c_str());
  DetachNode(with);
  AttachNode(with, v, PrevSibling(subject));
}

// "only" and "even" before a phrase of a preposition put their particle
// behind the preposition's: 사무실에서만 일한다 (works only in the office),
// 검사에도 (even for tests), 파일에 대해서조차 알려지지 않는다 (nothing is
// known even about the file); 에 대하여 and 에 대해 take it in their form
// 에 대해서.  A preposition said by a word of its own (와 함께)
// keeps the adverb.
// |korean| (CP949: a particle, "!" before a fixed one) with |particle|
// behind it, when it is a particle that takes one; else empty.
std::string FocusedParticle(const char* korean, const char* particle) {
  if (korean == nullptr) return "";
  // Dictionary text: bytes that are not CP949 match no particle.
  std::string text = text_encoding::Cp949ToUtf8Lossy(korean);
  std::string fixed = !text.empty() && text[0] == '!' ? "!" : "";
  text.erase(0, fixed.size());
  if (text == "에 대하여" || text == "에 대해") text = "에 대해서";
  static constexpr const char* kParticles[] = {"에",   "에서", "으로", "로",
                                               "에게", "부터", "까지", "에 대해서"};
  for (const char* p : kParticles)
    if (text == p) return text_encoding::Cp949(fixed + text + particle);
  return "";
}

void MarkFocusedPhrase(int16_t v, int16_t adverb, int16_t phrase, const char* particle) {
  int16_t preposition = Node(phrase).raisedFrom;
  TreeWord* w = WordRecord(preposition);
  if (!IsNode(preposition) || w == nullptr || !HasWordOrGroup(phrase)) return;
  // A phrase that fills a slot of the verb says the particle of the verb's
  // frame (적용되다: 에): the adverb stays as it is spoken.
  if (SlotNumber(v, phrase) >= 0) return;
  // The phrase says the particle it was given ("!에 대해": a fixed one), else
  // the preposition's own text; that one takes the adverb's particle, and
  // the adverb goes silent only when it could.
  if (Node(phrase).particle >= 0) {
    std::string given = FocusedParticle(ParticleText(Node(phrase).particle), particle);
    if (given.empty() || given[0] != '!') return;
    int16_t text = AddParticleText(given.c_str());
    if (text < 0) return;
    Node(phrase).particle = text;
  } else {
    std::string own = FocusedParticle(NodeKorean(preposition), particle);
    if (own.empty()) return;
    int16_t text = AddNodeText(own.c_str());
    if (text < 0) return;
    w->text = const_cast<char*>(NodeText(text));
  }
  Node(adverb).cat = kSilentCat;
}

// "only" and "even" before a subject or object mark it with the particle of
// their own, in place of its case particle: 슈퍼유저만 바꿀 수 있다 (only the
// superuser can), 아이들조차 안다 (even children know); the adverb itself is
// not spoken.
void MarkFocusedNouns(int16_t v) {
  int16_t before = kNoNode;
  for (int16_t c = FirstChildOf(v); IsNode(c); before = c, c = NextOf(c)) {
    int16_t noun = NextOf(c);
    if (CatOf(c) != 'D' || IsNode(FirstChildOf(c))) continue;
    std::string english = LowerEnglish(c);
    const char* particle = english == "only"   ? "만"
                           : english == "even" ? "조차"
                                               : nullptr;
    if (particle == nullptr) continue;
    // The phrase of a preposition is raised into the noun it governs by
    // now, and may stand before the adverb or after it.
    int16_t phrase =
        IsNode(before) && CatOf(before) == 'O' && IsNode(Node(before).raisedFrom) ? before
        : IsNode(noun) && CatOf(noun) == 'O' && IsNode(Node(noun).raisedFrom)     ? noun
                                                                              : kNoNode;
    if (IsNode(phrase)) {
      // Even where it holds is 도 (검사에도 적용된다); even where it fails
      // is 조차 (파일에 대해서조차 알려지지 않는다).
      if (english == "even" && !IsNegated(v)) particle = "도";
      MarkFocusedPhrase(v, c, phrase, particle);
      continue;
    }
    if (!IsOneOf(CatOf(noun), "SO") || !HasWordOrGroup(noun)) continue;
    int16_t text = AddParticleText(text_encoding::Cp949(particle).c_str());
    if (text < 0) continue;
    Node(noun).particle = text;
    Node(c).cat = kSilentCat;
  }
}

// "neither A nor B" as a subject or an object denies both: each part takes
// 도 and the verb is denied (저작자도 사용자들도 그것을 복사할 수 없다,
// "Neither the author nor the users may copy it"); "neither" and "nor" are
// not said as words of their own (never 어느 쪽도 아닌 ... 도 아니다, which
// left the verb affirmed); before one noun it is 어느 ... 도 with the verb
// denied.  "either" before a coordination is said by its coordinator alone
// (파일 또는 폴더).
void LinkNeitherNor(int16_t v) {
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (!IsOneOf(CatOf(c), "SO")) continue;
    int16_t opener = kNoNode;
    int16_t nor = kNoNode;
    bool joined = false;
    // The parts and their coordinator may stand in a group of their own.
    for (int16_t holder : {c, GroupOf(c)}) {
      if (!IsNode(holder)) continue;
      for (int16_t m = FirstChildOf(holder); IsNode(m); m = NextOf(m)) {
        std::string english = LowerEnglish(m);
        if (CatOf(m) == 'T' && (english == "neither" || english == "either")) opener = m;
        if (CatOf(m) == '&') joined = true;
        if (CatOf(m) == '&' && english == "nor") nor = m;
      }
    }
    if (!joined) {
      // "neither" before one noun denies it as "not either": 어느 파일도
      // 크지 않다 (never 어느 쪽도 아닌 파일은 크다).
      TreeWord* w = WordRecord(opener);
      if (w == nullptr || LowerEnglish(opener) != "neither") continue;
      int16_t which = AddNodeText(text_encoding::Cp949("어느").c_str());
      int16_t particle = AddParticleText(text_encoding::Cp949("도").c_str());
      if (which < 0 || particle < 0) continue;
      w->text = const_cast<char*>(NodeText(which));
      Node(c).particle = particle;
      ForEachPredicateWord(v, [](TreeWord& p) { p.features |= kNegationBit; });
      continue;
    }
    if (IsNode(opener) && !IsNode(nor)) {
      if (LowerEnglish(opener) == "either") Node(opener).cat = kSilentCat;
      continue;
    }
    TreeWord* coordinator = WordRecord(nor);
    if (!IsNode(nor) || coordinator == nullptr) continue;
    int16_t also = AddNodeText(text_encoding::Cp949("* *도").c_str());
    int16_t particle = AddParticleText(text_encoding::Cp949("도").c_str());
    if (also < 0 || particle < 0) continue;
    coordinator->text = const_cast<char*>(NodeText(also));
    Node(c).particle = particle;
    if (IsNode(opener)) Node(opener).cat = kSilentCat;
    ForEachPredicateWord(v, [](TreeWord& w) { w.features |= kNegationBit; });
  }
}

// Verbs that Korean denies with a word of its own: not know is 모르다 (암호를
// 모른다), not have is 없다, the thing had becoming the subject (권한이 없다).
void LinkOwnNegative(int16_t v) {
  TreeWord* w = WordRecord(v);
  if (w == nullptr || !IsNegated(v) || LastPredicateWord(v) != w) return;
  std::string korean = KoreanOf(v);
  int16_t object = FindChild(v, 'O');
  const char* said = nullptr;
  const char* conj = nullptr;
  // Not known is what is not known by anyone: the passive stays (알려지지
  // 않다, the passive that the entry of 알다 names); 모르다 has no passive.
  if (SameVerb(korean, "알다") && (w->features & kPassiveBit) == 0) {
    said = "모르";
    conj = "E";
  } else if ((SameVerb(korean, "가지다") || (SameVerb(korean, "있다") && IsHave(v))) &&
             IsNode(object) && FindChild(v, 'Q') == kNoNode) {
    said = "없";
    conj = "T";
  } else {
    return;
  }
  int16_t text = AddNodeText(text_encoding::Cp949(said).c_str());
  int type = ConjClassIndex(conj);
  if (text < 0 || type <= 0) return;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = static_cast<uint8_t>(type);
  ForEachPredicateWord(v, [](TreeWord& p) { p.features &= ~kNegationBit; });
  if (conj[0] != 'T') return;
  Node(object).particle = AddParticleText(Texts().subject.c_str());
  // What is not had is said plainly: 돈이 없다 ("has no money", "does not
  // have any money").
  int16_t no = FindChild(object, 'T');
  std::string determiner = LowerEnglish(no);
  if (IsNode(no) && (determiner == "no" || determiner == "any"))
    Node(no).cat = kSilentCat;
}

// "any" before the subject of a statement that is not denied speaks of
// every one of them (Any attempt ... is void: 모든 시도는 무효이다); in a
// condition or a question it stays 어떤 (if any part ...).
void SayAnySubjectAsEvery(int16_t v) {
  if (CatOf(ParentOf(v)) != '1') return;
  int16_t any = FindChild(FindChild(v, 'S'), 'T');
  if (!IsNode(any) || LowerEnglish(any) != "any") return;
  TreeWord* w = WordRecord(any);
  int16_t text = AddNodeText(text_encoding::Cp949("모든").c_str());
  if (w != nullptr && text >= 0) w->text = const_cast<char*>(NodeText(text));
}

// "any" before a subject or object of a denied verb: the noun takes 도 as
// under "no" (어떤 권리도 부여하지 않는다).
void MarkAnyUnderNegation(int16_t v) {
  if (!IsNegated(v)) {
    SayAnySubjectAsEvery(v);
    return;
  }
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (!IsOneOf(CatOf(c), "SO")) continue;
    int16_t any = FindChild(c, 'T');
    if (IsNode(any) && LowerEnglish(any) == "any")
      Node(c).particle = AddParticleText(Texts().also.c_str());
  }
}

// Whether clause verb |v| stands in an order: the hearer of "Save the file
// before you close it" is the one told to act.
bool InOrder(int16_t v) {
  for (int16_t p = ParentOf(v); IsNode(p); p = ParentOf(p)) {
    if (CatOf(p) == '3') return true;
  }
  return false;
}

// Whether question verb |v| asks the hearer for something: "Can you help
// me?", "Will you ...?", "Could you ...?".
bool IsRequest(int16_t v) {
  if (CatOf(ParentOf(v)) != '2') return false;
  std::string aux = LowerEnglish(Node(v).movedFrom);
  return aux == "can" || aux == "could" || aux == "will" || aux == "would";
}

// Whether clause verb |v| is said of "it" as a whole: "It is important that
// you read it" speaks of anyone (읽는 것은 중요하다).
bool UnderImpersonal(int16_t v) {
  for (int16_t p = ParentOf(v); IsNode(p); p = ParentOf(p)) {
    if (CatOf(p) == 'V') return IsIt(FindChild(p, 'S'));
  }
  return false;
}

// The hearer as subject.  The polite register of software speaks to no one
// in particular and leaves "you" unsaid (다시 시작해야 합니다,
// 저장하시겠습니까?); the plain register speaks to one reader and says who
// is meant (너는 안전벨트를 매야 한다, 너는 어디에 사는가?), but an order,
// a request, and a condition or time clause or what is said of "it", where
// "you" is anyone, leave the hearer unsaid there too (파일을 저장하라, 나를
// 도와줄 수 있는가?, 문을 열면 개가 짖는다).  A "you" with words of its own ("you two")
// stays.
// The hearer as the one a thing is given, shown or helped to, in the polite
// register: what a program or a tool does for the reader leaves the reader
// unsaid, as "your" does (GIMP는 많은 도구를 줍니다, 도구는 결과를 보여
// 줍니다, 오류를 찾도록 돕습니다); what a person does keeps 당신 (그는
// 당신에게 책을 줬습니다).
void DropHearerObject(int16_t v, int16_t subject, int32_t mode) {
  if ((mode & kModePolite) == 0 ||
      (IsNode(subject) && (IsPerson(subject) || WordIs(WordRecord(subject), "HUMAN"))))
    return;
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if ((CatOf(c) == 'O' || CatOf(c) == 'Q') && !IsNode(Node(c).raisedFrom) &&
        !IsNode(FirstChildOf(c)) && LowerEnglish(c) == "you")
      Node(c).cat = kSilentCat;
    // What a thing does "for you" it does for whoever reads (문제를 만들면,
    // 잘 작동하면), not for one 당신.
    int16_t preposition = Node(c).raisedFrom;
    if (IsNode(preposition) && LowerEnglish(preposition) == "for" &&
        !IsNode(FirstChildOf(c)) && LowerEnglish(c) == "you")
      Node(c).cat = kSilentCat;
  }
}

void DropHearer(int16_t v, int32_t mode) {
  int16_t subject = FindChild(v, 'S');
  DropHearerObject(v, subject, mode);
  if (!IsNode(subject) || IsNode(FirstChildOf(subject)) || LowerEnglish(subject) != "you")
    return;
  // "only you", "even you": the hearer singled out is said (MarkFocusedNouns).
  int16_t before = PrevSibling(subject);
  if (CatOf(before) == kSilentCat &&
      (LowerEnglish(before) == "only" || LowerEnglish(before) == "even"))
    return;
  if ((mode & kModePolite) == 0 && !InOrder(v) && !IsRequest(v) &&
      CatOf(ParentOf(v)) != '7' && !UnderImpersonal(v))
    return;
  Node(subject).cat = kSilentCat;
}

// What software says will happen it announces in the present, in the
// polite register of its messages: 세션이 5분 후에 끝납니다, 파일은
// 삭제되지 않습니다.  "would" keeps its modal.
void AnnounceWhatWillHappen(int16_t v, int32_t mode) {
  if ((mode & kModePolite) == 0 || CatOf(ParentOf(v)) == '2') return;
  const TreeWord* w = LastPredicateWord(v);
  if (w == nullptr || (w->features & kModalBit) == 0 || w->variant != kModalWill) return;
  std::string aux = LowerEnglish(Node(v).movedFrom);
  if (aux != "will" && aux != "wo" && aux != "'ll") return;
  DropModal(v);
  // Unspoken, "will" gives the verb no attachment to stand apart.
  Node(v).movedFrom = kNoNode;
}

// Whether verb node |n| (or every member of its coordination) says a state or
// what the text lays down as so, not something a party is bound to do:
// "shall mean", "shall apply", "shall be liable", "shall be deemed".
bool SaysWhatIsSo(int16_t n) {
  static constexpr const char* kStates[] = {
      "be",         "mean",        "means",    "include",   "have",    "refer",
      "constitute", "apply",       "survive",  "terminate", "remain",  "prevail",
      "continue",   "extend",      "cease",    "exist",     "consist", "comprise",
      "contain",    "govern",      "expire",   "become",    "deemed",  "construed",
      "considered", "interpreted", "entitled", "governed",  "bound",   "held",
      "void",       "limited"};
  auto is_state = [](int16_t m) {
    const TreeWord* w = WordRecord(m);
    if (IsStateType(w->conjClass)) return true;
    for (uint8_t type : kCopulaTypes) {
      if (w->conjClass == type) return true;
    }
    std::string verb = LowerEnglish(m);
    for (const char* state : kStates) {
      if (verb == state) return true;
    }
    return false;
  };
  if (WordRecord(n) != nullptr) return is_state(n);
  int16_t group = GroupOf(n);
  bool any = false;
  for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
    const TreeWord* w = WordRecord(m);
    if (w == nullptr || w->conjClass == 0) continue;
    if (!is_state(m)) return false;
    any = true;
  }
  return any;
}

// The "shall" of terms and licences lays down, it foretells nothing (never
// V-ㄹ 것이다).  What a term says is so is said in the present: "shall mean"
// 의미한다, "shall not be liable" 책임이 없다, "shall apply" 적용된다, and so
// is "shall" inside a condition or a relative clause ("if any provision
// shall be held invalid").  What a party, or a notice, is bound to do or to
// undergo is an obligation: "shall keep" 유지해야 한다, "shall be included"
// 포함되어야 한다, denied a prohibition (복사해서는 안 된다).  A question
// ("Shall I open it?") keeps its modal.
void SayWhatShallBe(int16_t v) {
  constexpr uint32_t kObligationBit = 0x20;
  const TreeWord* last = LastPredicateWord(v);
  if (last == nullptr || (last->features & kModalBit) == 0 ||
      last->variant != kModalWill || (last->features & kImperativeBit) != 0 ||
      LowerEnglish(Node(v).movedFrom) != "shall")
    return;
  char clause = CatOf(ParentOf(v));
  if (clause == '2') return;
  bool bound = clause == '1' && (last->features & kPastBits) == 0 && !SaysWhatIsSo(v);
  ForEachPredicateWord(v, [bound](TreeWord& w) {
    w.features &= ~kModalBit;
    w.variant = 0;
    if (bound) w.features |= kObligationBit;
  });
  // Unsaid, "shall" gives the verb no attachment to stand apart: 의미합니다,
  // never 의미합 니다 in the polite register.
  if (!bound) Node(v).movedFrom = kNoNode;
}

// What the speaker says he will do is his intention, V-겠다 in the plain
// register (저녁 식사 후에 전화하겠다, 가지 않겠다) and V-겠습니다 in the
// polite one, where what will happen is V-ㄹ 것이다 (announced in the
// present when polite).  Said of an action of the speaker's own, in a statement; a
// state, a passive and a question keep the prospect (행복할 것이다).
constexpr size_t kIntentionSize = 256;
constexpr uint8_t kRegularVerbType = 25;

bool IsActionType(uint8_t conj_class) {
  static constexpr uint8_t kVerbTypes[] = {1, 3, 4, 6, 8, 10, 13, 15, 17, 19, 21, 25};
  for (uint8_t type : kVerbTypes) {
    if (conj_class == type) return true;
  }
  return false;
}

// Says predicate word |w| anew: its stem conjugated into |form| with |tail|
// (UTF-8) after it, conjugated from then on by ending type |conj_class|
// (먹 into 먹어 with " 오": 먹어 오다).  False, the word unchanged, when the
// text does not fit or does not conjugate.
// |stem| is the text to say, of ending type |type|: the word's own unless
// given.
bool Reword(TreeWord* w, int form, const char* tail, uint8_t conj_class,
            const char* given_stem = nullptr, int given_type = 0) {
  char stem[kIntentionSize];
  const char* text = given_stem != nullptr ? given_stem : w->text;
  int type = given_stem != nullptr ? given_type : w->conjClass;
  if (text == nullptr || std::strlen(text) + 1 > sizeof stem) return false;
  std::strcpy(stem, text);
  if (InflectKorean(type, form, stem, sizeof stem, nullptr, 0) != 0) return false;
  int16_t offset = AddNodeText((std::string(stem) + text_encoding::Cp949(tail)).c_str());
  if (offset < 0) return false;
  w->text = const_cast<char*>(NodeText(offset));
  w->conjClass = conj_class;
  return true;
}

void SayIntention(int16_t v, int32_t mode) {
  if (CatOf(ParentOf(v)) != '1') return;
  TreeWord* w = WordRecord(v);
  if (w == nullptr || (w->features & kModalBit) == 0 || w->variant != kModalWill ||
      (w->features & (kPassiveBit | kPastBits | kImperativeBit)) != 0 ||
      !IsActionType(w->conjClass))
    return;
  std::string aux = LowerEnglish(Node(v).movedFrom);
  if (aux != "will" && aux != "'ll" && aux != "wo" && aux != "would" && aux != "shall")
    return;
  // What befalls the speaker is no intention: 다음 주에 너를 볼 것이다.
  static constexpr const char* kUnwilled[] = {
      "see",  "hear",     "know",   "feel", "understand", "like", "love",   "need",
      "want", "remember", "forget", "lose", "find",       "get",  "become", "have"};
  std::string verb = LowerEnglish(v);
  for (const char* unwilled : kUnwilled) {
    if (verb == unwilled) return;
  }
  int16_t subject = FindChild(v, 'S');
  if (!IsNode(subject) || IsNode(FirstChildOf(subject)) || LowerEnglish(subject) != "i")
    return;
  // The stem before a consonant ending takes 겠 (denied: 지 않겠), and the
  // whole is said as a regular verb in its dictionary form: 전화하겠다.
  bool denied = (w->features & kNegationBit) != 0;
  if (!Reword(w, korean_forms::kForm1, denied ? "지 않겠" : "겠", kRegularVerbType))
    return;
  DropModal(v);
  w->variant = kModalKeepingDictionaryForm;
  w->features &= ~kNegationBit;
  // Said by the ending, "will" gives the verb no attachment to stand apart
  // (보내겠습니다).
  Node(v).movedFrom = kNoNode;
}

// The stem of the passive of predicate |w| in |stem|, of ending type
// |*type|: the verb of its own that its entry names (읽다: 읽히), the 되다
// verb of a 하다 verb or of a causative 시키다 verb (삭제하다, 손상시키다:
// 삭제되, 손상되), else the productive -어지 (만들어지).  False when the
// text does not fit or conjugate.
bool PassiveStem(const TreeWord& w, char* stem, size_t capacity, int* type) {
  if (w.text == nullptr || std::strlen(w.text) + 1 > capacity) return false;
  std::strcpy(stem, w.text);
  *type = w.conjClass;
  if (w.entry != nullptr && w.texts != nullptr && NamesOwnVerb(*w.entry) &&
      std::strcmp(w.text, w.texts + w.entry->translation) == 0)
    return LexicalPassiveStem(stem, capacity, w.texts + w.entry->translation2,
                              w.entry->passive_class, false, type);
  static const std::string kHa = text_encoding::Cp949("하");
  static const std::string kSikhi = text_encoding::Cp949("시키");
  static const std::string kDoe = text_encoding::Cp949("되");
  static const std::string kJi = text_encoding::Cp949("지");
  // A participle read in an intransitive sense (닫히다 of "closed") and a
  // text that is passive in its own form (깨지다, 되다) are said as they
  // stand.
  // A 하다 verb's noun may end in either syllable (유지하다: 유지되다).
  bool hada = *type == ConjClassIndex("H");
  if ((w.tag[0] == 'p' && w.tag[1] == 'i') ||
      (!hada && (korean_text::EndsWith(stem, kJi) || korean_text::EndsWith(stem, kDoe))))
    return true;
  size_t length = std::strlen(stem);
  size_t cut = 0;
  if (hada && korean_text::EndsWith(stem, kHa)) cut = kHa.size();
  if (korean_text::EndsWith(stem, kSikhi)) cut = kSikhi.size();
  if (hada || cut != 0) {
    if (length - cut + kDoe.size() + 1 > capacity) return false;
    std::strcpy(stem + length - cut, kDoe.c_str());
    *type = kRegularVerbType;
    return true;
  }
  if (InflectKorean(*type, korean_forms::kFormY, stem, capacity, nullptr, 0) != 0 ||
      std::strlen(stem) + kJi.size() + 1 > capacity)
    return false;
  std::strcat(stem, kJi.c_str());
  *type = kRegularVerbType;
  return true;
}

// Says the past of |w| under a guess: |done| after its past form, |undone|
// after its stem when it is denied, then the guessing word of class |conj|
// ("T" 있다, "E" 모르다); a passive says its passive stem.  False, with |w|
// as it was, when a form cannot be made.
bool RewordPastGuess(TreeWord* w, const char* done, const char* undone,
                     const char* conj) {
  int type = ConjClassIndex(conj);
  if (type <= 0) return false;
  bool passive = (w->features & kPassiveBit) != 0;
  char passive_stem[kIntentionSize];
  int passive_type = 0;
  if (passive && !PassiveStem(*w, passive_stem, sizeof passive_stem, &passive_type))
    return false;
  const char* stem = passive ? passive_stem : nullptr;
  bool denied = (w->features & kNegationBit) != 0;
  return denied ? Reword(w, korean_forms::kForm1, undone, static_cast<uint8_t>(type),
                         stem, passive_type)
                : Reword(w, korean_forms::kFormD, done, static_cast<uint8_t>(type), stem,
                         passive_type);
}

// "must have V-ed" is what is taken for certain about the past: the past
// said as what will have been, 잊었을 것이다 (denied, 보지 않았을 것이다); the
// obligation in the past (잊었어야 한다) is "should have".  A passive says
// its passive so (삭제되었음에 틀림없다, 읽혔음에 틀림없다).
void SayMustHaveDone(int16_t v) {
  constexpr uint32_t kObligationBit = 0x20;
  TreeWord* w = WordRecord(v);
  if (w == nullptr || (w->features & kObligationBit) == 0 ||
      (w->features & kPastBits) == 0 ||
      (w->features & (kModalBit | kImperativeBit)) != 0 ||
      LowerEnglish(Node(v).movedFrom) != "must")
    return;
  if (!RewordPastGuess(w, "음에 틀림없", "지 않았음에 틀림없", "T")) return;
  w->features &= ~(kObligationBit | kPastBits | kNegationBit | kPassiveBit);
  Node(v).movedFrom = kNoNode;
}

// "may have V-ed" and "might have V-ed" guess at what happened: the past of
// the verb under the guess, 떠났을 수도 있다, 보았을지도 모른다 (denied,
// 떠나지 않았을 수도 있다), never the past of the guess itself (떠날 수
// 있었다: "was able to leave").  A passive says its passive so (삭제되었을
// 수도 있다).
void SayMayHaveDone(int16_t v) {
  TreeWord* w = WordRecord(v);
  if (w == nullptr || (w->features & kModalBit) == 0 || (w->features & kPastBits) == 0 ||
      (w->features & kImperativeBit) != 0)
    return;
  std::string aux = LowerEnglish(Node(v).movedFrom);
  const char* done = nullptr;
  const char* undone = nullptr;
  const char* conj = nullptr;
  if (aux == "may") {
    done = "을 수도 있";
    undone = "지 않았을 수도 있";
    conj = "T";  // 있다
  } else if (aux == "might") {
    done = "을지도 모르";
    undone = "지 않았을지도 모르";
    conj = "E";  // 모르다
  } else {
    return;
  }
  if (!RewordPastGuess(w, done, undone, conj)) return;
  w->features &= ~(kModalBit | kPastBits | kNegationBit | kPassiveBit);
  w->variant = 0;
  Node(v).movedFrom = kNoNode;
}

// "Can you V?" and "Will you V?" ask the hearer to do it for the speaker:
// the verb takes 주다 (말해 줄 수 있는가, 문을 열어 주겠는가), and "will"
// asks for the hearer's intention (-겠).  A verb that says giving already
// (보여 주다, 사 주다) stays as it is.
void AskForAFavour(int16_t v, int32_t mode) {
  if ((mode & kModePolite) != 0 || !IsRequest(v)) return;
  TreeWord* w = WordRecord(v);
  int16_t subject = FindChild(v, 'S');
  if (w == nullptr || w->text == nullptr || !IsNode(subject) ||
      IsNode(FirstChildOf(subject)) || LowerEnglish(subject) != "you" ||
      (w->features & kModalBit) == 0 ||
      (w->features & (kPassiveBit | kPastBits | kNegationBit)) != 0 ||
      !IsActionType(w->conjClass))
    return;
  std::string korean = KoreanOf(v);
  if (korean.size() >= 3 && korean.compare(korean.size() - 3, 3, "주") == 0) return;
  // "Can you swim?" asks what the hearer can do; with an object the hearer
  // is asked to do something with it ("Can you open the door?").
  if (LowerEnglish(Node(v).movedFrom) == "can" && FindChild(v, 'O') == kNoNode) return;
  bool will = w->variant == kModalWill;
  if (!Reword(w, korean_forms::kFormY, will ? " 주겠" : " 주", kRegularVerbType)) return;
  if (will) {
    DropModal(v);
    w->variant = kModalKeepingDictionaryForm;
  }
  // The hearer asked is not named; the auxiliary, said by the ending, gives
  // the verb no attachment to stand apart (열어 주겠는가).
  Node(subject).cat = kSilentCat;
  Node(v).movedFrom = kNoNode;
}

// A linking verb of change (become, get, grow: 되다) before an adjective
// says the change into that state, A-아지다: 어두워졌다, 더 나빠졌다, 늙어졌다;
// an adjective said as a verb already (화가 나다) stays as it is.
void SayChangeOfState(int16_t v) {
  if (!HasNodeBits(v, 0x200) || KoreanOf(v) != "되") return;
  int16_t c = FindChild(v, 'C');
  TreeWord* w = WordRecord(c);
  if (w == nullptr || w->tag[0] != 'a' || !IsStateType(w->conjClass) ||
      GroupOf(c) != kNoNode || NamesItsSubject(c))
    return;
  Reword(w, korean_forms::kFormY, "지", kRegularVerbType);
}

// An object read as one noun phrase whose noun modifier is what the verb
// acts on and whose head is what that is made into ("name the dog Nabi",
// "paint the fence blue"): the modifier, with the determiners, becomes the
// object before the head, each with its particle (UTF-8).  False when the
// object has no such modifier.
bool SplitObject(int16_t v, const char* object_particle, const char* head_particle) {
  int16_t object = FindChild(v, 'O');
  int16_t named = FindChild(object, 'N');
  if (!IsNode(named) || IsNode(FindChild(v, 'C'))) return false;
  DetachNode(named);
  AttachNode(named, v, PrevSibling(object));
  Node(named).cat = 'O';
  Node(named).particle = AddParticleText(text_encoding::Cp949(object_particle).c_str());
  for (int16_t c = FirstChildOf(object); IsNode(c);) {
    int16_t next = NextOf(c);
    if (CatOf(c) == 'T') {
      DetachNode(c);
      AttachNode(c, named, kNoNode);
    }
    c = next;
  }
  Node(object).cat = 'C';
  Node(object).particle = AddParticleText(text_encoding::Cp949(head_particle).c_str());
  return true;
}

// "paint X green": the colour is what it is painted with, 초록색으로 칠하다,
// where the adjective after the object said 초록색이어 or 하얘.  A colour's
// word is its adnominal with 색 (하얀색) or the noun of 초록색의, 갈색인.
bool StartsWithAny(const std::string& text, std::initializer_list<const char*> heads) {
  for (const char* head : heads)
    if (text.rfind(head, 0) == 0) return true;
  return false;
}

void SayResultColour(int16_t v) {
  if (!StartsWithAny(LowerEnglish(v), {"paint", "dye", "color", "colour"})) return;
  // The colour read as the head of the object ("the fence blue"): 울타리를
  // 파란색으로.
  std::string head = KoreanOf(FindChild(v, 'O'));
  static const std::string kColourNoun = "색";
  if (head.size() > kColourNoun.size() &&
      head.compare(head.size() - kColourNoun.size(), kColourNoun.size(), kColourNoun) ==
          0 &&
      SplitObject(v, "을", "으로"))
    return;
  int16_t c = FindChild(v, 'C');
  TreeWord* w = WordRecord(c);
  if (w == nullptr || w->tag[0] != 'a' || FindChild(v, 'O') == kNoNode ||
      IsNode(FirstChildOf(c)))
    return;
  std::string colour = KoreanOf(c);
  for (const char* tail : {"의", "인"}) {
    std::string t(tail);
    if (colour.size() > t.size() &&
        colour.compare(colour.size() - t.size(), t.size(), t) == 0)
      colour.resize(colour.size() - t.size());
  }
  static const std::string kColour = "색";
  if (colour.size() < kColour.size() ||
      colour.compare(colour.size() - kColour.size(), kColour.size(), kColour) != 0)
    colour += kColour;
  int16_t text = AddNodeText(text_encoding::Cp949(colour).c_str());
  if (text < 0) return;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = 0;
  Node(c).particle = AddParticleText(text_encoding::Cp949("으로").c_str());
  // What is painted comes first: 문을 초록색으로 칠했다.
  DetachNode(c);
  AttachNode(c, v, FindChild(v, 'O'));
}

// "name X Y", read as one object whose noun X stands before the name Y:
// X의 이름을 Y라고 짓다 (딸의 이름을 미나라고 지었다), where it said the
// name as the object (딸 미나를 지명했다).
void SayNameGiven(int16_t v) {
  if (LowerEnglish(v).rfind("name", 0) != 0) return;
  TreeWord* w = WordRecord(v);
  int16_t object = FindChild(v, 'O');
  int type = ConjClassIndex("S");
  int16_t text = AddNodeText(text_encoding::Cp949("짓").c_str());
  if (w == nullptr || !IsNode(FindChild(object, 'N')) || !NodeTagIs(object, "nam") ||
      type <= 0 || text < 0 || !SplitObject(v, "의 이름을", "라고"))
    return;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = static_cast<uint8_t>(type);
}

// "X takes longer (to V)": more time is what it takes, 더 오래 걸리다, where
// "longer" read as the complement of "take" said 더 길다 (the comparative
// says 더).  The infinitive
// is then what the time is taken for (LinkPurpose: 복사하는 데).
void SayLongerTime(int16_t v) {
  std::string verb = LowerEnglish(v);
  if (verb != "take" && verb != "takes" && verb != "took" && verb != "taken" &&
      verb != "taking")
    return;
  int16_t c = FindChild(v, 'C');
  TreeWord* w = WordRecord(v);
  TreeWord* longer = WordRecord(c);
  if (w == nullptr || longer == nullptr || LowerEnglish(c) != "longer" ||
      IsNode(FirstChildOf(c)))
    return;
  int16_t taken = AddNodeText(text_encoding::Cp949("걸리").c_str());
  int16_t more = AddNodeText(text_encoding::Cp949("오래").c_str());
  if (taken < 0 || more < 0) return;
  w->text = const_cast<char*>(NodeText(taken));
  w->conjClass = kRegularVerbType;
  longer->text = const_cast<char*>(NodeText(more));
  longer->conjClass = 0;
  Node(c).cat = 'D';
  Node(v).features &= ~0x200u;
}

bool PutInfinitiveInPattern(TreeWord* adjective, int16_t p);
bool SayPossibleAsCan(int16_t v, TreeWord* adjective, int16_t p);

// "make it easier to V", "make it more difficult to V": the comparison
// stands between the doing and the adjective, V-기 더 A (선택하기 더 쉽게,
// 보기 더 어렵게), not before the doing's object (더 가장자리를 보기) nor
// over the doing as a thing (선택하는 것을 더 쉽게).  |more| is the
// adverb "more" of the adjective, or none for a comparative of its own.
// False, with the adjective as it was, when neither is there or the
// pattern does not take the infinitive.
bool SayMoreInPattern(TreeWord* adjective, int16_t p, int16_t more) {
  if (adjective == nullptr || adjective->text == nullptr ||
      (!IsNode(more) && !TagIs(adjective->tag, "adk")))
    return false;
  static const std::string ha_gi = text_encoding::Cp949("하기 ");
  static const std::string more_text = text_encoding::Cp949("더 ");
  std::string text = adjective->text;
  size_t at = text.find(ha_gi);
  // A pattern of its own other than 하기 (할 것 같다: more likely to V)
  // keeps "more" where it stands.
  if (at == std::string::npos && !TagIs(adjective->tag, "adk")) return false;
  if (at == std::string::npos) {
    text = ha_gi + more_text + text;
  } else {
    text.insert(at + ha_gi.size(), more_text);
  }
  int16_t offset = AddNodeText(text.c_str());
  if (offset < 0) return false;
  const char* was_text = adjective->text;
  const uint8_t was_slot = adjective->slotClass;
  adjective->text = const_cast<char*>(NodeText(offset));
  adjective->slotClass = 0;
  if (!PutInfinitiveInPattern(adjective, p)) {
    adjective->text = const_cast<char*>(was_text);
    adjective->slotClass = was_slot;
    return false;
  }
  if (IsNode(more)) Node(more).cat = kSilentCat;
  return true;
}

// "make X ADJ": what X is made to be is said adverbially, -게, and the
// making is 하다 (그녀를 행복하게 했다, 프로그램을 느리게 한다), where the
// adjective took the form of a feeling (행복해 하게 했다).  An adjective with
// its infinitive takes the infinitive into its pattern (make the tool easy
// to use: 도구를 사용하기 쉽게 하다), and the "it" that stands for the
// infinitive is not said (make it easy to change the colors: 색을 바꾸기
// 쉽게 하다).
void LinkMadeState(int16_t v) {
  std::string english = LowerEnglish(v);
  if (english != "make" && english != "makes" && english != "made" && english != "making")
    return;
  TreeWord* w = WordRecord(v);
  int16_t object = FindChild(v, 'O');
  int16_t state = FindChild(v, 'C');
  TreeWord* adjective = WordRecord(state);
  if (w == nullptr || w->text == nullptr || !IsNode(object) || adjective == nullptr ||
      !IsStateType(adjective->conjClass))
    return;
  int16_t infinitive = FindChild(state, '6');
  if (IsNode(FirstChildOf(state))) {
    // "more" before the adjective is the only other child it may have.
    int16_t more = FindChild(state, 'D');
    if (IsNode(more) && (LowerEnglish(more) != "more" || IsNode(FirstChildOf(more))))
      return;
    for (int16_t c = FirstChildOf(state); IsNode(c); c = NextOf(c))
      if (c != infinitive && c != more) return;
    if (!IsNode(infinitive)) return;
    bool it = IsIt(object) && !IsNode(FirstChildOf(object));
    int16_t p = InfinitivePredicate(infinitive);
    // "makes it possible to V" lets it be done (저장할 수 있게 하다), as "it is
    // possible to V" says what can be done.
    const bool can =
        !IsNode(more) && it && p != state && SayPossibleAsCan(state, adjective, p);
    if (can || SayMoreInPattern(adjective, p, more)) {
      // The doing is in the pattern: 저장할 수 있게, 보기 더 어렵게.
    } else if (!PutInfinitiveInPattern(adjective, p)) {
      if (IsNode(more)) return;
      // An adjective without the pattern makes the doing so, the "it" that
      // stands for it said as the doing: 파일을 저장하는 것을 가능하게 하다.
      if (!it || LastPredicateWord(p) == nullptr) return;
      SetEnding(p, 'T', Texts().request);
      DropTense(p);
    }
    if (it) Node(object).cat = kSilentCat;
    if (can) {
      // 저장할 수 있 takes its -게 on the stem, as the plain text it now is.
      int16_t text = AddNodeText((adjective->text + text_encoding::Cp949("게")).c_str());
      if (text < 0) return;
      adjective->text = const_cast<char*>(NodeText(text));
      adjective->conjClass = 0;
    }
  }
  static const std::string causing = text_encoding::Cp949("하게 ");
  if (causing == w->text) w->text = const_cast<char*>("");
  // The -게 is the whole of it: the particle the verb's frame gives the
  // complement (게) is not said again.
  SetEnding(state, adjective->conjClass == 0 ? 0 : 'F', "!");
}

constexpr uint32_t kProgressiveBit = 0x2000;

// The auxiliary merged into verb node |v| whose English is one of |words|,
// or kNoNode.
int16_t MergedAuxiliary(int16_t v, std::initializer_list<const char*> words) {
  for (int16_t x = 0; x < Tree().nodeCount; ++x) {
    if (CatOf(x) != 'X' || Node(x).parent != v) continue;
    std::string english = LowerEnglish(x);
    for (const char* word : words) {
      if (english == word) return x;
    }
  }
  return kNoNode;
}

// Whether |n| says a long time up to now: "for ten years", "for a long
// time"; or, of what has been going on (|progressive|), "since 2010",
// "since he was young" (what has changed since then is said in the past:
// 2010년 이후 두 배가 되었다).
bool SaysHowLong(int16_t n, bool progressive) {
  if (CatOf(n) == '7') return progressive && LowerEnglish(n) == "since";
  int16_t from = Node(n).raisedFrom;
  if (!IsNode(from)) return false;
  std::string preposition = LowerEnglish(from);
  if (preposition == "since") return progressive;
  if (preposition != "for") return false;
  std::string span = LowerEnglish(n);
  // A span of hours is waited through, not lived up to now: 2시간 동안
  // 기다렸다.
  for (const char* unit : {"year", "month", "week", "decade", "long time", "ages"}) {
    if (span.find(unit) != std::string::npos) return true;
  }
  return false;
}

// A passive of a change that leaves a lasting state, said of the thing in
// the present with no doer, is that state: 네트워크에 연결되어 있다, 설명서에
// 설명되어 있다, C로 작성되어 있다, 아래에 나열되어 있다.  What is done each
// time (파일은 압축된다) stays the passive.
// Which verbs do is their entries' mark (flag letter K).
bool LeavesAState(int16_t v) {
  std::string english = LowerEnglish(v);
  const TreeWord* w = WordRecord(v);
  if (w != nullptr && w->entry != nullptr &&
      (static_cast<uint32_t>(w->entry->attr1) & kDictMarkLastingState) != 0)
    return true;
  bool in = false;
  bool here = false;
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    int16_t from = Node(c).raisedFrom;
    if (IsNode(from) && LowerEnglish(from) == "in") in = true;
    std::string adverb = CatOf(c) == 'D' ? LowerEnglish(c) : "";
    if (adverb == "below" || adverb == "above") here = true;
  }
  return (english == "written" && in) || (english == "listed" && here);
}

void LinkResultingState(int16_t v) {
  TreeWord* w = WordRecord(v);
  // The change may be the entry's own verb in 되다 (connected: 연결되다).
  std::string korean = KoreanOf(v);
  bool own = w != nullptr && w->text != nullptr && w->conjClass == kRegularVerbType &&
             korean.size() > 3 && korean.compare(korean.size() - 3, 3, "되") == 0;
  if (w == nullptr || ((w->features & kPassiveBit) == 0 && !own) ||
      (w->features & (kPastBits | kModalBit | kProgressiveBit | kImperativeBit)) != 0 ||
      !IsNode(MergedAuxiliary(v, {"is", "are", "'s", "'re"})) || !LeavesAState(v))
    return;
  // At the time of the change it is the change: 장치가 연결되면.
  if (CatOf(ParentOf(v)) == '7') {
    std::string conjunction = LowerEnglish(ParentOf(v));
    for (const char* time :
         {"when", "whenever", "once", "after", "before", "until", "as soon as"})
      if (conjunction == time) return;
  }
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    int16_t from = Node(c).raisedFrom;
    if (IsNode(from) && LowerEnglish(from) == "by" && !IsOneOf(CatOf(c), "D")) {
      // A doer makes it what is done: 케이블로 연결된다 keeps "by cable" as a
      // means, which says no doer.
      if (NodeTagIs(c, "prn") || NodeTagIs(c, "nam")) return;
    }
  }
  if (!own) {
    w->variant = kResultingState;
    return;
  }
  int type = ConjClassIndex("T");
  if (type <= 0 || !Reword(w, korean_forms::kFormY, " 있", static_cast<uint8_t>(type)))
    return;
  w->features &= ~kPassiveBit;
}

// Knowing in the past is a state that held, 알고 있었다; 알았다 says that one
// came to know.  Denied, it is 몰랐다 (LinkOwnNegative).
void LinkKnewState(int16_t v) {
  TreeWord* w = WordRecord(v);
  std::string english = LowerEnglish(v);
  if (w == nullptr || (english != "knew" && english != "know") || KoreanOf(v) != "알" ||
      (w->features & kPastBits) == 0 ||
      (w->features & (kNegationBit | kModalBit | kPassiveBit)) != 0)
    return;
  w->features |= kProgressiveBit;
}

// The present perfect of what has gone on for a time, or since a time, is
// what has been done up to now, V-아 왔다 (십 년 동안 여기에서 살아 왔다);
// "just" beside the perfect is 방금 (방금 먹었다).
void LinkPerfect(int16_t v) {
  TreeWord* w = WordRecord(v);
  if (w == nullptr || w->text == nullptr || (w->features & kPastBits) == 0 ||
      !IsNode(MergedAuxiliary(v, {"have", "has", "'ve"})))
    return;
  bool how_long = false;
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'D' && LowerEnglish(c) == "just") {
      int16_t text = AddNodeText(text_encoding::Cp949("방금").c_str());
      TreeWord* just = WordRecord(c);
      if (just != nullptr && text >= 0) just->text = const_cast<char*>(NodeText(text));
    }
    if (SaysHowLong(c, (w->features & kProgressiveBit) != 0)) how_long = true;
  }
  if (!how_long || !IsActionType(w->conjClass) ||
      (w->features & (kPassiveBit | kNegationBit | kModalBit)) != 0)
    return;
  if (!Reword(w, korean_forms::kFormY, " 오", kRegularVerbType)) return;
  w->features &= ~kProgressiveBit;
}

// A past participle before or after its noun says what was done to the
// noun before it is named: the past adnominal of the passive (백업에 사용된
// 옵션, 정렬된 파일, 주어진 설정).  A participle of a lasting state is said
// in the present (선호되는 방법, 지원되는 형식).
constexpr uint32_t kPerfectPastBit = 0x100000;

// Whether an auxiliary was merged into verb node |v| ("is used", "was
// written"); it keeps its parent link to the verb.
bool HasMergedAuxiliary(int16_t v) {
  for (int16_t x = 0; x < Tree().nodeCount; ++x) {
    if (CatOf(x) == 'X' && Node(x).parent == v) return true;
  }
  return false;
}

void SayParticipleDone(int16_t n) {
  TreeWord* w = WordRecord(n);
  // Before its noun the participle hangs on the noun; after it, reduced from
  // a relative clause, it is the clause's verb with no auxiliary of its own.
  // Of participles joined after it, the last is the form the noun takes
  // (만들어지고 복사된 파일); the others end in their connectives.
  uint8_t parent = CatOf(ParentOf(n));
  int16_t holder = ParentOf(ParentOf(n));
  bool joined = parent == '$' && CatOf(n) == 'V' && CatOf(holder) == 'V' &&
                (IsNounCat(CatOf(ParentOf(holder))) || CatOf(ParentOf(holder)) == '8') &&
                !HasMergedAuxiliary(holder) && !IsNode(FindSibling(NextOf(n), 'V'));
  bool reduced = (parent == '8' || joined) && CatOf(n) == 'V' &&
                 FindChild(n, 'S') == kNoNode && !HasMergedAuxiliary(n);
  if (w == nullptr || (!IsNounCat(parent) && !reduced) ||
      (w->features & kPassiveBit) == 0 ||
      (w->features & ~(kPassiveBit | kPastBits)) != 0 || w->tag[0] != 'p' ||
      w->tag[1] != 't')
    return;
  static constexpr const char* kLasting[] = {
      "preferred", "recommended", "supported", "required",  "desired", "needed",
      "wanted",    "intended",    "expected",  "permitted", "allowed"};
  std::string english = LowerEnglish(n);
  for (const char* lasting : kLasting) {
    if (english == lasting) {
      w->features &= ~kPastBits;
      return;
    }
  }
  if (CatOf(n) == 'V' || (w->features & kPastBits) != 0)
    w->features = (w->features & ~kPastBits) | kPerfectPastBit;
}

// An adjective that heads a noun phrase ("a diagnostic", "many of them")
// stands where a noun is needed and takes its particle as one: an adjective
// in 의 is said as its noun (진단을), any other as its adnominal form and
// 것 (많은 것은), where the predicate form came before the particle
// (진단이다를, 많은은).
void NameAdjectiveHead(int16_t n) {
  TreeWord* w = WordRecord(n);
  if (w == nullptr || w->text == nullptr || !IsNounCat(CatOf(n)) || w->conjClass == 0 ||
      !TagIs(w->tag, "adj"))
    return;
  bool noun = false;
  for (uint8_t type : kCopulaTypes) noun = noun || w->conjClass == type;
  if (noun) {
    w->conjClass = 0;
  } else {
    Reword(w, korean_forms::kFormT, " 것", 0);
  }
}

// The hearer in the plain register is 너, as its endings are (the
// dictionary's 당신 goes with polite ones): 너는, 너의 가방, 너에게, and as a
// subject 네가.
void NameHearerPlainly(int16_t n) {
  TreeWord* w = WordRecord(n);
  if (w == nullptr || w->text == nullptr) return;
  std::string english = LowerEnglish(n);
  if (english != "you" && english != "your" && english != "yours" &&
      english != "yourself")
    return;
  static const std::string polite = text_encoding::Cp949("당신");
  if (std::strncmp(w->text, polite.c_str(), polite.size()) != 0) return;
  std::string rest = w->text + polite.size();
  std::string plain = text_encoding::Cp949("너") + rest;
  if (rest.empty() && Node(n).particle >= 0 &&
      Texts().subject == ParticleText(Node(n).particle))
    plain = text_encoding::Cp949("네");
  int16_t text = AddNodeText(plain.c_str());
  if (text >= 0) w->text = const_cast<char*>(NodeText(text));
}

// "used to V" says what was done as a habit, V-곤 했다 (테니스를 치곤
// 했다); "be going to V" what is about to happen, V-ㄹ 것이다 (차를 살
// 것이다).  The infinitive's verb takes the place of "used" or "going",
// which are not spoken, with their tense.
constexpr uint8_t kModalHabit = 9;

void TakeInfinitiveVerb(int16_t v, uint8_t modal) {
  int16_t p = FindChild(FindChild(v, '5'), 'V');
  TreeWord* main = WordRecord(v);
  TreeWord* taken = WordRecord(p);
  if (!IsNode(p) || FindChild(p, 'S') != kNoNode || main == nullptr || taken == nullptr ||
      taken->conjClass == 0 || (main->features & kPassiveBit) != 0)
    return;
  uint32_t kept = main->features & (kPastBits | kNegationBit | kPoliteBit);
  int16_t former = Node(v).word;
  Node(v).word = Node(p).word;
  Node(p).word = former;
  Node(p).cat = kSilentCat;
  Node(p).caseLetter = ' ';
  Node(p).particle = AddParticleText("");
  taken->features = (taken->features & ~kPastBits) | kept | kModalBit;
  taken->variant = modal;
  // The verb's objects were particled inside the clause; they are the
  // verb's own now.
  for (int16_t c = FirstChildOf(p); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'O') Node(c).particle = AddParticleText(Texts().object.c_str());
  }
}

void LinkUsedOrGoingTo(int16_t v) {
  std::string english = LowerEnglish(v);
  if (english == "used" && IsPast(v)) {
    TakeInfinitiveVerb(v, kModalHabit);
  } else if (english == "going" && (LastPredicateWord(v)->features & 0x2000) != 0) {
    TakeInfinitiveVerb(v, kModalWill);
  }
}

// "be able to V", "easy to use": the adjective's infinitive is no thing it
// is said of (바꾸는 것 할 수 있다, 사용에 쉽다) but the verb of the
// adjective's pattern: 설정을 바꿀 수 있다, 사용하기 쉽다, 실패할 것 같다.
// The sense of an adjective that takes an infinitive (its entry's frame
// [CV], code adt; 하다 readings of able and likely as well) holds the verb's
// place as a form of 하다: 할 (the prospective adnominal: 할 수 있는, 할
// 준비가 되어 있는, 반드시 할 것인) or 하기 (the noun form: 하기 쉬운, 하기
// 어려운).
struct VerbPlace {
  size_t at;      // byte offset of 하 in the text
  size_t length;  // bytes of the placeholder that the verb's form replaces
  int form;       // the form the verb takes there
};

// The place of the verb in |text| (CP949), at its start or after a blank.
bool FindVerbPlace(const char* text, VerbPlace* place) {
  static const std::string hal = text_encoding::Cp949("할 ");
  static const std::string ha_gi = text_encoding::Cp949("하기 ");
  static const size_t ha = text_encoding::Cp949("하").size();
  for (size_t at = 0; text[at] != '\0';) {
    if (at == 0 || text[at - 1] == ' ') {
      if (std::strncmp(text + at, hal.c_str(), hal.size()) == 0) {
        *place = {at, hal.size() - 1, korean_forms::kFormM};
        return true;
      }
      // 하기: the stem 하 gives way to the verb's stem, 기 stays.
      if (std::strncmp(text + at, ha_gi.c_str(), ha_gi.size()) == 0) {
        *place = {at, ha, korean_forms::kForm1};
        return true;
      }
    }
    at += static_cast<unsigned char>(text[at]) >= 0x80 && text[at + 1] != '\0' ? 2 : 1;
  }
  return false;
}

// Whether |tag| names the sense of an adjective that takes an infinitive.
bool TakesInfinitive(const char* tag) { return TagIs(tag, "adt"); }

// "It is easy to use the tool": the infinitive is the subject, said as a
// thing (도구를 사용하는 것은 쉽다); a sense in 하기 says the adjective
// alone.
void SayAdjectiveAlone(TreeWord* adjective) {
  VerbPlace place;
  if (adjective == nullptr || adjective->text == nullptr ||
      !TakesInfinitive(adjective->tag) || !FindVerbPlace(adjective->text, &place) ||
      place.form != korean_forms::kForm1)
    return;
  static const size_t ha_gi = text_encoding::Cp949("하기 ").size();
  std::string text =
      std::string(adjective->text, place.at) + (adjective->text + place.at + ha_gi);
  int16_t offset = AddNodeText(text.c_str());
  if (offset >= 0) adjective->text = const_cast<char*>(NodeText(offset));
}

// Says adjective word |adjective| as verb |verb| in |form| between |before|
// and |after| (CP949), of conjugation class |conj|.
bool SayVerbInPattern(TreeWord* adjective, const TreeWord* verb, int form,
                      const std::string& before, const std::string& after, int conj) {
  char stem[kIntentionSize];
  int type = verb->conjClass;
  if (verb->text == nullptr || conj <= 0 || std::strlen(verb->text) + 1 > sizeof stem)
    return false;
  std::strcpy(stem, verb->text);
  // A passive infinitive says its passive: 삭제될 것 같다.
  if ((verb->features & kPassiveBit) != 0 &&
      !PassiveStem(*verb, stem, sizeof stem, &type))
    return false;
  if (InflectKorean(type, form, stem, sizeof stem, nullptr, 0) != 0) return false;
  std::string text = before + stem + after;
  if (text.size() + 1 > kIntentionSize) return false;
  int16_t offset = AddNodeText(text.c_str());
  if (offset < 0) return false;
  adjective->text = const_cast<char*>(NodeText(offset));
  adjective->conjClass = static_cast<uint8_t>(conj);
  return true;
}

constexpr uint8_t kModalCan = 1;
constexpr uint8_t kModalMight = 15;

// The infinitive whose predicate is |p| said inside the pattern of
// |adjective|, whose reading holds a 하다 for it: 할 수 있다 -> 바꿀 수 있다,
// 하기 쉽다 -> 사용하기 쉽다.  False when the adjective has no such place.
bool PutInfinitiveInPattern(TreeWord* adjective, int16_t p) {
  TreeWord* verb = WordRecord(p);
  // Of predicates joined (열고 읽고 닫을 수 있다) the last takes the pattern;
  // the others end in their connectives.
  int16_t taken = p;
  for (int16_t m = FirstChildOf(GroupOf(p)); verb == nullptr && IsNode(m);
       m = NextOf(m)) {
    TreeWord* w = WordRecord(m);
    if (w != nullptr && w->conjClass != 0 && CatOf(m) == 'V' && !IsNode(NextOf(m))) {
      verb = w;
      taken = m;
    }
  }
  if (!IsNode(p) || adjective == nullptr || adjective->text == nullptr ||
      verb == nullptr || verb->conjClass == 0 || FindChild(p, 'S') != kNoNode ||
      (verb->features & (kPastBits | kNegationBit)) != 0 ||
      !(TagIs(adjective->tag, "adj") || TagIs(adjective->tag, "adk") ||
        TakesInfinitive(adjective->tag)))
    return false;
  // The reading's own 하다 becomes the verb: 할 수 있다 -> 바꿀 수 있다,
  // 하기 쉽다 -> 사용하기 쉽다.  A plain adjective (open to change) has no
  // place for it.
  VerbPlace place;
  if (!FindVerbPlace(adjective->text, &place)) return false;
  std::string before(adjective->text, place.at);
  std::string after(adjective->text + place.at + place.length);
  if (!SayVerbInPattern(adjective, verb, place.form, before, after, adjective->conjClass))
    return false;
  // "may be able to V" is what may be possible: 되찾을 수 있을지도 모른다,
  // not a second 수 있다.
  static const std::string can = text_encoding::Cp949("수 있");
  static const std::string can_adnominal = text_encoding::Cp949("수 있는");
  if ((adjective->features & kModalBit) != 0 && adjective->variant == kModalCan &&
      (korean_text::EndsWith(adjective->text, can) ||
       korean_text::EndsWith(adjective->text, can_adnominal)))
    adjective->variant = kModalMight;
  Node(taken).cat = kSilentCat;
  // The verb's objects were particled inside the infinitive; they are the
  // predicate's own now.
  for (int16_t n : {p, taken}) {
    for (int16_t o = FirstChildOf(n); IsNode(o); o = NextOf(o)) {
      if (CatOf(o) == 'O') Node(o).particle = AddParticleText(Texts().object.c_str());
    }
  }
  return true;
}

// "It is possible to V" says what can be done, V-ㄹ 수 있다 (붓의 크기를 바꿀
// 수 있습니다), not that doing it is possible (바꾸는 것은 가능합니다);
// "impossible" what cannot, V-ㄹ 수 없다.
bool SayPossibleAsCan(int16_t v, TreeWord* adjective, int16_t p) {
  const std::string english = LowerEnglish(v);
  const bool possible = english == "possible";
  if (adjective == nullptr || (!possible && english != "impossible")) return false;
  const int type = ConjClassIndex("T");
  int16_t text =
      AddNodeText(text_encoding::Cp949(possible ? "할 수 있" : "할 수 없").c_str());
  if (type <= 0 || text < 0) return false;
  const char* was_text = adjective->text;
  const uint8_t was_class = adjective->conjClass;
  adjective->text = const_cast<char*>(NodeText(text));
  adjective->conjClass = static_cast<uint8_t>(type);
  if (PutInfinitiveInPattern(adjective, p)) return true;
  adjective->text = const_cast<char*>(was_text);
  adjective->conjClass = was_class;
  return false;
}

void LinkAdjectiveInfinitive(int16_t v) {
  // The copula has taken the adjective's word by now.
  if (!HasNodeBits(v, 0x200)) return;
  int16_t p = InfinitivePredicate(FindChild(v, '6'));
  TreeWord* adjective = WordRecord(v);
  // "It is easy to V": the infinitive is the subject, said as a thing.
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == kSilentCat && LowerEnglish(c) == "it") {
      if (p != v && SayPossibleAsCan(v, adjective, p)) return;
      SayAdjectiveAlone(adjective);
      return;
    }
  }
  if (p == v) return;
  // "The file is easier (more difficult) to read": 읽기 더 쉽다.
  int16_t more = kNoNode;
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'D' && LowerEnglish(c) == "more" && !IsNode(FirstChildOf(c)))
      more = c;
  }
  if (SayMoreInPattern(adjective, p, more)) return;
  PutInfinitiveInPattern(adjective, p);
}

// "let us V" and "let's V": the suggestion V-자; "let" and "us" are not
// spoken.
void LinkLetUs(int16_t v, int32_t mode) {
  int16_t us = FindChild(v, 'O');
  int16_t p = InfinitivePredicate(FindChild(v, '6'));
  std::string object = LowerEnglish(us);
  if (LowerEnglish(v) != "let" || (object != "us" && object != "'s") || !IsNode(p) ||
      p == v)
    return;
  TreeWord* suggested = WordRecord(p);
  if (suggested == nullptr || suggested->conjClass == 0) return;
  int16_t let = Node(v).word;
  Node(v).word = Node(p).word;
  Node(p).word = let;
  Node(p).cat = kSilentCat;
  Node(us).cat = kSilentCat;
  // The suggested verb's objects were particled as the infinitive's; they
  // are the verb's own now.
  for (int16_t c = FirstChildOf(p); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'O') Node(c).particle = AddParticleText(Texts().object.c_str());
  }
  suggested->features = (suggested->features | kSuggestionBit) & ~kImperativeBit;
  // "let's not V": the suggestion not to, 가지 말자.
  for (int16_t c = FirstChildOf(p); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'X' && LowerEnglish(c) == "not") {
      suggested->features |= kNegationBit;
      Node(c).cat = kSilentCat;
    }
  }
  // The polite register suggests formally, as it states: 집에 갑시다, 먹지
  // 맙시다; the word is said as it is then.
  if ((mode & kModePolite) == 0 || suggested->text == nullptr) return;
  char text[kIntentionSize];
  if (std::strlen(suggested->text) + 1 > sizeof text) return;
  std::strcpy(text, suggested->text);
  bool denied = (suggested->features & kNegationBit) != 0;
  if (!FormalSuggestion(suggested->conjClass, text, sizeof text, denied)) return;
  int16_t offset = AddNodeText(text);
  if (offset < 0) return;
  suggested->text = const_cast<char*>(NodeText(offset));
  suggested->conjClass = 0;
  suggested->features &=
      ~(kSuggestionBit | kNegationBit | kPoliteBit | kFormalRequestBit);
}

// "have been to X": the experience of having gone there, X에 가 본 적이
// 있다 ("never": 없다; "ever" is not spoken).
void LinkBeenTo(int16_t v) {
  TreeWord* w = WordRecord(v);
  if (w == nullptr || LowerEnglish(v) != "been") return;
  int16_t place = kNoNode;
  int16_t never = kNoNode;
  int16_t ever = kNoNode;
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    std::string english = LowerEnglish(c);
    if (IsNode(Node(c).raisedFrom) && LowerEnglish(Node(c).raisedFrom) == "to") place = c;
    if (CatOf(c) == 'D' && english == "there") place = c;
    if (CatOf(c) == 'D' && english == "never") never = c;
    if (CatOf(c) == 'D' && english == "ever") ever = c;
  }
  if (!IsNode(place)) return;
  bool denied = IsNode(never) || IsNegated(v);
  int16_t text = AddNodeText(
      text_encoding::Cp949(denied ? "가 본 적이 없" : "가 본 적이 있").c_str());
  int type = ConjClassIndex("T");
  if (text < 0 || type <= 0) return;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = static_cast<uint8_t>(type);
  ForEachPredicateWord(v, [](TreeWord& p) { p.features &= ~kNegationBit; });
  // "had been to" keeps its past (가 본 적이 있었다).
  if (!HasNodeBits(v, 0x8000)) DropTense(v);
  if (IsNode(never)) Node(never).cat = kSilentCat;
  if (IsNode(ever)) Node(ever).cat = kSilentCat;
}

// "What time is it?": the time asked is the predicate and "it" is not
// spoken (지금 몇 시인가?), whichever of the two the parse took as subject.
void LinkTimeQuestion(int16_t v) {
  TreeWord* w = WordRecord(v);
  // Of another verb it asks when: 몇 시에 떠나는가.
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'O' && LowerEnglish(c) == "what time")
      Node(c).particle = AddParticleText(text_encoding::Cp949("에").c_str());
  }
  int16_t subject = FindChild(v, 'S');
  if (w == nullptr || !HasNodeBits(v, 0x200) || !IsNode(subject)) return;
  std::string who = LowerEnglish(subject);
  if (who == "it" && LowerEnglish(v) == "what time") {
    Node(subject).cat = kSilentCat;
    return;
  }
  int16_t complement = FindChild(v, 'C');
  const TreeWord* asked = WordRecord(subject);
  if (who != "what time" || asked == nullptr || asked->text == nullptr) return;
  if (IsNode(complement) ? LowerEnglish(complement) != "it" : LowerEnglish(v) != "it")
    return;
  w->text = asked->text;
  Node(subject).cat = kSilentCat;
  if (IsNode(complement)) Node(complement).cat = kSilentCat;
}

// "Thank you for ...": thanks given, not ordered.  For a deed the deed is
// the reason (도와줘서 고맙다); for a thing the thanks are for it (도움에
// 감사한다).  "you" is not spoken.
bool LinkThanks(int16_t v) {
  TreeWord* w = WordRecord(v);
  if (w == nullptr || LowerEnglish(v) != "thank") return false;
  int16_t you = kNoNode;
  int16_t reason = kNoNode;
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    bool raised = IsNode(Node(c).raisedFrom);
    if (CatOf(c) == 'O' && !raised && LowerEnglish(c) == "you" &&
        !IsNode(FirstChildOf(c)))
      you = c;
    if (IsOneOf(CatOf(c), "GO") && raised && LowerEnglish(Node(c).raisedFrom) == "for")
      reason = c;
  }
  if (!IsNode(you)) return false;
  if (!IsNode(reason)) return false;
  if (CatOf(reason) == 'G') {
    const TreeWord* deed = WordRecord(reason);
    int16_t text = AddNodeText(text_encoding::Cp949("고맙").c_str());
    int type = ConjClassIndex("b");
    if (deed == nullptr || deed->conjClass == 0 || text < 0 || type <= 0) return false;
    w->text = const_cast<char*>(NodeText(text));
    w->conjClass = static_cast<uint8_t>(type);
    SetEnding(reason, Ending{'Y', "!서"});
    DropModal(reason);
  } else {
    Node(reason).particle = AddParticleText(text_encoding::Cp949("!에").c_str());
  }
  Node(you).cat = kSilentCat;
  w->features &= ~(kImperativeBit | kFormalRequestBit);
  return true;
}

// "Be sure to V" asks the reader to do it without fail: the infinitive's
// verb is the order, with 반드시 before it (이미지를 반드시 저장하십시오,
// 반드시 저장하라), where the adjective's pattern stated it (저장할
// 것이다).  "Be sure that S" asks the reader to make sure of it (키를
// 누르고 있었는지 확인하십시오).
bool LinkBeSureOrAware(int16_t v) {
  TreeWord* sure = WordRecord(v);
  if (sure == nullptr || (sure->features & kImperativeBit) == 0) return false;
  int16_t p = InfinitivePredicate(FindChild(v, '6'));
  // "Be aware that S" and "be aware of X" ask the reader to heed it, as
  // "Note that S" does: 필터가 느리다는 점에 유의하십시오, 위험에
  // 유의하십시오 (were 느리다는 것이 알고 있습니다, 위험을 알고 있다).
  if (LowerEnglish(v) == "aware") {
    // What to heed stands after "of", lifted over its phrase by now.
    int16_t of = kNoNode;
    for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
      if (IsNode(Node(c).raisedFrom) && LowerEnglish(Node(c).raisedFrom) == "of") of = c;
    }
    bool clause = IsNode(p) && p != v && IsNode(FindChild(p, 'S'));
    if (!clause && !IsNode(of)) return false;
    int hada = ConjClassIndex("H");
    int16_t heed = AddNodeText(text_encoding::Cp949("유의").c_str());
    if (hada <= 0 || heed < 0) return false;
    sure->text = const_cast<char*>(NodeText(heed));
    sure->conjClass = static_cast<uint8_t>(hada);
    if (clause) {
      bool copula = EndsInCopula(p);
      SetEnding(p, copula ? '1' : 'G', copula ? Texts().point_copula : Texts().point);
    } else {
      Node(of).particle = AddParticleText(text_encoding::Cp949("!에").c_str());
    }
    return true;
  }
  if (LowerEnglish(v) != "sure" || !IsNode(p) || p == v) return false;
  // The clause's subject, or the hearer left unsaid in it by now.
  bool subject = IsNode(FindChild(p, 'S'));
  for (int16_t c = FirstChildOf(p); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == kSilentCat && LowerEnglish(c) == "you") subject = true;
  }
  if (subject) {
    int hada = ConjClassIndex("H");
    int16_t check = AddNodeText(text_encoding::Cp949("확인").c_str());
    if (hada <= 0 || check < 0) return false;
    sure->text = const_cast<char*>(NodeText(check));
    sure->conjClass = static_cast<uint8_t>(hada);
    SetAskingEnding(p, "지");
    return true;
  }
  TreeWord* verb = WordRecord(p);
  if (verb == nullptr || verb->text == nullptr || verb->conjClass == 0) return false;
  int16_t text =
      AddNodeText((text_encoding::Cp949("반드시 ") + std::string(verb->text)).c_str());
  if (text < 0) return false;
  verb->text = const_cast<char*>(NodeText(text));
  verb->features |= sure->features & (kImperativeBit | kPoliteBit | kFormalRequestBit);
  int16_t word = Node(v).word;
  Node(v).word = Node(p).word;
  Node(p).word = word;
  Node(p).cat = kSilentCat;
  // The verb's objects were particled as the infinitive's; they are the
  // order's own now.
  for (int16_t c = FirstChildOf(p); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'O') Node(c).particle = AddParticleText(Texts().object.c_str());
  }
  return true;
}

// "please" before an imperative asks in the register of the text: in the
// polite one formally, as the statements around it are (문을 닫아
// 주십시오, 열지 마십시오); in the plain written one with its own order, as
// its statements end in -다 (앉아라, 열지 마라), where 주세요 would leave the
// register.
void LinkPlease(int16_t v, int32_t mode) {
  TreeWord* w = LastPredicateWord(v);
  if (w == nullptr || (w->features & kImperativeBit) == 0) return;
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'D' && LowerEnglish(c) == "please") {
      Node(c).cat = kSilentCat;
      // The bits are mapped from node bits too, which say nothing here.
      if ((mode & kModePolite) != 0) {
        w->features |= kPoliteBit | kFormalRequestBit;
      } else {
        w->features &= ~(kPoliteBit | kFormalRequestBit);
      }
      return;
    }
  }
}

// "each time" or "every time" with the clause that says which: every time
// the clause holds, V-ㄹ 때마다 (클릭할 때마다 이미지가 바뀐다), as "whenever"
// says it; the noun and its determiner are said by the ending.
bool LinkEachTime(int16_t n) {
  int16_t noun = ParentOf(n);
  int16_t v = FindChild(n, 'V');
  int16_t each = FindChild(noun, 'T');
  TreeWord* time = WordRecord(noun);
  if (!IsNounCat(CatOf(noun)) || time == nullptr || !LowerEnglishIs(noun, "time") ||
      !IsNode(each) || !(LowerEnglishIs(each, "each") || LowerEnglishIs(each, "every")) ||
      LastPredicateWord(v) == nullptr)
    return false;
  int16_t text = AddNodeText("");
  if (text < 0) return false;
  SetEnding(v, 'M', text_encoding::Cp949("  때마다"));
  DropTense(v);
  time->text = const_cast<char*>(NodeText(text));
  Node(each).cat = kSilentCat;
  SilenceCommaAfter(noun);
  return true;
}

void LinkClause(int16_t n, int32_t mode) {
  uint8_t cat = CatOf(n);
  if (cat == '7') {
    LinkAdverbialClause(n);
    return;
  }
  if (cat == '8' && LinkEachTime(n)) return;
  if (cat == '$') {
    LinkPredicateGroup(n);
    return;
  }
  if (cat == '3') SayOpeningThenOfOrder(n);
  if (n == 0 && cat == 'z') {
    LinkClauseSequence(n);
    return;
  }
  if (cat == 'V' && CatOf(ParentOf(n)) == 'D' && FindChild(n, 'S') == kNoNode) {
    int16_t governor = ParentOf(ParentOf(n));
    if (CatOf(governor) == 'V' && WordOf(governor) >= 0) LinkPurpose(n, governor);
    return;
  }
  if (cat == '6') {
    LinkInfinitive(n);
    return;
  }
  // A relative clause set off by commas stands before its noun as any other
  // does (it has moved there by now), and Korean writes neither of the
  // commas left behind: 작년에 문을 연 병원은, not 작년에 연, 병원은.
  if (cat == '8' && IsOneOf(CatOf(ParentOf(n)), "NOSQ")) {
    for (int16_t c = FirstChildOf(ParentOf(n)); IsNode(c); c = NextOf(c))
      if (CatOf(c) == ',' && WordOf(c) >= 0) Node(c).cat = kSilentCat;
  }
  // A relative clause of a noun complement hangs on the copula that took the
  // noun's word; it describes the noun, so it stands before the noun and its
  // other modifiers: 이것은 내가 산 책이다, not 내가 산 이것은 책이다.
  int16_t parent = ParentOf(n);
  if (cat == '8' && CatOf(parent) == 'V' && HasNodeBits(parent, 0x200) &&
      WordOf(parent) >= 0) {
    // Two such clauses keep their order: each stands after the other's
    // place would move them past each other for ever.
    int16_t before_modifiers = kNoNode;
    for (int16_t c = FirstChildOf(parent); IsNode(c); c = NextOf(c)) {
      if (c != n && !IsOneOf(CatOf(c), "ATUY8")) before_modifiers = c;
    }
    if (before_modifiers != n) AttachNode(n, parent, before_modifiers);
    return;
  }
  if (cat == 'V' && CatOf(ParentOf(n)) == '5') {
    // A subject or object that denies the clause's verb does so in a
    // that-clause too: that no action is needed (어떤 행동도 필요하지 않다는
    // 것), not 행동 없음 필요하다.
    LinkNegativeNouns(n);
    AskWhatObject(n);
    if (LinkPrepositionClause(n)) return;
    int16_t governor = ParentOf(ParentOf(n));
    if (CatOf(governor) == 'V' && WordOf(governor) >= 0) LinkObjectClause(n, governor);
    return;
  }
  if (cat == 'V' && CatOf(ParentOf(n)) == '4') {
    LinkNegativeNouns(n);
    LinkSubjectClause(n);
    return;
  }
  if (cat == 'G') {
    LinkGerund(n);
    return;
  }
  if (cat == 'O' && RoleOf(n) == '5' && CatOf(parent) == 'V') {
    // The gerund that is the object of "allow": what a thing makes possible.
    if (WordRecord(n) != nullptr && SayDoingEnabled(n, parent)) return;
    LinkKeepGoing(n);
    return;
  }
  if (cat != 'V') return;
  AskWhatObject(n);
  AskWhichSubject(n);
  int16_t subject = FindChild(n, 'S');
  if (IsIt(subject) && IsWeatherPredicate(n)) Node(subject).cat = kSilentCat;
  LinkNegativeNouns(n);
  SayWhatIsWrong(n);
  LinkBeenTo(n);
  SayResultColour(n);
  SayNameGiven(n);
  LinkTimeQuestion(n);
  FrontPlaceOfExistence(n);
  FrontTimeOfNews(n);
  LinkNotEnough(n);
  MarkAnyUnderNegation(n);
  LinkOwnNegative(n);
  MarkFocusedNouns(n);
  LinkNeitherNor(n);
  AskForAFavour(n, mode);
  LinkMadeState(n);
  LinkPerfect(n);
  LinkKnewState(n);
  LinkResultingState(n);
  SayMustHaveDone(n);
  SayMayHaveDone(n);
  DropHearer(n, mode);
  SayWhatShallBe(n);
  SayIntention(n, mode);
  AnnounceWhatWillHappen(n, mode);
  if (WordRecord(n) != nullptr) LinkUsedOrGoingTo(n);
  if (CatOf(ParentOf(n)) == '3' && LinkBeSureOrAware(n)) return;
  LinkAdjectiveInfinitive(n);
  if (CatOf(ParentOf(n)) == '3') {
    if (LinkThanks(n)) return;
    LinkLetUs(n, mode);
    LinkPlease(n, mode);
  }
}

}  // namespace

void SayChangesOfState() {
  WalkChildrenFirst(0, [](int16_t n) {
    if (CatOf(n) != 'V') return;
    SayChangeOfState(n);
    SayLongerTime(n);
  });
}

namespace {

// A "no" that no clause denied: the noun phrase it stands before says the
// absence itself.  Under a predicate it says without what (이유 없이: for
// no reason), under a noun what lacks it (공백 없는 이름), and standing alone
// or in brackets that there is none (공백 없음).  No determiner "no" keeps its
// dictionary word, which says nothing without the clause it belongs to.
void SayLeftoverNo(int16_t no) {
  if (CatOf(no) != 'T' || LowerEnglish(no) != "no" || WordOf(no) < 0) return;
  if (KoreanOf(no) == WordTextUtf8OrEmpty(Texts().any.c_str()))
    return;  // 어떤 X도 ... 않다
  int16_t noun = ParentOf(no);
  Node(no).cat = kSilentCat;
  if (!IsNode(noun)) return;
  int16_t head = ParentOf(noun);
  bool raised = IsNode(Node(noun).raisedFrom);
  const char* said = "!  없음";
  if (raised && IsOneOf(RoleOf(head), "VGM") && WordOf(head) >= 0) {
    said = "!  없이";
  } else if (raised && IsNounCat(CatOf(head))) {
    said = "!  없는";
  }
  Node(noun).particle = AddParticleText(text_encoding::Cp949(said).c_str());
}

}  // namespace

void LinkClauses(int32_t mode) {
  WalkChildrenFirst(0, [mode](int16_t n) { LinkClause(n, mode); });
  WalkChildrenFirst(0, [](int16_t n) { SayLeftoverNo(n); });
  WalkChildrenFirst(0, [](int16_t n) { SayParticipleDone(n); });
  WalkChildrenFirst(0, [](int16_t n) { NameAdjectiveHead(n); });
  if ((mode & kModePolite) == 0)
    WalkChildrenFirst(0, [](int16_t n) { NameHearerPlainly(n); });
}

namespace {

// The predicate that a heading's verb phrase ends in: the verb under the root
// (a gerund or a bare verb phrase: "Installing ccache") or under an order
// that the root holds ("Open File"), without a subject of its own.
int16_t HeadingPredicate() {
  int16_t v = 0;
  if (CatOf(v) == '3') v = FindChild(v, 'V');
  if (!IsNode(v) || CatOf(v) != 'V') return kNoNode;
  if (WordOf(v) < 0 && !IsNode(GroupOf(v))) return kNoNode;
  if (IsNode(FindChild(v, 'S'))) return kNoNode;
  return v;
}

}  // namespace

void NameHeadingActions() {
  int16_t v = HeadingPredicate();
  if (!IsNode(v)) return;
  DropModal(v);
  // Neither an order (0x4) nor polite (0x10): the noun form has no register.
  ForEachPredicateWord(v, [](TreeWord& w) { w.features &= ~0x14u; });
  ClearNodeFeatures(v, 0x10);
  SetEnding(v, '1', text_encoding::Cp949("기"));
  Tree().namesAction = true;
}

// A description that opens with "whether" and says nothing else ("Whether
// the item is visible.", as the help of an option or a property says it)
// names what it asks: 항목이 보이는지 여부.  The parse reads such a line as a
// statement with "whether" before it, which said the statement (인지 항목이
// 보인다).
void NameWhetherDescriptions() {
  if (CatOf(0) != '1') return;
  int16_t whether = FirstChildOf(0);
  if (!IsNode(whether) || LowerEnglish(whether) != "whether") return;
  int16_t v = FindChild(0, 'V');
  int16_t subject = FindChild(v, 'S');
  if (!IsNode(v) || !IsNode(subject)) return;
  Node(whether).cat = kSilentCat;
  // Inside what is asked the subject is no topic: 사용자가, never 사용자는.
  Node(subject).particle = AddParticleText(Texts().subject.c_str());
  ForEachPredicateWord(v, [](TreeWord& w) { w.features &= ~0x14u; });
  ClearNodeFeatures(v, 0x10);
  SetEnding(v, 'T', text_encoding::Cp949("지 여부"));
  Tree().namesAction = true;
}
