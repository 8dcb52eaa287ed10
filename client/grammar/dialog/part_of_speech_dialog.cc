/*
 * Builds a read-only, unwrapped, fixed-width view of the part-of-speech text, with the index
 * button on the left and OK and Cancel on the right. The CP949 text is turned into UTF-8 before it
 * is shown. OK returns 1 and Cancel returns 0. The index button only asks the host for the tag
 * index and leaves the dialog open.
 */
#include "client/grammar/dialog/part_of_speech_dialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/text_encoding.h"

namespace grammar {

PartOfSpeechDialog::PartOfSpeechDialog(const std::string& text, CheckHost& host,
                                       QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("품사"));
  auto* layout = new QVBoxLayout(this);
  text_ = new QPlainTextEdit(
      QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(text)), this);
  text_->setReadOnly(true);
  // Without wrapping, each word stays in line with the tags printed below it; a wrapped line would
  // break that column match.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Room for the 65 columns of a line pair and a few pairs.
  const QFontMetrics metrics = text_->fontMetrics();
  // In a fixed font every character has the same advance, so the advance of 'x' measures one
  // column.
  text_->setMinimumSize(68 * metrics.horizontalAdvance('x'), 8 * metrics.lineSpacing());
  layout->addWidget(text_);
  auto* buttons = new QHBoxLayout;
  index_ = new QPushButton(QStringLiteral("품사 목록(&I)"), this);
  index_->setProperty("controlId", kTagIndexButton);
  index_->setAutoDefault(false);
  ok_ = new QPushButton(QStringLiteral("확인"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("취소"), this);
  cancel_->setAutoDefault(false);
  buttons->addWidget(index_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] { done(1); });
  connect(cancel_, &QPushButton::clicked, this, [this] { done(0); });
  // |host| is captured by reference, so it must outlive the dialog for the index button to be
  // used.
  connect(index_, &QPushButton::clicked, this, [&host] { host.OpenTagIndex(); });
}

}  // namespace grammar
