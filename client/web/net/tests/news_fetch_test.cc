#include "client/web/net/news_fetch.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "client/web/net/testing/loopback_servers.h"
#include "client/web/net/tests/qt_app.h"

namespace {

const QByteArray kArticle =
    "From: a@b.test\r\nSubject: Hi\r\nMessage-ID: <m1@b.test>\r\n\r\nFirst line.\r\n"
    ".A line that begins with a dot.\r\nLast line.\r\n";

TEST(NewsMessageId, BracketsAndEscapes) {
  EXPECT_EQ("<m1@b.test>", NewsMessageId("m1@b.test"));
  EXPECT_EQ("<m1@b.test>", NewsMessageId("<m1@b.test>"));
  EXPECT_EQ("<m1@b.test>", NewsMessageId("%3Cm1@b.test%3E"));
  EXPECT_EQ("<<m1@b.test>", NewsMessageId("<m1@b.test"));
  // A line break would end the command and start another.
  EXPECT_EQ("", NewsMessageId("m1%0D%0AQUIT"));
  EXPECT_EQ("", NewsMessageId("m1\nx"));
  EXPECT_EQ("", NewsMessageId(""));
}

TEST(NewsFetch, FetchesAnArticleToItsEndMarker) {
  TestApp();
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
    EXPECT_EQ("ARTICLE <m1@b.test>", server.commands[0]);
  }
}

TEST(NewsFetch, FailuresGiveNoArticle) {
  TestApp();
  LoopbackNewsServer server;
  server.Set("<big@b.test>", QByteArray(10000, 'x'));
  NewsLimits limits;
  limits.timeout_ms = 2000;
  limits.max_bytes = 4096;
  QByteArray article;
  QString error;
  EXPECT_FALSE(FetchNewsArticle("127.0.0.1", server.port(), "none@b.test", limits,
                                &article, &error));
  EXPECT_TRUE(error.startsWith("430")) << error.toStdString();
  EXPECT_FALSE(FetchNewsArticle("127.0.0.1", server.port(), "big@b.test", limits,
                                &article, &error));
  EXPECT_TRUE(article.isEmpty());
  // A server that accepts and never greets.
  QTcpServer silent;
  silent.listen(QHostAddress::LocalHost, 0);
  limits.timeout_ms = 500;
  EXPECT_FALSE(FetchNewsArticle("127.0.0.1", silent.serverPort(), "m1@b.test", limits,
                                &article, &error));
  EXPECT_FALSE(
      FetchNewsArticle("127.0.0.1", server.port(), "bad%0Aid", limits, &article, &error));
}

// A greeting that never ends its line is read to its cap, not without end.
TEST(NewsFetch, AnEndlessGreetingStopsAtItsCap) {
  TestApp();
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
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
  EXPECT_EQ("the greeting is too long", error.toStdString());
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
  EXPECT_EQ("the fetch was interrupted", error.toStdString());
}

}  // namespace
