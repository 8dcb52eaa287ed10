/*
 * Carries out the view's commands that insert a text file and write an output file. Each command
 * opens a DlgTextFile, starting from OutputBaseName and its own filter list, then passes the
 * chosen path and kind to InsertTextFileAt or WriteOutputFile. Those two do the work on the
 * CTextPane and can be called without a dialog, as the tests do. The filter lists are function
 * statics, built on first use and shared by every call.
 */
#include "client/app/batch/text_file_commands.h"

#include <QDir>
#include <QFileInfo>

#include "client/app/batch/dlg_text_file.h"
#include "client/app/batch/output_names.h"
#include "client/app/text_pane.h"
#include "client/app/vell_view.h"
#include "client/app/vorn_texts.h"
#include "client/core/app_settings.h"

namespace {

// The labels shown in the insert chooser. The reference returned stays valid for the life of the
// program.
const QStringList& InsertFilters() {
  static const QStringList filters = {
      QStringLiteral("출력 파일 (*.txt *.out)"), QStringLiteral("텍스트 파일 (*.txt)"),
      QStringLiteral("대역 파일 (*.out)"), QStringLiteral("모든 파일 (*)")};
  return filters;
}

const QStringList& OutputFilters() {
  static const QStringList filters = {
      QStringLiteral("사용 가능한 파일 (*.out *.txt *.htm *.html)"),
      QStringLiteral("대역 (*.out)"), QStringLiteral("텍스트 파일 (*.txt)"),
      QStringLiteral("HTML 파일 (*.htm *.html)"), QStringLiteral("모든 파일 (*)")};
  return filters;
}

// The case is ignored, so "page.HTM" counts. Only the part after the last dot is looked at.
bool IsHtmlName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == QLatin1String("htm") || suffix == QLatin1String("html");
}

}  // namespace

// Only the last extension is dropped: "/d/book.tar.edk" gives "/d/book.tar".
QString OutputBaseName(CVellView& view) {
  const QString path = view.doc().path();
  if (path.isEmpty()) return QDir::current().filePath(QString::fromUtf8(kUntitled));
  const QFileInfo info(path);
  return info.dir().filePath(info.completeBaseName());
}

int InsertTextFileAt(CTextPane& pane, const QString& path, int kind) {
  // By extension, only a file that GetFileKind calls an out file reads as bilingual (2). Any other
  // extension, HTML included, reads as text (3).
  if (kind == kFileKindByExtension) kind = GetFileKind(path) == kFileKindOut ? 2 : 3;
  // An empty pane takes the file at sentence 0, in place of the empty document.
  const uint32_t after = pane.IsEmpty() ? 0 : pane.CaretPosition().sentence;
  return kind == kFileKindOut ? pane.LoadBilingualFile(path, after)
                              : pane.LoadTextFile(path, after);
}

bool WriteOutputFile(CTextPane& pane, const QString& path, int kind) {
  // If the user declines to replace an existing file, nothing is written and the result is false.
  if (!ConfirmReplace(path)) return false;
  switch (kind) {
    case DlgTextFile::kKindBilingual:
      return pane.SaveBilingual(path, 0, 9999);
    case DlgTextFile::kKindKorean:
    case DlgTextFile::kKindEnglish: {
      // Side 1 is the Korean side and 0 is the English one. The extension then picks HTML or plain
      // text.
      const uint16_t side = kind == DlgTextFile::kKindKorean ? 1 : 0;
      return IsHtmlName(path) ? pane.SaveHtml(path, side)
                              : pane.SaveText(path, side, 0, 9999);
    }
    default:
      return false;
  }
}

bool InsertTextFile(CVellView& view) {
  DlgTextFile dialog(DlgTextFile::kInsert, QStringLiteral("TEXTIN"), InsertFilters(),
                     OutputBaseName(view), false, &view);
  // A cancelled dialog or an empty choice inserts nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty()) return false;
  const int read = InsertTextFileAt(*view.text_pane(), dialog.chosen(), dialog.kind());
  // The document is marked changed only when sentences came in. A count of -1 (the failure,
  // already reported) returns false, while 0 returns true without marking.
  if (read > 0) view.doc().SetModified(true);
  return read >= 0;
}

bool SaveOutputFile(CVellView& view) {
  CTextPane& pane = *view.text_pane();
  // The pane's page mode is passed to the dialog, where the insert command passes false.
  DlgTextFile dialog(DlgTextFile::kOutput, QStringLiteral("TEXTOUT"), OutputFilters(),
                     OutputBaseName(view), pane.pageMode(), &view);
  if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty()) return false;
  return WriteOutputFile(pane, dialog.chosen(), dialog.kind());
}
