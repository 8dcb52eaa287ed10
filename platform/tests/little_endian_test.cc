/*
 * Stores and loads signed 16- and 32-bit integers as little-endian bytes. It checks the byte order
 * for zero, negative and minimum values, that a store writes no byte beyond its width, and that
 * 32-bit access works at an odd address.
 */
#include "platform/little_endian.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(LittleEndian, SixteenBitsLowByteFirst) {
  struct Case {
    int16_t value;
    uint8_t bytes[2];
  } cases[] = {
      {0, {0x00, 0x00}},
      {0x1234, {0x34, 0x12}},
      {-1, {0xFF, 0xFF}},
      {INT16_MIN, {0x00, 0x80}},
  };
  for (const Case& c : cases) {
    // The third byte is preset to 0xAA and must survive, which shows StoreI16 writes exactly two
    // bytes.
    uint8_t out[3] = {0xAA, 0xAA, 0xAA};
    little_endian::StoreI16(out, c.value);
    EXPECT_EQ(c.bytes[0], out[0]) << c.value;
    EXPECT_EQ(c.bytes[1], out[1]) << c.value;
    EXPECT_EQ(0xAA, out[2]) << c.value;
    EXPECT_EQ(c.value, little_endian::LoadI16(c.bytes));
  }
}

TEST(LittleEndian, ThirtyTwoBitsLowByteFirstAtAnyAlignment) {
  struct Case {
    int32_t value;
    uint8_t bytes[4];
  } cases[] = {
      {0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {-2, {0xFE, 0xFF, 0xFF, 0xFF}},
      {INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
  };
  for (const Case& c : cases) {
    uint8_t buffer[6] = {};
    little_endian::StoreI32(buffer + 1, c.value);  // an odd address
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.bytes[i], buffer[1 + i]) << c.value;
    // The zeroed bytes on either side show StoreI32 kept to its four bytes.
    EXPECT_EQ(0, buffer[0]);
    EXPECT_EQ(0, buffer[5]);
    EXPECT_EQ(c.value, little_endian::LoadI32(buffer + 1));
  }
}

}  // namespace
