// Page translations that other programs ask vorn for (TranHtml): one at a
// time, in the order asked, each reporting its progress and its end to the
// program that asked.
//
// A request is queued and command 32861 posted; the run itself happens from
// the event loop (OnTranslateHtml): the page writer with default segment
// options, the settings' bilingual flag and colour, and a progress call-back
// that passes the percentage on and lets the event loop run between
// sentences.  Stop() ends the pages of the program that asked for them: the
// running one at its next sentence, with its stop line, and those still
// queued at once; each is told that it stopped (kStopped).

#ifndef VELL_CLIENT_APP_AUTOMATION_PAGE_RUNNER_H_
#define VELL_CLIENT_APP_AUTOMATION_PAGE_RUNNER_H_

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>
#include <cstdint>

#include "client/app/automation/automation_host.h"
#include "client/web/page_scanner.h"

struct PageRequest {
  QByteArray input;   // file-system bytes
  QByteArray output;  // file-system bytes
  QByteArray base;    // the page's address, CP949; empty for none
  uint32_t flags = 0;
  int32_t window = 0;  // the caller's window number
  QString caller;      // the caller's unique bus name
};

namespace page_runner {
inline constexpr int kTranslateHtmlCommand = 32861;
// The completion status of a page stopped by its program: written up to the
// stop line (1 is a page written whole).
inline constexpr int32_t kStopped = 2;
}  // namespace page_runner

class PageRunner : public QObject {
  Q_OBJECT

 public:
  explicit PageRunner(AutomationHost& host, QObject* parent = nullptr);

  // Queues the request; its run starts from the event loop.
  void Enqueue(PageRequest request);
  // Stops |caller|'s pages: the running page, when it is |caller|'s, ends at
  // its next sentence with its stop line, and |caller|'s queued pages are
  // dropped; each is completed with kStopped.  Another program's pages go
  // on.  An empty |caller| is vorn itself, which stops the running page
  // whoever asked for it.  False when |caller| had no page.
  bool Stop(const QString& caller);
  bool running() const { return running_; }
  int pending() const { return static_cast<int>(queue_.size()); }

  // The page writer run of the view: clears the edit pane's sentence mark,
  // takes the bilingual flag from the settings; WritePageOutput's result.
  int32_t RunPageTranslator(const QByteArray& input, const QByteArray& output,
                            const QByteArray& base, const SegmentOptions& options,
                            int32_t (*progress)(int32_t, void*), void* data,
                            uint32_t flags);

 public slots:
  // Command 32861: runs the first queued page.
  void OnTranslateHtml();

 signals:
  // The percentage of the running page, for |caller|'s |window|.
  void progress(const QString& caller, int window, int percent);
  // The page ended (written, stopped or failed); |status| is the writer's,
  // or the first status that the server refused a sentence with.
  void completed(const QString& caller, int window, int status);

 private:
  static int32_t PageProgress(int32_t percent, void* runner);

  AutomationHost& host_;
  QVector<PageRequest> queue_;
  PageRequest current_;
  bool running_ = false;
  int32_t stop_ = 0;      // asked of the running page
  bool stopped_ = false;  // the running page took the stop
};

#endif  // VELL_CLIENT_APP_AUTOMATION_PAGE_RUNNER_H_
