// Records the boxes and status texts of the message functions instead of
// showing them, while it lives.  A box is recorded as its icon's mark ("!"
// exclamation, "x" stop, "i" information, "?" question), a space and its
// text; questions are answered from |answers| (then Yes).

#ifndef VELL_CLIENT_CORE_TESTS_MESSAGE_RECORDER_H_
#define VELL_CLIENT_CORE_TESTS_MESSAGE_RECORDER_H_

#include <QStringList>
#include <deque>

#include "client/core/messages.h"

class MessageRecorder : public MessagePresenter {
 public:
  MessageRecorder() { SetMessagePresenter(this); }
  ~MessageRecorder() override { SetMessagePresenter(nullptr); }

  MessageAnswer ShowBox(MessageIcon icon, MessageButtons buttons,
                        const QString& text) override {
    static const char* const kMarks[] = {"!", "x", "i", "?"};
    boxes << QString::fromLatin1(kMarks[static_cast<int>(icon)]) + ' ' + text;
    if (buttons == MessageButtons::kOk) return MessageAnswer::kOk;
    if (answers.empty()) return MessageAnswer::kYes;
    MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // A titled box is recorded as every box is, its title in |titles|.
  MessageAnswer ShowTitledBox(MessageIcon icon, MessageButtons buttons,
                              const QString& title, const QString& text) override {
    titles << title;
    return ShowBox(icon, buttons, text);
  }
  void SetStatus(const QString& text) override { status << text; }

  QStringList boxes;
  QStringList titles;
  QStringList status;
  std::deque<MessageAnswer> answers;
};

#endif  // VELL_CLIENT_CORE_TESTS_MESSAGE_RECORDER_H_
