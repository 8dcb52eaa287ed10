/*
 * Keeps the chosen page layout in the settings' PRINT section and gives it back to printers.
 * LoadPageLayout rebuilds a millimetre QPageLayout from the stored paper, orientation and margins.
 * SavePageLayout writes them back, and ApplyPageSetup puts a stored layout on a printer.
 * OnFilePrintSetup opens Qt's dialog over that layout and stores what is accepted.
 */
#include "client/app/print/page_setup.h"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>

#include "client/core/app_settings.h"
#include "client/core/settings_store.h"

namespace {

constexpr char kPaperKey[] = "PAPER";
constexpr char kOrientKey[] = "ORIENT";
constexpr char kMarginsKey[] = "PAGEMARGINS";

// The paper of a stored key, or an invalid size.
QPageSize PaperOfKey(const QString& key) {
  // Tries each standard size id up to LastPageSize except Custom and takes the first whose key
  // equals |key|; a key no size has gives the invalid QPageSize, and LoadPageLayout then gives an
  // invalid layout, so the printer's defaults stand.
  for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
    const auto size = static_cast<QPageSize::PageSizeId>(id);
    if (size != QPageSize::Custom && QPageSize::key(size) == key) return QPageSize(size);
  }
  return QPageSize();
}

}  // namespace

QPageLayout LoadPageLayout() {
  const QString section = QLatin1String(section::kPrint);
  const QPageSize paper = PaperOfKey(ReadSettingString(section, kPaperKey, QString()));
  if (!paper.isValid()) return QPageLayout();
  const auto orientation = ReadSettingInt(section, kOrientKey, 0) == 1
                               ? QPageLayout::Landscape
                               : QPageLayout::Portrait;
  // The margins are 10 mm each unless the stored text is four numbers, all read and none negative:
  // "12.5,10,12.5,10" is taken, while "5,5,5" or "5,-1,5,5" keeps the 10 mm.
  QMarginsF margins(10, 10, 10, 10);
  const QStringList parts =
      ReadSettingString(section, kMarginsKey, QString()).split(QLatin1Char(','));
  if (parts.size() == 4) {
    bool ok[4] = {};
    const double left = parts[0].toDouble(&ok[0]);
    const double top = parts[1].toDouble(&ok[1]);
    const double right = parts[2].toDouble(&ok[2]);
    const double bottom = parts[3].toDouble(&ok[3]);
    if (ok[0] && ok[1] && ok[2] && ok[3] && left >= 0 && top >= 0 && right >= 0 &&
        bottom >= 0)
      margins = QMarginsF(left, top, right, bottom);
  }
  QPageLayout layout(paper, orientation, QMarginsF(), QPageLayout::Millimeter);
  // Margins the paper cannot hold are left at none.
  layout.setMargins(margins);
  return layout;
}

void SavePageLayout(const QPageLayout& layout) {
  if (!layout.isValid()) return;
  SettingsStore& store = AppSettingsStore();
  const QString section = QLatin1String(section::kPrint);
  store.WriteString(section, kPaperKey, QPageSize::key(layout.pageSize().id()));
  store.WriteInt(section, kOrientKey,
                 layout.orientation() == QPageLayout::Landscape ? 1 : 0);
  // Millimetres with one decimal, the unit LoadPageLayout builds the layout in; a 12.34 mm margin
  // is stored as "12.3".
  const QMarginsF m = layout.margins(QPageLayout::Millimeter);
  store.WriteString(section, kMarginsKey,
                    QStringLiteral("%1,%2,%3,%4")
                        .arg(m.left(), 0, 'f', 1)
                        .arg(m.top(), 0, 'f', 1)
                        .arg(m.right(), 0, 'f', 1)
                        .arg(m.bottom(), 0, 'f', 1));
  store.Sync();
}

void ApplyPageSetup(QPrinter& printer) {
  const QPageLayout layout = LoadPageLayout();
  if (layout.isValid()) printer.setPageLayout(layout);
}

bool OnFilePrintSetup(QWidget* parent) {
  // The stored layout goes on the printer first so the dialog opens on it; a cancel stores
  // nothing.
  QPrinter printer(QPrinter::HighResolution);
  ApplyPageSetup(printer);
  QPageSetupDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("페이지 설정"));
  if (dialog.exec() != QDialog::Accepted) return false;
  SavePageLayout(printer.pageLayout());
  return true;
}
