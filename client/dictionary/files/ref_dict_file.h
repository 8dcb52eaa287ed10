// A reference dictionary on disk: the bilingual dictionary a user browses.
//
// Two files share a base name: the index, a DictDb file (dict_db.h) whose
// records are the keys (the headword, its NUL, then the number of homographs
// of the word), each with the offset and length of its entry in the data
// file; and the data file, a 256-byte header (RefDictHeader, big-endian)
// followed by the entry records.
//
// An entry record is stored scrambled: every stored byte is the plain byte
// XOR the stored byte before it (0x3D before the first).  Plain, it is two
// leading bytes, then fields, each a code byte and a NUL-terminated text,
// until a code byte 0.  Code 10 starts a sense, 15 gives the sense a second
// text (its part of speech in our dictionaries), the others (20 to 90) are
// further lines of the entry that the browser shows under their labels.
//
// EngRefDictFile reads English headwords (".ewx"/".ewd"), DbcsRefDictFile
// Korean ones (".wex"/".wed"); they differ only in their key operations
// (ref_dict_keys.h).  Every operation keeps its status in the object; a
// record that runs past the data file, a field without its NUL, a record
// without its closing code 0 or an unknown code is refused with its status,
// and nothing is read outside a buffer.

#ifndef VELL_CLIENT_DICTIONARY_FILES_REF_DICT_FILE_H_
#define VELL_CLIENT_DICTIONARY_FILES_REF_DICT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/dictionary/files/dict_db.h"

namespace refdict {

inline constexpr int32_t kNoMemory = -1000;
inline constexpr int32_t kNoSense = -1001;  // a second text before any sense
inline constexpr int32_t kDataOpenFailed = -2000;
inline constexpr int32_t kShortRead = -2002;
inline constexpr int32_t kShortWrite = -2004;
inline constexpr int32_t kBadMagic = -2017;  // also: a key that cannot be fetched
inline constexpr int32_t kNoRecord = -4016;  // no record for the current key
inline constexpr int32_t kShortRecord = -4017;
inline constexpr int32_t kBadRecord = -9998;  // unknown code, or a damaged record

inline constexpr size_t kHeaderSize = 256;
inline constexpr char kMagic[8] = {'P', 'L', 'R', 'E', 'F', 'D', 'I', 'C'};
inline constexpr uint8_t kScrambleSeed = 0x3D;
inline constexpr size_t kLeadingBytes = 2;
inline constexpr size_t kNameSize = 64;

// Open modes.
inline constexpr int kCreate = 0;
inline constexpr int kUpdate = 1;
inline constexpr int kRead = 2;

// Field codes.
inline constexpr uint8_t kSense = 10;
inline constexpr uint8_t kSenseSecond = 15;
inline constexpr uint8_t kFieldCodes[] = {10, 15, 20, 30, 40, 50, 55, 60, 65, 70, 80, 90};
bool IsFieldCode(uint8_t code);

}  // namespace refdict

// The data file's header as stored (numbers big-endian).
struct RefDictHeader {
  char magic[8];
  uint8_t zero0[4];
  uint8_t version_major;
  uint8_t version_minor;
  uint8_t zero1[2];
  uint8_t counter1[4];
  uint8_t zero2[4];
  uint8_t counter2[4];
  uint8_t counter3[4];
  char name[64];  // NUL-terminated within the field
  uint8_t zero3[160];
};
static_assert(sizeof(RefDictHeader) == refdict::kHeaderSize);
static_assert(offsetof(RefDictHeader, version_major) == 12);
static_assert(offsetof(RefDictHeader, counter1) == 16);
static_assert(offsetof(RefDictHeader, counter2) == 24);
static_assert(offsetof(RefDictHeader, name) == 32);
static_assert(offsetof(RefDictHeader, zero3) == 96);

// What the header carries.
struct RefDictInfo {
  uint8_t version_major = 1;
  uint8_t version_minor = 0;
  uint32_t counters[3] = {};
  std::string name;  // CP949, at most 63 bytes are kept
};

void EncodeRefDictHeader(const RefDictInfo& info, uint8_t out[256]);
// False when the magic is not there.
bool DecodeRefDictHeader(const uint8_t in[256], RefDictInfo* info);

// Scrambles or unscrambles |size| bytes in place.
void ScrambleRecord(uint8_t* bytes, size_t size);
void UnscrambleRecord(uint8_t* bytes, size_t size);

// Strings of one entry, in blocks of 1024 bytes (or one as large as asked).
class StringPool {
 public:
  static constexpr size_t kBlockSize = 1024;
  // |n| bytes (at least 1); aligned ones start at a multiple of 4.  Null when
  // memory runs out.
  void* Allocate(size_t n, bool aligned);
  // A copy of |text| with its NUL; null when memory runs out.
  const char* Copy(const char* text);

 private:
  struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    size_t used = 0;
  };
  std::vector<Block> blocks_;
};

// A buffer that only grows; a failed growth keeps the old bytes.
class GrowBuffer {
 public:
  explicit GrowBuffer(size_t first);
  ~GrowBuffer();
  GrowBuffer(const GrowBuffer&) = delete;
  GrowBuffer& operator=(const GrowBuffer&) = delete;
  // The buffer with at least |n| bytes, or null when it cannot grow.
  uint8_t* Reserve(size_t n);
  uint8_t* data() const { return data_; }
  size_t capacity() const { return capacity_; }

 private:
  uint8_t* data_ = nullptr;
  size_t capacity_ = 0;
};

struct RefDictSense {
  const char* text = nullptr;
  const char* second = nullptr;  // null when none
  uint8_t code = refdict::kSense;
};

struct RefDictField {
  uint8_t code = 0;
  const char* text = nullptr;
};

// One entry read from a record.  Texts are CP949.
class RefDictEntry {
 public:
  // 0, refdict::kNoMemory, or refdict::kNoSense for a second text before any
  // sense.
  int32_t AddEntryField(uint8_t code, const char* text);
  // The senses separated by "/", a second text in 《 》 after its sense.
  const std::string& JoinSenses();

  std::string headword;  // as shown
  std::vector<RefDictSense> senses;
  std::vector<RefDictField> fields;

 private:
  StringPool pool_;
  std::string joined_;
  bool joined_valid_ = false;
};

class RefDictFile : public DictDb {
 public:
  RefDictFile(const char* index_extension, const char* data_extension, size_t key_size,
              size_t record_size);
  ~RefDictFile() override;

  // Opens base + the index and data extensions in |mode| (refdict::kCreate,
  // kUpdate, kRead).  0, or the index's status, kDataOpenFailed, or the
  // header's status; any other mode opens nothing and gives 0.
  int32_t OpenRefDict(const std::string& base, int mode);
  // Writes the header back in the writing modes; the index's close status.
  int32_t CloseRefDict();
  int32_t WriteRefDictHeader();
  int32_t ReadRefDictHeader();

  // Positions on |key|: the number of its homographs (1 or more) when found;
  // 0 when it is missing and the file stands at the following headword;
  // refdict::kNoRecord when no headword follows; or an error.
  int32_t FindHeadword(const char* key);
  // 1 moved, 0 at the end / beginning, or an error.
  int32_t StepNextKey();
  int32_t StepPrevKey();
  // The current key into the key buffer: 0, or an error.
  int32_t FetchKey();
  // The current record, unscrambled, into the record buffer: 0 or an error.
  int32_t FetchRecord();
  // The current entry; null with the status kept.
  std::unique_ptr<RefDictEntry> ReadEntry();

  // The key operations of the kind.
  virtual std::string DisplayKey(const char* key) const = 0;
  // The current key with its homograph count moved to the front as a digit.
  virtual std::string KeyLabel() const = 0;
  // Compares two labels without their first byte.
  virtual int CompareLabels(const char* a, const char* b) const = 0;

  const char* key() const { return reinterpret_cast<const char*>(key_.data()); }
  int32_t status() const { return status_; }
  int mode() const { return mode_; }
  const RefDictInfo& info() const { return info_; }
  RefDictInfo& info() { return info_; }
  const uint8_t* record() const { return record_.data(); }
  uint32_t record_length() const { return record_length_; }

 protected:
  int32_t Keep(int32_t status) { return status_ = status; }
  // The homograph count after the current key's NUL (1 when none is stored).
  uint8_t HomographCount() const;

 private:
  std::string index_extension_;
  std::string data_extension_;
  GrowBuffer key_;
  uint32_t key_length_ = 0;
  GrowBuffer record_;
  uint32_t record_length_ = 0;
  FILE* data_ = nullptr;
  uint64_t data_size_ = 0;
  int mode_ = -1;
  int32_t status_ = 0;
  RefDictInfo info_;
};

class EngRefDictFile : public RefDictFile {
 public:
  EngRefDictFile() : RefDictFile(".ewx", ".ewd", 80, 4096) {}
  ~EngRefDictFile() override;
  int DictDbCompareKeys(const char* key, const char* stored_key) const override;
  std::string DisplayKey(const char* key) const override;
  std::string KeyLabel() const override;
  int CompareLabels(const char* a, const char* b) const override;
};

class DbcsRefDictFile : public RefDictFile {
 public:
  DbcsRefDictFile() : RefDictFile(".wex", ".wed", 50, 1024) {}
  ~DbcsRefDictFile() override;
  int DictDbCompareKeys(const char* key, const char* stored_key) const override;
  std::string DisplayKey(const char* key) const override;
  std::string KeyLabel() const override;
  int CompareLabels(const char* a, const char* b) const override;
};

#endif  // VELL_CLIENT_DICTIONARY_FILES_REF_DICT_FILE_H_
