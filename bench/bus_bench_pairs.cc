// The 13-word TranslateSimple round trip against the engine's own time for
// the same call, measured in pairs so that the two meet the same machine.
//
// Each iteration is one pair: the engine alone in this process (on a thread
// of its own, pinned to ENGINE_CPU when it is set), then the same sentence's
// round trip to vellsrv (on this thread).  A pair's ratio is its round trip
// over its engine time; the benchmark reports the median of the pairs'
// ratios and the quartiles around it, beside the medians of the two times.
// Whatever slows the machine for a while slows both halves of a pair, so
// the ratio compares the two under the same load.
//
// The argument is the pause in microseconds before each half of a pair
// (0: back to back).  With a pause both halves start from a core that has
// slept, as a server's calls do when a user works between them; back to
// back both run with their caches as the other half left them.
//
// BM_PairsPeerRoad13Words takes vorn's road (client/core/peer_road.h, the
// direct road through libdbus on this thread); BM_PairsBus13Words the
// session bus through Qt's D-Bus.  bench/bus_bench_pairs.sh runs them; its
// head says how to read the figures.

#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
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
constexpr int32_t kUnitType = 0;
// What vorn gives a synchronous TranslateSimple (client/core/transrv.cc).
constexpr int32_t kCapacity = 65536;
constexpr int32_t kCallTimeoutMs = 30000;

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Waits |us| microseconds by sleeping (the core may go idle meanwhile).
void Pause(int us) {
  if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

// The engine on a thread of its own, which runs one translation at a time
// when asked and times the engine call alone.
class EngineThread {
 public:
  EngineThread() {
    thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [this] { return started_; });
  }
  ~EngineThread() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  bool ok() const { return ok_; }

  // One translation after a pause of |pause_us|: the engine call's
  // microseconds, or -1 when it failed.
  double Translate(int pause_us) {
    std::unique_lock<std::mutex> lock(mu_);
    pause_us_ = pause_us;
    asked_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return !asked_; });
    return took_us_;
  }

 private:
  void Run() {
    if (const char* cpu = std::getenv("ENGINE_CPU"); cpu != nullptr && *cpu != '\0') {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(std::atoi(cpu), &set);
      pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    }
    ok_ = EngInit(VELL_DATA_DIR) >= 0;
    std::vector<char> out(kCapacity);
    std::unique_lock<std::mutex> lock(mu_);
    started_ = true;
    cv_.notify_all();
    for (;;) {
      cv_.wait(lock, [this] { return asked_ || stop_; });
      if (stop_) break;
      lock.unlock();
      Pause(pause_us_);
      const Clock::time_point start = Clock::now();
      Status s = EngTranslateSimple(kUnitType, kThirteenWords, nullptr, kCapacity,
                                    out.data(), nullptr, nullptr);
      const double took = MicrosecondsSince(start);
      lock.lock();
      took_us_ = s >= 0 && out[0] != '\0' ? took : -1;
      asked_ = false;
      cv_.notify_all();
    }
    lock.unlock();
    if (ok_) EngEnd();
  }

  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool started_ = false;
  bool ok_ = false;
  bool asked_ = false;
  bool stop_ = false;
  int pause_us_ = 0;
  double took_us_ = 0;
};

// The minor page faults of process |pid| so far; -1 when they cannot be
// read.
int64_t MinorFaults(int64_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The fields after the program's name, which ends with the last ')':
  // state is the 3rd field of the line and minflt the 10th.
  const size_t name_end = line.rfind(')');
  if (name_end == std::string::npos) return -1;
  std::istringstream fields(line.substr(name_end + 2));
  std::string field;
  for (int i = 3; i <= 10 && fields >> field; ++i) {
    if (i == 10) return std::stoll(field);
  }
  return -1;
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  auto at = values.begin() + static_cast<std::ptrdiff_t>(q * (values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

// One round trip of the sentence: true when a translation came back.
using RoundTrip = std::function<bool()>;

// The pairs: the engine alone, then |round_trip|, |state.range(0)| µs of
// pause before each.
void Pairs(benchmark::State& state, const RoundTrip& round_trip) {
  const int pause_us = static_cast<int>(state.range(0));
  EngineThread engine;
  if (!engine.ok() || engine.Translate(0) < 0) {
    state.SkipWithError("the engine does not start on the built dictionary folder");
    return;
  }
  if (!round_trip()) {
    state.SkipWithError("vellsrv does not translate");
    return;
  }
  const int64_t server_pid = static_cast<int64_t>(
      QDBusConnection::sessionBus().interface()->servicePid(kVellsrvService).value());
  std::vector<double> engine_us, trip_us, ratios;
  const int64_t server_start = ProcessRunNanoseconds(server_pid);
  const int64_t faults_start = MinorFaults(server_pid);
  for (auto _ : state) {
    const double alone = engine.Translate(pause_us);
    Pause(pause_us);
    const Clock::time_point start = Clock::now();
    const bool translated = round_trip();
    const double trip = MicrosecondsSince(start);
    if (alone < 0 || !translated) {
      state.SkipWithError("a translation failed");
      return;
    }
    state.SetIterationTime(trip * 1e-6);
    engine_us.push_back(alone);
    trip_us.push_back(trip);
    ratios.push_back(trip / alone);
  }
  const int64_t server_end = ProcessRunNanoseconds(server_pid);
  const int64_t faults_end = MinorFaults(server_pid);
  const double pairs = static_cast<double>(ratios.size());
  state.counters["engine_us"] = Quantile(engine_us, 0.5);
  state.counters["trip_us"] = Quantile(trip_us, 0.5);
  state.counters["ratio"] = Quantile(ratios, 0.5);
  state.counters["ratio_q1"] = Quantile(ratios, 0.25);
  state.counters["ratio_q3"] = Quantile(ratios, 0.75);
  if (server_start >= 0 && server_end >= 0 && pairs > 0) {
    const double server_cpu_us = (server_end - server_start) * 1e-3 / pairs;
    state.counters["server_cpu_us"] = server_cpu_us;
    // What a call costs the server against what the engine alone costs.
    state.counters["server_cpu_x"] = server_cpu_us / Quantile(engine_us, 0.5);
  }
  if (faults_start >= 0 && faults_end >= 0 && pairs > 0)
    state.counters["server_faults"] = (faults_end - faults_start) / pairs;
}

void BM_PairsPeerRoad13Words(benchmark::State& state) {
  VellsrvDocumentProxy bus(kVellsrvService, kVellsrvPath, QDBusConnection::sessionBus());
  SetServerCallTimeout(bus, kCallTimeoutMs);
  QByteArray address;
  QDBusReply<int> offered = bus.GetPeerAddress(address);
  QString error;
  std::unique_ptr<PeerRoad> road;
  if (offered.isValid() && offered.value() == 0)
    road = PeerRoad::Open(address, kCallTimeoutMs, &error);
  if (road == nullptr) {
    state.SkipWithError("vellsrv offers no direct road");
    return;
  }
  if (const char* look = std::getenv("REPLY_LOOK_US"); look != nullptr && *look != '\0')
    road->SetReplyLook(std::atoi(look));
  QDBusMessage init =
      road->Call(QStringLiteral("Init"), {QByteArray(), kCallTimeoutMs, 0});
  if (init.type() != QDBusMessage::ReplyMessage || init.arguments().size() != 2 ||
      init.arguments()[0].toInt() < 0) {
    state.SkipWithError("vellsrv does not open a session");
    return;
  }
  const int32_t id = init.arguments()[1].toInt();
  const QByteArray text(kThirteenWords);
  const QByteArray segments(200, '\0');
  Pairs(state, [&] {
    QDBusMessage reply =
        road->Call(QStringLiteral("TranslateSimple"),
                   {id, kUnitType, text, kCapacity, kCapacity, segments, 0});
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 4 &&
           reply.arguments()[0].toInt() >= 0 &&
           reply.arguments()[2].toByteArray().size() > 1;
  });
  road->Call(QStringLiteral("End"), {id});
}

void BM_PairsBus13Words(benchmark::State& state) {
  QDBusConnection connection = QDBusConnection::sessionBus();
  if (!connection.isConnected()) {
    state.SkipWithError("no session bus (run bench/bus_bench_pairs.sh)");
    return;
  }
  VellsrvDocumentProxy proxy(kVellsrvService, kVellsrvPath, connection);
  SetServerCallTimeout(proxy, kCallTimeoutMs);
  int32_t id = 0;
  QDBusReply<int> init = proxy.Init(QByteArray(), kCallTimeoutMs, 0, id);
  if (!init.isValid() || init.value() < 0) {
    state.SkipWithError("vellsrv does not open a session");
    return;
  }
  const QByteArray text(kThirteenWords);
  const QByteArray segments_in(200, '\0');
  Pairs(state, [&] {
    int32_t size = 0;
    QByteArray out, segments;
    QDBusReply<int> reply = proxy.TranslateSimple(
        id, kUnitType, text, kCapacity, kCapacity, segments_in, 0, size, out, segments);
    return reply.isValid() && reply.value() >= 0 && out.size() > 1;
  });
  proxy.End(id);
}

// Enough pairs for the quartiles to settle, few enough for several rounds
// in a minute.
constexpr int kPairs = 600;

BENCHMARK(BM_PairsPeerRoad13Words)
    ->Arg(0)
    ->Arg(2000)
    ->Iterations(kPairs)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairsBus13Words)
    ->Arg(0)
    ->Arg(2000)
    ->Iterations(kPairs)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
