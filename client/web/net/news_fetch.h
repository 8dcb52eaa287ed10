// A news article over NNTP: connect, read the greeting, ask "ARTICLE <id>",
// read the article to its end line, say QUIT.  Bounded by a time-out for the
// whole exchange and a cap on the article's size; waits run the event loop.

#ifndef VELL_CLIENT_WEB_NET_NEWS_FETCH_H_
#define VELL_CLIENT_WEB_NET_NEWS_FETCH_H_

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

// The article (headers and body, CR LF lines, dot-stuffing undone) of
// |message_id| on |server|; false with |error| set when the server could not
// be reached, refused the article (a reply not beginning with '2'), ran out
// of time or sent more than the cap.
bool FetchNewsArticle(const QString& server, int port, const QByteArray& message_id,
                      const NewsLimits& limits, QByteArray* article, QString* error);

#endif  // VELL_CLIENT_WEB_NET_NEWS_FETCH_H_
