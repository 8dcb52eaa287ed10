#include "engine/analysis/slot_matching.h"

#include <algorithm>
#include <cstring>

#include "engine/analysis/semantic_hierarchy.h"
#include "engine/analysis/word_entries.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/entries/entry_templates.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/token_span.h"

namespace {

namespace ic = internal_category;

// The word category (grammar table 1's row) of reading |r|.
int ReadingCategory(const Reading& r) {
  return static_cast<uint16_t>(r.posCode) >> kPosCategoryShift;
}

constexpr Status kInnerSlotsFull = -5;
constexpr Status kInnerBucketsFull = -6;

constexpr int32_t kNoChoiceScore = 96;
constexpr int kBucketTable = 512;
constexpr char kBucketLetters[] = "-/=ACDOPQSTUV";
constexpr int kBucketCount = 13;

struct RoleRecord {
  int16_t node;       // the node that fills
  int16_t head_node;  // the node whose word stands for it
  int16_t head_word;  // -1 none
  char role;
  char role_class;
  uint8_t flag;
};

struct Buckets {
  // Each bucket a list of records in order of arrival; the lists share one
  // table of kBucketTable records.
  RoleRecord records[kBucketTable];
  int16_t next[kBucketTable];
  int16_t first[kBucketCount];
  int16_t last[kBucketCount];
  int16_t size[kBucketCount];
  int used;
};

// The bucket of each letter (-1 for none), looked up for every filler and
// every pattern item.
struct BucketTable {
  int8_t of[256];
  constexpr BucketTable() : of() {
    for (int c = 0; c < 256; ++c) of[c] = -1;
    for (int i = 0; i < kBucketCount; ++i)
      of[static_cast<unsigned char>(kBucketLetters[i])] = static_cast<int8_t>(i);
  }
};
constexpr BucketTable kBuckets;

int BucketOf(char letter) { return kBuckets.of[static_cast<unsigned char>(letter)]; }

constexpr int BucketIndex(char letter) {
  for (int i = 0; i < kBucketCount; ++i)
    if (kBucketLetters[i] == letter) return i;
  return -1;
}

int32_t ChildOf(const BuiltTree& t, int32_t n, std::initializer_list<uint8_t> cats) {
  // Below the last coordination child when there is one.
  int32_t base = n;
  for (uint16_t c = t.nodes[n].child; c != kSerializedNone; c = t.nodes[c].next)
    if (t.internal[c] == ic::kCoordination) base = c;
  for (uint8_t want : cats)
    for (uint16_t c = t.nodes[base].child; c != kSerializedNone; c = t.nodes[c].next)
      if (t.internal[c] == want) return c;
  return -1;
}

// Whether node |n| has a child (right below it) of one of |cats|.
bool HasChildIn(const BuiltTree& t, int32_t n, std::initializer_list<uint8_t> cats) {
  for (uint16_t c = t.nodes[n].child; c != kSerializedNone; c = t.nodes[c].next)
    for (uint8_t want : cats)
      if (t.internal[c] == want) return true;
  return false;
}

uint8_t ParentCategory(const BuiltTree& t, int32_t n) {
  uint16_t p = t.nodes[n].parent;
  return p == kSerializedNone ? 0xFF : t.internal[p];
}

int16_t FirstWord(const BuiltTree& t, int32_t n) {
  if (n < 0 || t.nodes[n].word_count == 0) return -1;
  return static_cast<int16_t>(t.nodes[n].word);
}

// The word that stands for node |n| in the semantic tests: its own, or for a
// coordination without a word of its own ("the bus or the subway") that of
// its first part.  -1 for none.
int16_t SemanticHeadWord(const BuiltTree& t, int32_t n, int16_t head_word) {
  if (head_word >= 0 || n < 0) return head_word;
  for (uint16_t c = t.nodes[n].child; c != kSerializedNone; c = t.nodes[c].next)
    if (t.internal[c] == ic::kCoordination) return FirstWord(t, c);
  return -1;
}

// The word that a prepositional phrase's noun filler stands for: the head
// of its object ("of the largest producers": producers), not the
// preposition, whose codes would say nothing of the noun.  The record's own
// head word for any other filler, and when the phrase has no noun object.
int16_t FillerSemanticWord(const BuiltTree& t, const RoleRecord& r) {
  constexpr uint8_t kPrepositionalPhrase = 10;
  if (r.role_class == 'N' && r.head_node >= 0 &&
      t.internal[r.head_node] == kPrepositionalPhrase) {
    for (uint16_t c = t.nodes[r.head_node].child; c != kSerializedNone;
         c = t.nodes[c].next) {
      uint8_t cat = t.internal[c];
      if (cat >= ic::kSubject && cat <= 24)
        return SemanticHeadWord(t, c, FirstWord(t, c));
    }
  }
  return SemanticHeadWord(t, r.head_node, r.head_word);
}

// The role of node |n|; false when it has none.
bool ComputeRole(const BuiltTree& t, int32_t n, RoleRecord* r) {
  int32_t at = n;
  while ((t.internal[at] == ic::kCoordination || t.internal[at] == ic::kGroup) &&
         t.nodes[at].parent != kSerializedNone)
    at = t.nodes[at].parent;
  uint8_t c = t.internal[at];
  uint8_t parent = ParentCategory(t, n);
  int32_t head = n;
  char role = 0;
  char cls = 0;
  r->flag = 0;
  auto child = [&](std::initializer_list<uint8_t> cats) { return ChildOf(t, n, cats); };
  switch (c) {
    case 0:
      role = 'z', cls = 'C';
      break;
    case 1:
    case 2:
    case 3:
      role = static_cast<char>('0' + c), cls = 'C';
      break;
    case 4:
    case 5:
    case 6:
      head = child({16});
      role = "SOC"[c - 4], cls = 'C';
      break;
    case 8:
      if ((head = child({16, 26, 17})) >= 0) {
        role = 'D', cls = 'C';
      } else if ((head = child({24})) >= 0) {
        role = 'D', cls = 'N';
      } else if ((head = child({32, 37, 11, 10})) >= 0) {
        role = 'V', cls = 'D';
      }
      break;
    case 9:
      head = child({16});
      role = 'P', cls = 'C';
      break;
    case 10:
      if ((head = child({16, 18})) >= 0) {
        role = 'P', cls = 'V';
      } else {
        head = n;
        if (parent == 8 || parent == 5) {
          role = 'V', cls = 'D';
        } else {
          role = 'P';
          uint16_t first = t.nodes[n].child;
          bool verbal = first != kSerializedNone && t.nodes[first].word_count == 0 &&
                        ChildOf(t, first, {18}) >= 0;
          cls = verbal ? 'V' : 'N';
        }
      }
      break;
    case 11:
    case 16:
      if (parent == 8 || parent == 5)
        role = c == 11 ? 'D' : 'V', cls = c == 11 ? 'D' : 'V';
      break;
    case 21:
    case 22:
    case 23:
      role = "SOQ"[c - 21];
      if ((head = child({16, 18})) >= 0) {
        cls = 'V';
      } else {
        head = n, cls = 'N';
      }
      if (c == 21) r->flag = 1;
      break;
    case 24:
      role = 'C', cls = 'N';
      break;
    case 26:
      role = 'C';
      if ((head = child({16, 17})) >= 0) {
        cls = 'V';
      } else {
        head = n, cls = 'A';
      }
      break;
    case 28:
      role = 'U', cls = 'N';
      break;
    case 29:
      role = 'T', cls = 'A';
      break;
    case 30:
      role = 'A', cls = 'A';
      break;
    case 32:
      if ((head = child({16})) >= 0) {
        role = 'D', cls = 'V';
      } else if (parent == 8 || parent == 5) {
        head = n, role = 'D', cls = 'D';
      }
      break;
    case 33:
    case 37:
      role = 'D', cls = 'D';
      break;
    default:
      break;
  }
  if (role == 0 || head < 0) return false;
  r->node = static_cast<int16_t>(n);
  r->head_node = static_cast<int16_t>(head);
  r->head_word = FirstWord(t, head);
  r->role = role;
  r->role_class = cls;
  return true;
}

Status AddRecord(Buckets* b, const RoleRecord& r) {
  int k = BucketOf(r.role);
  if (k < 0) return status::kOk;
  if (b->used >= kBucketTable) return kInnerBucketsFull;
  int i = b->used++;
  b->records[i] = r;
  b->next[i] = -1;
  if (b->first[k] < 0) {
    b->first[k] = static_cast<int16_t>(i);
  } else {
    b->next[b->last[k]] = static_cast<int16_t>(i);
  }
  b->last[k] = static_cast<int16_t>(i);
  ++b->size[k];
  return status::kOk;
}

Status AddChildren(const BuiltTree& t, int32_t n, Buckets* b) {
  for (uint16_t c = t.nodes[n].child; c != kSerializedNone; c = t.nodes[c].next) {
    RoleRecord r;
    if (!ComputeRole(t, c, &r)) continue;
    Status st = AddRecord(b, r);
    if (st < 0) return st;
  }
  return status::kOk;
}

// The fillers around the word of node |n|.
Status FillBuckets(const BuiltTree& t, int32_t n, Buckets* b) {
  b->used = 0;
  std::fill(b->first, b->first + kBucketCount, static_cast<int16_t>(-1));
  std::fill(b->last, b->last + kBucketCount, static_cast<int16_t>(-1));
  std::fill(b->size, b->size + kBucketCount, static_cast<int16_t>(0));
  Status st = AddChildren(t, n, b);
  if (st < 0) return st;
  // The members of a coordination share the fillers beside them: the
  // subject of "The function takes two arguments and returns a pointer".
  uint16_t holder = t.nodes[n].parent;
  if (t.internal[n] == ic::kCoordination && holder != kSerializedNone &&
      t.internal[holder] != ic::kCoordination && t.internal[holder] != ic::kTransparent) {
    st = AddChildren(t, holder, b);
    if (st < 0) return st;
  }
  for (uint16_t a = t.nodes[n].parent;
       a != kSerializedNone &&
       (t.internal[a] == ic::kCoordination || t.internal[a] == ic::kTransparent);
       a = t.nodes[a].parent) {
    st = AddChildren(t, a, b);
    if (st < 0) return st;
  }
  uint16_t p = t.nodes[n].parent;
  if (p != kSerializedNone) {
    uint8_t c = t.internal[p];
    char cls = 0;
    if (c == 11 || c == 32 || c == 37) cls = 'D';
    if (c >= 16 && c <= 18) cls = 'V';
    if (c >= 21 && c <= 24) cls = 'N';
    if (c == 26 || (c >= 28 && c <= 31)) cls = 'A';
    if (cls != 0) {
      RoleRecord r = {
          static_cast<int16_t>(p), static_cast<int16_t>(p), FirstWord(t, p), '=', cls, 0};
      st = AddRecord(b, r);
      if (st < 0) return st;
    }
  }
  return status::kOk;
}

// What one candidate needs while its items are matched.
struct Candidate {
  const DictRecordSections* s;
  const DictReading* entry;
  uint8_t flags;  // 0x01 passive subject, 0x02 no subject needed, 0x10 a
                  // subject that the verb's form leaves to the clause around
                  // it (infinitive, gerund)
  bool used[kBucketTable];
  bool filled_coded;
};

struct ItemResult {
  int32_t cost;
  int16_t filler;  // record index; -1 none
  bool satisfied;  // satisfied without a filler
  bool semantic_matched;
  bool failed;  // a required filler or semantic class is missing
};

uint32_t NodeBits(const BuiltTree& t, int32_t n) {
  uint32_t bits = t.nodes[n].features;
  for (uint16_t c = t.nodes[n].child; c != kSerializedNone; c = t.nodes[c].next)
    if (t.internal[c] == ic::kGroup) bits |= t.nodes[c].features;
  return bits;
}

// Whether the feature test that the item's marks ask for applies, and
// whether the filler's bits |f| meet it.
bool FeatureTest(const DictFeatureItem& item, const Candidate& c, uint32_t f, bool* met) {
  uint8_t a = item.a_marks;
  uint8_t b = item.b_marks;
  if (a & 0x10) return *met = (f & 0x40000) != 0, true;
  if ((a & 0x20) && !((c.flags & 0x08) && (f & 0x04)))
    return *met = (f & 0x800000) != 0, true;
  if (a & 0x40) return *met = (f & 0x400000) && !(f & 0x40000), true;
  if (a & 0x80) return *met = (f & 0x100000) != 0, true;
  if (b & 0x10) return *met = (f & 0x10000) != 0, true;
  if (b & 0x20) return *met = (f & 0x8000) != 0, true;
  if (b & 0x40) return *met = (f & 0x4000) != 0, true;
  if (b & 0x80) return *met = (f & 0x2000) != 0, true;
  return false;
}

// The filler word's semantic codes (its current entry's) and headword.
struct FillerCodes {
  int16_t codes[64];
  int count;
  const char* text;
  const DictRecordSections* s;
};

void ReadFillerCodes(const BuiltTree& t, const TreeReadings& rd, int16_t word,
                     WordCandidates* scratch, FillerCodes* out) {
  out->count = 0;
  out->text = nullptr;
  out->s = nullptr;
  if (word < 0) {
    out->codes[out->count++] = 0;
    return;
  }
  const SerializedWord& w = t.words[word];
  if (w.reading == kSerializedEmptyWord || w.reading >= rd.count) {
    out->codes[out->count++] = 0;
    return;
  }
  const Reading& r = rd.readings[w.reading];
  const WordCandidates* store = nullptr;
  if (CachedWordCandidates(rd.readings, w.reading, scratch, &store) < 0 ||
      store->count == 0) {
    out->codes[out->count++] = 0;
    return;
  }
  out->s = &store->sections;
  out->text = store->sections.texts;
  const DictReading& e = store->sections.readings[w.entry];
  for (int k = 0; k < e.code_count && out->count < 64; ++k)
    out->codes[out->count++] = store->sections.codes[e.first_code + k];
  if (out->count == 0) {
    auto code = static_cast<uint16_t>(r.posCode);
    bool matter = code < 0x4000 && ((code >> 4) & 7) == 7;
    out->codes[out->count++] = matter ? MatterCode() : 0;
  }
}

// The strongest semantic match of the filler against the item's part-B codes.
// The strength of a filler whose word is one that the item names.
constexpr int32_t kWordMatchStrength = -6;

int32_t SemanticStrength(const Candidate& c, const DictFeatureItem& item,
                         const FillerCodes& filler) {
  int g = item.a_marks & kItemCountMask;
  int n = item.b_marks & kItemCountMask;
  int32_t best = 0;
  for (int i = 0; i < n; ++i) {
    int16_t required = c.s->codes[item.first_code + g + i];
    const char* required_text = required < 0 ? DictRecordText(*c.s, -required) : nullptr;
    for (int k = 0; k < filler.count; ++k) {
      const char* filler_text = filler.codes[k] < 0 && filler.s != nullptr
                                    ? DictRecordText(*filler.s, -filler.codes[k])
                                    : filler.text;
      best = std::min(
          best, MatchSemanticCode(required, filler.codes[k], required_text, filler_text));
    }
  }
  return best;
}

// The headword of the record behind word |word| of the tree; null when it
// has none.
const char* WordHeadword(const BuiltTree& t, const TreeReadings& rd, int16_t word) {
  if (word < 0) return nullptr;
  const SerializedWord& w = t.words[word];
  if (w.reading == kSerializedEmptyWord || w.reading >= rd.count) return nullptr;
  WordCandidates scratch;
  const WordCandidates* store = nullptr;
  // The sections point into the sentence's record cache, not into |scratch|.
  if (CachedWordCandidates(rd.readings, w.reading, &scratch, &store) < 0 ||
      store->count == 0)
    return nullptr;
  return store->sections.texts;
}

bool SameWordIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
    char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// Whether a prepositional filler fits an item that names its prepositions
// ([P("for")N]): "look for" is not "look at".  An item that names none, or
// names them by symbol, takes any.
bool PrepositionFits(const BuiltTree& t, const TreeReadings& rd, const Candidate& c,
                     const DictFeatureItem& item, const RoleRecord& r) {
  int g = item.a_marks & kItemCountMask;
  if (item.label != 'P' || g == 0) return true;
  const char* preposition = WordHeadword(t, rd, FirstWord(t, r.node));
  if (preposition == nullptr) return true;
  bool named = false;
  for (int i = 0; i < g; ++i) {
    int16_t code = c.s->codes[item.first_code + i];
    if (code >= 0) return true;
    named = true;
    const char* text = DictRecordText(*c.s, -code);
    if (text != nullptr && SameWordIgnoringCase(text, preposition)) return true;
  }
  return !named;
}

bool NoBonusBucket(int k) {
  char l = kBucketLetters[k];
  return l == '-' || l == '/' || l == '=' || l == 'U';
}

// Whether a noun object that the candidate has not placed yet follows the
// verb.
bool HasUnusedObject(const Buckets& b, const Candidate& c) {
  constexpr int kObjects = BucketIndex('O');
  for (int16_t i = b.first[kObjects]; i >= 0; i = b.next[i])
    if (!c.used[i] && b.records[i].role_class == 'N') return true;
  return false;
}

// Whether the candidate's frame has a noun complement of its object.
bool NamesComplement(const Candidate& c) {
  for (int k = 0; k < c.entry->item_count; ++k) {
    const DictFeatureItem& item = c.s->features[c.entry->first_item + k];
    if (item.label == 'C' && item.category == 'N') return true;
  }
  return false;
}

ItemResult MatchItem(const BuiltTree& t, const TreeReadings& rd, const Buckets& b,
                     Candidate* c, const DictFeatureItem& item) {
  ItemResult out = {0, -1, false, false, false};
  int g = item.a_marks & kItemCountMask;
  int n = item.b_marks & kItemCountMask;
  if (item.label == 'S' && item.category == 'N' && (c->flags & 0x03)) {
    out.satisfied = true;
    return out;
  }
  int k = BucketOf(item.label);
  if (k < 0) {
    out.cost = 48;
    out.failed = g > 0;
    return out;
  }
  // The first unused filler of the wanted class, then the fallback classes.
  int32_t base = 0;
  int16_t found = -1;
  auto find = [&](char cls) {
    int position = 0;
    for (int16_t i = b.first[k]; i >= 0; i = b.next[i], ++position)
      if (!c->used[i] && b.records[i].role_class == cls &&
          PrepositionFits(t, rd, *c, item, b.records[i])) {
        base = position;
        return i;
      }
    return static_cast<int16_t>(-1);
  };
  int s_bucket = BucketOf('S');
  const bool passive = (c->flags & 0x01) != 0;
  if (passive && item.label == 'O' && item.category == 'N' && NamesComplement(*c) &&
      b.first[s_bucket] >= 0 && !c->used[b.first[s_bucket]]) {
    // The passive of a verb that names its object ("the dog was called
    // Rex"): the subject is the object named, and the noun kept after the
    // verb is the name, its complement.
    found = b.first[s_bucket];
    c->used[found] = true;
    base = -1;
  } else {
    found = find(item.category);
  }
  if (found < 0 && passive && item.label == 'C' && item.category == 'N') {
    constexpr int kObjects = BucketIndex('O');
    for (int16_t i = b.first[kObjects]; i >= 0 && found < 0; i = b.next[i])
      if (!c->used[i] && b.records[i].role_class == 'N') found = i;
    if (found >= 0) base = -1;
  }
  if (found < 0) {
    const char* fallback = "";
    if ((item.label == 'P' || item.label == 'O') && item.category == 'N') fallback = "V";
    if (item.label == '-' && item.category == 'V') fallback = "CA";
    // A complement verb is said by its clause: the infinitive of an
    // adjective's frame [CV] (easy to use) is a clause node of class C.
    if (item.label == 'C' && item.category == 'V') fallback = "C";
    for (const char* f = fallback; *f != '\0' && found < 0; ++f) {
      found = find(*f);
      if (found >= 0) base += 2;
    }
  }
  int32_t bonus = 0;
  if (found >= 0) {
    c->used[found] = true;
    if (g != 0) {
      bonus = -6;
      c->filled_coded = true;
    } else if (NoBonusBucket(k)) {
      bonus = -1;
    }
  } else {
    int s = BucketOf('S');
    const char* text = item.text >= 0 ? DictRecordText(*c->s, item.text) : nullptr;
    bool marked = text != nullptr && (text[0] == '*' || text[0] == '+' || text[0] == '-');
    if ((item.label == 'O' || item.label == 'Q') && item.category == 'N' &&
        (c->flags & 0x01) && b.first[s] >= 0 && !c->used[b.first[s]] &&
        (item.label == 'O' || HasUnusedObject(b, *c))) {
      if (marked) {
        out.cost = 8;
        return out;
      }
      // A passive's subject stands for one object: the second object when
      // the first is still said after the verb ("he was given a book"),
      // else the first ("the data is read": 읽히다, never 읽어 주다, a
      // frame of two objects that the subject cannot fill alone).
      found = b.first[s];
      c->used[found] = true;
      base = -1;
    } else if (item.label == 'O' && item.category == 'N' && (c->flags & 0x20)) {
      // "easy to use": the object of the infinitive is the subject of the
      // adjective that takes it (도구는 사용하기 쉽다).
      out.satisfied = true;
      return out;
    } else if (item.label == 'S' && item.category == 'N' && (c->flags & 0x10)) {
      // "need to sleep", "enjoys reading": the infinitive's or gerund's
      // subject is the clause's, so its absence costs nothing; else the
      // noun of the same spelling would win ("to sleep" as 잠에).
      out.satisfied = true;
      return out;
    } else {
      out.cost = g != 0 ? 48 : n != 0 ? 16 : 8;
      out.failed = g != 0;
      return out;
    }
  }
  out.filler = found;
  const RoleRecord& r = b.records[found];
  int32_t l = base;
  bool met = false;
  if (FeatureTest(item, *c, NodeBits(t, r.node), &met)) l += met ? -5 : 48;
  if (n == 0) {
    out.cost = l + bonus;
    return out;
  }
  WordCandidates store;
  FillerCodes filler;
  ReadFillerCodes(t, rd, FillerSemanticWord(t, r), &store, &filler);
  int32_t strength = SemanticStrength(*c, item, filler);
  // A feature list marked "-" names classes the filler must have itself (a
  // counter's noun class: 마리 for animals only; a length of time that a
  // thing takes): a noun without any class fits it by its word alone, not
  // by the weak match that lets it fit a plain list.
  bool own_class_only = (item.form & 0x30) == kItemNegativeFeatures;
  bool classless = filler.count == 1 && filler.codes[0] == 0;
  if (own_class_only && classless && strength > kWordMatchStrength) strength = 0;
  int32_t tcost = 0;
  if (strength < 0) {
    tcost = strength + bonus;
    out.semantic_matched = true;
  } else {
    int16_t first = c->s->codes[item.first_code + g];
    tcost = bonus + (first > 4095 ? 16 : first != 0 ? 48 : 8);
    if (first >= 1 && first <= 4095) out.failed = true;
  }
  if (l < 1 && tcost < 1) {
    out.cost = l + tcost;
  } else if (l < 1) {
    out.cost = tcost;
  } else {
    out.cost = std::max(l, tcost);
  }
  return out;
}

struct SlotPlan {
  uint8_t letter;
  bool satisfied;
  int16_t node;
};

// Noun and adjective objects and complements that the chosen sense's frame
// leaves unused cost this much each, so that a word whose frame has no place
// for a constituent loses against a tree that hangs it elsewhere ("stay
// home": home is no complement of stay), even where that is an adverbial noun
// phrase of no time.  Senses without any frame are not charged.
constexpr int32_t kUnusedArgumentCost = 16;
constexpr int32_t kUnusedSecondObjectCost = 1;

// Whether the senses of record |s| name what their object is called or made
// (a noun complement: elect, call, name) and none a second object: two noun
// phrases after such a verb are its object and that complement ("call it a
// patch"), never a receiver and a thing received.
bool NamesComplementNotReceiver(const DictRecordSections& s) {
  if (s.record == nullptr) return false;
  bool complement = false;
  for (int r = 0; r < s.record->readingCount; ++r) {
    const DictReading& reading = s.readings[r];
    for (int k = 0; k < reading.item_count; ++k) {
      const DictFeatureItem& item = s.features[reading.first_item + k];
      if (item.label == 'Q') return false;
      if (item.label == 'C' && item.category == 'N') complement = true;
    }
  }
  return complement;
}

int32_t UnfilledArguments(const Buckets& b, const DictRecordSections& s,
                          const DictReading& entry, const SlotPlan* slots,
                          int slot_count) {
  if (entry.item_count == 0) return 0;
  int32_t cost = 0;
  // A second object costs only a little: frames often lack it where English
  // has it, but of two readings of the verb the one whose frame places it
  // is the better ("told us a story").  A verb that names its object's
  // complement and takes no second object pays in full.
  const int32_t second_object_cost =
      NamesComplementNotReceiver(s) ? kUnusedArgumentCost : kUnusedSecondObjectCost;
  constexpr char kLetters[] = {'O', 'C', 'Q'};
  constexpr int kIndices[] = {BucketIndex('O'), BucketIndex('C'), BucketIndex('Q')};
  for (int l = 0; l < 3; ++l) {
    const char letter = kLetters[l];
    const int k = kIndices[l];
    for (int16_t i = b.first[k]; i >= 0; i = b.next[i]) {
      char cls = b.records[i].role_class;
      if (cls != 'N' && cls != 'A') continue;  // clauses may well be adjuncts
      bool used = false;
      for (int j = 0; j < slot_count && !used; ++j)
        used = slots[j].node == b.records[i].node;
      if (!used) cost += letter == 'Q' ? second_object_cost : kUnusedArgumentCost;
    }
  }
  return cost;
}

// The noun and adjective subjects, objects and complements around the word
// that the candidate's items left without a place.  Between senses that fit
// equally well, the one whose frame places them all is the better reading
// ("told us a story" is told to us; a frame without the second object would
// drop it).
int32_t UnplacedFillers(const Buckets& b, const Candidate& c) {
  int32_t count = 0;
  constexpr int kIndices[] = {BucketIndex('S'), BucketIndex('O'), BucketIndex('Q'),
                              BucketIndex('C')};
  for (int k : kIndices) {
    for (int16_t i = b.first[k]; i >= 0; i = b.next[i]) {
      char cls = b.records[i].role_class;
      if ((cls == 'N' || cls == 'A') && !c.used[i]) ++count;
    }
  }
  return count;
}

// Whether the word of node |n| is read as an adjective that takes an
// infinitive (code adt, from the frame [CV] of its sense: easy to use).
bool TakesInfinitive(const BuiltTree& t, const TreeReadings& rd, int32_t n) {
  int16_t w = n >= 0 && n < t.node_count ? FirstWord(t, n) : -1;
  if (w < 0 || w >= t.word_count || t.words[w].reading >= rd.count) return false;
  char name[kPosNameSize] = {};
  PosCodeName(ReadingCategory(rd.readings[t.words[w].reading]), name);
  return std::strncmp(name, "adt", 3) == 0;
}

// What the choice of one word's entry comes to: what it adds to the score
// and what it writes into the tree.  The slots name their fillers by record
// of the word's buckets, so that the same choice can be written into another
// tree whose nodes are numbered otherwise.
struct EntryChoice {
  int32_t fit;
  uint32_t candidate_mask;
  uint16_t entry;
  bool by_fit;  // a candidate was chosen: features and slots follow it
  int16_t slot_count;
  SlotPlan slots[64];  // |node| holds the filler's record (-1 none)
};

// The choice of a word's entry depends only on the word's reading and
// candidate mask, the bits of its node, whether its subject or object is left
// to the clause around it, and its buckets: the records in order, each with
// its bucket, its class, the bits of its node (which frames with feature
// marks test), the reading of the node's word (the preposition that a frame
// may name) and the reading and current entry of the word that stands for the
// filler (its semantic codes; the entry is the one chosen already when the
// filler's word came first in the walk).  Trees of a sentence mostly differ in one
// subtree, so most words meet the same key in tree after tree: the sentence
// keeps each key's choice.  A key of more records than kMaxKeyRecords is
// chosen afresh every time.
constexpr int kMaxKeyRecords = 48;
constexpr int kKeyHeadWords = 2;
constexpr int kKeyRecordWords = 2;
constexpr int kMaxKeyWords = kKeyHeadWords + kMaxKeyRecords * kKeyRecordWords;
constexpr int kMaxEntryMemos = 4096;
constexpr int kEntryMemoTable = 8192;  // a power of two, over twice kMaxEntryMemos
constexpr int kEntryKeyPool = 1 << 18;
constexpr int kEntrySlotPool = 1 << 15;

struct EntryMemo {
  uint64_t hash;
  int32_t key_offset;  // in g_entry_keys
  int32_t key_size;
  int32_t slot_offset;  // in g_entry_slots
  int32_t fit;
  uint32_t candidate_mask;
  uint16_t entry;
  bool by_fit;
  int16_t slot_count;
};

EntryMemo g_entry_memos[kMaxEntryMemos];
int32_t g_entry_memo_count = 0;
// Each place of the table holds a memo's index while its stamp is the
// sentence's; a new sentence takes a new stamp instead of clearing it.
uint32_t g_entry_table_stamp[kEntryMemoTable];
int32_t g_entry_table_memo[kEntryMemoTable];
uint32_t g_entry_stamp = 1;
uint64_t g_entry_keys[kEntryKeyPool];
int32_t g_entry_keys_used = 0;
SlotPlan g_entry_slots[kEntrySlotPool];
int32_t g_entry_slots_used = 0;
bool g_entry_memo_on = true;
EntryMemoCounts g_entry_counts = {};

// Per reading of the sentence (while |stamp| is the sentence's): whether any
// of its candidates has a frame, and, for a word without, its last choice
// with what the choice read (the mask, the node's bits, controlled and
// gapped): the same word mostly meets the same in tree after tree.
struct ReadingChoice {
  uint32_t stamp;
  bool framed;
  bool known;  // |choice| holds a frameless choice for the inputs below
  uint8_t controlled_gapped;
  uint32_t mask;
  uint32_t node_bits;
  int32_t fit;
  uint32_t candidate_mask;
  uint16_t entry;
  bool by_fit;
};
constexpr int32_t kReadingChoicesKept = 2048;
ReadingChoice g_reading_choice[kReadingChoicesKept];

// A word's reading for the key, 0 for none.
uint64_t WordReadingKey(const BuiltTree& t, int16_t word) {
  return word < 0 ? 0 : t.words[word].reading + 1u;
}

// Writes the key of the choice for |word| into |key|; its size in words, or 0
// when it is too wide to keep.
int32_t WriteEntryKey(const BuiltTree& t, const SerializedWord& word, uint32_t node_bits,
                      bool controlled, bool gapped, const Buckets& b, uint64_t* key) {
  if (b.used > kMaxKeyRecords) return 0;
  uint64_t* at = key;
  *at++ = word.reading | (controlled ? 0x10000u : 0) | (gapped ? 0x20000u : 0) |
          static_cast<uint64_t>(b.used) << 20 |
          static_cast<uint64_t>(word.candidate_mask) << 32;
  *at++ = node_bits;
  // The records in order; a record's letter names its bucket.  Their nodes
  // are distinct (children of distinct nodes, and the parent's record only
  // when no ancestor's children were gathered), so the slots' nodes, which
  // UnfilledArguments compares with the records', follow from the records.
  for (int i = 0; i < b.used; ++i) {
    const RoleRecord& r = b.records[i];
    *at++ = static_cast<uint8_t>(r.role) |
            static_cast<uint64_t>(static_cast<uint8_t>(r.role_class)) << 8 |
            static_cast<uint64_t>(NodeBits(t, r.node)) << 32;
    int16_t semantic = FillerSemanticWord(t, r);
    *at++ = WordReadingKey(t, FirstWord(t, r.node)) | WordReadingKey(t, semantic) << 20 |
            (semantic < 0 ? 0 : static_cast<uint64_t>(t.words[semantic].entry) << 40);
  }
  return static_cast<int32_t>(at - key);
}

uint64_t HashEntryKey(const uint64_t* key, int32_t size) {
  uint64_t h = static_cast<uint64_t>(size);
  for (int32_t i = 0; i < size; ++i) h = (h ^ key[i]) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

// The memo of |key|, or null; |*place| receives the table's place for it.
const EntryMemo* FindEntryMemo(const uint64_t* key, int32_t size, uint64_t hash,
                               int32_t* place) {
  auto p = static_cast<int32_t>(hash & (kEntryMemoTable - 1));
  while (g_entry_table_stamp[p] == g_entry_stamp) {
    const EntryMemo& m = g_entry_memos[g_entry_table_memo[p]];
    if (m.hash == hash && m.key_size == size &&
        std::memcmp(g_entry_keys + m.key_offset, key, sizeof(uint64_t) * size) == 0)
      return &m;
    p = (p + 1) & (kEntryMemoTable - 1);
  }
  *place = p;
  return nullptr;
}

void AddEntryMemo(const uint64_t* key, int32_t size, uint64_t hash, int32_t place,
                  const EntryChoice& choice) {
  if (g_entry_memo_count >= kMaxEntryMemos || g_entry_keys_used + size > kEntryKeyPool ||
      g_entry_slots_used + choice.slot_count > kEntrySlotPool)
    return;
  EntryMemo& m = g_entry_memos[g_entry_memo_count];
  m = {hash,
       g_entry_keys_used,
       size,
       g_entry_slots_used,
       choice.fit,
       choice.candidate_mask,
       choice.entry,
       choice.by_fit,
       choice.slot_count};
  std::memcpy(g_entry_keys + g_entry_keys_used, key, sizeof(uint64_t) * size);
  g_entry_keys_used += size;
  std::memcpy(g_entry_slots + g_entry_slots_used, choice.slots,
              sizeof(SlotPlan) * choice.slot_count);
  g_entry_slots_used += choice.slot_count;
  g_entry_table_stamp[place] = g_entry_stamp;
  g_entry_table_memo[place] = g_entry_memo_count++;
}

// The fit that candidate |entry| of a word starts from, before its items are
// matched: by the word's own category |word_category|, the bits of the
// word's node and whether the candidate is still in the word's mask (|bit|).
// |flags| receives the candidate's flags (see Candidate).
int32_t CandidateStart(const DictReading& entry, const char* word_category,
                       uint32_t node_bits, bool bit, bool controlled, bool gapped,
                       uint8_t* flags) {
  int32_t sc = bit ? 2 : 6;
  if (word_category[3] == 'p') {
    if (entry.category[3] == 'l') sc -= 2;
    if (entry.category[3] == 'n') sc += 16;
  }
  uint32_t entry_bits = EntryFeatureBits(entry);
  if (entry_bits & 0x40000) sc += (node_bits & 0x2000) ? -5 : 48;
  auto attr = static_cast<uint32_t>(entry.attr2);
  if (attr & 0xFF000000u) {
    uint32_t top = (attr >> 24) << 16;
    if ((node_bits & 0x400000) && (top & 0x400000)) {
      sc += ((node_bits ^ top) & 0x40000) ? 48 : -5;
    } else if (std::memcmp(entry.category, "aux", 3) == 0 && entry.attr2 < 0 &&
               (node_bits & 0x04)) {
      sc += 48;
    } else {
      sc += (node_bits & 0x00FF0000 & top) ? -5 : 48;
    }
  }
  uint8_t f = 0;
  if (!(entry_bits & 0x40000) && (node_bits & 0x2000)) f |= 0x01;
  // The passive of a transitive participle is what was done to its
  // subject: an intransitive sense of the same verb has no passive ("the
  // box was moved" is 옮겨졌다, never 움직였다).
  if ((f & 0x01) && entry.category[0] == 'i' && entry.category[1] == 'i') sc += 3;
  if (node_bits & 0x400000) f |= 0x02;
  if (controlled) f |= 0x10;
  if (gapped) f |= 0x20;
  *flags = f;
  return sc;
}

// The choice of a word none of whose candidates has a frame: no item to
// match, and every candidate leaves the same fillers without a place, so
// that the buckets do not count.
void ChooseFramelessEntry(const WordCandidates& cands, const DictReading& own,
                          const SerializedWord& word, uint32_t node_bits, bool controlled,
                          bool gapped, EntryChoice* out) {
  const DictRecordSections& s = cands.sections;
  char word_category[5] = {};
  std::memcpy(word_category, own.category, 4);
  uint32_t mask = word.candidate_mask;
  int32_t best = kNoChoiceScore;
  int chosen = -1;
  for (int i = 0; i < cands.count; ++i) {
    bool bit = i < 32 ? (mask >> i) & 1 : mask == 0xFFFFFFFFu;
    uint8_t flags = 0;
    int32_t sc = CandidateStart(s.readings[cands.entries[i]], word_category, node_bits,
                                bit, controlled, gapped, &flags);
    if (sc > (bit ? 2 : 6) && i < 32) mask &= ~(1u << i);
    if (sc < best) {
      best = sc;
      chosen = i;
    }
  }
  out->fit = best;
  out->candidate_mask = mask;
  out->slot_count = 0;
  out->by_fit = chosen >= 0;
  if (chosen < 0) {
    int pick = -1;
    for (int i = 0; i < cands.count && i < 32 && pick < 0; ++i)
      if ((mask >> i) & 1) pick = i;
    out->entry = pick >= 0 ? cands.entries[pick] : own.frame_rep;
    return;
  }
  out->entry = cands.entries[chosen];
  if (chosen >= 32) out->candidate_mask = 0;
}

// Matches every candidate of the word against its buckets.
void MatchCandidates(const BuiltTree& t, const TreeReadings& rd,
                     const WordCandidates& cands, const DictReading& own,
                     const SerializedWord& word, uint32_t node_bits, bool controlled,
                     bool gapped, const Buckets* buckets, EntryChoice* out) {
  const DictRecordSections& s = cands.sections;
  char word_category[5] = {};
  std::memcpy(word_category, own.category, 4);
  uint32_t mask = word.candidate_mask;
  int32_t best = kNoChoiceScore;
  int32_t best_unplaced = 0;
  int chosen = -1;
  int best_slot_count = 0;
  SlotPlan slots[64];
  for (int i = 0; i < cands.count; ++i) {
    const DictReading& entry = s.readings[cands.entries[i]];
    bool bit = i < 32 ? (mask >> i) & 1 : mask == 0xFFFFFFFFu;
    int32_t start = bit ? 2 : 6;
    Candidate c;
    c.s = &s;
    c.entry = &entry;
    int32_t sc = CandidateStart(entry, word_category, node_bits, bit, controlled, gapped,
                                &c.flags);
    std::fill(c.used, c.used + buckets->used, false);
    c.filled_coded = false;
    bool failed = false;
    int slot_count = 0;
    for (int k = 0; k < entry.item_count; ++k) {
      const DictFeatureItem& item = s.features[entry.first_item + k];
      SlotPlan plan = {static_cast<uint8_t>(item.label), false, -1};
      if (sc <= best + 16) {
        ItemResult r = MatchItem(t, rd, *buckets, &c, item);
        bool omissible = (item.form & kItemOmissible) != 0;
        int32_t cost = r.cost;
        if (cost > 0 && omissible) {
          cost = 0;
          r.satisfied = true;
          r.filler = -1;
        }
        if ((item.form & 0x30) == 0x10 && r.semantic_matched) cost -= 4;
        if (!omissible && r.failed) failed = true;
        sc += cost;
        plan.satisfied = r.satisfied;
        plan.node = r.filler;
      }
      if (slot_count < 64) slots[slot_count++] = plan;
    }
    if ((failed || sc > start) && i < 32) mask &= ~(1u << i);
    // The fillers left without a place only part candidates of equal fit.
    if (sc > best) continue;
    int32_t unplaced = UnplacedFillers(*buckets, c);
    if (sc < best || (chosen >= 0 && unplaced < best_unplaced)) {
      best = sc;
      best_unplaced = unplaced;
      chosen = i;
      best_slot_count = slot_count;
      std::memcpy(out->slots, slots, sizeof(SlotPlan) * slot_count);
    }
  }
  out->fit = best;
  out->candidate_mask = mask;
  out->slot_count = 0;
  if (chosen < 0) {
    int pick = -1;
    for (int i = 0; i < cands.count && i < 32 && pick < 0; ++i)
      if ((mask >> i) & 1) pick = i;
    out->entry = pick >= 0 ? cands.entries[pick] : own.frame_rep;
    out->by_fit = false;
    return;
  }
  // UnfilledArguments compares the slots' nodes with the records' nodes.
  SlotPlan by_node[64];
  for (int k = 0; k < best_slot_count; ++k) {
    by_node[k] = out->slots[k];
    by_node[k].node = out->slots[k].node >= 0 ? buckets->records[out->slots[k].node].node
                                              : static_cast<int16_t>(-1);
  }
  out->fit += UnfilledArguments(*buckets, s, s.readings[cands.entries[chosen]], by_node,
                                best_slot_count);
  out->entry = cands.entries[chosen];
  out->by_fit = true;
  if (chosen >= 32) out->candidate_mask = 0;
  out->slot_count = static_cast<int16_t>(best_slot_count);
}

// Writes |choice| for word |w| into the tree and adds its fit to |score|.
Status WriteEntryChoice(BuiltTree* t, const DictRecordSections& s, const DictReading& own,
                        int32_t w, const Buckets& buckets, const EntryChoice& choice,
                        const SlotPlan* slots, int32_t* score) {
  SerializedWord& word = t->words[w];
  *score += choice.fit;
  word.candidate_mask = choice.candidate_mask;
  word.entry = choice.entry;
  if (!choice.by_fit) return status::kOk;
  word.features = (word.features & ~EntryFeatureBits(own)) |
                  EntryFeatureBits(s.readings[choice.entry]);
  if (choice.slot_count > 0) {
    if (t->slot_count + choice.slot_count > kSerializedMaxSlots) return kInnerSlotsFull;
    word.first_slot = static_cast<int16_t>(t->slot_count);
    for (int k = 0; k < choice.slot_count; ++k) {
      int16_t node = slots[k].node >= 0 ? buckets.records[slots[k].node].node
                                        : static_cast<int16_t>(-1);
      SerializedSlot& slot = t->slots[t->slot_count++];
      slot.letter = slots[k].letter;
      slot.flags = static_cast<uint8_t>((k + 1 < choice.slot_count ? kSlotMore : 0) |
                                        (slots[k].satisfied ? kSlotSatisfied : 0));
      slot.node = node >= 0 ? node : static_cast<int16_t>(kSerializedNone);
      if (node >= 0) {
        int16_t filler = FirstWord(*t, node);
        if (filler >= 0) t->words[filler].filler = 1;
      }
    }
  }
  return status::kOk;
}

// Chooses the entry of word |w| of node |n|.  The best fit is added to
// |score|.
Status ChooseWordEntry(BuiltTree* t, const TreeReadings& rd, int32_t n, int32_t w,
                       Buckets* buckets, int32_t* score) {
  SerializedWord& word = t->words[w];
  if (word.reading == kSerializedEmptyWord || word.reading >= rd.count)
    return status::kOk;
  const Reading& reading = rd.readings[word.reading];
  WordCandidates scratch;
  const WordCandidates* cached = nullptr;
  Status st = CachedWordCandidates(rd.readings, word.reading, &scratch, &cached);
  if (st < 0) return st;
  const WordCandidates& cands = *cached;
  if (cands.count == 0) {
    word.entry = 0;
    word.candidate_mask = 0;
    return status::kOk;
  }
  const DictRecordSections& s = cands.sections;
  const DictReading& own = s.readings[reading.readingIndex];
  // Without a frame among the candidates no filler counts: every candidate
  // leaves the same fillers without a place.  With the memo off every word
  // is matched against its buckets in full.
  ReadingChoice* kept = g_entry_memo_on && word.reading < kReadingChoicesKept
                            ? &g_reading_choice[word.reading]
                            : nullptr;
  bool framed = !g_entry_memo_on;
  if (kept != nullptr && kept->stamp == g_entry_stamp) {
    framed = kept->framed;
  } else {
    for (int i = 0; i < cands.count && !framed; ++i)
      framed = s.readings[cands.entries[i]].item_count > 0;
    if (kept != nullptr) {
      kept->stamp = g_entry_stamp;
      kept->framed = framed;
      kept->known = false;
    }
  }
  if (framed) {
    st = FillBuckets(*t, n, buckets);
    if (st < 0) return st;
  }
  uint32_t node_bits = NodeBits(*t, n);
  // An infinitive (to sleep: under an object clause, a complement clause or
  // a purpose) or a gerund takes its subject from the clause around it.
  uint16_t parent = t->nodes[n].parent;
  char parent_cat =
      parent != kSerializedNone ? static_cast<char>(t->nodes[parent].category) : 0;
  bool controlled = (own.category[0] == 'i' &&
                     (parent_cat == '5' || parent_cat == '6' || parent_cat == 'D')) ||
                    own.category[0] == 'g';
  // The infinitive of such an adjective may leave its object to the
  // adjective's subject.
  bool gapped = own.category[0] == 'i' && parent_cat == '6' &&
                TakesInfinitive(*t, rd, t->nodes[parent].parent);
  if (!framed) {
    EntryChoice choice;
    const uint8_t cg = static_cast<uint8_t>((controlled ? 1 : 0) | (gapped ? 2 : 0));
    if (kept != nullptr && kept->known && kept->mask == word.candidate_mask &&
        kept->node_bits == node_bits && kept->controlled_gapped == cg) {
      choice.fit = kept->fit;
      choice.candidate_mask = kept->candidate_mask;
      choice.entry = kept->entry;
      choice.by_fit = kept->by_fit;
      choice.slot_count = 0;
    } else {
      ChooseFramelessEntry(cands, own, word, node_bits, controlled, gapped, &choice);
      if (kept != nullptr) {
        kept->known = true;
        kept->controlled_gapped = cg;
        kept->mask = word.candidate_mask;
        kept->node_bits = node_bits;
        kept->fit = choice.fit;
        kept->candidate_mask = choice.candidate_mask;
        kept->entry = choice.entry;
        kept->by_fit = choice.by_fit;
      }
    }
    return WriteEntryChoice(t, s, own, w, *buckets, choice, nullptr, score);
  }
  uint64_t key[kMaxKeyWords];
  int32_t key_size = g_entry_memo_on ? WriteEntryKey(*t, word, node_bits, controlled,
                                                     gapped, *buckets, key)
                                     : 0;
  uint64_t hash = 0;
  int32_t place = -1;
  if (key_size > 0) {
    hash = HashEntryKey(key, key_size);
    const EntryMemo* m = FindEntryMemo(key, key_size, hash, &place);
    if (m != nullptr) {
      ++g_entry_counts.repeated;
      EntryChoice choice;
      choice.fit = m->fit;
      choice.candidate_mask = m->candidate_mask;
      choice.entry = m->entry;
      choice.by_fit = m->by_fit;
      choice.slot_count = m->slot_count;
      return WriteEntryChoice(t, s, own, w, *buckets, choice,
                              g_entry_slots + m->slot_offset, score);
    }
  }
  ++g_entry_counts.chosen;
  EntryChoice choice;
  MatchCandidates(*t, rd, cands, own, word, node_bits, controlled, gapped, buckets,
                  &choice);
  if (key_size > 0) AddEntryMemo(key, key_size, hash, place, choice);
  return WriteEntryChoice(t, s, own, w, *buckets, choice, choice.slots, score);
}

int32_t LowestOfWord(const FitLimit& limit, const SerializedWord& word,
                     const TreeReadings& rd) {
  return word.reading < rd.count ? limit.lowest[word.reading] : 0;
}

// Whether node |n| has a noun or adjective complement among its children.
bool HasComplement(const BuiltTree& t, int32_t n) {
  for (uint16_t c = t.nodes[n].child; c != kSerializedNone; c = t.nodes[c].next) {
    if (t.nodes[c].category == 'C') return true;
  }
  return false;
}

// Chooses the entry of node |n|'s word, if it chooses one.
Status WalkNode(BuiltTree* t, const TreeReadings& rd, int32_t n, Buckets* buckets,
                int32_t* score, FitLimit* limit) {
  uint8_t c = t->internal[n];
  if (c != 0 && c != ic::kTransparent && c != ic::kGroup && c != ic::kCoordination &&
      t->nodes[n].word_count > 0) {
    Status st = ChooseWordEntry(t, rd, n, t->nodes[n].word, buckets, score);
    if (st < 0) return st;
    if (limit != nullptr) {
      limit->rest -= LowestOfWord(*limit, t->words[t->nodes[n].word], rd);
      if (*score + limit->rest > limit->most) return kFitOverLimit;
    }
  } else if (c == ic::kCoordination && t->nodes[n].word_count > 0 &&
             t->nodes[n].parent != kSerializedNone &&
             t->nodes[t->nodes[n].parent].category == 'V') {
    // A verb joined to another with a word of its own ("takes two arguments
    // and returns a pointer") chooses its sense by its fillers as any verb
    // does.  What it scores counts when the verb has a complement of its
    // own, as a verb's in a clause of its own does: "went" with the noun
    // "home" as its complement (집이 갔다) or "left" with the adjective
    // "early" (일렀다) costs what it costs alone.  A verb with its object or
    // none ("turned and left the room", "read and write the file") leaves
    // the choice as it was.
    int32_t member_score = 0;
    Status st = ChooseWordEntry(t, rd, n, t->nodes[n].word, buckets, &member_score);
    if (st < 0) return st;
    if (HasComplement(*t, n)) *score += member_score;
    if (limit != nullptr) {
      limit->rest -= LowestOfWord(*limit, t->words[t->nodes[n].word], rd);
      if (*score + limit->rest > limit->most) return kFitOverLimit;
    }
  }
  return status::kOk;
}

// Depth of each node, for a tree deep enough to need it.
uint8_t g_walk_depth[kSerializedMaxNodes];

// Chooses the words' entries in pre-order, to nodes no deeper than 128 (the
// root at 0); the nodes are in pre-order already.  Stops at the first node
// that fails or goes over the limit.
Status Walk(BuiltTree* t, const TreeReadings& rd, Buckets* buckets, int32_t* score,
            FitLimit* limit) {
  constexpr int kMaxDepth = 128;
  const bool deep = t->node_count > kMaxDepth + 1;
  if (deep) {
    g_walk_depth[0] = 0;
    for (int32_t n = 1; n < t->node_count; ++n) {
      const int d = g_walk_depth[t->nodes[n].parent];
      g_walk_depth[n] = static_cast<uint8_t>(d > kMaxDepth ? d : d + 1);
    }
  }
  for (int32_t n = 0; n < t->node_count; ++n) {
    if (deep && g_walk_depth[n] > kMaxDepth) continue;
    Status st = WalkNode(t, rd, n, buckets, score, limit);
    if (st != status::kOk) return st;
  }
  return status::kOk;
}

Buckets g_buckets;

// A noun phrase that stands as an adverbial ("last year", "every morning")
// names a time: one whose head noun is no time costs this much.
constexpr int32_t kTimelessAdverbialCost = 12;
constexpr uint8_t kAdverbialNoun = 12;

// Whether the head noun of node |n| names a time (the class |time|).
bool NamesTime(const BuiltTree& t, const TreeReadings& rd, int32_t n, int16_t time) {
  WordCandidates scratch;
  FillerCodes codes;
  ReadFillerCodes(t, rd, FirstWord(t, n), &scratch, &codes);
  for (int k = 0; k < codes.count; ++k)
    if (codes.codes[k] != 0 &&
        MatchSemanticCode(time, codes.codes[k], nullptr, nullptr) < 0)
      return true;
  return false;
}

int32_t AdverbialNounCost(const BuiltTree& t, const TreeReadings& rd) {
  int16_t time = static_cast<int16_t>(SymbolToCode("TIME"));
  if (time == 0) return 0;
  int32_t cost = 0;
  for (int32_t n = 0; n < t.node_count; ++n) {
    if (t.internal[n] == kAdverbialNoun && !NamesTime(t, rd, n, time))
      cost += kTimelessAdverbialCost;
  }
  return cost;
}

// A singular count noun stands as the complement of "be" only behind a
// determiner, a numeral or a possessive ("He is a doctor", "She is my
// friend"); bare, a word that also reads as an adjective is the adjective
// ("He is kind", "I am fine", "The box is light").  The cost outweighs what
// the copula's noun frame gains over an adjective complement.  Mass nouns
// ("It is water") and plurals ("They are doctors") stand bare.  A lone noun
// of that kind read as an adverbial noun phrase after the verb ("is kind" as
// be and an adverbial) costs the same.
constexpr int32_t kBareNounComplementCost = 24;
constexpr uint8_t kNounComplement = 24;
constexpr uint8_t kNumeral = 28;
constexpr uint8_t kDeterminer = 29;

// What the readings of a word's token (every reading of the same start and
// length) can be, found once per sentence for each reading: the costs below
// ask it of the same words in tree after tree.
constexpr uint8_t kTokenBe = 0x01;         // "be" as the auxiliary
constexpr uint8_t kTokenAdjective = 0x02;  // an adjective
constexpr uint8_t kTokenPresentParticiple = 0x04;
constexpr uint8_t kTokenModal = 0x08;  // a modal or "do"
constexpr uint8_t kTokenArticle = 0x10;
constexpr uint8_t kTokenSingularNoun = 0x20;  // a common noun, singular
constexpr uint8_t kTokenPluralNoun = 0x40;    // a common noun, plural
constexpr uint8_t kTokenKnown = 0x80;
uint8_t TokenReadings(const TreeReadings& rd, const Reading& word);

bool ReadsAsAdjective(const TreeReadings& rd, const Reading& word) {
  return (TokenReadings(rd, word) & kTokenAdjective) != 0;
}

// By the category number of a reading's code: the common nouns' rows
// (0x800-0x82F) in their singular variant, and the adjectives' rows.
bool IsSingularCountNoun(int16_t pos) {
  int category = static_cast<uint16_t>(pos) >> kPosCategoryShift;
  return category >= 0x800 && category < 0x830 && (category & 7) == 1;
}

bool IsAdjectivePos(int16_t pos) {
  int category = static_cast<uint16_t>(pos) >> kPosCategoryShift;
  return category >= 0x400 && category <= 0x447;
}

int32_t BareNounComplementCost(const BuiltTree& t, const TreeReadings& rd) {
  int32_t cost = 0;
  for (int32_t n = 0; n < t.node_count; ++n) {
    bool complement = t.internal[n] == kNounComplement;
    if (!complement && t.internal[n] != kAdverbialNoun) continue;
    int16_t w = FirstWord(t, n);
    if (w < 0 || t.words[w].reading >= rd.count) continue;
    const Reading& head = rd.readings[t.words[w].reading];
    if (!IsSingularCountNoun(head.posCode)) continue;
    // A complement stands behind a determiner or a numeral; an adverbial
    // noun only alone.
    bool determined = complement ? HasChildIn(t, n, {kDeterminer, kNumeral})
                                 : t.nodes[n].child != kSerializedNone;
    if (determined) continue;
    if (ReadsAsAdjective(rd, head)) cost += kBareNounComplementCost;
  }
  return cost;
}

// "be" with a lone adverb after it that is spelled as an adjective ("The
// tool is fast", "The road is straight", "The bus was late") says what its
// subject is like: the adjective is the complement (도구는 빠르다), not an
// adverb of manner beside "be" as a verb of being (빨리 있다).  The cost
// outweighs what the copula's frame costs against the verb of being.  An
// adverb before another adverbial ("It is still there") or beside a
// complement is left alone, as are verb particles ("is up", "is out"), which
// read as no adjective.
constexpr int32_t kBeMannerAdverbCost = 24;
constexpr uint8_t kAdverbNode = 33;
constexpr uint8_t kParticleNode = 37;  // an adverb right after an intransitive verb
constexpr uint8_t kAdverbialNodes[] = {10, 11, 12, 32, 33, 37};
constexpr uint8_t kFirstObject = 22;    // object; 23 the second object
constexpr int kBeCategory = 0x314;      // is, are, am: the auxiliary's row
constexpr int kBePastCategory = 0x313;  // was, were
constexpr int kBeVerbRow = 0x170;       // the row of "be" as a verb (vi1)

bool ReadsAsBe(const TreeReadings& rd, const Reading& word) {
  return (TokenReadings(rd, word) & kTokenBe) != 0;
}

int32_t BeMannerAdverbCost(const BuiltTree& t, const TreeReadings& rd) {
  int32_t cost = 0;
  for (int32_t v = 0; v < t.node_count; ++v) {
    if (t.internal[v] != ic::kVerb) continue;
    uint16_t vw = t.nodes[v].word;
    if (vw >= t.word_count || t.words[vw].reading >= rd.count) continue;
    const Reading& verb = rd.readings[t.words[vw].reading];
    int row = ReadingCategory(verb) & ~7;
    if (row != kBeVerbRow || !ReadsAsBe(rd, verb)) continue;
    // The last adverbial after the verb ("is fast", "is very fast"); none
    // when the verb has a complement or an object.
    const Reading* last = nullptr;
    bool adverb = false;
    bool complement = false;
    for (uint16_t c = t.nodes[v].child; c != kSerializedNone; c = t.nodes[c].next) {
      uint8_t category = t.internal[c];
      complement = complement || category == kFirstObject ||
                   category == kFirstObject + 1 || category == kNounComplement ||
                   category == ic::kAdjectival;
      bool adverbial = false;
      for (uint8_t a : kAdverbialNodes) adverbial = adverbial || category == a;
      int16_t w = FirstWord(t, c);
      if (!adverbial || w < 0 || t.words[w].reading >= rd.count) continue;
      const Reading& word = rd.readings[t.words[w].reading];
      if (word.start < verb.start || (last != nullptr && word.start < last->start))
        continue;
      last = &word;
      adverb = category == kAdverbNode || category == kParticleNode;
    }
    if (!complement && adverb && ReadsAsAdjective(rd, *last)) cost += kBeMannerAdverbCost;
    if (complement || last != nullptr) continue;
    // A bare "be" whose next word went to a verb before it as an adverb
    // ("I think that he is right" with "right" an adverb of "think").
    int16_t next = -1;
    for (int16_t w = 0; w < t.word_count; ++w) {
      if (t.word_node[w] == kSerializedNone || t.words[w].reading >= rd.count) continue;
      int16_t start = rd.readings[t.words[w].reading].start;
      if (start > verb.start &&
          (next < 0 || start < rd.readings[t.words[next].reading].start))
        next = w;
    }
    if (next < 0) continue;
    uint8_t category = t.internal[t.word_node[next]];
    if ((category == kAdverbNode || category == kParticleNode) &&
        ReadsAsAdjective(rd, rd.readings[t.words[next].reading]))
      cost += kBeMannerAdverbCost;
  }
  return cost;
}

// A question is asked by its question mark.  Ended by a full stop, an
// inverted clause is a question where its subject is plainly one, a pronoun
// or a noun phrase under a determiner ("Is it fast.", "Did the user save
// it."); otherwise the words are read as something else where they can be:
// a change log's line with its subject left out ("Is POSIX.2 compliant.",
// "Was slow on large files.") says what the program is, and the question
// costs this much more than such a statement.  With no other reading the
// question stands.
constexpr int32_t kQuestionWithoutMarkCost = 32;
constexpr uint8_t kFinalNode = 38;
constexpr int kPronounCategory = 0x868;

// Whether the clause of node |clause| ends in a full stop: its final mark
// (under the clause or its verb) reads as "." in the dictionary.  A mark that
// cannot be read is taken for none.
bool EndsInFullStop(const BuiltTree& t, const TreeReadings& rd, int32_t clause) {
  for (uint16_t c = t.nodes[clause].child; c != kSerializedNone; c = t.nodes[c].next) {
    if (t.internal[c] == ic::kVerb) return EndsInFullStop(t, rd, c);
    if (t.internal[c] != kFinalNode) continue;
    int16_t w = FirstWord(t, c);
    if (w < 0 || t.words[w].reading >= rd.count) return false;
    WordCandidates scratch;
    const WordCandidates* cands = nullptr;
    if (CachedWordCandidates(rd.readings, t.words[w].reading, &scratch, &cands) < 0 ||
        cands->count == 0)
      return false;
    const DictRecordSections& s = cands->sections;
    int entry = t.words[w].entry < s.record->readingCount ? t.words[w].entry : 0;
    const char* mark = s.texts + s.readings[entry].translation;
    return std::strchr(mark, '.') != nullptr && std::strchr(mark, '?') == nullptr;
  }
  return false;
}

// Whether the subject of question node |clause| is a pronoun or a noun
// phrase under a determiner ("Is it fast.", "Did the user save it."): an
// inversion no other reading takes apart.
bool PlainInversion(const BuiltTree& t, const TreeReadings& rd, int32_t clause) {
  int32_t verb = ChildOf(t, clause, {ic::kVerb});
  int32_t subject = verb < 0 ? -1 : ChildOf(t, verb, {ic::kSubject});
  int16_t w = FirstWord(t, subject);
  if (w < 0 || t.words[w].reading >= rd.count) return false;
  int category = ReadingCategory(rd.readings[t.words[w].reading]);
  if ((category & ~7) == kPronounCategory) return true;
  return ChildOf(t, subject, {kDeterminer}) >= 0;
}

int32_t QuestionWithoutMarkCost(const BuiltTree& t, const TreeReadings& rd) {
  int32_t cost = 0;
  for (int32_t n = 0; n < t.node_count; ++n)
    if (t.internal[n] == ic::kQuestion && EndsInFullStop(t, rd, n) &&
        !PlainInversion(t, rd, n))
      cost += kQuestionWithoutMarkCost;
  return cost;
}

// A time noun phrase with an adjective of its own ("last week", "next
// year") read as the object of a verb that can do without one: "We met last
// week" is 지난주에 만났다, not 지난주를.  A verb that needs its object still
// takes it, since leaving the object out costs it more ("wasted a whole
// week").  Behind a determiner the phrase is left alone: "the last week"
// is a stretch of time spent, and "this" and "every" read as pronouns too,
// so that the cost would hand the object to them ("won this year").
// A day named from now ("meet tomorrow", "leave today") is the time even
// without an adjective: its own row of the nouns (0x880, in any variant)
// says so.
constexpr int32_t kTimeObjectCost = 16;
constexpr uint8_t kObject = 22;
constexpr uint8_t kAdjectiveNode = 30;
constexpr int kDayFromNowCategory = 0x880;

// The category number of the reading of node |n|'s first word; -1 none.
int FirstWordCategory(const BuiltTree& t, const TreeReadings& rd, int32_t n) {
  int16_t w = FirstWord(t, n);
  if (w < 0 || t.words[w].reading >= rd.count) return -1;
  return ReadingCategory(rd.readings[t.words[w].reading]);
}

bool IsDayFromNow(const BuiltTree& t, const TreeReadings& rd, int32_t n) {
  int category = FirstWordCategory(t, rd, n);
  return category >= 0 && (category & ~7) == kDayFromNowCategory;
}

// "every" and "each" before a time noun make the time of what is done, and
// nothing done to it: "He runs each morning" (매일 아침 달린다), "The server
// restarts every hour" (매 시간 다시 시작한다).  Their category (0x359) stands
// for no noun, so the cost cannot hand the object to them.
constexpr int kEveryCategory = 0x359;

bool IsEvery(const BuiltTree& t, const TreeReadings& rd, int32_t n) {
  return FirstWordCategory(t, rd, n) == kEveryCategory;
}

int32_t TimeObjectCost(const BuiltTree& t, const TreeReadings& rd) {
  int16_t time = static_cast<int16_t>(SymbolToCode("TIME"));
  if (time == 0) return 0;
  int32_t cost = 0;
  for (int32_t n = 0; n < t.node_count; ++n) {
    if (t.internal[n] != kObject) continue;
    bool modified = false;
    bool determined = false;
    for (uint16_t c = t.nodes[n].child; c != kSerializedNone; c = t.nodes[c].next) {
      modified = modified || t.internal[c] == kAdjectiveNode;
      if (t.internal[c] == kDeterminer && IsEvery(t, rd, c)) {
        modified = true;
        continue;
      }
      determined = determined || t.internal[c] == kDeterminer;
    }
    if (!modified && !determined && t.nodes[n].child == kSerializedNone)
      modified = IsDayFromNow(t, rd, n);
    if (modified && !determined && NamesTime(t, rd, n, time)) cost += kTimeObjectCost;
  }
  return cost;
}

// "have been V-ing" is the perfect of the progressive (기다려 왔다), not
// "been" as a copula whose complement is a gerund or a noun in -ing
// (기다리기이었다, 가르침이었다): a complement of "been" whose first word
// reads as a present participle costs more than the copula's complement
// slot gains.
constexpr int32_t kPerfectGerundCost = 8;
constexpr int kIntransitiveParticiple = 0x2d8;
constexpr int kFirstPresentParticiple = 0x2c0;
constexpr int kLastPresentParticiple = 0x2d0;

bool ReadsAsPresentParticiple(const TreeReadings& rd, const Reading& word) {
  return (TokenReadings(rd, word) & kTokenPresentParticiple) != 0;
}

int32_t PerfectGerundCost(const BuiltTree& t, const TreeReadings& rd) {
  int32_t cost = 0;
  for (int32_t n = 0; n < t.node_count; ++n) {
    if (t.internal[n] != kNounComplement) continue;
    uint16_t verb = t.nodes[n].parent;
    if (verb == kSerializedNone) continue;
    uint16_t w = t.nodes[verb].word;
    if (w == kSerializedEmptyWord || w >= t.word_count || t.words[w].reading >= rd.count)
      continue;
    int category = ReadingCategory(rd.readings[t.words[w].reading]);
    if ((category & ~7) != kIntransitiveParticiple) continue;
    // A gerund hangs in a node of its own under the complement's.
    int16_t first = FirstWord(t, n);
    if (first < 0 && t.nodes[n].child != kSerializedNone)
      first = FirstWord(t, t.nodes[n].child);
    if (first < 0 || t.words[first].reading >= rd.count) continue;
    if (ReadsAsPresentParticiple(rd, rd.readings[t.words[first].reading]))
      cost += kPerfectGerundCost;
  }
  return cost;
}

// A relative clause with a subject of its own ("the file you opened", "the
// rights that the license grants") stands for its noun through a place that
// its clause leaves open: an object, a second object or a prepositional
// complement of one of its verbs with no filler.  A clause that leaves none
// ("members [can] be still", with "can" read as a noun and "be" as a finite
// verb; "the rights that [this] licenses grants") is no relative clause of
// that noun, and the open object that the reading with the gap pays for made
// it look the cheaper: such a clause costs what an object left open costs.
// Complete clauses stand after "whose" and after a preposition with its
// relative word ("the user whose file is open", "the folder in which the
// file lies"), and after a noun of time ("the day we met"); after a noun of
// reason or manner ("the reason it failed", "the way it works") they stand
// too, and the cost leaves them the better reading where nothing else is.
constexpr int32_t kGaplessRelativeCost = 8;
constexpr int kWhoseCategory = 0x342;
constexpr int kFirstPrepositionCategory = 0x320;
constexpr int kLastPrepositionCategory = 0x322;

// Whether node |n| lies in the clause of relative node |clause|, nested
// relative clauses left out.
bool InClause(const BuiltTree& t, uint16_t n, int32_t clause) {
  for (int depth = 0; n != kSerializedNone && depth < kSerializedMaxNodes; ++depth) {
    if (n == clause) return true;
    if (t.internal[n] == ic::kRelative) return false;
    n = t.nodes[n].parent;
  }
  return false;
}

bool LeavesPlaceOpen(const BuiltTree& t, int16_t w) {
  if (t.words[w].first_slot < 0) return false;
  for (int32_t k = t.words[w].first_slot; k < t.slot_count; ++k) {
    const SerializedSlot& slot = t.slots[k];
    bool object = slot.letter == 'O' || slot.letter == 'Q' || slot.letter == 'P';
    if (object && slot.node == static_cast<int16_t>(kSerializedNone)) return true;
    if (!(slot.flags & kSlotMore)) break;
  }
  return false;
}

// Whether a silent word between the noun and its clause (the words that
// introduce a relative clause leave the tree) is "whose" or a preposition.
bool IntroducedByWhoseOrPreposition(const BuiltTree& t, const TreeReadings& rd,
                                    int16_t noun_start, int16_t clause_start) {
  for (int16_t w = 0; w < t.word_count; ++w) {
    if (t.word_node[w] != kSerializedNone || t.words[w].reading >= rd.count) continue;
    const Reading& r = rd.readings[t.words[w].reading];
    if (r.start < noun_start || r.start >= clause_start) continue;
    int category = ReadingCategory(r);
    if (category == kWhoseCategory ||
        (category >= kFirstPrepositionCategory && category <= kLastPrepositionCategory))
      return true;
  }
  return false;
}

int32_t GaplessRelativeCost(const BuiltTree& t, const TreeReadings& rd) {
  int16_t time = static_cast<int16_t>(SymbolToCode("TIME"));
  int32_t cost = 0;
  for (int32_t n = 0; n < t.node_count; ++n) {
    if (t.internal[n] != ic::kRelative) continue;
    int32_t verb = ChildOf(t, n, {ic::kVerb});
    if (verb < 0 || ChildOf(t, verb, {ic::kSubject}) < 0) continue;
    bool gap = false;
    int16_t clause_start = 0x7FFF;
    for (int16_t w = 0; w < t.word_count && !gap; ++w) {
      uint16_t node = t.word_node[w];
      if (node == kSerializedNone || !InClause(t, node, n)) continue;
      gap = LeavesPlaceOpen(t, w);
      if (t.words[w].reading < rd.count)
        clause_start = std::min(clause_start, rd.readings[t.words[w].reading].start);
    }
    if (gap) continue;
    uint16_t noun = t.nodes[n].parent;
    if (noun == kSerializedNone) continue;
    int16_t noun_word = FirstWord(t, noun);
    int16_t noun_start = noun_word >= 0 && t.words[noun_word].reading < rd.count
                             ? rd.readings[t.words[noun_word].reading].start
                             : 0;
    if (IntroducedByWhoseOrPreposition(t, rd, noun_start, clause_start)) continue;
    if (time != 0 && NamesTime(t, rd, noun, time)) continue;
    cost += kGaplessRelativeCost;
  }
  return cost;
}

// A word that reads as a modal or as "do" reads as a noun too ("can":
// 깡통, "will": 의지, "might": 힘).  Without a determiner, a numeral or a
// possessive before it such a noun loses against the modal ("Other members
// can still be recovered", "The file is open can be saved" are no tins);
// "the can", "his will" and "with all its might" stay nouns.
constexpr int32_t kModalNounCost = 10;
constexpr int kAuxiliaryCategory = 0x310;
constexpr int kAuxiliaryPastCategory = 0x315;
constexpr int kFirstNounCategory = 0x800;
constexpr int kLastNounCategory = 0x8FF;

bool ReadsAsModal(const TreeReadings& rd, const Reading& word) {
  return (TokenReadings(rd, word) & kTokenModal) != 0;
}

int32_t ModalNounCost(const BuiltTree& t, const TreeReadings& rd) {
  int32_t cost = 0;
  for (int16_t w = 0; w < t.word_count; ++w) {
    uint16_t node = t.word_node[w];
    if (node == kSerializedNone || t.words[w].reading >= rd.count) continue;
    const Reading& word = rd.readings[t.words[w].reading];
    int category = ReadingCategory(word);
    if (category < kFirstNounCategory || category > kLastNounCategory) continue;
    if (t.nodes[node].word != static_cast<uint16_t>(w)) continue;  // not the head
    if (!HasChildIn(t, node, {kDeterminer, kNumeral}) && ReadsAsModal(rd, word))
      cost += kModalNounCost;
  }
  return cost;
}

// A finite verb agrees with its subject: a singular noun takes the third
// person's form ("the user saves", "the file is") and a plural noun the
// plain one ("the users save", "the files are").  A reading where they
// disagree makes its words into something else: in "A user whose file is
// open can save it" it takes "can" for a noun (an open tin) so that "save"
// has "user" for its subject.  Such a reading costs this much more.
// Pronouns ("I save", "you are"), subjects that are lists ("the file and
// the folder are") and nouns that read in either number ("people") are not
// tested.
constexpr int32_t kDisagreementCost = 16;
constexpr int kFirstFiniteCategory = 0x170;  // vi1 ... vtx, and "be" as a verb
constexpr int kLastFiniteCategory = 0x2a7;
constexpr int kLastCommonNounCategory = 0x84F;
constexpr int kSingularVariant = 1;  // s: a singular noun, the third person's form
constexpr int kPluralVariant = 2;    // p: a plural noun, the plain present

// Whether the token of noun reading |word| reads as a noun of the number
// |number| too: "people" and "terms" are in both rows, so that the one that
// agrees is taken and the other is no fault.
bool NounReadsInNumber(const TreeReadings& rd, const Reading& word, int number) {
  if (number == kSingularVariant)
    return (TokenReadings(rd, word) & kTokenSingularNoun) != 0;
  if (number == kPluralVariant) return (TokenReadings(rd, word) & kTokenPluralNoun) != 0;
  for (int32_t i = 0; i < rd.count; ++i) {
    const Reading& r = rd.readings[i];
    int category = ReadingCategory(r);
    if (r.start == word.start && r.length == word.length &&
        category >= kFirstNounCategory && category <= kLastCommonNounCategory &&
        (category & 7) == number)
      return true;
  }
  return false;
}

int32_t DisagreementCost(const BuiltTree& t, const TreeReadings& rd) {
  int32_t cost = 0;
  for (int32_t v = 0; v < t.node_count; ++v) {
    if (t.internal[v] != ic::kVerb || t.nodes[v].word_count == 0) continue;
    uint16_t vw = t.nodes[v].word;
    if (vw >= t.word_count || t.words[vw].reading >= rd.count) continue;
    int verb = ReadingCategory(rd.readings[t.words[vw].reading]);
    if (verb < kFirstFiniteCategory || verb > kLastFiniteCategory) continue;
    int verb_form = verb & 7;
    if (verb_form != kSingularVariant && verb_form != kPluralVariant) continue;
    int32_t subject = ChildOf(t, v, {ic::kSubject});
    int16_t sw = FirstWord(t, subject);
    if (sw < 0 || t.words[sw].reading >= rd.count) continue;
    int noun = ReadingCategory(rd.readings[t.words[sw].reading]);
    if (noun < kFirstNounCategory || noun > kLastCommonNounCategory) continue;
    int number = noun & 7;
    bool disagree = (number == kSingularVariant && verb_form == kPluralVariant) ||
                    (number == kPluralVariant && verb_form == kSingularVariant);
    if (disagree && !NounReadsInNumber(rd, rd.readings[t.words[sw].reading], verb_form))
      cost += kDisagreementCost;
  }
  return cost;
}

// A capital "A" is the article before its noun ("A user can ...") and a
// letter where no noun follows it ("Press A to continue", "grade A",
// "partition A").  Read as a letter that modifies the noun after it ("A
// user" as the user called A), it costs more than the article.
constexpr int32_t kLetterBeforeNounCost = 16;
constexpr uint8_t kNounModifier = 25;
constexpr int kFirstArticleCategory = 0x351;
constexpr int kLastArticleCategory = 0x353;

bool ReadsAsArticle(const TreeReadings& rd, const Reading& word) {
  return (TokenReadings(rd, word) & kTokenArticle) != 0;
}

uint8_t ScanTokenReadings(const TreeReadings& rd, const Reading& word) {
  uint8_t bits = kTokenKnown;
  for (int32_t i = 0; i < rd.count; ++i) {
    const Reading& r = rd.readings[i];
    if (r.start != word.start || r.length != word.length) continue;
    int category = ReadingCategory(r);
    if (category == kBeCategory || category == kBePastCategory) bits |= kTokenBe;
    if (IsAdjectivePos(r.posCode)) bits |= kTokenAdjective;
    if ((category & ~7) >= kFirstPresentParticiple &&
        (category & ~7) <= kLastPresentParticiple)
      bits |= kTokenPresentParticiple;
    if (category == kAuxiliaryCategory || category == kAuxiliaryPastCategory)
      bits |= kTokenModal;
    if (category >= kFirstArticleCategory && category <= kLastArticleCategory)
      bits |= kTokenArticle;
    if (category >= kFirstNounCategory && category <= kLastCommonNounCategory) {
      if ((category & 7) == kSingularVariant) bits |= kTokenSingularNoun;
      if ((category & 7) == kPluralVariant) bits |= kTokenPluralNoun;
    }
  }
  return bits;
}

// The sentence's token bits by reading (0: not found yet), emptied with the
// memo of entry choices.
constexpr int32_t kTokenReadingsKept = 2048;
uint8_t g_token_readings[kTokenReadingsKept];

uint8_t TokenReadings(const TreeReadings& rd, const Reading& word) {
  auto at = reinterpret_cast<uintptr_t>(&word);
  auto first = reinterpret_cast<uintptr_t>(rd.readings);
  if (at < first) return ScanTokenReadings(rd, word);
  uintptr_t i = (at - first) / sizeof(Reading);
  if (i >= static_cast<uintptr_t>(rd.count) || i >= kTokenReadingsKept)
    return ScanTokenReadings(rd, word);
  if (g_token_readings[i] == 0) g_token_readings[i] = ScanTokenReadings(rd, word);
  return g_token_readings[i];
}

int32_t LetterBeforeNounCost(const BuiltTree& t, const TreeReadings& rd) {
  int32_t cost = 0;
  for (int32_t n = 0; n < t.node_count; ++n) {
    if (t.internal[n] != kNounModifier) continue;
    // After a determiner ("the A key") the article cannot stand.
    uint16_t noun = t.nodes[n].parent;
    if (noun != kSerializedNone && HasChildIn(t, noun, {kDeterminer})) continue;
    int16_t w = FirstWord(t, n);
    if (w < 0 || t.words[w].reading >= rd.count) continue;
    const Reading& word = rd.readings[t.words[w].reading];
    int category = ReadingCategory(word);
    if (category >= kFirstNounCategory && category <= kLastNounCategory &&
        ReadsAsArticle(rd, word))
      cost += kLetterBeforeNounCost;
  }
  return cost;
}

// Senses of computing.  A sense whose features name COMPUTING is the
// computing sense of its word (branch: 브랜치, beside 가지); a word whose
// every sense is marked so (filesystem, stdin) is a word of computing only,
// and a sentence with such a word is a technical one; so is a sentence with
// a word whose sense of computing comes first and is chosen (file: 파일,
// before 서류철), one with a compound of two nouns that both have a sense
// of computing (partition table: 파티션 테이블), and one that holds a token
// of code.  In a technical sentence each word takes the computing sense
// among the senses that share its chosen frame (or, for a sense without
// frames, among the others without them: a noun's senses differ by their
// features); elsewhere the sense that fits best, the first of equals.
// Senses of licensing (LICENSING: work, 저작물 beside 일) are taken the same
// way in a sentence of a licence's terms (license, licensee, copyright),
// which no token of code makes.
bool MarkedSense(const DictRecordSections& s, const DictReading& e, int16_t mark) {
  for (int k = 0; k < e.code_count; ++k)
    if (s.codes[e.first_code + k] == mark) return true;
  return false;
}

bool ComputingOnly(const WordCandidates& c, int16_t mark) {
  const DictRecordSections& s = c.sections;
  int count = s.record->readingCount;
  for (int r = 0; r < count; ++r)
    if (!MarkedSense(s, s.readings[r], mark)) return false;
  return count > 0;
}

// Whether senses |a| and |b| have the same slots: the same letters, fillers,
// particles and codes.  The senses' own features (a sense of computing) do
// not count, though the dictionary keeps such senses' frames apart.
bool SameSlots(const DictRecordSections& s, const DictReading& a, const DictReading& b) {
  if (a.item_count != b.item_count) return false;
  for (int i = 0; i < a.item_count; ++i) {
    const DictFeatureItem& x = s.features[a.first_item + i];
    const DictFeatureItem& y = s.features[b.first_item + i];
    if (x.label != y.label || x.category != y.category || x.form != y.form ||
        x.a_marks != y.a_marks || x.b_marks != y.b_marks)
      return false;
    if ((x.text < 0) != (y.text < 0) ||
        (x.text >= 0 && std::strcmp(s.texts + x.text, s.texts + y.text) != 0))
      return false;
    for (int k = 0; k < DictItemCodeCount(x); ++k) {
      // A code is a symbol, or a quoted word by its negated text offset.
      int16_t cx = s.codes[x.first_code + k];
      int16_t cy = s.codes[y.first_code + k];
      bool same =
          cx < 0 && cy < 0 ? std::strcmp(s.texts - cx, s.texts - cy) == 0 : cx == cy;
      if (!same) return false;
    }
  }
  return true;
}

// A token that passes through as code ("debian/rules", "ffi_prep_cif",
// "deflate()", "-lz"): the look-up made its reading from the token itself, as
// a name.  A sentence that holds one speaks of software.
bool IsCodeLiteral(const Reading& r) {
  return r.sourceKind == kSourceSynthesized && (r.flags & kTokenProperName) != 0;
}

// A program's name that the dictionary knows (category nams) written as a
// command is typed, in small letters and digits only: gzip, tar, dpkg.
// Names of places and languages share the category but have capitals.
bool IsCommandName(const Reading& r, const DictRecordSections& s) {
  char name[kPosNameSize] = {};
  PosCodeName(ReadingCategory(r), name);
  const char* headword = DictRecordText(s, 0);
  if (std::strcmp(name, "nams") != 0 || headword == nullptr || std::strlen(headword) < 2)
    return false;
  for (const char* p = headword; *p != '\0'; ++p) {
    if (!((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9'))) return false;
  }
  return true;
}

// The internal category of a noun modifier node ('N' of the grammar's
// outputs): the first noun of a compound (the "partition" of partition table).
constexpr uint8_t kNounModifierCategory = 25;

// The dictionary candidates of the reading chosen for word |w|, into |*c|
// (|scratch| may hold them); null when the word has no reading or no
// candidate.
Status ChosenCandidates(const BuiltTree& t, const TreeReadings& rd, int32_t w,
                        WordCandidates* scratch, const WordCandidates** c) {
  *c = nullptr;
  if (w < 0 || w >= t.word_count) return status::kOk;
  const SerializedWord& word = t.words[w];
  if (word.reading == kSerializedEmptyWord || word.reading >= rd.count)
    return status::kOk;
  const WordCandidates* cached = nullptr;
  Status st = CachedWordCandidates(rd.readings, word.reading, scratch, &cached);
  if (st < 0) return st;
  if (cached->count > 0) *c = cached;
  return status::kOk;
}

// Whether word |w| has any sense marked |mark|; |*has| is the answer.
Status WordHasMarkedSense(const BuiltTree& t, const TreeReadings& rd, int32_t w,
                          int16_t mark, bool* has) {
  *has = false;
  WordCandidates scratch;
  const WordCandidates* c = nullptr;
  Status st = ChosenCandidates(t, rd, w, &scratch, &c);
  if (st < 0 || c == nullptr) return st;
  const DictRecordSections& s = c->sections;
  for (int r = 0; r < s.record->readingCount && !*has; ++r)
    *has = MarkedSense(s, s.readings[r], mark);
  return status::kOk;
}

// A compound of two nouns that both have a sense of the field names a thing
// of that field: partition table (파티션 테이블, not 분할 탁자), record key;
// so does an adjective with a sense of the field before such a noun: the
// active layer (활성 레이어, not 활발한 층).  Word |w| is the compound's
// first word when its node is a noun modifier or an adjective; the head is
// the first word of the node it hangs under.
Status FieldCompound(const BuiltTree& t, const TreeReadings& rd, int32_t w, int16_t mark,
                     bool* compound) {
  *compound = false;
  uint16_t node = t.word_node[w];
  if (node == kSerializedNone || node >= t.node_count) return status::kOk;
  uint8_t category = t.internal[node];
  if (category != kNounModifierCategory && category != ic::kAdjectival &&
      category != ic::kAdjective)
    return status::kOk;
  uint16_t parent = t.nodes[node].parent;
  if (parent == kSerializedNone || parent >= t.node_count) return status::kOk;
  bool modifier_has = false;
  Status st = WordHasMarkedSense(t, rd, w, mark, &modifier_has);
  if (st < 0 || !modifier_has) return st;
  return WordHasMarkedSense(t, rd, t.nodes[parent].word, mark, compound);
}

// Senses of program code.  A sense marked CODE as well as COMPUTING is the
// sense a word has in the code of a program (function: 함수, method: 메서드),
// which a technical sentence takes only when it speaks of code: when it
// holds a token of code or a name of code (memcpy), or a word whose chosen
// sense is one of code (a function returns a value: 반환하다; a script calls
// it: 호출하다).  A menu's functions and the methods of a manual stay 기능
// and 방법.
Status SpeaksOfCode(const BuiltTree& t, const TreeReadings& rd, int16_t code_mark,
                    bool* code) {
  *code = false;
  for (int32_t w = 0; w < t.word_count && !*code; ++w) {
    const SerializedWord& word = t.words[w];
    if (word.reading == kSerializedEmptyWord || word.reading >= rd.count) continue;
    *code = IsCodeLiteral(rd.readings[word.reading]);
    if (*code) continue;
    WordCandidates scratch;
    const WordCandidates* c = nullptr;
    Status st = ChosenCandidates(t, rd, w, &scratch, &c);
    if (st < 0) return st;
    if (c == nullptr) continue;
    const DictRecordSections& s = c->sections;
    *code = IsCommandName(rd.readings[word.reading], s) ||
            (code_mark > 0 && word.entry < s.record->readingCount &&
             MarkedSense(s, s.readings[word.entry], code_mark));
  }
  return status::kOk;
}

Status PreferFieldSenses(BuiltTree* t, const TreeReadings& rd, const char* field,
                         bool code_makes_it) {
  auto mark = static_cast<int16_t>(SymbolToCode(field));
  if (mark <= 0) return status::kOk;
  // Only a word with a sense of the field makes the sentence one of it.
  if (!SentenceHasMarkedSense(rd.readings, rd.count, mark)) return status::kOk;
  auto code_mark = static_cast<int16_t>(code_makes_it ? SymbolToCode("CODE") : 0);
  bool code = false;
  if (code_makes_it) {
    Status st = SpeaksOfCode(*t, rd, code_mark, &code);
    if (st < 0) return st;
  }
  // A token or a name of code makes it technical: SpeaksOfCode has looked.
  bool technical = code;
  for (int32_t w = 0; w < t->word_count && !technical; ++w) {
    const SerializedWord& word = t->words[w];
    WordCandidates scratch;
    const WordCandidates* c = nullptr;
    Status st = ChosenCandidates(*t, rd, w, &scratch, &c);
    if (st < 0) return st;
    if (c == nullptr) continue;
    const DictRecordSections& s = c->sections;
    bool chosen_marked = word.entry < s.record->readingCount &&
                         MarkedSense(s, s.readings[word.entry], mark);
    technical = ComputingOnly(*c, mark) || chosen_marked;
    if (!technical) {
      st = FieldCompound(*t, rd, w, mark, &technical);
      if (st < 0) return st;
    }
  }
  if (!technical) return status::kOk;
  for (int32_t w = 0; w < t->word_count; ++w) {
    SerializedWord& word = t->words[w];
    WordCandidates scratch;
    const WordCandidates* c = nullptr;
    Status st = ChosenCandidates(*t, rd, w, &scratch, &c);
    if (st < 0) return st;
    if (c == nullptr) continue;
    const DictRecordSections& s = c->sections;
    if (word.entry >= s.record->readingCount) continue;
    const DictReading& chosen = s.readings[word.entry];
    if (MarkedSense(s, chosen, mark)) continue;
    for (int r = 0; r < s.record->readingCount; ++r) {
      const DictReading& sense = s.readings[r];
      bool same_frame =
          sense.frame_rep == chosen.frame_rep || SameSlots(s, sense, chosen);
      if (sense.group != chosen.group || !same_frame || !MarkedSense(s, sense, mark))
        continue;
      if (!code && code_mark > 0 && MarkedSense(s, sense, code_mark)) continue;
      word.features =
          (word.features & ~EntryFeatureBits(chosen)) | EntryFeatureBits(sense);
      word.entry = static_cast<uint16_t>(r);
      break;
    }
  }
  return status::kOk;
}

}  // namespace

Status ChooseEntries(BuiltTree* tree, const TreeReadings& readings, int32_t* score,
                     FitLimit* limit) {
  *score = 0;
  if (tree->node_count == 0) return status::kOk;
  Status st = Walk(tree, readings, &g_buckets, score, limit);
  if (st != status::kOk) return st;
  *score += AdverbialNounCost(*tree, readings);
  *score += BareNounComplementCost(*tree, readings);
  *score += BeMannerAdverbCost(*tree, readings);
  *score += QuestionWithoutMarkCost(*tree, readings);
  *score += TimeObjectCost(*tree, readings);
  *score += PerfectGerundCost(*tree, readings);
  *score += GaplessRelativeCost(*tree, readings);
  *score += ModalNounCost(*tree, readings);
  *score += DisagreementCost(*tree, readings);
  *score += LetterBeforeNounCost(*tree, readings);
  return status::kOk;
}

namespace {

// The least that one item of a candidate's frame can cost (MatchItem and the
// adjustments of ChooseWordEntry), never above 0: the most its filler can
// save (a passive subject's place, a met feature test, a coded filler or a
// bucket without bonus, the strongest semantic match, a matched positive
// feature list).
int32_t LowestItemCost(const DictFeatureItem& item) {
  int g = item.a_marks & kItemCountMask;
  int n = item.b_marks & kItemCountMask;
  int32_t cost = -1;  // a filler taken before any other of its bucket
  if ((item.a_marks & 0xF0) != 0 || (item.b_marks & 0xF0) != 0) cost -= 5;
  cost += g != 0 ? -6 : -1;
  if (n != 0) {
    cost += kWordMatchStrength;
    if ((item.form & 0x30) == 0x10) cost -= 4;
  }
  return std::min(cost, 0);
}

}  // namespace

Status LowestEntryFit(const TreeReadings& readings, int32_t reading, int32_t* fit) {
  *fit = 0;
  if (reading < 0 || reading >= readings.count) return status::kOk;
  WordCandidates scratch;
  const WordCandidates* cached = nullptr;
  Status st = CachedWordCandidates(readings.readings, reading, &scratch, &cached);
  if (st < 0) return st;
  const WordCandidates& cands = *cached;
  const DictRecordSections& s = cands.sections;
  int32_t lowest = kNoChoiceScore;
  for (int i = 0; i < cands.count; ++i) {
    const DictReading& entry = s.readings[cands.entries[i]];
    int32_t sc = 2;
    if (entry.category[3] == 'l') sc -= 2;
    if (EntryFeatureBits(entry) & 0x40000) sc -= 5;
    if (static_cast<uint32_t>(entry.attr2) & 0xFF000000u) sc -= 5;
    for (int k = 0; k < entry.item_count; ++k)
      sc += LowestItemCost(s.features[entry.first_item + k]);
    lowest = std::min(lowest, sc);
  }
  *fit = std::min(lowest, 0);
  return status::kOk;
}

void ResetEntryChoiceMemo() {
  std::fill(g_token_readings, g_token_readings + kTokenReadingsKept, uint8_t{0});
  g_entry_memo_count = 0;
  g_entry_keys_used = 0;
  g_entry_slots_used = 0;
  g_entry_counts = {};
  if (++g_entry_stamp == 0) {
    std::fill(g_entry_table_stamp, g_entry_table_stamp + kEntryMemoTable, 0u);
    for (ReadingChoice& r : g_reading_choice) r.stamp = 0;
    g_entry_stamp = 1;
  }
}

void SetEntryChoiceMemo(bool on) { g_entry_memo_on = on; }

EntryMemoCounts LastEntryMemoCounts() { return g_entry_counts; }

Status TakeComputingSenses(BuiltTree* tree, const TreeReadings& readings) {
  if (tree->node_count == 0) return status::kOk;
  Status st = PreferFieldSenses(tree, readings, "COMPUTING", true);
  if (st < 0) return st;
  return PreferFieldSenses(tree, readings, "LICENSING", false);
}

void NodeRole(const BuiltTree& tree, int32_t node, char* role, char* role_class) {
  RoleRecord r;
  if (ComputeRole(tree, node, &r)) {
    *role = r.role;
    *role_class = r.role_class;
  } else {
    *role = '\0';
    *role_class = '\0';
  }
}
