#include "lexicon/lookup/prefixed_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "lexicon/base/symbol_table.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/entry_templates.h"
#include "lexicon/lookup/letter_tokens.h"
#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/lookup/tests/synth_fixture.h"
#include "lexicon/lookup/token_readings.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// The stems of the tests' words as reading texts (UTF-8): a stand-in
// dictionary whose readings have records of their own.
std::map<std::string, std::vector<std::string>>& Stems() {
  static std::map<std::string, std::vector<std::string>> stems;
  return stems;
}

std::vector<std::string>& Asked() {
  static std::vector<std::string> asked;
  return asked;
}

// Reads a whole part as one of Stems(): its entries compiled into the record
// buffer.
Status CompiledLookUp(const char* text, TokenSpan* span, ReadingList* list) {
  std::string part(text + span->start, static_cast<size_t>(span->end - span->start));
  Asked().push_back(part);
  span->firstLength = span->longestLength = 0;
  auto found = Stems().find(part);
  if (found == Stems().end() || span->length != static_cast<int16_t>(part.size()))
    return 0;
  std::vector<std::string> texts;
  std::vector<const char*> entries;
  for (const std::string& e : found->second) texts.push_back(Cp949(e));
  for (const std::string& t : texts) entries.push_back(t.c_str());
  Status added = AddTokenReadings(list, kSourceSynthesized, part.c_str(),
                                  static_cast<int32_t>(part.size()), span->start,
                                  span->flags, kSynthesizedRecordValue, entries.data(),
                                  static_cast<int32_t>(entries.size()), 0);
  if (added > 0) span->firstLength = span->longestLength = span->length;
  return added;
}

// Symbol lines in byte order, as the symbol file wants them.
std::string SortedSymbols(const std::string& lines) {
  std::vector<std::string> all;
  size_t at = 0;
  while (at < lines.size()) {
    size_t end = lines.find('\n', at);
    all.push_back(lines.substr(at, end - at + 1));
    at = end + 1;
  }
  std::sort(all.begin(), all.end());
  std::string out;
  for (const std::string& line : all) out += line;
  return out;
}

int ClassRow(char letter) {
  char text[2] = {letter, '\0'};
  return ConjClassIndex(text);
}

class PrefixStemTest : public synth_fixture::SynthTest {
 protected:
  void SetUp() override {
    SynthTest::SetUp();
    // The fields that the rows ask for, beside the fixture's symbols.
    std::string symbols = synth_fixture::SymbolFile() + "ACTION 200\nCOMPUTING 201\n";
    FreeSymbolTable();
    dict_fixture::WriteFile(feature_path_, SortedSymbols(symbols));
    ASSERT_EQ(0, LoadSymbolTable(feature_path_.c_str()));
    SetPartLookUp(&CompiledLookUp);
    Stems().clear();
    Asked().clear();
  }

  struct Got {
    std::string tag;
    std::string korean;  // the stored translation, without its class's ending
    char conj;           // the class letter
    bool operator==(const Got&) const = default;
  };

  // The readings of |token| (the last word of "a ... " so that it is not the
  // first word of a sentence).
  std::vector<Got> Read(const std::string& token) {
    list_.used = 0;
    std::string sentence = "a " + token;
    span_ = Span(sentence, 2, static_cast<int>(token.size()));
    Status found = PrefixAndStemReadings(text(), &span_, &list_);
    EXPECT_EQ(Count(), found);
    std::vector<Got> got;
    for (int i = 0; i < Count(); ++i) {
      const Reading& r = At(i);
      EXPECT_EQ(2, r.start);
      EXPECT_EQ(static_cast<int>(token.size()), r.length);
      DictRecordSections s = Record(r);
      if (s.record == nullptr) continue;
      // The record is the whole word's.
      EXPECT_EQ(token, Headword(r));
      const DictReading& rd = s.readings[r.readingIndex];
      got.push_back({Tag(r), Utf8(s.texts + rd.translation),
                     ConjClassTable()[rd.conj_class].letter});
    }
    return got;
  }

  TokenSpan span_;
};

TEST_F(PrefixStemTest, KeptMeaningsCarryThePrefixAndTurnedOnesTheNegation) {
  Stems() = {
      {"encrypt", {" vt1p::::VH00{암호화하다} [ON]{을}"}},
      {"installed", {" pt1::::VH00{설치하다} [ON]{을}", " vt1c::::VH00{설치하다}"}},
      {"configure", {" vt1p::::VH00{구성하다} [ON]{을}"}},
      {"communicate", {" vi1p::::VH00{의사소통하다}"}},
      {"rotation", {" nouc:::ACTION: {회전}"}},
      {"directory", {" nouc:::COMPUTING: {디렉터리}", " nouc:::: {안내 책자}"}},
      {"ordinates", {" nouc:::: {세로 좌표}"}},
      {"author", {" nouc:::: {저자}"}},
      {"pier", {" nouc:::: {부두}"}},
      {"formal", {" adj::::AZ{공식적인}"}},
      {"democratic", {" adj::::AZ{민주적인}"}},
      {"readable", {" adj::::A0{읽을 수 있는}"}},
      {"safe", {" adj::::AH{안전한}"}},
      {"justly", {" av1:::: {정당하게}"}},
      {"fatal", {" adj::::AZ{치명적인}"}},
      {"standard", {" adj::::AN{표준의}"}},
      {"constitutional", {" adj::::AN{헌법의}"}},
      {"negative", {" adj::::AN{음의}"}},
      {"initialized", {" adj::::A0{초기화된}"}},
      {"existing", {" adj::::A0{존재하는}"}},
      {"living", {" adj::::A0{살아 있는}"}},
      {"answered", {" pt1::::VH00{대답하다}", " vt1c::::VH00{대답하다}"}},
      {"said", {" pt1::::VH00{말하다}"}},
      {"mount", {" vt1p::::VH00{마운트하다} [ON]{을}", " nouc:::: {마운트}"}},
      {"write", {" vt1p::::V000{쓰다} [ON]{을}"}},
      {"coil", {" vt1p::::V000{감다} [ON]{을}"}},
      {"pay", {" vt1p::::VH00{지불하다}"}},
      {"user", {" nouc:::COMPUTING: {사용자}"}},
      {"example", {" nouc:::: {예}"}},
      {"parallel", {" adj::::AH{평행한}"}},
  };
  struct Case {
    const char* token;
    std::vector<Got> readings;
  };
  const std::vector<Case> cases = {
      // Prefixes that keep the meaning: a 하다 verb of a long word (and its
      // participle) with 다시, 미리, 자동으로, 상호; the computing sense of a
      // noun with 하위, an action with 자동, a doer with 공동; 반 joined to
      // an adjective in -적인.
      {"reencrypt", {{" vt1p", "다시 암호화", 'H'}}},
      {"preinstalled", {{" pt1", "미리 설치", 'H'}, {" vt1c", "미리 설치", 'H'}}},
      {"autoconfigure", {{" vt1p", "자동으로 구성", 'H'}}},
      {"intercommunicate", {{" vi1p", "상호 의사소통", 'H'}}},
      {"autorotation", {{" nouc", "자동 회전", 'z'}}},
      {"subdirectory", {{" nouc", "하위 디렉터리", 'z'}}},
      {"coauthor", {{" nouc", "공동 저자", 'z'}}},
      {"semiformal", {{" adj", "반공식적", 'Z'}}},
      {"antidemocratic", {{" adj", "반민주적", 'Z'}}},
      // Prefixes that turn it round: the negation, never the stem's Korean.
      {"unreadable", {{" adj", "읽을 수 없는", 'k'}}},
      {"unsafe", {{" adj", "안전하지 않은", 'k'}}},
      {"unjustly", {{" av1", "정당하지 않게", 'z'}}},
      {"nonfatal", {{" adj", "치명적이지 않은", 'k'}}},
      {"nonstandard", {{" adj", "비표준", 'N'}}},
      {"nonnegative", {{" adj", "음이 아닌", 'k'}}},
      {"uninitialized", {{" adj", "초기화되지 않은", 'k'}}},
      {"nonexisting", {{" adj", "존재하지 않는", 'k'}}},
      {"nonliving", {{" adj", "살아 있지 않은", 'k'}}},
      // A past participle is what was not done; the past tense is no word.
      {"unanswered", {{" adj", "대답되지 않은", 'k'}}},
      // No reading: a native verb or a short word after a prefix that keeps
      // the meaning (the fused "recoil" is not 다시 감다, "repay" not 다시
      // 지불하다), a noun without the prefix's sense, a doer whose Korean is
      // none, "un" before a verb, an adjective of relation after "un",
      // prefixes whose sense is not said.
      {"rewrite", {}},
      {"recoil", {}},
      {"repay", {}},
      {"subordinates", {}},
      {"copier", {}},
      {"unmount", {}},
      {"unsaid", {}},
      {"unconstitutional", {}},
      {"nonuser", {}},
      {"postinstall", {}},
      {"superuser", {}},
      {"counterexample", {}},
      {"antiparallel", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(c.readings, Read(c.token));
  }
}

TEST_F(PrefixStemTest, TheRecordKeepsTheStemsFramesAndReadsBackWhole) {
  Stems() = {{"install", {" vt1p::::VH00{설치하다} [ON]{을}"}}};
  ASSERT_EQ(1, static_cast<int>(Read("reinstall").size()));
  DictRecordSections s = Record(At(0));
  const DictReading& rd = s.readings[At(0).readingIndex];
  ASSERT_EQ(1, rd.item_count);
  const DictFeatureItem& frame = s.features[rd.first_item];
  EXPECT_EQ('O', frame.label);
  EXPECT_EQ("을", Utf8(s.texts + frame.text));
  EXPECT_EQ(ClassRow('H'), rd.conj_class);
  EXPECT_EQ(9, span_.firstLength);
  EXPECT_EQ(9, span_.longestLength);
}

TEST_F(PrefixStemTest, AShortStemIsNoWordAndTheFirstPrefixWithAWordDecides) {
  Stems() = {{"d", {" nouc:::: {디}"}},
             {"do", {" vt1p::::V000{하다}"}},
             {"unter", {" nouc:::: {운터}"}},
             {"example", {" nouc:::: {예}"}}};
  EXPECT_TRUE(Read("red").empty());
  EXPECT_TRUE(Read("redo").empty());
  // Neither stem was looked up: "re" leaves less than three letters.
  EXPECT_TRUE(Asked().empty());
  // "counter" comes before "co", and its stem is a word: it decides, and "co"
  // + "unterexample" is never asked.
  EXPECT_TRUE(Read("counterexample").empty());
  EXPECT_EQ((std::vector<std::string>{"example"}), Asked());
  // A capital first letter is the sentence's, not the prefix's.
  Stems() = {{"install", {" vt1p::::VH00{설치하다}"}}};
  EXPECT_EQ((std::vector<Got>{{" vt1p", "다시 설치", 'H'}}), Read("Reinstall"));
}

const PrefixRow& RowOf(const char* prefix) {
  for (const PrefixRow& row : PrefixTable)
    if (std::string(row.prefix) == prefix) return row;
  ADD_FAILURE() << prefix;
  return PrefixTable[0];
}

TEST(PrefixedKoreanTest, AdjectivesAreNegatedByTheirEnding) {
  struct Case {
    const char* prefix;
    const char* korean;
    char conj;
    const char* negated;  // empty: none
    char negated_conj;
  };
  const std::vector<Case> cases = {
      {"un", "관심 있는", 'k', "관심 없는", 'k'},
      {"un", "열려 있는", 'k', "열려 있지 않은", 'k'},
      {"un", "일치하는", 'k', "일치하지 않는", 'k'},
      {"un", "연결된", 'k', "연결되지 않은", 'k'},
      {"un", "부적합한", 'k', "부적합하지 않은", 'k'},
      {"un", "안전", 'h', "안전하지 않은", 'k'},
      {"un", "만장일치", 'Z', "만장일치가 아닌", 'k'},
      {"un", "치명적", 'Z', "치명적이지 않은", 'k'},
      {"un", "현재", 'N', "", 'k'},
      {"non", "현재", 'N', "비현재", 'N'},
      {"non", "정규형", 'N', "비정규형", 'N'},
      {"non", "핵", 'N', "핵이 아닌", 'k'},
      {"non", "차단", 'x', "비차단", 'x'},
      {"non", "시스템 전체", 'N', "", 'k'},
      // Endings whose negation needs the verb's stem: none.
      {"un", "사는", 'k', "", 'k'},
      {"un", "큰", 'k', "", 'k'},
      {"un", "빨간", 'k', "", 'k'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " " + c.korean);
    std::string korean = Cp949(c.korean);
    StemReading stem = {StemKind::kAdjective,
                        "stem",
                        korean.c_str(),
                        ClassRow(c.conj),
                        nullptr,
                        nullptr,
                        0};
    PrefixedReading out;
    bool said = PrefixedKorean(RowOf(c.prefix), stem, &out);
    EXPECT_EQ(c.negated[0] != '\0', said);
    if (said) {
      EXPECT_EQ(c.negated, Utf8(out.korean));
      EXPECT_EQ(ClassRow(c.negated_conj), out.conj_row);
    }
  }
}

// The first prefix that begins a token decides, so a prefix that begins a
// longer one ("co", "counter") must come after it.
TEST(PrefixedKoreanTest, ALongerPrefixIsTriedFirst) {
  for (int i = 0; i < kPrefixCount; ++i) {
    for (int j = i + 1; j < kPrefixCount; ++j) {
      std::string earlier = PrefixTable[i].prefix;
      std::string later = PrefixTable[j].prefix;
      EXPECT_NE(0u, later.rfind(earlier, 0)) << earlier << " before " << later;
    }
  }
}

}  // namespace
