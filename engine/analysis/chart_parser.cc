#include "engine/analysis/chart_parser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/analysis/parse_forest.h"
#include "engine/control/engine_control.h"
#include "engine/control/stop_poll.h"
#include "engine/grammar/grammar_rules.h"
#include "lexicon/base/char_class.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"

namespace {

using namespace grammar_format;

// Inner statuses of the chart; ParseChart maps them to the engine's codes.
constexpr Status kInnerOutOfOrder = -2;
constexpr Status kInnerEdgesFull = -3;
constexpr Status kInnerAlternativesFull = -4;
constexpr Status kInnerChildrenFull = -5;
constexpr Status kInnerStackFull = -6;
constexpr Status kInnerTooManyChildren = -7;
constexpr Status kInnerTooDeep = -8;
constexpr Status kInnerNoRoot = -9;
constexpr Status kInnerForestFull = -10;
constexpr Status kInnerTooManyReadings = -11;
constexpr Status kInnerTooManyGroups = -12;
constexpr Status kNoSpanningAnalysis = 1;

// Scores are 16-bit in the tables; a match above this is dropped, so sums
// of a few bounded scores never wrap.
constexpr int32_t kMaxMatchScore = 9999;
constexpr int32_t kFragmentPenalty = 50;
// Room kept back from the normal parse so that the fragments edge always fits.
constexpr int32_t kFragmentReserveChildren = kChartMaxGroups + 1;

constexpr uint16_t kReadingNode = 0x8000;
constexpr uint16_t kNoAlternative = 0xFFFF;
constexpr uint16_t kEmptyChild = 0xFFFF;

// Category flags (grammar table 1).
constexpr uint8_t kCatEndsSentence = 0x01;
constexpr uint8_t kCatMayBeEmpty = 0x02;
constexpr uint8_t kCatFallback = 0x04;
constexpr uint8_t kCatCollectsCodes = 0x08;
// Phrase flags (grammar table 2).
constexpr uint8_t kPhraseTop = 0x80;
// Rule flags (R3 byte 8).
constexpr uint8_t kRuleNeedsPunctuation = 0x10;
constexpr uint8_t kRuleExtended = 0x20;
constexpr uint8_t kRuleSwitchOn = 0x40;
constexpr uint8_t kRuleSwitchOff = 0x80;
// Reading flags that stretch a reading over a possessive.
constexpr uint16_t kReadingPossessive = 0x0600;

constexpr int kMaxStack = 255;
constexpr int kMaxMatchChildren = 254;
constexpr int kCollectDepth = 256;
constexpr int kMaxCodesPerReading = 255;
constexpr int32_t kMaxFeatureCodes = 0x10000;
constexpr int32_t kMaxFeatureText = 0x7FFF;  // text codes are negative i16

struct ChartGroup {
  int16_t first_reading;
  int16_t reading_count;
  int16_t first_edge;
  int16_t edge_count;
  uint8_t end_flags;
  uint8_t word_flags;
  int16_t position;
  int16_t length;
};

struct ChartReading {
  int16_t category;  // row of grammar table 1; 0 unknown
  uint8_t agreement;
  uint8_t category_flags;
  int16_t feature_count;
  int32_t feature_start;
  int16_t next;  // group behind the reading; -1 none
  int16_t rule_count;
  int16_t first_rule;
  int16_t cost;
};

struct ChartEdge {
  uint8_t category;  // phrase row; 0 for the fragments edge
  uint8_t agreement;
  int16_t end;  // group behind the phrase
  uint16_t first_alternative;
  int16_t flags;
};
static_assert(sizeof(ChartEdge) == 8);
constexpr int16_t kEdgeHasEmptyable = 0x01;
constexpr int16_t kEdgeEndsAtMark = 0x02;

struct ChartAlternative {
  uint16_t next;  // next alternative of the edge; kNoAlternative ends
  uint16_t first_child;
  uint16_t rule;
  uint16_t score;
};
static_assert(sizeof(ChartAlternative) == 8);

struct ChartChild {
  uint16_t node;      // edge; reading | kReadingNode; kEmptyChild
  uint8_t element;    // element of the rule (closing jump for an empty child)
  uint8_t agreement;  // for an empty child: index of the first child behind the run
};
static_assert(sizeof(ChartChild) == 4);

static_assert(sizeof(ChartEdge) * kChartMaxEdges == 0x40000);
static_assert(sizeof(ChartAlternative) * kChartMaxAlternatives == 0x60000);
static_assert(sizeof(ChartChild) * kChartMaxChildren == 0x40000);

// One entry of the match stack.
// No byte-wide member: a store to one may alias anything, and the matching
// loops would reload the parser's fields after every push.
enum EntryKind : uint16_t { kEntryJump, kEntryRun, kEntryReading, kEntryEdge };
struct MatchEntry {
  uint16_t element;
  EntryKind kind;
  int16_t group;
  int16_t end;
  int32_t node;  // reading or edge index
  uint16_t agreement;
  bool taken;  // a run marker whose run is being matched
};
static_assert(sizeof(MatchEntry) == 16);

// Phrase categories are the u8 of an edge.
constexpr int kPhraseSlots = 256;
// Word categories whose readings the chart indexes per group; a grammar with
// more rows has the others found by a scan of the group.
constexpr int kIndexedCategories = 1024;
// Rules are u16 rows.
constexpr int kMaxRuleRows = 0x10000;
// The bits of a group's categories (Parser::categories_present): the word
// categories of its readings, then the phrase categories of its edges.
constexpr int kPresentBits = kIndexedCategories + kPhraseSlots;
// What a rule needs right behind its first constituent (Parser::next_needs):
// categories as bits of categories_present; a rule with more than
// kMaxNextNeeds of them, or that may end there, or whose element there is a
// category that the index does not hold, is marked kNextAnything.
constexpr int kMaxNextNeeds = 4;
constexpr int8_t kNextAnything = -1;
struct NextNeeds {
  int8_t count;
  uint16_t bits[kMaxNextNeeds];
};
// The same needs as one test for the sift: the bits of the needs in word
// |word| of categories_present when they all fall in one word (most rules
// need one category there); kSiftAnything for kNextAnything, kSiftSpread
// for needs spread over several words (next_needs is asked then).
constexpr int32_t kSiftAnything = -1;
constexpr int32_t kSiftSpread = -2;
struct SiftKey {
  uint64_t bits;
  int32_t word;
};
// The rules of a phrase category that pass the sift at a group, noted at
// the first edge of the category that ends there (Parser::sift_slots), and
// for each the matches of its elements behind the first, noted at its
// first search there (Parser::noted_matches).
constexpr int32_t kSiftPoolSize = 0x10000;
constexpr int32_t kNotedMatchesSize = 0x8000;
constexpr int32_t kNotedEntriesSize = 0x20000;
constexpr int32_t kNotSearched = -1;
constexpr int32_t kNotNoted = -2;  // searched, but the pools had no room
struct SiftSlot {
  uint32_t stamp;  // the parse that wrote it
  int32_t first;   // in sift_pool
  int32_t count;
};
struct NotedRule {
  uint16_t rule;
  int32_t first_match;  // in noted_matches; kNotSearched, kNotNoted
  int32_t match_count;
};
// One complete match: its stack, whose first entry each replay overwrites
// with its own first constituent, and the group where the match ends.
struct NotedMatch {
  int32_t first_entry;  // in noted_entries
  int16_t entry_count;
  int16_t end;
};
struct SpanSlot {
  uint32_t stamp;  // the group's turn that wrote it
  int16_t edge;    // the first of the chain through next_of_span
};

// The combination tables of the agreement codes 5 and 6.
constexpr uint8_t kCombineA[25] = {0, 1, 2, 3, 0, 1, 2, 2, 2, 0, 2, 2, 2,
                                   2, 0, 3, 2, 2, 3, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kCombineB[25] = {0, 1, 2, 3, 4, 1, 1, 0, 1, 0, 2, 0, 2,
                                   2, 4, 3, 1, 2, 3, 4, 4, 0, 4, 4, 4};
constexpr uint8_t kCombineC[25] = {0, 1, 2, 3, 4, 1, 1, 4, 1, 4, 2, 0, 2,
                                   2, 4, 3, 1, 2, 3, 4, 0, 0, 0, 0, 0};

struct Parser {
  ChartEdge* edges = nullptr;
  ChartAlternative* alternatives = nullptr;
  ChartChild* children = nullptr;
  int32_t edge_count = 0;
  int32_t alternative_count = 0;
  int32_t child_count = 0;

  ChartGroup groups[kChartMaxGroups];
  int32_t group_count = 0;
  ChartReading readings[kChartMaxReadings];
  int32_t reading_count = 0;
  const Reading* input = nullptr;
  const char* text = nullptr;
  size_t text_length = 0;

  int32_t agenda = 0;  // edges below it have been extended
  int16_t mode = 0;
  int top_category = -1;
  bool rule_switch = false;
  bool extended_rules = false;
  bool long_sentence = false;
  bool fragments = false;
  int16_t limit_groups = 30;
  int16_t limit_rule_cost = 20;
  int16_t limit_reading_cost = 56;

  // Rows found once per parse from the grammar.
  int db_phrase = -1;
  int x2_phrase = -1;
  int x4_phrase = -1;
  int av2_category = -1;
  int fallback_category = -1;

  // Feature codes of the readings and the text pool of text codes.
  int16_t* codes = nullptr;
  int32_t code_capacity = 0;
  int32_t code_count = 0;
  char* pool = nullptr;
  int32_t pool_capacity = 0;
  int32_t pool_used = 1;  // offset 0 is never a text

  MatchEntry stack[kMaxStack];
  uint32_t steps = 0;
  ChartChild match_children[kMaxMatchChildren + 1];

  // The edge index, so that neither a new match nor a rule element scans the
  // edges of a group.  A group's edges of one phrase category are chained in
  // creation order from their head; the group being filled also finds its
  // edge of a category and end through a table stamped with the group's
  // turn (so it never needs clearing), whose edges of different agreements
  // are chained.
  int16_t category_head[kChartMaxGroups][kPhraseSlots];
  int16_t category_tail[kPhraseSlots];
  int16_t next_of_category[kChartMaxEdges];
  SpanSlot span_slots[kPhraseSlots * (kChartMaxGroups + 1)];
  int16_t next_of_span[kChartMaxEdges];
  uint32_t span_stamp = 0;
  // The reading index: per group, which word categories its readings have
  // (rows below kIndexedCategories; behind them, set as its edges are made,
  // the phrase categories of its edges), and per reading the next reading
  // of its group with the same category, so that a rule element of a word
  // category finds its readings without a scan of the group.
  uint64_t categories_present[kChartMaxGroups][kPresentBits / 64];
  int16_t next_same_category[kChartMaxReadings];
  // Per rule (R3 row), whether the rule flags, the mode's rule class and the
  // long-sentence cost bound let it apply in this parse at all, found at
  // its first application in the parse (stamped with the parse's turn);
  // per phrase category, whether a phrase of it may start at the group
  // being filled, found at its first rule there.
  bool rule_applies[kMaxRuleRows];
  uint32_t rule_stamp[kMaxRuleRows];
  uint32_t parse_stamp = 0;
  bool phrase_may_start[kPhraseSlots];
  uint32_t phrase_stamp[kPhraseSlots];
  uint32_t start_stamp = 0;
  // Every edge's last alternative, where most new matches go.
  uint16_t last_alternative[kChartMaxEdges];
  // Per edge, the alternatives that begin with it (chained through
  // next_user), and every alternative's edge: an improved edge finds the
  // edges to pass its improvement on to without a scan of its group.
  uint16_t first_user[kChartMaxEdges];
  uint16_t next_user[kChartMaxAlternatives];
  int16_t alternative_edge[kChartMaxAlternatives];
  int16_t user_edges[kChartMaxAlternatives];
  // A match equal to an alternative of its edge (same rule, same children)
  // can only come from the ApplyRule that made that alternative: the first
  // child is the rule's first constituent, and each reading and each edge
  // tries each of its rules once.  Within one ApplyRule, two matches are
  // equal only when the rule has a marker (a taken run and a skipped one may
  // leave the same children); without one they differ where their searches
  // part.  So a match is looked for among the alternatives made since
  // |match_first_alternative|, and only for a rule with a marker: among
  // the chain, newest first, of the edge's alternatives made by such rules
  // (latest_match per edge, earlier_match per alternative).
  int32_t match_first_alternative = 0;
  bool match_may_repeat = false;
  uint16_t latest_match[kChartMaxEdges];
  uint16_t earlier_match[kChartMaxAlternatives];
  // Per rule, the categories of the elements that may match first where
  // the first constituent ends (the second element, or, through markers,
  // the elements that a run or a jump leads to), so that the rules of a
  // constituent are sifted without reading their elements; and whether the
  // rule has a marker (see match_may_repeat).  Derived from the rules of
  // load |next_generation|.
  NextNeeds next_needs[kMaxRuleRows];
  SiftKey sift_keys[kMaxRuleRows];
  // What the sift lets through depends on the rules and on the group where
  // the constituent ends, which is filled before any group that can reach
  // it; so the edges of one category that end at one group (four of them on
  // average, from different starts) share one sift, kept here per parse.
  SiftSlot sift_slots[kPhraseSlots * (kChartMaxGroups + 1)];
  NotedRule sift_pool[kSiftPoolSize];
  int32_t sift_used = 0;
  uint32_t sift_stamp = 0;
  // The search of a rule's elements behind its first constituent reads only
  // the groups from the constituent's end on, all of them filled: its
  // matches are the same for every first constituent of the category that
  // ends there.  They are noted at the first search and replayed for the
  // others (MakeEdge still scores each with its own first constituent).
  int32_t shared_searches = 0;
  NotedMatch noted_matches[kNotedMatchesSize];
  int32_t noted_match_count = 0;
  MatchEntry noted_entries[kNotedEntriesSize];
  int32_t noted_entry_count = 0;
  bool rule_has_marker[kMaxRuleRows];
  uint32_t next_generation = 0;
};

Parser g_parser;
bool g_used_fragments = false;
ChartCounts g_counts = {};
bool g_chart_sharing = true;
uint8_t* g_arrays[3] = {nullptr, nullptr, nullptr};
constexpr int32_t kArrayBytes[3] = {0x40000, 0x60000, 0x40000};

// The tables are objects of their own modules that stay where they are
// (loading fills them in place), so their addresses are taken once and the
// hot paths need no call to reach them.
const GrammarRuleTables* const g_rule_tables = &GrammarRules();
const GrammarCodeTables* const g_code_tables = &GrammarCodes();
const GrammarRuleTables& Rules() { return *g_rule_tables; }
const GrammarCodeTables& Codes() { return *g_code_tables; }

int PhraseRowNamed(const char* name) {
  const GrammarCodeTables& c = Codes();
  for (int i = 0; i < c.phrase_count; ++i)
    if (c.phrases[i].name[0] == name[0] && c.phrases[i].name[1] == name[1]) return i;
  return -1;
}

int CategoryRowNamed(const char* stem, int below) {
  const GrammarCodeTables& c = Codes();
  int found = -1;
  for (int i = 0; i < c.category_count && i < below; ++i)
    if (std::memcmp(c.categories[i].stem, stem, 3) == 0) found = i;
  return found;
}

// ---- Feature codes ---------------------------------------------------------

bool GrowCodes(Parser* p) {
  if (p->code_count < p->code_capacity) return true;
  int32_t capacity = p->code_capacity == 0 ? 1024 : p->code_capacity * 2;
  if (capacity > kMaxFeatureCodes) return false;
  auto* grown = static_cast<int16_t*>(std::realloc(p->codes, sizeof(int16_t) * capacity));
  if (grown == nullptr) return false;
  p->codes = grown;
  p->code_capacity = capacity;
  return true;
}

// A text code for |text|: the negated offset of its copy in the pool; 0 when
// the pool cannot take it.
int16_t PoolText(Parser* p, const char* text) {
  size_t n = std::strlen(text) + 1;
  for (int32_t at = 1; at < p->pool_used;) {
    if (std::strcmp(p->pool + at, text) == 0) return static_cast<int16_t>(-at);
    at += static_cast<int32_t>(std::strlen(p->pool + at)) + 1;
  }
  if (p->pool_used + static_cast<int32_t>(n) > p->pool_capacity) {
    int32_t capacity = p->pool_capacity == 0 ? 1024 : p->pool_capacity;
    while (capacity < p->pool_used + static_cast<int32_t>(n)) capacity *= 2;
    if (capacity > kMaxFeatureText + 1) return 0;
    auto* grown = static_cast<char*>(std::realloc(p->pool, capacity));
    if (grown == nullptr) return 0;
    p->pool = grown;
    p->pool_capacity = capacity;
  }
  int32_t at = p->pool_used;
  std::memcpy(p->pool + at, text, n);
  p->pool_used += static_cast<int32_t>(n);
  return static_cast<int16_t>(-at);
}

bool SameCode(const Parser& p, int16_t a, int16_t b) {
  if (a >= 0 || b >= 0) return a == b;
  return std::strcmp(p.pool - a, p.pool - b) == 0;
}

// Adds one code to reading |r|'s list unless it is there; status::kNoMemory
// when the list cannot grow.
Status AddCode(Parser* p, ChartReading* r, int16_t code) {
  for (int i = 0; i < r->feature_count; ++i)
    if (SameCode(*p, p->codes[r->feature_start + i], code)) return status::kOk;
  if (r->feature_count >= kMaxCodesPerReading) return status::kOk;
  if (!GrowCodes(p)) return status::kNoMemory;
  p->codes[p->code_count++] = code;
  ++r->feature_count;
  return status::kOk;
}

// A record code as a chart code: numbers stand, texts go into the pool.
Status AddRecordCode(Parser* p, ChartReading* r, const DictRecordSections& s,
                     int16_t code) {
  if (!IsTextCode(code)) return AddCode(p, r, code);
  const char* text = DictRecordText(s, -code);
  if (text == nullptr) return status::kOk;
  int16_t pooled = PoolText(p, text);
  if (pooled == 0) return status::kNoMemory;
  return AddCode(p, r, pooled);
}

// Collects the codes of a reading whose category asks for them: for a
// category with flag 0x08 the codes of its entries' "D" items, for "AV2" the
// entries' own codes and the headword.  The entries are the reading's
// candidates: the readings of its record's group, each frame once.
Status CollectCodes(Parser* p, const Reading& in, ChartReading* r, bool av2) {
  r->feature_start = p->code_count;
  r->feature_count = 0;
  DictRecord* record = nullptr;
  Status st = GetDictRecord(in.sourceKind, in.recordRef, &record);
  if (st < 0) return st;
  DictRecordSections s;
  if (SplitDictRecord(record, &s) != 0 || in.readingIndex >= record->readingCount)
    return status::kOk;
  uint8_t group = s.readings[in.readingIndex].group;
  bool seen[256] = {};
  for (int e = 0; e < record->readingCount; ++e) {
    const DictReading& entry = s.readings[e];
    if (entry.group != group || seen[entry.frame_rep]) continue;
    seen[entry.frame_rep] = true;
    const DictReading& frame = s.readings[entry.frame_rep];
    if (av2) {
      for (int k = 0; k < frame.code_count; ++k) {
        st = AddRecordCode(p, r, s, s.codes[frame.first_code + k]);
        if (st < 0) return st;
      }
      int16_t head = PoolText(p, s.texts);
      if (head == 0) return status::kNoMemory;
      st = AddCode(p, r, head);
      if (st < 0) return st;
      continue;
    }
    for (int i = 0; i < frame.item_count; ++i) {
      const DictFeatureItem& item = s.features[frame.first_item + i];
      if (item.label != 'D') continue;
      for (int k = 0; k < DictItemCodeCount(item); ++k) {
        st = AddRecordCode(p, r, s, s.codes[item.first_code + k]);
        if (st < 0) return st;
      }
    }
  }
  return status::kOk;
}

bool ShareCode(const Parser& p, const ChartReading& a, const ChartReading& b) {
  for (int i = 0; i < a.feature_count; ++i)
    for (int j = 0; j < b.feature_count; ++j)
      if (SameCode(p, p.codes[a.feature_start + i], p.codes[b.feature_start + j]))
        return true;
  return false;
}

// ---- Groups and chart readings --------------------------------------------

bool SkippableChar(unsigned char c) {
  return (CharClassTable[c] & (kClassControl | kClassQuote)) != 0;
}

// Puts the readings in ascending position order, in place, keeping the order
// of readings at one position.  The look-up appends the "-" of a hyphenated
// word behind the readings of the part after it; the builder and the transfer
// find the readings by their index in this same list, so it is ordered here
// once for all of them.
void OrderReadings(Reading* in, int32_t count) {
  for (int32_t i = 1; i < count; ++i) {
    if (in[i].start >= in[i - 1].start) continue;
    Reading r = in[i];
    int32_t j = i;
    for (; j > 0 && in[j - 1].start > r.start; --j) in[j] = in[j - 1];
    in[j] = r;
  }
}

Status BuildGroups(Parser* p, const Reading* in, int32_t count) {
  if (count > kChartMaxReadings) return kInnerTooManyReadings;
  p->group_count = 0;
  for (int32_t i = 0; i < count; ++i) {
    const Reading& r = in[i];
    if (p->group_count == 0 || r.start > p->groups[p->group_count - 1].position) {
      if (p->group_count == kChartMaxGroups) return kInnerTooManyGroups;
      ChartGroup& g = p->groups[p->group_count++];
      g = ChartGroup{};
      g.first_reading = static_cast<int16_t>(i);
      g.position = r.start;
      g.length = r.length;
      g.word_flags = static_cast<uint8_t>(r.flags & 0x0F);
      g.first_edge = 0;
    } else if (r.start < p->groups[p->group_count - 1].position) {
      return kInnerOutOfOrder;
    }
    ++p->groups[p->group_count - 1].reading_count;
  }
  return status::kOk;
}

// The group behind a reading of group |g| that ends at |end|; -1 when no
// group follows it exactly.  A group's readings differ in length ("/.ssh"
// beside "/"), so a later group may start inside the reading ("/.ssh" and
// ".ssh"): the reading goes on past that group, never to it, or the text
// inside it would be read twice.
int16_t NextGroup(const Parser& p, int g, int32_t end) {
  for (int j = g; j < p.group_count; ++j) {
    int32_t group_end = p.groups[j].position + p.groups[j].length;
    if (j + 1 < p.group_count && p.groups[j + 1].position < end && group_end <= end)
      continue;
    if (group_end == end) return static_cast<int16_t>(j + 1);
    if (group_end > end) return -1;
    bool only_blanks = true;
    for (int32_t k = group_end; k < end && only_blanks; ++k)
      only_blanks = static_cast<size_t>(k) < p.text_length &&
                    SkippableChar(static_cast<unsigned char>(p.text[k]));
    if (only_blanks) return static_cast<int16_t>(j + 1);
  }
  return -1;
}

bool CategoryIndexed(int row) { return row >= 0 && row < kIndexedCategories; }

void IndexReadings(Parser* p) {
  for (int g = 0; g < p->group_count; ++g) {
    const ChartGroup& group = p->groups[g];
    std::fill(std::begin(p->categories_present[g]), std::end(p->categories_present[g]),
              0);
    const int end = group.first_reading + group.reading_count;
    for (int i = group.first_reading; i < end; ++i) {
      const int row = p->readings[i].category;
      if (CategoryIndexed(row)) p->categories_present[g][row / 64] |= 1ull << (row % 64);
      p->next_same_category[i] = -1;
      for (int j = i + 1; j < end; ++j)
        if (p->readings[j].category == row) {
          p->next_same_category[i] = static_cast<int16_t>(j);
          break;
        }
    }
  }
}

bool GroupHasCategory(const Parser& p, int group, int row) {
  return !CategoryIndexed(row) ||
         (p.categories_present[group][row / 64] >> (row % 64) & 1) != 0;
}

// Row of grammar table 1 of a reading's category, with its variant index in
// *|variant|; 0 when the category is unknown or no word rule reads it.
int ReadingCategoryRow(const Reading& in, int* variant) {
  const GrammarCodeTables& codes = Codes();
  int number = static_cast<PosCode>(in.posCode) >> kPosCategoryShift;
  *variant = 0;
  if (number <= 0 || number >= codes.index_count ||
      codes.category_index[number].row == kNoCategory)
    return 0;
  int row = codes.category_index[number].row & 0x0FFF;
  if (row >= Rules().word_index_count) return 0;
  *variant = codes.category_index[number].variant;
  return row;
}

// ---- Modals before a verb ------------------------------------------------------
//
// "can", "will", "may" and the other modals spell nouns too (a tin, a wish, the
// month).  Before a bare verb, with at most "not" or an adverb or two between
// ("you can change this", "the fill will spread", "you should not alter it",
// "it may also help"), the word is the modal and nothing else: its noun
// readings stand in no analysis, or a parse that makes "can change" a compound
// noun spans the sentence where the modal's does not, and the tin comes out
// (깡통 변경 사항).  After an article or a possessive ("the can", "your will")
// and where no bare verb follows ("a can of beans", "the will of the people")
// the noun stays.

constexpr const char* kModals[] = {"can",    "will",  "may",   "must", "shall",
                                   "should", "could", "would", "might"};
// Adverbs that may stand between a modal and its verb ("can not", "will
// also simply").
constexpr int kMaxAdverbsAfterModal = 2;

bool IsModalText(const Parser& p, const Reading& in) {
  if (in.start < 0 || static_cast<size_t>(in.start) + in.length > p.text_length)
    return false;
  for (const char* modal : kModals) {
    if (static_cast<size_t>(in.length) != std::strlen(modal)) continue;
    int k = 0;
    while (k < in.length &&
           (static_cast<unsigned char>(p.text[in.start + k]) | 0x20) == modal[k])
      ++k;
    if (k == in.length) return true;
  }
  return false;
}

int ReadingWordClass(const Reading& in) {
  int variant = 0;
  int row = ReadingCategoryRow(in, &variant);
  return row > 0 ? Codes().categories[row].word_class : -1;
}

bool IsBareVerb(const Reading& in) {
  int variant = 0;
  int row = ReadingCategoryRow(in, &variant);
  if (row <= 0) return false;
  const char* stem = Codes().categories[row].stem;
  return (stem[0] == 'i' && (stem[1] == 'i' || stem[1] == 't')) ||
         std::memcmp(stem, "pvb", 3) == 0;
}

// Whether a reading of group |g| has the word class |word_class| (a row of
// table 5; negative: none).  |next| receives the group behind the first such
// reading.
bool GroupHasWordClass(const Parser& p, int g, int word_class, int16_t* next) {
  if (word_class < 0) return false;
  const ChartGroup& group = p.groups[g];
  for (int i = group.first_reading; i < group.first_reading + group.reading_count; ++i) {
    const Reading& in = p.input[i];
    if (ReadingWordClass(in) != word_class) continue;
    if (next != nullptr) *next = NextGroup(p, g, in.start + in.length);
    return true;
  }
  return false;
}

// Whether the readings of group |g| are a modal before a bare verb, so that
// its noun readings are not taken.
bool ModalBeforeBareVerb(const Parser& p, int g) {
  const ChartGroup& group = p.groups[g];
  const int aux = NamedWordClassNumber(kWordClassX);
  const Reading* modal = nullptr;
  for (int i = group.first_reading; i < group.first_reading + group.reading_count; ++i)
    if (ReadingWordClass(p.input[i]) == aux && IsModalText(p, p.input[i])) {
      modal = &p.input[i];
      break;
    }
  if (modal == nullptr) return false;
  if (g > 0) {
    const ChartGroup& before = p.groups[g - 1];
    for (int i = before.first_reading; i < before.first_reading + before.reading_count;
         ++i) {
      int word_class = ReadingWordClass(p.input[i]);
      if (word_class >= 0 && (word_class == NamedWordClassNumber(kWordClassAR) ||
                              word_class == NamedWordClassNumber(kWordClassPO)))
        return false;
    }
  }
  const int adverb = NamedWordClassNumber(kWordClassD);
  int16_t next = NextGroup(p, g, modal->start + modal->length);
  for (int adverbs = 0; next >= 0 && next < p.group_count; ++adverbs) {
    const ChartGroup& after = p.groups[next];
    for (int i = after.first_reading; i < after.first_reading + after.reading_count; ++i)
      if (IsBareVerb(p.input[i])) return true;
    if (adverbs == kMaxAdverbsAfterModal) return false;
    int16_t behind = -1;
    if (!GroupHasWordClass(p, next, adverb, &behind)) return false;
    next = behind;
  }
  return false;
}

Status BuildChartReadings(Parser* p) {
  const GrammarCodeTables& codes = Codes();
  const GrammarRuleTables& rules = Rules();
  // Per group: the earliest group of a reading that ends there, and the
  // latest group of one that brings flag 0x10 or 0x80.
  int16_t earliest_start[kChartMaxGroups];
  int16_t marked_start[kChartMaxGroups];
  std::fill(earliest_start, earliest_start + p->group_count, kChartMaxGroups);
  std::fill(marked_start, marked_start + p->group_count, -1);
  const int noun = NamedWordClassNumber(kWordClassN);
  for (int g = 0; g < p->group_count; ++g) {
    const ChartGroup& group = p->groups[g];
    const bool modal_verb = group.reading_count > 1 && ModalBeforeBareVerb(*p, g);
    for (int i = group.first_reading; i < group.first_reading + group.reading_count;
         ++i) {
      const Reading& in = p->input[i];
      ChartReading& r = p->readings[i];
      r = ChartReading{};
      auto code = static_cast<PosCode>(in.posCode);
      r.cost = static_cast<int16_t>(PosSubclassValue(code & kPosSubclassMask));
      r.next = NextGroup(*p, g, in.start + in.length);
      int variant = 0;
      int row = ReadingCategoryRow(in, &variant);
      if (modal_verb && noun >= 0 && row > 0 && codes.categories[row].word_class == noun)
        r.next = -1;
      uint8_t flags = row > 0 ? codes.categories[row].flags : 0;
      if ((in.flags & kReadingPossessive) != 0 && row > 0) {
        row =
            (flags & kCatFallback) && p->fallback_category > 0 ? p->fallback_category : 0;
        flags = row > 0 ? codes.categories[row].flags : 0;
      }
      r.category = static_cast<int16_t>(row);
      r.category_flags = flags;
      r.agreement = static_cast<uint8_t>(variant == 0 ? 3 : variant);
      if (row > 0) {
        r.first_rule = rules.word_index[row].first_rule;
        r.rule_count = rules.word_index[row].rule_count;
      }
      if (r.next >= 0) {
        int e = r.next - 1;
        p->groups[e].end_flags |= flags;
        earliest_start[e] = std::min<int16_t>(earliest_start[e], static_cast<int16_t>(g));
        if (flags & 0x90) marked_start[e] = std::max<int16_t>(marked_start[e], g);
      }
      if (row > 0 && ((flags & kCatCollectsCodes) || row == p->av2_category)) {
        Status st = CollectCodes(p, in, &r, row == p->av2_category);
        if (st < 0) return st;
      }
    }
  }
  for (int e = 0; e < p->group_count; ++e)
    if (marked_start[e] >= 0 && earliest_start[e] < marked_start[e])
      p->groups[e].end_flags &= static_cast<uint8_t>(~0x90);
  IndexReadings(p);
  return status::kOk;
}

// ---- Alternatives ------------------------------------------------------------

int ChildCountOf(const Parser& p, int32_t alternative) {
  int32_t end = alternative + 1 < p.alternative_count
                    ? p.alternatives[alternative + 1].first_child
                    : p.child_count;
  return end - p.alternatives[alternative].first_child;
}

int BestScore(const Parser& p, int32_t edge) {
  return p.alternatives[p.edges[edge].first_alternative].score;
}

void Unlink(Parser* p, int32_t edge, int32_t alternative) {
  uint16_t* link = &p->edges[edge].first_alternative;
  uint16_t before = kNoAlternative;
  while (*link != kNoAlternative && *link != alternative) {
    before = *link;
    link = &p->alternatives[*link].next;
  }
  if (*link != alternative) return;
  *link = p->alternatives[alternative].next;
  if (p->last_alternative[edge] == alternative) p->last_alternative[edge] = before;
}

// Inserts behind every alternative whose score is lower or equal: behind the
// last one at once when its score is not higher, as for most new matches.
void InsertByScore(Parser* p, int32_t edge, int32_t alternative) {
  uint16_t score = p->alternatives[alternative].score;
  uint16_t last = p->last_alternative[edge];
  uint16_t* link = &p->edges[edge].first_alternative;
  if (last != kNoAlternative && p->alternatives[last].score <= score) {
    link = &p->alternatives[last].next;
  } else {
    while (*link != kNoAlternative && p->alternatives[*link].score <= score)
      link = &p->alternatives[*link].next;
  }
  p->alternatives[alternative].next = *link;
  *link = static_cast<uint16_t>(alternative);
  if (p->alternatives[alternative].next == kNoAlternative)
    p->last_alternative[edge] = static_cast<uint16_t>(alternative);
}

int WeightOfFirstChild(const Parser& p, int32_t alternative) {
  const GrammarRuleTables& rules = Rules();
  const ChartAlternative& a = p.alternatives[alternative];
  const RuleRow& rule = rules.rules[a.rule];
  uint8_t element = p.children[a.first_child].element;
  return rules.elements[rule.first_element + element].cost_code & 0x1F;
}

// Passes a lower best score of an extended edge on to the edges of its group
// whose alternatives begin with it, and on from those in turn.
void PassOnImprovement(Parser* p, int group, int32_t improved, int32_t improvement) {
  struct Work {
    int32_t edge;
    int32_t improvement;
  };
  constexpr int kMaxWork = 64;
  Work work[kMaxWork];
  int count = 0;
  work[count++] = {improved, improvement};
  const int32_t first = p->groups[group].first_edge;
  int steps = 0;
  while (count > 0 && steps++ < 4 * kChartMaxGroups) {
    Work w = work[--count];
    // The edges with an alternative that begins with the improved edge, in
    // ascending order.
    int users = 0;
    for (uint16_t a = p->first_user[w.edge]; a != kNoAlternative; a = p->next_user[a])
      p->user_edges[users++] = p->alternative_edge[a];
    std::sort(p->user_edges, p->user_edges + users);
    users = static_cast<int>(std::unique(p->user_edges, p->user_edges + users) -
                             p->user_edges);
    for (int u = 0; u < users; ++u) {
      const int32_t e = p->user_edges[u];
      if (e < first || e == w.edge || p->edges[e].first_alternative == kNoAlternative)
        continue;
      uint16_t lowered[kMaxMatchChildren];
      int n = 0;
      for (uint16_t a = p->edges[e].first_alternative;
           a != kNoAlternative && n < kMaxMatchChildren; a = p->alternatives[a].next)
        if (ChildCountOf(*p, a) > 0 &&
            p->children[p->alternatives[a].first_child].node == w.edge)
          lowered[n++] = a;
      if (n == 0) continue;
      int old_best = BestScore(*p, e);
      for (int i = 0; i < n; ++i) {
        ChartAlternative& alt = p->alternatives[lowered[i]];
        int32_t lower = (w.improvement * WeightOfFirstChild(*p, lowered[i]) + 3) / 4;
        alt.score = static_cast<uint16_t>(std::max<int32_t>(0, alt.score - lower));
        Unlink(p, e, lowered[i]);
        InsertByScore(p, e, lowered[i]);
      }
      int new_best = BestScore(*p, e);
      if (new_best < old_best && e < p->agenda && count < kMaxWork)
        work[count++] = {e, old_best - new_best};
    }
  }
}

bool SameChildren(const Parser& p, int32_t alternative, const ChartChild* children,
                  int n) {
  if (ChildCountOf(p, alternative) != n) return false;
  const ChartChild* have = p.children + p.alternatives[alternative].first_child;
  for (int i = 0; i < n; ++i)
    if (have[i].node != children[i].node || have[i].element != children[i].element ||
        have[i].agreement != children[i].agreement)
      return false;
  return true;
}

// Appends a new alternative with the match's children; the table status
// when one of the two tables is full.
Status NewAlternative(Parser* p, int rule, int32_t score, const ChartChild* children,
                      int n, bool reserve, int32_t* out) {
  int32_t alt_limit = kChartMaxAlternatives - (reserve ? 1 : 0);
  int32_t child_limit = kChartMaxChildren - (reserve ? kFragmentReserveChildren : 0);
  if (p->alternative_count >= alt_limit) return kInnerAlternativesFull;
  if (p->child_count + n > child_limit) return kInnerChildrenFull;
  int32_t a = p->alternative_count++;
  p->alternatives[a] = {kNoAlternative, static_cast<uint16_t>(p->child_count),
                        static_cast<uint16_t>(rule), static_cast<uint16_t>(score)};
  if (children != p->children + p->child_count)
    std::memcpy(p->children + p->child_count, children, sizeof(ChartChild) * n);
  p->child_count += n;
  *out = a;
  return status::kOk;
}

Status NewEdge(Parser* p, int category, int agreement, int end, int flags, bool reserve,
               int32_t* out) {
  int32_t limit = kChartMaxEdges - 1 - (reserve ? 1 : 0);
  if (p->edge_count >= limit) return kInnerEdgesFull;
  int32_t e = p->edge_count++;
  p->edges[e] = {static_cast<uint8_t>(category), static_cast<uint8_t>(agreement),
                 static_cast<int16_t>(end), kNoAlternative, static_cast<int16_t>(flags)};
  p->last_alternative[e] = kNoAlternative;
  p->first_user[e] = kNoAlternative;
  p->latest_match[e] = kNoAlternative;
  *out = e;
  return status::kOk;
}

// ---- Edge index ----------------------------------------------------------------

// Starts the index of group |group|, the one about to be filled.
void StartGroupIndex(Parser* p, int group) {
  std::fill(p->category_head[group], p->category_head[group] + kPhraseSlots, -1);
  std::fill(p->categories_present[group] + kIndexedCategories / 64,
            p->categories_present[group] + kPresentBits / 64, 0);
  std::fill(p->category_tail, p->category_tail + kPhraseSlots, -1);
  if (++p->span_stamp == 0) {
    for (SpanSlot& slot : p->span_slots) slot.stamp = 0;
    p->span_stamp = 1;
  }
}

SpanSlot& SpanSlotOf(Parser* p, int category, int end) {
  return p->span_slots[category * (kChartMaxGroups + 1) + end];
}

// Enters edge |e| of group |group| (the one being filled) into the index.
void IndexEdge(Parser* p, int group, int32_t e) {
  const ChartEdge& edge = p->edges[e];
  const int category = edge.category;
  auto index = static_cast<int16_t>(e);
  p->next_of_category[e] = -1;
  if (p->category_tail[category] < 0) {
    p->category_head[group][category] = index;
    const int bit = kIndexedCategories + category;
    p->categories_present[group][bit / 64] |= 1ull << (bit % 64);
  } else {
    p->next_of_category[p->category_tail[category]] = index;
  }
  p->category_tail[category] = index;
  // A group has one edge of each category, end and agreement, so the order
  // of the chain of one category and end does not matter.
  SpanSlot& slot = SpanSlotOf(p, category, edge.end);
  p->next_of_span[e] = slot.stamp == p->span_stamp ? slot.edge : -1;
  slot = {p->span_stamp, index};
}

// The edge of the group being filled with this category, end and agreement;
// -1 when there is none.
int32_t FindEdge(Parser* p, int category, int end, int agreement) {
  const SpanSlot& slot = SpanSlotOf(p, category, end);
  if (slot.stamp != p->span_stamp) return -1;
  for (int32_t e = slot.edge; e >= 0; e = p->next_of_span[e])
    if (p->edges[e].agreement == agreement) return e;
  return -1;
}

// Enters alternative |a| of edge |e| among the users of its first child when
// that is an edge.
void IndexUser(Parser* p, int32_t e, int32_t a, const ChartChild* children, int n) {
  p->alternative_edge[a] = static_cast<int16_t>(e);
  if (n == 0 || (children[0].node & kReadingNode)) return;  // also an empty child
  uint16_t first = children[0].node;
  p->next_user[a] = p->first_user[first];
  p->first_user[first] = static_cast<uint16_t>(a);
}

// The alternative of edge |e| with rule |rule| and the same children; -1
// when there is none (an edge holds each such match once).  Only the
// current ApplyRule can have made it (Parser::match_first_alternative).
int32_t FindMatch(const Parser& p, int32_t e, int rule, const ChartChild* children,
                  int n) {
  if (!p.match_may_repeat) return -1;
  for (int32_t a = p.latest_match[e];
       a != kNoAlternative && a >= p.match_first_alternative; a = p.earlier_match[a])
    if (p.alternatives[a].rule == rule && SameChildren(p, a, children, n)) return a;
  return -1;
}

// Enters alternative |a| of edge |e| into the chain that FindMatch reads.
void IndexMatch(Parser* p, int32_t e, int32_t a) {
  if (!p->match_may_repeat) return;
  p->earlier_match[a] = p->latest_match[e];
  p->latest_match[e] = static_cast<uint16_t>(a);
}

// Adds one match to the chart: as a further alternative of the edge of the
// start group with the same category, end and agreement, or as a new edge.
Status AddEdge(Parser* p, int group, int category, int agreement, int end, int flags,
               int rule, int32_t score, const ChartChild* children, int n) {
  int32_t found = FindEdge(p, category, end, agreement);
  if (found < 0) {
    int32_t e = 0;
    Status st = NewEdge(p, category, agreement, end, flags, true, &e);
    if (st < 0) return st;
    int32_t a = 0;
    st = NewAlternative(p, rule, score, children, n, true, &a);
    if (st < 0) {
      --p->edge_count;
      return st;
    }
    p->edges[e].first_alternative = static_cast<uint16_t>(a);
    p->last_alternative[e] = static_cast<uint16_t>(a);
    ++p->groups[group].edge_count;
    IndexEdge(p, group, e);
    IndexUser(p, e, a, children, n);
    IndexMatch(p, e, a);
    return status::kOk;
  }
  ChartEdge& edge = p->edges[found];
  edge.flags |= static_cast<int16_t>(flags);
  // Only an edge that was already extended passes an improvement on.
  const bool extended = found < p->agenda;
  const int old_best = extended ? BestScore(*p, found) : 0;
  int32_t same = FindMatch(*p, found, rule, children, n);
  if (same >= 0) {
    if (score >= p->alternatives[same].score) return status::kOk;
    Unlink(p, found, same);
    p->alternatives[same].score = static_cast<uint16_t>(score);
    InsertByScore(p, found, same);
  } else {
    int32_t a = 0;
    Status st = NewAlternative(p, rule, score, children, n, true, &a);
    if (st < 0) return st;
    InsertByScore(p, found, a);
    IndexUser(p, found, a, children, n);
    IndexMatch(p, found, a);
  }
  if (!extended) return status::kOk;
  const int new_best = BestScore(*p, found);
  if (new_best < old_best) PassOnImprovement(p, group, found, old_best - new_best);
  return status::kOk;
}

// True when a reading found in a later constituent (through "DB" edges)
// shares a feature code with |r|.
bool LaterShares(const Parser& p, const ChartReading& r, int32_t edge, int depth) {
  if (depth > 8) return false;
  for (uint16_t a = p.edges[edge].first_alternative; a != kNoAlternative;
       a = p.alternatives[a].next) {
    const ChartChild* c = p.children + p.alternatives[a].first_child;
    for (int i = 0; i < ChildCountOf(p, a); ++i) {
      if (c[i].node == kEmptyChild) continue;
      if (c[i].node & kReadingNode) {
        if (ShareCode(p, r, p.readings[c[i].node & 0x7FFF])) return true;
      } else if (p.edges[c[i].node].category == p.db_phrase &&
                 LaterShares(p, r, c[i].node, depth + 1)) {
        return true;
      }
    }
  }
  return false;
}

// Kept out of MakeEdge: few readings ask for it, and inlined it left the
// stack walk too few registers (its loop spilled the score and the counter).
[[gnu::noinline]] bool FeatureCheckPasses(const Parser& p, const MatchEntry* stack,
                                          int stack_size, int position) {
  const ChartReading& r = p.readings[stack[position].node];
  for (int k = position + 1; k < stack_size; ++k) {
    const MatchEntry& later = stack[k];
    if (later.kind == kEntryReading && ShareCode(p, r, p.readings[later.node]))
      return true;
    if (later.kind == kEntryEdge && p.edges[later.node].category == p.db_phrase &&
        LaterShares(p, r, later.node, 0))
      return true;
  }
  return false;
}

// Scores the match on |stack| (its |stack_size| entries, the search's or a
// noted one) and adds it to the chart.  A match whose score passes the
// limit, whose agreement fails or whose flagged reading finds no partner is
// dropped (0).
Status MakeEdge(Parser* p, const MatchEntry* stack, int stack_size, int rule_index,
                int start, int end) {
  const GrammarRuleTables& rules = Rules();
  const GrammarCodeTables& codes = Codes();
  const RuleRow& rule = rules.rules[rule_index];
  const RuleElementRow* elements = rules.elements + rule.first_element;
  int32_t score = codes.costs[rule.cost_row].cost;
  int acc5 = 0;
  int acc6 = 0;
  int flags = 0;
  int n = 0;
  // The children go where a new alternative keeps them, behind the used
  // children, when the table has room for the most a match can have; a
  // match that is dropped or repeats an alternative leaves them unused.
  ChartChild* children = p->child_count + kMaxMatchChildren <= kChartMaxChildren
                             ? p->children + p->child_count
                             : p->match_children;
  // Open empty children of taken runs: (child index, marker element).
  int open_child[kMaxStack];
  int open_target[kMaxStack];
  int open = 0;
  // The children are bytes, whose stores may alias the parser: what the
  // loop reads of it is read once.
  const ChartReading* const readings = p->readings;
  const ChartEdge* const edges = p->edges;
  const ChartAlternative* const alternatives = p->alternatives;
  for (int k = 0; k < stack_size; ++k) {
    const MatchEntry& m = stack[k];
    const RuleElementRow& el = elements[m.element];
    if (m.kind == kEntryRun || m.kind == kEntryJump) {
      int target = el.category & 0xFF;
      if (m.kind == kEntryRun && m.taken) {
        int run = codes.costs[el.cost_code & 0x1F].cost;
        score += (el.cost_code & 0x80) ? -run : run;
        if (k > 0 && stack[k - 1].kind != kEntryReading &&
            stack[k - 1].kind != kEntryEdge &&
            (elements[stack[k - 1].element].category & 0xFF) == m.element) {
          if (n >= kMaxMatchChildren) return kInnerTooManyChildren;
          open_child[open] = n;
          open_target[open] = m.element;
          ++open;
          children[n++] = {kEmptyChild, static_cast<uint8_t>(m.element), 0};
        }
      } else if (open > 0 && open_target[open - 1] == target) {
        --open;
        children[open_child[open]].element = static_cast<uint8_t>(m.element);
        children[open_child[open]].agreement = static_cast<uint8_t>(n);
      }
      continue;
    }
    int32_t cost = 0;
    uint8_t agreement = m.agreement;
    if (m.kind == kEntryReading) {
      const ChartReading& r = readings[m.node];
      if ((r.category_flags & kCatCollectsCodes) &&
          !FeatureCheckPasses(*p, stack, stack_size, k))
        return status::kOk;
      cost = r.cost;
      if (r.category_flags & kCatMayBeEmpty) flags |= kEdgeHasEmptyable;
    } else {
      const ChartEdge& edge = edges[m.node];
      cost = alternatives[edge.first_alternative].score;
      flags |= edge.flags & kEdgeHasEmptyable;
    }
    score += (cost * (el.cost_code & 0x1F) + 3) / 4;
    if (score > kMaxMatchScore) return status::kOk;
    int code = el.cost_code >> 5;
    if (code <= 3) {
      agreement = static_cast<uint8_t>(agreement & code);
    } else if (code == 5) {
      acc5 = kCombineA[std::min<int>(agreement, 4) * 5 + acc5];
      if (acc5 == 0) return status::kOk;
    } else if (code == 6) {
      acc6 = kCombineB[std::min<int>(agreement, 4) * 5 + acc6];
      if (acc6 == 0) return status::kOk;
    }
    if (n >= kMaxMatchChildren) return kInnerTooManyChildren;
    uint16_t node = m.kind == kEntryReading ? static_cast<uint16_t>(m.node | kReadingNode)
                                            : static_cast<uint16_t>(m.node);
    children[n++] = {node, static_cast<uint8_t>(m.element), agreement};
  }
  while (open > 0) {
    --open;
    children[open_child[open]].agreement = static_cast<uint8_t>(n);
  }
  if (score < 0) score = 0;
  int final_value = 0;
  if (acc5 != 0 && acc6 != 0) {
    final_value = kCombineC[acc5 * 5 + acc6];
    if (final_value == 0) return status::kOk;
    if (acc6 == 3 && score > 0) --score;
  }
  int agreement = rule.agreement;
  if (agreement == 5) {
    agreement = acc5;
  } else if (agreement == 6) {
    agreement = acc6;
  } else if (agreement == 7) {
    agreement = final_value;
  }
  if (end > 0 && (p->groups[end - 1].end_flags & 0x02)) flags |= kEdgeEndsAtMark;
  return AddEdge(p, start, rule.result, agreement, end, flags, rule_index, score,
                 children, n);
}

// ---- Matching ------------------------------------------------------------------

// The agreement mask of an element's cost code, looked up: NextCandidate
// asks for it millions of times.
struct ElementMasks {
  uint8_t of[256];
  constexpr ElementMasks() : of() {
    for (int c = 0; c < 256; ++c)
      of[c] = static_cast<uint8_t>((c & 0x80) ? 7 : (c >> 5) & 3);
  }
};
constexpr ElementMasks kElementMasks;

int ElementMask(uint8_t cost_code) { return kElementMasks.of[cost_code]; }

// The word-flag tests of element flags 0x03 (at |group|) and 0x0C (at the last
// group a constituent ending before |end| covers).
bool WordFlagsPass(const Parser& p, uint8_t element_flags, int group) {
  if (group >= p.group_count) return (element_flags & 0x03) != 1;
  uint8_t wf = p.groups[group].word_flags;
  if ((element_flags & 0x03) == 1 && !(wf & 0x04)) return false;
  if ((element_flags & 0x03) == 2 && (wf & 0x04)) return false;
  return true;
}

bool LastGroupFlagsPass(const Parser& p, uint8_t element_flags, int end) {
  if ((element_flags & 0x0C) == 0 || end - 1 <= 0) return true;
  uint8_t wf = p.groups[end - 1].word_flags;
  if ((element_flags & 0x0C) == 4 && !(wf & 0x08)) return false;
  if ((element_flags & 0x0C) == 8 && (wf & 0x08)) return false;
  return true;
}

bool EdgeFlagsPass(uint8_t element_flags, const ChartEdge& e) {
  if ((element_flags & 0x30) == 0) return true;
  if ((element_flags & 0x20) && !(e.flags & kEdgeEndsAtMark)) return false;
  if (e.end - 1 > 0 && (element_flags & 0x10) && (e.flags & kEdgeHasEmptyable))
    return false;
  return true;
}

// The candidate for element |el| at |group| that follows |previous| (a
// reading or an edge index that met the element there), or the first one
// when |previous| is -1; -1 when there is none.  Only a group that is
// already filled is asked for edges: the rules look to the right.  Kept
// inside ApplyRule, its only caller: a parse asks it millions of times, most
// answers take a few loads, and the call cost as much again.
[[gnu::always_inline]] inline int32_t NextCandidate(const Parser& p,
                                                    const RuleElementRow& el, int group,
                                                    int32_t previous) {
  if (group >= p.group_count) return -1;
  const ChartGroup& g = p.groups[group];
  int mask = ElementMask(el.cost_code);
  if (el.category & kElementWord) {
    int row = el.category & kElementRowMask;
    // The first reading of the category, then the chain of its group.
    int32_t i = previous;
    if (i < 0) {
      if (!GroupHasCategory(p, group, row)) return -1;
      i = g.first_reading;
      const int32_t end = g.first_reading + g.reading_count;
      while (i < end && p.readings[i].category != row) ++i;
      if (i == end) return -1;
    } else {
      i = p.next_same_category[i];
    }
    for (; i >= 0; i = p.next_same_category[i]) {
      const ChartReading& r = p.readings[i];
      if (r.next < 0 || (r.agreement & mask) == 0) continue;
      if (!LastGroupFlagsPass(p, el.flags, r.next)) continue;
      return i;
    }
    return -1;
  }
  if (g.edge_count == 0 || el.category >= kPhraseSlots) return -1;
  int32_t e =
      previous < 0 ? p.category_head[group][el.category] : p.next_of_category[previous];
  for (; e >= 0; e = p.next_of_category[e]) {
    const ChartEdge& edge = p.edges[e];
    if ((edge.agreement & mask) == 0) continue;
    if (!EdgeFlagsPass(el.flags, edge) || !LastGroupFlagsPass(p, el.flags, edge.end))
      continue;
    return e;
  }
  return -1;
}

int CandidateEnd(const Parser& p, const RuleElementRow& el, int32_t node) {
  return (el.category & kElementWord) ? p.readings[node].next : p.edges[node].end;
}

uint8_t CandidateAgreement(const Parser& p, const RuleElementRow& el, int32_t node) {
  return (el.category & kElementWord) ? p.readings[node].agreement
                                      : p.edges[node].agreement;
}

bool MayBeNothing(const Parser& p, const RuleElementRow& el, int group) {
  if (!(el.category & kElementWord) || (el.flags & 0x40)) return false;
  uint8_t flags = Codes().categories[el.category & kElementRowMask].flags;
  if (!(flags & (kCatMayBeEmpty | 0x20))) return false;
  return group >= p.group_count ||
         (group == p.group_count - 1 && (p.groups[group].end_flags & kCatEndsSentence));
}

bool EndAccepted(const Parser& p, const RuleRow& rule, int end) {
  uint8_t phrase_flags = Codes().phrases[rule.result].flags;
  if (phrase_flags & 0x50) return end == p.group_count;
  if (!(rule.flags & kRuleNeedsPunctuation)) return true;
  return end == p.group_count || (p.groups[end].end_flags & 0x23) != 0;
}

// What lets a rule apply in the whole parse: its flags against the switches,
// the mode's rule class and, in a long sentence, its base cost.
bool RuleAppliesInParse(const Parser& p, const RuleRow& rule) {
  const GrammarCodeTables& codes = Codes();
  if ((rule.flags & kRuleExtended) && !p.extended_rules) return false;
  if ((rule.flags & kRuleSwitchOn) && !p.rule_switch) return false;
  if ((rule.flags & kRuleSwitchOff) && p.rule_switch) return false;
  if (rule.flags & 0x0F) {
    int need = p.mode == 0 ? 0x01 : p.mode == 1 ? 0x02 : p.mode == 5 ? 0x08 : 0x04;
    if (!(rule.flags & need)) return false;
  }
  if (p.long_sentence && codes.costs[rule.cost_row].cost > p.limit_rule_cost)
    return false;
  return true;
}

// What lets a phrase of category |result| start at group |start|: its phrase
// flags against the end flags of the group before and of the group itself.
bool PhraseMayStart(const Parser& p, int result, int start) {
  uint8_t pf = Codes().phrases[result].flags;
  if ((pf & 0x10) && start != 0) return false;
  if (start > 0) {
    uint8_t prev = p.groups[start - 1].end_flags;
    uint8_t here = p.groups[start].end_flags;
    if ((pf & 0x40) && !(prev & 0x62)) return false;
    if ((pf & 0x20) && !(prev & 0x63)) return false;
    if (!(pf & 0x0A) && (prev & 0x90) && !(here & 0x23)) return false;
    if ((pf & 0x04) && !(prev & 0x80)) return false;
    if ((prev & 0x80) && (result == p.x2_phrase || result == p.x4_phrase)) return false;
  }
  return true;
}

// Starts a new turn of the answers stamped with |stamp|.
void NextStamp(uint32_t* stamp, uint32_t* stamps, size_t count) {
  if (++*stamp == 0) {
    std::fill(stamps, stamps + count, 0u);
    *stamp = 1;
  }
}

bool RuleAllowed(Parser* p, int rule_index, const RuleRow& rule, int start) {
  if (p->rule_stamp[rule_index] != p->parse_stamp) {
    p->rule_applies[rule_index] = RuleAppliesInParse(*p, rule);
    p->rule_stamp[rule_index] = p->parse_stamp;
  }
  if (!p->rule_applies[rule_index]) return false;
  const int result = rule.result;
  if (result >= kPhraseSlots) return PhraseMayStart(*p, result, start);
  if (p->phrase_stamp[result] != p->start_stamp) {
    p->phrase_may_start[result] = PhraseMayStart(*p, result, start);
    p->phrase_stamp[result] = p->start_stamp;
  }
  return p->phrase_may_start[result];
}

// Whether element |el| may find something at |group|: a reading of its word
// category or an edge of its phrase category there, or nothing where nothing
// is allowed.  False only when matching the element there must fail.
bool MayMatchAt(const Parser& p, const RuleElementRow& el, int group) {
  if (el.category & kElementMarker) return true;
  if (group < p.group_count) {
    if (el.category & kElementWord) {
      if (GroupHasCategory(p, group, el.category & kElementRowMask)) return true;
    } else if (el.category < kPhraseSlots && p.category_head[group][el.category] >= 0) {
      return true;
    }
  }
  return MayBeNothing(p, el, group);
}

// Makes the edges of the matches noted for |noted|, each with the first
// constituent on the stack in place of the one that it was noted with, as
// the search that noted them made them.
Status ReplayMatches(Parser* p, const NotedRule& noted, int start) {
  for (int32_t i = 0; i < noted.match_count; ++i) {
    const NotedMatch& m = p->noted_matches[noted.first_match + i];
    MatchEntry* const stack = p->noted_entries + m.first_entry;
    stack[0] = p->stack[0];
    Status st = MakeEdge(p, stack, m.entry_count, noted.rule, start, m.end);
    if (st < 0) return st;
    st = PollTranStopSometimes();
    if (st < 0) return st;
  }
  return status::kOk;
}

// Matches rule |rule_index| with its first element filled by |node| (a
// reading or an edge) from |start| to |end|, once ApplyRules has found that
// it may match more at |end| (NextMayMatch).  |noted| (null for a reading)
// holds the matches of the rule's other elements from |end| on, or gets
// them from this search.
Status ApplyRule(Parser* p, int rule_index, bool is_reading, int32_t node, int start,
                 int end, uint8_t agreement, NotedRule* noted) {
  const GrammarRuleTables& rules = Rules();
  const RuleRow& rule = rules.rules[rule_index];
  if (!RuleAllowed(p, rule_index, rule, start)) return status::kOk;
  int mask = (rule.agreement & 0x04) ? 7 : rule.agreement;
  if ((mask & agreement) == 0) return status::kOk;
  const RuleElementRow* elements = rules.elements + rule.first_element;
  const RuleElementRow& first = elements[0];
  if (!WordFlagsPass(*p, first.flags, start)) return status::kOk;
  if (!is_reading) {
    const ChartEdge& e = p->edges[node];
    if ((first.flags & 0x20) && !(e.flags & kEdgeEndsAtMark)) return status::kOk;
    if (end - 1 > 0 && (first.flags & 0x10) && (e.flags & kEdgeHasEmptyable))
      return status::kOk;
  }
  if (end - 1 > 0 && !LastGroupFlagsPass(*p, first.flags, end)) return status::kOk;

  p->match_first_alternative = p->alternative_count;
  p->match_may_repeat = p->rule_has_marker[rule_index];
  // The search keeps its stack depth and step count in locals; the step
  // count is written back where it leaves.
  MatchEntry* const stack = p->stack;
  int sp = 0;
  stack[sp++] = {0,
                 is_reading ? kEntryReading : kEntryEdge,
                 static_cast<int16_t>(start),
                 static_cast<int16_t>(end),
                 node,
                 static_cast<uint8_t>(agreement),
                 false};
  if (noted != nullptr && noted->first_match >= 0) {
    ++p->shared_searches;
    return ReplayMatches(p, *noted, start);
  }
  bool noting = noted != nullptr && noted->first_match == kNotSearched;
  const int32_t noted_from = p->noted_match_count;
  const int32_t entries_from = p->noted_entry_count;
  uint32_t steps = p->steps;
  const auto leave = [&](Status st) {
    p->steps = steps;
    if (noting) {  // an unfinished search notes nothing
      p->noted_match_count = noted_from;
      p->noted_entry_count = entries_from;
    }
    return st;
  };
  int element = 1;
  int group = end;
  const int count = rule.element_count;
  while (true) {
    // A long search that completes no match still hears a stop request.
    if ((++steps & 0xFFF) == 0) {
      Status st = PollTranStopNow();
      if (st < 0) return leave(st);
    }
    bool backtrack = false;
    if (element >= count) {
      if (EndAccepted(*p, rule, group)) {
        if (noting) {
          if (p->noted_match_count < kNotedMatchesSize &&
              p->noted_entry_count + sp <= kNotedEntriesSize) {
            p->noted_matches[p->noted_match_count++] = {p->noted_entry_count,
                                                        static_cast<int16_t>(sp),
                                                        static_cast<int16_t>(group)};
            std::memcpy(p->noted_entries + p->noted_entry_count, stack,
                        sizeof(MatchEntry) * sp);
            p->noted_entry_count += sp;
          } else {
            p->noted_match_count = noted_from;
            p->noted_entry_count = entries_from;
            noted->first_match = kNotNoted;
            noting = false;
          }
        }
        Status st = MakeEdge(p, stack, sp, rule_index, start, group);
        if (st < 0) return leave(st);
        st = PollTranStopSometimes();
        if (st < 0) return leave(st);
      }
      backtrack = true;
    } else {
      const RuleElementRow& el = elements[element];
      if (el.category & kElementMarker) {
        if (sp >= kMaxStack) return leave(kInnerStackFull);
        bool run = el.cost_code != kPlainJump;
        stack[sp++] = {static_cast<uint8_t>(element),
                       run ? kEntryRun : kEntryJump,
                       static_cast<int16_t>(group),
                       static_cast<int16_t>(group),
                       0,
                       0,
                       false};
        element = el.category & 0xFF;
        // A jump back that makes no progress would loop for ever.
        if (element <= stack[sp - 1].element) {
          bool progress = false;
          for (int k = sp - 2; k >= 0; --k) {
            const MatchEntry& m = stack[k];
            if (m.element == element && (m.kind == kEntryRun || m.kind == kEntryJump)) {
              progress = m.group != group;
              break;
            }
            if (k == 0) progress = true;
          }
          if (!progress) backtrack = true;
        }
      } else {
        int32_t c = -1;
        if ((el.flags & 0x03) == 0 || WordFlagsPass(*p, el.flags, group))
          c = NextCandidate(*p, el, group, -1);
        if (c >= 0) {
          if (sp >= kMaxStack) return leave(kInnerStackFull);
          bool word = (el.category & kElementWord) != 0;
          int c_end = CandidateEnd(*p, el, c);
          stack[sp++] = {static_cast<uint8_t>(element),
                         word ? kEntryReading : kEntryEdge,
                         static_cast<int16_t>(group),
                         static_cast<int16_t>(c_end),
                         c,
                         CandidateAgreement(*p, el, c),
                         false};
          ++element;
          group = c_end;
        } else if (MayBeNothing(*p, el, group)) {
          ++element;
        } else {
          backtrack = true;
        }
      }
    }
    if (!backtrack) continue;
    // Backtrack to the latest entry with another choice.
    bool resumed = false;
    while (sp > 1 && !resumed) {
      MatchEntry& top = stack[sp - 1];
      if (top.kind == kEntryRun && !top.taken) {
        top.taken = true;
        element = top.element + 1;
        group = top.group;
        resumed = true;
      } else if (top.kind == kEntryReading || top.kind == kEntryEdge) {
        const RuleElementRow& el = elements[top.element];
        int32_t c = NextCandidate(*p, el, top.group, top.node);
        if (c >= 0) {
          top.node = c;
          top.end = static_cast<int16_t>(CandidateEnd(*p, el, c));
          top.agreement = CandidateAgreement(*p, el, c);
          element = top.element + 1;
          group = top.end;
          resumed = true;
        } else {
          --sp;
        }
      } else {
        --sp;
      }
    }
    if (!resumed) {
      if (noting) {
        noted->first_match = noted_from;
        noted->match_count = p->noted_match_count - noted_from;
        noting = false;
      }
      return leave(status::kOk);
    }
  }
}

// Finds what rule |r| needs right behind its first constituent: the
// elements that ApplyRule may try there before it has matched anything
// more, following every marker both ways (a superset of what the search
// reaches, so that the sift never drops a rule that could match).
void KeyNextNeeds(Parser* p, int r) {
  const GrammarRuleTables& rules = Rules();
  const RuleRow& rule = rules.rules[r];
  const RuleElementRow* elements = rules.elements + rule.first_element;
  NextNeeds& needs = p->next_needs[r];
  int8_t count = 0;
  bool seen[256] = {};
  int work[2 * 256 + 1];
  int pending = 0;
  work[pending++] = 1;
  while (pending > 0 && count != kNextAnything) {
    const int e = work[--pending];
    if (e >= rule.element_count) {
      count = kNextAnything;  // the rule may end there
      break;
    }
    if (seen[e]) continue;
    seen[e] = true;
    const RuleElementRow& el = elements[e];
    const uint16_t c = el.category;
    int need = -1;
    if (c & kElementMarker) {
      work[pending++] = c & 0xFF;
      if (el.cost_code != kPlainJump) work[pending++] = e + 1;
      continue;
    }
    if (c & kElementWord) {
      if (CategoryIndexed(c & kElementRowMask))
        need = static_cast<int16_t>(c & kElementRowMask);
    } else if (c < kPhraseSlots) {
      need = kIndexedCategories + c;
    }
    if (need < 0 || count == kMaxNextNeeds) {
      count = kNextAnything;
      break;
    }
    needs.bits[count++] = static_cast<uint16_t>(need);
  }
  needs.count = count;
  SiftKey& key = p->sift_keys[r];
  key = {0, count == kNextAnything ? kSiftAnything : 0};
  for (int i = 0; i < count; ++i) {
    const int word = needs.bits[i] / 64;
    if (i > 0 && word != key.word) {
      key = {0, kSiftSpread};
      break;
    }
    key.word = word;
    key.bits |= 1ull << (needs.bits[i] % 64);
  }
}

// Derives next_needs and rule_has_marker from the rules as loaded.
void KeyNextElements(Parser* p) {
  const GrammarRuleTables& rules = Rules();
  const int count = std::min(rules.rule_count, kMaxRuleRows);
  for (int r = 0; r < count; ++r) {
    const RuleRow& rule = rules.rules[r];
    KeyNextNeeds(p, r);
    bool marker = false;
    for (int i = 0; i < rule.element_count && !marker; ++i)
      marker = (rules.elements[rule.first_element + i].category & kElementMarker) != 0;
    p->rule_has_marker[r] = marker;
  }
  p->next_generation = rules.generation;
}

// Whether rule |r|'s second element may match at |end|, as MayMatchAt says
// (true for a rule of one element).
bool SecondMayMatch(const Parser& p, int r, int end) {
  const GrammarRuleTables& rules = Rules();
  const RuleRow& rule = rules.rules[r];
  return rule.element_count <= 1 ||
         MayMatchAt(p, rules.elements[rule.first_element + 1], end);
}

// Whether rule |r| may match anything more at |end|.  In the last group or
// behind it an element may be matched by nothing, so only the second
// element is asked (SecondMayMatch), as also for a rule that may end there
// or whose needs there the index does not hold; before it, the rule fails
// at once when the group holds nothing of any category that it needs there.
// |near_end| is end >= p.group_count - 1 and |present| the categories of
// group |end| (unread when near_end), both fixed for a constituent's rules.
bool NextMayMatch(const Parser& p, int r, int end, bool near_end,
                  const uint64_t* present) {
  const SiftKey& key = p.sift_keys[r];
  if (key.word >= 0 && !near_end) return (present[key.word] & key.bits) != 0;
  const NextNeeds& needs = p.next_needs[r];
  if (needs.count == kNextAnything || near_end) return SecondMayMatch(p, r, end);
  for (int i = 0; i < needs.count; ++i) {
    const unsigned bit = needs.bits[i];
    if ((present[bit / 64] >> (bit % 64) & 1) != 0) return true;
  }
  return false;
}

// Applies the rules [first_rule, first_rule + rule_count) that pass the
// sift, last first.  |slot| (an edge's, else null) holds the rules that
// passed for an earlier edge of the same category and end, or is filled
// here for the later ones.
Status ApplyRules(Parser* p, int first_rule, int rule_count, bool is_reading,
                  int32_t node, int start, int end, uint8_t agreement, SiftSlot* slot) {
  const bool near_end = end >= p->group_count - 1;
  const uint64_t* const present = near_end ? nullptr : p->categories_present[end];
  NotedRule* noted = nullptr;
  int32_t noted_count = 0;
  int32_t note_first = -1;  // where the passing rules are being noted; -1 not
  if (slot != nullptr) {
    if (slot->stamp == p->sift_stamp) {
      noted = p->sift_pool + slot->first;
      noted_count = slot->count;
    } else if (p->sift_used + rule_count <= kSiftPoolSize) {
      note_first = p->sift_used;
    }
  }
  int32_t i = 0;
  int r = first_rule + rule_count - 1;
  while (true) {
    int rule = -1;
    NotedRule* search = nullptr;
    if (noted != nullptr) {
      if (i == noted_count) break;
      search = &noted[i++];
      rule = search->rule;
    } else {
      // Most rules fail at once behind their first constituent: nothing of
      // the categories that they need there begins where it ends.
      while (r >= first_rule && !NextMayMatch(*p, r, end, near_end, present)) --r;
      if (r < first_rule) break;
      rule = r--;
      if (note_first >= 0) {
        search = &p->sift_pool[p->sift_used++];
        *search = {static_cast<uint16_t>(rule), kNotSearched, 0};
      }
    }
    Status st = ApplyRule(p, rule, is_reading, node, start, end, agreement, search);
    if (st < 0) return st;
  }
  if (note_first >= 0) *slot = {p->sift_stamp, note_first, p->sift_used - note_first};
  return status::kOk;
}

// Fills the chart.  0 when an analysis of the top category spans the
// sentence (the top edge is then the last edge), 1 when none does, or a
// negative status.
Status BuildChart(Parser* p) {
  const GrammarRuleTables& rules = Rules();
  const GrammarCodeTables& codes = Codes();
  p->edge_count = 0;
  p->alternative_count = 0;
  p->child_count = 0;
  p->agenda = 0;
  if (++p->sift_stamp == 0) {
    for (SiftSlot& slot : p->sift_slots) slot.stamp = 0;
    p->sift_stamp = 1;
  }
  p->sift_used = 0;
  p->noted_match_count = 0;
  p->noted_entry_count = 0;
  p->shared_searches = 0;
  for (int g = 0; g < p->group_count; ++g) {
    p->groups[g].first_edge = 0;
    p->groups[g].edge_count = 0;
  }
  for (int g = p->group_count - 1; g >= 0; --g) {
    Status st = PollTranStopNow();
    if (st < 0) return st;
    ChartGroup& group = p->groups[g];
    group.first_edge = static_cast<int16_t>(p->edge_count);
    group.edge_count = 0;
    StartGroupIndex(p, g);
    NextStamp(&p->start_stamp, p->phrase_stamp, kPhraseSlots);
    p->agenda = p->edge_count;
    int previous_next = -2;
    for (int i = group.first_reading; i < group.first_reading + group.reading_count;
         ++i) {
      const ChartReading& r = p->readings[i];
      if (r.next < 0) continue;
      if (group.reading_count > 1) {
        if (r.cost >= 300) continue;
        if (p->long_sentence && r.next == previous_next && r.cost > p->limit_reading_cost)
          continue;
      }
      previous_next = r.next;
      if (r.category <= 0) continue;
      st = ApplyRules(p, r.first_rule, r.rule_count, true, i, g, r.next, r.agreement,
                      nullptr);
      if (st < 0) return st;
    }
    while (p->agenda < p->edge_count) {
      int32_t e = p->agenda++;
      const ChartEdge edge = p->edges[e];
      if (edge.category >= rules.phrase_index_count) continue;
      const RuleIndexRow& index = rules.phrase_index[edge.category];
      SiftSlot* slot =
          g_chart_sharing
              ? &p->sift_slots[edge.category * (kChartMaxGroups + 1) + edge.end]
              : nullptr;
      st = ApplyRules(p, index.first_rule, index.rule_count, false, e, g, edge.end,
                      edge.agreement, slot);
      if (st < 0) return st;
    }
  }
  if (p->top_category < 0 || p->group_count == 0) return kNoSpanningAnalysis;
  const RuleRow& top_rule = rules.rules[0];
  int weight = rules.elements[top_rule.first_element].cost_code & 0x1F;
  int32_t top = -1;
  const ChartGroup& first = p->groups[0];
  for (int32_t e = first.first_edge; e < first.first_edge + first.edge_count; ++e) {
    const ChartEdge& edge = p->edges[e];
    if (edge.category != p->top_category || edge.end != p->group_count) continue;
    if (top < 0) {
      Status st = NewEdge(p, top_rule.result, edge.agreement, p->group_count, edge.flags,
                          false, &top);
      if (st < 0) return st;
    }
    int32_t score =
        codes.costs[top_rule.cost_row].cost + (BestScore(*p, e) * weight + 3) / 4;
    ChartChild child = {static_cast<uint16_t>(e), 0, edge.agreement};
    int32_t a = 0;
    Status st =
        NewAlternative(p, 0, std::min(score, kMaxMatchScore), &child, 1, false, &a);
    if (st < 0) return st;
    InsertByScore(p, top, a);
  }
  return top >= 0 ? status::kOk : kNoSpanningAnalysis;
}

// Covers the sentence with the longest pieces found, left to right.
Status BuildFragments(Parser* p) {
  if (p->edge_count >= kChartMaxEdges - 1) return kInnerEdgesFull;
  ChartChild pieces[kChartMaxGroups];
  int n = 0;
  int32_t penalty = 0;
  int g = 0;
  while (g < p->group_count) {
    const ChartGroup& group = p->groups[g];
    int32_t best_reading = -1;
    for (int i = group.first_reading; i < group.first_reading + group.reading_count;
         ++i) {
      const ChartReading& r = p->readings[i];
      if (r.next < 0) continue;
      if (best_reading < 0 || r.next > p->readings[best_reading].next ||
          (r.next == p->readings[best_reading].next &&
           r.cost < p->readings[best_reading].cost))
        best_reading = i;
    }
    int32_t best_edge = -1;
    for (int32_t e = group.first_edge; e < group.first_edge + group.edge_count; ++e) {
      if (p->edges[e].first_alternative == kNoAlternative) continue;
      if (best_edge < 0 || p->edges[e].end > p->edges[best_edge].end ||
          (p->edges[e].end == p->edges[best_edge].end &&
           BestScore(*p, e) < BestScore(*p, best_edge)))
        best_edge = e;
    }
    if (best_reading < 0 && best_edge < 0) {
      penalty += kFragmentPenalty;
      ++g;
      continue;
    }
    bool use_edge = best_edge >= 0;
    if (use_edge && best_reading >= 0) {
      int edge_end = p->edges[best_edge].end;
      int reading_end = p->readings[best_reading].next;
      use_edge = edge_end > reading_end ||
                 (edge_end == reading_end &&
                  BestScore(*p, best_edge) < p->readings[best_reading].cost);
    }
    if (use_edge) {
      pieces[n++] = {static_cast<uint16_t>(best_edge), 0, p->edges[best_edge].agreement};
      penalty += BestScore(*p, best_edge) + kFragmentPenalty;
      g = p->edges[best_edge].end;
    } else {
      const ChartReading& r = p->readings[best_reading];
      pieces[n++] = {static_cast<uint16_t>(best_reading | kReadingNode), 0, r.agreement};
      penalty += r.cost + kFragmentPenalty;
      g = r.next;
    }
  }
  int32_t e = 0;
  Status st = NewEdge(p, 0, 0, p->group_count, 0, false, &e);
  if (st < 0) return st;
  int32_t a = 0;
  st = NewAlternative(p, 0, std::min<int32_t>(penalty, 0xFFFE), pieces, n, false, &a);
  if (st < 0) return kInnerChildrenFull;
  p->edges[e].first_alternative = static_cast<uint16_t>(a);
  p->last_alternative[e] = static_cast<uint16_t>(a);
  p->fragments = true;
  return status::kOk;
}

#ifdef VELL_CHART_DUMP
// The whole chart of every parse, appended to the file that the environment's
// VELL_CHART_DUMP names: built only with -DVELL_CHART_DUMP, to show that a
// change to the parser leaves its edges, alternatives, their order and
// scores as they were (diff the files of two builds).
void DumpChart(const Parser& p) {
  static FILE* out = nullptr;
  if (out == nullptr) {
    const char* path = std::getenv("VELL_CHART_DUMP");
    if (path == nullptr || (out = std::fopen(path, "a")) == nullptr) return;
  }
  std::fprintf(out, "chart %d groups %d edges %d alternatives %d children%s\n",
               p.group_count, p.edge_count, p.alternative_count, p.child_count,
               p.fragments ? " fragments" : "");
  for (int32_t e = 0; e < p.edge_count; ++e) {
    const ChartEdge& edge = p.edges[e];
    std::fprintf(out, "e%d c%d a%d end%d f%d:", e, edge.category, edge.agreement,
                 edge.end, edge.flags);
    for (uint16_t a = edge.first_alternative; a != kNoAlternative;
         a = p.alternatives[a].next) {
      const ChartAlternative& alt = p.alternatives[a];
      std::fprintf(out, " [%d r%d s%d", a, alt.rule, alt.score);
      const ChartChild* c = p.children + alt.first_child;
      for (int i = 0; i < ChildCountOf(p, a); ++i)
        std::fprintf(out, " %x/%d/%d", c[i].node, c[i].element, c[i].agreement);
      std::fputc(']', out);
    }
    std::fputc('\n', out);
  }
  std::fflush(out);
}
#endif

// ---- Forest extraction --------------------------------------------------------

struct Collector {
  Parser* p;
  ParseForest* f;
  uint16_t* number;  // forest number of each chart edge; kUnvisited, kOnStack, kDead
  bool best_only;
};
constexpr uint16_t kUnvisited = 0xFFFF;
constexpr uint16_t kOnStack = 0xFFFE;
constexpr uint16_t kDead = 0xFFFD;

bool ChildReady(const Collector& c, uint16_t node) {
  if (node == kEmptyChild || (node & kReadingNode)) return true;
  return c.number[node] < kDead;
}

// Writes edge |e| (whose children are all emitted) into the forest.
Status EmitEdge(Collector* c, int32_t e) {
  const GrammarRuleTables& rules = Rules();
  Parser& p = *c->p;
  ParseForest& f = *c->f;
  int fragments_edge = p.fragments && e == p.edge_count - 1;
  if (f.edge_count >= kForestMaxEdges) return kInnerForestFull;
  int32_t first_alternative = f.alternative_count;
  int best = -1;
  for (uint16_t a = p.edges[e].first_alternative; a != kNoAlternative;
       a = p.alternatives[a].next) {
    const ChartAlternative& alt = p.alternatives[a];
    int n = ChildCountOf(p, a);
    const ChartChild* kids = p.children + alt.first_child;
    bool ready = true;
    for (int i = 0; i < n && ready; ++i) ready = ChildReady(*c, kids[i].node);
    if (!ready) continue;
    if (n > kMaxMatchChildren && !fragments_edge) return kInnerTooManyChildren;
    if (f.alternative_count >= kForestMaxAlternatives) return kInnerForestFull;
    if (f.child_count + n > kForestMaxChildren) return kInnerForestFull;
    if (best < 0) best = alt.score;
    if (f.alternative_count > first_alternative)
      f.alternatives[f.alternative_count - 1].more = 1;
    const RuleRow& rule = rules.rules[alt.rule];
    f.alternatives[f.alternative_count++] = {
        static_cast<uint16_t>(alt.score - best), alt.rule,
        static_cast<uint16_t>(f.child_count), static_cast<uint16_t>(n), 0};
    for (int i = 0; i < n; ++i) {
      const ChartChild& k = kids[i];
      ForestChild out = {};
      if (fragments_edge) {
        out.node = (k.node & kReadingNode) ? k.node : c->number[k.node];
        out.role = kNoRole;
        out.weight_agreement = static_cast<uint8_t>(4 | (k.agreement & 7) << 5);
      } else {
        const RuleElementRow& el = rules.elements[rule.first_element + k.element];
        out.role = el.role;
        if (k.node == kEmptyChild) {
          out.node = kForestEmptyChild;
          out.weight_agreement = k.agreement;
        } else {
          out.node = (k.node & kReadingNode) ? k.node : c->number[k.node];
          out.weight_agreement =
              static_cast<uint8_t>((el.cost_code & 0x1F) | (k.agreement & 7) << 5);
        }
      }
      f.children[f.child_count++] = out;
    }
    if (c->best_only) break;
  }
  if (best < 0) {
    c->number[e] = kDead;
    return status::kOk;
  }
  c->number[e] = static_cast<uint16_t>(f.edge_count);
  f.edges[f.edge_count++] = static_cast<uint16_t>(first_alternative);
  return status::kOk;
}

Status Collect(Collector* c, int32_t root) {
  Parser& p = *c->p;
  ParseForest& f = *c->f;
  f.edge_count = 0;
  f.alternative_count = 0;
  f.child_count = 0;
  std::fill(c->number, c->number + p.edge_count, kUnvisited);
  struct Frame {
    int32_t edge;
    uint16_t alternative;  // next alternative to look into
    int child;             // next child of it
  };
  Frame stack[kCollectDepth];
  int depth = 0;
  stack[depth++] = {root, p.edges[root].first_alternative, 0};
  c->number[root] = kOnStack;
  while (depth > 0) {
    Frame& top = stack[depth - 1];
    bool descended = false;
    while (top.alternative != kNoAlternative && !descended) {
      int n = ChildCountOf(p, top.alternative);
      const ChartChild* kids = p.children + p.alternatives[top.alternative].first_child;
      while (top.child < n) {
        uint16_t node = kids[top.child++].node;
        if (node == kEmptyChild || (node & kReadingNode) || c->number[node] != kUnvisited)
          continue;
        if (depth >= kCollectDepth) return kInnerTooDeep;
        c->number[node] = kOnStack;
        stack[depth++] = {node, p.edges[node].first_alternative, 0};
        descended = true;
        break;
      }
      if (descended) break;
      top.alternative =
          c->best_only ? kNoAlternative : p.alternatives[top.alternative].next;
      top.child = 0;
    }
    if (descended) continue;
    Status st = EmitEdge(c, top.edge);
    if (st < 0) return st;
    --depth;
  }
  if (c->number[root] >= kDead) return kInnerNoRoot;
  return status::kOk;
}

Status CollectParses(Parser* p) {
  ParseForest& f = TheParseForest();
  f.edge_count = 0;
  f.alternative_count = 0;
  f.child_count = 0;
  f.reading_count = p->reading_count;
  f.fragments = p->fragments;
  f.top_score = 0;
  if (f.edges == nullptr) return kInnerForestFull;
  static uint16_t numbers[kChartMaxEdges];
  int32_t root = p->edge_count - 1;
  if (root < 0) return kInnerNoRoot;
  Collector c = {p, &f, numbers, false};
  Status st = Collect(&c, root);
  if (st == kInnerForestFull || st == kInnerTooDeep) {
    // Too many analyses to hand on: keep the best of each edge.
    c.best_only = true;
    st = Collect(&c, root);
  }
  if (st < 0) return st;
  f.top_score = BestScore(*p, root);
  return status::kOk;
}

Status MapStatus(Status st) {
  if (st == kInnerTooManyGroups || st == kInnerTooManyReadings)
    return status::kTextTooLong;
  if (st == kInnerNoRoot || st == kInnerOutOfOrder) return status::kNoProgress;
  if (st >= kInnerForestFull && st <= -1) return status::kNoMemory;
  return st;
}

void FindGrammarRows(Parser* p) {
  const GrammarRuleTables& rules = Rules();
  static const char* const kTops[] = {"SC", "TE", nullptr, "CA", nullptr, "SM", "NP",
                                      "FA", "BA", "AV",    "HP", "VP",    "SL"};
  p->top_category = -1;
  if (p->mode >= 0 && p->mode < static_cast<int>(std::size(kTops)) &&
      kTops[p->mode] != nullptr) {
    int row = PhraseRowNamed(kTops[p->mode]);
    if (row >= 0 && (Codes().phrases[row].flags & kPhraseTop)) p->top_category = row;
  }
  p->db_phrase = PhraseRowNamed("DB");
  p->x2_phrase = PhraseRowNamed("2X");
  p->x4_phrase = PhraseRowNamed("4X");
  p->av2_category = CategoryRowNamed("AV2", rules.word_index_count);
  p->fallback_category = CategoryRowNamed("POS", rules.word_index_count);
  if (p->av2_category == 0) p->av2_category = -1;
  if (p->fallback_category == 0) p->fallback_category = -1;
}

}  // namespace

Status InitChartParser() {
  TermChartParser();
  Status st = LoadGrammarRules();
  if (st < 0) return st;
  for (int i = 0; i < 3; ++i) {
    g_arrays[i] = static_cast<uint8_t*>(std::calloc(1, kArrayBytes[i]));
    if (g_arrays[i] == nullptr) {
      TermChartParser();
      return status::kNoMemory;
    }
  }
  g_parser.edges = reinterpret_cast<ChartEdge*>(g_arrays[0]);
  g_parser.alternatives = reinterpret_cast<ChartAlternative*>(g_arrays[1]);
  g_parser.children = reinterpret_cast<ChartChild*>(g_arrays[2]);
  return status::kOk;
}

void TermChartParser() {
  FreeGrammarRules();
  for (uint8_t*& array : g_arrays) {
    std::free(array);
    array = nullptr;
  }
  g_parser.edges = nullptr;
  g_parser.alternatives = nullptr;
  g_parser.children = nullptr;
  std::free(g_parser.codes);
  std::free(g_parser.pool);
  g_parser.codes = nullptr;
  g_parser.pool = nullptr;
  g_parser.code_capacity = 0;
  g_parser.pool_capacity = 0;
  g_used_fragments = false;
}

uint8_t* ChartArray(int which) {
  return which >= 0 && which < 3 ? g_arrays[which] : nullptr;
}

Status ParseChart(int16_t parse_mode, ReadingList* readings, int32_t reading_count,
                  const char* text, int32_t rule_switch) {
  Parser* p = &g_parser;
  g_used_fragments = false;
  p->fragments = false;
  p->rule_switch = rule_switch != 0;
  p->code_count = 0;
  p->pool_used = 1;
  g_counts = {};
  if (p->edges == nullptr || readings == nullptr || text == nullptr ||
      reading_count < 0 ||
      static_cast<uint64_t>(reading_count) * sizeof(Reading) > readings->used)
    return status::kBadArgument;
  p->mode = parse_mode;
  p->input = reinterpret_cast<const Reading*>(readings->base);
  p->reading_count = reading_count;
  p->text = text;
  p->text_length = std::strlen(text);
  p->extended_rules = GetSFlag() != 0;
  p->limit_groups = ParserLimit(0);
  p->limit_rule_cost = ParserLimit(1);
  p->limit_reading_cost = ParserLimit(2);
  FindGrammarRows(p);
  if (p->next_generation != Rules().generation) KeyNextElements(p);
  if (reading_count > kChartMaxReadings) return MapStatus(kInnerTooManyReadings);
  OrderReadings(reinterpret_cast<Reading*>(readings->base), reading_count);
  Status st = BuildGroups(p, p->input, reading_count);
  if (st < 0) return MapStatus(st);
  p->long_sentence = p->group_count > p->limit_groups;
  NextStamp(&p->parse_stamp, p->rule_stamp, kMaxRuleRows);
  st = BuildChartReadings(p);
  if (st < 0) return MapStatus(st);
  st = BuildChart(p);
  if (st != status::kOk && st != status::kBusyTimeout && st != status::kStopped)
    st = BuildFragments(p);
  g_counts = {p->group_count, p->edge_count, p->alternative_count, p->child_count,
              p->shared_searches};
#ifdef VELL_CHART_DUMP
  DumpChart(*p);
#endif
  if (st < 0) return MapStatus(st);
  g_used_fragments = p->fragments;
  st = CollectParses(p);
  return st < 0 ? MapStatus(st) : status::kOk;
}

bool ChartUsedFragments() { return g_used_fragments; }

ChartCounts LastChartCounts() { return g_counts; }

void SetChartSharing(bool on) { g_chart_sharing = on; }
