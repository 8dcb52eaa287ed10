/*
 * Walks every dictionary reading found for a piece of text and builds a text listing of them.
 * ForEachReading looks the text up as one token, collecting readings into a static buffer. It then
 * loads each found reading's dictionary record and calls the callback once for each reading in the
 * same group, never twice for the same record and reading. ReferDictListing runs that walk with
 * ListReading. ListReading writes dictionary label blocks, part-of-speech heading lines and
 * numbered descriptions into a Listing until the caller's size runs out.
 */
#include "engine/words/reading_walk.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/generation/generate_sentence.h"
#include "engine/words/equiv_list.h"
#include "engine/words/word_description.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/lookup/token_lookup.h"
#include "lexicon/lookup/token_span.h"
#include "platform/text_encoding.h"

namespace {

// Room for 4096 readings, as the sentence's own reading buffer.
constexpr int32_t kWalkReadings = 4096;
constexpr int32_t kWalkModeLearned = 0x10;
constexpr int32_t kListingMode = 2;
constexpr int32_t kListingGeneration = 16;
constexpr int16_t kOptionsNoGuesses = 0x02;
constexpr int16_t kOptionsFallback = 0x01;
constexpr int32_t kMaxDescription = 2048;

// Raw storage for the reading list, aligned for Reading; entries are read back with memcpy.
struct alignas(Reading) WalkBuffer {
  uint8_t bytes[kWalkReadings * sizeof(Reading)];
};

struct ListingTexts {
  std::string unregistered;                 // 이 단어는 미등록입니다．
  std::string open, close;                  // 《 》
  std::string heading_open, heading_close;  // 【 】
  std::string verb;                         // 동사
  std::string old_verb;                     // 돈사, in grammar files of earlier builds
  std::string intransitive;                 // 자동사
  std::string transitive;                   // 타동사
};

const ListingTexts& Texts() {
  using text_encoding::Cp949;
  static const ListingTexts texts = {Cp949("이 단어는 미등록입니다．"),
                                     Cp949("《"),
                                     Cp949("》"),
                                     Cp949("【"),
                                     Cp949("】"),
                                     Cp949("동사"),
                                     Cp949("돈사"),
                                     Cp949("자동사"),
                                     Cp949("타동사")};
  return texts;
}

// What the listing has written so far.
struct Listing {
  // When zero, the listing is limited to user-dictionary readings.
  int32_t full;
  std::string text;
  size_t limit;  // bytes the output can hold without its NUL
  std::string label;
  // The part-of-speech label of the last heading line; a change starts a new heading and restarts
  // the numbering.
  std::string heading;
  std::vector<std::string> described;  // under the current heading
  int32_t number;
  // Whether a label block has been written yet; the first block gets no leading blank line.
  bool any;
};

bool Put(Listing* l, const std::string& piece) {
  // A piece is all or nothing: one that would pass |limit| is not written, and the text stays as
  // it was.
  if (l->text.size() + piece.size() > l->limit) return false;
  l->text += piece;
  return true;
}

std::string PosLabel(const WalkedReading& w) {
  const DictReading& rd = w.record->readings[w.reading];
  int32_t category = FindPosCode(rd.category);
  char name[kWordClassNameSize] = "";
  WordClassName(category, name, sizeof name);
  const ListingTexts& t = Texts();
  if (w.source_kind == kSourceSysDict && (t.verb == name || t.old_verb == name)) {
    char pos[kPosNameSize] = "";
    PosCodeName(category, pos);
    // For system-dictionary verbs, the second character of the part-of-speech name picks the
    // intransitive or transitive label; other names keep the word class name.
    if (pos[1] == 'i') return t.intransitive;
    if (pos[1] == 't') return t.transitive;
  }
  return name;
}

int32_t ListReading(const WalkedReading& w, void* context) {
  auto* l = static_cast<Listing*>(context);
  if (l->full == 0 && (w.source_kind & kSourceUserDictBit) == 0) return 0;
  char label[128];
  DictionaryLabel(w.source_kind, label, sizeof label);
  if (!l->any || l->label != label) {
    std::string piece = l->any ? "\r\n" : "";
    piece += Texts().open + label + Texts().close + "\r\n";
    // A failed Put returns -1, which ends the walk; what was written before it stays.
    if (!Put(l, piece)) return -1;
    l->label = label;
    l->heading.clear();
    l->any = true;
  }
  std::string pos = PosLabel(w);
  if (pos != l->heading) {
    const char* headword = DictRecordText(*w.record, 0);
    std::string line = headword != nullptr ? headword : "";
    line += " " + Texts().heading_open + pos + Texts().heading_close + "\r\n";
    if (!Put(l, line)) return -1;
    l->heading = pos;
    l->described.clear();
    l->number = 1;
  }
  auto description = std::make_unique<char[]>(kMaxDescription);
  DescribeReading(description.get(), kMaxDescription, *w.record, w.reading, 0, 0);
  std::string text = description.get();
  if (text.empty()) return 0;
  // Identical descriptions under one heading are written only once.
  for (const std::string& d : l->described) {
    if (d == text) return 0;
  }
  char number[16];
  // Numbers are right-aligned in three columns after three blanks, e.g. 1 gives "     1. ".
  std::snprintf(number, sizeof number, "   %3d. ", l->number);
  if (!Put(l, number + text + "\r\n")) return -1;
  l->described.push_back(text);
  ++l->number;
  return 0;
}

}  // namespace

int32_t ForEachReading(const char* text, ReadingCallback callback, int32_t mode,
                       void* context) {
  if (text == nullptr || callback == nullptr) return status::kBadArgument;
  // Texts are measured up to kMaxDescription bytes; an empty text walks nothing and returns 0.
  int32_t length = static_cast<int32_t>(strnlen(text, kMaxDescription));
  if (length == 0) return 0;
  // The buffer is static, so every call reuses the same storage.
  static WalkBuffer buffer;
  ReadingList list;
  InitReadingList(&list, buffer.bytes, sizeof buffer.bytes);
  ResetSentenceCaches();
  ResetLookUpState();
  TokenSpan span = {};
  span.start = 0;
  span.end = static_cast<int16_t>(length);
  span.length = static_cast<int16_t>(length);
  span.mode = mode + kWalkModeLearned;
  Status found = 0;
  {
    ScopedCaseMode keep(KeyCaseMode);
    found = LookUpToken(text, &span, &list);
  }
  if (found < 0) return found;
  int32_t count = static_cast<int32_t>(list.used / sizeof(Reading));
  std::set<std::pair<int64_t, int32_t>> walked;
  for (int32_t i = 0; i < count; ++i) {
    Reading r;
    std::memcpy(&r, list.base + i * sizeof(Reading), sizeof r);
    DictRecord* record = nullptr;
    if (GetDictRecord(r.sourceKind, r.recordRef, &record) < 0 || record == nullptr)
      continue;
    DictRecordSections sections;
    if (SplitDictRecord(record, &sections) < 0) continue;
    int32_t index = r.readingIndex;
    if (index < 0 || index >= record->readingCount) continue;
    // Every reading of the found reading's entry (its group of senses of one
    // part of speech), not only the one the look-up names.
    int64_t key = (int64_t{r.sourceKind} << 32) | static_cast<uint32_t>(r.recordRef);
    uint8_t group = sections.readings[index].group;
    for (int32_t k = 0; k < record->readingCount; ++k) {
      if (sections.readings[k].group != group) continue;
      // The record key holds the source kind in its high 32 bits and the record reference in its
      // low 32. A reading reached from two look-up results is therefore passed to the callback
      // only once.
      if (!walked.insert({key, k}).second) continue;
      // The WalkedReading points at locals of this loop, so a callback must not keep it after
      // returning.
      WalkedReading w = {r.sourceKind, r.recordRef, &sections, k, &r};
      int32_t result = callback(w, context);
      // Any non-zero callback result ends the walk and is returned unchanged.
      if (result != 0) return result;
    }
  }
  return 0;
}

int32_t ReferDictListing(const char* word, int32_t full, char* output, int32_t size) {
  if (output == nullptr || size <= 0) return 0;
  output[0] = '\0';
  if (word == nullptr) return 0;
  Listing listing = {full, "", static_cast<size_t>(size - 1), "", "", {}, 1, false};
  {
    int16_t options = RecognizerOptions & ~kOptionsNoGuesses;
    // The no-guesses bit is always cleared, and with |full| 0 the fallback bit is cleared too; the
    // recognizer and generation options are restored after the walk.
    if (full == 0) options &= ~kOptionsFallback;
    ScopedRecognizerOptions scoped(options);
    int32_t saved = GenerationOptions();
    SetGenerationOptions(kListingGeneration);
    ForEachReading(word, &ListReading, kListingMode, &listing);
    SetGenerationOptions(saved);
  }
  std::string& text = listing.text;
  if (text.empty()) text = Texts().unregistered;
  // If even the unregistered message does not fit, the output is empty. With |size| 1 the limit is
  // 0, so only the NUL is written and 0 is returned.
  if (text.size() > listing.limit) text.resize(0);
  std::memcpy(output, text.data(), text.size());
  output[text.size()] = '\0';
  return static_cast<int32_t>(text.size());
}
