// CMainToolBar: the main window's tool bar, with the product's logo at its
// right end.
//
// The logo has a table of frames (drawn by opener/art) and a timer, the
// child object "BarTimer": while it runs, each tick shows the next frame,
// after the last one frame 1 again.  The tool bar runs it while a
// translation runs.  Pressing the left button on the logo shows the pressed
// image while the pointer stays over it; releasing puts "레테" into the status
// pane, shows frame 0 and, over the logo, minimises the main window.

#ifndef VELL_CLIENT_APP_MAIN_TOOLBAR_H_
#define VELL_CLIENT_APP_MAIN_TOOLBAR_H_

#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

inline constexpr int kLogoFrameCount = 6;
inline constexpr int kLogoTickMs = 1000;

class CMainToolBar;

// The logo's window on the bar.
class CLogoWnd : public QWidget {
  Q_OBJECT

 public:
  explicit CLogoWnd(CMainToolBar& bar);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CMainToolBar& bar_;
};

class CMainToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit CMainToolBar(QWidget* parent = nullptr);

  // The frame shown: 0 to count - 1, or -1 for the pressed image.
  int current_frame() const { return current_frame_; }
  int frame_count() const { return static_cast<int>(frames_.size()) - 1; }
  // 1 released, -1 pressed on the logo, 0 pressed outside it.
  int pressed_state() const { return pressed_state_; }
  QTimer& bar_timer() { return *bar_timer_; }
  CLogoWnd* logo() { return logo_; }

  // Starts or stops the animation; stopping shows frame 0.
  void Animate(bool on);
  // One tick of "BarTimer".
  void OnBarTimer();
  void ShowFrame(int frame);
  const QPixmap& FramePixmap(int frame) const;

 signals:
  // The logo was clicked: the main window goes to the task bar.
  void minimizeRequested();

 private:
  friend class CLogoWnd;
  QList<QPixmap> frames_;  // count frames, then the pressed image
  int current_frame_ = 0;
  int pressed_state_ = 1;
  QTimer* bar_timer_;
  CLogoWnd* logo_;
};

#endif  // VELL_CLIENT_APP_MAIN_TOOLBAR_H_
