#include "lexicon/lookup/contractions.h"

#include <algorithm>
#include <cstring>

#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/part_lookup.h"
#include "lexicon/lookup/reading_runs.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"

// The rows without an apostrophe are the same contractions as written in
// haste ("dont", "doesnt"), where the form is no English word of its own;
// "cant", "wont" and "shant" are, and stay out.
const ContractionRow ContractionTable[kContractionCount] = {
    {"ain't", "are", "not", nullptr, 0},
    {"an't", "am", "not", nullptr, 0},
    {"aren't", "are", "not", nullptr, 0},
    {"arent", "are", "not", nullptr, 0},
    {"can't", "can", "not", nullptr, 1},
    {"could've", "could", "have", nullptr, 0},
    {"couldn't", "could", "not", nullptr, 0},
    {"couldnt", "could", "not", nullptr, 0},
    {"d'you", "do", "you", nullptr, 1},
    {"daren't", "dare", "not", nullptr, 1},
    {"didn't", "did", "not", nullptr, 1},
    {"didnt", "did", "not", nullptr, 1},
    {"doesn't", "does", "not", nullptr, 1},
    {"doesnt", "does", "not", nullptr, 1},
    {"don't", "do", "not", nullptr, 1},
    {"dont", "do", "not", nullptr, 1},
    {"hadn't", "had", "not", nullptr, 0},
    {"hadnt", "had", "not", nullptr, 0},
    {"hasn't", "has", "not", nullptr, 0},
    {"hasnt", "has", "not", nullptr, 0},
    {"haven't", "have", "not", nullptr, 0},
    {"havent", "have", "not", nullptr, 0},
    {"he'd", "he", "would", "had", 0},
    {"he'll", "he", "will", nullptr, 0},
    {"here'll", "here", "will", nullptr, 0},
    {"here've", "here", "have", nullptr, 0},
    {"I'd", "I", "would", "had", 0},
    {"I'll", "I", "will", nullptr, 0},
    {"I'm", "I", "am", nullptr, 0},
    {"I've", "I", "have", nullptr, 0},
    {"isn't", "is", "not", nullptr, 0},
    {"isnt", "is", "not", nullptr, 0},
    {"it'd", "it", "would", "had", 0},
    {"it'll", "it", "will", nullptr, 0},
    {"let's", "let", "us", nullptr, 0},
    {"might've", "might", "have", nullptr, 0},
    {"must've", "must", "have", nullptr, 0},
    {"mustn't", "must", "not", nullptr, 0},
    {"needn't", "need", "not", nullptr, 0},
    {"shan't", "shall", "not", nullptr, 0},
    {"she'd", "she", "would", "had", 0},
    {"she'll", "she", "will", nullptr, 0},
    {"should've", "should", "have", nullptr, 0},
    {"shouldn't", "should", "not", nullptr, 0},
    {"shouldnt", "should", "not", nullptr, 0},
    {"that'll", "that", "will", nullptr, 0},
    {"there'd", "there", "would", "had", 0},
    {"there'll", "there", "will", nullptr, 0},
    {"there're", "there", "are", nullptr, 0},
    {"there've", "there", "have", nullptr, 0},
    {"they'd", "they", "would", "had", 0},
    {"they'll", "they", "will", nullptr, 0},
    {"they're", "they", "are", nullptr, 0},
    {"they've", "they", "have", nullptr, 0},
    {"this'll", "this", "will", nullptr, 0},
    {"to've", "to", "have", nullptr, 0},
    {"wan't", "was", "not", nullptr, 0},
    {"wasn't", "was", "not", nullptr, 0},
    {"wasnt", "was", "not", nullptr, 0},
    {"we'd", "we", "would", "had", 0},
    {"we'll", "we", "will", nullptr, 0},
    {"we're", "we", "are", nullptr, 0},
    {"we've", "we", "have", nullptr, 0},
    {"weren't", "were", "not", nullptr, 0},
    {"werent", "were", "not", nullptr, 0},
    {"what'd", "what", "would", "had", 0},
    {"what'll", "what", "will", nullptr, 0},
    {"what've", "what", "have", nullptr, 0},
    {"whatta", "what", "are", nullptr, 0},
    {"where'd", "where", "would", "had", 0},
    {"where'll", "where", "will", nullptr, 0},
    {"where've", "where", "have", nullptr, 0},
    {"who'd", "who", "would", "had", 0},
    {"who'll", "who", "will", nullptr, 0},
    {"who've", "who", "have", nullptr, 0},
    {"won't", "will", "not", nullptr, 0},
    {"would've", "would", "have", nullptr, 0},
    {"wouldn't", "would", "not", nullptr, 0},
    {"wouldnt", "would", "not", nullptr, 0},
    {"you'd", "you", "would", "had", 0},
    {"you'll", "you", "will", nullptr, 0},
    {"you're", "you", "are", nullptr, 0},
    {"you've", "you", "have", nullptr, 0},
};

namespace {

using ascii::Lower;

// Where the words of the contraction meet: the apostrophe, one byte earlier
// in "n't"; in a row without apostrophe, behind the first word.
int32_t SplitPoint(const char* token, int32_t length, const ContractionRow& row) {
  int32_t apostrophe = dbcs::FindSingleByte(token, length, '\'');
  if (apostrophe < 0)
    return std::min(length, static_cast<int32_t>(std::strlen(row.first)));
  if (apostrophe > 0 && apostrophe + 1 < length && Lower(token[apostrophe - 1]) == 'n' &&
      Lower(token[apostrophe + 1]) == 't')
    return apostrophe - 1;
  return apostrophe;
}

// Looks |word| up in full and places its readings at |start|, |length| bytes.
Status PlaceWord(const char* word, uint16_t flags, int32_t mode, int32_t start,
                 int32_t length, int k, ReadingList* list) {
  int32_t first = ReadingCount(list);
  TokenSpan part;
  Status found = LookUpPartText(word, static_cast<int32_t>(std::strlen(word)), flags,
                                mode, list, &part);
  if (found <= 0) return found;
  Reading* run = RunAt(list, first);
  for (int32_t i = 0; i < found; ++i) {
    run[i].start = static_cast<int16_t>(start);
    run[i].length = static_cast<int16_t>(length);
  }
  if (k != 0) ShiftRunSubclass(run, found, k);
  return found;
}

// The mode of a first word that only auxiliaries may read.
int32_t AuxiliaryMode(int32_t mode) {
  int aux = NamedWordClassNumber(kWordClassX);
  if (aux < 0) return mode;
  return (mode & ~(kModeLearnedFilter | 0xFF << kModeLearnedClassShift)) | 0x200 |
         aux << kModeLearnedClassShift;
}

constexpr int32_t kLongestContraction = 16;

// |token| with its one typographic apostrophe (A1AF) written as "'" into
// |out|: the new length, or 0 when the token holds none or is too long.
int32_t FoldApostrophe(const char* token, int32_t length, char* out, size_t outSize) {
  if (length < 3 || length > static_cast<int32_t>(outSize)) return 0;
  for (int32_t i = 0; i + 1 < length; ++i) {
    auto c = static_cast<unsigned char>(token[i]);
    if (c == 0xA1 && static_cast<unsigned char>(token[i + 1]) == 0xAF) {
      std::memcpy(out, token, static_cast<size_t>(i));
      out[i] = '\'';
      std::memcpy(out + i + 1, token + i + 2, static_cast<size_t>(length - i - 2));
      return length - 1;
    }
    if (c >= 0x80) return 0;  // only ASCII letters make a contraction
  }
  return 0;
}

// The bytes of the "'s" at the span's start: 3 when the span says so (the
// typographic apostrophe, two bytes in CP949), else 2.
int32_t SLength(const TokenSpan& span) { return span.length == 3 ? 3 : 2; }

}  // namespace

int CompareContraction(const char* text, size_t length, const char* contraction) {
  size_t i = 0;
  for (; i < length && contraction[i] != '\0'; ++i) {
    int d = Lower(text[i]) - Lower(contraction[i]);
    if (d != 0) return d;
  }
  if (i < length) return 1;                // the text goes on
  return contraction[i] == '\0' ? 0 : -1;  // the contraction goes on
}

const ContractionRow* FindContraction(const char* text, size_t length) {
  int lo = 0;
  int hi = kContractionCount - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    int d = CompareContraction(text, length, ContractionTable[mid].contraction);
    if (d == 0) return &ContractionTable[mid];
    if (d < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return nullptr;
}

Status ContractionReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (text == nullptr || span == nullptr || list == nullptr || span->start < 0 ||
      span->length <= 0)
    return status::kBadArgument;
  const char* token = text + span->start;
  int32_t length = span->length;
  // The typographic apostrophe (two bytes) is read as the ASCII one; the
  // split lies at or before it, so it holds in the token's own bytes.
  char folded[kLongestContraction + 1];
  int32_t folded_length = FoldApostrophe(token, length, folded, sizeof folded);
  if (folded_length > 0) token = folded;
  int32_t match_length = folded_length > 0 ? folded_length : length;
  const ContractionRow* row = FindContraction(token, static_cast<size_t>(match_length));
  if (row == nullptr) return 0;
  int32_t split = SplitPoint(token, match_length, *row);
  int32_t first_mode = row->flag == 1 ? AuxiliaryMode(span->mode) : span->mode;

  Status total = 0;
  Status found =
      PlaceWord(row->first, span->flags, first_mode, span->start, split, 0, list);
  if (found < 0) return found;
  total += found;
  for (const char* second : {row->second, row->alternative}) {
    if (second == nullptr) continue;
    found = PlaceWord(second, span->flags, span->mode, span->start + split,
                      length - split, 0, list);
    if (found < 0) return found;
    total += found;
  }
  if (total > 0) {
    span->firstLength = static_cast<int16_t>(split > 0 ? split : length);
    span->longestLength = static_cast<int16_t>(length);
  }
  return total;
}

Status ContractedSReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (span == nullptr) return status::kBadArgument;
  const int32_t kLength = SLength(*span);
  if (text == nullptr || list == nullptr || span->start < 0 ||
      span->end - span->start < kLength)
    return status::kBadArgument;
  // The word right before the "'s": letters back to the text's start or a
  // byte that is not one.
  int32_t word_start = span->start;
  while (word_start > 0 &&
         ascii::IsLetter(static_cast<unsigned char>(text[word_start - 1])))
    --word_start;
  int32_t word_length = span->start - word_start;
  if (word_length == 0) return 0;
  char joined[16];
  if (word_length + kLength >= static_cast<int32_t>(sizeof joined)) return 0;
  std::memcpy(joined, text + word_start, static_cast<size_t>(word_length));
  // The typographic apostrophe is matched as the ASCII one.
  joined[word_length] = '\'';
  joined[word_length + 1] = text[span->start + kLength - 1];
  const ContractionRow* row =
      FindContraction(joined, static_cast<size_t>(word_length + 2));
  if (row == nullptr) return 0;
  Status found = PlaceWord(row->second, span->flags, span->mode & ~kModeFallback,
                           span->start, kLength, 0, list);
  if (found > 0) {
    span->firstLength = kLength;
    span->longestLength = kLength;
  }
  return found;
}

Status PossessiveSReadings(TokenSpan* span, ReadingList* list) {
  if (span == nullptr) return status::kBadArgument;
  const int32_t kLength = SLength(*span);
  if (list == nullptr || span->start < 0 || span->end - span->start < kLength)
    return status::kBadArgument;
  // The verbs alone: guesses for "is" or "has" would be no reading of "'s".
  int32_t mode = span->mode & ~kModeFallback;
  Status total = 0;
  Status found = PlaceWord("is", span->flags, mode, span->start, kLength, 3, list);
  if (found < 0) return found;
  total += found;
  found = PlaceWord("has", span->flags, mode, span->start, kLength, 4, list);
  if (found < 0) return found;
  total += found;
  if (total > 0) {
    span->firstLength = kLength;
    span->longestLength = kLength;
  }
  return total;
}
