// The names that the system lists (library functions and system calls,
// commands, packages), the words of C and the shell, the architectures of
// Debian's ports and the code names of releases, inside translated
// sentences: each passes through as it is written and takes the particle of
// its last sound; and the readings of tokens read by their shape.

#include <gtest/gtest.h>

#include <cstddef>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class SystemNamesInSentences : public SentenceRowsTest {};

TEST_F(SystemNamesInSentences, PassThroughWithTheirParticles) {
  const Row rows[] = {
      // Library functions and system calls.
      {"The function calls memcpy.", "함수는 memcpy를 부른다."},
      {"The kernel supports ptrace and seccomp.", "커널은 ptrace와 seccomp를 지원한다."},
      {"The program uses mmap for the cache.", "프로그램은 캐시를 위해 mmap을 사용한다."},
      {"The len argument of snprintf is checked.", "snprintf의 len 인수는 확인된다."},
      // Commands and packages.
      {"The output of pcregrep is empty.", "pcregrep의 출력은 비어 있다."},
      {"Install dselect first.", "먼저 dselect를 설치하라."},
      // C and the shell.
      {"The header uses ifdef.", "헤더는 ifdef를 사용한다."},
      {"The extern declaration is removed.", "extern 선언은 제거된다."},
      // Architectures and kernels.
      {"The package supports sparc and hppa.", "패키지는 SPARC와 hppa를 지원한다."},
      {"The kfreebsd port is removed.", "kfreebsd 포트는 제거된다."},
      {"The hurd port uses mmap.", "hurd 포트는 mmap을 사용한다."},
      // Releases.
      {"The package is removed from bullseye.", "패키지는 bullseye에서 제거된다."},
      {"Upload the package to sid.", "sid에 패키지를 올려라."},
      {"The package is in buster and jessie.", "패키지는 buster와 jessie에 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A target pattern whose wildcard runs on is one token of code.
TEST_F(SystemNamesInSentences, PatternsOfTargets) {
  const Row rows[] = {
      {"Enable the build on powerpc*-linux.", "powerpc*-linux에 빌드를 가능하게 하라."},
      {"The fix applies to mips*-*-linux targets.",
       "수정은 mips*-*-linux 목표에 적용된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A noun with its plural left open reads as the noun: Korean says one and
// many alike.
TEST_F(SystemNamesInSentences, PluralsLeftOpen) {
  const Row rows[] = {
      {"Keep the name(s) of the author(s).", "저작자의 이름을 유지하라."},
      {"Install the patch(es) first.", "먼저 패치를 설치하라."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
