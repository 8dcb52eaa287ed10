// Signed 16- and 32-bit numbers stored little-endian in byte buffers.
//
// Stored formats and the blocks that cross to clients keep their numbers
// little-endian whatever the host's order; these read and write them byte by
// byte, at any alignment.

#ifndef VELL_PLATFORM_LITTLE_ENDIAN_H_
#define VELL_PLATFORM_LITTLE_ENDIAN_H_

#include <cstdint>

namespace little_endian {

inline int16_t LoadI16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

inline void StoreI16(uint8_t* p, int16_t value) {
  uint16_t v = static_cast<uint16_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline int32_t LoadI32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 |
                              uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

inline void StoreI32(uint8_t* p, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace little_endian

#endif  // VELL_PLATFORM_LITTLE_ENDIAN_H_
