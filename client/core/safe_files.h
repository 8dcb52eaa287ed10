// The workbench's side of platform/named_file.h: every file a person names
// (command line, dialogs, recent files) or another program names over the
// bus is read and written through these, with a message a person can act on
// when the file is refused.

#ifndef VELL_CLIENT_CORE_SAFE_FILES_H_
#define VELL_CLIENT_CORE_SAFE_FILES_H_

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

#include "platform/named_file.h"

namespace safe_files {

using named_file::Error;
using named_file::Origin;

// Why |path| could not be read or written, in Korean, for a box or the
// status pane; empty for Error::kNone.
QString ErrorText(Error error, const QString& path);

// The whole file at |path| (a person's or a caller's name); on failure
// |bytes| is empty and |*why| (when given) tells why.
Error ReadFile(const QString& path, Origin origin, std::string* bytes,
               QString* why = nullptr);
// |path| as file-system bytes, as callers send it over the bus (NULs that
// end it are passed over, a NUL inside refuses it).
Error ReadFile(const QByteArray& path, Origin origin, std::string* bytes);

// Writes |bytes| as the whole file at |path| (named_file::WriteWhole).
Error WriteFile(const QString& path, Origin origin, std::string_view bytes,
                QString* why = nullptr);
Error WriteFile(const QByteArray& path, Origin origin, std::string_view bytes);

// Whether |path| could be read now (opened and checked, nothing read).
Error CheckReadable(const QByteArray& path, Origin origin);
// Whether |path| may be written (named_file::CheckWriteTarget).
Error CheckWritable(const QByteArray& path, Origin origin);

}  // namespace safe_files

#endif  // VELL_CLIENT_CORE_SAFE_FILES_H_
