// How the Korean word-form fuzzer reads its input, shared with the test that
// writes its seed inputs.
//
//   byte 0     ending type (taken modulo 30, so that 28 and 29 are out of range)
//   byte 1     verb form (modulo 17, so that 15 and 16 are out of range)
//   bytes 2-5  option bits, little-endian
//   byte 6     modal number (modulo 17)
//   byte 7     data byte
//   byte 8     joining mode (modulo 4, less 1: -1 to 2) and, in bit 7, a small
//              word buffer (the stem is cut to fit 24 bytes)
//   then the stem text (CP949 or any bytes); a NUL ends it, and what follows
//   is the particle text.

#ifndef VELL_ENGINE_KOREAN_FUZZ_KOREAN_FORMS_FUZZ_INPUT_H_
#define VELL_ENGINE_KOREAN_FUZZ_KOREAN_FORMS_FUZZ_INPUT_H_

#include <cstdint>
#include <string>

namespace korean_forms_fuzz {

inline constexpr size_t kHeaderSize = 9;
inline constexpr uint8_t kSmallBuffer = 0x80;

inline std::string Input(int type, int form, uint32_t options, int modal, uint8_t data,
                         uint8_t mode, const std::string& stem,
                         const std::string& particle = "") {
  std::string input;
  input += static_cast<char>(type);
  input += static_cast<char>(form);
  for (int i = 0; i < 4; ++i) input += static_cast<char>(options >> (8 * i));
  input += static_cast<char>(modal);
  input += static_cast<char>(data);
  input += static_cast<char>(mode);
  input += stem;
  input += '\0';
  return input + particle;
}

}  // namespace korean_forms_fuzz

#endif  // VELL_ENGINE_KOREAN_FUZZ_KOREAN_FORMS_FUZZ_INPUT_H_
