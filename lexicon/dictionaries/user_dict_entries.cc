/*
 * Reads, lists, adds and deletes the entries of a user dictionary held in a keyed store. Text to
 * add is cut into lines by NextTextLine, each line is parsed into a DictEntryWriter that gathers
 * the pending entry, and FlushPendingEntry stores what remains after the last line. A writer lives
 * for one call, so across calls only the two counters read back by UserDictLinesRead and
 * UserDictEntriesStored carry state. Deletion finds the headword's key, strips that headword's own
 * records from the keys of its inflected forms through RemoveOwnRecords, and rewrites the key with
 * the references left.
 */
#include "lexicon/dictionaries/user_dict_entries.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/entries/dict_entry_writer.h"
#include "lexicon/entries/entry_format.h"
#include "lexicon/entries/entry_text.h"

namespace {

// Reset by each UserDictAddEntries, raised once per line taken, and set to -1 only when the whole
// text was stored.
int32_t g_lines_read = 0;
// Counts lines whose add gave a non-negative status other than empty or duplicate.
int32_t g_entries_stored = 0;

// Copies the line at *p (its newline kept; the last line counts also without
// one) into |line| and moves *p past it.  False, with *p unmoved, when the
// line needs kEntryLineBufferSize bytes or more.
bool NextTextLine(const char** p, char (&line)[kEntryLineBufferSize]) {
  // The length includes the newline: for "ab\ncd" the first call copies "ab\n" (length 3) and
  // leaves *p at "cd", and the next call, finding no newline, copies the 2 bytes to the end.
  const char* newline = std::strchr(*p, '\n');
  size_t length =
      newline != nullptr ? static_cast<size_t>(newline - *p) + 1 : std::strlen(*p);
  // The copy needs length + 1 bytes with its NUL, so a 1023-byte line still fits a 1024-byte
  // buffer and a 1024-byte one is refused.
  if (length >= sizeof line) return false;
  std::memcpy(line, *p, length);
  line[length] = '\0';
  *p += length;
  return true;
}

bool IsBlankLine(const char* line) {
  // A line holding only "\r\n" counts as blank; one that starts with a space does not.
  return line[0] == '\0' || line[0] == '\n' || line[0] == '\r';
}

std::unique_ptr<DictEntryWriter> NewWriter() {
  // The nothrow new turns a failed allocation into null, which callers report as
  // status::kNoMemory.
  std::unique_ptr<DictEntryWriter> writer(new (std::nothrow) DictEntryWriter);
  if (writer != nullptr) InitDictEntryWriter(writer.get());
  return writer;
}

// Parses one line and adds its senses to the writer's pending entry.
Status AddUserDictEntry(KeyedFile handle, DictEntryWriter* writer, const char* line,
                        int32_t mode) {
  if (IsBlankLine(line)) return status::kEntryEmpty;
  // writer->lines holds what earlier lines of the same text left, so one writer must serve the
  // whole text; the flag is true for lines of a text and false for a line added on its own.
  Status st =
      ParseEntryLine(line, &writer->parsed, &writer->lines, mode != kAddOneLine, false);
  // kNoProgress, whether from the parse or from the add, comes back as status::kEntryBadFormat
  // rather than as itself.
  if (st == status::kNoProgress) return status::kEntryBadFormat;
  if (st < 0) return st;
  st = AddParsedEntry(handle, writer, writer->parsed,
                      mode == kAddOneLine ? kEntryAddOneLine : kEntryAddTextLine);
  return st == status::kNoProgress ? status::kEntryBadFormat : st;
}

// The lines of the store's first or next key that has lines of its own.
template <typename Step>
Status ListEntry(KeyedFile handle, char* order, int32_t size, char* out, Step step) {
  // Both outputs are emptied before any check, so even the early returns leave them "".
  if (order != nullptr) order[0] = '\0';
  if (out != nullptr && size > 0) out[0] = '\0';
  if (handle < 0) return 0;
  if (order == nullptr || out == nullptr || size <= 0) return status::kBadArgument;
  // The walk goes on while a step gives 1 with out still "": a key with no text of its own is
  // passed over and the next one is tried, until a key with text, the end (0) or an error.
  Status st = step(true);
  while (st == 1 && out[0] == '\0') st = step(false);
  return st;
}

bool RecordOfHeadword(const uint8_t* record, const char* headword) {
  DictRecordSections s;
  // A record that cannot be split counts as belonging to no headword.
  if (SplitDictRecord(reinterpret_cast<DictRecord*>(const_cast<uint8_t*>(record)), &s) <
      0)
    return false;
  return std::strcmp(s.texts, headword) == 0;
}

// A linear scan, so the work for a key grows with the square of its reference count.
bool Contains(const std::vector<int32_t>& positions, int32_t position) {
  for (int32_t p : positions)
    if (p == position) return true;
  return false;
}

// A reference whose record cannot be read as a record: a directory entry that
// does not exist, bytes that are no record, a record past the file's end.
bool IsDeadReference(Status read) {
  // A read failing with one of these drops the reference, as for a record of the headword itself,
  // rather than failing the deletion; any other failure ends it.
  return read == status::kBadRecord || read == status::kBadArgument ||
         read == status::kNoProgress || read == status::kShortRead;
}

// Takes the records of |headword| itself out of the keys of their inflected
// forms; their positions go to |removed|, the references that remain (to
// other headwords' records, and the part-of-speech items of the learning
// dictionary) to |kept|.  The number of references dropped.
Status RemoveOwnRecords(KeyedFile handle, const char* headword, const DictKeyState& state,
                        std::vector<DictKeyReference>* kept,
                        std::vector<int32_t>* removed) {
  // One buffer is reused for every reference read.
  auto record = std::make_unique<DictRecordBuffer>();
  // Positions already found to hold another headword's record, so that a repeated position is kept
  // again without a second read.
  std::vector<int32_t> others;
  int32_t dropped = 0;
  for (int i = 0; i < state.reference_count; ++i) {
    const DictKeyReference& ref = state.references[i];
    if (ref.group < 0 || Contains(others, ref.position)) {
      kept->push_back(ref);
      continue;
    }
    // A position removed earlier is dropped and counted again but not taken out of the form keys a
    // second time.
    if (Contains(*removed, ref.position)) {
      ++dropped;
      continue;
    }
    // On success the read gives the record's size in bytes.
    Status size =
        ReadDictRecordAt(handle, ref.position, record->bytes, sizeof record->bytes);
    if (size < 0 && !IsDeadReference(size)) return size;
    if (size >= 0 && !RecordOfHeadword(record->bytes, headword)) {
      others.push_back(ref.position);
      kept->push_back(ref);
      continue;
    }
    // A dead reference has no readable record, so nothing is taken out of form keys, but its
    // position still counts as removed.
    if (size >= 0) {
      Status st = RemoveRecordFromFormKeys(handle, record->bytes,
                                           static_cast<size_t>(size), ref.position);
      if (st < 0) return st;
    }
    removed->push_back(ref.position);
    ++dropped;
  }
  // Every dropped reference counts, duplicates of one position included.
  return dropped;
}

// The key of |headword| into |state|: 1 when the dictionary has it, 0 when it
// has not (or there is no dictionary), or a status.
Status FindHeadwordKey(KeyedFile handle, const char* headword, DictKeyState* state) {
  // No dictionary is treated as a headword that is not there.
  if (handle < 0) return 0;
  if (headword == nullptr) return status::kBadArgument;
  Status st = FindDictKey(handle, headword, state);
  if (st < 0) return st;
  return state->found ? 1 : 0;
}

}  // namespace

Status UserDictGetEntry(KeyedFile handle, const char* headword, int32_t size, char* out) {
  // The output is emptied before the checks, so a negative handle gives 0 with out "".
  if (out != nullptr && size > 0) out[0] = '\0';
  if (handle < 0) return 0;
  if (headword == nullptr || out == nullptr || size <= 0) return status::kBadArgument;
  return FindEntryText(handle, headword, static_cast<size_t>(size), out);
}

Status UserDictFirstEntry(KeyedFile handle, char* order, int32_t size, char* out) {
  return ListEntry(handle, order, size, out, [&](bool first) {
    // ListEntry has checked size > 0 before any step, so the size_t conversion cannot wrap.
    return first ? FirstEntryText(handle, order, kListedHeadwordSize,
                                  static_cast<size_t>(size), out)
                 : NextEntryText(handle, order, kListedHeadwordSize,
                                 static_cast<size_t>(size), out);
  });
}

Status UserDictNextEntry(KeyedFile handle, char* order, int32_t size, char* out) {
  return ListEntry(handle, order, size, out, [&](bool) {
    return NextEntryText(handle, order, kListedHeadwordSize, static_cast<size_t>(size),
                         out);
  });
}

Status UserDictAddEntries(KeyedFile handle, const char* text) {
  // Reset before the checks, so a refused call also reports 0 lines and 0 entries.
  g_lines_read = 0;
  g_entries_stored = 0;
  // Words acknowledged as added must be somewhere.
  if (handle < 0) return status::kNoWritableDict;
  if (text == nullptr) return status::kBadArgument;
  std::unique_ptr<DictEntryWriter> writer = NewWriter();
  if (writer == nullptr) return status::kNoMemory;
  char line[kEntryLineBufferSize];
  for (const char* p = text; *p != '\0';) {
    // An overlong line ends the call before it is counted.
    if (!NextTextLine(&p, line)) return status::kNoRoom;
    ++g_lines_read;
    Status st = AddUserDictEntry(handle, writer.get(), line, kAddTextLine);
    // Blank lines and senses the entry already holds are neither errors nor counted as stored.
    if (st == status::kEntryEmpty || st == status::kEntryDuplicate) continue;
    // Returning here skips the flush, so the senses gathered for the current headword are not
    // stored.
    if (st < 0) return st;
    ++g_entries_stored;
  }
  // The entry of the last headword is only stored by this flush.
  Status st = FlushPendingEntry(handle, writer.get());
  if (st < 0) return st;
  g_lines_read = -1;
  return status::kOk;
}

Status CheckEntryHeadwords(const char* text, const char* headword, int32_t* line_number) {
  *line_number = 0;
  if (text == nullptr || headword == nullptr) return status::kBadArgument;
  auto parse = std::make_unique<ParsedEntry>();
  auto memory = std::make_unique<EntryLineMemory>();
  // A fresh line memory, separate from any writer, so the first line has no line before it and no
  // dictionary state is touched.
  ClearEntryLineMemory(memory.get());
  char line[kEntryLineBufferSize];
  for (const char* p = text; *p != '\0';) {
    if (!NextTextLine(&p, line)) break;  // refused when the text is added
    ++*line_number;
    if (IsBlankLine(line)) continue;
    // Parsed as a line of a text, as UserDictAddEntries reads it; lines that fail are skipped
    // here.
    if (ParseEntryLine(line, parse.get(), memory.get(), true, false) < 0) continue;
    if (std::strcmp(parse->headword, headword) != 0) return status::kEntryBadHeadword;
  }
  *line_number = 0;
  return status::kOk;
}

int32_t UserDictLinesRead() { return g_lines_read; }
int32_t UserDictEntriesStored() { return g_entries_stored; }

Status AddUserDictLine(KeyedFile handle, const char* line) {
  if (handle < 0) return status::kNoWritableDict;
  if (line == nullptr) return status::kBadArgument;
  // The same limit as for a line of a text: 1024 bytes or more are refused.
  if (std::strlen(line) >= static_cast<size_t>(kEntryLineBufferSize))
    return status::kNoRoom;
  std::unique_ptr<DictEntryWriter> writer = NewWriter();
  if (writer == nullptr) return status::kNoMemory;
  Status st = AddUserDictEntry(handle, writer.get(), line, kAddOneLine);
  // The flush runs even when the add failed; the add's error is given back first.
  Status flushed = FlushPendingEntry(handle, writer.get());
  return st < 0 ? st : flushed;
}

Status UserDictDeleteEntry(KeyedFile handle, const char* headword) {
  auto state = std::make_unique<DictKeyState>();
  Status st = FindHeadwordKey(handle, headword, state.get());
  // 0 (no key, or no dictionary) and errors come back unchanged.
  if (st <= 0) return st;
  std::vector<DictKeyReference> kept;
  std::vector<int32_t> removed;
  Status dropped = RemoveOwnRecords(handle, headword, *state, &kept, &removed);
  // When nothing was dropped the key is left unwritten.
  if (dropped <= 0) return dropped;
  // The key's own value is passed on only when its position was one of those removed; otherwise
  // -1.
  int32_t removed_position = Contains(removed, state->value) ? state->value : -1;
  st = WriteDictKeyReferences(handle, headword, kept.data(),
                              static_cast<int>(kept.size()), removed_position);
  return st < 0 ? st : dropped;
}

Status UserDictRemoveHeadword(KeyedFile handle, const char* headword) {
  return UserDictDeleteEntry(handle, headword);
}

Status DeleteUserDictKey(KeyedFile handle, const char* headword) {
  auto state = std::make_unique<DictKeyState>();
  Status st = FindHeadwordKey(handle, headword, state.get());
  if (st <= 0) return st;
  std::vector<DictKeyReference> kept;
  std::vector<int32_t> removed;
  // The dropped count is not used; the key is written with no references either way and 1
  // returned.
  st = RemoveOwnRecords(handle, headword, *state, &kept, &removed);
  if (st < 0) return st;
  st = WriteDictKeyReferences(handle, headword, nullptr, 0, -1);
  return st < 0 ? st : 1;
}

Status StoreCompiledEntry(KeyedFile handle, const void* record, size_t size) {
  // No dictionary: nothing is stored and 0 returned.
  if (handle < 0) return 0;
  return StoreDictRecord(handle, record, size);
}
