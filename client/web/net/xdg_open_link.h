// The desktop's own browser through xdg-open: a page is handed over and
// shown; nothing comes back (which page the browser shows, its load), so the
// page command needs an address from the user (a dropped URL).

#ifndef VELL_CLIENT_WEB_NET_XDG_OPEN_LINK_H_
#define VELL_CLIENT_WEB_NET_XDG_OPEN_LINK_H_

#include "client/web/net/browser_link.h"

class XdgOpenLink : public BrowserLink {
 public:
  explicit XdgOpenLink(QString program = QStringLiteral("xdg-open"))
      : program_(std::move(program)) {}

  bool Start() override { return true; }
  bool IsRunning() override { return true; }
  bool Activate() override { return false; }
  bool CurrentPage(BrowserPage*) override { return false; }
  // The address goes to xdg-open as one argument, never through a shell.
  bool OpenUrl(const QString& url, bool new_window) override;
  void Close() override {}

 private:
  QString program_;
};

#endif  // VELL_CLIENT_WEB_NET_XDG_OPEN_LINK_H_
