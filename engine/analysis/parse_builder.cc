#include "engine/analysis/parse_builder.h"

#include <algorithm>
#include <cstring>

#include "engine/analysis/built_tree.h"
#include "engine/analysis/coordination.h"
#include "engine/analysis/parse_forest.h"
#include "engine/analysis/semantic_hierarchy.h"
#include "engine/analysis/serialized_parse.h"
#include "engine/analysis/slot_matching.h"
#include "engine/analysis/word_entries.h"
#include "engine/analysis/work_arena.h"
#include "engine/control/stop_poll.h"
#include "engine/grammar/grammar_rules.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"

namespace {

using namespace grammar_format;
namespace ic = internal_category;

// Inner statuses; BuildParseStructure maps them.
constexpr Status kInnerTooManyNodes = -2;
constexpr Status kInnerChoicesFull = -3;
constexpr Status kInnerPendingFull = -4;
constexpr Status kInnerNoPlace = -7;
constexpr Status kInnerFewLeaves = -9;
constexpr Status kInnerNoHead = -11;
constexpr Status kInnerArenaFull = -12;
constexpr Status kInnerTooManyReadings = -10;
constexpr Status kInnerNoReadings = -13;
constexpr Status kInnerRefused = -14;
constexpr Status kInnerNoTree = -15;

constexpr int kMaxWorkNodes = 768;
constexpr int kMaxPending = 256;
constexpr int kMaxChoices = 512;
constexpr int32_t kTreeArenaBytes = 0x25000;
constexpr int32_t kInitialBound = 9999;
// Trees evaluated for one sentence at most (parse_builder.h says why);
// SetEvaluatedTreeCap changes it for a measurement.
int g_evaluated_tree_cap = kDefaultEvaluatedTreeCap;

constexpr uint8_t kUnset = 0xFE;
constexpr uint8_t kLeafCategory = 0xFF;
constexpr uint16_t kNone = 0xFFFF;

struct WorkNode {
  uint16_t parent;
  uint16_t next;
  uint16_t first_child;
  uint16_t last_child;
  uint16_t forest;  // reading | kForestReadingBit for a leaf
  uint8_t category;
  uint8_t marker_placed;
  int32_t pad;  // the first reading below the node, once the tree is complete
};
static_assert(sizeof(WorkNode) == 16);

enum PendingKind : uint8_t { kPendingExpand, kPendingLeaf, kPendingPlace };
struct Pending {
  uint16_t node;
  uint16_t forest;
  uint8_t kind;
  uint8_t weight;
};

struct Choice {
  int32_t edge;         // forest edge
  int32_t alternative;  // forest alternative taken
  int32_t running;      // running score with this choice
  uint16_t node;        // working node the alternative was expanded into
  uint8_t weight;
  uint8_t pad;
};

// The state of the tree being built just before a choice's alternative was
// expanded, so that the next tree, which differs from it from that choice
// on, resumes there instead of being built again from the root.  Working
// nodes and pending entries that the later steps changed are put back from
// two undo logs; what they appended is cut off.
struct ChoiceMark {
  int32_t node_count;
  int32_t pending_count;
  int32_t last_leaf;
  int32_t node_undo;     // length of the node undo log
  int32_t pending_undo;  // length of the pending undo log
  int32_t leaf_count;
  int32_t marker_count;
};

struct NodeUndo {
  uint16_t node;
  WorkNode old;
};

struct PendingUndo {
  uint16_t index;
  Pending old;
};

// Room of the undo logs for one tree; a tree that needs more is built again
// from the root next time.
constexpr int32_t kMaxNodeUndo = 4096;
constexpr int32_t kMaxPendingUndo = 2048;

struct Kept {
  int32_t score;
  int32_t running;
  int32_t size;
  int32_t offset;  // in the tree arena
};

struct Builder {
  WorkNode* nodes = nullptr;
  int32_t node_count = 0;
  Pending* pending = nullptr;
  int32_t pending_count = 0;
  Choice* choices = nullptr;
  int32_t choice_count = 0;
  int32_t fixed = 0;  // choices replayed from the last tree
  int32_t last_leaf = -1;
  // The word leaves made (every one is linked as it is made, and moves only
  // from one parent to another), and the marker nodes made, in the order of
  // their numbers (a node's category says once made whether it is a marker).
  int32_t leaf_count = 0;
  uint16_t* markers = nullptr;
  int32_t marker_count = 0;
  // Resuming at a choice (see ChoiceMark): one mark per choice, the undo
  // logs, and the node and pending counts below which changes are logged
  // (those of the latest mark: what lies above is cut off by any resumption).
  ChoiceMark* marks = nullptr;
  NodeUndo* node_undo = nullptr;
  int32_t node_undo_count = 0;
  PendingUndo* pending_undo = nullptr;
  int32_t pending_undo_count = 0;
  int32_t log_nodes_below = 0;
  int32_t log_pending_below = 0;
  bool logs_whole = true;  // no change was left out of the logs
  // While a tree is evaluated, the working nodes it changes are logged once
  // each (g_eval_undo) and put back afterwards, so that the next tree
  // resumes from the tree as built.
  bool evaluating = false;
  int32_t eval_undo_count = 0;
  // Text span of each forest edge, for the rules' feature bits.
  int16_t* edge_start = nullptr;
  int16_t* edge_end = nullptr;

  uint8_t* arena = nullptr;
  int32_t arena_used = 0;
  Kept kept[kMaxParseTrees];
  int32_t kept_count = 0;
  int32_t threshold = kInitialBound;
  int32_t worst_kept = 0;
  int32_t bound = kInitialBound;
  int32_t wanted = 1;
  int32_t evaluated = 0;

  const Reading* readings = nullptr;
  int32_t reading_count = 0;
  int16_t sentence_type = 0;
  uint8_t root_agreement = 0;
  bool ready = false;
};

Builder g_builder;
bool g_resume_trees = true;
ChoiceMark g_marks[kMaxChoices];
NodeUndo g_node_undo[kMaxNodeUndo];
PendingUndo g_pending_undo[kMaxPendingUndo];
// The working tree and choices as built, kept while the evaluation rewrites
// them, so that the next tree can resume from them.
uint16_t g_markers[kMaxWorkNodes];
NodeUndo g_eval_undo[kMaxWorkNodes];
// The evaluation that last logged each working node; the stamps outlive the
// builder's state, so the rounds only ever rise (and the stamps are cleared
// when the count wraps).
uint32_t g_eval_stamp[kMaxWorkNodes];
uint32_t g_eval_round = 0;
// The serialized node that each choice's working node became in the tree
// being evaluated.
uint16_t g_choice_tree_node[kMaxChoices];
BuiltTree g_tree;
uint8_t g_scratch[kSerializedMaxTreeSize];

// Two analyses that differ only in what no node of the tree shows (a rule
// that shapes the same nodes, an alternative below a silent node) give the
// same tree before its feature bits are passed down and its words' entries
// are chosen, and the choice and the coordination penalty then come out the
// same.  A fifth of the trees of a sentence are such repeats; the sentence
// keeps what each distinct tree scored, keyed by the tree's bytes (compared
// whole, the hash only finds them).
struct FitMemo {
  uint64_t hash;
  int32_t offset;  // of the key in g_fit_keys
  int32_t size;
  int32_t fit;  // entry fit and coordination penalty
  bool refused;
  bool partial;  // the tree was given up half chosen: |fit| is only its least
};
constexpr int32_t kMaxFitMemos = 64;
constexpr int32_t kFitKeyBytes = 0x40000;
// A tree's key: its counts, nodes, internal categories, words (without the
// number of their working leaf, which nothing after the building reads) and
// the node of each word.
constexpr int32_t kMaxFitKeySize =
    8 + kSerializedMaxNodes * (sizeof(SerializedNode) + 1) +
    kSerializedMaxWords * (sizeof(SerializedWord) + sizeof(uint16_t));
FitMemo g_fit_memos[kMaxFitMemos];
int32_t g_fit_memo_count = 0;
alignas(8) uint8_t g_fit_keys[kFitKeyBytes];
int32_t g_fit_keys_used = 0;
bool g_fit_memo_on = true;
bool g_fit_limit_on = true;
int32_t g_fits_given_up = 0;  // trees of the sentence whose entry choice gave up
int32_t g_fit_repeats = 0;    // trees of the sentence found in the memo
alignas(8) uint8_t g_fit_key[kMaxFitKeySize + 32];
BuildCounts g_counts = {};
// The least fit of a word of each reading of the sentence (LowestEntryFit),
// found when a tree first has such a word.
int32_t g_lowest_fit[2048];
bool g_lowest_fit_known[2048];
// What a word of each reading of the sentence starts with in every tree
// (InitialWordBits), found when a tree first has such a word.
struct WordStart {
  uint32_t candidate_mask;
  uint32_t features;        // the own entry's bits and the reading's variant bit
  uint32_t adjective_bits;  // added under an adjective node
  uint16_t entry;
  char category[5];  // of the reading's own entry, which its senses share
};
WordStart g_word_start[2048];
bool g_word_start_known[2048];
bool g_word_start_cache_on = true;

// The tables are objects of their own modules that stay where they are
// (loading fills them in place), so their addresses are taken once and the
// hot paths need no call to reach them.
const GrammarRuleTables* const g_rule_tables = &GrammarRules();
const GrammarCodeTables* const g_code_tables = &GrammarCodes();
const GrammarRuleTables& Rules() { return *g_rule_tables; }
const GrammarCodeTables& Codes() { return *g_code_tables; }

// ---- Working tree ----------------------------------------------------------

bool IsMarker(uint8_t category) {
  return category >= ic::kFirstMarker && category < ic::kFirstNone;
}

// Logs working node |n|, before the evaluation's first change to it.
void TouchForEvaluation(Builder* b, int32_t n) {
  if (g_eval_stamp[n] == g_eval_round) return;
  g_eval_stamp[n] = g_eval_round;
  g_eval_undo[b->eval_undo_count++] = {static_cast<uint16_t>(n), b->nodes[n]};
}

// Logs working node |n| before a change, when a resumption may need it back
// (or, while a tree is evaluated, when the evaluation is to be undone: the
// evaluation logs from node 0 on).
void Touch(Builder* b, int32_t n) {
  if (n >= b->log_nodes_below) {
    if (b->evaluating) TouchForEvaluation(b, n);
    return;
  }
  if (b->node_undo_count >= kMaxNodeUndo) {
    b->logs_whole = false;
    return;
  }
  b->node_undo[b->node_undo_count++] = {static_cast<uint16_t>(n), b->nodes[n]};
}

Status NewNode(Builder* b, uint8_t category, uint16_t forest, int32_t* out) {
  if (b->node_count >= kMaxWorkNodes) return kInnerTooManyNodes;
  int32_t n = b->node_count++;
  b->nodes[n] = {kNone, kNone, kNone, kNone, forest, category, 0, 0};
  if (category == kLeafCategory) {
    ++b->leaf_count;
  } else if (IsMarker(category)) {
    b->markers[b->marker_count++] = static_cast<uint16_t>(n);
  }
  *out = n;
  return status::kOk;
}

void Link(Builder* b, int32_t node, int32_t parent) {
  Touch(b, node);
  Touch(b, parent);
  if (b->nodes[parent].last_child != kNone) Touch(b, b->nodes[parent].last_child);
  WorkNode& n = b->nodes[node];
  n.parent = static_cast<uint16_t>(parent);
  n.next = kNone;
  WorkNode& p = b->nodes[parent];
  if (p.last_child == kNone) {
    p.first_child = static_cast<uint16_t>(node);
  } else {
    b->nodes[p.last_child].next = static_cast<uint16_t>(node);
  }
  p.last_child = static_cast<uint16_t>(node);
}

void Unlink(Builder* b, int32_t node) {
  WorkNode& n = b->nodes[node];
  if (n.parent == kNone) return;
  Touch(b, node);
  Touch(b, n.parent);
  WorkNode& p = b->nodes[n.parent];
  uint16_t prev = kNone;
  for (uint16_t c = p.first_child; c != kNone; prev = c, c = b->nodes[c].next) {
    if (c != node) continue;
    if (prev != kNone) Touch(b, prev);
    if (prev == kNone) {
      p.first_child = n.next;
    } else {
      b->nodes[prev].next = n.next;
    }
    if (p.last_child == node) p.last_child = prev;
    break;
  }
  n.parent = kNone;
  n.next = kNone;
}

Status Push(Builder* b, PendingKind kind, int32_t node, uint16_t forest, int weight) {
  if (b->pending_count >= kMaxPending) return kInnerPendingFull;
  b->pending[b->pending_count++] = {static_cast<uint16_t>(node), forest,
                                    static_cast<uint8_t>(kind),
                                    static_cast<uint8_t>(std::min(weight, 255))};
  return status::kOk;
}

// The attachment bit of a marker category: '>' 1, '?' 2, '=' 3, '<' 4.
int MarkerBit(uint8_t category) {
  switch (category) {
    case 62:
      return 1;
    case 63:
      return 2;
    case 61:
      return 3;
    case 60:
      return 4;
    default:
      return 7;
  }
}

int OutputMask(uint8_t category) {
  const GrammarCodeTables& c = Codes();
  return category < c.output_category_count ? c.output_categories[category].mask : 0;
}

bool Qualifies(const Builder& b, int32_t node, int bit) {
  int32_t n = node;
  while (n != kNone && b.nodes[n].category == ic::kCoordination) n = b.nodes[n].parent;
  if (n == kNone) return false;
  uint8_t c = b.nodes[n].category;
  return c == ic::kRoot || (c < ic::kFirstMarker && (OutputMask(c) & bit) != 0);
}

// Finds the node that takes marker |m| and links it there.
Status PlaceMarker(Builder* b, int32_t m) {
  int bit = MarkerBit(b->nodes[m].category);
  int32_t taken = kNone;
  if (b->last_leaf >= 0) {
    int32_t from = b->last_leaf;
    for (int32_t p = b->nodes[from].parent; p != kNone;
         from = p, p = b->nodes[p].parent) {
      if (p == m) continue;
      if (Qualifies(*b, p, bit) || b->nodes[p].first_child != from) {
        taken = p;
        break;
      }
    }
  } else {
    int32_t n = b->nodes[m].parent;
    while (n != kNone && !Qualifies(*b, n, bit) && b->nodes[n].next == kNone &&
           b->nodes[n].parent != kNone)
      n = b->nodes[n].parent;
    taken = n;
  }
  if (taken == kNone) return kInnerNoPlace;
  Unlink(b, m);
  Link(b, m, taken);
  Touch(b, m);
  b->nodes[m].marker_placed = 1;
  return status::kOk;
}

// ---- Expansion of one alternative ------------------------------------------

struct Expansion {
  Builder* b;
  int32_t node;  // the phrase's own node
  const RuleRow* rule;
  const RoleRow* roles;
  int32_t role_count;
  // The node of each role so far; rows from role_filled on are unset (-1)
  // and are cleared only when first used, as most rules use a few roles.
  int16_t role_node[256];
  int32_t role_filled;
  int32_t run_node;  // the node of the run being placed; -1 outside runs
  int weight;
};

int RoleRowCount(const RuleRow& rule) { return Rules().role_count - rule.first_role_row; }

// The node slot of role |role| (below 256), cleared when first used.
int16_t& RoleNode(Expansion* x, int role) {
  if (role >= x->role_filled) {
    std::fill(x->role_node + x->role_filled, x->role_node + role + 1,
              static_cast<int16_t>(-1));
    x->role_filled = role + 1;
  }
  return x->role_node[role];
}

// The node of role |role|, made on demand as the role table says.
Status NodeForRole(Expansion* x, int role, int depth, int32_t* out) {
  if (role == kNoRole) {
    *out = x->run_node >= 0 ? x->run_node : x->node;
    return status::kOk;
  }
  if (role == x->rule->head_role) {
    *out = x->node;
    return status::kOk;
  }
  if (RoleNode(x, role) >= 0) {
    *out = x->role_node[role];
    return status::kOk;
  }
  if (depth > 32 || role >= x->role_count) return kInnerNoHead;
  const RoleRow& row = x->roles[role];
  if (row.node >= ic::kFirstNone) return kInnerNoHead;
  int32_t parent = 0;
  Status st = NodeForRole(x, row.head, depth + 1, &parent);
  if (st < 0) return st;
  int32_t n = 0;
  st = NewNode(x->b, row.node, kForestEmptyChild, &n);
  if (st < 0) return st;
  Link(x->b, n, parent);
  if (IsMarker(row.node)) {
    st = Push(x->b, kPendingPlace, n, 0, 0);
    if (st < 0) return st;
  }
  RoleNode(x, role) = static_cast<int16_t>(n);
  *out = n;
  return status::kOk;
}

int ChildWeight(int parent_weight, const ForestChild& c) {
  int factor = (((c.weight_agreement & 0x1F) + 3) / 4) & 0x0F;
  return parent_weight * factor;
}

// One placed constituent: where its content goes and what is pending for it.
struct Placement {
  int32_t target;  // node that receives the content (the constituent's node)
  int32_t marker;  // marker node to place first, or -1
  uint16_t forest;
  bool leaf;
  bool merge;  // an edge expanded into the phrase's own node
  int weight;
};

// Places children [from, to) of the alternative; runs recurse.
Status PlaceChildren(Expansion* x, const ParseForest& f, int32_t first_child, int from,
                     int to, Placement* out, int* count) {
  const int head = x->rule->head_role;
  // Pass 1: every constituent with a role of its own gets its node, so that
  // roles named as heads before their constituent appear are found.
  int32_t targets[256];
  for (int i = from; i < to; ++i) {
    targets[i] = -1;
    const ForestChild& c = f.children[first_child + i];
    if (c.node == kForestEmptyChild) {
      i = std::max(i, static_cast<int>(c.weight_agreement) - 1);
      continue;
    }
    int role = c.role;
    if (role == kNoRole || role == head || role >= x->role_count) continue;
    const RoleRow& row = x->roles[role];
    bool leaf = (c.node & kForestReadingBit) != 0;
    if (row.node == kKeepOwnNodes) {
      if (leaf) continue;
      int32_t n = 0;
      Status st = NewNode(x->b, kUnset, c.node, &n);
      if (st < 0) return st;
      targets[i] = n;
    } else {
      int32_t n = 0;
      Status st = NewNode(x->b, row.node, c.node, &n);
      if (st < 0) return st;
      targets[i] = n;
    }
    if (RoleNode(x, role) < 0) x->role_node[role] = static_cast<int16_t>(targets[i]);
  }
  // Pass 2: link the nodes under their heads and note what is pending.
  for (int i = from; i < to; ++i) {
    const ForestChild& c = f.children[first_child + i];
    if (c.node == kForestEmptyChild) {
      int run_end = std::min(to, static_cast<int>(c.weight_agreement));
      if (run_end <= i) continue;
      // The run's own node: of the closing jump's role category, or none.
      int32_t run_node = -1;
      if (c.role != kNoRole && c.role < x->role_count) {
        const RoleRow& row = x->roles[c.role];
        int32_t parent = 0;
        Status st = NodeForRole(x, row.head, 0, &parent);
        if (st < 0) return st;
        if (row.node < ic::kFirstMarker) {
          st = NewNode(x->b, row.node, kForestEmptyChild, &run_node);
          if (st < 0) return st;
          Link(x->b, run_node, parent);
        } else {
          run_node = parent;
        }
      }
      int16_t saved[256];
      const int32_t saved_filled = x->role_filled;
      std::memcpy(saved, x->role_node, sizeof(int16_t) * saved_filled);
      int32_t saved_run = x->run_node;
      if (run_node >= 0) x->run_node = run_node;
      Status st = PlaceChildren(x, f, first_child, i + 1, run_end, out, count);
      x->run_node = saved_run;
      std::memcpy(x->role_node, saved, sizeof(int16_t) * saved_filled);
      x->role_filled = saved_filled;
      if (st < 0) return st;
      i = run_end - 1;
      continue;
    }
    bool leaf = (c.node & kForestReadingBit) != 0;
    int role = c.role;
    Placement p = {-1, -1, c.node, leaf, false, ChildWeight(x->weight, c)};
    if (role == kNoRole || role >= x->role_count) {
      int32_t parent = x->run_node >= 0 ? x->run_node : x->node;
      if (leaf) {
        p.target = parent;
      } else {
        int32_t n = 0;
        Status st = NewNode(x->b, kUnset, c.node, &n);
        if (st < 0) return st;
        Link(x->b, n, parent);
        p.target = n;
      }
    } else if (role == head) {
      p.target = x->node;
      p.merge = !leaf;
    } else {
      const RoleRow& row = x->roles[role];
      int32_t parent = 0;
      Status st = NodeForRole(x, row.head, 0, &parent);
      if (st < 0) return st;
      if (targets[i] < 0) {
        p.target = parent;  // a word that keeps no node: it joins its head
      } else {
        int32_t n = targets[i];
        if (n == parent) return kInnerNoHead;
        Link(x->b, n, parent);
        if (IsMarker(row.node)) {
          // The constituent hangs under the marker in a node of its own.
          p.marker = n;
          if (!leaf) {
            int32_t inner = 0;
            st = NewNode(x->b, kUnset, c.node, &inner);
            if (st < 0) return st;
            Link(x->b, inner, n);
            p.target = inner;
          } else {
            p.target = n;
          }
        } else {
          p.target = n;
        }
      }
    }
    if (*count >= 256) return kInnerPendingFull;
    out[(*count)++] = p;
  }
  return status::kOk;
}

Status Expand(Builder* b, const ParseForest& f, int32_t node, int32_t alternative,
              int weight) {
  const ForestAlternative& alt = f.alternatives[alternative];
  const RuleRow& rule = Rules().rules[alt.rule];
  Expansion x;
  x.b = b;
  x.node = node;
  x.rule = &rule;
  x.roles = Rules().roles + rule.first_role_row;
  x.role_count = std::min(256, RoleRowCount(rule));
  x.run_node = -1;
  x.weight = weight;
  x.role_filled = 0;
  WorkNode& n = b->nodes[node];
  if (n.category == kUnset && rule.head_role != kNoRole &&
      rule.head_role < x.role_count && x.roles[rule.head_role].node < ic::kFirstMarker) {
    Touch(b, node);
    n.category = x.roles[rule.head_role].node;
  }
  Placement placed[256];
  int count = 0;
  Status st = PlaceChildren(&x, f, alt.first_child, 0, alt.child_count, placed, &count);
  if (st < 0) return st;
  // Pending entries in reverse, so that the first constituent comes first.
  for (int i = count - 1; i >= 0; --i) {
    const Placement& p = placed[i];
    if (p.leaf) {
      st = Push(b, kPendingLeaf, p.target, p.forest, 0);
    } else {
      st = Push(b, kPendingExpand, p.target, p.forest, p.weight);
    }
    if (st < 0) return st;
    if (p.marker >= 0) {
      st = Push(b, kPendingPlace, p.marker, 0, 0);
      if (st < 0) return st;
    }
  }
  return status::kOk;
}

// Expands what is pending until the tree is complete: the first |replay|
// choices take the alternatives recorded in them, every later one its edge's
// best.  Each choice's mark is recorded before its expansion.
Status ExpandPending(Builder* b, const ParseForest& f, int32_t replay) {
  Status st = status::kOk;
  while (b->pending_count > 0) {
    int32_t top = --b->pending_count;
    if (top < b->log_pending_below) {
      if (b->pending_undo_count < kMaxPendingUndo) {
        b->pending_undo[b->pending_undo_count++] = {static_cast<uint16_t>(top),
                                                    b->pending[top]};
      } else {
        b->logs_whole = false;
      }
    }
    Pending p = b->pending[top];
    if (p.kind == kPendingLeaf) {
      int32_t leaf = 0;
      st = NewNode(b, kLeafCategory, p.forest, &leaf);
      if (st < 0) return st;
      Link(b, leaf, p.node);
      b->last_leaf = leaf;
      continue;
    }
    if (p.kind == kPendingPlace) {
      st = PlaceMarker(b, p.node);
      if (st < 0) return st;
      continue;
    }
    int32_t edge = p.forest;
    int32_t alternative = f.edges[edge];
    int32_t running = b->choice_count > 0 ? b->choices[b->choice_count - 1].running : 0;
    if (b->choice_count < replay) {
      const Choice& c = b->choices[b->choice_count];
      alternative = c.alternative;
      running = c.running;
    } else {
      if (b->choice_count >= kMaxChoices) return kInnerChoicesFull;
    }
    b->marks[b->choice_count] = {b->node_count,      b->pending_count,      b->last_leaf,
                                 b->node_undo_count, b->pending_undo_count, b->leaf_count,
                                 b->marker_count};
    b->log_nodes_below = b->node_count;
    b->log_pending_below = b->pending_count;
    b->choices[b->choice_count++] = {
        edge, alternative, running, static_cast<uint16_t>(p.node), p.weight, 0};
    st = Expand(b, f, p.node, alternative, p.weight);
    if (st < 0) return st;
  }
  return status::kOk;
}

// Builds the tree that the first |b->fixed| choices describe, taking the best
// alternative at every later choice.
Status BuildTree(Builder* b, const ParseForest& f) {
  b->node_count = 0;
  b->pending_count = 0;
  b->last_leaf = -1;
  b->leaf_count = 0;
  b->marker_count = 0;
  b->node_undo_count = 0;
  b->pending_undo_count = 0;
  b->log_nodes_below = 0;
  b->log_pending_below = 0;
  b->logs_whole = true;
  int32_t replay = b->fixed;
  b->choice_count = 0;
  int32_t root_edge = f.edge_count - 1;
  int32_t root = 0;
  Status st = NewNode(b, kUnset, static_cast<uint16_t>(root_edge), &root);
  if (st < 0) return st;
  if (f.fragments) {
    b->nodes[root].category = ic::kRoot;
    const ForestAlternative& alt = f.alternatives[f.edges[root_edge]];
    for (int i = alt.child_count - 1; i >= 0; --i) {
      const ForestChild& c = f.children[alt.first_child + i];
      int32_t n = 0;
      bool leaf = (c.node & kForestReadingBit) != 0;
      st = NewNode(b, leaf ? ic::kRoot : kUnset, c.node, &n);
      if (st < 0) return st;
      Link(b, n, root);
      st = Push(b, leaf ? kPendingLeaf : kPendingExpand, n, c.node, 16);
      if (st < 0) return st;
    }
    // Linked last to first: put them back in order.
    uint16_t prev = kNone;
    for (uint16_t c = b->nodes[root].first_child; c != kNone;) {
      uint16_t next = b->nodes[c].next;
      b->nodes[c].next = prev;
      prev = c;
      c = next;
    }
    std::swap(b->nodes[root].first_child, b->nodes[root].last_child);
  } else {
    st = Push(b, kPendingExpand, root, static_cast<uint16_t>(root_edge), 16);
    if (st < 0) return st;
  }
  return ExpandPending(b, f, replay);
}

// Builds the next tree from the last one, which it equals up to choice
// |b->fixed| - 1 (whose alternative NextChoices has changed): the state
// before that choice is put back from the logs, and the building goes on
// from there.  The same tree as BuildTree's.
Status ResumeTree(Builder* b, const ParseForest& f) {
  const int32_t i = b->fixed - 1;
  const ChoiceMark& m = b->marks[i];
  while (b->node_undo_count > m.node_undo) {
    const NodeUndo& u = b->node_undo[--b->node_undo_count];
    b->nodes[u.node] = u.old;
  }
  while (b->pending_undo_count > m.pending_undo) {
    const PendingUndo& u = b->pending_undo[--b->pending_undo_count];
    b->pending[u.index] = u.old;
  }
  b->node_count = m.node_count;
  b->pending_count = m.pending_count;
  b->last_leaf = m.last_leaf;
  b->leaf_count = m.leaf_count;
  b->marker_count = m.marker_count;
  b->log_nodes_below = m.node_count;
  b->log_pending_below = m.pending_count;
  const Choice c = b->choices[i];
  b->choice_count = i + 1;
  Status st = Expand(b, f, c.node, c.alternative, c.weight);
  if (st < 0) return st;
  return ExpandPending(b, f, 0);
}

// Chooses the next tree: the latest choice with another alternative whose
// score stays within the bound.  False when the enumeration is over.
bool NextChoices(Builder* b, const ParseForest& f) {
  for (int32_t i = b->choice_count - 1; i >= 0; --i) {
    Choice& c = b->choices[i];
    if (!f.alternatives[c.alternative].more) continue;
    int32_t next = c.alternative + 1;
    int32_t before = i > 0 ? b->choices[i - 1].running : 0;
    int32_t extra = (c.weight * f.alternatives[next].score_above_best + 8) / 16;
    int32_t running = before + extra;
    if (running > b->bound) continue;
    c.alternative = next;
    c.running = running;
    b->fixed = i + 1;
    return true;
  }
  return false;
}

// ---- From the working tree to the built tree --------------------------------

// The first reading below each working node, by which children are ordered.
int32_t ComputeFirstReading(Builder* b, int32_t n, int depth) {
  WorkNode& w = b->nodes[n];
  if (w.category == kLeafCategory) return w.pad = w.forest & 0x7FFF;
  int32_t first = 0x7FFFFFFF;
  if (depth < kMaxWorkNodes)
    for (uint16_t c = w.first_child; c != kNone; c = b->nodes[c].next)
      first = std::min(first, ComputeFirstReading(b, c, depth + 1));
  return w.pad = first;
}

bool IsTransparent(const Builder& b, int32_t n) {
  uint8_t c = b.nodes[n].category;
  return n != 0 && c != kLeafCategory && (c == kUnset || c >= ic::kFirstNone);
}

// Moves the children of every placed marker under the nearest ancestor whose
// output mask takes the marker's bit (its parent when none does), the
// markers taken in the order of their numbers.
void DissolveMarkers(Builder* b) {
  for (int32_t i = 0; i < b->marker_count; ++i) {
    const int32_t n = b->markers[i];
    if (b->nodes[n].parent == kNone) continue;
    int bit = MarkerBit(b->nodes[n].category);
    int32_t to = b->nodes[n].parent;
    for (int32_t a = to; a != kNone; a = b->nodes[a].parent) {
      uint8_t c = b->nodes[a].category;
      if (c == ic::kCoordination) continue;
      if (c < ic::kFirstMarker && (OutputMask(c) & bit) != 0) {
        to = a;
        break;
      }
    }
    while (b->nodes[n].first_child != kNone) {
      int32_t c = b->nodes[n].first_child;
      Unlink(b, c);
      Link(b, c, to);
    }
    Unlink(b, n);
  }
}

struct Serializer {
  const Builder* b;
  BuiltTree* t;
  int16_t work_to_tree[kMaxWorkNodes];
  int32_t leaves;
};

// Where Gather goes on behind each transparent node it has entered (a tree
// nests no deeper than it has nodes).
uint16_t g_gather_resume[kMaxWorkNodes];

// A node child by its first reading (-1 for the subject that goes first).
struct Kid {
  int32_t first;
  int32_t node;
};

// The leaves and the node children of |n|, looking through transparent nodes
// (depth first, in the order of the children).  The children go into
// |kids| (when given) by their first reading, in a stable insertion sort: the
// lists are short, and a library stable sort would take a buffer from the
// heap for every node of every tree.  With |subject_first| a subject child
// goes first.
void Gather(const Builder& b, int32_t n, int32_t* leaves, int* leaf_count, Kid* kids,
            int* kid_count, bool subject_first) {
  int depth = 0;
  uint16_t c = b.nodes[n].first_child;
  while (true) {
    if (c == kNone) {
      if (depth == 0) return;
      c = g_gather_resume[--depth];
      continue;
    }
    const WorkNode& w = b.nodes[c];
    if (w.category == kLeafCategory) {
      if (*leaf_count < 256) leaves[(*leaf_count)++] = c;
    } else if (IsTransparent(b, c)) {
      if (depth < kMaxWorkNodes) {
        g_gather_resume[depth++] = w.next;
        c = w.first_child;
        continue;
      }
    } else if (kids != nullptr && *kid_count < 256) {
      const int32_t first = subject_first && w.category == ic::kSubject ? -1 : w.pad;
      int j = (*kid_count)++;
      for (; j > 0 && kids[j - 1].first > first; --j) kids[j] = kids[j - 1];
      kids[j] = {first, c};
    }
    c = w.next;
  }
}

Status AddWord(Serializer* s, int32_t leaf, int32_t tree_node) {
  BuiltTree& t = *s->t;
  if (t.word_count >= kSerializedMaxWords) return kInnerTooManyNodes;
  const WorkNode& w = s->b->nodes[leaf];
  int32_t reading = w.forest & 0x7FFF;
  SerializedWord& word = t.words[t.word_count];
  word = SerializedWord{};
  word.reading = static_cast<uint16_t>(reading);
  word.leaf = static_cast<uint16_t>(leaf);
  word.first_slot = static_cast<int16_t>(kSerializedNone);
  t.word_node[t.word_count] = static_cast<uint16_t>(tree_node);
  ++t.word_count;
  ++s->leaves;
  return status::kOk;
}

// Writes node |n| and its subtree, pre-order; children ordered by their first
// word in the text.  A silent node stays out of the chain; its words are
// kept for the end of the word list.
Status SerializeNode(Serializer* s, int32_t n, int32_t parent, int32_t* silent,
                     int* silent_count, int32_t* out) {
  const Builder& b = *s->b;
  BuiltTree& t = *s->t;
  if (t.node_count >= kSerializedMaxNodes) return kInnerTooManyNodes;
  int32_t me = t.node_count++;
  s->work_to_tree[n] = static_cast<int16_t>(me);
  SerializedNode& node = t.nodes[me];
  node = SerializedNode{};
  node.parent = parent < 0 ? kSerializedNone : static_cast<uint16_t>(parent);
  node.next = kSerializedNone;
  node.child = kSerializedNone;
  node.word = kSerializedNone;
  uint8_t category = b.nodes[n].category;
  if (category == kUnset || category >= ic::kFirstNone) category = ic::kRoot;
  t.internal[me] = category;
  const GrammarCodeTables& codes = Codes();
  node.category = category < codes.output_category_count
                      ? codes.output_categories[category].category
                      : static_cast<uint8_t>('?');
  // In a question the wh-word stands first in English, the subject first in
  // Korean: the verb of a question clause takes its subject first.
  uint16_t parent_node = b.nodes[n].parent;
  const bool subject_first = category == ic::kVerb && parent_node != kNone &&
                             b.nodes[parent_node].category == ic::kQuestion;
  int32_t leaves[256];
  int leaf_count = 0;
  Kid order[256];
  int kid_count = 0;
  Gather(b, n, leaves, &leaf_count, order, &kid_count, subject_first);
  if (leaf_count > 1)
    std::sort(leaves, leaves + leaf_count, [&](int32_t x, int32_t y) {
      return (b.nodes[x].forest & 0x7FFF) < (b.nodes[y].forest & 0x7FFF);
    });
  for (int i = 0; i < leaf_count; ++i) {
    if (i == 0) node.word = static_cast<uint16_t>(t.word_count);
    Status st = AddWord(s, leaves[i], me);
    if (st < 0) return st;
  }
  t.nodes[me].word_count = static_cast<uint8_t>(std::min(leaf_count, 255));
  int32_t previous = -1;
  for (int k = 0; k < kid_count; ++k) {
    int32_t kid = order[k].node;
    if (b.nodes[kid].category == ic::kSilent) {
      // Its words go after the rest, 256 at most.
      Gather(b, kid, silent, silent_count, nullptr, nullptr, false);
      continue;
    }
    int32_t child = 0;
    Status st = SerializeNode(s, kid, me, silent, silent_count, &child);
    if (st < 0) return st;
    if (previous < 0) {
      t.nodes[me].child = static_cast<uint16_t>(child);
    } else {
      t.nodes[previous].next = static_cast<uint16_t>(child);
    }
    previous = child;
  }
  *out = me;
  return status::kOk;
}

// |linked_leaves|: the working tree's word leaves that hang in it.
Status Serialize(Builder* b, BuiltTree* t, int32_t linked_leaves) {
  t->node_count = 0;
  t->word_count = 0;
  t->slot_count = 0;
  // Only the working tree's nodes are ever looked up: the rest of the map
  // is left as it is.
  Serializer s;
  s.b = b;
  s.t = t;
  s.leaves = 0;
  std::fill(s.work_to_tree, s.work_to_tree + b->node_count, static_cast<int16_t>(-1));
  int32_t silent[256];
  int silent_count = 0;
  int32_t root = 0;
  Status st = SerializeNode(&s, 0, -1, silent, &silent_count, &root);
  if (st < 0) return st;
  for (int i = 0; i < silent_count; ++i) {
    st = AddWord(&s, silent[i], kSerializedNone);
    if (st < 0) return st;
    t->word_node[t->word_count - 1] = kSerializedNone;
  }
  if (s.leaves < linked_leaves) return kInnerFewLeaves;
  // Which tree node each choice's working node became.
  for (int32_t i = 0; i < b->choice_count; ++i) {
    int32_t n = b->choices[i].node;
    while (n != kNone && s.work_to_tree[n] < 0) n = b->nodes[n].parent;
    g_choice_tree_node[i] = n == kNone ? 0 : static_cast<uint16_t>(s.work_to_tree[n]);
  }
  return status::kOk;
}

// ---- Annotation ---------------------------------------------------------------

bool IsClauseOrCoordination(uint8_t c) { return c <= 9 || c == ic::kCoordination; }

void OrIntoWords(BuiltTree* t, int32_t node, uint32_t bits, int16_t start, int16_t end,
                 const Reading* readings, int depth) {
  if (depth > 64) return;
  const SerializedNode& n = t->nodes[node];
  for (int w = n.word; n.word_count > 0 && w < n.word + n.word_count; ++w) {
    int16_t at = readings[t->words[w].reading].start;
    if (at >= start && at < end) t->words[w].features |= bits;
  }
  // A node with a word of its own keeps the bits from its dependents: the
  // object of a negated verb is no negated noun, the clause it governs keeps
  // its own tense.  A node without one (a clause, coordinated verbs) hands
  // them to the words of its children.
  if (n.word_count > 0) return;
  for (uint16_t c = n.child; c != kSerializedNone; c = t->nodes[c].next) {
    const SerializedNode& k = t->nodes[c];
    for (int w = k.word; k.word_count > 0 && w < k.word + k.word_count; ++w) {
      int16_t at = readings[t->words[w].reading].start;
      if (at >= start && at < end) t->words[w].features |= bits;
    }
    if (IsClauseOrCoordination(t->internal[c]))
      OrIntoWords(t, c, bits, start, end, readings, depth + 1);
  }
}

// What a word of reading |reading| starts with, whatever the tree.
Status ReadWordStart(const Builder& b, int32_t reading, WordStart* out) {
  const Reading& r = b.readings[reading];
  WordCandidates scratch;
  const WordCandidates* cands = nullptr;
  Status st = CachedWordCandidates(b.readings, reading, &scratch, &cands);
  if (st < 0) return st;
  *out = WordStart{};
  out->candidate_mask = FullCandidateMask(cands->count);
  out->entry = cands->count > 0 ? cands->sections.readings[r.readingIndex].frame_rep : 0;
  out->features =
      cands->count > 0 ? EntryFeatureBits(cands->sections.readings[r.readingIndex]) : 0;
  if (cands->count > 0)
    std::memcpy(out->category, cands->sections.readings[r.readingIndex].category,
                sizeof out->category);
  auto code = static_cast<uint16_t>(r.posCode);
  int variant = (code >> 4) & 7;
  if (code < 0x4000 && variant == 5) out->features |= 0x10000;
  if (code < 0x4000 && (variant == 4 || variant == 6))
    out->adjective_bits = variant == 4 ? 0x2000 : 0x4000;
  return status::kOk;
}

// The words' first feature bits: their reading's own sense, the variant marks.
Status InitialWordBits(const Builder& b, BuiltTree* t) {
  for (int32_t w = 0; w < t->word_count; ++w) {
    SerializedWord& word = t->words[w];
    const int32_t r = word.reading;
    WordStart read;
    const WordStart* start = &read;
    if (g_word_start_cache_on && r < b.reading_count && g_word_start_known[r]) {
      start = &g_word_start[r];
    } else {
      Status st = ReadWordStart(b, r, &read);
      if (st < 0) return st;
      if (g_word_start_cache_on && r < b.reading_count) {
        g_word_start[r] = read;
        g_word_start_known[r] = true;
      }
    }
    word.candidate_mask = start->candidate_mask;
    word.entry = start->entry;
    word.features = start->features;
    std::memcpy(t->word_category[w], start->category, sizeof start->category);
    if (start->adjective_bits != 0) {
      int32_t n = t->word_node[w];
      while (n != kSerializedNone && t->internal[n] == ic::kCoordination)
        n = t->nodes[n].parent;
      if (n != kSerializedNone && t->internal[n] == ic::kAdjective)
        word.features |= start->adjective_bits;
    }
  }
  return status::kOk;
}

void ApplyRuleFeatures(const Builder& b, const ParseForest& f, BuiltTree* t) {
  const GrammarRuleTables& rules = Rules();
  for (int32_t i = 0; i < b.choice_count; ++i) {
    const Choice& c = b.choices[i];
    uint32_t bits = rules.rules[f.alternatives[c.alternative].rule].features;
    if (bits == 0) continue;
    OrIntoWords(t, g_choice_tree_node[i], bits, b.edge_start[c.edge], b.edge_end[c.edge],
                b.readings, 0);
  }
}

// The sentence type and agreement of the root's analysis, when its phrase
// can top a sentence; otherwise the values of the last tree that had them.
void TakeSentenceType(Builder* b, const ParseForest& f) {
  const GrammarRuleTables& rules = Rules();
  const GrammarCodeTables& codes = Codes();
  for (int32_t i = 0; i < b->choice_count; ++i) {
    if (g_choice_tree_node[i] != 0) continue;
    const Choice& c = b->choices[i];
    const ForestAlternative& alt = f.alternatives[c.alternative];
    if (alt.rule == 0 && !f.fragments && i == 0 && b->choice_count > 1) continue;
    const RuleRow& rule = rules.rules[alt.rule];
    if (rule.result >= codes.phrase_count || !(codes.phrases[rule.result].flags & 0x80))
      continue;
    b->sentence_type = rule.sentence_type;
    b->root_agreement =
        alt.child_count > 0
            ? static_cast<uint8_t>(f.children[alt.first_child].weight_agreement >> 5)
            : 0;
    return;
  }
}

uint32_t WordBits(const BuiltTree& t, int32_t n) {
  const SerializedNode& node = t.nodes[n];
  uint32_t bits = 0;
  for (int w = node.word; node.word_count > 0 && w < node.word + node.word_count; ++w)
    bits |= t.words[w].features;
  return bits;
}

int32_t ChildOfCategory(const BuiltTree& t, int32_t n, uint8_t category) {
  for (uint16_t c = t.nodes[n].child; c != kSerializedNone; c = t.nodes[c].next)
    if (t.internal[c] == category) return c;
  return -1;
}

// Feature bits flow bottom-up into node |n| from its children (done).
void PropagateNodeFeatures(BuiltTree* t, int32_t n) {
  SerializedNode& node = t->nodes[n];
  uint8_t category = t->internal[n];
  if (category == ic::kGroup) return;
  uint32_t bits = 0;
  if (node.word_count > 0) {
    bits = WordBits(*t, n);
  } else {
    bool any = false;
    for (uint16_t c = node.child; c != kSerializedNone; c = t->nodes[c].next) {
      if (t->internal[c] != ic::kCoordination) continue;
      bits = any ? (bits & t->nodes[c].features) : t->nodes[c].features;
      any = true;
    }
  }
  for (uint16_t c = node.child; c != kSerializedNone; c = t->nodes[c].next)
    if (t->internal[c] == ic::kTransparent) bits |= t->nodes[c].features;
  if (category <= 9) {
    if (category == ic::kQuestion) bits |= 0x800000;
    int32_t verb = ChildOfCategory(*t, n, ic::kVerb);
    if (verb >= 0) {
      bits |= t->nodes[verb].features;
      int32_t adj = ChildOfCategory(*t, verb, ic::kAdjectival);
      if (adj >= 0 && (t->nodes[adj].features & 0x200)) t->nodes[adj].features |= bits;
    }
  }
  node.features |= bits;
}

// Depth of each serialized node, for a tree deep enough to need it.
uint8_t g_node_depth[kSerializedMaxNodes];

// Feature bits flow bottom-up, to nodes no deeper than 128 (the root at 0).
// The nodes are in pre-order, every node's subtree after it: from the last
// node back, each node's children are done before it.
void PropagateFeatures(BuiltTree* t) {
  constexpr int kMaxDepth = 128;
  if (t->node_count <= kMaxDepth + 1) {
    for (int32_t n = t->node_count - 1; n >= 0; --n) PropagateNodeFeatures(t, n);
    return;
  }
  g_node_depth[0] = 0;
  for (int32_t n = 1; n < t->node_count; ++n) {
    const int d = g_node_depth[t->nodes[n].parent];
    g_node_depth[n] = static_cast<uint8_t>(d > kMaxDepth ? d : d + 1);
  }
  for (int32_t n = t->node_count - 1; n >= 0; --n)
    if (g_node_depth[n] <= kMaxDepth) PropagateNodeFeatures(t, n);
}

// A relative word (feature 0x08) marks its clause's verb and the verb of the
// clause that holds the relative clause.
void MarkRelativeClauses(BuiltTree* t) {
  for (int32_t w = 0; w < t->word_count; ++w) {
    if (!(t->words[w].features & 0x08) || t->word_node[w] == kSerializedNone) continue;
    uint16_t parent = t->nodes[t->word_node[w]].parent;
    if (parent == kSerializedNone || t->internal[parent] != ic::kRelative) continue;
    int32_t verb = ChildOfCategory(*t, parent, ic::kVerb);
    if (verb >= 0) t->nodes[verb].features |= 0x100000;
    for (uint16_t a = t->nodes[parent].parent; a != kSerializedNone;
         a = t->nodes[a].parent) {
      if (t->internal[a] >= 10) continue;
      int32_t outer = ChildOfCategory(*t, a, ic::kVerb);
      if (outer >= 0) t->nodes[outer].features |= 0x80000;
      break;
    }
  }
}

// Whether work node |n| holds a word of its own (a leaf child).
bool HoldsWord(const Builder& b, int32_t n) {
  for (uint16_t c = b.nodes[n].first_child; c != kNone; c = b.nodes[c].next)
    if (b.nodes[c].category == kLeafCategory) return true;
  return false;
}

// Dissolves coordination parts that stand alone among their siblings, and
// flattens parts nested in parts.  A part that is itself a list of parts
// ("apples and [pears, and oranges]") gives way to them, so that each item
// stays a part of its own beside the others; dissolving the inner parts
// would put their words together in the outer part's node, where all but
// the first are lost.  An outer part with a word of its own keeps its place,
// its inner parts then joining it.
void NormalizeCoordination(Builder* b) {
  for (int32_t n = 1; n < b->node_count; ++n) {
    if (b->nodes[n].category != ic::kCoordination || b->nodes[n].parent == kNone)
      continue;
    int32_t parent = b->nodes[n].parent;
    int parts = 0;
    for (uint16_t c = b->nodes[parent].first_child; c != kNone; c = b->nodes[c].next)
      if (b->nodes[c].category == ic::kCoordination) ++parts;
    if (parts >= 2 && b->nodes[parent].category == ic::kCoordination &&
        b->nodes[parent].parent != kNone && !HoldsWord(*b, parent)) {
      Touch(b, parent);
      b->nodes[parent].category = kUnset;
    } else if (parts == 1 || b->nodes[parent].category == ic::kCoordination) {
      Touch(b, n);
      b->nodes[n].category = kUnset;
    }
  }
}

// ---- Keeping and writing --------------------------------------------------------

// Copies the tree into the arena, making room from trees no longer kept.
Status StoreTree(Builder* b, const uint8_t* data, int32_t size, int32_t* offset) {
  if (b->arena_used + size > kTreeArenaBytes) {
    // Compact: only the kept trees stay.
    int32_t at = 0;
    for (int32_t i = 0; i < b->kept_count; ++i) {
      Kept& k = b->kept[i];
      std::memmove(b->arena + at, b->arena + k.offset, k.size);
      k.offset = at;
      at += (k.size + 3) & ~3;
    }
    b->arena_used = at;
    if (b->arena_used + size > kTreeArenaBytes) return kInnerArenaFull;
  }
  std::memcpy(b->arena + b->arena_used, data, size);
  *offset = b->arena_used;
  b->arena_used += (size + 3) & ~3;
  return status::kOk;
}

void DropKept(Builder* b, int32_t i) {
  for (int32_t k = i; k + 1 < b->kept_count; ++k) b->kept[k] = b->kept[k + 1];
  --b->kept_count;
}

// Whether the kept list takes a tree of this score.
bool WouldKeep(const Builder& b, int32_t score) {
  return score < b.threshold || (score == b.threshold && b.kept_count < kMaxParseTrees);
}

// Keeps a scored tree when it is among the best; 0 kept or not, or a status.
Status KeepTree(Builder* b, int32_t score, int32_t running, const uint8_t* data,
                int32_t size) {
  if (!WouldKeep(*b, score)) return status::kOk;
  if (score < b->threshold) {
    int32_t ties = 0;
    for (int32_t i = 0; i < b->kept_count; ++i)
      if (b->kept[i].score == b->threshold) ++ties;
    if (b->kept_count + 1 - ties >= b->wanted) {
      for (int32_t i = b->kept_count - 1; i >= 0; --i)
        if (b->kept[i].score >= b->threshold) DropKept(b, i);
    } else if (b->kept_count + 1 > kMaxParseTrees) {
      for (int32_t i = 0; i < b->kept_count; ++i)
        if (b->kept[i].score >= b->threshold) {
          DropKept(b, i);
          break;
        }
    }
  }
  if (b->kept_count >= kMaxParseTrees) return status::kOk;
  int32_t offset = 0;
  Status st = StoreTree(b, data, size, &offset);
  if (st < 0) return st;
  b->kept[b->kept_count++] = {score, running, size, offset};
  int32_t worst = score;
  int32_t worst_running = running;
  for (int32_t i = 0; i < b->kept_count; ++i)
    if (b->kept[i].score > worst) {
      worst = b->kept[i].score;
      worst_running = b->kept[i].running;
    }
  (void)worst_running;
  if (b->kept_count >= b->wanted) {
    b->threshold = worst;
    b->worst_kept = worst;
  } else if (worst > b->worst_kept) {
    b->worst_kept = worst;
  }
  return status::kOk;
}

void UpdateBound(Builder* b) {
  int32_t n = b->evaluated;
  int32_t k = (n + 1) / 8;
  int32_t worst_running = 0;
  int32_t worst = -1;
  for (int32_t i = 0; i < b->kept_count; ++i)
    if (b->kept[i].score > worst) {
      worst = b->kept[i].score;
      worst_running = b->kept[i].running;
    }
  int32_t bound = (b->wanted * b->worst_kept + k * worst_running) / (k + b->wanted);
  b->bound = std::max(0, bound);
}

int32_t WriteParses(Builder* b, uint8_t* buffer, int32_t size) {
  int32_t written = 0;
  int32_t left = size;
  uint8_t* at = buffer;
  while (b->kept_count > 0) {
    int32_t best = 0;
    for (int32_t i = 1; i < b->kept_count; ++i)
      if (b->kept[i].score < b->kept[best].score) best = i;
    const Kept& k = b->kept[best];
    if (k.size >= left) break;
    std::memcpy(at, b->arena + k.offset, k.size);
    at += k.size;
    left -= k.size;
    ++written;
    DropKept(b, best);
  }
  b->kept_count = 0;
  return written;
}

// Serializes the built tree into |out|; its size.
int32_t WriteBuiltTree(const BuiltTree& t, int32_t score, uint8_t* out) {
  SerializedTreeHeader h = t.header;
  h.node_count = static_cast<uint16_t>(t.node_count);
  h.word_count = static_cast<uint16_t>(t.word_count);
  h.slot_count = static_cast<uint16_t>(t.slot_count);
  h.score = static_cast<uint16_t>(std::clamp<int32_t>(score, 0, 0xFFFF));
  h.zero = 0;
  uint8_t* at = out;
  std::memcpy(at, &h, sizeof h);
  at += sizeof h;
  std::memcpy(at, t.nodes, sizeof(SerializedNode) * t.node_count);
  at += sizeof(SerializedNode) * t.node_count;
  std::memcpy(at, t.words, sizeof(SerializedWord) * t.word_count);
  at += sizeof(SerializedWord) * t.word_count;
  std::memcpy(at, t.slots, sizeof(SerializedSlot) * t.slot_count);
  at += sizeof(SerializedSlot) * t.slot_count;
  return static_cast<int32_t>(at - out);
}

// Writes the key of |t| into g_fit_key; its size.
int32_t WriteFitKey(const BuiltTree& t) {
  uint8_t* at = g_fit_key;
  std::memcpy(at, &t.node_count, 4);
  std::memcpy(at + 4, &t.word_count, 4);
  at += 8;
  std::memcpy(at, t.nodes, sizeof(SerializedNode) * t.node_count);
  at += sizeof(SerializedNode) * t.node_count;
  std::memcpy(at, t.internal, t.node_count);
  at += t.node_count;
  for (int32_t w = 0; w < t.word_count; ++w) {
    SerializedWord word = t.words[w];
    word.leaf = 0;
    std::memcpy(at, &word, sizeof word);
    at += sizeof word;
  }
  std::memcpy(at, t.word_node, sizeof(uint16_t) * t.word_count);
  at += sizeof(uint16_t) * t.word_count;
  const auto size = static_cast<int32_t>(at - g_fit_key);
  std::memset(at, 0, 32);  // the hash reads whole blocks of four words
  return size;
}

// Four polynomials over the key's 64-bit words, each over every fourth word
// (an odd multiplier, so that keys that differ in one word never meet), so
// that the multiplications do not wait for each other; the keys are compared
// whole anyway.
uint64_t HashFitKey(int32_t size) {
  constexpr uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
  uint64_t h0 = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(size);
  uint64_t h1 = 0;
  uint64_t h2 = 0;
  uint64_t h3 = 0;
  for (int32_t i = 0; i < size; i += 32) {
    uint64_t v[4];
    std::memcpy(v, g_fit_key + i, 32);
    h0 = (h0 + v[0]) * kMultiplier;
    h1 = (h1 + v[1]) * kMultiplier;
    h2 = (h2 + v[2]) * kMultiplier;
    h3 = (h3 + v[3]) * kMultiplier;
  }
  uint64_t h = ((h0 * kMultiplier + h1) * kMultiplier + h2) * kMultiplier + h3;
  return h ^ (h >> 29);
}

FitMemo* FindFitMemo(uint64_t hash, int32_t size) {
  for (int32_t i = 0; i < g_fit_memo_count; ++i) {
    FitMemo& m = g_fit_memos[i];
    if (m.hash == hash && m.size == size &&
        std::memcmp(g_fit_keys + m.offset, g_fit_key, size) == 0)
      return &m;
  }
  return nullptr;
}

void AddFitMemo(uint64_t hash, int32_t size, int32_t fit, bool refused, bool partial) {
  if (g_fit_memo_count >= kMaxFitMemos || g_fit_keys_used + size > kFitKeyBytes) return;
  std::memcpy(g_fit_keys + g_fit_keys_used, g_fit_key, size);
  g_fit_memos[g_fit_memo_count++] = {hash, g_fit_keys_used, size, fit, refused, partial};
  g_fit_keys_used += size;
}

// The least fit that the entries of the tree's words can add up to (at most
// 0): the sum of each word's least.
Status LowestTreeFit(const Builder& b, const BuiltTree& t, int32_t* fit) {
  *fit = 0;
  for (int32_t w = 0; w < t.word_count; ++w) {
    int32_t r = t.words[w].reading;
    if (r >= b.reading_count) continue;
    if (!g_lowest_fit_known[r]) {
      Status st =
          LowestEntryFit(TreeReadings{b.readings, b.reading_count}, r, &g_lowest_fit[r]);
      if (st < 0) return st;
      g_lowest_fit_known[r] = true;
    }
    *fit += g_lowest_fit[r];
  }
  return status::kOk;
}

// Evaluates the tree just built and keeps it when it is good enough.
Status EvaluateTree(Builder* b, const ParseForest& f) {
  DissolveMarkers(b);
  // Every word leaf hangs in the tree (see Builder::leaf_count).
  const int32_t phrase_nodes = b->node_count - b->leaf_count;
  const int32_t linked_leaves = b->leaf_count;
  if (phrase_nodes > kSerializedMaxNodes) return kInnerTooManyNodes;
  NormalizeCoordination(b);
  ComputeFirstReading(b, 0, 0);
  BuiltTree* t = &g_tree;
  Status st = Serialize(b, t, linked_leaves);
  if (st < 0) return st;
  st = InitialWordBits(*b, t);
  if (st < 0) return st;
  RegroupCoordinators(t, b->readings);
  ApplyRuleFeatures(*b, f, t);
  TakeSentenceType(b, f);
  t->header = SerializedTreeHeader{};
  t->header.sentence_type = b->sentence_type;
  t->header.agreement = b->root_agreement;
  int32_t running = b->choice_count > 0 ? b->choices[b->choice_count - 1].running : 0;
  // What follows depends on the tree alone.
  const int32_t key_size = WriteFitKey(*t);
  const uint64_t hash = HashFitKey(key_size);
  FitMemo* memo = g_fit_memo_on ? FindFitMemo(hash, key_size) : nullptr;
  if (memo != nullptr) {
    ++g_fit_repeats;
    if (memo->refused) return kInnerRefused;
    // A repeat that the kept list refuses needs its entries no more (for a
    // tree given up half chosen, |fit| is the least it can come to).
    if (!WouldKeep(*b, std::clamp<int32_t>(running + memo->fit, 0, 0xFFFF)))
      return status::kOk;
  }
  // The penalty depends on the tree's shape and its words' entry categories
  // alone, which the senses a word chooses among share: it is known before
  // the senses are chosen, and a tree it refuses needs none.  The words'
  // entries are then chosen one by one, each adding its fit, and the costs
  // added after them are never below 0: once the penalty, the fit of the
  // words chosen and the least that the other words can add put the tree
  // above the threshold, no choice can bring it back into the kept list.
  // Only a node with coordinated parts adds to it: most trees have none.
  const bool coordinated =
      std::memchr(t->internal, ic::kCoordination, t->node_count) != nullptr;
  bool refused = false;
  int32_t penalty = 0;
  if (coordinated) penalty = CoordinationPenalty(*t, f.fragments, &refused);
  if (refused) {
    if (memo == nullptr) AddFitMemo(hash, key_size, penalty, true, false);
    return kInnerRefused;
  }
  int32_t lowest = 0;
  st = LowestTreeFit(*b, *t, &lowest);
  if (st < 0) return st;
  FitLimit limit = {b->threshold - running - penalty, lowest, g_lowest_fit};
  const bool limited = g_fit_limit_on;
  int32_t fit = 0;
  if (limited && lowest > limit.most) {
    st = kFitOverLimit;
  } else {
    PropagateFeatures(t);
    MarkRelativeClauses(t);
    st = ChooseEntries(t, TreeReadings{b->readings, b->reading_count}, &fit,
                       limited ? &limit : nullptr);
    if (st < 0) return st;
  }
  if (st == kFitOverLimit) {
    ++g_fits_given_up;
    if (memo == nullptr)
      AddFitMemo(hash, key_size, penalty + fit + limit.rest, false, true);
    return status::kOk;
  }
  // Modifiers that coordinated parts share move out of the last part.
  const int32_t shared = coordinated ? ShareCoordinatedParts(t) : 0;
  if (memo == nullptr) {
    AddFitMemo(hash, key_size, penalty + fit + shared, false, false);
  } else if (memo->partial) {
    memo->fit = penalty + fit + shared;
    memo->partial = false;
  }
  int32_t score = std::clamp<int32_t>(running + penalty + fit + shared, 0, 0xFFFF);
  // A tree that the kept list refuses is not written out first, nor are
  // its senses of computing taken.
  if (!WouldKeep(*b, score)) return status::kOk;
  st = TakeComputingSenses(t, TreeReadings{b->readings, b->reading_count});
  if (st < 0) return st;
  int32_t header_score = std::min<int32_t>(score + f.top_score, 0xFFFF);
  int32_t size = WriteBuiltTree(*t, header_score, g_scratch);
  return KeepTree(b, score, running, g_scratch, size);
}

// Text span of every forest edge (children come before their parents).
void ComputeEdgeSpans(Builder* b, const ParseForest& f) {
  for (int32_t e = 0; e < f.edge_count; ++e) {
    const ForestAlternative& alt = f.alternatives[f.edges[e]];
    int16_t start = 0x7FFF;
    int16_t end = 0;
    for (int i = 0; i < alt.child_count; ++i) {
      uint16_t node = f.children[alt.first_child + i].node;
      if (node == kForestEmptyChild) continue;
      if (node & kForestReadingBit) {
        const Reading& r = b->readings[node & 0x7FFF];
        start = std::min(start, r.start);
        end = std::max<int16_t>(end, static_cast<int16_t>(r.start + r.length));
      } else if (node < e) {
        start = std::min(start, b->edge_start[node]);
        end = std::max(end, b->edge_end[node]);
      }
    }
    b->edge_start[e] = start;
    b->edge_end[e] = end;
  }
}

Status BuildTrees(Builder* b, const ParseForest& f) {
  b->bound = kInitialBound;
  b->threshold = kInitialBound;
  b->worst_kept = b->wanted != 1 ? 100 : 0;
  b->kept_count = 0;
  b->arena_used = 0;
  b->fixed = 0;
  b->evaluated = 0;
  b->sentence_type = 0;
  b->root_agreement = 0;
  ResetCandidateCache();
  ResetEntryChoiceMemo();
  std::memset(g_lowest_fit_known, 0, sizeof g_lowest_fit_known);
  std::memset(g_word_start_known, 0, sizeof g_word_start_known);
  g_fit_memo_count = 0;
  g_fit_keys_used = 0;
  g_fit_repeats = 0;
  g_fits_given_up = 0;
  ComputeEdgeSpans(b, f);
  while (true) {
    // A tree whose changes all went into the logs lets the next resume.
    Status st = b->fixed > 0 && b->logs_whole && g_resume_trees ? ResumeTree(b, f)
                                                                : BuildTree(b, f);
    if (st < 0) return st;
    st = PollTranStopNow();
    if (st < 0) return st;
    // The evaluation rewrites links and categories of the working tree: the
    // nodes it changes are put back, so that the next tree resumes from the
    // tree as built.  (It rewrites every node's first reading too, which only
    // the evaluation reads, after writing it.)
    const int32_t node_count = b->node_count;
    b->log_nodes_below = 0;
    b->evaluating = true;
    b->eval_undo_count = 0;
    if (++g_eval_round == 0) {
      std::memset(g_eval_stamp, 0, sizeof g_eval_stamp);
      g_eval_round = 1;
    }
    st = EvaluateTree(b, f);
    b->evaluating = false;
    b->node_count = node_count;
    while (b->eval_undo_count > 0) {
      const NodeUndo& u = g_eval_undo[--b->eval_undo_count];
      b->nodes[u.node] = u.old;
    }
    if (st != kInnerRefused) {
      if (st < 0) return st;
      ++b->evaluated;
      UpdateBound(b);
    }
    if (g_evaluated_tree_cap > 0 && b->evaluated >= g_evaluated_tree_cap) break;
    if (!NextChoices(b, f)) break;
  }
  return status::kOk;
}

Status MapStatus(Status st) {
  switch (st) {
    case -15:
    case kInnerNoHead:
    case kInnerFewLeaves:
    case -8:
    case kInnerNoPlace:
      return status::kNoProgress;
    case kInnerArenaFull:
    case -6:
    case -5:
    case kInnerPendingFull:
    case kInnerChoicesFull:
    case kInnerTooManyNodes:
    case -1:
      return status::kNoMemory;
    default:
      return st;
  }
}

}  // namespace

Status InitParseBuilder(const char* feature_path) {
  TermParseBuilder();
  Status st = LoadSemanticHierarchy(feature_path);
  if (st < 0) return st;
  st = AllocateParseForest();
  if (st == status::kOk) st = AllocateCandidateCache();
  if (st < 0) {
    TermParseBuilder();
    return st;
  }
  Builder& b = g_builder;
  ResetWorkArenaA();
  b.nodes = static_cast<WorkNode*>(WorkArenaAlloc(sizeof(WorkNode) * kMaxWorkNodes));
  b.pending = static_cast<Pending*>(WorkArenaAlloc(sizeof(Pending) * kMaxPending));
  b.choices = static_cast<Choice*>(WorkArenaAlloc(sizeof(Choice) * kMaxChoices));
  b.edge_start = static_cast<int16_t*>(WorkArenaAlloc(sizeof(int16_t) * kForestMaxEdges));
  b.edge_end = static_cast<int16_t*>(WorkArenaAlloc(sizeof(int16_t) * kForestMaxEdges));
  b.marks = g_marks;
  b.markers = g_markers;
  b.node_undo = g_node_undo;
  b.pending_undo = g_pending_undo;
  ResetWorkArenaC();
  b.arena = static_cast<uint8_t*>(WorkArenaAllocC(kTreeArenaBytes));
  if (b.nodes == nullptr || b.pending == nullptr || b.choices == nullptr ||
      b.edge_start == nullptr || b.edge_end == nullptr || b.arena == nullptr) {
    TermParseBuilder();
    return status::kNoMemory;
  }
  b.ready = true;
  return status::kOk;
}

void TermParseBuilder() {
  FreeParseForest();
  FreeCandidateCache();
  g_builder = Builder{};
}

Status BuildParseStructure(int32_t wanted, ReadingList* readings, int32_t reading_count,
                           uint8_t* buffer, int32_t size) {
  g_counts = {};
  if (reading_count > 2048) return kInnerTooManyReadings;
  if (reading_count <= 0) return kInnerNoReadings;
  Builder& b = g_builder;
  const ParseForest& f = TheParseForest();
  if (!b.ready || readings == nullptr || buffer == nullptr || wanted < 1)
    return status::kBadArgument;
  if (f.edge_count == 0 || f.reading_count != reading_count) return status::kNoProgress;
  b.readings = reinterpret_cast<const Reading*>(readings->base);
  b.reading_count = reading_count;
  b.wanted = std::min<int32_t>(wanted, kMaxParseTrees);
  Status st = BuildTrees(&b, f);
  g_counts = {b.evaluated, b.kept_count, g_fit_repeats, g_fits_given_up};
  if (st == status::kBusyTimeout || st == status::kStopped) {
    b.kept_count = 0;
    return st;
  }
  int32_t written = WriteParses(&b, buffer, size);
  if (written > 0) return written;
  if (st < 0) return MapStatus(st);
  return status::kNoProgress;
}

void SetTreeResumption(bool on) { g_resume_trees = on; }

void SetFitMemo(bool on) { g_fit_memo_on = on; }

void SetFitLimit(bool on) { g_fit_limit_on = on; }

void SetEvaluatedTreeCap(int cap) { g_evaluated_tree_cap = cap; }

void SetWordStartCache(bool on) { g_word_start_cache_on = on; }

BuildCounts LastBuildCounts() { return g_counts; }
