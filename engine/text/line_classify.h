// Classification of the splitter's input lines, with the running statistics
// of line lengths that decide which lines are short.

#ifndef VELL_ENGINE_TEXT_LINE_CLASSIFY_H_
#define VELL_ENGINE_TEXT_LINE_CLASSIFY_H_

#include <cstdint>

// Line flags.
inline constexpr uint32_t kLineNewBlock = 0x01;      // empty, or only signs and rules
inline constexpr uint32_t kLineEndsWithStop = 0x02;  // ends with . ! ? ; , or a wide stop
inline constexpr uint32_t kLineStartsLower = 0x04;   // the first word is in lower case
inline constexpr uint32_t kLineNoLetters = 0x08;     // numbers and signs only
inline constexpr uint32_t kLineTitle = 0x10;
inline constexpr uint32_t kLineList = 0x20;  // begins with a list label
inline constexpr uint32_t kLineShort = 0x40;

// The six tuning parameters, kept across calls.
struct SplitterStats {
  int32_t line_count;
  int32_t average_length;
  int32_t total_length;
  int32_t short_count;
  int32_t short_average_length;
  int32_t short_total_length;
};

inline constexpr SplitterStats kInitialSplitterStats = {10, 70, 700, 5, 20, 100};

void ResetSplitterStats();
const SplitterStats& CurrentSplitterStats();
void SetSplitterStatsForTesting(const SplitterStats& stats);

// Classifies one input line: |text| runs from after the line's indentation
// code to its newline or the end.  A line with text updates the statistics.
uint32_t ClassifyLine(int32_t level, const char* text);

// The length of a list label at |text| ("1.", "2)", "1.2.", "a)", "(iv)", "[3]",
// "-", "*", a wide bullet) when a blank follows it, else 0.  |digit_period|
// tells whether the label is digits ending in ".".
int32_t LeadingLabel(const char* text, bool* digit_period = nullptr);

#endif  // VELL_ENGINE_TEXT_LINE_CLASSIFY_H_
