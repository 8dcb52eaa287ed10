#include "client/web/page_splitter.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/text/claim_line.h"
#include "engine/text/line_classify.h"
#include "engine/text/sentence_end.h"
#include "engine/text/sentence_split.h"
#include "engine/text/sepa_words.h"
#include "engine/text/split_char_class.h"
#include "engine/text/split_rules.h"
#include "lexicon/base/sentence_openers.h"
#include "platform/ascii.h"

using namespace split_class;

namespace {

// Abbreviations after which a period ends no sentence; a word matches an
// entry only with its length and every byte (case counts).
constexpr std::string_view kCapitalisedAbbreviations[] = {
    "Jan.", "Feb.", "Mar.", "Apr.", "Jun.", "Jul.", "Aug.",  "Sep.", "Oct.",
    "Nov.", "Dec.", "Mrs.", "U.S.", "M.D.", "Vol.", "Prof.", "Ph.D."};
constexpr std::string_view kLowerCaseAbbreviations[] = {
    "i.e.", "e.g.", "f.g.", "vol.", "approx.", "ex.", "pp.", "cf.", "tel."};

template <size_t N>
bool IsOneOf(std::string_view word, const std::string_view (&list)[N]) {
  for (std::string_view entry : list) {
    if (entry == word) return true;
  }
  return false;
}

bool IsLetterClass(int32_t c) { return c == kUpper || c == kLower; }

// The longest run of ASCII letters in |text|.
size_t LongestLetterRun(std::string_view text) {
  size_t longest = 0;
  size_t run = 0;
  for (char c : text) {
    run = ascii::IsLetter(static_cast<unsigned char>(c)) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

bool IsMarkerByte(char c) {
  return ascii::IsAlnum(static_cast<unsigned char>(c)) || c == '.' || c == '!' ||
         c == ':' || c == ';' || c == '?';
}

bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

// A marker of dashes and rules that begins with a double-byte dash: '-' '='
// '_' '#' '*' '+' count one byte each, double-byte dashes and rules two; a
// blank, a tab or an ideographic space ends it with its length, the end of
// the text too; any other character ends it with its length when that is at
// least 3, else 0.
int32_t WideDashMarker(const char* text) {
  int32_t length = 0;
  const char* p = text;
  for (;;) {
    int32_t c = CharClassAt(p);
    if (c == kRule || c == kSign) {
      length += 1;
      p += 1;
    } else if (c == kWideDash || c == kWideMarkSymbol) {
      length += 2;
      p += 2;
    } else if (c == kBlank || c == kTab || c == kWideBlank || c == kEnd) {
      return length;
    } else {
      return length >= 3 ? length : 0;
    }
  }
}

// "Note:" "Step-2:" ":" — digits, letters and '-' '=' '_' ended by ':',
// followed by a blank.
int32_t ColonLabel(const char* text) {
  int32_t n = 0;
  for (;;) {
    int32_t c = CharClassAt(text + n);
    if (c == kDigit || c == kUpper || c == kLower || c == kRule) {
      ++n;
      continue;
    }
    break;
  }
  if (text[n] != ':') return 0;
  return IsBlankByte(text[n + 1]) ? n + 1 : 0;
}

}  // namespace

namespace vorn_split {

bool EndsSentence(const char* word, int32_t length, const char* next_text) {
  if (length <= 0) return true;
  std::string_view w(word, static_cast<size_t>(length));
  const char after_word = word[length];
  // 1. A digit or a closing bracket before the last character.
  if (w.size() >= 2) {
    int32_t before_last = CharClassAt(word + w.size() - 2);
    if (before_last == kDigit || IsClosing(before_last)) return true;
  }
  // 2, 3. Pass what opens the word; a number to its period.
  size_t start = 0;
  bool digit_seen = false;
  while (start < w.size()) {
    int32_t c = CharClassAt(word + start);
    if (IsLetterClass(c) || c == kPeriod) break;
    if (c == kDigit) digit_seen = true;
    start += CharLength(word + start, c) > 0 ? CharLength(word + start, c) : 1;
    if (digit_seen) {
      while (start < w.size() && w[start] != '.') ++start;
      break;
    }
  }
  w.remove_prefix(std::min(start, w.size()));
  if (w.size() < 2) return digit_seen;
  const int32_t first = CharClassAt(w.data());
  const int32_t next = CharClassAt(next_text);
  // 4. What follows the blank.
  if (next == kEnd || next == kBlank) return true;
  if (next == kLower) return false;
  // The engine's own rules, shared so that a page splits where a document
  // does: an abbreviation before a number ("approx. 10"), a name's initials
  // before a word that opens no sentence ("by H.J. Lu", "J.R.R. Tolkien").
  if (next == kDigit && !digit_seen && sentence_split::IsAbbreviationBeforeNumber(w))
    return false;
  if (next == kUpper && sentence_openers::IsInitials(w))
    return sentence_openers::OpensSentence(next_text, 16);
  // 5. A word closed by a quote or a bracket.
  char last = w.back();
  if (last == '"' || last == '\'' || last == ')' || last == ']') {
    if (next != kUpper) return false;
    if (first == kUpper) return !IsOneOf(w, kCapitalisedAbbreviations);
    if (first == kLower) return !IsOneOf(w, kLowerCaseAbbreviations);
    return false;
  }
  // 6. A run of periods.
  if (!digit_seen && first == kPeriod) return false;
  // 7. A single capital and a period.
  if (w.size() == 2) return first != kUpper;
  // 8. Three characters.
  if (w.size() == 3) {
    if (w == "Hi.") return true;
    if (next != kUpper) return false;
    if (first != kUpper) return !IsOneOf(w, kLowerCaseAbbreviations);
    return w == "No.";
  }
  // 9. Four or more.
  if (first != kUpper) return !IsOneOf(w, kLowerCaseAbbreviations);
  if (w.size() == 4 && w[1] == '.' && ascii::IsUpper(static_cast<unsigned char>(w[2]))) {
    return false;  // "U.S."
  }
  if (IsOneOf(w, kCapitalisedAbbreviations)) return false;
  if (next == kDigit) return after_word != ' ';
  return true;
}

int32_t LeadingLabel(const char* text, bool* digit_period) {
  if (digit_period) *digit_period = false;
  int32_t c = CharClassAt(text);
  // Rules and dashes.
  if (c == kWideDash) return WideDashMarker(text);
  if (c == kRule) {
    int32_t n = 0;
    while (CharClassAt(text + n) == kRule) ++n;
    return IsBlankByte(text[n]) ? n : 0;
  }
  // Letters, digits and a period.
  size_t run = 0;
  while (IsMarkerByte(text[run])) ++run;
  std::string_view marker(text, run);
  bool has_mark = marker.find_first_of(".!:;?") != std::string_view::npos;
  if (has_mark && run >= 2 && IsBlankByte(text[run])) {
    size_t letters = LongestLetterRun(marker);
    if (letters < 2 && run >= 3 && marker[run - 2] == '.' &&
        ascii::IsLetter(static_cast<unsigned char>(marker[run - 1])) &&
        CharClassAt(text + run + 1) == kLower) {
      // "1.a word": the letter opens the sentence.  A digit there stays:
      // "1.5 million" is a number, no marker.
      if (digit_period)
        *digit_period = ascii::IsDigit(static_cast<unsigned char>(marker[0]));
      return static_cast<int32_t>(run - 1);
    }
    if (letters >= 2) {
      size_t digits = 0;
      while (digits < run && ascii::IsDigit(static_cast<unsigned char>(marker[digits]))) {
        ++digits;
      }
      if (digits > 0 && digits < run && marker[digits] == '.' &&
          !(digits + 1 < run &&
            ascii::IsDigit(static_cast<unsigned char>(marker[digits + 1])))) {
        // "1.Introduction text": the number and its period.
        if (digit_period) *digit_period = true;
        return static_cast<int32_t>(digits + 1);
      }
    }
  }
  int32_t label = ::LeadingLabel(text, digit_period);
  if (label > 0) return label;
  return ColonLabel(text);
}

const SplitRules kRules = {
    .lone_high_byte_is_blank = true,
    .ends_sentence = &EndsSentence,
    .leading_label = &LeadingLabel,
    .short_line_needs_stop = true,
    .rules_after_signs = true,
    .labels_in_claim_state = true,
    .break_escape_after_label = true,
    .untranslated_lines_drop_groups = true,
    .period_ends_before_tag = true,
    .quote_keeps_mark = true,
};

int32_t SplitSentences(char* text, int32_t size, int32_t* out_length) {
  SetSplitRules(kRules);
  return ::SplitSentences(text, size, out_length);
}

bool SplitSentenceLines(std::string_view lines, std::string* sentences) {
  // At least 64 KiB, doubled while the splitter says the text does not fit,
  // up to 16 times the text.
  constexpr size_t kFirstBytes = 65536;
  sentences->clear();
  std::vector<char> work;
  for (size_t capacity = std::max(kFirstBytes, lines.size() + 1);; capacity *= 2) {
    work.assign(capacity, '\0');
    std::memcpy(work.data(), lines.data(), lines.size());
    int32_t length = 0;
    const int32_t result =
        SplitSentences(work.data(), static_cast<int32_t>(capacity), &length);
    if (result == 1 && capacity < 16 * lines.size() + kFirstBytes) continue;
    if (result < 0) return false;
    sentences->assign(work.data(), std::strlen(work.data()));
    return true;
  }
}

int32_t LoadSepaWords(const char* text) {
  SetSplitRules(kRules);
  return ::LoadSepaWords(text);
}

void SetPatentMode(bool on) { SetClaimSwitch(on); }

}  // namespace vorn_split
