// A 13-word TranslateSimple as a client meets it: a round trip over the
// session bus to vellsrv, beside the engine's own time for the same call in
// this process.  bench/bus_bench.sh runs it on a private session bus that
// starts the built vellsrv by its name.
//
// BM_BusTranslateSimple13Words reports, besides the round trip, the CPU time
// that the server's main thread spent on each call (server_main_cpu_us, read
// from /proc), that of all the server's threads (server_cpu_us) and the CPU
// time of all this client's threads (client_cpu_us): what a round trip costs
// in CPU, which a busy machine inflates less than the time.  BM_BusIsBusy is the round
// trip of a call that does next to nothing: what the bus itself costs.
// BM_DirectTranslateSimple13Words and BM_DirectIsBusy are the same over the
// server's direct road (GetPeerAddress), without the bus daemon.
// BM_PeerRoadTranslateSimple13Words and BM_PeerRoadIsBusy take the direct
// road as vorn takes it (client/core/peer_road.h: libdbus on the calling
// thread, no Qt D-Bus thread between).
// BM_PeerRoadQueuedTranslateSimple13Words is the same sentence queued with a
// command id, as a window queues it: the server's worker translates it, the
// Completion signal comes, and GetTranData fetches the answer.
// BM_EngineTranslateSimple13Words is the engine alone on the same built
// dictionary folder; BM_EngineOnAnotherThread13Words the same with the
// engine started and run on a thread other than the main one, as the server
// runs it.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QEventLoop>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/proc_times.h"
#include "client/core/peer_road.h"
#include "engine/control/engine_entry.h"
#include "server/proxy/document_proxy.h"

namespace {

using bench_proc::kThirteenWords;
using bench_proc::ProcessRunNanoseconds;
using bench_proc::ThreadRunNanoseconds;
constexpr int32_t kUnitType = 0;
constexpr int32_t kCapacity = 4096;
constexpr int32_t kCallTimeoutMs = 30000;

double CpuMicroseconds(clockid_t clock) {
  timespec t = {};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

double ThreadCpuMicroseconds() { return CpuMicroseconds(CLOCK_THREAD_CPUTIME_ID); }

// All of this process's threads: Qt's D-Bus thread works for every call too.
double ClientCpuMicroseconds() { return CpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID); }

// The CPU time that the server (all its threads) and this client (all its
// threads) spend from its start to Report, per iteration of |state|.
class CpuWindow {
 public:
  CpuWindow() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    pid_ = static_cast<int64_t>(bus.interface()->servicePid(kVellsrvService).value());
    server_start_ = ProcessRunNanoseconds(pid_);
    client_start_ = ClientCpuMicroseconds();
  }
  void Report(benchmark::State& state) const {
    int64_t server_end = ProcessRunNanoseconds(pid_);
    double client_end = ClientCpuMicroseconds();
    auto calls = static_cast<double>(state.iterations());
    if (calls <= 0) return;
    if (server_start_ >= 0 && server_end >= 0)
      state.counters["server_cpu_us"] =
          static_cast<double>(server_end - server_start_) * 1e-3 / calls;
    state.counters["client_cpu_us"] = (client_end - client_start_) / calls;
  }
  int64_t pid() const { return pid_; }

 private:
  int64_t pid_ = 0;
  int64_t server_start_ = -1;
  double client_start_ = 0;
};

// Which road the calls take (through Qt's D-Bus).
enum class Road { kBus, kDirect };

constexpr char kDirectConnection[] = "bus-bench-direct";

// The connection to the server's direct road; one that is not connected when
// the server offers none.
QDBusConnection DirectConnection(VellsrvDocumentProxy& bus_proxy) {
  QByteArray address;
  QDBusReply<int> offered = bus_proxy.GetPeerAddress(address);
  if (!offered.isValid() || offered.value() != 0) {
    return QDBusConnection(QLatin1String(kDirectConnection));
  }
  return QDBusConnection::connectToPeer(QString::fromUtf8(address),
                                        QLatin1String(kDirectConnection));
}

// A proxy of the bus's vellsrv, over |road|, with a session of its own
// (which also keeps the server from ending while the benchmark runs); null,
// with the benchmark skipped, when there is none.
std::unique_ptr<VellsrvDocumentProxy> OpenSession(benchmark::State& state, int32_t* id,
                                                  Road road = Road::kBus) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    state.SkipWithError("no session bus (run bench/bus_bench.sh)");
    return nullptr;
  }
  auto proxy = std::make_unique<VellsrvDocumentProxy>(kVellsrvService, kVellsrvPath, bus);
  SetServerCallTimeout(*proxy, kCallTimeoutMs);
  if (road == Road::kDirect) {
    QDBusConnection direct = DirectConnection(*proxy);
    if (!direct.isConnected()) {
      state.SkipWithError("vellsrv offers no direct road");
      return nullptr;
    }
    proxy = std::make_unique<VellsrvDocumentProxy>(QString(), kVellsrvPath, direct);
    SetServerCallTimeout(*proxy, kCallTimeoutMs);
  }
  QDBusReply<int> init = proxy->Init(QByteArray(), kCallTimeoutMs, 0, *id);
  if (!init.isValid() || init.value() < 0) {
    state.SkipWithError("vellsrv does not open a session");
    return nullptr;
  }
  return proxy;
}

// The direct road as vorn takes it, with a session of its own (of |window|:
// 0 for none); null, with the benchmark skipped, when there is none.
std::unique_ptr<PeerRoad> OpenPeerRoad(benchmark::State& state, int32_t* id,
                                       int32_t window = 0) {
  VellsrvDocumentProxy bus(kVellsrvService, kVellsrvPath, QDBusConnection::sessionBus());
  SetServerCallTimeout(bus, kCallTimeoutMs);
  QByteArray address;
  QDBusReply<int> offered = bus.GetPeerAddress(address);
  QString error;
  std::unique_ptr<PeerRoad> road;
  if (offered.isValid() && offered.value() == 0) {
    road = PeerRoad::Open(address, kCallTimeoutMs, &error);
  }
  if (road == nullptr) {
    state.SkipWithError("vellsrv offers no direct road");
    return nullptr;
  }
  QDBusMessage init =
      road->Call(QStringLiteral("Init"), {QByteArray(), kCallTimeoutMs, window});
  if (init.type() != QDBusMessage::ReplyMessage || init.arguments().size() != 2 ||
      init.arguments()[0].toInt() < 0) {
    state.SkipWithError("vellsrv does not open a session");
    return nullptr;
  }
  *id = init.arguments()[1].toInt();
  return road;
}

void BM_PeerRoadTranslateSimple13Words(benchmark::State& state) {
  int32_t id = 0;
  std::unique_ptr<PeerRoad> road = OpenPeerRoad(state, &id);
  if (road == nullptr) return;
  const QByteArray text(kThirteenWords);
  const QByteArray segments_in(200, '\0');
  auto call = [&] {
    return road->Call(QStringLiteral("TranslateSimple"),
                      {id, kUnitType, text, kCapacity, kCapacity, segments_in, 0});
  };
  QDBusMessage first = call();
  if (first.type() != QDBusMessage::ReplyMessage || first.arguments().size() != 4 ||
      first.arguments()[0].toInt() < 0) {
    state.SkipWithError("vellsrv does not translate");
    return;
  }
  CpuWindow cpu;
  for (auto _ : state) {
    QDBusMessage reply = call();
    benchmark::DoNotOptimize(reply);
  }
  cpu.Report(state);
  road->Call(QStringLiteral("End"), {id});
}

void BM_PeerRoadQueuedTranslateSimple13Words(benchmark::State& state) {
  constexpr int32_t kWindow = 7;
  constexpr int32_t kCommand = 32788;
  int32_t id = 0;
  std::unique_ptr<PeerRoad> road = OpenPeerRoad(state, &id, kWindow);
  if (road == nullptr) return;
  int completions = 0;
  QObject::connect(road.get(), &PeerRoad::completion,
                   [&completions](int, int) { ++completions; });
  const QByteArray text(kThirteenWords);
  const QByteArray segments_in(200, '\0');
  // One sentence queued and fetched; false when the server did not.
  auto translate = [&] {
    const int before = completions;
    QDBusMessage queued =
        road->Call(QStringLiteral("TranslateSimple"),
                   {id, kUnitType, text, kCapacity, kCapacity, segments_in, kCommand});
    if (queued.type() != QDBusMessage::ReplyMessage ||
        queued.arguments().value(0).toInt() < 0)
      return false;
    while (completions == before) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QDBusMessage fetched =
        road->Call(QStringLiteral("GetTranData"), {id, kCapacity, kCapacity});
    return fetched.type() == QDBusMessage::ReplyMessage &&
           fetched.arguments().value(0).toInt() >= 0 &&
           fetched.arguments().value(2).toByteArray().size() > 1;
  };
  if (!translate()) {
    state.SkipWithError("vellsrv does not translate a queued sentence");
    return;
  }
  CpuWindow cpu;
  for (auto _ : state) {
    bool done = translate();
    benchmark::DoNotOptimize(done);
  }
  cpu.Report(state);
  road->Call(QStringLiteral("End"), {id});
}

void BM_PeerRoadIsBusy(benchmark::State& state) {
  int32_t id = 0;
  std::unique_ptr<PeerRoad> road = OpenPeerRoad(state, &id);
  if (road == nullptr) return;
  CpuWindow cpu;
  for (auto _ : state) {
    QDBusMessage reply = road->Call(QStringLiteral("IsBusy"), {});
    benchmark::DoNotOptimize(reply);
  }
  cpu.Report(state);
  road->Call(QStringLiteral("End"), {id});
}

void TranslateSimple13Words(benchmark::State& state, Road road) {
  int32_t id = 0;
  std::unique_ptr<VellsrvDocumentProxy> session = OpenSession(state, &id, road);
  if (session == nullptr) return;
  VellsrvDocumentProxy& proxy = *session;
  const QByteArray text(kThirteenWords);
  const QByteArray segments_in(200, '\0');
  auto call = [&](QByteArray* out) {
    int32_t size = 0;
    QByteArray segments;
    QDBusReply<int> reply = proxy.TranslateSimple(
        id, kUnitType, text, kCapacity, kCapacity, segments_in, 0, size, *out, segments);
    return reply.isValid() ? reply.value() : INT32_MIN;
  };
  QByteArray out;
  if (call(&out) < 0 || out.size() < 2) {
    state.SkipWithError("vellsrv does not translate");
    return;
  }
  CpuWindow cpu;
  const int64_t pid = cpu.pid();
  int64_t server_start = ThreadRunNanoseconds(pid, pid);
  for (auto _ : state) {
    int32_t result = call(&out);
    benchmark::DoNotOptimize(result);
  }
  int64_t server_end = ThreadRunNanoseconds(pid, pid);
  cpu.Report(state);
  auto calls = static_cast<double>(state.iterations());
  if (server_start >= 0 && server_end >= 0 && calls > 0)
    state.counters["server_main_cpu_us"] =
        static_cast<double>(server_end - server_start) * 1e-3 / calls;
  state.counters["reply_bytes"] = static_cast<double>(out.size());
  proxy.End(id);
}

void BM_BusTranslateSimple13Words(benchmark::State& state) {
  TranslateSimple13Words(state, Road::kBus);
}
BENCHMARK(BM_BusTranslateSimple13Words)->Unit(benchmark::kMicrosecond);

void BM_DirectTranslateSimple13Words(benchmark::State& state) {
  TranslateSimple13Words(state, Road::kDirect);
}
BENCHMARK(BM_DirectTranslateSimple13Words)->Unit(benchmark::kMicrosecond);

void IsBusy(benchmark::State& state, Road road) {
  int32_t id = 0;
  std::unique_ptr<VellsrvDocumentProxy> proxy = OpenSession(state, &id, road);
  if (proxy == nullptr) return;
  CpuWindow cpu;
  for (auto _ : state) {
    QDBusReply<int> reply = proxy->IsBusy();
    benchmark::DoNotOptimize(reply.isValid());
  }
  cpu.Report(state);
  proxy->End(id);
}

void BM_BusIsBusy(benchmark::State& state) { IsBusy(state, Road::kBus); }
BENCHMARK(BM_BusIsBusy)->Unit(benchmark::kMicrosecond);

void BM_DirectIsBusy(benchmark::State& state) { IsBusy(state, Road::kDirect); }
BENCHMARK(BM_DirectIsBusy)->Unit(benchmark::kMicrosecond);

// After the calls through Qt, so that none of them meets the server's first,
// cold calls.
BENCHMARK(BM_PeerRoadTranslateSimple13Words)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerRoadQueuedTranslateSimple13Words)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerRoadIsBusy)->Unit(benchmark::kMicrosecond);

// The engine alone; with |pause|, each call comes after a pause of a
// millisecond, as a server's calls come after the client's turn, and counts
// the engine's own CPU time (the clock of this thread around the call alone).
void EngineCalls(benchmark::State& state, bool pause) {
  if (EngInit(VELL_DATA_DIR) < 0) {
    state.SkipWithError("the engine does not start on the built dictionary folder");
    return;
  }
  std::vector<char> out(kCapacity);
  for (auto _ : state) {
    if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    double start = pause ? ThreadCpuMicroseconds() : 0;
    Status s = EngTranslateSimple(kUnitType, kThirteenWords, nullptr, kCapacity,
                                  out.data(), nullptr, nullptr);
    benchmark::DoNotOptimize(s);
    if (pause) state.SetIterationTime((ThreadCpuMicroseconds() - start) * 1e-6);
  }
  EngEnd();
}

void BM_EngineTranslateSimple13Words(benchmark::State& state) {
  EngineCalls(state, false);
}
BENCHMARK(BM_EngineTranslateSimple13Words)->Unit(benchmark::kMicrosecond);

void BM_EngineAfterAPause13Words(benchmark::State& state) { EngineCalls(state, true); }
BENCHMARK(BM_EngineAfterAPause13Words)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same, with the engine started and run on a thread of its own, as the
// server starts and runs it on the thread that answers the calls.
void BM_EngineOnAnotherThread13Words(benchmark::State& state) {
  std::thread([&state] { BM_EngineTranslateSimple13Words(state); }).join();
}
BENCHMARK(BM_EngineOnAnotherThread13Words)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
