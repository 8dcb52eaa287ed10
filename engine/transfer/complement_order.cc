// Clause and complement ordering: Korean puts a verb's complements and
// adjuncts before it and moves embedded clauses out of the way.

#include <string>

#include "engine/transfer/transfer_steps.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "platform/text_encoding.h"

namespace {

// Reorders a head node's children into Korean order, with MoveComplements as the entry point. It
// locates the first child at or after the head word's English position. Clause-like complements go
// ahead of the subject and the other complements are mirrored in front of that point. Adjuncts are
// then moved behind an embedded clause, slot fillers are sorted into the head word's slot order,
// manner adverbs are put back after their objects, and categories '6', 'H' and then 'L' go to the
// end. SlotNumber gives a child's place in a word's slot list, and SplitOffClause moves a clause
// behind a new dash node.
bool IsSubjectLike(int16_t n) { return CatOf(n) == 'S' || CatOf(n) == '4'; }

int32_t SlotNumberAt(int16_t head_word, int16_t child, int32_t depth);

// The place of node |child| (or of the first word below it) in the slot list
// of word |w|.
int32_t PlaceInSlots(int16_t w, int16_t child) {
  const TransferTree& t = Tree();
  int32_t first = t.words[w].slots;
  if (first < 0) return -1;
  // A word's slots are one run in t.slots that ends at the first slot without kSlotMoreFollow, so
  // place counts from 0 within that run.
  for (int32_t i = first, place = 0; i < t.slotCount; ++i, ++place) {
    if (t.slots[i].node == child) return place;
    if ((t.slots[i].flags & kSlotMoreFollow) == 0) break;
  }
  return -1;
}

int32_t SlotNumberAt(int16_t head_word, int16_t child, int32_t depth) {
  if (!IsNode(child) || depth > kMaxTreeNodes) return -1;
  int32_t place = PlaceInSlots(head_word, child);
  // A child with its own word ends the search even when it fills no slot. A wordless phrase takes
  // the place of its first descendant, depth first, that fills one.
  if (place >= 0 || WordOf(child) >= 0) return place;
  for (int16_t c = FirstChildOf(child); IsNode(c); c = NextOf(c)) {
    place = SlotNumberAt(head_word, c, depth + 1);
    if (place >= 0) return place;
  }
  return -1;
}

void MoveBehind(int16_t n, int16_t parent, int16_t after) {
  AttachNode(n, parent, after);
}

// The sort of step 6: slot fillers in slot order, everything else in place.
void SortBySlots(int16_t h, int16_t start) {
  int16_t head = kNoNode;
  int32_t guard = 0;
  // Each filler is moved to the end of h's children, so the walk stops on reaching head, the front
  // of the moved block; next is read before each move. Example: X(2), Y(0), Z(1), W with no slot.
  // X goes last and becomes head, Y (0 < 2) goes in front of X and becomes head, and Z finds X's 2
  // after head, so it goes right behind Y. The walk then meets Y, leaving W Y Z X.
  for (int16_t c = start; IsNode(c) && c != head && guard++ < kMaxTreeNodes;) {
    int16_t next = NextOf(c);
    int32_t number = SlotNumber(h, c);
    if (number < 0 || IsSubjectLike(c)) {
      c = next;
      continue;
    }
    if (head == kNoNode) {
      MoveBehind(c, h, kAttachLast);
      head = c;
    } else if (number < SlotNumber(h, head)) {
      MoveBehind(c, h, PrevSibling(head));
      head = c;
    } else {
      bool larger_later = false;
      for (int16_t m = NextOf(head); IsNode(m); m = NextOf(m)) {
        if (SlotNumber(h, m) > number) larger_later = true;
      }
      MoveBehind(c, h, larger_later ? head : kAttachLast);
    }
    c = next;
  }
}

// An adverb of manner or of repetition: -ly words other than those of time
// and focus, and a few plain ones.  Korean says it right before the verb.
bool IsMannerAdverb(int16_t n) {
  // Only a bare 'D' word counts. The plain list wins and the excluded -ly words lose; otherwise it
  // needs five or more letters ending in "ly", so "clearly" counts but "fly" does not.
  if (CatOf(n) != 'D' || IsNode(FirstChildOf(n)) || WordOf(n) < 0) return false;
  const std::string english = LowerEnglish(n);
  for (const char* plain : {"again", "well", "fast", "hard", "together", "alone"}) {
    if (english == plain) return true;
  }
  for (const char* other :
       {"only",       "early",     "daily",      "weekly",     "monthly",
        "yearly",     "likely",    "hourly",     "nightly",    "currently",
        "recently",   "usually",   "finally",    "actually",   "really",
        "probably",   "certainly", "generally",  "normally",   "typically",
        "originally", "initially", "previously", "eventually", "immediately",
        "simply",     "mainly",    "mostly",     "especially", "particularly",
        "exactly",    "nearly",    "fully",      "partly",     "largely",
        "apply",      "reply",     "supply"}) {
    if (english == other) return false;
  }
  return english.size() > 4 && english.compare(english.size() - 2, 2, "ly") == 0;
}

// An adverb of manner said after its verb's object in English ("mark your
// changes clearly", "read the license carefully") stays after the object in
// Korean, right before the verb (변경 사항을 명확하게 표시하다): the slot
// fillers that came before it in English are put back before it.
void KeepMannerAdverbsAfterObjects(int16_t h) {
  // The adverb must follow the head in English. It goes behind the last child after it, in child
  // order, that fills a slot and stood between head and adverb in English.
  const int16_t own = NodeWordPos(h);
  for (int16_t d = FirstChildOf(h); IsNode(d);) {
    int16_t next = NextOf(d);
    const int16_t at = NodeWordPos(d);
    if (at > own && IsMannerAdverb(d)) {
      int16_t last_filler = kNoNode;
      for (int16_t m = next; IsNode(m); m = NextOf(m)) {
        if (!IsSubjectLike(m) && NodeWordPos(m) > own && NodeWordPos(m) < at &&
            SlotNumber(h, m) >= 0)
          last_filler = m;
      }
      if (IsNode(last_filler)) MoveBehind(d, h, last_filler);
    }
    d = next;
  }
}

struct OrderTexts {
  std::string dash;
};

const OrderTexts& Texts() {
  static const OrderTexts texts = {text_encoding::Cp949(" ― ")};
  return texts;
}

}  // namespace

int32_t SlotNumber(int16_t head, int16_t child) {
  if (!IsNode(head)) return -1;
  int16_t w = WordOf(head);
  if (w >= 0) return SlotNumberAt(w, child, 0);
  // A head without a word asks each member of its group with a word in turn; the first place found
  // is returned.
  int16_t group = GroupOf(head);
  for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
    int16_t mw = WordOf(m);
    if (mw < 0) continue;
    int32_t place = SlotNumberAt(mw, child, 0);
    if (place >= 0) return place;
  }
  return -1;
}

bool IsClauseLike(int16_t n) {
  uint8_t cat = CatOf(n);
  uint8_t first = CatOf(FirstChildOf(n));
  if (cat == '4') return true;
  if (cat == '8' && IsOneOf(first, "CGMV")) return true;
  if (cat == 'S' && first == 'G') return true;
  if (cat == 'P' && first == 'O' && CatOf(FirstChildOf(FirstChildOf(n))) == 'G')
    return true;
  if (cat == ':' && IsNode(FirstChildOf(n))) return true;
  return FindChild(n, '7') != kNoNode;
}

bool IsClauseBoundary(int16_t n) {
  uint8_t cat = CatOf(n);
  uint8_t first = CatOf(FirstChildOf(n));
  if (cat == '4' || cat == '5') return true;
  if (FindChild(n, '7') != kNoNode || FindChild(n, '9') != kNoNode) return true;
  if (cat == '8' && IsOneOf(first, "CGMV")) return true;
  if (cat == 'D' && (first == 'V' || first == 'G')) return true;
  return cat == 'P' && first == 'O' && CatOf(FirstChildOf(FirstChildOf(n))) == 'G';
}

bool SplitOffClause(int16_t c) {
  // Climbs to the host that receives the clause, with path being the host's child on the way up. A
  // '$' or ',' ancestor stops this with no change. An '8' makes its parent the host and itself the
  // path; otherwise the host is the first ancestor of category '1' to '7', '9' or 'z'. The host
  // then reads path, dash, c.
  int16_t path = c;
  int16_t host = kNoNode;
  int32_t guard = 0;
  for (int16_t a = ParentOf(c); IsNode(a) && guard++ < kMaxTreeNodes;
       path = a, a = ParentOf(a)) {
    uint8_t cat = CatOf(a);
    if (cat == '$' || cat == ',') return false;
    if (cat == '8') {
      host = ParentOf(a);
      path = a;
      break;
    }
    if ((cat >= '1' && cat <= '7') || cat == '9' || cat == 'z') {
      host = a;
      break;
    }
  }
  if (!IsNode(host)) return false;
  int16_t dash = NewNode(',');
  if (dash == kNoNode) return false;
  if (SetNodeWord(dash, Texts().dash.c_str(), '\0') == kNoNode) return false;
  AttachNode(dash, host, path);
  AttachNode(c, host, dash);
  return true;
}

void MoveComplements(int16_t h, ComplementMode mode) {
  if (!IsNode(h)) return;
  // f is the first non-subject child at or after the head's English position and b the child just
  // before f. a is the sibling in front of the last subject-like child met before f, the point
  // where clauses go ahead of the subject.
  int16_t own = NodeWordPos(h);
  int16_t f = kNoNode;
  int16_t b = kNoNode;
  int16_t a = kNoNode;
  for (int16_t c = FirstChildOf(h); IsNode(c); c = NextOf(c)) {
    if (!IsSubjectLike(c) && NodeWordPos(c) >= own) {
      f = c;
      break;
    }
    if (IsSubjectLike(c)) a = PrevSibling(c);
    b = c;
  }
  int16_t insert_parent = h;
  int16_t insert_after = a;
  if (a == kNoNode && IsSubjectLike(h) && IsNode(ParentOf(h))) {
    insert_parent = ParentOf(h);
    insert_after = PrevSibling(h);
  }
  int16_t boundary = kNoNode;
  if (mode == ComplementMode::kReordering) {
    // Other complements each go behind b, so they come out mirrored: S, V, O, PP with f = V and b
    // = S become S, PP, O, V. Clauses whose role is not S, N, O or Q are chained at the insertion
    // point; when that point is b, b follows the chain.
    for (int16_t c = f; IsNode(c);) {
      int16_t next = NextOf(c);
      if (IsClauseLike(c) && !IsOneOf(RoleOf(c), "SNOQ")) {
        bool was_b = insert_after == b && insert_parent == h;
        MoveBehind(c, insert_parent, insert_after);
        insert_after = c;
        if (was_b) b = c;
      } else {
        MoveBehind(c, h, b);
      }
      if (insert_parent == h && IsClauseBoundary(c)) boundary = c;
      c = next;
    }
  }
  // 'P' and 'D' adjuncts in front of the last clause boundary are moved behind it in their own
  // order.
  if (IsNode(boundary)) {
    int16_t mark = boundary;
    for (int16_t c = FirstChildOf(h); IsNode(c) && c != boundary;) {
      int16_t next = NextOf(c);
      if (IsOneOf(CatOf(c), "PD") && !IsClauseBoundary(c)) {
        MoveBehind(c, h, mark);
        mark = c;
      }
      c = next;
    }
  }
  if (CatOf(b) == 'D' && ParentOf(b) == h) MoveBehind(b, h, kAttachLast);
  int16_t start = IsNode(a) && ParentOf(a) == h ? NextOf(a) : FirstChildOf(h);
  SortBySlots(h, start);
  KeepMannerAdverbsAfterObjects(h);
  // Children are collected before any is moved because each move changes NextOf. '6' and 'H' go to
  // the end first, then 'L' behind them.
  for (const char* letters : {"6H", "L"}) {
    int16_t moving[kMaxTreeNodes];
    int32_t count = 0;
    for (int16_t c = FirstChildOf(h); IsNode(c) && count < kMaxTreeNodes; c = NextOf(c)) {
      if (IsOneOf(CatOf(c), letters)) moving[count++] = c;
    }
    for (int32_t i = 0; i < count; ++i) MoveBehind(moving[i], h, kAttachLast);
  }
}
