// Seeds of the special-expression fuzz target: an options byte, then a text
// (see fuzz_special_expr.cc).

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/fuzz/seeds.h"
#include "platform/fuzz_seeds.h"
#include "platform/text_encoding.h"

namespace engine_seeds {

// Writes each seed to its own file, named expression_0 onward in table order, as its options byte
// followed by its text. Every seed is attempted even after a failed write, and the function
// returns false if any write failed.
bool WriteSpecialExpressions(const std::filesystem::path& folder) {
  // The first byte is the target's options: 0x01 sets the sentence start, 0x02 puts 1 in the key
  // case mode bits, and 0x08 sets bit 3. Non-ASCII texts pass through text_encoding::Cp949 to get
  // the code-page bytes the target reads.
  const std::vector<std::pair<uint8_t, std::string>> seeds = {
      {0x00, "12 May 1999 was"},
      {0x00, "Monday, May 12, 1999."},
      {0x00, "3:30 p.m. EST"},
      {0x00, "quarter before 5"},
      {0x00, "$5 million and \\5,000"},
      {0x00, text_encoding::Cp949("€20 or ￡50 or ￥300")},
      {0x00, "50% of 3/4 of 10-20 people"},
      {0x01, "1. Introduction"},
      {0x02, "Part 3, Chapter 2"},
      {0x00, "the 1990s and '90s, 300 B.C."},
      {0x00, "http://example.com/a_(b)). www.x.org john@example.co.kr"},
      {0x00, "+82 2 555 1234, (02) 555-1234, 555-1234"},
      {0x00, "U.S. Pat. No. 5,123,456, filed May 3, 1999"},
      {0x00, "Prime Minister John Smith, M.D."},
      {0x08, "21st twenty-first three fifths"},
      {0x00, "001-001-001-001-001-001-001-001-001-001-001-001"},
      {0x00, "Copyright (C) 2008-2019, 2022 Jane Roe <jr@x.org> and Acme, Inc. All"},
      {0x00, text_encoding::Cp949("copyright ⓒ 1998-99 the X Project and its authors")},
      {0x00, text_encoding::Cp949("Edit → Tip of the Day → Save As... -> A & B →")},
  };
  bool ok = true;
  for (size_t i = 0; i < seeds.size(); ++i) {
    // Adding a char to a std::string puts the options byte in front of the text.
    ok &= fuzz_seeds::Write(folder / ("expression_" + std::to_string(i)),
                            static_cast<char>(seeds[i].first) + seeds[i].second);
  }
  return ok;
}

}  // namespace engine_seeds
