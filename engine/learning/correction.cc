/*
 * Learns from a user's rewrite of a translation by lining up the stored source and output texts
 * with the ones the user gave, then carrying those edits into the unit state. LearnFromCorrection
 * builds span lists and edit scripts for both sides. ReplayLearnEdits then uses
 * ClassifyEditScripts to choose one of three paths: replay the edits onto unit 0 in place, rebuild
 * a one-unit state from the scripts, or rebuild one from the bare texts. Only the in-place replay
 * notes corrected words in g_corrections. A later call to LearnCorrectedWords takes those notes,
 * finds each word's reading and learns the derived translation.
 */
#include "engine/learning/correction.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/korean/korean_text.h"
#include "engine/korean/particles.h"
#include "engine/text/input_segmentation.h"
#include "engine/units/translation_unit.h"
#include "engine/units/unit_state.h"
#include "engine/words/reading_walk.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/dictionaries/word_entry.h"
#include "lexicon/entries/entry_compiler.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"
#include "platform/text_encoding.h"

namespace {

// Status returned when alignment, span collection or allocation fails.
constexpr int32_t kFailed = -1;
// Unit flags of a rebuilt unit with no words; the WithWords value below adds bit 0x04 when the
// rebuilt unit has words.
constexpr uint8_t kRebuiltFlags = 0x03;
constexpr uint8_t kRebuiltFlagsWithWords = 0x07;
// Class letter that RebuildFromScripts puts into both class letters of each word it rebuilds.
constexpr uint8_t kUnknownClass = '?';

// A word whose translation the user rewrote, noted before the replay.
struct Correction {
  std::string english;   // the word's source text
  std::string old_text;  // its item's text
  std::string new_text;  // the text the item's span took
  std::string particle;  // the text of a particle behind it that the edit took in
  // The word's category and conjugation class, copied from its TranWord; ChooseReading matches
  // dictionary readings against these two.
  int32_t category;
  int32_t conjugation_class;
};
// Filled by NoteCorrections during an in-place replay, cleared on every other path, and emptied by
// LearnCorrectedWords, which swaps it out.
std::vector<Correction> g_corrections;

// The spans of the two sides and their scripts.
struct LearnWork {
  // Kept together so that LearnFromCorrection can allocate them in one heap block.
  LearnSpanList source_spans;
  LearnSpanList output_spans;
  LearnEditScript source_script;
  LearnEditScript output_script;
};

// Positions may carry kMovedMark after a replay; masking it out gives the plain offset that all
// comparisons here use.
int32_t Position(int16_t p) { return p & ~kMovedMark; }

// Sorts spans by start, keeping equal starts in their input order. An exact duplicate of the
// previous kept span is dropped; any other span with the same start, or one that starts inside the
// previous span, fails the whole list. Example: (0,3),(0,3),(4,2) becomes (0,3),(4,2), while
// (0,3),(2,2) gives false.
bool SortAndNormalise(LearnSpanList* list) {
  std::stable_sort(
      list->spans, list->spans + list->count,
      [](const UnitSpan& a, const UnitSpan& b) { return a.start < b.start; });
  int32_t kept = 0;
  for (int32_t i = 0; i < list->count; ++i) {
    const UnitSpan& s = list->spans[i];
    if (kept > 0) {
      const UnitSpan& prev = list->spans[kept - 1];
      if (s.start == prev.start && s.length == prev.length) continue;
      if (s.start == prev.start || s.start < prev.start + prev.length) return false;
    }
    list->spans[kept++] = s;
  }
  list->count = kept;
  return true;
}

// Length of the unit's leading text, capped at kMaxTextLength; 0 for a unit outside the table.
// Item positions are relative to the output after this text, so adding it gives a position in the
// whole stored output.
int32_t LeadingLength(int32_t unit) {
  const UnitTable& t = Units();
  if (unit < 0 || unit >= t.header.unit_count) return 0;
  return static_cast<int32_t>(strnlen(t.leading[unit], kMaxTextLength));
}

// Aligns the two texts, turns the spans into TextSpans and lets BuildEditScript write one record
// per span. The alignment is heap-allocated. Gives the alignment's difference count, or kFailed
// when alignment fails. It relies on spans.count being at most kMaxWalkSpans.
Status BuildScript(const char* stored, const char* given, TokenFamily family,
                   const LearnSpanList& spans, LearnEditScript* script) {
  auto alignment = std::make_unique<TextAlignment>();
  if (AlignTexts(stored, given, family, alignment.get()) < 0) return kFailed;
  TextSpan text_spans[kMaxWalkSpans];
  for (int32_t i = 0; i < spans.count; ++i)
    text_spans[i] = TextSpan{spans.spans[i].start, spans.spans[i].length};
  script->count = BuildEditScript(*alignment, text_spans, spans.count, script->records);
  return alignment->differences;
}

// The word of unit 0 that starts at |position|; -1 none.
int32_t WordAt(int32_t position) {
  const UnitTable& t = Units();
  if (t.header.unit_count == 0) return -1;
  const TranUnit& u = t.units[0];
  for (int32_t k = 0; k < u.result.word_count; ++k) {
    const TranWord& w = t.words[u.first_word + k];
    // Only words with a real span count; the returned value is the index within unit 0, not within
    // the shared word table.
    if (w.position >= 0 && w.length > 0 && Position(w.position) == position) return k;
  }
  return -1;
}

// The item of unit 0 whose span starts at |position| of the whole text; -1.
int32_t ItemAt(int32_t position) {
  const UnitTable& t = Units();
  if (t.header.unit_count == 0) return -1;
  const TranUnit& u = t.units[0];
  int32_t base = LeadingLength(0);
  for (int32_t i = 0; i < u.result.item_count; ++i) {
    const OutputItem& it = t.items[u.first_item + i];
    // Empty items are skipped, so a word whose item became empty has no item here.
    if (it.length > 0 && base + Position(it.position) == position) return i;
  }
  return -1;
}

// Gives the first record whose old span starts at old_start, or null.
const EditRecord* RecordAt(const LearnEditScript& script, int32_t old_start) {
  for (int32_t i = 0; i < script.count; ++i) {
    if (script.records[i].old_start == old_start) return &script.records[i];
  }
  return nullptr;
}

// The output span of unit 0's word |k|: its main item's start; -1 none.
int32_t WordOutputStart(int32_t k) {
  // Both the result and the records it is compared with are offsets in the whole stored output,
  // leading text included.
  const UnitTable& t = Units();
  const TranUnit& u = t.units[0];
  const TranWord& w = t.words[u.first_word + k];
  if (w.item < 0 || w.item >= u.result.item_count) return -1;
  const OutputItem& it = t.items[u.first_item + w.item];
  if (it.length <= 0) return -1;
  return LeadingLength(0) + Position(it.position);
}

std::string Slice(const char* text, int32_t start, int32_t length) {
  int32_t total = static_cast<int32_t>(strnlen(text, kMaxTextLength));
  // Empty for a negative start, a zero length or a slice running past the text's end.
  if (start < 0 || length <= 0 || start + length > total) return "";
  return std::string(text + start, length);
}

// Notes the words whose translation the user rewrote while their source
// stayed: an item of a word, changed, whose word's source span was kept.
void NoteCorrections(const LearnEditScript& source_script,
                     const LearnEditScript& output_script, const char* translation) {
  // Cleared first, so a call that finds nothing leaves no old corrections behind.
  g_corrections.clear();
  const UnitTable& t = Units();
  if (t.header.unit_count == 0) return;
  const TranUnit& u = t.units[0];
  const char* source = t.source;
  const char* output = t.output[0];
  for (int32_t r = 0; r < output_script.count; ++r) {
    const EditRecord& rec = output_script.records[r];
    // Only rewritten output spans can hold a corrected translation; inserts, deletions and spans
    // that became empty are skipped.
    if (rec.operation != kEditChanged || rec.new_length <= 0) continue;
    int32_t item = ItemAt(rec.old_start);
    if (item < 0) continue;
    const OutputItem& it = t.items[u.first_item + item];
    if (it.word < 0 || it.word >= u.result.word_count) continue;
    const TranWord& w = t.words[u.first_word + it.word];
    // The item must be its word's main item, and the word must be a word of its own rather than a
    // nested unit, with a source span.
    if (w.item != item || w.source_kind == kSourceKindNestedUnit || w.length <= 0)
      continue;
    const EditRecord* src = RecordAt(source_script, Position(w.position));
    // A word whose source was edited too is not a correction of its translation alone.
    if (src == nullptr || src->operation != kEditKept) continue;
    Correction c;
    c.english = Slice(source, Position(w.position), w.length);
    c.old_text = Slice(output, Position(it.position), it.length);
    c.new_text = Slice(translation, rec.new_start, rec.new_length);
    c.category = w.category;
    c.conjugation_class = w.conjugation_class;
    // A particle right behind the item that the edit took into the item's span.
    int32_t end = LeadingLength(0) + Position(it.position) + it.length;
    int32_t next = ItemAt(end);
    if (next >= 0) {
      const OutputItem& p = t.items[u.first_item + next];
      const EditRecord* taken = RecordAt(output_script, end);
      // The next item belongs to another word and was deleted from the old output. This is the
      // case where the user's new text for the item also absorbed the particle that used to follow
      // it.
      if (p.word != it.word && taken != nullptr && taken->operation == kEditDeleted)
        c.particle = Slice(output, Position(p.position), p.length);
    }
    // A rewrite that left the text as it was, or a slice that came out empty, is not noted.
    if (!c.english.empty() && !c.old_text.empty() && c.old_text != c.new_text)
      g_corrections.push_back(c);
  }
}

// The two forms of a particle's pair (after a vowel, after a consonant).
std::vector<std::string> ParticleForms(const std::string& particle) {
  std::vector<std::string> forms;
  // One syllable without a final and one with a final, so ChooseParticleByFinal yields the
  // particle's form for each context.
  static const std::string kOpen = text_encoding::Cp949("가");
  static const std::string kClosed = text_encoding::Cp949("각");
  for (const std::string* word : {&kOpen, &kClosed}) {
    char text[64];
    // snprintf truncates a particle longer than the 63-byte buffer.
    std::snprintf(text, sizeof text, "%s", particle.c_str());
    ChooseParticleByFinal(word->c_str(), text, sizeof text);
    forms.emplace_back(text);
  }
  return forms;
}

// The translation the corrected word learns: the stored translation |stem|
// with the part that the old item text spelled of it replaced by the new
// text's, the endings both texts share kept; empty when it cannot be told.
std::string DeriveTranslation(const Correction& c, const std::string& stem) {
  // When the new text ends in one of the particle's forms, that form is removed, but only if it is
  // the form that the remaining word's last syllable calls for. A mismatched pair is left alone.
  std::string updated = c.new_text;
  if (!c.particle.empty()) {
    for (const std::string& form : ParticleForms(c.particle)) {
      if (form.empty() || updated.size() <= form.size() ||
          !korean_text::EndsWith(updated.c_str(), form))
        continue;
      std::string word = updated.substr(0, updated.size() - form.size());
      char fitting[64];
      std::snprintf(fitting, sizeof fitting, "%s", form.c_str());
      ChooseParticleByFinal(word.c_str(), fitting, sizeof fitting);
      if (form == fitting) {
        updated = word;
        break;
      }
    }
  }
  // The stored translation must be a prefix of the old item text; the rest of that text is the
  // ending it was generated with, and the new text must end in the same ending. Example: stem "공부"
  // with old text "공부했다" gives tail "했다", so the new text "연구했다" yields "연구".
  if (stem.empty() || c.old_text.rfind(stem, 0) != 0) return "";
  std::string tail = c.old_text.substr(stem.size());
  if (updated.size() <= tail.size()) return "";
  if (!tail.empty() && !korean_text::EndsWith(updated.c_str(), tail)) return "";
  std::string learnt = updated.substr(0, updated.size() - tail.size());
  size_t whole =
      korean_text::CutAtCharacter(learnt.c_str(), learnt.size(), learnt.size());
  // Refuses a result whose last byte would split a two-byte character.
  if (whole != learnt.size()) return "";
  return learnt;
}

// Best reading found so far. A kind of -1 means none has been chosen yet; record_ref and reading
// locate the chosen one.
struct ReadingChoice {
  const Correction* correction;
  int32_t kind;
  int32_t record_ref;
  int32_t reading;
  std::string translation;
  bool exact;  // the category, not only the word class, is the word's
};

// Called for each reading of the corrected word's source text. A reading qualifies when its
// category equals the word's or shares its word class, and its conjugation class is the same. The
// first qualifying reading is kept, and is replaced only by one whose category matches exactly
// when the kept one's does not. A reading whose translation cannot be derived is passed over. The
// return value is always 0.
int32_t ChooseReading(const WalkedReading& walked, void* context) {
  auto* choice = static_cast<ReadingChoice*>(context);
  const Correction& c = *choice->correction;
  const DictReading& rd = walked.record->readings[walked.reading];
  int32_t category = FindPosCode(rd.category);
  bool exact = category == c.category;
  if (!exact && PosCodeWordClass(category) != PosCodeWordClass(c.category)) return 0;
  if (rd.conj_class != c.conjugation_class) return 0;
  if (choice->kind >= 0 && (choice->exact || !exact)) return 0;
  const char* stem = DictRecordText(*walked.record, rd.translation);
  std::string learnt = DeriveTranslation(c, stem != nullptr ? stem : "");
  if (learnt.empty()) return 0;
  choice->kind = walked.source_kind;
  choice->record_ref = walked.record_ref;
  choice->reading = walked.reading;
  choice->translation = learnt;
  choice->exact = exact;
  return 0;
}

// The one-reading entry of the chosen reading with |translation| in place of
// its own; false when it cannot be made.
bool EntryWithTranslation(const ReadingChoice& choice, DictRecordBuffer* buffer,
                          DictRecordSections* out) {
  // The entry is built in place in the caller's buffer; s receives its sections.
  auto* entry = reinterpret_cast<DictRecord*>(buffer->bytes);
  DictRecordSections s;
  if (BuildWordEntry(choice.kind, choice.record_ref, choice.reading, entry,
                     sizeof buffer->bytes, &s) < 0) {
    return false;
  }
  // The texts are the entry's last section: the new translation goes behind.
  int32_t texts_end = entry->length;
  // The translation is written with its terminating NUL.
  int32_t added = static_cast<int32_t>(choice.translation.size()) + 1;
  // The new text is appended at the body's current end, so the entry must still fit
  // kMaxDictRecordBody after it grows.
  if (entry->textsOffset > texts_end || texts_end + added > kMaxDictRecordBody)
    return false;
  uint8_t* body = buffer->bytes + kDictRecordHeaderSize;
  std::memcpy(body + texts_end, choice.translation.c_str(), added);
  // Offset from the start of the texts section, as the reading's translation fields store it.
  int16_t offset = static_cast<int16_t>(texts_end - entry->textsOffset);
  entry->length = static_cast<int16_t>(texts_end + added);
  // Split again because the entry's length changed; the section pointers from BuildWordEntry no
  // longer describe the grown entry.
  if (SplitDictRecord(entry, &s) < 0) return false;
  s.readings[0].translation = offset;
  s.readings[0].translation2 = offset;
  // Final class comes from the new translation's last syllable, so later particle choice follows
  // the learnt text rather than the old one.
  s.readings[0].final_class =
      static_cast<uint8_t>(LastSyllableFinal(choice.translation.c_str()));
  if (ValidateDictRecord(entry, DictRecordBytes(*entry)) < 0) return false;
  *out = s;
  return true;
}

// Unit 0's type, for a rebuilt state.
int16_t CurrentUnitType() {
  // A current unit outside the table falls back to unit 0; an empty table gives type 0.
  const UnitTable& t = Units();
  int32_t current = CurrentUnit();
  if (current < 0 || current >= t.header.unit_count) current = 0;
  return t.header.unit_count > 0 ? t.units[current].result.unit_type : 0;
}

}  // namespace

// Fetches the stored source and output, then collects unit 0's word spans and item spans. Item
// spans are shifted by the leading text's length, so both lists are sorted and normalised in
// whole-text positions. Gives the header's edit flag, which becomes part of the change sum in
// LearnFromCorrection. When there are no units, it gives that flag with both lists empty.
Status BuildSpanLists(const char** source, const char** output,
                      LearnSpanList* source_spans, LearnSpanList* output_spans) {
  GetSourceAndOutput(source, output);
  source_spans->count = 0;
  output_spans->count = 0;
  if (Units().header.unit_count == 0) return Units().header.edit_flag;
  if (CollectWordSpans(0, source_spans->spans, &source_spans->count, 0) < 0)
    return kFailed;
  if (CollectItemSpans(0, output_spans->spans, &output_spans->count, 0,
                       LeadingLength(0)) < 0)
    return kFailed;
  if (!SortAndNormalise(source_spans) || !SortAndNormalise(output_spans)) return kFailed;
  return Units().header.edit_flag;
}

Status BuildSourceScript(const char* stored, const char* given,
                         const LearnSpanList& spans, LearnEditScript* script) {
  return BuildScript(stored, given, TokenFamily::kSource, spans, script);
}

Status BuildOutputScript(const char* stored, const char* edited,
                         const LearnSpanList& spans, LearnEditScript* script) {
  return BuildScript(stored, edited, TokenFamily::kOutput, spans, script);
}

// Gives -1 to rebuild from the bare texts, 0 to replay in place, or 1 to rebuild from the scripts.
// Source records are read in order while the answer is still undecided.
int32_t ClassifyEditScripts(const LearnEditScript& source_script,
                            const LearnEditScript& output_script,
                            const SegmentTable* table, const char* translation) {
  int32_t answer = -2;
  for (int32_t i = 0; i < source_script.count && answer == -2; ++i) {
    const EditRecord& r = source_script.records[i];
    // A source edit that RangeRelation reports as crossing or containing a segment table range
    // forces the bare rebuild.
    if (table != nullptr) {
      for (int32_t k = 0; k < table->count && k < kMaxSegmentCount; ++k) {
        const SegmentEntry& e = table->entries[k];
        int rel = RangeRelation(r.new_start, r.new_length, e.first, e.last - e.first + 1);
        if (rel == kRangesCrossing || rel == kRangeContains) return -1;
      }
    }
    // An inserted or deleted source word, or a word that has no output item, sends the edit to the
    // in-place replay.
    if (r.operation == kEditInserted || r.operation == kEditDeleted) return 0;
    int32_t word = WordAt(r.old_start);
    int32_t output_start = word >= 0 ? WordOutputStart(word) : -1;
    if (output_start < 0) return 0;
    const EditRecord* out = RecordAt(output_script, output_start);
    // The word's output was neither kept nor rewritten, so its source and output no longer line
    // up.
    if (out == nullptr || (out->operation != kEditKept && out->operation != kEditChanged))
      answer = 1;
  }
  // No source record decided the answer: any inserted output gives 1, otherwise 0.
  if (answer == -2) {
    answer = 0;
    for (int32_t i = 0; i < output_script.count; ++i) {
      if (output_script.records[i].operation == kEditInserted) answer = 1;
    }
  }
  // When both scripts have more than one record and the first output record covers the whole new
  // translation from position 0, the scripts are of no use for a rebuild.
  if (answer == 1 && source_script.count > 1 && output_script.count > 1) {
    const EditRecord& first = output_script.records[0];
    int32_t length = static_cast<int32_t>(strnlen(translation, kMaxTextLength));
    if (first.new_start == 0 && first.new_length >= length) answer = -1;
  }
  return answer;
}

Status ReplaySourceScript(const LearnEditScript& script) {
  // Every record gives a move, including records skipped below; ApplyWordPositions gets the whole
  // list after all words are marked.
  std::vector<UnitMove> moves;
  for (int32_t i = 0; i < script.count; ++i) {
    const EditRecord& r = script.records[i];
    moves.push_back(UnitMove{r.old_start, r.new_start});
    Status s = 0;
    switch (r.operation) {
      case kEditKept:
        if (r.new_start == r.old_start) continue;
        s = MarkWordMoved(0, r.old_start, r.new_start, r.new_length, 0);
        break;
      case kEditChanged:
        s = MarkWordMoved(0, r.old_start, r.new_start, r.new_length, 0);
        break;
      case kEditDeleted:
        // A deleted word is moved to position 0 with length 0.
        s = MarkWordMoved(0, r.old_start, 0, 0, 0);
        break;
      default:
        // Any other operation, such as an insertion, cannot be replayed and ends the replay with
        // kNoEquivalent.
        return status::kNoEquivalent;
    }
    if (s < 0) return s;
  }
  int32_t extent = 0;
  // The source length must be worked out without error before positions are applied.
  Status s = UnitSourceLength(0, &extent, 0);
  if (s < 0) return s;
  return ApplyWordPositions(0, moves.data(), static_cast<int32_t>(moves.size()), 0, 0);
}

Status ReplayOutputScript(const LearnEditScript& script, const char* translation) {
  std::vector<UnitMove> moves;
  int32_t base = LeadingLength(0);
  for (int32_t i = 0; i < script.count; ++i) {
    const EditRecord& r = script.records[i];
    moves.push_back(UnitMove{r.old_start, r.new_start});
    Status s = 0;
    switch (r.operation) {
      case kEditKept:
        if (r.new_start == r.old_start) continue;
        // Kept spans pass false and changed or deleted spans pass true as the last argument.
        s = MarkOutputSpanMoved(0, r.old_start, r.new_start, r.new_length, 0, base,
                                false);
        break;
      case kEditChanged:
        s = MarkOutputSpanMoved(0, r.old_start, r.new_start, r.new_length, 0, base, true);
        break;
      case kEditDeleted:
        s = MarkOutputSpanMoved(0, r.old_start, 0, 0, 0, base, true);
        break;
      default:
        return status::kNoEquivalent;
    }
    if (s < 0) return s;
  }
  int32_t extent = 0;
  Status s = UnitOutputLength(0, &extent, base);
  if (s < 0) return s;
  s = ApplyItemPositions(0, moves.data(), static_cast<int32_t>(moves.size()), base, 0);
  if (s < 0) return s;
  // After the items have their new positions, the new translation is spread over them.
  return DistributeOutputText(0, translation);
}

Status RebuildFromScripts(const char* source, const char* translation,
                          const LearnEditScript* source_script,
                          const LearnEditScript* output_script) {
  // Must be read before RestoreUnitState, because WordAt, WordOutputStart and CurrentUnitType read
  // the state that is being replaced.
  const UnitTable& t = Units();
  // Items: one per output record that is not a deletion.
  std::vector<OutputItem> items;
  std::vector<int16_t> item_of_record(output_script != nullptr ? output_script->count : 0,
                                      -1);
  for (int32_t i = 0; output_script != nullptr && i < output_script->count; ++i) {
    const EditRecord& r = output_script->records[i];
    if (r.operation == kEditDeleted) continue;
    item_of_record[i] = static_cast<int16_t>(items.size());
    items.push_back(OutputItem{r.new_start, r.new_length, -1, 0});
  }
  std::vector<TranWord> words;
  // Each kept or changed source record becomes a word with unknown classes and no links. Its item
  // is the one made from the output record that starts where the old word's output started, and
  // the item is linked back to the word.
  for (int32_t i = 0; source_script != nullptr && i < source_script->count; ++i) {
    const EditRecord& r = source_script->records[i];
    if (r.operation == kEditDeleted) continue;
    TranWord w = {};
    w.position = r.new_start;
    w.length = r.new_length;
    w.class_letter = w.second_class_letter = kUnknownClass;
    w.dict_code = -1;
    w.head = w.governor = w.item = -1;
    w.english = -1;
    // The item whose record starts where the old word's output did.
    int32_t old_word = WordAt(r.old_start);
    int32_t output_start = old_word >= 0 ? WordOutputStart(old_word) : -1;
    for (int32_t k = 0; output_start >= 0 && k < output_script->count; ++k) {
      if (output_script->records[k].old_start == output_start && item_of_record[k] >= 0) {
        w.item = item_of_record[k];
        items[w.item].word = static_cast<int16_t>(words.size());
        break;
      }
    }
    words.push_back(w);
  }
  int32_t source_length = static_cast<int32_t>(strnlen(source, kMaxTextLength));
  int32_t output_length = static_cast<int32_t>(strnlen(translation, kMaxTextLength));
  size_t size = sizeof(UnitHeader) + sizeof(TranUnit) + words.size() * sizeof(TranWord) +
                items.size() * sizeof(OutputItem) + source_length + 1 + output_length + 1;
  // Rounded up to a multiple of four; the padding stays zero.
  size = (size + 3) & ~size_t{3};
  // The limit checks use >=, so a rebuild must leave at least one word slot and one item slot
  // unused.
  if (size > static_cast<size_t>(kMaxRebuiltState) || words.size() >= kWordCapacity ||
      items.size() >= kItemCapacity) {
    return status::kNoRoom;
  }
  std::vector<uint8_t> record(size, 0);
  UnitHeader header = {
      1, 1, static_cast<int16_t>(words.size()), static_cast<int16_t>(items.size()), 0,
      0, 0};
  TranUnit unit = {};
  unit.result.unit_type = t.header.unit_count > 0 ? CurrentUnitType() : 0;
  unit.result.word_count = header.word_total;
  unit.result.item_count = header.item_total;
  unit.result.sentence_kind = kSentenceKindNew;
  unit.start = 0;
  unit.length = static_cast<int16_t>(source_length);
  unit.flags = words.empty() ? kRebuiltFlags : kRebuiltFlagsWithWords;
  unit.parent = kNoParent;
  // Record layout: header, the single unit, the words, the items, then the source and translation,
  // each with its NUL.
  uint8_t* at = record.data();
  auto put = [&](const void* data, size_t n) {
    if (n == 0) return;  // an empty vector's data may be null
    std::memcpy(at, data, n);
    at += n;
  };
  put(&header, sizeof header);
  put(&unit, sizeof unit);
  put(words.data(), words.size() * sizeof(TranWord));
  put(items.data(), items.size() * sizeof(OutputItem));
  put(source, source_length + 1);
  put(translation, output_length + 1);
  Status s = RestoreUnitState(record.data(), static_cast<int32_t>(record.size()));
  if (s < 0) return s;
  SetCurrentUnit(0);
  return 0;
}

// Parameter sum is the edit flag plus both difference counts; when it is 0 nothing changed and the
// in-place replay runs without classifying. A failed replay clears the noted corrections and falls
// back to the bare rebuild, so corrections remain only after a successful replay. The last
// parameter is not used.
Status ReplayLearnEdits(int32_t sum, const char* source, const char* translation,
                        const SegmentTable* table, const LearnEditScript* source_script,
                        const LearnEditScript* output_script, void*) {
  if (source == nullptr || translation == nullptr) return status::kBadArgument;
  static const LearnEditScript kEmpty = {0, {}};
  if (source_script == nullptr) source_script = &kEmpty;
  if (output_script == nullptr) output_script = &kEmpty;
  g_corrections.clear();
  int32_t answer =
      sum == 0 ? 0
               : ClassifyEditScripts(*source_script, *output_script, table, translation);
  if (answer == 1) {
    // When the scripts cannot be rebuilt, a rebuild from the texts alone still leaves a state.
    if (RebuildFromScripts(source, translation, source_script, output_script) == 0)
      return 0;
    return RebuildFromScripts(source, translation, nullptr, nullptr);
  }
  if (answer == 0) {
    NoteCorrections(*source_script, *output_script, translation);
    Status s = SetSourceText(source);
    if (s >= 0) s = ReplaySourceScript(*source_script);
    if (s >= 0) s = ReplayOutputScript(*output_script, translation);
    if (s >= 0) return 0;
    g_corrections.clear();
  }
  return RebuildFromScripts(source, translation, nullptr, nullptr);
}

Status LearnFromCorrection(const char* source, const char* translation,
                           const SegmentTable* table, void* reserved) {
  if (source == nullptr || translation == nullptr) return status::kBadArgument;
  auto work = std::unique_ptr<LearnWork>(new (std::nothrow) LearnWork());
  if (work == nullptr) return kFailed;
  // The given source as the engine stores a text.
  static char given[kTextBufferSize];
  static UnitRange ranges[kMaxRanges];
  if (SegmentInput(source, given, 0, nullptr, ranges) < 0) return status::kBadArgument;
  const char* stored_source = nullptr;
  const char* stored_output = nullptr;
  Status flag = BuildSpanLists(&stored_source, &stored_output, &work->source_spans,
                               &work->output_spans);
  if (flag < 0) return kFailed;
  // The stored texts are copied: the replay rewrites them.
  std::string stored_source_copy = stored_source;
  std::string stored_output_copy = stored_output;
  Status source_differences = BuildSourceScript(stored_source_copy.c_str(), given,
                                                work->source_spans, &work->source_script);
  Status output_differences = BuildOutputScript(stored_output_copy.c_str(), translation,
                                                work->output_spans, &work->output_script);
  if (source_differences < 0 || output_differences < 0) return kFailed;
  // The segmented text, not the caller's raw source, is what the replay stores.
  return ReplayLearnEdits(flag + source_differences + output_differences, given,
                          translation, table, &work->source_script, &work->output_script,
                          reserved);
}

// Number of corrections noted by the last in-place replay and not yet taken by
// LearnCorrectedWords.
int32_t PendingCorrections() { return static_cast<int32_t>(g_corrections.size()); }

Status LearnCorrectedWords() {
  std::vector<Correction> corrections;
  // The corrections are taken even when word learning is off, so each one is offered at most once.
  corrections.swap(g_corrections);
  if (!IsWordLearningOn()) return 0;
  int32_t learnt = 0;
  for (const Correction& c : corrections) {
    ReadingChoice choice = {&c, -1, 0, 0, "", false};
    ForEachReading(c.english.c_str(), &ChooseReading, 0, &choice);
    if (choice.kind < 0) continue;
    auto buffer = std::make_unique<DictRecordBuffer>();
    DictRecordSections entry;
    if (!EntryWithTranslation(choice, buffer.get(), &entry)) continue;
    // A word the learning dictionary gave is learnt again with its new text.
    int32_t kind = choice.kind == kSourceLearnDict ? kSourceSysDict : choice.kind;
    Status s = LearnWord(kind, &entry, 0);
    // The first failing LearnWord ends the loop with its status; the remaining corrections are
    // already taken and are dropped.
    if (s < 0) return s;
    if (s > 0) ++learnt;
  }
  return learnt;
}
