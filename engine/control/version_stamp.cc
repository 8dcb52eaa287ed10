/*
 * Encodes a date-and-time stamp as four letters and joins the build, dictionary and rule stamps
 * into one version string. EncodeStamp reads digit runs split by non-digits, keeps year, month,
 * day and hour, counts hours from 1990, and writes the count in base 23.
 */
#include "engine/control/version_stamp.h"

#include <cstdint>
#include <cstring>

#include "engine/grammar/grammar_rules.h"
#include "lexicon/dictionaries/dict_record_cache.h"

namespace {

// 23 letters, without I, L and O.
constexpr char kStampLetters[] = "ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr int32_t kBase = 23;
constexpr int32_t kMaxNumbers = 6;

}  // namespace

void EncodeStamp(const char* text, char* out) {
  int64_t numbers[kMaxNumbers] = {};
  int32_t n = 0;
  // A huge run of digits must not overflow: beyond this every value is out of
  // range anyway.
  constexpr int64_t kCap = 1'000'000'000;
  for (const char* p = text; *p != '\0' && n < kMaxNumbers; ++p) {
    if (*p >= '0' && *p <= '9') {
      if (numbers[n] < kCap) numbers[n] = numbers[n] * 10 + (*p - '0');
    } else {
      ++n;
    }
  }
  int64_t year = numbers[0];
  int64_t month = numbers[1];
  int64_t day = numbers[2];
  int64_t hour = numbers[3];
  if (year < 1000) year += 1900;
  int64_t y = year - 1990;
  if (y < 0 || y >= 31) y = 0;
  int64_t m = month >= 1 && month <= 12 ? month - 1 : 0;
  int64_t d = day >= 1 && day <= 31 ? day - 1 : 0;
  int64_t h = hour < 24 ? hour : 0;
  // Every month counts 31 days (744 hours), every year 12 (8928). The largest value, 276767, is
  // below 23^4, so four letters hold it; "99-03-10 16" gives 82072, written GUDJ.
  int64_t v = h + 24 * d + 744 * m + 8928 * y;
  for (int i = 3; i >= 0; --i) {
    out[i] = kStampLetters[v % kBase];
    v /= kBase;
  }
  out[4] = '\0';
}

Status BuildVersionString(char* out) {
  char dictionary[kSysDictStampSize] = "";
  char rules[kGrammarRuleStampSize] = "";
  SysDictStamp(dictionary);
  GrammarRuleStamp(rules);
  std::strcpy(out, "SW");
  EncodeStamp(kEngineBuildStamp, out + 2);
  std::strcpy(out + 6, "-D");
  EncodeStamp(dictionary, out + 8);
  std::strcpy(out + 12, "-R");
  EncodeStamp(rules, out + 14);
  return 0;
}
