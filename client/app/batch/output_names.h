// The names of the files the workbench writes for a document: the side
// suffixes ("_k" Korean, "_e" English), the free name beside one that
// exists, and the question before a file that exists is replaced.

#ifndef VELL_CLIENT_APP_BATCH_OUTPUT_NAMES_H_
#define VELL_CLIENT_APP_BATCH_OUTPUT_NAMES_H_

#include <QString>
#include <QStringList>
#include <functional>

namespace output_names {

inline constexpr int kLanguageKorean = 1;
inline constexpr int kLanguageEnglish = 2;

// Message ids.
inline constexpr int32_t kAskReplace = 40444;       // one file, "%s"
inline constexpr int32_t kAskReplaceBatch = 40445;  // the batch's, "%s"

// The longest file name (one path component) in bytes.
inline constexpr int kNameBytes = 255;

}  // namespace output_names

// Adds the texts of this file to the string table (once).
void AddOutputNameTexts();

// |name| with "_k" (language 1) or "_e" (language 2) and ".html" (|html|)
// or ".txt" after it; |name| as it is for any other language.  A file name
// that would grow past kNameBytes is first cut at a character boundary so
// that the whole name fits.
QString AppendOutputSuffix(const QString& name, int language, bool html);

// |path| when no file is there and |taken| (when given) does not hold it,
// else the first of "base(2).ext", "base(3).ext", ... that is free.
QString FreeOutputName(const QString& path,
                       const std::function<bool(const QString&)>& taken = {});

// Whether |path| may be written: true when nothing is there or the user
// agrees to replace it.
bool ConfirmReplace(const QString& path);

#endif  // VELL_CLIENT_APP_BATCH_OUTPUT_NAMES_H_
