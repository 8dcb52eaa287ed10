/*
 * Turns the finished transfer tree into the SentenceResult read by generation and fills each
 * word's output record. HandOverTree works in a fixed order. First node links are normalized: -1
 * means none, group links are split out of the word field, and case letters become verb-form rows.
 * Then every word's TranWord and OutputWord are filled, generation items are appended for
 * dictionary patterns and case-marked children, and each node's particle is composed last. Items
 * must come first because BuildNodeItems sets the pre and post texts and items that
 * ComposeNodeParticle and ComposeGroup read.
 */
#include "engine/transfer/hand_over.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/control/engine_control.h"
#include "engine/korean/korean_text.h"
#include "engine/korean/particles.h"
#include "engine/transfer/node_particles.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/entries/code_letters.h"
#include "platform/text_encoding.h"

namespace {

// -2, not -1, marks an item with no filler node.
constexpr int16_t kNoFiller = -2;
// kItemPattern marks items made from a dictionary pattern and kItemTextStored one whose pattern
// has text. kItemNoFiller and kItemFilled tell whether a slot supplied a node, and kItemStyleKept
// is the bit of the pattern's form copied as it is.
constexpr uint8_t kItemPattern = 0x04;
constexpr uint8_t kItemTextStored = 0x40;
constexpr uint8_t kItemNoFiller = 0x01;
constexpr uint8_t kItemFilled = 0x02;
constexpr uint8_t kItemStyleKept = 0x80;
constexpr int kDefaultVerbFormRow = 3;
constexpr uint8_t kEditFlagsChosen = 8;
constexpr uint8_t kEditFlagsSplitForm = 4;
constexpr uint8_t kSourceEditedWord = 7;
constexpr int16_t kFormSplit = 0x4000;

// Any negative link becomes -1, whatever its value.
int16_t Negative(int16_t link) { return link < 0 ? int16_t{-1} : link; }

// A zero letter or one VerbFormIndex does not know gives row kDefaultVerbFormRow.
uint8_t CaseLetterRow(uint8_t letter) {
  int row = letter != 0 ? VerbFormIndex(static_cast<char>(letter)) : -1;
  return static_cast<uint8_t>(row >= 0 ? row : kDefaultVerbFormRow);
}

// The first code of a pattern item, or 0; a code naming a text is copied into
// the byte area and its offset stored negated.
int16_t PatternValue(SentenceResult* r, const TreeWord& w, const DictFeatureItem& item) {
  // Only the item's first code is read. A text code is resolved from w.texts and copied into the
  // result's bytes, and its offset comes back negated. When the bytes are full the value is 0.
  if (w.values == nullptr || DictItemCodeCount(item) == 0 ||
      item.first_code >= w.valueCount)
    return 0;
  int16_t code = w.values[item.first_code];
  if (!IsTextCode(code)) return code;
  const char* text = w.texts != nullptr ? w.texts - code : nullptr;
  // The text offset was validated with the record; the text lies in it.
  int16_t offset = text != nullptr ? AddResultText(r, text) : -1;
  return offset >= 0 ? static_cast<int16_t>(-offset) : 0;
}

// Appends one generation item; its index, or -1 when the result is full.
int16_t AddItem(SentenceResult* r, const CaseSlot& item) {
  // A full result returns -1 and leaves entry_count unchanged.
  if (r->header.entry_count >= r->entry_room) return -1;
  int16_t index = r->header.entry_count++;
  r->entries[index] = item;
  return index;
}

// The style is kept in semantic_count, and text, particle item and filler start empty.
CaseSlot NewItem(uint8_t letter, uint8_t cls, uint8_t style, uint8_t flags) {
  CaseSlot item{};
  item.case_letter = letter;
  item.filler_class = cls;
  item.semantic_count = style;
  item.flags = flags;
  item.value = 0;
  item.particle_text = -1;
  item.filler_word = kNoFiller;
  item.particle_item = -1;
  return item;
}

// Splits a pattern text at "//": the text before it is the pattern's particle,
// the text behind it a note on the filler.
void StorePatternText(const char* text, const DictFeatureItem& pattern, int16_t filler,
                      int16_t item, int16_t w) {
  // "A//B" stores "B" as the filler's note and keeps "A" as the text; without "//" the whole text
  // is kept. The note needs a filler node.
  std::string main(text);
  size_t note = main.find("//");
  if (note != std::string::npos) {
    if (IsNode(filler)) Node(filler).noteText = AddNodeText(main.c_str() + note + 2);
    main.resize(note);
  }
  TransferTree& t = Tree();
  OutputWord& out = t.outputWords[w];
  uint8_t cls = static_cast<uint8_t>(pattern.form & 0x0F);
  // The label picks the target: '-' and '=' set word w's alternative and main text, '/' the
  // particle after the filler, and any other letter the particle before it. The class is the low
  // four bits of form.
  switch (pattern.label) {
    case '-': {
      int16_t offset = AddNodeText(main.c_str());
      out.altText = NodeText(offset);
      out.altItem = item;
      break;
    }
    case '=': {
      int16_t offset = AddNodeText(main.c_str());
      out.mainText = NodeText(offset);
      out.mainItem = item;
      break;
    }
    case '/':
      if (!IsNode(filler)) break;
      Node(filler).postText = AddParticleText(main.c_str());
      Node(filler).postClass = cls;
      Node(filler).postItem = item;
      break;
    default:
      if (!IsNode(filler)) break;
      Node(filler).preText = AddParticleText(main.c_str());
      Node(filler).preClass = cls;
      Node(filler).preItem = item;
      break;
  }
}

// The slot of word |w| that a pattern item with |letter| takes (its letter is
// cleared, so that no later item takes it again), or -1.
int32_t TakeSlot(const TreeWord& w, uint8_t letter) {
  TransferTree& t = Tree();
  // Satisfied slots are passed over and a taken slot's letter is cleared, so two patterns with one
  // letter take two slots in order.
  for (int32_t i = w.slots; i >= 0 && i < t.slotCount; ++i) {
    TreeSlot& slot = t.slots[i];
    bool more = (slot.flags & kSlotMoreFollow) != 0;
    if (slot.letter == letter && (slot.flags & kSlotSatisfied) == 0) {
      slot.letter = 0;
      return i;
    }
    if (!more) break;
  }
  return -1;
}

void BuildNodeItems(SentenceResult* r, int16_t n) {
  int16_t wi = WordOf(n);
  if (wi < 0) return;
  TreeWord& w = Tree().words[wi];
  if (w.entry == nullptr || w.texts == nullptr) return;
  TreeNode& node = Node(n);
  node.entryKind = w.entryKind;
  node.entryStyle = w.entryStyle;
  TranWord& tw = r->words[wi];
  // This word's items are the run AddItem appends from here on, and entry_count counts them.
  tw.first_entry = r->header.entry_count;
  // seen keeps the pattern letters so the child loop below adds no second item for a case a
  // pattern covered; labels of 128 and above are not kept.
  bool seen[128] = {};
  for (int32_t p = 0; p < w.patternCount; ++p) {
    const DictFeatureItem& pattern = w.patterns[p];
    uint8_t letter = static_cast<uint8_t>(pattern.label);
    if (letter < 128) seen[letter] = true;
    int32_t slot = TakeSlot(w, letter);
    int16_t filler = slot >= 0 ? Tree().slots[slot].node : kNoNode;
    if (!IsNode(filler)) filler = kNoNode;
    const char* text = pattern.text >= 0 ? w.texts + pattern.text : nullptr;
    // A subject with a filler gets neither kItemNoFiller nor kItemFilled.
    uint8_t flags = kItemPattern | (pattern.form & kItemStyleKept);
    if (text != nullptr) flags |= kItemTextStored;
    if (filler == kNoNode) {
      flags |= kItemNoFiller;
    } else if (letter != 'S') {
      flags |= kItemFilled;
    }
    CaseSlot item =
        NewItem(letter, static_cast<uint8_t>(pattern.category), pattern.form, flags);
    item.value = PatternValue(r, w, pattern);
    if (text != nullptr) item.particle_text = AddResultText(r, text);
    if (filler != kNoNode) {
      int16_t raised = Node(filler).raisedFrom;
      // An item whose filler was raised from another node names that node.
      item.filler_word = IsNode(raised) ? raised : filler;
    }
    int16_t index = AddItem(r, item);
    if (index < 0) break;
    ++tw.entry_count;
    // A passive's subject fills its verb's object places too; it keeps the
    // subject's own particle, not the object's (오류는 로그 파일에 기록된다,
    // not 오류에게).
    bool object_text_on_subject =
        filler != kNoNode && letter != 'S' && CatOf(filler) == 'S';
    // A pattern without text only links its filler to the item; otherwise the text is split and
    // stored by label.
    if (text == nullptr || object_text_on_subject) {
      if (filler != kNoNode) Node(filler).preItem = index;
    } else {
      StorePatternText(text, pattern, filler, index, wi);
    }
  }
  // Children of category C, O, P, Q, S or V that no pattern covered and no item claimed get their
  // own item. A plain child carries its case letter and particle. A child raised from another node
  // becomes a 'P' item with that node's classes and the value of its word's first pattern.
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    uint8_t cat = CatOf(c);
    if (!IsOneOf(cat, "COPQSV") || seen[cat] || Node(c).preItem >= 0) continue;
    int16_t raised = Node(c).raisedFrom;
    CaseSlot item;
    if (!IsNode(raised)) {
      item = NewItem(cat, Node(c).roleClass, Node(c).caseLetter, 0);
      const char* particle = ParticleText(Node(c).particle);
      if (particle != nullptr) item.particle_text = AddResultText(r, particle);
      item.filler_word = c;
    } else {
      item = NewItem('P', Node(raised).roleClass, Node(raised).preClass, 0);
      int16_t rw = WordOf(raised);
      if (rw >= 0 && Tree().words[rw].patternCount > 0) {
        item.value = PatternValue(r, Tree().words[rw], Tree().words[rw].patterns[0]);
      }
      item.filler_word = raised;
    }
    int16_t index = AddItem(r, item);
    if (index < 0) break;
    ++tw.entry_count;
    Node(c).preItem = index;
  }
  // A 'num' or 'ar4' entry without an '=' pattern gets one '=' item naming its own node.
  if ((TagIs(w.entry->category, "num") || TagIs(w.entry->category, "ar4")) &&
      !seen[static_cast<uint8_t>('=')]) {
    CaseSlot item = NewItem('=', node.roleClass, 0, 0);
    item.filler_word = n;
    if (AddItem(r, item) >= 0) ++tw.entry_count;
  }
}

void BuildItemsFrom(SentenceResult* r, int16_t n, int32_t depth) {
  if (!IsNode(n) || depth > kMaxTreeNodes) return;
  // Raised and moved-from nodes get their items before n, then come n's children and last its
  // group's members.
  BuildItemsFrom(r, Node(n).raisedFrom, depth + 1);
  BuildItemsFrom(r, Node(n).movedFrom, depth + 1);
  BuildNodeItems(r, n);
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    BuildItemsFrom(r, c, depth + 1);
  BuildItemsFrom(r, GroupOf(n), depth + 1);
}

// --- Particles --------------------------------------------------------------

struct HandOverTexts {
  std::string thing;       // "  것": a clause used as a noun
  std::string thing_noun;  // 것, the noun the particle then follows
};

const HandOverTexts& Texts() {
  static const HandOverTexts texts = {text_encoding::Cp949("  것"),
                                      text_encoding::Cp949("것")};
  return texts;
}

// The clause said as a noun (|particle| behind "  것"): the particle follows
// 것, whatever the clause's own last sound (알리는 것과 같은, never 것와).
std::string AfterThing(const char* particle) {
  // fitted is the particle fitted to 것's final sound, with the two spaces of thing kept in front.
  char fitted[kParticleBufferSize];
  korean_text::CopyText(fitted, sizeof fitted, particle);
  ChooseParticleByFinal(Texts().thing_noun.c_str(), fitted, sizeof fitted);
  return Texts().thing + fitted;
}

// A particle that depends on the predicate governing its word is written
// "?" FIRST ["|" SECOND]: FIRST in general, SECOND when that predicate's
// entry has a style of 9 or 5 in its high four bits (its causative said with
// 시키다 or with the suffix 우: the one made to act takes another particle).
// The predicate is the word of the nearest ancestor of category 'G', 'M' or
// 'V'; without one, or without SECOND, FIRST stands.
constexpr uint8_t kStyleShift = 4;
constexpr uint8_t kStyleCausativeWord = 9;
constexpr uint8_t kStyleCausativeSuffix = 5;

int16_t GoverningPredicate(int16_t n) {
  int32_t steps = 0;
  for (int16_t a = ParentOf(n); IsNode(a) && steps < kMaxTreeNodes;
       a = ParentOf(a), ++steps) {
    if (IsOneOf(CatOf(a), "GMV") && WordOf(a) >= 0) return WordOf(a);
  }
  return -1;
}

std::string ResolveDependentParticle(int16_t n, const char* text) {
  std::string first(text);
  std::string second;
  size_t bar = first.find('|');
  if (bar != std::string::npos) {
    second = first.substr(bar + 1);
    first.resize(bar);
  }
  int16_t predicate = GoverningPredicate(n);
  if (predicate < 0 || second.empty()) return first;
  // The style is the high four bits of entryStyle: 0x95 gives 9, so "A|B" yields "B", while 0x35
  // gives 3 and yields "A".
  uint8_t style = Tree().words[predicate].entryStyle >> kStyleShift;
  bool special = style == kStyleCausativeWord || style == kStyleCausativeSuffix;
  return special ? second : first;
}

void ComposeNodeParticle(int16_t n) {
  int16_t wi = WordOf(n);
  if (wi < 0) return;
  TreeNode& node = Node(n);
  OutputWord& w = Tree().outputWords[wi];
  char text[kParticleBufferSize] = "";
  bool has_text = false;
  int cls = 0;
  const char* particle = ParticleText(node.particle);
  const char* pre = ParticleText(node.preText);
  int16_t raised = node.raisedFrom;
  int16_t raised_word = WordOf(raised);
  // Sources are tried in order. First comes a particle starting with '!', used after the mark with
  // the case class, then a pattern's pre text. Next is a raised word with features, combined with
  // the node's particles, then the node's own particle when nothing was raised. Last is the Korean
  // of the raised node or of its group's members.
  if (particle != nullptr && particle[0] == '!') {
    korean_text::CopyText(text, sizeof text, particle + 1);
    cls = node.caseLetter;
    has_text = true;
  } else if (pre != nullptr) {
    korean_text::CopyText(text, sizeof text, pre);
    cls = node.preClass;
    has_text = true;
  } else if (raised_word >= 0 && Tree().words[raised_word].features != 0) {
    const TreeWord& rw = Tree().words[raised_word];
    korean_text::CopyText(text, sizeof text, rw.text != nullptr ? rw.text : "");
    cls = CombineNodeParticles(raised, raised_word, text, sizeof text, node.preClass);
    has_text = true;
  } else if (!IsNode(raised)) {
    if (particle != nullptr) {
      korean_text::CopyText(text, sizeof text, particle);
      has_text = true;
    }
    cls = node.caseLetter;
  } else {
    // The preposition's own text, or for a coordination of prepositions
    // the texts of its members.
    if (raised_word >= 0) {
      korean_text::CopyText(text, sizeof text, NodeKorean(raised));
    } else {
      int16_t group = GroupOf(raised);
      for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
        size_t used = std::strlen(text);
        // Member texts are appended end to end, each given only the room left.
        korean_text::CopyText(text + used, sizeof text - used, NodeKorean(m));
      }
    }
    cls = node.preClass;
    has_text = true;
  }
  // Without text the word keeps only its case class.
  if (!has_text) {
    w.particleClass = node.caseLetter;
    w.particleText = nullptr;
    return;
  }
  std::string resolved;
  // A '?' text is resolved against the governing predicate only when no class came with it;
  // otherwise only the mark is dropped.
  if (text[0] == '?')
    resolved = cls == 0 ? ResolveDependentParticle(n, text + 1) : text + 1;
  const char* body = text[0] == '?' ? resolved.c_str() : text;
  std::string composed(body);
  // A verb that is a member of a coordination of nouns (rotation and
  // flipping) took the group's case with its particle: it is said as a thing
  // too (회전과 뒤집는 것을), never its dictionary form with the particle
  // glued on (뒤집는다를).
  constexpr int kDictionaryFormClass = 3;
  const bool verb_among_nouns = node.roleClass == 'V' && node.cat != 'V' &&
                                node.cat != 'G' && cls == kDictionaryFormClass;
  // So is a predicate read in a noun's place (a Cut, the best-looking): 자르는
  // 것을, never 자른다를.
  const bool predicate_as_noun =
      node.roleClass == 'N' && node.cat != 'V' && node.cat != 'G' &&
      (cls == 0 || cls == kDictionaryFormClass) && body[0] != '\0';
  // Only a word with a conjugation class is said with 것, and not when the particle starts with
  // '*', '+' or '-'. Verbs and predicates in a noun's place get class 3, 'J' nodes and role 'A'
  // get class 4, and others keep the particle unchanged.
  if (w.conjClass != 0 && (cls == 0 || verb_among_nouns || predicate_as_noun) &&
      !IsOneOf(static_cast<uint8_t>(body[0]), "*+-")) {
    if (node.cat == 'G' || node.roleClass == 'V' || predicate_as_noun) {
      composed = AfterThing(body);
      cls = 3;
    } else if (node.cat == 'J' || node.roleClass == 'A') {
      composed = AfterThing(body);
      cls = 4;
    }
  }
  int16_t offset = AddNodeText(composed.c_str());
  w.particleText = NodeText(offset);
  w.particleClass = static_cast<uint8_t>(cls);
}

void ComposeParticlesFrom(int16_t n, int32_t depth);

void ComposeGroup(int16_t n, int16_t group, int32_t depth) {
  TreeNode& node = Node(n);
  int16_t matching[kMaxTreeNodes];
  int32_t count = 0;
  for (int16_t m = FirstChildOf(group); IsNode(m) && count < kMaxTreeNodes;
       m = NextOf(m)) {
    // Members with n's category or role class share n's case. The last of them takes n's case
    // letter, particle, pre text, raised node and item, and n gives up its raised node and item so
    // the case is said once.
    if (Node(m).cat == node.cat || Node(m).roleClass == node.roleClass)
      matching[count++] = m;
  }
  if (count > 0) {
    TreeNode& last = Node(matching[count - 1]);
    last.caseLetter = node.caseLetter;
    last.particle = node.particle;
    last.preText = node.preText;
    last.preClass = node.preClass;
    last.raisedFrom = node.raisedFrom;
    last.preItem = node.preItem;
    node.raisedFrom = -1;
    node.preItem = -1;
    int16_t first = matching[0];
    // For clause categories '1' to '9' the origin link joins the members' 'V' children, otherwise
    // the members themselves.
    if (node.cat >= '1' && node.cat <= '9') {
      int16_t last_v = FindChild(matching[count - 1], 'V');
      int16_t first_v = FindChild(first, 'V');
      if (IsNode(last_v) && IsNode(first_v)) Node(last_v).origin = first_v;
    } else {
      last.origin = first;
    }
    // Every matching member but the last takes the second last's post text as its pre text. With
    // A, B and C matching, A and B take the text stored behind B.
    if (count >= 2) {
      const TreeNode& second_last = Node(matching[count - 2]);
      int16_t post_text = second_last.postText;
      uint8_t post_class = second_last.postClass;
      int16_t post_item = second_last.postItem;
      for (int32_t i = 0; i < count - 1; ++i) {
        TreeNode& m = Node(matching[i]);
        m.preText = post_text;
        m.preClass = post_class;
        m.preItem = post_item;
      }
    }
  }
  for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
    ComposeParticlesFrom(m, depth + 1);
  }
}

void ComposeParticlesFrom(int16_t n, int32_t depth) {
  if (!IsNode(n) || depth > kMaxTreeNodes) return;
  // n is composed before ComposeGroup hands its case on, and the members are composed after it,
  // inside ComposeGroup.
  ComposeNodeParticle(n);
  int16_t group = GroupOf(n);
  if (IsNode(group)) ComposeGroup(n, group, depth);
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    ComposeParticlesFrom(c, depth + 1);
  }
}

void FillOutputWord(int16_t wi) {
  const TreeWord& w = Tree().words[wi];
  OutputWord& out = Tree().outputWords[wi];
  // Reset first so that fields not copied here start from their defaults.
  out = OutputWord{};
  out.features = w.features;
  out.variant = w.variant;
  out.slotClass = w.slotClass;
  out.form = w.form;
  out.text = w.text;
  out.conjClass = w.conjClass;
  out.source = w.source;
  out.wordType = w.wordType;
  std::memcpy(out.tag, w.tag, sizeof out.tag);
  out.first = w.first;
  out.last = w.last;
  out.english = w.english;
  out.mainItem = out.altItem = -1;
}

void FillTranWord(SentenceResult* r, int16_t wi) {
  const TreeWord& w = Tree().words[wi];
  TranWord& tw = r->words[wi];
  tw = TranWord{};
  tw.position = w.first;
  // A word without a source position (first negative) gets length -1 and dict code 0.
  tw.length = static_cast<int16_t>(w.first >= 0 ? w.last - w.first + 1 : -1);
  tw.category = w.category;
  tw.class_letter = tw.second_class_letter = kClassLetterUnset;
  tw.next_word = kClassLetterUnset;
  tw.dict_code = static_cast<int16_t>(w.first >= 0 ? DictCodeOfKind(w.source) : 0);
  tw.source_kind = w.source;
  tw.conjugation_class = w.conjClass;
  tw.variant = w.variant;
  // Entry and form bits are split: features 0x0F with attr2 0x03 give features 0x03 and form_flags
  // 0x0C.
  uint32_t entry_bits = w.entry != nullptr ? static_cast<uint32_t>(w.entry->attr2) : 0;
  tw.features = entry_bits;
  tw.form_flags = w.features & ~entry_bits;
  tw.head = kNoNode;
  tw.governor = w.attach >= 0 ? w.attach : kNoNode;
  tw.item = -1;
  tw.first_entry = r->header.entry_count;
  tw.entry_count = 0;
  // Source kind 7 takes precedence over the split-form bit.
  if (w.source == kSourceEditedWord) {
    tw.edit_flags = kEditFlagsChosen;
  } else if ((w.form & kFormSplit) != 0) {
    tw.edit_flags = kEditFlagsSplitForm;
  }
  tw.english = w.english != nullptr ? AddResultText(r, w.english) : int16_t{-1};
}

}  // namespace

int16_t AddResultText(SentenceResult* r, const char* text) {
  // Copies at most kTextBufferSize bytes plus a NUL and returns where they start. When text and
  // NUL do not fit, nothing is written and -1 comes back.
  size_t length = strnlen(text, kTextBufferSize);
  int32_t used = r->header.byte_count;
  if (used < 0 || used + static_cast<int32_t>(length) + 1 > r->byte_room) return -1;
  std::memcpy(r->bytes + used, text, length);
  r->bytes[used + length] = 0;
  r->header.byte_count = static_cast<int16_t>(used + length + 1);
  return static_cast<int16_t>(used);
}

Status HandOverTree(SentenceResult* r) {
  TransferTree& t = Tree();
  // Checked before any change, so a result without room leaves the tree as it was.
  if (t.wordCount > r->word_room) return status::kNoRoom;
  for (int32_t i = 0; i < t.nodeCount; ++i) {
    TreeNode& n = t.nodes[i];
    n.parent = Negative(n.parent);
    n.next = Negative(n.next);
    n.child = Negative(n.child);
    n.raisedFrom = Negative(n.raisedFrom);
    n.movedFrom = Negative(n.movedFrom);
    // Besides a word index, the word field holds kNoNode or a group node's index negated. An index
    // outside the tree gives no group.
    if (n.word == kNoNode) {
      n.word = -1;
      n.groupLink = -1;
    } else if (n.word < 0) {
      int16_t k = static_cast<int16_t>(-n.word);
      n.groupLink = k < t.nodeCount ? k : int16_t{-1};
      n.word = -1;
    }
    n.caseLetter = CaseLetterRow(n.caseLetter);
  }
  t.handedOver = true;
  for (int16_t wi = 0; wi < t.wordCount; ++wi) {
    FillOutputWord(wi);
    FillTranWord(r, wi);
  }
  r->header.word_count = static_cast<int16_t>(t.wordCount);
  // Both walks start at root node 0.
  BuildItemsFrom(r, 0, 0);
  ComposeParticlesFrom(0, 0);
  return 0;
}
