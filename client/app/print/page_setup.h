// Page setup (파일 > 페이지 설정, command 57606): the paper, its orientation
// and margins, chosen in Qt's page setup dialog and kept in the settings'
// PRINT section:
//   PAPER        the paper's key ("A4", "Letter", ...);
//   ORIENT       0 portrait, 1 landscape;
//   PAGEMARGINS  "left,top,right,bottom" in millimetres.
// Printing, direct printing, the preview and the PDF all start from it; with
// nothing stored the printer's own defaults stand.

#ifndef VELL_CLIENT_APP_PRINT_PAGE_SETUP_H_
#define VELL_CLIENT_APP_PRINT_PAGE_SETUP_H_

#include <QPageLayout>

class QPrinter;
class QWidget;

// The stored layout; invalid when none is stored (or it cannot be read).
QPageLayout LoadPageLayout();
void SavePageLayout(const QPageLayout& layout);

// Gives |printer| the stored layout, when there is one.
void ApplyPageSetup(QPrinter& printer);

// Qt's page setup dialog over the stored layout; OK stores what was chosen
// and gives true.
bool OnFilePrintSetup(QWidget* parent);

#endif  // VELL_CLIENT_APP_PRINT_PAGE_SETUP_H_
