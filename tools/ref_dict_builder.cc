// Builds the reference dictionaries that the workbench's dictionary browser
// shows, from the system dictionary's entry text and a Korean word list.
//
//   ref_dict_builder GRAMMAR_BASE SYMBOL_FILE INFO KOREAN_LIST OUTPUT_DIR ENTRIES...
//
// GRAMMAR_BASE (the built grammar without ".dat") and SYMBOL_FILE are read as
// the system dictionary's builder reads them: the entries are parsed by the
// lexicon's own entry-text reader and each headword's record is built the
// same way, so the inflected forms shown are the ones the engine finds.
//
// OUTPUT_DIR/eiwa.ewx and eiwa.ewd: English-Korean.  One entry a headword of
// ENTRIES (read in the order given, as one text): a sense per translated line
// (code 10, its part of speech as code 15), the parts of speech (code 20) and
// the inflected forms (code 50).
//
// OUTPUT_DIR/waei.wex and waei.wed: Korean-English, keyed by Hangul.  One
// entry a Korean equivalent of ENTRIES that is written in Hangul alone, its
// senses the English headwords that give it; and one a word of KOREAN_LIST
// (UTF-8, tab-separated: korean, pos, level, gloss, usage), whose gloss is a
// sense when no headword gives the word and a "=" line (code 55) when one
// does, with its usage (code 60) and level (code 80).
//
// INFO names the two dictionaries: lines "eiwa VERSION NAME" and "waei
// VERSION NAME" ("|" starts a comment).  A bad line of any input is reported
// as "FILE:LINE: reason" and nothing is written.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "client/dictionary/files/ref_dict_keys.h"
#include "client/dictionary/files/ref_dict_writer.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/sys_dict_build.h"
#include "lexicon/entries/dict_entry_writer.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/entries/record_keys.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/inflection/english_inflection.h"
#include "platform/file_bytes.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "ref_dict_builder: %s\n", message.c_str());
  std::exit(1);
}

[[noreturn]] void FailAt(const std::string& file, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, message.c_str());
  std::exit(1);
}

std::string ReadFile(const std::string& path) {
  std::string text;
  if (!file_bytes::Read(path, &text)) Fail("cannot open " + path);
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// The Korean name of a part of speech of the entry text (CP949).
std::string PosName(const std::string& pos) {
  static const std::map<std::string, const char*> kNames = {
      {"n", "명사"},      {"v", "동사"},     {"vi", "자동사"},  {"vt", "타동사"},
      {"a", "형용사"},    {"adv", "부사"},   {"rel", "관계사"}, {"conj", "접속사"},
      {"prep", "전치사"}, {"aux", "조동사"}, {"unit", "단위"},
  };
  const auto it = kNames.find(pos);
  return it == kNames.end() ? pos : Cp949(it->second);
}

// The Korean name of a part of speech of the Korean word list; empty for the
// numbers the list keeps where it had no name.
std::string ListPosName(const std::string& pos) {
  static const std::map<std::string, const char*> kNames = {
      {"noun", "명사"},        {"verb", "동사"},       {"adverb", "부사"},
      {"adjective", "형용사"}, {"proper", "고유명사"}, {"pronoun", "대명사"},
  };
  const auto it = kNames.find(pos);
  return it == kNames.end() ? std::string() : Cp949(it->second);
}

// The label of an inflected form by its form number (InflectWord's result).
const char* FormLabel(int form) {
  switch (form) {
    case 1:
    case 32:
      return "복수";
    case 4:
    case 7:
      return "비교급";
    case 5:
    case 8:
      return "최상급";
    case 15:
      return "과거";
    case 18:
      return "과거분사";
    case 12:
      return "3인칭 단수 현재";
    case 24:
      return "현재분사";
    default:
      return nullptr;
  }
}

// True when |cp949| is Hangul, with single blanks between words.
bool IsHangulWord(const std::string& cp949) {
  if (cp949.empty() || cp949.front() == ' ' || cp949.back() == ' ') return false;
  bool any = false;
  for (size_t i = 0; i < cp949.size();) {
    const auto c = static_cast<uint8_t>(cp949[i]);
    if (c == ' ') {
      if (cp949[i + 1] == ' ') return false;
      ++i;
      continue;
    }
    if (c < 0x81 || i + 1 >= cp949.size()) return false;
    const auto code = static_cast<uint16_t>(c << 8 | static_cast<uint8_t>(cp949[i + 1]));
    const uint32_t order = HangulOrder(code);
    if (order < 0xAC00) return false;  // a syllable, not a lone letter
    any = true;
    i += 2;
  }
  return any;
}

// ---- the system dictionary's entries ----------------------------------------------

struct EntryLine {
  std::string file;
  int number;
  std::string text;        // CP949
  EntryLineMemory before;  // the remembered headword before the line
};

struct Sense {
  std::string translation;  // CP949
  std::string pos;          // Korean name, CP949
  bool operator<(const Sense& o) const {
    return std::tie(translation, pos) < std::tie(o.translation, o.pos);
  }
};

struct Headword {
  std::string word;  // CP949
  std::vector<size_t> lines;
  std::vector<Sense> senses;
  std::vector<std::string> pos;  // Korean names in order
  std::string forms;             // the forms line, CP949
};

struct Entries {
  std::vector<EntryLine> lines;
  std::vector<Headword> headwords;
  std::unordered_map<std::string, size_t> by_word;
};

void ReadEntryFile(const std::string& path, DictEntryWriter* w, Entries* out) {
  const std::vector<std::string> lines = Lines(ReadFile(path));
  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    std::string text;
    const text_encoding::Result r = text_encoding::Utf8ToCp949(lines[i], &text);
    if (!r.ok) FailAt(path, number, "not UTF-8 of a character that CP949 has");
    EntryLine line{path, number, text, w->lines};
    const Status st = ParseEntryLine(text.c_str(), &w->parsed, &w->lines, false, false);
    if (st == status::kEntryEmpty) continue;
    if (st < 0) FailAt(path, number, EntryStatusText(st));
    const std::string word = w->parsed.headword;
    auto [it, added] = out->by_word.emplace(word, out->headwords.size());
    if (added) out->headwords.push_back({word, {}, {}, {}, {}});
    out->headwords[it->second].lines.push_back(out->lines.size());
    out->lines.push_back(std::move(line));
  }
}

// The senses, parts of speech and inflected forms of one headword, from its
// lines parsed again and built into its record.
void BuildHeadword(const Entries& entries, DictEntryWriter* w, Headword* h) {
  ClearPendingEntry(w);
  std::set<Sense> seen;
  for (size_t i : h->lines) {
    const EntryLine& line = entries.lines[i];
    w->lines = line.before;
    Status st = ParseEntryLine(line.text.c_str(), &w->parsed, &w->lines, false, false);
    if (st >= 0) st = AddParsedEntry(-1, w, w->parsed, kEntryAddTextLine);
    if (st < 0 && st != status::kEntryDuplicate)
      FailAt(line.file, line.number, EntryStatusText(st));
    const std::string pos = PosName(w->parsed.pos_name);
    if (std::find(h->pos.begin(), h->pos.end(), pos) == h->pos.end())
      h->pos.push_back(pos);
    Sense sense{Trim(w->parsed.translation), pos};
    if (!sense.translation.empty() && seen.insert(sense).second)
      h->senses.push_back(sense);
  }
  const EntryLine& first = entries.lines[h->lines.front()];
  const Status size = MergeDictEntry(-1, w, w->record, sizeof w->record);
  if (size < 0) FailAt(first.file, first.number, EntryStatusText(size));
  DictRecordSections s;
  if (SplitDictRecord(reinterpret_cast<DictRecord*>(w->record), &s) < 0)
    FailAt(first.file, first.number, "the entry's record does not read back");
  std::vector<RecordFormKey> forms;
  const Status st = InflectedFormKeys(s, &forms);
  if (st < 0) FailAt(first.file, first.number, EntryStatusText(st));
  std::set<std::pair<std::string, std::string>> shown;
  for (const RecordFormKey& form : forms) {
    const char* label = FormLabel(form.form);
    if (label == nullptr || !shown.insert({label, form.text}).second) continue;
    if (!h->forms.empty()) h->forms += ", ";
    h->forms += Cp949(label) + " " + form.text;
  }
}

// ---- the Korean word list ----------------------------------------------------------

// |utf8| in CP949, a character that CP949 lacks (a dash, say) as "?".
std::string TextCp949(std::string utf8) {
  std::string out;
  for (;;) {
    const text_encoding::Result r = text_encoding::Utf8ToCp949(utf8, &out);
    if (r.ok) return out;
    size_t end = r.error_offset + 1;
    while (end < utf8.size() && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80) ++end;
    utf8.replace(r.error_offset, end - r.error_offset, "?");
  }
}

struct ListWord {
  std::string pos;    // Korean name, CP949; may be empty
  std::string level;  // A to D
  std::string gloss;  // CP949
  std::string usage;  // CP949
};

std::map<std::string, std::vector<ListWord>> ReadKoreanList(const std::string& path) {
  std::map<std::string, std::vector<ListWord>> words;
  const std::vector<std::string> lines = Lines(ReadFile(path));
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream in(lines[i]);
    std::string cell;
    while (std::getline(in, cell, '\t')) cells.push_back(Trim(cell));
    cells.resize(5);
    std::string korean;
    if (!text_encoding::Utf8ToCp949(cells[0], &korean).ok)
      FailAt(path, static_cast<int>(i + 1),
             "a word that is not UTF-8 of CP949 characters");
    const std::string gloss = TextCp949(cells[3]);
    const std::string usage = TextCp949(cells[4]);
    if (!IsHangulWord(korean) || gloss.empty()) continue;
    words[korean].push_back({ListPosName(cells[1]), cells[2], gloss, usage});
  }
  return words;
}

// ---- the dictionaries ----------------------------------------------------------------

void ReadInfo(const std::string& path, const char* first_name, RefDictInfo* info) {
  const std::vector<std::string> lines = Lines(ReadFile(path));
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i].substr(0, lines[i].find('|')));
    if (line.empty()) continue;
    std::istringstream in(line);
    std::string name, version;
    in >> name >> version;
    std::string title;
    std::getline(in, title);
    title = Trim(title);
    if (name != first_name) continue;
    int major = 0, minor = 0;
    if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2 || major < 0 ||
        major > 255 || minor < 0 || minor > 99 || title.empty())
      FailAt(path, static_cast<int>(i + 1), "expected \"NAME MAJOR.MINOR TITLE\"");
    std::string cp949;
    if (!text_encoding::Utf8ToCp949(title, &cp949).ok ||
        cp949.size() >= refdict::kNameSize)
      FailAt(path, static_cast<int>(i + 1), "the title is not CP949 of at most 63 bytes");
    info->version_major = static_cast<uint8_t>(major);
    info->version_minor = static_cast<uint8_t>(minor);
    info->name = cp949;
    return;
  }
  Fail(path + ": no line for " + first_name);
}

void Write(RefDictWriter* writer, const std::string& base) {
  std::string message;
  if (writer->Write(base, 128, false, &message) < 0) Fail(message);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7)
    Fail("usage: GRAMMAR_BASE SYMBOL_FILE INFO KOREAN_LIST OUTPUT_DIR ENTRIES...");
  if (LoadGrammarCodes(argv[1]) < 0) Fail(std::string("cannot load ") + argv[1] + ".dat");
  if (LoadSymbolTable(argv[2]) < 0) Fail(std::string("cannot load ") + argv[2]);
  const std::string info_path = argv[3];
  const std::string output = argv[5];
  ScopedCaseMode exact(kCaseExact);

  auto w = std::make_unique<DictEntryWriter>();
  InitDictEntryWriter(w.get());
  w->derived_weight = ' ';
  Entries entries;
  for (int i = 6; i < argc; ++i) ReadEntryFile(argv[i], w.get(), &entries);
  for (Headword& h : entries.headwords) BuildHeadword(entries, w.get(), &h);
  FreeSymbolTable();
  FreeGrammarCodes();

  // English-Korean.
  RefDictWriter eiwa(RefDictWriter::kEnglish);
  ReadInfo(info_path, "eiwa", &eiwa.info());
  uint32_t sense_count = 0;
  for (const Headword& h : entries.headwords) {
    RefDictWriterEntry e;
    e.key = h.word;
    for (const Sense& s : h.senses) {
      e.fields.push_back({refdict::kSense, s.translation});
      e.fields.push_back({refdict::kSenseSecond, s.pos});
    }
    std::string pos;
    for (const std::string& p : h.pos) pos += (pos.empty() ? "" : ", ") + p;
    e.fields.push_back({20, pos});
    if (!h.forms.empty()) e.fields.push_back({50, h.forms});
    sense_count += static_cast<uint32_t>(h.senses.size());
    eiwa.Add(std::move(e));
  }
  eiwa.info().counters[0] = static_cast<uint32_t>(eiwa.size());
  eiwa.info().counters[1] = sense_count;
  Write(&eiwa, output + "/eiwa");

  // Korean-English: the headwords that give each Hangul equivalent, then the
  // word list.
  std::map<std::string, std::vector<Sense>> korean;
  for (const Headword& h : entries.headwords)
    for (const Sense& s : h.senses)
      if (IsHangulWord(s.translation)) korean[s.translation].push_back({h.word, s.pos});
  const std::map<std::string, std::vector<ListWord>> list = ReadKoreanList(argv[4]);
  std::set<std::string> words;
  for (const auto& [word, senses] : korean) words.insert(word);
  for (const auto& [word, rows] : list) words.insert(word);
  RefDictWriter waei(RefDictWriter::kDoubleByte);
  ReadInfo(info_path, "waei", &waei.info());
  sense_count = 0;
  for (const std::string& word : words) {
    RefDictWriterEntry e;
    e.key = word;
    const auto from_entries = korean.find(word);
    const auto from_list = list.find(word);
    if (from_entries != korean.end()) {
      for (const Sense& s : from_entries->second) {
        e.fields.push_back({refdict::kSense, s.translation});
        e.fields.push_back({refdict::kSenseSecond, s.pos});
        ++sense_count;
      }
    }
    if (from_list != list.end()) {
      for (const ListWord& row : from_list->second) {
        if (from_entries == korean.end()) {
          e.fields.push_back({refdict::kSense, row.gloss});
          if (!row.pos.empty()) e.fields.push_back({refdict::kSenseSecond, row.pos});
          ++sense_count;
        } else {
          e.fields.push_back({55, row.gloss});
        }
        if (!row.usage.empty()) e.fields.push_back({60, row.usage});
      }
      const std::string& level = from_list->second.front().level;
      if (!level.empty()) e.fields.push_back({80, Cp949("어휘 등급 ") + level});
    }
    waei.Add(std::move(e));
  }
  waei.info().counters[0] = static_cast<uint32_t>(waei.size());
  waei.info().counters[1] = sense_count;
  Write(&waei, output + "/waei");
  return 0;
}
