// The structural transfer: one parse of an English sentence in, a tree in
// Korean order with Korean role letters, particles and added words out, handed
// over to generation.
//
// TransferParseTree loads the serialized parse, runs the fixed sequence of
// whole-tree passes over the node table, and hands the tree over.  Each pass
// is a recursive walk that matches node letters, feature bits and English
// words and rewrites the tree with the primitives of tree_table.h.  The passes
// report nothing: a test that meets a missing node is false, and a step that
// needs a node or a word the tables cannot give is skipped.

#ifndef VELL_ENGINE_TRANSFER_TRANSFER_H_
#define VELL_ENGINE_TRANSFER_TRANSFER_H_

#include <cstdint>

#include "engine/transfer/tree_loader.h"
#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"

// Mode bits of the driver's option word that the passes read.
inline constexpr int32_t kModePlacing = 0x2;  // clauses split off, complements placed
inline constexpr int32_t kModeNoImperative = 0x4;
inline constexpr int32_t kModePolite = 0x8;
// The sentence is a heading or a label, parsed as a title: its verb phrase
// names the action.
inline constexpr int32_t kModeHeading = 0x100;

// Transfers the parse at |parse| (|bytes| readable) into |view|: the bytes of
// the serialized parse consumed, or -1 when it cannot be loaded.
Status TransferParseTree(SentenceResult* view, const uint8_t* parse, int32_t bytes,
                         const SentenceReadings& readings, int32_t mode);

// The passes, in their order; each runs over the whole tree.
void RunTransferPasses(int32_t mode);

#endif  // VELL_ENGINE_TRANSFER_TRANSFER_H_
