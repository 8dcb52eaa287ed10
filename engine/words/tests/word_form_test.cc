// A word's Korean form regenerated after an edit (ApplyWordForm), on
// hand-built views: the governing word is brought up to date first, and the
// causative and passive bits cancel out only when the reading brings both.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/control/engine_entry.h"
#include "engine/korean/word_forms.h"
#include "engine/units/tests/view_storage.h"
#include "engine/words/word_edit.h"
#include "lexicon/entries/code_letters.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

int Row(char letter) {
  char text[2] = {letter, '\0'};
  return ConjClassIndex(text);
}

class WordForm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
    store_.Reset();
  }
  void TearDown() override { EngEnd(); }

  // Output "|first| |second|." with an item for each word: 0 and 1 those
  // two, 2 an empty one before the period; the period is no word's.
  void Lay(const std::string& first, const std::string& second) {
    store_.Reset();
    std::string a = Cp949(first.c_str());
    std::string b = Cp949(second.c_str());
    std::snprintf(store_.output, sizeof store_.output, "%s %s.", a.c_str(), b.c_str());
    auto n = static_cast<int16_t>(a.size());
    auto m = static_cast<int16_t>(b.size());
    auto end = static_cast<int16_t>(n + 1 + m);
    store_.items[0] = OutputItem{0, n, 0, kLinkNone};
    store_.items[1] = OutputItem{static_cast<int16_t>(n + 1), m, 1, kLinkNone};
    store_.items[2] = OutputItem{end, 0, 2, kLinkNone};
    store_.items[3] = OutputItem{end, 1, -1, kLinkNone};
    store_.view.header.item_count = 4;
    store_.view.header.word_count = 3;
    for (int16_t w = 0; w < 3; ++w) {
      TranWord& word = store_.words[w];
      word.item = w;
      word.head = w == 0 ? int16_t{-1} : int16_t{0};
      word.governor = -1;
      word.class_letter = 'X';
      word.first_entry = -1;
      word.english = -1;
    }
  }

  // Makes word |w| a regular verb (its Korean conjugated as 먹다 is).
  TranWord& Verb(int16_t w) {
    TranWord& word = store_.words[w];
    word.class_letter = 'V';
    word.conjugation_class = static_cast<uint8_t>(Row('K'));
    return word;
  }

  // Regenerates word 0 from the stem 먹 with |features|.
  Status Regenerate(uint32_t features) {
    return ApplyWordForm(&store_.view, 0, Row('K'), features, 0, 0, Cp949("먹").c_str(),
                         kWordFormDataEditing);
  }

  std::string Text() const { return Utf8(store_.output); }

  ViewStorage<8, 8, 4, 64> store_;
};

TEST_F(WordForm, TheGoverningWordIsRegeneratedFirst) {
  Lay("먹", "가");
  // Word 0 (먹다) is governed by word 1 (가다), which is governed by word 2,
  // in the past form (D).  Word 1's verb form is stale (S): regenerated
  // first, it takes its governor's form, and word 0 then takes that form
  // from it (먹었, not 먹는다 from the stale form).
  Verb(0).governor = 1;
  TranWord& go = Verb(1);
  go.verb_form = 3;
  go.governor = 2;
  store_.words[2].verb_form = 2;
  ASSERT_EQ(0, Regenerate(0));
  EXPECT_EQ(2, store_.words[1].verb_form);
  EXPECT_EQ("먹었 .", Text());
}

TEST_F(WordForm, AWordAndItsAuxiliaryDoNotRegenerateEachOtherAgain) {
  Lay("먹", "가");
  // A verb and the auxiliary merged into it govern each other: the chain
  // stops at the word being regenerated.
  Verb(0).governor = 1;
  store_.words[1].governor = 0;
  store_.words[1].verb_form = 2;
  ASSERT_EQ(0, Regenerate(0));
  EXPECT_EQ("먹었 .", Text());
}

// The causative and passive bits of the pair 0x10001000 cancel out only
// when the reading brings both: a passive the sentence put in the form flags
// stays beside a causative reading, and generation makes the bare stem that
// such a pair asks for (먹), where dropping the pair lost the passive as
// well (먹는다).
TEST_F(WordForm, ThePairCancelsOutOnlyWhenTheReadingBringsBoth) {
  struct Case {
    uint32_t form_flags;  // the sentence's
    uint32_t features;    // the chosen reading's
    const char* text;
  };
  const Case cases[] = {
      {0x1000, 0x10000000, "먹 가."},
      {0, 0x10001000, "먹는다 가."},
      {0, 0, "먹는다 가."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lay("먹", "가");
    store_.view.header.sentence_form = 3;
    TranWord& eat = Verb(0);
    eat.verb_form = 3;
    eat.form_flags = c.form_flags;
    ASSERT_EQ(0, Regenerate(c.features));
    EXPECT_EQ(c.text, Text());
  }
}

}  // namespace
