#include "client/web/net/news_fetch.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "client/web/net/net_error_texts.h"
#include "client/web/net/testing/latin_letters.h"
#include "client/web/net/testing/loopback_servers.h"
#include "client/web/net/tests/qt_app.h"

namespace {

// The dot-led line goes out stuffed as "..A line"; getting kArticle back unchanged shows the
// stuffing was undone and the CR LF lines were kept.
const QByteArray kArticle =
    "From: a@b.test\r\nSubject: Hi\r\nMessage-ID: <m1@b.test>\r\n\r\nFirst line.\r\n"
    ".A line that begins with a dot.\r\nLast line.\r\n";

TEST(NewsMessageId, BracketsAndEscapes) {
  EXPECT_EQ("<m1@b.test>", NewsMessageId("m1@b.test"));
  EXPECT_EQ("<m1@b.test>", NewsMessageId("<m1@b.test>"));
  EXPECT_EQ("<m1@b.test>", NewsMessageId("%3Cm1@b.test%3E"));
  // Only the opening bracket is present, so both brackets are added, which doubles the leading
  // one.
  EXPECT_EQ("<<m1@b.test>", NewsMessageId("<m1@b.test"));
  // A line break would end the command and start another.
  EXPECT_EQ("", NewsMessageId("m1%0D%0AQUIT"));
  // A raw line break is refused just like an escaped one.
  EXPECT_EQ("", NewsMessageId("m1\nx"));
  EXPECT_EQ("", NewsMessageId(""));
}

TEST(NewsFetch, FetchesAnArticleToItsEndMarker) {
  TestApp();
  // With split set, the server sends the final ".\r\n" in a second write, so the fetch must keep
  // reading past a chunk that ends just before the end line.
  for (bool split : {false, true}) {
    LoopbackNewsServer server;
    server.split_end = split;
    server.Set("<m1@b.test>", kArticle);
    QByteArray article;
    QString error;
    ASSERT_TRUE(
        FetchNewsArticle("127.0.0.1", server.port(), "m1@b.test", {}, &article, &error))
        << error.toStdString();
    EXPECT_EQ(kArticle, article) << split;
    ASSERT_GE(server.commands.size(), 1);
    // The caller gave the id without brackets; the command carries it with them.
    EXPECT_EQ("ARTICLE <m1@b.test>", server.commands[0]);
  }
}

// Each failure gives no article and its own Korean detail line, with the
// server's reply code where it refused; no English of the server's or of
// Qt's comes through.
TEST(NewsFetch, FailuresGiveNoArticleAndAKoreanReason) {
  TestApp();
  LoopbackNewsServer server;
  // Its 10000 bytes are more than the 4096-byte cap set below, which yields kArticleTooLarge.
  server.Set("<big@b.test>", QByteArray(10000, 'x'));
  // A server that accepts and never greets, and one that greets with a
  // refusal.
  QTcpServer silent;
  // It accepts connections but never writes, so the greeting wait runs out the 1500 ms time-out.
  silent.listen(QHostAddress::LocalHost, 0);
  QTcpServer busy;
  busy.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&busy, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* socket = busy.nextPendingConnection()) {
      socket->setParent(&busy);
      socket->write("502 Service permanently unavailable\r\n");
    }
  });
  // A port that nobody listens on.
  quint16 closed_port = 0;
  {
    // The server is destroyed at the end of this block, so nothing listens on its port and
    // connecting there is refused.
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost, 0);
    closed_port = gone.serverPort();
  }
  struct Case {
    QString host;
    quint16 port;
    QByteArray id;
    QString reason;
  } cases[] = {
      {"127.0.0.1", static_cast<quint16>(server.port()), "none@b.test",
       NewsFailureText(NewsFailure::kArticleRefused, 430)},
      {"127.0.0.1", static_cast<quint16>(server.port()), "big@b.test",
       NewsFailureText(NewsFailure::kArticleTooLarge)},
      {"127.0.0.1", silent.serverPort(), "m1@b.test",
       NewsFailureText(NewsFailure::kNoGreeting)},
      {"127.0.0.1", busy.serverPort(), "m1@b.test",
       NewsFailureText(NewsFailure::kGreetingRefused, 502)},
      {"127.0.0.1", closed_port, "m1@b.test",
       SocketErrorText(QAbstractSocket::ConnectionRefusedError)},
      {"no-such-host.invalid", 119, "m1@b.test",
       SocketErrorText(QAbstractSocket::HostNotFoundError)},
      {"127.0.0.1", static_cast<quint16>(server.port()), "bad%0Aid",
       NewsFailureText(NewsFailure::kBadId)},
  };
  NewsLimits limits;
  limits.timeout_ms = 1500;
  limits.max_bytes = 4096;
  for (const Case& c : cases) {
    // The article starts non-empty so that the check below shows a failure clears it.
    QByteArray article = "old";
    QString error;
    EXPECT_FALSE(FetchNewsArticle(c.host, c.port, c.id, limits, &article, &error))
        << c.id.constData();
    EXPECT_TRUE(article.isEmpty());
    EXPECT_EQ(c.reason, error) << error.toStdString();
    EXPECT_EQ(QString(), LatinLeft(error)) << error.toStdString();
  }
  // The refusal's reply code appears in the text as digits, which LatinLeft does not count.
  EXPECT_TRUE(NewsFailureText(NewsFailure::kArticleRefused, 430).contains("430"));
}

// Every reason the news and page fetches can give is Korean, the socket's
// and the network reply's errors of every kind included.
TEST(NewsFetch, EveryReasonIsKorean) {
  // This loop walks every value from kBadId through kArticleRefused by number, so it relies on the
  // enum being declared in that contiguous order.
  for (int f = static_cast<int>(NewsFailure::kBadId);
       f <= static_cast<int>(NewsFailure::kArticleRefused); ++f) {
    const QString text = NewsFailureText(static_cast<NewsFailure>(f), 411,
                                         QAbstractSocket::HostNotFoundError);
    EXPECT_FALSE(text.isEmpty()) << f;
    EXPECT_EQ(QString(), LatinLeft(text)) << text.toStdString();
  }
  // Every number from -1 (UnknownSocketError) to 30 must map to a non-empty text with no Latin
  // letters.
  for (int e = -1; e <= 30; ++e) {
    const QString text = SocketErrorText(static_cast<QAbstractSocket::SocketError>(e));
    EXPECT_FALSE(text.isEmpty()) << e;
    EXPECT_EQ(QString(), LatinLeft(text)) << text.toStdString();
  }
  for (int e = 1; e <= 500; ++e) {
    const QString text = NetworkErrorText(static_cast<QNetworkReply::NetworkError>(e));
    EXPECT_FALSE(text.isEmpty()) << e;
    EXPECT_EQ(QString(), LatinLeft(text)) << text.toStdString();
  }
}

// A greeting that never ends its line is read to its cap, not without end.
TEST(NewsFetch, AnEndlessGreetingStopsAtItsCap) {
  TestApp();
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  // Eight writes of 256 KiB with no line end: the fetch must fail with kGreetingTooLong rather
  // than wait out the 5 s time-out.
  QByteArray flood(256 * 1024, 'x');
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
      socket->setParent(&server);
      for (int i = 0; i < 8; ++i) socket->write(flood);
    }
  });
  NewsLimits limits;
  limits.timeout_ms = 5000;
  QByteArray article;
  QString error;
  EXPECT_FALSE(FetchNewsArticle("127.0.0.1", server.serverPort(), "m1@b.test", limits,
                                &article, &error));
  EXPECT_EQ(NewsFailureText(NewsFailure::kGreetingTooLong), error);
}

// The program's quitting ends the fetch at once: no half article is taken.
TEST(NewsFetch, AFetchEndedByTheProgramsQuittingGivesNoArticle) {
  TestApp();
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
      socket->setParent(&server);
      socket->write("200 ready\r\n");
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        socket->readAll();
        // The reply starts but never reaches its end line, so the fetch keeps waiting until the
        // quit ends its loop.
        socket->write("220 0 <m1@b.test>\r\nThe first half.\r\n");
      });
    }
  });
  NewsLimits limits;
  limits.timeout_ms = 20000;
  bool ok = true;
  bool fetched = false;
  QByteArray article;
  QString error;
  // Starting the fetch from inside the running application loop lets the quit 300 ms later end the
  // fetch's own wait, which must give kInterrupted well before the 20 s time-out.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(300, [] { QCoreApplication::quit(); });
    ok = FetchNewsArticle("127.0.0.1", server.serverPort(), "m1@b.test", limits, &article,
                          &error);
    fetched = true;
  });
  QCoreApplication::exec();
  ASSERT_TRUE(fetched);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(article.isEmpty());
  EXPECT_EQ(NewsFailureText(NewsFailure::kInterrupted), error);
}

}  // namespace
