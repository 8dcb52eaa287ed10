/*
 * Sends each look-up of a token's parts through one replaceable function pointer, LookUpToken by
 * default.
 */
#include "lexicon/lookup/part_lookup.h"

#include <cstring>

#include "lexicon/lookup/token_lookup.h"

namespace {

PartLookUp g_look_up = &LookUpToken;

}  // namespace

PartLookUp SetPartLookUp(PartLookUp lookUp) {
  PartLookUp previous = g_look_up;
  // A null argument never gets installed, so LookUpPart always has a function to call.
  g_look_up = lookUp != nullptr ? lookUp : &LookUpToken;
  return previous;
}

Status LookUpPart(const char* text, TokenSpan* span, ReadingList* list) {
  return g_look_up(text, span, list);
}

Status LookUpPartText(const char* part, int32_t minimum, uint16_t flags, int32_t mode,
                      ReadingList* list, TokenSpan* result) {
  size_t length = std::strlen(part);
  // Rejects an empty part, one too long for the span's int16_t fields, or a minimum below 1.
  if (length == 0 || length > INT16_MAX || minimum < 1) return status::kBadArgument;
  TokenSpan span = {};
  span.start = 0;
  span.end = static_cast<int16_t>(length);
  span.length = static_cast<int16_t>(minimum);
  span.flags = flags;
  span.mode = mode;
  Status found = LookUpPart(part, &span, list);
  *result = span;
  return found;
}
