/*
 * Shows the candidate readings held in one buffer of NUL-terminated CP949 texts as word-wrapped
 * list rows, and returns the row chosen. A private delegate both measures and paints each row with
 * ItemHeight's padding, so row heights match what is drawn. Prepare parses the buffer and must
 * succeed before exec, which Run ensures. The label follows the current row through
 * currentRowChanged.
 */
#include "client/dictionary/dialogs/separate_trans_dlg.h"

#include "client/core/help_guide.h"
#include "client/dictionary/dialogs/help_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/text_encoding.h"

namespace {

// Draws a candidate word-wrapped in the selection colours of the list.
class WrappedItemDelegate : public QStyledItemDelegate {
 public:
  explicit WrappedItemDelegate(QListWidget* list)
      : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
    // Each row is as wide as the viewport, so its height depends on the list's current width.
    const int width = list_->viewport()->width();
    return {width, CSeparateTransDlg::ItemHeight(option.fontMetrics,
                                                 index.data().toString(), width)};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.highlightedText().color()
                             : palette.text().color());
    painter->setFont(option.font);
    // The 2-pixel side insets and 4-pixel top and bottom insets are the width less 4 and the
    // height plus 8 that ItemHeight assumes.
    painter->drawText(option.rect.adjusted(2, 4, -2, -4), Qt::TextWordWrap,
                      index.data().toString());
    painter->restore();
  }

 private:
  QListWidget* list_;
};

}  // namespace

CSeparateTransDlg::CSeparateTransDlg(const QByteArray& items, int16_t count,
                                     const QFont* font, QWidget* parent)
    : QDialog(parent),
      items_(items),
      count_(count),
      has_font_(font != nullptr),
      font_(font != nullptr ? *font : QFont()),
      list_(new QListWidget(this)),
      label_(new QLabel(this)),
      ok_(new QPushButton(QStringLiteral("선택"), this)),
      cancel_(new QPushButton(QStringLiteral("취소"), this)) {
  setWindowTitle(QStringLiteral("별도 해석"));
  list_->setItemDelegate(new WrappedItemDelegate(list_));
  list_->setWordWrap(true);
  // Rows differ in height, so uniform sizes would give every row the first row's height.
  list_->setUniformItemSizes(false);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPushButton* help = MakeHelpButton(this, help_guide::kCorrectWord);
  ok_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(label_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(520, 320);
  connect(ok_, &QPushButton::clicked, this, &CSeparateTransDlg::accept);
  connect(cancel_, &QPushButton::clicked, this, &CSeparateTransDlg::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &CSeparateTransDlg::accept);
  connect(list_, &QListWidget::currentRowChanged, this, &CSeparateTransDlg::ShowPosition);
}

int CSeparateTransDlg::ItemHeight(const QFontMetrics& metrics, const QString& text,
                                  int width) {
  // The very tall rectangle lets the text wrap freely, and the width is kept at 1 or more so that
  // a narrow or unshown list still measures. At width 400 the text wraps in 396 pixels.
  const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(width - 4, 1), 100000),
                                            Qt::TextWordWrap, text);
  return bounds.height() + 8;
}

bool CSeparateTransDlg::Prepare() {
  if (items_.isEmpty() || !has_font_ || count_ < 1) return false;
  list_->clear();
  list_->setFont(font_);
  // The texts the buffer really holds: a count larger than the buffer's
  // items never reads past it.
  const char* at = items_.constData();
  const char* end = at + items_.size();
  // at moves one past each NUL. The loop stops after count_ texts or at the buffer's end,
  // whichever comes first, so two texts with a count of 10 give two rows. A last text without a
  // NUL runs to the end of the buffer.
  for (int n = 0; n < count_ && at < end; ++n) {
    const char* nul = static_cast<const char*>(std::memchr(at, '\0', end - at));
    const char* stop = nul != nullptr ? nul : end;
    list_->addItem(QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(
        std::string_view(at, static_cast<size_t>(stop - at)))));
    at = stop + 1;
  }
  if (list_->count() == 0) return false;
  list_->setCurrentRow(0);
  // Called directly as well, so the label is set even if no row change was signalled.
  ShowPosition();
  return true;
}

int CSeparateTransDlg::Run() {
  if (!Prepare()) return QDialog::Rejected;
  return exec();
}

void CSeparateTransDlg::ShowPosition() {
  // currentRow counts from 0, so the first row reads "1 / n"; with no current row the label reads
  // "0 / n".
  label_->setText(
      QStringLiteral("%1 / %2").arg(list_->currentRow() + 1).arg(list_->count()));
}

void CSeparateTransDlg::accept() {
  const int row = list_->currentRow();
  // A current row that is not selected also counts as no choice: the dialog beeps and stays open.
  if (row < 0 || list_->currentItem() == nullptr || !list_->currentItem()->isSelected()) {
    QApplication::beep();
    list_->setFocus();
    return;
  }
  // Cancel goes to QDialog's reject, which leaves chosen_ at -1.
  chosen_ = row;
  QDialog::accept();
}
