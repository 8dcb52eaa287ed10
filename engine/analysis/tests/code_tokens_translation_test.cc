// Tokens of code inside translated sentences: identifiers, paths and file
// names, package names and the commands of the system pass through as they
// are written and take the particle their last sound asks for; a path stands
// apart from the word before it.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class CodeTokensInSentences : public SentenceRowsTest {};

TEST_F(CodeTokensInSentences, PassThroughWithTheirParticles) {
  const Row rows[] = {
      // Package names that join unknown words with hyphens.
      {"Install the libfoo-dev package.", "libfoo-dev 패키지를 설치하라."},
      {"The program uses the gi-invoke-ng module.",
       "프로그램은 gi-invoke-ng 모듈을 사용한다."},
      {"This package needs libbar2 and python3-baz.",
       "이 패키지는 libbar2와 python3-baz가 필요하다."},
      // Paths and file names, whole, apart from the word before.
      {"Edit the file /etc/foo.conf first.", "먼저 파일 /etc/foo.conf를 편집하라."},
      {"Copy the file to ~/.config/foo now.", "지금 ~/.config/foo에 파일을 복사하라."},
      {"Copy the files po/*.po to the folder.", "폴더에 파일 po/*.po를 복사하라."},
      {"The files go to contrib/ and po/Makevars.",
       "파일은 contrib/와 po/Makevars에 간다."},
      // Identifiers and a library's name.
      {"The foo_bar function returns an error.", "foo_bar 함수는 오류를 반환한다."},
      {"The fooBar function reads the file.", "fooBar 함수는 파일을 읽는다."},
      {"The libtiff library reads the file.", "libtiff 라이브러리는 파일을 읽는다."},
      // Commands of the system, and an acronym by its letters' names.
      {"Run the script before ldconfig.", "ldconfig 전에 스크립트를 실행하라."},
      {"Use tmux for the session.", "세션을 위해 tmux를 사용하라."},
      {"The output of blkid is empty.", "blkid의 출력은 비어 있다."},
      {"Use the uid/gid pair.", "uid/gid 쌍을 사용하라."},
      {"Run xargs on the list.", "목록에 xargs를 실행하라."},
      {"The JSON file is empty.", "JSON 파일은 비어 있다."},
      // The part of a program a change log entry is about, before a colon.
      {"gpio: fix the error.", "gpio: 오류를 고쳐라."},
  };
  ExpectRows(rows, std::size(rows));
}

// The shapes of code that documentation writes: a list of alternatives in
// braces, a pattern with stars and a name whose parts two hyphens join pass
// through whole and take the particle of their last sound (a pattern's stars
// are not read); a code verb's past form with an apostrophe is that verb
// with 하다.
TEST_F(CodeTokensInSentences, ShapesOfDocumentation) {
  const Row rows[] = {
      // Lists in braces, in a token or as one.
      {"Edit the files foo.{postinst,prerm} first.",
       "먼저 파일 foo.{postinst,prerm}을 편집하라."},
      {"The package installs lib{foo,bar}.so now.",
       "패키지는 지금 lib{foo,bar}.so를 설치한다."},
      {"Run the systemd-{sysusers,tmpfiles} tools.",
       "systemd-{sysusers,tmpfiles} 도구를 실행하라."},
      {"Choose {red,green,blue} for the color.",
       "색상에 대해 {red,green,blue}를 고르라."},
      // Patterns with stars.
      {"Remove arm* from the list.", "목록에서 arm*을 제거하라."},
      {"The build fails on mips* hardware.", "빌드는 mips* 하드웨어 위에서 실패한다."},
      {"The list keeps lib*-dev.", "목록은 lib*-dev를 유지한다."},
      {"Copy the *.deb files to the folder.", "폴더에 *.deb 파일을 복사하라."},
      {"The *mandir targets use the new variables.",
       "*mandir 목표는 새 변수를 사용한다."},
      {"Remove the dbus-*-bus-common files.", "dbus-*-bus-common 파일을 제거하라."},
      // Code verbs.
      {"The caller malloc'd the buffer.", "호출자는 버퍼를 malloc했다."},
      {"Use the malloc'd buffer.", "malloc된 버퍼를 사용하라."},
      {"Read the strdup'ed string.", "strdup된 문자열을 읽어라."},
      {"The buffer is malloc'd by the caller.", "버퍼는 호출자에 의해 malloc된다."},
      // Names with two hyphens inside.
      {"Run git-rebase--interactive now.", "지금 git-rebase--interactive를 실행하라."},
  };
  ExpectRows(rows, std::size(rows));
}

// A prefix joined by a hyphen to a word the dictionaries hold, which they do
// not hold with it, says its meaning with a word of its own.
TEST_F(CodeTokensInSentences, PrefixesBeforeAHyphen) {
  const Row rows[] = {
      {"Re-save the file.", "다시 파일을 저장하라."},
      // A word the dictionaries hold with its prefix is theirs (readd).
      {"Re-add the user to the group.", "집단에 사용자를 다시 추가하라."},
      {"The sub-directory is empty.", "하위 디렉터리는 비어 있다."},
      {"Create a sub-command for the tool.", "도구에 대해 하위 명령을 만들어라."},
      {"Re-install the package.", "패키지를 다시 설치하라."},
      {"Use the pre-built package.", "미리 빌드된 패키지를 사용하라."},
      {"The pre-commit hook failed.", "사전 커밋 훅이 실패했다."},
      {"The non-root user can read the file.", "비 루트 사용자는 파일을 읽을 수 있다."},
      {"Use the cross-compiler for the build.", "빌드를 위해 교차 컴파일러를 사용하라."},
      {"The self-check failed.", "자체 검사가 실패했다."},
      // A headword written without the hyphen says the whole word.
      {"The inter-process lock is held.", "프로세스 간 자물쇠는 잡힌다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A capitalised word that no dictionary holds, at the head of a sentence and
// right before another capital, begins a name.
TEST_F(CodeTokensInSentences, ANameAtTheHead) {
  const Row rows[] = {
      {"Kowalczyk Smith wrote the manual.", "Kowalczyk Smith는 설명서를 썼다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A path that opens with a shell variable is one literal, written whole; the
// sentence speaks of software, and its key is a key of computing (키).
TEST_F(CodeTokensInSentences, APathAfterAShellVariable) {
  const Row rows[] = {
      {"The key is stored in $HOME/.ssh.", "키는 $HOME/.ssh에 저장된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A token read whole and in parts ("/.ssh" beside "/" and ".ssh") is read
// once: the parse never takes a reading and a later one that starts inside
// it, so no text comes out twice.
TEST_F(CodeTokensInSentences, OverlappingReadingsAreNeverBothTaken) {
  const char* rows[][2] = {
      {"The key is stored in $HOME/.ssh.", ".ssh"},
      {"Copy the key to ~/.ssh.", ".ssh"},
  };
  for (const auto& row : rows) {
    std::string korean = Translate(row[0]);
    size_t first = korean.find(row[1]);
    ASSERT_NE(std::string::npos, first) << row[0] << " -> " << korean;
    EXPECT_EQ(std::string::npos, korean.find(row[1], first + 1))
        << row[0] << " -> " << korean;
  }
}

TEST_F(CodeTokensInSentences, ThePoliteRegisterKeepsThem) {
  EngSetMode("CDI");
  const Row rows[] = {
      {"Install the libfoo-dev package.", "libfoo-dev 패키지를 설치합니다."},
      {"Edit the file /etc/foo.conf first.", "먼저 파일 /etc/foo.conf를 편집합니다."},
      {"The JSON file is empty.", "JSON 파일이 비어 있습니다."},
  };
  ExpectRows(rows, std::size(rows));
  // The engine afresh in its default mode for the tests that follow.
  EngEnd();
  EXPECT_EQ(0, EngInit(VELL_DATA_DIR));
}

}  // namespace
