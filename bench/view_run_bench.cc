// vorn's own CPU time for a whole-document run, by the length of the
// document, in the window as the program shows it: the main frame with its
// menus, tool bar and status bar around the view, so that every stored
// sentence goes through what the real program does with it (the status
// pane, the command states of the menus and the tool bar, the pane's
// layout).
//
//   ViewRun/Fake/N  a document of N sentences translated through a server in
//                   this process that answers each queued sentence from the
//                   event loop at once: what is measured is vorn's work
//                   alone;
//   ViewRun/Bus/N   the same run through the session bus and the real
//                   vellsrv (bench/view_run.sh makes a private bus that
//                   starts it); the CPU time is this process's, that is
//                   vorn's side of the bus.
//
// The CPU column is the process's CPU time per run; a run that grows
// faster than its document shows in CPU time per sentence
// (cpu_us_per_sentence).  The sentences are those of the licence texts of
// /usr/share/common-licenses, repeated as far as the document needs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/run_fixtures.h"
#include "client/app/app_commands.h"
#include "client/app/main_frame.h"
#include "client/app/text_pane.h"
#include "client/app/translation_run.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/messages.h"
#include "client/core/server_binding.h"
#include "client/core/settings_store.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/transrv.h"
#include "platform/text_encoding.h"
#include "tools/evaluation/engine_run.h"

namespace {

// The licence sentences, CP949.
const std::vector<std::string>& LicenceSentences() {
  static const std::vector<std::string> sentences =
      run_fixtures::LicenceSentences(static_cast<size_t>(-1));
  return sentences;
}

using run_fixtures::Quiet;

// A server with the queue of two that completes each queued sentence from
// the event loop at once; each answer is a short Korean sentence with an
// information record of a few kilobytes.
class InstantServer : public FakeTranslationServer {
 public:
  std::function<void()> complete;

  InstantServer() {
    text = QByteArray::fromStdString(text_encoding::Cp949("이 문장은 번역되었습니다.")) +
           '\0';
    info = QByteArray(4000, 'i');
  }
  bool HasTranslationQueue() const override { return true; }
  Status QueueTranslation(int32_t, int32_t, const QByteArray&, const QByteArray&, int32_t,
                          int32_t) override {
    if (waiting_ >= 2) return status::kEngineBusy;
    ++waiting_;
    ++undone_;
    QTimer::singleShot(0, [this] {
      --undone_;
      complete();
    });
    return 0;
  }
  Status GetTranResult(int32_t, int32_t out_capacity, int32_t, int32_t* size,
                       QByteArray* out, Status* info_result, int32_t* info_size,
                       QByteArray* info_out, QByteArray* segments) override {
    if (waiting_ == 0) return 1;
    if (undone_ >= waiting_) return status::kEngineBusy;
    --waiting_;
    *out = text.size() <= out_capacity ? text : QByteArray();
    *size = static_cast<int32_t>(text.size());
    *info_result = 0;
    *info_out = info;
    *info_size = static_cast<int32_t>(info.size());
    *segments = info_segments;
    return 0;
  }

 private:
  int waiting_ = 0;
  int undone_ = 0;
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Translates a document of |count| sentences from the first to the last in
// the frame's view, once per iteration.
void RunDocument(benchmark::State& state, Transrv& transrv) {
  Quiet quiet;
  SetMessagePresenter(&quiet);
  theSettings.set_server(&transrv);
  QTemporaryDir dir;
  SettingsStore store(dir.filePath("user.ini"), QString());
  CAppSettings settings;
  settings.set_store(&store);
  CVellDoc doc;
  auto frame = std::make_unique<CMainFrame>(doc, settings, false);
  QObject::connect(&transrv, &Transrv::completed, frame.get(),
                   [&frame](int window, int command) {
                     if (window == kMainWindowNumber) frame->OnCommand(command);
                   });
  frame->resize(1000, 700);
  frame->show();
  const auto count = static_cast<size_t>(state.range(0));
  const std::vector<std::string>& sentences = LicenceSentences();
  int64_t translated = 0;
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CTextPane& pane = *frame->view()->text_pane();
    pane.ResetDocument(0);
    TextStore& text = pane.store();
    text.DeleteSentence(1);
    for (size_t i = 0; i < count; ++i) {
      CellString source(0, text.cellFlags());
      CellString empty(0, text.cellFlags());
      source.SetCellStringText(sentences[i % sentences.size()].c_str());
      text.InsertSentencePair(static_cast<uint32_t>(i), source, empty, nullptr, 0, 0);
    }
    pane.Redraw();
    pane.MoveCaretTo(1, 0, 0);
    QApplication::processEvents();
    state.ResumeTiming();
    const double before = ProcessCpuSeconds();
    QEventLoop loop;
    QObject::connect(frame->view(), &CVellView::runEnded, &loop, &QEventLoop::quit);
    frame->OnCommand(kCommandTranslateToEnd);
    if (frame->view()->run().running()) loop.exec();
    cpu += ProcessCpuSeconds() - before;
    state.PauseTiming();
    for (uint32_t n = 1; n <= text.GetSentenceCount(); ++n) {
      CellString cells;
      if (text.GetSentenceCells(n, &cells, 1) >= 0 && cells.Length() > 0) ++translated;
    }
    doc.SetModified(false);
    state.ResumeTiming();
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["sentences"] = static_cast<double>(count);
  state.counters["translated"] = static_cast<double>(translated) / runs;
  state.counters["cpu_ms_per_run"] = cpu * 1e3 / runs;
  state.counters["cpu_us_per_sentence"] = cpu * 1e6 / runs / static_cast<double>(count);
  frame.reset();
  theSettings.set_server(nullptr);
  SetMessagePresenter(nullptr);
}

void ViewRunFake(benchmark::State& state) {
  InstantServer server;
  Transrv transrv{server};
  if (transrv.Init("", 30000) != 0) {
    state.SkipWithError("the fake server did not start");
    return;
  }
  server.complete = [&transrv] {
    transrv.OnCompletion(kMainWindowNumber, kCommandSentenceDone);
  };
  RunDocument(state, transrv);
}
BENCHMARK(ViewRunFake)
    ->Name("ViewRun/Fake")
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(9999)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(2);

void ViewRunBus(benchmark::State& state) {
  std::unique_ptr<Transrv> transrv =
      ConnectTransrv(QDBusConnection::sessionBus(), QString(), 30000);
  if (transrv == nullptr || transrv->Init(QByteArray(), 30000) != 0 ||
      transrv->SetClientWnd(kMainWindowNumber, nullptr) != 0) {
    state.SkipWithError("no vellsrv on this bus (run bench/view_run.sh)");
    return;
  }
  transrv->SetMode("C");
  RunDocument(state, *transrv);
}
BENCHMARK(ViewRunBus)
    ->Name("ViewRun/Bus")
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(9999)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return run_fixtures::RunBenchmarks(argc, argv); }
