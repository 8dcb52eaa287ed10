// The check dialog ("맞춤법 검사"): shows one finding of the sentence the
// check loop is at, its message and its candidates, and lets the user skip
// it (once or everywhere), take a candidate (here or everywhere), delete
// the span, edit the sentence by hand, add the word to the personal word
// list, undo the last change in the sentence, read the explanation or the
// parts of speech, switch the finding's rule on or off (rule_status_dialog.h),
// skip the sentence or stop.  A finding that opens a group of alternatives
// shows them side by side and acts on the one chosen.  It ends with a
// kDialog code of check_loop.h; what it changes goes through the loop.
//
// The sentence is CP949 in the loop and UTF-16 here: spans are converted
// at the edge.

#ifndef VELL_CLIENT_GRAMMAR_DIALOG_CHECK_DIALOG_H_
#define VELL_CLIENT_GRAMMAR_DIALOG_CHECK_DIALOG_H_

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "client/grammar/check_loop.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace grammar {

// The message shown for a finding: the short text, then, when there is a
// long text, two line ends and the long text with CR or byte 1 turned into
// line ends; "{", "}", "[" and "]" become apostrophes.
std::string ErrorMessageText(const std::string& short_text, const std::string& long_text);

// The candidates offered for the current finding of |loop|: its own, else
// for a spelling error the library's alternatives (the dictionary, then
// the personal list when it is open).
std::vector<std::string> CandidatesFor(CheckLoop& loop);

// The personal word list file in the user's data folder
// (QStandardPaths::AppDataLocation), the folder made when missing; "" when
// there is no such folder.
std::string DefaultPersonalListPath();

// One alternative of a group of findings: its members (indexes into the
// error list, the ring of member links), the span from the first member's
// start to the end of the member that starts last, the members' short
// messages joined, and the choices: each names the candidate put in place
// of each member's span ("an / the" for two members).
struct GroupAlternative {
  std::vector<int32_t> members;
  int32_t start = 0;
  int32_t end = 0;
  bool deletable = false;
  std::string text;
  std::vector<std::string> choices;
  // Per choice, the replacement of each member's span ("" keeps it).
  std::vector<std::vector<std::string>> replacements;
};

// The alternatives of the group that |first| opens (at most three): the
// first alternative is |first|'s ring, the next ones follow its
// alternative links.  Empty for a finding standing alone.
std::vector<GroupAlternative> GroupAlternatives(CheckLoop& loop, int32_t first);

// |sentence| with alternative |a|'s choice |choice| in place of its
// members' spans.
std::string ApplyChoice(const std::string& sentence,
                        const std::vector<ErrorRecord>& errors, const GroupAlternative& a,
                        size_t choice);

class CheckDialog : public QDialog {
  Q_OBJECT

 public:
  CheckDialog(CheckLoop& loop, QWidget* parent = nullptr);

  // For tests and the caller's keyboard: the controls by role.
  QPlainTextEdit* sentence_box() const { return sentence_; }
  QPlainTextEdit* message_box() const { return message_; }
  QListWidget* candidate_list() const { return candidates_; }
  QPushButton* skip_button() const { return skip_; }
  QPushButton* skip_all_button() const { return skip_all_; }
  QPushButton* replace_button() const { return replace_; }
  QPushButton* replace_all_button() const { return replace_all_; }
  QPushButton* delete_button() const { return delete_; }
  QPushButton* personal_button() const { return personal_; }
  QPushButton* undo_button() const { return undo_; }
  QPushButton* stop_button() const { return stop_; }
  QPushButton* explain_button() const { return explain_; }
  QPushButton* part_of_speech_button() const { return part_of_speech_; }
  QPushButton* rule_status_button() const { return rule_status_; }
  // A group's alternatives: their texts and radio buttons (the third stays
  // hidden), and the one chosen.
  const std::vector<GroupAlternative>& alternatives() const { return alternatives_; }
  QPlainTextEdit* alternative_box(int n) const { return alternative_boxes_[n]; }
  QRadioButton* alternative_button(int n) const { return alternative_buttons_[n]; }
  int chosen_alternative() const { return chosen_; }
  QPushButton* skip_sentence_button() const { return skip_sentence_; }
  // The span the dialog acts on, in bytes of the loop's sentence.
  int32_t span_start() const { return span_start_; }
  int32_t span_length() const { return span_length_; }

 protected:
  // Keeps Alt and a letter (the access key of a button that is off now)
  // from typing the letter into the sentence.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectSpan();
  void OnEdited();
  void OnSkip();
  void OnReplace(bool everywhere);
  void OnDelete();
  void OnPersonal();
  void OnUndo();
  void OnExplain();
  void OnPartOfSpeech();
  void OnRuleStatus();
  void Fail(const QString& text);
  void ShowGroup();
  void ChooseAlternative(int n);
  // The error the commands act on: the chosen alternative's first member
  // in a group, else the current error.
  ErrorRecord& ActiveError();

  CheckLoop& loop_;
  QPlainTextEdit* sentence_;
  QPlainTextEdit* message_;
  QListWidget* candidates_;
  QPushButton* skip_;
  QPushButton* skip_all_;
  QPushButton* replace_;
  QPushButton* replace_all_;
  QPushButton* delete_;
  QPushButton* personal_;
  QPushButton* undo_;
  QPushButton* stop_;
  QPushButton* explain_;
  QPushButton* part_of_speech_;
  QPushButton* rule_status_;
  QWidget* group_;
  QPlainTextEdit* alternative_boxes_[3];
  QRadioButton* alternative_buttons_[3];
  QLabel* or_labels_[2];
  std::vector<GroupAlternative> alternatives_;
  int chosen_ = 0;
  QPushButton* skip_sentence_;
  int32_t span_start_ = 0;
  int32_t span_length_ = 0;
  bool hand_edited_ = false;
  bool filling_ = false;
};

// Lets the check loop edit the text of a QPlainTextEdit (CP949 positions
// in, Qt positions out) and runs the check dialog for each finding.
class TextEditCheckHost : public CheckHost {
 public:
  TextEditCheckHost(QPlainTextEdit* edit, QWidget* dialog_owner);
  // The edit's text as CP949 (characters it cannot hold become "?").
  std::string Text() const;
  void Select(int32_t start, int32_t end) override;
  bool Replace(const std::string& text) override;
  void PutCaret(int32_t position) override;
  void ShowMessage(const std::string& text, bool app_title) override;
  bool Pump() override;
  int RunDialog(CheckLoop& loop) override;
  bool OpenTagIndex() override;
  std::vector<std::string> messages;
  // Opens the index of the tag names; none when unset.
  std::function<bool()> open_tag_index;
  // Message boxes are shown unless turned off (tests read |messages|).
  bool show_boxes = true;
  // Called once each dialog is open (tests drive the dialog from it).
  std::function<void(CheckDialog&)> on_open;

 private:
  int QtPosition(int32_t byte_position) const;
  QPlainTextEdit* edit_;
  QWidget* owner_;
};

}  // namespace grammar

#endif  // VELL_CLIENT_GRAMMAR_DIALOG_CHECK_DIALOG_H_
