// Runs the system dictionary builder over arbitrary entry text: whatever the
// bytes, the build gives 0 with no problem, or the status of its first
// problem, the problems in line order within the text's lines; and what it
// writes always reads back as written (a read-back failure is a fault of the
// writer, not of the text).
//
// Input: the entry text (UTF-8 expected, anything accepted), at most 16 KB.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/sys_dict_build.h"
#include "lexicon/grammar/grammar_codes.h"
#include "platform/process_scratch.h"

namespace {

constexpr size_t kMaxText = 16384;

const std::string& BasePath() {
  static const std::string base = process_scratch::Path("fuzz_sys_dict_build", "sys");
  return base;
}

bool StartUp() {
  if (LoadGrammarCodes(VELL_DATA_DIR "/sys/grammar") < 0) std::abort();
  if (LoadSymbolTable(VELL_DATA_DIR "/sys/sys.ft") < 0) std::abort();
  return true;
}

int32_t LineCount(std::string_view text) {
  int32_t lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = StartUp();
  (void)ready;
  std::string_view text(reinterpret_cast<const char*>(data), std::min(size, kMaxText));
  std::vector<SysDictBuildProblem> problems;
  Status st =
      BuildSysDictFromEntryText(text, BasePath().c_str(), "99-02-01 00:00:00", &problems);
  if ((st == 0) != problems.empty()) __builtin_trap();
  if (st < 0 && problems.front().status != st) __builtin_trap();
  int32_t lines = LineCount(text);
  for (size_t i = 0; i < problems.size(); ++i) {
    const SysDictBuildProblem& p = problems[i];
    if (p.status >= 0 || p.message.empty()) __builtin_trap();
    if (p.line < 0 || p.line > lines) __builtin_trap();
    if (i > 0 && p.line < problems[i - 1].line) __builtin_trap();
    // Line 0: the files; a dictionary that does not read back is the writer's fault.
    if (p.line == 0 && p.status == status::kBadRecord) __builtin_trap();
  }
  return 0;
}
