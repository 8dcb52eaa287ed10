// The engine's entry points: one per automation method of the translation
// server.  The server calls nothing else of the engine.
//
// Every entry works on the engine's process-wide state and is not re-entrant:
// the server lets one thread at a time in.  Results are 0 or a count on
// success and a negative status on failure; outputs go into buffers that the
// caller owns, with their sizes passed in.  Texts are NUL-terminated CP949.
//
// Init must come first.  After a TranslateSimple or Translate the current unit
// and the candidates of the last text serve SetTran, GetTrnTxt, GetEquiv, the
// word operations, GetInfo and CanLearn; SetInfo brings back a state that
// GetInfo gave out.

#ifndef VELL_ENGINE_CONTROL_ENGINE_ENTRY_H_
#define VELL_ENGINE_CONTROL_ENGINE_ENTRY_H_

#include <cstdint>

#include "engine/control/dict_name_record.h"
#include "engine/text/sentence_split.h"
#include "lexicon/base/status.h"

// Size of the GetEquiv span list: 22 i16 (44 bytes).
inline constexpr int32_t kEquivSpanValues = 22;
// Size of a GetInfo buffer that holds any state.
inline constexpr int32_t kMaxUnitInfo = 65536;

// Segment tables cross as their 200-byte little-endian blocks (a count of 0 to
// 32, then kind, first and last offset per segment; engine/text/segment_table.h).

// Writes the 18-character version string and its NUL (|out| 19 bytes or more).
Status EngVersion(char* out);
// Opens every engine module from the dictionary folder (no trailing slash, at
// most 240 bytes); 0 or the first negative status.
Status EngInit(const char* folder);
void EngEnd();

// Translates |text| (at most 2048 bytes) with one candidate and writes the
// whole translated text into |output| (|output_size| bytes).  The source table
// (null: no segments) is read and then refilled with the segments' source
// spans, the target table (null: not wanted) with their spans in the
// translation.
// A non-empty |template_text| translates into the template instead.  0 or a
// negative status: status::kTextTooLong for a longer text or a too small
// output; status::kBadArgument for a segment table whose count is outside
// 0..32 or whose offsets lie outside the text.
Status EngTranslateSimple(int32_t unit_type, const char* text, const char* template_text,
                          int32_t output_size, char* output, uint8_t* source_segments,
                          uint8_t* target_segments);
// Translates |text| with up to |count| candidates and copies their texts, each
// with its NUL, into |output| while they fit |*size| bytes; |*size| becomes
// the bytes used.  The number of texts copied, or a negative status.
Status EngTranslate(int32_t count, int32_t unit_type, const char* text, int32_t* size,
                    char* output, const uint8_t* segments);
// Regenerates the current unit from stored candidate |candidate|.
Status EngSetTran(int32_t candidate);
// Restores the state from a record that GetInfo gave out (a bad record is
// refused and changes nothing); when |source| or |translation| differ from the
// record's texts, brings the state into line with them.  0 or a negative status.
Status EngSetInfo(const char* source, const char* translation, const uint8_t* record,
                  int32_t length, const uint8_t* segments, uint8_t* learn_output);
// Writes the state record into |record| (|size| bytes) and refills both
// tables; the record length (a multiple of 4) or a negative status.
Status EngGetInfo(uint8_t* record, int32_t size, uint8_t* source_segments,
                  uint8_t* target_segments);
Status EngGetEquiv(int32_t selector, int32_t position, int16_t* spans);
Status EngGetWord(int32_t word, int32_t* size, char* output, int32_t learnable_start);
Status EngSetWord(int32_t word, int32_t choice);
Status EngGetHinShi(int32_t word, int32_t* size, char* output);
Status EngSetHinShi(int32_t word, int32_t choice);
Status EngGetTrnTxt(int32_t size, char* output);
int32_t EngCanLearn();
int32_t EngSetLearn(int32_t mode);
int32_t EngDelLearn(const char* word);
int32_t EngLearnDicReady();
void EngSetMode(const char* mode);
Status EngSetDictName(int32_t count, DictNameRecord* records);
int32_t EngGetDicKind(const char* path);
Status EngChgSysFt(const char* path);
int32_t EngGetUserDicFD();
// |word| holds 256 bytes.  1 found, 0 none left, or a negative status.
Status EngSearchUnreg(const char* text, int16_t* position, int16_t* length, char* word);
Status EngClearCache();
// Stores |entry| as the lines of |headword| in the writable user dictionary;
// status::kNoWritableDict (and *number 0) when none is open.
Status EngSetDict(const char* headword, const char* entry, int32_t* number);
Status EngDelDict(const char* headword);
int32_t EngReferDict(const char* word, int32_t* size, char* output, int32_t full);
Status EngGetDict(const char* headword, int32_t* size, char* output);
// |order| is the listing's key buffer, in and out.
Status EngGetDictTop(char* order, int32_t* size, char* output);
Status EngGetDictNext(char* order, int32_t* size, char* output);

// The alignment with a corrected translation in its two halves (EngSetInfo
// runs both): the current unit's stored source and whole output text with the
// sorted spans of its words and items (the header's edit flag, or -1 when the
// spans overlap); and the replay of edit scripts over those spans, or the
// rebuild of a one-unit state from them (status::kBadArgument without a
// text).  |segments| is a 200-byte segment table or null.
struct LearnSpanList;
struct LearnEditScript;
Status EngGetLearnLists(const char** source, const char** output,
                        LearnSpanList* source_spans, LearnSpanList* output_spans);
Status EngReplayEdits(int32_t sum, const char* source, const char* translation,
                      const uint8_t* segments, const LearnEditScript* source_script,
                      const LearnEditScript* output_script, void* reserved);

// SeparateSentence is the sentence splitter's own SplitSentences
// (engine/text/sentence_split.h).

// Flags that Korean word-form generation reads while GetWord and SetWord run.
bool WordListingActive();
bool WordSettingActive();

// The dictionary operations behind SetDictName, replaceable for tests.
struct DictListOps {
  Status (*close_user_dicts)();
  Status (*close_learn_dict)();
  Status (*clear_user_dict_list)();
  Status (*add_writable_user_dict)(const char* path, int32_t caller_number,
                                   int32_t may_create, int32_t before_system);
  Status (*add_reference_user_dict)(const char* path, int32_t caller_number,
                                    int32_t before_system);
  Status (*open_learn_dict)(const char* path);
};
// Null puts the dictionary modules' own operations back.
void InstallDictListOps(const DictListOps* ops);

#endif  // VELL_ENGINE_CONTROL_ENGINE_ENTRY_H_
