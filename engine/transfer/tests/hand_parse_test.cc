// Sentences through the engine's entry with their parses written by hand:
// the real look-up, transfer and generation over trees of the shapes the
// grammar writes.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/transfer/tests/parse_fixture.h"
#include "engine/transfer/tree_table.h"
#include "platform/text_encoding.h"

namespace {

class HandParseTranslation : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  void TearDown() override { EngEnd(); }

  // The Korean of |english| (in UTF-8) with |trees| as its parses.
  std::string Translate(const std::string& english, std::vector<std::string> trees) {
    parses_.Set(english, std::move(trees));
    char out[4096];
    std::vector<uint8_t> source(200, 0);
    std::vector<uint8_t> target(200, 0);
    Status s = EngTranslateSimple(0, english.c_str(), nullptr, sizeof out, out,
                                  source.data(), target.data());
    EXPECT_EQ(0, s) << english;
    EXPECT_EQ("", parses_.error()) << english;
    return text_encoding::Utf8(out);
  }

  HandParses parses_;
};

TEST_F(HandParseTranslation, SimpleSentences) {
  struct Case {
    const char* english;
    const char* tree;
    const char* korean;
  };
  // Trees of the shapes the grammar writes: the clause node at the root, the
  // predicate V under it with its subject, objects, complements, auxiliaries
  // and final punctuation as children; node bits as the parse builder sets
  // them (0x10000 past, 0x4000 progressive, 0x40000 negation, 0x200 copula,
  // 0x800000 question).
  const Case cases[] = {
      {"I love you.", "1(V=love:vt(S=I O=you Y=.))", "나는 너를 사랑한다."},
      {"I loved you.", "1(V=loved:vt{10000}(S=I O=you Y=.))", "나는 너를 사랑했다."},
      {"I did not love you.", "1(V=love:vt(S=I X=did:aux{10000} X=not{40000} O=you Y=.))",
       "나는 너를 사랑하지 않았다."},
      {"I do not love you.", "1(V=love:vt(S=I X=do:aux X=not{40000} O=you Y=.))",
       "나는 너를 사랑하지 않는다."},
      {"He is a student.", "1(V=is:vi{200}(S=He C=student Y=.))", "그는 학생이다."},
      {"He is not a student.", "1(V=is:vi{200}(S=He X=not{40000} C=student Y=.))",
       "그는 학생이 아니다."},
      {"She was happy.", "1(V=was:vi{10200}(S=She C=happy Y=.))", "그녀는 행복했다."},
      {"I am eating an apple.", "1(V=eating(S=I X=am:aux{4000} O=apple Y=.))",
       "나는 사과를 먹고 있다."},
      {"The boys eat apples.", "1(V=eat:vt(S=boys O=apples Y=.))",
       "소년들은 사과를 먹는다."},
      {"Do you love me?", "2{800000}(V=love:vt{800000}(X=Do:aux S=you O=me Y=?))",
       "너는 나를 사랑하는가?"},
      {"Where do you live?", "2{800000}(V=live:vi{800000}(S=you D=Where X=do:aux Y=?))",
       "너는 어디에 사는가?"},
  };
  for (const Case& c : cases) {
    std::string korean = Translate(c.english, {c.tree});
    EXPECT_EQ(c.korean, korean) << c.english << "  " << c.tree << "\n"
                                << DescribeReadings(c.english);
  }
}

}  // namespace

namespace {

TEST_F(HandParseTranslation, CandidatesAreTheDistinctTextsInParseOrder) {
  const std::string english = "I saw her dog.";
  // "her" as the pronoun and as the possessive; the third tree says the same
  // as the first.
  parses_.Set(english, {"1(V=saw:vt{10000}(S=I O=dog(T=her:prn) Y=.))",
                        "1(V=saw:vt{10000}(S=I O=dog(T=her:pos) Y=.))",
                        "1(V=saw:vt{10000}(S=I O=dog(T=her:prn) Y=.))"});
  char out[4096];
  int32_t size = sizeof out;
  Status count = EngTranslate(10, 0, english.c_str(), &size, out, nullptr);
  ASSERT_GE(count, 1) << parses_.error() << DescribeReadings(english.c_str());
  std::vector<std::string> texts;
  for (int32_t at = 0, i = 0; i < count; ++i) {
    texts.push_back(text_encoding::Utf8(out + at));
    at += static_cast<int32_t>(std::strlen(out + at)) + 1;
  }
  ASSERT_EQ(2u, texts.size());
  EXPECT_EQ("나는 그녀 개를 보았다.", texts[0]);
  EXPECT_EQ("나는 그녀의 개를 보았다.", texts[1]);
}

}  // namespace
