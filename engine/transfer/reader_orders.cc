// Orders that a manual gives its reader as orders, where its plain steps read
// as statements: what the reader must not do, what to take care of, what to
// note and where to look.

#include <string>

#include "engine/transfer/transfer.h"
#include "engine/transfer/transfer_steps.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "platform/text_encoding.h"

namespace {

// Word bits of the ending rules: the order, politeness, and with both the
// formal request of the polite register (마십시오).
constexpr uint32_t kImperativeBit = 0x4;
constexpr uint32_t kPoliteBit = 0x10;
constexpr uint32_t kFormalRequestBit = 0x1;

bool IsAmong(const std::string& word, const char* const* list) {
  for (; *list != nullptr; ++list) {
    if (word == *list) return true;
  }
  return false;
}

// Verbs whose order is a note, a warning or a cross-reference to the reader
// whether or not it is denied: "See the section on layers", "Refer to the
// manual", "Note that ...", "Remember to save", "Make sure ...", "Avoid
// V-ing".
const char* const kReaderVerbs[] = {
    "see",          "refer",        "note",      "remember", "make sure",
    "keep in mind", "bear in mind", "beware",    "consult",  "be careful",
    "avoid",        "see below",    "see above", nullptr};

// Adjectives after an ordering "be" that warn: "Be careful not to click
// twice", "Be sure to save", "Be aware that ...".
const char* const kWarningStates[] = {"careful", "cautious", "sure", "aware", nullptr};

// Conduct of the reader's own that a program's option never describes: "Do
// not close that window", "Don't forget to save", "Never touch the cable".
// A denied order of any other verb is how an option's help says what the
// program leaves undone ("Do not overwrite an existing file": 덮어쓰지
// 않습니다), unless the order points at a thing before the reader or says
// when the reader must not.
const char* const kReaderConduct[] = {
    "close",      "touch",    "click",     "press",     "forget", "send",
    "unplug",     "hesitate", "worry",     "panic",     "expect", "assume",
    "rely",       "confuse",  "mix",       "interrupt", "edit",   "modify",
    "switch off", "turn off", "power off", "drag",      nullptr};

// Words that point at a thing before the reader, as determiners ("this
// option", "that console window", "your files") or alone ("try this"); an
// option's help names things in general.
const char* const kPointingDeterminers[] = {"this",  "that", "these",
                                            "those", "your", nullptr};

// Whether verb |v| is denied: by "not" still beside it, by the negation the
// auxiliaries were merged into, or by "never".
bool IsDenied(int16_t v) {
  if (HasNodeBits(v, 0x40000)) return true;
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    std::string english = LowerEnglish(c);
    if (CatOf(c) == 'X' && (english == "not" || english == "n't")) return true;
    if (CatOf(c) == 'D' && english == "never") return true;
  }
  return false;
}

// Whether a complement of |v| points at a thing before the reader, or the
// order says when or on what terms the reader must not ("while the light is
// on", "without prior agreement").
bool NamesTheReadersCase(int16_t v) {
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    uint8_t cat = CatOf(c);
    // The thing pointed at is the object or the object of a preposition
    // ("Don't look at this example", "Do not succumb to that temptation").
    int16_t thing = cat == 'P' ? FindChild(c, 'O') : (cat == 'O' ? c : kNoNode);
    // Or the object is the pointing word itself ("Do not try this at home").
    if (IsNode(thing) && !IsNode(FirstChildOf(thing)) &&
        IsAmong(LowerEnglish(thing), kPointingDeterminers))
      return true;
    for (int16_t d = FirstChildOf(thing); IsNode(d); d = NextOf(d)) {
      if (CatOf(d) == 'T' && IsAmong(LowerEnglish(d), kPointingDeterminers)) return true;
    }
    if (cat == 'P' && LowerEnglish(c) == "without") return true;
    if (cat == '7' && IsNode(FindChild(FindChild(c, 'V'), 'S'))) return true;
  }
  return false;
}

}  // namespace

bool AddressesReader(int16_t clause) {
  // An order whose sentence fell back to fragments stands as its verb under
  // the fragments' root.
  int16_t v = kNoNode;
  if (CatOf(clause) == '3') {
    v = FindChild(clause, 'V');
  } else if (CatOf(clause) == 'V' && CatOf(ParentOf(clause)) == 'z') {
    v = clause;
  }
  if (!IsNode(v)) return false;
  std::string verb = LowerEnglish(v);
  if (IsAmong(verb, kReaderVerbs)) return true;
  // The adjective after "be", or the predicate it became when the copula
  // was merged into it.
  if (IsAmong(verb, kWarningStates)) return true;
  if (verb == "be") {
    int16_t state = FindChild(v, 'C');
    if (IsNode(state) && IsAmong(LowerEnglish(state), kWarningStates)) return true;
  }
  if (!IsDenied(v)) return false;
  return IsAmong(verb, kReaderConduct) || NamesTheReadersCase(v);
}

void AskReaderAmongFragments(int32_t mode) {
  // A sentence that fell back to fragments opens with its order as a bare
  // verb: no subject, the first fragment ("Do not worry if ...; just fill
  // in ...").
  if (CatOf(0) != 'z') return;
  int16_t v = FirstChildOf(0);
  TreeWord* w = WordRecord(v);
  if (w == nullptr || CatOf(v) != 'V' || IsNode(FindChild(v, 'S')) || !AddressesReader(v))
    return;
  w->features |= kImperativeBit;
  if ((mode & kModePolite) != 0) w->features |= kPoliteBit | kFormalRequestBit;
}

void ForbidNeverOutright() {
  WalkPreOrder(0, [](int16_t v) {
    const TreeWord* w = WordRecord(v);
    if (CatOf(v) != 'V' || w == nullptr || (w->features & kImperativeBit) == 0) return;
    for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
      TreeWord* never = WordRecord(c);
      if (CatOf(c) != 'D' || never == nullptr || LowerEnglish(c) != "never") continue;
      int16_t text = AddNodeText(text_encoding::Cp949("절대로").c_str());
      if (text >= 0) never->text = const_cast<char*>(NodeText(text));
    }
  });
}
