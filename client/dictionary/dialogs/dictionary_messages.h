// The messages of the user-dictionary dialogs (registration, reference,
// entry editor, unknown words) and of the view's dictionary commands, added
// to the program's string table once.

#ifndef VELL_CLIENT_DICTIONARY_DIALOGS_DICTIONARY_MESSAGES_H_
#define VELL_CLIENT_DICTIONARY_DIALOGS_DICTIONARY_MESSAGES_H_

#include <cstdint>

namespace dictionary_message {
inline constexpr int32_t kDeleteNoWord = 40823;
inline constexpr int32_t kNotRegistered = 40824;
inline constexpr int32_t kHangulWord = 40829;
inline constexpr int32_t kNotInDictionary = 40830;
inline constexpr int32_t kEntryTooLarge = 40841;
inline constexpr int32_t kNoWritableDict = 40862;
inline constexpr int32_t kRegistrationCancelled = 40863;
inline constexpr int32_t kUnknownSearchDone = 40260;
inline constexpr int32_t kUnknownSearchError = 40262;
inline constexpr int32_t kReplacementTooLong = 40268;
inline constexpr int32_t kEntryShown = 40835;
}  // namespace dictionary_message

// Adds the texts (again: nothing).
void AddDictionaryMessageTexts();

#endif  // VELL_CLIENT_DICTIONARY_DIALOGS_DICTIONARY_MESSAGES_H_
