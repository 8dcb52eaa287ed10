#include "client/app/automation/page_runner.h"

#include <QCoreApplication>
#include <QTimer>

#include "client/app/automation/page_hooks.h"
#include "client/web/page_writer.h"

PageRunner::PageRunner(AutomationHost& host, QObject* parent)
    : QObject(parent), host_(host) {}

void PageRunner::Enqueue(PageRequest request) {
  queue_.push_back(std::move(request));
  QTimer::singleShot(0, this, &PageRunner::OnTranslateHtml);
}

int32_t PageRunner::RunPageTranslator(const QByteArray& input, const QByteArray& output,
                                      const QByteArray& base,
                                      const SegmentOptions& options,
                                      int32_t (*progress)(int32_t, void*), void* data,
                                      uint32_t flags) {
  host_.ClearSentenceMark();
  SetPageBilingual(host_.AddOriginal(), host_.BilingualColour());
  return WritePageOutput(input.constData(), output.constData(),
                         base.isEmpty() ? nullptr : base.constData(), options, progress,
                         data, flags);
}

bool PageRunner::Stop(const QString& caller) {
  bool found = false;
  if (running_ && (caller.isEmpty() || current_.caller == caller)) {
    stop_ = 1;
    found = true;
  }
  if (caller.isEmpty()) return found;
  for (qsizetype i = 0; i < queue_.size();) {
    if (queue_[i].caller != caller) {
      ++i;
      continue;
    }
    const PageRequest dropped = queue_.takeAt(i);
    found = true;
    emit completed(dropped.caller, dropped.window, page_runner::kStopped);
  }
  return found;
}

void PageRunner::OnTranslateHtml() {
  // One page at a time: a request that arrives during a run waits for it.
  if (running_ || queue_.isEmpty()) return;
  running_ = true;
  current_ = queue_.takeFirst();
  stop_ = 0;
  stopped_ = false;
  SegmentOptions options;
  InitSegmentOptions(&options);
  TakePageHookFailures();
  int32_t status =
      RunPageTranslator(current_.input, current_.output, current_.base, options,
                        &PageRunner::PageProgress, this, current_.flags);
  // A page written with sentences that the server refused is not a success:
  // the caller hears the first refusal.
  const PageHookFailures failures = TakePageHookFailures();
  if (status == 1 && failures.count > 0) status = failures.first_status;
  // A page its program stopped is not a page written whole.
  if (status == 1 && stopped_) status = page_runner::kStopped;
  running_ = false;
  emit completed(current_.caller, current_.window, status);
  if (!queue_.isEmpty()) QTimer::singleShot(0, this, &PageRunner::OnTranslateHtml);
}

int32_t PageRunner::PageProgress(int32_t percent, void* data) {
  auto* runner = static_cast<PageRunner*>(data);
  emit runner->progress(runner->current_.caller, runner->current_.window, percent);
  // The program answers its window and the bus between sentences.
  QCoreApplication::processEvents();
  if (runner->stop_ != 0) runner->stopped_ = true;
  return runner->stop_;
}
