/*
 * Builds an entry image (heads, readings, feature items, codes and one text pool whose first text
 * is the headword) and turns it into a record. Each parsed line enters through AppendEntrySense,
 * which finds or adds its head and appends its reading. When a step fails or the sense equals an
 * earlier one, AppendEntrySense takes both back by restoring saved counters. LoadEntryImage
 * rebuilds an image from a stored record, MergeEntryImages joins an old and a pending image under
 * matching heads and drops equal readings, and AssembleEntryRecord groups the merged readings and
 * lays out the record bytes. Texts are referred to by pool offsets, and a text code holds the
 * negated offset of its word.
 */
#include "lexicon/entries/pending_entry.h"

#include <cstring>

#include "lexicon/base/byte_text.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/entry_compiler.h"
#include "lexicon/entries/entry_field_codes.h"
#include "lexicon/entries/entry_scan.h"
#include "lexicon/entries/pos_name_table.h"
#include "lexicon/inflection/inflection_class.h"
#include "platform/dbcs.h"

namespace {

// The arrays of an entry that readings are copied from: an image, or a
// validated record.
struct EntryView {
  // Offsets held in the readings and items are relative to |texts|, and code runs index into
  // |codes|.
  const DictReading* readings;
  const DictFeatureItem* items;
  const int16_t* codes;
  const char* texts;
};

EntryView ViewOf(const EntryImage& image) {
  return {image.readings, image.items, image.codes, image.texts};
}

// A record's sections supply the same four arrays, so the copy and equality code serve both an
// image and a stored record.
EntryView ViewOf(const DictRecordSections& s) {
  return {s.readings, s.features, s.codes, s.texts};
}

// The counters of an image, saved so that a failed or duplicate reading can be
// taken back.
struct Snapshot {
  // Only counts are saved. Every array here grows only at its end, so putting the counts back
  // drops everything appended since.
  int heads, readings, items, codes;
  int32_t texts;
};

Snapshot Save(const EntryImage& image) {
  return {image.head_count, image.reading_count, image.item_count, image.code_count,
          image.text_length};
}

void Restore(EntryImage* image, const Snapshot& s) {
  image->head_count = s.heads;
  image->reading_count = s.readings;
  image->item_count = s.items;
  image->code_count = s.codes;
  image->text_length = s.texts;
}

using dbcs::NextChar;

// Appends n bytes and a NUL and gives their offset in *at; nothing is written on kNoRoom. For
// example, at length 10, three bytes land at 10 to 12, the NUL at 13, and the length becomes 14.
Status AddBytes(EntryImage* image, const char* bytes, size_t n, int32_t* at) {
  if (image->text_length + static_cast<int32_t>(n) + 1 > kEntryTextPoolSize)
    return status::kNoRoom;
  *at = image->text_length;
  std::memcpy(image->texts + *at, bytes, n);
  image->texts[*at + static_cast<int32_t>(n)] = '\0';
  image->text_length += static_cast<int32_t>(n) + 1;
  return status::kOk;
}

Status AddText(EntryImage* image, const char* text, int32_t* at) {
  return AddBytes(image, text, std::strlen(text), at);
}

// Codes are appended in order; a reading or an item refers to a contiguous run by its first index
// and count.
Status AddCode(EntryImage* image, int16_t code) {
  if (image->code_count >= kMaxEntryCodes) return status::kNoRoom;
  image->codes[image->code_count++] = code;
  return status::kOk;
}

// A code of |view| into |image|: a quoted word's text is copied along.
Status CopyCode(const EntryView& view, int16_t code, EntryImage* image) {
  // A text code must be re-pointed, because offsets differ between images. Its word is added to
  // this pool and the new offset is stored negated.
  if (!IsTextCode(code)) return AddCode(image, code);
  int32_t at = 0;
  Status st = AddText(image, view.texts - code, &at);
  if (st < 0) return st;
  return AddCode(image, static_cast<int16_t>(-at));
}

// Reading |index| of |view| with its texts, codes and items, appended to
// |image| under |head|.
Status CopyReading(const EntryView& view, int index, EntryImage* image, int head) {
  if (image->reading_count >= kMaxEntryReadings) return status::kNoRoom;
  DictReading r = view.readings[index];
  int32_t at = 0;
  // The translations are re-added to this pool. translation2 gets its own copy only when its
  // offset differs; otherwise both end up with the new first offset.
  Status st = AddText(image, view.texts + r.translation, &at);
  if (st < 0) return st;
  int32_t second = at;
  if (r.translation2 != r.translation) {
    st = AddText(image, view.texts + r.translation2, &second);
    if (st < 0) return st;
  }
  r.translation = static_cast<int16_t>(at);
  r.translation2 = static_cast<int16_t>(second);

  // The reading's codes are copied as one run starting at the image's current code count.
  int first_code = image->code_count;
  for (int i = 0; i < r.code_count; ++i) {
    st = CopyCode(view, view.codes[r.first_code + i], image);
    if (st < 0) return st;
  }
  int first_item = image->item_count;
  for (int i = 0; i < r.item_count; ++i) {
    if (image->item_count >= kMaxEntryFeatureItems) return status::kNoRoom;
    DictFeatureItem item = view.items[r.first_item + i];
    // Each item's codes are copied before the item is stored, so first_code points at the run just
    // written.
    int item_code = image->code_count;
    for (int c = 0; c < DictItemCodeCount(item); ++c) {
      st = CopyCode(view, view.codes[item.first_code + c], image);
      if (st < 0) return st;
    }
    item.first_code = static_cast<uint8_t>(item_code);
    // A negative text means the item has no case translation.
    if (item.text >= 0) {
      st = AddText(image, view.texts + item.text, &at);
      if (st < 0) return st;
      item.text = static_cast<int16_t>(at);
    }
    image->items[image->item_count++] = item;
  }
  r.first_code = static_cast<uint8_t>(first_code);
  r.first_item = static_cast<uint8_t>(first_item);
  // Cleared so that a copied reading carries no grouping from its source.
  r.group = 0;
  r.frame_rep = 0;
  image->readings[image->reading_count] = r;
  image->reading_head[image->reading_count] = static_cast<uint8_t>(head);
  ++image->reading_count;
  return status::kOk;
}

// ---- equality -------------------------------------------------------------

bool CodesEqual(const EntryView& a, int16_t x, const EntryView& b, int16_t y) {
  // A text code never equals a symbol code. Two text codes are equal when their words are,
  // wherever they sit in the two pools.
  if (IsTextCode(x) != IsTextCode(y)) return false;
  if (IsTextCode(x)) return std::strcmp(a.texts - x, b.texts - y) == 0;
  return x == y;
}

bool CodeRunsEqual(const EntryView& a, int first_a, const EntryView& b, int first_b,
                   int n) {
  for (int i = 0; i < n; ++i)
    if (!CodesEqual(a, a.codes[first_a + i], b, b.codes[first_b + i])) return false;
  return true;
}

bool ItemsEqual(const EntryView& a, const DictFeatureItem& x, const EntryView& b,
                const DictFeatureItem& y) {
  // Labels, category, form and both mark counts must agree before the code runs are compared.
  if (x.label != y.label || x.category != y.category || x.form != y.form ||
      x.a_marks != y.a_marks || x.b_marks != y.b_marks)
    return false;
  if (!CodeRunsEqual(a, x.first_code, b, y.first_code, DictItemCodeCount(x)))
    return false;
  // Case translations count only when both have one.
  return x.text < 0 || y.text < 0 || std::strcmp(a.texts + x.text, b.texts + y.text) == 0;
}

bool IrregularsEqual(const EntryImage& a, const EntryHead& x, const EntryImage& b,
                     const EntryHead& y) {
  // Forms are stored one after another, NUL-terminated, so both lists are walked in step by string
  // length.
  if (x.irregular_count != y.irregular_count) return false;
  int32_t pa = x.irregular_text, pb = y.irregular_text;
  for (int i = 0; i < x.irregular_count; ++i) {
    if (std::strcmp(a.texts + pa, b.texts + pb) != 0) return false;
    pa += static_cast<int32_t>(std::strlen(a.texts + pa)) + 1;
    pb += static_cast<int32_t>(std::strlen(b.texts + pb)) + 1;
  }
  return true;
}

bool HeadFieldsEqual(const EntryImage& a, const EntryHead& x, const EntryImage& b,
                     const EntryHead& y) {
  // The explicit-code flag is not part of this comparison; PendingHead and HeadsMatch check it
  // separately.
  return x.pos == y.pos && std::strcmp(x.inflection, y.inflection) == 0 &&
         IrregularsEqual(a, x, b, y);
}

// The sense equality of the pending entry and of the merge.  The group byte is
// left out: the merge sets it anew, and a stored reading's differs from a new
// one's.  So is the further-code mark of attribute word 1.
bool ReadingsEqual(const EntryImage& a, int i, const EntryImage& b, int j) {
  const DictReading& x = a.readings[i];
  const DictReading& y = b.readings[j];
  // Compares the first translation, the code fields, both flag words and attr1 without the
  // further-code mark. Then come the code runs, the items in order, and finally the two readings'
  // heads.
  if (std::strcmp(a.texts + x.translation, b.texts + y.translation) != 0) return false;
  if (x.conj_class != y.conj_class || std::strncmp(x.category, y.category, 5) != 0 ||
      x.weight != y.weight || x.attr2 != y.attr2 || x.flag_byte != y.flag_byte ||
      (x.attr1 & ~kFurtherCodeMark) != (y.attr1 & ~kFurtherCodeMark))
    return false;
  EntryView va = ViewOf(a), vb = ViewOf(b);
  if (x.code_count != y.code_count ||
      !CodeRunsEqual(va, x.first_code, vb, y.first_code, x.code_count))
    return false;
  if (x.item_count != y.item_count) return false;
  for (int k = 0; k < x.item_count; ++k)
    if (!ItemsEqual(va, a.items[x.first_item + k], vb, b.items[y.first_item + k]))
      return false;
  // Equal senses under heads with a different part of speech, inflection or irregular forms still
  // differ.
  return HeadFieldsEqual(a, a.heads[a.reading_head[i]], b, b.heads[b.reading_head[j]]);
}

// ---- heads ------------------------------------------------------------------

// The forms of an irregular list, split at unescaped commas and kept as they
// stand (backslashes and blanks included), added to the pool one after the
// other.
Status AddIrregularForms(EntryImage* image, const char* list, int* count,
                         int32_t* first) {
  *count = 0;
  *first = image->text_length;
  // An empty list gives no forms, with *first at the pool's end.
  if (list[0] == '\0') return status::kOk;
  const char* begin = list;
  // A backslash skips the character behind it, so an escaped comma does not split. "a\,b,c" gives
  // "a\,b" and "c", and "a," gives "a" and an empty form, since the NUL after the comma ends one
  // more form.
  for (const char* p = list;;) {
    if (*p == '\0' || *p == ',') {
      // The form past kMaxHeadIrregularForms fails; forms already added stay in the pool until
      // AppendEntrySense restores the counters.
      if (*count == kMaxHeadIrregularForms) return status::kEntryIrregularCount;
      int32_t at = 0;
      Status st = AddBytes(image, begin, static_cast<size_t>(p - begin), &at);
      if (st < 0) return st;
      ++*count;
      if (*p == '\0') break;
      begin = ++p;
    } else if (*p == '\\' && p[1] != '\0') {
      p = NextChar(p + 1);
    } else {
      p = NextChar(p);
    }
  }
  return status::kOk;
}

// The head of a line's reading in the pending entry: an equal head, or a new
// one.
Status PendingHead(EntryImage* image, int pos, const char* inflection,
                   const char* irregular, bool explicit_code, int* head) {
  EntryHead h = {};
  h.pos = static_cast<uint8_t>(pos);
  h.explicit_code = explicit_code;
  std::strcpy(h.inflection, inflection);
  // The new forms go into the pool first because HeadFieldsEqual compares them there. When an
  // equal head is found, the pool is cut back to drop them.
  int32_t texts_before = image->text_length;
  Status st = AddIrregularForms(image, irregular, &h.irregular_count, &h.irregular_text);
  if (st < 0) return st;
  for (int i = 0; i < image->head_count; ++i) {
    const EntryHead& old = image->heads[i];
    // Reuse also needs the same explicit-code flag, so an explicit and a plain head with equal
    // fields stay apart.
    if (old.explicit_code == explicit_code && HeadFieldsEqual(*image, old, *image, h)) {
      image->text_length = texts_before;
      *head = i;
      return status::kOk;
    }
  }
  if (image->head_count >= kMaxEntryHeads) return status::kNoRoom;
  *head = image->head_count;
  image->heads[image->head_count++] = h;
  return status::kOk;
}

// The codes without the blanks between them; kEntryBadIrregular when more
// than a head holds.
Status CompactInflection(const char* codes, char* out) {
  // Blanks of any width are dropped and each character is copied whole. The >= test keeps a byte
  // for the NUL, so the result must be shorter than kHeadInflectionSize.
  size_t n = 0;
  for (const char* p = codes; *p != '\0';) {
    int blank = EntryBlankLength(p);
    if (blank > 0) {
      p += blank;
      continue;
    }
    const char* next = NextChar(p);
    auto width = static_cast<size_t>(next - p);
    if (n + width >= kHeadInflectionSize) return status::kEntryBadIrregular;
    std::memcpy(out + n, p, width);
    n += width;
    p = next;
  }
  out[n] = '\0';
  return status::kOk;
}

// ---- the reading of a line ------------------------------------------------

// Weight letter and category of a grammar code: the category is the next
// bytes, up to 4, where the code's characters end; single-byte blanks behind
// them are cut.
void SplitCode(const char* code, DictReading* r) {
  // Trace for "Xco5 ": the weight is X, the end stops behind "5" because the blank is cut, and the
  // category becomes "co5". For "Xvi1c" it becomes "vi1c".
  r->weight = code[0];
  std::memset(r->category, 0, sizeof r->category);
  if (code[0] == '\0') return;
  const char* end = code + 1;  // behind the last character kept
  for (const char* p = code; *p != '\0';) {
    const char* next = NextChar(p);
    // A character ending past byte 5 is left out whole, so a two-byte character is never split.
    if (next - code > 5) break;
    if (!(next == p + 1 && *p == ' ')) end = next;
    p = next;
  }
  if (end < code + 1) end = code + 1;
  std::memcpy(r->category, code + 1, static_cast<size_t>(end - code - 1));
}

// The conjugation-class row of |translation| (by its class letter, or by
// its ending when the letter is a blank) and its stem.
Status TranslationClass(char letter, const char* translation, int pos, int* row,
                        char* stem, size_t capacity) {
  // An explicit class letter must be in the table and the class ending must match; any count other
  // than 1 gives kEntryBadKoreanForm, and a negative one gives kNoRoom.
  if (letter != ' ') {
    *row = ConjRowOfClassLetter(letter);
    if (*row < 0) return status::kEntryBadKoreanForm;
    int ends = ConjEndingMatches(*row, translation, stem, capacity);
    if (ends < 0) return status::kNoRoom;
    return ends == 1 ? status::kOk : status::kEntryBadKoreanForm;
  }
  // With a blank letter the class comes from the ending, and a derived letter not in the table
  // falls back to row 0, the blank class.
  int index = 0;
  char derived = ' ';
  ClassFromEnding(translation, pos, &index);
  ClassLetterOf(index, &derived);
  *row = ConjRowOfClassLetter(derived);
  if (*row < 0) *row = 0;
  int ends = ConjEndingMatches(*row, translation, stem, capacity);
  if (ends < 0) return status::kNoRoom;
  if (ends == 0) {
    // A class whose ending the translation lacks could not give it back.
    *row = 0;
    if (ConjEndingMatches(0, translation, stem, capacity) < 0) return status::kNoRoom;
  }
  return status::kOk;
}

// The verb's own passive (쓰다 > 쓰이다 K): its stem goes in as the second
// translation, its row beside it.  The passive must end as its class says,
// and only a word with a class has one.
Status AddLexicalPassive(EntryImage* image, const ParsedEntry& e, int pos,
                         DictReading* r) {
  // No passive text means no lexical passive; the reading is left unchanged.
  if (e.passive[0] == '\0') return status::kOk;
  int row = 0;
  char stem[kEntryTranslationSize];
  Status st =
      TranslationClass(e.passive_class_letter, e.passive, pos, &row, stem, sizeof stem);
  if (st < 0) return st;
  // Row 0 is refused for the passive, and so is a verb whose own class is row 0.
  if (row <= 0 || r->conj_class == 0) return status::kEntryBadKoreanForm;
  int32_t at = 0;
  st = AddText(image, stem, &at);
  if (st < 0) return st;
  r->translation2 = static_cast<int16_t>(at);
  r->passive_class = static_cast<uint8_t>(row);
  // Only the passive-kind bits of ending_code are replaced.
  r->ending_code =
      static_cast<uint8_t>((r->ending_code & ~kPassiveKindMask) | kLexicalPassive);
  return status::kOk;
}

Status AddWords(EntryImage* image, const EntryWordList& list) {
  for (int i = 0; i < list.count; ++i) {
    Status st;
    // A negative text_at marks a symbol. A word with text is stored in the pool and coded by its
    // negated offset.
    if (list.text_at[i] < 0) {
      st = AddCode(image, list.symbols[i]);
    } else {
      int32_t at = 0;
      st = AddText(image, list.texts + list.text_at[i], &at);
      if (st == status::kOk) st = AddCode(image, static_cast<int16_t>(-at));
    }
    if (st < 0) return st;
  }
  return status::kOk;
}

// The a words and then the b words form one contiguous code run from first_code; a_marks tells
// where the a words end.
Status AddItem(EntryImage* image, char label, char category, uint8_t form,
               const EntryWordList& a, const EntryWordList* b, const char* text) {
  if (image->item_count >= kMaxEntryFeatureItems) return status::kNoRoom;
  DictFeatureItem item = {};
  item.label = label;
  item.category = category;
  item.form = form;
  item.first_code = static_cast<uint8_t>(image->code_count);
  item.a_marks = static_cast<uint8_t>(a.count);
  item.b_marks = static_cast<uint8_t>(b != nullptr ? b->count : 0);
  Status st = AddWords(image, a);
  if (st == status::kOk && b != nullptr) st = AddWords(image, *b);
  if (st < 0) return st;
  // -1 marks an item without text, the test ItemsEqual and CopyReading rely on.
  item.text = -1;
  if (text != nullptr) {
    int32_t at = 0;
    st = AddText(image, text, &at);
    if (st < 0) return st;
    item.text = static_cast<int16_t>(at);
  }
  image->items[image->item_count++] = item;
  return status::kOk;
}

Status AddLineReading(EntryImage* image, const ParsedEntry& e, const char* code, int pos,
                      bool further, int head) {
  // Room for the reading is checked first. Texts, codes and items added before a later failure are
  // dropped by AppendEntrySense's restore.
  if (image->reading_count >= kMaxEntryReadings) return status::kNoRoom;
  DictReading r = {};
  SplitCode(code, &r);

  int row = 0;
  char stem[kEntryTranslationSize];
  Status st =
      TranslationClass(e.class_letter[0], e.translation, pos, &row, stem, sizeof stem);
  if (st < 0) return st;
  r.conj_class = static_cast<uint8_t>(row);
  int32_t at = 0;
  st = AddText(image, stem, &at);
  if (st < 0) return st;
  r.translation = static_cast<int16_t>(at);
  // Both translations start equal; AddLexicalPassive may replace the second.
  r.translation2 = r.translation;
  st = AddLexicalPassive(image, e, pos, &r);
  if (st < 0) return st;
  r.final_class = static_cast<uint8_t>(LastSyllableFinal(stem));

  uint32_t flags = 0, extra = 0;
  int position = 0;
  st = ParseEntryFlags(e.flag_letters, &flags, &position, &extra);
  if (st < 0) return st;
  r.attr2 = static_cast<int32_t>(flags);
  r.flag_byte = static_cast<uint8_t>(position);
  // Only kDictFlagExtraBits of the extra flags are kept, with the further-code mark ORed in when
  // |further| is set.
  r.attr1 =
      static_cast<int32_t>(extra & kDictFlagExtraBits) | (further ? kFurtherCodeMark : 0);

  r.first_code = static_cast<uint8_t>(image->code_count);
  bool has_unit = false;
  // A zero UNIT code counts as no symbol, and then nothing is added for it.
  int16_t unit = static_cast<int16_t>(SymbolToCode("UNIT"));
  for (int i = 0; i < e.feature_count; ++i) {
    st = AddCode(image, e.feature_codes[i]);
    if (st < 0) return st;
    has_unit = has_unit || (unit != 0 && e.feature_codes[i] == unit);
  }
  // A code whose category begins with "unt", such as "Xunts", gets the UNIT feature unless the
  // line already lists it.
  if (code[0] != '\0' && std::strncmp(code + 1, "unt", 3) == 0 && unit != 0 &&
      !has_unit) {
    st = AddCode(image, unit);
    if (st < 0) return st;
  }
  r.code_count = static_cast<uint8_t>(image->code_count - r.first_code);

  r.first_item = static_cast<uint8_t>(image->item_count);
  for (int g = 0; g < e.sense_count; ++g) {
    const EntrySenseGroup& s = e.senses[g];
    // The form byte is the form index, or kItemNoFormLetter when there is none, combined with the
    // words' sign bits.
    auto form = static_cast<uint8_t>(
        (s.form_index >= 0 ? s.form_index : kItemNoFormLetter) | s.words_sign);
    st = AddItem(image, s.case_letter, s.second_letter, form, s.particles, &s.words,
                 s.has_case_translation ? s.case_translation : nullptr);
    if (st < 0) return st;
  }
  // Alternatives follow the sense items as single-list items with no form.
  for (int i = 0; i < e.alternative_count; ++i) {
    const EntryAlternative& alt = e.alternatives[i];
    st = AddItem(image, kAlternativeLabel, alt.letter, kItemNoFormLetter, alt.words,
                 nullptr, alt.has_text ? alt.text : nullptr);
    if (st < 0) return st;
  }
  r.item_count = static_cast<uint8_t>(image->item_count - r.first_item);

  image->readings[image->reading_count] = r;
  image->reading_head[image->reading_count] = static_cast<uint8_t>(head);
  ++image->reading_count;
  return status::kOk;
}

// ---- the merge ----------------------------------------------------------------

// Copies head |h| of |from| (its fields and irregular forms) into |to|.
Status CopyHead(const EntryImage& from, int h, EntryImage* to, int* index) {
  if (to->head_count >= kMaxEntryHeads) return status::kNoRoom;
  EntryHead head = from.heads[h];
  // The forms are re-added to the target pool, consecutively from its current end.
  head.irregular_text = to->text_length;
  int32_t p = from.heads[h].irregular_text;
  for (int i = 0; i < head.irregular_count; ++i) {
    int32_t at = 0;
    Status st = AddText(to, from.texts + p, &at);
    if (st < 0) return st;
    p += static_cast<int32_t>(std::strlen(from.texts + p)) + 1;
  }
  // The reading range is cleared here; WriteHeadReadings sets it once the head's readings are
  // written.
  head.first_reading = 0;
  head.reading_count = 0;
  *index = to->head_count;
  to->heads[to->head_count++] = head;
  return status::kOk;
}

// The first reading of head |h|; -1 when it has none.
int FirstReadingOf(const EntryImage& image, int h) {
  for (int i = 0; i < image.reading_count; ++i)
    if (image.reading_head[i] == h) return i;
  return -1;
}

// Compares the whole code: weight letter and five category bytes.
bool SameCode(const DictReading& a, const DictReading& b) {
  return a.weight == b.weight && std::strncmp(a.category, b.category, 5) == 0;
}

// Heads without an explicit code match on their fields alone. Explicit-code heads also need equal
// codes on their first readings, so a head with no reading matches no explicit-code head.
bool HeadsMatch(const EntryImage& old, int oh, const EntryImage& pending, int ph) {
  const EntryHead& x = old.heads[oh];
  const EntryHead& y = pending.heads[ph];
  if (!HeadFieldsEqual(old, x, pending, y) || x.explicit_code != y.explicit_code)
    return false;
  if (!x.explicit_code) return true;
  int a = FirstReadingOf(old, oh), b = FirstReadingOf(pending, ph);
  return a >= 0 && b >= 0 && SameCode(old.readings[a], pending.readings[b]);
}

// A reading waiting to be written under a merged head.
struct Candidate {
  const EntryImage* from;
  int index;
};

// Only readings written under the current head (from |first| on) are searched, so equal readings
// under different heads are both kept.
bool AlreadyWritten(const EntryImage& merged, int first, const Candidate& c) {
  for (int i = first; i < merged.reading_count; ++i)
    if (ReadingsEqual(merged, i, *c.from, c.index)) return true;
  return false;
}

// Writes the candidates under head |m| of |merged|, category family by
// category family in order of first appearance.
Status WriteHeadReadings(const Candidate* candidates, int count, EntryImage* merged,
                         int m) {
  int first = merged->reading_count;
  // One flag per candidate, sized like the caller's candidates array.
  bool done[2 * kMaxEntryReadings] = {};
  for (int c = 0; c < count; ++c) {
    if (done[c]) continue;
    // A family is the first three category bytes. For example, candidates it1, adr, it7 are
    // written it1, it7, adr.
    const char* family = candidates[c].from->readings[candidates[c].index].category;
    for (int d = c; d < count; ++d) {
      const DictReading& r = candidates[d].from->readings[candidates[d].index];
      if (done[d] || std::strncmp(r.category, family, 3) != 0) continue;
      done[d] = true;
      // An equal candidate is marked done but not copied. Old readings come before pending ones in
      // the array, so the old one is kept.
      if (AlreadyWritten(*merged, first, candidates[d])) continue;
      Status st =
          CopyReading(ViewOf(*candidates[d].from), candidates[d].index, merged, m);
      if (st < 0) return st;
    }
  }
  // A head's readings are contiguous because heads are written one after another.
  merged->heads[m].first_reading = first;
  merged->heads[m].reading_count = merged->reading_count - first;
  return status::kOk;
}

}  // namespace

int ConjRowOfClassLetter(char letter) {
  // Row 0 is the blank class. The letter is tried as given and then in its other case.
  if (letter == ' ') return 0;
  const ConjClassRow* rows = ConjClassTable();
  for (int row = 1; row < kConjClassCount; ++row)
    if (rows[row].letter == letter) return row;
  char other = letter == FoldUpper(letter) ? FoldLower(letter) : FoldUpper(letter);
  for (int row = 1; row < kConjClassCount; ++row)
    if (rows[row].letter == other) return row;
  return -1;
}

char ClassLetterOfConjRow(int row) {
  // Inverse of ConjRowOfClassLetter; NUL for a row outside the table.
  if (row == 0) return ' ';
  if (row < 0 || row >= kConjClassCount) return '\0';
  return ConjClassTable()[row].letter;
}

// Only counters are reset; texts[0] gets a NUL so the pool reads as empty.
void ClearEntryImage(EntryImage* image) {
  image->head_count = 0;
  image->reading_count = 0;
  image->item_count = 0;
  image->code_count = 0;
  image->text_length = 0;
  image->texts[0] = '\0';
}

// The headword is the pool's first text, at offset 0, and must fit kEntryHeadwordSize with its
// NUL.
Status StartEntryImage(EntryImage* image, const char* headword) {
  ClearEntryImage(image);
  size_t n = std::strlen(headword);
  if (n + 1 > kEntryHeadwordSize) return status::kNoRoom;
  int32_t at = 0;
  return AddBytes(image, headword, n, &at);
}

Status AppendEntrySense(EntryImage* pending, const ParsedEntry& parsed, const char* code,
                        bool explicit_code, bool further) {
  int pos = PosNumberOfName(parsed.pos_name);
  if (pos < 0) return status::kEntryBadPos;
  char inflection[kHeadInflectionSize];
  Status st = CompactInflection(parsed.inflection, inflection);
  if (st < 0) return st;

  // Taken before the head or reading is added, so either failure can be taken back.
  Snapshot saved = Save(*pending);
  int head = 0;
  st = PendingHead(pending, pos, inflection, parsed.irregular, explicit_code, &head);
  if (st == status::kOk) st = AddLineReading(pending, parsed, code, pos, further, head);
  if (st < 0) {
    // Restoring the counters drops the head, texts, codes, items and reading this call added.
    Restore(pending, saved);
    return st;
  }
  // The new reading is the last one. An earlier equal sense makes it a duplicate, which is taken
  // back.
  int added = pending->reading_count - 1;
  for (int i = 0; i < added; ++i) {
    if (ReadingsEqual(*pending, i, *pending, added)) {
      Restore(pending, saved);
      return status::kEntryDuplicate;
    }
  }
  return status::kOk;
}

Status LoadEntryImage(const DictRecordSections& sections, EntryImage* image) {
  // The record's texts begin with the headword, which StartEntryImage copies first.
  Status st = StartEntryImage(image, sections.texts);
  if (st < 0) return st;
  const DictRecord& header = *sections.record;
  if (header.headCount > kMaxEntryHeads) return status::kNoRoom;
  for (int h = 0; h < header.headCount; ++h) {
    const DictHead& from = sections.heads[h];
    EntryHead head = {};
    head.pos = from.pos;
    // Irregular counts of 20 or more mark a head with an explicit code, the encoding
    // AssembleEntryRecord writes.
    head.explicit_code = from.irregular_count >= 20;
    std::memcpy(head.inflection, from.inflection, sizeof head.inflection);
    head.irregular_text = image->text_length;
    int32_t p = from.irregular_text;
    head.irregular_count = DictHeadIrregularCount(from);
    for (int i = 0; i < head.irregular_count; ++i) {
      int32_t at = 0;
      st = AddText(image, sections.texts + p, &at);
      if (st < 0) return st;
      p += static_cast<int32_t>(std::strlen(sections.texts + p)) + 1;
    }
    image->heads[image->head_count++] = head;
  }
  EntryView view = ViewOf(sections);
  // Readings are copied in record order, each under the first head whose range holds it. A reading
  // in no head's range is not copied.
  for (int r = 0; r < header.readingCount; ++r) {
    for (int h = 0; h < header.headCount; ++h) {
      const DictHead& head = sections.heads[h];
      if (r >= head.first_reading && r < head.first_reading + head.reading_count) {
        st = CopyReading(view, r, image, h);
        if (st < 0) return st;
        break;
      }
    }
  }
  return status::kOk;
}

Status MergeEntryImages(const EntryImage& old, const EntryImage& pending,
                        EntryImage* merged) {
  // The headword comes from the pending image unless its pool is empty, as after ClearEntryImage
  // without StartEntryImage.
  const EntryImage& named = pending.text_length > 0 ? pending : old;
  Status st = StartEntryImage(merged, EntryImageHeadword(named));
  if (st < 0) return st;

  int old_to[kMaxEntryHeads];
  int pending_to[kMaxEntryHeads];
  // Every old head is copied in order, so old head h becomes merged head h.
  for (int h = 0; h < old.head_count; ++h) {
    st = CopyHead(old, h, merged, &old_to[h]);
    if (st < 0) return st;
  }
  // A pending head joins the first old head it matches; otherwise it becomes a new head after the
  // old ones.
  for (int h = 0; h < pending.head_count; ++h) {
    pending_to[h] = -1;
    for (int o = 0; o < old.head_count && pending_to[h] < 0; ++o)
      if (HeadsMatch(old, o, pending, h)) pending_to[h] = old_to[o];
    if (pending_to[h] < 0) {
      st = CopyHead(pending, h, merged, &pending_to[h]);
      if (st < 0) return st;
    }
  }

  // Room for every reading of both images.
  Candidate candidates[2 * kMaxEntryReadings];
  for (int m = 0; m < merged->head_count; ++m) {
    int count = 0;
    // Old readings are gathered before pending ones, which decides which of two equal readings is
    // kept.
    for (int i = 0; i < old.reading_count; ++i)
      if (old_to[old.reading_head[i]] == m) candidates[count++] = {&old, i};
    for (int i = 0; i < pending.reading_count; ++i)
      if (pending_to[pending.reading_head[i]] == m) candidates[count++] = {&pending, i};
    st = WriteHeadReadings(candidates, count, merged, m);
    if (st < 0) return st;
  }
  return status::kOk;
}

Status AssembleEntryRecord(EntryImage* merged, void* out, size_t capacity) {
  // An image without a reading or a head gives kBadArgument.
  if (merged->reading_count == 0 || merged->head_count == 0) return status::kBadArgument;
  for (int i = 0; i < merged->reading_count; ++i)
    GroupReadings(merged->readings, i, merged->items, merged->codes, merged->texts);

  // Body layout: heads from offset 0, then readings, items, codes and texts, each starting at the
  // end of the part before. For example, 2 heads and 3 readings put the items at
  // 2*sizeof(DictHead)+3*sizeof(DictReading).
  int32_t heads = merged->head_count * static_cast<int32_t>(sizeof(DictHead));
  int32_t readings = heads;
  int32_t items =
      readings + merged->reading_count * static_cast<int32_t>(sizeof(DictReading));
  int32_t codes =
      items + merged->item_count * static_cast<int32_t>(sizeof(DictFeatureItem));
  int32_t texts = codes + merged->code_count * static_cast<int32_t>(sizeof(int16_t));
  int32_t length = texts + merged->text_length;
  // Checked against the body limit before the offsets are narrowed to int16_t.
  if (length > kMaxDictRecordBody) return status::kNoRoom;
  DictRecord header = {};
  header.length = static_cast<int16_t>(length);
  size_t total = DictRecordBytes(header);
  if (total > capacity) return status::kNoRoom;

  auto* bytes = static_cast<uint8_t*>(out);
  // The whole record is zeroed first, so bytes not written below stay zero.
  std::memset(bytes, 0, total);
  header.readingsOffset = static_cast<int16_t>(readings);
  header.featuresOffset = static_cast<int16_t>(items);
  header.codesOffset = static_cast<int16_t>(codes);
  header.textsOffset = static_cast<int16_t>(texts);
  header.readingCount = static_cast<uint8_t>(merged->reading_count);
  header.featureCount = static_cast<uint8_t>(merged->item_count);
  header.codeCount = static_cast<uint8_t>(merged->code_count);
  header.headCount = static_cast<uint8_t>(merged->head_count);
  header.kind = kCompiledRecordKind;
  std::memcpy(bytes, &header, sizeof header);

  uint8_t* body = bytes + kDictRecordHeaderSize;
  for (int h = 0; h < merged->head_count; ++h) {
    const EntryHead& from = merged->heads[h];
    DictHead head = {};
    head.pos = from.pos;
    // Adding 20 marks an explicit code, which LoadEntryImage's test undoes. irregular_text is 0
    // when there are no forms.
    head.irregular_count =
        static_cast<uint8_t>(from.irregular_count + (from.explicit_code ? 20 : 0));
    head.irregular_text =
        static_cast<int16_t>(from.irregular_count > 0 ? from.irregular_text : 0);
    std::memcpy(head.inflection, from.inflection, sizeof head.inflection);
    head.reading_count = static_cast<uint8_t>(from.reading_count);
    head.first_reading = static_cast<uint8_t>(from.first_reading);
    std::memcpy(body + h * sizeof(DictHead), &head, sizeof head);
  }
  std::memcpy(body + readings, merged->readings,
              static_cast<size_t>(merged->reading_count) * sizeof(DictReading));
  std::memcpy(body + items, merged->items,
              static_cast<size_t>(merged->item_count) * sizeof(DictFeatureItem));
  std::memcpy(body + codes, merged->codes,
              static_cast<size_t>(merged->code_count) * sizeof(int16_t));
  std::memcpy(body + texts, merged->texts, static_cast<size_t>(merged->text_length));
  // Success gives the record's byte count as a positive status.
  return static_cast<Status>(total);
}
