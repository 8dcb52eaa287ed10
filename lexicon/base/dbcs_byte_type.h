// The type of a byte inside double-byte text.

#ifndef VELL_LEXICON_BASE_DBCS_BYTE_TYPE_H_
#define VELL_LEXICON_BASE_DBCS_BYTE_TYPE_H_

#include <cstddef>

inline constexpr int kDbcsSingleByte = 0;
inline constexpr int kDbcsLeadByte = 1;
inline constexpr int kDbcsTrailByte = 2;

// The type of byte |n| of the NUL-terminated |text|: kDbcsSingleByte, kDbcsLeadByte or
// kDbcsTrailByte.  The text is walked from its start, so a trail byte that looks
// like a lead byte is told apart.  The walk stops at a NUL; the type of the
// last byte walked is given (kDbcsSingleByte for an empty text).
int DbcsByteType(const char* text, size_t n);

#endif  // VELL_LEXICON_BASE_DBCS_BYTE_TYPE_H_
