// Sentences through the engine's entry with their parses written by hand:
// the real look-up, transfer and generation over trees of the shapes the
// grammar writes.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine_entry.h"
#include "engine/transfer/tests/parse_fixture.h"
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
  const Case cases[] = {
      {"I love you.", "z(1(V=love:vt(S=I O=you)) .=.)", "나는 당신을 사랑한다."},
      {"The boy ate an apple.", "z(1(V=ate:vt{10000}(S=boy(T=The) O=apple(T=an))) .=.)",
       ""},
      {"The boy did not eat the apples.",
       "z(1(V=eat:vt(S=boy(T=The) X=did:aux{8000} X=not{40000} O=apples(T=the))) .=.)",
       ""},
      {"He is a student.", "z(1(V=is:vi{200}(S=He C=student(T=a))) .=.)", ""},
      {"She was happy.", "z(1(V=was:vi{8200}(S=She C=happy)) .=.)", ""},
      {"He is not a student.", "z(1(V=is:vi{200}(S=He X=not{40000} C=student(T=a))) .=.)",
       ""},
      {"Can you swim?", "z(2{800000}(V=swim:vi(X=Can:aux S=you)) .=?)", ""},
      {"I have 3 books.", "z(1(V=have:vt(S=I O=books(T=3))) .=.)", ""},
      {"I live in London.", "z(1(V=live:vi(S=I P=in(O=London))) .=.)", ""},
      {"I am eating an apple.", "z(1(V=eating(S=I X=am:aux{4000} O=apple(T=an))) .=.)",
       ""},
      {"The dog runs.", "z(1(V=runs(S=dog(T=The))) .=.)", ""},
      {"I gave him a book.", "z(1(V=gave:vt{10000}(S=I Q=him O=book(T=a))) .=.)", ""},
      {"Where do you live?", "z(2{800000}(V=live:vi(D=Where X=do:aux S=you)) .=?)", ""},
      {"What did you eat?", "z(2{800000}(V=eat:vt(O=What X=did:aux{8000} S=you)) .=?)",
       ""},
      {"I will go.", "z(1(V=go:vi(S=I X=will:aux)) .=.)", ""},
  };
  for (const Case& c : cases) {
    std::string korean = Translate(c.english, {c.tree});
    EXPECT_EQ(c.korean, korean) << c.english << "  " << c.tree << "\n"
                                << DescribeReadings(c.english);
  }
}

}  // namespace

namespace {
TEST_F(HandParseTranslation, DISABLED_ShowReadings) {
  const char* text = std::getenv("VELL_SHOW");
  if (text != nullptr) std::printf("%s", DescribeReadings(text).c_str());
}
}  // namespace
