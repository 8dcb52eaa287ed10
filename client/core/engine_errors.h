// Status codes to messages: EngineErrorTable gives each negative status code
// of the server, the engine and the workbench's own tools a message of the
// string table and a severity, which decides the box that shows it.
//
// Codes are compared whole (32 bits): a code outside the table is unknown,
// however its low 16 bits read.

#ifndef VELL_CLIENT_CORE_ENGINE_ERRORS_H_
#define VELL_CLIENT_CORE_ENGINE_ERRORS_H_

#include <cstddef>
#include <cstdint>
#include <span>

// Severities: 0 and 1 information, 2 warning, 3 error.
inline constexpr int16_t kSeverityInfo = 0;
inline constexpr int16_t kSeverityNotice = 1;
inline constexpr int16_t kSeverityWarning = 2;
inline constexpr int16_t kSeverityError = 3;

struct EngineError {
  int32_t code;
  int32_t message_id;
  int16_t severity;
};

inline constexpr size_t kEngineErrorCount = 128;

// The whole table, in the order of its families.
std::span<const EngineError> EngineErrorTable();

// The message id of |code|, or 0 for a code that the table lacks.  The
// severity is written when |severity| is given: the code's, or 2 for an
// unknown code.
int32_t MapEngineError(int32_t code, int16_t* severity);

// The phrase code sent to the server for a marked span of |kind| (its lowest
// three bits).
int32_t SpanKindToPhraseCode(int32_t kind);

#endif  // VELL_CLIENT_CORE_ENGINE_ERRORS_H_
