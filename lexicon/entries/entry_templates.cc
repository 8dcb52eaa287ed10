/*
 * Fills reading-text templates with escaped arguments and compiles the results into synthesized
 * readings. PutEscaped guards each argument byte by byte, and FormatEntryTemplate expands %s and
 * %% around it. EntryTextBatch formats each template into the next entry slot, and Compile hands
 * the filled slots to AddTokenReadings as one record. EntryTemplateReadings ties these steps
 * together for the text of one token span.
 */
#include "lexicon/entries/entry_templates.h"

#include <cstring>

#include "lexicon/base/bounded_writer.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/token_readings.h"
#include "lexicon/numbers/number_units.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace {

// One of { } \ ; : (compared in place: it is asked for every byte of every
// argument).
bool IsSyntaxByte(char c) {
  return c == '{' || c == '}' || c == '\\' || c == ';' || c == ':';
}

void PutEscaped(const char* text, size_t length, BoundedWriter* w) {
  for (size_t i = 0; i < length;) {
    char c = text[i];
    // A two-byte character is copied as a pair, without checking its trail byte for syntax; i += 2
    // may pass length, which ends the loop.
    if (dbcs::IsLeadByte(c)) {
      // A lead byte without its trail byte would take the template's next
      // byte as its own.
      if (i + 1 < length && text[i + 1] != '\0') w->Put(text + i, 2);
      i += 2;
      continue;
    }
    if (IsSyntaxByte(c)) w->Put('\\');
    w->Put(c);
    ++i;
  }
}

}  // namespace

Status EscapeEntryText(const char* text, size_t length, char* out, size_t outSize) {
  BoundedWriter w(out, outSize);
  PutEscaped(text, length, &w);
  return w.Result();
}

Status FormatEntryTemplate(const char* tmpl, const char* const* args, int32_t argCount,
                           char* out, size_t outSize) {
  BoundedWriter w(out, outSize);
  int32_t next = 0;
  for (const char* p = tmpl; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      // The call then returns the error rather than a partial length.
      if (next >= argCount || args[next] == nullptr) return status::kBadArgument;
      const char* arg = args[next++];
      PutEscaped(arg, std::strlen(arg), &w);
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      w.Put('%');
      ++p;
    } else {
      // Any other byte, including a '%' followed by neither 's' nor '%', is copied as it stands.
      w.Put(*p);
    }
  }
  return w.Result();
}

TemplateList::TemplateList(std::initializer_list<const char*> utf8) {
  for (const char* t : utf8) texts_.push_back(text_encoding::Cp949(t));
  // The pointers are taken only after every string is in texts_, because growing the vector can
  // move the strings and their buffers.
  for (const std::string& t : texts_) pointers_.push_back(t.c_str());
}

void EntryTextBatch::Add(const char* tmpl, std::initializer_list<const char*> args) {
  if (count_ >= kMaxEntries || count_ >= EntrySlotCount()) {
    overflow_ = true;
    return;
  }
  char* slot = EntrySlot(count_);
  Status written = FormatEntryTemplate(
      tmpl, args.begin(), static_cast<int32_t>(args.size()), slot, kEntrySlotBytes);
  // A template that fails to format still takes its slot, as a null entry.
  entries_[count_++] = written < 0 ? nullptr : slot;
}

Status EntryTextBatch::Compile(ReadingList* list, int32_t kind, const char* headword,
                               int32_t headLength, int32_t position, int32_t length,
                               uint16_t flags, uint32_t filter) const {
  if (!NumberModuleOpen()) return status::kNotInitialized;
  if (overflow_) return status::kNoRoom;
  if (count_ == 0) return 0;
  // The value of used before the call marks where the new readings begin in the list's buffer.
  uint32_t before = list->used;
  Status added = AddTokenReadings(list, kind, headword, headLength, position, flags,
                                  kSynthesizedRecordValue, entries_, count_, filter);
  if (added <= 0) return added;
  // The record is headed by the headword; the readings cover the text.
  auto* readings = reinterpret_cast<Reading*>(list->base + before);
  for (Status i = 0; i < added; ++i) readings[i].length = static_cast<int16_t>(length);
  return added;
}

Status EntryTemplateReadings(const char* const* templates, int32_t count,
                             const char* text, TokenSpan* span, ReadingList* list,
                             int32_t kind) {
  if (templates == nullptr || text == nullptr || span == nullptr || list == nullptr ||
      count < 0 || span->start < 0 || span->length <= 0)
    return status::kBadArgument;
  if (!NumberModuleOpen()) return status::kNotInitialized;
  // The token is copied into one static buffer shared by all calls so that it is NUL-terminated
  // for the templates. It only has to last through the Add calls, which copy it into the slots.
  static char token[kEntrySlotBytes];
  const char* at = text + span->start;
  auto length = static_cast<size_t>(span->length);
  // A token too long for a slot cannot be written into an entry.
  if (length >= sizeof token) return 0;
  std::memcpy(token, at, length);
  token[length] = '\0';

  EntryTextBatch batch;
  for (int32_t i = 0; i < count; ++i) batch.Add(templates[i], {token});
  Status added = batch.Compile(list, kind, at, span->length, span->start, span->length,
                               static_cast<uint16_t>(span->flags | kTokenSynthesized), 0);
  if (added <= 0) return added;
  if (span->firstLength == 0) span->firstLength = span->length;
  if (span->longestLength < span->length) span->longestLength = span->length;
  return added;
}
