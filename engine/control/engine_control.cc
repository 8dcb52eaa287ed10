/*
 * Holds the engine's process-wide settings and opens and closes its modules. EngineInit first
 * closes whatever an earlier start left, resets codes and options to their start values and builds
 * the four system paths from the folder. It then calls OpenEngine, which opens the modules in a
 * fixed order and stops at the first failure without undoing the ones already opened. CloseEngine,
 * run by EngineTerm, shuts down every module whether or not it opened. ApplyModeRecord turns a
 * mode record into the option word and look-up flags that the getters return.
 */
#include "engine/control/engine_control.h"

#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/analysis/chart_parser.h"
#include "engine/analysis/parse_builder.h"
#include "engine/analysis/reading_check_hook.h"
#include "engine/analysis/work_arena.h"
#include "engine/control/sentence_driver.h"
#include "engine/korean/substitution_table.h"
#include "engine/special/special_expr.h"
#include "engine/transfer/tree_table.h"
#include "engine/units/candidate_store.h"
#include "engine/units/edited_word_cache.h"
#include "engine/units/nested_units.h"
#include "engine/units/translation_unit.h"
#include "engine/words/equiv_list.h"
#include "engine/words/word_info.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/dictionaries/lexical_tables.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "lexicon/lookup/lookup_caches.h"
#include "lexicon/lookup/lookup_hooks.h"
#include "lexicon/lookup/token_lookup.h"
#include "lexicon/store/file_extension.h"
#include "lexicon/store/paged_dict.h"

namespace {

// EngineInit copies these back into g_parser_limits, so every start begins with 30, 20 and 56.
constexpr int16_t kStartParserLimits[3] = {30, 20, 56};
constexpr int32_t kEquivListReady = 0;

// The engine's answers to the look-up's questions.
const LookUpHooks kEngineLookUpHooks = {
    &ClearEditedWords,      &EditedWordCode,   &LookUpEditedWord,
    &FitTokenToEditedWord,  &MatchSpecialExpr, &NextSpecialExprReading,
    &SpecialExprMatchValue, &CheckReadings,    &MatchNestedUnit,
    &NextNestedUnitStart,   &LookUpNestedUnit};

// Filled by SetSystemPaths and passed to OpenEngine; they hold their last contents until the next
// SetSystemPaths.
char g_system_base[kSystemPathSize];
char g_feature_file[kSystemPathSize];
char g_grammar[kSystemPathSize];
char g_substitution_table[kSystemPathSize];
// The second system dictionary's base name: an engine-wide scratch text that
// nothing fills, so no second dictionary is opened.
char g_second_base[kSystemPathSize];

// Only option_k is set, which matches the start value kOptionK of g_option_word below.
ModeRecord g_mode = {0, 0, 0, 0, 1, 0, 0, 0};
uint16_t g_option_word = kOptionK;
int32_t g_lookup_flags = kLookUpFallback;
uint8_t g_s_flag = 0;
uint8_t g_generation_options[5];
// Overwritten from kStartParserLimits on each EngineInit.
int16_t g_parser_limits[3] = {30, 20, 56};
// The numbers that readings of the system and the learning dictionary show as
// their source dictionary until a dictionary list sets them.
constexpr int16_t kStartSystemDictCode = 1;
constexpr int16_t kStartLearnDictCode = 2;
int16_t g_system_dict_code = kStartSystemDictCode;
int16_t g_learn_dict_code = kStartLearnDictCode;

uint8_t* g_reading_buffer = nullptr;
// Set only once OpenEquivList has succeeded, so CloseEngine calls CloseEquivList only for a list
// that was opened.
bool g_equiv_list_open = false;
bool g_open = false;

// Only the names are fixed here; EngineInit fills each code through SymbolToCode after OpenEngine
// has succeeded.
SemanticFeature g_features[kSemanticFeatureCount] = {
    {"ACTION", 0},   {"ANIMAL", 0},   {"ANIMATE", 0},      {"BUILDING", 0},
    {"COLOR", 0},    {"COMPUTER", 0}, {"CONDITION", 0},    {"FOOD", 0},
    {"GAS", 0},      {"HUMAN", 0},    {"IDEA", 0},         {"it", 0},
    {"LAW", 0},      {"LOCATION", 0}, {"MACHINE", 0},      {"MATERIAL", 0},
    {"MATTER", 0},   {"MEDICINE", 0}, {"METHOD", 0},       {"NATION", 0},
    {"NUMBER", 0},   {"oneself", 0},  {"ORGANIZATION", 0}, {"PERIOD", 0},
    {"PICTURE", 0},  {"PLANT", 0},    {"PLAY", 0},         {"POSITION", 0},
    {"RELATION", 0}, {"RIGHT", 0},    {"SOUND", 0},        {"THING", 0},
    {"TIME", 0},     {"UNIT", 0},     {"VEHICLE", 0},      {"WEATHER", 0}};

void BuildPath(char* out, const char* folder, const char* tail) {
  // snprintf cuts a longer result to kSystemPathSize - 1 bytes and always ends it in NUL.
  std::snprintf(out, kSystemPathSize, "%s%s", folder, tail);
}

// Builds the option word from scratch: a record with option_o and option_k gives 0x0003, and
// case_fold adds kLookUpFoldEvery, giving look-up flags of 0x0A instead of 0x08.
void DeriveModeWords(const ModeRecord& r) {
  uint16_t word = 0;
  if (r.option_o) word |= kOptionO;
  if (r.option_i) word |= kOptionI;
  if (r.option_d) word |= kOptionD;
  if (r.option_k) word |= kOptionK;
  g_option_word = word;
  g_lookup_flags = kLookUpFallback | (r.case_fold ? kLookUpFoldEvery : 0);
}

}  // namespace

Status SetSystemPaths(const char* folder) {
  if (folder == nullptr) return status::kBadArgument;
  // strnlen reads at most 241 bytes, so an unterminated folder is not scanned past that. A
  // 240-byte folder plus "/sys/chdb.tbl" is 253 bytes, which fits in 264.
  if (strnlen(folder, kMaxDictFolder + 1) > static_cast<size_t>(kMaxDictFolder)) {
    return status::kBadArgument;
  }
  BuildPath(g_system_base, folder, "/sys/sys");
  BuildPath(g_feature_file, folder, "/sys/sys.ft");
  BuildPath(g_grammar, folder, "/sys/grammar");
  BuildPath(g_substitution_table, folder, "/sys/chdb.tbl");
  return 0;
}

const char* SystemDictBase() { return g_system_base; }
const char* FeatureFilePath() { return g_feature_file; }
const char* GrammarPath() { return g_grammar; }
const char* SubstitutionTablePath() { return g_substitution_table; }

Status EngineInit(const char* folder) {
  // From here on the look-up asks the engine; the hooks stay installed.
  InstallLookUpHooks(&kEngineLookUpHooks);
  // Whatever an earlier start left open, fully or half, is closed first, and
  // nothing of an earlier run's texts and dictionary list is kept: a new start
  // has translated nothing yet.
  EngineTerm();
  ResetUnits("");
  g_system_dict_code = kStartSystemDictCode;
  g_learn_dict_code = kStartLearnDictCode;
  // A bad folder returns here, after the earlier modules were closed and before anything opens, so
  // g_open stays false.
  Status s = SetSystemPaths(folder);
  if (s < 0) return s;
  RecognizerOptions = kRecognizerStartOptions;
  std::memset(g_generation_options, 0, sizeof g_generation_options);
  g_mode = ModeRecord{0, 0, 0, 0, 1, 0, 0, 0};
  DeriveModeWords(g_mode);
  g_s_flag = 0;
  std::memcpy(g_parser_limits, kStartParserLimits, sizeof g_parser_limits);
  s = OpenEngine(g_system_base, g_second_base, g_feature_file, g_grammar,
                 g_substitution_table);
  if (s < 0) return s;
  // The codes depend on the symbol table that OpenEngine has just loaded, so this loop must stay
  // after it.
  for (SemanticFeature& f : g_features)
    f.code = static_cast<int16_t>(SymbolToCode(f.name));
  InitSemanticKeys();
  // Set only when every step succeeded. A failure leaves some modules open but g_open false; the
  // EngineTerm at the next start closes them.
  g_open = true;
  return 0;
}

void EngineTerm() {
  CloseEngine();
  g_open = false;
}

bool EngineIsOpen() { return g_open; }

Status OpenEngine(const char* system_base, const char* second_base,
                  const char* feature_file, const char* grammar,
                  const char* substitution_table) {
  Status s = OpenLexicalTables(system_base, second_base, feature_file, grammar);
  if (s < 0) return s;
  // The chart parser must be initialised before arena B is used, because the arenas lie over its
  // arrays.
  s = InitChartParser();
  if (s < 0) return s;
  ResetWorkArenaB();
  auto* parse_buffer = static_cast<uint8_t*>(WorkArenaAllocB(kParseBufferSize));
  if (parse_buffer == nullptr) return status::kNoMemory;
  // This fails if arena B has not given out the parse buffer; the buffer is allocated first on
  // purpose.
  s = OpenSysDict(system_base, second_base, nullptr, 0x18000);
  if (s < 0) return s;
  s = InitParseBuilder(feature_file);
  if (s < 0) return s;
  s = InitTransfer();
  if (s < 0) return s;
  LoadSubstitutionTable(substitution_table);
  OpenLookUpCaches();
  // The reset makes the rest the whole of arena C, 0x40000 bytes, all of which becomes the
  // candidate store.
  ResetWorkArenaC();
  int32_t store_size = 0;
  auto* store = static_cast<uint8_t*>(TakeArenaRest(&store_size));
  // Fewer than kMinCandidateStore bytes count as out of memory, just as a null block does.
  if (store == nullptr || store_size < kMinCandidateStore) return status::kNoMemory;
  SetCandidateStore(store, store_size);
  if (OpenEquivList() != kEquivListReady) return status::kNoMemory;
  g_equiv_list_open = true;
  g_reading_buffer = static_cast<uint8_t*>(std::malloc(kReadingBufferSize));
  if (g_reading_buffer == nullptr) return status::kNoMemory;
  // The driver takes both buffers only after every module before it has opened.
  SetDriverBuffers(g_reading_buffer, parse_buffer);
  return 0;
}

void CloseEngine() {
  // The driver and the candidate store let go of their buffers first, because those buffers lie in
  // the parser's arrays and in g_reading_buffer, which are released below.
  SetDriverBuffers(nullptr, nullptr);
  SetCandidateStore(nullptr, 0);
  CloseLexicalTables();
  TermChartParser();
  CloseSysDict();
  TermParseBuilder();
  TermTransfer();
  FreeSubstitutionTable();
  CloseLookUpCaches();
  if (g_equiv_list_open) CloseEquivList();
  g_equiv_list_open = false;
  // free of null does nothing, so closing an engine that never opened fully still runs through.
  std::free(g_reading_buffer);
  g_reading_buffer = nullptr;
}

void ApplyModeRecord(const ModeRecord& record) {
  // The record takes effect in steps: the learn flags, the case mode, the option word and look-up
  // flags, and then the cleared caches, so that no reading cached under the old flags is reused.
  SetLearnFlags(record.learning);
  SetDefaultCaseMode(record.case_fold ? kCaseAnyLetter : kCaseExact);
  DeriveModeWords(record);
  ClearLookUpCaches();
  g_mode = record;
}

const ModeRecord& CurrentModeRecord() { return g_mode; }

void SetSFlag(uint8_t value) {
  if (value != g_s_flag) g_s_flag = value;
}

uint8_t GetSFlag() { return g_s_flag; }
int32_t GetOptionWord() { return g_option_word; }
int32_t GetLookUpFlags() { return g_lookup_flags; }

// Any index outside 0..2 gives 0 instead of reading past the array.
int16_t ParserLimit(int32_t index) {
  return index >= 0 && index < 3 ? g_parser_limits[index] : 0;
}

uint8_t* GenerationOptionBytes() { return g_generation_options; }

// The cases, in order: 128 gives the system code, 6 gives 0, 32 gives the learning code. Any other
// kind with neither bit 0x02 nor 0x04, or with 0x10, goes to the user list: 16 gives
// UserDictIdAt(16), cut to 16 bits. Everything else gives the system code; 2, for example, has
// 0x02 and no 0x10.
int32_t DictCodeOfKind(int32_t kind) {
  if (kind == 128) return g_system_dict_code;
  if (kind == 6) return 0;
  if ((kind & 0x06) == 0 || (kind & 0x10) != 0) {
    if (kind == 32) return g_learn_dict_code;
    return UserDictIdAt(kind) & 0xFFFF;
  }
  return g_system_dict_code;
}

void SetSystemDictCode(int16_t value) { g_system_dict_code = value; }
void SetLearnDictCode(int16_t value) { g_learn_dict_code = value; }
int16_t SystemDictCode() { return g_system_dict_code; }
int16_t LearnDictCode() { return g_learn_dict_code; }

const SemanticFeature* SemanticFeatureTable() { return g_features; }

int32_t GetDictKind(const char* path) {
  if (path == nullptr) return 0;
  // The 8 spare bytes leave room in |base| for a path somewhat longer than a system path.
  char base[kSystemPathSize + 8];
  const char* extension = SplitExtension(path, base, sizeof base);
  if (extension == nullptr) return 0;
  if (strcasecmp(extension, "dkp") == 0 || strcasecmp(extension, "dky") == 0 ||
      strcasecmp(extension, "dbs") == 0) {
    // A dictionary whose base name matches the system dictionary's gives kind 1 without its file
    // being read.
    if (std::strcmp(base, g_system_base) == 0) return 1;
    return IsPagedDictFile(base);
  }
  if (strcasecmp(extension, "udc") == 0 || strcasecmp(extension, "dir") == 0) {
    return GetUserDictKind(path);
  }
  if (strcasecmp(extension, "ldc") == 0) return IsLearnDictFile(path);
  // A key file is first tried as a user dictionary, then as a learning dictionary.
  if (strcasecmp(extension, "key") == 0) {
    int32_t kind = GetUserDictKind(path);
    return kind != 0 ? kind : IsLearnDictFile(path);
  }
  return 0;
}

Status ChangeSymbolTable(const char* path) {
  // A file that cannot be loaded whole leaves the table in use: every
  // session translates with it.
  return ReplaceSymbolTable(path);
}
