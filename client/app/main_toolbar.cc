/*
 * Draws the tool bar's animated logo and turns clicks on it into a request to minimise.
 * CMainToolBar owns the frame pixmaps, the current frame and a timer that steps through them.
 * CLogoWnd paints whatever frame the bar holds and, as a friend, writes the bar's pressed state
 * directly. Every change of frame goes through ShowFrame, which repaints the logo.
 */
#include "client/app/main_toolbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSizePolicy>

#include "client/app/vorn_texts.h"
#include "client/core/messages.h"
#include "opener/art/product_art.h"

namespace {

const QSize kLogoSize(104, 24);

}  // namespace

CLogoWnd::CLogoWnd(CMainToolBar& bar) : QWidget(&bar), bar_(bar) {
  setObjectName(QStringLiteral("logo"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CLogoWnd::sizeHint() const { return kLogoSize; }

void CLogoWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPixmap& frame = bar_.FramePixmap(bar_.current_frame());
  painter.drawPixmap((width() - frame.width()) / 2, (height() - frame.height()) / 2,
                     frame);
}

void CLogoWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  bar_.pressed_state_ = -1;
  bar_.ShowFrame(-1);
}

void CLogoWnd::mouseMoveEvent(QMouseEvent* event) {
  // Moves only matter while the button is down; in the released state (1) the frame set by the
  // timer or by a release is left alone.
  if (bar_.pressed_state_ == 1) return;
  bool over = rect().contains(event->position().toPoint());
  bar_.pressed_state_ = over ? -1 : 0;
  bar_.ShowFrame(over ? -1 : 0);
}

void CLogoWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || bar_.pressed_state_ == 1) return;
  bar_.pressed_state_ = 1;
  SetStatusText(QString::fromUtf8(kLogoStatus));
  bar_.ShowFrame(0);
  // A release always shows frame 0, but only a release over the logo asks for the minimise.
  if (rect().contains(event->position().toPoint())) emit bar_.minimizeRequested();
}

CMainToolBar::CMainToolBar(QWidget* parent)
    : QToolBar(parent), bar_timer_(new QTimer(this)), logo_(nullptr) {
  setObjectName(QStringLiteral("toolbar128"));
  setMovable(false);
  for (const QImage& image : DrawLogoFrames(kLogoSize - QSize(4, 2), kLogoFrameCount))
    frames_ << QPixmap::fromImage(image);
  bar_timer_->setObjectName(QStringLiteral("BarTimer"));
  bar_timer_->setInterval(kLogoTickMs);
  connect(bar_timer_, &QTimer::timeout, this, &CMainToolBar::OnBarTimer);
  logo_ = new CLogoWnd(*this);
}

const QPixmap& CMainToolBar::FramePixmap(int frame) const {
  if (frame < 0 || frame >= frame_count()) return frames_.back();
  return frames_[frame];
}

void CMainToolBar::ShowFrame(int frame) {
  current_frame_ = frame;
  logo_->update();
}

void CMainToolBar::OnBarTimer() {
  int next = current_frame_ + 1;
  // After the last frame this wraps to 1. From the pressed image (-1) the next frame is 0, which
  // also maps to 1, so frame 0 shows only when stopped or after a release.
  ShowFrame(next >= frame_count() || next <= 0 ? 1 : next);
}

void CMainToolBar::Animate(bool on) {
  if (on) {
    // Starting only when the timer is idle keeps repeated calls from restarting the interval.
    if (!bar_timer_->isActive()) bar_timer_->start();
  } else {
    bar_timer_->stop();
    ShowFrame(0);
  }
}
