// How the token synthesizer fuzzer reads its input, shared with the test
// that writes its seed inputs.
//
//   byte 0   RecognizerOptions (the low 6 bits)
//   byte 1   look-up: bit 0 fallback in the mode, bit 1 the first word of a
//            sentence (flag 0x8000), bit 2 an edited word (flag 0x1000),
//            bit 3 case mode 1, bits 4-7 where the token starts in the text
//   then the text; the token runs from its start to the text's end, and a NUL
//   ends the text.

#ifndef VELL_LEXICON_LOOKUP_FUZZ_SYNTH_TOKEN_FUZZ_INPUT_H_
#define VELL_LEXICON_LOOKUP_FUZZ_SYNTH_TOKEN_FUZZ_INPUT_H_

#include <cstdint>
#include <string>

namespace synth_token_fuzz {

inline constexpr uint8_t kFallback = 0x01;
inline constexpr uint8_t kFirstWord = 0x02;
inline constexpr uint8_t kEditedWord = 0x04;
inline constexpr uint8_t kFoldCase = 0x08;

inline std::string Input(uint8_t options, uint8_t lookUp, int tokenStart,
                         const std::string& text) {
  std::string input;
  input += static_cast<char>(options);
  input += static_cast<char>(lookUp | (tokenStart & 0x0F) << 4);
  return input + text;
}

}  // namespace synth_token_fuzz

#endif  // VELL_LEXICON_LOOKUP_FUZZ_SYNTH_TOKEN_FUZZ_INPUT_H_
