// Clauses that ask, as the subject or the object of a sentence, and the
// explaining frames "that is", "that is why" and "this is how" through the
// whole engine.

#include <gtest/gtest.h>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class WhClauseProse : public SentenceRowsTest {};

// A wh-clause or a whether-clause before the verb is its subject: the
// clause asks (-는지) and its question is the topic, with the question word
// behind the clause's own subject; never the question word left outside
// with no verb for the clause (어떻게 이것이 ... 설명되어 있다) nor "whether"
// read as a copula (인지 플러그인이 작동하는 것은).  "which" before the
// subject's noun asks too (어느 레이어를 고르는지는), where the noun without
// it is the thing the clause describes (고르는 층은).
TEST_F(WhClauseProse, SubjectClausesAsk) {
  const Row rows[] = {
      {"How this happens is described in the next chapter.",
       "이것이 어떻게 일어나는지는 다음 장에 설명되어 있다."},
      {"Whether the plugin works depends on the version.",
       "플러그인이 작동하는지는 버전에 달려 있다."},
      {"Why the program failed is not clear.",
       "프로그램이 왜 실패했는지는 분명하지 않다."},
      {"Where the file is stored depends on the system.",
       "파일이 어디에 저장되는지는 시스템에 달려 있다."},
      {"Which layer you choose depends on the image.",
       "네가 어느 레이어를 고르는지는 이미지에 달려 있다."},
      {"The layer you choose is shown.", "네가 고르는 층은 보인다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "which" or "what" before an infinitive's object asks which thing to do
// (어느 층을 사용할지), after a verb or a preposition alike; never the
// doing as a fact (사용하는 것을 고르라).
TEST_F(WhClauseProse, InfinitiveObjectsAskWhichThing) {
  const Row rows[] = {
      {"Choose which layer to use.", "어느 층을 사용할지 고르라."},
      {"I do not know what to do.", "나는 무엇을 할지 모른다."},
      {"The choice depends on which format to use.",
       "선택은 어느 형식을 사용할지에 달려 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "what" and its clause after a verb of knowing, telling or showing asks
// the question, "what" standing where the clause leaves its place open (its
// object 무엇을, or its subject 무엇이); after other verbs it names the thing
// (원하는 것을 고르라).  "which" before a noun asks too, its noun the
// clause's object or subject (어느 버전을, 어느 모드가), never left unsaid
// (사용하는 버전을 안다) nor taken for the clause's object (어느 것을 모드가).
TEST_F(WhClauseProse, WhatAfterKnowingAsks) {
  const Row rows[] = {
      {"You need to know what the tool does.",
       "너는 도구가 무엇을 하는지 알 필요가 있다."},
      {"The manual explains what each option means.",
       "설명서는 각 옵션이 무엇을 의미하는지 설명한다."},
      {"Nobody knows what happened.", "아무도 무엇이 일어났는지 모른다."},
      {"Choose what you want.", "원하는 것을 고르라."},
      {"I know which version you use.", "나는 네가 어느 버전을 사용하는지 안다."},
      {"You can choose which mode is shown.", "너는 어느 모드가 보이는지 고를 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "That is why S", "this is why S" and "this is how S" say S with what
// links it to the sentence before (그래서, 이 때문에, 이렇게); "That is,"
// at the start and between two noun phrases restates (즉), keeping the two
// in their order.  Without its comma and the sentence's start "that is"
// stays a subject or a relative word and its verb.
TEST_F(WhClauseProse, ThatIsFramesExplain) {
  const Row rows[] = {
      {"That is why the image looks dark.", "그래서 이미지는 어둡다."},
      {"This is why the layer is hidden.", "이 때문에 층은 숨겨진다."},
      {"This is how you open a new image.", "이렇게 너는 새 이미지를 연다."},
      {"Here is how it works.", "다음과 같이 그것은 작동한다."},
      {"That is, the file is not saved.", "즉 파일은 저장되지 않는다."},
      {"The tool works on the active layer, that is, the layer you selected.",
       "도구는 활성 레이어 즉 네가 선택한 레이어에 작동한다."},
      {"Any work that is based on the program must be licensed.",
       "프로그램에 기반하는 모든 저작물은 허가되어야 한다."},
      {"That is the file.", "저것은 파일이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "the way" with a clause of its own is the manner of what the clause says
// (방식), the clause under the noun even where the verb took it for what it
// tells (방식에게 보여 준다); the way to do a thing stays its method.
TEST_F(WhClauseProse, TheWayTheClauseSaysIsAManner) {
  const Row rows[] = {
      {"The way the tool works is simple.", "도구가 작동하는 방식은 간단하다."},
      {"The dialog shows the way the filter changes the image.",
       "대화 상자는 필터가 이미지를 바꾸는 방식을 보여 준다."},
      {"This is the best way to do it.", "이것은 그것을 할 가장 좋은 방법이다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
