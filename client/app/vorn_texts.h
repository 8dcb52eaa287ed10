// The texts of the application and its main frame, and the ids by which the
// rest of the program asks for them.

#ifndef VELL_CLIENT_APP_VORN_TEXTS_H_
#define VELL_CLIENT_APP_VORN_TEXTS_H_

#include <QString>
#include <cstdint>

namespace vorn_text {
inline constexpr int32_t kNoSessionBus = 101;
inline constexpr int32_t kNoSockets = 102;
inline constexpr int32_t kVersion = 111;
inline constexpr int32_t kServerSessionFailed = 40421;
inline constexpr int32_t kPatentSuffix = 40480;
// Asked when the window closes during a translation run.
inline constexpr int32_t kAskStopRunAndClose = 40302;
inline constexpr int32_t kAppTitle = 57344;
}  // namespace vorn_text

// Adds the table to the string table; once, before the first message.
void AddVornTexts();

// A text of the table by id, unformatted.
QString VornText(int32_t id);

// The application's name, under which its settings live.
inline constexpr char kAppName[] = "Orvane EK";
// Texts of the frame that have no id.
inline constexpr char kUntitled[] = "제목 없음";
inline constexpr char kLogoStatus[] = "레테";
inline constexpr char kReady[] = "준비";

#endif  // VELL_CLIENT_APP_VORN_TEXTS_H_
