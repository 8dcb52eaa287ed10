#include "client/web/net/page_fetch.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAuthenticator>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <string>

#include "client/web/net/net_error_texts.h"
#include "client/web/text_encodings.h"

namespace {

// Opens |file| for writing from its start, never through a link at its name.
bool OpenOutput(const QString& file, QFile* out) {
  int fd = ::open(QFile::encodeName(file).constData(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (out->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

FetchResult CopyLocalFile(const QUrl& url, const QString& file, qint64 max_bytes,
                          Reach reach) {
  FetchResult result;
  result.final_url = url.toString();
  // A local page's frame is named by the page, not by the user.
  named_file::Origin origin =
      reach == Reach::kUser ? named_file::Origin::kUser : named_file::Origin::kCaller;
  std::string bytes;
  result.file_error = named_file::ReadWhole(
      QFile::encodeName(url.toLocalFile()).constData(), origin, &bytes, max_bytes);
  if (result.file_error == named_file::Error::kTooLarge) {
    result.status = FetchStatus::kTooLarge;
    return result;
  }
  if (result.file_error != named_file::Error::kNone) {
    result.status = FetchStatus::kFileError;
    result.file = url.toLocalFile();
    return result;
  }
  QFile out(file);
  if (!OpenOutput(file, &out) ||
      out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size())) {
    result.status = FetchStatus::kFileError;
    result.file_error = named_file::Error::kWriteFailed;
    result.file = file;
    if (out.isOpen()) {
      out.close();
      QFile::remove(file);
    }
    return result;
  }
  result.status = FetchStatus::kOk;
  return result;
}

// The place of |host| (a name or an address): an address by its value; a
// name resolved, within |timeout_ms|, and its place kept for the links of its
// pages (client/web/link_reach.h).  A name on this machine or a private
// network by any of its addresses is there; one that does not resolve keeps
// what is known of it.
HostPlace ResolvedPlace(const QString& host, int timeout_ms) {
  const std::string written = host.toStdString();
  QHostAddress literal;
  if (PlaceOfAddress(written) != HostPlace::kPublic || literal.setAddress(host))
    return PlaceOfHost(written);
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  QList<QHostAddress> addresses;
  bool answered = false;
  const int id = QHostInfo::lookupHost(host, &loop, [&](const QHostInfo& info) {
    addresses = info.addresses();
    answered = true;
    loop.quit();
  });
  timer.start(timeout_ms);
  if (!answered) loop.exec();
  if (!answered) QHostInfo::abortHostLookup(id);
  if (addresses.isEmpty()) return PlaceOfHost(written);
  HostPlace place = HostPlace::kPublic;
  for (const QHostAddress& address : addresses) {
    const HostPlace one = PlaceOfAddress(address.toString().toStdString());
    if (one == HostPlace::kLoopback) place = one;
    if (one == HostPlace::kPrivate && place == HostPlace::kPublic) place = one;
  }
  RecordHostPlace(written, place);
  return PlaceOfHost(written);
}

// Whether a redirect from |from| to |to| may be followed: over http or https,
// never from https down to http, and never from a host out on the network
// (or from a page that only the network may be reached from) to this machine
// or a private network.
bool MayRedirect(const QUrl& from, const QUrl& to, Reach reach, int timeout_ms) {
  const QString scheme = to.scheme().toLower();
  if ((scheme != "http" && scheme != "https") || to.host().isEmpty()) return false;
  if (from.scheme().toLower() == "https" && scheme != "https") return false;
  const bool from_network = reach == Reach::kNetworkPage ||
                            ResolvedPlace(from.host(), timeout_ms) == HostPlace::kPublic;
  return !from_network || ResolvedPlace(to.host(), timeout_ms) == HostPlace::kPublic;
}

}  // namespace

FetchResult FetchPage(const QString& address, const QString& file,
                      const FetchLimits& limits, const LoginPrompt& login, Reach reach) {
  FetchResult result;
  QUrl url(address);
  QString scheme = url.scheme().toLower();
  if (scheme == "file") {
    if (FromTheWeb(reach) || !url.host().isEmpty() || url.path().isEmpty()) {
      result.status = FetchStatus::kBadUrl;
      return result;
    }
    return CopyLocalFile(url, file, limits.max_bytes, reach);
  }
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
    result.status = FetchStatus::kBadUrl;
    return result;
  }
  // A page of the network leads on to the network only, also by a name
  // that leads back to this machine.
  if (ResolvedPlace(url.host(), limits.timeout_ms) != HostPlace::kPublic &&
      reach == Reach::kNetworkPage) {
    result.status = FetchStatus::kBadUrl;
    return result;
  }
  QFile out(file);
  if (!OpenOutput(file, &out)) {
    result.status = FetchStatus::kFileError;
    result.file_error = named_file::Error::kWriteFailed;
    result.file = file;
    return result;
  }

  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kFetchAgent));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(limits.max_redirects);
  QNetworkReply* reply = manager.get(request);
  // Each redirect is looked at before it is followed.
  QUrl current = url;
  bool redirect_refused = false;
  QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& to) {
    const QUrl target = current.resolved(to);
    if (!MayRedirect(current, target, reach, limits.timeout_ms)) {
      redirect_refused = true;
      reply->abort();
      return;
    }
    current = target;
    emit reply->redirectAllowed();
  });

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
  // The loop ended before the reply did: the program is quitting.  What came
  // so far is no page.
  bool interrupted = false;
  if (!reply->isFinished()) {
    interrupted = true;
    reply->abort();
  }
  if (!too_large && !write_failed && !timed_out && !interrupted) {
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
  result.error = NetworkErrorText(error);
  reply->deleteLater();

  if (interrupted) {
    result.status = FetchStatus::kIncomplete;
  } else if (timed_out) {
    result.status = FetchStatus::kTimeout;
  } else if (too_large) {
    result.status = FetchStatus::kTooLarge;
  } else if (write_failed) {
    result.status = FetchStatus::kFileError;
    result.file_error = named_file::Error::kWriteFailed;
    result.file = file;
  } else if (redirect_refused || error == QNetworkReply::TooManyRedirectsError ||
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
  if (result.status != FetchStatus::kOk) QFile::remove(file);
  return result;
}
