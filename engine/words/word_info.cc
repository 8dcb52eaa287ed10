/*
 * Builds the list of equivalents that the user can pick from for one word of a translation.
 * GetWordInfo walks the dictionary readings of the word's source text with ForEachReading, and
 * CollectReading sorts each reading as the current equivalent, a strict fit or a lenient fit,
 * judged by ReadingFitsWord and IsCurrentEquivalent. GetWordInfo then adds them to the shared
 * equivalents list in that order and formats the list. An item that no word produced gets its
 * particle alternatives instead. InitSemanticKeys must fill the semantic key table before
 * IsSemanticKey or the fit checks rely on it.
 */
#include "engine/words/word_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/control/engine_control.h"
#include "engine/korean/ending_table.h"
#include "engine/korean/particles.h"
#include "engine/units/word_spans.h"
#include "engine/words/equiv_list.h"
#include "engine/words/reading_walk.h"
#include "engine/words/word_description.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/entries/dict_flags.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"
#include "platform/text_encoding.h"

namespace {

constexpr int32_t kSemanticKeyCount = 4;
// Zero until InitSemanticKeys runs; IsSemanticKey rejects code 0, so an unfilled table matches
// nothing.
int32_t g_semantic_keys[kSemanticKeyCount];

// Only these bits of a category are compared when two parts of speech are judged by group.
constexpr int32_t kCategoryGroupMask = 0x0e00;
constexpr int32_t kGroupVerbal = 0x0200;
constexpr int32_t kGroupAdjective = 0x0400;
constexpr int32_t kGroupNoun = 0x0800;
constexpr uint32_t kFlagPassiveFrame = 0x40000;
constexpr uint32_t kOptionObjectless = 0x41000;
constexpr uint32_t kFeatureVariant = 0x20000;
constexpr int32_t kCodeWordLimit = 0x100;
// A filler feature code with any of these bits accepts every filler in FillerCodesFit.
constexpr int32_t kCodeAnyFiller = 0x7000;
// A word slot whose filler_word holds this value lets strict mode tolerate any reading slot that
// found no word slot.
constexpr int16_t kFillerMark = -2;
constexpr uint8_t kSlotRequired = 0x02;
constexpr uint8_t kSlotOptional = 0x80;
constexpr int32_t kDescriptionSize = 2048;

bool ValidWord(const SentenceResult* view, int32_t w) {
  return w >= 0 && w < view->header.word_count;
}

// The low 14 bits of position are the offset in the source text. An empty string comes back for a
// bad word, a zero length or a span past the text's end, so a failed look-up simply compares
// unequal to filler words.
std::string WordSourceText(const SentenceResult* view, int32_t w) {
  if (!ValidWord(view, w) || view->text == nullptr) return "";
  const TranWord& word = view->words[w];
  int32_t position = word.position & 0x3FFF;
  int32_t text_length = static_cast<int32_t>(strnlen(view->text, kTextBufferSize));
  if (word.length <= 0 || position + word.length > text_length) return "";
  return std::string(view->text + position, word.length);
}

// Same span rules as WordSourceText, read from the output text.
std::string ItemText(const SentenceResult* view, int32_t item) {
  if (item < 0 || item >= view->header.item_count) return "";
  const OutputItem& it = view->items[item];
  int32_t position = it.position & 0x3FFF;
  int32_t output_length = static_cast<int32_t>(strnlen(view->output, kTextBufferSize));
  if (it.length <= 0 || position + it.length > output_length) return "";
  return std::string(view->output + position, it.length);
}

// A pointer comes back only when a NUL lies inside the byte area, so later strcmp calls stop
// within it; otherwise null.
const char* ByteText(const SentenceResult* view, int32_t offset) {
  if (offset < 0 || offset >= view->header.byte_count) return nullptr;
  const char* text = reinterpret_cast<const char*>(view->bytes + offset);
  if (memchr(text, '\0', view->header.byte_count - offset) == nullptr) return nullptr;
  return text;
}

// The word's case slots within the view's entries.
int32_t SlotCount(const SentenceResult* view, const TranWord& w) {
  // Clamps the word's entry_count to the entries present, e.g. first_entry 8 and entry_count 5
  // with 10 entries gives 2; a bad first_entry gives 0.
  if (w.first_entry < 0 || w.first_entry >= view->header.entry_count) return 0;
  return std::min<int32_t>(w.entry_count, view->header.entry_count - w.first_entry);
}

int32_t WordClassOfCategory(int32_t category) { return PosCodeWordClass(category); }

// Either class number is negative when its name is unknown, and then nothing is exchangeable.
bool ExchangeableClasses(int32_t a, int32_t b) {
  int32_t vi = NamedWordClassNumber(kWordClassVI);
  int32_t vt = NamedWordClassNumber(kWordClassVT);
  return vi >= 0 && vt >= 0 && ((a == vi && b == vt) || (a == vt && b == vi));
}

// A participle (used, using) is its verb in another form: the parse names
// it by its own class, the dictionary by the verb's.
bool ParticipleOfVerb(int32_t word_class, int32_t reading_class) {
  bool participle =
      word_class >= 0 && (word_class == NamedWordClassNumber(kWordClassPV) ||
                          word_class == NamedWordClassNumber(kWordClassRV));
  bool verb =
      reading_class >= 0 && (reading_class == NamedWordClassNumber(kWordClassVT) ||
                             reading_class == NamedWordClassNumber(kWordClassVI));
  return participle && verb;
}

// Lenient mode needs the same word class or a VI/VT pair. Strict mode accepts names whose first
// three characters agree. Otherwise a noun group on either side, or verbal on both, needs equal
// classes, and the rest fit only when both groups are 0 or both adjective. For example, a
// noun-group word against an adjective-group reading fits only with the same class.
bool PartsOfSpeechFit(int32_t word_category, int32_t reading_category, bool strict) {
  int32_t wc = WordClassOfCategory(word_category);
  int32_t rc = WordClassOfCategory(reading_category);
  if (ParticipleOfVerb(wc, rc)) return true;
  if (!strict) return wc == rc || ExchangeableClasses(wc, rc);
  char word_name[kPosNameSize];
  char reading_name[kPosNameSize];
  PosCodeName(word_category, word_name);
  PosCodeName(reading_category, reading_name);
  if (std::strncmp(word_name, reading_name, 3) == 0) return true;
  int32_t gw = word_category & kCategoryGroupMask;
  int32_t gr = reading_category & kCategoryGroupMask;
  if (gw == kGroupNoun || gr == kGroupNoun || (gw == kGroupVerbal && gr == kGroupVerbal))
    return wc == rc;
  return (gw == 0 && gr == 0) || (gw == kGroupAdjective && gr == kGroupAdjective);
}

// A word of this class that has no case slots fits any reading.
bool IsFrameFreeClass(int32_t category) {
  int32_t n = NamedWordClassNumber(kWordClassN);
  return n >= 0 && WordClassOfCategory(category) == n;
}

// A text code carries the negated offset of its text in the record; any other code is turned into
// its symbol name.
std::string CodeWord(const DictRecordSections& r, int16_t code) {
  if (IsTextCode(code)) {
    const char* text = DictRecordText(r, -code);
    return text != nullptr ? text : "";
  }
  return CodeToSymbol(code);
}

// The word's slot with |letter| that a reading slot listing filler words
// accepts; -1 none.
int32_t FindWordSlot(const SentenceResult* view, const TranWord& w,
                     const DictRecordSections& r, const DictFeatureItem& rs,
                     bool* taken) {
  int32_t count = SlotCount(view, w);
  // The low bits of a_marks count the filler words listed in the item's codes; an item whose codes
  // run past the record is treated as listing none.
  int32_t words = rs.a_marks & kItemCountMask;
  int32_t codes = DictItemCodeCount(rs);
  if (rs.first_code + codes > r.record->codeCount) words = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Slots already claimed by earlier reading items are skipped, so two reading items never share
    // one word slot.
    if (taken[i]) continue;
    const CaseSlot& s = view->entries[w.first_entry + i];
    if (s.case_letter != static_cast<uint8_t>(rs.label)) continue;
    // With no filler words listed, the first free slot with the letter is taken.
    if (words == 0) return i;
    std::string filler = WordSourceText(view, s.filler_word);
    for (int32_t k = 0; k < words; ++k) {
      if (CodeWord(r, r.codes[rs.first_code + k]) == filler) return i;
    }
  }
  return -1;
}

// The feature codes follow the item's word codes. With no features, or codes past the record, the
// filler fits. A word code must equal the filler's source text, while a semantic key or an
// any-filler code accepts at once; when no code accepts, the filler does not fit.
bool FillerCodesFit(const SentenceResult* view, const CaseSlot& s,
                    const DictRecordSections& r, const DictFeatureItem& rs) {
  int32_t words = rs.a_marks & kItemCountMask;
  int32_t features = rs.b_marks & kItemCountMask;
  if (features == 0 || rs.first_code + words + features > r.record->codeCount)
    return true;
  std::string filler = WordSourceText(view, s.filler_word);
  for (int32_t k = 0; k < features; ++k) {
    int16_t code = r.codes[rs.first_code + words + k];
    if (IsTextCode(code) || code < kCodeWordLimit) {
      if (CodeWord(r, code) == filler) return true;
    } else if (IsSemanticKey(code) || (code & kCodeAnyFiller) != 0) {
      return true;
    }
  }
  return false;
}

// The filler's class group must equal the reading slot's category, except that an adjective-like
// filler with second letter 'J' serves for 'N' and a verbal one for 'C'. A slot without a valid
// filler skips this check and is judged only by its codes.
bool FoundSlotFits(const SentenceResult* view, const CaseSlot& s,
                   const DictRecordSections& r, const DictFeatureItem& rs) {
  if (s.case_letter != static_cast<uint8_t>(rs.label)) return false;
  if (ValidWord(view, s.filler_word)) {
    const TranWord& f = view->words[s.filler_word];
    char group = WordClassGroup(f.class_letter);
    char want = rs.category;
    bool fits = group == want ||
                (group == 'A' && want == 'N' && f.second_class_letter == 'J') ||
                (group == 'V' && want == 'C');
    if (!fits) return false;
  }
  return FillerCodesFit(view, s, r, rs);
}

// A reading slot without a word slot is always tolerated in lenient mode. In strict mode it is
// tolerated for subjects and '-', for objects or 'Q' when the word's options make it objectless,
// for an optional item, for 'U' with category 'N', and whenever some slot of the word carries the
// filler mark.
bool MissingSlotTolerated(const SentenceResult* view, const TranWord& w,
                          const DictFeatureItem& rs, bool strict) {
  char letter = rs.label;
  if (!strict || letter == 'S' || letter == '-') return true;
  if ((letter == 'O' || letter == 'Q') &&
      (CombinedOptionBits(w) & kOptionObjectless) != 0)
    return true;
  if ((rs.form & kSlotOptional) != 0) return true;
  if (letter == 'U' && rs.category == 'N') return true;
  for (int32_t i = 0; i < SlotCount(view, w); ++i) {
    if (view->entries[w.first_entry + i].filler_word == kFillerMark) return true;
  }
  return false;
}

// One reading that the walk found, and how it stands to the word.
struct Candidate {
  int32_t source_kind;
  int32_t record_ref;
  int32_t reading;
  int32_t category;
  std::string text;
  bool current;
  bool strict;
  bool lenient;
};

// Passed through ForEachReading as the callback's context; item_text is the output text of the
// word's item and serves as the current translation.
struct WordWalk {
  const SentenceResult* view;
  int32_t word;
  std::string item_text;
  std::vector<Candidate> found;
};

// Whether slot |s| of a word holds the semantic code of reading slot |rs|:
// the hand-over puts the first code of a pattern item in its slot's value, a
// symbol as it stands, a quoted word as the offset of its text in the byte
// area (negated).
bool SameSemanticCode(const SentenceResult* view, const CaseSlot& s,
                      const DictRecordSections& r, const DictFeatureItem& rs) {
  // When the item lists no codes, code stays 0, and a slot matches only when its value is 0.
  int16_t code = 0;
  if (DictItemCodeCount(rs) > 0 && rs.first_code < r.record->codeCount)
    code = r.codes[rs.first_code];
  if (!IsTextCode(code)) return s.value == code;
  const char* word = s.value < 0 ? ByteText(view, -s.value) : nullptr;
  const char* want = DictRecordText(r, -code);
  return word != nullptr && want != nullptr && std::strcmp(word, want) == 0;
}

// The reading is the word's current equivalent: the same translation, feature
// bits, form (the variant its flags give) and kind of part of speech, and at
// least the word's case slots with their semantic codes and particles.
bool IsCurrentEquivalent(const WordWalk& walk, const DictRecordSections& r,
                         int32_t reading) {
  const SentenceResult* view = walk.view;
  const TranWord& w = view->words[walk.word];
  const DictReading& rd = r.readings[reading];
  const char* translation = DictRecordText(r, rd.translation);
  if (translation == nullptr || translation[0] == '\0') return false;
  if (rd.conj_class != w.conjugation_class) return false;
  // An unconjugated reading needs an item text that starts with the translation and is at most two
  // bytes longer. For example, with the 2-byte translation "ab", "abcd" passes and "abcde" fails.
  // A conjugated reading needs only the prefix.
  if (rd.conj_class == 0 ? walk.item_text.rfind(translation, 0) != 0 ||
                               walk.item_text.size() > std::strlen(translation) + 2
                         : walk.item_text.rfind(translation, 0) != 0)
    return false;
  if (static_cast<uint32_t>(rd.attr2) != w.features) return false;
  // The form the reading gives the word: with flag 0x20000 its variant (the
  // modal number that generation takes) is the reading's.
  if ((static_cast<uint32_t>(rd.attr2) & kFeatureVariant) != 0 &&
      rd.flag_byte != w.variant)
    return false;
  int32_t category = FindPosCode(rd.category);
  // Only the group bits of the two categories must agree, not the exact part of speech.
  if ((category & kCategoryGroupMask) != (w.category & kCategoryGroupMask)) return false;
  int32_t slots = SlotCount(view, w);
  for (int32_t i = 0; i < slots; ++i) {
    const CaseSlot& s = view->entries[w.first_entry + i];
    // Unfilled slots are ignored. Each filled slot must find a reading item with its case letter,
    // filler class and semantic code whose particle equals the slot's, or where both particles are
    // absent.
    if ((s.flags & kSlotFilled) == 0) continue;
    const char* particle = ByteText(view, s.particle_text);
    bool matched = false;
    for (int32_t k = 0; k < rd.item_count && !matched; ++k) {
      const DictFeatureItem& rs = r.features[rd.first_item + k];
      if (rs.label != static_cast<char>(s.case_letter) ||
          rs.category != static_cast<char>(s.filler_class))
        continue;
      if (!SameSemanticCode(view, s, r, rs)) continue;
      const char* text = rs.text >= 0 ? DictRecordText(r, rs.text) : nullptr;
      matched =
          (text == nullptr && particle == nullptr) ||
          (text != nullptr && particle != nullptr && std::strcmp(text, particle) == 0);
    }
    if (!matched) return false;
  }
  return true;
}

// Both fit checks run only once per reading: the lenient check is skipped when the strict one
// passes. A description is built only for readings that may be listed, and each reading is kept so
// that GetWordInfo can make its passes.
int32_t CollectReading(const WalkedReading& walked, void* context) {
  auto* walk = static_cast<WordWalk*>(context);
  const DictRecordSections& r = *walked.record;
  Candidate c;
  c.source_kind = walked.source_kind;
  c.record_ref = walked.record_ref;
  c.reading = walked.reading;
  c.category = FindPosCode(r.readings[walked.reading].category);
  c.current = IsCurrentEquivalent(*walk, r, walked.reading);
  c.strict = ReadingFitsWord(walk->view, walk->word, r, walked.reading,
                             walked.source_kind, true);
  c.lenient = c.strict || ReadingFitsWord(walk->view, walk->word, r, walked.reading,
                                          walked.source_kind, false);
  if (c.current || c.lenient) {
    auto text = std::make_unique<char[]>(kDescriptionSize);
    DescribeReading(text.get(), kDescriptionSize, r, walked.reading, 0, 0);
    c.text = text.get();
  }
  walk->found.push_back(c);
  return 0;
}

void AddCandidate(const Candidate& c) {
  EquivEntry e = {};
  e.text = c.text.c_str();
  e.code = c.category << kPosCategoryShift;
  e.record_ref = c.record_ref;
  e.reading_index = static_cast<int16_t>(c.reading);
  e.source_class = static_cast<uint8_t>(c.source_kind);
  e.category = static_cast<int16_t>(c.category);
  int32_t code = DictCodeOfKind(c.source_kind);
  // The dictionary code is stored as 0 when its 0x8000 bit is set.
  e.dict_code = static_cast<int16_t>((code & 0x8000) != 0 ? 0 : code);
  AddEquivItem(e);
}

void AddText(const std::string& text) {
  EquivEntry e = {};
  e.text = text.c_str();
  // Reading index -1 marks a plain text entry that has no reading behind it.
  e.reading_index = -1;
  AddEquivItem(e);
}

// The list mode of a word's look-up: its edit flags' list kind.
int32_t ListMode(const TranWord& w) { return WalkModeOfListKind(w.edit_flags & 0x03); }

struct ParticleTexts {
  std::vector<std::string> case_family;   // 이 은 을 에 에게 and their pair forms
  std::vector<std::string> case_offers;   // 은 이 을 에
  std::vector<std::string> thing_family;  // 것이 것은 것일 것에
  std::vector<std::string> thing_offers;  // 것은 것이 것에 것일
};

// Built once, on the first call, from CP949 encodings of the Korean forms.
const ParticleTexts& Particles() {
  using text_encoding::Cp949;
  static const ParticleTexts texts = {
      {Cp949("이"), Cp949("은"), Cp949("을"), Cp949("에"), Cp949("에게"), Cp949("가"),
       Cp949("는"), Cp949("를")},
      {Cp949("은"), Cp949("이"), Cp949("을"), Cp949("에")},
      {Cp949("것이"), Cp949("것은"), Cp949("것일"), Cp949("것에")},
      {Cp949("것은"), Cp949("것이"), Cp949("것에"), Cp949("것일")}};
  return texts;
}

bool InFamily(const std::vector<std::string>& family, const std::string& text) {
  for (const std::string& f : family) {
    if (f == text) return true;
  }
  return false;
}

// The particles that may stand for an item no word produced: its own text,
// then the case particles or the "것" forms, each in the form that fits the
// text before the item.
void ListParticleAlternatives(const SentenceResult* view, int32_t item) {
  std::string own = ItemText(view, item);
  AddText(own);
  std::string bare = own;
  while (!bare.empty() && bare[0] == ' ') bare.erase(0, 1);
  const ParticleTexts& p = Particles();
  const std::vector<std::string>* offers = nullptr;
  if (InFamily(p.case_family, bare)) {
    offers = &p.case_offers;
  } else if (InFamily(p.thing_family, bare)) {
    offers = &p.thing_offers;
  }
  if (offers == nullptr) return;
  // The text before the item is the output up to the item's offset, which ChooseParticleByFinal
  // needs to choose the particle's form.
  std::string before(view->output, view->items[item].position & 0x3FFF);
  for (const std::string& offer : *offers) {
    char text[32];
    // Offers longer than the 32-byte buffer are cut by snprintf.
    std::snprintf(text, sizeof text, "%s", offer.c_str());
    // Only case particles are adapted to the preceding text; the "것" forms are listed as they
    // stand.
    if (offers == &p.case_offers)
      ChooseParticleByFinal(before.c_str(), text, sizeof text);
    AddText(text);
  }
}

}  // namespace

void InitSemanticKeys() {
  const char* const kKeys[kSemanticKeyCount] = {"be", "exist", "move", "placed"};
  for (int32_t i = 0; i < kSemanticKeyCount; ++i)
    g_semantic_keys[i] = SymbolToCode(kKeys[i]);
}

bool IsSemanticKey(int32_t code) {
  if (code == 0) return false;
  for (int32_t key : g_semantic_keys) {
    if (key == code) return true;
  }
  return false;
}

char WordClassGroup(uint8_t letter) {
  if (letter >= '4' && letter <= '9') return 'C';
  // The letter != 0 tests matter because strchr finds the terminating NUL when it searches for 0.
  if (letter != 0 && std::strchr("-ACJT", letter) != nullptr) return 'A';
  if (letter != 0 && std::strchr("BDHIL", letter) != nullptr) return 'D';
  if (letter != 0 && std::strchr("EKNOQS", letter) != nullptr) return 'N';
  if (letter != 0 && std::strchr("GMV", letter) != nullptr) return 'V';
  return 0;
}

bool IsPredicateLetter(uint8_t letter) {
  return letter != 0 && std::strchr("ACGJMV", letter) != nullptr;
}

bool IsNominalLetter(uint8_t letter) {
  return letter != 0 && std::strchr("EKNOQS", letter) != nullptr;
}

uint8_t PredicateLetterOf(const TranWord& word) {
  if (IsPredicateLetter(word.class_letter)) return word.class_letter;
  if (IsPredicateLetter(word.second_class_letter)) return word.second_class_letter;
  return 0;
}

// The masks that verb form |form| sets take part in the combination along with the word's features
// and form flags.
uint32_t CombinedOptionBits(const TranWord& word, int form) {
  return CombineOptionBits(word.features, word.form_flags,
                           korean_forms::FormMasks(form).set);
}

uint32_t CombinedOptionBits(const TranWord& word) {
  return CombinedOptionBits(word, word.verb_form);
}

bool ReadingFitsWord(const SentenceResult* view, int32_t word,
                     const DictRecordSections& r, int32_t reading, int32_t source_kind,
                     bool strict) {
  if (!ValidWord(view, word) || reading < 0 || reading >= r.record->readingCount)
    return false;
  const TranWord& w = view->words[word];
  const DictReading& rd = r.readings[reading];
  int32_t category = FindPosCode(rd.category);
  if (!PartsOfSpeechFit(w.category, category, strict)) return false;
  // A reading of the user dictionary fits once its part of speech does; its frame is not checked.
  if ((source_kind & kSourceUserDictBit) != 0) return true;
  int32_t slots = SlotCount(view, w);
  // A noun-class word without slots fits any reading whose part of speech fits.
  if (slots == 0 && IsFrameFreeClass(w.category)) return true;
  // A reading with the passive-frame flag fits only a word whose options make it objectless.
  if ((static_cast<uint32_t>(rd.attr2) & kFlagPassiveFrame) != 0 &&
      (CombinedOptionBits(w) & kOptionObjectless) == 0)
    return false;
  bool taken[256] = {};
  // Each reading item claims the first free word slot that accepts it. A missing slot fails unless
  // it is tolerated, and in strict mode a claimed slot must also fit by class and filler codes.
  for (int32_t k = 0; k < rd.item_count; ++k) {
    const DictFeatureItem& rs = r.features[rd.first_item + k];
    int32_t found = FindWordSlot(view, w, r, rs, taken);
    if (found < 0) {
      if (!MissingSlotTolerated(view, w, rs, strict)) return false;
      continue;
    }
    if (strict && !FoundSlotFits(view, view->entries[w.first_entry + found], r, rs))
      return false;
    taken[found] = true;
  }
  if (!strict) return true;
  // Strict mode also fails when a required word slot stayed unclaimed, unless its letter is '=',
  // '-' or 'U', or it is 'P' with a non-zero value.
  for (int32_t i = 0; i < slots; ++i) {
    const CaseSlot& s = view->entries[w.first_entry + i];
    if (taken[i] || (s.flags & kSlotRequired) == 0) continue;
    char letter = static_cast<char>(s.case_letter);
    if (letter == '=' || letter == '-' || letter == 'U' ||
        (letter == 'P' && s.value != 0))
      continue;
    return false;
  }
  return true;
}

Status GetWordInfo(SentenceResult* view, int32_t item, char* out, int32_t* size,
                   int32_t* learn_flags) {
  if (view == nullptr || out == nullptr || size == nullptr || learn_flags == nullptr)
    return status::kBadArgument;
  int16_t word = -1;
  int16_t canonical = -1;
  // Gives the item's word, or -1 when no word produced the item, and the canonical item to use in
  // its place.
  Status s = ResolveWordNumber(view, item, &word, &canonical);
  if (s < 0) return s;
  ResetEquivList();
  if (word < 0) {
    ListParticleAlternatives(view, canonical);
    *learn_flags = 0;
    return FormatEquivList(out, size, 1);
  }
  const TranWord& w = view->words[word];
  // A word without an item of its own takes the canonical item's text.
  WordWalk walk = {view, word, ItemText(view, w.item >= 0 ? w.item : canonical), {}};
  std::string source = WordSourceText(view, word);
  if (!source.empty())
    ForEachReading(source.c_str(), &CollectReading, ListMode(w), &walk);

  // A non-zero incoming value keeps the lenient-only candidates in the final list.
  int32_t keep_lenient = *learn_flags;
  bool any_current = false;
  for (const Candidate& c : walk.found) {
    if (c.current) {
      AddCandidate(c);
      any_current = true;
    }
  }
  // When no reading is current, the item's own text stands first, so the first entry is always
  // what is shown now.
  if (!any_current) AddText(walk.item_text);
  for (const Candidate& c : walk.found) {
    // HasEquivText skips a candidate whose text and source kind are already listed, such as a
    // current reading that is also strict.
    if (c.strict && !HasEquivText(c.text.c_str(), c.source_kind)) AddCandidate(c);
  }
  int32_t strict_count = GetEquivCount();
  for (const Candidate& c : walk.found) {
    if (c.lenient && !c.strict && !HasEquivText(c.text.c_str(), c.source_kind))
      AddCandidate(c);
  }
  int32_t flags = 0;
  // The 0x02 flag reports lenient extras even when the next step drops them from the list.
  if (GetEquivCount() > strict_count) flags |= kLearnFlagMoreLenient;
  if (keep_lenient == 0) SetEquivCount(strict_count);
  char pos_name[kPosNameSize];
  PosCodeName(w.category, pos_name);
  // A word whose source kind has a 0x06 bit but not 0x10 is never marked learnable.
  bool synthesized = (w.source_kind & 0x06) != 0 && (w.source_kind & 0x10) == 0;
  if (IsWordLearningOn() && !synthesized && !IsUnlearnablePos(pos_name))
    flags |= kLearnFlagLearnable;
  *learn_flags = flags;
  return FormatEquivList(out, size, 1);
}
