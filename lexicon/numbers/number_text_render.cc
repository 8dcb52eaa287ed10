/*
 * Renders the digit runs of a text as Korean numerals in generated style and copies every other
 * character unchanged, into a bounded output. RenderNumberText walks the source; at each digit
 * RenderRun has ReadNumber split the run into integer and decimal digits (and a "/" denominator),
 * adjusts the number flags for a leading zero or a following year word, formats the run into a
 * static buffer and appends it through Output. Output adds only whole characters and sets full()
 * once one does not fit, which stops the walk. RenderRun's three static buffers are shared by
 * every call.
 */
#include "lexicon/numbers/number_text_render.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "lexicon/numbers/korean_number.h"
#include "lexicon/numbers/number_flags.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace {

using ascii::IsDigit;

// The words after which a number is a year and keeps no separators.
bool YearWordAt(const char* p) {
  static const std::string kYear = text_encoding::Cp949("년");
  static const std::string kYearHanja = text_encoding::Cp949("年");
  return std::strncmp(p, kYear.c_str(), kYear.size()) == 0 ||
         std::strncmp(p, kYearHanja.c_str(), kYearHanja.size()) == 0;
}

uint32_t NumberFlagsOf(uint32_t renderFlags) {
  uint32_t flags = 0;
  if (renderFlags & kRenderSeparators) flags |= kNumSeparators;
  if (renderFlags & kRenderSlashFraction) flags |= kNumSlash;
  if (renderFlags & kRenderWords) flags |= kNumWords;
  return flags;
}

// Bounded output: whole characters are appended while they fit.
class Output {
 public:
  // At most kRenderedTextSize bytes are used whatever |size| is; writing out_[0] requires size >
  // 0, which RenderNumberText checks first.
  Output(char* out, size_t size) : out_(out), limit_(std::min(size, kRenderedTextSize)) {
    out_[0] = '\0';
  }
  void Put(const char* text, size_t n) {
    for (size_t i = 0; i < n;) {
      // A lead byte takes its trail byte with it, but only when that byte lies within |n|; a lead
      // byte at the end of |text| is copied alone.
      size_t c = (dbcs::IsLeadByte(text[i]) && i + 1 < n) ? 2 : 1;
      // The +1 keeps room for the terminator: with limit_ 5 and length_ 3, a two-byte character
      // needs 3 + 2 + 1 = 6 bytes and sets full_.
      if (length_ + c + 1 > limit_) {
        full_ = true;
        return;
      }
      std::memcpy(out_ + length_, text + i, c);
      length_ += c;
      i += c;
    }
    out_[length_] = '\0';
  }
  bool full() const { return full_; }

 private:
  char* out_;
  size_t limit_;
  size_t length_ = 0;
  bool full_ = false;
};

// The digits of one number: the integer part ("," groups taken unless the
// number is read digit by digit) and the decimal part after a ".".
struct NumberParts {
  char integer[kRenderedTextSize];
  char decimal[kRenderedTextSize];
};

const char* ReadNumber(const char* p, uint32_t flags, NumberParts* parts) {
  size_t n = 0;
  // Stops one short of the buffer for the terminator; digits left unread stay at the returned
  // place and start a new run in RenderNumberText.
  while (n + 1 < kRenderedTextSize) {
    if (IsDigit(*p)) {
      parts->integer[n++] = *p++;
    } else if (*p == ',' && (flags & kNumDigitByDigit) == 0 && IsDigit(p[1])) {
      ++p;
    } else {
      break;
    }
  }
  parts->integer[n] = '\0';
  n = 0;
  // A "." counts as a decimal point only when a digit follows, so the point of "3." is copied as
  // text.
  if (*p == '.' && IsDigit(p[1])) {
    ++p;
    while (IsDigit(*p) && n + 1 < kRenderedTextSize) parts->decimal[n++] = *p++;
  }
  parts->decimal[n] = '\0';
  return p;
}

uint32_t RunFlags(const NumberParts& parts, uint32_t flags) {
  // "007" is read digit by digit; a lone "0" is not.
  if (parts.integer[0] == '0' && parts.integer[1] != '\0') flags |= kNumDigitByDigit;
  return flags;
}

// Renders the number at |p| and gives the place behind it.
const char* RenderRun(const char* p, uint32_t flags, Output* out) {
  static NumberParts number;
  static NumberParts denominator;
  static char rendered[kRenderedTextSize];
  p = ReadNumber(p, flags, &number);
  bool fraction = *p == '/' && IsDigit(p[1]);
  if (fraction) p = ReadNumber(p + 1, flags, &denominator);
  uint32_t run = RunFlags(number, flags);
  // The year word must come right behind the number, or behind its denominator for a fraction.
  if (YearWordAt(p)) run &= ~kNumSeparators;
  if (fraction) {
    // A leading zero in the numerator or the denominator makes the whole fraction digit by digit.
    run |= RunFlags(denominator, flags);
    FormatKoreanFraction(number.integer, number.decimal, denominator.integer,
                         denominator.decimal, rendered, sizeof rendered, run,
                         kStyleGenerated);
  } else {
    FormatKoreanNumber(number.integer, number.decimal, rendered, sizeof rendered, run,
                       kStyleGenerated);
  }
  // A rendering that did not fit holds the part that did.
  out->Put(rendered, std::strlen(rendered));
  return p;
}

}  // namespace

int IsIrregularNumber(const char* text) {
  if (text[0] == '0' && text[1] != '\0') return 1;
  bool commas = false;
  bool point = false;
  bool first_group = true;
  int group = 0;
  // Only the first group may have any length: "1234,567" and "12,345.67" are well formed, "1,25"
  // and "1,2345" are not.
  for (const char* p = text;; ++p) {
    if (IsDigit(*p)) {
      ++group;
    } else if (*p == ',') {
      if (point || (!first_group && group != 3)) return 1;
      commas = true;
      first_group = false;
      group = 0;
    } else if (*p == '.') {
      if (commas && group != 3) return 1;
      point = true;
      first_group = false;
      group = 0;
    } else {
      break;
    }
  }
  // A "." already checked the group before it, so the last group needs three digits only when no
  // point was read.
  return commas && !point && group != 3 ? 1 : 0;
}

uint32_t RenderNumberText(const char* source, char* out, size_t outSize,
                          uint32_t renderFlags) {
  if (outSize == 0) return 0;
  Output output(out, outSize);
  // Either flag copies the text; the rule of the result being 0 follows from returning here.
  if (renderFlags & (kRenderKeepText | kRenderNoNumbers)) {
    output.Put(source, std::strlen(source));
    return 0;
  }
  // The test looks only at the start of |source|, but its result governs every run in the text and
  // replaces the render flags.
  uint32_t flags =
      IsIrregularNumber(source) ? kNumDigitByDigit : NumberFlagsOf(renderFlags);
  for (const char* p = source; *p != '\0' && !output.full();) {
    if (IsDigit(*p)) {
      p = RenderRun(p, flags, &output);
    } else {
      // Steps by whole characters so that a double-byte character is never split between two Puts.
      size_t n = dbcs::CharWidth(p);
      output.Put(p, n);
      p += n;
    }
  }
  return flags;
}
