// What the benchmarks of a round trip read of another process from /proc,
// and the sentence they send.
#ifndef VELL_BENCH_PROC_TIMES_H_
#define VELL_BENCH_PROC_TIMES_H_

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace bench_proc {

// Thirteen words: the round trip the benchmarks time.
inline constexpr char kThirteenWords[] =
    "The library in the city will open its doors to everyone next spring.";

// Nanoseconds that thread |tid| of process |pid| has run (the scheduler's
// own count); -1 when it cannot be read.
inline int64_t ThreadRunNanoseconds(int64_t pid, int64_t tid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) +
                   "/schedstat");
  int64_t ns = -1;
  if (!(in >> ns)) return -1;
  return ns;
}

// Nanoseconds that all the threads of process |pid| have run; -1 when they
// cannot be read.
inline int64_t ProcessRunNanoseconds(int64_t pid) {
  std::error_code error;
  std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task",
                                            error);
  if (error) return -1;
  int64_t total = 0;
  for (const auto& task : tasks) {
    int64_t ns = ThreadRunNanoseconds(pid, std::stoll(task.path().filename().string()));
    if (ns < 0) return -1;
    total += ns;
  }
  return total;
}

}  // namespace bench_proc

#endif  // VELL_BENCH_PROC_TIMES_H_
