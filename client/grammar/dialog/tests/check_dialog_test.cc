/*
 * Drives the check loop over a QPlainTextEdit with a host that hands each dialog to a callback.
 * The callback records what the dialog showed, then acts on it with a scripted click or edit. The
 * tests then check the edited document, the number of dialogs and the library's stored rule
 * states. The fixture starts one checker per test on the common data folder, with a personal list
 * path inside the fixture's folder. Check() runs one whole pass and fails when fewer dialogs
 * opened than there were scripted acts; dialogs beyond the script are skipped.
 */
#include "client/grammar/dialog/check_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/grammar/dialog/rule_status_dialog.h"
#include "client/grammar/tests/checker_fixture.h"

namespace grammar {
namespace {

using checker_fixture::CheckerFolder;

struct Ui : CheckerUi {
  // Collects the checker's messages so they can be inspected instead of shown.
  void ShowMessage(const std::string& text, bool) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

struct Seen {
  std::string span;       // the selected span in the sentence box
  std::string candidate;  // the first candidate ("" for none)
  bool replace_enabled;
  bool delete_enabled;
};

class CheckDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    personal_ = folder_.Path("personal.dic");
    // ASSERT stops the test here if starting fails, so no test body runs with an unstarted
    // checker.
    ASSERT_EQ(checker_.StartGrammarCheck(folder_.Common(), 1, 109, personal_), 0);
    host_.show_boxes = false;
  }
  // Checks |text| in the edit; |act| is called for each dialog in turn.
  int Check(const QString& text, std::vector<std::function<void(CheckDialog&)>> acts) {
    edit_.setPlainText(text);
    size_t next = 0;
    // The callback captures |next| and |acts| by reference, so it is valid only during this Check
    // call. It records the dialog's state before acting, so seen_ holds what the user saw, not
    // what the act changed.
    host_.on_open = [&](CheckDialog& d) {
      seen_.push_back({d.sentence_box()->textCursor().selectedText().toStdString(),
                       d.candidate_list()->count() > 0
                           ? d.candidate_list()->item(0)->text().toStdString()
                           : "",
                       d.replace_button()->isEnabled(), d.delete_button()->isEnabled()});
      if (next < acts.size()) {
        acts[next++](d);
      } else {
        // Any dialog beyond the scripted acts is skipped, so the loop can run to its end.
        QTest::mouseClick(d.skip_button(), Qt::LeftButton);
      }
    };
    // The loop is fed the host's CP949 copy of the edit, and the whole text, from 0 to its byte
    // length, is checked.
    const std::string cp949 = host_.Text();
    CheckLoop loop(&checker_, &host_);
    const int r =
        loop.CheckTextGrammar(cp949, 0, static_cast<int32_t>(cp949.size()), false);
    EXPECT_EQ(next, acts.size()) << "fewer dialogs than expected";
    return r;
  }

  CheckerFolder folder_;
  std::string personal_;
  Ui ui_;
  GrammarChecker checker_{&ui_};
  QPlainTextEdit edit_;
  TextEditCheckHost host_{&edit_, &edit_};
  std::vector<Seen> seen_;
};

// Builds an act that presses one of the dialog's buttons, named by its accessor. A disabled button
// is a test failure; the act then ends the dialog with kDialogDone instead of clicking, so the run
// does not stall on it.
auto Click(QPushButton* (CheckDialog::*button)() const) {
  return [button](CheckDialog& d) {
    QPushButton* b = (d.*button)();
    if (!b->isEnabled()) {
      ADD_FAILURE() << b->text().toStdString() << " disabled at "
                    << d.sentence_box()->textCursor().selectedText().toStdString();
      d.done(kDialogDone);
      return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
  };
}

// Undo brings the 'recieved' finding back, and after replace-all the sentence is checked once
// more. That is why 'recieved' appears three times in seen_ and why the final text still has it.
TEST_F(CheckDialogTest, WalksThroughEachFindingAndEditsTheDocument) {
  const int r = Check(
      "I ate a apple. She recieved teh letter. The the cat sat. "
      "I saw teh dog. Vellish is fine.",
      {
          Click(&CheckDialog::replace_button),      // a -> an
          Click(&CheckDialog::replace_button),      // recieved -> received
          Click(&CheckDialog::undo_button),         // at "teh": undo that
          Click(&CheckDialog::skip_button),         // recieved, again
          Click(&CheckDialog::replace_all_button),  // teh -> the everywhere
          Click(&CheckDialog::skip_button),         // the sentence checked again
          Click(&CheckDialog::delete_button),       // "The the"
          Click(&CheckDialog::personal_button),     // Vellish
      });
  EXPECT_EQ(r, kDone);
  EXPECT_EQ(edit_.toPlainText().toStdString(),
            "I ate an apple. She recieved the letter. The cat sat. "
            "I saw the dog. Vellish is fine.");
  ASSERT_EQ(seen_.size(), 8u);
  EXPECT_EQ(seen_[0].span, "a");
  EXPECT_EQ(seen_[0].candidate, "an");
  EXPECT_EQ(seen_[1].span, "recieved");
  EXPECT_EQ(seen_[1].candidate, "received");
  EXPECT_EQ(seen_[2].span, "teh");
  EXPECT_EQ(seen_[3].span, "recieved") << "undo shows the finding again";
  EXPECT_EQ(seen_[4].span, "teh");
  EXPECT_EQ(seen_[5].span, "recieved");
  // The repeated word is selected with its leading space, so deleting it leaves a single space;
  // there is no candidate, so replace is off.
  EXPECT_EQ(seen_[6].span, " the");
  EXPECT_FALSE(seen_[6].replace_enabled);
  EXPECT_TRUE(seen_[6].delete_enabled);
  EXPECT_EQ(seen_[7].span, "Vellish");
  EXPECT_TRUE(host_.messages.empty());

  // The document's own undo takes the check's edits back one by one.
  edit_.undo();
  EXPECT_EQ(edit_.toPlainText().toStdString(),
            "I ate an apple. She recieved the letter. The cat sat. "
            "I saw teh dog. Vellish is fine.");
  edit_.undo();
  EXPECT_EQ(edit_.toPlainText().toStdString(),
            "I ate an apple. She recieved the letter. The the cat sat. "
            "I saw teh dog. Vellish is fine.");
}

TEST_F(CheckDialogTest, HandEditingIsTakenOverWhole) {
  // Typing into the sentence box switches the dialog to hand editing: the replace button becomes
  // the edit button, and the candidate list and delete are turned off. Typed keys replace the
  // selection, so the selected 'A' becomes 'Big'.
  const int r = Check("A apple fell.", {[](CheckDialog& d) {
                        QTest::keyClicks(d.sentence_box(), "Big");
                        EXPECT_EQ(d.replace_button()->text().toStdString(), "편집(&A)");
                        EXPECT_FALSE(d.candidate_list()->isEnabled());
                        EXPECT_FALSE(d.delete_button()->isEnabled());
                        QTest::mouseClick(d.replace_button(), Qt::LeftButton);
                      }});
  EXPECT_EQ(r, kDone);
  // The typed text replaced the selected "A": "Big apple fell.", which
  // checks clean.
  EXPECT_EQ(edit_.toPlainText().toStdString(), "Big apple fell.");
  EXPECT_EQ(seen_.size(), 1u);
}

// Alt and the letter of a button that is off ("바꾸기(&A)" for a finding
// with nothing to put in) types nothing into the sentence.
TEST_F(CheckDialogTest, AccessKeyOfADisabledButtonTypesNothing) {
  Check("The the cat sat.", {[](CheckDialog& d) {
          ASSERT_FALSE(d.replace_button()->isEnabled());
          d.sentence_box()->setFocus();
          QTest::keyClick(d.sentence_box(), Qt::Key_A, Qt::AltModifier);
          EXPECT_EQ(d.sentence_box()->toPlainText().toStdString(), "The the cat sat.");
          EXPECT_EQ(d.replace_button()->text().toStdString(), "바꾸기(&A)");
          // Typing without Alt still edits by hand.
          QTest::keyClick(d.sentence_box(), Qt::Key_X);
          EXPECT_EQ(d.replace_button()->text().toStdString(), "편집(&A)");
          QTest::mouseClick(d.skip_button(), Qt::LeftButton);
        }});
  // Skipping drops the hand edit, so the document keeps its text.
  EXPECT_EQ(edit_.toPlainText().toStdString(), "The the cat sat.");
}

TEST_F(CheckDialogTest, StopEndsTheCheck) {
  // Stop returns kCheckStopped at the first finding and leaves the document unchanged; the second
  // 'Teh' is never shown.
  const int r = Check("Teh one. Teh two.", {Click(&CheckDialog::stop_button)});
  EXPECT_EQ(r, kCheckStopped);
  EXPECT_EQ(seen_.size(), 1u);
  EXPECT_EQ(edit_.toPlainText().toStdString(), "Teh one. Teh two.");
}

TEST_F(CheckDialogTest, PersonalWordIsKeptAcrossARestart) {
  Check("Vellish is fine.", {Click(&CheckDialog::personal_button)});
  // The new checker below is started with the same personal_ path, so it reads the word the first
  // run added.
  checker_.EndGrammarChecker();

  Ui ui;
  GrammarChecker again(&ui);
  ASSERT_EQ(again.StartGrammarCheck(folder_.Common(), 1, 109, personal_), 0);
  TextEditCheckHost host(&edit_, &edit_);
  host.show_boxes = false;
  int dialogs = 0;
  // Every dialog is counted and closed at once; the run must open none, because the word is now in
  // the personal list.
  host.on_open = [&dialogs](CheckDialog& d) {
    ++dialogs;
    d.done(kDialogDone);
  };
  edit_.setPlainText("Vellish is fine. Vellish again.");
  const std::string text = host.Text();
  CheckLoop loop(&again, &host);
  EXPECT_EQ(loop.CheckTextGrammar(text, 0, static_cast<int32_t>(text.size()), false),
            kDone);
  EXPECT_EQ(dialogs, 0);
}

// Reads the whole file as text; a missing file reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rule-status dialog over the a/an rule: its two boxes decide whether
// the rule's next finding is shown in this run and whether the rule is off
// in the stored states (and so in the next run).
TEST_F(CheckDialogTest, RuleStatusSwitchesARuleForThisRunOrForGood) {
  // Each case sets the two boxes, then counts the a/an findings shown in the same run and in a
  // fresh run. Switching the run box off hides the second finding ('a egg') in this run. Switching
  // the long-term box off writes the rule's off line to the stored states, so the next run shows
  // none.
  const struct {
    bool run;
    bool long_term;
    size_t dialogs;  // findings of the rule shown in this run
    const char* stored;
    bool next_run_shows;
  } cases[] = {
      {true, true, 2, "", true},
      {false, true, 1, "", true},
      {true, false, 2, "rule 0 2 2 off\n", false},
      {false, false, 1, "rule 0 2 2 off\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.run << c.long_term);
    // Each case from the stored states of the one before put back.
    std::ofstream(folder_.Path("sys/genpfjpa.dat")).flush();
    checker_.EndGrammarChecker();
    ASSERT_EQ(checker_.StartGrammarCheck(folder_.Common(), 1, 109, personal_), 0);
    seen_.clear();
    std::string type, name, status;
    bool long_term_shown = false;
    auto set_status = [&](CheckDialog& d) {
      // The rule-status dialog is modal, so the click on its button below blocks while it runs.
      // The zero-delay timer fires inside that dialog's event loop and drives it as the active
      // modal widget.
      QTimer::singleShot(0, [&] {
        auto* r = qobject_cast<RuleStatusDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(r, nullptr);
        type = r->type_label()->text().toStdString();
        name = r->name_label()->text().toStdString();
        status = r->status_label()->text().toStdString();
        long_term_shown = r->long_term_box()->isChecked();
        EXPECT_TRUE(r->run_box()->isChecked());
        r->run_box()->setChecked(c.run);
        r->long_term_box()->setChecked(c.long_term);
        QTest::mouseClick(r->ok_button(), Qt::LeftButton);
      });
      QTest::mouseClick(d.rule_status_button(), Qt::LeftButton);
      EXPECT_TRUE(d.isVisible()) << "the finding stays on show";
      QTest::mouseClick(d.skip_button(), Qt::LeftButton);
    };
    std::vector<std::function<void(CheckDialog&)>> acts = {set_status};
    if (c.dialogs > 1) acts.push_back(Click(&CheckDialog::skip_button));
    EXPECT_EQ(Check("I ate a apple. She has a egg.", acts), kDone);
    EXPECT_EQ(seen_.size(), c.dialogs);
    EXPECT_EQ(type, "단어 사용");
    EXPECT_EQ(name, "a와 an");
    // Both states read 0 on a fresh start with empty stored states.
    EXPECT_EQ(status, "0  0");
    EXPECT_TRUE(long_term_shown);
    EXPECT_EQ(ReadFile(folder_.Path("sys/genpfjpa.dat")), c.stored);
    // The flag is set only by toggling the long-term box. The box starts checked, so only
    // unchecking it leaves the flag set.
    EXPECT_EQ(checker_.long_term_changed, !c.long_term);

    // The next run reads the stored states.
    checker_.EndGrammarChecker();
    ASSERT_EQ(checker_.StartGrammarCheck(folder_.Common(), 1, 109, personal_), 0);
    seen_.clear();
    // With the rule stored off, the next run opens no dialog, so the script is empty.
    Check("She has a egg.", c.next_run_shows
                                ? std::vector<std::function<void(CheckDialog&)>>{Click(
                                      &CheckDialog::skip_button)}
                                : std::vector<std::function<void(CheckDialog&)>>{});
    EXPECT_EQ(seen_.size(), c.next_run_shows ? 1u : 0u);
  }
}

// A host that, while a sentence has two findings, links them into a group
// before the dialog opens: the library leaves its findings standing alone,
// another library links the findings that belong together.
struct GroupingHost : TextEditCheckHost {
  using TextEditCheckHost::TextEditCheckHost;
  // Only the first dialog of a sentence with exactly two findings is altered, so the links are set
  // once, before that dialog is built. Member links in both directions make a ring of two; an
  // alternative link points from the first finding to the second.
  int RunDialog(CheckLoop& loop) override {
    std::vector<ErrorRecord>& errors = loop.checker().user().errors;
    if (errors.size() == 2 && loop.current_index() == 0) {
      errors[0].candidates = {"the"};  // "teh"
      if (ring) {
        errors[0].member_link = 1;
        errors[1].member_link = 0;
      } else {
        errors[0].alternative_link = 1;
      }
    }
    return TextEditCheckHost::RunDialog(loop);
  }
  bool ring = false;
};

// In the first case the second alternative is picked and 'a' becomes 'an'; the loop then checks
// the sentence again and shows 'teh' alone, which is skipped, hence two dialogs. In the ring case
// the selection runs from the first member's start to the last member's end, with one combined
// candidate.
TEST_F(CheckDialogTest, GroupShowsItsAlternativesAndActsOnTheChosenOne) {
  const std::string text = "I saw teh dog with a apple.";
  struct {
    bool ring;
    std::function<void(CheckDialog&)> act;
    const char* result;
    size_t dialogs;
  } cases[] = {
      // Two alternatives: the second chosen and taken; the sentence is then
      // checked again and "teh" shows on its own.
      {false,
       [](CheckDialog& d) {
         EXPECT_FALSE(d.message_box()->isVisibleTo(&d));
         EXPECT_TRUE(d.alternative_box(0)->isVisibleTo(&d));
         EXPECT_TRUE(d.alternative_box(1)->isVisibleTo(&d));
         EXPECT_EQ(d.alternative_box(0)->toPlainText().toStdString(),
                   "사전에 없는 단어입니다.");
         EXPECT_EQ(d.alternative_box(1)->toPlainText().toStdString(),
                   "모음 소리 앞에는 \"an\", 자음 소리 앞에는 \"a\"를 씁니다.");
         EXPECT_TRUE(d.alternative_button(0)->isChecked());
         EXPECT_EQ(d.sentence_box()->textCursor().selectedText().toStdString(), "teh");
         EXPECT_EQ(d.candidate_list()->item(0)->text().toStdString(), "the");
         d.alternative_button(1)->click();
         EXPECT_EQ(d.sentence_box()->textCursor().selectedText().toStdString(), "a");
         EXPECT_EQ(d.candidate_list()->item(0)->text().toStdString(), "an");
         QTest::mouseClick(d.replace_button(), Qt::LeftButton);
       },
       "I saw teh dog with an apple.", 2},
      // Skipping the group leaves both findings: neither shows again.
      {false, Click(&CheckDialog::skip_button), "I saw teh dog with a apple.", 1},
      // One alternative of two members: one text, one choice naming both
      // candidates, and each member takes its own.
      {true,
       [](CheckDialog& d) {
         EXPECT_TRUE(d.message_box()->isVisibleTo(&d));
         EXPECT_FALSE(d.alternative_box(0)->isVisibleTo(&d));
         EXPECT_EQ(d.message_box()->toPlainText().toStdString(),
                   "사전에 없는 단어입니다. 모음 소리 앞에는 \"an\", 자음 소리 앞에는 "
                   "\"a\"를 씁니다.");
         EXPECT_EQ(d.sentence_box()->textCursor().selectedText().toStdString(),
                   "teh dog with a");
         ASSERT_EQ(d.candidate_list()->count(), 1);
         EXPECT_EQ(d.candidate_list()->item(0)->text().toStdString(), "the / an");
         QTest::mouseClick(d.replace_button(), Qt::LeftButton);
       },
       "I saw the dog with an apple.", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    GroupingHost host(&edit_, &edit_);
    host.show_boxes = false;
    host.ring = c.ring;
    edit_.setPlainText(QString::fromStdString(text));
    size_t dialogs = 0;
    host.on_open = [&](CheckDialog& d) {
      // Only the first dialog runs the case's act; any later ones are skipped.
      if (dialogs++ == 0) {
        c.act(d);
      } else {
        QTest::mouseClick(d.skip_button(), Qt::LeftButton);
      }
    };
    CheckLoop loop(&checker_, &host);
    EXPECT_EQ(loop.CheckTextGrammar(text, 0, static_cast<int32_t>(text.size()), false),
              kDone);
    EXPECT_EQ(edit_.toPlainText().toStdString(), c.result);
    EXPECT_EQ(dialogs, c.dialogs);
  }
}

// The path must end in '/personal.dic', which is 13 characters, and the folder before it must
// already exist.
TEST(DefaultPersonalListPath, IsInTheUsersDataFolder) {
  const std::string path = DefaultPersonalListPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.substr(path.size() - 13), "/personal.dic");
  EXPECT_TRUE(QDir(QString::fromStdString(path.substr(0, path.size() - 13))).exists());
}

TEST(ErrorMessageText, JoinsTextsAndTurnsBracketsIntoApostrophes) {
  EXPECT_EQ(ErrorMessageText("Use {an}.", ""), "Use 'an'.");
  // Carriage returns and the byte 1 in the second text each become CRLF, and square brackets
  // become apostrophes. The two texts are joined by a blank line; an empty second text adds
  // nothing.
  EXPECT_EQ(ErrorMessageText("Short", "a\rb\1c[d]"), "Short\r\n\r\na\r\nb\r\nc'd'");
}

}  // namespace
}  // namespace grammar
