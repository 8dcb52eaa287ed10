/*
 * Turns a split dictionary record back into entry lines, one per reading, in the syntax the entry
 * line parser reads. FormatEntryRecord walks the record's heads with a cursor the caller keeps.
 * Each head writes its readings through PutLine, which chains PutHeadGroup, PutFeatureNames,
 * PutTranslation, the flag field and PutItems into one BoundedWriter. Every free text goes through
 * Escaped, so delimiters and outer blanks survive a round trip through the parser. FindEntryText
 * looks one headword up in a keyed store, while FirstEntryText and NextEntryText walk the store in
 * key order and give each key's headword beside its lines.
 */
#include "lexicon/entries/entry_format.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/base/bounded_writer.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/entries/dict_flags.h"
#include "lexicon/entries/entry_field_codes.h"
#include "lexicon/entries/entry_scan.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/entries/pending_entry.h"
#include "lexicon/entries/pos_name_table.h"
#include "lexicon/inflection/inflection_class.h"
#include "platform/dbcs.h"

namespace {

// A headword or translation may take this many bytes once escaped.
constexpr size_t kMaxEscapedText = 1024;

// Characters escaped in a headword and a translation, in the inflection and
// grammar codes, in braced texts and in quoted words.
constexpr char kTextSpecials[] = ":([,<{\\|";
// A code field of the head group ends at ',' or ')', and a braced text at '}'. A quoted word sits
// among every list and group delimiter, so all of them are escaped in it, along with the quote.
constexpr char kCodeSpecials[] = ",)\\";
constexpr char kBracedSpecials[] = "}\\";
constexpr char kWordSpecials[] = "\"\\,()<>[]{}:|";

using dbcs::NextChar;

// |text| with a backslash before each special character and before the blanks
// at either end (which the parser would cut).
std::string Escaped(const char* text, const char* specials) {
  // first is the first non-blank byte; blanks are measured by the scanner's rule, so a two-byte
  // ideographic space counts as one blank.
  const char* first = text;
  while (*first != '\0' && EntryBlankLength(first) != 0) first += EntryBlankLength(first);
  const char* end = text + std::strlen(text);  // behind the last non-blank
  // end becomes the position just behind the last non-blank character; an all-blank text sets end
  // to first, so every blank in it is outer and escaped.
  for (const char* p = first; *p != '\0'; p = NextChar(p))
    if (EntryBlankLength(p) == 0) end = NextChar(p);
  if (*first == '\0') end = first;

  std::string out;
  for (const char* p = text; *p != '\0';) {
    const char* next = NextChar(p);
    bool outer_blank = EntryBlankLength(p) != 0 && (p < first || p >= end);
    bool special = next == p + 1 && std::strchr(specials, *p) != nullptr;
    if (outer_blank || special) out += '\\';
    out.append(p, static_cast<size_t>(next - p));
    p = next;
  }
  return out;
}

// Heads with these part-of-speech numbers get the class field in parentheses behind their
// translation (PutTranslation).
bool IsPredicatePos(int pos) { return pos == 3 || (pos >= 9 && pos <= 11); }

// Writes |count| codes from |first| as a comma list: a text code as a quoted, escaped text found
// at texts minus the code, any other code as its symbol name. Codes without a name are dropped,
// and commas go only between written words, so a dropped code leaves no empty item.
void PutWords(const DictRecordSections& s, int first, int count, BoundedWriter* w) {
  bool any = false;
  for (int i = 0; i < count; ++i) {
    int16_t code = s.codes[first + i];
    std::string word;
    if (IsTextCode(code)) {
      word = '"';
      word += Escaped(s.texts - code, kWordSpecials);
      word += '"';
    } else {
      const char* name = nullptr;
      if (SymbolNameOf(code, &name) == 0) continue;
      word = name;
    }
    if (any) w->Put(',');
    w->Put(word);
    any = true;
  }
}

// A negative offset means the item has no text; then nothing is written, not even the braces.
void PutBraced(const DictRecordSections& s, int16_t text, BoundedWriter* w) {
  if (text < 0) return;
  w->Put('{');
  w->Put(Escaped(s.texts + text, kBracedSpecials));
  w->Put('}');
}

// The second letter of a case item as a line shows it: for a reading whose
// grammar code was derived, not given, some complement patterns name their
// complement by another letter (a bare infinitive M, a gerund G, a
// wh-clause W) than the one the category stores.
char ShownSecondLetter(const DictReading& r, bool explicit_code, char letter) {
  if (explicit_code) return letter;
  struct Shown {
    const char* pattern;
    char stored;
    char shown;
  };
  static constexpr Shown kShown[] = {
      {"it5", 'V', 'M'}, {"it9", 'V', 'G'}, {"itc", 'C', 'W'}, {"itd", 'C', 'W'},
      {"itp", 'C', 'W'}, {"ads", 'V', 'G'}, {"adu", 'C', 'W'}};
  for (const Shown& row : kShown) {
    if (std::strncmp(r.category, row.pattern, 3) == 0 && letter == row.stored)
      return row.shown;
  }
  return letter;
}

void PutItems(const DictRecordSections& s, const DictHead& head, const DictReading& r,
              BoundedWriter* w) {
  // An irregular count of 20 or more marks a head whose readings carry an explicit grammar code
  // (PutHeadGroup writes it); then second letters are shown as stored.
  bool explicit_code = head.irregular_count >= 20;
  const DictFeatureItem* items = s.features + r.first_item;
  for (int k = 0; k < r.item_count; ++k) {
    const DictFeatureItem& item = items[k];
    int a = item.a_marks & kItemCountMask;
    int b = item.b_marks & kItemCountMask;
    // A run of consecutive alternative items is written as one group: '<' opens it, ',' separates
    // the items and '>' closes it after the last one. Example: two such items give
    // <w1[V]{t1},w2[N]>. An alternative's a and b codes are written as one list.
    if (item.label == kAlternativeLabel) {
      bool after_alternative = k > 0 && items[k - 1].label == kAlternativeLabel;
      w->Put(after_alternative ? ',' : '<');
      PutWords(s, item.first_code, a + b, w);
      w->Put('[');
      w->Put(item.category);
      w->Put(']');
      PutBraced(s, item.text, w);
      if (k + 1 == r.item_count || items[k + 1].label != kAlternativeLabel) w->Put('>');
      continue;
    }
    w->Put('[');
    w->Put(item.label);
    // The counts a and b split the item's codes: the first a are particles in parentheses, the
    // next b are words in angle brackets.
    if (a > 0) {
      w->Put('(');
      PutWords(s, item.first_code, a, w);
      w->Put(')');
    }
    w->Put(ShownSecondLetter(r, explicit_code, item.category));
    if (b > 0) {
      w->Put('<');
      if ((item.form & 0x30) == kItemPositiveFeatures) w->Put('+');
      if ((item.form & 0x30) == kItemNegativeFeatures) w->Put('-');
      PutWords(s, item.first_code + a, b, w);
      w->Put('>');
    }
    w->Put(']');
    // A form letter is written only where the parser takes one back: before a braced text, and
    // only for the case and second letters that allow a form. Without its text, the line would
    // fail to parse.
    char form = FormLetterOf(item.form & kItemFormMask);
    if (item.text >= 0 && (item.form & kItemNoFormLetter) == 0 && form != '\0' &&
        std::strchr(kEntryFormCaseLetters, item.label) != nullptr &&
        std::strchr(kEntryFormSecondLetters, item.category) != nullptr)
      w->Put(form);
    PutBraced(s, item.text, w);
  }
}

Status PutHeadGroup(const DictRecordSections& s, const DictHead& head,
                    const DictReading& r, BoundedWriter* w) {
  // A head whose part-of-speech number has no name fails the whole line before anything is
  // written.
  const char* pos_name = PosNameOfNumber(head.pos);
  if (pos_name == nullptr) return status::kEntryBadPos;
  // The headword is the record's first text, at offset 0 of the text section.
  std::string headword = Escaped(s.texts, kTextSpecials);
  if (headword.size() > kMaxEscapedText) return status::kNoRoom;
  w->Put(headword);
  w->Put('(');
  w->Put(pos_name);
  if (head.irregular_count >= 20) {
    // The grammar code is the reading's weight byte followed by its category bytes; the extra
    // zeroed byte ends the string even when the category fills its array.
    char code[sizeof r.category + 1] = {};
    code[0] = r.weight;
    std::memcpy(code + 1, r.category, sizeof r.category);
    w->Put(':');
    w->Put(Escaped(code, kCodeSpecials));
  }
  char inflection[sizeof head.inflection];
  std::memcpy(inflection, head.inflection, sizeof inflection);
  int irregular = DictHeadIrregularCount(head);
  // The inflection code's comma stays when irregular forms follow, so that
  // the first form is not read as the code.
  if (inflection[0] != '\0' || irregular > 0) {
    w->Put(',');
    w->Put(Escaped(inflection, kCodeSpecials));
  }
  // The irregular forms lie one after another from irregular_text, each ended by a NUL, so the
  // next one starts one byte past the end of the one before.
  int32_t p = head.irregular_text;
  for (int i = 0; i < irregular; ++i) {
    w->Put(',');
    w->Put(s.texts + p);
    p += static_cast<int32_t>(std::strlen(s.texts + p)) + 1;
  }
  w->Put("):");
  return status::kOk;
}

void PutFeatureNames(const DictRecordSections& s, const DictReading& r,
                     BoundedWriter* w) {
  // The names are gathered first, so the brackets are left out when no code yields a name.
  std::string names;
  for (int i = 0; i < r.code_count; ++i) {
    const char* name = nullptr;
    int16_t code = s.codes[r.first_code + i];
    if (IsTextCode(code) || SymbolNameOf(code, &name) == 0) continue;
    // A code of the "unt" family adds the feature UNIT again when the line
    // is read.
    if (std::strncmp(r.category, "unt", 3) == 0 && std::strcmp(name, "UNIT") == 0)
      continue;
    if (!names.empty()) names += ',';
    names += name;
  }
  if (names.empty()) return;
  w->Put('[');
  w->Put(names);
  w->Put(']');
}

Status PutTranslation(const DictRecordSections& s, const DictHead& head,
                      const DictReading& r, BoundedWriter* w) {
  std::string text = s.texts + r.translation;
  // The stored translation lacks its conjugation class ending; the ending is added back before
  // escaping, and a class number outside the table adds nothing.
  if (r.conj_class < kConjClassCount) text += ConjClassTable()[r.conj_class].ending;
  std::string escaped = Escaped(text.c_str(), kTextSpecials);
  if (escaped.size() > kMaxEscapedText) return status::kNoRoom;
  w->Put(escaped);
  if (IsPredicatePos(head.pos)) {
    char letter = ClassLetterOfConjRow(r.conj_class);
    // A blank behind a translation of full length would not fit its field
    // when the line is read again.
    w->Put(text.size() + 1 < kEntryTranslationSize ? " (" : "(");
    w->Put(letter != '\0' ? letter : ' ');
    if (NamesOwnVerb(r) && r.passive_class < kConjClassCount) {
      // The verb's own passive, with its class letter: its ending need not
      // tell it.
      std::string passive = s.texts + r.translation2;
      passive += ConjClassTable()[r.passive_class].ending;
      char passive_letter = ClassLetterOfConjRow(r.passive_class);
      w->Put(" > ");
      w->Put(Escaped(passive.c_str(), kTextSpecials));
      if (passive_letter != '\0') {
        w->Put(' ');
        w->Put(passive_letter);
      }
    }
    w->Put(')');
  }
  return status::kOk;
}

Status PutLine(const DictRecordSections& s, const DictHead& head, const DictReading& r,
               BoundedWriter* w) {
  Status st = PutHeadGroup(s, head, r, w);
  if (st < 0) return st;
  PutFeatureNames(s, r, w);
  st = PutTranslation(s, head, r, w);
  if (st < 0) return st;
  // A flag text that cannot be formatted drops the flag field instead of failing the line.
  char flags[kDictFlagsTextSize];
  uint32_t extra = static_cast<uint32_t>(r.attr1 & kDictFlagExtraBits);
  if (EntryFlagsText(static_cast<uint32_t>(r.attr2), r.flag_byte, extra, flags,
                     sizeof flags) < 0)
    flags[0] = '\0';
  if (flags[0] != '\0') {
    w->Put(':');
    w->Put(flags);
    w->Put(':');
  } else if (r.item_count > 0 || r.attr1 != 0) {
    w->Put("::");
  }
  PutItems(s, head, r, w);
  w->Put('\n');
  // The writer records an overflow instead of failing each Put, and it is checked once per line.
  return w->ok() ? status::kOk : status::kNoRoom;
}

// The lines of head |h|; their number.
Status PutHead(const DictRecordSections& s, int h, BoundedWriter* w) {
  const DictHead& head = s.heads[h];
  int lines = 0;
  for (int i = head.first_reading; i < head.first_reading + head.reading_count; ++i) {
    const DictReading& r = s.readings[i];
    if ((r.attr1 & kFurtherCodeMark) != 0) continue;
    Status st = PutLine(s, head, r, w);
    if (st < 0) return st;
    ++lines;
  }
  // The count can be 0 when every reading of the head is skipped.
  return lines;
}

// A record buffer of the search size, 4-byte aligned.
struct SearchBuffer {
  // The 4-byte alignment lets SplitDictRecord read the bytes as a DictRecord.
  alignas(4) uint8_t bytes[kDictRecordSearchSize];
};

// The lines of the record that a walk of the store gave with |key|.
Status WalkEntry(Status found, const std::vector<uint8_t>& key, SearchBuffer* record,
                 int32_t size, char* headword, size_t headword_capacity, size_t capacity,
                 char* lines) {
  // 0 (the end of the walk) and negative statuses are passed through unchanged.
  if (found <= 0) return found;
  const char* text = DictKeyHeadword(key.data());
  if (std::strlen(text) + 1 > headword_capacity) return status::kNoRoom;
  std::strcpy(headword, text);
  // A record that fails validation, or whose first text is not this key's headword (the key of an
  // inflected form), still counts as a found key: 1 with empty lines.
  if (ValidateDictRecord(record->bytes, static_cast<size_t>(size)) < 0) return 1;
  DictRecordSections s;
  SplitDictRecord(reinterpret_cast<DictRecord*>(record->bytes), &s);
  if (std::strcmp(s.texts, text) != 0) return 1;
  size_t position = 0;
  EntryFormatCursor cursor = {0};
  // With restart set, every head is written in one call; a formatting failure comes back as its
  // status.
  Status st = FormatEntryRecord(s, -1, capacity, lines, &position, &cursor, true);
  return st < 0 ? st : 1;
}

Status Walk(KeyedFile handle, bool first, char* headword, size_t headword_capacity,
            size_t capacity, char* lines) {
  if (headword == nullptr || lines == nullptr || capacity == 0 || headword_capacity == 0)
    return status::kBadArgument;
  headword[0] = '\0';
  lines[0] = '\0';
  std::vector<uint8_t> key(kDictKeyBufferSize, 0);
  auto record = std::make_unique<SearchBuffer>();
  // size goes in as the buffer's capacity and is expected back as the record's size.
  int32_t size = sizeof record->bytes;
  int32_t value = 0;
  // The first call fetches with the zeroed key buffer, and every later call moves on to the next
  // key; either one fills key, record and size.
  Status found = first
                     ? RecStoreFetch(handle, key.data(), &size, record->bytes, &value)
                     : NextKeyedRecord(handle, key.data(), &size, record->bytes, &value);
  return WalkEntry(found, key, record.get(), size, headword, headword_capacity, capacity,
                   lines);
}

}  // namespace

Status FormatEntryRecord(const DictRecordSections& record, int head_type, size_t capacity,
                         char* out, size_t* position, EntryFormatCursor* cursor,
                         bool restart) {
  // A position already at capacity leaves no room even for the NUL.
  if (*position >= capacity) return status::kNoRoom;
  if (restart) cursor->next_head = 0;
  BoundedWriter w(out, capacity, *position);
  int lines = 0;
  // Without restart, a call returns as soon as one head wrote lines, and next_head stays behind it
  // so the next call resumes there; matching heads that write nothing are passed over within the
  // same call. Example: with heads 0 to 2 and no line from head 0, the first call writes head 1,
  // the second writes head 2, and the third returns 0 and resets.
  while (cursor->next_head < record.record->headCount) {
    int h = cursor->next_head++;
    if (head_type != -1 && record.heads[h].pos != head_type) continue;
    Status st = PutHead(record, h, &w);
    if (st < 0) return st;
    lines += st;
    *position = w.position();
    if (!restart && lines > 0) return lines;
  }
  cursor->next_head = 0;
  return lines;
}

Status FindEntryText(KeyedFile handle, const char* headword, size_t capacity, char* out) {
  if (out == nullptr || capacity == 0) return status::kBadArgument;
  out[0] = '\0';
  auto state = std::make_unique<DictKeyState>();
  Status st = FindDictKey(handle, headword, state.get());
  if (st < 0) return st;
  // An absent key is not an error: the result is 0 with out left empty.
  if (!state->found) return 0;
  auto record = std::make_unique<SearchBuffer>();
  st = ReadDictRecordAt(handle, state->value, record->bytes, sizeof record->bytes);
  if (st < 0) return st;
  DictRecordSections s;
  SplitDictRecord(reinterpret_cast<DictRecord*>(record->bytes), &s);
  size_t position = 0;
  EntryFormatCursor cursor = {0};
  st = FormatEntryRecord(s, -1, capacity, out, &position, &cursor, true);
  if (st < 0) return st;
  // The line count is folded into 1 or 0.
  return st > 0 ? 1 : 0;
}

std::string EscapeEntryTranslation(const char* text) {
  return Escaped(text, kTextSpecials);
}

Status FirstEntryText(KeyedFile handle, char* headword, size_t headword_capacity,
                      size_t capacity, char* lines) {
  return Walk(handle, true, headword, headword_capacity, capacity, lines);
}

Status NextEntryText(KeyedFile handle, char* headword, size_t headword_capacity,
                     size_t capacity, char* lines) {
  return Walk(handle, false, headword, headword_capacity, capacity, lines);
}
