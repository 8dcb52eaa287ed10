// The equivalents list: the alternatives shown to the user for one word.
//
// GetWord fills it with the translations that fit a word, GetHinShi with the
// parts of speech the word can take; SetWord and SetHinShi then take the
// user's choice from it by number.  It is one process-wide list of at most
// 128 entries whose texts are copied into a pool of 2560 bytes; a full list
// or pool refuses further entries and the list is shorter, nothing fails.
//
// FormatEquivList writes the list into a caller's buffer as a sequence of
// NUL-terminated texts, each with the short label of its dictionary.

#ifndef VELL_ENGINE_WORDS_EQUIV_LIST_H_
#define VELL_ENGINE_WORDS_EQUIV_LIST_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"

inline constexpr int32_t kMaxEquivEntries = 128;
inline constexpr int32_t kEquivPoolSize = 2560;

// Source classes of an entry: the source kind of its reading (128 system, 64
// second system, 32 learning, 0x10 + n user dictionary n).
inline constexpr uint8_t kEquivLearnClass = 0x20;
inline constexpr uint8_t kEquivUserBit = 0x10;

struct EquivEntry {
  const char* text;       // in the pool once added
  int32_t code;           // word class (part-of-speech lists) or the reading's PosCode
  int32_t record_ref;     // the reading's record (with source_class); 0 none
  int16_t reading_index;  // the reading inside its record; -1 none
  uint8_t source_class;
  uint8_t no_learn;   // 1: a choice of this entry is never learnt
  int16_t category;   // part-of-speech category of the entry
  int16_t dict_code;  // list code of the source dictionary (0 for codes with 0x8000)
};

// 0, or status::kNoMemory when the list cannot be allocated.
Status OpenEquivList();
void CloseEquivList();
// Count 0, the whole pool free.
void ResetEquivList();
// Appends |entry| with its text copied into the pool: 0; -1 when 128 entries
// exist, when the text with its NUL would leave no pool byte free, or when the
// list is not open.
int32_t AddEquivItem(const EquivEntry& entry);
// Entry |n|, or null when |n| is negative or not below the count.
const EquivEntry* EquivItem(int32_t n);
// The do-not-learn mark of entry |n| (0 for no such entry).
int32_t EquivItemNoLearn(int32_t n);
// 1 when an entry of |source_class| has exactly |text|; else 0.
int32_t HasEquivText(const char* text, int32_t source_class);
// 1 when an entry has the code |code|; else 0.
int32_t HasEquivCode(int32_t code);
int32_t GetEquivCount();
// Cuts the list to |n| entries (n not above the count).
void SetEquivCount(int32_t n);

// The label of a source class as dictionary listings show it: "학습사전",
// "전문어사전" or "사용자사전" with the dictionary's short name, else
// "기본어사전".  Written into |out| (|size| bytes, always terminated).
void DictionaryLabel(int32_t source_class, char* out, size_t size);
// The short label of an entry: the user dictionary's short name cut to
// |width| bytes (two-byte characters kept whole), "학습" for the learning
// dictionary when |width| is above 4, else empty.
void EquivShortLabel(int32_t source_class, int32_t width, char* out, size_t size);

// Writes the entries in order while they fit |*size| bytes, each as its
// cleaned text with its NUL (entry 0 as "((현재 역))" when |with_current|);
// with |with_current|, or for an entry of the learning dictionary, "<--" and
// the entry's short label follow its text.  The number of entries written;
// |*size| becomes the bytes written.
int32_t FormatEquivList(char* output, int32_t* size, int32_t with_current);

#endif  // VELL_ENGINE_WORDS_EQUIV_LIST_H_
