// Fetching a page's source into a local file: HTTP and HTTPS over Qt's
// network access (TLS as the system provides it), a local file for a file:
// URL when the address is the user's own or comes from a local page
// (client/web/link_reach.h), read through the checked road
// (platform/named_file.h: a regular file only, never waiting on a pipe or a
// device, within the size cap).  Bounded: a time-out for the whole fetch, a
// cap on the page's size, and at most the allowed redirects, never from
// HTTPS down to HTTP, and never from a host out on the network to this
// machine or a private network (by its address, or by a name that resolves
// there; client/web/link_reach.h).  The fetch runs on a local event loop, so the program
// stays responsive; a fetch whose loop the program's quitting ends is a
// failure, never a page.
//
// The file is written only by a fetch that succeeds; a failed one leaves no
// file behind.  It is opened without following a link at its name.

#ifndef VELL_CLIENT_WEB_NET_PAGE_FETCH_H_
#define VELL_CLIENT_WEB_NET_PAGE_FETCH_H_

#include <QByteArray>
#include <QString>
#include <functional>

#include "client/web/link_reach.h"
#include "platform/named_file.h"

struct FetchLimits {
  int timeout_ms = 100000;
  qint64 max_bytes = 16 * 1024 * 1024;
  int max_redirects = 1;
};

enum class FetchStatus {
  kOk,
  kBadUrl,        // not an http or https address, nor a file one it may take
  kHttpError,     // the server answered with a status other than 2xx
  kTimeout,       // no whole answer within the time-out
  kTooLarge,      // the page is larger than the cap
  kRedirects,     // more redirects than allowed, one to a less safe scheme, or
                  // one from the network to this machine or a private network
  kNetworkError,  // no connection, refused, TLS failure ...
  kFileError,     // the local file could not be read or written
  kIncomplete,    // the fetch was ended before the whole page came
};

struct FetchResult {
  FetchStatus status = FetchStatus::kNetworkError;
  int http_status = 0;  // the last HTTP status, 0 when none came
  QByteArray charset;   // the Content-Type's charset, lower case; may be empty
  QString final_url;    // after redirects
  QString error;        // why, in Korean, for the user's message
  // Why a file could not be read or written (kFileError), and which: the
  // local page, or the file the page was to be written to.
  named_file::Error file_error = named_file::Error::kNone;
  QString file;
};

// Asked when a server wants a login (HTTP 401) for |host| and |realm|: fills
// |user| and |password| and answers true to send them, false to give up.
// Asked again after a login the server refused.  The login is handed to
// that one request and kept nowhere.
using LoginPrompt = std::function<bool(const QString& host, const QString& realm,
                                       QString* user, QString* password)>;

// The user agent of the fetches.
inline constexpr char kFetchAgent[] = "Quorlin";

// Without |login| a page that wants one fails with its 401.  The time-out
// does not run while the user answers |login|.  |reach|: who named |url|; a
// file: address is refused (kBadUrl) for a page's reach over the web, and an
// address on this machine or a private network for Reach::kNetworkPage.
FetchResult FetchPage(const QString& url, const QString& file, const FetchLimits& limits,
                      const LoginPrompt& login = {}, Reach reach = Reach::kRemotePage);

#endif  // VELL_CLIENT_WEB_NET_PAGE_FETCH_H_
