/*
 * Serves special readings one at a time from a single file-level record, g_current, which every
 * call reads and overwrites. SpecialExprFirst clears the record and either takes a lone quoted
 * character itself or asks the look-up hooks' matcher, then walks the recognizer's further
 * readings through NextFitting until one lies within [minimum, room]. SpecialExprNext resumes that
 * walk, so it only yields something after SpecialExprFirst has kept a reading.
 * CurrentSpecialExprReading hands out the stored reading only when the caller asks for its exact
 * length.
 */
#include "lexicon/lookup/special_expr_source.h"

#include <cstring>

#include "lexicon/lookup/lookup_hooks.h"
#include "lexicon/lookup/recognizer_options.h"
#include "platform/dbcs.h"

namespace {

// The special reading that the cursor stands on.
struct CurrentReading {
  // One byte beyond kMaxSpecialExprText, so a NUL can always be forced at that index after the
  // hooks write into it.
  char text[kMaxSpecialExprText + 1];
  int32_t exprClass;
  uint16_t flags;
  int32_t matchValue;
  int32_t length;
};

// A length of 0 marks that no reading is held.
CurrentReading g_current;

// The one character at |text| between two quotes: `"x"`, "`x\"" or "'x'".
int32_t QuotedCharacterLength(const char* text, int32_t position) {
  // Position 0 has no byte before it, so it can never be quoted.
  if (position <= 0 || text[position] == '\0') return 0;
  // A DBCS lead byte counts as two bytes only if a trail byte follows; at position 1 of 'a', n is
  // 1, with a quote on both sides, so 1.
  int32_t n = dbcs::IsLeadByte(static_cast<unsigned char>(text[position])) &&
                      text[position + 1] != '\0'
                  ? 2
                  : 1;
  char before = text[position - 1];
  char after = text[position + n];
  bool double_quoted = (before == '"' || before == '`') && after == '"';
  bool single_quoted = before == '\'' && after == '\'';
  return double_quoted || single_quoted ? n : 0;
}

bool Refused(int32_t length, int32_t exprClass, int32_t minimum, int32_t room) {
  // Names are refused while word guesses are off, even when they fit.
  if (length < minimum || length > room) return true;
  bool names = exprClass == kSpecialTitledName || exprClass == kSpecialCapitalName;
  return names && (RecognizerOptions & kRecognizeWordGuesses) == 0;
}

void Forget() {
  g_current.length = 0;
  g_current.text[0] = '\0';
}

// Keeps the recognizer's reading of |length| bytes, whose text it wrote into
// g_current.text.
void Keep(int32_t length, int32_t cls, uint16_t flags) {
  g_current.exprClass = cls;
  g_current.flags = flags;
  // Read straight after the recognizer produced this reading, so the value belongs to it.
  g_current.matchValue = CurrentLookUpHooks().special_expr_match_value();
  g_current.length = length;
}

// Takes the recognizer's next reading until one fits the bounds.
int32_t NextFitting(int32_t minimum, int32_t room) {
  for (;;) {
    int32_t cls = 0;
    uint16_t flags = 0;
    int32_t n =
        CurrentLookUpHooks().next_special_expr_reading(g_current.text, &cls, &flags);
    // Ends the text even when the hook filled the whole buffer.
    g_current.text[kMaxSpecialExprText] = '\0';
    // Kept lengths must grow strictly; Keep runs before the bounds test, so even a refused reading
    // raises the bar and the loop cannot repeat one.
    if (n <= 0 || n <= g_current.length) {
      Forget();
      return 0;
    }
    Keep(n, cls, flags);
    if (!Refused(n, cls, minimum, room)) return n;
  }
}

}  // namespace

int32_t SpecialExprFirst(const char* text, int32_t position, int32_t minimum,
                         int32_t room) {
  Forget();
  int32_t quoted = QuotedCharacterLength(text, position);
  if (quoted > 0) {
    if (quoted < minimum || quoted > room) return 0;
    std::memcpy(g_current.text, text + position, quoted);
    g_current.text[quoted] = '\0';
    g_current.exprClass = kSpecialQuotedCharacter;
    g_current.flags = 0;
    g_current.matchValue = 0;
    g_current.length = quoted;
    return quoted;
  }
  int32_t cls = 0;
  uint16_t flags = 0;
  int32_t date_length = 0;
  int32_t n = CurrentLookUpHooks().match_special_expr(
      text + position, position == 0 ? 1 : 0, g_current.text, &cls, &flags, &date_length);
  g_current.text[kMaxSpecialExprText] = '\0';
  if (n <= 0) {
    Forget();
    return 0;
  }
  Keep(n, cls, flags);
  if (!Refused(n, cls, minimum, room)) return n;
  // Too short for the token: the whole expression may still fit.
  return NextFitting(minimum, room);
}

int32_t SpecialExprNext(int32_t minimum, int32_t room) {
  // Nothing to resume before a successful first match or after Forget.
  if (g_current.length <= 0) return 0;
  return NextFitting(minimum, room);
}

int32_t CurrentSpecialExprReading(int32_t length, SpecialExprReading* out) {
  // The text pointer refers to g_current.text and changes with the next match.
  if (out == nullptr || length <= 0 || g_current.length != length) return 0;
  *out = {g_current.text, g_current.exprClass, g_current.flags, g_current.matchValue};
  return length;
}
