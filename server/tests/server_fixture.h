// The transport's side for tests: a sink that records notices, a clock the
// test moves by hand, and a fixture that builds a server over the fake engine.

#ifndef VELL_SERVER_TESTS_SERVER_FIXTURE_H_
#define VELL_SERVER_TESTS_SERVER_FIXTURE_H_

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/completion_sink.h"
#include "server/server_core.h"
#include "server/tests/fake_engine.h"

namespace server_test {

// One clock for the whole process, moved by storing into it; ServerTest hands FakeNow to the
// server through ServerOptions.
inline std::atomic<int64_t> g_fake_now{1000000};
inline int64_t FakeNow() { return g_fake_now.load(); }

// Counts CompletionQueued calls and keeps a copy of each delivered notice. Only CompletionQueued
// notifies cv_, so a waiter can wait for queued counts but not for deliveries.
class FakeSink : public CompletionSink {
 public:
  void CompletionQueued() override {
    std::lock_guard<std::mutex> lock(mu_);
    ++queued_;
    cv_.notify_all();
  }
  void DeliverCompletion(const CompletionNotice& notice) override {
    std::lock_guard<std::mutex> lock(mu_);
    delivered_.push_back(notice);
  }

  // Waits until CompletionQueued has been called count times in all.
  bool WaitForQueued(int count) {
    std::unique_lock<std::mutex> lock(mu_);
    // count is a total over the sink's life, not a count since the last wait: after two notices,
    // the next one is waited for with 3. Returns false after kWaitLimit.
    return cv_.wait_for(lock, kWaitLimit, [&] { return queued_ >= count; });
  }
  int queued() const {
    std::lock_guard<std::mutex> lock(mu_);
    return queued_;
  }
  std::vector<CompletionNotice> delivered() const {
    std::lock_guard<std::mutex> lock(mu_);
    return delivered_;
  }

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  int queued_ = 0;
  std::vector<CompletionNotice> delivered_;
};

// Every method that switches the engine to its caller, with arguments that
// would work; used to see that each one refuses what the switch refuses.
using MethodCall = std::function<int32_t(ServerCore&, int32_t)>;
inline std::vector<std::pair<std::string, MethodCall>> SwitchingCalls() {
  // Static, so the lambdas without captures can reach the buffers and their pointers stay valid
  // after return. Every list made by this function shares the same buffers.
  static char text[64];
  static uint8_t bytes[64];
  static SegmentBytes segments;
  static LearnOutBytes learn;
  static int32_t a, b, c;
  static int16_t s;
  // Clears text and sets the sizes a, b and c to 16 before each call, so one call's output or
  // changed size does not feed the next; bytes, segments, learn and s are not reset.
  auto reset = [] {
    std::memset(text, 0, sizeof(text));
    a = b = c = 16;
  };
  std::vector<std::pair<std::string, MethodCall>> calls = {
      {"Lock", [](ServerCore& sv, int32_t id) { return sv.Lock(id); }},
      {"SetTemplate", [](ServerCore& sv, int32_t id) { return sv.SetTemplate(id, "", ""); }},
      {"TranslateSimple",
       [](ServerCore& sv, int32_t id) {
         // A size of 16 is passed, although text holds 64 bytes.
         return sv.TranslateSimple(id, 0, "dog", &a, text, segments, 0);
       }},
      {"Translate",
       [](ServerCore& sv, int32_t id) {
         return sv.Translate(id, 1, 0, "dog", &b, &a, text, segments);
       }},
      {"SetTran", [](ServerCore& sv, int32_t id) { return sv.SetTran(id, 0); }},
      {"SetInfo",
       [](ServerCore& sv, int32_t id) {
         return sv.SetInfo(id, "dog", "K:dog", 0, bytes, segments, learn);
       }},
      {"GetEquiv",
       [](ServerCore& sv, int32_t id) { return sv.GetEquiv(id, 0, 0, &a, &b, bytes); }},
      {"GetWord", [](ServerCore& sv, int32_t id) { return sv.GetWord(id, 0, &a, &b, text); }},
      {"SetWord", [](ServerCore& sv, int32_t id) { return sv.SetWord(id, 0, 0); }},
      {"GetHinShi",
       [](ServerCore& sv, int32_t id) { return sv.GetHinShi(id, 0, &a, &b, text); }},
      {"SetHinShi", [](ServerCore& sv, int32_t id) { return sv.SetHinShi(id, 0, 0); }},
      {"GetInfl", [](ServerCore& sv, int32_t id) { return sv.GetInfl(id, 0, &a, &b, text); }},
      {"SetInfl", [](ServerCore& sv, int32_t id) { return sv.SetInfl(id, 0, 0); }},
      {"GetTrnTxt", [](ServerCore& sv, int32_t id) { return sv.GetTrnTxt(id, &a, text); }},
      {"CanLearn", [](ServerCore& sv, int32_t id) { return sv.CanLearn(id, &a); }},
      {"SetLearn", [](ServerCore& sv, int32_t id) { return sv.SetLearn(id, 0); }},
      {"DelLearn", [](ServerCore& sv, int32_t id) { return sv.DelLearn(id, "dog"); }},
      {"LearnDicReady", [](ServerCore& sv, int32_t id) { return sv.LearnDicReady(id, &a); }},
      {"SearchUnreg",
       [](ServerCore& sv, int32_t id) { return sv.SearchUnreg(id, "dog", &a, &b); }},
      {"ClearCache", [](ServerCore& sv, int32_t id) { return sv.ClearCache(id); }},
      {"StartPart", [](ServerCore& sv, int32_t id) { return sv.StartPart(id, ""); }},
      {"EndPart", [](ServerCore& sv, int32_t id) { return sv.EndPart(id); }},
      {"TranPart", [](ServerCore& sv, int32_t id) { return sv.TranPart(id, 0, 0); }},
      {"GetPart", [](ServerCore& sv, int32_t id) { return sv.GetPart(id, 0, &a, text); }},
      {"ChangePart", [](ServerCore& sv, int32_t id) { return sv.ChangePart(id, 0, ""); }},
      {"GetEquivPart",
       [](ServerCore& sv, int32_t id) { return sv.GetEquivPart(id, 0, 0, 0, &a, &b, bytes); }},
      {"GetWordPart",
       [](ServerCore& sv, int32_t id) { return sv.GetWordPart(id, 0, 0, &a, &b, text); }},
      {"SetWordPart", [](ServerCore& sv, int32_t id) { return sv.SetWordPart(id, 0, 0, 0); }},
      {"GetHinShiPart",
       [](ServerCore& sv, int32_t id) { return sv.GetHinShiPart(id, 0, 0, &a, &b, text); }},
      {"SetHinShiPart",
       [](ServerCore& sv, int32_t id) { return sv.SetHinShiPart(id, 0, 0, 0); }},
      {"SetInflPart", [](ServerCore& sv, int32_t id) { return sv.SetInflPart(id, 0, 0, 0); }},
      {"DeletePart", [](ServerCore& sv, int32_t id) { return sv.DeletePart(id, 0); }},
      {"IgnorePart", [](ServerCore& sv, int32_t id) { return sv.IgnorePart(id, 0); }},
      {"UsePart", [](ServerCore& sv, int32_t id) { return sv.UsePart(id, 0); }},
      {"InitBlock", [](ServerCore& sv, int32_t id) { return sv.InitBlock(id, "", &s, 0); }},
      {"TermBlock", [](ServerCore& sv, int32_t id) { return sv.TermBlock(id); }},
      {"TranBlock", [](ServerCore& sv, int32_t id) { return sv.TranBlock(id, 0, &a, text); }},
      {"GetEquivBlock",
       [](ServerCore& sv, int32_t id) { return sv.GetEquivBlock(id, 0, 0, &a, &b, bytes); }},
      {"GetWordBlock",
       [](ServerCore& sv, int32_t id) { return sv.GetWordBlock(id, 0, &a, &b, text); }},
      {"SetWordBlock", [](ServerCore& sv, int32_t id) { return sv.SetWordBlock(id, 0, 0); }},
      {"GetTextBlock", [](ServerCore& sv, int32_t id) { return sv.GetTextBlock(id, &a, text); }},
      {"GetHinShiBlock",
       [](ServerCore& sv, int32_t id) { return sv.GetHinShiBlock(id, 0, &a, &b, text); }},
      {"SetHinShiBlock",
       [](ServerCore& sv, int32_t id) { return sv.SetHinShiBlock(id, 0, 0); }},
      {"DelDict", [](ServerCore& sv, int32_t id) { return sv.DelDict(id, "dog"); }},
      {"ReferDict",
       [](ServerCore& sv, int32_t id) { return sv.ReferDict(id, "dog", &a, text); }},
      {"GetDict", [](ServerCore& sv, int32_t id) { return sv.GetDict(id, "dog", &a, text); }},
      {"GetDictTop",
       [](ServerCore& sv, int32_t id) {
         // The 64-byte text is split in two: the first 32 bytes for order and the last 32 for the
         // output.
         return sv.GetDictTop(id, std::span<char>(text, 32), &a,
                              std::span<char>(text + 32, 32));
       }},
      {"GetDictNext",
       [](ServerCore& sv, int32_t id) {
         return sv.GetDictNext(id, std::span<char>(text, 32), &a,
                               std::span<char>(text + 32, 32));
       }},
      {"TranslateHTML",
       [](ServerCore& sv, int32_t id) { return sv.TranslateHTML(id, "", "", "", 0); }},
      {"GetUserDicFD", [](ServerCore& sv, int32_t id) { return sv.GetUserDicFD(id, &a); }},
      {"AddPart", [](ServerCore& sv, int32_t id) { return sv.AddPart(id, 0, 0, &a); }},
      {"GetInflPart",
       [](ServerCore& sv, int32_t id) { return sv.GetInflPart(id, 0, 0, &a, &b, text); }},
      {"GetSegAndOrg",
       [](ServerCore& sv, int32_t id) { return sv.GetSegAndOrg(id, "", &a, &b, text); }},
      {"GetSegKeys",
       [](ServerCore& sv, int32_t id) { return sv.GetSegKeys(id, 0, "", &a, &b, text); }},
      {"GetConjList",
       [](ServerCore& sv, int32_t id) { return sv.GetConjList(id, "", "", &a, text); }},
      {"GetDictCode", [](ServerCore& sv, int32_t id) { return sv.GetDictCode(id, &a, text); }},
      {"SetDict",
       [](ServerCore& sv, int32_t id) { return sv.SetDict(id, "dog", "dog(n,*):k", &a); }},
      {"SeparateSentence",
       [](ServerCore& sv, int32_t id) {
         // Refilled on each call, after reset has zeroed text, because the call splits the text in
         // place; sizeof(text), 64, is the capacity.
         std::strcpy(text, "A dog. A cat.");
         return sv.SeparateSentence(id, text, sizeof(text), &a);
       }},
      {"ChgSysFt", [](ServerCore& sv, int32_t id) { return sv.ChgSysFt(id, "/f"); }},
  };
  for (auto& [name, call] : calls) {
    // The init-capture moves the old call out before the assignment replaces it, so the wrapper
    // owns the original and runs reset before it.
    call = [reset, inner = std::move(call)](ServerCore& sv, int32_t id) {
      reset();
      return inner(sv, id);
    };
  }
  return calls;
}

// The methods that take an id but do not switch.
inline std::vector<std::pair<std::string, MethodCall>> OtherIdCalls() {
  // No reset wrapper here: the calls that need a size set a themselves just before calling.
  static char text[64];
  static uint8_t bytes[64];
  static SegmentBytes segments;
  static int32_t a;
  return {
      {"UnLock", [](ServerCore& sv, int32_t id) { return sv.UnLock(id); }},
      {"GetInfo",
       [](ServerCore& sv, int32_t id) {
         a = sizeof(bytes);
         return sv.GetInfo(id, &a, bytes, segments);
       }},
      {"SetDictName",
       [](ServerCore& sv, int32_t id) { return sv.SetDictName(id, "	S", 1); }},
      {"SetMode", [](ServerCore& sv, int32_t id) { return sv.SetMode(id, "C"); }},
      {"SetClientWnd",
       [](ServerCore& sv, int32_t id) {
         a = 5;
         return sv.SetClientWnd(id, &a);
       }},
      {"TranStop", [](ServerCore& sv, int32_t id) { return sv.TranStop(id); }},
      {"GetTranData",
       [](ServerCore& sv, int32_t id) {
         a = sizeof(text);
         return sv.GetTranData(id, &a, text);
       }},
      {"GetDicKind", [](ServerCore& sv, int32_t id) { return sv.GetDicKind(id, "/f"); }},
      {"End", [](ServerCore& sv, int32_t id) { return sv.End(id); }},
  };
}

inline constexpr int32_t kTimeoutMs = 30000;
inline constexpr int32_t kCommand = 32788;

class ServerTest : public ::testing::Test {
 protected:
  // Builds the server over the fake engine with the hand-moved clock FakeNow.
  void SetUp() override { Build(ServerOptions{&FakeNow, true}); }
  // A failed test may leave a translation held: let it go, so that the
  // server's last End does not wait for ever.
  void TearDown() override {
    // Unblock comes before the reset, so a held translation cannot keep the server's last End
    // waiting.
    engine_.Unblock();
    server_.reset();
  }

  void Build(ServerOptions options) {
    // The old server is destroyed before the new one is built, so both never use engine_ and sink_
    // at once. The engine's call log and the sink's counts carry over to the new server.
    server_.reset();
    server_ = std::make_unique<ServerCore>(engine_, sink_, options);
  }

  // Opens a session with the given window; the test fails unless it opens.
  int32_t Open(int32_t window = 0, const char* folder = "/dict") {
    // Init reads the window through this pointer and writes the session id back through it; the
    // value is returned even when Init fails.
    int32_t window_in_id_out = window;
    EXPECT_EQ(0, server_->Init(folder, kTimeoutMs, &window_in_id_out));
    return window_in_id_out;
  }

  // Translates text for id in the call; returns the status, the text in *out.
  int32_t TranslateNow(int32_t id, const std::string& text, std::string* out = nullptr) {
    // Zero-filled, so *out is an empty string whenever the server wrote nothing.
    std::vector<char> buffer(8192);
    int32_t size = static_cast<int32_t>(buffer.size());
    SegmentBytes segments{};
    int32_t result =
        server_->TranslateSimple(id, 0, text.c_str(), &size, buffer, segments, 0);
    if (out != nullptr) *out = buffer.data();
    return result;
  }

  // QueueTranslation of |text| for |id|, asking for the whole information.
  int32_t Queue(int32_t id, const std::string& text, int32_t command = kCommand,
                int16_t segment_count = 0) {
    SegmentBytes segments{};
    // The count goes into the table's header before the queued request is made.
    SetSegmentCount(segments.data(), segment_count);
    return server_->QueueTranslation(id, 0, text.c_str(), segments, kUnitInfoBytes,
                                     command);
  }

  // GetTranResult of |id| into a string of |capacity| bytes; the text and
  // the information only when the result is not negative.
  struct QueuedAnswer {
    int32_t result = 0;
    int32_t size = 0;
    std::string text;
    int32_t info_result = 0;
    std::string info;
    bool taken = false;
  };
  QueuedAnswer Fetch(int32_t id, size_t capacity = 64) {
    // Zero-filled, so a text shorter than capacity ends in a terminator.
    std::vector<char> out(capacity, '\0');
    std::vector<uint8_t> info(kUnitInfoBytes);
    SegmentBytes segments{};
    QueuedAnswer answer;
    int32_t info_size = 0;
    answer.result = server_->GetTranResult(id, &answer.size, out, &answer.info_result,
                                           &info_size, info, segments, &answer.taken);
    if (answer.result >= 0) {
      answer.text = out.data();
      // info_size bytes are copied as they are, since the information carries no terminator.
      answer.info.assign(reinterpret_cast<const char*>(info.data()),
                         static_cast<size_t>(info_size));
    }
    return answer;
  }

  std::string TrnTxt(int32_t id, int32_t* result = nullptr) {
    // Zero-initialised, so the answer is empty when the server writes nothing; the status goes to
    // *result only when one is asked for.
    char buffer[256] = {};
    int32_t size = sizeof(buffer);
    int32_t status = server_->GetTrnTxt(id, &size, buffer);
    if (result != nullptr) *result = status;
    return buffer;
  }

  // Declared before server_, so the engine and sink outlive the server even without the explicit
  // reset.
  FakeEngine engine_;
  FakeSink sink_;
  std::unique_ptr<ServerCore> server_;
};

}  // namespace server_test

#endif  // VELL_SERVER_TESTS_SERVER_FIXTURE_H_
