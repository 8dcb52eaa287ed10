// The session layer between the server's methods and the engine: which
// session the engine serves, the lock one session can hold, the last error
// that the method Error reports, the parsing of dictionary lists, and the part
// and block methods, which it answers from its own table without the engine.
//
// The common form of a wrapper TS_<method> (id, ...): lastError = 0; an id
// that is not the current session gives status::kEngineBusy (stored); else the
// engine entry runs, a negative result is stored, and lastError is returned.
// Where a wrapper differs it says so.
//
// A size argument brings the capacity of the buffer beside it, which the
// caller has already checked against the buffer it holds.
//
// Threads: the server calls the layer from one thread at a time, its main
// thread or its worker (TS_translatesimple).  The three values that the main
// thread may read while the worker translates (current session, lock flag,
// last error) are atomic.

#ifndef VELL_SERVER_SESSION_LAYER_H_
#define VELL_SERVER_SESSION_LAYER_H_

#include <atomic>
#include <cstdint>

#include "engine/control/dict_name_record.h"
#include "lexicon/base/status.h"
#include "server/engine.h"
#include "server/part_table.h"
#include "server/segment_table.h"

inline constexpr int kDictFolderBytes = 128;  // with its NUL
inline constexpr int kSearchWordBytes = 1024;
inline constexpr int32_t kNoSession = -1;

class SessionLayer {
 public:
  explicit SessionLayer(Engine& engine) : engine_(engine) {}

  SessionLayer(const SessionLayer&) = delete;
  SessionLayer& operator=(const SessionLayer&) = delete;

  int32_t current_session() const { return current_session_.load(); }
  void set_current_session(int32_t id) { current_session_.store(id); }
  bool lock_flag() const { return lock_flag_.load() != 0; }
  void clear_lock_flag() { lock_flag_.store(0); }
  // What the method Error answers.
  int32_t last_error() const { return last_error_.load(); }
  // Keeps a failure that the server found around the wrappers as the last
  // error (a later wrapper call would otherwise have reset it).
  void RecordError(int32_t status) { last_error_.store(status); }

  // Resets the layer and starts the engine from the folder (nullptr: none),
  // cut at 127 bytes and without one final "\" or "/".  When the engine fails
  // to start, what it opened is closed again (EngEnd) and the failure is
  // returned, so that a later start begins from a stopped engine.
  int32_t TS_init(const char* folder);
  // Stops the engine.  No session test; 0.
  int32_t TS_term();
  // Whether the running engine's system files are still whole (a later
  // client's Init); no session test, a failure stored.
  int32_t TS_checksysfiles();
  int32_t TS_lock(int32_t id);
  int32_t TS_unlock();
  // No session test; *size = length of the version text + 1 (the text is cut
  // to the capacity).
  int32_t TS_version(int32_t* size, char* out);

  // out is emptied first; *size = length of out + 1, also after a failure.
  int32_t TS_translatesimple(int32_t id, int32_t unit_type, const char* text,
                             int32_t* size, char* out, uint8_t* segments);
  // *size = 0 first; an empty text gives an empty out; else the engine gets
  // capacity - 1, out ends at the length it reports (the list of texts ends
  // with an empty text), *size = that length, and the number of texts goes to
  // *segment_count.
  int32_t TS_translate(int32_t id, int32_t count, int32_t unit_type, const char* text,
                       int32_t* segment_count, int32_t* size, char* out,
                       uint8_t* segments);
  int32_t TS_settran(int32_t id, int32_t choice);
  int32_t TS_setinfo(int32_t id, const char* source, const char* translation,
                     int32_t info_length, const uint8_t* info, uint8_t* segments,
                     uint8_t* learn_out);
  // status::kCommArgumentMismatch for a table count outside 0 to 32; the
  // length written goes to *size.
  int32_t TS_getinfo(int32_t id, int32_t* size, uint8_t* info, uint8_t* segments);
  // list: kEquivListValues values.
  int32_t TS_getequiv(int32_t id, int32_t selector, int32_t position, int32_t* count,
                      int32_t* list_size, int16_t* list);
  // A result of 0 (no answer) becomes status::kCommArgumentMismatch.
  int32_t TS_getword(int32_t id, int32_t word, int32_t* value, int32_t* size, char* out);
  int32_t TS_gethinshi(int32_t id, int32_t word, int32_t* value, int32_t* size,
                       char* out);
  int32_t TS_setword(int32_t id, int32_t word, int32_t choice);
  int32_t TS_sethinshi(int32_t id, int32_t word, int32_t part_of_speech);
  // Inflection and templates are not kept: GetInfl has no answer.
  int32_t TS_getinfl(int32_t id);
  int32_t TS_setinfl(int32_t id);
  int32_t TS_settemplate(int32_t id);
  int32_t TS_gettrntxt(int32_t id, int32_t* size, char* out);
  int32_t TS_canlearn(int32_t id, int32_t* answer);
  int32_t TS_setlearn(int32_t id, int32_t mode);
  // status::kEngineBusy (stored) while another session holds the lock; else
  // the session becomes current and the modes (when given) are applied; 0.
  int32_t TS_setmode(int32_t id, const char* modes);
  // The list's form: dict_list.h.  No list or one too long: kBadArgument with
  // lastError left 0.
  int32_t TS_setdicname(int32_t id, const char* list);
  int32_t TS_getuserdicfd(int32_t id, int32_t* value);
  int32_t TS_clearcache(int32_t id);
  // The result, whatever its sign, is stored and returned.
  int32_t TS_chgsysft(int32_t id, const char* path);
  int32_t TS_searchunreg(int32_t id, const char* text, int32_t* position,
                         int32_t* length);
  int32_t TS_separatesentence(int32_t id, char* text, int32_t capacity, int32_t* length);

  // The dictionary wrappers: no session test.
  int32_t TS_dellearn(const char* word);
  int32_t TS_learndicready(int32_t* ready);
  int32_t TS_getdickind(const char* path);
  // The edit-file dump (edit_file_dump.h); no session test, the result
  // stored whatever its sign.
  int32_t TS_edttotext(const char* edit_file, const char* text_file);
  int32_t TS_setdict(const char* headword, const char* entry, int32_t* number);
  int32_t TS_deldict(const char* headword);
  int32_t TS_referdict(const char* word, int32_t* size, char* out);
  int32_t TS_getdict(const char* headword, int32_t* size, char* out);
  // order: in and out, order_capacity bytes.
  int32_t TS_getdicttop(char* order, int32_t order_capacity, int32_t* size, char* out);
  int32_t TS_getdictnext(char* order, int32_t order_capacity, int32_t* size, char* out);

  // The part and block methods, after the common session test.  An index
  // outside 0 to 7 gives status::kBadArgument (stored).
  int32_t TS_startpart(int32_t id);  // also clears every part's state
  int32_t TS_initblock(int32_t id);
  int32_t TS_endpart(int32_t id);  // also TermBlock
  int32_t TS_addpart(int32_t id, int32_t* value);
  int32_t TS_tranpart(int32_t id, int32_t index);
  int32_t TS_changepart(int32_t id, int32_t index);
  // *size = length of the text already in the caller's string + 1.
  int32_t TS_getpart(int32_t id, int32_t index, int32_t* size, const char* text,
                     int32_t capacity);
  int32_t TS_getequivpart(int32_t id, int32_t* count, int32_t* list_size);  // also Block
  int32_t TS_getwordpart(int32_t id, int32_t* value);  // every Get...Part and Get...Block
  int32_t TS_setwordpart(int32_t id);  // every Set...Part and Set...Block, GetTextBlock
  int32_t TS_deletepart(int32_t id, int32_t index);
  int32_t TS_ignorepart(int32_t id, int32_t index);
  int32_t TS_usepart(int32_t id, int32_t index);
  // Writes a NUL at byte *size - 1 of out; *size stays.  kBadArgument for a
  // size outside 1 to capacity.
  int32_t TS_tranblock(int32_t id, const int32_t* size, char* out, int32_t capacity);

  const PartTable& parts() const { return parts_; }

 private:
  // lastError = 0; false (lastError = kEngineBusy) when id is not current.
  bool SessionTest(int32_t id);
  // Stores a negative result; returns lastError.
  int32_t Finish(int32_t result);
  // Stores the result whatever its sign and returns it.
  int32_t FinishAny(int32_t result);
  // The part methods that take an index.
  int32_t PartIndexed(int32_t id, int32_t index, Status (PartTable::*change)(int32_t));
  // GetDictTop and GetDictNext through the engine's own order buffer.
  int32_t DictListing(int (Engine::*entry)(char*, int*, char*), char* order,
                      int32_t order_capacity, int32_t* size, char* out);
  // StartPart and InitBlock: the lock, and maybe a clear table.
  int32_t OpenParts(int32_t id, bool clear);

  Engine& engine_;
  std::atomic<int32_t> current_session_{kNoSession};
  std::atomic<int32_t> lock_flag_{0};
  std::atomic<int32_t> last_error_{0};
  PartTable parts_;
  DictNameRecord dict_records_[kMaxDictNames];
  uint8_t source_table_[kSegmentTableBytes] = {};
  uint8_t target_table_[kSegmentTableBytes] = {};
  char search_word_[kSearchWordBytes] = {};
  char dict_order_[kDictOrderBytes] = {};
};

#endif  // VELL_SERVER_SESSION_LAYER_H_
