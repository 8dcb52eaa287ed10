// Patent-claim headings ("What is claimed is:") in the sentence splitter.
//
// With the claim switch on (patent mode), a heading line puts the splitter in
// the claim state, in which every numbered claim ("1. A device ...") starts a
// line of its own.

#ifndef VELL_ENGINE_TEXT_CLAIM_LINE_H_
#define VELL_ENGINE_TEXT_CLAIM_LINE_H_

#include <cstdint>

// |line|: the text of a finished output line.  1 when it is a claim heading (a
// line of at least 6 characters ending in ':' or ';' whose text before the
// mark ends with a heading phrase); the claim state is then set.  0 when it is
// none, or when the claim switch is off.
int32_t IsClaimLine(const char* line);

// The claim switch follows the engine's patent mode; turning it off also
// leaves the claim state.
void SetClaimSwitch(bool on);
bool ClaimSwitch();

bool ClaimState();
void ResetClaimState();

#endif  // VELL_ENGINE_TEXT_CLAIM_LINE_H_
