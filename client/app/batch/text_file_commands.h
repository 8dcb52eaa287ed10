// The view's text-file commands: insert a text or bilingual file at the
// caret's sentence, and output the document as bilingual text, one side as
// text, or one side as HTML.  An output never replaces a file that is there
// without asking.

#ifndef VELL_CLIENT_APP_BATCH_TEXT_FILE_COMMANDS_H_
#define VELL_CLIENT_APP_BATCH_TEXT_FILE_COMMANDS_H_

#include <QString>

class CTextPane;
class CVellView;

// The document's path without its extension, "제목 없음" in the current
// folder for a new document: what output names are made from.
QString OutputBaseName(CVellView& view);

// Inserts the file at |path| as |kind| (0 by its extension, 2 bilingual,
// 3 text) after the caret's sentence, in place of an empty document; the
// sentences read, or -1 after the message.
int InsertTextFileAt(CTextPane& pane, const QString& path, int kind);

// Writes the document to |path| in the output kind |kind|
// (DlgTextFile::kKindBilingual, kKindKorean, kKindEnglish); a side goes out
// as HTML when |path| ends in ".htm" or ".html" (a page in page mode as the
// page).  A file that is there is replaced only when the user says so.
// False when nothing was written.
bool WriteOutputFile(CTextPane& pane, const QString& path, int kind);

// The commands, with their file choosers.
bool InsertTextFile(CVellView& view);
bool SaveOutputFile(CVellView& view);

#endif  // VELL_CLIENT_APP_BATCH_TEXT_FILE_COMMANDS_H_
