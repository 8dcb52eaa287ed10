/*
 * Builds a system dictionary from UTF-8 entry text in two passes. The first pass converts each
 * line to CP949 and parses it alone against the head fields that earlier lines left in the line
 * memory. It reports problems, and files each good line under its headword together with the
 * snapshot of the memory it started from. Only if no line failed does the second pass run: it
 * takes the headwords in key order, restores each line's snapshot, parses the lines again and
 * merges them into one record per headword, checks that record's tags and adds it to the build.
 * The files are written only when no problem was found at all. The returned status is that of the
 * lowest-numbered problem.
 */
#include "lexicon/dictionaries/sys_dict_build.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/key_compare.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/sys_dict_writer.h"
#include "lexicon/entries/dict_entry_writer.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/grammar/grammar_codes.h"
#include "platform/text_encoding.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The remembered headword and head group, as a line left them.
struct MemorySnapshot {
  std::string headword, pos_name, grammar_code, inflection, irregular;
};

MemorySnapshot Snapshot(const EntryLineMemory& m) {
  return {m.headword, m.pos_name, m.grammar_code, m.inflection, m.irregular};
}

bool Same(const MemorySnapshot& s, const EntryLineMemory& m) {
  return s.headword == m.headword && s.pos_name == m.pos_name &&
         s.grammar_code == m.grammar_code && s.inflection == m.inflection &&
         s.irregular == m.irregular;
}

template <size_t N>
void Restore(const std::string& from, char (&to)[N]) {
  // At most N-1 bytes are copied and the field is always terminated, so a longer value is cut.
  size_t n = std::min(from.size(), N - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

void Restore(const MemorySnapshot& s, EntryLineMemory* m) {
  Restore(s.headword, m->headword);
  Restore(s.pos_name, m->pos_name);
  Restore(s.grammar_code, m->grammar_code);
  Restore(s.inflection, m->inflection);
  Restore(s.irregular, m->irregular);
}

// One entry line, kept between the two passes.
struct EntryLine {
  int32_t number;
  std::string text;  // CP949
  size_t memory;     // the snapshot of the memory before the line
};

// memories[0] is the cleared memory. Each line stores an index into memories, and by_headword
// holds indexes into lines.
struct Builder {
  std::vector<SysDictBuildProblem> problems;
  std::vector<MemorySnapshot> memories;
  std::vector<EntryLine> lines;
  std::unordered_map<std::string, std::vector<size_t>> by_headword;
  std::unique_ptr<DictEntryWriter> writer = std::make_unique<DictEntryWriter>();
  SysDictBuild build;

  void Problem(int32_t line, Status status, const std::string& message) {
    problems.push_back({line, status, message});
  }
  void EntryProblem(int32_t line, Status status) {
    Problem(line, status, EntryStatusText(status));
  }
};

std::string Shown(const std::string& cp949) {
  std::string utf8;
  // Text that does not convert back to UTF-8 is shown as its raw bytes.
  if (text_encoding::Cp949ToUtf8(cp949, &utf8).ok) return "\"" + utf8 + "\"";
  return "\"" + cp949 + "\"";
}

// A tag the grammar knows: a subclass letter and a category.
bool KnownTag(const char* code) {
  char tag[kPosTagSize] = {};
  // The zeroed tag takes at most kPosTagSize-1 bytes, so it stays terminated.
  std::memcpy(tag, code, strnlen(code, kPosTagSize - 1));
  return FindPosSubclass(tag[0]) >= 0 && ParsePosTag(tag) != 0;
}

// ---- first pass: each line on its own -------------------------------------------

// The line in CP949; false with a problem told when it does not convert.
bool ToCp949(Builder* b, int32_t number, std::string_view utf8, std::string* out) {
  text_encoding::Result r = text_encoding::Utf8ToCp949(utf8, out);
  if (!r.ok) {
    b->Problem(number, status::kBadArgument,
               "the bytes at column " + std::to_string(r.error_offset + 1) +
                   " are not UTF-8 of a character that CP949 has");
    return false;
  }
  // The line is passed on as a C string, so a NUL byte would silently cut it short.
  if (out->find('\0') != std::string::npos) {
    b->Problem(number, status::kBadArgument, "a NUL byte");
    return false;
  }
  return true;
}

void ReadLine(Builder* b, int32_t number, std::string_view utf8) {
  std::string text;
  if (!ToCp949(b, number, utf8, &text)) return;
  DictEntryWriter* w = b->writer.get();
  // This is the snapshot that the line starts from.
  size_t before = b->memories.size() - 1;
  Status st = ParseEntryLine(text.c_str(), &w->parsed, &w->lines, false, false);
  // A snapshot is pushed only when the line changed the memory. This also happens for lines that
  // fail below, so the next line starts from what this one left.
  if (!Same(b->memories.back(), w->lines)) b->memories.push_back(Snapshot(w->lines));
  // Empty entries are dropped without a problem.
  if (st == status::kEntryEmpty) return;
  // A field of the head that never ends: the line has no translation part.
  if (st == status::kNoProgress) st = status::kEntryBadFormat;
  if (st < 0) {
    b->EntryProblem(number, st);
    return;
  }
  if (w->parsed.grammar_code[0] != '\0' && !KnownTag(w->parsed.grammar_code)) {
    b->Problem(number, status::kBadArgument,
               "the grammar code " + Shown(w->parsed.grammar_code) +
                   " names a subclass or category that the grammar does not know");
    return;
  }
  // The engine fills no slot of a pattern: a translation such as "어떤 ~도
  // 없는" would reach the output with its "~".  ("~" is one byte in CP949,
  // never part of a double-byte character.)
  if (std::strchr(w->parsed.translation, '~') != nullptr) {
    b->Problem(number, status::kBadArgument,
               "the translation " + Shown(w->parsed.translation) +
                   " holds \"~\": the engine fills no slot of a pattern");
    return;
  }
  // The index is recorded before the push, so it equals the line's position in |lines|.
  b->by_headword[w->parsed.headword].push_back(b->lines.size());
  b->lines.push_back({number, std::move(text), before});
}

void ReadLines(Builder* b, std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  // The cleared memory becomes snapshot 0, so the first line starts from nothing.
  ClearEntryLineMemory(&b->writer->lines);
  b->memories.push_back(Snapshot(b->writer->lines));
  int32_t number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without '\n' is still read. Empty lines are numbered too, so numbers match the
    // text's lines.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ReadLine(b, ++number, line);
  }
}

// ---- second pass: the record of each headword -------------------------------------

// The record of one headword from its lines, added to the dictionary.
void BuildEntry(Builder* b, const std::string& headword,
                const std::vector<size_t>& indexes) {
  DictEntryWriter* w = b->writer.get();
  // The pending entry is cleared for each headword, so records never mix.
  ClearPendingEntry(w);
  bool good = true;
  for (size_t i : indexes) {
    const EntryLine& line = b->lines[i];
    // The memory is restored so the line parses exactly as it did in the first pass.
    Restore(b->memories[line.memory], &w->lines);
    Status st = ParseEntryLine(line.text.c_str(), &w->parsed, &w->lines, false, false);
    if (st >= 0) st = AddParsedEntry(-1, w, w->parsed, kEntryAddTextLine);
    // Every failing line of the headword is reported before the entry is given up.
    if (st < 0) {
      b->EntryProblem(line.number, st);
      good = false;
    }
  }
  if (!good) return;
  // Problems of the whole entry are reported at the headword's first line.
  int32_t first = b->lines[indexes.front()].number;
  Status size = MergeDictEntry(-1, w, w->record, sizeof w->record);
  if (size < 0) {
    b->Problem(first, size,
               "the entry of " + Shown(headword) + " is larger than a record holds");
    return;
  }
  DictRecordSections s;
  SplitDictRecord(reinterpret_cast<DictRecord*>(w->record), &s);
  for (int r = 0; r < s.record->readingCount; ++r) {
    char tag[kPosTagSize] = {};
    tag[0] = s.readings[r].weight;
    // At most 4 category bytes follow the weight byte.
    std::memcpy(tag + 1, s.readings[r].category, strnlen(s.readings[r].category, 4));
    if (!KnownTag(tag)) {
      b->Problem(first, status::kBadArgument,
                 "the entry of " + Shown(headword) + " is given the code " + Shown(tag) +
                     ", which the grammar does not know");
      return;
    }
  }
  Status st = AddSysDictRecord(&b->build, w->record, static_cast<size_t>(size));
  if (st < 0) {
    b->Problem(first, st, "the keys of " + Shown(headword) + ": " + EntryStatusText(st));
  }
}

void BuildEntries(Builder* b) {
  using Lines = std::pair<const std::string, std::vector<size_t>>;
  std::vector<const Lines*> headwords;
  headwords.reserve(b->by_headword.size());
  for (const Lines& lines : b->by_headword) headwords.push_back(&lines);
  // The map's order is arbitrary, so records are added in dictionary-key order.
  std::sort(headwords.begin(), headwords.end(), [](const Lines* x, const Lines* y) {
    return CompareDictKeys(x->first.c_str(), y->first.c_str()) < 0;
  });
  // The writer is set up once, for every headword.
  InitDictEntryWriter(b->writer.get());
  b->writer->derived_weight = ' ';
  for (const Lines* lines : headwords) BuildEntry(b, lines->first, lines->second);
}

Status Build(std::string_view utf8_text, const char* base, const char* stamp,
             std::vector<SysDictBuildProblem>* problems) {
  ScopedCaseMode exact(kCaseExact);
  Builder b;
  ReadLines(&b, utf8_text);
  // Lines that failed alone are not looked at again.
  if (b.problems.empty()) BuildEntries(&b);
  if (b.problems.empty()) {
    std::string message;
    Status st = WriteSysDictFiles(base, b.build, stamp, &message);
    if (st < 0) b.Problem(0, st, message);
  }
  // The sort is stable, so problems of the same line keep the order they were found in.
  std::stable_sort(b.problems.begin(), b.problems.end(),
                   [](const SysDictBuildProblem& x, const SysDictBuildProblem& y) {
                     return x.line < y.line;
                   });
  Status result = b.problems.empty() ? status::kOk : b.problems.front().status;
  if (problems != nullptr) *problems = std::move(b.problems);
  return result;
}

}  // namespace

Status BuildSysDictFromEntryText(std::string_view utf8_text, const char* base,
                                 const char* stamp,
                                 std::vector<SysDictBuildProblem>* problems) {
  if (problems != nullptr) problems->clear();
  // An allocation failure anywhere in the build replaces all problems with one "out of memory"
  // problem.
  try {
    return Build(utf8_text, base, stamp, problems);
  } catch (const std::bad_alloc&) {
    if (problems != nullptr) *problems = {{0, status::kNoMemory, "out of memory"}};
    return status::kNoMemory;
  }
}

std::string EntryStatusText(Status status) {
  struct Meaning {
    Status status;
    const char* text;
  };
  static constexpr Meaning kMeanings[] = {
      {status::kEntryBadPos,
       "unknown part of speech, or an inflection that makes no known form"},
      {status::kEntryBadKoreanForm,
       "unknown inflection-class letter, or a translation without its class's ending"},
      {status::kEntryBadKoreanFormText, "unknown conjugation-form letter"},
      {status::kEntryBadSituation,
       "malformed case frame, or one the part of speech does not allow"},
      {status::kEntryBadFeature, "unknown feature name or word"},
      {status::kEntryNotPreposition, "malformed alternative"},
      {status::kEntryBadFlag,
       "flag letter unknown or not allowed for the part of speech"},
      {status::kEntryBadIrregular,
       "an inflection code that the form does not allow, or irregular forms without "
       "the code 9"},
      {status::kEntryBadFormat, "no translation part (\":\" after the headword)"},
      {status::kEntryEmpty, "empty entry"},
      {status::kEntryIrregularCount,
       "the irregular forms do not match the inflection codes that take them"},
      {status::kEntryBadParticle, "particle words missing, empty or unknown"},
      {status::kEntryBadHeadword, "empty headword, or one that is a lone quote"},
      {status::kEntryNoTranslation, "no translation, flag letters or case translation"},
      {status::kEntryDuplicate, "the same sense as an earlier line of the headword"},
      {status::kNoRoom, "a field or the entry is longer than it may be"},
      {status::kTextTooLong, "an inflected form is longer than a headword may be"},
  };
  // A known status gives its text with the number in parentheses. Any other status gives "status
  // N".
  for (const Meaning& m : kMeanings)
    if (m.status == status)
      return std::string(m.text) + " (" + std::to_string(status) + ")";
  return "status " + std::to_string(status);
}
