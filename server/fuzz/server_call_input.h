// How the server-method fuzzer reads its input as a sequence of typed calls,
// shared with the test that writes its seed inputs.
//
// The input is a run of calls.  Each call is a byte naming the method (its
// dispatch id, 1 to 75, is the byte modulo 75 plus 1), then the method's
// arguments in the order of ServerCore's signature, each read as one of:
//   number    a byte: below 10 picks an edge value (kEdgeNumbers), otherwise
//             four bytes follow, little-endian
//   session   a byte: which session the call names (kSessionChoices)
//   text      a length byte, then that many bytes (a NUL among them ends the
//             text early, as it would at the transport)
//   bytes     a length byte, then that many bytes, taken as they are
//   capacity  a byte: the room of an out-string; the last few pick large ones
//   path      a byte: one of the fuzzer's paths (server_call_input kPathCount)
// An input that ends early reads zeros.

#ifndef VELL_SERVER_FUZZ_SERVER_CALL_INPUT_H_
#define VELL_SERVER_FUZZ_SERVER_CALL_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace server_call_input {

inline constexpr int kMethodCount = 75;

inline constexpr int32_t kEdgeNumbers[10] = {0,
                                             1,
                                             -1,
                                             2,
                                             5,
                                             200,
                                             65536,
                                             std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max(),
                                             -2};
inline constexpr uint8_t kRawNumber = 10;

// Session choices: the fuzzer's own long-lived session, one of the sessions
// the input opened (by its order), an id no session has, or a raw number.
enum SessionChoice : uint8_t {
  kKeeperSession = 0,
  kOpenedSession = 1,  // 1..4: the first to fourth session the input opened
  kNoSuchSession = 5,  // 5: 0, 6: 129, 7: the next number
  kRawSession = 7,
  kSessionChoices = 8,
};

// Capacities: the byte itself below 250, else these.
inline constexpr int32_t kLargeCapacities[6] = {1024, 4096, 65535, 65536, 70000, 1 << 20};

// Paths: the fuzzer lays these out in its scratch folder.
enum PathChoice : uint8_t {
  kUserDict = 0,  // a writable user dictionary ("u.udc")
  kLearnDict,     // a learning dictionary ("l.ldc")
  kEditFile,      // an edit file with a few records ("doc.edt")
  kTextFile,      // a text file to write ("out.txt")
  kSymbolFile,    // the feature symbol file of the dictionary folder
  kDictFolder,    // the dictionary folder itself
  kFifo,          // a named pipe
  kFifoDict,      // a named pipe named like a dictionary ("pipe.udc")
  kDevZero,       // "/dev/zero"
  kFolder,        // a folder named like a dictionary ("folder.udc")
  kLinkOut,       // a link to a file outside ("link.udc" -> "../outside")
  kRelative,      // a relative path
  kOverlong,      // a path far longer than any buffer
  kEmpty,         // ""
  kNone,          // no string at all (nullptr)
  kPathCount,
};

// Reads the input.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  int Method() { return Byte() % kMethodCount + 1; }

  int32_t Number() {
    uint8_t tag = Byte();
    if (tag < kRawNumber) return kEdgeNumbers[tag];
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(value);
  }

  uint8_t Session() { return Byte() % kSessionChoices; }

  std::string Bytes() {
    size_t length = Byte();
    std::string bytes;
    for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(Byte()));
    return bytes;
  }

  // A NUL-terminated text: the bytes up to the first NUL.
  std::string Text() {
    std::string bytes = Bytes();
    return bytes.substr(0, bytes.find('\0'));
  }

  int32_t Capacity() {
    uint8_t choice = Byte();
    if (choice < 250) return choice;
    return kLargeCapacities[choice - 250];
  }

  uint8_t Path() { return Byte() % kPathCount; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Writes an input, for the seeds.
class Writer {
 public:
  Writer& Method(int dispatch_id) {
    bytes_.push_back(static_cast<uint8_t>(dispatch_id - 1));
    return *this;
  }
  Writer& Number(int32_t value) {
    for (uint8_t i = 0; i < kRawNumber; ++i) {
      if (kEdgeNumbers[i] == value) return Byte(i);
    }
    Byte(kRawNumber);
    for (int i = 0; i < 4; ++i)
      Byte(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    return *this;
  }
  Writer& Session(uint8_t choice) { return Byte(choice); }
  // A byte that the reader takes as it is (Reader::Byte).
  Writer& Choice(uint8_t byte) { return Byte(byte); }
  Writer& Bytes(std::string_view bytes) {
    Byte(static_cast<uint8_t>(bytes.size()));
    for (char c : bytes.substr(0, 255)) Byte(static_cast<uint8_t>(c));
    return *this;
  }
  Writer& Text(std::string_view text) { return Bytes(text); }
  Writer& Capacity(int32_t capacity) {
    if (capacity < 250) return Byte(static_cast<uint8_t>(capacity));
    for (uint8_t i = 0; i < 6; ++i) {
      if (kLargeCapacities[i] == capacity) return Byte(static_cast<uint8_t>(250 + i));
    }
    return Byte(249);
  }
  Writer& Path(PathChoice path) { return Byte(path); }
  Writer& Append(const Writer& more) {
    bytes_.insert(bytes_.end(), more.bytes_.begin(), more.bytes_.end());
    return *this;
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  Writer& Byte(uint8_t byte) {
    bytes_.push_back(byte);
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace server_call_input

#endif  // VELL_SERVER_FUZZ_SERVER_CALL_INPUT_H_
