#include "client/web/net/news_fetch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string_view>

#include "client/web/news_reply.h"
#include "client/web/url_parts.h"

namespace {

constexpr int kSliceMs = 20;
// The socket keeps at most this much unread: the reader takes it from there.
constexpr qint64 kSocketBufferBytes = 64 * 1024;

enum class Wait { kDone, kTimeOut, kClosed, kInterrupted };

// Runs the event loop until |done| or |ms| since |clock| started.  A loop
// that ends without one of its own wake-ups was ended by the program's
// quitting (a termination signal): the wait ends there too.
Wait WaitFor(QTcpSocket& socket, const QElapsedTimer& clock, int ms,
             const std::function<bool()>& done) {
  while (!done()) {
    if (clock.elapsed() >= ms) return Wait::kTimeOut;
    if (socket.state() == QAbstractSocket::UnconnectedState &&
        socket.bytesAvailable() == 0) {
      return Wait::kClosed;
    }
    QEventLoop loop;
    bool woken = false;
    auto wake = [&] {
      woken = true;
      loop.quit();
    };
    QTimer::singleShot(kSliceMs, &loop, wake);
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, wake);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, wake);
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, wake);
    loop.exec();
    if (!woken) return Wait::kInterrupted;
  }
  return Wait::kDone;
}

}  // namespace

QByteArray NewsMessageId(const QByteArray& id) {
  QByteArray decoded = QByteArray::fromStdString(DecodePercentEscapes(id.toStdString()));
  if (decoded.isEmpty() || decoded.contains('\r') || decoded.contains('\n') ||
      decoded.contains('\0')) {
    return QByteArray();
  }
  if (decoded.startsWith('<') && decoded.endsWith('>')) return decoded;
  return '<' + decoded + '>';
}

bool FetchNewsArticle(const QString& server, int port, const QByteArray& message_id,
                      const NewsLimits& limits, QByteArray* article, QString* error) {
  article->clear();
  QByteArray id = NewsMessageId(message_id);
  if (id.isEmpty()) {
    *error = QStringLiteral("not a message id");
    return false;
  }
  QElapsedTimer clock;
  clock.start();
  QTcpSocket socket;
  socket.setReadBufferSize(kSocketBufferBytes);
  NewsReplyReader reader(static_cast<size_t>(std::max<qint64>(limits.max_bytes, 0)));
  socket.connectToHost(server, static_cast<quint16>(port));
  auto fail = [&](Wait wait, const QString& why) {
    if (wait == Wait::kInterrupted) {
      *error = QStringLiteral("the fetch was interrupted");
    } else {
      *error = socket.error() != QAbstractSocket::UnknownSocketError && why.isEmpty()
                   ? socket.errorString()
                   : why;
    }
    socket.abort();
    return false;
  };
  Wait wait = WaitFor(socket, clock, limits.timeout_ms,
                      [&] { return socket.state() == QAbstractSocket::ConnectedState; });
  if (wait != Wait::kDone) return fail(wait, QString());
  // Takes what the socket holds; true when |step| has ended.
  NewsReplyReader::Step step = NewsReplyReader::Step::kMore;
  auto take = [&](bool greeting) {
    QByteArray bytes = socket.readAll();
    std::string_view piece(bytes.constData(), static_cast<size_t>(bytes.size()));
    step = greeting ? reader.TakeGreeting(piece) : reader.TakeArticle(piece);
    return step != NewsReplyReader::Step::kMore;
  };
  wait = WaitFor(socket, clock, limits.timeout_ms, [&] { return take(true); });
  if (wait != Wait::kDone) return fail(wait, QStringLiteral("no greeting"));
  if (step == NewsReplyReader::Step::kTooLarge)
    return fail(wait, QStringLiteral("the greeting is too long"));
  if (step != NewsReplyReader::Step::kDone)
    return fail(wait, QString::fromLatin1(reader.status_line()));
  socket.write("ARTICLE " + id + "\r\n");
  wait = WaitFor(socket, clock, limits.timeout_ms, [&] { return take(false); });
  if (wait != Wait::kDone)
    return fail(wait, QStringLiteral("the article did not come in time"));
  if (step == NewsReplyReader::Step::kTooLarge)
    return fail(wait, QStringLiteral("the article is too large"));
  if (step != NewsReplyReader::Step::kDone)
    return fail(wait, QString::fromLatin1(reader.status_line()));
  socket.write("QUIT\r\n");
  socket.waitForBytesWritten(1000);
  socket.disconnectFromHost();
  *article = QByteArray::fromStdString(reader.Article());
  return true;
}
