// What the server calls of the translation engine: one virtual per engine
// entry point, with the entry's own name and arguments.  The engine's state is
// process-wide; the server calls it from one thread at a time.
//
// Text is CP949 ending in NUL.  A size that is "in/out" brings the capacity of
// the buffer beside it and takes back what the entry says.  Segment tables are
// kSegmentTableBytes-byte blocks (segment_table.h); a UnitInfo is an opaque
// block of at most kUnitInfoBytes bytes.  Results are 0 or a count on success
// and a negative status (lexicon/base/status.h) on failure.

#ifndef VELL_SERVER_ENGINE_H_
#define VELL_SERVER_ENGINE_H_

#include <cstdint>

#include "engine/control/dict_name_record.h"

inline constexpr int kUnitInfoBytes = 65536;
// The engine's version text fits in this, NUL included.
inline constexpr int kEngineVersionBytes = 64;
// GetEquiv's list: 22 signed 16-bit values.
inline constexpr int kEquivListValues = 22;
inline constexpr int kEquivListBytes = kEquivListValues * 2;
// The learn output area of EngSetInfo, and the word buffer of EngSearchUnreg.
inline constexpr int kLearnOutBytes = 200;
inline constexpr int kUnregWordBytes = 256;
// The order (headword) buffer of EngGetDictTop and EngGetDictNext.
inline constexpr int kDictOrderBytes = 1024;

class Engine {
 public:
  virtual ~Engine() = default;

  // Writes the version text (at most kEngineVersionBytes with its NUL).
  virtual void EngVersion(char* out) = 0;
  // Starts every engine module from the folder (nullptr: none).
  virtual int EngInit(const char* folder) = 0;
  virtual void EngEnd() = 0;

  virtual int EngTranslateSimple(int unit_type, const char* text,
                                 const char* template_text, int capacity, char* out,
                                 uint8_t* source_segments, uint8_t* target_segments) = 0;
  // *size: capacity in, written length out.  Returns the number of texts.
  virtual int EngTranslate(int count, int unit_type, const char* text, int* size,
                           char* out, uint8_t* segments) = 0;
  virtual int EngSetTran(int choice) = 0;
  virtual int EngSetInfo(const char* source, const char* translation, const uint8_t* info,
                         int info_length, uint8_t* segments, uint8_t* learn_out) = 0;
  // Returns the length of the UnitInfo written.
  virtual int EngGetInfo(uint8_t* info, int capacity, uint8_t* source_segments,
                         uint8_t* target_segments) = 0;
  virtual int EngGetEquiv(int selector, int position, int16_t* list) = 0;
  virtual int EngGetWord(int word, int* size, char* out, int learnable) = 0;
  virtual int EngSetWord(int word, int choice) = 0;
  virtual int EngGetHinShi(int word, int* size, char* out) = 0;
  virtual int EngSetHinShi(int word, int part_of_speech) = 0;
  virtual int EngGetTrnTxt(int capacity, char* out) = 0;
  virtual int EngCanLearn() = 0;
  virtual int EngSetLearn(int mode) = 0;
  virtual int EngDelLearn(const char* word) = 0;
  virtual int EngLearnDicReady() = 0;
  virtual void EngSetMode(const char* modes) = 0;
  virtual int EngSetDictName(int count, DictNameRecord* records) = 0;
  virtual int EngGetDicKind(const char* path) = 0;
  virtual int EngChgSysFt(const char* path) = 0;
  virtual int EngGetUserDicFD() = 0;
  // text nullptr goes on from the last position; word: kUnregWordBytes or more.
  virtual int EngSearchUnreg(const char* text, int16_t* position, int16_t* length,
                             char* word) = 0;
  virtual int EngClearCache() = 0;
  virtual int EngSetDict(const char* headword, const char* entry, int* number) = 0;
  virtual int EngDelDict(const char* headword) = 0;
  virtual int EngReferDict(const char* word, int* size, char* out, int numbered) = 0;
  virtual int EngGetDict(const char* headword, int* size, char* out) = 0;
  // order: kDictOrderBytes, in and out.
  virtual int EngGetDictTop(char* order, int* size, char* out) = 0;
  virtual int EngGetDictNext(char* order, int* size, char* out) = 0;
  // text nullptr resets the splitter's tuning.  *length: bytes copied back.
  virtual int SplitSentences(char* text, int capacity, int* length) = 0;

  // Not an entry of its own: whether the system files that the running
  // engine still reads from disk are as they were when it started (none was
  // cut meanwhile).  0, or the status a start would have given.
  virtual int CheckSystemFiles() = 0;
};

#endif  // VELL_SERVER_ENGINE_H_
