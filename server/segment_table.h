// The segment table that crosses between the client, the server and the
// engine: a 200-byte little-endian block, a signed 16-bit count (0 to 32) and
// then count entries of three 16-bit values (kind, first and last byte offset).
// The server carries it as bytes and reads only its count.

#ifndef VELL_SERVER_SEGMENT_TABLE_H_
#define VELL_SERVER_SEGMENT_TABLE_H_

#include <array>
#include <cstdint>

inline constexpr int kSegmentTableBytes = 200;
inline constexpr int kMaxSegments = 32;

using SegmentBytes = std::array<uint8_t, kSegmentTableBytes>;

inline int16_t SegmentCount(const uint8_t* table) {
  return static_cast<int16_t>(table[0] | (table[1] << 8));
}

inline void SetSegmentCount(uint8_t* table, int16_t count) {
  table[0] = static_cast<uint8_t>(count & 0xFF);
  table[1] = static_cast<uint8_t>((count >> 8) & 0xFF);
}

#endif  // VELL_SERVER_SEGMENT_TABLE_H_
