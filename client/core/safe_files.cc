/*
 * Serves the workbench's file access through named_file: names given as QString are encoded with
 * QFile::encodeName and can come back with a Korean reason from ErrorText. Names sent as bytes
 * over the bus are trimmed and checked by TakePath and answered with the bare Error.
 */
#include "client/core/safe_files.h"

#include <unistd.h>
#include <QFile>

namespace safe_files {
namespace {

// A caller's name as a C string: the NULs that end it are not part of it
// (a name sent as a C string carries one); a NUL inside would name a
// shorter path than was sent, and the name is refused.
bool TakePath(const QByteArray& sent, QByteArray* path) {
  // For example, "a.txt" followed by two NULs has size 7; end falls to 5 and the path is "a.txt",
  // while "a", NUL, "b" keeps its inner NUL and is refused.
  qsizetype end = sent.size();
  while (end > 0 && sent[end - 1] == '\0') --end;
  *path = sent.left(end);
  return !path->contains('\0');
}

}  // namespace

QString ErrorText(Error error, const QString& path) {
  const char* text = nullptr;
  switch (error) {
    case Error::kNone:
      return QString();
    case Error::kNotFound:
      text = "파일을 찾을 수 없습니다: %1";
      break;
    case Error::kNotAbsolute:
      text = "파일 이름은 전체 경로여야 합니다: %1";
      break;
    case Error::kLink:
      text = "심볼릭 링크는 열지 않습니다: %1";
      break;
    case Error::kNotRegular:
      text = "일반 파일이 아닙니다 (폴더, 파이프 또는 장치): %1";
      break;
    case Error::kTooLarge:
      text = "파일이 너무 큽니다 (최대 %2MB): %1";
      break;
    case Error::kNoAccess:
      text = "파일에 접근할 권한이 없습니다: %1";
      break;
    case Error::kReadFailed:
      text = "파일을 읽지 못했습니다: %1";
      break;
    case Error::kWriteFailed:
      text = "파일을 쓰지 못했습니다: %1";
      break;
  }
  QString message = QString::fromUtf8(text);
  // Shifting right by 20 gives whole MiB, rounded down; a limit of 8388608 bytes would read 8.
  if (error == Error::kTooLarge)
    return message.arg(path).arg(named_file::kMaxBytes >> 20);
  return message.arg(path);
}

Error ReadFile(const QString& path, Origin origin, std::string* bytes, QString* why) {
  const Error error =
      named_file::ReadWhole(QFile::encodeName(path).constData(), origin, bytes);
  if (why != nullptr) *why = ErrorText(error, path);
  return error;
}

Error ReadFile(const QByteArray& sent, Origin origin, std::string* bytes) {
  // The buffer is cleared first, so a refused name leaves it empty just as a failed read does.
  bytes->clear();
  QByteArray path;
  // A refused name is reported as kNotFound, the same as a file that does not exist.
  if (!TakePath(sent, &path)) return Error::kNotFound;
  return named_file::ReadWhole(path.constData(), origin, bytes);
}

Error WriteFile(const QString& path, Origin origin, std::string_view bytes,
                QString* why) {
  const Error error =
      named_file::WriteWhole(QFile::encodeName(path).constData(), origin, bytes);
  if (why != nullptr) *why = ErrorText(error, path);
  return error;
}

Error WriteFile(const QByteArray& sent, Origin origin, std::string_view bytes) {
  QByteArray path;
  if (!TakePath(sent, &path)) return Error::kNotFound;
  return named_file::WriteWhole(path.constData(), origin, bytes);
}

Error CheckReadable(const QByteArray& sent, Origin origin) {
  QByteArray path;
  if (!TakePath(sent, &path)) return Error::kNotFound;
  Error error = Error::kNone;
  // The file is opened only so that named_file runs its checks; the descriptor is closed at once,
  // and the result is the error that OpenForReading set.
  const int fd = named_file::OpenForReading(path.constData(), origin, &error);
  if (fd >= 0) ::close(fd);
  return error;
}

Error CheckWritable(const QByteArray& sent, Origin origin) {
  QByteArray path;
  if (!TakePath(sent, &path)) return Error::kNotFound;
  return named_file::CheckWriteTarget(path.constData(), origin);
}

}  // namespace safe_files
