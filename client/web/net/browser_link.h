// The link to the user's browser: start it, ask which page it shows, have it
// show a page (a translated one, from the cache folder), follow the page's
// load, and end it when the program ends.
//
// Two links stand behind this interface: Chromium driven over its DevTools
// pipe (chromium_link.h), which can do all of it, and xdg-open
// (xdg_open_link.h), which hands a page to the desktop's browser and can
// tell nothing back.  Tests give a fake.  Every wait pumps the program's
// event loop and is bounded.

#ifndef VELL_CLIENT_WEB_NET_BROWSER_LINK_H_
#define VELL_CLIENT_WEB_NET_BROWSER_LINK_H_

#include <QRect>
#include <QString>

namespace browser_kind {
// BROWSER/TYPE.
inline constexpr int kChromium = 0;
inline constexpr int kDesktop = 1;  // xdg-open
inline constexpr int kNone = 2;
}  // namespace browser_kind

struct BrowserPage {
  QString url;
  QString title;
};

class BrowserLink {
 public:
  virtual ~BrowserLink() = default;

  // Starts the browser when it does not run; false when it cannot.
  // started_now() then tells a page command that the new browser shows no
  // page yet.
  virtual bool Start() = 0;
  virtual bool IsRunning() = 0;
  virtual bool started_now() const { return false; }
  // After a Start() that failed: the program that did not run, and its
  // code (the system's error number, the program's exit status, or -1 when
  // it gave no answer in time).  An empty program: nothing to name.
  virtual QString failed_program() const { return QString(); }
  virtual int failure_code() const { return 0; }
  // Brings the browser's window forward; false when it cannot.
  virtual bool Activate() = 0;
  // Where the browser's window shows its page, on the screen; false when
  // the link cannot tell.
  virtual bool PageArea(QRect* area) {
    (void)area;
    return false;
  }
  // The URL and title of the page in the current tab; false when the link
  // cannot tell or the URL is empty.
  virtual bool CurrentPage(BrowserPage* page) = 0;
  // Shows |url| (a web address or a file: URL), in a new window or tab with
  // |new_window|, and waits for its load within the load time limit; false
  // when the browser refused or the load did not end in time.
  virtual bool OpenUrl(const QString& url, bool new_window) = 0;
  // Ends the browser, only when this link started it.
  virtual void Close() = 0;
};

#endif  // VELL_CLIENT_WEB_NET_BROWSER_LINK_H_
