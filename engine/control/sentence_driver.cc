#include "engine/control/sentence_driver.h"

#include <algorithm>
#include <cstring>

#include "engine/analysis/chart_parser.h"
#include "engine/analysis/literal_lines.h"
#include "engine/analysis/parse_builder.h"
#include "engine/control/engine_control.h"
#include "engine/generation/generate_sentence.h"
#include "engine/text/input_segmentation.h"
#include "engine/text/table_rows.h"
#include "engine/transfer/transfer.h"
#include "engine/transfer/tree_loader.h"
#include "engine/units/candidate_store.h"
#include "engine/units/edited_word_cache.h"
#include "engine/units/translation_unit.h"
#include "engine/units/unit_state.h"
#include "engine/words/equiv_list.h"
#include "lexicon/base/server_hooks.h"
#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/reading.h"

namespace {

constexpr int32_t kReadingSize = sizeof(Reading);
constexpr int32_t kParseModeOne = 1;
constexpr int32_t kUnitTypeNumbers = 3;
constexpr int32_t kHeadingParses = 4;

uint8_t* g_reading_buffer = nullptr;
uint8_t* g_parse_buffer = nullptr;
// The readings of the sentence analysed last, which its parses name.
ReadingList g_readings = {nullptr, 0, 0};
int32_t g_reading_count = 0;

Status TransferStage(SentenceResult* view, const uint8_t* parse, int32_t parse_bytes,
                     int32_t option_word) {
  return TransferParseTree(view, parse, parse_bytes,
                           SentenceReadings{&g_readings, g_reading_count}, option_word);
}

const AnalysisStages kEngineStages = {&LookUpSentence, &ParseChart, &BuildParseStructure,
                                      &TransferStage, &GenerateSentence};
AnalysisStages g_stages = kEngineStages;

char g_source_copy[kTextBufferSize];
char g_work_copy[kTextBufferSize];
UnitRange g_ranges[kMaxRanges];
int32_t g_range_count = 0;
int32_t g_type3 = 0;
// The text that TranslateText translates opens with a list's bullet.
bool g_list_item = false;

// The caller's segments and, beside them, the spans of the text that pass
// through as they stand (sign-off lines, bug references).
SegmentTable WithLiteralSegments(const char* text, const SegmentTable& table) {
  SegmentTable with = table;
  AddLiteralSegments(text, &with);
  return with;
}

// The serialized parse at |p| (its header: node, word and slot counts and the
// score, uint16 each; node 0 the root, its category at byte 12): its size, 0
// when it does not fit in |room|.
struct ParseRecord {
  int32_t size;
  uint16_t score;
  uint8_t root_category;
};

uint16_t U16At(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

ParseRecord ReadParseRecord(const uint8_t* p, int32_t room) {
  const int32_t size = SerializedTreeSize(p, room);
  if (size < 0 || U16At(p) == 0) return {0, 0, 0};
  return {size, U16At(p + 6), p[kParseHeaderBytes + 12]};
}

// A heading is a noun phrase where it can be one: among the |count| parses
// of the buffer, the first whose root is a noun phrase and whose score is
// close to the best's goes first ("Trigger names": 트리거 이름, not an order
// to trigger names).  A heading that only a verb phrase reads keeps it.
// Whether the first parse is now a noun phrase.
bool PreferNounPhrase(int32_t count) {
  constexpr int32_t kHeadingNounMargin = 4;
  static uint8_t moved[kParseBufferSize];
  int32_t offset = 0;
  int32_t best = 0;
  for (int32_t k = 0; k < count; ++k) {
    ParseRecord r = ReadParseRecord(g_parse_buffer + offset, kParseBufferSize - offset);
    if (r.size == 0) return false;
    if (k == 0) {
      if (r.root_category == 'N') return true;
      best = r.score;
    } else if (r.score > best + kHeadingNounMargin) {
      return false;
    } else if (r.root_category == 'N') {
      // The noun phrase's record moves in front of the ones before it.
      std::memcpy(moved, g_parse_buffer + offset, static_cast<size_t>(r.size));
      std::memmove(g_parse_buffer + r.size, g_parse_buffer, static_cast<size_t>(offset));
      std::memcpy(g_parse_buffer, moved, static_cast<size_t>(r.size));
      return true;
    }
    offset += r.size;
  }
  return false;
}

// A piece that reads as a whole sentence: it opens with a capital and ends
// in a sentence's final mark.
bool ReadsAsSentence(const char* text) {
  int32_t length = static_cast<int32_t>(strnlen(text, kTextBufferSize));
  while (length > 0 && text[length - 1] == ' ') --length;
  return length > 1 && text[0] >= 'A' && text[0] <= 'Z' &&
         std::strchr(".!?", text[length - 1]) != nullptr;
}

// A list's label: two or three words that open with a capital and close
// with one period.
bool ReadsAsListLabel(const char* text) {
  int32_t length = static_cast<int32_t>(strnlen(text, kTextBufferSize));
  while (length > 0 && text[length - 1] == ' ') --length;
  if (length < 3 || text[0] < 'A' || text[0] > 'Z' || text[length - 1] != '.' ||
      text[length - 2] == '.')
    return false;
  int32_t words = 1;
  for (int32_t i = 0; i < length; ++i)
    if (text[i] == ' ') ++words;
  return words >= 2 && words <= 3;
}

// A line that reads as a heading or a label: a few words that open with a
// capital and end without the final punctuation of a sentence ("Installing
// ccache", "Known Problems").  A line that opens with a small letter goes on
// from the line before it.
bool ReadsAsHeading(const char* text) {
  int32_t length = static_cast<int32_t>(strnlen(text, kTextBufferSize));
  while (length > 0 && text[length - 1] == ' ') --length;
  if (length == 0 || text[0] < 'A' || text[0] > 'Z') return false;
  int32_t words = 1;
  for (int32_t i = 0; i < length; ++i)
    if (text[i] == ' ') ++words;
  if (std::strchr(".!?:;,)\"'", text[length - 1]) != nullptr) return false;
  return words <= 6;
}

}  // namespace

const AnalysisStages& EngineAnalysisStages() { return kEngineStages; }

void InstallAnalysisStages(const AnalysisStages* stages) {
  g_stages = stages != nullptr ? *stages : kEngineStages;
}

const AnalysisStages& CurrentAnalysisStages() { return g_stages; }

void SetDriverBuffers(uint8_t* reading_buffer, uint8_t* parse_buffer) {
  g_reading_buffer = reading_buffer;
  g_parse_buffer = parse_buffer;
}

UnitRange* CurrentRanges(int32_t* count) {
  *count = g_range_count;
  return g_ranges;
}

Status SetTranslationRanges(const char* source, const UnitRange* ranges, int32_t count) {
  if (source == nullptr || count < 0 || count > kMaxRanges ||
      (count > 0 && ranges == nullptr))
    return status::kBadArgument;
  size_t length = strnlen(source, kTextBufferSize);
  if (length > static_cast<size_t>(kMaxTextLength)) return status::kTextTooLong;
  std::memcpy(g_source_copy, source, length + 1);
  if (count > 0) std::memcpy(g_ranges, ranges, count * sizeof(UnitRange));
  g_range_count = count;
  g_type3 = 0;
  return 0;
}

int32_t Type3Flag() { return g_type3; }
const char* SourceCopy() { return g_source_copy; }

Status TranslateText(const char* text, int32_t unit_type, int32_t count,
                     const SegmentTable* table) {
  if (text == nullptr || table == nullptr) return status::kBadArgument;
  size_t length = strnlen(text, kTextBufferSize);
  if (length > static_cast<size_t>(kMaxTextLength)) return status::kTextTooLong;
  Status s = CheckSegmentTable(*table, static_cast<int32_t>(length));
  if (s < 0) return s;
  int32_t lookup_flags = GetLookUpFlags();
  int32_t option_word = GetOptionWord();
  g_list_item = ListBulletLength(text, static_cast<int32_t>(length)) > 0;
  if (unit_type == 1 || unit_type == kUnitTypeParseModeOne) {
    lookup_flags |= kLookUpFoldEvery;
  }
  MarkDefaultBusy();
  // A row of a table: each cell translated alone, in its column.
  TableCell cells[kMaxTableCells];
  if (count == 1 && table->count == 0 && (unit_type == 0 || unit_type == 1) &&
      TableRowCells(text, static_cast<int32_t>(length), cells, kMaxTableCells) > 0) {
    ClearEditedWords();
    g_type3 = 0;
    return TranslateTableRow(text, lookup_flags, option_word);
  }
  std::memcpy(g_source_copy, text, length + 1);
  SegmentTable segments = WithLiteralSegments(g_source_copy, *table);
  s = SegmentInput(g_source_copy, g_work_copy, unit_type, &segments, g_ranges);
  if (s < 0) return s;
  g_range_count = s;
  ClearEditedWords();
  ResetUnits(g_work_copy);
  Status root =
      BuildUnits(g_work_copy, g_ranges, g_range_count, lookup_flags, option_word);
  SetCurrentUnit(root);
  if (root < 0) return root;
  g_type3 = unit_type == kUnitTypeNumbers ? 1 : 0;
  return TranslateUnit(root, count, g_source_copy, g_ranges, g_range_count);
}

Status TranslateSentence(SentenceResult* view, int32_t count) {
  int32_t n = 0;
  if (view->header.unit_type != kUnitTypeNoTranslation) {
    int32_t parse_mode = view->header.unit_type == kUnitTypeParseModeOne
                             ? kParseModeOne
                             : view->header.unit_type;
    int32_t option_word = view->option_word;
    int32_t lookup_flags = view->lookup_flags;
    // A bracketed or quoted piece that is a whole sentence ("(NB: Triggers
    // are intended for events.)") is read by the piece's own rules first,
    // which take a statement with its period whole; where they find only
    // fragments, it is parsed as a sentence, so that a label before it stays
    // in front (the piece's fragments put it last).
    const bool piece_as_sentence =
        parse_mode == kParseModePiece && ReadsAsSentence(view->text);
    // A heading is parsed as a title, its words looked up as a title's are
    // (Title Case: "Known Problems"), and a noun phrase among its parses
    // goes first (PreferNounPhrase).
    n = std::min(count, kMaxCandidates);
    if (n > 0 && parse_mode == kParseModeSentence && ReadsAsHeading(view->text)) {
      Status a = AnalyzeSentence(view->text, std::max(n, kHeadingParses), kParseModeOne,
                                 lookup_flags | kLookUpFoldEvery, view->option_word);
      if (a > 0) PreferNounPhrase(a);
      option_word |= kModeHeading;
      n = std::min(n, a);
    } else if (n > 0 && parse_mode == kParseModeSentence && g_list_item &&
               ReadsAsListLabel(view->text)) {
      // A list's label ("* File triggers.") is a heading when a noun phrase
      // reads it; else it is the sentence it says ("* Run make.").
      Status a = AnalyzeSentence(view->text, std::max(n, kHeadingParses), kParseModeOne,
                                 lookup_flags | kLookUpFoldEvery, view->option_word);
      if (a > 0 && PreferNounPhrase(a)) {
        option_word |= kModeHeading;
      } else {
        a = AnalyzeSentence(view->text, n, parse_mode, lookup_flags, view->option_word);
      }
      n = std::min(n, a);
    } else if (n > 0) {
      Status a =
          AnalyzeSentence(view->text, n, parse_mode, lookup_flags, view->option_word);
      if (piece_as_sentence && (a == 0 || (a > 0 && ChartUsedFragments())))
        a = AnalyzeSentence(view->text, n, kParseModeSentence, lookup_flags,
                            view->option_word);
      n = std::min(n, a);
    }
    if (n > 0) n = GenerateCandidates(view, n, option_word);
  }
  if (n <= 0) {
    Status s = MakeFallbackResult(view, view->text);
    if (s < 0) {
      // No room left in the shared arrays: the source text stands alone.
      view->header.word_count = view->header.item_count = 0;
      view->header.entry_count = view->header.byte_count = 0;
      std::strcpy(view->output, view->text);
      n = s;
    } else if (n == 0) {
      n = 1;
    }
  }
  SetStoredCandidateCount(n);
  return n;
}

Status AnalyzeSentence(const char* text, int32_t count, int32_t parse_mode,
                       int32_t lookup_flags, int32_t option_word) {
  if (g_reading_buffer == nullptr || g_parse_buffer == nullptr) return 0;
  int16_t start = 0;
  int16_t length = static_cast<int16_t>(strnlen(text, kMaxTextLength));
  g_reading_count = 0;
  Status readings = g_stages.look_up_sentence(text, g_reading_buffer, kReadingBufferSize,
                                              &start, &length, lookup_flags, 1);
  if (readings < 1) return readings;
  if (readings > kReadingBufferSize / kReadingSize) return status::kNoProgress;
  g_readings = {g_reading_buffer, static_cast<uint32_t>(kReadingBufferSize),
                static_cast<uint32_t>(readings * kReadingSize)};
  g_reading_count = readings;
  Status s = g_stages.parse_chart(static_cast<int16_t>(parse_mode), &g_readings, readings,
                                  text, option_word & kOptionO);
  if (s < 0) return s;
  return g_stages.build_parse_structure(count, &g_readings, readings, g_parse_buffer,
                                        kParseBufferSize);
}

Status GenerateCandidates(SentenceResult* view, int32_t count, int32_t option_word) {
  ResetCandidates();
  int32_t consumed = 0;
  for (int32_t j = 0; j < count; ++j) {
    if (consumed >= kParseBufferSize) break;
    Status r = g_stages.transfer_parse_tree(view, g_parse_buffer + consumed,
                                            kParseBufferSize - consumed, option_word);
    if (r < 0) return r;
    consumed += r;
    Status g = g_stages.generate_sentence(view, option_word);
    if (g < 0) {
      if (j == 0) return g;
      continue;
    }
    if (AppendCandidate(*view) < 0) break;
  }
  return WrittenCandidateCount();
}

Status RestoreTranslationState(const uint8_t* record, int32_t length,
                               const SegmentTable* table) {
  if (table == nullptr) return status::kBadArgument;
  static UnitStateLayout layout;
  Status s = CheckUnitState(record, length, &layout);
  if (s < 0) return s;
  s = CheckSegmentTable(*table, layout.source_length);
  if (s < 0) return s;
  ApplyUnitState(record, layout);
  SetCurrentUnit(0);
  // The candidates and the equivalents list belong to the sentence translated
  // last, which the restored state need not be.
  ResetCandidates();
  SetStoredCandidateCount(0);
  ResetEquivList();
  const UnitTable& t = Units();
  std::memcpy(g_source_copy, t.source, layout.source_length + 1);
  int32_t unit_type = t.header.unit_count > 0 ? t.units[0].result.unit_type : 0;
  ClearEditedWords();
  SegmentTable segments = WithLiteralSegments(g_source_copy, *table);
  s = SegmentInput(g_source_copy, g_work_copy, unit_type, &segments, g_ranges);
  if (s < 0) return s;
  g_range_count = s;
  // The restored text is already a work copy; segmenting it again only finds
  // its ranges.  It stays as restored: blanking an escape mark that the first
  // segmentation left (a "\}" inside an unclosed "\[") would change the state.
  g_type3 = unit_type == kUnitTypeNumbers ? 1 : 0;
  for (int32_t k = 0; k < t.header.unit_count; ++k) {
    const TranUnit& u = t.units[k];
    for (int32_t i = 0; i < g_range_count; ++i) {
      UnitRange& r = g_ranges[i];
      if (r.own_unit < 0 && r.start == u.start && r.length == u.length) {
        r.own_unit = static_cast<int16_t>(k);
        r.parent_unit = u.parent == kNoParent ? -1 : u.parent;
        break;
      }
    }
  }
  for (int32_t i = 0; i < g_range_count; ++i) {
    UnitRange& r = g_ranges[i];
    if (r.own_unit >= 0) continue;
    Status unit = FindParentUnit(CurrentUnit(), r.start, r.length);
    r.own_unit = static_cast<int16_t>(unit < 0 ? -1 : unit);
    r.parent_unit = -1;
  }
  return g_range_count;
}

Status SaveTranslationState(uint8_t* record, int32_t size, SegmentTable* source_table,
                            SegmentTable* target_table) {
  Status length = SaveUnitState(record, size);
  if (length < 0) return length;
  Status s = FillSegmentTables(g_ranges, g_range_count, source_table, target_table);
  return s < 0 ? s : length;
}
