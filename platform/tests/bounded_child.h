// Code under test that may block for ever (a read from a pipe) or read
// without end (a link to /dev/zero) run in a child process held to a time
// and to a growth of its memory, so that such a fault fails the test
// instead of holding or exhausting the machine.

#ifndef VELL_PLATFORM_TESTS_BOUNDED_CHILD_H_
#define VELL_PLATFORM_TESTS_BOUNDED_CHILD_H_

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace bounded_child {

// The data size of this process in bytes (VmData), 0 when unknown.
inline unsigned long long DataBytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  unsigned long long kb = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmData:", 7) == 0) kb = std::strtoull(line + 7, nullptr, 10);
  }
  std::fclose(status);
  return kb * 1024;
}

// Runs |body| in a child with |seconds| of time (then SIGALRM ends it) and
// |grow_mb| of memory beyond what it starts with.  "exit 0" when the body
// returned 0; else "exit N" with its value, or "signal N" when the child was
// killed (an alarm, an abort of a failed allocation).
inline std::string Run(const std::function<int()>& body, unsigned seconds,
                       unsigned long long grow_mb) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    std::signal(SIGALRM, SIG_DFL);
    const unsigned long long data = DataBytes();
    if (data > 0) {
      struct rlimit limit;
      limit.rlim_cur = limit.rlim_max = data + (grow_mb << 20);
      ::setrlimit(RLIMIT_DATA, &limit);
    }
    ::alarm(seconds);
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return "lost";
  }
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "?";
}

}  // namespace bounded_child

#endif  // VELL_PLATFORM_TESTS_BOUNDED_CHILD_H_
