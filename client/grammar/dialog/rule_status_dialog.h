// The rule-status dialog of the check dialog: the finding's rule, the name
// of its type and its two states (this run, the long term) as the library
// keeps them, with a check box for each.  OK sets the long-term state and
// then the state for this run; a rule switched off for this run shows no
// more findings until the checker starts again, one switched off for the
// long term none in later runs either.

#ifndef VELL_CLIENT_GRAMMAR_DIALOG_RULE_STATUS_DIALOG_H_
#define VELL_CLIENT_GRAMMAR_DIALOG_RULE_STATUS_DIALOG_H_

#include <QDialog>

#include "client/grammar/check_loop.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace grammar {

class RuleStatusDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows the rule of |error|; messages go to |host|.
  RuleStatusDialog(GrammarChecker& checker, const ErrorRecord& error, CheckHost& host,
                   QWidget* parent = nullptr);

  // False when the rule's description could not be had (the dialog then
  // is not to be shown).
  bool ready() const { return ready_; }

  QLabel* type_label() const { return type_; }
  QLabel* name_label() const { return name_; }
  QLabel* status_label() const { return status_; }
  QCheckBox* run_box() const { return run_; }
  QCheckBox* long_term_box() const { return long_term_; }
  QPushButton* ok_button() const { return ok_; }

 private:
  void OnOk();

  GrammarChecker& checker_;
  const ErrorRecord& error_;
  CheckHost& host_;
  QLabel* type_;
  QLabel* name_;
  QLabel* status_;
  QCheckBox* run_;
  QCheckBox* long_term_;
  QPushButton* ok_;
  bool ready_ = false;
};

}  // namespace grammar

#endif  // VELL_CLIENT_GRAMMAR_DIALOG_RULE_STATUS_DIALOG_H_
