// The alignment of a stored text with an edited one and the edit scripts it
// gives the spans of the stored text: tables of machine translations and the
// corrections a user makes of them.

#include "engine/learning/text_alignment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace {

struct Token {
  int start, length;
};

std::vector<Token> Tokens(const std::string& text, TokenFamily family) {
  std::vector<AlignToken> table(kAlignTokenTable);
  int32_t n = SplitAlignTokens(text.c_str(), family, table.data());
  std::vector<Token> out;
  for (int32_t k = 0; k < n; ++k) out.push_back({table[k].start, table[k].length});
  EXPECT_EQ(static_cast<int>(text.size()), table[n].start);
  EXPECT_EQ(0, table[n].length);
  return out;
}

std::vector<std::string> TokenTexts(const std::string& text, TokenFamily family) {
  std::vector<std::string> out;
  for (const Token& t : Tokens(text, family))
    out.push_back(text.substr(t.start, t.length));
  return out;
}

TEST(AlignTokens, SplitAsTheFamilyReadsItsText) {
  struct Case {
    const char* text;
    TokenFamily family;
    std::vector<std::string> tokens;
  } cases[] = {
      {"I love you.", TokenFamily::kSource, {"I", "love", "you", "."}},
      {"Wait...", TokenFamily::kSource, {"Wait", "..."}},
      {"...", TokenFamily::kSource, {"..."}},
      {"  a-b, c;d", TokenFamily::kSource, {"a", "-", "b", ",", "c", ";", "d"}},
      {"It costs $1,200.50 now",
       TokenFamily::kSource,
       {"It", "costs", "$1,200.50", "now"}},
      {"see <$x1> and <$open", TokenFamily::kSource, {"see", "<$x1>", "and", "<$open"}},
      {"version 2. next", TokenFamily::kSource, {"version", "2", ".", "next"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.tokens, TokenTexts(c.text, c.family)) << c.text;
  }
}

TEST(AlignTokens, KoreanSplitsIntoSyllables) {
  std::string text = text_encoding::Cp949("나는 A4를 샀다.");
  std::vector<std::string> tokens = TokenTexts(text, TokenFamily::kOutput);
  std::vector<std::string> utf8;
  for (const std::string& t : tokens) utf8.push_back(text_encoding::Utf8(t));
  EXPECT_EQ((std::vector<std::string>{"나", "는", "A4", "를", "샀", "다", "."}), utf8);
  // The source family keeps a run of two-byte characters whole.
  EXPECT_EQ(2u, Tokens(text_encoding::Cp949("나는 사랑"), TokenFamily::kSource).size());
}

TEST(AlignTokens, TheRestBecomesOneTokenWhenTheTableIsFull) {
  std::string text;
  for (int k = 0; k < 600; ++k) text += "w ";
  std::vector<Token> tokens = Tokens(text, TokenFamily::kSource);
  ASSERT_EQ(kMaxAlignTokens - 2, static_cast<int>(tokens.size()));
  EXPECT_EQ(static_cast<int>(text.size()), tokens.back().start + tokens.back().length);
}

// The script of the spans of each stored word over an alignment.
struct Scripted {
  std::unique_ptr<TextAlignment> alignment = std::make_unique<TextAlignment>();
  std::vector<EditRecord> records;
};

Scripted Script(const std::string& stored, const std::string& edited, TokenFamily family,
                const std::vector<Token>& spans) {
  Scripted s;
  EXPECT_EQ(0, AlignTexts(stored.c_str(), edited.c_str(), family, s.alignment.get()));
  std::vector<TextSpan> text_spans;
  for (const Token& t : spans)
    text_spans.push_back({static_cast<int16_t>(t.start), static_cast<int16_t>(t.length)});
  s.records.resize(kMaxEditRecords);
  int32_t n = BuildEditScript(*s.alignment, text_spans.data(),
                              static_cast<int32_t>(text_spans.size()), s.records.data());
  s.records.resize(n);
  return s;
}

// A record as the table writes it: operation and the new span's text.
struct Expected {
  int16_t operation;
  std::string text;
};

void ExpectScript(const Scripted& s, const std::string& edited,
                  const std::vector<Expected>& expected, const std::string& label) {
  std::string got;
  for (const EditRecord& r : s.records) {
    got += std::to_string(r.operation) + ":" +
           text_encoding::Utf8(edited.substr(r.new_start, r.new_length)) + " ";
  }
  ASSERT_EQ(expected.size(), s.records.size()) << label << ": " << got;
  for (size_t k = 0; k < expected.size(); ++k) {
    const EditRecord& r = s.records[k];
    EXPECT_EQ(expected[k].operation, r.operation) << label << " record " << k;
    if (r.operation == kEditDeleted) continue;
    ASSERT_LE(r.new_start + r.new_length, static_cast<int>(edited.size())) << label;
    EXPECT_EQ(expected[k].text,
              text_encoding::Utf8(edited.substr(r.new_start, r.new_length)))
        << label << " record " << k;
  }
}

// Words of the stored text as spans: each maximal run without a blank.
std::vector<Token> WordSpans(const std::string& text) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.push_back({static_cast<int>(start), static_cast<int>(i - start)});
  }
  return out;
}

TEST(EditScript, TranslationsAndTheirCorrections) {
  struct Case {
    const char* label;
    const char*
        stored;  // the machine translation; its blank-separated words are the spans
    const char* edited;  // as the user corrected it
    int differences;
    std::vector<Expected> script;
  } cases[] = {
      {"unchanged",
       "나는 당신을 사랑한다.",
       "나는 당신을 사랑한다.",
       0,
       {{kEditKept, "나는"}, {kEditKept, "당신을"}, {kEditKept, "사랑한다."}}},
      {"a corrected particle",
       "나는 당신을 사랑한다.",
       "나는 당신이 사랑한다.",
       1,
       {{kEditKept, "나는"}, {kEditChanged, "당신이"}, {kEditKept, "사랑한다."}}},
      {"a word rewritten",
       "나는 펜을 샀다.",
       "나는 연필을 샀다.",
       1,
       {{kEditKept, "나는"}, {kEditChanged, "연필을"}, {kEditKept, "샀다."}}},
      {"a word deleted",
       "나는 정말 당신을 사랑한다.",
       "나는 당신을 사랑한다.",
       1,
       {{kEditKept, "나는"},
        {kEditDeleted, ""},
        {kEditKept, "당신을"},
        {kEditKept, "사랑한다."}}},
      // New text in front of a word that stays as it was belongs to no span.
      {"a word inserted",
       "나는 당신을 사랑한다.",
       "나는 정말 당신을 사랑한다.",
       1,
       {{kEditKept, "나는"}, {kEditKept, "당신을"}, {kEditKept, "사랑한다."}}},
      {"a word inserted before a corrected particle",
       "나는 당신을 사랑한다.",
       "나는 정말 당신이 사랑한다.",
       2,
       {{kEditKept, "나는"},
        {kEditInserted, "정말"},
        {kEditChanged, "당신이"},
        {kEditKept, "사랑한다."}}},
      // The cheaper alignment keeps the second word and drops the first.
      {"two words swapped",
       "어제 나는 갔다.",
       "나는 어제 갔다.",
       2,
       {{kEditDeleted, ""}, {kEditKept, "나는"}, {kEditKept, "갔다."}}},
      {"everything rewritten", "고양이", "개가", 1, {{kEditChanged, "개가"}}},
      {"all deleted", "고양이 개", "", 1, {{kEditDeleted, ""}, {kEditDeleted, ""}}},
  };
  for (const Case& c : cases) {
    std::string stored = text_encoding::Cp949(c.stored);
    std::string edited = text_encoding::Cp949(c.edited);
    Scripted s = Script(stored, edited, TokenFamily::kOutput, WordSpans(stored));
    EXPECT_EQ(c.differences, s.alignment->differences) << c.label;
    ExpectScript(s, edited, c.script, c.label);
  }
}

TEST(EditScript, SourceWordsFollowAnEditedSentence) {
  std::string stored = "I love you.";
  std::string edited = "I really love you!";
  Scripted s =
      Script(stored, edited, TokenFamily::kSource, {{0, 1}, {2, 4}, {7, 3}, {10, 1}});
  EXPECT_EQ(2, s.alignment->differences);
  ExpectScript(
      s, edited,
      {{kEditKept, "I"}, {kEditKept, "love"}, {kEditKept, "you"}, {kEditChanged, "!"}},
      "source");
}

TEST(EditScript, AnEmptySpanIsKeptOnlyWhenNothingChanged) {
  std::string text = "I love you.";
  Scripted same = Script(text, text, TokenFamily::kSource, {{2, 0}});
  ASSERT_EQ(1u, same.records.size());
  EXPECT_EQ(kEditKept, same.records[0].operation);
  EXPECT_EQ(2, same.records[0].new_start);
  Scripted other = Script(text, "I like you.", TokenFamily::kSource, {{2, 0}});
  ASSERT_EQ(1u, other.records.size());
  EXPECT_EQ(kEditDeleted, other.records[0].operation);
}

TEST(EditScript, NoNewSpanRunsPastTheEditedText) {
  // A stored text without tokens: nothing of the span is left.
  Scripted blank = Script(" ", "", TokenFamily::kOutput, {{0, 1}});
  ASSERT_EQ(1u, blank.records.size());
  EXPECT_EQ(kEditDeleted, blank.records[0].operation);
  // A span that runs past the stored text ends with the edited text.
  Scripted longer = Script("ab", "ab", TokenFamily::kSource, {{0, 5}});
  ASSERT_EQ(1u, longer.records.size());
  EXPECT_EQ(0, longer.records[0].new_start);
  EXPECT_EQ(2, longer.records[0].new_length);
}

TEST(Alignment, GapsOpenOnceForARunOfEdits) {
  // Three new words in a row are one changed block, not three.
  TextAlignment a;
  ASSERT_EQ(0, AlignTexts("a b c", "a x y z b c", TokenFamily::kSource, &a));
  ASSERT_EQ(3, a.block_count);
  EXPECT_EQ(kBlockMatched, a.stored_blocks[0].kind);
  EXPECT_EQ(kBlockEmpty, a.stored_blocks[1].kind);
  EXPECT_EQ(kBlockChanged, a.edited_blocks[1].kind);
  EXPECT_EQ(2, a.edited_blocks[1].start);
  EXPECT_EQ(5, a.edited_blocks[1].length);
  EXPECT_EQ(kBlockMatched, a.stored_blocks[2].kind);
  // An empty stored block counts as a difference of the stored side too.
  EXPECT_EQ(1, a.differences);
}

TEST(Alignment, PositionsMapIntoTheEditedText) {
  TextAlignment a;
  ASSERT_EQ(0, AlignTexts("the red car", "the blue car", TokenFamily::kSource, &a));
  EXPECT_EQ(1, a.differences);
  MappedPosition car = MapStoredPosition(a, 9, false);
  EXPECT_EQ(10, car.position);
  EXPECT_EQ(kBlockMatched, car.kind);
  MappedPosition red_start = MapStoredPosition(a, 4, false);
  MappedPosition red_end = MapStoredPosition(a, 6, true);
  EXPECT_EQ(kBlockChanged, red_start.kind);
  EXPECT_EQ(4, red_start.position);
  EXPECT_EQ(7, red_end.position);  // the last byte of "blue"
  EXPECT_EQ(12, MapStoredPosition(a, 40, false).position);
}

}  // namespace
