// Keys and records of the user and learning dictionaries in their keyed store.
//
// A dictionary key is the headword with the references of the readings found
// under it:
//
//   i16 offset of the headword text within the key (4 + 8 n)
//   i16 n, the number of references
//   n references of 8 bytes: i16 PosCode, i16 group, i32 record position
//   the headword, NUL-terminated, padded with NULs to a multiple of 4
//
// A record position is the record's value in the store (its directory
// entry).  Keys are ordered by their headwords (CompareStoreKeys).  The key
// of a headword refers to its own record once per reading group; the keys of
// its inflected forms ("ran", "running", "runs" of "run") refer to it too,
// under the categories of the forms, and share its record when they are no
// headword of their own.  Every search and write here compares headwords
// exactly, whatever the look-up's case mode is.

#ifndef VELL_LEXICON_ENTRIES_DICT_ENTRY_KEYS_H_
#define VELL_LEXICON_ENTRIES_DICT_ENTRY_KEYS_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/store/keyed_store.h"

struct DictKeyReference {
  int16_t pos_code;  // PosCode of the reading's category and weight letter
  int16_t group;     // the reading's group (its first reading's index)
  int32_t position;  // the record's value in the store
};
static_assert(sizeof(DictKeyReference) == 8);

inline constexpr int32_t kDictKeyHeaderSize = 4;
// References of one key, and of one record under its headword.
inline constexpr int kMaxKeyReferences = 415;
inline constexpr int kMaxRecordReferences = 512;
// Page size of the dictionaries' stores; a stored key comes back in a buffer
// of this size and the store's guard bytes.
inline constexpr int32_t kDictKeyPageSize = 8192;
inline constexpr size_t kDictKeyBufferSize = kDictKeyPageSize + kKeyedKeyGuard;
// DictKeyLength follows a key's text offset (at most this far) before it
// scans the text: the store's zero guard behind its buffers must cover it, so
// that a corrupt key read from a file is never followed out of its buffer.
inline constexpr int32_t kMaxDictKeyTextOffset =
    kDictKeyHeaderSize + 8 * kMaxKeyReferences;
static_assert(kMaxDictKeyTextOffset < kKeyedKeyGuard);
// Record buffer of a key search.
inline constexpr int32_t kDictRecordSearchSize = 32768;

// The store's callbacks: the length of a key as stored, and the order of two
// keys.  A key whose header does not describe it gives a length no page holds.
int32_t DictKeyLength(const void* key);
int32_t CompareDictKeyTexts(const void* a, const void* b);

// Builds the key of |headword| with |refs| in |out|; its length, or
// status::kNoRoom when |capacity| cannot hold it or |count| is above
// kMaxKeyReferences.
Status MakeDictKey(const char* headword, const DictKeyReference* refs, int count,
                   void* out, size_t capacity);
// The headword of a key.
const char* DictKeyHeadword(const void* key);
// Copies the key's references to |out| (room for |capacity|); their number, or
// status::kNoRoom.
Status ReadDictKeyReferences(const void* key, DictKeyReference* out, int capacity);

// A headword's key as it stands in the store.
struct DictKeyState {
  bool found;           // a live key
  int32_t value;        // its record's position
  int32_t record_size;  // its record's size
  int reference_count;
  DictKeyReference references[kMaxKeyReferences];
};

// Looks up the key of |headword|: 0 with |state| filled (found false when
// there is none), or the store's error.
Status FindDictKey(KeyedFile handle, const char* headword, DictKeyState* state);

// Reads the record at |position| into |buffer| (4-byte aligned, |capacity|
// bytes) and checks it.  Its size; status::kBadRecord for a record that does
// not hold together; status::kNoRoom when it does not fit; the store's errors.
Status ReadDictRecordAt(KeyedFile handle, int32_t position, void* buffer,
                        size_t capacity);

// Writes |record| (|size| bytes, a checked record) as the record of its
// headword, and the keys: the headword's key gets one reference per reading
// group (a verb reading of an "i" category a second one under "v", its second
// and third letters and "p"), followed by those of its old references that
// refer to other records; the keys of the inflected forms of each head (from
// the head's inflection codes and irregular forms) get references under the
// forms' categories in the same way.  0; status::kNoRoom for more than
// kMaxRecordReferences references of the record or kMaxKeyReferences of a
// key; status::kEntryBadPos for an inflection that makes no known form;
// status::kBadRecord for a record that does not hold together; the store's
// and the inflection's errors.
Status StoreDictRecord(KeyedFile handle, const void* record, size_t size);

// Takes the references to the record at |position| out of the keys of its
// inflected forms; a key left without references is deleted.  |record| is the
// record as it was stored there.
Status RemoveRecordFromFormKeys(KeyedFile handle, const void* record, size_t size,
                                int32_t position);

// Gives the key of |headword| the references |refs|.  The key keeps its record
// unless that record is |removed_position| (pass -1 for none) or the key is
// new: it then shares the record of the first reference.  Without references
// the key is deleted.
Status WriteDictKeyReferences(KeyedFile handle, const char* headword,
                              const DictKeyReference* refs, int count,
                              int32_t removed_position);

#endif  // VELL_LEXICON_ENTRIES_DICT_ENTRY_KEYS_H_
