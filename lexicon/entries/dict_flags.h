// The letters by which dictionary entries spell their flags and attribute
// marks, and the merging of flag words.

#ifndef VELL_LEXICON_ENTRIES_DICT_FLAGS_H_
#define VELL_LEXICON_ENTRIES_DICT_FLAGS_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"

// Set in the flag word whenever a position letter was given.
inline constexpr uint32_t kDictFlagPosition = 0x20000;
// The position letters, 1-based: c = 1 ... o = 15.
inline constexpr char kDictPositionLetters[] = "ctpueabrhqlnkyo";
inline constexpr int kDictPositionCount = 15;
// The extra bit of flag letter K: the verb's passive, said of a thing in the
// present with no doer, is the lasting state its change left (connected:
// 연결되어 있다, described: 설명되어 있다), not what is done each time
// (compressed: 압축된다).  Kept in a reading's attribute word 1.
inline constexpr uint32_t kDictMarkLastingState = 0x100;
// Room for every flag letter, a position letter and the NUL.
inline constexpr size_t kDictFlagsTextSize = 32;

// Reads flag letters: lower-case letters of kDictPositionLetters set the
// position and kDictFlagPosition, the other letters their flag or extra bits.
// Every letter is read; the result is null, or the first letter in error (a
// second position letter, a lower-case letter not in the list, an unknown
// letter).
const char* ParseDictFlags(const char* letters, uint32_t* flags, int* position,
                           uint32_t* extra);
// Writes the letters of |flags|, |extra| and the position, so that
// ParseDictFlags reads the same words back; each bit is written once (D and Y
// share theirs: D is written).  Length, or -4000 when |capacity| is too small.
Status DictFlagsToText(uint32_t flags, int position, uint32_t extra, char* out,
                       size_t capacity);

// ORs the bits of each attribute letter; null, or the pointer after the first
// unknown letter.
const char* ParseAttrLetters(const char* letters, uint32_t* bits);

uint32_t MapFlagBits(uint32_t flags);
// a OR b, with bit 0x200 their exclusive or, then the exclusions of the two
// pairs 0x40000/0x1000 and 0x10000000/0x1000.
uint32_t MergeAttrFlags200(uint32_t a, uint32_t b);
// The same with bit 0x2 as the exclusive-or bit; only the low 24 bits of b
// take part besides it.
uint32_t MergeAttrFlags2(uint32_t a, uint32_t b);
// The option word that generation takes for a word being regenerated: its
// feature bits OR its form flags, 0x200 their exclusive or, 0x1000 dropped
// beside 0x40000.  The causative and passive bits of the pair 0x10001000
// cancel out only when the word got both from its dictionary entry: a pair
// that the verb form's own bits (|form_mask|, the bits the form sets) or the
// form flags hold a bit of is the sentence's, and stays.  Form flags that hold
// both bits hold the causative one only as the mark of the stem form (L) that
// generation recorded for a passive: it is left out, and the passive stays.
uint32_t CombineOptionBits(uint32_t features, uint32_t form_flags, uint32_t form_mask);

#endif  // VELL_LEXICON_ENTRIES_DICT_FLAGS_H_
