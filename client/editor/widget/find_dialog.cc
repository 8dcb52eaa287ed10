/*
 * Builds a modeless find dialog, or with findOnly false its replace form, from line edits, a
 * match-case box, up/down radio buttons and buttons. The buttons only emit findNext, replaceOnce
 * and replaceAll; the owner reads findText, replaceText, matchCase and searchDown and does the
 * searching itself. The dialog deletes itself on close, and done emits ended first so the owner
 * can drop its pointer. The find, next and replace buttons stay disabled while the find text is
 * empty.
 */
#include "client/editor/widget/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CFindDialog::CFindDialog(bool findOnly, QWidget* parent)
    : QDialog(parent),
      findOnly_(findOnly),
      find_(new QLineEdit(this)),
      replace_(new QLineEdit(this)),
      matchCase_(new QCheckBox(QStringLiteral("대/소문자 구분(&C)"), this)),
      up_(new QRadioButton(QStringLiteral("위로(&U)"), this)),
      down_(new QRadioButton(QStringLiteral("아래로(&D)"), this)),
      findNext_(new QPushButton(QStringLiteral("다음 찾기(&F)"), this)),
      replaceOne_(new QPushButton(QStringLiteral("바꾸기(&R)"), this)),
      replaceAll_(new QPushButton(QStringLiteral("모두 바꾸기(&A)"), this)) {
  setObjectName(findOnly ? QStringLiteral("findDialog")
                         : QStringLiteral("replaceDialog"));
  setWindowTitle(findOnly ? QStringLiteral("찾기") : QStringLiteral("바꾸기"));
  setModal(false);
  // Closing deletes the dialog, so an owner must forget it when ended is emitted.
  setAttribute(Qt::WA_DeleteOnClose);
  // The text is at most one side of a sentence.
  find_->setMaxLength(1024);
  replace_->setMaxLength(1024);

  auto* fields = new QGridLayout;
  auto* findLabel = new QLabel(QStringLiteral("찾을 내용(&N):"), this);
  findLabel->setBuddy(find_);
  fields->addWidget(findLabel, 0, 0);
  fields->addWidget(find_, 0, 1);
  auto* replaceLabel = new QLabel(QStringLiteral("바꿀 내용(&P):"), this);
  replaceLabel->setBuddy(replace_);
  fields->addWidget(replaceLabel, 1, 0);
  fields->addWidget(replace_, 1, 1);
  replaceLabel->setVisible(!findOnly);
  // The replace field exists in both forms but is shown only in the replace form.
  replace_->setVisible(!findOnly);

  auto* direction = new QGroupBox(QStringLiteral("방향"), this);
  auto* directionLayout = new QHBoxLayout(direction);
  directionLayout->addWidget(up_);
  directionLayout->addWidget(down_);
  // Down is checked by default, which is also the direction searchDown reports for the replace
  // form.
  down_->setChecked(true);
  // Replacing always searches down.
  direction->setVisible(findOnly);

  auto* options = new QHBoxLayout;
  options->addWidget(matchCase_);
  options->addStretch();
  options->addWidget(direction);

  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addLayout(options);
  left->addStretch();

  auto* cancel = new QPushButton(QStringLiteral("취소"), this);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(findNext_);
  buttons->addWidget(replaceOne_);
  buttons->addWidget(replaceAll_);
  buttons->addWidget(cancel);
  buttons->addStretch();
  replaceOne_->setVisible(!findOnly);
  replaceAll_->setVisible(!findOnly);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  // Enter presses Find Next.
  findNext_->setDefault(true);
  connect(findNext_, &QPushButton::clicked, this, &CFindDialog::findNext);
  connect(replaceOne_, &QPushButton::clicked, this, &CFindDialog::replaceOnce);
  connect(replaceAll_, &QPushButton::clicked, this, &CFindDialog::replaceAll);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(find_, &QLineEdit::textChanged, this, &CFindDialog::UpdateButtons);
  // Called once so that the buttons start disabled while the find field is empty.
  UpdateButtons();
}

QString CFindDialog::findText() const { return find_->text(); }
QString CFindDialog::replaceText() const { return replace_->text(); }
bool CFindDialog::matchCase() const { return matchCase_->isChecked(); }
// In the replace form the hidden radio buttons are ignored and the answer is always down.
bool CFindDialog::searchDown() const { return findOnly_ ? down_->isChecked() : true; }

void CFindDialog::SetTexts(const QString& find, const QString& replace) {
  find_->setText(find);
  // The text is selected, so typing replaces the prefilled find text.
  find_->selectAll();
  replace_->setText(replace);
}

// The two radio buttons exclude each other, so checking one clears the other.
void CFindDialog::SetOptions(bool matchCase, bool searchDown) {
  matchCase_->setChecked(matchCase);
  (searchDown ? down_ : up_)->setChecked(true);
}

void CFindDialog::UpdateButtons() {
  const bool any = !find_->text().isEmpty();
  for (QPushButton* b : {findNext_, replaceOne_, replaceAll_}) b->setEnabled(any);
}

// Cancel, Escape and closing all pass through done, so ended is emitted before the dialog is
// deleted.
void CFindDialog::done(int result) {
  emit ended();
  QDialog::done(result);
}
