// Words and pieces in brackets through the whole engine: a short form, another
// name or a kind in brackets stays right behind its noun, and the particle
// that the noun takes, a preposition's too, goes behind the closing bracket
// (폴더(IME)에), never lost nor left on the noun inside.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class BracketProse : public SentenceRowsTest {};

// A name or a noun alone in brackets after a noun phrase, as object, after a
// preposition and as a subject; the sentence parses whole.
TEST_F(BracketProse, AWordInBracketsStaysBehindItsNoun) {
  const Row rows[] = {
      {"Use the input method engine (IME).", "입력 메서드 엔진(IME)을 사용하라."},
      {"The image is in RGB mode (RGBA).", "이미지는 RGB 모드(RGBA)에 있다."},
      {"The new window (preview) shows the image.",
       "새 창(미리 보기)은 이미지를 보여 준다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A preposition's particle goes behind the bracket of a bracketed piece as
// well as of a bracketed word.
TEST_F(BracketProse, APrepositionsParticleFollowsTheBracket) {
  const Row rows[] = {
      {"Copy the file to the folder (IME).", "폴더(IME)에 파일을 복사하라."},
      {"The file is saved in the cache (the folder of the profile).",
       "파일은 캐시(프로필의 폴더)에 저장된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A reference to a part of the manual and its quoted title after a comma
// stand in their order; the particle goes behind the title.
TEST_F(BracketProse, AReferenceKeepsItsTitleAndTakesTheParticleBehindIt) {
  const Row rows[] = {
      {"For details, read Section 2.1, \"A new image\".",
       "자세한 내용은, 제2.1 절, “새 이미지”를 읽어라."},
      {"The dialog is shown in Figure 3.2, \"The toolbox\".",
       "대화 상자는 그림 3.2, “도구 상자”에 보인다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
