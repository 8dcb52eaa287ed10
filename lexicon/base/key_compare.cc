#include "lexicon/base/key_compare.h"

#include "lexicon/base/case_mode.h"
#include "lexicon/base/char_class.h"
#include "platform/ascii.h"

namespace {

int Byte(const char* s, size_t i) { return static_cast<unsigned char>(s[i]); }

using ascii::Lower;

// Exact comparison from |from| on; both texts must still hold bytes there.
int ExactDiff(const char* a, const char* b, size_t from, size_t n) {
  for (size_t i = from; i < n; ++i) {
    int x = Byte(a, i), y = Byte(b, i);
    if (x != y) return x - y;
    if (x == 0) break;
  }
  return 0;
}

// The case-dependent part of CompareDictKeys and MatchDictKey over |n| bytes.
int CaseResult(const char* a, const char* b, size_t n) {
  if (n == 0) return 0;
  switch (KeyCaseMode) {
    case kCaseExact:
      return ExactDiff(a, b, 0, n);
    case kCaseFirstLetter: {
      int x = Byte(a, 0), y = Byte(b, 0);
      if (x == 0 || y == 0) return x - y;
      if (x == y || Lower(x) == y) return ExactDiff(a, b, 1, n);
      return Lower(x) - y;
    }
    default:
      return 0;
  }
}

// The folded order over at most |n| bytes; stops at the key's end.
int FoldedDiff(const char* a, const char* b, size_t n, size_t* stop) {
  size_t i = 0;
  for (; i < n && b[i] != '\0'; ++i) {
    int d = Lower(Byte(a, i)) - Lower(Byte(b, i));
    if (d != 0) {
      *stop = i;
      return d;
    }
  }
  *stop = i;
  return 0;
}

// '#' sorts before '"' as the first byte of a keyed-store key.
bool SwappedFirstBytes(const char* a, const char* b, int* result) {
  int x = Byte(a, 0), y = Byte(b, 0);
  if ((x == '#' && y == '"') || (x == '"' && y == '#')) {
    *result = y - x;
    return true;
  }
  return false;
}

int Compare(const char* a, const char* b) {
  int r = CaseResult(a, b, static_cast<size_t>(-1));
  size_t end;
  int d = FoldedDiff(a, b, static_cast<size_t>(-1), &end);
  if (d != 0) return d;
  // The key has ended: a longer text sorts after it.
  return a[end] == '\0' ? r : Byte(a, end);
}

int MatchPrefix(const char* text, const char* key, size_t n) {
  size_t end;
  int d = FoldedDiff(text, key, n, &end);
  if (d != 0) return d;
  // A key shorter than n compares its NUL.
  if (end < n && text[end] != '\0') return Lower(Byte(text, end));
  return CaseResult(text, key, n);
}

int MatchWord(const char* text, const char* key, size_t n, bool delimiters_sort_first) {
  size_t i = 0;
  // Equal leading delimiters (never past the end of either side).
  while (i < n && text[i] != '\0' && text[i] == key[i] && IsDelimiter(text[i])) ++i;
  if (i == n) return 0;
  // Case-dependent prefix.
  size_t j = i;
  switch (KeyCaseMode) {
    case kCaseExact:
      break;
    case kCaseFirstLetter:
      if (j < n && text[j] != '\0' && Lower(Byte(text, j)) == Byte(key, j)) ++j;
      break;
    default:
      while (j < n && text[j] != '\0' &&
             (text[j] == key[j] || Lower(Byte(text, j)) == Byte(key, j)))
        ++j;
      break;
  }
  while (j < n && text[j] != '\0' && text[j] == key[j]) ++j;
  // Folded comparison of the rest; both sides ending together ends it too.
  size_t k = j;
  for (; k < n; ++k) {
    int d = Lower(Byte(text, k)) - Lower(Byte(key, k));
    if (d != 0) {
      if (delimiters_sort_first && IsDelimiter(text[k])) return -Byte(key, k);
      return d;
    }
    if (text[k] == '\0') break;
  }
  int unmatched = static_cast<int>(k - j);
  if (k < n) return unmatched;  // both ended before n
  return WordEndsAt(text + n) ? unmatched : 1;
}

}  // namespace

int CompareDictKeys(const char* text, const char* key) { return Compare(text, key); }

int MatchDictKey(const char* text, const char* key, size_t n) {
  return MatchPrefix(text, key, n);
}

int MatchKeyAtText(const char* text, const char* key, size_t n) {
  return MatchWord(text, key, n, false);
}

int MatchDictWord(const char* text, const char* key, size_t n) {
  return MatchWord(text, key, n, true);
}

int CompareStoreKeys(const char* text, const char* key) {
  int r;
  if (SwappedFirstBytes(text, key, &r)) return r;
  return Compare(text, key);
}

int MatchStoreKey(const char* text, const char* key, size_t n) {
  int r;
  if (n > 0 && SwappedFirstBytes(text, key, &r)) return r;
  return MatchWord(text, key, n, true);
}

int MatchStoreWord(const char* text, const char* key, size_t n) {
  int r;
  if (n > 0 && SwappedFirstBytes(text, key, &r)) return r;
  return MatchWord(text, key, n, false);
}
