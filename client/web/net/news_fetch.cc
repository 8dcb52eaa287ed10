#include "client/web/net/news_fetch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

#include "client/web/url_parts.h"

namespace {

constexpr int kSliceMs = 20;

// Runs the event loop until |done| or |ms| since |clock| started; false on
// the time-out or when the socket failed first.
bool WaitFor(QTcpSocket& socket, const QElapsedTimer& clock, int ms,
             const std::function<bool()>& done) {
  while (!done()) {
    if (clock.elapsed() >= ms) return false;
    if (socket.state() == QAbstractSocket::UnconnectedState &&
        socket.bytesAvailable() == 0) {
      return false;
    }
    QEventLoop loop;
    QTimer::singleShot(kSliceMs, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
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
  QByteArray received;
  socket.connectToHost(server, static_cast<quint16>(port));
  auto read_more = [&] {
    received += socket.readAll();
    return received.size() > limits.max_bytes;
  };
  auto fail = [&](const QString& why) {
    *error = socket.error() != QAbstractSocket::UnknownSocketError && why.isEmpty()
                 ? socket.errorString()
                 : why;
    socket.abort();
    return false;
  };
  if (!WaitFor(socket, clock, limits.timeout_ms,
               [&] { return socket.state() == QAbstractSocket::ConnectedState; })) {
    return fail(QString());
  }
  // The greeting.
  if (!WaitFor(socket, clock, limits.timeout_ms, [&] {
        read_more();
        return received.contains("\r\n");
      })) {
    return fail(QStringLiteral("no greeting"));
  }
  if (!received.startsWith('2')) return fail(QString::fromLatin1(received.trimmed()));
  received.clear();
  socket.write("ARTICLE " + id + "\r\n");
  bool too_large = false;
  // The status line, then the article to the line that holds a single '.'.
  auto ended = [&] {
    too_large = too_large || read_more();
    if (too_large) return true;
    qsizetype line_end = received.indexOf("\r\n");
    if (line_end < 0) return false;
    if (!received.startsWith('2')) return true;
    return received.indexOf("\r\n.\r\n", line_end) >= 0 ||
           received.mid(line_end + 2).startsWith(".\r\n");
  };
  if (!WaitFor(socket, clock, limits.timeout_ms, ended)) {
    return fail(QStringLiteral("the article did not come in time"));
  }
  if (too_large) return fail(QStringLiteral("the article is too large"));
  qsizetype line_end = received.indexOf("\r\n");
  if (!received.startsWith('2'))
    return fail(QString::fromLatin1(received.left(line_end)));
  QByteArray body = received.mid(line_end + 2);
  qsizetype end = body.startsWith(".\r\n") ? 0 : body.indexOf("\r\n.\r\n") + 2;
  body.truncate(end);
  // Dot-stuffing: a line that begins with ".." stands for one that begins with '.'.
  QByteArray unstuffed;
  unstuffed.reserve(body.size());
  for (qsizetype start = 0; start < body.size();) {
    qsizetype next = body.indexOf("\r\n", start);
    next = next < 0 ? body.size() : next + 2;
    QByteArray line = body.mid(start, next - start);
    if (line.startsWith("..")) line.remove(0, 1);
    unstuffed += line;
    start = next;
  }
  socket.write("QUIT\r\n");
  socket.waitForBytesWritten(1000);
  socket.disconnectFromHost();
  *article = unstuffed;
  return true;
}
