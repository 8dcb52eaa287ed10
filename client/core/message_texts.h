// The string table of the workbench: message texts by id, in UTF-8 as the
// interface shows them.  Texts are printf formats for the message functions
// (messages.h).  The texts of the server connection, the settings and the
// status codes are built in; each other part of the program adds its own
// table at start-up.

#ifndef VELL_CLIENT_CORE_MESSAGE_TEXTS_H_
#define VELL_CLIENT_CORE_MESSAGE_TEXTS_H_

#include <cstdint>
#include <span>

struct MessageText {
  int32_t id;
  const char* text;
};

// Message ids of this library.
namespace message_id {
inline constexpr int32_t kDictCannotOpenBase = 40400;  // "기본 사전을 열 수 없습니다."
inline constexpr int32_t kDictCannotOpen = 40401;
inline constexpr int32_t kDictSettingsChanged = 40402;
inline constexpr int32_t kDictCreateNew = 40410;
inline constexpr int32_t kDictNotValid = 40412;
inline constexpr int32_t kUserDictMissing = 40413;
inline constexpr int32_t kDictAlreadySet = 40414;
inline constexpr int32_t kDictIsBase = 40415;
inline constexpr int32_t kNotInstalled = 40420;
inline constexpr int32_t kBrowserMissing = 40494;
inline constexpr int32_t kBrowserUnusable = 40495;
inline constexpr int32_t kServerIdFailed = 40600;
inline constexpr int32_t kServerStartFailed = 40601;
inline constexpr int32_t kServerModuleMissing = 40602;
inline constexpr int32_t kNoTextForId = 41199;
}  // namespace message_id

// Adds |texts| to the table; a table stays in use until the program ends.
// An id given twice keeps its first text.
void AddMessageTexts(std::span<const MessageText> texts);

// The text of |id|, or nullptr when the table has none.
const char* FindMessageText(int32_t id);

#endif  // VELL_CLIENT_CORE_MESSAGE_TEXTS_H_
