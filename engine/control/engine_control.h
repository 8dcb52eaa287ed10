// Engine start-up and shut-down, the global options and modes, the list codes
// of the dictionaries, and the dictionary-kind test.
//
// EngineInit installs the engine's answers to the look-up's questions
// (lexicon/lookup/lookup_hooks.h), builds the paths of the system files under
// the dictionary folder, sets every option to its start value and opens the
// engine's modules in one fixed order; EngineTerm closes them in the same
// order.

#ifndef VELL_ENGINE_CONTROL_ENGINE_CONTROL_H_
#define VELL_ENGINE_CONTROL_ENGINE_CONTROL_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/recognizer_options.h"

// Size of each system path buffer.
inline constexpr int32_t kSystemPathSize = 264;
// The longest dictionary folder: room is left behind it for "/sys/sys.ft" and
// the extensions and letters that the modules append.
inline constexpr int32_t kMaxDictFolder = 240;

// The mode record that SetMode builds from its letters.
struct ModeRecord {
  uint8_t case_fold;  // C
  uint8_t option_o;   // O
  uint8_t option_i;   // I
  uint8_t option_d;   // D
  uint8_t option_k;   // K
  uint8_t learning;   // bit 0 W, bit 1 P
  uint8_t unused;
  uint8_t no_change;  // bit 0 N
};
static_assert(sizeof(ModeRecord) == 8);

// Option word bits.
inline constexpr uint16_t kOptionK = 0x0001;
inline constexpr uint16_t kOptionO = 0x0002;
inline constexpr uint16_t kOptionI = 0x0004;
inline constexpr uint16_t kOptionD = 0x0008;

// Look-up flags.
inline constexpr int32_t kLookUpFoldEvery = 0x02;
inline constexpr int32_t kLookUpFallback = 0x08;

// 0, or the first negative status: status::kBadArgument for a null folder or
// one longer than kMaxDictFolder; a module's status when it cannot open.
Status EngineInit(const char* folder);
void EngineTerm();
// True between a successful EngineInit and EngineTerm.
bool EngineIsOpen();

Status SetSystemPaths(const char* folder);
const char* SystemDictBase();
const char* FeatureFilePath();
const char* GrammarPath();
const char* SubstitutionTablePath();

Status OpenEngine(const char* system_base, const char* second_base,
                  const char* feature_file, const char* grammar,
                  const char* substitution_table);
void CloseEngine();

void ApplyModeRecord(const ModeRecord& record);
const ModeRecord& CurrentModeRecord();
void SetSFlag(uint8_t value);
uint8_t GetSFlag();
int32_t GetOptionWord();
int32_t GetLookUpFlags();
// The chart parser's three limits (30, 20, 56 after start-up).
int16_t ParserLimit(int32_t index);
// The five option bytes of Korean generation (0 after start-up).
uint8_t* GenerationOptionBytes();

// The list code of a reading's source kind.
int32_t DictCodeOfKind(int32_t source_kind);
void SetSystemDictCode(int16_t value);
void SetLearnDictCode(int16_t value);
int16_t SystemDictCode();
int16_t LearnDictCode();

// The semantic features whose codes the word analysis prints.
inline constexpr int32_t kSemanticFeatureCount = 36;
struct SemanticFeature {
  const char* name;
  int16_t code;
};
const SemanticFeature* SemanticFeatureTable();

// The kind of a dictionary file by its extension and contents; 0 when none fits.
int32_t GetDictKind(const char* path);
// Loads |path| in place of the feature symbol table; the load's status.  A
// failed load keeps the table in use (ReplaceSymbolTable).
Status ChangeSymbolTable(const char* path);

#endif  // VELL_ENGINE_CONTROL_ENGINE_CONTROL_H_
