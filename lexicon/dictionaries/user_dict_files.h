// The files of a user dictionary and of the learning dictionary, and the marker
// entries that describe a user dictionary file.
//
// Both dictionaries are keyed record stores of dictionary entries (keys and
// records as dict_entry_keys.h lays them out): the records in the base path
// with ".udc" (a user dictionary) or ".ldc" (the learning dictionary), the
// keys in the base path with ".key", and the record directory in the base
// path with ".dir".  A user dictionary and the learning dictionary with one
// base path would therefore share their key and directory files;
// RegisterUserDict and OpenLearnDict refuse that with status::kFileLocked.
//
// Marker entries are ordinary entries under reserved headwords: their value is
// the translation of the first reading of their record.

#ifndef VELL_LEXICON_DICTIONARIES_USER_DICT_FILES_H_
#define VELL_LEXICON_DICTIONARIES_USER_DICT_FILES_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/store/keyed_store.h"

// Open flags of both dictionaries: record directory, unique keys, two files,
// stored keys returned (and 0x0040, which every dictionary sets).
inline constexpr uint32_t kDictFileFlags = 0x255;
inline constexpr int32_t kDictFilePageSize = 8192;
// Index capacities of a user dictionary and of the learning dictionary.
inline constexpr int32_t kUserDictTopCapacity = 81920;
inline constexpr int32_t kUserDictHeapCapacity = 256000;
inline constexpr int32_t kUserDictDirCapacity = 102400;
inline constexpr int32_t kLearnDictTopCapacity = 8192;
inline constexpr int32_t kLearnDictHeapCapacity = 8192;
inline constexpr int32_t kLearnDictDirCapacity = 2048;

// How OpenDictFiles opens the files.
inline constexpr int32_t kDictOpenCreate = 0;  // truncate; add the top marker
inline constexpr int32_t kDictOpenUpdate = 1;  // update an existing file, else create
inline constexpr int32_t kDictOpenRead = 2;    // read an existing file
// Create without writing the index through, add the top marker and close.
inline constexpr int32_t kDictOpenCreateQuiet = 3;

// Base paths (a path cut at its extension) hold this many bytes with the NUL.
inline constexpr size_t kDictBasePathSize = 258;

// Marker headwords.
inline constexpr char kTopMarker[] = "!!!!TOP!!!!";
inline constexpr char kProtectMarker[] = "PELL_PROTECT";
inline constexpr char kUserDataMarker[] = "##PELL_USR##";
inline constexpr char kDescriptionMarker[] = "##PELL_DESC##";
// The user-data stamp of a dictionary made by this engine, and the room for
// reading one.
inline constexpr char kUserDataStamp[] = "4.0";
inline constexpr int32_t kUserDataStampSize = 16;

// Kinds of a dictionary file (GetUserDictKind).
inline constexpr int32_t kDictKindNone = 0;
inline constexpr int32_t kDictKindUserFile = 2;
inline constexpr int32_t kDictKindProtected = 3;
inline constexpr int32_t kDictKindLearnFile = 4;
inline constexpr int32_t kDictKindNoStamp = 5;

// Whether |headword| is one of the marker headwords above, which describe the
// file and are not entries that a user edits.
bool IsMarkerHeadword(const char* headword);

// Copies |path| cut at its extension into |base| (kDictBasePathSize bytes).
// 0; status::kCannotOpen for an empty path; status::kNoRoom when the base
// does not fit.
Status DictBasePath(const char* path, char* base);

// Opens the dictionary files |data_path| and |key_path| with |flags| in one of
// the modes above.  The handle; status::kNoRoom for a path of 260 bytes or
// more; status::kCannotOpen in read mode when the data file does not exist;
// the store's errors.  Create mode also writes the top marker; the quiet
// create mode closes the files again and gives the status of the write (or of
// the open).  Files are only ever made where none of the dictionary's files
// exists (status::kCannotOpen otherwise): an existing dictionary that cannot
// be read is an error, never made again empty.
Status OpenDictFiles(int32_t mode, uint32_t flags, const char* data_path,
                     const char* key_path, int32_t page_size, int32_t top_capacity,
                     int32_t heap_capacity, int32_t dir_capacity);

// Opens the user dictionary of |path| (cut at its extension, then given
// ".udc" and ".key") in |mode|.  The handle or a status.
Status OpenUserDict(int32_t mode, const char* path);
// Whether anything has the name of one of the files of the user dictionary
// |path| (cut at its extension).
bool UserDictFilesExist(const char* path);
Status CloseUserDict(KeyedFile handle);
// Makes the files of a new user dictionary with its top marker and the
// user-data stamp, and closes them.  0; status::kCannotOpen for an empty
// path; the errors of the open and the writes.
Status CreateUserDict(const char* path);

// 1 when the dictionary holds the key "PELL_PROTECT", else 0; a negative
// handle is given back as it is.
Status IsProtectedDict(KeyedFile handle);
// The value of |marker| into |out| (|size| bytes).  0 (out "" when the value
// is the marker itself); status::kEntryAbsent when the marker is absent;
// status::kBadRecord when its record has no usable reading; status::kNoRoom
// when the value needs |size| bytes or more.
Status ReadMarkerText(KeyedFile handle, const char* marker, int32_t size, char* out);
// Gives |marker| the value |text| (its first line), replacing another one.
// 0; the errors of the read, the removal and the write.
Status WriteMarkerText(KeyedFile handle, const char* marker, const char* text);

#endif  // VELL_LEXICON_DICTIONARIES_USER_DICT_FILES_H_
