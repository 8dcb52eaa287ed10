// Messages the text model shows when its memory cannot grow.
//
// The model has no windows: it hands the text (UTF-8) to a handler that the
// program installs at start-up, which puts it in a message box.  Without a
// handler the text goes to the standard error stream.

#ifndef VELL_CLIENT_EDITOR_MODEL_EDITOR_ALERTS_H_
#define VELL_CLIENT_EDITOR_MODEL_EDITOR_ALERTS_H_

namespace editor_alerts {

using AlertHandler = void (*)(const char* utf8_text);

// Installs |handler| (nullptr: back to the standard error stream).
void SetAlertHandler(AlertHandler handler);

void Alert(const char* utf8_text);

// The texts, as the program shows them.
inline constexpr char kIndexInitFailed[] =
    "편집기의 인덱스 메모리 초기 확보에 실패했습니다. ";
inline constexpr char kCellsInitFailed[] = "편집기의 메모리 초기 확보에 실패했습니다. ";
inline constexpr char kIndexGrowFailed[] = "편집기의 인덱스 메모리 확보에 실패했습니다. ";
inline constexpr char kCellsGrowFailed[] = "편집기의 메모리 확보에 실패했습니다. ";
inline constexpr char kTableInitFailed[] = "임시 메모리 초기 확보에 실패했습니다. ";

}  // namespace editor_alerts

#endif  // VELL_CLIENT_EDITOR_MODEL_EDITOR_ALERTS_H_
