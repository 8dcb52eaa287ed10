// The view's spelling check (command 32932): from the caret's sentence to
// the last, each sentence's source side goes through the grammar checker's
// check loop, one loop for the whole check (so "skip all" and "change all"
// reach every later sentence).  The loop and its check dialog drive the
// view through two commands: 32829 selects the range the loop names in the
// sentence being checked, 32830 puts the loop's replacement in place of it.
// The range and the replacement are the values shared with the view while
// a check runs.
//
// Positions from the loop are byte offsets in the sentence's CP949 text;
// the edit window counts cells (one per character): the check turns one
// into the other.

#ifndef VELL_CLIENT_APP_SPELL_CHECK_H_
#define VELL_CLIENT_APP_SPELL_CHECK_H_

#include <QString>
#include <cstdint>
#include <string>

#include "client/grammar/check_loop.h"

class CTextPane;
class CVellView;

namespace spell_check {

// The check dialog's id, given to the checker at its start.
inline constexpr int kCheckDialogId = 109;
// Asked before a change drops the phrases marked in a sentence.
inline constexpr int32_t kAskPhrasesLost = 40267;
inline constexpr char kAskSkipHanja[] =
    "한자가 포함된 문장은 무시됩니다.\n계속하시겠습니까?";
inline constexpr char kCheckEnded[] = "점검이 정상적으로 종료했습니다.";
inline constexpr char kCheckStopped[] = "점검은 중단했습니다.";

// Adds the check's texts to the string table (once).
void AddSpellCheckTexts();

// The spelling settings' hook: |start| starts |checker| on the dictionary
// folder's "sys" data files at |level| (the personal word list and the
// rule states in the user's data folder, |data_folder|), otherwise the
// level of a started checker is set.  Whether the checker is started.
bool ApplyGrammarSettings(grammar::GrammarChecker& checker, bool start, int32_t level,
                          const QString& dict_folder, const QString& data_folder);

// Whether |cp949| holds a Hanja character.
bool HasHanja(const std::string& cp949);

// The cell (from 1) that byte |byte| of |cp949| starts; past the end, the
// cell after the last.  A byte inside a double-byte character counts as
// the start of the next character.
uint32_t CellOfByte(const std::string& cp949, int32_t byte);

}  // namespace spell_check

// The checker's start-up messages as the program's message boxes, with the
// wait cursor around the library's initialisation.
class CheckerMessages : public grammar::CheckerUi {
 public:
  void ShowMessage(const std::string& text, bool app_title) override;
  void BeginWait() override;
  void EndWait() override;
};

class CSpellCheck : public grammar::CheckHost {
 public:
  CSpellCheck(CVellView& view, grammar::GrammarChecker& checker);

  // Checks from the caret's sentence to the last.  0 when checked to the
  // end, grammar::kCheckStopped when the user stopped, otherwise the
  // library's result that ended the check.
  int CheckDocument(bool check_all);

  // Command 32829: selects the shared range of the sentence being checked
  // (an empty range puts the caret there; 0, 0 after a stop clears it).
  void OnSelectRange();
  // Command 32830: puts the shared replacement in place of the shared
  // range.  When the sentence holds marked phrases the user is asked first
  // (they are lost with the change); false when refused or impossible.
  bool OnReplaceWord();

  // The check loop's side.
  void Select(int32_t start, int32_t end) override;
  bool Replace(const std::string& text) override;
  void PutCaret(int32_t position) override;
  void ShowMessage(const std::string& text, bool app_title) override;
  bool Pump() override;
  int RunDialog(grammar::CheckLoop& loop) override;
  // The user's guide at its index of the tag names.
  bool OpenTagIndex() override;

  uint32_t sentence() const { return sentence_; }

 private:
  CVellView& view_;
  CTextPane* pane_;
  grammar::GrammarChecker& checker_;
  uint32_t sentence_ = 0;
  // The values shared with the view's commands.
  int32_t select_start_ = 0;
  int32_t select_end_ = 0;
  std::string replacement_;
  bool replaced_ = false;
};

#endif  // VELL_CLIENT_APP_SPELL_CHECK_H_
