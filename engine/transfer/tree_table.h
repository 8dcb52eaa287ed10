// The parse tree under transfer: the node table, the word tables, the two text
// pools, and the edit primitives every transfer pass is written with.
//
// One tree at a time, process-wide.  The structural transfer loads one parse
// (tree_loader.h), rewrites it in place with the primitives below, and hands it
// over to generation (hand_over.h).  Node and word counts only grow within a
// tree; a dissolved node stays in the table, unlinked.
//
// Node indices are i16.  kNoNode (0x8000) means none in every link field, and
// every primitive given kNoNode does nothing and answers kNoNode (or 0).  A
// node's `word` is a word index (0 or more), kNoNode for none, or -k for a
// copy standing for group node k, whose children carry the words of a
// coordination.
//
// The table holds kMaxTreeNodes nodes.  A pass that asks for a node past the
// table's end gets kNoNode and the tree notes it (nodes_refused); nothing is
// written past the table.

#ifndef VELL_ENGINE_TRANSFER_TREE_TABLE_H_
#define VELL_ENGINE_TRANSFER_TREE_TABLE_H_

#include <cstdint>
#include <string>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"

inline constexpr int16_t kNoNode = INT16_MIN;  // 0x8000
// The node table's size.  The parse builder writes at most one node fewer, so
// a loaded tree always leaves the passes at least one node to add.
inline constexpr int32_t kMaxTreeNodes = 512;
// AttachNode's `after` value that makes the node its parent's last child.
inline constexpr int16_t kAttachLast = 512;
inline constexpr int32_t kMaxTreeWords = 256;
inline constexpr int32_t kMaxTreeSlots = 256;
inline constexpr int32_t kNodeTextPoolSize = 4098;
inline constexpr int32_t kParticlePoolSize = 2048;
// Role letters not yet set by the role conversion.
inline constexpr uint8_t kRoleUnset = '?';
// The source kind of a word added by a pass.
inline constexpr uint8_t kSourceAddedWord = 4;

struct TreeNode {
  int16_t parent;
  int16_t next;
  int16_t child;
  int16_t word;        // word index; kNoNode none; -k stands for group node k
  uint32_t features;   // phrase bits, ORed at load with the word's extra bits
  uint8_t cat;         // category letter
  uint8_t role;        // Korean role letter, kRoleUnset until converted
  uint8_t roleClass;   // second role letter
  uint8_t caseLetter;  // 0 none; at hand-over the letter's verb-form row
  uint8_t preClass;
  uint8_t postClass;
  int16_t particle;  // offsets in the particle pool, -1 none
  int16_t preText;
  int16_t postText;
  int16_t preItem;  // generation items, -1 none
  int16_t postItem;
  int16_t groupLink;   // -1; k after hand-over when `word` was -k
  int16_t raisedFrom;  // the node this one was raised over; kNoNode none
  int16_t movedFrom;   // the auxiliary whose words were merged in; kNoNode none
  int16_t openText;    // offsets in the node text pool, -1 none
  int16_t closeText;
  int16_t noteText;
  int16_t noteItem;
  int16_t origin;      // the node's own index; a group member's for particles
  uint8_t entryKind;   // final-consonant class of the word's text ('p' plural)
  uint8_t entryStyle;  // ending code of the word's entry
};

struct TreeWord {
  uint32_t features;  // the entry's flag word, or the learnt equivalent's
  uint8_t variant;    // the entry's position byte (the modal number)
  uint8_t slotClass;  // bits 4-6 of the reading's category code
  int16_t form;       // the reading's token flags (render and case marks)
  const char* text;   // the Korean equivalent; null none
  uint8_t conjClass;  // row of the conjugation-class table
  uint8_t source;     // source kind of the reading; kSourceAddedWord; 32 learnt
  uint8_t wordType;   // top 3 bits of a special category code, else 0
  char tag[6];        // name of the reading's category ("noup", "ar4")
  int16_t first;      // source byte span, -1 none
  int16_t last;
  int16_t slots;           // first slot in the tree's slot list, -1 none
  int16_t attach;          // node a moved adverb or particle was attached to, -1 none
  uint32_t extraFeatures;  // ORed into the node's features at load time
  // The chosen reading of the dictionary record, its case frames and codes,
  // and the record's text section; all null for an added word.
  const DictReading* entry;
  const DictFeatureItem* patterns;
  int32_t patternCount;
  const int16_t* values;
  int32_t valueCount;
  const char* texts;
  const char* english;  // the word as it stands in the sentence
  // The word is written with a capital in the sentence, wherever |english|
  // took it back ("Press Return" read through "return").
  bool capitalised;
  uint8_t entryKind;      // final-consonant class; 'p' marks a plural noun
  uint8_t entryStyle;     // ending code of the entry
  uint8_t readingSource;  // the reading's own source kind
  int16_t category;       // category number of the reading's code
  // A plain present form that the look-up also read as the past of the same
  // verb (read, put, set): the parse chose between the two on equal terms.
  bool pastToo;
  // A comparative adverb that the look-up also read as the comparative
  // adjective (better, faster): that adjective's Korean, kept in the node
  // texts (-1 none), and its conjugation class.
  int16_t comparativeAdjective;
  uint8_t comparativeClass;
};

// What generation reads of a word; filled at hand-over.
struct OutputWord {
  uint32_t features;
  uint8_t variant;
  uint8_t slotClass;
  int16_t form;
  const char* text;
  uint8_t conjClass;
  uint8_t source;
  uint8_t wordType;
  char tag[6];
  int16_t first;
  int16_t last;
  const char* english;
  uint8_t particleClass;
  const char* particleText;
  const char* mainText;
  const char* altText;
  int16_t mainItem;
  int16_t altItem;
};

// The 12-byte header of a serialized parse, as loaded.
struct TreeHeader {
  uint16_t nodeCount;
  uint16_t wordCount;
  uint16_t slotCount;
  uint16_t score;
  int16_t sentenceType;
  uint8_t agreement;
  uint8_t zero;
};
static_assert(sizeof(TreeHeader) == 12);

// One slot of a word's case frame: the pattern letter (cleared when a pattern
// item takes it), flags, and the node that fills it.
struct TreeSlot {
  uint8_t letter;
  uint8_t flags;
  int16_t node;
};
static_assert(sizeof(TreeSlot) == 4);
inline constexpr uint8_t kSlotMoreFollow = 0x01;
inline constexpr uint8_t kSlotSatisfied = 0x02;

struct TransferTree {
  TreeHeader header;
  TreeNode* nodes;  // kMaxTreeNodes
  int32_t nodeCount;
  TreeWord* words;          // kMaxTreeWords
  OutputWord* outputWords;  // kMaxTreeWords
  int32_t wordCount;
  TreeSlot slots[kMaxTreeSlots];
  int32_t slotCount;
  char* nodeText;  // kNodeTextPoolSize
  int32_t nodeTextUsed;
  char particle[kParticlePoolSize];
  int32_t particleUsed;
  int32_t mode;  // the translation mode word of the driver
  // Times a pass asked for a node past the table's end in this tree.
  int32_t nodesRefused;
  // After the hand-over every missing link is -1 and a group copy's group is
  // named by its groupLink.
  bool handedOver;
  // The head word keeps the form a pass gave it rather than the unit's
  // sentence form: a heading that names an action (ccache 설치하기).
  bool namesAction;
};

TransferTree& Tree();

// Takes the tables from work arena A; 0, or status::kNoMemory.
Status InitTransfer();
void TermTransfer();
// Empties the tree: no nodes, no words, no slots, empty pools.
void ResetTree();

inline bool IsNode(int16_t n) { return n >= 0 && n < Tree().nodeCount; }
inline TreeNode& Node(int16_t n) { return Tree().nodes[n]; }
// The node's word index, or -1 (no word, or a group).  Asked at almost
// every node of every pass, as GroupOf is: both are inline.
inline int16_t WordOf(int16_t n) {
  if (!IsNode(n)) return -1;
  int16_t w = Node(n).word;
  return w >= 0 && w < Tree().wordCount ? w : -1;
}
// The passive bit of a word's and of a node's features.
inline constexpr uint32_t kPassiveBit = 0x1000;

// The node's word record, or null when it has none.
TreeWord* WordRecord(int16_t n);
// The group node that node |n| stands for, or kNoNode.
inline int16_t GroupOf(int16_t n) {
  if (!IsNode(n)) return kNoNode;
  if (Tree().handedOver) {
    int16_t k = Node(n).groupLink;
    return IsNode(k) && k != n ? k : kNoNode;
  }
  int16_t w = Node(n).word;
  if (w == kNoNode || w >= 0) return kNoNode;
  auto k = static_cast<int16_t>(-w);
  return IsNode(k) && k != n ? k : kNoNode;
}
inline bool HasWordOrGroup(int16_t n) { return IsNode(n) && Node(n).word != kNoNode; }

// A node's initial values: no links, no word, no texts, roles unset.
void InitTreeNode(TreeNode* node, int16_t index, uint8_t cat);
int16_t NewNode(uint8_t cat);
int16_t CloneNode(int16_t n);
int16_t AttachNode(int16_t n, int16_t parent, int16_t after);
int16_t DetachNode(int16_t n);
int16_t DissolveNode(int16_t n);
int16_t ReplaceNode(int16_t old_node, int16_t new_node);
int16_t FindChild(int16_t n, uint8_t letter);
int16_t FindSibling(int16_t n, uint8_t letter);
int16_t LastChild(int16_t n);
int16_t PrevSibling(int16_t n);
int16_t ContentParent(int16_t n);
int16_t NodeWordPos(int16_t n);
// True when |n| is |ancestor| or lies below it (by parent links).
bool IsInSubtree(int16_t n, int16_t ancestor);
// True when |n| is in |parent|'s child list.
bool IsChildOf(int16_t n, int16_t parent);

// Words.  kNoNode when the word table is full (nothing is added).
int16_t AddTreeWord(const char* text, char conj_letter);
int16_t SetNodeWord(int16_t n, const char* text, char conj_letter);
int16_t CopyTreeWord(int16_t w);
void MergeWordFeatures(int16_t target, int16_t source);
// The node's word features, forwarded through groups and wordless nodes.
void SetNodeFeatures(int16_t n, uint32_t bits);
void ClearNodeFeatures(int16_t n, uint32_t bits);
uint32_t NodeFeatures(int16_t n);
uint32_t AddNodeFlags(int16_t n, uint32_t bits);
// The English text of a node's word ("" for none).
const char* NodeEnglish(int16_t n);
// The same in lower case (ASCII letters only).
std::string LowerEnglish(int16_t n);
// Whether that lower-case text is |lower|, without making it.
bool LowerEnglishIs(int16_t n, const char* lower);
// The Korean text of a node's word ("" for none).
const char* NodeKorean(int16_t n);
// The tag of a node's word ("" for none).
const char* NodeTag(int16_t n);

// Pools: the offset of the appended text, or -1 when it does not fit.
int16_t AddNodeText(const char* text);
int16_t AddParticleText(const char* text);
const char* NodeText(int16_t offset);
const char* ParticleText(int16_t offset);

#endif  // VELL_ENGINE_TRANSFER_TREE_TABLE_H_
