/*
 * Tells whether byte n of a DBCS string is single, lead or trail by scanning from its start; a NUL
 * ends the scan early.
 */
#include "lexicon/dbcs_byte_type.h"

#include "platform/dbcs.h"

int DbcsByteType(const char* text, size_t n) {
  int type = kSingleByte;
  for (size_t i = 0; i <= n && text[i] != '\0'; ++i) {
    if (type == kLeadByte) {
      type = kTrailByte;
    } else {
      type = dbcs::IsLeadByte(text[i]) ? kLeadByte : kSingleByte;
    }
  }
  return type;
}
