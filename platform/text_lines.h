// Splitting a text into its lines, for the readers of text files and mail.

#ifndef VELL_PLATFORM_TEXT_LINES_H_
#define VELL_PLATFORM_TEXT_LINES_H_

#include <string_view>
#include <vector>

namespace text_lines {

// The lines of |text|: split at LF, a CR before it dropped; a final LF does
// not open another line.  The views point into |text|.
inline std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace text_lines

#endif  // VELL_PLATFORM_TEXT_LINES_H_
