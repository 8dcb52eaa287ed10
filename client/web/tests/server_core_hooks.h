// Page translation hooks over the translation server's core in this process,
// with the real engine and dictionaries: what vorn reaches over the bus,
// without the bus.  For the tests and the benchmarks of the page road.

#ifndef VELL_CLIENT_WEB_TESTS_SERVER_CORE_HOOKS_H_
#define VELL_CLIENT_WEB_TESTS_SERVER_CORE_HOOKS_H_

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "client/web/page_writer.h"
#include "server/completion_sink.h"
#include "server/engine_binding.h"
#include "server/server_core.h"

class ServerCorePageHooks : public CompletionSink {
 public:
  // Opens a session on the dictionary folder; ok() tells whether it opened.
  explicit ServerCorePageHooks(const char* dict_folder) : server_(engine_, *this) {
    opened_ = server_.Init(dict_folder, 30000, &id_) == 0 && id_ > 0;
  }
  ~ServerCorePageHooks() override {
    SetPageTranslateHooks({});
    if (opened_) server_.End(id_);
  }

  bool ok() const { return opened_; }
  // Sentences translated and refused since the hooks were installed.
  int64_t sentences() const { return sentences_; }
  int64_t failures() const { return failures_; }

  // Installs the hooks over this session.
  void Install() {
    PageTranslateHooks hooks;
    hooks.translate = [this](int32_t mode, const char* text, int32_t* length, char* out,
                             uint8_t* segs) {
      ++sentences_;
      SegmentBytes segments;
      std::memcpy(segments.data(), segs, segments.size());
      // In: the capacity; out: the length with its NUL.
      int32_t size = *length;
      int32_t status = server_.TranslateSimple(
          id_, mode, text, &size, std::span<char>(out, static_cast<size_t>(*length)),
          segments, 0);
      *length = std::max(0, size - 1);
      if (status < 0) ++failures_;
      return status;
    };
    hooks.fetch_positions = [this](int32_t* length, char*, uint8_t* segs) {
      SegmentBytes segments{};
      std::memcpy(segments.data(), segs, 2);  // the caller's count
      int32_t size = static_cast<int32_t>(info_.size());
      int32_t status = server_.GetInfo(id_, &size, info_, segments);
      std::memcpy(segs, segments.data(), segments.size());
      *length = 0;
      return status;
    };
    SetPageTranslateHooks(hooks);
  }

  // CompletionSink: every translation here is answered in its call.
  void CompletionQueued() override {}
  void DeliverCompletion(const CompletionNotice&) override {}

 private:
  EngineBinding engine_;
  ServerCore server_;
  int32_t id_ = 0;
  bool opened_ = false;
  int64_t sentences_ = 0;
  int64_t failures_ = 0;
  std::vector<uint8_t> info_ = std::vector<uint8_t>(65536);
};

#endif  // VELL_CLIENT_WEB_TESTS_SERVER_CORE_HOOKS_H_
