// The transfer pass sequence: 25 whole-tree passes in a fixed order.

#include <string>

#include "engine/transfer/noun_phrases.h"
#include "engine/transfer/transfer.h"
#include "engine/transfer/transfer_steps.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/dict_flags.h"
#include "platform/text_encoding.h"

namespace {

// Texts that the passes give nodes and words, converted to CP949 once.
struct PassTexts {
  std::string so_such;     // the elided verb of "is", "was" ...
  std::string so;          // a missing noun under a verb
  std::string comma;       // around a colon phrase
  std::string dash;        // around a semicolon phrase
  std::string open_paren;  // around a bracketed phrase
  std::string close_paren;
  std::string brace_open;
  std::string brace_close;
  std::string from;     // particle of a from-phrase
  std::string for_to;   // a to-phrase under a noun
  std::string until;    // a to-phrase under a verb
  std::string towards;  // a to-phrase with a number
  std::string or_word;  // an empty coordinating word
};

const PassTexts& Texts() {
  using text_encoding::Cp949;
  static const PassTexts texts = {
      Cp949("그런"),  Cp949("그렇"),  Cp949("，"),  Cp949(" ― "),   Cp949("（"),
      Cp949("）"),    " {",           "} ",         Cp949("!에서"), Cp949("!을 위한"),
      Cp949("!까지"), Cp949("!으로"), Cp949("또는")};
  return texts;
}

constexpr uint8_t kCatGrave = 0x60;

bool IsDigitCat(uint8_t c) { return c >= '1' && c <= '9'; }
bool IsPredicateCat(uint8_t c) { return c == 'G' || c == 'M' || c == 'V'; }

// The first child of |parent| in category |letter| (through FindSibling).
int16_t FirstSiblingOf(int16_t n, uint8_t letter) {
  return FindSibling(FirstChildOf(ParentOf(n)), letter);
}

// --- 1. ResolveOpenCategories ----------------------------------------------

uint8_t GuessCategory(int16_t n, int32_t depth);

// Whether noun |first| opens a list among its siblings: a comma or a
// coordinator behind it, and another noun behind that.
bool IsNounList(int16_t first) {
  int16_t mark = NextOf(first);
  if (!IsOneOf(CatOf(mark), ",&")) return false;
  int16_t item = NextOf(mark);
  return IsOneOf(CatOf(item), "NSO");
}

// Whether |n| is the colon of a label (its close mark, or its final mark).
bool IsLabelColon(int16_t n) { return IsOneOf(CatOf(n), ")Y") && EnglishIs(n, ":"); }

uint8_t CategoryFromChildren(int16_t n, int32_t depth) {
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    uint8_t cat = CatOf(c);
    if (cat == '*') return GuessCategory(c, depth + 1);
    if (IsOneOf(cat, "!4568CDHLMX")) return 'V';
    if (IsOneOf(cat, "79A")) return 'S';
    if (cat == 'N' || cat == 'S') {
      bool bracketed = CatOf(PrevSibling(n)) == '(' && CatOf(NextOf(n)) == ')';
      // A bracketed label inside the group ("[1] The program ...", "(a) the
      // source code") makes it a labelled sentence or item, which stays a
      // group of its own when another sentence stands before it in the same
      // text; read as a verb phrase, the label became an adverbial noun.
      bool label = CatOf(PrevSibling(c)) == '(' && CatOf(NextOf(c)) == ')';
      // So does a bracketed aside behind the noun ("Version 2.0 (the
      // \"License\")"): read as a verb phrase, the noun and the aside became
      // complements ordered as Korean orders them, brackets and all.
      bool aside = CatOf(NextOf(c)) == '(';
      // And so does a list of nouns that the chart left in pieces ("the
      // GNU General Public License, version 2"): read as a verb phrase, its
      // items came out in reverse order.  A list keeps its order.
      // A field's label before its colon and the value behind it ("Version:
      // 2.1", "Priority: optional") are names, each said bare: read as a verb
      // phrase, either took the particle of an adverbial noun (버전: 2.1에).
      bool field = IsLabelColon(NextOf(c)) || IsLabelColon(PrevSibling(n));
      return bracketed || label || aside || field || IsNounList(c) ? 'z' : 'V';
    }
    if (cat == 'P') return CatOf(FirstChildOf(c)) == 'M' ? 'V' : 'O';
    if (cat == 'R') {
      if (CatOf(NextOf(c)) == 'V') return '8';
      continue;  // the next sibling is tested next
    }
    if (cat == 'V' && FindChild(c, 'S') != kNoNode) return '1';
  }
  return 'z';
}

uint8_t GuessCategory(int16_t n, int32_t depth) {
  if (depth > kMaxTreeNodes) return 'z';
  if (const TreeWord* w = WordRecord(n)) {
    switch (w->wordType) {
      case 0:
        return 'V';
      case 1:
        return TagIs(w->tag, "aux") ? 'X' : 'V';
      case 2:
        return 'A';
      case 3:
        return 'D';
      case 4:
        return 'S';
      case 5:
        return ',';
      case 7:
        return '.';
      default:
        return CatOf(n);
    }
  }
  return CategoryFromChildren(n, depth);
}

void ResolveOpenCategories() {
  WalkChildrenFirst(
      0,
      [](int16_t n) {
        if (n == 0 || (CatOf(n) != 'z' && CatOf(n) != '?')) return;
        uint8_t cat = GuessCategory(n, 0);
        Node(n).cat = cat;
        if (IsPredicateCat(cat) && CatOf(FirstChildOf(n)) == 'C')
          Node(n).features |= 0x200;
      },
      GroupVisit::kSkip);
}

// --- 2. RaiseWordFeatures, 6. RaiseModifierFeatures ------------------------

// A '*' node that is its parent's first '*' member, under a parent that is not
// 'X' and has a child with a phrase mark in its low byte, passes the walk on.
bool StarPassesOn(int16_t star) {
  int16_t p = ParentOf(star);
  if (!IsNode(p) || CatOf(p) == 'X' || FindChild(p, '*') != star) return false;
  for (int16_t c = FirstChildOf(p); IsNode(c); c = NextOf(c)) {
    uint32_t f = Node(c).features;
    if ((f & 0xFF) > 15 && (f & 0x10) == 0) return true;
  }
  return false;
}

// Walks up from |n|'s parent to the node that takes its bits: a '*' member
// is the host unless it passes the walk on; ',', ':' and ';' give the node
// the walk came from; |decide| names the host at any other node (kNoNode:
// go on up).  kNoNode at the top.
template <typename Decide>
int16_t WalkUpToHost(int16_t n, Decide decide) {
  int16_t from = n;
  int32_t steps = 0;
  for (int16_t cur = ParentOf(n); IsNode(cur) && steps++ < kMaxTreeNodes;
       from = cur, cur = ParentOf(cur)) {
    uint8_t cat = CatOf(cur);
    if (cat == '*') {
      if (!StarPassesOn(cur)) return cur;
      continue;
    }
    if (IsOneOf(cat, ",:;")) return from;
    int16_t host = decide(cur, cat);
    if (host != kNoNode) return host;
  }
  return kNoNode;
}

int16_t FindFeatureHost(int16_t n, uint32_t bits) {
  return WalkUpToHost(n, [bits](int16_t cur, uint8_t cat) -> int16_t {
    if (cat == '+') {
      if (!HasNodeBits(cur, 0x80)) return kNoNode;
      int16_t clause = FirstSiblingOf(cur, '1');
      return FindChild(FindChild(clause, 'V'), 'S');
    }
    if (IsNounCat(cat)) {
      // A noun under a noun-attached preposition hands bit 0x4000000 on to
      // the noun the preposition hangs on.
      int16_t p = ParentOf(cur);
      if ((bits & 0x4000000) != 0 && CatOf(p) == 'P' && NodeTagIs(p, "npr") &&
          IsNounCat(CatOf(ParentOf(p)))) {
        return ParentOf(p);
      }
      return cur;
    }
    return IsOneOf(cat, "GHIMPV") ? cur : kNoNode;
  });
}

int16_t FindModifierHost(int16_t n) {
  return WalkUpToHost(n, [](int16_t cur, uint8_t cat) -> int16_t {
    return IsPredicateCat(cat) ? cur : kNoNode;
  });
}

void MoveWordBits(int16_t n, int16_t host, uint32_t bits) {
  if (!IsNode(host)) return;
  ClearNodeFeatures(n, bits);
  SetNodeFeatures(host, bits);
  if (TreeWord* w = WordRecord(n)) w->attach = host;
}

void RaiseWordFeatures() {
  WalkPreOrder(
      0,
      [](int16_t n) {
        const TreeWord* w = WordRecord(n);
        if (w == nullptr) return;
        uint32_t bits = w->features & 0x6000000;
        if (bits == 0) return;
        int16_t host = FindFeatureHost(n, bits);
        MoveWordBits(n, IsNode(host) ? host : ParentOf(n), bits);
      },
      GroupVisit::kSkip);
}

void RaiseModifierFeatures() {
  WalkPreOrder(0, [](int16_t n) {
    const TreeWord* w = WordRecord(n);
    if (w == nullptr || CatOf(n) == 'X') return;
    uint32_t bits = w->features & 0x28808010;
    if (bits == 0) return;
    int16_t host = FindModifierHost(n);
    MoveWordBits(n, IsNode(host) ? host : ParentOf(n), bits);
  });
}

// --- 3. ShiftFocusFeatures ---------------------------------------------------

void ShiftFocusFeatures() {
  WalkChildrenFirst(
      0,
      [](int16_t n) {
        if (!HasNodeBits(n, 0x10)) return;
        int16_t star = FindChild(ParentOf(n), '*');
        if (!HasNodeBits(star, 0x40000) || (NodeFeatures(star) & 0x2000000) == 0 ||
            WordOf(star) < 0) {
          return;
        }
        SetNodeFeatures(FindSibling(n, '*'), 0x4000000);
        ClearNodeFeatures(star, 0x2000000);
        SetNodeFeatures(star, 0x10000);
      },
      GroupVisit::kSkip);
}

// --- 4. FillElidedVerbs ------------------------------------------------------

void FillElidedVerbs() {
  WalkChildrenFirst(
      0,
      [](int16_t n) {
        if (CatOf(n) != 'V' || Node(n).word != kNoNode) return;
        int16_t x = kNoNode;
        for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
          if (CatOf(c) == 'X' && WordOf(c) >= 0) {
            x = c;
            break;
          }
        }
        if (x == kNoNode) return;
        static const char* const kBe[] = {"is",  "'s",  "am",  "'m",
                                          "are", "'re", "was", "were"};
        for (const char* be : kBe) {
          if (EnglishIs(x, be)) {
            SetNodeWord(n, Texts().so_such.c_str(), 'f');
            return;
          }
        }
        SetNodeWord(n, "", 'H');
      },
      GroupVisit::kSkip);
}

// --- PastOfBareForms
// ---------------------------------------------------------------

// A subject of the third person singular, with which a present verb would
// end in -s: a singular noun, a name, he, she, it.
bool IsThirdPersonSingular(int16_t s) {
  if (!IsNode(s) || FindChild(s, '*') != kNoNode) return false;
  const TreeWord* w = WordRecord(s);
  if (w == nullptr) return false;
  if (TagIs(w->tag, "nam")) return true;
  if (TagIs(w->tag, "nou")) return w->tag[3] != '\0' && w->tag[3] != 'p';
  if (!TagIs(w->tag, "prn")) return false;
  const std::string english = LowerEnglish(s);
  return english == "he" || english == "she" || english == "it";
}

// A verb spelt the same in the present and the past (read, put, cut, set)
// with no modal or auxiliary before it: the parse took the plain present on
// equal terms with the past.  With a subject of the third person singular
// the present would end in -s, so it is the past ("He cut the bread": 잘랐다);
// in a relative clause with its own subject it tells of something done
// ("the book that I read": 내가 읽은 책).  Joined after "and" to a verb in
// the past, or with such a subject, it is the past too ("He opened the box
// and put the key inside": 놓았다; "He read the manual and set up the
// printer": 설정했다).
constexpr uint32_t kPastNodeBit = 0x10000;

void PastOfJoinedBareForms(int16_t v) {
  bool any_past = false;
  bool any_bare = false;
  for (int16_t m = FirstChildOf(v); IsNode(m); m = NextOf(m)) {
    const TreeWord* w = WordRecord(m);
    if (CatOf(m) != '*' || w == nullptr) continue;
    if (HasNodeBits(m, kPastNodeBit)) {
      any_past = true;
    } else if (w->pastToo) {
      any_bare = true;
    } else {
      return;  // a present form of its own ("opens"): the tense is the present
    }
  }
  int16_t subject = FindChild(v, 'S');
  if (!any_bare || FindChild(v, 'X') != kNoNode ||
      (!any_past && !IsThirdPersonSingular(subject)))
    return;
  for (int16_t m = FirstChildOf(v); IsNode(m); m = NextOf(m)) {
    if (CatOf(m) == '*' && WordRecord(m) != nullptr) Node(m).features |= kPastNodeBit;
  }
  Node(v).features |= kPastNodeBit;
  if (CatOf(ParentOf(v)) == '1') Node(ParentOf(v)).features |= kPastNodeBit;
}

void PastOfBareForms() {
  WalkChildrenFirst(0, [](int16_t v) {
    if (CatOf(v) != 'V') return;
    if (WordOf(v) < 0) {
      PastOfJoinedBareForms(v);
      return;
    }
    const TreeWord* w = WordRecord(v);
    if (w == nullptr || !w->pastToo || HasNodeBits(v, kPastNodeBit)) return;
    int16_t subject = FindChild(v, 'S');
    if (subject == kNoNode || FindChild(v, 'X') != kNoNode) return;
    int16_t clause = ParentOf(v);
    bool relative = CatOf(clause) == '8';
    if (!relative && !IsThirdPersonSingular(subject)) return;
    Node(v).features |= kPastNodeBit;
    if (relative || CatOf(clause) == '1') Node(clause).features |= kPastNodeBit;
  });
}

// --- ComparativeOfBe
// ---------------------------------------------------------------

// "be" with a comparative and a than-phrase states a comparison: the
// comparative that the parse read as an adverb of a "be" of place (is better
// than: 잘 있다) is the comparative adjective, the verb its copula (이 책은 저
// 책보다 더 좋다).
void ComparativeOfBe() {
  WalkChildrenFirst(0, [](int16_t v) {
    if (CatOf(v) != 'V' || HasNodeBits(v, 0x200) || FindChild(v, 'C') != kNoNode) return;
    const std::string be = LowerEnglish(v);
    if (be != "is" && be != "are" && be != "was" && be != "were" && be != "be" &&
        be != "am")
      return;
    int16_t than = kNoNode;
    int16_t adverb = kNoNode;
    for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
      if (CatOf(c) == 'P' && LowerEnglish(c) == "than") than = c;
      const TreeWord* w = WordRecord(c);
      if (CatOf(c) == 'D' && w != nullptr && w->comparativeAdjective >= 0) adverb = c;
    }
    if (!IsNode(than) || !IsNode(adverb)) return;
    TreeWord* w = WordRecord(adverb);
    w->text = const_cast<char*>(NodeText(w->comparativeAdjective));
    w->conjClass = w->comparativeClass;
    Node(adverb).cat = 'C';
    Node(v).features |= 0x200;
  });
}

// --- 5. ExpandCoordinations ----------------------------------------------------

// Room for |count| more nodes.
bool NodesAvailable(int32_t count) {
  if (Tree().nodeCount + count <= kMaxTreeNodes) return true;
  ++Tree().nodesRefused;
  return false;
}

void FlattenRelative(int16_t r) {
  int16_t parent = ParentOf(r);
  int16_t sibling = NextOf(r);
  int16_t third = NextOf(NextOf(FirstChildOf(parent)));
  int32_t needed = 0;
  if (IsNode(sibling) && IsNode(third)) {
    needed = 1;
    for (int16_t c = FirstChildOf(sibling); IsNode(c); c = NextOf(c)) {
      if (CatOf(c) == 'C' || CatOf(c) == 'N') ++needed;
    }
  }
  if (!NodesAvailable(needed)) return;
  DetachNode(r);
  if (IsNode(sibling)) DetachNode(sibling);
  int16_t place = kNoNode;
  for (int16_t c = FirstChildOf(r); IsNode(c);) {
    int16_t next = NextOf(c);
    if (CatOf(c) == '*') Node(c).cat = '8';
    AttachNode(c, parent, place);
    place = c;
    c = next;
  }
  if (!IsNode(sibling)) return;
  AttachNode(sibling, FirstChildOf(parent), kNoNode);
  third = NextOf(NextOf(FirstChildOf(parent)));
  if (!IsNode(third) || needed == 0) return;
  int16_t clone = CloneNode(sibling);
  AttachNode(clone, third, kNoNode);
  int16_t after = kNoNode;
  for (int16_t c = FirstChildOf(sibling); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != 'C' && CatOf(c) != 'N') continue;
    int16_t copy = CloneNode(c);
    AttachNode(copy, clone, after);
    after = copy;
  }
}

void BuildGroup(int16_t n) {
  int16_t group = NewNode('$');
  if (group == kNoNode) return;
  Node(n).word = static_cast<int16_t>(-group);
  Node(group).parent = n;
  int16_t last_member = kNoNode;
  // Whether every member so far is a bare word (copy, modify and distribute
  // the program): an object after the last of them is theirs together and
  // stays on the node, before all of them in Korean (프로그램을 복사하고
  // 수정하고 배포하라), with what follows it.
  bool bare_members = true;
  for (int16_t c = FindChild(n, '*'); IsNode(c);) {
    int16_t next = NextOf(c);
    uint8_t cat = CatOf(c);
    if (cat == ',' || cat == '&') {
      AttachNode(c, group, kAttachLast);
      // Korean writes no comma before the last member's particle or ending
      // (프로그램, 설명서와 코드): the English comma before "and" goes.
      if (cat == ',' && CatOf(next) == '&') Node(c).cat = 'B';
    } else if (cat == '*') {
      AttachNode(c, group, kAttachLast);
      Node(c).cat = CatOf(n) == 'W' ? 'U' : CatOf(n);
      Node(c).features = MergeAttrFlags2(Node(c).features, Node(n).features);
      if (IsNode(FirstChildOf(c))) bare_members = false;
      last_member = c;
    } else {
      if (last_member == kNoNode || next == kNoNode) break;
      if (cat == 'O' && bare_members && last_member != FindChild(group, CatOf(n))) break;
      AttachNode(c, last_member, kAttachLast);
      bare_members = false;
    }
    c = next;
  }
}

void ExpandCoordinations() {
  WalkChildrenFirst(
      0,
      [](int16_t n) {
        if (FindChild(n, '*') == kNoNode) return;
        if (CatOf(n) == 'R' && CatOf(ParentOf(n)) == '8') {
          FlattenRelative(n);
        } else if (CatOf(n) != 'X') {
          DistributeJoinedModifiers(n);
          // Qualities joined into one description leave no members.
          if (FindChild(n, '*') != kNoNode) BuildGroup(n);
        }
      },
      GroupVisit::kSkip);
}

// --- 7. MergeAuxiliaries -------------------------------------------------------

// The verb's words that take an auxiliary's features: the V node's own word
// or each 'V' member of its group.
template <typename Each>
void ForEachVerbWord(int16_t v, Each each) {
  int16_t w = WordOf(v);
  if (w >= 0) {
    each(w);
    return;
  }
  int16_t group = GroupOf(v);
  for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
    if (CatOf(m) == 'V' && WordOf(m) >= 0) each(WordOf(m));
  }
}

void MoveChildrenToEnd(int16_t from, int16_t to) {
  for (int16_t c = FirstChildOf(from); IsNode(c);) {
    int16_t next = NextOf(c);
    AttachNode(c, to, kAttachLast);
    c = next;
  }
}

// Merges auxiliary |x| into verb node |v|: its features, its children and its
// place in the slots.
void MergeInto(int16_t x, int16_t v, bool whole_verb) {
  int16_t xw = WordOf(x);
  if (xw >= 0) {
    if (whole_verb) {
      ForEachVerbWord(v, [&](int16_t w) { MergeWordFeatures(w, xw); });
    } else if (WordOf(v) >= 0) {
      MergeWordFeatures(WordOf(v), xw);
    }
    Tree().words[xw].attach = v;
  }
  MoveChildrenToEnd(x, v);
  if (xw >= 0 && Tree().words[xw].features != 0) Node(v).movedFrom = x;
}

void MergeAuxiliary(int16_t x) {
  int16_t v = ParentOf(x);
  MergeInto(x, v, true);
  ReplaceNode(x, v);
  Node(x).parent = v;
}

void SplitAuxiliaryGroup(int16_t x) {
  int16_t v = ParentOf(x);
  int16_t vw = WordOf(v);
  if (vw < 0) return;
  int32_t members = 0;
  for (int16_t c = FirstChildOf(x); IsNode(c); c = NextOf(c)) members += CatOf(c) == '*';
  if (!NodesAvailable(members + 1) || Tree().wordCount + members > kMaxTreeWords) return;
  // The clones copy the V node before it stands for the group.
  int16_t group = NewNode('$');
  for (int16_t c = FirstChildOf(x); IsNode(c);) {
    int16_t next = NextOf(c);
    if (CatOf(c) == '*') {
      int16_t clone = CloneNode(v);
      Node(clone).word = CopyTreeWord(vw);
      Node(clone).movedFrom = kNoNode;
      AttachNode(clone, group, kAttachLast);
      MergeInto(c, clone, false);
      for (int32_t i = 0; i < Tree().slotCount; ++i) {
        if (Tree().slots[i].node == c) Tree().slots[i].node = clone;
      }
      AddNodeFlags(clone, Node(c).features);
      DetachNode(c);
      Node(c).parent = clone;
    } else {
      AttachNode(c, group, kAttachLast);
    }
    c = next;
  }
  Node(v).word = static_cast<int16_t>(-group);
  Node(group).parent = v;
  DissolveNode(x);
}

void MergeAuxiliaries() {
  WalkChildrenFirst(0, [](int16_t n) {
    if (CatOf(n) != 'X' || CatOf(ParentOf(n)) != 'V') return;
    if (FindChild(n, '*') == kNoNode) {
      MergeAuxiliary(n);
    } else {
      SplitAuxiliaryGroup(n);
    }
  });
}

// --- 8. MergeCopulaComplements --------------------------------------------------

// The copula's complement becomes its predicate: a noun complement conjugates
// as the copula 이다 (class row 23), an adjective keeps its own class.
constexpr uint8_t kCopulaClassRow = 23;

void GiveWordOf(int16_t node, int16_t complement) {
  int16_t cw = WordOf(complement);
  if (cw < 0) return;
  int16_t nw = WordOf(node);
  TransferTree& t = Tree();
  if (nw < 0) {
    int16_t copy = CopyTreeWord(cw);
    if (copy == kNoNode) return;
    Node(node).word = copy;
    nw = copy;
  } else {
    TreeWord former = t.words[nw];
    t.words[nw] = t.words[cw];
    TreeWord& now = t.words[nw];
    now.features = MergeAttrFlags200(now.features, former.features);
    if ((former.features & 0x20000) != 0) now.variant = former.variant;
    now.form = static_cast<int16_t>(now.form | former.form);
  }
  if (t.words[nw].conjClass == 0) t.words[nw].conjClass = kCopulaClassRow;
}

void TakeComplementWord(int16_t node, int16_t complement) {
  int16_t own_group = GroupOf(node);
  if (own_group != kNoNode) {
    for (int16_t m = FirstChildOf(own_group); IsNode(m); m = NextOf(m)) {
      if (HasNodeBits(m, 0x200)) GiveWordOf(m, complement);
    }
    return;
  }
  int16_t group = GroupOf(complement);
  if (group == kNoNode) {
    GiveWordOf(node, complement);
    return;
  }
  uint32_t former = NodeFeatures(node);
  Node(node).word = static_cast<int16_t>(-group);
  Node(group).parent = node;
  for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
    AddNodeFlags(m, Node(node).features);
    if (CatOf(m) != 'C') continue;
    Node(m).cat = 'V';
    if (TreeWord* w = WordRecord(m)) {
      w->features = MergeAttrFlags200(w->features, former);
      if (w->conjClass == 0) w->conjClass = kCopulaClassRow;
    }
  }
}

// A linking verb other than the copula (become: 되다) keeps its own word
// before a noun complement, which it takes with 이/가: 선생님이 되었다.
bool KeepsLinkingVerb(int16_t n, int16_t c) {
  static const std::string copula = text_encoding::Cp949("이");
  const TreeWord* v = WordRecord(n);
  const TreeWord* complement = WordRecord(c);
  if (v == nullptr || complement == nullptr || v->text == nullptr || copula == v->text)
    return false;
  if (GroupOf(c) != kNoNode || GroupOf(n) != kNoNode) return false;
  return complement->tag[0] == 'n' || TagIs(complement->tag, "prn");
}

// "stay" before an adjective says that the state goes on: the adjective is
// the predicate, after 계속 (문은 계속 열려 있다, 계속 침착하라).  "remain"
// says it as a plain state (나머지는 유효하다), as legal texts do.
bool StaysInState(int16_t n) {
  const TreeWord* v = WordRecord(n);
  if (v == nullptr || GroupOf(n) != kNoNode || !IsNode(FindChild(n, 'C')) ||
      GroupOf(FindChild(n, 'C')) != kNoNode)
    return false;
  const TreeWord* complement = WordRecord(FindChild(n, 'C'));
  if (complement == nullptr || complement->tag[0] != 'a' || TagIs(complement->tag, "adv"))
    return false;
  std::string english = LowerEnglish(n);
  return english == "stay" || english == "stays" || english == "stayed" ||
         english == "staying";
}

// The verbs whose state goes on, said after the other passes have ordered
// their children: 계속 stands right before the predicate.
constexpr int kMaxLastingStates = 8;
int16_t g_lasting[kMaxLastingStates];
int g_lasting_count = 0;

void SayStateLasts(int16_t n) {
  if (g_lasting_count < kMaxLastingStates) g_lasting[g_lasting_count++] = n;
}

void SayLastingStates() {
  for (int i = 0; i < g_lasting_count; ++i) {
    int16_t n = g_lasting[i];
    if (!NodesAvailable(1)) break;
    int16_t still = NewNode('D');
    if (!IsNode(still) ||
        SetNodeWord(still, text_encoding::Cp949("계속").c_str(), '\0') < 0)
      break;
    int16_t final_mark = FindChild(n, 'Y');
    AttachNode(still, n, IsNode(final_mark) ? PrevSibling(final_mark) : kAttachLast);
  }
  g_lasting_count = 0;
}

void MergeCopulaComplements() {
  g_lasting_count = 0;
  WalkChildrenFirst(0, [](int16_t n) {
    if (!HasNodeBits(n, 0x200)) return;
    int16_t c = FindChild(n, 'C');
    if (c != kNoNode && KeepsLinkingVerb(n, c)) {
      Node(n).features &= ~0x200u;
      Node(c).particle = AddParticleText(text_encoding::Cp949("이").c_str());
      return;
    }
    if (c != kNoNode) {
      bool lasting = StaysInState(n);
      TakeComplementWord(n, c);
      ReplaceNode(c, n);
      Node(c).parent = n;
      if (lasting) SayStateLasts(n);
      return;
    }
    int16_t parent = ParentOf(n);
    if (CatOf(n) == 'C' && CatOf(parent) == 'V' && Node(parent).word == kNoNode &&
        parent != 0) {
      Node(n).cat = 'V';
      ReplaceNode(parent, n);
      Node(parent).parent = n;
    }
  });
}

// --- 9. MarkSubordinateClauses --------------------------------------------------

void MarkSubordinateClauses() {
  WalkChildrenFirst(0, [](int16_t n) {
    if (!HasNodeBits(n, 0x20)) return;
    int16_t cp = ContentParent(n);
    // A member of a group stands where the node of the group stands: its
    // content parent is that node's (joined verbs under "must" took the
    // mark on each verb: 복사하기도 해야 하거나 삭제하기도 해야 한다).
    if (IsNode(cp) && GroupOf(cp) == ParentOf(n) && CatOf(cp) == CatOf(n))
      cp = ContentParent(cp);
    if (!IsNode(cp)) return;
    SetNodeFeatures(cp, 0x4000000);
    uint8_t cat = CatOf(cp);
    if (IsOneOf(cat, "VMGACJzSNOKQE") && HasNodeBits(cp, 0x40000)) return;
    if (FindChild(cp, cat) != kNoNode) {
      int16_t target = FindSibling(n, cat);
      if (IsNode(target) && (NodeFeatures(target) & 0x200) == 0) {
        SetNodeFeatures(target, 0x200);
      }
    } else if (CatOf(n) == '+') {
      SetNodeFeatures(FindChild(FirstSiblingOf(n, '1'), 'V'), 0x200);
    }
  });
}

// --- 10. SetPunctuationTexts ------------------------------------------------------

void SetPunctuationTexts() {
  WalkPreOrder(0, [](int16_t n) {
    uint8_t cat = CatOf(n);
    const PassTexts& t = Texts();
    if (cat == ':') {
      Node(n).openText = Node(n).closeText = AddNodeText(t.comma.c_str());
    } else if (cat == ';') {
      Node(n).openText = Node(n).closeText = AddNodeText(t.dash.c_str());
    } else if ((cat == '@' || cat == kCatGrave) && CatOf(FirstChildOf(n)) == '7') {
      if (n != 0) DissolveNode(n);
    } else if (cat == kCatGrave && IsNode(FirstChildOf(n))) {
      Node(n).openText = AddNodeText(t.open_paren.c_str());
      Node(n).closeText = AddNodeText(t.close_paren.c_str());
    }
  });
}

// A reference mark behind a noun ("the manual [2]", "the file (3)"): the
// brackets and the number hang under the noun as '(' 'N' ')'.  They are
// taken out of the tree and said as the noun's closing text, so that the
// mark stays in its source form right behind the noun and before its
// particle (설명서[2]를), where the children would go before the noun as its
// modifiers.
bool IsDigits(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  for (const char* p = text; *p != '\0'; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

void KeepReferenceMarks() {
  WalkPreOrder(0, [](int16_t n) {
    if (n == 0 || WordOf(n) < 0 || Node(n).closeText >= 0) return;
    for (int16_t open = FirstChildOf(n); IsNode(open); open = NextOf(open)) {
      int16_t number = NextOf(open);
      int16_t close = NextOf(number);
      if (CatOf(open) != '(' || CatOf(number) != 'N' || CatOf(close) != ')') continue;
      if (WordOf(open) < 0 || WordOf(close) < 0 || WordOf(number) < 0 ||
          IsNode(FirstChildOf(number)) || !IsDigits(NodeEnglish(number)))
        continue;
      std::string mark =
          std::string(NodeEnglish(open)) + NodeEnglish(number) + NodeEnglish(close);
      Node(n).closeText = AddNodeText(mark.c_str());
      DetachNode(open);
      DetachNode(number);
      DetachNode(close);
      return;
    }
  });
}

// --- 11. ReorderClauses, 12. BracketClauses --------------------------------------

bool SplitsOff(int16_t node, int16_t c) {
  if (NodeWordPos(c) <= NodeWordPos(node)) return false;
  uint8_t cat = CatOf(c);
  if (IsOneOf(cat, "458")) return true;
  if (cat == 'P') {
    if (FindChild(c, 'M') != kNoNode) return true;
    int16_t o = FindChild(c, 'O');
    return IsNode(o) && CatOf(FirstChildOf(o)) == 'G';
  }
  return (cat == 'D' || cat == 'C') && CatOf(FirstChildOf(c)) == 'V';
}

void ReorderClausesAt(int16_t node, int32_t depth);

void ReorderClauseChildren(int16_t node, int32_t depth) {
  if (!IsNode(ParentOf(node)) || !IsNode(FirstChildOf(node)) || depth > kMaxTreeNodes)
    return;
  for (int16_t c = LastChild(node); IsNode(c);) {
    int16_t prev = PrevSibling(c);
    if (SplitsOff(node, c) && SplitOffClause(c)) ReorderClausesAt(c, depth + 1);
    c = prev;
  }
  for (int16_t c = FirstChildOf(node); IsNode(c);) {
    int16_t next = NextOf(c);
    if (IsPredicateCat(CatOf(c))) MoveComplements(c, ComplementMode::kPlacing);
    c = next;
  }
}

void ReorderClausesAt(int16_t node, int32_t depth) {
  WalkPreOrder(node, [depth](int16_t n) { ReorderClauseChildren(n, depth); });
}

void ReorderClauses() { ReorderClausesAt(0, 0); }

void BracketSubtrees(int16_t n, int32_t depth) {
  if (!IsNode(n) || depth > kMaxTreeNodes) return;
  uint8_t cat = CatOf(n);
  if (cat == '7' || (cat == 'P' && FindChild(n, 'V') != kNoNode)) {
    Node(n).openText = AddNodeText(Texts().brace_open.c_str());
    Node(n).closeText = AddNodeText(Texts().brace_close.c_str());
    return;
  }
  BracketSubtrees(GroupOf(n), depth + 1);
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    BracketSubtrees(c, depth + 1);
}

void BracketClauses() { BracketSubtrees(0, 0); }

// --- 13. MoveNounModifiers -----------------------------------------------------------

bool EntryIs(int16_t n, const char* three) {
  const TreeWord* w = WordRecord(n);
  return w != nullptr && w->entry != nullptr && TagIs(w->entry->category, three);
}

void MoveNounModifiers() {
  WalkPreOrder(0, [](int16_t n) {
    if (!IsOneOf(CatOf(n), "EJKNOQSU") || !HasWordOrGroup(n)) return;
    int16_t mark = kNoNode;
    int16_t stop = kNoNode;
    for (int16_t c = FirstChildOf(n); IsNode(c) && c != stop;) {
      int16_t next = NextOf(c);
      uint8_t cat = CatOf(c);
      if (IsOneOf(cat, "456789:@DGMPVW") || cat == kCatGrave) {
        AttachNode(c, n, mark);
        mark = c;
      } else if (cat == 'U' || EntryIs(c, "ar1") || EntryIs(c, "ar6")) {
        if (IsNode(next) && stop == kNoNode) stop = c;
        AttachNode(c, n, kAttachLast);
      }
      c = next;
    }
  });
}

// --- 14. SetVerbFeatures ---------------------------------------------------------------

// Node bits that speak of the predicate: tense, aspect, voice, negation, the
// sentence type and the copula.  The parse hands a rule's bits to every word
// of the phrase, so a verb's subject or object may carry its verb's; those
// are the verb's alone and do not make the noun's form.
constexpr uint32_t kPredicateNodeBits =
    0x10000 | 0x8000 | 0x4000 | 0x2000 | 0x40000 | 0x800000 | 0x400000 | 0x200;

// The same bits flow up from a clause's verb to the clause node, whose word
// (the conjunction of an adverbial clause) is no predicate either.
uint32_t OwnNodeBits(int16_t n) {
  uint32_t bits = Node(n).features;
  int16_t parent = ParentOf(n);
  if (IsOneOf(CatOf(n), "SOQE") && IsNode(parent) && CatOf(parent) == 'V')
    bits &= ~(Node(parent).features & kPredicateNodeBits);
  if (CatOf(n) >= '1' && CatOf(n) <= '9') {
    int16_t verb = FindChild(n, 'V');
    if (IsNode(verb)) bits &= ~(Node(verb).features & kPredicateNodeBits);
  }
  return bits;
}

// "never" and "no longer" deny their verb as "not" does; Korean says both:
// 결코 먹지 않는다, 더 이상 지원되지 않는다.
bool HasNegativeAdverb(int16_t v) {
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != 'D') continue;
    std::string english = LowerEnglish(c);
    if (english == "never" || english == "no longer") return true;
  }
  return false;
}

// Whether the verb of node |n| has "please" among its adverbs.
bool SaysPlease(int16_t n) {
  int16_t v = CatOf(n) == 'V' ? n : FindChild(n, 'V');
  for (int16_t c = FirstChildOf(v); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) == 'D' && LowerEnglish(c) == "please") return true;
  }
  return false;
}

// Whether "please" stands anywhere in order |clause|: beside its verb, or
// beside the first of its joined verbs ("Please open the door and close
// the window"), or of the orders joined to it under the root ("Please type
// your name in the box and click OK").
bool AnyPartSaysPlease(int16_t clause) {
  bool please = false;
  int16_t around = CatOf(ParentOf(clause)) == 'z' ? ParentOf(clause) : clause;
  WalkPreOrder(around, [&please](int16_t n) {
    if (CatOf(n) == 'D' && LowerEnglish(n) == "please") please = true;
  });
  return please;
}

// The orders (clause nodes '3') that stay orders where steps read as
// statements: those that say "please" and those that speak to the reader
// (AddressesReader), gathered before the clause pass silences "please" and
// rewords their verbs.  A sentence holds few orders; those past the capacity
// read as kept, so that nothing is turned into a statement on a guess.
struct PleaseOrders {
  static constexpr int32_t kCapacity = 16;
  int16_t nodes[kCapacity];
  int32_t count = 0;
  bool full = false;
  bool Has(int16_t n) const {
    if (full) return true;
    for (int32_t i = 0; i < count; ++i)
      if (nodes[i] == n) return true;
    return false;
  }
};

PleaseOrders OrdersSayingPlease() {
  PleaseOrders orders;
  WalkPreOrder(0, [&orders](int16_t n) {
    if (CatOf(n) != '3' || (!AnyPartSaysPlease(n) && !AddressesReader(n))) return;
    if (orders.count == PleaseOrders::kCapacity) {
      orders.full = true;
      return;
    }
    orders.nodes[orders.count++] = n;
  });
  return orders;
}

// Statements asked for: every predicate of an order without "please" reads
// as a description, those of joined verbs too, which the clause pass gives
// the order's bits ("Display this help and exit": 보여 주고 종료합니다).
// An order kept for the reader asks in the polite register formally, as
// "please" does (닫지 마십시오, 설명서를 참조하십시오); in the plain one it
// keeps its own order (닫지 마라).
void DescribeOrders(const PleaseOrders& kept, int32_t mode) {
  WalkChildrenFirst(0, [&kept, mode](int16_t n) {
    TreeWord* w = WordRecord(n);
    if (w == nullptr || (w->features & 0x4u) == 0) return;
    int16_t clause = ParentOf(n);
    for (int32_t depth = 0;
         IsNode(clause) && CatOf(clause) != '3' && depth < kMaxTreeNodes; ++depth)
      clause = ParentOf(clause);
    if (CatOf(clause) != '3') {
      // An order among fragments keeps its bits; one that speaks to the
      // reader asks as the kept orders do.
      if ((mode & kModePolite) != 0 && AddressesReader(n)) w->features |= 0x10u | 0x1u;
      return;
    }
    if (!kept.Has(clause)) {
      w->features &= ~0x4u;
    } else if ((mode & kModePolite) != 0 && !AnyPartSaysPlease(clause)) {
      w->features |= 0x10u | 0x1u;  // polite, the formal request
    }
  });
}

// The order (clause node '3') that node |n| belongs to, or the node where the
// climb ended.
int16_t OrderOf(int16_t n) {
  int16_t clause = n;
  for (int32_t depth = 0; IsNode(clause) && CatOf(clause) != '3' && depth < kMaxTreeNodes;
       ++depth)
    clause = ParentOf(clause);
  return clause;
}

// Whether the order that node |n| belongs to says "please".
bool OrderSaysPlease(int16_t n) {
  int16_t clause = OrderOf(n);
  return SaysPlease(n) || (CatOf(clause) == '3' && AnyPartSaysPlease(clause));
}

void SetVerbFeatures(int32_t mode) {
  WalkChildrenFirst(0, [mode](int16_t n) {
    TreeWord* w = WordRecord(n);
    if (w == nullptr) return;
    uint32_t node_bits = OwnNodeBits(n);
    if (CatOf(n) == 'V' && HasNegativeAdverb(n)) node_bits |= 0x40000;
    uint32_t mapped = MapFlagBits(node_bits);
    if (TagIs(w->tag, "cow") && (mapped & 0x40000000) != 0) {
      mapped &= ~0x40000000u;
      Node(n).features &= ~0x800000u;  // the node bit that maps to it
      ClearNodeFeatures(FindChild(n, 'V'), 0x40000000);
    }
    uint32_t before = w->features;
    w->features = MergeAttrFlags200(w->features, mapped);
    // Statements asked for: an order reads as a description ("List the
    // files" 파일을 나열한다), but one that says "please" stays an order.
    if ((mode & kModeNoImperative) != 0 && (node_bits & 0x400000) != 0 &&
        !OrderSaysPlease(n) && !AddressesReader(OrderOf(n)) && !AddressesReader(n))
      w->features &= ~0x4u;
    // A passive is never an order: a clause read as an order whose verb is
    // passive ("Be warned that ...") says what is done, never a polite order
    // of the passive (경고되어 주세요).
    if ((node_bits & 0x400000) != 0 && (node_bits & 0x2000) != 0) w->features &= ~0x4u;
    if ((node_bits & 0x400) != 0 && (node_bits & 0x40000) != 0) w->features |= 0x100;
    if ((node_bits & 0x1000) != 0 && (node_bits & 0x4) != 0 && (node_bits & 0xC00) == 0) {
      w->features |= 0x20;
    }
    bool newly_progressive = (before & 0x2000) == 0 && (w->features & 0x2000) != 0;
    if (newly_progressive && ((node_bits & 0x200) != 0 || TagIs(w->tag, "br1"))) {
      w->features &= ~0x2000u;
    }
  });
}

// --- 15. FixRelativeWords
// ---------------------------------------------------------------

void FixRelativeWords() {
  WalkChildrenFirst(0, [](int16_t n) {
    int16_t parent = ParentOf(n);
    if (CatOf(n) == 'R' && WordOf(n) >= 0 && CatOf(parent) == '8' &&
        Node(parent).word == kNoNode) {
      Node(parent).word = Node(n).word;
      DissolveNode(n);
      Node(n).word = kNoNode;
      return;
    }
    if (CatOf(n) == 'N' && Node(n).word == kNoNode && !IsNode(FirstChildOf(n)) &&
        CatOf(parent) == 'V') {
      SetNodeWord(n, Texts().so.c_str(), '\0');
    }
  });
}

// --- 17. FrontAdjectivalObjects
// ---------------------------------------------------------

bool IsAdjectivalObject(int16_t c) {
  if (!IsOneOf(CatOf(c), "ACJ")) return false;
  for (int16_t g = FirstChildOf(c); IsNode(g); g = NextOf(g)) {
    uint8_t cat = CatOf(g);
    if (cat >= '4' && cat <= '9') return true;
    if (cat == 'C' && CatOf(FirstChildOf(g)) == 'V') return true;
    if ((cat == 'O' || cat == 'G') && Node(g).raisedFrom != kNoNode) return true;
  }
  return false;
}

void FrontAdjectivalObjects() {
  WalkPreOrder(0, [](int16_t n) {
    if (!IsOneOf(CatOf(n), "SNOKQE")) return;
    int16_t mark = kNoNode;
    for (int16_t c = FirstChildOf(n); IsNode(c);) {
      int16_t next = NextOf(c);
      if (IsAdjectivalObject(c)) {
        AttachNode(c, n, mark);
        mark = c;
      }
      c = next;
    }
  });
}

// --- 18. ReorderVerbPhrases, 19. MoveNumberedModifiers
// -----------------------------------

void ReorderVerbPhrases() {
  WalkPreOrder(0, [](int16_t n) {
    if (!IsNode(FirstChildOf(n))) return;
    if (IsPredicateCat(RoleClassOf(n)) || RoleOf(n) == 'C') {
      MoveComplements(n, ComplementMode::kReordering);
    }
  });
}

void MoveNumberedModifiers() {
  WalkPreOrder(0, [](int16_t n) {
    if (!IsDigitCat(CatOf(n))) return;
    int16_t mark = kNoNode;
    for (int16_t c = FirstChildOf(n); IsNode(c);) {
      int16_t next = NextOf(c);
      uint8_t cat = CatOf(c);
      if (IsOneOf(cat, "&+,")) {
        mark = c;
      } else if (IsOneOf(cat, "456789DEHI")) {
        AttachNode(c, n, mark);
        mark = c;
      }
      c = next;
    }
  });
}

// --- 20. MarkFromTo
// ------------------------------------------------------------------------

bool RaisedFromEnglish(int16_t n, std::initializer_list<const char*> words) {
  if (RoleOf(n) != 'K') return false;
  int16_t from = Node(n).raisedFrom;
  if (!IsNode(from)) return false;
  for (const char* w : words) {
    if (EnglishIs(from, w)) return true;
  }
  return false;
}

bool IsToNode(int16_t n) {
  return IsNode(n) && RaisedFromEnglish(n, {"to", "till", "until", "up to", "down to"});
}
bool IsFromNode(int16_t n) { return IsNode(n) && RaisedFromEnglish(n, {"from"}); }

void SetParticle(int16_t n, const std::string& text) {
  Node(n).particle = AddParticleText(text.c_str());
}

void MarkFromTo() {
  WalkPreOrder(0, [](int16_t n) {
    int16_t parent = ParentOf(n);
    if (!IsNode(parent)) return;
    if (IsToNode(n) && IsFromNode(NextOf(n))) {
      AttachNode(n, parent, NextOf(n));
    } else if (IsFromNode(n) && IsToNode(FirstChildOf(n))) {
      AttachNode(FirstChildOf(n), parent, n);
    }
    int16_t to = NextOf(n);
    if (!IsFromNode(n) || !IsToNode(to)) return;
    const PassTexts& t = Texts();
    SetParticle(n, t.from);
    if (IsOneOf(CatOf(parent), "EKNOQS")) {
      SetParticle(to, t.for_to);
    } else {
      SetParticle(to, NodeTagIs(to, "num") ? t.towards : t.until);
    }
  });
}

// --- 21. MoveResultObjects
// ----------------------------------------------------------------

void MoveResultObjects() {
  WalkChildrenFirst(0, [](int16_t n) {
    if (CatOf(n) != 'V' || !HasNodeBits(n, 0x40000) || FindChild(n, 'C') != kNoNode)
      return;
    for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
      if (IsOneOf(CatOf(c), "DI!") && HasNodeBits(c, 0x2)) {
        AttachNode(c, n, kAttachLast);
        return;
      }
    }
  });
}

// --- 22. DropComparativeMarks
// ---------------------------------------------------------------

void DropComparativeMarks() {
  WalkChildrenFirst(0, [](int16_t n) {
    TreeWord* w = WordRecord(n);
    if (w == nullptr || (w->wordType != 2 && w->wordType != 3) || w->slotClass != 2)
      return;
    int16_t test = TagIs(w->tag, "avm") ? ParentOf(n) : n;
    for (int16_t c = FirstChildOf(test); IsNode(c); c = NextOf(c)) {
      if (EnglishIs(c, "than")) {
        w->slotClass = 0;
        return;
      }
    }
  });
}

// --- 23. MarkPluralNouns
// ---------------------------------------------------------------------

bool EndsWithPluralMark(const char* text) {
  static const std::string mark = text_encoding::Cp949("들");
  size_t length = std::strlen(text);
  return length >= mark.size() && text + length - mark.size() >= text &&
         std::memcmp(text + length - mark.size(), mark.data(), mark.size()) == 0;
}

void MarkPluralNouns() {
  WalkChildrenFirst(0, [](int16_t n) {
    TreeWord* w = WordRecord(n);
    if (!IsNounCat(CatOf(n)) || w == nullptr || (w->features & 0x8) != 0) return;
    for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
      if ((CatOf(c) == 'T' || CatOf(c) == 'A') && WordOf(c) >= 0 &&
          (Tree().words[WordOf(c)].features & 0x8) != 0) {
        return;
      }
      // A number says how many already: "three books" is 세 책, not 세 책들.
      if (CatOf(c) == 'U') return;
    }
    if (w->tag[3] != 'p' || w->text == nullptr || std::strlen(w->text) < 2) return;
    // A plural pronoun's text is plural already (우리, 그들, 그것들).
    if (TagIs(w->tag, "prn")) return;
    // Korean marks the plural of people; things, and people a quantifier
    // counts, stay unmarked (사과와 오렌지, 많은 학생).
    if (!TakesPluralMark(n)) return;
    if (!EndsWithPluralMark(w->text)) w->entryKind = 'p';
  });
}

// --- 24. SpreadClauseMood
// ----------------------------------------------------------------------

void SpreadClauseMood(int32_t mode) {
  int16_t first = FindChild(0, '1');
  if (!IsNode(first)) return;
  uint32_t bits = NodeFeatures(FindChild(first, 'V')) & 0x300000;
  if ((mode & kModePolite) != 0) bits |= 0x10;
  if (bits == 0) return;
  for (int16_t s = NextOf(first); IsNode(s); s = NextOf(s)) {
    if (CatOf(s) == '1' && CatOf(FirstChildOf(s)) == ':') {
      SetNodeFeatures(FindChild(FirstChildOf(s), 'V'), bits);
    }
  }
}

// --- 25. MarkClauseFeatures
// -------------------------------------------------------------------

void MarkClauseFeatures(int32_t mode) {
  WalkChildrenFirst(0, [mode](int16_t n) {
    uint8_t cat = CatOf(n);
    int16_t v = FindChild(n, 'V');
    const TreeWord* w = WordRecord(n);
    if (cat == '2') {
      SetNodeFeatures(v, 0x40000000);
    } else if (cat == 'A') {
      if (w != nullptr && (w->features & 0x1000) != 0) SetNodeFeatures(n, 0x100000);
    } else if (cat == '8' || cat == 'P') {
      if (w != nullptr && (w->features & 0x80000) != 0) {
        ClearNodeFeatures(v, 0x302000);
      } else if (HasNodeBits(n, 0x8) && HasNodeBits(v, 0x10000)) {
        ClearNodeFeatures(v, HasNodeBits(v, 0x8000) ? 0x100000 : 0x200000);
      }
    } else if (cat == '5' && IsNode(FirstChildOf(n))) {
      int16_t parent = ParentOf(n);
      int16_t first = FirstChildOf(n);
      if (IsNode(parent) && parent != 0 && HasNodeBits(parent, 0x10000)) {
        if (HasNodeBits(first, 0x10000)) {
          ClearNodeFeatures(first, 0x200000);
        } else if (HasNodeBits(first, 0x8000)) {
          ClearNodeFeatures(first, 0x100000);
          SetNodeFeatures(first, 0x200000);
        }
      }
    }
    if ((mode & kModePolite) != 0 && IsOneOf(cat, "VzC") &&
        IsOneOf(CatOf(ParentOf(n)), "123%z")) {
      SetNodeFeatures(n, 0x10);
    }
  });
}

// --- 26. ShareCoordinationFeatures
// -------------------------------------------------------------

void InsertOr(int16_t n) {
  int16_t grand = ParentOf(ParentOf(n));
  if (CatOf(grand) != 'P') return;
  if (!IsNounCat(CatOf(PrevSibling(n))) || !IsNounCat(CatOf(NextOf(n)))) return;
  TreeWord* w = WordRecord(n);
  if (w == nullptr || !TagIs(w->tag, "rco") || (w->text != nullptr && w->text[0] != '\0'))
    return;
  SetNodeWord(n, Texts().or_word.c_str(), static_cast<char>(CatOf(n)));
}

void ShareCoordinationFeatures() {
  WalkChildrenFirst(0, [](int16_t n) {
    uint32_t low = Node(n).features & 0xFF;
    int16_t group = ParentOf(n);
    if ((low & 0xF0) == 0 || CatOf(group) != '$') return;
    int16_t copy = ParentOf(group);
    if (!IsNode(copy) || GroupOf(copy) != group) return;
    uint8_t cat = CatOf(copy);
    int16_t last = kNoNode;
    bool all_marked = true;
    for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
      if (CatOf(m) != cat) continue;
      last = m;
      if ((NodeFeatures(m) & 0x2000000) == 0) all_marked = false;
    }
    for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
      if (CatOf(m) != cat || m == last) continue;
      ClearNodeFeatures(m, 0x48300017);
      if ((low & 0xF0) == 0x80 && all_marked) ClearNodeFeatures(m, 0x2000000);
    }
    if ((low & 0xF0) == 0x40) InsertOr(n);
  });
}

// A field's value after its label ("Priority: optional", "Status:
// recommended, stable") names the field's state, as a noun does: an
// adjective or a participle whose Korean is a noun with 하다, 되다 or 인
// after it says the noun alone (우선순위: 선택적, 상태: 추천, 안정), as
// Korean forms and lists put it.  Other adjectives keep their form.
void SayFieldValueWord(int16_t n) {
  TreeWord* w = WordRecord(n);
  if (w == nullptr || w->text == nullptr || w->text[0] == '\0') return;
  bool adjective = w->wordType == 2;
  bool participle = w->tag[0] == 'p' && (w->tag[1] == 't' || w->tag[1] == 'i');
  if (!adjective && !participle) return;
  static const int kNounStems[] = {ConjClassIndex("H"), ConjClassIndex("h"),
                                   ConjClassIndex("Z")};
  for (int cls : kNounStems)
    if (cls > 0 && w->conjClass == cls) w->conjClass = 0;
}

void SayFieldValues() {
  for (int16_t c = FirstChildOf(0); IsNode(c); c = NextOf(c)) {
    if (CatOf(c) != 'N' || !IsLabelColon(PrevSibling(c))) continue;
    SayFieldValueWord(c);
    for (int16_t m = FirstChildOf(c); IsNode(m); m = NextOf(m))
      if (CatOf(m) == '*') SayFieldValueWord(m);
  }
}

}  // namespace

void RunTransferPasses(int32_t mode) {
  ResolveOpenCategories();
  NameKeysPressed();
  PastOfBareForms();
  JoinVerbParticles();
  ComparativeOfBe();
  SilenceCorrelatives();
  SayNotOnlyPairs();
  SayAdditiveAdverbs();
  ChooseWaySenses();
  RaiseWordFeatures();
  ShiftFocusFeatures();
  FillElidedVerbs();
  OrderContrastedParts();
  SayFieldValues();
  ExpandCoordinations();
  RaiseModifierFeatures();
  MergeAuxiliaries();
  SayChangesOfState();
  KeepPassiveVerbs();
  MergeCopulaComplements();
  MarkSubordinateClauses();
  SetPunctuationTexts();
  KeepReferenceMarks();
  if ((mode & kModePlacing) != 0) {
    ReorderClauses();
    BracketClauses();
  }
  MoveNounModifiers();
  ShapeNounMessages();
  ActivateAbilityPassives();
  SayFailures();
  ShapeReducedRelatives();
  SetVerbFeatures(mode);
  FixRelativeWords();
  ConvertRoles();
  FrontAdjectivalObjects();
  if ((mode & kModePlacing) == 0) {
    ReorderVerbPhrases();
    MoveNumberedModifiers();
  }
  MarkFromTo();
  MoveResultObjects();
  DropComparativeMarks();
  ShapeCountedNouns();
  ShapeTimeAdverbials();
  ShapeDegreeWords();
  ShapePossessives(mode);
  ChoosePrepositionParticles();
  MarkPluralNouns();
  SpreadClauseMood(mode);
  MarkClauseFeatures(mode);
  ShareCoordinationFeatures();
  AssignParticles();
  SayPassiveComplements();
  SayObjectComplements();
  DenyContrastedParts();
  AddAlsoToJoinedNouns();
  MarkReportedSubjects(mode);
  PleaseOrders please = OrdersSayingPlease();
  LinkClauses(mode);
  LinkMessageReasons();
  if ((mode & kModeNoImperative) != 0) DescribeOrders(please, mode);
  AskReaderAmongFragments(mode);
  ForbidNeverOutright();
  SayLastingStates();
  if ((mode & kModeHeading) != 0) NameHeadingActions();
  NameWhetherDescriptions();
}
