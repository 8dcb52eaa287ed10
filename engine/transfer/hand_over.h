// The hand-over: the transferred tree becomes what generation reads.
//
// Every missing link becomes -1 and group copies get their group link; each
// word's OutputWord and its TranWord in the sentence's result are filled; the
// case frames of the words become generation items (the result's case-slot
// entries); and the particle of every node is chosen and composed.  Every
// write into the result is bounded by the result's rooms.

#ifndef VELL_ENGINE_TRANSFER_HAND_OVER_H_
#define VELL_ENGINE_TRANSFER_HAND_OVER_H_

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"

// 0, or status::kNoRoom when the result cannot hold the tree's words.
Status HandOverTree(SentenceResult* result);

// Appends |text| with its NUL to the result's byte area; its offset, or -1
// when it does not fit.
int16_t AddResultText(SentenceResult* result, const char* text);

#endif  // VELL_ENGINE_TRANSFER_HAND_OVER_H_
