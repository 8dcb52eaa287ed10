#include "tools/evaluation/engine_run.h"

#include <algorithm>
#include <cstring>

#include "engine/analysis/chart_parser.h"
#include "engine/control/engine_entry.h"
#include "engine/control/sentence_driver.h"
#include "engine/text/sentence_split.h"
#include "lexicon/entries/entry_templates.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/token_span.h"
#include "platform/text_encoding.h"
#include "tools/evaluation/utf8_text.h"
#include "tools/evaluation/word_tokens.h"

namespace {

constexpr int32_t kOutputSize = 65536;

// The record being filled while a text runs through the engine.
TextRecord* g_record = nullptr;
bool g_sentence_full = false;
bool g_lookup_only = false;
std::string g_sentence;  // CP949, the sentence being analysed
// False from a sentence's look-up until its parse is built: a look-up of the
// same text before then is the engine reading it a second way (a heading,
// a bracketed sentence), not another sentence.
bool g_built = true;
bool g_again = false;  // the text being analysed is such a second reading

bool IsLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Counts the words of the sentence and those that no dictionary reading
// covers: a reading covers a word when it spans the word's first byte.
// Letters that are not prose (URLs, paths, code; tools/evaluation/word_tokens.h)
// are not words.  A guessed reading covers nothing, except the engine's
// reading of a capitalised word inside a sentence as a name
// (kTokenProperName): that word passes through as it stands, which is what
// a name asks for; so does a token that is code by its shape (a package
// name, a path, an identifier, an acronym: lexicon/lookup/code_tokens.h).
// A reading that the look-up makes by a rule of its own and does not guess
// covers its word too (the source kind is not kSourceGuessed): the prefix of
// "re-enable" read as 다시.  A word inside a nested unit (a quoted or bracketed
// piece translated on its own, or a span kept as it stands such as a bug
// reference) is not a word of the sentence around it: the nested unit's
// own look-up counts it, and a span that the engine keeps untranslated is
// not looked up at all.
void CountWords(const char* text, int32_t end, const Reading* readings, int32_t count) {
  int32_t i = 0;
  while (i < end && text[i] != '\0') {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b >= 0x80 && b <= 0xFD && i + 1 < end) {
      i += 2;
      continue;
    }
    if (!IsLetter(text[i])) {
      ++i;
      continue;
    }
    int32_t start = i;
    while (i < end && IsLetter(text[i])) ++i;
    if (!word_tokens::IsProseWord(std::string_view(text, static_cast<size_t>(end)),
                                  static_cast<size_t>(start), static_cast<size_t>(i)))
      continue;
    bool known = false;
    bool nested = false;
    for (int32_t r = 0; r < count && !nested; ++r) {
      const Reading& x = readings[r];
      if (x.start > start || start >= x.start + x.length) continue;
      nested = (x.flags & kTokenNestedUnit) != 0;
      known = known || (x.flags & kTokenSynthesized) == 0 ||
              x.sourceKind != kSourceGuessed || (x.flags & kTokenProperName) != 0;
    }
    if (nested) continue;
    ++g_record->words;
    if (!known) {
      ++g_record->unknown_words;
      std::string word(text + start, static_cast<size_t>(i - start));
      g_record->unknown.push_back(word);
    }
  }
}

Status WatchLookUp(const char* text, void* buffer, int32_t buffer_bytes, int16_t* start,
                   int16_t* length, int32_t lookup_flags, int32_t first_word) {
  int32_t from = *start;
  int32_t end = *length;
  Status n = EngineAnalysisStages().look_up_sentence(text, buffer, buffer_bytes, start,
                                                     length, lookup_flags, first_word);
  if (g_record != nullptr && from == 0) {
    std::string sentence(text, static_cast<size_t>(std::max(end, 0)));
    sentence.resize(strnlen(sentence.c_str(), sentence.size()));
    g_sentence_full = false;
    g_again = !g_built && sentence == g_sentence;
    if (!g_again) {
      ++g_record->sentences;
      g_sentence = std::move(sentence);
      CountWords(text, end, static_cast<const Reading*>(buffer), n > 0 ? n : 0);
    }
    g_built = false;
  }
  // Looking up only: "no reading" ends the analysis, the engine falls back.
  if (g_lookup_only && n > 0) return 0;
  return n;
}

Status WatchParse(int16_t parse_mode, ReadingList* readings, int32_t reading_count,
                  const char* text, int32_t rule_switch) {
  Status s = EngineAnalysisStages().parse_chart(parse_mode, readings, reading_count, text,
                                                rule_switch);
  g_sentence_full = s >= 0 && !ChartUsedFragments();
  std::string utf8;
  if (g_record == nullptr || !text_encoding::Cp949ToUtf8(g_sentence, &utf8).ok) return s;
  std::vector<std::string>& fragments = g_record->fragments;
  // A second reading of the same text replaces the first one's verdict.
  const bool again = g_again && !fragments.empty() && fragments.back() == utf8;
  if (g_sentence_full && again) fragments.pop_back();
  if (!g_sentence_full && !again) fragments.push_back(utf8);
  return s;
}

Status WatchBuild(int32_t wanted, ReadingList* readings, int32_t reading_count,
                  uint8_t* buffer, int32_t size) {
  Status n = EngineAnalysisStages().build_parse_structure(wanted, readings, reading_count,
                                                          buffer, size);
  if (g_record != nullptr && n > 0 && g_sentence_full) ++g_record->full_parses;
  g_sentence_full = false;
  g_built = true;
  return n;
}

}  // namespace

EngineRun::~EngineRun() {
  g_lookup_only = false;
  if (!open_) return;
  InstallAnalysisStages(nullptr);
  EngEnd();
}

namespace {

// The line in CP949 as the workbench reads a document: a character that
// CP949 lacks is folded to the nearest it has (a letter with an accent to
// the bare letter: "Bokmål" is read "Bokmal", not "Bokml"), else it becomes
// the lost mark.
std::string LineToCp949(std::string_view utf8) {
  return text_encoding::Utf8ToCp949Folding(utf8).cp949;
}

}  // namespace

int32_t EngineRun::Open(const std::string& folder, const std::string& mode) {
  Status s = EngInit(folder.c_str());
  if (s < 0) return s;
  open_ = true;
  EngSetMode(mode.c_str());
  AnalysisStages stages = EngineAnalysisStages();
  stages.look_up_sentence = &WatchLookUp;
  stages.parse_chart = &WatchParse;
  stages.build_parse_structure = &WatchBuild;
  InstallAnalysisStages(&stages);
  return 0;
}

void EngineRun::SetLookUpOnly(bool on) { g_lookup_only = on; }

int32_t EngineRun::Translate(std::string_view utf8, TextRecord* record,
                             std::string* error) {
  *record = TextRecord();
  // Read as the workbench reads a document: a character that CP949 lacks
  // (a dash, the copyright sign) is folded to the nearest it has.
  const std::string text = LineToCp949(utf8);
  static char output[kOutputSize];
  g_record = record;
  Status s =
      EngTranslateSimple(0, text.c_str(), nullptr, kOutputSize, output, nullptr, nullptr);
  g_record = nullptr;
  if (s < 0) {
    *error = "the engine answered " + std::to_string(s);
    return s;
  }
  text_encoding::Result r = text_encoding::Cp949ToUtf8(
      std::string_view(output, strnlen(output, kOutputSize)), &record->output);
  if (!r.ok) {
    *error = "the translation is not CP949 at byte " + std::to_string(r.error_offset);
    return status::kBadArgument;
  }
  return 0;
}

namespace {

// Splits one block of lines (CP949, each opened by its indentation code) and
// appends the pieces to be translated.
void SplitBlock(const std::string& block, std::vector<std::string>* out) {
  if (block.empty()) return;
  std::vector<char> buffer(block.begin(), block.end());
  buffer.resize(std::max<size_t>(4 * block.size() + 16, sentence_split::kWorkBufferSize));
  int32_t length = 0;
  if (SplitSentences(buffer.data(), static_cast<int32_t>(buffer.size()), &length) < 0)
    return;
  std::string_view pieces(buffer.data(), strnlen(buffer.data(), buffer.size()));
  while (!pieces.empty()) {
    size_t end = pieces.find('\n');
    std::string_view line = pieces.substr(0, end);
    pieces.remove_prefix(end == std::string_view::npos ? pieces.size() : end + 1);
    // "<type><para>text": lower-case types are not to be translated.
    if (line.size() < 3 || (line[0] >= 'a' && line[0] <= 'z')) continue;
    std::string utf8;
    if (text_encoding::Cp949ToUtf8(line.substr(2), &utf8).ok) out->push_back(utf8);
  }
}

}  // namespace

std::vector<std::string> TextSentences(std::string_view utf8) {
  // Blocks of whole paragraphs, each at most about kBlockBytes.
  constexpr size_t kBlockBytes = 1500;
  SplitSentences(nullptr, 0, nullptr);
  std::vector<std::string> sentences;
  std::string block;
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t nl = utf8.find('\n', pos);
    if (nl == std::string_view::npos) nl = utf8.size();
    std::string_view line = utf8.substr(pos, nl - pos);
    pos = nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    int column = 0;
    size_t i = 0;
    for (; i < line.size() && (line[i] == ' ' || line[i] == '\t'); ++i)
      column = line[i] == '\t' ? (column / 8 + 1) * 8 : column + 1;
    std::string text = LineToCp949(line.substr(i));
    if (text.empty()) {
      if (block.size() >= kBlockBytes) {
        SplitBlock(block, &sentences);
        block.clear();
      }
      block += "0\n";
      continue;
    }
    block += static_cast<char>('0' + std::min(column, 70));
    block += text + "\n";
  }
  SplitBlock(block, &sentences);
  return sentences;
}
