/*
 * Builds the one-line description of a dictionary reading that listings show: Korean case
 * particles and notes, the translation in its typical form, pattern texts and any ending carried
 * by option bits, then, when a slot names something printable, an English frame in angle brackets.
 * DescribeReading drives the helpers in that order through one BoundedWriter, so each helper
 * appends to what the earlier ones left. The frame is built by DescribeVerbPattern from the slot
 * table kPatterns, found by the first three letters of the reading's category; slots the row does
 * not name follow in record order. Fixed texts are CP949 so they sit beside dictionary text in one
 * buffer.
 */
#include "engine/words/word_description.h"

#include <cstring>
#include <string>

#include "engine/control/engine_control.h"
#include "engine/korean/output_text.h"
#include "engine/korean/particles.h"
#include "engine/korean/word_forms.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/inflection/english_inflection.h"
#include "platform/text_encoding.h"

namespace {

// The complement patterns of verb, adjective and noun categories.  Each slot
// code is a case letter and a filler class: O object, Q indirect object, C
// complement, P prepositional phrase, D adverbial; N noun, V verb (a
// to-infinitive), C clause, A adjective, G gerund, W wh-clause, M bare
// infinitive.  A label names the complement of the slot in the same place;
// each row is labelled by the complements its slots name.
const VerbPattern kPatterns[kVerbPatternCount] = {
    {"ii1", {nullptr}, {nullptr}},
    {"ii2", {"보어"}, {"CN"}},
    {"ii4", {"전치사구"}, {"PN"}},
    {"ii5", {"부사"}, {"DD"}},
    {"ii6", {"to부정사"}, {"CV"}},
    {"ii7", {"형용사 보어"}, {"CA"}},
    {"ii8", {"전치사구", "to부정사"}, {"PN", "CV"}},
    {"it1", {"목적어"}, {"ON"}},
    {"it2", {"간접 목적어", "목적어"}, {"QN", "ON"}},
    {"it3", {"목적어", "전치사구"}, {"ON", "PN"}},
    {"it4", {"to부정사"}, {"OV"}},
    {"it5", {"목적어", "원형부정사"}, {"ON", "CV"}},
    {"it6", {"that절"}, {"OC"}},
    {"it7", {"간접 목적어", "that절"}, {"QN", "OC"}},
    {"it8", {"목적어", "보어"}, {"ON", "CN"}},
    {"it9", {"동명사"}, {"OV"}},
    {"ita", {"목적어", "형용사 보어"}, {"ON", "CA"}},
    {"itb", {"목적어", "to부정사"}, {"ON", "CV"}},
    {"itc", {"의문사절"}, {"OC"}},
    {"itd", {"간접 목적어", "의문사절"}, {"QN", "OC"}},
    {"ite", {"동명사"}, {"OG"}},
    {"itf", {"의문사절"}, {"OW"}},
    {"itg", {"간접 목적어", "의문사절"}, {"QN", "OW"}},
    {"itj", {"목적어", "부사"}, {"ON", "DD"}},
    {"itk", {"간접 목적어", "to부정사"}, {"QN", "OV"}},
    {"itl", {"목적어", "원형부정사"}, {"ON", "CM"}},
    {"itm", {"전치사구", "that절"}, {"PN", "OC"}},
    {"itn", {"전치사구", "동명사"}, {"PN", "OG"}},
    {"ito", {"전치사구", "to부정사"}, {"PN", "OV"}},
    {"itp", {"전치사구", "의문사절"}, {"PN", "OC"}},
    {"itq", {"목적어", "전치사구", "보어"}, {"ON", "PN", "CN"}},
    {"itr", {"for 목적어 to부정사"}, {"OC"}},
    {"its", {"전치사구", "목적어"}, {"PN", "ON"}},
    {"itv", {"목적어", "to be 보어"}, {"ON", "CN"}},
    {"itx", {":"}, {nullptr}},
    {"adr", {"전치사구"}, {"PN"}},
    {"adt", {"to부정사"}, {"CV"}},
    {"ads", {"동명사"}, {"CV"}},
    {"adq", {"that절"}, {"OC"}},
    {"adu", {"의문사절"}, {"OC"}},
    {"no7", {"to부정사"}, {"PV"}},
    {"noq", {"전치사구"}, {"PN"}},
};

// The fixed pieces of a description, each held in CP949; the trailing comments show their text.
struct DescriptionTexts {
  std::string open, close;  // （ ）
  std::string place;        // ∼
  std::string negative;     //  ∼ 없다
  std::string empty_slot;   // …
  std::string no_translation;
};

// Built on the first call and shared by every later one, so the CP949 conversion runs once.
const DescriptionTexts& Texts() {
  using text_encoding::Cp949;
  static const DescriptionTexts texts = {Cp949("（"), Cp949("）"),
                                         Cp949("∼"),  Cp949(" ∼ 없다 "),
                                         Cp949("…"),  Cp949("번역어없음")};
  return texts;
}

// Bit of a slot's form that marks it optional; optional slots are shown in parentheses.
constexpr uint8_t kSlotOptional = 0x80;
// Codes below this always print in a frame; higher ones print only if they are text codes or
// listed semantic features.
constexpr int32_t kCodeFirstFeature = 256;
// A feature list whose first code is at least this is put in parentheses.
constexpr int32_t kCodeBracketed = 4096;
// attr2 bit that makes the frame read "is" plus an inflected headword instead of the bare
// headword.
constexpr uint32_t kFlagPassiveFrame = 0x40000;
constexpr int kRegularVerbType = 25;
constexpr int kFormDictionary = 3;
constexpr int kFormAdnominal = 4;
constexpr int kFormValue = 14;
// Render flag added when an ending is rendered for a "pls" category instead of an "aux" one.
constexpr uint32_t kRenderNonAuxiliary = 4;

// Texts starting with '*', '+' or '-' are left out of descriptions by both text-writing helpers.
bool StartsSilent(const char* text) {
  return text[0] == '*' || text[0] == '+' || text[0] == '-';
}

// Items labelled '-' or '=' carry pattern text, not a slot; every slot walk either skips them or
// takes only them.
bool IsFrameLetter(char letter) { return letter == '-' || letter == '='; }

// Never null, so callers can test the first byte or copy it without a check.
const char* ReadingText(const DictRecordSections& r, int32_t offset) {
  const char* text = DictRecordText(r, offset);
  return text != nullptr ? text : "";
}

int32_t CategoryOf(const DictReading& reading) { return FindPosCode(reading.category); }

// The code list of a slot: its word codes, then its feature codes.
const int16_t* SlotCodes(const DictRecordSections& r, const DictFeatureItem& slot,
                         int32_t* count) {
  *count = DictItemCodeCount(slot);
  // An empty slot, or one whose codes would run past the record's code count, yields null with
  // count 0, so callers' loops run zero times.
  if (*count == 0 || slot.first_code + *count > r.record->codeCount) {
    *count = 0;
    return nullptr;
  }
  return r.codes + slot.first_code;
}

// A linear scan; table entries whose code is 0 never match.
bool IsPrintingFeature(int32_t code) {
  const SemanticFeature* features = SemanticFeatureTable();
  for (int32_t i = 0; i < kSemanticFeatureCount; ++i) {
    if (features[i].code != 0 && features[i].code == code) return true;
  }
  return false;
}

bool CodePrints(int32_t code) {
  return IsTextCode(static_cast<int16_t>(code)) || code < kCodeFirstFeature ||
         IsPrintingFeature(code);
}

// The name of a code as the frame shows it: a quoted word as its text, a
// symbol without the "$" around it and with "_" as a blank.
std::string CodeName(const DictRecordSections& r, int16_t code) {
  // Text codes hold the negated offset of their text, so the offset is read back with -code.
  if (IsTextCode(code)) return ReadingText(r, -code);
  std::string name = CodeToSymbol(code);
  // Only a name with "$" at both ends loses them: "$a_b$" becomes "a b" after the loop below.
  if (name.size() >= 2 && name.front() == '$' && name.back() == '$') {
    name = name.substr(1, name.size() - 2);
  }
  for (char& c : name) {
    if (c == '_') c = ' ';
  }
  return name;
}

// Non-printing codes are skipped before the separator is written, so no "//" or leading "/"
// appears.
void PutCodes(BoundedWriter& w, const DictRecordSections& r, const int16_t* codes,
              int32_t count) {
  bool first = true;
  for (int32_t i = 0; i < count; ++i) {
    if (!CodePrints(codes[i])) continue;
    if (!first) w.Put('/');
    w.Put(CodeName(r, codes[i]));
    first = false;
  }
}

// A form of the value of option bits, as an ending that follows "∼".
std::string RenderFormValue(uint32_t value, int32_t variant, uint32_t render_flags) {
  // Generates with an empty stem, so the result is the ending alone; leading blanks and '*' glue
  // marks are dropped so it can follow "∼ ".
  char stem[kWordTextSize] = "";
  char attachment[kWordTextSize] = "";
  char particle[8] = "";
  int form = kFormValue;
  uint8_t mark = 0;
  WordFormBuffers buffers = {stem,     sizeof stem,    attachment, sizeof attachment,
                             particle, sizeof particle};
  GenerateWordForm(kRegularVerbType, &form, &mark, value, variant, buffers,
                   kWordFormDataEditing);
  AttachWordText(stem, sizeof stem, attachment);
  RenderWordText(stem, sizeof stem, render_flags);
  const char* text = stem;
  while (*text == ' ' || *text == '*') ++text;
  return text;
}

}  // namespace

const VerbPattern* VerbPatternTable() { return kPatterns; }

// The first row whose three-letter code matches the category's first three bytes; -1 for a null
// category or no match.
int32_t FindVerbPattern(const char* category) {
  if (category == nullptr) return -1;
  for (int32_t i = 0; i < kVerbPatternCount; ++i) {
    if (std::strncmp(kPatterns[i].code, category, 3) == 0) return i;
  }
  return -1;
}

// Null outside the table or for a slot past those the row names, which ends the caller's slot
// loop.
const char* VerbPatternSlot(int32_t row, int32_t i) {
  if (row < 0 || row >= kVerbPatternCount || i < 0 || i >= 3) return nullptr;
  return kPatterns[row].slots[i];
}

// The head whose reading range [first_reading, first_reading + reading_count) holds |reading|;
// null when no head covers it.
const DictHead* HeadOfReading(const DictRecordSections& r, int32_t reading) {
  for (int32_t h = 0; h < r.record->headCount; ++h) {
    const DictHead& head = r.heads[h];
    if (reading >= head.first_reading &&
        reading < head.first_reading + head.reading_count)
      return &head;
  }
  return nullptr;
}

// Irregular forms are stored NUL-separated and joined here into one comma list. Each pass from 1
// to |form| restarts |out| from the headword, while |codes| and |forms| keep the position
// InflectWord advanced them to, so pass |form| sees the state the earlier forms left. A negative
// status or one at kInflectMarkBase or above restores the headword and returns -1.
int32_t InflectHeadword(const DictRecordSections& r, const DictHead& head, int32_t form,
                        char* out, size_t capacity) {
  const char* headword = ReadingText(r, 0);
  std::string irregular;
  const char* text = DictRecordText(r, head.irregular_text);
  for (int i = 0; i < DictHeadIrregularCount(head) && text != nullptr; ++i) {
    if (i > 0) irregular += ',';
    irregular += text;
    text += std::strlen(text) + 1;
  }
  const char* codes = head.inflection;
  const char* forms = irregular.c_str();
  Status s = 0;
  for (int32_t f = 1; f <= form; ++f) {
    std::snprintf(out, capacity, "%s", headword);
    s = InflectWord(out, capacity, head.pos, f, &codes, &forms);
    if (s < 0 || s >= kInflectMarkBase) break;
  }
  if (s < 0 || s >= kInflectMarkBase) {
    std::snprintf(out, capacity, "%s", headword);
    return -1;
  }
  return 0;
}

// Decides, in DescribeReading, whether a frame is written at all.
bool SlotHasPrintingFiller(const DictRecordSections& r, const DictFeatureItem& slot) {
  int32_t count = 0;
  const int16_t* codes = SlotCodes(r, slot, &count);
  for (int32_t i = 0; i < count; ++i) {
    if (CodePrints(codes[i])) return true;
  }
  return false;
}

// The word codes come first, their number taken from a_marks and capped to the codes present, and
// the feature codes follow. A 'P' slot with words gets a blank before its features; with nothing
// printable a 'P' slot shows "∼", a 'D' slot nothing and any other "…". A blank always closes the
// text, so slot texts run on one after another.
void SlotFillerText(BoundedWriter& w, const DictRecordSections& r,
                    const DictFeatureItem& slot) {
  bool open = (slot.form & kSlotOptional) != 0;
  if (open) w.Put('(');
  int32_t count = 0;
  const int16_t* codes = SlotCodes(r, slot, &count);
  int32_t words = slot.a_marks & kItemCountMask;
  if (words > count) words = count;
  const int16_t* features = codes != nullptr ? codes + words : nullptr;
  int32_t feature_count = count - words;
  bool any_word = false;
  for (int32_t i = 0; i < words; ++i) any_word |= CodePrints(codes[i]);
  bool any_feature = false;
  for (int32_t i = 0; i < feature_count; ++i) any_feature |= CodePrints(features[i]);
  if (any_word) {
    PutCodes(w, r, codes, words);
    if (slot.label == 'P') w.Put(' ');
  }
  if (any_feature) {
    bool bracket = features[0] >= kCodeBracketed;
    if (bracket) w.Put('(');
    PutCodes(w, r, features, feature_count);
    if (bracket) w.Put(')');
  }
  if (!any_word && !any_feature) {
    if (slot.label == 'P') {
      w.Put(Texts().place);
    } else if (slot.label != 'D') {
      w.Put(Texts().empty_slot);
    }
  }
  if (open) w.Put(')');
  w.Put(' ');
}

// Each non-frame slot with a visible text adds "∼" and that text; a part after "//" is a note
// written before the "∼", so "를//누구" gives "누구 ∼를". A noun reading puts every particle in
// full-width parentheses, other readings only optional slots.
void DescribeCaseParticles(BoundedWriter& w, const DictRecordSections& r, int32_t reading,
                           int32_t form_class) {
  const DictReading& rd = r.readings[reading];
  const DescriptionTexts& t = Texts();
  for (int32_t i = 0; i < rd.item_count; ++i) {
    const DictFeatureItem& slot = r.features[rd.first_item + i];
    if (IsFrameLetter(slot.label) || slot.text < 0) continue;
    std::string text = ReadingText(r, slot.text);
    if (text.empty() || StartsSilent(text.c_str())) continue;
    std::string note;
    size_t mark = text.find("//");
    if (mark != std::string::npos) {
      note = text.substr(mark + 2);
      text.resize(mark);
    }
    bool open = (slot.form & kSlotOptional) != 0 || form_class == kFormClassNoun;
    if (open) w.Put(t.open);
    w.Put(note);
    // Separates this particle from anything already written on the line.
    if (w.position() > 0) w.Put(' ');
    w.Put(t.place);
    w.Put(text);
    if (open) w.Put(t.close);
  }
}

// A '-' text follows " ∼ ", marking where the word goes; an '=' text is appended directly to what
// precedes it.
void DescribePatternTexts(BoundedWriter& w, const DictRecordSections& r,
                          int32_t reading) {
  const DictReading& rd = r.readings[reading];
  for (int32_t i = 0; i < rd.item_count; ++i) {
    const DictFeatureItem& slot = r.features[rd.first_item + i];
    if (!IsFrameLetter(slot.label) || slot.text < 0) continue;
    const char* text = ReadingText(r, slot.text);
    if (text[0] == '\0' || StartsSilent(text)) continue;
    if (slot.label == '-') {
      w.Put(' ');
      w.Put(Texts().place);
      w.Put(' ');
    }
    w.Put(text);
  }
}

// Writes "  < subject headword slots... >". |used| keeps a slot from being printed twice across
// the subject, row and leftover passes.
void DescribeVerbPattern(BoundedWriter& w, const DictRecordSections& r, int32_t reading,
                         char form_letter) {
  const DictReading& rd = r.readings[reading];
  int32_t form_class = FormClassOf(CategoryOf(rd));
  const DictFeatureItem* slots = r.features + rd.first_item;
  bool used[256] = {};
  // Prefers an unused slot with both the letter and the class; when a class was asked for and none
  // has it, any unused slot with the letter will do.
  auto slot_of = [&](char letter, char cls) -> int32_t {
    for (int32_t i = 0; i < rd.item_count; ++i) {
      if (used[i]) continue;
      if (slots[i].label == letter && (cls == 0 || slots[i].category == cls)) return i;
    }
    if (cls == 0) return -1;
    for (int32_t i = 0; i < rd.item_count; ++i) {
      if (!used[i] && slots[i].label == letter) return i;
    }
    return -1;
  };
  w.Put("  < ");
  int32_t subject = slot_of('S', 0);
  if (subject >= 0) {
    used[subject] = true;
    SlotFillerText(w, r, slots[subject]);
    // Adjectives read "X is big", so "is " follows the subject.
    if (form_class == kFormClassAdjective) w.Put("is ");
  }
  const char* headword = ReadingText(r, 0);
  if ((static_cast<uint32_t>(rd.attr2) & kFlagPassiveFrame) != 0) {
    char form[kWordTextSize];
    const DictHead* head = HeadOfReading(r, reading);
    // 'i' picks the present participle, 'd' the past, any other letter the past participle.
    int32_t number = form_letter == 'i'   ? kVerbPresentParticiple
                     : form_letter == 'd' ? kVerbPast
                                          : kVerbPastParticiple;
    if (head == nullptr || InflectHeadword(r, *head, number, form, sizeof form) < 0) {
      std::snprintf(form, sizeof form, "%s", headword);
    }
    w.Put("is ");
    w.Put(form);
    w.Put(' ');
  } else if (form_class != kFormClassNoun) {
    w.Put(headword);
    w.Put(' ');
  }
  int32_t row = FindVerbPattern(rd.category);
  for (int32_t i = 0; i < 3 && row >= 0; ++i) {
    const char* code = VerbPatternSlot(row, i);
    if (code == nullptr) break;
    int32_t s = slot_of(code[0], code[1]);
    if (s < 0) continue;
    used[s] = true;
    SlotFillerText(w, r, slots[s]);
  }
  // Slots the pattern row did not name still appear, after the named ones in record order.
  for (int32_t i = 0; i < rd.item_count; ++i) {
    if (used[i] || IsFrameLetter(slots[i].label)) continue;
    SlotFillerText(w, r, slots[i]);
  }
  w.Put('>');
}

// Returns the room left, size - 1 minus the bytes written (64 bytes with 20 written gives 43), or
// 0 when the text did not fit or there is no buffer. A reading outside the record returns size - 1
// without writing text.
int32_t DescribeReading(char* out, int32_t size, const DictRecordSections& r,
                        int32_t reading, char form_letter, uint32_t render_flags) {
  if (out == nullptr || size <= 0) return 0;
  BoundedWriter w(out, static_cast<size_t>(size));
  if (reading < 0 || reading >= r.record->readingCount) return size - 1;
  const DictReading& rd = r.readings[reading];
  const DescriptionTexts& t = Texts();
  bool auxiliary = std::strncmp(rd.category, "aux", 3) == 0 ||
                   std::strncmp(rd.category, "pls", 3) == 0;
  // Auxiliary and "pls" readings are described by their ending alone, rendered from the attr2
  // option bits.
  if (auxiliary) {
    uint32_t flags = std::strncmp(rd.category, "aux", 3) != 0 ? kRenderNonAuxiliary : 0;
    std::string form = RenderFormValue(static_cast<uint32_t>(rd.attr2), rd.flag_byte,
                                       render_flags | flags);
    w.Put(form.empty() ? t.no_translation : form);
    return w.ok() ? size - 1 - static_cast<int32_t>(w.position()) : 0;
  }
  int32_t category = CategoryOf(rd);
  int32_t form_class = FormClassOf(category);
  // The main text: the degree word of a comparative or superlative, then the
  // translation in its typical form.
  char main[kWordTextSize] = "";
  // The low three bits of the category select the comparative or superlative degree word for
  // adjectives and adverbs.
  int32_t degree = category & 7;
  if (form_class == kFormClassAdjective || form_class == kFormClassAdverb) {
    DegreePrefix(form_class, degree, main, sizeof main);
  }
  size_t at = std::strlen(main);
  std::snprintf(main + at, sizeof main - at, "%s", ReadingText(r, rd.translation));
  // Rendering and inflection start at |at|, so they work on the translation and leave the degree
  // word before it untouched.
  RenderWordText(main + at, sizeof main - at, render_flags);
  if (rd.conj_class != 0) {
    // Adjectives are shown in the adnominal form, every other class in the dictionary form.
    int form = form_class == kFormClassAdjective ? kFormAdnominal : kFormDictionary;
    InflectKorean(rd.conj_class, form, main + at, sizeof main - at, nullptr,
                  kWordFormDataEditing);
  }
  DescribeCaseParticles(w, r, reading, form_class);
  if (w.position() > 0 && main[0] != '\0') w.Put(' ');
  w.Put(main);
  DescribePatternTexts(w, r, reading);
  // Option bits are shown only for readings without a conjugation class: a negative attr2 as "∼
  // 없다", a positive one as "∼" and its ending.
  if (rd.conj_class == 0 && rd.attr2 != 0) {
    if (rd.attr2 < 0) {
      w.Put(t.negative);
    } else {
      std::string form =
          RenderFormValue(static_cast<uint32_t>(rd.attr2), rd.flag_byte, render_flags);
      if (!form.empty()) {
        w.Put(' ');
        w.Put(t.place);
        w.Put(' ');
        w.Put(form);
      }
    }
  }
  // A reading that produced no text at all still shows "번역어없음".
  if (w.position() == 0) w.Put(t.no_translation);
  bool frame = false;
  // A frame is written only when some non-frame slot has a printable code, so a plain noun sense
  // gets no angle brackets.
  for (int32_t i = 0; i < rd.item_count && !frame; ++i) {
    const DictFeatureItem& slot = r.features[rd.first_item + i];
    frame = !IsFrameLetter(slot.label) && SlotHasPrintingFiller(r, slot);
  }
  if (frame) DescribeVerbPattern(w, r, reading, form_letter);
  if (!w.ok()) return 0;
  return size - 1 - static_cast<int32_t>(w.position());
}
