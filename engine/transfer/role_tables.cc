// The role conversion and the case particles: two table-driven passes.
//
// The conversion gives every node its Korean role letters from its category
// (and, for some phrases, lifts a child over the phrase node).  The particle
// pass gives each node its case letter (the verb form of a predicate, the
// "no particle" mark of a noun) and its particle text from the roles of the
// node, its parent and its next sibling.

#include <algorithm>
#include <array>
#include <string>

#include "engine/transfer/noun_phrases.h"
#include "engine/transfer/transfer.h"
#include "engine/transfer/transfer_steps.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "engine/transfer/word_utf8.h"
#include "platform/text_encoding.h"

namespace {

// --- Role conversion ------------------------------------------------------------

struct ConversionRow {
  char cat;    // the node's category
  char child;  // the child category the rule looks for; 0 none
  uint8_t rule;
  char role;
  char role_class;
};

constexpr ConversionRow kConversion[] = {
    {'S', 'V', 4, '4', 'V'},  // 0
    {'S', 'G', 4, '4', 'V'},  // 1
    {'S', 'J', 4, '4', 'A'},  // 2
    {'S', 0, 0, 'S', 'N'},    // 3
    {'O', 'G', 5, 'G', 'V'},  // 4
    {'O', 'J', 5, 'J', 'A'},  // 5
    {'O', 'V', 4, '5', 'V'},  // 6
    {'O', 'G', 4, '5', 'V'},  // 7
    {'O', 'J', 4, '5', 'A'},  // 8
    {'O', 0, 0, 'O', 'N'},    // 9
    {'Q', 0, 0, 'Q', 'N'},    // 10
    {'N', 'V', 4, '6', 'V'},  // 11
    {'N', 'G', 4, '6', 'V'},  // 12
    {'N', 'J', 4, '6', 'A'},  // 13
    {'N', 0, 0, 'N', 'N'},    // 14
    {'E', 0, 0, 'D', 'N'},    // 15
    {'D', 'V', 1, 'A', 'D'},  // 16
    {'D', 0, 0, 'D', 'D'},    // 17
    {'C', 0, 0, 'C', 'A'},    // 18
    {'A', 0, 0, 'A', 'A'},    // 19
    {'J', 0, 0, 'J', 'N'},    // 20
    {'T', 0, 0, 'T', '-'},    // 21
    {'U', 0, 0, 'U', '-'},    // 22
    {'V', 0, 0, 'V', 'V'},    // 23
    {'G', 0, 0, 'V', 'V'},    // 24
    {'M', 0, 0, 'M', 'V'},    // 25
    {'P', 'V', 3, 'V', 'V'},  // 26
    {'P', 'M', 3, 'M', 'V'},  // 27
    {'P', 'O', 2, 'K', 'N'},  // 28
    {'P', 'G', 2, 'G', 'V'},  // 29
    {'P', 'J', 2, 'J', 'A'},  // 30
    {'P', '5', 2, '-', '5'},  // 31
    {'P', 0, 0, 'P', 'P'},    // 32
    {'1', 0, 0, '-', '1'},    // 33
    {'2', 0, 0, '-', '2'},    // 34
    {'3', 0, 0, '-', '3'},    // 35
    {'4', 0, 0, '-', '4'},    // 36
    {'5', 0, 0, '-', '5'},    // 37
    {'6', 0, 0, '-', '6'},    // 38
    {'7', 'V', 6, 'V', 'V'},  // 39
    {'8', 0, 0, 'D', 'N'},    // 40
    {'9', 'V', 7, '-', '9'},  // 41
    {'$', 0, 0, '$', '$'},    // 42
};
static_assert(std::size(kConversion) == 43);

void SetRoles(int16_t n, char role, char role_class) {
  Node(n).role = static_cast<uint8_t>(role);
  Node(n).roleClass = static_cast<uint8_t>(role_class);
}

bool UnderNounPhrase(int16_t n) { return IsOneOf(CatOf(ParentOf(n)), "EKNOQS"); }

// The first child of |n| in category |cat|.
int16_t ChildIn(int16_t n, char cat) { return FindChild(n, static_cast<uint8_t>(cat)); }

// Whether the P node above |n| fills a slot of its own parent's word.
bool FillsParentSlot(int16_t p) { return SlotNumber(ParentOf(p), p) >= 0; }

bool ApplyConversion(int16_t n, const ConversionRow& row) {
  switch (row.rule) {
    case 0:
      SetRoles(n, row.role, row.role_class);
      return true;
    case 1:
      if (CatOf(FirstChildOf(n)) != static_cast<uint8_t>(row.child) ||
          !UnderNounPhrase(n))
        return false;
      SetRoles(n, row.role, row.role_class);
      return true;
    case 2: {
      int16_t c = ChildIn(n, row.child);
      if (c == kNoNode || n == 0) return false;
      Node(c).raisedFrom = n;
      ReplaceNode(n, c);
      Node(n).parent = c;
      SetRoles(c, row.role, row.role_class);
      Node(n).role = 'P';
      Node(n).roleClass = Node(c).roleClass;
      return true;
    }
    case 3: {
      int16_t c = ChildIn(n, row.child);
      if (c == kNoNode || n == 0) return false;
      ReplaceNode(n, c);
      Node(n).parent = c;
      if (row.child == 'M') ClearNodeFeatures(c, 0x2000);
      SetRoles(c, row.role, row.role_class);
      return true;
    }
    case 4: {
      int16_t c = ChildIn(n, row.child);
      if (c == kNoNode || Node(n).word != kNoNode || n == 0) return false;
      Node(c).cat = Node(n).cat;
      ReplaceNode(n, c);
      Node(n).parent = c;
      SetRoles(c, row.role, row.role_class);
      return true;
    }
    case 5: {
      int16_t c = ChildIn(n, row.child);
      int16_t p = ParentOf(n);
      if (c == kNoNode || Node(n).word != kNoNode || CatOf(p) != 'P' || n == 0)
        return false;
      for (int16_t o = FirstChildOf(n); IsNode(o);) {
        int16_t next = NextOf(o);
        if (o != c) AttachNode(o, c, kAttachLast);
        o = next;
      }
      if (!FillsParentSlot(p)) Node(p).cat = 'D';
      ReplaceNode(n, c);
      Node(n).parent = c;
      SetRoles(c, row.role, row.role_class);
      return true;
    }
    case 6: {
      int16_t c = ChildIn(n, row.child);
      if (c == kNoNode) return false;
      SetRoles(n, 'V', 'N');
      SetRoles(c, row.role, row.role_class);
      return true;
    }
    case 7:
      if (CatOf(FirstChildOf(n)) != static_cast<uint8_t>(row.child)) return false;
      if (HasNodeBits(n, 0x4)) {
        SetRoles(n, row.cat, '2');
      } else {
        SetRoles(n, row.role, row.role_class);
      }
      return true;
    default:
      return false;
  }
}

void ConvertNode(int16_t n) {
  uint8_t cat = CatOf(n);
  for (const ConversionRow& row : kConversion) {
    if (static_cast<uint8_t>(row.cat) != cat) continue;
    if (ApplyConversion(n, row)) return;
  }
  if (RoleClassOf(n) == kRoleUnset)
    SetRoles(n, static_cast<char>(cat), static_cast<char>(cat));
}

// --- Case particles --------------------------------------------------------------

constexpr char kAny = 0;
constexpr char kGrave = 0x60;
constexpr char kBlank = ' ';

struct ParticleRow {
  char parent_role;
  char parent_class;
  char role;
  char role_class;
  char next_role;  // the next sibling's role; a node without one fails the row
  char case_letter;
  const char* text;  // UTF-8; null none
};

constexpr ParticleRow kParticles[] = {
    {kAny, 'V', 'S', kAny, kAny, kBlank, "은"},       // 0
    {kAny, '4', 'V', kAny, kAny, 'T', "  것은"},      // 1
    {kAny, '5', 'V', kAny, kAny, 'T', "  것을"},      // 2
    {kAny, '6', 'V', kAny, kAny, 'T', "  것"},        // 3
    {kAny, 'V', 'O', kAny, kAny, kBlank, "을"},       // 4
    {kAny, 'V', 'Q', kAny, kAny, kBlank, "에"},       // 5
    {kAny, 'V', 'N', kAny, kAny, kBlank, "에"},       // 6
    {kAny, 'V', 'C', kAny, kAny, 'Y', nullptr},       // 7
    {kAny, 'V', 'P', kAny, kAny, 'Y', nullptr},       // 8
    {kAny, 'V', 'D', kAny, kAny, kBlank, nullptr},    // 9
    {kAny, 'V', 'K', kAny, kAny, kBlank, nullptr},    // 10
    {kAny, 'V', 'V', kAny, kAny, 'Y', nullptr},       // 11
    {kAny, 'V', 'M', kAny, kAny, 'K', "서"},          // 12
    {kAny, kAny, 'M', kAny, kAny, '1', "고"},         // 13
    {kAny, 'V', '4', 'V', kAny, 'T', "  것은"},       // 14
    {kAny, 'V', '5', 'V', kAny, 'T', "  것을"},       // 15
    {kAny, 'V', '6', 'V', 'H', '1', "!기 위해"},      // 16
    {kAny, 'V', '6', 'V', kAny, 'T', "!  것"},        // 17
    {'V', 'N', 'V', kAny, kAny, 'T', nullptr},        // 18
    {kAny, 'N', 'V', kAny, kAny, 'T', nullptr},       // 19
    {kAny, 'N', 'A', kAny, kAny, 'T', nullptr},       // 20
    {kAny, 'N', 'P', kAny, kAny, 'T', nullptr},       // 21
    {kAny, '%', 'V', kAny, kAny, 'S', nullptr},       // 22
    {kAny, '1', 'V', kAny, kAny, 'S', nullptr},       // 23
    {kAny, '1', 'M', kAny, kAny, 'Y', nullptr},       // 24
    {kAny, '2', 'V', kAny, kAny, 'S', nullptr},       // 25
    {kAny, '3', 'V', kAny, kAny, 'S', nullptr},       // 26
    {kAny, '7', 'C', kAny, kAny, 'T', nullptr},       // 27
    {kAny, '7', 'M', kAny, kAny, 'T', nullptr},       // 28
    {kAny, '9', 'V', kAny, kAny, 'S', "라고 하는"},   // 29
    {kAny, 'N', '9', kAny, kAny, 'S', "라고 하는"},   // 30
    {'A', 'D', 'V', kAny, kAny, 'T', nullptr},        // 31
    {kAny, 'D', 'V', kAny, kAny, '1', "기 위해"},     // 32
    {kAny, 'D', 'G', kAny, kAny, 'T', "  것"},        // 33
    {kAny, 'V', '4', 'A', kAny, 'T', "  것은"},       // 34
    {kAny, 'V', '5', 'A', kAny, 'T', "  것을"},       // 35
    {kAny, 'V', '6', 'A', kAny, 'S', "라는 것으로"},  // 36
    {kAny, 'D', 'J', kAny, kAny, 'T', "  것"},        // 37
    {kAny, '@', 'A', kAny, kAny, 'T', nullptr},       // 38
    {kAny, '@', 'V', kAny, kAny, 'T', nullptr},       // 39
    {kAny, '@', 'M', kAny, kAny, 'T', nullptr},       // 40
    {kAny, '@', 'P', kAny, kAny, 'T', nullptr},       // 41
    {kAny, kGrave, 'A', kAny, kAny, 'T', nullptr},    // 42
    {kAny, kGrave, 'V', kAny, kAny, 'T', nullptr},    // 43
    {kAny, kGrave, 'M', kAny, kAny, 'T', nullptr},    // 44
    {kAny, kGrave, 'P', kAny, kAny, 'T', nullptr},    // 45
    {kAny, '$', 'V', kAny, '&', '1', "고"},           // 46
    {kAny, ',', 'V', kAny, kAny, 'T', nullptr},       // 47
    {kAny, kAny, 'V', kAny, kAny, 'S', nullptr},      // 48
    {kAny, kAny, 'A', kAny, kAny, 'T', nullptr},      // 49
    {kAny, kAny, 'C', kAny, kAny, 'Y', nullptr},      // 50
    {kAny, kAny, 'U', kAny, kAny, 'T', nullptr},      // 51
    {kAny, kAny, 'S', kAny, kAny, 'T', nullptr},      // 52
    {kAny, kAny, 'O', kAny, kAny, 'T', nullptr},      // 53
    {kAny, kAny, 'Q', kAny, kAny, 'T', nullptr},      // 54
    {kAny, kAny, 'N', kAny, kAny, 'T', nullptr},      // 55
    {kAny, kAny, '4', 'A', kAny, 'T', "  것"},        // 56
    {kAny, kAny, '5', 'A', kAny, 'T', "  것"},        // 57
    {kAny, kAny, '6', 'A', kAny, 'T', "  것"},        // 58
    {kAny, kAny, '4', kAny, kAny, 'T', "  것"},       // 59
    {kAny, kAny, '5', kAny, kAny, 'T', "  것"},       // 60
    {kAny, kAny, '6', kAny, kAny, 'T', "  것"},       // 61
    {kAny, kAny, 'P', kAny, kAny, 'Y', nullptr},      // 62
    {'Q', kAny, 'J', kAny, kAny, 'T', nullptr},       // 63
};
static_assert(std::size(kParticles) == 64);

constexpr int kTopicRow = 0;
constexpr int kThatClauseRow = 1;
constexpr int kObjectClauseRow = 2;
constexpr int kNameClauseRow = 3;
constexpr int kSecondObjectRow = 5;

// The particle texts in CP949, converted once.
const std::array<std::string, std::size(kParticles)>& ParticleTexts() {
  static const auto texts = [] {
    std::array<std::string, std::size(kParticles)> out;
    for (size_t i = 0; i < std::size(kParticles); ++i) {
      if (kParticles[i].text != nullptr)
        out[i] = text_encoding::Cp949(kParticles[i].text);
    }
    return out;
  }();
  return texts;
}

struct ParticleWords {
  std::string subject;   // 이
  std::string topic;     // 은
  std::string negated;   // !이 : the noun of a negated copula
  std::string also;      // !도 : the noun of a copula after a clause mark
  std::string about;     // 에 관해
  std::string to;        // 에게 : the receiver of a second object
  std::string in;        // 에 : what holds something
  std::string in_topic;  // 에는
};

const ParticleWords& Words() {
  using text_encoding::Cp949;
  static const ParticleWords words = {Cp949("이"),   Cp949("은"),      Cp949("!이 "),
                                      Cp949("!도 "), Cp949("에 관해"), Cp949("에게"),
                                      Cp949("에"),   Cp949("에는")};
  return words;
}

bool Matches(char wanted, uint8_t actual) {
  return wanted == kAny || static_cast<uint8_t>(wanted) == actual;
}

int FindParticleRow(int16_t x, int16_t p) {
  // A participle after its noun ("the man sitting there", "lines starting
  // with #") says what the noun does, as a relative clause's verb does: it
  // takes the rows of a verb under a noun (앉아 있는 남자), not the joining
  // 고 of a participle beside a clause (앉고 남자는).
  uint8_t role = RoleOf(x);
  const TreeWord* w = WordRecord(x);
  if (role == 'M' && RoleClassOf(p) == 'N' && w != nullptr && w->tag[0] == 'r')
    role = 'V';
  // The rows are tried in order against the same four letters.
  uint8_t parent_role = RoleOf(p);
  uint8_t parent_class = RoleClassOf(p);
  uint8_t role_class = RoleClassOf(x);
  for (int i = 0; i < static_cast<int>(std::size(kParticles)); ++i) {
    const ParticleRow& row = kParticles[i];
    if (!Matches(row.parent_role, parent_role) ||
        !Matches(row.parent_class, parent_class) || !Matches(row.role, role) ||
        !Matches(row.role_class, role_class)) {
      continue;
    }
    if (row.next_role != kAny &&
        (!IsNode(NextOf(x)) ||
         RoleOf(NextOf(x)) != static_cast<uint8_t>(row.next_role))) {
      continue;
    }
    return i;
  }
  return -1;
}

void SetParticleText(int16_t n, const std::string& text) {
  Node(n).particle = AddParticleText(text.c_str());
}

bool HasParticle(int16_t n) { return Node(n).particle >= 0; }

// True when a node of |n|'s subtree has node bit 0x4.
bool SubtreeHasBit4(int16_t n, int32_t depth) {
  if (!IsNode(n) || depth > kMaxTreeNodes) return false;
  if (HasNodeBits(n, 0x4)) return true;
  if (SubtreeHasBit4(GroupOf(n), depth + 1)) return true;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (SubtreeHasBit4(c, depth + 1)) return true;
  }
  return false;
}

// True when |n| is an indefinite noun phrase: "a"/"an" or a number before its
// noun, or a question word.  Such a subject brings something new and takes 이/가, not the
// topic's 은/는 ("A dog barked" 개가 짖었다, "There are three apples" 사과 세 개가 있다).
bool IsIndefinite(int16_t n) {
  // A question word asks for something new as well: 누가, 무엇이.
  for (const char* wh : {"who", "Who", "what", "What"})
    if (EnglishIs(n, wh)) return true;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'U') return true;
    if (CatOf(c) == 'T' && (EnglishIs(c, "a") || EnglishIs(c, "an") ||
                            EnglishIs(c, "A") || EnglishIs(c, "An")))
      return true;
    // "a few" counts as a number does: 몇 사람이 왔다; so do the determiners
    // of an amount (많은 사람들이 왔다, 많은 일이 있다).
    if (CatOf(c) == 'T') {
      std::string det = LowerEnglish(c);
      for (const char* amount : {"a few", "a couple of", "quite a few", "a number of",
                                 "a lot of", "lots of", "a great deal of", "plenty of"})
        if (det == amount) return true;
    }
  }
  return false;
}

// A personal pronoun or a name: "it", "this", "that" and their plurals
// are things.
bool IsPersonWord(int16_t n) {
  if (!NodeTagIs(n, "prn") && !NodeTagIs(n, "nam")) return false;
  for (const char* thing : {"it", "this", "that", "these", "those", "It", "This", "That"})
    if (EnglishIs(n, thing)) return false;
  return true;
}

// Whether |verb| has a direct object: a preposition's object has its
// particle already, a direct object not yet.
bool HasDirectObject(int16_t verb) {
  for (int16_t c = FirstChildOf(verb); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'O' && !HasParticle(c)) return true;
  }
  return false;
}

// Whether |subject| of clause verb |verb| is seen doing something now: a
// thing or creature of an intransitive progressive is news, not the topic
// (아기가 자고 있다, 폭풍이 해안 쪽으로 이동하고 있다); a person named or a
// pronoun, and a verb with an object, keep the topic (그녀는 책을 읽고 있다).
bool IsSeenInProgress(int16_t subject, int16_t verb) {
  const TreeWord* w = WordRecord(verb);
  if (w == nullptr || (w->features & 0x2000) == 0 || HasDirectObject(verb)) return false;
  return WordOf(subject) >= 0 && !NodeTagIs(subject, "prn") && !NodeTagIs(subject, "nam");
}

// Whether |subject| of clause verb |verb| is told of as an event: what a
// thing or creature did or underwent by itself, in the past (강이 범람했다,
// 수출이 증가했다, 개가 짖었다), is news, not the topic of a statement.
// A verb with an object, a passive, a modal, a noun or adjective made
// predicate, a person named and a pronoun keep the topic (그녀는 미소를
// 지었다, 집은 1990년에 지어졌다).
bool IsToldAsEvent(int16_t subject, int16_t verb) {
  constexpr uint32_t kPastBits = 0x300000;
  constexpr uint32_t kModalBit = 0x20000;
  const TreeWord* w = WordRecord(verb);
  if (w == nullptr || (w->features & kPastBits) == 0 || (w->features & kModalBit) != 0)
    return false;
  if ((NodeFeatures(verb) & kPassiveBit) != 0 || HasNodeBits(verb, 0x200) ||
      HasDirectObject(verb))
    return false;
  // A clause said, decided or promised, and a reason or time given with
  // it, make the sentence a statement about the subject (총리는 ...라고
  // 말했다, 시험은 출력이 틀렸기 때문에 실패했다).
  for (int16_t c = FirstChildOf(verb); IsNode(c); c = NextOf(c))
    if (IsOneOf(CatOf(c), "4567")) return false;
  const TreeWord* sw = WordRecord(subject);
  return sw != nullptr && !WordIs(sw, "HUMAN") && !NodeTagIs(subject, "prn") &&
         !NodeTagIs(subject, "nam");
}

// Whether clause verb |verb| says that its subject exists: what exists is
// news, as what "there is" names (파일이 이미 존재한다, 사용자가 존재하지
// 않는다).
bool SaysExistence(int16_t verb) {
  return WordTextUtf8OrEmpty(NodeKorean(verb)).rfind("존재", 0) == 0;
}

// Whether clause verb |verb| is the verb of "there is": what there is, is
// news whatever its determiner (많은 도구가 있다, 버그를 감지하는 도구가
// 있다), not the topic.  The "there" has no node of its own; its word stands
// right before the verb's, a modal or "not" between them at most, or right
// after it in a question (Is there a way ...?: 방법이 있습니까?).
bool SaysThereIs(int16_t verb) {
  const TreeWord* v = WordRecord(verb);
  if (v == nullptr) return false;
  const TransferTree& tree = Tree();
  for (int32_t i = 0; i < tree.wordCount; ++i) {
    const TreeWord& there = tree.words[i];
    if (std::strncmp(there.tag, "avt", 3) != 0 || there.first < 0 ||
        there.first == v->first)
      continue;
    const int32_t from = std::min(there.first, v->first);
    const int32_t to = std::max(there.first, v->first);
    // Only a modal or "not" stands between: there will (not) be; nothing
    // between the verb and the "there" after it.
    bool next = true;
    for (int32_t k = 0; k < tree.wordCount && next; ++k) {
      const TreeWord& between = tree.words[k];
      if (between.first > from && between.first < to)
        next = there.first < v->first && (std::strncmp(between.tag, "aux", 3) == 0 ||
                                          std::strncmp(between.tag, "avn", 3) == 0);
    }
    if (next) return true;
  }
  return false;
}

// Whether clause verb |verb| says what its subject holds: 들어 있다
// (contain), whose subject is the place of what it holds.  The subject of
// the passive is what is held (데이터는 파일에 들어 있다).
bool IsHolder(int16_t verb) {
  return (NodeFeatures(verb) & kPassiveBit) == 0 &&
         WordTextUtf8OrEmpty(NodeKorean(verb)).rfind("들어 있", 0) == 0;
}

// Whether |subject| of clause verb |verb| follows a condition or time clause
// with a subject of its own, which sets the scene the subject then comes
// into: 파일이 없으면 프로그램이 그것을 만든다, 다운로드가 끝나면 프로그램이
// 업데이트를 설치한다.  A pronoun keeps the topic (비가 오면 우리는 집에
// 있을 것이다), and so does a noun made predicate (오류가 발생하면 종료
// 상태는 1이다).
bool FollowsSceneClause(int16_t subject, int16_t verb) {
  constexpr uint8_t kCopulaType = 23;
  const TreeWord* w = WordRecord(verb);
  if (w == nullptr || w->conjClass == kCopulaType || WordOf(subject) < 0 ||
      NodeTagIs(subject, "prn") || NodeTagIs(subject, "nam"))
    return false;
  int16_t subject_pos = NodeWordPos(subject);
  for (int16_t c = FirstChildOf(verb); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != '7' || NodeWordPos(c) < 0 || NodeWordPos(c) > subject_pos) continue;
    std::string conjunction = LowerEnglish(c);
    if (conjunction != "if" && conjunction != "when" && conjunction != "once") continue;
    int16_t own = FindChild(FindChild(c, 'V'), 'S');
    if (IsNode(own) && WordOf(own) >= 0 && !NodeTagIs(own, "prn")) return true;
  }
  return false;
}

// Whether |subject| with "a" or "an" is defined by the noun its copula
// verb |verb| makes predicate: a kind is the topic of its definition
// (기여자는 저작물을 배포하는 사람이다, 개는 동물이다).
bool IsDefinedKind(int16_t subject, int16_t verb) {
  constexpr uint8_t kCopulaType = 23;  // a noun made predicate: 사람이다
  const TreeWord* w = WordRecord(verb);
  if (w == nullptr || w->conjClass != kCopulaType) return false;
  for (int16_t c = FirstChildOf(subject); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'T' && (EnglishIs(c, "a") || EnglishIs(c, "an") ||
                            EnglishIs(c, "A") || EnglishIs(c, "An")))
      return true;
  }
  return false;
}

void AssignParticle(int16_t x) {
  int16_t p = ParentOf(x);
  if (x == 0 || !IsNode(p)) return;
  int row = FindParticleRow(x, p);
  if (row < 0) return;
  Node(x).caseLetter = static_cast<uint8_t>(kParticles[row].case_letter);
  bool clause_row =
      row == kThatClauseRow || row == kObjectClauseRow || row == kNameClauseRow;
  if (row == kObjectClauseRow && CatOf(ParentOf(p)) == '$') SetParticleText(x, "");
  int16_t marked = x;
  int16_t marked_parent = p;
  if (clause_row && HasNodeBits(x, 0x800000)) {
    if (WordOf(p) >= 0) {
      marked = p;
      marked_parent = ParentOf(p);
    }
    if (row == kThatClauseRow) {
      SetParticleText(marked, Words().topic);
      return;
    }
    if (row == kObjectClauseRow && !HasParticle(marked)) {
      if (IsOneOf(RoleOf(ParentOf(marked_parent)), "GMV")) {
        SetParticleText(marked, Words().about);
      }
      return;
    }
  }
  if (CatOf(marked) == 'N' && HasNodeBits(marked_parent, 0x200)) {
    if (HasNodeBits(marked_parent, 0x40000)) {
      SetParticleText(marked, Words().negated);
      return;
    }
    if (HasNodeBits(PrevSibling(ParentOf(marked_parent)), 0x20)) {
      SetParticleText(marked, Words().also);
      return;
    }
  }
  if (row == kTopicRow) {
    int16_t grand = ParentOf(marked_parent);
    bool subordinate = IsNode(grand) && !IsOneOf(CatOf(grand), "123");
    // What holds something is where it is (들어 있다): 패키지에는 문서가 들어
    // 있다, 파일에 오류가 들어 있으면.
    if (IsHolder(marked_parent) && !HasParticle(marked)) {
      SetParticleText(marked, subordinate ? Words().in : Words().in_topic);
      return;
    }
    bool subject_form = subordinate || SubtreeHasBit4(marked, 0) ||
                        (IsIndefinite(marked) && !IsDefinedKind(marked, marked_parent)) ||
                        IsSeenInProgress(marked, marked_parent) ||
                        IsToldAsEvent(marked, marked_parent) ||
                        FollowsSceneClause(marked, marked_parent) ||
                        SaysExistence(marked_parent) || SaysThereIs(marked_parent) ||
                        ((NodeFeatures(marked_parent) & 0x8000) != 0 &&
                         (NodeFeatures(marked_parent) & 0x200) != 0);
    if (subject_form) {
      SetParticleText(marked, Words().subject);
    } else if (!HasParticle(marked)) {
      SetParticleText(marked, Words().topic);
    }
    return;
  }
  // A second object that is a person named or a personal pronoun is the
  // receiver of the first even when its verb's frame names no particle:
  // 나에게 길을 보여 주다, 우리에게 이야기를 하다.
  if (row == kSecondObjectRow && !HasParticle(marked) && IsPersonWord(marked)) {
    SetParticleText(marked, Words().to);
    return;
  }
  if (kParticles[row].text != nullptr) {
    if (!HasParticle(marked)) SetParticleText(marked, ParticleTexts()[row]);
    return;
  }
  if (kParticles[row].case_letter != kBlank && !HasParticle(marked)) {
    SetParticleText(marked, "");
  }
}

}  // namespace

void ConvertRoles() {
  WalkChildrenFirst(0, [](int16_t n) { ConvertNode(n); });
}

namespace {

// A noun with a bracketed aside behind it ("the manual (the guide)") is a
// node without a word of its own, so the particle it takes would be lost;
// it goes behind the closing bracket (설명서(안내서)를), where generation
// gives it the form the noun asks for.  So does the particle of the
// preposition raised onto such a node (폴더(IME)에 복사하다, RGB
// 모드(RGBA)에 있다).
// A reference and its title after a comma ("Section 4.5, “Crop An Image”")
// pass theirs behind the title the same way (제4.5 절, “...”을).
bool IsTitleAfterComma(int16_t x, int16_t title) {
  int16_t comma = PrevSibling(title);
  return CatOf(title) == 'N' && CatOf(comma) == ',' &&
         PrevSibling(comma) == FirstChildOf(x);
}

void PassParticleBehindAside(int16_t x) {
  if (WordOf(x) >= 0) return;
  int16_t raised = Node(x).raisedFrom;
  bool preposition = Node(x).particle < 0 && IsNode(raised) && WordOf(raised) >= 0;
  if (Node(x).particle < 0 && !preposition) return;
  int16_t noun = FirstChildOf(x);
  int16_t close = LastChild(x);
  bool bracket = CatOf(PrevSibling(PrevSibling(close))) == '(' && CatOf(close) == ')';
  // A title is a noun of its own and may have been given the particle of a
  // noun modifier; the particle of the whole takes its place.
  bool title = !bracket && IsTitleAfterComma(x, close);
  if ((!bracket && !title) || WordOf(noun) < 0 || WordOf(close) < 0 ||
      (bracket && Node(close).particle >= 0))
    return;
  if (preposition) {
    SetParticleText(close, NodeKorean(raised));
    Node(close).caseLetter = Node(x).preClass;
    return;
  }
  Node(close).particle = Node(x).particle;
  Node(close).caseLetter = Node(x).caseLetter;
  Node(x).particle = -1;
}

}  // namespace

void AssignParticles() {
  WalkChildrenFirst(0, [](int16_t n) { AssignParticle(n); });
  WalkChildrenFirst(0, [](int16_t n) { PassParticleBehindAside(n); });
}

// Software reports what has become of a thing in one short clause: its
// state (디스크가 가득 찼습니다, 파일이 비어 있습니다) or what happened to
// it (파일이 저장되었습니다, 서버가 연결을 거부했습니다).  In the polite
// register of such messages the thing is news, not a topic; a clause with a
// condition or time clause (unless one put first with a subject of its own,
// FollowsSceneClause), a modal, a noun made predicate (기본값은
// 10입니다), a present fact of how things work (파일은 알파벳 순서로
// 나열됩니다), a pronoun and a name keep the topic.
namespace {

void MarkReportedSubject(int16_t clause) {
  int16_t v = FindChild(clause, 'V');
  int16_t subject = FindChild(v, 'S');
  const TreeWord* w = WordRecord(v);
  if (w == nullptr || !IsNode(subject) || WordOf(subject) < 0 ||
      Node(subject).particle < 0 ||
      Words().topic != ParticleText(Node(subject).particle) ||
      NodeTagIs(subject, "prn") || NodeTagIs(subject, "nam") ||
      FindChild(v, '7') != kNoNode)
    return;
  constexpr uint32_t kModalBit = 0x20000;
  constexpr uint8_t kCopulaType = 23;  // a noun made predicate: 기본값은 10이다
  if ((w->features & kModalBit) != 0) return;
  // A state of one thing: what several things are like is a fact about
  // them (역참조는 매우 느립니다).
  const TreeWord* sw = WordRecord(subject);
  bool state = HasNodeBits(v, 0x200) && w->conjClass != kCopulaType && sw->tag[3] != 'p';
  bool happened = (w->features & 0x300000) != 0;
  if (state || happened) SetParticleText(subject, Words().subject);
}

}  // namespace

void MarkReportedSubjects(int32_t mode) {
  if ((mode & kModePolite) == 0) return;
  if (CatOf(0) == '1') MarkReportedSubject(0);
  for (int16_t clause = FirstChildOf(0); IsNode(clause); clause = NextOf(clause)) {
    if (CatOf(clause) == '1') MarkReportedSubject(clause);
  }
}
