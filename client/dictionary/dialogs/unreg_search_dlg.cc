/*
 * Builds a dialog that shows one unknown word in an editable field, with buttons to find the next
 * word, register it, replace it, or cancel. The first three buttons go through Finish, which
 * stores the answer and accepts the dialog; cancel rejects it. The replace button follows the
 * field through textChanged and is enabled only while the text differs from the word the dialog
 * was built with. After exec the caller reads answer() and, for kReplace, edited_word().
 */
#include "client/dictionary/dialogs/unreg_search_dlg.h"

#include "client/core/help_guide.h"
#include "client/dictionary/dialogs/help_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CUnregSearchDlg::CUnregSearchDlg(const QString& word, QWidget* parent)
    : QDialog(parent),
      word_(word),
      field_(new QLineEdit(word, this)),
      next_(new QPushButton(QStringLiteral("다음 검색(&N)"), this)),
      register_(new QPushButton(QStringLiteral("사전 등록(&W)"), this)),
      replace_(new QPushButton(QStringLiteral("변경(&R)"), this)),
      cancel_(new QPushButton(QStringLiteral("취소"), this)) {
  setObjectName(QStringLiteral("dialog153"));
  setWindowTitle(QStringLiteral("미등록어 검색"));
  field_->setObjectName(QStringLiteral("field1075"));
  next_->setObjectName(QStringLiteral("button57672"));
  // As the default button, find-next is what Enter in the field picks.
  next_->setDefault(true);
  register_->setObjectName(QStringLiteral("button1048"));
  replace_->setObjectName(QStringLiteral("button57671"));
  // Starts disabled because the field starts equal to the word, and setting the initial text emits
  // no textChanged.
  replace_->setEnabled(false);
  cancel_->setObjectName(QStringLiteral("button2"));

  auto* label = new QLabel(QStringLiteral("미등록어(&U) :"), this);
  // The buddy lets the label's &U mnemonic move focus into the field.
  label->setBuddy(field_);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(field_, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {next_, register_, replace_, cancel_}) buttons->addWidget(b);
  buttons->addWidget(MakeHelpButton(this, help_guide::kUnknownWords));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);

  connect(field_, &QLineEdit::textChanged, this,
          [this](const QString& text) { replace_->setEnabled(text != word_); });
  connect(next_, &QPushButton::clicked, this, [this] { Finish(kFindNext); });
  connect(register_, &QPushButton::clicked, this, [this] { Finish(kRegister); });
  connect(replace_, &QPushButton::clicked, this, [this] { Finish(kReplace); });
  // Cancel leaves answer_ at its default kFindNext, so only result() tells a cancel apart from
  // find-next.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void CUnregSearchDlg::Finish(int answer) {
  answer_ = answer;
  // edited_ is filled only for kReplace; for the other answers it stays empty.
  if (answer == kReplace) edited_ = field_->text();
  // The answer is stored before accept() so a caller woken by exec or finished already sees it.
  accept();
}
