// The list of open user dictionaries: at most 10 rows, filled from the first,
// which the look-up searches beside the system dictionary; one of them may be
// the writable dictionary that the dictionary methods edit.
//
// A row is named elsewhere by its list code, its position with bit 0x10 set
// (0x10 to 0x19); that code is the source kind of the readings it gives.  The
// list is emptied and filled again on every change of the dictionary names;
// rows are never removed one by one.

#ifndef VELL_LEXICON_DICTIONARIES_USER_DICT_LIST_H_
#define VELL_LEXICON_DICTIONARIES_USER_DICT_LIST_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/user_dict_files.h"
#include "lexicon/store/keyed_store.h"

inline constexpr int32_t kMaxUserDicts = 10;
inline constexpr int32_t kUserDictCodeBit = 0x10;
// A row's match length when it has no match.
inline constexpr int16_t kNoUserDictMatch = 0x7FFF;

struct UserDictSlot {
  int32_t match_position;  // text position of the row's last match; -1 none
  int16_t handle;          // the row's store; -1 closed
  int16_t match_length;    // kNoUserDictMatch none
  int16_t longest_start;   // widest span matched in this sentence; -1 none
  int16_t longest_end;
  uint8_t before_system;  // consulted ahead of the system dictionary
  uint8_t usable;         // protected, or stamped by this engine
  uint8_t kind;           // kDictKindUserFile or kDictKindProtected
  uint8_t list_code;      // position | kUserDictCodeBit
  int16_t caller_number;
  char base_path[kDictBasePathSize];
};

struct WritableUserDict {
  int16_t handle;     // -1 none
  uint8_t list_code;  // 0 none
};

// The rows in use (UserDictRowCount of them).
UserDictSlot* UserDictRows();
int32_t UserDictRowCount();
const WritableUserDict& CurrentWritableUserDict();
// The writable dictionary's store handle; -1 none.
int32_t WritableUserDictHandle();

// Whether a row of the list has the base path |base|.
bool IsListedUserDictBase(const char* base);

// Empties the list without closing anything (the start of the engine).  0.
Status ClearUserDictList();
// Closes every row's dictionary and empties the list.  0, or the first
// failure of a close.
Status CloseUserDicts();

// Opens the dictionary of |path| in |mode| (kDictOpenUpdate makes it the
// writable one) and appends its row.  0, or status::kOldUserDict when it was
// listed although it carries no user-data stamp of this engine (and is not
// protected); 0 at once when a row has the same base path;
// status::kNoDictResource when 10 rows exist; status::kCannotOpen for an
// empty path; status::kFileLocked when the learning dictionary has the same
// base path (the two would share their key and directory files); the open's
// error.
Status RegisterUserDict(const char* path, int32_t caller_number, int32_t mode,
                        int32_t before_system);
// RegisterUserDict for reading.
Status AddReferenceUserDict(const char* path, int32_t caller_number,
                            int32_t before_system);
// The writable dictionary: status::kTermDictAsUser for a protected dictionary;
// a dictionary of which no file exists is created when |may_create| is set,
// else -1; files that exist but do not read as a dictionary give the error
// of reading them; then RegisterUserDict for update.
Status AddWritableUserDict(const char* path, int32_t caller_number, int32_t may_create,
                           int32_t before_system);

// The kind of the dictionary file |path|: 0 none (or no dictionary), a listed
// row's kind, else kDictKindProtected, kDictKindNoStamp or kDictKindUserFile.
int32_t GetUserDictKind(const char* path);
// The row of |list_code| (bit 0x10 ignored): its kind, 0 for a bad code or a
// closed row.
int32_t UserDictKindAt(int32_t list_code);
// The base path of an open row named by a list code with bit 0x10; else null.
const char* UserDictPathAt(int32_t list_code);
// The caller number of the row (low 16 bits); 0 for a bad code.
int32_t UserDictIdAt(int32_t list_code);
// The row's store handle; -1 for a position beyond the rows.
int32_t UserDictHandleAt(int32_t list_code);
// The description of the row's dictionary, or without one its file name
// without folder (and without extension).  "" for a bad code.  0 or
// status::kNoRoom.
Status GetUserDictLabel(int32_t list_code, int32_t size, char* out);
// The description of the dictionary file |path|: read from the writable
// dictionary when it is that file, else from the file opened for reading.
Status GetUserDictDescription(const char* path, int32_t size, char* out);

// Reads the record of |record_ref| of the row of |list_code| into |scratch|
// (|capacity| bytes).  0; status::kBadHandle for a bad code or a closed row;
// status::kBadRecord for a record that does not hold together; the store's
// errors.
Status ReadUserDictRecord(int32_t list_code, int32_t record_ref, DictRecord* scratch,
                          size_t capacity);

// How much to weaken a reading of source kind |list_code| spanning
// (start, end) against the rows' widest matches of the sentence: 5, 3 or 0.
int32_t UserDictSpanRelation(int32_t list_code, int32_t start, int32_t end);
// Sets every row's widest span of the sentence to none.
void ResetUserDictSpans();

#endif  // VELL_LEXICON_DICTIONARIES_USER_DICT_LIST_H_
