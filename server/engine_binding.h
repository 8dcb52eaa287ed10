// The translation engine behind the server's Engine interface: each virtual
// calls the engine's entry point of the same name (engine/control/engine_entry.h).
// The engine's state is process-wide: one binding per process.

#ifndef VELL_SERVER_ENGINE_BINDING_H_
#define VELL_SERVER_ENGINE_BINDING_H_

#include "server/engine.h"

// Has no fields: every call lands in the engine's process-wide state, so which instance is used
// makes no difference, while the calls themselves must still come from one thread at a time.
class EngineBinding : public Engine {
 public:
  void EngVersion(char* out) override;
  int EngInit(const char* folder) override;
  void EngEnd() override;
  int EngTranslateSimple(int unit_type, const char* text, const char* template_text,
                         int capacity, char* out, uint8_t* source_segments,
                         uint8_t* target_segments) override;
  // size is in/out as a byte count, while the return value counts texts.
  int EngTranslate(int count, int unit_type, const char* text, int* size, char* out,
                   uint8_t* segments) override;
  int EngSetTran(int choice) override;
  int EngSetInfo(const char* source, const char* translation, const uint8_t* info,
                 int info_length, uint8_t* segments, uint8_t* learn_out) override;
  int EngGetInfo(uint8_t* info, int capacity, uint8_t* source_segments,
                 uint8_t* target_segments) override;
  int EngGetEquiv(int selector, int position, int16_t* list) override;
  int EngGetWord(int word, int* size, char* out, int learnable) override;
  int EngSetWord(int word, int choice) override;
  int EngGetHinShi(int word, int* size, char* out) override;
  int EngSetHinShi(int word, int part_of_speech) override;
  int EngGetTrnTxt(int capacity, char* out) override;
  int EngCanLearn() override;
  int EngSetLearn(int mode) override;
  int EngDelLearn(const char* word) override;
  int EngLearnDicReady() override;
  void EngSetMode(const char* modes) override;
  // count tells the engine how many leading records of the array to read.
  int EngSetDictName(int count, DictNameRecord* records) override;
  int EngGetDicKind(const char* path) override;
  int EngChgSysFt(const char* path) override;
  int EngGetUserDicFD() override;
  // position and length are 16-bit here, as in the engine's entry, unlike the int sizes of the
  // other methods.
  int EngSearchUnreg(const char* text, int16_t* position, int16_t* length,
                     char* word) override;
  int EngClearCache() override;
  int EngSetDict(const char* headword, const char* entry, int* number) override;
  int EngDelDict(const char* headword) override;
  int EngReferDict(const char* word, int* size, char* out, int numbered) override;
  int EngGetDict(const char* headword, int* size, char* out) override;
  int EngGetDictTop(char* order, int* size, char* out) override;
  int EngGetDictNext(char* order, int* size, char* out) override;
  // Named without the Eng prefix, exactly as the engine entry it forwards to.
  int SplitSentences(char* text, int capacity, int* length) override;
  // Forwards to the engine's CheckSysDictFiles, the only virtual whose entry name differs from its
  // own.
  int CheckSystemFiles() override;
};

#endif  // VELL_SERVER_ENGINE_BINDING_H_
