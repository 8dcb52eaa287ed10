// The part-of-speech dialog of the check dialog: the sentence's words over
// their tag names (checker_layout.h), in a fixed-width font so that each
// word stands over its tags.  OK ends it with 1, Cancel with 0, and the
// index button (4014) opens the index of the tag names in the user's guide,
// where "n,sg-pos" and the other names are explained, through the check's
// host.

#ifndef VELL_CLIENT_GRAMMAR_DIALOG_PART_OF_SPEECH_DIALOG_H_
#define VELL_CLIENT_GRAMMAR_DIALOG_PART_OF_SPEECH_DIALOG_H_

#include <QDialog>
#include <string>

#include "client/grammar/check_loop.h"

class QPlainTextEdit;
class QPushButton;

namespace grammar {

// The index button's control id.
inline constexpr int kTagIndexButton = 4014;

class PartOfSpeechDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows |text| (CP949); the index is asked of |host|.
  PartOfSpeechDialog(const std::string& text, CheckHost& host, QWidget* parent = nullptr);

  QPlainTextEdit* text_box() const { return text_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* cancel_button() const { return cancel_; }
  QPushButton* index_button() const { return index_; }

 private:
  QPlainTextEdit* text_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* index_;
};

}  // namespace grammar

#endif  // VELL_CLIENT_GRAMMAR_DIALOG_PART_OF_SPEECH_DIALOG_H_
