#include "engine/transfer/tree_loader.h"

#include <cstring>

#include "engine/transfer/tree_table.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"
#include "platform/ascii.h"
#include "platform/little_endian.h"

using little_endian::LoadI16;
using little_endian::LoadI32;

namespace {

constexpr int32_t kLookUpFlagAnyCase = 0x02;
constexpr int32_t kLookUpFlagFirstCase = 0x01;
constexpr int16_t kFormFirstCapital = static_cast<int16_t>(0x8000);
// Codes from this value on are special categories whose top 3 bits give
// the word's type.
constexpr int32_t kSpecialCodeBase = 0x4000;
constexpr uint32_t kLowFeatureBits = 0x00FFFFFF;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(LoadI16(p)); }

// Links to nodes that were not loaded stay as they are, so that the shape
// check refuses them.
int16_t Link(uint16_t value) {
  return value == kSerializedNone ? kNoNode : static_cast<int16_t>(value);
}

// The word as it stands in the sentence, with a capital that only the
// sentence's start gave it taken back when the headword is lower case.
const char* EnglishText(const char* sentence, const Reading& r, const char* headword) {
  if (sentence == nullptr || r.start < 0 || r.length <= 0) return headword;
  size_t text_length = strnlen(sentence, kMaxTextLength);
  if (static_cast<size_t>(r.start) + r.length > text_length) return headword;
  char copy[kTextBufferSize];
  std::memcpy(copy, sentence + r.start, r.length);
  copy[r.length] = '\0';
  if (headword != nullptr && copy[0] >= 'A' && copy[0] <= 'Z' && headword[0] >= 'a' &&
      headword[0] <= 'z') {
    copy[0] = static_cast<char>(copy[0] - 'A' + 'a');
  }
  int16_t offset = AddNodeText(copy);
  return offset >= 0 ? NodeText(offset) : headword;
}

// A name entry whose Korean is its English word in small letters: when the
// token writes that word with capitals ("Cairo" read through "cairo"), the
// token's own letters stand, at the sentence's start too; an entry that
// writes capitals ("SSH") keeps them.  Null when the entry's text stays.
const char* TokenLetters(const char* sentence, const Reading& r, const char* korean) {
  if (sentence == nullptr || korean == nullptr || r.start < 0 || r.length <= 0)
    return nullptr;
  // Most entries say Korean: tell them apart before measuring any text.
  if (static_cast<unsigned char>(korean[0]) >= 0x80) return nullptr;
  size_t n = strnlen(korean, kMaxTextLength);
  if (n == 0 || n > static_cast<size_t>(r.length) ||
      static_cast<size_t>(r.start) + n > strnlen(sentence, kMaxTextLength))
    return nullptr;
  const char* token = sentence + r.start;
  if (ascii::IsLetter(token[n]) || ascii::IsDigit(token[n])) return nullptr;
  bool differ = false;
  for (size_t i = 0; i < n; ++i) {
    auto k = static_cast<unsigned char>(korean[i]);
    auto t = static_cast<unsigned char>(token[i]);
    if (k >= 0x80 || ascii::IsUpper(k) || k != ascii::Lower(t)) return nullptr;
    differ = differ || k != t;
  }
  if (!differ) return nullptr;
  char copy[kTextBufferSize];
  if (n >= sizeof copy) return nullptr;
  std::memcpy(copy, token, n);
  copy[n] = '\0';
  int16_t offset = AddNodeText(copy);
  return offset >= 0 ? NodeText(offset) : nullptr;
}

// The first other reading of |r|'s token among |readings| whose tag name
// (as PosCodeName writes it) |wanted| accepts, copied into |*found|; false
// when there is none.
template <typename Wanted>
bool FindReadingOfTheSameToken(const Reading& r, const SentenceReadings& readings,
                               Wanted wanted, Reading* found) {
  for (int32_t i = 0; i < readings.count; ++i) {
    std::memcpy(found, readings.list->base + i * sizeof(Reading), sizeof *found);
    if (found->start != r.start || found->length != r.length) continue;
    char tag[6] = {};
    PosCodeName(static_cast<uint16_t>(found->posCode) >> 4, tag);
    if (wanted(tag)) return true;
  }
  return false;
}

// Whether the token of reading |r| (tag |tag|, a plain present form such as
// "vt1p") has a past reading of the same verb class among |readings|
// ("vt1c"): a verb whose past is spelt as its base.
bool HasPastReadingToo(const Reading& r, const char* tag,
                       const SentenceReadings& readings) {
  size_t length = std::strlen(tag);
  if (length != 4 || tag[3] != 'p' || tag[0] != 'v') return false;
  Reading past;
  return FindReadingOfTheSameToken(
      r, readings,
      [tag](const char* other) {
        return std::strncmp(other, tag, 3) == 0 && other[3] == 'c' && other[4] == '\0';
      },
      &past);
}

// For a comparative adverb (tag "av6"), the comparative adjective that the
// look-up read the same token as ("adk"): its Korean copied into the node
// texts and its conjugation class.
void FindComparativeAdjective(const Reading& r, const char* tag,
                              const SentenceReadings& readings, TreeWord* word) {
  if (std::strcmp(tag, "av6") != 0) return;
  Reading other;
  if (!FindReadingOfTheSameToken(
          r, readings, [](const char* t) { return std::strcmp(t, "adk") == 0; }, &other))
    return;
  DictRecord* record = nullptr;
  DictRecordSections sections;
  if (GetDictRecord(other.sourceKind, other.recordRef, &record) < 0 ||
      record == nullptr || SplitDictRecord(record, &sections) < 0 ||
      other.readingIndex >= record->readingCount)
    return;
  const DictReading& entry = sections.readings[other.readingIndex];
  const char* text = DictRecordText(sections, entry.translation);
  if (text == nullptr) return;
  word->comparativeAdjective = AddNodeText(text);
  word->comparativeClass = entry.conj_class;
}

void LoadWord(const SentenceResult& result, const uint8_t* serialized,
              const SentenceReadings& readings, TreeWord* word) {
  uint16_t reading_number = U16(serialized);
  uint16_t entry_number = U16(serialized + 4);
  int16_t first_slot = LoadI16(serialized + 6);
  uint32_t bits = static_cast<uint32_t>(LoadI32(serialized + 8));
  *word = TreeWord{};
  word->first = word->last = word->slots = word->attach = -1;
  word->comparativeAdjective = -1;
  if (reading_number == kNoReading || entry_number == kNoReading ||
      readings.list == nullptr || reading_number >= readings.count) {
    return;
  }
  Reading r;
  std::memcpy(&r, readings.list->base + reading_number * sizeof(Reading), sizeof r);
  word->first = r.start;
  word->last = static_cast<int16_t>(r.start + (r.length > 0 ? r.length - 1 : 0));
  uint16_t code = static_cast<uint16_t>(r.posCode);
  word->slotClass = static_cast<uint8_t>((code >> 4) & 7);
  word->wordType = code >= kSpecialCodeBase ? static_cast<uint8_t>(code >> 13) : 0;
  PosCodeName(code >> 4, word->tag);
  word->pastToo = HasPastReadingToo(r, word->tag, readings);
  word->category = static_cast<int16_t>(code >> 4);
  word->form = static_cast<int16_t>(r.flags);
  word->source = r.sourceKind;
  word->readingSource = r.sourceKind;
  word->slots = first_slot >= 0 && first_slot < Tree().slotCount ? first_slot : -1;
  DictRecord* record = nullptr;
  DictRecordSections sections;
  if (GetDictRecord(r.sourceKind, r.recordRef, &record) < 0 || record == nullptr ||
      SplitDictRecord(record, &sections) < 0) {
    word->extraFeatures = bits;
    return;
  }
  int32_t index = entry_number < record->readingCount ? entry_number : r.readingIndex;
  if (index >= record->readingCount) index = 0;
  const DictReading& entry = sections.readings[index];
  word->entry = &entry;
  word->texts = sections.texts;
  word->patterns = entry.item_count > 0 ? sections.features + entry.first_item : nullptr;
  word->patternCount = word->patterns != nullptr ? entry.item_count : 0;
  word->values = sections.codes;
  word->valueCount = record->codeCount;
  const char* headword = DictRecordText(sections, 0);
  word->english = EnglishText(result.text, r, headword);
  word->capitalised = result.text != nullptr && r.start >= 0 && r.length > 0 &&
                      result.text[r.start] >= 'A' && result.text[r.start] <= 'Z';
  word->text = DictRecordText(sections, entry.translation);
  if (const char* own = TokenLetters(result.text, r, word->text)) word->text = own;
  word->features = static_cast<uint32_t>(entry.attr2);
  word->variant = entry.flag_byte;
  word->conjClass = entry.conj_class;
  word->entryKind = entry.final_class;
  word->entryStyle = entry.ending_code;
  int32_t mode = kCaseExact;
  if ((result.lookup_flags & kLookUpFlagAnyCase) != 0) {
    mode = kCaseAnyLetter;
  } else if ((result.lookup_flags & kLookUpFlagFirstCase) != 0 ||
             (word->form & kFormFirstCapital) != 0) {
    mode = kCaseFirstLetter;
  }
  int32_t learnt_flags = 0;
  uint8_t class_bytes[2] = {0, 0};
  const char* learnt = nullptr;
  if (headword != nullptr) {
    ScopedCaseMode scoped(mode);
    learnt = GetLearntEquiv(r.sourceKind, headword, &entry, &learnt_flags, class_bytes);
  }
  if (learnt != nullptr) {
    // The learnt text lives only until the next learning-dictionary call.
    int16_t offset = AddNodeText(learnt);
    if (offset >= 0) {
      word->text = NodeText(offset);
      word->source = kSourceLearnDict;
      word->features = static_cast<uint32_t>(learnt_flags);
      word->conjClass = class_bytes[0];
      word->entryKind = class_bytes[1];
    }
  }
  word->extraFeatures = bits | (static_cast<uint32_t>(entry.attr2) & kLowFeatureBits);
  FindComparativeAdjective(r, word->tag, readings, word);
}

// Every node below the root is reached once, and every child names its
// parent: the links form one tree.
bool CheckTreeShape(int16_t n, bool* seen, int32_t depth) {
  if (depth > kMaxTreeNodes) return false;
  for (int16_t c = Node(n).child; c != kNoNode; c = Node(c).next) {
    if (!IsNode(c) || c == 0 || seen[c] || Node(c).parent != n) return false;
    seen[c] = true;
    if (!CheckTreeShape(c, seen, depth + 1)) return false;
  }
  return true;
}

}  // namespace

int32_t SerializedTreeSize(const uint8_t* parse, int32_t bytes) {
  if (parse == nullptr || bytes < kParseHeaderBytes) return -1;
  int64_t size = kParseHeaderBytes + int64_t{U16(parse)} * kParseNodeBytes +
                 int64_t{U16(parse + 2)} * kParseWordBytes +
                 int64_t{U16(parse + 4)} * kParseSlotBytes;
  return size <= bytes ? static_cast<int32_t>(size) : -1;
}

Status ReadParseTree(const SentenceResult& result, const uint8_t* parse, int32_t bytes,
                     const SentenceReadings& readings) {
  TransferTree& tree = Tree();
  ResetTree();
  int32_t size = SerializedTreeSize(parse, bytes);
  if (size < 0 || tree.nodes == nullptr) return -1;
  std::memcpy(&tree.header, parse, sizeof tree.header);
  const uint8_t* at = parse + kParseHeaderBytes;
  int32_t node_count = tree.header.nodeCount;
  int32_t loaded = node_count < kMaxTreeNodes ? node_count : kMaxTreeNodes;
  if (loaded == 0) return -1;
  const uint8_t* node_bytes = at;
  at += node_count * kParseNodeBytes;
  const uint8_t* word_bytes = at;
  int32_t word_count = tree.header.wordCount;
  at += word_count * kParseWordBytes;
  int32_t slot_count = tree.header.slotCount;
  // A tree with more slots than the table holds is not one the builder made.
  if (slot_count > kMaxTreeSlots) return -1;
  for (int32_t i = 0; i < slot_count; ++i) {
    const uint8_t* s = at + i * kParseSlotBytes;
    tree.slots[i] = TreeSlot{s[0], s[1], Link(U16(s + 2))};
  }
  tree.slotCount = slot_count;
  int32_t words = word_count < kMaxTreeWords ? word_count : kMaxTreeWords;
  for (int32_t i = 0; i < words; ++i) {
    LoadWord(result, word_bytes + i * kParseWordBytes, readings, &tree.words[i]);
  }
  tree.wordCount = words;
  tree.header.wordCount = static_cast<uint16_t>(words);
  for (int32_t i = 0; i < loaded; ++i) {
    const uint8_t* s = node_bytes + i * kParseNodeBytes;
    TreeNode& node = tree.nodes[i];
    tree.nodeCount = i + 1;
    InitTreeNode(&node, static_cast<int16_t>(i), s[12]);
    node.parent = Link(U16(s));
    node.next = Link(U16(s + 2));
    node.child = Link(U16(s + 4));
    uint16_t w = U16(s + 6);
    node.word = s[13] != 0 && w < words ? static_cast<int16_t>(w) : kNoNode;
    node.features = static_cast<uint32_t>(LoadI32(s + 8));
  }
  bool seen[kMaxTreeNodes] = {};
  seen[0] = true;
  if (!CheckTreeShape(0, seen, 0)) return -1;
  for (int32_t i = 0; i < tree.nodeCount; ++i) {
    int16_t w = WordOf(static_cast<int16_t>(i));
    if (w >= 0 && tree.words[w].entry != nullptr) {
      tree.nodes[i].features |= tree.words[w].extraFeatures;
    }
  }
  return size;
}
