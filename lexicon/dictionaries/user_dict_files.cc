/*
 * Locates, opens and creates the files of a dictionary store and reads and writes its marker
 * entries. Paths are cut at their extension by DictBasePath and given the record and key
 * extensions by DictPaths, and OpenDictFiles opens the store in the chosen mode, adding the top
 * marker when it creates one. Marker values are read from the first reading of the marker's own
 * record and written by removing the old entry and adding a "marker : value" line through
 * AddUserDictLine, so markers are stored like user lines.
 */
#include "lexicon/dictionaries/user_dict_files.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/user_dict_entries.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/entries/entry_format.h"
#include "lexicon/store/file_extension.h"
#include "lexicon/store/keyed_store_file.h"

namespace {

// A marker's record is read with this limit.
struct MarkerRecord {
  // Aligned so that the bytes can be viewed as a DictRecord, as ReadMarkerText does.
  alignas(4) uint8_t bytes[kDictRecordSearchSize];
};
// The value a marker has before it is rewritten is compared within this room.
constexpr int32_t kMarkerCompareSize = 1024;

// Anything at the name counts: a file that cannot be read is still a file
// that must not be made anew.
bool FileExists(const char* path) { return keyed_store::StoreFileExists(path); }

// The line that gives |marker| the value |text|.
std::string MarkerLine(const char* marker, const char* text) {
  // Only the text before the first CR or LF is kept: for "my words\nmore" the line is
  // "##PELL_DESC## : " followed by "my words" escaped, then "\n".
  std::string value(text, strcspn(text, "\r\n"));
  return std::string(marker) + " : " + EscapeEntryTranslation(value.c_str()) + "\n";
}

Status AddTopMarker(KeyedFile handle) {
  // The top marker's value is its own name, which ReadMarkerText gives back as "".
  return AddUserDictLine(handle, MarkerLine(kTopMarker, kTopMarker).c_str());
}

// The files of the dictionary at |path| with the record extension |extension|.
Status DictPaths(const char* path, const char* extension, std::string* data,
                 std::string* key) {
  // The base comes first so that both names are built from the path without its own extension.
  char base[kDictBasePathSize];
  Status st = DictBasePath(path, base);
  if (st < 0) return st;
  *data = std::string(base) + "." + extension;
  *key = std::string(base) + ".key";
  return status::kOk;
}

}  // namespace

bool IsMarkerHeadword(const char* headword) {
  if (headword == nullptr) return false;
  for (const char* marker :
       {kTopMarker, kProtectMarker, kUserDataMarker, kDescriptionMarker})
    if (std::strcmp(headword, marker) == 0) return true;
  return false;
}

Status DictBasePath(const char* path, char* base) {
  base[0] = '\0';
  if (path == nullptr || path[0] == '\0') return status::kCannotOpen;
  char copy[kKeyedPathSize];
  // Checked before SplitExtension so that the copy always fits.
  if (std::strlen(path) >= sizeof copy) return status::kNoRoom;
  SplitExtension(path, copy, sizeof copy);
  size_t length = std::strlen(copy);
  // The base needs its length plus the NUL: at most 257 characters for 258 bytes.
  if (length + 1 > kDictBasePathSize) return status::kNoRoom;
  std::memcpy(base, copy, length + 1);
  return status::kOk;
}

Status OpenDictFiles(int32_t mode, uint32_t flags, const char* data_path,
                     const char* key_path, int32_t page_size, int32_t top_capacity,
                     int32_t heap_capacity, int32_t dir_capacity) {
  if (data_path == nullptr || key_path == nullptr) return status::kBadArgument;
  if (std::strlen(data_path) >= static_cast<size_t>(kKeyedPathSize) ||
      std::strlen(key_path) >= static_cast<size_t>(kKeyedPathSize))
    return status::kNoRoom;
  // Every mode opens the store with the same key functions and capacities; only the extra flags
  // differ.
  auto open = [&](uint32_t extra) {
    return OpenKeyedFile(flags | extra, data_path, key_path, page_size, DictKeyLength,
                         CompareDictKeyTexts, top_capacity, heap_capacity, dir_capacity);
  };
  switch (mode) {
    case kDictOpenRead:
      // Read mode refuses a missing data file instead of letting the store make one.
      if (!FileExists(data_path)) return status::kCannotOpen;
      return open(kKeyedReadOnly);
    case kDictOpenUpdate:
      // An existing data file is updated with write-through; a missing one falls through to create
      // mode.
      if (FileExists(data_path)) return open(kKeyedWriteThrough);
      [[fallthrough]];
    case kDictOpenCreate: {
      KeyedFile handle = open(kKeyedCreate | kKeyedWriteThrough);
      if (handle < 0) return handle;
      Status st = AddTopMarker(handle);
      // When the top marker cannot be added the handle is closed and the error given, so a caller
      // never holds a new store without it.
      if (st < 0) {
        CloseKeyedFile(handle);
        return st;
      }
      return handle;
    }
    case kDictOpenCreateQuiet: {
      KeyedFile handle = open(kKeyedCreate);
      if (handle < 0) return handle;
      Status st = AddTopMarker(handle);
      Status closed = CloseKeyedFile(handle);
      // The write's error wins over the close's status; on success the close's status is returned,
      // not a handle.
      return st < 0 ? st : closed;
    }
    default:
      return status::kBadArgument;
  }
}

Status OpenUserDict(int32_t mode, const char* path) {
  std::string data, key;
  Status st = DictPaths(path, "udc", &data, &key);
  if (st < 0) return st;
  return OpenDictFiles(mode, kDictFileFlags, data.c_str(), key.c_str(), kDictFilePageSize,
                       kUserDictTopCapacity, kUserDictHeapCapacity, kUserDictDirCapacity);
}

bool UserDictFilesExist(const char* path) {
  std::string data, key;
  if (DictPaths(path, "udc", &data, &key) < 0) return false;
  char dir[kKeyedPathSize];
  // The directory file is tested only when its name could be built; any one of the three files
  // existing is enough.
  bool has_dir = ChangeExtension(data.c_str(), "dir", dir, sizeof dir) >= 0;
  return FileExists(data.c_str()) || FileExists(key.c_str()) ||
         (has_dir && FileExists(dir));
}

Status CloseUserDict(KeyedFile handle) { return CloseKeyedFile(handle); }

Status CreateUserDict(const char* path) {
  if (path == nullptr || path[0] == '\0') return status::kCannotOpen;
  KeyedFile handle = OpenUserDict(kDictOpenCreate, path);
  if (handle < 0) return handle;
  // The stamp is written after the top marker; the close always runs, and the stamp's error takes
  // precedence over it.
  Status st = WriteMarkerText(handle, kUserDataMarker, kUserDataStamp);
  Status closed = CloseUserDict(handle);
  return st < 0 ? st : closed;
}

Status IsProtectedDict(KeyedFile handle) {
  if (handle < 0) return handle;
  auto state = std::make_unique<DictKeyState>();
  // A failed lookup reads as not protected.
  if (FindDictKey(handle, kProtectMarker, state.get()) < 0) return 0;
  return state->found ? 1 : 0;
}

Status ReadMarkerText(KeyedFile handle, const char* marker, int32_t size, char* out) {
  if (out == nullptr || size <= 0) return status::kBadArgument;
  out[0] = '\0';
  auto state = std::make_unique<DictKeyState>();
  Status st = FindDictKey(handle, marker, state.get());
  if (st < 0) return st;
  if (!state->found) return status::kEntryAbsent;
  auto record = std::make_unique<MarkerRecord>();
  // The key's value is the position of its record.
  st = ReadDictRecordAt(handle, state->value, record->bytes, sizeof record->bytes);
  if (st < 0) return st;
  DictRecordSections s;
  SplitDictRecord(reinterpret_cast<DictRecord*>(record->bytes), &s);
  // A key that shares another headword's record holds no value of its own.
  if (std::strcmp(s.texts, marker) != 0) return status::kEntryAbsent;
  // Only the first reading is used.
  const DictReading& reading = s.readings[0];
  const char* stem = DictRecordText(s, reading.translation);
  if (stem == nullptr) return status::kBadRecord;
  std::string text = stem;
  // A class at or past kConjClassCount adds no ending to the stem.
  if (reading.conj_class < kConjClassCount)
    text += ConjClassTable()[reading.conj_class].ending;
  // A value equal to the marker's own name, as for the top marker, is reported as "".
  if (text == marker) return status::kOk;
  // The value needs its length plus the NUL within size bytes.
  if (text.size() >= static_cast<size_t>(size)) return status::kNoRoom;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return status::kOk;
}

Status WriteMarkerText(KeyedFile handle, const char* marker, const char* text) {
  if (marker == nullptr || text == nullptr) return status::kBadArgument;
  char current[kMarkerCompareSize];
  Status st = ReadMarkerText(handle, marker, sizeof current, current);
  // A value too long to compare is a different one.
  if (st < 0 && st != status::kEntryAbsent && st != status::kNoRoom) return st;
  // The marker exists (its value read, or too long to compare): an equal value writes nothing;
  // otherwise the old entry goes first, so the marker keeps a single record.
  if (st == 0 || st == status::kNoRoom) {
    if (st == 0 && std::strcmp(current, text) == 0) return status::kOk;
    st = UserDictRemoveHeadword(handle, marker);
    if (st < 0) return st;
  }
  return AddUserDictLine(handle, MarkerLine(marker, text).c_str());
}
