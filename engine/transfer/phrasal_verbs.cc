// A verb and its particle said as one Korean verb.
//
// The look-up finds a verb of several words only where its words stand
// together ("shut down GIMP"): the dictionary's entry "shut down" (종료하다).
// Where the object stands between them ("shut GIMP down", "bring them up"),
// the parse hangs the particle under the verb as an adverb, and read word by
// word it said the particle as a direction (아래로 닫다).  This pass finds
// such a particle under its verb, looks the two words up together in the
// system dictionary, and when they make an entry of the same kind (a
// transitive verb for a verb with an object), the verb takes that entry's
// Korean and case frame and the particle is left unsaid.

#include <cstring>
#include <iterator>
#include <string>

#include "engine/transfer/transfer_steps.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/sys_dict_keys.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/reading_runs.h"
#include "lexicon/lookup/sys_dict_source.h"

namespace {

// The particles that make a verb of two words with the verb before them.
constexpr const char* kParticles[] = {"up", "down", "out",  "off",  "on",
                                      "in", "back", "away", "over", "around"};

bool IsParticleWord(const std::string& lower) {
  for (const char* p : kParticles)
    if (lower == p) return true;
  return false;
}

// A reading of the verb of two words: its record and the reading's index.
struct PhrasalReading {
  DictRecord* record = nullptr;
  int32_t index = -1;
};

// Ranks a reading of the two-word verb against the verb's own category
// name ("vt1p", "it1", "pt1"): the same name first, then the same form and
// transitivity, then the transitivity alone; 0 when it does not fit.
int Fit(const char* own, const char* other, bool has_object) {
  if (std::strlen(own) < 2 || std::strlen(other) < 2) return 0;
  bool transitive = other[1] == 't';
  if (other[1] != 't' && other[1] != 'i') return 0;
  if (has_object != transitive) return 0;
  if (std::strcmp(own, other) == 0) return 4;
  if (own[0] == other[0] && own[1] == other[1]) return 3;
  return own[0] == other[0] ? 2 : 1;
}

// The system dictionary's reading of |key| that fits the verb best.
PhrasalReading FindPhrasalReading(const std::string& key, const char* own_tag,
                                  bool has_object) {
  PhrasalReading found;
  const auto length = static_cast<int32_t>(key.size());
  // The key files' own search: the look-up's result cache, which remembers
  // the searches of the sentence's tokens, is left as it is.
  const char* first = nullptr;
  if (SysKeyFirst(key.c_str(), length, &first) < 0 || first == nullptr ||
      std::strcmp(first, key.c_str()) != 0)
    return found;
  alignas(Reading) static uint8_t buffer[32 * sizeof(Reading)];
  ReadingList list;
  InitReadingList(&list, buffer, sizeof buffer);
  if (SysDictReadings(&list, length, 0, 0, 0) < 0) return found;
  int best = 0;
  for (int32_t i = 0; i < ReadingCount(&list); ++i) {
    Reading r;
    std::memcpy(&r, list.base + i * sizeof(Reading), sizeof r);
    char tag[8] = {};
    PosCodeName(static_cast<uint16_t>(r.posCode) >> 4, tag);
    int fit = Fit(own_tag, tag, has_object);
    if (fit <= best) continue;
    DictRecord* record = nullptr;
    if (GetDictRecord(r.sourceKind, r.recordRef, &record) < 0 || record == nullptr ||
        r.readingIndex >= record->readingCount)
      continue;
    best = fit;
    found.record = record;
    found.index = r.readingIndex;
  }
  return found;
}

// The word of verb node |v| takes reading |p|'s Korean and frame, as the
// tree loader fills a word from its reading.
bool TakeReading(TreeWord* w, const PhrasalReading& p) {
  DictRecordSections sections;
  if (SplitDictRecord(p.record, &sections) < 0) return false;
  const DictReading& entry = sections.readings[p.index];
  const char* text = DictRecordText(sections, entry.translation);
  if (text == nullptr || text[0] == '\0') return false;
  w->entry = &entry;
  w->texts = sections.texts;
  w->patterns = entry.item_count > 0 ? sections.features + entry.first_item : nullptr;
  w->patternCount = w->patterns != nullptr ? entry.item_count : 0;
  w->values = sections.codes;
  w->valueCount = p.record->codeCount;
  w->text = text;
  w->features = static_cast<uint32_t>(entry.attr2);
  w->variant = entry.flag_byte;
  w->conjClass = entry.conj_class;
  w->entryKind = entry.final_class;
  w->entryStyle = entry.ending_code;
  return true;
}

// Whether |tag| names a reading of a verb: finite, bare, gerund or
// participle, transitive or intransitive ("vt1p", "ii1", "gt1s", "pt1").
bool IsVerbTag(const char* tag) {
  return std::strchr("vipgr", tag[0]) != nullptr && tag[0] != '\0' &&
         (tag[1] == 't' || tag[1] == 'i');
}

// The particle under verb node |v|: a word node of its own with no words
// under it, after the verb's object.  The parse reads it as an adverb, or
// "on" and "off" as the state the object is left in ("turn it off").  An
// object that an intransitive reading of the verb took as an adverbial noun
// ("look the word up") is named in |*adverbial|.
int16_t ParticleAfterObject(int16_t v, bool* has_object, int16_t* adverbial) {
  *has_object = false;
  *adverbial = kNoNode;
  int16_t particle = kNoNode;
  for (int16_t c = Node(v).child; IsNode(c); c = Node(c).next) {
    uint8_t cat = CatOf(c);
    if (cat == 'O') *has_object = true;
    if (cat == 'E' && particle == kNoNode) *adverbial = c;
    if (particle != kNoNode || Node(c).child != kNoNode || WordOf(c) < 0) continue;
    std::string lower = LowerEnglish(c);
    if ((cat == 'D' && IsParticleWord(lower)) ||
        (cat == 'C' && (lower == "on" || lower == "off")))
      particle = c;
  }
  if (particle == kNoNode) *adverbial = kNoNode;
  return particle;
}

void JoinVerbParticle(int16_t v) {
  TreeWord* w = WordRecord(v);
  if (w == nullptr || w->entry == nullptr || w->texts == nullptr ||
      w->source == kSourceLearnDict || !IsVerbTag(w->tag))
    return;
  bool has_object = false;
  int16_t adverbial = kNoNode;
  int16_t particle = ParticleAfterObject(v, &has_object, &adverbial);
  if (particle == kNoNode) return;
  // The headword is the first text of the verb's record: its base form.
  std::string key = w->texts;
  if (key.empty() || key.find(' ') != std::string::npos) return;
  key += ' ';
  key += LowerEnglish(particle);
  PhrasalReading p = FindPhrasalReading(key, w->tag, has_object);
  if (p.record == nullptr && !has_object && adverbial != kNoNode) {
    // "look the word up": the noun is the object of the verb of two words.
    p = FindPhrasalReading(key, w->tag, true);
    if (p.record != nullptr) Node(adverbial).cat = 'O';
  }
  if (p.record == nullptr || !TakeReading(w, p)) return;
  DetachNode(particle);
}

}  // namespace

void JoinVerbParticles() {
  WalkChildrenFirst(0, [](int16_t n) { JoinVerbParticle(n); });
}
