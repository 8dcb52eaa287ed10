// Object complements, and passives whose English keeps a complement or an
// object after the verb: "They elected him president.", "Keep the file
// open.", "The house was painted white.", "He was elected president.", "He
// was given a book."  The complement says what the thing was made into or
// named, or the state it is kept in; the object kept after the passive of a
// verb of giving or telling is what its subject received.
//
// How the complement is said is the verb's: its case frame's complement item
// carries the particle ([CN]{으로} elect, [CN]{라고} call, [CA]{게} make,
// [CA]{채로} keep and leave).

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/transfer/transfer_steps.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "engine/transfer/word_utf8.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/entries/code_letters.h"
#include "platform/text_encoding.h"

namespace {

// The node bits of a verb phrase that links its subject to a complement, and
// of a verb phrase in the passive.
constexpr uint32_t kCopulaPhraseBit = 0x200;
constexpr uint32_t kPassivePhraseBit = 0x2000;
// The node bit of a verb phrase with an object.
constexpr uint32_t kObjectPhraseBit = 0x10000;

// Whether |v| is a verb node whose word is a participle in the passive.
bool IsPassiveVerb(int16_t v) {
  const TreeWord* w = WordRecord(v);
  // A participle read in an intransitive sense ("pi": left as 떠나다) has
  // no passive.
  return CatOf(v) == 'V' && w != nullptr && w->tag[0] == 'p' && w->tag[1] != 'i' &&
         ((w->features & kPassiveBit) != 0 || HasNodeBits(v, kPassivePhraseBit)) &&
         w->text != nullptr && w->text[0] != '\0';
}

// The particle that the case frame of verb word |w| gives its complement
// (CP949, as the record holds it), or null.
const char* FrameComplementText(const TreeWord& w) {
  if (w.texts == nullptr) return nullptr;
  for (int32_t i = 0; i < w.patternCount && w.patterns != nullptr; ++i) {
    if (w.patterns[i].label == 'C' && w.patterns[i].text >= 0)
      return w.texts + w.patterns[i].text;
  }
  return nullptr;
}

bool IsFrameText(const char* text, const char* utf8) {
  return text != nullptr && text_encoding::Cp949(utf8) == text;
}

// Whether |w| is an adjective said by a noun and the copula (비밀의, 활성인):
// its stem is the noun.
bool IsNounAdjective(const TreeWord& w) {
  constexpr uint8_t kCopulaTypes[] = {23, 24, 27};
  for (uint8_t type : kCopulaTypes)
    if (w.conjClass == type) return true;
  return false;
}

// Whether adjective node |c| is the state a change left (open, closed,
// empty, broken, unchanged): its entry names the verb that says that state,
// or its English is a participle.
bool IsLeftState(int16_t c) {
  const TreeWord* w = WordRecord(c);
  if (w == nullptr) return false;
  if (w->entry != nullptr && NamesOwnVerb(*w->entry) && IsStateType(w->conjClass))
    return true;
  if (IsNounAdjective(*w)) return false;
  std::string english = LowerEnglish(c);
  auto ends_with = [&english](const char* tail) {
    size_t n = std::strlen(tail);
    return english.size() > n + 1 && english.compare(english.size() - n, n, tail) == 0;
  };
  return english == "open" || ends_with("ed") || (ends_with("en") && !ends_with("een"));
}

// Replaces the text of |w| by |text| (CP949), said as it stands.
bool SetPlainText(TreeWord* w, const std::string& text) {
  int16_t offset = AddNodeText(text.c_str());
  if (offset < 0) return false;
  w->text = const_cast<char*>(NodeText(offset));
  w->conjClass = 0;
  return true;
}

// The particle of complement |c| that no particle of its verb's frame
// overrides (a leading "!" wins over the frame's text at hand-over).
void SetComplementParticle(int16_t c, uint8_t case_letter, const char* text) {
  Node(c).caseLetter = case_letter;
  Node(c).particle = AddParticleText((std::string("!") + text).c_str());
}

// Adjective complement |c| said as the state it is kept or left in: 열린
// 채로, 빈 채로.  False when its text is not the adnominal of an adjective.
bool SayKeptState(int16_t c) {
  TreeWord* w = WordRecord(c);
  if (w == nullptr || w->text == nullptr || w->tag[0] != 'a' ||
      FirstChildOf(c) != kNoNode)
    return false;
  static const std::string kept = text_encoding::Cp949(" 채로");
  if (!SetPlainText(w, std::string(w->text) + kept)) return false;
  SetComplementParticle(c, 0, "");
  return true;
}

// Adjective complement |c| with word |w| whose text is an adnominal of 있다
// or 없다 (실행할 수 있는, 쓸모없는) said with -게 on that stem: 실행할 수
// 있게.  False for any other text.
bool SayMannerOfBeing(int16_t c, TreeWord* w) {
  std::string text(w->text);
  static const std::string adnominal = text_encoding::Cp949("는");
  static const std::string manner = text_encoding::Cp949("게");
  static const std::string is = text_encoding::Cp949("있");
  static const std::string is_not = text_encoding::Cp949("없");
  if (text.size() < adnominal.size() + is.size() ||
      text.compare(text.size() - adnominal.size(), adnominal.size(), adnominal) != 0)
    return false;
  std::string stem = text.substr(0, text.size() - adnominal.size());
  if (stem.compare(stem.size() - is.size(), is.size(), is) != 0 &&
      stem.compare(stem.size() - is_not.size(), is_not.size(), is_not) != 0)
    return false;
  if (!SetPlainText(w, stem + manner)) return false;
  SetComplementParticle(c, 0, "");
  return true;
}

// Adjective complement |c| said as how the thing is made or kept: -게
// (하얗게, 간단하게, 실행할 수 있게).  False when it has no such form here.
bool SayManner(int16_t c) {
  TreeWord* w = WordRecord(c);
  if (w == nullptr || w->text == nullptr || w->tag[0] != 'a' ||
      FirstChildOf(c) != kNoNode)
    return false;
  // An adnominal of 있다 or 없다 (실행할 수 있는, 쓸모없는) takes -게 on
  // the stem.
  if (SayMannerOfBeing(c, w)) return true;
  if (IsStateType(w->conjClass)) {
    SetComplementParticle(c, 'F', "");
    return true;
  }
  // An adjective said by a noun (비밀의, 활성인) is what the thing is kept
  // as: 비밀로, 활성으로.
  if (IsNounAdjective(*w)) {
    w->conjClass = 0;
    SetComplementParticle(c, 0, text_encoding::Cp949("으로").c_str());
    return true;
  }
  std::string text(w->text);
  for (const char* tail : {"의", "인"}) {
    std::string t = text_encoding::Cp949(tail);
    if (text.size() <= t.size() || text.compare(text.size() - t.size(), t.size(), t) != 0)
      continue;
    if (!SetPlainText(w, text.substr(0, text.size() - t.size()))) return false;
    SetComplementParticle(c, 0, text_encoding::Cp949("으로").c_str());
    return true;
  }
  return false;
}
static const std::string adnominal = text_encoding::Cp949("는");
static const std::string manner = text_encoding::Cp949("게");
static const std::string is = text_encoding::Cp949("있");
static const std::string is_not = text_encoding::Cp949("없");

// The complement |c| of a passive verb: an adjective of state says how the
// thing was made (하얗게 칠해졌다, 깨끗하게 유지되었다), any other word what it
// was made or named (대통령으로 선출되었다, 읽기 전용으로 표시되었다), with
// the particle of the verb's frame when it gives one (맥스라고 불렸다).
void SayPassiveComplement(int16_t c, const char* frame_text) {
  TreeWord* w = WordRecord(c);
  if (w == nullptr || GroupOf(c) != kNoNode) return;
  if (w->tag[0] == 'a') {
    // A participle said as an adjective (broken, closed, open) is the state
    // the thing was in: 깨진 채로 발견되었다, 열린 채로 남겨졌다.
    if (!IsFrameText(frame_text, "게") && IsLeftState(c) && SayKeptState(c)) return;
    if (SayManner(c)) return;
  }
  static const std::string as = text_encoding::Cp949("으로");
  bool noun_text = frame_text != nullptr && !IsFrameText(frame_text, "게") &&
                   !IsFrameText(frame_text, "채로");
  w->conjClass = 0;
  Node(c).caseLetter = 0;
  Node(c).particle = AddParticleText(noun_text ? frame_text : as.c_str());
}

// Gives |o|, read as an object, the particle of a time said as one Korean
// word ("every week": 매주, "last year": 작년): the time the thing was done,
// none when it repeats (매주 압축된다), else 에.  False when |o| is no such
// time (its mark word keeps its text).
bool SayTimeDone(int16_t o) {
  for (int16_t c = FirstChildOf(o); IsNode(c); c = NextOf(c)) {
    const TreeWord* mark = WordRecord(c);
    if (CatOf(c) != 'T' || mark == nullptr ||
        (mark->text != nullptr && mark->text[0] != '\0'))
      continue;
    std::string english = LowerEnglish(c);
    bool repeats = english == "every" || english == "each";
    if (!repeats && english != "last" && english != "next" && english != "this") continue;
    static const std::string at = text_encoding::Cp949("에");
    Node(o).particle = AddParticleText(repeats ? "" : at.c_str());
    return true;
  }
  return false;
}

// Whether the case frame of |w| has a slot labelled |label| ('C': the verb
// takes a complement of its object, as elect and name do).
bool FrameHas(const TreeWord& w, char label) {
  for (int32_t i = 0; i < w.patternCount && w.patterns != nullptr; ++i) {
    if (w.patterns[i].label == label) return true;
  }
  return false;
}

// The verb that says what the subject of a passive of giving or telling got
// ("He was given a book": 그는 책을 받았다): the receiving verb of the
// verbs of giving, or a 하다 verb's noun with 받다 (제공받다, 부여받다).
// Dictionary forms (UTF-8) and the class letter of the receiving verb.
struct ReceivingVerb {
  const char* given;
  const char* received;
  const char* conj_class;
};
constexpr ReceivingVerb kReceivingVerbs[] = {
    {"주다", "받", "K"},   {"보내다", "받", "K"},     {"보여 주다", "보", "K"},
    {"말하다", "듣", "D"}, {"가르치다", "배우", "K"}, {"알려 주다", "듣", "D"},
    {"묻다", "받", "K"},
};

// "He was made captain": what one is made, one becomes (선장이 되었다), the
// object kept after the passive of 만들다 said with 이/가 before 되다.
bool SayMadeInto(int16_t v, int16_t object) {
  TreeWord* w = WordRecord(v);
  if (w == nullptr || w->text == nullptr || WordTextUtf8OrEmpty(w->text) != "만들" ||
      WordRecord(object) == nullptr)
    return false;
  int type = ConjClassIndex("K");
  int16_t text = AddNodeText(text_encoding::Cp949("되").c_str());
  if (type <= 0 || text < 0) return false;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = static_cast<uint8_t>(type);
  w->features &= ~kPassiveBit;
  static const std::string subject = text_encoding::Cp949("이");
  Node(object).particle = AddParticleText(subject.c_str());
  return true;
}

// The receiving verb of the verb of giving or telling |w|, or null.
const ReceivingVerb* ListedReceiver(const TreeWord& w) {
  if (w.text == nullptr) return nullptr;
  bool hada = w.conjClass == ConjClassIndex("H");
  std::string listed = WordTextUtf8OrEmpty(w.text) + (hada ? "하다" : "다");
  for (const ReceivingVerb& r : kReceivingVerbs) {
    if (listed == r.given) return &r;
  }
  return nullptr;
}

// Says passive verb |v| that keeps its first object as the receiving verb;
// false when its verb has none.
bool SayReceived(int16_t v) {
  TreeWord* w = WordRecord(v);
  if (w == nullptr || w->text == nullptr) return false;
  std::string korean = WordTextUtf8OrEmpty(w->text);
  bool hada = w->conjClass == ConjClassIndex("H");
  std::string stem;
  const char* conj_class = "K";
  if (const ReceivingVerb* r = ListedReceiver(*w)) {
    stem = r->received;
    conj_class = r->conj_class;
  }
  // A 하다 verb whose passive the parse gave an object takes its noun with
  // 받다 (제공받다, 부여받다).
  if (stem.empty() && hada && HasNodeBits(v, kObjectPhraseBit) && !korean.empty() &&
      korean.find(' ') == std::string::npos)
    stem = korean + "받";
  int type = ConjClassIndex(conj_class);
  if (stem.empty() || type <= 0) return false;
  int16_t text = AddNodeText(text_encoding::Cp949(stem).c_str());
  if (text < 0) return false;
  w->text = const_cast<char*>(NodeText(text));
  w->conjClass = static_cast<uint8_t>(type);
  w->features &= ~kPassiveBit;
  return true;
}

}  // namespace

void KeepPassiveVerbs() {
  WalkChildrenFirst(0, [](int16_t n) {
    if (!HasNodeBits(n, kCopulaPhraseBit) || !IsPassiveVerb(n) ||
        FindChild(n, 'C') == kNoNode)
      return;
    // What is made so becomes so: "is made available" 이용할 수 있게 되다,
    // which the copula says.
    std::string english = LowerEnglish(n);
    if (english == "made" || english == "make") return;
    // What it was made into is said of the verb; the verb stays.
    Node(n).features &= ~kCopulaPhraseBit;
  });
}

void SayPassiveComplements() {
  WalkChildrenFirst(0, [](int16_t n) {
    if (!IsPassiveVerb(n)) return;
    int16_t complement = FindChild(n, 'C');
    // An object of a preposition ("in 2017") is raised over it by now:
    // the object kept is the one the verb took itself.
    int16_t object = kNoNode;
    for (int16_t c = FirstChildOf(n); IsNode(c) && !IsNode(object); c = NextOf(c))
      if (CatOf(c) == 'O' && Node(c).raisedFrom == kNoNode) object = c;
    const TreeWord& verb = *WordRecord(n);
    if (IsNode(complement)) {
      SayPassiveComplement(complement, FrameComplementText(verb));
      return;
    }
    if (!IsNode(object)) return;
    if (SayTimeDone(object)) return;
    // The receiver or the one made something is the passive's subject: a
    // participle without one ("each created directory") is left alone, but
    // for the name after "called" or "named" in a participle phrase after
    // its noun: the noun is its subject, and the name what it is called in
    // whichever sense the verb was read ("the dialog called Layers":
    // Layers라고 불린 대화 상자, as "the dialog is called Layers" is
    // Layers라고 불린다).
    if (CatOf(ParentOf(n)) == '8' &&
        (LowerEnglishIs(n, "called") || LowerEnglishIs(n, "named"))) {
      static const std::string quoted = text_encoding::Cp949("이라는");
      SayPassiveComplement(object, quoted.c_str());
      TreeWord* w = WordRecord(n);
      w->text = const_cast<char*>("");
      w->conjClass = 0;
      return;
    }
    if (FindChild(n, 'S') == kNoNode) return;
    if (SayMadeInto(n, object)) return;
    // The object kept after the passive of a verb that names what its
    // object is made ("elected president") is that complement.
    // So is a name kept after the passive: what the thing was named or
    // called (John으로 지명되었다), never a name received.
    if (FrameHas(verb, 'C') ||
        (NodeTagIs(object, "nam") && ListedReceiver(verb) == nullptr)) {
      SayPassiveComplement(object, FrameComplementText(verb));
      return;
    }
    SayReceived(n);
  });
}

void SayObjectComplements() {
  WalkChildrenFirst(0, [](int16_t n) {
    TreeWord* w = WordRecord(n);
    if (CatOf(n) != 'V' || w == nullptr || IsPassiveVerb(n) ||
        FindChild(n, 'O') == kNoNode)
      return;
    const char* text = FrameComplementText(*w);
    bool manner = IsFrameText(text, "게");
    if (!manner && !IsFrameText(text, "채로")) return;
    int16_t c = FindChild(n, 'C');
    const TreeWord* complement = WordRecord(c);
    if (complement == nullptr || GroupOf(c) != kNoNode) return;
    // A noun read where the frame wants an adjective ("keep the password
    // secret") is what the thing is kept as: 비밀로.
    if (complement->tag[0] != 'a') {
      if (complement->tag[0] == 'n')
        SetComplementParticle(c, 0, text_encoding::Cp949("으로").c_str());
      return;
    }
    // Kept or left as a change left it (열린 채로 두다), else in the manner
    // the adjective says (간단하게 유지하다, 실행할 수 있게 하다).
    if (!manner && IsLeftState(c) && SayKeptState(c)) return;
    if (!SayManner(c)) {
      // No -게 form: kept as it is (-ㄴ 채로), or at least without the
      // frame's particle behind an adnominal (행복한 것게).
      if (manner || !SayKeptState(c)) SetComplementParticle(c, 0, "");
      return;
    }
    // What is made so is said by the -게 of the complement: the making is
    // 하다 (실행할 수 있게 했다), where the verb's text said 하게 하다.
    static const std::string causing = text_encoding::Cp949("하게 ");
    if (w->text != nullptr && causing == w->text) w->text = const_cast<char*>("");
  });
}
