/*
 * Shows one finding's rule (the name of its type, its name and its two states) and lets the user
 * switch the rule on or off for this run and for the long term through the grammar library. The
 * constructor fills the labels from the checker's rule-file description and from the library's
 * description and profile calls. Only when all of these succeed is ready_ set, and the caller uses
 * ready() to decide whether to show the dialog. OK writes the long-term state first and the run
 * state only if that succeeds; any failure goes to the host as a message and rejects the dialog.
 */
#include "client/grammar/dialog/rule_status_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "platform/text_encoding.h"

namespace grammar {
namespace {

// Rule names longer than this many characters are cut to it in the name label.
inline constexpr int kMaxRuleNameChars = 30;

std::string ProfileError(int result) {
  char text[128];
  std::snprintf(text, sizeof text, "규칙 상태를 읽을 수 없습니다. 오류 : %d", result);
  return text;
}

// The library's texts are CP949.
QString FromCp949(const std::string& text) {
  // When the bytes are not valid CP949, each byte is shown as a Latin-1 character instead, so a
  // non-empty name never gives an empty label.
  std::string utf8;
  if (!text_encoding::Cp949ToUtf8(text, &utf8).ok)
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
  return QString::fromStdString(utf8);
}

}  // namespace

RuleStatusDialog::RuleStatusDialog(GrammarChecker& checker, const ErrorRecord& error,
                                   CheckHost& host, QWidget* parent)
    : QDialog(parent), checker_(checker), error_(error), host_(host) {
  setWindowTitle(QStringLiteral("규칙 상태"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  type_ = new QLabel(this);
  name_ = new QLabel(this);
  status_ = new QLabel(this);
  form->addRow(QStringLiteral("규칙 종류:"), type_);
  form->addRow(QStringLiteral("규칙:"), name_);
  form->addRow(QStringLiteral("상태:"), status_);
  layout->addLayout(form);
  run_ = new QCheckBox(QStringLiteral("이번 검사에서 사용(&R)"), this);
  long_term_ = new QCheckBox(QStringLiteral("항상 사용(&A)"), this);
  layout->addWidget(run_);
  layout->addWidget(long_term_);
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOk(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Any toggle sets the checker's flag, including the one caused by setChecked when the box is
  // first filled below.
  connect(long_term_, &QCheckBox::toggled, this,
          [this] { checker_.long_term_changed = true; });

  GrammarLibrary& lib = checker_.library();
  UserBlock& user = checker_.user();
  // The type's name from the rule file's description.
  if (const RuleFileDescription* file = checker_.description()) {
    for (const auto& [type, name] : file->types) {
      if (type == error_.rule_type) type_->setText(FromCp949(name));
    }
  }
  // The rule's own description: its name and its two states.
  const RuleFileDescription* rule = nullptr;
  int32_t count = 0;
  const int dr = lib.Gdesc(1, error_.rule_type, error_.rule_file, &rule, &count,
                           error_.rule_number, user);
  if ((dr != kDone && dr != kDescriptionShared) || rule == nullptr) {
    host_.ShowMessage("규칙 설명을 읽을 수 없습니다.", true);
    return;
  }
  for (const RuleEntry& e : rule->rules) {
    if (e.type != error_.rule_type || e.number != error_.rule_number) continue;
    name_->setText(FromCp949(e.name).left(kMaxRuleNameChars));
    status_->setText(QStringLiteral("%1  %2").arg(e.status[0]).arg(e.status[1]));
  }
  // Mode 2 is the same call EndGrammarChecker makes when it drops its descriptions; after it,
  // |rule| is not read again here, and the labels already hold their own QString copies.
  lib.Gdesc(2, error_.rule_type, error_.rule_file, &rule, nullptr, error_.rule_number,
            user);
  uint8_t status = kRuleOn;
  const int pr = lib.Gprofile(error_.rule_type, error_.rule_file, kProfileQuery, &status,
                              error_.rule_number, user);
  if (pr != kDone) {
    host_.ShowMessage(ProfileError(pr), true);
    return;
  }
  const bool changed = checker_.long_term_changed;
  run_->setChecked(true);
  // Only a stored long-term off state clears the box; on and plain off both leave it checked. The
  // run box always starts checked.
  long_term_->setChecked(status != kRuleOffLongTerm);
  checker_.long_term_changed = changed;  // filling the box is no change
  ready_ = true;
}

void RuleStatusDialog::OnOk() {
  GrammarLibrary& lib = checker_.library();
  UserBlock& user = checker_.user();
  uint8_t long_term = long_term_->isChecked() ? kRuleOn : kRuleOff;
  int r = lib.Gprofile(error_.rule_type, error_.rule_file, kProfileSetLongTerm,
                       &long_term, error_.rule_number, user);
  if (r == kDone) {
    uint8_t run = run_->isChecked() ? kRuleOn : kRuleOff;
    r = lib.Gprofile(error_.rule_type, error_.rule_file, kProfileSetRun, &run,
                     error_.rule_number, user);
  }
  if (r != kDone) {
    host_.ShowMessage(ProfileError(r), true);
    reject();
    return;
  }
  accept();
}

}  // namespace grammar
