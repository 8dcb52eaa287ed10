/*
 * Implements Engine by forwarding each virtual, arguments and result unchanged, to the engine's
 * global entry point of the same name; CheckSystemFiles alone goes to an entry with another name,
 * CheckSysDictFiles. The binding keeps no state of its own, so each call sees whatever the calls
 * before it left in the engine. The static assertions tie the buffer sizes the server allocates to
 * the limits the engine writes up to. A change on either side then stops the build rather than
 * leaving a server buffer smaller than what the engine fills.
 */
#include "server/engine_binding.h"

#include <type_traits>

#include "engine/control/engine_entry.h"
#include "engine/text/sentence_split.h"
#include "lexicon/dictionaries/dict_record_cache.h"

// The buffers the server hands the engine are the sizes the engine expects.
static_assert(kUnitInfoBytes == kMaxUnitInfo);
// One check covers both the list's count and its bytes, because kEquivListBytes is derived as
// kEquivListValues * 2, e.g. 22 values give 44 bytes.
static_assert(kEquivListValues == kEquivSpanValues);
// Only a lower bound: the server's version buffer may be larger than the longest text the engine
// writes, never smaller.
static_assert(kEngineVersionBytes >= 19, "the version string and its NUL");
// Server sizes and counts are 32-bit, while the engine takes int and int*; a pointer to one can
// stand for the other only when the two types are the same.
static_assert(std::is_same_v<int, int32_t>);

void EngineBinding::EngVersion(char* out) { ::EngVersion(out); }

int EngineBinding::EngInit(const char* folder) { return ::EngInit(folder); }

void EngineBinding::EngEnd() { ::EngEnd(); }

int EngineBinding::EngTranslateSimple(int unit_type, const char* text,
                                      const char* template_text, int capacity, char* out,
                                      uint8_t* source_segments,
                                      uint8_t* target_segments) {
  return ::EngTranslateSimple(unit_type, text, template_text, capacity, out,
                              source_segments, target_segments);
}

int EngineBinding::EngTranslate(int count, int unit_type, const char* text, int* size,
                                char* out, uint8_t* segments) {
  return ::EngTranslate(count, unit_type, text, size, out, segments);
}

int EngineBinding::EngSetTran(int choice) { return ::EngSetTran(choice); }

int EngineBinding::EngSetInfo(const char* source, const char* translation,
                              const uint8_t* info, int info_length, uint8_t* segments,
                              uint8_t* learn_out) {
  return ::EngSetInfo(source, translation, info, info_length, segments, learn_out);
}

int EngineBinding::EngGetInfo(uint8_t* info, int capacity, uint8_t* source_segments,
                              uint8_t* target_segments) {
  return ::EngGetInfo(info, capacity, source_segments, target_segments);
}

int EngineBinding::EngGetEquiv(int selector, int position, int16_t* list) {
  return ::EngGetEquiv(selector, position, list);
}

int EngineBinding::EngGetWord(int word, int* size, char* out, int learnable) {
  return ::EngGetWord(word, size, out, learnable);
}

int EngineBinding::EngSetWord(int word, int choice) { return ::EngSetWord(word, choice); }

int EngineBinding::EngGetHinShi(int word, int* size, char* out) {
  return ::EngGetHinShi(word, size, out);
}

int EngineBinding::EngSetHinShi(int word, int part_of_speech) {
  return ::EngSetHinShi(word, part_of_speech);
}

int EngineBinding::EngGetTrnTxt(int capacity, char* out) {
  return ::EngGetTrnTxt(capacity, out);
}

int EngineBinding::EngCanLearn() { return ::EngCanLearn(); }

int EngineBinding::EngSetLearn(int mode) { return ::EngSetLearn(mode); }

int EngineBinding::EngDelLearn(const char* word) { return ::EngDelLearn(word); }

int EngineBinding::EngLearnDicReady() { return ::EngLearnDicReady(); }

void EngineBinding::EngSetMode(const char* modes) { ::EngSetMode(modes); }

// The records are passed in place, so the engine sees exactly the count and kinds the caller
// parsed; a record left without its path reaches the engine that way and fails there.
int EngineBinding::EngSetDictName(int count, DictNameRecord* records) {
  return ::EngSetDictName(count, records);
}

int EngineBinding::EngGetDicKind(const char* path) { return ::EngGetDicKind(path); }

int EngineBinding::EngChgSysFt(const char* path) { return ::EngChgSysFt(path); }

int EngineBinding::EngGetUserDicFD() { return ::EngGetUserDicFD(); }

// A nullptr text is forwarded unchanged, so the engine goes on from its previous position.
int EngineBinding::EngSearchUnreg(const char* text, int16_t* position, int16_t* length,
                                  char* word) {
  return ::EngSearchUnreg(text, position, length, word);
}

int EngineBinding::EngClearCache() { return ::EngClearCache(); }

int EngineBinding::EngSetDict(const char* headword, const char* entry, int* number) {
  return ::EngSetDict(headword, entry, number);
}

int EngineBinding::EngDelDict(const char* headword) { return ::EngDelDict(headword); }

int EngineBinding::EngReferDict(const char* word, int* size, char* out, int numbered) {
  return ::EngReferDict(word, size, out, numbered);
}

int EngineBinding::EngGetDict(const char* headword, int* size, char* out) {
  return ::EngGetDict(headword, size, out);
}

int EngineBinding::EngGetDictTop(char* order, int* size, char* out) {
  return ::EngGetDictTop(order, size, out);
}

int EngineBinding::EngGetDictNext(char* order, int* size, char* out) {
  return ::EngGetDictNext(order, size, out);
}

// A nullptr text is forwarded unchanged, so the engine resets its splitter's tuning instead of
// splitting.
int EngineBinding::SplitSentences(char* text, int capacity, int* length) {
  return ::SplitSentences(text, capacity, length);
}

// The one method whose entry has another name; its 0 or status comes back unchanged.
int EngineBinding::CheckSystemFiles() { return ::CheckSysDictFiles(); }
