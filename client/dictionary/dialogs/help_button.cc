/*
 * Builds a help button that opens the guide at one anchor, and binds the standard help key on the
 * parent to click it, so both paths share one handler.
 */
#include "client/dictionary/dialogs/help_button.h"

#include <QPushButton>
#include <QShortcut>

#include "client/core/help_guide.h"

QPushButton* MakeHelpButton(QWidget* parent, const char* section, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QStringLiteral("button57670"));
  // Not auto-default, so Enter in the dialog never opens help.
  button->setAutoDefault(false);
  const QString anchor = QString::fromUtf8(section);
  QObject::connect(button, &QPushButton::clicked, button,
                   [anchor] { help_guide::OpenHelp(anchor); });
  auto* key = new QShortcut(QKeySequence::HelpContents, parent);
  QObject::connect(key, &QShortcut::activated, button, &QPushButton::click);
  return button;
}
