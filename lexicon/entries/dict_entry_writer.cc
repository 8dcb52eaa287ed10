/*
 * Collects the parsed lines of one headword into the writer's pending entry image, then merges it
 * with the record stored under that headword and writes the result with StoreDictRecord.
 * AddParsedEntry turns a line into one reading per code, given or generated. AddEntrySense appends
 * each reading and flushes first when the headword changes. FlushPendingEntry runs MergeDictEntry:
 * LoadStoredEntry fills old_entry, MergeEntryImages combines it with pending into merged, and
 * AssembleEntryRecord writes the bytes into record.
 */
#include "lexicon/entries/dict_entry_writer.h"

#include <cstring>

#include "lexicon/base/byte_text.h"
#include "lexicon/entries/dict_entry_keys.h"

namespace {

bool HasCaseTranslation(const ParsedEntry& entry) {
  for (int i = 0; i < entry.sense_count; ++i)
    if (entry.senses[i].has_case_translation &&
        entry.senses[i].case_translation[0] != '\0')
      return true;
  return false;
}

// The stored record of the pending headword, taken apart into |old|; empty
// when the key's record is another headword's or there is none.
Status LoadStoredEntry(KeyedFile handle, DictEntryWriter* writer) {
  // Cleared first, so that every early return leaves an empty old entry and the merge keeps the
  // pending entry alone.
  ClearEntryImage(&writer->old_entry);
  if (handle < 0) return status::kOk;
  const char* headword = EntryImageHeadword(writer->pending);
  DictKeyState state;
  Status st = FindDictKey(handle, headword, &state);
  if (st < 0 || !state.found) return st;
  st = ReadDictRecordAt(handle, state.value, writer->stored, sizeof writer->stored);
  // A record that does not hold together is replaced by the new one.
  if (st == status::kBadRecord) return status::kOk;
  if (st < 0) return st;
  DictRecordSections sections;
  SplitDictRecord(reinterpret_cast<DictRecord*>(writer->stored), &sections);
  // The key of an inflected form shares its head's record; that record is another headword's and
  // must not be merged into this one.
  if (std::strcmp(sections.texts, headword) != 0) return status::kOk;
  return LoadEntryImage(sections, &writer->old_entry);
}

}  // namespace

void InitDictEntryWriter(DictEntryWriter* writer) {
  ClearEntryLineMemory(&writer->lines);
  ClearPendingEntry(writer);
  writer->derived_weight = 'X';
}

void ClearPendingEntry(DictEntryWriter* writer) {
  writer->codes = {};
  ClearEntryImage(&writer->pending);
}

Status AddEntrySense(KeyedFile handle, DictEntryWriter* writer, const ParsedEntry& entry,
                     const char* code, bool explicit_code, bool further) {
  EntryImage* pending = &writer->pending;
  // An empty pending entry has no headword yet, so the first line always starts a new image.
  if (pending->text_length == 0 ||
      CompareBytes(EntryImageHeadword(*pending), entry.headword) != 0) {
    Status st = FlushPendingEntry(handle, writer);
    if (st < 0) return st;
    st = StartEntryImage(pending, entry.headword);
    if (st < 0) return st;
  }
  return AppendEntrySense(pending, entry, code, explicit_code, further);
}

Status AddParsedEntry(KeyedFile handle, DictEntryWriter* writer, const ParsedEntry& entry,
                      int mode) {
  Status st = CheckHeadword(entry.headword);
  if (st < 0) return st;
  if (mode == kEntryAddTextLine && entry.translation[0] == '\0' &&
      entry.flag_letters[0] == '\0' && !HasCaseTranslation(entry))
    return status::kEntryNoTranslation;
  if (entry.grammar_code[0] != '\0')
    return AddEntrySense(handle, writer, entry, entry.grammar_code, true, false);

  // Cleared before and after the loop so that the generator's state never carries over into
  // another line.
  writer->codes = {};
  int added = 0, duplicates = 0;
  for (int i = 0;; ++i) {
    char code[kHeadwordCodeSize];
    st = NextHeadwordCode(entry.headword, entry.pos_name, entry.inflection,
                          entry.irregular, entry.flag_letters, entry.senses,
                          entry.sense_count, &writer->codes, code);
    if (st < 0) break;
    if (st == 0) break;
    // With derived_weight 'X', an X code stays X; with NUL it also stays X.
    if (code[0] == 'X' && writer->derived_weight != '\0')
      code[0] = writer->derived_weight;
    st = AddEntrySense(handle, writer, entry, code, false, i > 0);
    if (st == status::kEntryDuplicate) {
      ++duplicates;
    } else if (st < 0) {
      break;
    } else {
      ++added;
    }
    // Reset after each reading, so the loop ends with the generator's status or the first real
    // error.
    st = status::kOk;
  }
  writer->codes = {};
  if (st < 0) return st;
  // For example, three codes with two duplicates and one new reading give 0; if all three are
  // duplicates, the result is kEntryDuplicate; if no code was generated, it is kEntryBadPos.
  if (added > 0) return status::kOk;
  return duplicates > 0 ? status::kEntryDuplicate : status::kEntryBadPos;
}

Status MergeDictEntry(KeyedFile handle, DictEntryWriter* writer, void* out,
                      size_t capacity) {
  Status st = LoadStoredEntry(handle, writer);
  if (st < 0) return st;
  st = MergeEntryImages(writer->old_entry, writer->pending, &writer->merged);
  if (st < 0) return st;
  return AssembleEntryRecord(&writer->merged, out, capacity);
}

Status FlushPendingEntry(KeyedFile handle, DictEntryWriter* writer) {
  // There are no readings to store, but clearing also drops a started headword.
  if (writer->pending.reading_count == 0) {
    ClearEntryImage(&writer->pending);
    return status::kOk;
  }
  Status size = MergeDictEntry(handle, writer, writer->record, sizeof writer->record);
  Status st = size;
  if (size >= 0) st = StoreDictRecord(handle, writer->record, static_cast<size_t>(size));
  // Emptied even when the merge or store failed, so the next line starts a new entry.
  ClearEntryImage(&writer->pending);
  return st < 0 ? st : status::kOk;
}
