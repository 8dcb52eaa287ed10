// Template translation: the slot texts read as options, the tables checked,
// and a Korean frame whose slots take the translations of marked spans (the
// engine started on the built dictionary, with stand-in parse and generation
// stages that translate each span from a small table).

#include "engine/text/template_translation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/control/sentence_driver.h"
#include "engine/units/translation_unit.h"
#include "lexicon/lookup/lookup_pass.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

struct OptionCase {
  const char* slot;  // UTF-8
  int32_t unit_type;
  int32_t form_index;
  int32_t lookup_flags;
  int32_t option_bits;
  const char* affix;  // UTF-8
};

TEST(ParseTemplateOptions, ReadsTheSlotText) {
  const OptionCase cases[] = {
      {"", 6, 3, 0, 0, ""},
      {"NP", 6, 3, 0, 0, ""},
      {"AP", 7, 3, 0, 0, ""},
      {"AP.L", 7, 0, 0, 0, ""},
      {"VP.Y{를}", 11, 1, 0, 0, "를"},
      {"VP.T{은} ", 11, 4, 0, 0, "은"},
      {"VP.L{을", 11, 0, 0, 0, "을"},  // an affix without its brace runs to the end
      {"VP.Q", 11, 3, 0, 0, ""},       // an unknown form letter keeps the default
      {"DP", 9, 3, 0, 0, ""},
      {"SE", 12, 3, 0, 0, ""},
      {"SE/NOCASE", 12, 3, 0x02, 0, ""},
      {"nocase/desu/AP", 7, 3, 0x02, 0x0008, ""},
      {"NOCASEX/DESUS", 6, 3, 0, 0, ""},  // whole pieces only
      {"XY/ZZ", 6, 3, 0, 0, ""},
      {"VP/NP", 6, 3, 0, 0, ""},  // the last type wins
  };
  for (const OptionCase& c : cases) {
    std::string slot = Cp949(c.slot);
    TemplateOptions options;
    options.affix[0] = 'x';
    ParseTemplateOptions(slot.c_str(), static_cast<int32_t>(slot.size()), &options);
    EXPECT_EQ(c.unit_type, options.unit_type) << c.slot;
    EXPECT_EQ(c.form_index, options.form_index) << c.slot;
    EXPECT_EQ(c.lookup_flags, options.lookup_flags) << c.slot;
    EXPECT_EQ(c.option_bits, options.option_bits) << c.slot;
    EXPECT_EQ(c.affix, Utf8(options.affix)) << c.slot;
  }
}

TEST(ParseTemplateOptions, ReadsOnlyTheSlotsBytes) {
  // The slot is "NP" of a longer frame; what follows it is not read.
  const char frame[] = "NP/DESU";
  TemplateOptions options;
  ParseTemplateOptions(frame, 2, &options);
  EXPECT_EQ(0, options.option_bits);
  // An affix that would pass its buffer is cut at a whole character.
  std::string slot = "VP.L{" + std::string(3 * sizeof options.affix, 'a') + "}";
  ParseTemplateOptions(slot.c_str(), static_cast<int32_t>(slot.size()), &options);
  EXPECT_EQ(sizeof options.affix - 1, std::strlen(options.affix));
}

TEST(TranslateWithTemplate, TablesThatDoNotFitAreRefused) {
  std::string text = "She bought apples.";
  std::string frame = Cp949("그녀는 NP를 샀다.");
  SegmentTable source = {};
  SegmentTable target = {};
  source.count = 1;
  source.entries[0] = SegmentEntry{0, 11, 16};
  EXPECT_EQ(status::kBadRecord,
            TranslateWithTemplate(text.c_str(), frame.c_str(), &source, &target));
  target.count = 1;
  target.entries[0] = SegmentEntry{0, 7, 200};  // past the frame's end
  EXPECT_EQ(status::kBadArgument,
            TranslateWithTemplate(text.c_str(), frame.c_str(), &source, &target));
  target.entries[0] = SegmentEntry{0, 7, 8};
  source.entries[0] = SegmentEntry{0, 16, 11};  // last before first
  EXPECT_EQ(status::kBadArgument,
            TranslateWithTemplate(text.c_str(), frame.c_str(), &source, &target));
}

// --- The frame filled with the spans' translations. -------------------------
// The slots are filled through the generation's word-text editing; these
// tests are built with it.
#if __has_include("engine/generation/word_text.h")

std::map<std::string, std::string>* g_translations = nullptr;  // CP949 both

Status Parse(int16_t, ReadingList*, int32_t, const char*, int32_t) { return 0; }

Status Build(int32_t, ReadingList*, int32_t, uint8_t* buffer, int32_t) {
  buffer[0] = 0;
  return 1;
}

Status Transfer(SentenceResult*, const uint8_t*, int32_t, int32_t) { return 16; }

// A span comes out as its entry of the table: one word, one item.
Status Generate(SentenceResult* view, int32_t) {
  ResultHeader& h = view->header;
  h.word_count = h.item_count = h.entry_count = h.byte_count = 0;
  h.sentence_kind = 1;
  auto found = g_translations->find(view->text);
  std::string korean = found != g_translations->end() ? found->second : view->text;
  std::strcpy(view->output, korean.c_str());
  TranWord& w = view->words[0];
  std::memset(&w, 0, sizeof w);
  w.length = static_cast<int16_t>(std::strlen(view->text));
  w.class_letter = 'N';
  w.head = -1;
  view->items[0] = OutputItem{0, static_cast<int16_t>(korean.size()), 0, kLinkNone};
  h.word_count = h.item_count = 1;
  return 0;
}

const AnalysisStages kStages = {&LookUpSentence, &Parse, &Build, &Transfer, &Generate};

class TemplateTranslation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
    g_translations = &translations_;
    InstallAnalysisStages(&kStages);
  }
  void TearDown() override {
    InstallAnalysisStages(nullptr);
    g_translations = nullptr;
    EngEnd();
  }

  void Translate(const std::string& english, const std::string& korean) {
    translations_[Cp949(english)] = Cp949(korean);
  }

  // The byte span of |part| (UTF-8) inside |whole| (UTF-8), in CP949.
  static SegmentEntry Span(const std::string& whole, const std::string& part) {
    size_t at = whole.find(part);
    EXPECT_NE(std::string::npos, at) << part;
    auto first = static_cast<int16_t>(Cp949(whole.substr(0, at)).size());
    auto last = static_cast<int16_t>(first + Cp949(part).size() - 1);
    return SegmentEntry{0, first, last};
  }

  std::map<std::string, std::string> translations_;
};

TEST_F(TemplateTranslation, TheFrameTakesTheTranslationsOfTheMarkedSpans) {
  const std::string english = "She bought fresh apples and sweet oranges.";
  const std::string frame = "그녀는 NP와 NP/NOCASE를 샀다.";
  Translate("fresh apples", "신선한 사과");
  Translate("sweet oranges", "달콤한 오렌지");
  SegmentTable source = {};
  SegmentTable target = {};
  source.count = target.count = 2;
  source.entries[0] = Span(english, "fresh apples");
  source.entries[1] = Span(english, "sweet oranges");
  target.entries[0] = Span(frame, "NP");
  target.entries[1] = Span(frame, "NP/NOCASE");
  std::string text = Cp949(english);
  std::string frame_text = Cp949(frame);
  ASSERT_EQ(0, TranslateWithTemplate(text.c_str(), frame_text.c_str(), &source, &target));
  char out[kTextBufferSize];
  ASSERT_GE(GetUnitText(CurrentUnit(), out, sizeof out), 0);
  const std::string filled = "그녀는 신선한 사과와 달콤한 오렌지를 샀다.";
  EXPECT_EQ(filled, Utf8(out));
  // The target table now gives where each translation stands.
  EXPECT_EQ(Span(filled, "신선한 사과").first, target.entries[0].first);
  EXPECT_EQ(Span(filled, "신선한 사과").last, target.entries[0].last);
  EXPECT_EQ(Span(filled, "달콤한 오렌지").first, target.entries[1].first);
  EXPECT_EQ(Span(filled, "달콤한 오렌지").last, target.entries[1].last);
}

TEST_F(TemplateTranslation, ASlotsAffixFollowsItsTranslation) {
  // The first slot's affix must not shift the second slot out of place.
  const std::string english = "I will read the report and answer the letters.";
  const std::string frame = "나는 VP.L{고} VP.L{ 것이다}.";
  Translate("read the report", "보고서를 읽");
  Translate("answer the letters", "편지들에 답할");
  SegmentTable source = {};
  SegmentTable target = {};
  source.count = target.count = 2;
  source.entries[0] = Span(english, "read the report");
  source.entries[1] = Span(english, "answer the letters");
  target.entries[0] = Span(frame, "VP.L{고}");
  target.entries[1] = Span(frame, "VP.L{ 것이다}");
  std::string text = Cp949(english);
  std::string frame_text = Cp949(frame);
  ASSERT_EQ(0, TranslateWithTemplate(text.c_str(), frame_text.c_str(), &source, &target));
  char out[kTextBufferSize];
  ASSERT_GE(GetUnitText(CurrentUnit(), out, sizeof out), 0);
  const std::string filled = "나는 보고서를 읽고 편지들에 답할 것이다.";
  EXPECT_EQ(filled, Utf8(out));
  EXPECT_EQ(Span(filled, "보고서를 읽").last, target.entries[0].last);
  EXPECT_EQ(Span(filled, "편지들에 답할").first, target.entries[1].first);
}

#endif  // engine/generation/word_text.h

}  // namespace
