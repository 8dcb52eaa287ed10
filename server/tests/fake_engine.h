// A stand-in for the translation engine: it records every call, answers
// scripted results, keeps a small model of the engine's state (the current
// unit, the mode, the dictionaries) so that saving and restoring a client's
// state can be seen, notices when two threads are inside it at once, and can
// hold a translation until the test releases it.

#ifndef VELL_SERVER_TESTS_FAKE_ENGINE_H_
#define VELL_SERVER_TESTS_FAKE_ENGINE_H_

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lexicon/base/server_hooks.h"
#include "lexicon/base/status.h"
#include "platform/little_endian.h"
#include "server/engine.h"
#include "server/segment_table.h"

namespace server_test {

inline constexpr auto kWaitLimit = std::chrono::seconds(20);

// A UnitInfo of the fake: this prefix and the translated text.
inline constexpr char kInfoPrefix[] = "INFO:";

// What the fake translates a text into.
inline std::string FakeTranslation(const std::string& text) { return "K:" + text; }

// Every engine entry builds an Enter guard, which records the call and counts threads inside, then
// usually asks Scripted for a queued result, and only without one runs its default behaviour. The
// defaults read and write unit_, mode_, dicts_ and running_ under mu_.
class FakeEngine : public Engine {
 public:
  // A copy of one record that EngSetDictName accepted, with the kind and path as they were passed
  // in.
  struct Dict {
    int16_t kind;
    std::string path;
  };

  // The next call of the named entry returns result and does nothing else.
  void Script(const std::string& entry, int result) {
    // Results queue per entry name, first in first out, so two Script calls for one entry answer
    // its next two calls. EngVersion, EngEnd and EngSetMode never call Scripted, so a script for
    // them is never used.
    std::lock_guard<std::mutex> lock(mu_);
    script_[entry].push_back(result);
  }

  // Read by HoldTranslation at the start of each EngTranslateSimple; no other entry is ever held.
  enum class Hold {
    kNone,
    // EngTranslateSimple waits inside the engine until Release.
    kUntilRelease,
    // EngTranslateSimple polls CheckTranStop, as the engine does while it
    // parses, until the server asks it to stop or its time runs out.
    kUntilStopped,
  };
  void BlockTranslations(Hold hold) {
    // Changes only translations that start later: a call already held keeps waiting for its
    // release count, so only Unblock or Release lets it go.
    std::lock_guard<std::mutex> lock(mu_);
    hold_ = hold;
  }
  // Waits until a translation is held; false when none came.
  bool WaitUntilBlocked() {
    std::unique_lock<std::mutex> lock(mu_);
    // Woken by the notify_all that HoldTranslation sends after ++blocked_. Returns true at once if
    // a translation is already held, and false after kWaitLimit.
    return cv_.wait_for(lock, kWaitLimit, [this] { return blocked_ > 0; });
  }
  // Lets the held translation go on; it then polls CheckTranStop once.
  void Release() {
    std::lock_guard<std::mutex> lock(mu_);
    // Each held call waits until releases_ reaches the value it saw on entry plus one. So a single
    // Release frees every call held since the last Release, because they all wait for the same
    // count.
    ++releases_;
    cv_.notify_all();
  }
  // Holds nothing more and lets every held translation go.
  void Unblock() {
    std::lock_guard<std::mutex> lock(mu_);
    hold_ = Hold::kNone;
    // A jump of 1000 passes the target of every call held now, and hold_ is kNone, so later calls
    // do not hold.
    releases_ += 1000;
    cv_.notify_all();
  }

  std::vector<std::string> calls() const {
    std::lock_guard<std::mutex> lock(mu_);
    // Returns a copy made under mu_, with calls in the order their Enter guards took the lock;
    // some entries include their arguments, e.g. "EngTranslateSimple(dog)".
    return calls_;
  }
  int CountCalls(const std::string& prefix) const {
    std::lock_guard<std::mutex> lock(mu_);
    // Counts by prefix through rfind(prefix, 0) == 0, so "EngTranslate" counts both
    // "EngTranslate(...)" and "EngTranslateSimple(...)" calls.
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(),
                      [&](const auto& call) { return call.rfind(prefix, 0) == 0; }));
  }
  std::string mode() const {
    std::lock_guard<std::mutex> lock(mu_);
    return mode_;
  }
  std::vector<Dict> dicts() const {
    std::lock_guard<std::mutex> lock(mu_);
    return dicts_;
  }
  std::optional<std::string> unit() const {
    std::lock_guard<std::mutex> lock(mu_);
    // Empty until a translation or EngSetInfo sets it; a successful default EngInit empties it
    // again.
    return unit_;
  }
  bool running() const {
    std::lock_guard<std::mutex> lock(mu_);
    // Set by the default EngInit and cleared by EngEnd; a scripted EngInit leaves it unchanged.
    return running_;
  }
  // True once two calls were inside the engine at the same time.
  bool overlapped() const { return overlapped_.load(); }

  void EngVersion(char* out) override {
    Enter guard(this, "EngVersion");
    // No capacity check: out must hold at least the 15 bytes of this string with its terminator.
    std::strcpy(out, "FakeEngine 1.0");
  }
  int EngInit(const char* folder) override {
    Enter guard(this, std::string("EngInit(") + (folder ? folder : "<none>") + ")");
    if (auto scripted = Scripted("EngInit")) return *scripted;
    std::lock_guard<std::mutex> lock(mu_);
    running_ = true;
    unit_.reset();
    return 0;
  }
  void EngEnd() override {
    Enter guard(this, "EngEnd");
    std::lock_guard<std::mutex> lock(mu_);
    running_ = false;
  }
  int EngTranslateSimple(int unit_type, const char* text, const char* template_text,
                         int capacity, char* out, uint8_t* source_segments,
                         uint8_t* target_segments) override {
    Enter guard(this, std::string("EngTranslateSimple(") + text + ")");
    // A scripted result returns before the busy mark, the hold and any write to out or unit_.
    if (auto scripted = Scripted("EngTranslateSimple")) return *scripted;
    // As the engine does: without the server's hooks the default control's
    // busy time starts with the translation, not with the test program.
    MarkDefaultBusy();
    // HoldTranslation returns kTranGoOn when nothing was held or a Release ended the hold, so
    // CheckTranStop is polled once more. This way a stop asked for during a kUntilRelease hold is
    // still seen.
    int poll = HoldTranslation();
    if (poll == kTranGoOn) poll = CheckTranStop(0);
    if (poll == kTranTimedOut) return status::kBusyTimeout;
    if (poll == kTranStopRequested) return status::kStopped;
    std::string result = FakeTranslation(text);
    // Capacity counts the terminator: "dog" becomes "K:dog", which needs 6 bytes, so a capacity of
    // 5 gives kTextTooLong and leaves unit_ unchanged.
    if (static_cast<int>(result.size()) + 1 > capacity) return status::kTextTooLong;
    std::memcpy(out, result.c_str(), result.size() + 1);
    // Only the target table is filled, from the length of the result; source_segments is never
    // written.
    FillTable(target_segments, static_cast<int>(result.size()));
    std::lock_guard<std::mutex> lock(mu_);
    // The stored translation is what EngGetTrnTxt and EngGetInfo answer later.
    unit_ = result;
    return 0;
  }
  // *size is the capacity on entry and the bytes written, terminator included, on success. Success
  // returns 1, and nothing is held or filled into segments.
  int EngTranslate(int count, int unit_type, const char* text, int* size, char* out,
                   uint8_t* segments) override {
    Enter guard(this, std::string("EngTranslate(") + text + ")");
    if (auto scripted = Scripted("EngTranslate")) return *scripted;
    std::string result = FakeTranslation(text);
    int length = static_cast<int>(result.size()) + 1;
    if (length > *size) return status::kTextTooLong;
    std::memcpy(out, result.c_str(), result.size() + 1);
    *size = length;
    std::lock_guard<std::mutex> lock(mu_);
    unit_ = result;
    return 1;
  }
  int EngSetTran(int choice) override { return Simple("EngSetTran", 0); }
  int EngSetInfo(const char* source, const char* translation, const uint8_t* info,
                 int info_length, uint8_t* segments, uint8_t* learn_out) override {
    // Taken as exactly info_length bytes, so zero bytes inside the record are kept.
    std::string record(reinterpret_cast<const char*>(info), info_length);
    Enter guard(this, "EngSetInfo(" + record + ")");
    if (auto scripted = Scripted("EngSetInfo")) return *scripted;
    // The inverse of EngGetInfo: "INFO:K:dog" restores unit_ to "K:dog". A record without the
    // prefix fails and leaves unit_ unchanged.
    if (record.rfind(kInfoPrefix, 0) != 0) return status::kInfoMismatch;
    std::lock_guard<std::mutex> lock(mu_);
    unit_ = record.substr(std::strlen(kInfoPrefix));
    return 0;
  }
  int EngGetInfo(uint8_t* info, int capacity, uint8_t* source_segments,
                 uint8_t* target_segments) override {
    Enter guard(this, "EngGetInfo(" + std::to_string(capacity) + ")");
    if (auto scripted = Scripted("EngGetInfo")) return *scripted;
    // Uses the locking getter, so mu_ must not be held at this point.
    std::optional<std::string> unit = this->unit();
    if (!unit) return status::kNotTranslated;
    std::string record = kInfoPrefix + *unit;
    // No terminator is written, so an exact fit passes: "INFO:K:dog" is 10 bytes and fits a
    // capacity of 10. The result is the byte count.
    if (static_cast<int>(record.size()) > capacity) return status::kNoRoom;
    std::memcpy(info, record.data(), record.size());
    FillTable(source_segments, static_cast<int>(unit->size()));
    FillTable(target_segments, static_cast<int>(unit->size()));
    return static_cast<int>(record.size());
  }
  int EngGetEquiv(int selector, int position, int16_t* list) override {
    Enter guard(this, "EngGetEquiv");
    if (auto scripted = Scripted("EngGetEquiv")) return *scripted;
    // Each value repeats i in both of its bytes, e.g. i = 2 gives 0x0202. The result is 5 whatever
    // the list length.
    for (int i = 0; i < kEquivListValues; ++i) list[i] = static_cast<int16_t>(0x0101 * i);
    return 5;
  }
  int EngGetWord(int word, int* size, char* out, int learnable) override {
    return WriteWord("EngGetWord", "word", size, out);
  }
  int EngSetWord(int word, int choice) override { return Simple("EngSetWord", 0); }
  int EngGetHinShi(int word, int* size, char* out) override {
    return WriteWord("EngGetHinShi", "noun", size, out);
  }
  int EngSetHinShi(int word, int part_of_speech) override {
    return Simple("EngSetHinShi", 0);
  }
  int EngGetTrnTxt(int capacity, char* out) override {
    Enter guard(this, "EngGetTrnTxt");
    if (auto scripted = Scripted("EngGetTrnTxt")) return *scripted;
    std::optional<std::string> unit = this->unit();
    // Fails before any translation or SetInfo, and after a default EngInit.
    if (!unit) return status::kNotTranslated;
    if (static_cast<int>(unit->size()) + 1 > capacity) return status::kTextTooLong;
    std::memcpy(out, unit->c_str(), unit->size() + 1);
    return 0;
  }
  int EngCanLearn() override { return Simple("EngCanLearn", 3); }
  int EngSetLearn(int mode) override { return Simple("EngSetLearn", 1); }
  int EngDelLearn(const char* word) override { return Simple("EngDelLearn", 1); }
  int EngLearnDicReady() override { return Simple("EngLearnDicReady", 1); }
  void EngSetMode(const char* modes) override {
    Enter guard(this, std::string("EngSetMode(") + modes + ")");
    std::lock_guard<std::mutex> lock(mu_);
    mode_ = modes;
  }
  int EngSetDictName(int count, DictNameRecord* records) override {
    Enter guard(this, "EngSetDictName(" + std::to_string(count) + ")");
    if (auto scripted = Scripted("EngSetDictName")) return *scripted;
    // Returns before dicts_ is cleared, so the earlier list is kept.
    if (records == nullptr) return status::kBadArgument;
    std::lock_guard<std::mutex> lock(mu_);
    // Cleared first, so a failing list keeps only the records before the one that failed. With
    // three records whose second is "/missing", dicts_ holds the first, records[1].kind becomes
    // kDictKindFailed and the result is DictListFailed(1).
    dicts_.clear();
    for (int i = 0; i < count; ++i) {
      // A dictionary named "/missing" cannot be opened.
      if (std::string(records[i].path) == "/missing") {
        records[i].kind = kDictKindFailed;
        return status::DictListFailed(i);
      }
      dicts_.push_back(Dict{records[i].kind, records[i].path});
    }
    return 0;
  }
  int EngGetDicKind(const char* path) override { return Simple("EngGetDicKind", 2); }
  int EngChgSysFt(const char* path) override { return Simple("EngChgSysFt", 0); }
  int EngGetUserDicFD() override { return Simple("EngGetUserDicFD", -1); }
  int EngSearchUnreg(const char* text, int16_t* position, int16_t* length,
                     char* word) override {
    Enter guard(this, "EngSearchUnreg");
    if (auto scripted = Scripted("EngSearchUnreg")) return *scripted;
    // word must hold 4 bytes. *position moves by 4 from whatever the caller passed, and the result
    // 1 stands for a word found.
    std::strcpy(word, "zyx");
    *position = static_cast<int16_t>(*position + 4);
    *length = 3;
    return 1;
  }
  int EngClearCache() override { return Simple("EngClearCache", 0); }
  int EngSetDict(const char* headword, const char* entry, int* number) override {
    return Simple("EngSetDict", 0);
  }
  int EngDelDict(const char* headword) override { return Simple("EngDelDict", 0); }
  int EngReferDict(const char* word, int* size, char* out, int numbered) override {
    return WriteWord("EngReferDict", "1. reading", size, out);
  }
  int EngGetDict(const char* headword, int* size, char* out) override {
    return WriteWord("EngGetDict", "entry(n,*):k", size, out);
  }
  int EngGetDictTop(char* order, int* size, char* out) override {
    // Written before WriteWord runs its guard and script, so order changes even when a scripted
    // result is returned.
    std::strcpy(order, "apple");
    return WriteWord("EngGetDictTop", "apple(n,*):k", size, out);
  }
  int EngGetDictNext(char* order, int* size, char* out) override {
    std::strcpy(order, "banana");
    return WriteWord("EngGetDictNext", "banana(n,*):k", size, out);
  }
  int CheckSystemFiles() override { return Simple("CheckSystemFiles", 0); }
  int SplitSentences(char* text, int capacity, int* length) override {
    Enter guard(this, "SplitSentences");
    if (auto scripted = Scripted("SplitSentences")) return *scripted;
    *length = text != nullptr ? static_cast<int>(std::strlen(text)) + 1 : 0;
    return 0;
  }

 private:
  // Records a call and watches for a second thread inside the engine.
  class Enter {
   public:
    Enter(FakeEngine* engine, std::string call) : engine_(engine) {
      // Counted without mu_ and before the lock. A held EngTranslateSimple keeps inside_ at 1 for
      // its whole hold, so any other engine call during a hold sets overlapped_.
      if (engine_->inside_.fetch_add(1) != 0) engine_->overlapped_.store(true);
      std::lock_guard<std::mutex> lock(engine_->mu_);
      engine_->calls_.push_back(std::move(call));
    }
    ~Enter() { engine_->inside_.fetch_sub(1); }

   private:
    // Not owned; the guard lives only within one engine call.
    FakeEngine* engine_;
  };

  std::optional<int> Scripted(const std::string& entry) {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = script_.find(entry);
    // An entry that was never scripted or is used up falls through; its empty deque stays in the
    // map.
    if (it == script_.end() || it->second.empty()) return std::nullopt;
    int result = it->second.front();
    it->second.pop_front();
    return result;
  }

  int Simple(const std::string& entry, int result) {
    // Records only the entry name, without arguments.
    Enter guard(this, entry);
    if (auto scripted = Scripted(entry)) return *scripted;
    return result;
  }

  int WriteWord(const std::string& entry, const std::string& text, int* size, char* out) {
    Enter guard(this, entry);
    if (auto scripted = Scripted(entry)) return *scripted;
    // *size is in and out: "noun" needs at least 5, sets *size to 5 and returns 1.
    if (static_cast<int>(text.size()) + 1 > *size) return status::kTextTooLong;
    std::memcpy(out, text.c_str(), text.size() + 1);
    *size = static_cast<int>(text.size()) + 1;
    return 1;
  }

  // Holds the translation as the test asked; what CheckTranStop said when it
  // ended the hold, else kTranGoOn.
  int HoldTranslation() {
    std::unique_lock<std::mutex> lock(mu_);
    if (hold_ == Hold::kNone) return kTranGoOn;
    // The target is taken on entry, so only Releases that come after this call count.
    int release = releases_ + 1;
    ++blocked_;
    // Wakes WaitUntilBlocked.
    cv_.notify_all();
    int poll = kTranGoOn;
    if (hold_ == Hold::kUntilRelease) {
      // poll stays kTranGoOn here, so the caller polls CheckTranStop once after the release.
      cv_.wait(lock, [&] { return releases_ >= release; });
    } else {
      while (poll == kTranGoOn && releases_ < release) {
        // mu_ is dropped while calling out to CheckTranStop, so that Release, Unblock and the
        // getters can run between polls.
        lock.unlock();
        poll = CheckTranStop(0);
        lock.lock();
        // Paces the polls at about 1 ms, and wakes early on Release or Unblock.
        cv_.wait_for(lock, std::chrono::milliseconds(1));
      }
    }
    // No notify: WaitUntilBlocked only waits for blocked_ to go above 0.
    --blocked_;
    return poll;
  }

  static void FillTable(uint8_t* table, int length) {
    // A null table is skipped, since callers pass tables they may not have.
    if (table == nullptr) return;
    std::memset(table, 0, kSegmentTableBytes);
    SetSegmentCount(table, 1);
    table[2] = 12;  // kind: a sentence
    // For "K:dog", length 5 stores a last offset of 4.
    little_endian::StoreI16(table + 6, static_cast<int16_t>(length - 1));  // last offset
  }

  // Guards every field below except inside_ and overlapped_; it is mutable so the const getters
  // can lock it.
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::vector<std::string> calls_;
  std::map<std::string, std::deque<int>> script_;
  std::optional<std::string> unit_;
  std::string mode_;
  std::vector<Dict> dicts_;
  bool running_ = false;
  Hold hold_ = Hold::kNone;
  // Number of translations held at this moment.
  int blocked_ = 0;
  // Only ever grows; held calls compare it with the target they took on entry.
  int releases_ = 0;
  std::atomic<int> inside_{0};
  std::atomic<bool> overlapped_{false};
};

}  // namespace server_test

#endif  // VELL_SERVER_TESTS_FAKE_ENGINE_H_
