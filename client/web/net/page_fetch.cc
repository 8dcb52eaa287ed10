#include "client/web/net/page_fetch.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <string>

#include "client/web/text_encodings.h"

namespace {

FetchResult CopyLocalFile(const QUrl& url, const QString& file, qint64 max_bytes) {
  FetchResult result;
  result.final_url = url.toString();
  QFile in(url.toLocalFile());
  if (!in.open(QIODevice::ReadOnly)) {
    result.status = FetchStatus::kFileError;
    result.error = in.errorString();
    return result;
  }
  if (in.size() > max_bytes) {
    result.status = FetchStatus::kTooLarge;
    return result;
  }
  QByteArray bytes = in.readAll();
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(bytes) != bytes.size()) {
    out.remove();
    result.status = FetchStatus::kFileError;
    result.error = out.errorString();
    return result;
  }
  result.status = FetchStatus::kOk;
  return result;
}

}  // namespace

FetchResult FetchPage(const QString& address, const QString& file,
                      const FetchLimits& limits, const LoginPrompt& login) {
  FetchResult result;
  QUrl url(address);
  QString scheme = url.scheme().toLower();
  if (scheme == "file" && url.host().isEmpty() && !url.path().isEmpty()) {
    return CopyLocalFile(url, file, limits.max_bytes);
  }
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
    result.status = FetchStatus::kBadUrl;
    return result;
  }
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    result.status = FetchStatus::kFileError;
    result.error = out.errorString();
    return result;
  }

  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kFetchAgent));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(limits.max_redirects);
  QNetworkReply* reply = manager.get(request);

  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool timed_out = false;
  bool too_large = false;
  bool write_failed = false;
  qint64 received = 0;
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timed_out = true;
    reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    QByteArray chunk = reply->readAll();
    received += chunk.size();
    if (received > limits.max_bytes) {
      too_large = true;
      reply->abort();
      return;
    }
    if (out.write(chunk) != chunk.size()) {
      write_failed = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&manager, &QNetworkAccessManager::authenticationRequired, &loop,
                   [&](QNetworkReply*, QAuthenticator* authenticator) {
                     if (!login) return;
                     int left = timer.remainingTime();
                     timer.stop();
                     QString user, password;
                     // An untouched authenticator makes the request end with
                     // the server's 401.
                     if (login(url.host(), authenticator->realm(), &user, &password)) {
                       authenticator->setUser(user);
                       authenticator->setPassword(password);
                     }
                     if (!timed_out) timer.start(left > 0 ? left : limits.timeout_ms);
                   });
  timer.start(limits.timeout_ms);
  if (!reply->isFinished()) loop.exec();
  timer.stop();
  if (!too_large && !write_failed && !timed_out) {
    QByteArray rest = reply->readAll();
    received += rest.size();
    if (received > limits.max_bytes)
      too_large = true;
    else if (out.write(rest) != rest.size())
      write_failed = true;
  }
  out.close();

  result.http_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  result.final_url = reply->url().toString();
  std::string charset = CharsetFromContentType(
      reply->header(QNetworkRequest::ContentTypeHeader).toString().toStdString());
  result.charset = QByteArray::fromStdString(charset);
  QNetworkReply::NetworkError error = reply->error();
  result.error = reply->errorString();
  reply->deleteLater();

  if (timed_out) {
    result.status = FetchStatus::kTimeout;
  } else if (too_large) {
    result.status = FetchStatus::kTooLarge;
  } else if (write_failed) {
    result.status = FetchStatus::kFileError;
  } else if (error == QNetworkReply::TooManyRedirectsError ||
             error == QNetworkReply::InsecureRedirectError) {
    result.status = FetchStatus::kRedirects;
  } else if (result.http_status >= 300 ||
             (error != QNetworkReply::NoError && result.http_status != 0)) {
    result.status = FetchStatus::kHttpError;
  } else if (error != QNetworkReply::NoError) {
    result.status = FetchStatus::kNetworkError;
  } else {
    result.status = FetchStatus::kOk;
  }
  if (result.status != FetchStatus::kOk) out.remove();
  return result;
}
