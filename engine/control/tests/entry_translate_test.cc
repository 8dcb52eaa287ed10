// The entries as the server calls them.  The plumbing of texts, units, tables
// and state is seen on sentences that yield no parse, which come back as their
// source text; the engine as it ships translates into Korean.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/control/sentence_driver.h"
#include "platform/little_endian.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

struct Segment {
  int16_t kind, first, last;
};

constexpr int kCountOfEntries = -100000;

// A table block of |segments|, with |count| as its count when given.
std::vector<uint8_t> Table(const std::vector<Segment>& segments,
                           int count = kCountOfEntries) {
  std::vector<uint8_t> t(200, 0);
  int16_t n = static_cast<int16_t>(count != kCountOfEntries ? count : segments.size());
  auto put = [&](size_t at, int16_t v) { little_endian::StoreI16(&t[at], v); };
  put(0, n);
  for (size_t i = 0; i < segments.size() && i < 33; ++i) {
    put(2 + 6 * i, segments[i].kind);
    put(4 + 6 * i, segments[i].first);
    put(6 + 6 * i, segments[i].last);
  }
  return t;
}

std::vector<Segment> Entries(const std::vector<uint8_t>& t) {
  auto get = [&](size_t at) { return little_endian::LoadI16(&t[at]); };
  std::vector<Segment> out;
  for (int i = 0; i < get(0); ++i) {
    out.push_back({get(2 + 6 * i), get(4 + 6 * i), get(6 + 6 * i)});
  }
  return out;
}

bool operator==(const Segment& a, const Segment& b) {
  return a.kind == b.kind && a.first == b.first && a.last == b.last;
}

Status NoChart(int16_t, ReadingList*, int32_t, const char*, int32_t) { return 0; }
Status NoParse(int32_t, ReadingList*, int32_t, uint8_t*, int32_t) { return 0; }

// The engine's own stages, except that no sentence yields a parse.
class TranslateEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
    AnalysisStages stages = EngineAnalysisStages();
    stages.parse_chart = &NoChart;
    stages.build_parse_structure = &NoParse;
    InstallAnalysisStages(&stages);
  }
  void TearDown() override {
    InstallAnalysisStages(nullptr);
    EngEnd();
  }
};

TEST_F(TranslateEntries, NothingIsThereBeforeTheFirstTranslation) {
  char out[16];
  int16_t spans[kEquivSpanValues];
  EXPECT_EQ(status::kNotTranslated, EngSetTran(0));
  EXPECT_EQ(status::kNotTranslated, EngGetTrnTxt(sizeof out, out));
  EXPECT_EQ(status::kNotTranslated, EngGetEquiv(0, 0, spans));
  EXPECT_EQ(0, spans[0]);
  EXPECT_EQ(0, spans[1]);
}

TEST_F(TranslateEntries, SentencesWithoutParseComeBackAsTheirSource) {
  for (const char* text : {"The dog ran home.", "He said \"yes, sir\" and left.",
                           "The (very big) dog, the [small] cat.", "It's 'quoted' text.",
                           "", "\xC7\xD1\xB1\xDB text"}) {
    char out[256];
    std::vector<uint8_t> source = Table({});
    std::vector<uint8_t> target = Table({});
    ASSERT_EQ(0, EngTranslateSimple(0, text, nullptr, sizeof out, out, source.data(),
                                    target.data()))
        << text;
    EXPECT_STREQ(text, out);
    EXPECT_TRUE(Entries(source).empty());
    ASSERT_EQ(0, EngGetTrnTxt(sizeof out, out));
    EXPECT_STREQ(text, out);

    std::vector<char> list(256);
    int32_t size = 256;
    ASSERT_EQ(1, EngTranslate(3, 0, text, &size, list.data(), nullptr)) << text;
    EXPECT_EQ(static_cast<int32_t>(std::strlen(text)) + 1, size);
    EXPECT_STREQ(text, list.data());
  }
}

TEST_F(TranslateEntries, UnitsNestedAsDeepAsTheTableHoldsAreTranslated) {
  std::string text = "x";
  for (int i = 0; i < 127; ++i) text = "(a " + text + " b)";
  char out[1024];
  ASSERT_EQ(
      0, EngTranslateSimple(0, text.c_str(), nullptr, sizeof out, out, nullptr, nullptr));
  EXPECT_EQ(text, out);
  // One more level needs a 129th unit.
  text = "(a " + text + " b)";
  EXPECT_EQ(status::kNoRoom, EngTranslateSimple(0, text.c_str(), nullptr, sizeof out, out,
                                                nullptr, nullptr));
}

TEST_F(TranslateEntries, TheCallersSegmentsComeBackWithTheirSpans) {
  std::string text = "Push the red button now.";
  std::vector<uint8_t> source = Table({{6, 5, 18}, {4, 20, 22}});
  std::vector<uint8_t> target(200, 0xEE);
  char out[64];
  ASSERT_EQ(0, EngTranslateSimple(0, text.c_str(), nullptr, sizeof out, out,
                                  source.data(), target.data()));
  EXPECT_EQ(text, out);
  std::vector<Segment> want_source = {{6, 5, 18}, {4, 20, 22}};
  EXPECT_EQ(want_source, Entries(source));
  // The whole sentence is one word until it is analysed: each segment lies in it.
  std::vector<Segment> want_target = {{6, 0, 23}, {4, 0, 23}};
  EXPECT_EQ(want_target, Entries(target));

  // GetInfo gives the same tables again.
  std::vector<uint8_t> record(kMaxUnitInfo);
  std::vector<uint8_t> source2(200), target2(200);
  ASSERT_GT(EngGetInfo(record.data(), kMaxUnitInfo, source2.data(), target2.data()), 0);
  EXPECT_EQ(want_source, Entries(source2));
  EXPECT_EQ(want_target, Entries(target2));

  // A segment over the whole text.
  source = Table({{6, 0, static_cast<int16_t>(text.size() - 1)}});
  ASSERT_EQ(0, EngTranslateSimple(0, text.c_str(), nullptr, sizeof out, out,
                                  source.data(), target.data()));
  std::vector<Segment> whole = {{6, 0, 23}};
  EXPECT_EQ(whole, Entries(source));
  EXPECT_EQ(whole, Entries(target));
}

TEST_F(TranslateEntries, TextsAndTablesThatDoNotFitAreRefusedWhereTheyEnter) {
  char out[4096];
  std::string first = "A sentence that stays.";
  std::vector<uint8_t> none = Table({});
  ASSERT_EQ(0, EngTranslateSimple(0, first.c_str(), nullptr, sizeof out, out, none.data(),
                                  nullptr));
  std::string longest(2048, 'a');
  std::string too_long(2049, 'a');
  std::string text = "Short text.";
  struct Case {
    const char* what;
    std::string text;
    std::vector<uint8_t> table;
    Status want;
  } cases[] = {
      {"2049 bytes", too_long, Table({}), status::kTextTooLong},
      {"33 segments", text, Table({}, 33), status::kBadArgument},
      {"a negative count", text, Table({}, -1), status::kBadArgument},
      {"a segment past the end", text, Table({{6, 3, 40}}), status::kBadArgument},
      {"a segment before the start", text, Table({{6, -2, 3}}), status::kBadArgument},
      {"a segment turned round", text, Table({{6, 5, 3}}), status::kBadArgument},
      {"a segment far out", text, Table({{6, 30000, 30001}}), status::kBadArgument},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> table = c.table;
    EXPECT_EQ(c.want, EngTranslateSimple(0, c.text.c_str(), nullptr, sizeof out, out,
                                         table.data(), nullptr))
        << c.what;
    int32_t size = sizeof out;
    EXPECT_EQ(c.want, EngTranslate(1, 0, c.text.c_str(), &size, out, table.data()))
        << c.what;
    std::vector<uint8_t> record(kMaxUnitInfo);
    std::vector<uint8_t> source(200), target(200);
    Status length = EngGetInfo(record.data(), kMaxUnitInfo, source.data(), target.data());
    ASSERT_GT(length, 0);
    EXPECT_EQ(
        c.want == status::kTextTooLong ? status::kTextTooLong : status::kBadArgument,
        EngSetInfo(c.text.c_str(), c.text.c_str(), record.data(), length, table.data(),
                   nullptr))
        << c.what;
    // The last text's state is untouched.
    ASSERT_EQ(0, EngGetTrnTxt(sizeof out, out)) << c.what;
    EXPECT_EQ(first, out) << c.what;
  }
  // 2048 bytes are taken, and an output buffer must hold the text and its NUL.
  EXPECT_EQ(0, EngTranslateSimple(0, longest.c_str(), nullptr, sizeof out, out,
                                  none.data(), nullptr));
  EXPECT_EQ(status::kTextTooLong,
            EngTranslateSimple(0, text.c_str(), nullptr, 11, out, none.data(), nullptr));
  EXPECT_EQ(0,
            EngTranslateSimple(0, text.c_str(), nullptr, 12, out, none.data(), nullptr));
  EXPECT_EQ(status::kBadArgument, EngTranslateSimple(0, nullptr, nullptr, sizeof out, out,
                                                     none.data(), nullptr));
}

TEST_F(TranslateEntries, GetInfoNeedsRoomForTheWholeRecord) {
  char out[64];
  ASSERT_EQ(0, EngTranslateSimple(0, "A (big dog) here.", nullptr, sizeof out, out,
                                  nullptr, nullptr));
  std::vector<uint8_t> record(kMaxUnitInfo);
  std::vector<uint8_t> source(200), target(200);
  Status length = EngGetInfo(record.data(), kMaxUnitInfo, source.data(), target.data());
  ASSERT_GT(length, 0);
  EXPECT_EQ(status::kNoRoom,
            EngGetInfo(record.data(), length - 4, source.data(), target.data()));
  EXPECT_EQ(length, EngGetInfo(record.data(), length, source.data(), target.data()));
  EXPECT_EQ(status::kBadArgument,
            EngGetInfo(record.data(), length, nullptr, target.data()));
}

// The state comes back unchanged through SetInfo with its own texts, for a
// clause-by-clause text too, whose label keeps an escape mark ("\\{") that the
// plain segmentation blanks.
TEST_F(TranslateEntries, SetInfoWithTheStatesOwnTextsChangesNothing) {
  struct Case {
    int32_t unit_type;
    const char* text;
  } cases[] = {{0, "A (big dog) here."}, {2, "ee\\{tat "}, {2, "(a) The \\{x\\} dog."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char out[257];
    ASSERT_EQ(0, EngTranslateSimple(c.unit_type, c.text, nullptr, sizeof out, out,
                                    nullptr, nullptr));
    std::vector<uint8_t> record(kMaxUnitInfo), again(kMaxUnitInfo);
    std::vector<uint8_t> source(200), target(200), none(200, 0);
    Status length = EngGetInfo(record.data(), kMaxUnitInfo, source.data(), target.data());
    ASSERT_GT(length, 0);
    ASSERT_EQ(0, EngSetInfo(c.text, out, record.data(), length, none.data(), nullptr));
    ASSERT_EQ(length,
              EngGetInfo(again.data(), kMaxUnitInfo, source.data(), target.data()));
    EXPECT_EQ(0, std::memcmp(record.data(), again.data(), length));
  }
}

TEST_F(TranslateEntries, DictionaryEntriesAnswerThatNothingIsThere) {
  char out[64] = "x";
  int32_t size = sizeof out;
  EXPECT_EQ(status::kEntryAbsent, EngGetDict("dog", &size, out));
  EXPECT_EQ(0, size);
  char order[1024] = "";
  size = sizeof out;
  EXPECT_EQ(status::kEntryAbsent, EngGetDictTop(order, &size, out));
  EXPECT_EQ(status::kEntryAbsent, EngDelDict("dog"));
  int32_t number = 0;
  EXPECT_EQ(status::kBadArgument,
            EngSetDict("dog", std::string(4096, 'e').c_str(), &number));
  EXPECT_EQ(-1, number);
  EXPECT_EQ(-1, EngGetUserDicFD());
  EXPECT_EQ(0, EngClearCache());
  EXPECT_EQ(0, EngGetDicKind("/some/file.txt"));
  EXPECT_EQ(0, EngGetDicKind("/some/file"));
}

TEST_F(TranslateEntries, SearchUnregSkipsWhatIsNotToBeTranslated) {
  int16_t position = 0;
  int16_t length = 0;
  char word[256];
  // Words that no dictionary holds are unknown, one after the other.
  ASSERT_EQ(1, EngSearchUnreg("  zorblax quimbet", &position, &length, word));
  EXPECT_EQ(2, position);
  EXPECT_EQ(7, length);
  EXPECT_STREQ("zorblax", word);
  position = static_cast<int16_t>(position + length);
  ASSERT_EQ(1, EngSearchUnreg(nullptr, &position, &length, word));
  EXPECT_STREQ("quimbet", word);
  position = static_cast<int16_t>(position + length);
  EXPECT_EQ(0, EngSearchUnreg(nullptr, &position, &length, word));
  EXPECT_STREQ("", word);
  // A passage marked not to be translated is passed over.
  ASSERT_EQ(1, EngSearchUnreg("\\[skip\\] vexlorp", &position, &length, word));
  EXPECT_STREQ("vexlorp", word);
  EXPECT_EQ(status::kTextTooLong,
            EngSearchUnreg(std::string(3000, 'z').c_str(), &position, &length, word));
}

TEST(ShippedEngine, TranslatesIntoKorean) {
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  char out[256];
  ASSERT_EQ(0, EngTranslateSimple(0, "I love you.", nullptr, sizeof out, out, nullptr,
                                  nullptr));
  EXPECT_EQ("나는 너를 사랑한다.", text_encoding::Utf8(out));
  EngEnd();
}

TEST(ShippedEngine, AnEmptyKeepMarkIsPassedOver) {
  // "\[...\]" keeps what it holds as written; with nothing (or blanks) inside,
  // the sentence around it translates as if the marks were not there.
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  char plain[256];
  ASSERT_EQ(0, EngTranslateSimple(0, "The sequence is empty.", nullptr, sizeof plain,
                                  plain, nullptr, nullptr));
  for (const char* text :
       {"The \\[\\] sequence is empty.", "The \\[ \\] sequence is empty.",
        "The \\{\\} sequence is empty."}) {
    char out[256];
    ASSERT_EQ(0, EngTranslateSimple(0, text, nullptr, sizeof out, out, nullptr, nullptr))
        << text;
    EXPECT_STREQ(plain, out) << text;
  }
  EngEnd();
}

// A text and a piece its Korean (UTF-8) must hold.
struct Piece {
  const char* text;
  const char* korean;
};

// Each text translates, and its Korean holds its piece.
void ExpectPieces(const Piece* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Piece& c = cases[i];
    char out[512];
    ASSERT_EQ(0,
              EngTranslateSimple(0, c.text, nullptr, sizeof out, out, nullptr, nullptr))
        << c.text;
    std::string korean = text_encoding::Utf8(out);
    EXPECT_NE(std::string::npos, korean.find(c.korean)) << c.text << " -> " << korean;
  }
}

TEST(ShippedEngine, ANumberKeepsWhatFollowsItInItsToken) {
  // A version, an address, a number with its unit: the number reader takes
  // the digits before the second point or the letters, and the rest of the
  // token stays in the Korean with them.
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  const Piece cases[] = {
      {"It was reverted in 1.8.12.", "1.8.12에 되돌려졌다."},
      {"The address 10.0.0.1 is local.", "10.0.0.1"},
      {"Upgrade to version 2.4.1 now.", "2.4.1"},
      {"The disk holds 500GB.", "500GB"},
      {"It is 5mm wide.", "5mm"},
      // A number and a unit of time before a noun say how long it is.
      {"Use a 5 second timeout.", "5초 시간 초과"},
  };
  ExpectPieces(cases, std::size(cases));
  EngEnd();
}

TEST(ShippedEngine, APatternsCharacterClassPassesThroughAsWritten) {
  // Its letters are no words ("a" of "[a-z]" is no article), its closing
  // bracket needs no blank behind it, and it stands apart from the Korean
  // around it with the particle of its last sound.
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  const Piece cases[] = {
      {"Use [a-z]+ here.", "여기에 [a-z]+를 사용하라."},
      {"The pattern [a-z] matches a letter.", "[a-z]"},
      {"It matches [A-Za-z]* words.", "[A-Za-z]* "},
      {"Match [[:space:]]* at the end.", "[[:space:]]*와"},
      {"[a-z]+ {", "[a-z]+"},
  };
  ExpectPieces(cases, std::size(cases));
  EngEnd();
}

TEST(ShippedEngine, ACodeSpanPassesThroughAsWritten) {
  // Between two backticks, as Markdown writes code, nothing is translated or
  // split: the span keeps its backticks and takes the particle of its last
  // sound; a backtick closed by an apostrophe is still a quotation.
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  const Piece cases[] = {
      {"The default branch is `main`.", "`main`"},
      {"Run `make install` first.", "먼저 `make install`을 실행"},
      {"Set `dir::state::status` in the file.", "`dir::state::status`를"},
      {"Pass `-j 4` to the command.", "`-j 4`를"},
      {"Run `git blame` to see it.", "`git blame`을"},
      {"Users may `forget' about it.", "\xE2\x80\x98"},
  };
  ExpectPieces(cases, std::size(cases));
  EngEnd();
}

TEST(ShippedEngine, ALinkInAngleBracketsPassesThroughWhole) {
  // Markdown and mail write a link as "<https://...>": it is one address
  // with its brackets, not a word "<https" cut at the colon with the rest of
  // the sentence between its halves.
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  const Piece cases[] = {
      {"See <https://example.org/docs> for details.",
       "<https://example.org/docs>를 보라"},
      {"See <http://example.org/> for details.", "<http://example.org/>를 보라"},
      {"Visit <www.example.org> today.", "<www.example.org>를 방문"},
  };
  ExpectPieces(cases, std::size(cases));
  EngEnd();
}

TEST(ShippedEngine, AHeadingsMarksStayAtItsHead) {
  // "## Title" keeps its marks and their blank in front of the Korean; they
  // were read as a word inside the noun phrase ("내용의##탁자").
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  const Piece cases[] = {
      {"## Why was this fork created?", "## 이 포크는 왜 만들어졌는가?"},
      {"### The user's files", "### 사용자의 파일"},
  };
  ExpectPieces(cases, std::size(cases));
  EngEnd();
}

TEST(ShippedEngine, AListThatIsTheWholeTextShowsNoSeparator) {
  // A heading or a link's label that is a list of nouns ("Credits and
  // history") gave 신용 ∥과 역사 ∥: the mark that ends a list item is the
  // joiner's own and never reaches the Korean.
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  const char* texts[] = {"Credits and history", "Apples, pears and plums",
                         "Apples or pears", "[License and copyright](https://x.org/l)"};
  for (const char* text : texts) {
    char out[512];
    ASSERT_EQ(0, EngTranslateSimple(0, text, nullptr, sizeof out, out, nullptr, nullptr))
        << text;
    EXPECT_EQ(std::string::npos, text_encoding::Utf8(out).find("∥")) << text;
  }
  const Piece cases[] = {{"Credits and history", "신용과 역사"},
                         {"Apples or pears", "사과 또는 배"}};
  ExpectPieces(cases, std::size(cases));
  EngEnd();
}

TEST(ShippedEngine, AProgramsNameJoinedByAHyphenIsOneName) {
  // A part that the dictionaries know only as a program's name makes the
  // token a name as written ("git-daemon" gave git을 실행한다-데몬); words
  // joined by hyphens stay words.
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  const Piece cases[] = {
      {"Running git-daemon is optional.", "git-daemon을 실행하는 것은"},
      {"Start the dbus-daemon first.", "dbus-daemon을"},
      {"All access to secret keys is handled by gpg-agent.", "gpg-agent에"},
      {"It is a well-known problem.", "잘 알려진 문제"},
  };
  ExpectPieces(cases, std::size(cases));
  EngEnd();
}

TEST(ShippedEngine, AUsageLinesSynopsisIsKeptAsWritten) {
  // Its brackets, options and ellipses were read as words and sentence
  // marks (사용법:[옵션][파일]......에 foo에).
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  const Piece cases[] = {
      {"Usage: foo [OPTION]... [FILE]...", "사용법: foo [OPTION]... [FILE]..."},
      {"usage: git [--version] <command> [<args>]", "git [--version] <command> [<args>]"},
      {"Usage: the tool is easy to use.", "도구는 사용하기 쉽다."},
  };
  ExpectPieces(cases, std::size(cases));
  EngEnd();
}

TEST(ShippedEngine, AnOptionInQuotesClosesItsQuote) {
  // The dashes of "--help" opened a dash passage, inside which the closing
  // quote was refused: the quote ran to the end of the sentence
  // (‘foo--자세한 정보는 도움.를 시도하라).
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  const Piece cases[] = {
      {"Try 'foo --help' for more information.",
       "자세한 정보는 ‘foo --help’를 시도하라."},
      {"Try \"foo --all\" now.", "“foo --all”을"},
  };
  ExpectPieces(cases, std::size(cases));
  EngEnd();
}

TEST(ShippedEngine, ADashPassageLeftOpenKeepsTheClosingMarkAtTheEnd) {
  // "X -- Y." with no second dash: the full stop ends the Korean sentence and
  // no particle follows it (라벨.를 was the fault).
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  const char* texts[] = {
      "You can set the name -- the label shown on the screen.",
      "She bought a present -- a small red book.",
      "We need one thing -- a faster computer!",
  };
  for (const char* text : texts) {
    char out[512];
    ASSERT_EQ(0, EngTranslateSimple(0, text, nullptr, sizeof out, out, nullptr, nullptr))
        << text;
    std::string korean = text_encoding::Utf8(out);
    ASSERT_FALSE(korean.empty()) << text;
    char last = korean.back();
    EXPECT_TRUE(last == '.' || last == '!') << text << " -> " << korean;
    size_t mark = korean.find_first_of(".!");
    EXPECT_EQ(korean.size() - 1, mark) << text << " -> " << korean;
  }
  EngEnd();
}

}  // namespace
