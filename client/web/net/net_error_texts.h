// Korean texts of what the network layer reports, for the detail line of
// the page and news failure messages (40503, 40507).  Qt's own error
// strings are English: none of them reaches the user.  A text names no
// address; the message gives it on its own line.

#ifndef VELL_CLIENT_WEB_NET_NET_ERROR_TEXTS_H_
#define VELL_CLIENT_WEB_NET_NET_ERROR_TEXTS_H_

#include <QAbstractSocket>
#include <QNetworkReply>
#include <QString>

// Why a page fetch over HTTP or HTTPS failed, by the reply's error.
QString NetworkErrorText(QNetworkReply::NetworkError error);

// Why a connection of the news fetch failed, by the socket's error.
QString SocketErrorText(QAbstractSocket::SocketError error);

#endif  // VELL_CLIENT_WEB_NET_NET_ERROR_TEXTS_H_
