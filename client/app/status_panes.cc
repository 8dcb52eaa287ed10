#include "client/app/status_panes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

namespace {

// The X11 core modifier bits of a key event's state.
constexpr quint32 kX11LockMask = 0x02;
constexpr quint32 kX11Mod2Mask = 0x10;

bool HasHangul(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x1100 && u <= 0x11FF) ||
        (u >= 0x3130 && u <= 0x318F))
      return true;
  }
  return false;
}

QLabel* Pane(QStatusBar* bar, const char* text, const char* name) {
  auto* pane = new QLabel(QString::fromUtf8(text), bar);
  pane->setObjectName(QLatin1String(name));
  pane->setFrameShape(QFrame::StyledPanel);
  pane->setAlignment(Qt::AlignCenter);
  pane->hide();
  bar->addPermanentWidget(pane);
  return pane;
}

}  // namespace

StatusPanes::StatusPanes(QStatusBar* bar)
    : QObject(bar),
      input_mode_(Pane(bar, "영", "inputModePane")),
      caps_lock_(Pane(bar, "CAP", "capsLockPane")),
      num_lock_(Pane(bar, "NUM", "numLockPane")) {
  input_mode_->setToolTip(QString::fromUtf8("입력 상태 (한글/영문)"));
  caps_lock_->setToolTip(QString::fromUtf8("Caps Lock"));
  num_lock_->setToolTip(QString::fromUtf8("Num Lock"));
  QCoreApplication::instance()->installEventFilter(this);
}

StatusPanes::~StatusPanes() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

void StatusPanes::ShowInputMode(bool hangul) {
  input_mode_->setText(QString::fromUtf8(hangul ? "한" : "영"));
  input_mode_->show();
}

bool StatusPanes::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::InputMethod: {
      const auto* im = static_cast<QInputMethodEvent*>(event);
      if (HasHangul(im->preeditString()) || HasHangul(im->commitString()))
        ShowInputMode(true);
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      // The state a key event carries is the one before it: after the
      // release of Caps Lock it holds the new lock.
      if (key->nativeScanCode() != 0) {
        const quint32 state = key->nativeModifiers();
        caps_lock_->setEnabled((state & kX11LockMask) != 0);
        num_lock_->setEnabled((state & kX11Mod2Mask) != 0);
        caps_lock_->show();
        num_lock_->show();
      }
      // A Latin letter typed as a key reached the program without an input
      // method composing it.  Each event reaches the filter once for every
      // widget it passes through; the first is enough.
      const QString text = key->text();
      if (event->type() == QEvent::KeyPress && text.size() == 1 &&
          text.at(0).isLetter() && text.at(0).unicode() < 0x80 && watched->isWidgetType())
        ShowInputMode(false);
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
