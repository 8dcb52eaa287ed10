// Entry texts written from templates: the synthesized readings of the
// look-up (numbers, special expressions, unknown words, edited words) are
// reading texts of the entry compiler with a token's text or a rendered
// number filled in.
//
// A template's "%s" takes the next argument, escaped so that no byte of it
// acts as syntax of the reading text ("{", "}", "\", ";" and ":" get a
// backslash; a lead byte cut off at the argument's end is dropped, so that it
// cannot swallow the template's next byte); "%%" is one "%".  Every entry is
// written into one of the number module's entry slots (number_units.h), and a
// text that does not fit its slot is not written: its entry counts as one that
// did not compile.

#ifndef VELL_LEXICON_ENTRIES_ENTRY_TEMPLATES_H_
#define VELL_LEXICON_ENTRIES_ENTRY_TEMPLATES_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

// Source kinds of synthesized readings: entries of the look-up's own, and
// guesses that no dictionary stands behind.
inline constexpr int32_t kSourceSynthesized = 4;
inline constexpr int32_t kSourceGuessed = 6;

// The source value of the records of synthesized entries.
inline constexpr int32_t kSynthesizedRecordValue = 'N';

// Writes |text| (|length| bytes) escaped into |out| (|outSize| bytes with the
// NUL).  The length written; status::kTextTooLong when it does not fit.
Status EscapeEntryText(const char* text, size_t length, char* out, size_t outSize);

// Formats |tmpl| with |args| into |out|.  The length written;
// status::kTextTooLong when it does not fit; status::kBadArgument when the
// template asks for more arguments than given.
Status FormatEntryTemplate(const char* tmpl, const char* const* args, int32_t argCount,
                           char* out, size_t outSize);

// Templates written in UTF-8 in the source, converted to CP949 once (keep
// the list in a function-local static).
class TemplateList {
 public:
  TemplateList(std::initializer_list<const char*> utf8);
  const char* const* data() const { return pointers_.data(); }
  int32_t size() const { return static_cast<int32_t>(pointers_.size()); }
  const char* operator[](int32_t i) const { return pointers_[static_cast<size_t>(i)]; }

 private:
  std::vector<std::string> texts_;
  std::vector<const char*> pointers_;
};

// The entries of one record, written into the entry slots.
class EntryTextBatch {
 public:
  // Formats |tmpl| with |args| into the next slot.
  void Add(const char* tmpl, std::initializer_list<const char*> args);
  int32_t count() const { return count_; }

  // Compiles the entries into one record headed by |headword| (|headLength|
  // bytes) and appends their readings (AddTokenReadings), which cover
  // |length| bytes at |position|.  The number of readings;
  // status::kNotInitialized when the number module is not open;
  // status::kNoRoom when more entries were added than there are slots, or
  // when the list or the record buffer is full.
  Status Compile(ReadingList* list, int32_t kind, const char* headword,
                 int32_t headLength, int32_t position, int32_t length, uint16_t flags,
                 uint32_t filter) const;

 private:
  static constexpr int32_t kMaxEntries = 255;
  const char* entries_[kMaxEntries] = {};
  int32_t count_ = 0;
  bool overflow_ = false;
};

// Formats each of |count| templates with the span's token text (span->length
// bytes at text + span->start) and compiles them into readings of the token
// with the span's flags + 0x100 and source kind |kind|.  firstLength becomes
// the token's length when it was 0; longestLength is raised to it.  The
// number of readings or a negative status.
Status EntryTemplateReadings(const char* const* templates, int32_t count,
                             const char* text, TokenSpan* span, ReadingList* list,
                             int32_t kind);

#endif  // VELL_LEXICON_ENTRIES_ENTRY_TEMPLATES_H_
