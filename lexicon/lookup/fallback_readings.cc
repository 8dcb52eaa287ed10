/*
 * Tries the synthesizing readers in a fixed order and returns the first nonzero result. A count of
 * readings and a negative status both end the chain, so a failing reader also stops the ones after
 * it. A reader gated by a RecognizerOptions bit is skipped while that bit is clear.
 */
#include "lexicon/lookup/fallback_readings.h"

#include "lexicon/lookup/code_tokens.h"
#include "lexicon/lookup/contractions.h"
#include "lexicon/lookup/letter_tokens.h"
#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/lookup/word_guess.h"
#include "lexicon/numbers/number_entries.h"

Status FallbackReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (text == nullptr || span == nullptr || list == nullptr || span->start < 0 ||
      span->length <= 0)
    return status::kBadArgument;
  Status found = 0;
  if (RecognizerOptions & kRecognizeNumberFallback) {
    found = NumberFallbackReadings(text, span, list);
    if (found != 0) return found;
  }
  if (RecognizerOptions & kRecognizeContractions) {
    found = ContractionReadings(text, span, list);
    if (found != 0) return found;
  }
  // The true argument asks the code-token reader for the case where the dictionaries already
  // missed the token.
  found = CodeTokenReadings(text, span, list, true);
  if (found != 0) return found;
  found = OpenPluralReadings(text, span, list);
  if (found != 0) return found;
  found = LetterTokenReadings(text, span, list);
  if (found != 0) return found;
  if (RecognizerOptions & kRecognizeWordGuesses)
    return UnknownWordEntries(text, span, list);
  return 0;
}
