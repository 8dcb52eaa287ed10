/*
 * Loads one serialized parse into the shared transfer tree, runs the passes under the driver's
 * mode, hands the tree over into the view, then copies the tree header's score, sentence type and
 * agreement into the view's header.
 */
#include "engine/transfer/transfer.h"

#include "engine/transfer/hand_over.h"
#include "engine/transfer/tree_table.h"

Status TransferParseTree(SentenceResult* view, const uint8_t* parse, int32_t bytes,
                         const SentenceReadings& readings, int32_t mode) {
  Status consumed = ReadParseTree(*view, parse, bytes, readings);
  // A tree that cannot be loaded is a broken structure for the driver.
  if (consumed < 0) return status::kNoProgress;
  TransferTree& tree = Tree();
  tree.mode = mode;
  RunTransferPasses(mode);
  ResultHeader& h = view->header;
  // The view's counts start from zero before the hand-over writes into it.
  h.word_count = h.item_count = h.entry_count = 0;
  h.byte_count = 0;
  Status s = HandOverTree(view);
  if (s < 0) return s;
  view->parse_header_value = static_cast<int16_t>(tree.header.score);
  h.sentence_kind = tree.header.sentenceType;
  h.parse_header = tree.header.agreement;
  // On success the caller gets the parse bytes consumed, so it can step past this parse.
  return consumed;
}
