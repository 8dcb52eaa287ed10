/*
 * Keeps the process-wide list of open user dictionaries, up to kMaxUserDicts rows, and which one
 * is writable. RegisterUserDict appends rows, and only ClearUserDictList or CloseUserDicts empties
 * the list, all at once. A row's index with bit kUserDictCodeBit is its list code, which callers
 * pass back to the accessors here. Registering and closing clear the lookup caches because cached
 * readings name dictionaries by list code. Each row's longest span, reset by ResetUserDictSpans,
 * is compared with a candidate span by UserDictSpanRelation.
 */
#include "lexicon/dictionaries/user_dict_list.h"

#include <array>
#include <cstring>

#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/lookup/lookup_caches.h"

namespace {

// Only rows below g_row_count are in use.
std::array<UserDictSlot, kMaxUserDicts> g_rows;
int32_t g_row_count = 0;
// A handle of -1 means there is no writable dictionary.
WritableUserDict g_writable = {-1, 0};

// The row of a list code; null unless the code has bit 0x10 (when |need_bit|)
// and names a row of the list.
UserDictSlot* RowOf(int32_t list_code, bool need_bit) {
  if (need_bit && (list_code & kUserDictCodeBit) == 0) return nullptr;
  // Any bit above the low five refuses the code; the index is the low four bits, so 0x12 names row
  // 2 when three or more rows exist, and 0x22 names none.
  if ((list_code & ~0x1F) != 0) return nullptr;
  int32_t index = list_code & 0x0F;
  return index < g_row_count ? &g_rows[index] : nullptr;
}

UserDictSlot* OpenRowOf(int32_t list_code, bool need_bit) {
  UserDictSlot* row = RowOf(list_code, need_bit);
  // A row whose handle is negative counts as absent.
  return row != nullptr && row->handle >= 0 ? row : nullptr;
}

bool IsListedBase(const char* base) {
  // An exact string comparison, so one file reached through two spellings of its path counts as
  // two.
  for (int32_t i = 0; i < g_row_count; ++i)
    if (std::strcmp(g_rows[i].base_path, base) == 0) return true;
  return false;
}

// The learning dictionary's files share the key and directory files of a user
// dictionary with the same base path.
bool IsLearnDictBase(const char* base) {
  const char* learn = LearnDictBasePath();
  return learn != nullptr && std::strcmp(learn, base) == 0;
}

// Whether the dictionary holds a user-data stamp.
bool HasUserDataStamp(KeyedFile handle) {
  char stamp[kUserDataStampSize];
  // True only when the marker exists and its value fits 16 bytes with its NUL.
  return ReadMarkerText(handle, kUserDataMarker, sizeof stamp, stamp) == 0;
}

// The text behind the last "/" or backslash, stepping over double-byte
// characters.
const char* FileNameOf(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0';) {
    auto byte = static_cast<unsigned char>(*p);
    // A byte from 0x80 to 0xFD takes the next byte with it, so a second byte equal to "\\" is
    // never taken as a separator.
    if (byte >= 0x80 && byte <= 0xFD && p[1] != '\0') {
      p += 2;
      continue;
    }
    if (*p == '/' || *p == '\\') name = p + 1;
    ++p;
  }
  return name;
}

Status CopyOut(const char* text, int32_t size, char* out) {
  size_t length = std::strlen(text);
  // The copy needs the length plus the NUL within size bytes.
  if (length >= static_cast<size_t>(size)) return status::kNoRoom;
  std::memcpy(out, text, length + 1);
  return status::kOk;
}

}  // namespace

UserDictSlot* UserDictRows() { return g_rows.data(); }
int32_t UserDictRowCount() { return g_row_count; }
const WritableUserDict& CurrentWritableUserDict() { return g_writable; }
int32_t WritableUserDictHandle() { return g_writable.handle; }

bool IsListedUserDictBase(const char* base) {
  return base != nullptr && IsListedBase(base);
}

Status ClearUserDictList() {
  // Forgets the rows without closing their handles or clearing the lookup caches.
  g_row_count = 0;
  g_writable = {-1, 0};
  return status::kOk;
}

Status CloseUserDicts() {
  Status result = status::kOk;
  for (int32_t i = 0; i < g_row_count; ++i) {
    UserDictSlot& row = g_rows[i];
    if (row.handle >= 0) {
      Status st = CloseUserDict(row.handle);
      // The first error is kept, and the remaining rows are still closed.
      if (st < 0 && result >= 0) result = st;
    }
    row.handle = -1;
  }
  g_row_count = 0;
  g_writable = {-1, 0};
  // Readings and cached records name dictionaries by their list codes, which
  // the next list gives to other files.
  ClearLookUpCaches();
  return result;
}

Status RegisterUserDict(const char* path, int32_t caller_number, int32_t mode,
                        int32_t before_system) {
  // A full list is refused before any file is touched.
  if (g_row_count >= kMaxUserDicts) return status::kNoDictResource;
  char base[kDictBasePathSize];
  Status st = DictBasePath(path, base);
  if (st < 0) return st;
  // The same files twice would be two stores writing over each other.
  if (IsListedBase(base)) return status::kOk;
  if (IsLearnDictBase(base)) return status::kFileLocked;
  KeyedFile handle = OpenUserDict(mode, base);
  if (handle < 0) return handle;

  UserDictSlot& row = g_rows[g_row_count];
  row = UserDictSlot{};
  // The handle is kept as int16_t.
  row.handle = static_cast<int16_t>(handle);
  // The third row, index 2, gets list code 0x12.
  row.list_code = static_cast<uint8_t>(g_row_count | kUserDictCodeBit);
  row.match_position = -1;
  row.match_length = kNoUserDictMatch;
  row.longest_start = -1;
  row.longest_end = -1;
  row.caller_number = static_cast<int16_t>(caller_number);
  row.before_system = before_system != 0 ? 1 : 0;
  bool is_protected = IsProtectedDict(handle) == 1;
  row.kind = static_cast<uint8_t>(is_protected ? kDictKindProtected : kDictKindUserFile);
  // A row without a stamp is still listed and opened, but the call then gives
  // status::kOldUserDict.
  row.usable = is_protected || HasUserDataStamp(handle) ? 1 : 0;
  std::memcpy(row.base_path, base, sizeof base);
  // Only update mode makes a row writable; a later one replaces the earlier.
  if (mode == kDictOpenUpdate) g_writable = {row.handle, row.list_code};
  ++g_row_count;
  ClearLookUpCaches();
  return row.usable != 0 ? status::kOk : status::kOldUserDict;
}

Status AddReferenceUserDict(const char* path, int32_t caller_number,
                            int32_t before_system) {
  return RegisterUserDict(path, caller_number, kDictOpenRead, before_system);
}

Status AddWritableUserDict(const char* path, int32_t caller_number, int32_t may_create,
                           int32_t before_system) {
  char base[kDictBasePathSize];
  Status st = DictBasePath(path, base);
  if (st < 0) return st;
  // Checked before a new dictionary's files are made over the learning
  // dictionary's key and directory files.
  if (!IsListedBase(base) && IsLearnDictBase(base)) return status::kFileLocked;
  // A listed base answers from its row without opening the files.
  int32_t kind = GetUserDictKind(base);
  if (kind == kDictKindProtected) return status::kTermDictAsUser;
  if (kind == kDictKindNone) {
    // Files that are there but do not read as a dictionary (damaged, not
    // readable, not regular files) are reported, never made anew over.
    if (UserDictFilesExist(base)) {
      KeyedFile handle = OpenUserDict(kDictOpenRead, base);
      if (handle >= 0) CloseUserDict(handle);
      // Files that now open are closed again and reported as status::kShortRead; otherwise the
      // open's error is given.
      return handle < 0 ? handle : status::kShortRead;
    }
    // Without leave to create, a missing dictionary gives -1.
    if (may_create == 0) return -1;
    st = CreateUserDict(base);
    if (st < 0) return st;
  }
  // Update mode makes the dictionary writable once registered.
  return RegisterUserDict(base, caller_number, kDictOpenUpdate, before_system);
}

int32_t GetUserDictKind(const char* path) {
  char base[kDictBasePathSize];
  if (DictBasePath(path, base) < 0) return kDictKindNone;
  for (int32_t i = 0; i < g_row_count; ++i)
    if (std::strcmp(g_rows[i].base_path, base) == 0) return g_rows[i].kind;
  KeyedFile handle = OpenUserDict(kDictOpenRead, base);
  if (handle < 0) return kDictKindNone;
  int32_t kind = kDictKindUserFile;
  // Protection is tested first, so a protected file without a stamp is still kDictKindProtected; a
  // file that cannot be opened is kDictKindNone.
  if (IsProtectedDict(handle) == 1) {
    kind = kDictKindProtected;
  } else if (!HasUserDataStamp(handle)) {
    kind = kDictKindNoStamp;
  }
  CloseUserDict(handle);
  return kind;
}

int32_t UserDictKindAt(int32_t list_code) {
  // The code bit is not required here, so code 2 and code 0x12 name the same row.
  const UserDictSlot* row = OpenRowOf(list_code, false);
  return row != nullptr ? row->kind : 0;
}

const char* UserDictPathAt(int32_t list_code) {
  const UserDictSlot* row = OpenRowOf(list_code, true);
  return row != nullptr ? row->base_path : nullptr;
}

int32_t UserDictIdAt(int32_t list_code) {
  const UserDictSlot* row = RowOf(list_code, true);
  // Read as uint16_t, so a caller number of -1 comes back as 65535.
  return row != nullptr ? static_cast<uint16_t>(row->caller_number) : 0;
}

int32_t UserDictHandleAt(int32_t list_code) {
  const UserDictSlot* row = RowOf(list_code, false);
  // The handle comes back even for a closed row.
  return row != nullptr ? row->handle : -1;
}

Status GetUserDictLabel(int32_t list_code, int32_t size, char* out) {
  if (out == nullptr || size <= 0) return status::kBadArgument;
  out[0] = '\0';
  const UserDictSlot* row = OpenRowOf(list_code, true);
  if (row == nullptr) return status::kOk;
  if (ReadMarkerText(row->handle, kDescriptionMarker, size, out) == 0 && out[0] != '\0')
    return status::kOk;
  // Without a non-empty description the label is the base path's file name: "dicts/mine" gives
  // "mine".
  return CopyOut(FileNameOf(row->base_path), size, out);
}

Status GetUserDictDescription(const char* path, int32_t size, char* out) {
  if (out == nullptr || size <= 0) return status::kBadArgument;
  out[0] = '\0';
  char base[kDictBasePathSize];
  Status st = DictBasePath(path, base);
  if (st < 0) return st;
  if (g_writable.handle >= 0) {
    const UserDictSlot* row = RowOf(g_writable.list_code, true);
    // The writable dictionary's own handle is used, so its files are not opened a second time.
    if (row != nullptr && std::strcmp(row->base_path, base) == 0)
      return ReadMarkerText(g_writable.handle, kDescriptionMarker, size, out);
  }
  KeyedFile handle = OpenUserDict(kDictOpenRead, base);
  if (handle < 0) return handle;
  st = ReadMarkerText(handle, kDescriptionMarker, size, out);
  CloseUserDict(handle);
  return st;
}

Status ReadUserDictRecord(int32_t list_code, int32_t record_ref, DictRecord* scratch,
                          size_t capacity) {
  const UserDictSlot* row = OpenRowOf(list_code, true);
  if (row == nullptr) return status::kBadHandle;
  if (scratch == nullptr) return status::kBadArgument;
  Status st = ReadDictRecordAt(row->handle, record_ref, scratch, capacity);
  // The record's size is discarded; success gives 0.
  return st < 0 ? st : status::kOk;
}

int32_t UserDictSpanRelation(int32_t list_code, int32_t start, int32_t end) {
  int32_t d = start, e = end;
  if ((list_code & kUserDictCodeBit) != 0) {
    const UserDictSlot* row = OpenRowOf(list_code, true);
    if (row == nullptr) return 0;
    int32_t f = row->longest_start, g = row->longest_end;
    // With f=2 and g=6, the span 3 to 5 gives 5, while the span 2 to 6 meets neither test and
    // gives 0.
    return (d >= f && e < g) || (f < d && g >= e) ? 5 : 0;
  }
  // A synthesized reading against the dictionaries consulted ahead of the
  // system dictionary.
  if (list_code != 4) return 0;
  for (int32_t i = 0; i < g_row_count; ++i) {
    const UserDictSlot& row = g_rows[i];
    if (row.handle < 0 || row.before_system == 0) continue;
    int32_t f = row.longest_start, g = row.longest_end;
    // The first row that decides wins: with f=2, g=6, the span 2 to 6 gives 3, 3 to 7 goes on to
    // the next row, and 1 to 6 gives 5.
    if (d >= f) {
      if (e < g || (f < d && g >= e) || (d == f && e == g)) return 3;
      if (f < d) continue;
    }
    if (g < e || (d < f && e >= g)) return 5;
  }
  return 0;
}

void ResetUserDictSpans() {
  for (int32_t i = 0; i < g_row_count; ++i) {
    // Reset to -1 so that no row has a longest span until new matches set one.
    g_rows[i].longest_start = -1;
    g_rows[i].longest_end = -1;
  }
}
