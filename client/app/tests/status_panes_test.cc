// The status bar's input-mode and lock-key panes follow what the program's
// key and input-method events tell, and stay hidden while nothing does.

#include "client/app/status_panes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>

namespace {

class StatusPanesTest : public ::testing::Test {
 protected:
  // A key as the X11 platform delivers it: a scan code and the core state.
  void Key(QEvent::Type type, quint32 state, const QString& text = QString()) {
    QKeyEvent event(type, text.isEmpty() ? Qt::Key_CapsLock : Qt::Key_A, Qt::NoModifier,
                    38, 0, state, text);
    QApplication::sendEvent(&edit, &event);
  }

  QMainWindow window;
  StatusPanes* panes = new StatusPanes(window.statusBar());
  QLineEdit* edit_widget = new QLineEdit(&window);
  QLineEdit& edit = *edit_widget;
};

TEST_F(StatusPanesTest, TheLockPanesShowTheStateKeyEventsCarry) {
  EXPECT_TRUE(panes->capsLock()->isHidden());
  EXPECT_TRUE(panes->numLock()->isHidden());
  EXPECT_TRUE(panes->inputMode()->isHidden());
  const struct {
    QEvent::Type type;
    quint32 state;
    bool caps;
    bool num;
  } steps[] = {
      {QEvent::KeyPress, 0x10, false, true},          // Num Lock on
      {QEvent::KeyRelease, 0x10 | 0x02, true, true},  // Caps Lock released: on
      {QEvent::KeyPress, 0x02, true, false},
      {QEvent::KeyRelease, 0x00, false, false},
  };
  int k = 0;
  for (const auto& step : steps) {
    Key(step.type, step.state);
    EXPECT_FALSE(panes->capsLock()->isHidden()) << k;
    EXPECT_EQ(panes->capsLock()->isEnabled(), step.caps) << k;
    EXPECT_EQ(panes->numLock()->isEnabled(), step.num) << k;
    ++k;
  }
}

// A key event without the window system's state (a platform that does not
// tell it) leaves the lock panes hidden.
TEST_F(StatusPanesTest, KeysWithoutTheStateShowNoLockPanes) {
  QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(&edit, &event);
  EXPECT_TRUE(panes->capsLock()->isHidden());
  EXPECT_TRUE(panes->numLock()->isHidden());
}

// Hangul composed by an input method shows 한; a Latin letter typed as a key
// shows 영.
TEST_F(StatusPanesTest, TheInputModeFollowsWhatTheInputMethodSends) {
  QInputMethodEvent compose(QString::fromUtf8("ㅎ"), {});
  QApplication::sendEvent(&edit, &compose);
  EXPECT_FALSE(panes->inputMode()->isHidden());
  EXPECT_EQ(panes->inputMode()->text(), QString::fromUtf8("한"));
  Key(QEvent::KeyPress, 0, QStringLiteral("a"));
  EXPECT_EQ(panes->inputMode()->text(), QString::fromUtf8("영"));
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("한"));
  QApplication::sendEvent(&edit, &commit);
  EXPECT_EQ(panes->inputMode()->text(), QString::fromUtf8("한"));
  // A digit says nothing of the mode.
  Key(QEvent::KeyPress, 0, QStringLiteral("1"));
  EXPECT_EQ(panes->inputMode()->text(), QString::fromUtf8("한"));
}

}  // namespace
