// Help lines that are an adjective phrase alone, with no subject and no
// "be", through the whole engine: the adjective is the predicate
// (유용합니다), where it stood as a modifier of nothing (유용한).  The forms
// of messages with an adjective of their own keep theirs.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class HelpLineProse : public SentenceRowsTest {};

TEST_F(HelpLineProse, AnAdjectivePhraseIsThePredicate) {
  const Row rows[] = {
      {"Often useful in scripts.", "스크립트에서 자주 유용합니다."},
      {"Useful if you lost the settings file.", "설정 파일을 잃으면 유용합니다."},
      {"Unable to open the log file.", "로그 파일을 열 수 없습니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

}  // namespace
