// Measures translation quality over a development set or a plain text.
//
//   evaluate DICT_FOLDER --dev FILE [--paragraphs] [--floor FILE] [--figures NAME]
//            [--mode STRING] [--no-spell] [--show] [--unknown N] [--rejects N]
//   evaluate DICT_FOLDER --text FILE... [--floor FILE] [--figures NAME] [--max-unknown N]
//            [--lookup-only] [--no-spell] [--show] [--unknown N] [--rejects N]
//            [--unknown-context FILE]
//
// The engine runs in this process on the built dictionary folder.
//
// --dev reads a test set of tab-separated lines "domain, English, reference
// Korean" ("#" starts a comment line) and prints: corpus chrF (character
// n-grams 1-6, beta 2, white space removed; tools/evaluation/chrf.h), the
// share of sentences with a full parse, the share of words without a
// dictionary reading, and the share of Hangul words of the output that the
// Korean Hunspell dictionary accepts (and, to calibrate it, of the
// references).  With --floor, the figures "chrF" and "full-parses" of the
// floor file (lines "NAME VALUE", "#" comments) are minimums: a figure below
// its floor makes the exit status 1.  --figures NAME names the set's figures
// "NAME-chrF" and "NAME-full-parses" in the floor file, so that one file holds
// the floors of several sets (the development set's stay "chrF" and
// "full-parses").  With --paragraphs, the English of a line is a paragraph:
// it is cut into sentences by the engine's sentence splitter, as the
// workbench cuts a document (TextSentences), each sentence is translated
// alone and the translations are joined by a space; without it the line
// goes to the engine as one text.
//
// --text translates plain texts (cut into sentences by the engine's sentence
// splitter, as the client does) and prints the word coverage and the Hunspell share of
// the output. With --floor, the figure "coverage" of the floor file is a minimum, and
// with --figures NAME too the share of full parses "NAME-full-parses"; with
// --max-unknown N, more than N words without a dictionary reading make the
// exit status 1 (the list of words that the dictionary must hold is checked
// with --max-unknown 0).  --lookup-only cuts the texts into sentences and
// looks their words up without translating them: the word coverage of a large
// body of text (tools/doc_coverage.sh) in a fraction of the time.
//
// --mode STRING is the engine's mode string (SetMode); the default "C" lets
// any letter of a word be a capital, so that capitalized terms and capitals
// of headings ("License", "THE SOFTWARE") find their entries.
// --unknown N lists the N most frequent words without a dictionary reading.
// --unknown-context FILE (with --text) writes every word without a
// dictionary reading, each time it occurs, on a line
// "FILE<tab>WORD<tab>SENTENCE": to
// sort the words into classes (names, sign-off lines, misspellings...).
// --rejects N lists the N most frequent Hangul words of the output that
// Hunspell does not accept; with --dev, a word that the references hold too
// is marked "(in the references)": likelier a gap of the dictionary than a
// fault of the output.
// --show prints, for --dev, every sentence's English, output and reference on
// three lines (to see a change's effect sentence by sentence); for --text, every
// sentence that did not parse whole, on a line "fragments: SENTENCE", and under
// it each nested piece of it that did not ("  piece: PIECE"), and on the error
// stream every sentence that the engine refused, with its status and length.
// --tree-cap N measures the parse builder with another cap on the trees it
// evaluates for a sentence (0: none; engine/analysis/parse_builder.h).
// --no-spell leaves Hunspell out.
// Every translation is checked for a dictionary pattern's slot ("~" beside a
// Hangul syllable or alone: 어떤 ~도 없는), which must never reach the output:
// each one found is printed on a line "placeholder: ..." and makes the exit
// status 1, whatever the floors say.  Exit status 2 for a usage or file error.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/analysis/parse_builder.h"
#include "tools/evaluation/chrf.h"
#include "tools/evaluation/engine_run.h"
#include "tools/evaluation/spell_check.h"
#include "tools/evaluation/utf8_text.h"

namespace {

struct Options {
  std::string folder;
  std::string dev;
  std::string floor;
  std::string figures;  // the prefix of the set's figure names, "" none
  std::vector<std::string> texts;
  std::string unknown_context;  // the file of unknown words in their sentences
  bool spell = true;
  bool show = false;
  bool lookup_only = false;
  bool paragraphs = false;
  int unknown = 0;
  int rejects = 0;
  int64_t max_unknown = -1;
  std::string mode = "C";
  int tree_cap = kDefaultEvaluatedTreeCap;
};

[[noreturn]] void Usage(const std::string& message) {
  std::fprintf(stderr, "evaluate: %s\n", message.c_str());
  std::fprintf(
      stderr,
      "usage: evaluate DICT_FOLDER --dev FILE [--paragraphs] [--floor FILE] [--figures "
      "NAME] "
      "[--mode STRING] [--no-spell] [--show] [--unknown N] [--rejects N]\n"
      "       evaluate DICT_FOLDER --text FILE... [--floor FILE] [--figures NAME] "
      "[--max-unknown N] "
      "[--lookup-only] [--no-spell] [--show] [--unknown N] [--rejects N] "
      "[--unknown-context FILE]\n");
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  if (argc < 2) Usage("no dictionary folder");
  o.folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--dev") {
      o.dev = value();
    } else if (a == "--floor") {
      o.floor = value();
    } else if (a == "--figures") {
      o.figures = value();
    } else if (a == "--no-spell") {
      o.spell = false;
    } else if (a == "--paragraphs") {
      o.paragraphs = true;
    } else if (a == "--lookup-only") {
      o.lookup_only = true;
    } else if (a == "--show") {
      o.show = true;
    } else if (a == "--unknown") {
      o.unknown = std::atoi(value().c_str());
    } else if (a == "--unknown-context") {
      o.unknown_context = value();
    } else if (a == "--rejects") {
      o.rejects = std::atoi(value().c_str());
    } else if (a == "--mode") {
      o.mode = value();
    } else if (a == "--tree-cap") {
      o.tree_cap = std::atoi(value().c_str());
    } else if (a == "--max-unknown") {
      o.max_unknown = std::atoll(value().c_str());
    } else if (a == "--text") {
      while (i + 1 < argc && argv[i + 1][0] != '-') o.texts.push_back(argv[++i]);
      if (o.texts.empty()) Usage("--text needs files");
    } else {
      Usage("unknown option " + a);
    }
  }
  if (o.dev.empty() == o.texts.empty()) Usage("give either --dev or --text");
  if (o.lookup_only && !o.dev.empty()) Usage("--lookup-only goes with --text");
  if (o.paragraphs && o.dev.empty()) Usage("--paragraphs goes with --dev");
  if (!o.unknown_context.empty() && !o.dev.empty())
    Usage("--unknown-context goes with --text");
  if (o.lookup_only) o.spell = false;
  return o;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Usage("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

double Percent(int64_t part, int64_t whole) {
  return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// Counts of Hangul words and of those Hunspell accepts, with the rejected
// words and how often each came.
struct SpellCounts {
  int64_t words = 0;
  int64_t accepted = 0;
  std::map<std::string, int64_t> rejected;
  void Add(const SpellCheck& speller, const std::string& text) {
    for (const std::string& w : utf8_text::HangulWords(text)) {
      ++words;
      if (speller.Accepts(w))
        ++accepted;
      else
        ++rejected[w];
    }
  }
};

// The |n| commonest of |counts|, the commonest first, ties in byte order.
std::vector<std::pair<int64_t, std::string>> Commonest(
    const std::map<std::string, int64_t>& counts, int n) {
  std::vector<std::pair<int64_t, std::string>> list;
  for (const auto& [word, count] : counts) list.push_back({-count, word});
  std::sort(list.begin(), list.end());
  if (static_cast<int>(list.size()) > n) list.resize(static_cast<size_t>(std::max(n, 0)));
  for (auto& entry : list) entry.first = -entry.first;
  return list;
}

void PrintRejects(const SpellCounts& s, int n, const SpellCounts* references) {
  if (n <= 0) return;
  std::printf("most frequent Hangul words Hunspell rejects:\n");
  for (const auto& [count, word] : Commonest(s.rejected, n))
    std::printf("  %6lld %s%s\n", static_cast<long long>(count), word.c_str(),
                references != nullptr && references->rejected.count(word) != 0
                    ? " (in the references)"
                    : "");
}

// The totals of the records of a run.
struct Totals {
  int64_t sentences = 0, full_parses = 0, words = 0, unknown_words = 0;
  std::map<std::string, int64_t> unknown;
  void Add(const TextRecord& r) {
    sentences += r.sentences;
    full_parses += r.full_parses;
    words += r.words;
    unknown_words += r.unknown_words;
    for (const std::string& w : r.unknown) ++unknown[w];
  }
};

void PrintUnknown(const Totals& t, int n) {
  if (n <= 0) return;
  std::printf("most frequent words without a dictionary reading:\n");
  for (const auto& [count, word] : Commonest(t.unknown, n))
    std::printf("  %6lld %s\n", static_cast<long long>(count), word.c_str());
}

void PrintCommon(const Totals& t) {
  std::printf("full parses: %.2f %% (%lld of %lld sentences)\n",
              Percent(t.full_parses, t.sentences), static_cast<long long>(t.full_parses),
              static_cast<long long>(t.sentences));
  std::printf("words without a dictionary reading: %.2f %% (%lld of %lld)\n",
              Percent(t.unknown_words, t.words), static_cast<long long>(t.unknown_words),
              static_cast<long long>(t.words));
}

void PrintSpell(const char* what, const SpellCounts& s) {
  std::printf("Hunspell-accepted Hangul words (%s): %.2f %% (%lld of %lld)\n", what,
              Percent(s.accepted, s.words), static_cast<long long>(s.accepted),
              static_cast<long long>(s.words));
}

// The floor file's minimums by name.
std::map<std::string, double> ReadFloor(const std::string& path) {
  std::map<std::string, double> floor;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    double value = 0;
    if (fields >> name >> value) floor[name] = value;
  }
  return floor;
}

// Compares the measured figures with the floor file's; 0 when every one
// holds, 1 when one is below its floor or missing from the file.
int CheckFloor(const std::string& path,
               const std::vector<std::pair<std::string, double>>& measured) {
  int status = 0;
  std::map<std::string, double> floor = ReadFloor(path);
  for (const auto& [name, value] : measured) {
    auto it = floor.find(name);
    if (it == floor.end()) {
      std::printf("floor: no %s in %s\n", name.c_str(), path.c_str());
      status = 1;
    } else if (value + 1e-9 < it->second) {
      std::printf("floor: %s %.2f is below its floor %.2f\n", name.c_str(), value,
                  it->second);
      status = 1;
    }
  }
  if (status == 0) std::printf("floor: held\n");
  return status;
}

// A translation that shows a dictionary pattern's slot ("~") is a fault
// whatever the figures say: 1 when there was one.
int ReportPlaceholders(int64_t count) {
  if (count == 0) return 0;
  std::printf("translations with a placeholder: %lld\n", static_cast<long long>(count));
  return 1;
}

// Translates a line of a test set into |*record|: as one text, or as a
// paragraph cut into sentences whose records are added up.
int32_t TranslateLine(EngineRun* engine, const std::string& english, bool paragraph,
                      TextRecord* record, std::string* error) {
  if (!paragraph) return engine->Translate(english, record, error);
  *record = TextRecord();
  for (const std::string& sentence : TextSentences(english)) {
    TextRecord one;
    if (int32_t s = engine->Translate(sentence, &one, error); s < 0) return s;
    if (!record->output.empty() && !one.output.empty()) record->output += ' ';
    record->output += one.output;
    record->sentences += one.sentences;
    record->full_parses += one.full_parses;
    record->words += one.words;
    record->unknown_words += one.unknown_words;
    record->unknown.insert(record->unknown.end(), one.unknown.begin(), one.unknown.end());
    record->fragments.insert(record->fragments.end(), one.fragments.begin(),
                             one.fragments.end());
  }
  return 0;
}

int RunDev(const Options& o, EngineRun* engine, const SpellCheck* speller) {
  std::istringstream in(ReadFile(o.dev));
  std::string line;
  chrf::Counts counts;
  Totals totals;
  SpellCounts out_spell, ref_spell;
  int number = 0, pairs = 0;
  int64_t placeholders = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos)
      Usage(o.dev + ":" + std::to_string(number) + ": not three fields");
    std::string english = line.substr(a + 1, b - a - 1);
    std::string reference = line.substr(b + 1);
    TextRecord record;
    std::string error;
    if (TranslateLine(engine, english, o.paragraphs, &record, &error) < 0) {
      std::fprintf(stderr, "%s:%d: %s\n", o.dev.c_str(), number, error.c_str());
      return 2;
    }
    ++pairs;
    if (o.show) {
      std::printf("%d: %s\n   = %s\n   ~ %s\n", number, english.c_str(),
                  record.output.c_str(), reference.c_str());
      // The sentences and nested pieces of the line that fell back to fragments.
      for (const std::string& piece : record.fragments)
        std::printf("fragments: %s\n", piece.c_str());
    }
    if (utf8_text::HasPlaceholder(record.output)) {
      std::printf("placeholder: %s:%d: %s\n   = %s\n", o.dev.c_str(), number,
                  english.c_str(), record.output.c_str());
      ++placeholders;
    }
    chrf::AddSentence(record.output, reference, &counts);
    totals.Add(record);
    if (speller != nullptr) {
      out_spell.Add(*speller, record.output);
      ref_spell.Add(*speller, reference);
    }
  }
  double score = chrf::Score(counts);
  // The same share as printed: a line may hold more than one sentence.
  double full = Percent(totals.full_parses, totals.sentences);
  std::printf("development set: %s, %d %s\n", o.dev.c_str(), pairs,
              o.paragraphs ? "paragraphs" : "sentences");
  std::printf("chrF: %.2f\n", score);
  PrintCommon(totals);
  if (speller != nullptr) {
    PrintSpell("output", out_spell);
    PrintSpell("references", ref_spell);
    PrintRejects(out_spell, o.rejects, &ref_spell);
  }
  PrintUnknown(totals, o.unknown);
  int status = ReportPlaceholders(placeholders);
  if (o.floor.empty()) return status;
  std::string prefix = o.figures.empty() ? "" : o.figures + "-";
  if (CheckFloor(o.floor, {{prefix + "chrF", score}, {prefix + "full-parses", full}}) !=
      0)
    status = 1;
  return status;
}

int RunTexts(const Options& o, EngineRun* engine, const SpellCheck* speller) {
  Totals totals;
  SpellCounts spell;
  int64_t sentences = 0;
  int64_t refused = 0;
  int64_t placeholders = 0;
  std::ofstream context;
  if (!o.unknown_context.empty()) {
    context.open(o.unknown_context, std::ios::binary);
    if (!context) Usage("cannot write " + o.unknown_context);
  }
  for (const std::string& path : o.texts) {
    int64_t refused_here = 0;
    std::string first_error;
    for (const std::string& sentence : TextSentences(ReadFile(path))) {
      TextRecord record;
      std::string error;
      if (engine->Translate(sentence, &record, &error) < 0) {
        if (refused_here++ == 0) first_error = error;
        // With --show, each refused sentence, its start at most.
        if (o.show)
          std::fprintf(stderr, "refused (%s, %zu bytes): %.200s\n", error.c_str(),
                       sentence.size(), sentence.c_str());
        continue;
      }
      ++sentences;
      if (!o.lookup_only && utf8_text::HasPlaceholder(record.output)) {
        std::printf("placeholder: %s: %s\n   = %s\n", path.c_str(), sentence.c_str(),
                    record.output.c_str());
        ++placeholders;
      }
      totals.Add(record);
      if (speller != nullptr) spell.Add(*speller, record.output);
      if (context.is_open()) {
        std::string line = sentence;
        std::replace(line.begin(), line.end(), '\t', ' ');
        for (const std::string& word : record.unknown)
          context << path << '\t' << word << '\t' << line << '\n';
      }
      if (o.show && !o.lookup_only && record.full_parses < record.sentences) {
        std::printf("fragments: %s\n", sentence.c_str());
        // The nested pieces (quoted, bracketed) that fell back on their own.
        for (const std::string& piece : record.fragments)
          if (piece != sentence) std::printf("  piece: %s\n", piece.c_str());
      }
    }
    if (refused_here > 0)
      std::fprintf(stderr, "%s: %lld sentences were refused (%s)\n", path.c_str(),
                   static_cast<long long>(refused_here), first_error.c_str());
    refused += refused_here;
  }
  std::printf("plain text: %zu files, %lld sentences\n", o.texts.size(),
              static_cast<long long>(sentences));
  if (refused > 0)
    std::printf("sentences the engine refused (not counted): %lld\n",
                static_cast<long long>(refused));
  double coverage = 100.0 - Percent(totals.unknown_words, totals.words);
  std::printf("word coverage: %.2f %% of words have a dictionary reading\n", coverage);
  if (o.lookup_only)
    std::printf("words without a dictionary reading: %.2f %% (%lld of %lld)\n",
                Percent(totals.unknown_words, totals.words),
                static_cast<long long>(totals.unknown_words),
                static_cast<long long>(totals.words));
  else
    PrintCommon(totals);
  if (speller != nullptr) {
    PrintSpell("output", spell);
    PrintRejects(spell, o.rejects, nullptr);
  }
  PrintUnknown(totals, o.unknown);
  int status = ReportPlaceholders(placeholders);
  if (o.max_unknown >= 0 && totals.unknown_words > o.max_unknown) {
    std::printf("more than %lld words without a dictionary reading\n",
                static_cast<long long>(o.max_unknown));
    status = 1;
  }
  if (!o.floor.empty()) {
    std::vector<std::pair<std::string, double>> figures = {{"coverage", coverage}};
    // A named text's share of full parses ("licence-full-parses"); a look-up
    // alone parses nothing.
    if (!o.figures.empty() && !o.lookup_only)
      figures.push_back(
          {o.figures + "-full-parses", Percent(totals.full_parses, totals.sentences)});
    if (CheckFloor(o.floor, figures) != 0) status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = ParseOptions(argc, argv);
  EngineRun engine;
  auto t0 = std::chrono::steady_clock::now();
  int32_t s = engine.Open(o.folder, o.mode);
  auto t1 = std::chrono::steady_clock::now();
  if (s < 0) {
    std::fprintf(stderr, "evaluate: the engine does not start on %s (%d)\n",
                 o.folder.c_str(), s);
    return 2;
  }
  engine.SetLookUpOnly(o.lookup_only);
  SetEvaluatedTreeCap(o.tree_cap);
  std::printf("engine start: %.1f ms\n",
              std::chrono::duration<double, std::milli>(t1 - t0).count());
  SpellCheck speller;
  const SpellCheck* spell = nullptr;
  if (o.spell) {
    if (speller.Open())
      spell = &speller;
    else
      std::printf("Hunspell: no Korean dictionary at %s; no spelling figures\n",
                  SpellCheck::kKoreanDic);
  }
  int result = o.dev.empty() ? RunTexts(o, &engine, spell) : RunDev(o, &engine, spell);
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
  return result;
}
