// The segment table that crosses between the client, the server and the
// engine: a 200-byte little-endian block, a signed 16-bit count (0 to 32) and
// then count entries of three 16-bit values (kind, first and last byte offset).
// The server carries it as bytes and reads only its count.

#ifndef VELL_SERVER_SEGMENT_TABLE_H_
#define VELL_SERVER_SEGMENT_TABLE_H_

#include <array>
#include <cstdint>

#include "platform/little_endian.h"

inline constexpr int kSegmentTableBytes = 200;
inline constexpr int kMaxSegments = 32;

using SegmentBytes = std::array<uint8_t, kSegmentTableBytes>;

inline int16_t SegmentCount(const uint8_t* table) {
  return little_endian::LoadI16(table);
}

inline void SetSegmentCount(uint8_t* table, int16_t count) {
  little_endian::StoreI16(table, count);
}

#endif  // VELL_SERVER_SEGMENT_TABLE_H_
