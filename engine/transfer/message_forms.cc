// The forms of program messages that say no verb: "No network connection.",
// "No files to remove."  English states what is missing with a noun phrase
// alone; Korean says it with the predicate of existence denied, as it says
// "there is no X": 네트워크 연결이 없다, 삭제할 파일이 없다.

#include <cstdint>
#include <string>

#include "engine/transfer/transfer_steps.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "platform/text_encoding.h"

namespace {

// The noun phrase standing alone under the root with the determiner "no",
// or kNoNode.  The root holds nothing else but its final mark.
int16_t LoneDeniedNoun(int16_t root) {
  int16_t noun = kNoNode;
  for (int16_t c = FirstChildOf(root); IsNode(c); c = NextOf(c)) {
    uint8_t cat = CatOf(c);
    if (cat == 'Y') continue;
    if (IsNode(noun) || !IsNounCat(cat) || WordOf(c) < 0) return kNoNode;
    noun = c;
  }
  if (!IsNode(noun)) return kNoNode;
  int16_t no = FindChild(noun, 'T');
  if (!IsNode(no) || LowerEnglish(no) != "no") return kNoNode;
  return noun;
}

void ShapeNounMessage(int16_t n) {
  // Behind a label the message is a wordless verb node of its own.
  bool wordless_verb = CatOf(n) == 'V' && WordOf(n) < 0 && CatOf(ParentOf(n)) == 'z';
  if (CatOf(n) != 'z' && !wordless_verb) return;
  int16_t noun = LoneDeniedNoun(n);
  if (!IsNode(noun)) return;
  // The existence the clause denies: the clause pass turns 있다 with a subject
  // under "no" into 없다, as it does for "there is no X".
  std::string exists = text_encoding::Cp949("있");
  if (wordless_verb) {
    if (SetNodeWord(n, exists.c_str(), 'T') == kNoNode) return;
    Node(noun).cat = 'S';
    return;
  }
  int16_t verb = NewNode('V');
  if (!IsNode(verb) || SetNodeWord(verb, exists.c_str(), 'T') == kNoNode) return;
  AttachNode(verb, n, PrevSibling(noun));
  AttachNode(noun, verb, kAttachLast);
  Node(noun).cat = 'S';
  int16_t final_mark = FindChild(n, 'Y');
  if (IsNode(final_mark)) AttachNode(final_mark, verb, kAttachLast);
}

}  // namespace

// A message may stand behind a label ("Error: no input files."), which makes
// it a root of its own under the sentence's.
void ShapeNounMessages() { WalkPreOrder(0, ShapeNounMessage); }
