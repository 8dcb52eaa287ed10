#include "client/web/net/xdg_open_link.h"

#include <QProcess>

bool XdgOpenLink::OpenUrl(const QString& url, bool) {
  // An address that starts with '-' would read as an option.
  if (url.isEmpty() || url.startsWith('-')) return false;
  return QProcess::startDetached(program_, {url});
}
