// Runs the engine in-process over sentences and records, for each, what the
// analysis did: the translation, whether the sentence got a full parse, and
// which of its words have no dictionary reading.
//
// The engine's own stages are wrapped (InstallAnalysisStages) so that the
// look-up, the chart and the parse builder are watched without being
// changed.  One EngineRun at a time: the engine is process-wide.

#ifndef VELL_TOOLS_EVALUATION_ENGINE_RUN_H_
#define VELL_TOOLS_EVALUATION_ENGINE_RUN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What one translated text did.
struct TextRecord {
  std::string output;  // the translation, UTF-8
  // Sentences that the driver analysed, and those of them with a full parse:
  // at least one parse tree built from an analysis that spans the sentence
  // (not the chart's fragments analysis).
  int32_t sentences = 0;
  int32_t full_parses = 0;
  // Word tokens (runs of ASCII letters) and those without a reading from a
  // dictionary (only the look-up's guesses for unknown words cover them).
  int32_t words = 0;
  int32_t unknown_words = 0;
  std::vector<std::string> unknown;  // the unknown words, as they stand
  // The analysed sentences (nested pieces included) that fell back to the
  // fragments analysis, UTF-8.
  std::vector<std::string> fragments;
};

class EngineRun {
 public:
  EngineRun() = default;
  EngineRun(const EngineRun&) = delete;
  EngineRun& operator=(const EngineRun&) = delete;
  ~EngineRun();

  // Starts the engine on the dictionary folder and sets the mode string (as
  // SetMode takes it: "C" lets any letter of a word be a capital, so that
  // "License" and "THE" find their entries); 0 or the engine's status.
  int32_t Open(const std::string& folder, const std::string& mode);
  // With |on|, a text is only cut into sentences and looked up: the words
  // and their readings are counted, the parse and the rest are left out
  // (the output is then the engine's fallback, and no sentence parses).
  void SetLookUpOnly(bool on);
  // Translates one text (UTF-8, at most 2048 bytes in CP949; a character
  // that CP949 lacks is folded as a document's are, TextSentences); 0 or a
  // negative status, with |*error| telling what went wrong.
  int32_t Translate(std::string_view utf8, TextRecord* record, std::string* error);

 private:
  bool open_ = false;
};

// The sentences of a plain text, as the client gives them to the engine: the
// engine's sentence splitter (SeparateSentence) re-breaks the text's lines
// into one sentence, heading or list item a piece, and pieces that it marks
// as not to be translated (lines of numbers and signs) are left out.  Lines
// are converted to CP949 first; characters that CP949 lacks are dropped.
// Sentences are UTF-8.
std::vector<std::string> TextSentences(std::string_view utf8);

#endif  // VELL_TOOLS_EVALUATION_ENGINE_RUN_H_
