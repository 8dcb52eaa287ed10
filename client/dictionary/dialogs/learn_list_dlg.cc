/*
 * Shows a frameless list of candidate texts followed by action items, and reports the row chosen
 * and its action code. The constructor only builds widgets. Prepare fills the list, sizes it to
 * its widest item and places the window, and Run calls Prepare before exec. codes_ holds one code
 * per list row, in step with the list, so accept can map a row to both the caller's index and an
 * action. The check box writes learn_ whenever it toggles, so learn() gives its last state after
 * the dialog closes.
 */
#include "client/dictionary/dialogs/learn_list_dlg.h"

#include "client/core/help_guide.h"
#include "client/dictionary/dialogs/help_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

// count is clamped so that first + count never passes the end of texts. With three texts, first 1
// and count 5, count_ becomes 2. A first past the end gives 0, and a negative first counts as 0.
CLearnListDlg::CLearnListDlg(const QStringList& texts, int count, int first,
                             uint16_t flags, bool learn, QWidget* anchor,
                             const QPoint& offset, QWidget* parent)
    : QDialog(parent),
      texts_(texts),
      count_(std::clamp(
          count, 0,
          std::max<int>(0, static_cast<int>(texts.size()) - std::max(first, 0)))),
      first_(std::max(first, 0)),
      flags_(flags),
      learn_(learn),
      anchor_(anchor),
      offset_(offset),
      list_(new QListWidget(this)),
      learn_box_(new QCheckBox(QStringLiteral("학습"), this)),
      help_(new QPushButton(QStringLiteral("?"), this)),
      dictionary_(new QPushButton(QStringLiteral("사전"), this)) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(learn_box_);
  row->addStretch();
  row->addWidget(help_);
  row->addWidget(dictionary_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(list_);
  layout->addLayout(row);
  // Enter chooses from the list; the buttons take it only when clicked.
  help_->setAutoDefault(false);
  dictionary_->setAutoDefault(false);
  setFocusProxy(list_);
  connect(list_, &QListWidget::itemActivated, this, &CLearnListDlg::accept);
  connect(learn_box_, &QCheckBox::toggled, this, [this](bool on) { learn_ = on; });
  connect(dictionary_, &QPushButton::clicked, this, &CLearnListDlg::OnDictionary);
  connect(help_, &QPushButton::clicked, this, &CLearnListDlg::OnHelp);
}

std::vector<CLearnListDlg::ActionItem> CLearnListDlg::ActionItems(
    const QStringList& candidates, uint16_t flags) {
  std::vector<ActionItem> items;
  const QString mark = QString::fromUtf8(kLearntMark);
  // The drop-learnt item comes first and is offered whenever any shown candidate carries the mark,
  // whatever the flags.
  if (std::any_of(candidates.begin(), candidates.end(),
                  [&](const QString& text) { return text.endsWith(mark); }))
    items.push_back({"((학습 해제))", kActionDropLearnt});
  // A parts-of-speech list returns here, so the part-of-speech and registration items are left out
  // even when their flags are set.
  if (flags & kListOfPartsOfSpeech) {
    items.push_back({"((번역어 변경))", kActionChangeWord});
    return items;
  }
  if (flags & kOfferPartOfSpeech) items.push_back({"((품사 변경))", kActionPartOfSpeech});
  if (flags & kOfferRegistration) items.push_back({"((사전 등록))", kActionRegister});
  return items;
}

QPoint CLearnListDlg::KeptInside(const QPoint& place, const QSize& size,
                                 const QRect& desktop) {
  // Each axis is clamped to [left, right + 1 - size]; the +1 is needed because QRect's right() is
  // inclusive. On a 1000-wide desktop a 200-wide window at x 950 moves to 800. A window wider than
  // the desktop keeps its left edge on the desktop's left edge.
  const int x =
      std::max(desktop.left(), std::min(place.x(), desktop.right() + 1 - size.width()));
  const int y =
      std::max(desktop.top(), std::min(place.y(), desktop.bottom() + 1 - size.height()));
  return {x, y};
}

void CLearnListDlg::Prepare() {
  list_->clear();
  codes_.clear();
  const QStringList candidates = texts_.mid(first_, count_);
  for (const QString& text : candidates) {
    list_->addItem(text);
    codes_.push_back(kActionNone);
  }
  for (const ActionItem& item : ActionItems(candidates, flags_)) {
    list_->addItem(QString::fromUtf8(item.text));
    codes_.push_back(item.code);
  }
  if (flags_ & kOfferLearning) {
    learn_box_->setEnabled(true);
    learn_box_->setChecked(learn_);
  } else {
    learn_box_->setChecked(false);
    learn_box_->setEnabled(false);
  }
  dictionary_->setVisible(!(flags_ & kListOfPartsOfSpeech));
  if (list_->count() > 0) list_->setCurrentRow(0);

  // As wide as the longest item in the list's font, as tall as the items;
  // a row is as tall as its text drawn, Hangul from a fallback font included.
  const QFontMetrics metrics(list_->font());
  // The width starts at the longest action text, so the list is never narrower than that item.
  int width = metrics.horizontalAdvance(QStringLiteral("((번역어 변경))"));
  int row_height = metrics.height();
  for (int n = 0; n < list_->count(); ++n) {
    const QRect drawn = metrics.boundingRect(list_->item(n)->text());
    // Both the drawn box and the advance are measured, since either may be the larger for a given
    // text.
    width = std::max(width, std::max(drawn.width(),
                                     metrics.horizontalAdvance(list_->item(n)->text())));
    row_height = std::max(row_height, drawn.height());
  }
  row_height += 4;
  for (int n = 0; n < list_->count(); ++n)
    list_->item(n)->setSizeHint(QSize(width, row_height));
  // Between 1 and 12 rows are shown. Longer lists scroll, and an empty list still gets one row's
  // height.
  const int rows = std::clamp(list_->count(), 1, 12);
  list_->setFixedSize(width + 2 * list_->frameWidth() + 16,
                      rows * row_height + 2 * list_->frameWidth() + 4);
  adjustSize();

  QScreen* screen = anchor_ != nullptr && anchor_->screen() != nullptr
                        ? anchor_->screen()
                        : QGuiApplication::primaryScreen();
  const QRect desktop = screen != nullptr ? screen->availableGeometry() : QRect();
  // With no screen, or an empty available area, the window stays where it is.
  if (desktop.isEmpty()) return;
  if (anchor_ != nullptr) {
    // offset_ is in the anchor's coordinates, so it is mapped to global coordinates before being
    // kept on the screen.
    move(KeptInside(anchor_->mapToGlobal(offset_), size(), desktop));
  } else {
    move(desktop.center() - QPoint(width / 2, height() / 2));
  }
}

int CLearnListDlg::Run() {
  Prepare();
  return exec();
}

void CLearnListDlg::accept() {
  const int row = list_->currentRow();
  // A row past codes_, or a current item that is not selected, cannot be chosen; the beep and
  // refocus leave the dialog open.
  if (row < 0 || row >= static_cast<int>(codes_.size()) ||
      !list_->currentItem()->isSelected()) {
    QApplication::beep();
    list_->setFocus();
    return;
  }
  // With first 1, row 1 gives index 2. Action rows continue that count past the candidates.
  chosen_ = first_ + row;
  action_ = codes_[static_cast<size_t>(row)];
  QDialog::accept();
}

void CLearnListDlg::reject() {
  chosen_ = -1;
  action_ = -1;
  QDialog::reject();
}

void CLearnListDlg::OnDictionary() {
  const int row = list_->currentRow();
  // Only candidate rows (below count_) name a word, so an action row or no selection sends
  // nothing.
  if (row < 0 || row >= count_ || !list_->currentItem()->isSelected()) {
    list_->setFocus();
    return;
  }
  QString word = list_->item(row)->text();
  const QString mark = QString::fromUtf8(kLearntMark);
  // The learnt mark is cut first, then one leading space, so " 은행" and "둑<--학습" give "은행" and "둑".
  if (word.endsWith(mark)) word.chop(mark.size());
  if (word.startsWith(QLatin1Char(' '))) word.remove(0, 1);
  emit dictionaryRequested(word);
}

void CLearnListDlg::OnHelp() { help_guide::OpenHelp(help_guide::kCorrectWord); }
