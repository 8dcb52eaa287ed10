// A browser link for tests: it shows whatever page the test says, and
// records the addresses it was asked to open.

#ifndef VELL_CLIENT_WEB_NET_FAKE_BROWSER_LINK_H_
#define VELL_CLIENT_WEB_NET_FAKE_BROWSER_LINK_H_

#include <QStringList>

#include "client/web/net/browser_link.h"

class FakeBrowserLink : public BrowserLink {
 public:
  bool Start() override {
    running = start_succeeds;
    return running;
  }
  QString failed_program() const override { return running ? QString() : program; }
  int failure_code() const override { return running ? 0 : code; }
  bool IsRunning() override { return running; }
  bool Activate() override {
    ++activations;
    return running;
  }
  bool PageArea(QRect* area) override {
    if (!running || page_area.isNull()) return false;
    *area = page_area;
    return true;
  }
  bool CurrentPage(BrowserPage* page) override {
    if (!running || current.url.isEmpty()) return false;
    *page = current;
    return true;
  }
  bool OpenUrl(const QString& url, bool new_window) override {
    opened.append(url);
    new_windows.append(new_window);
    return running && open_succeeds;
  }
  void Close() override { running = false; }

  bool running = true;
  bool start_succeeds = true;
  // What a failed start names.
  QString program;
  int code = 0;
  bool open_succeeds = true;
  BrowserPage current;
  QRect page_area;
  QStringList opened;
  QList<bool> new_windows;
  int activations = 0;
};

#endif  // VELL_CLIENT_WEB_NET_FAKE_BROWSER_LINK_H_
