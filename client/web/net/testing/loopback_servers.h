// Servers on 127.0.0.1 for the tests of the web translation: a small HTTP
// server with fixed answers per path (pages, redirects, errors, a path that
// never answers), and an NNTP responder with fixed articles.  Both run on
// the test's own thread, answered while the code under test runs the event
// loop, and count what they were asked.

#ifndef VELL_CLIENT_WEB_NET_TESTING_LOOPBACK_SERVERS_H_
#define VELL_CLIENT_WEB_NET_TESTING_LOOPBACK_SERVERS_H_

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

struct HttpAnswer {
  HttpAnswer() = default;
  HttpAnswer(int status, QByteArray content_type, QByteArray body,
             QByteArray location = {})
      : status(status),
        content_type(std::move(content_type)),
        body(std::move(body)),
        location(std::move(location)) {}

  int status = 200;
  QByteArray content_type = "text/html";
  QByteArray body;
  QByteArray location;  // for a redirect
  bool never = false;   // read the request, answer nothing
  // Announce twice the body's length, send the body, keep the connection
  // open: the page stays half fetched.
  bool half = false;
  // "user:password": a request without this Basic login gets a 401.
  QByteArray basic_login;
};

class LoopbackHttpServer : public QObject {
 public:
  LoopbackHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        QObject::connect(socket, &QTcpSocket::readyRead, this,
                         [this, socket] { Serve(socket); });
      }
    });
  }

  bool listening() const { return server_.isListening(); }
  QByteArray Url(const QByteArray& path) const {
    return "http://127.0.0.1:" + QByteArray::number(server_.serverPort()) + path;
  }
  void Set(const QByteArray& path, HttpAnswer answer) {
    answers_[path] = std::move(answer);
  }
  int Requests(const QByteArray& path) const { return requests_.value(path); }

 private:
  void Serve(QTcpSocket* socket) {
    QByteArray& request = partial_[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n")) return;
    QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    QByteArray path = first.size() > 1 ? first[1] : QByteArray("/");
    QByteArray headers = request;
    partial_.remove(socket);
    ++requests_[path];
    HttpAnswer answer =
        answers_.value(path, HttpAnswer{404, "text/html", "<h1>Not here</h1>"});
    if (answer.never) return;
    if (!answer.basic_login.isEmpty() &&
        !headers.contains("\r\nAuthorization: Basic " + answer.basic_login.toBase64() +
                          "\r\n")) {
      socket->write(
          "HTTP/1.1 401 X\r\nWWW-Authenticate: Basic realm=\"Staff\"\r\n"
          "Content-Type: text/html\r\nContent-Length: 14\r\n"
          "Connection: close\r\n\r\n<h1>Login</h1>");
      socket->disconnectFromHost();
      return;
    }
    if (answer.half) {
      socket->write("HTTP/1.1 200 X\r\nContent-Type: " + answer.content_type +
                    "\r\nContent-Length: " + QByteArray::number(answer.body.size() * 2) +
                    "\r\n\r\n" + answer.body);
      return;
    }
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
    if (!answer.location.isEmpty()) reply += "Location: " + answer.location + "\r\n";
    reply += "Content-Type: " + answer.content_type +
             "\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
             "\r\nConnection: close\r\n\r\n" + answer.body;
    socket->write(reply);
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  QHash<QByteArray, HttpAnswer> answers_;
  QHash<QByteArray, int> requests_;
  QHash<QTcpSocket*, QByteArray> partial_;
};

// NNTP: a greeting, then "ARTICLE <id>" answered from the articles (dot-
// stuffed, ended by a line with a single '.'), 430 for an unknown id; the
// article is sent in two writes split inside its end marker when asked.
class LoopbackNewsServer : public QObject {
 public:
  LoopbackNewsServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        socket->write("200 loopback news ready\r\n");
        QObject::connect(socket, &QTcpSocket::readyRead, this,
                         [this, socket] { Serve(socket); });
      }
    });
  }

  int port() const { return server_.serverPort(); }
  void Set(const QByteArray& id, const QByteArray& article) { articles_[id] = article; }
  QList<QByteArray> commands;
  bool split_end = false;

 private:
  void Serve(QTcpSocket* socket) {
    QByteArray& line = partial_[socket];
    line += socket->readAll();
    for (qsizetype end = line.indexOf("\r\n"); end >= 0; end = line.indexOf("\r\n")) {
      QByteArray command = line.left(end);
      line.remove(0, end + 2);
      commands.append(command);
      if (command.toUpper().startsWith("QUIT")) {
        socket->write("205 bye\r\n");
        socket->disconnectFromHost();
        return;
      }
      QByteArray id = command.mid(command.indexOf(' ') + 1);
      if (!command.toUpper().startsWith("ARTICLE ") || !articles_.contains(id)) {
        socket->write("430 no such article\r\n");
        continue;
      }
      QByteArray stuffed;
      QByteArray article = articles_[id];
      if (article.endsWith('\n')) article.chop(1);
      for (const QByteArray& text : article.split('\n')) {
        QByteArray l = text;
        if (l.endsWith('\r')) l.chop(1);
        if (l.startsWith('.')) l.prepend('.');
        stuffed += l + "\r\n";
      }
      QByteArray reply = "220 0 " + id + "\r\n" + stuffed + ".\r\n";
      if (split_end) {
        socket->write(reply.left(reply.size() - 3));
        socket->flush();
        socket->write(reply.right(3));
      } else {
        socket->write(reply);
      }
    }
  }

  QTcpServer server_;
  QHash<QByteArray, QByteArray> articles_;
  QHash<QTcpSocket*, QByteArray> partial_;
};

#endif  // VELL_CLIENT_WEB_NET_TESTING_LOOPBACK_SERVERS_H_
