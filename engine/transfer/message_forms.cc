// The forms of program messages that say no verb: "No network connection.",
// "No files to remove."  English states what is missing with a noun phrase
// alone; Korean says it with the predicate of existence denied, as it says
// "there is no X": 네트워크 연결이 없다, 삭제할 파일이 없다.

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/korean/korean_text.h"
#include "engine/transfer/transfer_steps.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "lexicon/entries/code_letters.h"
#include "platform/text_encoding.h"

namespace {

// The category of a node that is not spoken.
constexpr uint8_t kSilentCat = 'B';

// "Nothing to do.", "Nothing to read.": what there is none of is a thing
// that the infinitive modifies, said as 것 (할 것이 없다).  "nothing" alone
// keeps its own word.
bool SaysNothingToDo(int16_t noun) {
  if (LowerEnglish(noun) != "nothing" || !IsNode(FindChild(noun, '6'))) return false;
  std::string thing = text_encoding::Cp949("것");
  return SetNodeWord(noun, thing.c_str(), '\0') != kNoNode;
}

// "No file or directory.": nouns joined under the root, the first under
// "no", as one noun phrase (the subject the message denies: 파일 또는
// 디렉터리가 없다), or kNoNode.  The root holds nothing else but its final
// mark.
int16_t JoinedDeniedNouns(int16_t root) {
  int16_t group = GroupOf(root);
  if (!IsNode(group)) return kNoNode;
  for (int16_t c = FirstChildOf(root); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != 'Y') return kNoNode;
  }
  int16_t members = 0;
  for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
    if (CatOf(m) == '&' || CatOf(m) == ',') continue;
    const TreeWord* word = WordRecord(m);
    if (CatOf(m) != CatOf(root) || word == nullptr || word->tag[0] != 'n') return kNoNode;
    ++members;
  }
  int16_t no = DeterminerOf(root);
  if (members < 2 || !IsNode(no) || LowerEnglish(no) != "no") return kNoNode;
  int16_t joined = NewNode('N');
  if (!IsNode(joined)) return kNoNode;
  // The group moves from the root to the new noun phrase, its members
  // nouns.
  Node(joined).word = Node(root).word;
  Node(root).word = kNoNode;
  Node(group).parent = joined;
  for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
    if (CatOf(m) == CatOf(root)) Node(m).cat = 'N';
  }
  AttachNode(joined, root, kNoNode);
  return joined;
}

// Whether |action| is a bare participle after a comma, with nothing of its
// own (no subject, no object) and nothing after it but the final mark: what
// a program does for a message ("..., exiting.").
bool IsActionAfterComma(int16_t action) {
  if (!IsNode(action) || CatOf(PrevSibling(action)) != ',' ||
      IsNode(FirstChildOf(action)))
    return false;
  int16_t after = NextOf(action);
  if (IsNode(after) && (CatOf(after) != 'Y' || IsNode(NextOf(after)))) return false;
  const TreeWord* word = WordRecord(action);
  return word != nullptr && word->conjClass != 0 &&
         (word->tag[0] == 'g' || word->tag[0] == 'r');
}

// The participle that a message of what there is none of names after a
// comma, what the program does for want of it: "No more files to clean,
// exiting.", "Nothing to do, aborting."  The participle has nothing of its
// own (no subject, no object) and stands last before the final mark; kNoNode
// when there is none.
int16_t TrailingAction(int16_t root) {
  int16_t action = kNoNode;
  for (int16_t c = FirstChildOf(root); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'G' || CatOf(c) == 'M') action = c;
  }
  return IsActionAfterComma(action) ? action : kNoNode;
}

// The noun phrase standing alone under the root with the determiner "no",
// or "nothing" with what it is nothing to do, or kNoNode.  The root holds
// nothing else but its final mark, and |action| with the comma before it
// when there is one.
int16_t LoneDeniedNoun(int16_t root, int16_t action) {
  int16_t noun = kNoNode;
  for (int16_t c = FirstChildOf(root); IsNode(c); c = NextOf(c)) {
    uint8_t cat = CatOf(c);
    if (cat == 'Y') continue;
    if (IsNode(action) && (c == action || NextOf(c) == action)) continue;
    if (IsNode(noun) || !IsNounCat(cat) || WordOf(c) < 0) return kNoNode;
    noun = c;
  }
  if (!IsNode(noun)) return IsNode(action) ? kNoNode : JoinedDeniedNouns(root);
  if (SaysNothingToDo(noun)) return noun;
  int16_t no = FindChild(noun, 'T');
  if (!IsNode(no) || LowerEnglish(no) != "no") return kNoNode;
  return noun;
}

// "more" before the noun of a message of what there is none of is the adverb
// of "no more": 더 이상 복사할 파일이 없다, first among the noun's modifiers.
void SayNoMore(int16_t noun) {
  int16_t more = kNoNode;
  for (int16_t c = FirstChildOf(noun); IsNode(c); c = NextOf(c)) {
    if (IsOneOf(CatOf(c), "ADT") && LowerEnglish(c) == "more") more = c;
  }
  if (!IsNode(more)) return;
  std::string again = text_encoding::Cp949("더 이상");
  if (SetNodeWord(more, again.c_str(), '\0') == kNoNode) return;
  Node(more).cat = 'D';
  AttachNode(more, noun, kNoNode);
}

// Noun phrase |noun| as the subject, and so the members it joins.
void MakeSubject(int16_t noun) {
  uint8_t was = CatOf(noun);
  Node(noun).cat = 'S';
  int16_t group = GroupOf(noun);
  for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
    if (CatOf(m) == was) Node(m).cat = 'S';
  }
}

// What the program does after its message is its own doing: a verb that
// Korean says of what befalls a thing (중단되다, the sense of "abort" with no
// object) is said as the doing (중단합니다), as "Aborting." is.
void SayProgramsOwnAction(int16_t action) {
  TreeWord* w = WordRecord(action);
  const std::string befalls = text_encoding::Cp949("되");
  int regular = ConjClassIndex("K");
  int hada = ConjClassIndex("H");
  if (w == nullptr || w->text == nullptr || regular <= 0 || hada <= 0 ||
      w->conjClass != regular)
    return;
  std::string text = w->text;
  if (text.size() <= befalls.size() || !korean_text::EndsWith(w->text, befalls)) return;
  int16_t stem = AddNodeText(text.substr(0, text.size() - befalls.size()).c_str());
  if (stem < 0) return;
  w->text = const_cast<char*>(NodeText(stem));
  w->conjClass = static_cast<uint8_t>(hada);
}

// The participle after the message says what the program does because there
// is none: it is the predicate of the message (종료합니다), and the denied
// existence before it its reason, 더 이상 정리할 파일이 없어서 종료합니다
// (the ending is given after the particles, LinkMessageReasons).  The comma
// between them is the connective's now.
void SayWhatFollows(int16_t exists, int16_t action, int16_t final_mark) {
  Node(action).cat = 'V';
  SayProgramsOwnAction(action);
  int16_t comma = PrevSibling(action);
  if (CatOf(comma) == ',') Node(comma).cat = kSilentCat;
  if (IsNode(final_mark)) AttachNode(final_mark, action, kAttachLast);
}

// "Permission denied, aborting.", "File not found, exiting.": a message
// clause whose verb has, after a comma, what the program does for it.  That
// is the message's predicate (중단합니다), after the clause (SayWhatFollows):
// 권한이 거부되어서 중단합니다.
void ShapeClauseMessage() {
  int16_t v = FirstChildOf(0);
  int16_t action = FindChild(v, 'G');
  if (CatOf(0) != '1' || CatOf(v) != 'V' || IsNode(NextOf(v)) ||
      !IsActionAfterComma(action))
    return;
  int16_t final_mark = NextOf(action);
  int16_t comma = PrevSibling(action);
  AttachNode(comma, 0, v);
  AttachNode(action, 0, comma);
  SayWhatFollows(v, action, final_mark);
}

void ShapeNounMessage(int16_t n) {
  // Behind a label the message is a wordless verb node of its own.
  bool wordless_verb = CatOf(n) == 'V' && WordOf(n) < 0 && CatOf(ParentOf(n)) == 'z';
  if (CatOf(n) != 'z' && !wordless_verb) return;
  int16_t action = wordless_verb ? kNoNode : TrailingAction(n);
  int16_t noun = LoneDeniedNoun(n, action);
  if (!IsNode(noun)) return;
  SayNoMore(noun);
  // The existence the clause denies: the clause pass turns 있다 with a subject
  // under "no" into 없다, as it does for "there is no X".
  // "nothing" has no "no" for the clause pass to find: its clause is denied
  // here.
  bool under_no = IsNode(DeterminerOf(noun));
  std::string exists = text_encoding::Cp949(under_no ? "있" : "없");
  if (wordless_verb) {
    if (SetNodeWord(n, exists.c_str(), 'T') == kNoNode) return;
    MakeSubject(noun);
    return;
  }
  int16_t verb = NewNode('V');
  if (!IsNode(verb) || SetNodeWord(verb, exists.c_str(), 'T') == kNoNode) return;
  AttachNode(verb, n, PrevSibling(noun));
  AttachNode(noun, verb, kAttachLast);
  MakeSubject(noun);
  int16_t final_mark = FindChild(n, 'Y');
  if (IsNode(action)) {
    SayWhatFollows(verb, action, final_mark);
    return;
  }
  if (IsNode(final_mark)) AttachNode(final_mark, verb, kAttachLast);
}

// The verb bit of the passive that the parse gives a phrase and its words.
constexpr uint32_t kPassivePhraseBit = 0x2000;

// Whether an auxiliary spelled |english| was merged into verb node |v|.
bool HasMergedAuxiliary(int16_t v, const char* english) {
  TransferTree& tree = Tree();
  for (int32_t w = 0; w < tree.wordCount; ++w) {
    const TreeWord& word = tree.words[w];
    if (word.attach != v || word.english == nullptr) continue;
    std::string lower(word.english);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (lower == english) return true;
  }
  return false;
}

// Whether an auxiliary of ability ("can", "could", "cannot") was merged into
// verb node |v|.
bool SaysAbility(int16_t v) {
  return HasMergedAuxiliary(v, "can") || HasMergedAuxiliary(v, "could") ||
         HasMergedAuxiliary(v, "cannot");
}

// Whether |v| names the doer of its passive ("by the user").
bool NamesTheDoer(int16_t v) {
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != 'P') continue;
    int16_t by = FirstChildOf(c);
    if (LowerEnglish(c) == "by" || (IsNode(by) && LowerEnglish(by) == "by")) return true;
  }
  return false;
}

// Whether the frame of |verb| has a second object ("give him the file"),
// whose passive subject may be either object.
bool HasSecondObject(const TreeWord& verb) {
  TransferTree& tree = Tree();
  for (int32_t i = verb.slots; i >= 0 && i < tree.slotCount; ++i) {
    if (tree.slots[i].letter == 'Q') return true;
    if ((tree.slots[i].flags & kSlotMoreFollow) == 0) break;
  }
  return false;
}

void ActivateAbilityPassive(int16_t v) {
  if (CatOf(v) != 'V' || (Node(v).features & kPassivePhraseBit) == 0) return;
  TreeWord* verb = WordRecord(v);
  if (verb == nullptr || verb->tag[0] != 'p' || verb->tag[1] != 't' ||
      HasSecondObject(*verb))
    return;
  int16_t subject = FindChild(v, 'S');
  if (!IsNode(subject) || !SaysAbility(v) || NamesTheDoer(v)) return;
  Node(v).features &= ~kPassivePhraseBit;
  verb->features &= ~(kPassivePhraseBit | kPassiveBit);
  verb->extraFeatures &= ~kPassivePhraseBit;
  int16_t clause = ParentOf(v);
  if (IsNode(clause) && CatOf(clause) >= '1' && CatOf(clause) <= '9')
    Node(clause).features &= ~kPassivePhraseBit;
  Node(subject).cat = 'O';
}

// The verb bit of a denial.
constexpr uint32_t kNegationPhraseBit = 0x40000;

void SayFailure(int16_t v) {
  if (CatOf(v) != 'V' || (Node(v).features & kNegationPhraseBit) == 0) return;
  int16_t clause = ParentOf(v);
  if (CatOf(clause) != '1' || IsNode(FindChild(v, 'S')) || !HasMergedAuxiliary(v, "did"))
    return;
  TreeWord* verb = WordRecord(v);
  if (verb == nullptr || verb->text == nullptr || verb->text[0] == '\0') return;
  int hada = ConjClassIndex("H");
  // The stem before 지: a 하다 verb's text leaves its 하 out.
  std::string stem = verb->text;
  if (verb->conjClass == hada) stem += text_encoding::Cp949("하");
  stem += text_encoding::Cp949("지 못");
  int16_t text = AddNodeText(stem.c_str());
  if (text < 0 || hada <= 0) return;
  verb->text = const_cast<char*>(NodeText(text));
  verb->conjClass = static_cast<uint8_t>(hada);
  verb->features &= ~kNegationPhraseBit;
  Node(v).features &= ~kNegationPhraseBit;
  // "any" under the denial says nothing Korean says: 항목을 찾지 못했다.
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    int16_t any = CatOf(c) == 'O' ? FindChild(c, 'T') : kNoNode;
    if (IsNode(any) && LowerEnglish(any) == "any") Node(any).cat = kSilentCat;
  }
  Node(clause).features &= ~kNegationPhraseBit;
}

// The phrase bit of a verb in the past ("was not found").
constexpr uint32_t kPastPhraseBit = 0x10000;

// What was not found is what the program could not find: Korean says the
// finding, with the thing its object, as what could not be done (파일을
// 찾지 못했다) or, in the present, what cannot be done (명령을 찾을 수
// 없다): "The file was not found.", "Command not found."  A passive that
// names its finder ("by the user") stays passive.
void SayNotFound(int16_t v) {
  constexpr uint32_t kPhraseBits = kPassivePhraseBit | kNegationPhraseBit;
  if (CatOf(v) != 'V' || (Node(v).features & kPhraseBits) != kPhraseBits) return;
  TreeWord* verb = WordRecord(v);
  int16_t subject = FindChild(v, 'S');
  if (verb == nullptr || verb->text == nullptr || verb->tag[0] != 'p' ||
      verb->tag[1] != 't' || !IsNode(subject) || NamesTheDoer(v) ||
      text_encoding::Cp949("찾") != verb->text)
    return;
  bool past = (Node(v).features & kPastPhraseBit) != 0;
  int16_t text =
      AddNodeText(text_encoding::Cp949(past ? "찾지 못" : "찾을 수 없").c_str());
  int conj = ConjClassIndex(past ? "H" : "T");
  if (text < 0 || conj <= 0) return;
  verb->text = const_cast<char*>(NodeText(text));
  verb->conjClass = static_cast<uint8_t>(conj);
  constexpr uint32_t kWordBits = kPassivePhraseBit | kPassiveBit | kNegationPhraseBit;
  verb->features &= ~kWordBits;
  verb->extraFeatures &= ~kWordBits;
  for (int16_t n = v; IsNode(n); n = ParentOf(n)) {
    Node(n).features &= ~kPhraseBits;
    if (CatOf(n) >= '1' && CatOf(n) <= '9') break;
  }
  Node(subject).cat = 'O';
}

// The phrase bit of the progressive ("being copied").
constexpr uint32_t kProgressivePhraseBit = 0x4000;

// Whether a form of "be" was merged into verb node |v| ("that are created").
bool HasMergedBe(int16_t v) {
  for (const char* be : {"be", "is", "are", "was", "were", "been", "being"}) {
    if (HasMergedAuxiliary(v, be)) return true;
  }
  return false;
}

// Whether |m| is a past participle with no object of its own: a passive.
bool IsPassiveParticiple(int16_t m) {
  const TreeWord* verb = WordRecord(m);
  return verb != nullptr && verb->tag[0] == 'p' && verb->tag[1] == 't' &&
         !IsNode(FindChild(m, 'O'));
}

// Participles joined after their noun ("files created by the user but owned
// by root") are the predicates of one relative clause, joined as predicates
// are (만들었지만 소유한): each is a passive, and says its doer as one alone
// does (SayDoerOfReducedRelative).
// |m| is the participles' node: a participle phrase ('M') or the verb of a
// relative clause reduced ('V' under '8'), whose members have the same
// category.
void ShapeJoinedReducedRelative(int16_t m) {
  int16_t group = GroupOf(m);
  if (!IsNode(group)) return;
  uint8_t cat = CatOf(m);
  int members = 0;
  for (int16_t c = FirstChildOf(group); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != cat) continue;
    if (!IsPassiveParticiple(c) || IsNode(FindChild(c, 'S')) || IsNode(FindChild(c, 'X')))
      return;
    ++members;
  }
  if (members < 2) return;
  Node(m).cat = 'V';
  Node(m).features |= kPassivePhraseBit;
  if (CatOf(ParentOf(m)) == '8') Node(ParentOf(m)).features |= kPassivePhraseBit;
  for (int16_t c = FirstChildOf(group); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != cat) continue;
    Node(c).cat = 'V';
    Node(c).features |= kPassivePhraseBit;
  }
}

// A past participle after its noun, a relative clause reduced ("the option
// used for the backup", "files created by the program"): a passive verb
// before the noun, 백업을 위하여 사용된 옵션.
void ShapeReducedRelative(int16_t m) {
  // A relative clause with nothing but its joined participles ("files
  // created by the user but owned by root").
  int16_t clause = ParentOf(m);
  if (CatOf(m) == 'V' && WordOf(m) < 0 && CatOf(clause) == '8' &&
      FirstChildOf(clause) == m && !IsNode(NextOf(m)) && !HasMergedBe(m)) {
    ShapeJoinedReducedRelative(m);
    return;
  }
  if (CatOf(m) != 'M' || !IsNounCat(CatOf(ParentOf(m)))) return;
  if (WordOf(m) < 0) {
    ShapeJoinedReducedRelative(m);
    return;
  }
  // A participle with an object of its own is no passive.
  if (!IsPassiveParticiple(m)) return;
  Node(m).cat = 'V';
  Node(m).features |= kPassivePhraseBit;
  // "being" before it makes it what is being done to the noun: the file
  // being copied, 복사되고 있는 파일.
  int16_t being = FindChild(m, 'X');
  if (IsNode(being) && LowerEnglish(being) == "being") {
    Node(being).cat = kSilentCat;
    Node(m).features |= kProgressivePhraseBit;
  }
}

// The "by" phrase among the children of verb node |v| ("created by the
// build"), or kNoNode.
int16_t DoerPhrase(int16_t v) {
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'P' && WordOf(c) >= 0 && LowerEnglish(c) == "by") return c;
  }
  return kNoNode;
}

// A past participle after its noun that names its doer ("files created by
// the build", "events caused by one package") says what the doer did, as
// Korean says it, the doer the subject of an active verb in the past: 빌드가
// 만든 파일, 한 패키지가 일으킨 이벤트, not 빌드에 의하여 만들어진 파일.  A
// relative clause with its own "be" ("files that are created by the build")
// keeps its passive and its tense.  |v| is the participle, or one of those
// joined (its parent the group of the participles' node).
void SayDoerOfReducedRelative(int16_t v) {
  int16_t clause = ParentOf(v);
  bool relative = CatOf(clause) == '8';
  int16_t holder = ParentOf(clause);
  bool joined = CatOf(clause) == '$' && CatOf(holder) == 'V' &&
                (IsNounCat(CatOf(ParentOf(holder))) || CatOf(ParentOf(holder)) == '8') &&
                !HasMergedBe(holder);
  if (CatOf(v) != 'V' || (!relative && !joined && !IsNounCat(CatOf(clause))) ||
      HasMergedBe(v) || IsNode(FindChild(v, 'S')) || IsNode(FindChild(v, 'O')) ||
      IsNode(FindChild(v, 'X')) ||
      (relative && (FirstChildOf(clause) != v || IsNode(NextOf(v)))))
    return;
  TreeWord* verb = WordRecord(v);
  if (verb == nullptr || verb->tag[0] != 'p' || verb->tag[1] != 't' ||
      (Node(v).features & kPassivePhraseBit) == 0)
    return;
  int16_t by = DoerPhrase(v);
  int16_t doer = FindChild(by, 'O');
  if (!IsNode(doer) || IsNode(NextOf(doer))) return;
  Node(v).features = (Node(v).features & ~kPassivePhraseBit) | kPastPhraseBit;
  if (relative)
    Node(clause).features = (Node(clause).features & ~kPassivePhraseBit) | kPastPhraseBit;
  verb->features &= ~(kPassivePhraseBit | kPassiveBit);
  verb->extraFeatures &= ~kPassivePhraseBit;
  AttachNode(doer, v, kNoNode);
  Node(doer).cat = 'S';
  Node(by).cat = kSilentCat;
}

// The phrase bit of an order ("Install the package.").
constexpr uint32_t kOrderPhraseBit = 0x400000;

// Whether |english| is a step's number: digits and a period ("12.").
bool IsStepNumber(const std::string& english) {
  if (english.size() < 2 || english.back() != '.') return false;
  for (size_t i = 0; i + 1 < english.size(); ++i) {
    if (english[i] < '0' || english[i] > '9') return false;
  }
  return true;
}

// A numbered step, "1. Install the package.": the look-up reads the number
// and its period as one label, which the parse may take for the subject of
// a present verb.  The label stands before its sentence, which is the order
// that a step gives (1. 패키지를 설치합니다 in a help text's statements).
void ShapeNumberedStep() {
  int16_t v = FirstChildOf(0);
  TreeWord* verb = WordRecord(v);
  int16_t label = FindChild(v, 'S');
  const TreeWord* number = WordRecord(label);
  if (CatOf(0) != '1' || CatOf(v) != 'V' || IsNode(NextOf(v)) || verb == nullptr ||
      number == nullptr || IsNode(FirstChildOf(label)) || number->first > verb->first ||
      !IsStepNumber(LowerEnglish(label)) || std::strlen(verb->tag) < 4 ||
      verb->tag[0] != 'v' || verb->tag[3] != 'p' ||
      (Node(v).features & ~kOrderPhraseBit) != 0)
    return;
  // Only the verb's own words: an auxiliary ("1. Files are copied.") says a
  // sentence of its own, whose subject the label is not either.
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'X') return;
  }
  int16_t order = NewNode('3');
  if (!IsNode(order)) return;
  Node(0).cat = 'z';
  AttachNode(label, 0, kNoNode);
  Node(label).cat = 'N';
  AttachNode(order, 0, label);
  AttachNode(v, order, kNoNode);
  Node(order).features |= kOrderPhraseBit;
  Node(v).features |= kOrderPhraseBit;
}

// Word bits of the past tense (simple, and perfect or continuous).
constexpr uint32_t kPastWordBits = 0x300000;

// A message's clause |v|, the existence it denies or what happened,
// followed by the action it is the reason of (SayWhatFollows) takes the
// connective 어서: 파일이 없어서, 권한이 거부되어서.
void LinkMessageReason(int16_t v) {
  int16_t comma = NextOf(v);
  int16_t action = NextOf(comma);
  TreeWord* reason = WordRecord(v);
  const TreeWord* does = WordRecord(action);
  if (CatOf(v) != 'V' || !IsOneOf(CatOf(ParentOf(v)), "z1") ||
      CatOf(comma) != kSilentCat || CatOf(action) != 'V' || reason == nullptr ||
      does == nullptr || reason->text == nullptr ||
      (does->tag[0] != 'g' && does->tag[0] != 'r'))
    return;
  // The reason takes no tense of its own (거부되어서, not 거부되었어서), and
  // its subject is no topic (작업이 지원되지 않아서).
  reason->features &= ~kPastWordBits;
  int16_t subject = FindChild(v, 'S');
  if (IsNode(subject) && Node(subject).particle >= 0)
    Node(subject).particle = AddParticleText(text_encoding::Cp949("이").c_str());
  Node(v).caseLetter = 'Y';
  Node(v).particle = AddParticleText(text_encoding::Cp949("서").c_str());
}

}  // namespace

// A message may stand behind a label ("Error: no input files."), which makes
// it a root of its own under the sentence's.
void ShapeNounMessages() {
  ShapeNumberedStep();
  ShapeClauseMessage();
  WalkPreOrder(0, [](int16_t n) { ShapeNounMessage(n); });
}

// What can or cannot be done to a thing is said of the doing, with the thing
// as its object: "The file cannot be opened." 파일을 열 수 없다, "Options can
// be given twice." 옵션을 두 번 줄 수 있다.  A passive that names its doer
// ("by the user") stays passive.
void ActivateAbilityPassives() {
  WalkPreOrder(0, [](int16_t n) { ActivateAbilityPassive(n); });
}

// A message that says what was not done, with no subject, says that it could
// not be done: "Did not find the file." 파일을 찾지 못했다.
// What was not found, what could not be found (SayNotFound).
void SayFailures() {
  WalkPreOrder(0, [](int16_t v) {
    SayFailure(v);
    SayNotFound(v);
  });
}

void ShapeReducedRelatives() {
  WalkPreOrder(0, [](int16_t n) {
    ShapeReducedRelative(n);
    SayDoerOfReducedRelative(n);
  });
}

void LinkMessageReasons() {
  WalkPreOrder(0, [](int16_t n) { LinkMessageReason(n); });
}
