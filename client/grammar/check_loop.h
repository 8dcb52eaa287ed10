// The sentence check loop: checks a stretch of the caller's text sentence
// by sentence with the GrammarLibrary and, for every error whose rule is
// on, runs the check dialog through the CheckHost.  The caller keeps the
// text; the loop talks back to it through the host: select a span (the
// workbench's "select" command), replace the selection (its "Replace"
// command), put the caret, show a message, pump events (which may ask to
// stop).
//
// Positions are byte offsets in the caller's CP949 text.  The loop works on
// its own copy of the stretch, so an edit the caller makes through Replace
// moves the positions of the sentences after it: the loop keeps count.

#ifndef VELL_CLIENT_GRAMMAR_CHECK_LOOP_H_
#define VELL_CLIENT_GRAMMAR_CHECK_LOOP_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "client/grammar/grammar_checker.h"

namespace grammar {

inline constexpr int kCheckStopped = -106;
inline constexpr int kCheckNoMemory = -100;
inline constexpr int kCheckNoLock = -101;
inline constexpr int kMaxEditedBytes = 3519;

// Dialog results.
inline constexpr int kDialogFailed = 0;
inline constexpr int kDialogDone = 1;
inline constexpr int kDialogAgain = 3;

class CheckLoop;

class CheckHost {
 public:
  virtual ~CheckHost() = default;
  virtual void Select(int32_t start, int32_t end) = 0;
  // Puts |text| in place of the selection; false when the caller refused
  // the change (the text is then as it was).
  virtual bool Replace(const std::string& text) = 0;
  virtual void PutCaret(int32_t position) = 0;
  // |app_title| as in CheckerUi.
  virtual void ShowMessage(const std::string& text, bool app_title) = 0;
  // Lets waiting events run; true when the user asked to stop.
  virtual bool Pump() { return false; }
  // Shows loop.current_error() of loop.sentence(); returns a kDialog code.
  virtual int RunDialog(CheckLoop& loop) = 0;
  // Opens the index of the part-of-speech tag names (the user's guide at
  // its section); false when there is none to open.
  virtual bool OpenTagIndex() { return false; }
};

class CheckLoop {
 public:
  CheckLoop(GrammarChecker* checker, CheckHost* host);

  // Checks text[start, end) of the caller's text; |check_all| asks the
  // library for every kind of finding.  0: checked to its end; -106: the
  // user stopped; otherwise a library result that ended the check.
  int CheckTextGrammar(std::string_view text, int32_t start, int32_t end, bool check_all);

  // For the dialog.
  GrammarChecker& checker() { return *checker_; }
  CheckHost& host() { return *host_; }
  ErrorRecord& current_error() { return *current_error_; }
  // The current error's index in the error list, and the mark that keeps
  // an error of the sentence from being shown (again): the dialog marks
  // the members of a group it showed together.
  int32_t current_index() const { return current_index_; }
  void MarkDone(int32_t index);
  // The sentence the dialog shows: the edited text once edited.
  const std::string& sentence() const {
    return has_edited_text_ ? edited_text_ : sentence_;
  }
  int last_result() const { return last_result_; }
  int mode() const { return mode_; }
  const std::string& part_of_speech() const { return part_of_speech_; }
  int32_t position() const { return position_; }
  // Puts |text| in place of the sentence in the caller's text (through the
  // host), selects it and has it checked again.  False when it is too long
  // or the caller refused it (change_refused() tells which).
  bool TakeOverEditedSentence(const std::string& text);
  bool change_refused() const { return change_refused_; }
  // Leaves every later finding of the same rule on the same text alone.
  void IgnoreAll();
  // Replaces the current finding by |replacement| and every later finding
  // of the same rule on the same text without asking.
  bool ChangeAll(const std::string& replacement);
  // Puts back the sentence as it was before the last change in it.
  bool CanUndo() const { return has_undo_; }
  bool UndoLastChange();
  void SkipSentence() { skip_sentence_ = true; }
  void RequestStop() { stop_ = true; }
  bool stop_requested() const { return stop_; }

 private:
  int CheckOneSentence();
  void ShowErrors();
  bool PumpStopped();

  GrammarChecker* checker_;
  CheckHost* host_;
  std::string copy_;
  int32_t remaining_ = 0;
  int32_t offset_ = 0;
  int32_t position_ = 0;
  int32_t total_ = 0;
  int32_t select_end_ = 0;
  int32_t growth_ = 0;  // how much the caller's text grew by the edits
  uint32_t flags_ = 0;
  int mode_ = kCheckQuick;
  int last_result_ = 0;
  std::string sentence_;
  std::string edited_text_;
  bool has_edited_text_ = false;
  bool edited_ = false;
  bool replaced_ = false;
  int32_t edited_length_ = 0;
  bool skip_sentence_ = false;
  bool stop_ = false;
  ErrorRecord* current_error_ = nullptr;
  int32_t current_index_ = -1;
  bool done_[kMaxErrors] = {};
  std::string FindingKey(const ErrorRecord& e) const;
  bool TakeOver(const std::string& text);
  std::set<std::string> ignore_all_;
  std::map<std::string, std::string> change_all_;
  std::string undo_text_;
  std::string undo_change_all_key_;
  bool has_undo_ = false;
  bool change_refused_ = false;
  std::string part_of_speech_;
};

}  // namespace grammar

#endif  // VELL_CLIENT_GRAMMAR_CHECK_LOOP_H_
