/*
 * Fetches one article over NNTP on a QTcpSocket: connect, read the greeting, send ARTICLE with the
 * bracketed message id, read the reply, then send QUIT. Each stage waits in WaitFor, which runs
 * short nested event loops. All stages share one clock, so limits.timeout_ms bounds the whole
 * fetch. A NewsReplyReader takes the bytes and tells when a reply has ended, and each failure
 * becomes one Korean text through NewsFailureText.
 */
#include "client/web/net/news_fetch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string_view>

#include "client/web/net/net_error_texts.h"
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
    // Data that came before the close is still read: only an unconnected socket with nothing left
    // counts as closed.
    if (socket.state() == QAbstractSocket::UnconnectedState &&
        socket.bytesAvailable() == 0) {
      return Wait::kClosed;
    }
    // The timer and the connections have |loop| as context, so they go with it at the end of each
    // slice and a wake never reaches a later loop. The 20 ms timer keeps the deadline checked.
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

// The reply code at the start of a status line, 0 when there is none.
int ReplyCode(const std::string& status_line) {
  // Only the first three characters count: "200 ready" gives 200, "50" gives 50, and "4x1" gives
  // 0.
  int code = 0;
  for (size_t i = 0; i < status_line.size() && i < 3; ++i) {
    const char c = status_line[i];
    if (c < '0' || c > '9') return 0;
    code = code * 10 + (c - '0');
  }
  return code;
}

}  // namespace

QString NewsFailureText(NewsFailure failure, int reply,
                        QAbstractSocket::SocketError socket) {
  const char* text = nullptr;
  switch (failure) {
    case NewsFailure::kBadId:
      text = "기사의 주소가 올바르지 않습니다.";
      break;
    case NewsFailure::kInterrupted:
      text = "프로그램이 끝나면서 가져오기가 중단되었습니다.";
      break;
    case NewsFailure::kSocket:
      return SocketErrorText(socket);
    case NewsFailure::kNoGreeting:
      text = "뉴스 서버가 제한 시간 안에 응답하지 않았습니다.";
      break;
    case NewsFailure::kGreetingTooLong:
      text = "뉴스 서버의 첫 응답이 너무 깁니다.";
      break;
    case NewsFailure::kGreetingRefused:
      text = "뉴스 서버가 연결을 받지 않았습니다. (응답 %1)";
      break;
    case NewsFailure::kArticleLate:
      text = "기사가 제한 시간 안에 다 오지 않았습니다.";
      break;
    case NewsFailure::kArticleTooLarge:
      text = "기사가 너무 큽니다.";
      break;
    case NewsFailure::kArticleRefused:
      text = "뉴스 서버가 기사를 주지 않았습니다. (응답 %1)";
      break;
  }
  QString out = QString::fromUtf8(text);
  // Only texts with %1 take the reply code; kSocket has already returned the socket's own text.
  return out.contains(QLatin1String("%1")) ? out.arg(reply) : out;
}

QByteArray NewsMessageId(const QByteArray& id) {
  QByteArray decoded = QByteArray::fromStdString(DecodePercentEscapes(id.toStdString()));
  // Percent escapes are decoded first. An id with CR, LF or NUL is refused since it would break
  // the one-line ARTICLE command, and "abc@host" becomes "<abc@host>".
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
    *error = NewsFailureText(NewsFailure::kBadId);
    return false;
  }
  QElapsedTimer clock;
  clock.start();
  QTcpSocket socket;
  socket.setReadBufferSize(kSocketBufferBytes);
  // A negative max_bytes is passed as 0.
  NewsReplyReader reader(static_cast<size_t>(std::max<qint64>(limits.max_bytes, 0)));
  socket.connectToHost(server, static_cast<quint16>(port));
  // The socket's own error tells most; |why| where it has none to tell.
  auto fail = [&](Wait wait, NewsFailure why, int reply = 0) {
    // An interruption wins. The socket's error is told when it is known and either the stage was
    // the connection itself or the socket closed; otherwise the stage's own text is used, with
    // |reply|. abort drops the connection at once.
    if (wait == Wait::kInterrupted) {
      *error = NewsFailureText(NewsFailure::kInterrupted);
    } else if (socket.error() != QAbstractSocket::UnknownSocketError &&
               (why == NewsFailure::kSocket || wait == Wait::kClosed)) {
      *error = NewsFailureText(NewsFailure::kSocket, 0, socket.error());
    } else {
      *error = NewsFailureText(why, reply);
    }
    socket.abort();
    return false;
  };
  // A connection not made in time reads as no greeting; a close or an interruption goes to the
  // socket's text.
  Wait wait = WaitFor(socket, clock, limits.timeout_ms,
                      [&] { return socket.state() == QAbstractSocket::ConnectedState; });
  if (wait == Wait::kTimeOut) return fail(wait, NewsFailure::kNoGreeting);
  if (wait != Wait::kDone) return fail(wait, NewsFailure::kSocket);
  // Takes what the socket holds; true when |step| has ended.
  NewsReplyReader::Step step = NewsReplyReader::Step::kMore;
  // Used as the done test, take reads on each wake and once before the first wait, so bytes
  // already buffered are used.
  auto take = [&](bool greeting) {
    QByteArray bytes = socket.readAll();
    std::string_view piece(bytes.constData(), static_cast<size_t>(bytes.size()));
    step = greeting ? reader.TakeGreeting(piece) : reader.TakeArticle(piece);
    return step != NewsReplyReader::Step::kMore;
  };
  wait = WaitFor(socket, clock, limits.timeout_ms, [&] { return take(true); });
  if (wait != Wait::kDone) return fail(wait, NewsFailure::kNoGreeting);
  if (step == NewsReplyReader::Step::kTooLarge)
    return fail(wait, NewsFailure::kGreetingTooLong);
  // For example, a greeting of "502 ..." gives the refused text with 502.
  if (step != NewsReplyReader::Step::kDone)
    return fail(wait, NewsFailure::kGreetingRefused, ReplyCode(reader.status_line()));
  socket.write("ARTICLE " + id + "\r\n");
  wait = WaitFor(socket, clock, limits.timeout_ms, [&] { return take(false); });
  if (wait != Wait::kDone) return fail(wait, NewsFailure::kArticleLate);
  if (step == NewsReplyReader::Step::kTooLarge)
    return fail(wait, NewsFailure::kArticleTooLarge);
  if (step != NewsReplyReader::Step::kDone)
    return fail(wait, NewsFailure::kArticleRefused, ReplyCode(reader.status_line()));
  // QUIT gets at most 1 s to be written; the article is handed over whether or not it was.
  socket.write("QUIT\r\n");
  socket.waitForBytesWritten(1000);
  socket.disconnectFromHost();
  *article = QByteArray::fromStdString(reader.Article());
  return true;
}
