#include "engine/words/word_edit.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/control/engine_control.h"
#include "engine/generation/generate_sentence.h"
#include "engine/generation/word_text.h"
#include "engine/korean/korean_text.h"
#include "engine/korean/output_text.h"
#include "engine/korean/particles.h"
#include "engine/korean/word_forms.h"
#include "engine/units/edited_word_cache.h"
#include "engine/units/word_spans.h"
#include "engine/words/equiv_list.h"
#include "engine/words/word_description.h"
#include "engine/words/word_info.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/dictionaries/word_entry.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"
#include "platform/text_encoding.h"

namespace {

constexpr uint32_t kFlagPassiveFrame = 0x40000;
constexpr uint32_t kFormFlagPassive = 0x1000;
// The data byte's high four bits: its low four name a passive suffix.
constexpr uint8_t kDataKindKeep = 0xF0;
constexpr uint32_t kFeatureVariant = 0x20000;
constexpr uint32_t kFeatureNoPlural = 0x08;
constexpr int32_t kPluralLimit = 2046;
constexpr int32_t kDefaultSlotForm = 3;
constexpr uint8_t kSlotFormMask = 0x0F;
constexpr int32_t kEditNibbleMore = 2;
constexpr int32_t kEditNibbleMost = 3;
// The item number that an edited-word code carries in its low byte.
constexpr int32_t kEditItemMask = 0xFF;

struct EditTexts {
  std::string plural;  // 들
  std::string more;    // 더
  std::string most;    // 가장
};

const EditTexts& Texts() {
  using text_encoding::Cp949;
  static const EditTexts texts = {Cp949("들"), Cp949("더 "), Cp949("가장 ")};
  return texts;
}

bool ValidWord(const SentenceResult* v, int32_t w) {
  return w >= 0 && w < v->header.word_count;
}

bool ValidItem(const SentenceResult* v, int32_t i) {
  return i >= 0 && i < v->header.item_count;
}

std::string ItemText(const SentenceResult* v, int32_t item) {
  if (!ValidItem(v, item)) return "";
  const OutputItem& it = v->items[item];
  int32_t position = it.position & 0x3FFF;
  int32_t total = static_cast<int32_t>(strnlen(v->output, kTextBufferSize));
  if (it.length <= 0 || position + it.length > total) return "";
  return std::string(v->output + position, it.length);
}

// The mark that opens a text to be joined without a blank before it.
constexpr char kGlueMark[] = "* *";

bool StartsSilent(const char* text) {
  return text[0] == '*' || text[0] == '+' || text[0] == '-';
}

// The root of the sentence: the last word without a head.
int32_t RootWord(const SentenceResult* v) {
  for (int32_t w = v->header.word_count - 1; w >= 0; --w) {
    if (v->words[w].head == -1) return w;
  }
  return -1;
}

// Removes the text at |*offset| from the byte area and appends |text| (when
// it is not empty) in its place at the end; every later offset of words and
// slots moves down.  *offset becomes the new offset, -1 for no text.
Status ReplaceByteText(SentenceResult* v, int16_t* offset, const char* text) {
  int32_t used = v->header.byte_count;
  int32_t length = static_cast<int32_t>(strnlen(text, kTextBufferSize));
  int32_t o = *offset;
  int32_t old_size = 0;
  if (o >= 0 && o < used) {
    const void* end = std::memchr(v->bytes + o, '\0', used - o);
    old_size =
        end != nullptr
            ? static_cast<int32_t>(static_cast<const uint8_t*>(end) - (v->bytes + o)) + 1
            : used - o;
  }
  if (length > 0 && used - old_size + length + 1 > v->byte_room) return status::kNoRoom;
  if (old_size > 0) {
    std::memmove(v->bytes + o, v->bytes + o + old_size, used - o - old_size);
    used -= old_size;
    auto move = [&](int16_t* at) {
      if (*at > o) *at = static_cast<int16_t>(*at - old_size);
    };
    for (int32_t w = 0; w < v->header.word_count; ++w) move(&v->words[w].english);
    for (int32_t e = 0; e < v->header.entry_count; ++e) {
      CaseSlot& s = v->entries[e];
      move(&s.particle_text);
      if (s.value < 0 && -s.value > o) s.value = static_cast<int16_t>(s.value + old_size);
    }
  }
  *offset = -1;
  if (length > 0) {
    std::memcpy(v->bytes + used, text, length + 1);
    *offset = static_cast<int16_t>(used);
    used += length + 1;
  }
  v->header.byte_count = static_cast<int16_t>(used);
  return 0;
}

// The stem of a generated word: its item's text less the endings that its
// values generate.
std::string WordStem(const SentenceResult* v, const TranWord& w) {
  std::string text = ItemText(v, w.item);
  char buffer[kTextBufferSize];
  std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
  if (w.conjugation_class == 0) return buffer;
  KoreanInflection inflection = {
      w.conjugation_class, w.verb_form,
      w.generation_mark,   static_cast<int32_t>(CombinedOptionBits(w)),
      w.variant,           buffer,
      kWordFormDataEditing};
  InflectKoreanWord(&inflection);
  return buffer;
}

// A new item of length 0 right behind item |after|; its index, or -1.
int32_t NewItemBehind(SentenceResult* v, int32_t after) {
  if (!ValidItem(v, after) || v->header.item_count >= v->item_room) return -1;
  const OutputItem& it = v->items[after];
  int32_t index = v->header.item_count++;
  v->items[index] = OutputItem{static_cast<int16_t>((it.position & 0x3FFF) + it.length),
                               0, -1, kLinkNone};
  return index;
}

// The case slot of the word that an entry slot with |letter| (and |cls|, when
// not 0) takes; -1 none.
int32_t FindSlot(const SentenceResult* v, const TranWord& w, char letter, char cls,
                 const bool* taken) {
  for (int32_t i = 0; i < w.entry_count; ++i) {
    int32_t e = w.first_entry + i;
    if (e < 0 || e >= v->header.entry_count || taken[i]) continue;
    const CaseSlot& s = v->entries[e];
    if (s.case_letter == static_cast<uint8_t>(letter) &&
        (cls == 0 || s.filler_class == static_cast<uint8_t>(cls)))
      return i;
  }
  return -1;
}

Status ReapplyCaseFrame(SentenceResult* v, int32_t word,
                        const DictRecordSections& entry) {
  TranWord& w = v->words[word];
  const DictReading& rd = entry.readings[0];
  bool taken[256] = {};
  for (int32_t k = 0; k < rd.item_count; ++k) {
    const DictFeatureItem& es = entry.features[rd.first_item + k];
    int32_t found = FindSlot(v, w, es.label, es.category, taken);
    if (found < 0) found = FindSlot(v, w, es.label, 0, taken);
    if (found < 0) continue;
    taken[found] = true;
    Status s = SetSlotParticle(v, w.first_entry + found, entry, es);
    if (s < 0) return s;
    v->entries[v->words[word].first_entry + found].flags |= kSlotFilled;
  }
  const TranWord& after = v->words[word];
  for (int32_t i = 0; i < after.entry_count; ++i) {
    int32_t e = after.first_entry + i;
    if (e < 0 || e >= v->header.entry_count || taken[i]) continue;
    CaseSlot& s = v->entries[e];
    s.flags &= static_cast<uint8_t>(~kSlotFilled);
    if (s.case_letter == '=' && ValidItem(v, s.particle_item)) {
      Status st = SetWordText(v, s.particle_item, "");
      if (st < 0) return st;
    }
  }
  return 0;
}

}  // namespace

Status SetSlotParticle(SentenceResult* v, int32_t slot, const DictRecordSections& entry,
                       const DictFeatureItem& es) {
  if (slot < 0 || slot >= v->header.entry_count) return status::kBadArgument;
  const char* particle = es.text >= 0 ? DictRecordText(entry, es.text) : nullptr;
  if (particle == nullptr) particle = "";
  CaseSlot& s = v->entries[slot];
  char letter = static_cast<char>(s.case_letter);
  int16_t filler = s.filler_word;
  if (particle[0] == '\0') s.flags &= static_cast<uint8_t>(~kSlotHasParticleItem);
  if (letter != '-' && letter != '=' && IsPredicateLetter(s.filler_class) &&
      ValidWord(v, filler)) {
    TranWord& f = v->words[filler];
    int32_t form = es.form & kSlotFormMask;
    if (form == 0 && letter == '/' && s.filler_class == 'C') form = kDefaultSlotForm;
    std::string stem = WordStem(v, f);
    if (ValidWord(v, f.governor)) {
      v->words[f.governor].verb_form = static_cast<uint8_t>(form);
    } else {
      f.verb_form = static_cast<uint8_t>(form);
    }
    Status st =
        ApplyWordForm(v, f.item, f.conjugation_class, f.features, f.variant,
                      FormClassOf(f.category), stem.c_str(), kWordFormDataEditing);
    if (st < 0) return st;
  }
  // A slot without a particle of its own keeps the one its role gave it.
  if (particle[0] != '\0' && !StartsSilent(particle)) {
    int32_t item = s.particle_item;
    if (!ValidItem(v, item) && ValidWord(v, filler)) {
      item = NewItemBehind(v, v->words[filler].item);
      if (item < 0) return status::kNoRoom;
      v->entries[slot].particle_item = static_cast<int16_t>(item);
    }
    if (ValidItem(v, item)) {
      char text[64];
      std::snprintf(text, sizeof text, "%s", particle);
      std::string before =
          ValidWord(v, filler) ? ItemText(v, v->words[filler].item) : std::string();
      ChooseParticleByFinal(before.c_str(), text, sizeof text);
      Status st = SetWordText(v, item, text);
      if (st < 0) return st;
      v->entries[slot].flags |= kSlotHasParticleItem;
    }
  }
  return ReplaceByteText(v, &v->entries[slot].particle_text, particle);
}

namespace {

// The attachment of a word whose governor carries its ending goes to the
// governor's item, joined to the word's item as generation joins the two
// texts: right behind it for a glued ending ("* *야 한다": 써야 한다) or one
// without a blank, one blank apart for an ending that opens with blanks
// ("  수 있다": 달릴 수 있다).  The blank between the two items belongs to
// neither; a governor's item elsewhere, or one left empty, keeps its place.
Status SetEndingText(SentenceResult* v, int32_t word_item, int32_t ending_item,
                     const char* attachment) {
  const char* ending = attachment;
  bool glued = std::strncmp(ending, kGlueMark, sizeof kGlueMark - 1) == 0;
  if (glued) ending += sizeof kGlueMark - 1;
  bool apart = !glued && ending[0] == ' ';
  while (*ending == ' ') ++ending;
  OutputItem& from = v->items[word_item];
  OutputItem& to = v->items[ending_item];
  int32_t end = from.position + from.length;
  int32_t start = to.position;
  bool blanks_only = start >= end;
  for (int32_t at = end; at < start && blanks_only; ++at)
    blanks_only = v->output[at] == ' ';
  if (ending[0] == '\0' || !blanks_only || start - end == (apart ? 1 : 0))
    return SetWordText(v, ending_item, ending) < 0 ? status::kTextTooLong : 0;
  // The item takes in the blanks before it, and the one blank kept is left
  // outside it again.
  std::string text = apart ? std::string(" ") + ending : std::string(ending);
  to.length = static_cast<int16_t>(to.length + start - end);
  to.position = static_cast<int16_t>(end);
  if (SetWordText(v, ending_item, text.c_str()) < 0) return status::kTextTooLong;
  if (apart) {
    OutputItem& set = v->items[ending_item];
    set.position = static_cast<int16_t>(set.position + 1);
    set.length = static_cast<int16_t>(set.length - 1);
  }
  return 0;
}

// Governing words are regenerated before the words they govern.  The words
// being regenerated, outermost first: a governor already among them is not
// regenerated again (an auxiliary and its verb govern each other), and a chain
// ends at kMaxGoverningChain.
constexpr int32_t kMaxGoverningChain = 8;
int16_t g_chain[kMaxGoverningChain];
int32_t g_chain_depth = 0;

bool InChain(int16_t word) {
  for (int32_t i = 0; i < g_chain_depth; ++i)
    if (g_chain[i] == word) return true;
  return false;
}

// Regenerates |governor| with its own values, as its item and verb form stand.
Status RegenerateGoverningWord(SentenceResult* v, int16_t governor, int32_t render_mode) {
  if (g_chain_depth >= kMaxGoverningChain || InChain(governor)) return 0;
  const TranWord& g = v->words[governor];
  if (!ValidItem(v, g.item)) return 0;
  std::string stem = WordStem(v, g);
  return ApplyWordForm(v, g.item, g.conjugation_class, g.features, g.variant,
                       FormClassOf(g.category), stem.c_str(), render_mode);
}

// Keeps |word| on the chain while it is regenerated.
class ChainLink {
 public:
  explicit ChainLink(int16_t word) : on_(g_chain_depth < kMaxGoverningChain) {
    if (on_) g_chain[g_chain_depth++] = word;
  }
  ~ChainLink() {
    if (on_) --g_chain_depth;
  }
  ChainLink(const ChainLink&) = delete;
  ChainLink& operator=(const ChainLink&) = delete;

 private:
  bool on_;
};

// ApplyWordForm for a word whose reading may name its own passive.
Status ApplyForm(SentenceResult* v, int32_t item, int32_t conjugation_class,
                 uint32_t features, int32_t variant, int32_t form_class, const char* text,
                 int32_t render_mode, OwnPassive own) {
  if (v == nullptr || text == nullptr) return status::kBadArgument;
  int16_t word = -1;
  int16_t canonical = -1;
  Status s = ResolveWordNumber(v, item, &word, &canonical);
  if (s < 0) return s;
  if (word < 0) return SetWordText(v, canonical, text) < 0 ? status::kTextTooLong : 0;
  TranWord& w = v->words[word];
  uint32_t old_features = w.features;
  w.conjugation_class = static_cast<uint8_t>(conjugation_class);
  w.features = features;
  if ((features & kFeatureVariant) != 0) w.variant = static_cast<uint8_t>(variant);
  if ((old_features & kFlagPassiveFrame) != 0 && (features & kFlagPassiveFrame) == 0)
    w.form_flags |= kFormFlagPassive;
  if ((old_features & kFlagPassiveFrame) == 0 && (features & kFlagPassiveFrame) != 0)
    w.form_flags &= ~kFormFlagPassive;
  // The governing word gives this word its verb form and takes its ending:
  // it is brought up to date first.
  ChainLink link(word);
  if (ValidWord(v, w.governor) && w.governor != word) {
    Status g = RegenerateGoverningWord(v, w.governor, render_mode);
    if (g < 0) return g;
  }
  int32_t target = ValidItem(v, w.item) ? w.item : canonical;
  int32_t root = RootWord(v);
  auto stem = std::make_unique<char[]>(kWordTextSize);
  auto attachment = std::make_unique<char[]>(kWordTextSize);
  stem[0] = attachment[0] = '\0';
  uint8_t letter = PredicateLetterOf(w);
  if (letter != 0) {
    int32_t nibble = w.edit_flags >> 4;
    if (form_class == kFormClassAdjective || form_class == kFormClassAdverb) {
      if (nibble == kEditNibbleMore)
        korean_text::Append(stem.get(), kWordTextSize, Texts().more);
      if (nibble == kEditNibbleMost)
        korean_text::Append(stem.get(), kWordTextSize, Texts().most);
    }
    korean_text::Append(stem.get(), kWordTextSize, text);
    int16_t governor = ValidWord(v, w.governor) ? w.governor : int16_t{-1};
    int form = governor >= 0  ? v->words[governor].verb_form
               : word == root ? v->header.sentence_form
                              : w.verb_form;
    uint8_t mark = 0;
    char particle[8] = "";
    WordFormBuffers buffers = {stem.get(),    kWordTextSize, attachment.get(),
                               kWordTextSize, particle,      sizeof particle};
    // A passive is made as generation made it (사용될, 쓰일), never with the
    // editing data byte's own suffix (사용하게 될).
    uint32_t options = CombinedOptionBits(w, form);
    int type = w.conjugation_class;
    int modal = w.variant;
    uint8_t data = static_cast<uint8_t>(render_mode);
    if ((options & kFormFlagPassive) != 0) {
      char pos[kPosNameSize] = "";
      PosCodeName(w.category, pos);
      data = PassiveWordForm(pos, own, form, stem.get(), kWordTextSize, &options, &type,
                             &modal, static_cast<uint8_t>(data & kDataKindKeep));
    }
    GenerateWordForm(type, &form, &mark, options, modal, buffers, data);
    TranWord& again = v->words[word];
    again.generation_mark = mark;
    if (governor >= 0 && ValidItem(v, v->words[governor].item)) {
      again.verb_form = static_cast<uint8_t>(form);
      if (SetWordText(v, target, stem.get()) < 0) return status::kTextTooLong;
      Status st = SetEndingText(v, target, v->words[governor].item, attachment.get());
      if (st < 0) return st;
    } else {
      AttachWordText(stem.get(), kWordTextSize, attachment.get());
      if (SetWordText(v, target, stem.get()) < 0) return status::kTextTooLong;
    }
  } else {
    korean_text::Append(stem.get(), kWordTextSize, text);
    char pos[kPosNameSize] = "";
    PosCodeName(w.category, pos);
    bool nominal =
        IsNominalLetter(w.class_letter) || IsNominalLetter(w.second_class_letter);
    if (nominal && pos[3] == 'p' && (features & kFeatureNoPlural) == 0 &&
        std::strlen(stem.get()) < static_cast<size_t>(kPluralLimit)) {
      korean_text::Append(stem.get(), kWordTextSize, Texts().plural);
    }
    if (w.class_letter != 'X') {
      RenderWordText(stem.get(), kWordTextSize, 0);
      if (SetWordText(v, target, stem.get()) < 0) return status::kTextTooLong;
    }
  }
  if (word == root) {
    const TranWord& r = v->words[word];
    ResultHeader& h = v->header;
    h.sentence_class =
        static_cast<uint8_t>(r.conjugation_class | (r.generation_mark != 0 ? 0x80 : 0));
    h.sentence_form = r.verb_form;
    h.form_flags = static_cast<int32_t>(CombinedOptionBits(r));
    h.ending_value = r.variant;
  }
  return 0;
}

// The own passive that the chosen reading names (쓰다: 쓰이다).  The word
// entry built from it holds the passive's stem; its ending type stays in the
// dictionary's own reading.
OwnPassive OwnPassiveOf(const EquivEntry& e, const DictRecordSections& built) {
  DictRecord* record = nullptr;
  DictRecordSections source;
  if (GetDictRecord(e.source_class, e.record_ref, &record) < 0 || record == nullptr ||
      SplitDictRecord(record, &source) < 0 || e.reading_index >= record->readingCount)
    return {nullptr, 0};
  DictReading reading = built.readings[0];
  reading.passive_class = source.readings[e.reading_index].passive_class;
  if (!NamesOwnVerb(reading)) return {nullptr, 0};
  return {DictRecordText(built, reading.translation2), reading.passive_class};
}

}  // namespace

Status ApplyWordForm(SentenceResult* v, int32_t item, int32_t conjugation_class,
                     uint32_t features, int32_t variant, int32_t form_class,
                     const char* text, int32_t render_mode) {
  return ApplyForm(v, item, conjugation_class, features, variant, form_class, text,
                   render_mode, OwnPassive{nullptr, 0});
}

Status SetWordEquivalent(SentenceResult* v, int32_t item, int32_t choice, int32_t base,
                         int32_t learn_mode) {
  if (v == nullptr) return status::kBadArgument;
  if (choice == 0) return 0;
  int16_t word = -1;
  int16_t canonical = -1;
  Status s = ResolveWordNumber(v, item, &word, &canonical);
  if (s < 0) return s;
  const EquivEntry* e = EquivItem(choice);
  if (e == nullptr) return status::kBadArgument;
  if (word < 0) return SetWordText(v, canonical, e->text) < 0 ? status::kTextTooLong : 0;
  if (e->reading_index < 0) return status::kWordRecordMissing;
  auto buffer = std::make_unique<DictRecordBuffer>();
  auto* entry = reinterpret_cast<DictRecord*>(buffer->bytes);
  DictRecordSections sections;
  if (BuildWordEntry(e->source_class, e->record_ref, e->reading_index, entry,
                     sizeof buffer->bytes, &sections) < 0) {
    return status::kWordRecordMissing;
  }
  TranWord& w = v->words[word];
  w.edit_flags |= kEditFlagTranslationChosen;
  const DictReading& rd = sections.readings[0];
  int32_t category = FindPosCode(rd.category);
  int32_t code = ((category | (w.category & 7)) << kEditCategoryShift) |
                 kEditChosenTranslation | (canonical & kEditItemMask);
  AddEditedWord(base + (w.position & 0x3FFF), w.length, code, entry);
  w.source_kind = kSourceEditedChoice;
  int32_t kind = e->source_class;
  bool learnt = false;
  if ((learn_mode & 0x01) != 0) {
    s = LearnWord(kind, &sections, 0);
    if (s < 0) return s;
    learnt = s == 1 && kind != kSourceLearnDict;
  }
  const char* translation = DictRecordText(sections, rd.translation);
  OwnPassive own = OwnPassiveOf(*e, sections);
  s = ApplyForm(v, canonical, rd.conj_class, static_cast<uint32_t>(rd.attr2),
                rd.flag_byte, FormClassOf(category),
                translation != nullptr ? translation : "", kWordFormDataEditing, own);
  if (s < 0) return s;
  s = ReapplyCaseFrame(v, word, sections);
  if (s < 0) return s;
  TranWord& done = v->words[word];
  done.dict_code = static_cast<int16_t>(DictCodeOfKind(learnt ? kSourceLearnDict : kind));
  done.source_kind = static_cast<uint8_t>(kind);
  return 0;
}
