// Sentences per second of a whole-document run in the workbench, against the
// engine alone on the same sentences.
//
//   WorkbenchRun/Bus   the view's translation run over a document of the
//                      sentences, through Transrv and the session bus to the
//                      real vellsrv: two sentences at the server at once in
//                      its queue of two; for every sentence the completion
//                      signal, then its answer with its information and the
//                      sentence after the next in one batch, the result
//                      stored in the document;
//   WorkbenchRun/BusOneAtATime  the same run with one sentence at the server
//                      at a time (GetTranData, GetInfo and the next queued
//                      TranslateSimple in one batch);
//   WorkbenchRun/Direct  the queue-of-two run over the server's direct road
//                      (a connection of its own, without the bus daemon), as
//                      vorn takes it when the server offers it;
//   WorkbenchRun/Engine  the same sentences through the engine in-process
//                      (EngTranslateSimple and EngGetInfo), as the server's
//                      worker calls it.
//   PageRoad/Bus, PageRoad/BusOneByOne, PageRoad/InProcess  the road of
//                      TranHtml: a 100 KB manual page through vorn's page
//                      hooks and the bus, sentences a few to an exchange or
//                      one by one; and through the server core in-process;
//   PageRoad/Direct    the first over the direct road.
//
// The counter "direct" of each run through vorn says which road it took; a
// Direct run on a server that offers no direct road ends with an error.
//
// The sentences are those of the licence texts of /usr/share/common-licenses,
// cut by the engine's splitter, at most 1,000 bytes each.  Run it on a bus
// that can start vellsrv: bench/workbench_run.sh makes a private one.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/page_road.h"
#include "bench/run_fixtures.h"
#include "client/app/app_commands.h"
#include "client/app/automation/page_hooks.h"
#include "client/app/text_pane.h"
#include "client/app/translation_run.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/bus_translation_server.h"
#include "client/core/messages.h"
#include "client/core/server_binding.h"
#include "client/core/transrv.h"
#include "client/web/tests/server_core_hooks.h"
#include "engine/control/engine_entry.h"
#include "platform/text_encoding.h"
#include "server/segment_table.h"
#include "tools/evaluation/engine_run.h"

namespace {

constexpr size_t kMaxSentences = 9000;

// The sentences, CP949.
const std::vector<std::string>& Sentences() {
  static const std::vector<std::string> sentences =
      run_fixtures::LicenceSentences(kMaxSentences);
  return sentences;
}

using run_fixtures::Quiet;

using Road = BusTranslationServer::Road;

// A session of the vellsrv of this bus, as vorn opens it, its calls over
// |road|; null (and the benchmark skipped) when there is none.
std::unique_ptr<Transrv> OpenSession(benchmark::State& state, Road road) {
  std::unique_ptr<Transrv> transrv =
      ConnectTransrv(QDBusConnection::sessionBus(), QString(), 30000, road);
  if (transrv == nullptr || transrv->Init(QByteArray(), 30000) != 0 ||
      transrv->SetClientWnd(kMainWindowNumber, nullptr) != 0) {
    state.SkipWithError("no vellsrv on this bus (run bench/workbench_run.sh)");
    return nullptr;
  }
  // A measurement of the direct road that quietly went over the bus (the
  // server offered none, say its socket's path was too long) says so.
  if (road == Road::kDirectWhenOffered && !transrv->direct()) {
    state.SkipWithError("the server offers no direct road (see its messages)");
    return nullptr;
  }
  state.counters["direct"] = transrv->direct() ? 1 : 0;
  transrv->SetMode("C");  // as the engine alone
  return transrv;
}

// Milliseconds of CPU that all of this process's threads have used.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void WorkbenchRunBus(benchmark::State& state, bool queue, Road road) {
  Quiet quiet;
  SetMessagePresenter(&quiet);
  std::unique_ptr<Transrv> transrv = OpenSession(state, road);
  if (transrv == nullptr) {
    SetMessagePresenter(nullptr);
    return;
  }
  transrv->UseTranslationQueue(queue);
  theSettings.set_server(transrv.get());
  CVellDoc doc;
  auto view = std::make_unique<CVellView>(doc);
  QObject::connect(transrv.get(), &Transrv::completed, view.get(),
                   [&view](int window, int command) {
                     if (window == kMainWindowNumber) view->OnCommand(command);
                   });
  view->resize(900, 600);
  view->show();
  CTextPane& pane = *view->text_pane();
  const std::vector<std::string>& sentences = Sentences();
  int64_t translated = 0;
  double process_cpu_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pane.ResetDocument(0);
    TextStore& store = pane.store();
    store.DeleteSentence(1);
    for (size_t i = 0; i < sentences.size(); ++i) {
      CellString source(0, store.cellFlags());
      CellString empty(0, store.cellFlags());
      source.SetCellStringText(sentences[i].c_str());
      store.InsertSentencePair(static_cast<uint32_t>(i), source, empty, nullptr, 0, 0);
    }
    pane.Redraw();
    pane.MoveCaretTo(1, 0, 0);
    state.ResumeTiming();
    const double cpu_start = ProcessCpuMs();
    QEventLoop loop;
    QObject::connect(view.get(), &CVellView::runEnded, &loop, &QEventLoop::quit);
    view->OnCommand(kCommandTranslateToEnd);
    if (view->run().running()) loop.exec();
    process_cpu_ms += ProcessCpuMs() - cpu_start;
    state.PauseTiming();
    for (uint32_t n = 1; n <= store.GetSentenceCount(); ++n) {
      CellString cells;
      if (store.GetSentenceCells(n, &cells, 1) >= 0 && cells.Length() > 0) ++translated;
    }
    state.ResumeTiming();
  }
  const double per_run = static_cast<double>(sentences.size());
  state.counters["sentences"] = per_run;
  state.counters["translated"] =
      static_cast<double>(translated) / static_cast<double>(state.iterations());
  // The CPU column is this thread's alone; on the bus, Qt's D-Bus thread
  // reads and writes the messages, so the whole process's time is the
  // figure to compare between the roads.
  state.counters["process_cpu_ms"] =
      process_cpu_ms / static_cast<double>(state.iterations());
  state.counters["sentences_per_second"] = benchmark::Counter(
      per_run * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  view.reset();
  theSettings.set_server(nullptr);
  SetMessagePresenter(nullptr);
}
BENCHMARK_CAPTURE(WorkbenchRunBus, queue, true, Road::kBus)
    ->Name("WorkbenchRun/Bus")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
// The run as it went before the server's queue of two: one sentence at the
// server at a time.
BENCHMARK_CAPTURE(WorkbenchRunBus, one_at_a_time, false, Road::kBus)
    ->Name("WorkbenchRun/BusOneAtATime")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(WorkbenchRunBus, direct, true, Road::kDirectWhenOffered)
    ->Name("WorkbenchRun/Direct")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The page road of TranHtml: a 100 KB manual page through vorn's page hooks
// and the bus to vellsrv, with the announced sentences translated a few to
// an exchange, or each sentence alone; and the same page through the server
// core in this process, without the bus.
void PageRoadBus(benchmark::State& state, bool ahead, Road road) {
  std::unique_ptr<Transrv> transrv = OpenSession(state, road);
  if (transrv == nullptr) return;
  InstallPageTranslateHooks(transrv.get(), ahead);
  page_road::RunPage(state);
  InstallPageTranslateHooks(nullptr);
  state.counters["failed"] = TakePageHookFailures().count;
}
BENCHMARK_CAPTURE(PageRoadBus, ahead, true, Road::kBus)
    ->Name("PageRoad/Bus")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PageRoadBus, direct, true, Road::kDirectWhenOffered)
    ->Name("PageRoad/Direct")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PageRoadBus, one_by_one, false, Road::kBus)
    ->Name("PageRoad/BusOneByOne")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PageRoadInProcess(benchmark::State& state) {
  ServerCorePageHooks server(VELL_DATA_DIR);
  if (!server.ok()) {
    state.SkipWithError("the server could not start the engine");
    return;
  }
  server.Install();
  page_road::RunPage(state);
}
BENCHMARK(PageRoadInProcess)
    ->Name("PageRoad/InProcess")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void WorkbenchRunEngine(benchmark::State& state) {
  if (EngInit(VELL_DATA_DIR) < 0) {
    state.SkipWithError("the engine does not start on the built dictionary folder");
    return;
  }
  EngSetMode("C");
  const std::vector<std::string>& sentences = Sentences();
  std::vector<char> output(1024);
  std::vector<uint8_t> info(64000);
  uint8_t source[kSegmentTableBytes] = {};
  uint8_t target[kSegmentTableBytes] = {};
  for (auto _ : state) {
    for (const std::string& sentence : sentences) {
      Status s = EngTranslateSimple(0, sentence.c_str(), nullptr,
                                    static_cast<int32_t>(output.size()), output.data(),
                                    nullptr, nullptr);
      benchmark::DoNotOptimize(s);
      Status i =
          EngGetInfo(info.data(), static_cast<int32_t>(info.size()), source, target);
      benchmark::DoNotOptimize(i);
    }
  }
  EngEnd();
  const double per_run = static_cast<double>(sentences.size());
  state.counters["sentences"] = per_run;
  state.counters["sentences_per_second"] = benchmark::Counter(
      per_run * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WorkbenchRunEngine)
    ->Name("WorkbenchRun/Engine")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return run_fixtures::RunBenchmarks(argc, argv); }
