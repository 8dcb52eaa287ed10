// The panes at the right of vorn's status bar: the keyboard's input mode
// (한 for Hangul, 영 for Latin) and the Caps Lock and Num Lock keys.
//
// Nothing here asks the system: the panes show what the program's own key
// and input-method events tell.  The input mode is known once an input
// method has composed or committed Hangul (한) or a key has typed a Latin
// letter with no input method between (영); the lock keys once a key event
// has carried the window system's modifier state (X11: Lock for Caps Lock,
// Mod2 for Num Lock).  A pane stays hidden until then, and on a window
// system whose key events carry no such state it is never shown.

#ifndef VELL_CLIENT_APP_STATUS_PANES_H_
#define VELL_CLIENT_APP_STATUS_PANES_H_

#include <QObject>

class QLabel;
class QStatusBar;

class StatusPanes : public QObject {
  Q_OBJECT

 public:
  // Adds the panes to |bar| and watches the application's key and
  // input-method events while it lives.
  explicit StatusPanes(QStatusBar* bar);
  ~StatusPanes() override;

  QLabel* inputMode() const { return input_mode_; }
  QLabel* capsLock() const { return caps_lock_; }
  QLabel* numLock() const { return num_lock_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowInputMode(bool hangul);

  QLabel* input_mode_;
  QLabel* caps_lock_;
  QLabel* num_lock_;
};

#endif  // VELL_CLIENT_APP_STATUS_PANES_H_
