// The word commands' rules that need no server: the part-of-speech classes,
// the lists the server gives, the enabling rule, and the refusals of a
// sentence that has no translation record.  What the commands do with the
// server is tested against the real vellsrv
// (client/app/integration/translate_bus_test.cc, WordCommandTest).

#include "client/app/word_commands.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <string>

#include "client/app/app_commands.h"
#include "client/app/popup_menu.h"
#include "client/app/text_pane.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/messages.h"
#include "client/core/tests/message_recorder.h"
#include "platform/text_encoding.h"

namespace {

using word_commands::PartOfSpeechClass;
using word_commands::PartOfSpeechShown;
using word_commands::SplitTexts;
using word_commands::WithoutLearntMark;
using word_commands::WordCommandEnabled;

TEST(WordCommandRules, PartsOfSpeechFallIntoTheirClasses) {
  const struct {
    const char* text;
    int part_class;
  } cases[] = {
      {"명사", 0},     {"자동사", 1},   {"타동사", 1},      {"동사(원형)", 1},
      {"자돈사", 1},   {"타돈사", 1},   {"돈사", 1},        {"동명사", 1},
      {"과거분사", 1}, {"현재분사", 1}, {"형용사", 2},      {"부사", 3},
      {"부사구", 3},   {"전치사구", 3}, {"종속 접속사", 4}, {"전치사", 5},
      {"단위", 6},     {"감탄사", -1},  {"", -1},           {"명사 <--학습", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.part_class, PartOfSpeechClass(QString::fromUtf8(c.text))) << c.text;
}

TEST(WordCommandRules, ALearntMarkGoesWithTheCharacterBeforeIt) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"명사 <--학습", "명사"},
      {"명사", "명사"},
      {"<--학습", ""},
      {"타돈사<--사용자", "타돈사<--사용자"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QString::fromUtf8(c.shown), WithoutLearntMark(QString::fromUtf8(c.text)))
        << c.text;
}

// Earlier grammar files misspell the verb classes; the user reads them
// right, and other names as they are.
TEST(WordCommandRules, VerbClassesAreShownInTheirRightSpelling) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"돈사", "동사"},     {"자돈사", "자동사"}, {"타돈사", "타동사"},
      {"조돈사", "조동사"}, {"타동사", "타동사"}, {"명사", "명사"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QString::fromUtf8(c.shown), PartOfSpeechShown(QString::fromUtf8(c.text)))
        << c.text;
    EXPECT_EQ(PartOfSpeechClass(QString::fromUtf8(c.text)),
              PartOfSpeechClass(QString::fromUtf8(c.shown)))
        << c.text;
  }
}

TEST(WordCommandRules, AListIsItsTextsUpToTheSizeGiven) {
  const std::string list = text_encoding::Cp949("((현재 역))") + '\0' +
                           text_encoding::Cp949("둑") + '\0' + "bank" + '\0';
  const auto size = static_cast<int32_t>(list.size());
  EXPECT_EQ(QStringList({"((현재 역))", "둑", "bank"}), SplitTexts(list.data(), size));
  // A size that stops inside a text keeps what it covers and never reads on.
  EXPECT_EQ(QStringList({"((현재 역))", "둑", "ba"}), SplitTexts(list.data(), size - 3));
  EXPECT_TRUE(SplitTexts(list.data(), 0).isEmpty());
  EXPECT_TRUE(SplitTexts("\0", 1).isEmpty());
}

TEST(WordCommandRules, EnabledWhileIdleAndNotOverWholeSentences) {
  const int word_commands[] = {kCommandShowCorrespondence, kCommandChangeWord,
                               kCommandChangePartOfSpeech};
  // Whole lines (kind 4) stop the word commands as in the popup, but not
  // another reading of the caret's sentence.
  const struct {
    bool idle;
    uint16_t selection;
    bool word_enabled;
    bool reading_enabled;
  } cases[] = {
      {true, 0, true, true},        {true, 1, true, true},
      {true, 2, true, true},        {true, 0x20, true, true},
      {true, 2 | 0x20, true, true}, {true, 4, false, true},
      {true, 0x11, false, false},   {true, 0x12, false, false},
      {true, 0x13, false, false},   {false, 0, false, false},
      {false, 1, false, false},
  };
  for (const auto& c : cases) {
    for (int command : word_commands)
      EXPECT_EQ(c.word_enabled, WordCommandEnabled(command, c.idle, c.selection))
          << command << " idle " << c.idle << " selection " << c.selection;
    EXPECT_EQ(c.reading_enabled,
              WordCommandEnabled(kCommandAlternateInterpretations, c.idle, c.selection))
        << "idle " << c.idle << " selection " << c.selection;
  }
}

class WordCommandViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(700, 300);
    view.show();
    ASSERT_EQ(2, pane().LoadText("He went to the bank. The bank is big.", 0));
    messages.status.clear();
    view.word_commands().exec_dialog = [this](QDialog&) {
      ++dialogs;
      return static_cast<int>(QDialog::Rejected);
    };
  }
  CTextPane& pane() { return *view.text_pane(); }

  MessageRecorder messages;
  CVellDoc doc;
  CVellView view{doc};
  int dialogs = 0;
};

// A sentence never translated has nothing to correspond: every word command
// says so and changes nothing.
TEST_F(WordCommandViewTest, ASentenceWithoutATranslationIsRefused) {
  int beeps = 0;
  QObject::connect(&pane(), &NEdit::beeped, [&] { ++beeps; });
  const int commands[] = {kCommandShowCorrespondence, kCommandChangeWord,
                          kCommandChangePartOfSpeech};
  for (int command : commands) {
    messages.status.clear();
    pane().MoveCaretTo(1, 17, 0);
    const int before = beeps;
    EXPECT_TRUE(view.OnCommand(command));
    EXPECT_GT(beeps, before) << command;
    ASSERT_FALSE(messages.status.isEmpty()) << command;
    EXPECT_EQ(MessageById(word_commands::kNoInfo), messages.status.last()) << command;
  }
  EXPECT_EQ(0, dialogs);
  EXPECT_EQ(-1, view.word_commands().correspondence_word());
  EXPECT_EQ(std::string(), text_encoding::Utf8(pane().GetSentenceText(1, 1)));
}

// While the document is kept still the word commands are off and only beep.
TEST_F(WordCommandViewTest, WhileTranslatingTheCommandsAreOff) {
  view.SetTranslating(true);
  int beeps = 0;
  QObject::connect(&pane(), &NEdit::beeped, [&] { ++beeps; });
  const int commands[] = {kCommandShowCorrespondence, kCommandChangeWord,
                          kCommandChangePartOfSpeech, kCommandAlternateInterpretations};
  for (int command : commands) {
    EXPECT_FALSE(view.IsCommandEnabled(command)) << command;
    EXPECT_TRUE(view.OnCommand(command));
  }
  EXPECT_EQ(4, beeps);
  view.SetTranslating(false);
  EXPECT_TRUE(view.IsCommandEnabled(kCommandChangeWord));
}

// On a sentence without a translation a double click keeps selecting the
// word under it, as far as the blanks around it.
TEST_F(WordCommandViewTest, ADoubleClickOnAnUntranslatedSentenceSelectsTheWord) {
  pane().MoveCaretTo(1, 17, 0);
  const QPoint at = pane().CaretRect().center() + QPoint(2, 0);
  QTest::mouseDClick(pane().viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ("bank.", pane().GetSelectedText(0));
  EXPECT_TRUE(messages.status.isEmpty()) << messages.status.join("\n").toStdString();
}

}  // namespace
