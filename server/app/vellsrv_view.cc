/*
 * Implements the window's text view and its test command. The first OnTest opens a session of the
 * view's own through ServerCore::Init, records it as a local owner, and sets the test dictionaries
 * and mode; later calls reuse it while ready_ holds. Each test converts the text to CP949,
 * translates it with TranslateSimple into a fixed buffer and inserts the source, a separator and
 * the result at the cursor. EndSession, which the destructor also runs, ends the session in the
 * core and drops its owner entry, so the next test opens a new one.
 */
#include "server/app/vellsrv_view.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <memory>
#include <string>

#include "platform/text_encoding.h"
#include "server/app/server_texts.h"
#include "server/tran_request.h"

namespace {

// The test command's unit type.
constexpr int32_t kTestUnitType = 1;

// Expects NUL-terminated engine output and falls back to the local 8-bit encoding when the bytes
// are not valid CP949.
QString FromCp949(const char* bytes) {
  std::string utf8;
  if (text_encoding::Cp949ToUtf8(bytes, &utf8).ok) return QString::fromStdString(utf8);
  return QString::fromLocal8Bit(bytes);
}

}  // namespace

CVellsrvView::CVellsrvView(ServerCore& core, SessionOwners& owners,
                           const QString& dict_folder, QWidget* parent)
    : QPlainTextEdit(parent), core_(core), owners_(owners), dict_folder_(dict_folder) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The default message sink; set_message_fn can replace it with any other handler.
  message_ = [this](const QString& text) {
    QMessageBox::warning(this, QLatin1String(server_texts::kAppName), text);
  };
}

CVellsrvView::~CVellsrvView() { EndSession(); }

void CVellsrvView::EndSession() {
  // Zero means no session, so a second call, or the destructor after one, does nothing.
  if (session_ == 0) return;
  core_.End(session_);
  owners_.Remove(session_);
  session_ = 0;
  ready_ = false;
  emit sessionsChanged();
}

// For old_name U, an entry in DICT named U or U.dat makes DICT/U the result, with no extension;
// otherwise the result is DICT/name.
QString TestDictPath(const QString& dict_folder, const char* name, const char* old_name) {
  const QDir folder(dict_folder + QStringLiteral("/DICT"));
  const QString old = QString::fromUtf8(old_name);
  if (!folder
           .entryList({old, old + QStringLiteral(".*")},
                      QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
           .isEmpty())
    return folder.filePath(old);
  return folder.filePath(QString::fromUtf8(name));
}

bool CVellsrvView::PrepareFirstUse() {
  if (session_ == 0) {
    int32_t window_in_id_out = 0;  // no window: the view translates in the call
    // Whether Init opened a session is judged by the open count, not by its result, so a session
    // opened despite a nonzero result is still recorded and can be ended.
    int32_t before = core_.open_sessions();
    int32_t result = core_.Init(QFile::encodeName(dict_folder_).constData(),
                                TranStopControl::kDefaultTimeoutMs, &window_in_id_out);
    if (core_.open_sessions() > before) {
      session_ = window_in_id_out;
      owners_.Add(session_, SessionOwners::Local());
      emit sessionsChanged();
    }
    // A session that did open stays recorded, so the next OnTest skips Init and goes straight to
    // the dictionary and mode steps.
    if (result != 0 || session_ == 0) {
      message_(QLatin1String(server_texts::kInitError));
      return false;
    }
  }
  core_.Lock(session_);
  core_.UnLock(session_);
  // kTestDictList is filled by arg with the user and learning dictionary paths, then encoded for
  // the file system.
  QByteArray list =
      QFile::encodeName(QString::fromUtf8(server_texts::kTestDictList)
                            .arg(TestDictPath(dict_folder_, server_texts::kTestUserDict,
                                              server_texts::kOldTestUserDict),
                                 TestDictPath(dict_folder_, server_texts::kTestLearnDict,
                                              server_texts::kOldTestLearnDict)));
  // A dictionary that cannot be opened is told, and the test goes on: the
  // engine translates without the user's dictionaries.
  if (core_.SetDictName(session_, list.constData(), 1) < 0) {
    message_(QLatin1String(server_texts::kSetDicNameError));
  }
  // A mode failure leaves ready_ false, so the next OnTest repeats the dictionary and mode steps
  // on the same session.
  if (core_.SetMode(session_, server_texts::kTestMode) < 0) {
    message_(QLatin1String(server_texts::kSetModeError));
    return false;
  }
  ready_ = true;
  return true;
}

void CVellsrvView::OnTest() {
  // Stops when preparing fails; that step has already shown its message.
  if (!ready_ && !PrepareFirstUse()) return;
  QString text = toPlainText();
  if (text.isEmpty()) return;
  std::string source;
  if (!text_encoding::Utf8ToCp949(text.toStdString(), &source).ok) {
    message_(QString::fromUtf8(server_texts::kNotCp949));
    return;
  }
  // Value-initialised to zeros, so FromCp949 finds a NUL after whatever the engine writes short of
  // the buffer's end.
  std::unique_ptr<char[]> out(new char[kTranBufferBytes]());
  int32_t size = kTranBufferBytes;
  SegmentBytes no_table{};
  int32_t result =
      core_.TranslateSimple(session_, kTestUnitType, source.c_str(), &size,
                            std::span<char>(out.get(), kTranBufferBytes), no_table, 0);
  if (result < 0) {
    message_(QLatin1String(server_texts::kTranslateSimpleError));
    return;
  }
  // insertText replaces any selection and puts the source, the separator and the translation there
  // on separate lines.
  textCursor().insertText(text + QLatin1Char('\n') +
                          QLatin1String(server_texts::kTestSeparator) +
                          QLatin1Char('\n') + FromCp949(out.get()));
}
