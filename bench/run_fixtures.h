// What the benchmarks of a run through vorn share: the licence sentences they
// translate, a message presenter that shows nothing, and their main.

#ifndef VELL_BENCH_RUN_FIXTURES_H_
#define VELL_BENCH_RUN_FIXTURES_H_

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/messages.h"
#include "platform/text_encoding.h"
#include "tools/evaluation/engine_run.h"

namespace run_fixtures {

// The sentences of the licence texts of /usr/share/common-licenses, in CP949,
// in the order of the sorted file names; at most |max_sentences|, each of at
// most 1,000 bytes.
inline std::vector<std::string> LicenceSentences(size_t max_sentences) {
  namespace fs = std::filesystem;
  constexpr size_t kMaxSentenceBytes = 1000;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator("/usr/share/common-licenses"))
    if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::string text;
  for (const fs::path& p : files) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    text += s.str() + "\n\n";
  }
  std::vector<std::string> out;
  for (const std::string& piece : TextSentences(text)) {
    if (out.size() == max_sentences) break;
    std::string cp949;
    if (!text_encoding::Utf8ToCp949(piece, &cp949).ok) continue;
    if (cp949.empty() || cp949.size() > kMaxSentenceBytes) continue;
    out.push_back(std::move(cp949));
  }
  return out;
}

// Every message goes nowhere: a benchmark shows no boxes.  It counts them and
// keeps the last one's text.
class Quiet : public MessagePresenter {
 public:
  MessageAnswer ShowBox(MessageIcon, MessageButtons, const QString& text) override {
    ++boxes;
    last = text;
    return MessageAnswer::kYes;
  }
  void SetStatus(const QString&) override {}
  int boxes = 0;
  QString last;
};

// The main of a benchmark of vorn's run: an application on the offscreen
// platform unless another is asked for, then the benchmarks.
inline int RunBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace run_fixtures

#endif  // VELL_BENCH_RUN_FIXTURES_H_
