// The arguments of one call of the automation interface as they cross the
// bus: a reader of the call's arguments in their order, a writer of the
// reply's, and the buffers behind the strings that the server fills.
//
// A string that the server fills is a zeroed buffer of the capacity that the
// caller states (at most kMaxStringCapacity bytes; a negative capacity is 0),
// over which the server core writes in place; what goes back is never longer
// than the buffer.

#ifndef VELL_SERVER_DBUS_BUS_ARGUMENTS_H_
#define VELL_SERVER_DBUS_BUS_ARGUMENTS_H_

#include <QByteArray>
#include <QMetaType>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "server/segment_table.h"

// The largest string buffer a caller can ask the server for.
inline constexpr int32_t kMaxStringCapacity = 1 << 20;

// An allocator whose vectors leave their elements uninitialised.
template <typename T>
struct DefaultInitAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() = default;
  template <typename U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) {}
  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
};

// Reads a call's arguments in order.  A read of the wrong type, or past the
// end, marks the reader failed and gives a zero value; the dispatcher then
// answers with an error instead of a result (a fault of the method table,
// which the table's tests catch).
class BusArgReader {
 public:
  explicit BusArgReader(const QVariantList& args) : args_(args) {}

  int32_t Int() { return Next(QMetaType::Int).toInt(); }
  int16_t Short() { return static_cast<int16_t>(Next(QMetaType::Short).toInt()); }
  QByteArray Bytes() { return Next(QMetaType::QByteArray).toByteArray(); }

  bool ok() const { return ok_; }
  bool consumed_all() const { return next_ == args_.size(); }

 private:
  QVariant Next(QMetaType::Type type) {
    if (next_ >= args_.size() || args_[next_].metaType().id() != type) {
      ok_ = false;
      ++next_;
      return QVariant(QMetaType(type));
    }
    return args_[next_++];
  }

  QVariantList args_;  // shared, not copied
  qsizetype next_ = 0;
  bool ok_ = true;
};

// Collects the reply's arguments after the result.
class BusArgWriter {
 public:
  void Int(int32_t value) { args_.append(QVariant::fromValue<int>(value)); }
  void Short(int16_t value) { args_.append(QVariant::fromValue<short>(value)); }
  void Bytes(const QByteArray& value) { args_.append(QVariant::fromValue(value)); }

  const QVariantList& args() const { return args_; }

 private:
  QVariantList args_;
};

// A zeroed buffer of the capacity the caller states.
inline std::vector<char> OutBuffer(int32_t capacity) {
  int32_t bounded = capacity < 0                    ? 0
                    : capacity > kMaxStringCapacity ? kMaxStringCapacity
                                                    : capacity;
  return std::vector<char>(static_cast<size_t>(bounded), '\0');
}

// A buffer of the capacity the caller states, left as it was allocated: only
// for a method that sends back no more than the bytes the server wrote into
// it.
inline std::vector<char, DefaultInitAllocator<char>> RawOutBuffer(int32_t capacity) {
  int32_t bounded = capacity < 0                    ? 0
                    : capacity > kMaxStringCapacity ? kMaxStringCapacity
                                                    : capacity;
  return std::vector<char, DefaultInitAllocator<char>>(static_cast<size_t>(bounded));
}

// A buffer that holds what the caller brings; its length is the capacity.
inline std::vector<char> InOutBuffer(const QByteArray& bytes) {
  size_t size = std::min<size_t>(static_cast<size_t>(bytes.size()), kMaxStringCapacity);
  return std::vector<char>(bytes.constData(), bytes.constData() + size);
}

template <typename Allocator>
std::span<uint8_t> AsBytes(std::vector<char, Allocator>& buffer) {
  return {reinterpret_cast<uint8_t*>(buffer.data()), buffer.size()};
}

// A text in a buffer: up to and with its NUL, or the whole buffer when it
// holds none.
template <typename Allocator>
QByteArray TextOf(const std::vector<char, Allocator>& buffer) {
  size_t length = 0;
  while (length < buffer.size() && buffer[length] != '\0') ++length;
  if (length < buffer.size()) ++length;
  return QByteArray(buffer.data(), static_cast<qsizetype>(length));
}

// The first count bytes of a buffer, never more than it holds.
template <typename Allocator>
QByteArray BytesOf(const std::vector<char, Allocator>& buffer, size_t count) {
  return QByteArray(buffer.data(),
                    static_cast<qsizetype>(std::min(count, buffer.size())));
}

// A segment table from the caller's bytes: cut or padded with zeros to its
// 200 bytes.
inline SegmentBytes SegmentsIn(const QByteArray& bytes) {
  SegmentBytes table{};
  size_t size = std::min<size_t>(static_cast<size_t>(bytes.size()), table.size());
  std::copy(bytes.constData(), bytes.constData() + size, table.begin());
  return table;
}

// The table back to the caller, never longer than the bytes it brought.
inline QByteArray SegmentsOut(const SegmentBytes& table, qsizetype capacity) {
  qsizetype size = std::min<qsizetype>(capacity, static_cast<qsizetype>(table.size()));
  return QByteArray(reinterpret_cast<const char*>(table.data()), size);
}

#endif  // VELL_SERVER_DBUS_BUS_ARGUMENTS_H_
