/*
 * Builds the part-of-speech choice list for a word of a translated sentence and applies the user's
 * pick. ListPosChoices resolves the item to its word and clears the shared equivalents list. It
 * then adds the word's current class and any learnt class, walks every dictionary reading of the
 * word's source text adding one entry per word class, and formats the list. ApplyPosChoice later
 * reads an entry of that same list by number, so it relies on the list not being rebuilt in
 * between.
 */
#include "engine/words/pos_choices.h"

#include <cstring>
#include <string>

#include "engine/control/engine_control.h"
#include "engine/units/edited_word_cache.h"
#include "engine/units/word_spans.h"
#include "engine/words/equiv_list.h"
#include "engine/words/reading_walk.h"
#include "engine/words/word_edit.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"

namespace {

constexpr int32_t kMaxSourceLength = 2048;

struct PosWalk {
  // Starts at 1; it is cleared when part-of-speech learning is off or when any reading comes from
  // outside the dictionaries.
  int32_t learnable;
  bool failed;
};

bool IsDictionaryKind(int32_t kind) {
  return kind == kSourceSysDict || kind == kSourceSecondSysDict ||
         kind == kSourceLearnDict || (kind & kSourceUserDictBit) != 0;
}

int16_t ListCode(int32_t code) {
  return static_cast<int16_t>((code & 0x8000) != 0 ? 0 : code);
}

// Adds the word class of |category| unless the list has it; 0 or -1.
int32_t AddPosItem(int32_t category, int32_t kind, int32_t dict_code) {
  int32_t word_class = PosCodeWordClass(category);
  // Because duplicates are checked by word class, each class appears once, added by whichever of
  // the current word or a reading comes first.
  if (HasEquivCode(word_class)) return 0;
  char name[kWordClassNameSize] = "";
  WordClassName(category, name, sizeof name);
  EquivEntry e = {};
  e.text = name;
  e.code = word_class;
  e.reading_index = -1;
  e.source_class = static_cast<uint8_t>(kind);
  e.no_learn = 1;
  e.category = static_cast<int16_t>(category);
  e.dict_code = ListCode(dict_code);
  return AddEquivItem(e);
}

int32_t AddPosReading(const WalkedReading& walked, void* context) {
  auto* walk = static_cast<PosWalk*>(context);
  int32_t kind = walked.source_kind;
  int32_t category = FindPosCode(walked.record->readings[walked.reading].category);
  if (!IsHinShiLearningOn() || !IsDictionaryKind(kind)) walk->learnable = 0;
  // Readings of the learning dictionary are listed under kind 0 with the system dictionary's code.
  int32_t result = kind == kSourceLearnDict
                       ? AddPosItem(category, 0, SystemDictCode())
                       : AddPosItem(category, kind, DictCodeOfKind(kind));
  if (result < 0) {
    walk->failed = true;
    // A non-zero return ends the reading walk, so a full list stops further readings.
    return -1;
  }
  return 0;
}

int32_t CaseModeOfListKind(int32_t kind) {
  return kind == 2 ? kCaseAnyLetter : kind == 1 ? kCaseFirstLetter : kCaseExact;
}

std::string SourceText(const SentenceResult* v, const TranWord& w) {
  // The top two bits of the position are marks, not part of the offset; a span running past the
  // end of the text gives an empty string.
  int32_t position = w.position & 0x3FFF;
  int32_t total = static_cast<int32_t>(strnlen(v->text, kTextBufferSize));
  if (position + w.length > total) return "";
  return std::string(v->text + position, w.length);
}

}  // namespace

Status ListPosChoices(SentenceResult* v, int32_t item, char* out, int32_t* size,
                      int32_t* learnable) {
  if (v == nullptr || out == nullptr || size == nullptr || learnable == nullptr)
    return status::kBadArgument;
  int16_t word = -1;
  int16_t canonical = -1;
  Status s = ResolveWordNumber(v, item, &word, &canonical);
  if (s < 0) return s;
  const TranWord* w = word >= 0 ? &v->words[word] : nullptr;
  if (w == nullptr || w->position < 0 || w->length < 0 || w->length > kMaxSourceLength) {
    *size = 0;
    return 0;
  }
  ResetEquivList();
  PosWalk walk = {1, false};
  std::string text = SourceText(v, *w);
  // The low two bits choose both the case matching for the learnt look-up and the walk mode of the
  // reading walk.
  int32_t list_kind = w->edit_flags & 0x03;
  if (w->category != 0) {
    ScopedCaseMode mode(CaseModeOfListKind(list_kind));
    int32_t learnt = 0;
    bool has_learnt = !text.empty() && GetLearntHinShi(text.c_str(), &learnt) > 0;
    int32_t word_class = PosCodeWordClass(w->category);
    // When the learnt class matches the current one, a single learning-dictionary entry stands for
    // both; otherwise the current class comes first and the learnt one follows it.
    if (has_learnt && PosCodeWordClass(learnt) == word_class) {
      AddPosItem(w->category, kSourceLearnDict, LearnDictCode());
    } else {
      // A word whose dictionary code is the learning dictionary's is listed here as kind 0 with
      // the system code; its learnt class is added separately below.
      if (w->dict_code == LearnDictCode()) {
        AddPosItem(w->category, 0, SystemDictCode());
      } else {
        AddPosItem(w->category, w->source_kind, w->dict_code);
      }
      if (has_learnt) AddPosItem(learnt, kSourceLearnDict, LearnDictCode());
    }
  }
  if (!text.empty()) {
    ForEachReading(text.c_str(), &AddPosReading, WalkModeOfListKind(list_kind), &walk);
  }
  *learnable = walk.learnable;
  return FormatEquivList(out, size, 0);
}

Status ApplyPosChoice(SentenceResult* v, int32_t item, int32_t choice, int32_t learn_mode,
                      int32_t range_start) {
  if (v == nullptr) return status::kBadArgument;
  if (choice == 0) return 0;
  int16_t word = -1;
  int16_t canonical = -1;
  Status s = ResolveWordNumber(v, item, &word, &canonical);
  if (s < 0) return s;
  if (word < 0) return status::kNoEquivalent;
  TranWord& w = v->words[word];
  if (choice < 0) {
    w.edit_flags &=
        static_cast<uint8_t>(~(kEditFlagPosChosen | kEditFlagTranslationChosen));
    return 0;
  }
  const EquivEntry* e = EquivItem(choice);
  if (e == nullptr) return status::kBadArgument;
  if (!IsDictionaryKind(e->source_class)) learn_mode = 0;
  if ((learn_mode & 0x01) != 0) {
    std::string text = SourceText(v, w);
    if (!text.empty()) {
      // Learning happens before the word is marked, so a learning failure returns with the word's
      // marks unchanged.
      s = LearnHinShi(text.c_str(), e->category);
      if (s < 0) return s;
    }
  }
  w.edit_flags |= kEditFlagPosChosen;
  int32_t word_class = PosCodeWordClass(e->category);
  if (word_class >= 0) {
    // The cache position is absolute in the whole text: the unit's range start plus the word's
    // source offset without its mark bits, e.g. 100 + 7 = 107.
    AddEditedWord(range_start + (w.position & 0x3FFF), w.length, KeptPosCode(word_class),
                  nullptr);
  }
  return 0;
}
