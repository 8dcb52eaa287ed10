/*
 * Puts a session test and error bookkeeping around each engine entry point, using SessionTest,
 * Finish and FinishAny. Finish keeps only negative results as the last error; FinishAny stores and
 * returns the result whatever its sign, for answers where zero or a positive value is the reply
 * itself. An output buffer arrives with its capacity in *size and leaves with the length written,
 * clamped to that capacity. Most text answers are also NUL-terminated inside the buffer. An id
 * becomes current only through TS_lock or TS_setmode, so one of these must run before the
 * session-tested wrappers will accept that id.
 */
#include "server/session_layer.h"

#include <algorithm>
#include <cstring>

#include "lexicon/base/server_hooks.h"
#include "server/dict_list.h"
#include "server/edit_file_dump.h"
#include "server/peer_path.h"

namespace {

// The length of the text in out, which the engine was given capacity bytes
// for; a text that fills the buffer without its NUL is cut to make room.
int32_t TerminatedLength(char* out, int32_t capacity) {
  // strnlen never reads past capacity bytes. For example, with capacity 8 and eight non-NUL bytes,
  // length is 8, out[7] becomes NUL and 7 is returned; callers then add 1 and report 8.
  size_t length = strnlen(out, static_cast<size_t>(capacity));
  if (length == static_cast<size_t>(capacity)) {
    out[capacity - 1] = '\0';
    --length;
  }
  return static_cast<int32_t>(length);
}

int16_t ToInt16(int32_t value) {
  // The value is clamped rather than wrapped: 40000 becomes 32767 and -40000 becomes -32768, so
  // the engine never sees a sign-flipped number.
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

bool SessionLayer::SessionTest(int32_t id) {
  // The error is reset before the comparison, so an error left by an earlier call never carries
  // into this one, whichever way the test goes.
  last_error_.store(status::kOk);
  if (id == current_session_.load()) return true;
  last_error_.store(status::kEngineBusy);
  return false;
}

int32_t SessionLayer::Finish(int32_t result) {
  // A non-negative result leaves last_error_ as it is, usually kOk from SessionTest. A positive
  // result such as 3 therefore returns 0, and callers must take counts from out parameters.
  if (result < 0) last_error_.store(result);
  return last_error_.load();
}

int32_t SessionLayer::FinishAny(int32_t result) {
  // Used where zero or a positive engine answer is itself the reply: FinishAny(2) stores 2 and
  // returns 2.
  last_error_.store(result);
  return result;
}

int32_t SessionLayer::TS_init(const char* folder) {
  char copy[kDictFolderBytes] = {};
  if (folder != nullptr) {
    // Measuring at most kDictFolderBytes - 1 bytes leaves the last byte of copy zero, so copy is
    // always terminated; a 200-byte folder keeps its first 127 bytes.
    size_t length = strnlen(folder, kDictFolderBytes - 1);
    std::memcpy(copy, folder, length);
    // Only one trailing separator is removed: "dir//" becomes "dir/".
    if (length > 0 && (copy[length - 1] == '\\' || copy[length - 1] == '/')) {
      copy[length - 1] = '\0';
    }
  }
  // Session, lock and error are reset before the engine starts, so after a failed start there is
  // still no current session and no lock.
  current_session_.store(kNoSession);
  lock_flag_.store(0);
  last_error_.store(status::kOk);
  int32_t result = engine_.EngInit(folder != nullptr ? copy : nullptr);
  if (result < 0) engine_.EngEnd();
  return Finish(result);
}

int32_t SessionLayer::TS_term() {
  engine_.EngEnd();
  last_error_.store(status::kOk);
  return status::kOk;
}

int32_t SessionLayer::TS_checksysfiles() {
  last_error_.store(status::kOk);
  return Finish(engine_.CheckSystemFiles());
}

int32_t SessionLayer::TS_lock(int32_t id) {
  // The lock is refused only when another id holds it. The holder may lock again, and any id may
  // take a free lock, which also makes that id current.
  if (lock_flag_.load() != 0 && id != current_session_.load()) {
    last_error_.store(status::kEngineBusy);
    return status::kEngineBusy;
  }
  current_session_.store(id);
  lock_flag_.store(1);
  last_error_.store(status::kOk);
  return status::kOk;
}

int32_t SessionLayer::TS_unlock() {
  // Unlocking leaves current_session_ as it is, so the last id that locked still passes
  // SessionTest.
  lock_flag_.store(0);
  last_error_.store(status::kOk);
  return status::kOk;
}

int32_t SessionLayer::TS_version(int32_t* size, char* out) {
  char version[kEngineVersionBytes] = {};
  engine_.EngVersion(version);
  // The last byte is forced to NUL so that strlen stops inside version.
  version[kEngineVersionBytes - 1] = '\0';
  int32_t length = static_cast<int32_t>(std::strlen(version));
  // A size of 0 or less writes nothing to out but still reports the size needed. For version "ab"
  // with *size 2, the code copies "a" plus a NUL and sets *size to 3.
  if (*size > 0) {
    int32_t copied = std::min(length, *size - 1);
    std::memcpy(out, version, static_cast<size_t>(copied));
    out[copied] = '\0';
  }
  *size = length + 1;
  last_error_.store(status::kOk);
  return status::kOk;
}

int32_t SessionLayer::TS_translatesimple(int32_t id, int32_t unit_type, const char* text,
                                         int32_t* size, char* out, uint8_t* segments) {
  if (!SessionTest(id)) return last_error_.load();
  // Unlike TS_translate, *size is left unchanged when the session test fails.
  int32_t capacity = *size;
  if (capacity < 1) return Finish(status::kBadArgument);
  // out is emptied first, so a failure that writes nothing still leaves a terminated string for
  // TerminatedLength to measure.
  out[0] = '\0';
  int32_t result = engine_.EngTranslateSimple(unit_type, text, nullptr, capacity, out,
                                              segments, target_table_);
  *size = TerminatedLength(out, capacity) + 1;
  return Finish(result);
}

int32_t SessionLayer::TS_translate(int32_t id, int32_t count, int32_t unit_type,
                                   const char* text, int32_t* segment_count,
                                   int32_t* size, char* out, uint8_t* segments) {
  int32_t capacity = *size;
  *size = 0;
  // *size was zeroed before this test, so every early return, including a refused id, a bad
  // capacity or an empty text, reports an empty output.
  if (!SessionTest(id)) return last_error_.load();
  if (capacity < 1) return Finish(status::kBadArgument);
  if (text == nullptr || text[0] == '\0') {
    out[0] = '\0';
    // An empty text returns kOk directly, without going through Finish, and leaves *segment_count
    // as it was.
    return status::kOk;
  }
  // One byte is held back for the NUL: with capacity 100 the engine may report up to 99.
  int written = capacity - 1;
  int32_t result = engine_.EngTranslate(count, unit_type, text, &written, out, segments);
  // The reported length is clamped before it is used as an index, so a negative or oversized
  // report cannot put the NUL outside out. A report of 150 with capacity 100 ends out at index 99.
  written = std::clamp(written, 0, capacity - 1);
  out[written] = '\0';
  *size = written;
  // Only a successful result is written to *segment_count; a negative one leaves it untouched.
  if (result >= 0) *segment_count = result;
  return Finish(result);
}

int32_t SessionLayer::TS_settran(int32_t id, int32_t choice) {
  if (!SessionTest(id)) return last_error_.load();
  return Finish(engine_.EngSetTran(choice));
}

int32_t SessionLayer::TS_setinfo(int32_t id, const char* source, const char* translation,
                                 int32_t info_length, const uint8_t* info,
                                 uint8_t* segments, uint8_t* learn_out) {
  if (!SessionTest(id)) return last_error_.load();
  return Finish(
      engine_.EngSetInfo(source, translation, info, info_length, segments, learn_out));
}

int32_t SessionLayer::TS_getinfo(int32_t id, int32_t* size, uint8_t* info,
                                 uint8_t* segments) {
  if (!SessionTest(id)) return last_error_.load();
  int16_t count = SegmentCount(segments);
  // The table's count is checked before the engine uses the table, so a count of 33 or -1 is
  // refused here.
  if (count < 0 || count > kMaxSegments) return Finish(status::kCommArgumentMismatch);
  int32_t result = engine_.EngGetInfo(info, *size, source_table_, segments);
  if (result >= 0) *size = result;
  return Finish(result);
}

int32_t SessionLayer::TS_getequiv(int32_t id, int32_t selector, int32_t position,
                                  int32_t* count, int32_t* list_size, int16_t* list) {
  if (!SessionTest(id)) return last_error_.load();
  int32_t result = engine_.EngGetEquiv(selector, position, list);
  // *count takes only a non-negative result, but *list_size is set to kEquivListBytes even on
  // failure.
  if (result >= 0) *count = result;
  *list_size = kEquivListBytes;
  return Finish(result);
}

int32_t SessionLayer::TS_getword(int32_t id, int32_t word, int32_t* value, int32_t* size,
                                 char* out) {
  if (!SessionTest(id)) return last_error_.load();
  int32_t capacity = *size;
  int written = capacity;
  int32_t result = engine_.EngGetWord(word, &written, out, 0);
  *size = std::clamp(written, 0, std::max(capacity, 0));
  // A zero result returns here before *value is touched, so value keeps what the client sent.
  if (result == 0) return Finish(status::kCommArgumentMismatch);
  if (result > 0) *value = result;
  return Finish(result);
}

int32_t SessionLayer::TS_gethinshi(int32_t id, int32_t word, int32_t* value,
                                   int32_t* size, char* out) {
  if (!SessionTest(id)) return last_error_.load();
  int32_t capacity = *size;
  int written = capacity;
  int32_t result = engine_.EngGetHinShi(word, &written, out);
  *size = std::clamp(written, 0, std::max(capacity, 0));
  if (result == 0) return Finish(status::kCommArgumentMismatch);
  if (result > 0) *value = result;
  return Finish(result);
}

int32_t SessionLayer::TS_setword(int32_t id, int32_t word, int32_t choice) {
  if (!SessionTest(id)) return last_error_.load();
  return Finish(engine_.EngSetWord(word, choice));
}

int32_t SessionLayer::TS_sethinshi(int32_t id, int32_t word, int32_t part_of_speech) {
  if (!SessionTest(id)) return last_error_.load();
  return Finish(engine_.EngSetHinShi(word, part_of_speech));
}

int32_t SessionLayer::TS_getinfl(int32_t id) {
  if (!SessionTest(id)) return last_error_.load();
  int32_t result = ReturnZero();
  return Finish(result == 0 ? status::kCommArgumentMismatch : result);
}

int32_t SessionLayer::TS_setinfl(int32_t id) {
  if (!SessionTest(id)) return last_error_.load();
  return Finish(ReturnZero());
}

int32_t SessionLayer::TS_settemplate(int32_t id) {
  if (!SessionTest(id)) return last_error_.load();
  return Finish(ReturnZero());
}

int32_t SessionLayer::TS_gettrntxt(int32_t id, int32_t* size, char* out) {
  if (!SessionTest(id)) return last_error_.load();
  int32_t capacity = *size;
  // A capacity below 1 is refused before out[0] is written, so an empty buffer is never touched.
  if (capacity < 1) return Finish(status::kBadArgument);
  out[0] = '\0';
  int32_t result = engine_.EngGetTrnTxt(capacity, out);
  *size = TerminatedLength(out, capacity) + 1;
  return Finish(result);
}

int32_t SessionLayer::TS_canlearn(int32_t id, int32_t* answer) {
  if (!SessionTest(id)) return last_error_.load();
  *answer = engine_.EngCanLearn() & 1;
  // The result skips Finish, so last_error_ stays kOk from SessionTest.
  return status::kOk;
}

int32_t SessionLayer::TS_setlearn(int32_t id, int32_t mode) {
  if (!SessionTest(id)) return last_error_.load();
  engine_.EngSetLearn(mode);
  return status::kOk;
}

int32_t SessionLayer::TS_setmode(int32_t id, const char* modes) {
  // TS_setmode makes id current without taking the lock, so it can switch sessions whenever no
  // lock is held.
  if (lock_flag_.load() != 0 && id != current_session_.load()) {
    last_error_.store(status::kEngineBusy);
    return status::kEngineBusy;
  }
  current_session_.store(id);
  if (modes != nullptr) engine_.EngSetMode(modes);
  last_error_.store(status::kOk);
  return status::kOk;
}

int32_t SessionLayer::TS_setdicname(int32_t id, const char* list) {
  if (!SessionTest(id)) return last_error_.load();
  // The length scan reads at most kMaxDictListBytes + 1 bytes, so an over-long list is caught
  // without scanning further.
  if (list == nullptr || strnlen(list, kMaxDictListBytes + 1) > kMaxDictListBytes) {
    return status::kBadArgument;
  }
  int count = 0;
  // Unlike the length check above, a parse failure is stored as the last error.
  if (ParseDictList(list, dict_records_, &count) != status::kOk) {
    return Finish(status::kBadArgument);
  }
  return Finish(engine_.EngSetDictName(count, dict_records_));
}

int32_t SessionLayer::TS_getuserdicfd(int32_t id, int32_t* value) {
  if (!SessionTest(id)) return last_error_.load();
  int32_t result = engine_.EngGetUserDicFD();
  if (result >= 0) *value = result;
  return Finish(result);
}

int32_t SessionLayer::TS_clearcache(int32_t id) {
  if (!SessionTest(id)) return last_error_.load();
  return Finish(engine_.EngClearCache());
}

int32_t SessionLayer::TS_chgsysft(int32_t id, const char* path) {
  if (!SessionTest(id)) return last_error_.load();
  // A path that IsPeerPath rejects never reaches the engine and is reported as
  // status::kCannotOpen.
  if (!IsPeerPath(path)) return FinishAny(status::kCannotOpen);
  return FinishAny(engine_.EngChgSysFt(path));
}

int32_t SessionLayer::TS_searchunreg(int32_t id, const char* text, int32_t* position,
                                     int32_t* length) {
  if (!SessionTest(id)) return last_error_.load();
  // The engine works with 16-bit values, so both are clamped on the way in and widened on the way
  // out. The caller's values are overwritten even when the engine fails.
  int16_t position16 = ToInt16(*position);
  int16_t length16 = ToInt16(*length);
  int32_t result = engine_.EngSearchUnreg(text, &position16, &length16, search_word_);
  *position = position16;
  *length = length16;
  return FinishAny(result);
}

int32_t SessionLayer::TS_separatesentence(int32_t id, char* text, int32_t capacity,
                                          int32_t* length) {
  if (!SessionTest(id)) return last_error_.load();
  // written starts at 0, so *length is 0 unless the engine reports a length.
  int written = 0;
  int32_t result = engine_.SplitSentences(text, capacity, &written);
  *length = written;
  return FinishAny(result);
}

int32_t SessionLayer::TS_dellearn(const char* word) {
  last_error_.store(status::kOk);
  engine_.EngDelLearn(word);
  return status::kOk;
}

int32_t SessionLayer::TS_learndicready(int32_t* ready) {
  last_error_.store(status::kOk);
  *ready = engine_.EngLearnDicReady();
  return status::kOk;
}

int32_t SessionLayer::TS_getdickind(const char* path) {
  // A name the server cannot place is no dictionary.
  if (!IsPeerPath(path)) return FinishAny(0);
  return FinishAny(engine_.EngGetDicKind(path));
}

int32_t SessionLayer::TS_edttotext(const char* edit_file, const char* text_file) {
  // Both paths must pass IsPeerPath before DumpEdtFile runs.
  if (!IsPeerPath(edit_file) || !IsPeerPath(text_file)) {
    return FinishAny(status::kCannotOpen);
  }
  return FinishAny(DumpEdtFile(edit_file, text_file));
}

int32_t SessionLayer::TS_setdict(const char* headword, const char* entry,
                                 int32_t* number) {
  last_error_.store(status::kOk);
  // number is in and out: its value goes to the engine as line, and the engine's line comes back
  // in *number whatever the result.
  int line = *number;
  int32_t result = engine_.EngSetDict(headword, entry, &line);
  *number = line;
  return Finish(result);
}

int32_t SessionLayer::TS_deldict(const char* headword) {
  last_error_.store(status::kOk);
  return Finish(engine_.EngDelDict(headword));
}

int32_t SessionLayer::TS_referdict(const char* word, int32_t* size, char* out) {
  last_error_.store(status::kOk);
  int32_t capacity = *size;
  int written = capacity;
  int32_t result = engine_.EngReferDict(word, &written, out, 1);
  *size = std::clamp(written, 0, std::max(capacity, 0));
  // The answer is the engine's: 1 when a listing (or the unregistered
  // message) was written.
  int32_t finished = Finish(result);
  // Finish still runs, so a negative result is stored. For result 1 the method returns 1; for
  // result -5 it returns the stored -5.
  return result > 0 ? result : finished;
}

int32_t SessionLayer::TS_getdict(const char* headword, int32_t* size, char* out) {
  last_error_.store(status::kOk);
  int32_t capacity = *size;
  int written = capacity;
  int32_t result = engine_.EngGetDict(headword, &written, out);
  *size = std::clamp(written, 0, std::max(capacity, 0));
  return Finish(result);
}

int32_t SessionLayer::DictListing(int (Engine::*entry)(char*, int*, char*), char* order,
                                  int32_t order_capacity, int32_t* size, char* out) {
  last_error_.store(status::kOk);
  // dict_order_ is zeroed on each call, so a shorter order leaves no bytes of a longer earlier one
  // behind.
  std::memset(dict_order_, 0, sizeof(dict_order_));
  if (order != nullptr && order_capacity > 0) {
    // The copy stops at the first NUL and at no more than order_capacity or kDictOrderBytes - 1
    // bytes, so dict_order_ keeps its final zero.
    std::memcpy(dict_order_, order,
                strnlen(order, std::min<size_t>(order_capacity, kDictOrderBytes - 1)));
  }
  int32_t capacity = *size;
  int written = capacity;
  int32_t result = (engine_.*entry)(dict_order_, &written, out);
  *size = std::clamp(written, 0, std::max(capacity, 0));
  if (order != nullptr && order_capacity > 0) {
    // The final byte is reset so that strlen stays inside dict_order_ whatever the engine wrote.
    // The write-back is then cut to order_capacity - 1 bytes plus a NUL, so a 20-byte order going
    // into a 16-byte buffer keeps 15 bytes.
    dict_order_[kDictOrderBytes - 1] = '\0';
    size_t length = std::min<size_t>(std::strlen(dict_order_), order_capacity - 1);
    std::memcpy(order, dict_order_, length);
    order[length] = '\0';
  }
  return Finish(result);
}

int32_t SessionLayer::TS_getdicttop(char* order, int32_t order_capacity, int32_t* size,
                                    char* out) {
  return DictListing(&Engine::EngGetDictTop, order, order_capacity, size, out);
}

int32_t SessionLayer::TS_getdictnext(char* order, int32_t order_capacity, int32_t* size,
                                     char* out) {
  return DictListing(&Engine::EngGetDictNext, order, order_capacity, size, out);
}

int32_t SessionLayer::OpenParts(int32_t id, bool clear) {
  if (!SessionTest(id)) return last_error_.load();
  // SessionTest already required id to be current, so TS_lock here takes or retakes the lock for
  // that same id.
  int32_t result = TS_lock(id);
  if (result < 0) return result;
  // Only StartPart clears the part states; InitBlock keeps them.
  if (clear) parts_.ClearStates();
  return status::kOk;
}

int32_t SessionLayer::TS_startpart(int32_t id) { return OpenParts(id, true); }

int32_t SessionLayer::TS_initblock(int32_t id) { return OpenParts(id, false); }

int32_t SessionLayer::TS_endpart(int32_t id) {
  if (!SessionTest(id)) return last_error_.load();
  // TS_unlock frees the lock but leaves id current.
  return TS_unlock();
}

int32_t SessionLayer::TS_addpart(int32_t id, int32_t* value) {
  if (!SessionTest(id)) return last_error_.load();
  *value = id;
  return status::kOk;
}

int32_t SessionLayer::TS_tranpart(int32_t id, int32_t index) {
  if (!SessionTest(id)) return last_error_.load();
  // Only the index range is checked; nothing in the part table changes.
  if (!PartTable::IsValidIndex(index)) return Finish(status::kBadArgument);
  return status::kOk;
}

int32_t SessionLayer::TS_changepart(int32_t id, int32_t index) {
  return TS_tranpart(id, index);
}

int32_t SessionLayer::TS_getpart(int32_t id, int32_t index, int32_t* size,
                                 const char* text, int32_t capacity) {
  if (!SessionTest(id)) return last_error_.load();
  if (!PartTable::IsValidIndex(index)) return Finish(status::kBadArgument);
  // text is the caller's own buffer, measured within capacity; a null text or a capacity of 0
  // gives *size 1.
  size_t length = (text != nullptr && capacity > 0) ? strnlen(text, capacity) : 0;
  *size = static_cast<int32_t>(length) + 1;
  return status::kOk;
}

int32_t SessionLayer::TS_getequivpart(int32_t id, int32_t* count, int32_t* list_size) {
  if (!SessionTest(id)) return last_error_.load();
  *count = id;
  *list_size = kEquivListBytes;
  return status::kOk;
}

int32_t SessionLayer::TS_getwordpart(int32_t id, int32_t* value) {
  if (!SessionTest(id)) return last_error_.load();
  *value = id;
  return status::kOk;
}

int32_t SessionLayer::TS_setwordpart(int32_t id) {
  if (!SessionTest(id)) return last_error_.load();
  return status::kOk;
}

int32_t SessionLayer::PartIndexed(int32_t id, int32_t index,
                                  Status (PartTable::*change)(int32_t)) {
  if (!SessionTest(id)) return last_error_.load();
  // The PartTable member chosen by the caller makes the change, and its Status goes through
  // Finish, so a failure becomes the last error.
  return Finish((parts_.*change)(index));
}

int32_t SessionLayer::TS_deletepart(int32_t id, int32_t index) {
  return PartIndexed(id, index, &PartTable::Delete);
}

int32_t SessionLayer::TS_ignorepart(int32_t id, int32_t index) {
  return PartIndexed(id, index, &PartTable::Ignore);
}

int32_t SessionLayer::TS_usepart(int32_t id, int32_t index) {
  return PartIndexed(id, index, &PartTable::Use);
}

int32_t SessionLayer::TS_tranblock(int32_t id, const int32_t* size, char* out,
                                   int32_t capacity) {
  if (!SessionTest(id)) return last_error_.load();
  // The size must lie in 1..capacity so that out[*size - 1] falls inside the buffer: with capacity
  // 10, a size of 10 puts the NUL at index 9, and 0 or 11 is refused.
  if (*size < 1 || *size > capacity) return Finish(status::kBadArgument);
  out[*size - 1] = '\0';
  return status::kOk;
}
