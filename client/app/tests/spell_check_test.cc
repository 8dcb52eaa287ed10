// The view's spelling check (command 32932) over the real checker library
// (Hunspell's en_US) and the real view: the check dialog is driven as a
// user drives it, and the document is read back from the text pane.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "client/app/app_commands.h"
#include "client/app/main_frame.h"
#include "client/app/spell_check.h"
#include "client/app/text_pane.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/help_guide.h"
#include "client/core/settings_store.h"
#include "client/core/tests/message_recorder.h"
#include "client/editor/model/phrase_marks.h"
#include "client/grammar/dialog/check_dialog.h"
#include "client/grammar/dialog/part_of_speech_dialog.h"
#include "client/grammar/tests/checker_fixture.h"
#include "platform/text_encoding.h"

namespace {

using grammar::CheckDialog;
using text_encoding::Cp949;

struct Ui : grammar::CheckerUi {
  void ShowMessage(const std::string& text, bool) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// What a dialog showed when it opened.
struct Shown {
  std::string word;       // the span selected in the dialog's sentence box
  std::string view_text;  // the text selected in the view at that moment
  std::string candidate;  // the first candidate ("" for none)
  bool undo_enabled = false;
};

class SpellCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::make_unique<CAppSettings>(theSettings);
    store_ = std::make_unique<SettingsStore>(dir_.filePath("user.ini"), QString());
    store_->WriteString(section::kSystem, "SYSTEM", dir_.path());
    theSettings.set_store(store_.get());
    ASSERT_TRUE(theSettings.InitAppFolders(dir_.path()));
    frame_ = std::make_unique<CMainFrame>(doc_, theSettings, false);
    StartChecker();
  }
  void TearDown() override {
    frame_.reset();
    checker_.reset();
    theSettings = *saved_;
  }

  void StartChecker() {
    checker_ = std::make_unique<grammar::GrammarChecker>(&ui_);
    ASSERT_EQ(checker_->StartGrammarCheck(folder_.Common(), 1, 109, PersonalList()), 0);
    view()->SetGrammarChecker(checker_.get());
  }
  std::string PersonalList() const { return folder_.Path("personal.dic"); }

  CVellView* view() { return frame_->view(); }
  CTextPane& pane() { return *view()->text_pane(); }
  std::string Sentence(uint32_t n) {
    std::string utf8;
    text_encoding::Cp949ToUtf8(pane().GetSentenceText(n, 0), &utf8);
    return utf8;
  }

  // Runs the check command; each dialog that opens is recorded and handed
  // to the next step of |steps| (a dialog beyond them is skipped).
  void Check(std::vector<std::function<void(CheckDialog&)>> steps) {
    size_t next = 0;
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<CheckDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || dialog->property("seen").toBool()) return;
      dialog->setProperty("seen", true);
      Shown s;
      s.word = dialog->sentence_box()->textCursor().selectedText().toStdString();
      text_encoding::Cp949ToUtf8(pane().GetSelectedText(0), &s.view_text);
      if (dialog->candidate_list()->isEnabled() && dialog->candidate_list()->count() > 0)
        s.candidate = dialog->candidate_list()->item(0)->text().toStdString();
      s.undo_enabled = dialog->undo_button()->isEnabled();
      shown_.push_back(s);
      if (next < steps.size()) {
        steps[next++](*dialog);
      } else {
        dialog->skip_button()->click();
      }
    });
    driver.start();
    EXPECT_TRUE(view()->OnCommand(kCommandSpellCheck));
    driver.stop();
  }
  // Steps.
  static void Replace(CheckDialog& d) { d.replace_button()->click(); }
  static void ReplaceAll(CheckDialog& d) { d.replace_all_button()->click(); }
  static void Delete(CheckDialog& d) { d.delete_button()->click(); }
  static void Skip(CheckDialog& d) { d.skip_button()->click(); }
  static void Undo(CheckDialog& d) { d.undo_button()->click(); }
  static void AddWord(CheckDialog& d) { d.personal_button()->click(); }

  std::vector<std::string> Words() const {
    std::vector<std::string> words;
    for (const Shown& s : shown_) words.push_back(s.word);
    return words;
  }

  std::unique_ptr<CAppSettings> saved_;
  QTemporaryDir dir_;
  checker_fixture::CheckerFolder folder_;
  std::unique_ptr<SettingsStore> store_;
  CVellDoc doc_;
  std::unique_ptr<CMainFrame> frame_;
  Ui ui_;
  std::unique_ptr<grammar::GrammarChecker> checker_;
  MessageRecorder recorder_;
  std::vector<Shown> shown_;
};

TEST_F(SpellCheckTest, WalksEachFindingWithSuggestionsAndChangesTheDocument) {
  ASSERT_EQ(3, pane().LoadText(
                   Cp949("I ate a apple. She recieved teh letter. The the cat sat."), 0));
  pane().MoveCaretTo(1, 1, 0);
  Check({Replace, Replace, Replace, Delete});
  // The repeated word offers to delete the second one.
  ASSERT_EQ(Words(), (std::vector<std::string>{"a", "recieved", "teh", " the"}));
  EXPECT_EQ(shown_[0].candidate, "an");
  EXPECT_EQ(shown_[1].candidate, "received");
  EXPECT_EQ(shown_[2].candidate, "the");
  // The view shows the sentence being checked selected.
  EXPECT_EQ(shown_[0].view_text, "I ate a apple.");
  EXPECT_EQ(shown_[1].view_text, "She recieved teh letter.");
  // Re-checked after the first change, the sentence is selected as it now is.
  EXPECT_EQ(shown_[2].view_text, "She received teh letter.");
  EXPECT_EQ(Sentence(1), "I ate an apple.");
  EXPECT_EQ(Sentence(2), "She received the letter.");
  EXPECT_EQ(Sentence(3), "The cat sat.");
  EXPECT_TRUE(doc_.modified());
  EXPECT_EQ(recorder_.boxes, QStringList{"i 점검이 정상적으로 종료했습니다."});
  EXPECT_FALSE(view()->IsSpellChecking());
}

TEST_F(SpellCheckTest, StartsAtTheCaretsSentence) {
  ASSERT_EQ(2, pane().LoadText(Cp949("Teh first. Teh second."), 0));
  pane().MoveCaretTo(2, 1, 0);
  Check({});
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].view_text, "Teh second.");
}

TEST_F(SpellCheckTest, ChangeAllReachesLaterSentencesWithoutAsking) {
  ASSERT_EQ(3, pane().LoadText(
                   Cp949("She recieved it. He recieved nothing. They recieved all."), 0));
  pane().MoveCaretTo(1, 1, 0);
  Check({ReplaceAll});
  EXPECT_EQ(Words(), (std::vector<std::string>{"recieved"}));
  EXPECT_EQ(Sentence(1), "She received it.");
  EXPECT_EQ(Sentence(2), "He received nothing.");
  EXPECT_EQ(Sentence(3), "They received all.");
}

TEST_F(SpellCheckTest, UndoInTheDialogRestoresTheDocument) {
  ASSERT_EQ(1, pane().LoadText(Cp949("I ate a apple with teh fork."), 0));
  pane().MoveCaretTo(1, 1, 0);
  std::string after_change, after_undo;
  Check({Replace,
         [&](CheckDialog& d) {
           after_change = Sentence(1);
           Undo(d);
         },
         [&](CheckDialog& d) {
           after_undo = Sentence(1);
           Skip(d);
         }});
  EXPECT_EQ(after_change, "I ate an apple with teh fork.");
  EXPECT_EQ(after_undo, "I ate a apple with teh fork.");
  ASSERT_GE(shown_.size(), 3u);
  EXPECT_FALSE(shown_[0].undo_enabled);
  EXPECT_TRUE(shown_[1].undo_enabled);
  EXPECT_EQ(shown_[2].word, "a");  // the undone finding comes back
  EXPECT_EQ(Sentence(1), "I ate a apple with teh fork.");
}

TEST_F(SpellCheckTest, PersonalListKeepsAnAddedWordAcrossRestarts) {
  ASSERT_EQ(1, pane().LoadText(Cp949("The zorbling sat."), 0));
  pane().MoveCaretTo(1, 1, 0);
  Check({AddWord});
  EXPECT_EQ(Words(), (std::vector<std::string>{"zorbling"}));
  EXPECT_EQ(Sentence(1), "The zorbling sat.");

  // A new run of the checker over the same personal list.
  view()->SetGrammarChecker(nullptr);
  checker_->EndGrammarChecker();
  StartChecker();
  shown_.clear();
  recorder_.boxes.clear();
  pane().MoveCaretTo(1, 1, 0);
  Check({});
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(recorder_.boxes, QStringList{"i 점검이 정상적으로 종료했습니다."});
  std::ifstream list(PersonalList());
  std::stringstream words;
  words << list.rdbuf();
  EXPECT_EQ(words.str(), "zorbling\n");
}

TEST_F(SpellCheckTest, ChangeInASentenceWithPhrasesAsksFirst) {
  ASSERT_EQ(1, pane().LoadText(Cp949("I saw teh big red house."), 0));
  // "big red house" as a phrase.
  ASSERT_EQ(phrase_marks::DesignatePhrase(&pane().store(), 1, 14, 26), 0);
  ASSERT_TRUE(pane().HasMarkedCells(1, 0));
  pane().MoveCaretTo(1, 1, 0);
  recorder_.answers = {MessageAnswer::kNo, MessageAnswer::kYes};
  std::string after_no;
  Check({[&](CheckDialog& d) {
    Replace(d);  // refused: the dialog stays on the finding
    after_no = Sentence(1);
    EXPECT_TRUE(d.isVisible());
    Replace(d);
  }});
  EXPECT_EQ(Words(), (std::vector<std::string>{"teh"}));
  EXPECT_EQ(after_no, "I saw teh big red house.");
  EXPECT_EQ(Sentence(1), "I saw the big red house.");
  EXPECT_FALSE(pane().HasMarkedCells(1, 0));
  ASSERT_EQ(recorder_.boxes.size(), 3) << recorder_.boxes.join("|").toStdString();
  EXPECT_TRUE(
      recorder_.boxes[0].startsWith("? 변경을 하면 구문에 관한 정보가 없어집니다."));
  EXPECT_EQ(recorder_.boxes[1], recorder_.boxes[0]);
}

TEST_F(SpellCheckTest, SentenceWithHanjaAsksAndNoStops) {
  ASSERT_EQ(2, pane().LoadText(Cp949("Teh 漢字 one. Teh two."), 0));
  pane().MoveCaretTo(1, 1, 0);
  recorder_.answers = {MessageAnswer::kNo};
  Check({});
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(recorder_.boxes,
            (QStringList{"? 한자가 포함된 문장은 무시됩니다.\n계속하시겠습니까?",
                         "i 점검은 중단했습니다."}));

  // Yes passes over it and checks the rest.
  recorder_.boxes.clear();
  recorder_.answers = {MessageAnswer::kYes};
  pane().MoveCaretTo(1, 1, 0);
  Check({});
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].view_text, "Teh two.");
}

TEST_F(SpellCheckTest, StopEndsTheCheckWithItsMessage) {
  ASSERT_EQ(2, pane().LoadText(Cp949("Teh one. Teh two."), 0));
  pane().MoveCaretTo(1, 1, 0);
  Check({[](CheckDialog& d) { d.stop_button()->click(); }});
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(recorder_.boxes, QStringList{"i 점검은 중단했습니다."});
  EXPECT_EQ(pane().GetSelection().kind, 0);
}

TEST_F(SpellCheckTest, MenuItemFollowsTheChecker) {
  QAction* item = frame_->action(kCommandSpellCheck);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("맞춤법 검사(&G)..."));
  EXPECT_TRUE(item->isEnabled());
  // Without a started checker the command is off and does nothing.
  view()->SetGrammarChecker(nullptr);
  EXPECT_FALSE(item->isEnabled());
  ASSERT_EQ(1, pane().LoadText(Cp949("Teh end."), 0));
  EXPECT_TRUE(view()->OnCommand(kCommandSpellCheck));
  EXPECT_TRUE(recorder_.boxes.isEmpty());

  view()->SetGrammarChecker(checker_.get());
  EXPECT_TRUE(item->isEnabled());
  pane().MoveCaretTo(1, 1, 0);
  size_t dialogs = 0;
  QTimer driver;
  driver.setInterval(0);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<CheckDialog*>(QApplication::activeModalWidget())) {
      ++dialogs;
      d->skip_button()->click();
    }
  });
  driver.start();
  item->trigger();
  EXPECT_EQ(dialogs, 1u);
  EXPECT_EQ(recorder_.boxes, QStringList{"i 점검이 정상적으로 종료했습니다."});
}

// A new user's settings (no SPELL section): the check finds the repeated
// word, the wrong article and the small letter that starts a sentence, and
// tells each in Korean, as the dialog's buttons are.
TEST_F(SpellCheckTest, DefaultSettingsFindRepeatsArticlesAndCapitalsInKorean) {
  QTemporaryDir data;
  theSettings.LoadSpellSettings();
  grammar::GrammarChecker checker(&ui_);
  std::string common = folder_.Common();
  common.pop_back();
  ASSERT_TRUE(spell_check::ApplyGrammarSettings(checker, true, theSettings.spell_level,
                                                QString::fromStdString(common),
                                                data.path()));
  view()->SetGrammarChecker(&checker);
  // A small letter after a period may go on the sentence ("e.g. the"): the
  // sentence without its capital stands on a line of its own.
  ASSERT_EQ(2, pane().LoadText(Cp949("The the cat ate a apple.\n\nthe dog sat."), 0));
  pane().MoveCaretTo(1, 1, 0);
  std::vector<std::string> messages;
  QStringList buttons;
  auto record = [&](CheckDialog& d) {
    messages.push_back(d.message_box()->toPlainText().toStdString());
    if (buttons.isEmpty()) {
      for (QPushButton* b : {d.explain_button(), d.part_of_speech_button(),
                             d.rule_status_button(), d.skip_sentence_button()})
        buttons << b->text();
    }
    d.skip_button()->click();
  };
  Check({record, record, record});
  view()->SetGrammarChecker(nullptr);
  EXPECT_EQ(Words(), (std::vector<std::string>{" the", "a", "the"}));
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "같은 단어가 두 번 이어집니다.",
                          "모음 소리 앞에는 \"an\", 자음 소리 앞에는 \"a\"를 씁니다.",
                          "문장은 대문자로 시작합니다.",
                      }));
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("설명(&E)"), QStringLiteral("품사(&O)"),
                                  QStringLiteral("규칙 상태(&R)"),
                                  QStringLiteral("문장 건너뛰기(&K)")}));
}

// Two findings over one stretch, the misspelling of "teh" and the small
// letter that starts the sentence, come as one group in the dialog: two
// alternatives side by side, the first chosen with the dictionary's
// spellings listed; taking one, the sentence is checked again and the
// other finding is shown as it now stands.
TEST_F(SpellCheckTest, AGroupOfAlternativesFromARealCheck) {
  ASSERT_EQ(1, pane().LoadText(Cp949("teh cat sat on the mat."), 0));
  pane().MoveCaretTo(1, 1, 0);
  size_t alternatives = 0;
  bool both_shown = false;
  bool first_checked = false;
  std::string second_choice;
  auto group = [&](CheckDialog& d) {
    alternatives = d.alternatives().size();
    both_shown =
        d.alternative_box(0)->isVisibleTo(&d) && d.alternative_box(1)->isVisibleTo(&d) &&
        d.alternative_button(1)->isVisibleTo(&d) && !d.message_box()->isVisibleTo(&d);
    first_checked = d.alternative_button(0)->isChecked() && d.chosen_alternative() == 0;
    d.alternative_button(1)->click();
    second_choice = d.candidate_list()->item(0)->text().toStdString();
    d.alternative_button(0)->click();
    d.replace_button()->click();
  };
  Check({group, Replace});
  EXPECT_EQ(2u, alternatives);
  EXPECT_TRUE(both_shown);
  EXPECT_TRUE(first_checked);
  EXPECT_EQ("Teh", second_choice);
  ASSERT_EQ(2u, shown_.size());
  EXPECT_EQ("teh", shown_[0].word);
  EXPECT_EQ("the", shown_[0].candidate);
  // Checked again: the capital the sentence still lacks.
  EXPECT_EQ("the", shown_[1].word);
  EXPECT_EQ("The", shown_[1].candidate);
  EXPECT_EQ(Sentence(1), "The cat sat on the mat.");
}

// The part-of-speech dialog of the check dialog has OK, Cancel and the
// index of the tag names, which opens the user's guide at that index.
TEST_F(SpellCheckTest, ThePartOfSpeechDialogOpensTheIndexOfTheTagNames) {
  help_guide::SetGuideFile(QStringLiteral(VORN_HELP_FILE));
  QList<QUrl> opened;
  help_guide::SetOpener([&opened](const QUrl& url) {
    opened << url;
    return true;
  });
  // The check of every kind (SPELL/SPELL on) reads the parts of speech.
  theSettings.spell = 1;
  ASSERT_EQ(1, pane().LoadText(Cp949("I ate a apple."), 0));
  pane().MoveCaretTo(1, 1, 0);
  QString text;
  QStringList buttons;
  int result = -1;
  QTimer driver;
  driver.setInterval(0);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dialog =
        qobject_cast<grammar::PartOfSpeechDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->property("seen").toBool()) return;
    dialog->setProperty("seen", true);
    text = dialog->text_box()->toPlainText();
    for (QPushButton* b :
         {dialog->ok_button(), dialog->cancel_button(), dialog->index_button()})
      buttons << b->text();
    EXPECT_EQ(grammar::kTagIndexButton, dialog->index_button()->property("controlId"));
    dialog->index_button()->click();
    QObject::connect(dialog, &QDialog::finished, [&result](int r) { result = r; });
    dialog->cancel_button()->click();
  });
  driver.start();
  auto part_of_speech = [](CheckDialog& d) {
    ASSERT_TRUE(d.part_of_speech_button()->isEnabled());
    d.part_of_speech_button()->click();
    d.skip_button()->click();
  };
  Check({part_of_speech});
  driver.stop();
  help_guide::SetOpener(nullptr);
  help_guide::SetGuideFile(QString());
  EXPECT_TRUE(text.contains("(art)")) << text.toStdString();
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("확인"), QStringLiteral("취소"),
                                  QStringLiteral("품사 목록(&I)")}));
  ASSERT_EQ(1, opened.size());
  EXPECT_EQ(QUrl::fromLocalFile(QStringLiteral(VORN_HELP_FILE)),
            opened[0].adjusted(QUrl::RemoveFragment));
  EXPECT_EQ(QString::fromLatin1(help_guide::kPartOfSpeechTags), opened[0].fragment());
  EXPECT_EQ(0, result);
}

// The checker's own boxes (its start, its dialog) carry its name as their
// title; the results of a sentence keep the program's.
TEST_F(SpellCheckTest, TheCheckersBoxesCarryItsName) {
  CSpellCheck check(*view(), *checker_);
  check.ShowMessage("규칙 상태를 읽을 수 없습니다.", true);
  CheckerMessages start;
  start.ShowMessage("데이터 파일이 없습니다.", true);
  EXPECT_EQ(recorder_.titles, (QStringList{"PC-Qentrix", "PC-Qentrix"}));
  check.ShowMessage("이 문장은 건너뜁니다.", false);
  EXPECT_EQ(2, recorder_.titles.size());
  EXPECT_EQ(3, recorder_.boxes.size());
}

// The spelling settings start the checker the first time they are applied
// and set its level after (level 0: spelling only).
TEST_F(SpellCheckTest, SettingsStartTheCheckerThenSetItsLevel) {
  QTemporaryDir data;
  grammar::GrammarChecker checker(&ui_);
  std::string common = folder_.Common();
  common.pop_back();
  theSettings.hooks().grammar_checker = [&](bool start, int32_t level) {
    spell_check::ApplyGrammarSettings(checker, start, level,
                                      QString::fromStdString(common), data.path());
  };
  theSettings.grammar_restart = true;
  theSettings.spell_level = 1;
  theSettings.ApplySpellSettings(false);
  ASSERT_TRUE(checker.started());
  EXPECT_TRUE(QFile::exists(data.filePath("grammar-rules.dat")));
  view()->SetGrammarChecker(&checker);
  ASSERT_EQ(1, pane().LoadText(Cp949("I ate a apple."), 0));
  pane().MoveCaretTo(1, 1, 0);
  Check({});
  EXPECT_EQ(Words(), (std::vector<std::string>{"a"}));

  theSettings.spell_level = 0;
  theSettings.ApplySpellSettings(false);
  EXPECT_TRUE(checker.started());
  shown_.clear();
  pane().MoveCaretTo(1, 1, 0);
  Check({});
  EXPECT_TRUE(shown_.empty()) << "spelling only";
  view()->SetGrammarChecker(nullptr);
  theSettings.hooks().grammar_checker = nullptr;

  // Without a dictionary folder nothing starts.
  grammar::GrammarChecker none(&ui_);
  EXPECT_FALSE(spell_check::ApplyGrammarSettings(none, true, 1, QString(), data.path()));
  EXPECT_FALSE(none.started());
}

TEST(SpellCheckPositions, CellOfByteCountsDoubleByteCharactersOnce) {
  const std::string text = Cp949("a한b");
  struct {
    int32_t byte;
    uint32_t cell;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 4}, {9, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(spell_check::CellOfByte(text, c.byte), c.cell) << c.byte;
  EXPECT_TRUE(spell_check::HasHanja(Cp949("a 漢 b")));
  EXPECT_FALSE(spell_check::HasHanja(Cp949("한글과 English")));
}

}  // namespace
