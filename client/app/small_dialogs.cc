/*
 * Builds the main program's small windows on plain Qt widgets: an about box that asks the
 * translation server for its version, a go-to dialog, a print range dialog that keeps its two
 * number fields consistent while the user types, and a picture button. The about, go-to and print
 * dialogs end on the same OK/Cancel row, whose buttons close the dialog through accept and reject.
 * Every picture button draws its pictures from one picture source that all buttons share. Each
 * button reloads its pictures by name when the palette changes.
 */
#include "client/app/small_dialogs.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <string>

#include "client/app/edition.h"
#include "client/app/float_bar.h"
#include "client/app/vorn_texts.h"
#include "client/core/engine_errors.h"
#include "client/core/messages.h"
#include "client/core/transrv.h"
#include "platform/text_encoding.h"

namespace {

// With |cancel| false only OK is shown, as in the about box.
QDialogButtonBox* OkCancel(QDialog* dialog, bool cancel = true) {
  auto* buttons = new QDialogButtonBox(
      cancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Ok,
      dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// One function-local source is shared by every picture button, so SetBitmapSource changes the
// pictures of all later loads.
CBitmapButtonWnd::BitmapSource& Source() {
  static CBitmapButtonWnd::BitmapSource source = [](const QString& name) {
    QPixmap pixmap(QStringLiteral(":/bitmaps/") + name + QStringLiteral(".png"));
    // The floating bar's pictures are drawn by code.
    return pixmap.isNull() ? DrawBarBitmap(name) : pixmap;
  };
  return source;
}

}  // namespace

// The about box.

CAboutDlg::CAboutDlg(Transrv* server, bool patent_mode, QWidget* parent)
    : QDialog(parent),
      title_(new QLabel(this)),
      version_(new QLabel(this)),
      server_version_(new QLabel(this)) {
  setObjectName(QStringLiteral("dialog100"));
  QString title = edition::AppTitle();
  // The suffix goes into both the label and the window title.
  if (patent_mode) title += VornText(vorn_text::kPatentSuffix);
  setWindowTitle(title + QStringLiteral(" 정보"));
  title_->setText(title);
  QFont big = title_->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 3);
  title_->setFont(big);
  version_->setText(VornText(vorn_text::kVersion));
  server_version_->setText(QStringLiteral("번역 엔진: ") + ServerVersion(server));
  server_version_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(version_);
  layout->addWidget(server_version_);
  layout->addWidget(OkCancel(this, false));
}

QString CAboutDlg::title_text() const { return title_->text(); }
QString CAboutDlg::version_text() const { return version_->text(); }
QString CAboutDlg::server_version_text() const { return server_version_->text(); }

QString CAboutDlg::ServerVersion(Transrv* server) {
  // Starts as a connection failure, so a null server takes the error branch below.
  Status result = status::kCannotConnect;
  char text[256] = {};
  if (server != nullptr) {
    // One byte less than the zeroed buffer, so the text stays terminated however much the server
    // writes.
    int32_t size = sizeof text - 1;
    result = server->Version(&size, text);
  }
  if (result < 0) {
    int32_t id = MapEngineError(result, nullptr);
    // A failure without a known message id shows its raw number instead.
    return id != 0 ? MessageById(id) : QString::number(result);
  }
  // The server answers in CP949; characters that cannot be converted are dropped or replaced
  // rather than failing.
  return QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(text));
}

// The go-to dialog.

CGotoDlg::CGotoDlg(int last_number, QWidget* parent)
    : QDialog(parent), number_(new QSpinBox(this)) {
  setObjectName(QStringLiteral("dialog148"));
  setWindowTitle(QStringLiteral("이동"));
  number_->setRange(1, 9999);
  // A last number outside the spin box's range, such as 0, starts at the nearest end instead.
  number_->setValue(std::clamp(last_number, 1, 9999));
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("문장 번호(&N):"), number_);
  form->addRow(OkCancel(this));
}

int CGotoDlg::number() const { return number_->value(); }

// The print selection dialog.

CPrintSelectDlg::CPrintSelectDlg(int maximum, QWidget* parent)
    : QDialog(parent),
      maximum_(std::max(maximum, 1)),
      all_(new QRadioButton(QStringLiteral("모두(&A)"), this)),
      current_(new QRadioButton(QStringLiteral("현재 페이지(&C)"), this)),
      range_(new QRadioButton(QStringLiteral("범위(&R)"), this)),
      first_(new QLineEdit(QStringLiteral("1"), this)),
      last_(new QLineEdit(QString::number(maximum_), this)) {
  setObjectName(QStringLiteral("dialog137"));
  setWindowTitle(QStringLiteral("인쇄 범위"));
  all_->setChecked(true);
  // Both fields take at most four digits; textEdited fires only on the user's typing, so Clamp's
  // own setText calls do not run Clamp again.
  for (QLineEdit* field : {first_, last_}) {
    field->setMaxLength(4);
    field->setValidator(new QIntValidator(0, 9999, field));
    connect(field, &QLineEdit::textEdited, this, [this, field] { Clamp(field); });
  }
  auto* range = new QHBoxLayout;
  range->addWidget(range_);
  range->addWidget(first_);
  range->addWidget(new QLabel(QStringLiteral("~"), this));
  range->addWidget(last_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(all_);
  layout->addWidget(current_);
  layout->addLayout(range);
  layout->addWidget(OkCancel(this));
}

QRadioButton* CPrintSelectDlg::button(Choice choice) {
  return choice == kAll ? all_ : choice == kCurrent ? current_ : range_;
}

CPrintSelectDlg::Choice CPrintSelectDlg::choice() const {
  // Checked in order range, current, otherwise all.
  return range_->isChecked() ? kRange : current_->isChecked() ? kCurrent : kAll;
}

// An empty field gives 0.
int CPrintSelectDlg::first() const { return first_->text().toInt(); }
int CPrintSelectDlg::last() const { return last_->text().toInt(); }

void CPrintSelectDlg::Clamp(QLineEdit* edited) {
  // Typing in either field chooses the range.
  range_->setChecked(true);
  // With |maximum| 50, typing 70 gives 50 and 0 gives 1.
  int value = std::clamp(edited->text().toInt(), 1, maximum_);
  if (edited->text().isEmpty()) return;  // still being typed
  // With last at 20, typing 35 in the first field leaves 20 there.
  if (edited == first_ && value > last()) value = std::max(1, last());
  // A last number typed below the first pulls the first down to it: first 10, last typed as 5,
  // both become 5.
  if (edited == last_ && value < first()) {
    first_->setText(QString::number(value));
  }
  if (edited->text() != QString::number(value)) edited->setText(QString::number(value));
}

// The picture button.

void CBitmapButtonWnd::SetBitmapSource(BitmapSource source) {
  Source() = std::move(source);
}

bool CBitmapButtonWnd::LoadBitmaps(const QString& up, const QString& down,
                                   const QString& focus, const QString& disabled) {
  // Names are kept before loading so changeEvent can load the same pictures again.
  names_ = {up, down, focus, disabled};
  // Cleared first so pictures of earlier names do not stay in slots left empty now.
  bitmaps_ = {};
  bitmaps_[0] = Source()(up);
  if (bitmaps_[0].isNull()) return false;
  bool all = true;
  for (size_t i = 1; i < names_.size(); ++i) {
    if (names_[i].isEmpty()) continue;
    bitmaps_[i] = Source()(names_[i]);
    all &= !bitmaps_[i].isNull();
  }
  update();
  return all;
}

QSize CBitmapButtonWnd::sizeHint() const {
  // Without an up picture a fixed default size is used.
  return bitmaps_[0].isNull() ? QSize(55, 39) : bitmaps_[0].size();
}

const QPixmap& CBitmapButtonWnd::CurrentBitmap() const {
  // A state whose picture is missing draws the up picture.
  auto pick = [this](size_t i) -> const QPixmap& {
    return bitmaps_[i].isNull() ? bitmaps_[0] : bitmaps_[i];
  };
  // Disabled wins over pressed, pressed over focus.
  if (!isEnabled()) return pick(3);
  if (isDown()) return pick(1);
  if (hasFocus()) return pick(2);
  return bitmaps_[0];
}

void CBitmapButtonWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The picture is stretched to the button's whole rectangle.
  painter.drawPixmap(rect(), CurrentBitmap());
}

void CBitmapButtonWnd::changeEvent(QEvent* event) {
  // The system's colours changed: load the pictures again by their names.
  if (event->type() == QEvent::PaletteChange && !names_[0].isEmpty())
    LoadBitmaps(names_[0], names_[1], names_[2], names_[3]);
  // The base handler runs after the reload, on every kind of change.
  QAbstractButton::changeEvent(event);
}
