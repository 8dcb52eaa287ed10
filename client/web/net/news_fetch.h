// A news article over NNTP: connect, read the greeting, ask "ARTICLE <id>",
// read the article to its end line, say QUIT.  Bounded by a time-out for the
// whole exchange and a cap on the article's size; waits run the event loop.

#ifndef VELL_CLIENT_WEB_NET_NEWS_FETCH_H_
#define VELL_CLIENT_WEB_NET_NEWS_FETCH_H_

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>

inline constexpr int kNewsPort = 119;

struct NewsLimits {
  int timeout_ms = 30000;
  qint64 max_bytes = 4 * 1024 * 1024;
};

// The message id as the command carries it: percent escapes decoded, angle
// brackets added when the id does not have both; empty when the id holds a
// line break or NUL (it would end the command early) or is empty.
QByteArray NewsMessageId(const QByteArray& id);

// Why a fetch failed.
enum class NewsFailure {
  kBadId,            // not a message id
  kInterrupted,      // the program's quitting ended the wait
  kSocket,           // the connection failed (the socket's error tells how)
  kNoGreeting,       // no greeting within the time-out
  kGreetingTooLong,  // no line end within the greeting's cap
  kGreetingRefused,  // a greeting that does not begin with '2'
  kArticleLate,      // the article did not end within the time-out
  kArticleTooLarge,  // more than the cap
  kArticleRefused,   // a reply to ARTICLE that does not begin with '2'
};

// The Korean detail line of |failure| for message 40507: |reply| is the
// server's reply code of a refusal (its English words are left out),
// |socket| the socket's error of kSocket.
QString NewsFailureText(
    NewsFailure failure, int reply = 0,
    QAbstractSocket::SocketError socket = QAbstractSocket::UnknownSocketError);

// The article (headers and body, CR LF lines, dot-stuffing undone) of
// |message_id| on |server|; false with |error| set to the Korean detail line
// when the server could not be reached, refused the article (a reply not
// beginning with '2'), ran out of time or sent more than the cap.
bool FetchNewsArticle(const QString& server, int port, const QByteArray& message_id,
                      const NewsLimits& limits, QByteArray* article, QString* error);

#endif  // VELL_CLIENT_WEB_NET_NEWS_FETCH_H_
