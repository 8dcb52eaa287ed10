/*
 * Finds a byte's double-byte role by walking the text from its start.
 */
#include "lexicon/base/dbcs_byte_type.h"

#include "platform/dbcs.h"

int DbcsByteType(const char* text, size_t n) {
  int type = kDbcsSingleByte;
  // i <= n: byte n itself is classified.
  for (size_t i = 0; i <= n && text[i] != '\0'; ++i) {
    if (type == kDbcsLeadByte) {
      type = kDbcsTrailByte;
    } else {
      type = dbcs::IsLeadByte(text[i]) ? kDbcsLeadByte : kDbcsSingleByte;
    }
  }
  return type;
}
