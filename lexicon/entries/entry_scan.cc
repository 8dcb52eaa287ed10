#include "lexicon/entries/entry_scan.h"

#include <cstring>

#include "platform/dbcs.h"

namespace {

constexpr unsigned char kWideBlankLead = dbcs::kIdeographicSpace >> 8;
constexpr unsigned char kWideBlankTrail = dbcs::kIdeographicSpace & 0xFF;

bool IsDelimiter(const char* delimiters, char c) {
  return c != '\0' && std::strchr(delimiters, c) != nullptr;
}

// The field as it is built: bytes written so far and where the trailing run of
// blanks began (everything from there is cut at the end).  |capacity| > 0.
class FieldWriter {
 public:
  FieldWriter(char* out, size_t capacity) : out_(out), capacity_(capacity) {}

  // False when the byte would leave no room for the NUL.
  bool Put(char c) {
    if (length_ + 1 >= capacity_) return false;
    out_[length_++] = c;
    return true;
  }
  // Marks everything written so far as kept.
  void Keep() { kept_ = length_; }
  void Finish() { out_[kept_] = '\0'; }
  void Clear() { out_[0] = '\0'; }
  Status Fail() {
    Clear();
    return status::kNoRoom;
  }

 private:
  char* out_;
  size_t capacity_;
  size_t length_ = 0;
  size_t kept_ = 0;
};

}  // namespace

int EntryBlankLength(const char* text) {
  unsigned char c = static_cast<unsigned char>(text[0]);
  if (c == ' ' || c == '\t') return 1;
  if (c == kWideBlankLead && static_cast<unsigned char>(text[1]) == kWideBlankTrail) {
    return 2;
  }
  return 0;
}

void EntrySkipBlanks(const char** cursor) {
  const char* p = *cursor;
  while (int n = EntryBlankLength(p)) p += n;
  *cursor = p;
}

Status EntryScanField(size_t capacity, char* out, const char** cursor,
                      const char* delimiters, int flags) {
  if (capacity == 0) return status::kNoRoom;
  FieldWriter field(out, capacity);
  const char* p = *cursor;
  while (*p != '\0') {
    char c = *p;
    bool literal = false;
    if (c == '\\') {
      if ((flags & kScanKeepBackslash) && !field.Put(c)) return field.Fail();
      field.Keep();
      if (*++p == '\0') break;  // nothing left to escape
      c = *p;
      literal = true;
    } else if (!dbcs::IsLeadByte(c) && IsDelimiter(delimiters, c)) {
      field.Finish();
      *cursor = p;
      return status::kOk;
    }
    size_t width = dbcs::IsLeadByte(c) ? 2 : 1;
    if (width == 2 && p[1] == '\0') {  // a lead byte cut off by the end: dropped
      ++p;
      break;
    }
    bool blank = !literal && EntryBlankLength(p) != 0;
    if (width == 2) {
      if (!field.Put(c) || !field.Put(p[1])) return field.Fail();
    } else if (!field.Put(c == '\t' ? ' ' : c)) {
      return field.Fail();
    }
    if (!blank) field.Keep();
    p += width;
  }
  if (flags & kScanNeedDelimiter) {
    field.Clear();
    return status::kNoProgress;
  }
  field.Finish();
  *cursor = p;
  return status::kOk;
}

Status EntryScanFieldAfterBlanks(size_t capacity, char* out, const char** cursor,
                                 const char* delimiters, int flags) {
  EntrySkipBlanks(cursor);
  return EntryScanField(capacity, out, cursor, delimiters, flags);
}
