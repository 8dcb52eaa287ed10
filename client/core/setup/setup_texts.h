// The setup sheet's messages and captions, by id, added to the program's
// string table (message_texts.h) on first use.

#ifndef VELL_CLIENT_CORE_SETUP_SETUP_TEXTS_H_
#define VELL_CLIENT_CORE_SETUP_SETUP_TEXTS_H_

#include <cstdint>

namespace setup_text {
inline constexpr int32_t kRefStrWide = 40405;
inline constexpr int32_t kRefStrEmpty = 40406;
inline constexpr int32_t kChooseChromium = 40492;
inline constexpr int32_t kSheetCaption = 32965;
}  // namespace setup_text

// Adds the texts above to the string table (once).
void AddSetupTexts();

#endif  // VELL_CLIENT_CORE_SETUP_SETUP_TEXTS_H_
