// The engine's version string: "SW", the build stamp, "-D", the dictionary
// stamp, "-R", the rule stamp, each stamp four letters.

#ifndef VELL_ENGINE_CONTROL_VERSION_STAMP_H_
#define VELL_ENGINE_CONTROL_VERSION_STAMP_H_

#include "lexicon/base/status.h"

// The date and time of this build of the engine.
inline constexpr char kEngineBuildStamp[] = "99-03-10 16:10:42";
// 18 characters and the NUL.
inline constexpr int kVersionStringSize = 19;

// Encodes a "YY-MM-DD hh:mm:ss" text (any separators) as four letters and a
// NUL into |out| (5 bytes).
void EncodeStamp(const char* text, char* out);

// Writes the version string into |out| (kVersionStringSize bytes); 0.
Status BuildVersionString(char* out);

#endif  // VELL_ENGINE_CONTROL_VERSION_STAMP_H_
