#include "tools/evaluation/engine_run.h"

#include <cstring>

#include "engine/engine_entry.h"
#include "engine/not_built_yet.h"
#include "engine/sentence_driver.h"
#include "lexicon/reading.h"
#include "lexicon/token_span.h"
#include "platform/text_encoding.h"

namespace {

constexpr int32_t kOutputSize = 65536;

// The record being filled while a text runs through the engine.
TextRecord* g_record = nullptr;
bool g_sentence_full = false;

bool IsLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Counts the words of the sentence and those that no dictionary reading
// covers: a reading covers a word when it spans the word's first byte.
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
    bool known = false;
    for (int32_t r = 0; r < count && !known; ++r) {
      const Reading& x = readings[r];
      known = x.start <= start && start < x.start + x.length &&
              (x.flags & kTokenSynthesized) == 0;
    }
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
    ++g_record->sentences;
    g_sentence_full = false;
    CountWords(text, end, static_cast<const Reading*>(buffer), n > 0 ? n : 0);
  }
  return n;
}

Status WatchParse(int16_t parse_mode, ReadingList* readings, int32_t reading_count,
                  const char* text, int32_t rule_switch) {
  Status s = EngineAnalysisStages().parse_chart(parse_mode, readings, reading_count, text,
                                                rule_switch);
  g_sentence_full = s >= 0 && !ChartUsedFragments();
  return s;
}

Status WatchBuild(int32_t wanted, ReadingList* readings, int32_t reading_count,
                  uint8_t* buffer, int32_t size) {
  Status n = EngineAnalysisStages().build_parse_structure(wanted, readings, reading_count,
                                                          buffer, size);
  if (g_record != nullptr && n > 0 && g_sentence_full) ++g_record->full_parses;
  g_sentence_full = false;
  return n;
}

}  // namespace

EngineRun::~EngineRun() {
  if (!open_) return;
  InstallAnalysisStages(nullptr);
  EngEnd();
}

int32_t EngineRun::Open(const std::string& folder) {
  Status s = EngInit(folder.c_str());
  if (s < 0) return s;
  open_ = true;
  AnalysisStages stages = EngineAnalysisStages();
  stages.look_up_sentence = &WatchLookUp;
  stages.parse_chart = &WatchParse;
  stages.build_parse_structure = &WatchBuild;
  InstallAnalysisStages(&stages);
  return 0;
}

int32_t EngineRun::Translate(std::string_view utf8, TextRecord* record, std::string* error) {
  *record = TextRecord();
  std::string text;
  text_encoding::Result r = text_encoding::Utf8ToCp949(utf8, &text);
  if (!r.ok) {
    *error = "not convertible to CP949 at byte " + std::to_string(r.error_offset);
    return status::kBadArgument;
  }
  static char output[kOutputSize];
  g_record = record;
  Status s = EngTranslateSimple(0, text.c_str(), nullptr, kOutputSize, output, nullptr,
                                nullptr);
  g_record = nullptr;
  if (s < 0) {
    *error = "the engine answered " + std::to_string(s);
    return s;
  }
  r = text_encoding::Cp949ToUtf8(std::string_view(output, strnlen(output, kOutputSize)),
                                 &record->output);
  if (!r.ok) {
    *error = "the translation is not CP949 at byte " + std::to_string(r.error_offset);
    return status::kBadArgument;
  }
  return 0;
}

std::vector<std::string> TextPieces(std::string_view utf8, size_t limit) {
  std::vector<std::string> paragraphs;
  std::string paragraph;
  size_t pos = 0;
  while (pos <= utf8.size()) {
    size_t nl = utf8.find('\n', pos);
    if (nl == std::string_view::npos) nl = utf8.size();
    std::string_view line = utf8.substr(pos, nl - pos);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) {
      if (!paragraph.empty()) paragraphs.push_back(std::move(paragraph));
      paragraph.clear();
    } else {
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += line;
    }
    pos = nl + 1;
  }
  if (!paragraph.empty()) paragraphs.push_back(std::move(paragraph));

  std::vector<std::string> pieces;
  for (std::string& p : paragraphs) {
    // CP949 is never longer than UTF-8 for the same text: |limit| UTF-8 bytes
    // always fit.
    std::string_view rest = p;
    while (rest.size() > limit) {
      size_t cut = std::string_view::npos;
      for (const char* end : {". ", "? ", "! ", "; "}) {
        size_t at = rest.substr(0, limit).rfind(end);
        if (at != std::string_view::npos && (cut == std::string_view::npos || at > cut))
          cut = at;
      }
      if (cut == std::string_view::npos || cut == 0) cut = rest.substr(0, limit).rfind(' ');
      if (cut == std::string_view::npos || cut == 0) cut = limit - 1;
      // Never cut inside a UTF-8 sequence.
      while (cut > 0 && (static_cast<unsigned char>(rest[cut + 1]) & 0xC0) == 0x80) --cut;
      pieces.emplace_back(rest.substr(0, cut + 1));
      rest.remove_prefix(cut + 1);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    if (!rest.empty()) pieces.emplace_back(rest);
  }
  return pieces;
}
