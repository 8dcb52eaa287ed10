// Compiles the grammar source (data/grammar/grammar.txt, UTF-8) into the
// engine's grammar file.
//
//   grammar_builder SOURCE OUTPUT
//
// The source's format is described at the top of the source itself.  Every
// reference is resolved by name here, the names that the engine looks for are
// checked to exist with the flags it expects, and every fault is reported as
// SOURCE:LINE; the engine checks the file again when it loads it.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lexicon/grammar/grammar_format.h"
#include "platform/text_encoding.h"
#include "tools/builder_io.h"

namespace {

using namespace grammar_format;

// A source line as tokens, with its 1-based number in the file; template copies keep that number
// so that faults point at the source.
struct Line {
  int number;
  std::vector<std::string> tokens;
};

using builder_io::Fail;

// Splits a line into blank-separated tokens; '...' and "..." are one token
// each (without their quotes), and # outside quotes starts a comment.
std::vector<std::string> Tokenize(const std::string& text, int line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '\'' || c == '"') {
      // A quoted token runs to the next quote of the same kind, with no escapes, so it may hold
      // blanks and "#" but never its own quote character.
      size_t end = text.find(c, i + 1);
      if (end == std::string::npos) Fail(line, "unterminated quote");
      tokens.push_back(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      // An unquoted token stops at a blank or "#", so "a#b" gives the token "a" and the rest is a
      // comment; a quote inside such a token is kept as a plain character.
      size_t end = text.find_first_of(" \t\r#", i);
      if (end == std::string::npos) end = text.size();
      tokens.push_back(text.substr(i, end - i));
      i = end;
    }
  }
  return tokens;
}

long Number(const std::string& text, int line, long lo, long hi) {
  errno = 0;
  char* end = nullptr;
  // Base 0 lets strtol read decimal, 0x hexadecimal and leading-zero octal, so "010" is 8 and
  // "0x1F" is 31; the whole text must be used and must lie within [lo, hi].
  long v = std::strtol(text.c_str(), &end, 0);
  if (text.empty() || *end != '\0' || errno != 0) Fail(line, "not a number: " + text);
  if (v < lo || v > hi)
    Fail(line, text + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return v;
}

char Letter(const std::string& text, int line) {
  if (text.size() != 1) Fail(line, "not a single letter: '" + text + "'");
  return text[0];
}

// Options of the form key=value after the leading tokens of a line.
std::map<std::string, std::string> Options(const Line& l, size_t from) {
  // A token without "=" is stored with an empty value, the way flags such as "top" and "negate"
  // are written; a key given twice keeps its last value.
  std::map<std::string, std::string> out;
  for (size_t i = from; i < l.tokens.size(); ++i) {
    const std::string& t = l.tokens[i];
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      out[t] = "";
    } else {
      out[t.substr(0, eq)] = t.substr(eq + 1);
    }
  }
  return out;
}

// Removes the key it reads, so NoMoreOptions later sees only keys that no one asked for; the
// fallback is parsed exactly like a written value.
std::string Take(std::map<std::string, std::string>* opts, const std::string& key,
                 const std::string& fallback) {
  auto it = opts->find(key);
  if (it == opts->end()) return fallback;
  std::string v = it->second;
  opts->erase(it);
  return v;
}

void NoMoreOptions(const std::map<std::string, std::string>& opts, int line) {
  // Only the first unknown key in key order is named.
  if (!opts.empty()) Fail(line, "unknown option " + opts.begin()->first);
}

// One element of a rule as written: its category is resolved per expansion.
struct SourceElement {
  int line = 0;
  enum Kind { kWord, kSet, kPhrase, kJump } kind = kWord;
  std::string name;  // category id, set name or phrase name
  // The fields that the line gives; for words and sets Flatten fills in the category for each row
  // the element can be, and the role number.
  RuleElementRow row{};
  std::string role;  // role name; empty: none
};

struct SourceRole {
  int line = 0;
  std::string name;
  // Turned into a role number in Flatten; "-" means no head.
  std::string head;  // role name or "-"
  uint8_t node = kKeepOwnNodes;
};

struct Rule {
  int line = 0;
  bool top = false;
  RuleRow row{};
  std::string head;
  std::vector<SourceElement> elements;
  std::vector<SourceRole> roles;
};

// A rule with its sets resolved and its roles numbered.
struct FlatRule {
  int line = 0;
  bool top = false;
  RuleRow row{};
  std::vector<RuleElementRow> elements;
  std::vector<RoleRow> roles;
};

// Parse sends each line to the handler of its section, and each handler fills the tables. Finish
// then checks the counts, expands the rules through Flatten and checks the names the engine needs.
// Write lays the tables out as one byte string in a fixed order.
class Grammar {
 public:
  void Parse(const std::vector<Line>& lines);
  std::string Write() const;

 private:
  void Header(const Line& l);
  void WordClass(const Line& l);
  void Subclass(const Line& l);
  void Cost(const Line& l);
  void Feature(const Line& l);
  void Phrase(const Line& l);
  void Output(const Line& l);
  void Category(const Line& l);
  void Set(const Line& l);
  void RuleLine(const Line& l);
  void ElementLine(const Line& l, std::vector<std::string> tokens);
  void RoleLine(const Line& l);
  void Finish();
  void Flatten();
  void CheckNames();
  void CheckRule(const FlatRule& r) const;

  int FindIn(const std::map<std::string, int>& names, const std::string& name, int line,
             const char* what) const {
    auto it = names.find(name);
    if (it == names.end()) Fail(line, std::string("unknown ") + what + ": " + name);
    return it->second;
  }
  uint32_t Features(const std::string& text, int line) const;
  uint8_t RoleNode(const std::string& text, int line) const;
  void ExpandSet(const std::string& name, int line, std::vector<int>* rows,
                 int depth) const;

  CodeHeader header_{};
  RuleHeader rule_header_{};
  std::vector<WordClassRow> word_classes_;
  // Maps a word-class code to its row in word_classes_; the other *_rows_ maps do the same for
  // their own tables, with the index taken before each push.
  std::map<std::string, int> word_class_rows_;
  std::vector<SubclassRow> subclasses_;
  std::vector<CostRow> costs_;
  std::map<std::string, int> cost_rows_;
  std::map<std::string, uint32_t> features_;
  std::vector<PhraseRow> phrases_;
  std::map<std::string, int> phrase_rows_;
  std::map<std::string, int> phrase_lines_;
  std::vector<OutputCategoryRow> outputs_;
  std::map<std::string, int> output_rows_;
  std::vector<CategoryRow> categories_;
  std::map<std::string, int> category_rows_;   // by id ("vt1", "vt1.past")
  std::map<std::string, int> category_lines_;  // by id
  std::map<std::string, std::vector<std::string>> sets_;
  std::map<std::string, int> set_lines_;
  // Indexed by category number (base + variant); numbers that no category claims hold kNoCategory.
  std::vector<CategoryIndexRow> index_;
  std::vector<NameRow> names_;
  // Keyed by stem, or by stem plus variant letter, and mapped to the category number.
  std::map<std::string, int> name_numbers_;  // 4-letter (or 3-letter) names
  std::vector<Rule> rules_;
  std::vector<FlatRule> flat_;
  bool stamped_ = false;
};

void Grammar::Parse(const std::vector<Line>& lines) {
  // Row 0 of the category and phrase tables is what the parser takes for an
  // unknown category and for the fragments edge: no source row may be it.
  CategoryRow unknown{};
  // Row 0 of each table is pushed before any source line, so source rows start at 1.
  std::memcpy(unknown.stem, "---", 3);
  unknown.word_class = -1;
  categories_.push_back(unknown);
  PhraseRow fragments{};
  std::memcpy(fragments.name, "--", 2);
  phrases_.push_back(fragments);

  std::string section;
  for (const Line& l : lines) {
    const std::string& first = l.tokens[0];
    // A token in square brackets starts a section; lines before the first section go to Header.
    if (first.front() == '[' && first.back() == ']') {
      section = first.substr(1, first.size() - 2);
      continue;
    }
    if (section.empty())
      Header(l);
    else if (section == "word-classes")
      WordClass(l);
    else if (section == "subclasses")
      Subclass(l);
    else if (section == "costs")
      Cost(l);
    else if (section == "features")
      Feature(l);
    else if (section == "phrases")
      Phrase(l);
    else if (section == "outputs")
      Output(l);
    else if (section == "categories")
      Category(l);
    else if (section == "sets")
      Set(l);
    else if (section == "rules")
      RuleLine(l);
    else
      Fail(l.number, "unknown section [" + section + "]");
  }
  // Finish runs once every line has been read, so its checks see the complete tables.
  Finish();
}

void Grammar::Header(const Line& l) {
  const auto& t = l.tokens;
  if (t[0] == "title" && t.size() == 2) {
    // A title that exactly fills the field is copied with no terminator; a shorter one leaves the
    // rest of the value-initialized field as zero bytes.
    if (t[1].size() > sizeof(header_.title)) Fail(l.number, "title longer than 16 bytes");
    std::memcpy(header_.title, t[1].data(), t[1].size());
  } else if (t[0] == "stamp" && t.size() == 3) {
    if (t[1].size() > 8 || t[2].size() > 8) Fail(l.number, "date or time longer than 8");
    // Date and time are padded with blanks to 8 bytes, not with zeros.
    std::memset(rule_header_.date, ' ', 8);
    std::memset(rule_header_.time, ' ', 8);
    std::memcpy(rule_header_.date, t[1].data(), t[1].size());
    std::memcpy(rule_header_.time, t[2].data(), t[2].size());
    stamped_ = true;
  } else {
    Fail(l.number, "expected: title \"TEXT\" or stamp DATE TIME");
  }
}

void Grammar::WordClass(const Line& l) {
  if (l.tokens.size() != 2) Fail(l.number, "expected: CODE \"display name\"");
  const std::string& code = l.tokens[0];
  if (code.size() > 4) Fail(l.number, "word-class code longer than 4 letters");
  std::string name;
  // Display names are stored in CP949. The size check uses the converted bytes and requires less
  // than the field size, so at least one zero byte stays at the end.
  auto r = text_encoding::Utf8ToCp949(l.tokens[1], &name);
  if (!r.ok) Fail(l.number, "display name is not CP949 text: " + r.message);
  if (name.size() >= sizeof(WordClassRow::name))
    Fail(l.number, "display name longer than 15 bytes in CP949");
  if (!word_class_rows_.emplace(code, word_classes_.size()).second)
    Fail(l.number, "word class listed twice: " + code);
  WordClassRow row{};
  std::memcpy(row.code, code.data(), code.size());
  std::memcpy(row.name, name.data(), name.size());
  word_classes_.push_back(row);
}

void Grammar::Subclass(const Line& l) {
  if (l.tokens.size() != 2) Fail(l.number, "expected: 'LETTER' COST");
  SubclassRow row{};
  row.letter = Letter(l.tokens[0], l.number);
  // The cost is read within the int16_t range of the row field before the cast.
  row.value = static_cast<int16_t>(Number(l.tokens[1], l.number, -32768, 32767));
  for (const SubclassRow& s : subclasses_)
    if (s.letter == row.letter) Fail(l.number, "subclass letter listed twice");
  subclasses_.push_back(row);
}

void Grammar::Cost(const Line& l) {
  if (l.tokens.size() != 2) Fail(l.number, "expected: NAME COST");
  if (!cost_rows_.emplace(l.tokens[0], costs_.size()).second)
    Fail(l.number, "cost listed twice: " + l.tokens[0]);
  CostRow row{};
  row.cost = static_cast<int16_t>(Number(l.tokens[1], l.number, -32768, 32767));
  costs_.push_back(row);
}

void Grammar::Feature(const Line& l) {
  if (l.tokens.size() != 2) Fail(l.number, "expected: NAME BITS");
  uint32_t bits = static_cast<uint32_t>(Number(l.tokens[1], l.number, 0, 0xFFFFFFFFL));
  if (!features_.emplace(l.tokens[0], bits).second)
    Fail(l.number, "feature listed twice: " + l.tokens[0]);
}

void Grammar::Phrase(const Line& l) {
  if (l.tokens.size() != 2 || l.tokens[0].size() != 2)
    Fail(l.number, "expected: NAME(2 letters) FLAGS");
  // The row "--" was already added as row 0 by Parse.
  if (l.tokens[0] == "--") Fail(l.number, "\"--\" is the fragments edge's row");
  if (!phrase_rows_.emplace(l.tokens[0], phrases_.size()).second)
    Fail(l.number, "phrase category listed twice: " + l.tokens[0]);
  phrase_lines_[l.tokens[0]] = l.number;
  PhraseRow row{};
  std::memcpy(row.name, l.tokens[0].data(), 2);
  row.flags = static_cast<uint8_t>(Number(l.tokens[1], l.number, 0, 255));
  phrases_.push_back(row);
}

// ROW NAME 'LETTER' MASK
void Grammar::Output(const Line& l) {
  if (l.tokens.size() != 4) Fail(l.number, "expected: ROW NAME 'LETTER' MASK");
  // Rows must be listed as 0, 1, 2 and so on, and stay below kFirstMarkerNode; RoleNode accepts
  // values at or above it without any output row.
  long index = Number(l.tokens[0], l.number, 0, kFirstMarkerNode - 1);
  if (index != static_cast<long>(outputs_.size()))
    Fail(l.number, "rows must be in order");
  if (!output_rows_.emplace(l.tokens[1], static_cast<int>(index)).second)
    Fail(l.number, "output name listed twice: " + l.tokens[1]);
  OutputCategoryRow row{};
  row.category = static_cast<uint8_t>(Letter(l.tokens[2], l.number));
  row.mask = static_cast<uint8_t>(Number(l.tokens[3], l.number, 0, 255));
  outputs_.push_back(row);
}

// ID NUMBER FLAGS CLASS VARIANTS...; ID is a stem of 3 letters, or a stem and
// a tag ("vt1.past") for a row of its own that shares the stem's names.
void Grammar::Category(const Line& l) {
  const auto& t = l.tokens;
  if (t.size() < 5) Fail(l.number, "expected: ID NUMBER FLAGS CLASS VARIANTS...");
  const std::string& id = t[0];
  // The stem is the id up to the first "."; "vt1.past" gets a row of its own with stem "vt1", and
  // the names it adds use the same keys as the plain stem's, so the two must list different
  // variants.
  std::string stem = id.substr(0, id.find('.'));
  if (stem.size() != 3) Fail(l.number, "a stem has 3 letters: " + stem);
  if (stem == "---") Fail(l.number, "\"---\" is the unknown category's row");
  // A base of at most 4095 - 7 keeps base + variant, with variant at most 7, within 4095.
  long base = Number(t[1], l.number, 1, 4095 - 7);
  int row_number = static_cast<int>(categories_.size());
  if (!category_rows_.emplace(id, row_number).second)
    Fail(l.number, "category listed twice: " + id);
  category_lines_[id] = l.number;
  CategoryRow row{};
  std::memcpy(row.stem, stem.data(), 3);
  row.flags = static_cast<uint8_t>(Number(t[2], l.number, 0, 255));
  row.word_class =
      t[3] == "-" ? -1 : FindIn(word_class_rows_, t[3], l.number, "word class");
  categories_.push_back(row);
  // Each variant is "-", which is variant 0 and the bare stem, or a single letter found in
  // kVariantLetters[1..7], whose position is its number; it claims category number base + variant,
  // so base 100 with "-" and the letter at position 3 claims 100 and 103.
  for (size_t i = 4; i < t.size(); ++i) {
    int variant = -1;
    if (t[i] == "-") variant = 0;
    for (int v = 1; v < 8 && variant < 0; ++v)
      if (t[i].size() == 1 && t[i][0] == kVariantLetters[v]) variant = v;
    if (variant < 0) Fail(l.number, "unknown variant letter: " + t[i]);
    size_t number = base + variant;
    // index_ grows to cover the number, and the gaps get kNoCategory rows; a number that any
    // category already claimed fails.
    if (index_.size() <= number) index_.resize(number + 1, {kNoCategory, 0, 0});
    if (index_[number].row != kNoCategory)
      Fail(l.number, "category number used twice: " + std::to_string(number));
    index_[number] = {static_cast<uint16_t>(row_number), static_cast<uint8_t>(variant),
                      0};
    NameRow name{};
    name.number = static_cast<int16_t>(number);
    std::memcpy(name.name, stem.data(), 3);
    name.name[3] = kVariantLetters[variant];
    // Variant 0 is named by the stem alone, every other variant by the stem followed by its
    // letter.
    std::string key =
        stem + (variant == 0 ? "" : std::string(1, kVariantLetters[variant]));
    if (!name_numbers_.emplace(key, static_cast<int>(number)).second)
      Fail(l.number, "category name listed twice: " + key);
    names_.push_back(name);
  }
}

// NAME MEMBER...: a set of category rows; a member @NAME takes a set.
void Grammar::Set(const Line& l) {
  // Members must be defined already: categories anywhere in the source, sets on earlier lines; a
  // set is stored only after its check, so it can never name itself and sets cannot form a cycle.
  if (l.tokens.size() < 2) Fail(l.number, "expected: NAME MEMBER...");
  const std::string& name = l.tokens[0];
  if (sets_.count(name)) Fail(l.number, "set listed twice: " + name);
  std::vector<std::string> members(l.tokens.begin() + 1, l.tokens.end());
  for (const std::string& m : members) {
    if (m[0] == '@') {
      if (!sets_.count(m.substr(1))) Fail(l.number, "unknown set: " + m);
    } else if (!category_rows_.count(m)) {
      Fail(l.number, "unknown category: " + m);
    }
  }
  sets_[name] = members;
  set_lines_[name] = l.number;
}

void Grammar::ExpandSet(const std::string& name, int line, std::vector<int>* rows,
                        int depth) const {
  // Nesting deeper than 16 levels fails even without a cycle.
  if (depth > 16) Fail(line, "sets nest too deep: " + name);
  auto it = sets_.find(name);
  if (it == sets_.end()) Fail(line, "unknown set: @" + name);
  for (const std::string& m : it->second) {
    if (m[0] == '@') {
      ExpandSet(m.substr(1), line, rows, depth + 1);
    } else {
      // Set checked each member when the set was defined, so at() finds the row; a row reached
      // again through another nested set is skipped, and the first order seen is kept.
      int row = category_rows_.at(m);
      if (std::find(rows->begin(), rows->end(), row) == rows->end()) rows->push_back(row);
    }
  }
}

// Parts split at "|" are ORed together, and a part that is no [features] name is read as a number;
// with A = 0x3, "A|0x10" gives 0x13, and "A|" or "A||B" fails on the empty part.
uint32_t Grammar::Features(const std::string& text, int line) const {
  uint32_t bits = 0;
  size_t from = 0;
  while (from <= text.size()) {
    size_t bar = text.find('|', from);
    std::string part = text.substr(from, bar == std::string::npos ? bar : bar - from);
    if (part.empty()) Fail(line, "empty feature name");
    auto it = features_.find(part);
    if (it != features_.end()) {
      bits |= it->second;
    } else {
      bits |= static_cast<uint32_t>(Number(part, line, 0, 0xFFFFFFFFL));
    }
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return bits;
}

// rule RESULT [top] [agree=N] cost=NAME [type=N] [flags=N] [head=ROLE]
//      [features=NAME|NAME...]
void Grammar::RuleLine(const Line& l) {
  const auto& t = l.tokens;
  // Any line in [rules] other than "rule" belongs to the latest rule.
  if (t[0] != "rule") {
    if (rules_.empty()) Fail(l.number, "an element or role before the first rule");
    if (t[0] == "role") {
      RoleLine(l);
    } else {
      ElementLine(l, t);
    }
    return;
  }
  if (t.size() < 2) Fail(l.number, "rule without a result category");
  Rule rule;
  rule.line = l.number;
  rule.row.result = static_cast<uint8_t>(FindIn(phrase_rows_, t[1], l.number, "phrase"));
  auto opts = Options(l, 2);
  // top is a flag with no value; the other options fall back to agree 4, cost "zero", type 0,
  // flags 0 and no head.
  rule.top = opts.erase("top") > 0;
  rule.row.agreement =
      static_cast<uint8_t>(Number(Take(&opts, "agree", "4"), l.number, 0, 255));
  rule.row.cost_row = static_cast<uint8_t>(
      FindIn(cost_rows_, Take(&opts, "cost", "zero"), l.number, "cost"));
  rule.row.sentence_type =
      static_cast<int16_t>(Number(Take(&opts, "type", "0"), l.number, -32768, 32767));
  rule.row.flags =
      static_cast<uint8_t>(Number(Take(&opts, "flags", "0"), l.number, 0, 255));
  rule.head = Take(&opts, "head", "-");
  std::string features = Take(&opts, "features", "");
  rule.row.features = features.empty() ? 0 : Features(features, l.number);
  NoMoreOptions(opts, l.number);
  rules_.push_back(rule);
}

// [?[COST]|*[COST]] word ID|@SET | phrase NAME | jump TARGET, each with
// [weight=N] [agree=N] [role=NAME] [flags=N]; a jump takes [run=COST [negate]]
// instead of weight and agree, and is a plain jump without run.  "?" makes the
// element optional, "*" lets it repeat (none or more times); a taken run adds
// COST (zero when not named).
void Grammar::ElementLine(const Line& l, std::vector<std::string> t) {
  Rule& rule = rules_.back();
  std::string repeat;
  std::string run_cost = "zero";
  // A leading "?" or "*" is either joined to the kind, as in "?word", or is a token of its own
  // that may carry a cost name, as in "*high word X"; such a token is removed from t, which is why
  // t is a copy.
  if (t[0][0] == '?' || t[0][0] == '*') {
    repeat = t[0].substr(0, 1);
    std::string rest = t[0].substr(1);
    if (rest == "word" || rest == "phrase") {
      t[0] = rest;  // "?word": no cost named
    } else {
      if (!rest.empty()) run_cost = rest;
      t.erase(t.begin());
    }
    // Checks at once that the run cost exists, even for "?word", which uses "zero".
    FindIn(cost_rows_, run_cost, l.number, "cost");
  }
  if (t.size() < 2) Fail(l.number, "expected: word ID, phrase NAME or jump ELEMENT");
  SourceElement e;
  e.line = l.number;
  // Options are read from the rewritten tokens, past the kind and its target.
  Line rest{l.number, t};
  auto opts = Options(rest, 2);
  if (t[0] == "word") {
    if (t[1][0] == '@') {
      e.kind = SourceElement::kSet;
      e.name = t[1].substr(1);
      if (!sets_.count(e.name)) Fail(l.number, "unknown set: " + t[1]);
    } else {
      e.kind = SourceElement::kWord;
      e.name = t[1];
      FindIn(category_rows_, t[1], l.number, "category");
    }
  } else if (t[0] == "phrase") {
    e.kind = SourceElement::kPhrase;
    e.name = t[1];
    e.row.category =
        static_cast<uint16_t>(FindIn(phrase_rows_, t[1], l.number, "phrase"));
  } else if (t[0] == "jump") {
    if (!repeat.empty()) Fail(l.number, "a jump cannot be optional");
    e.kind = SourceElement::kJump;
    // The target is an element index 0..255 tagged with kElementMarker; CheckRule checks it after
    // flattening.
    e.row.category =
        kElementMarker | static_cast<uint16_t>(Number(t[1], l.number, 0, 255));
  } else {
    Fail(l.number, "unknown line in a rule: " + t[0]);
  }
  if (e.kind == SourceElement::kJump) {
    std::string run = Take(&opts, "run", "");
    if (run.empty()) {
      e.row.cost_code = kPlainJump;
    } else {
      int row = FindIn(cost_rows_, run, l.number, "cost");
      if (row > 0x1F) Fail(l.number, "a run cost must be one of the first 32 costs");
      // The cost row sits in the low five bits, and "negate" adds 0x80; a plain jump has no run
      // and gets kPlainJump.
      e.row.cost_code = static_cast<uint8_t>(row | (opts.erase("negate") ? 0x80 : 0));
    }
  } else {
    long weight = Number(Take(&opts, "weight", "4"), l.number, 0, 31);
    long agree = Number(Take(&opts, "agree", "7"), l.number, 0, 7);
    // Weight fills the low five bits and agree the top three; the defaults 4 and 7 give 4 | 7 << 5
    // = 228.
    e.row.cost_code = static_cast<uint8_t>(weight | agree << 5);
  }
  e.role = Take(&opts, "role", "");
  // The role name is turned into a number in Flatten, once all the rule's role lines have been
  // read.
  e.row.role = kNoRole;
  e.row.flags = static_cast<uint8_t>(Number(Take(&opts, "flags", "0"), l.number, 0, 255));
  NoMoreOptions(opts, l.number);
  if (repeat.empty()) {
    rule.elements.push_back(e);
    return;
  }
  int row = cost_rows_.at(run_cost);
  if (row > 0x1F) Fail(l.number, "a run cost must be one of the first 32 costs");
  // For "?" at position 2, the marker at 2 jumps to 4 and the element sits at 3; for "*" the
  // marker at 2 jumps to 5, the element is at 3 and a plain jump back to 2 is at 4.
  size_t at = rule.elements.size();
  SourceElement marker;
  marker.line = l.number;
  marker.kind = SourceElement::kJump;
  // The run cost goes on the marker, so it is charged when the run through the element is taken.
  marker.row.cost_code = static_cast<uint8_t>(row);
  marker.row.role = kNoRole;
  if (repeat == "?") {
    // jump over the element unless the run is taken
    marker.row.category = static_cast<uint16_t>(kElementMarker | (at + 2));
    rule.elements.push_back(marker);
    rule.elements.push_back(e);
  } else {
    // jump over the element and the jump back, or take it and come back
    marker.row.category = static_cast<uint16_t>(kElementMarker | (at + 3));
    rule.elements.push_back(marker);
    rule.elements.push_back(e);
    SourceElement back;
    back.line = l.number;
    back.kind = SourceElement::kJump;
    back.row.category = static_cast<uint16_t>(kElementMarker | at);
    back.row.cost_code = kPlainJump;
    back.row.role = kNoRole;
    rule.elements.push_back(back);
  }
}

uint8_t Grammar::RoleNode(const std::string& text, int line) const {
  static const std::map<std::string, uint8_t> kMarkers = {
      {"<", 60}, {"=", 61}, {">", 62}, {"?", 63}};
  if (text == "-") return kKeepOwnNodes;
  if (kMarkers.count(text)) return kMarkers.at(text);
  auto it = output_rows_.find(text);
  if (it != output_rows_.end()) return static_cast<uint8_t>(it->second);
  // Any number 0..254 is accepted, but one below kFirstMarkerNode must name an existing output
  // row.
  long v = Number(text, line, 0, 254);
  if (v < kFirstMarkerNode && v >= static_cast<long>(outputs_.size()))
    Fail(line, "no output category row " + text);
  return static_cast<uint8_t>(v);
}

// role NAME [head=ROLE|-] [node=OUTPUT]: the rows of the rule's role table in
// the order of these lines.  NODE is an [outputs] name or row, a marker
// < = > ?, a number of 128 to 254 (a role that can get no node), or "-" (the
// constituents keep their own nodes).
void Grammar::RoleLine(const Line& l) {
  const auto& t = l.tokens;
  if (t.size() < 2) Fail(l.number, "expected: role NAME [head=ROLE] [node=OUTPUT]");
  Rule& rule = rules_.back();
  SourceRole r;
  r.line = l.number;
  r.name = t[1];
  if (r.name == "-") Fail(l.number, "\"-\" is no role name");
  // Role lines are numbered in the order they are written, so order matters and a name may appear
  // only once in each rule.
  for (const SourceRole& other : rule.roles)
    if (other.name == r.name) Fail(l.number, "role listed twice: " + r.name);
  auto opts = Options(l, 2);
  r.head = Take(&opts, "head", "-");
  r.node = RoleNode(Take(&opts, "node", "-"), l.number);
  NoMoreOptions(opts, l.number);
  rule.roles.push_back(r);
}

void Grammar::CheckRule(const FlatRule& r) const {
  if (r.elements.empty()) Fail(r.line, "a rule without elements");
  if (r.elements.size() > 255) Fail(r.line, "a rule with more than 255 elements");
  // Bits 0..7 of a jump's category are its target; a target equal to the element count means the
  // end of the rule.
  if (r.elements[0].category & kElementMarker)
    Fail(r.line, "a rule cannot begin with a jump");
  // Row 0 of the phrases is the fragments row, so a result of 0 is refused here as well.
  if (r.row.result == 0) Fail(r.line, "no rule may make the fragments row");
  for (size_t j = 0; j < r.elements.size(); ++j) {
    const RuleElementRow& e = r.elements[j];
    if ((e.category & kElementMarker) &&
        ((e.category & 0xFF) > r.elements.size() || (e.category & 0xFF) == j))
      Fail(r.line, "a jump must name another element of its rule or its end");
    if (e.role != kNoRole && e.role >= r.roles.size())
      Fail(r.line, "element role " + std::to_string(e.role) + " has no role line");
    // A word whose role keeps no node of its own and is not the head would
    // join the word of its head's node, where the transfer never sees it.
    if ((e.category & kElementWord) && e.role != kNoRole && e.role != r.row.head_role &&
        r.roles[e.role].node == kKeepOwnNodes)
      Fail(r.line, "a word in a role without a node of its own joins its head's word");
  }
}

void Grammar::Flatten() {
  for (const Rule& rule : rules_) {
    // Role names to numbers, in the order of the role lines.
    std::map<std::string, int> numbers;
    // Role numbers follow the order of the role lines, as in the role table that is written.
    for (size_t i = 0; i < rule.roles.size(); ++i) numbers[rule.roles[i].name] = i;
    if (rule.roles.size() > 255) Fail(rule.line, "more than 255 roles");
    auto number = [&](const std::string& name, int line) -> uint8_t {
      if (name.empty() || name == "-") return kNoRole;
      auto it = numbers.find(name);
      if (it == numbers.end()) Fail(line, "unknown role: " + name);
      return static_cast<uint8_t>(it->second);
    };
    FlatRule base;
    base.line = rule.line;
    base.top = rule.top;
    base.row = rule.row;
    base.row.head_role = number(rule.head, rule.line);
    for (const SourceRole& r : rule.roles)
      base.roles.push_back({number(r.head, r.line), r.node});
    // Each role's chain of heads is followed: coming back to the role itself, or going more than
    // 255 steps, means a cycle; roles a with head=b and b with head=a fail at a on the second
    // step.
    for (size_t i = 0; i < base.roles.size(); ++i) {
      int head = base.roles[i].head;
      for (int steps = 0; head != kNoRole; ++steps) {
        if (steps > 255 || head == static_cast<int>(i))
          Fail(rule.roles[i].line,
               "the heads of role " + rule.roles[i].name + " go round");
        head = base.roles[head].head;
      }
    }
    // The rows each element can be; sets multiply the rule.
    std::vector<std::vector<int>> choices;
    for (const SourceElement& e : rule.elements) {
      std::vector<int> rows;
      if (e.kind == SourceElement::kWord) rows.push_back(category_rows_.at(e.name));
      if (e.kind == SourceElement::kSet) ExpandSet(e.name, e.line, &rows, 0);
      if (e.kind == SourceElement::kSet && rows.empty()) Fail(e.line, "an empty set");
      choices.push_back(rows);
    }
    // pick counts like an odometer over the elements that have choices, with the first one turning
    // fastest, and each combination becomes one flat rule; sets of 2 and 3 rows give 6, and a rule
    // with no choices gives one.
    std::vector<size_t> pick(choices.size(), 0);
    while (true) {
      FlatRule r = base;
      for (size_t j = 0; j < rule.elements.size(); ++j) {
        RuleElementRow row = rule.elements[j].row;
        if (!choices[j].empty())
          row.category = static_cast<uint16_t>(kElementWord | choices[j][pick[j]]);
        row.role = number(rule.elements[j].role, rule.elements[j].line);
        r.elements.push_back(row);
      }
      // Every flat rule is checked on its own, because the elements are only final after
      // expansion.
      CheckRule(r);
      flat_.push_back(r);
      // The cap covers flat_ across all rules so far, not just this rule's expansion.
      if (flat_.size() > 30000) Fail(rule.line, "the sets make too many rules");
      size_t j = 0;
      for (; j < pick.size(); ++j) {
        if (choices[j].empty()) continue;
        if (++pick[j] < choices[j].size()) break;
        pick[j] = 0;
      }
      if (j == pick.size()) break;
    }
  }
}

// The names that the engine looks for, with the flags it expects of them.
void Grammar::CheckNames() {
  // Each of these phrases must exist and carry flag 0x80.
  static const char* const kTopPhrases[] = {"SC", "TE", "CA", "SM", "NP", "FA",
                                            "BA", "AV", "HP", "VP", "SL"};
  for (const char* name : kTopPhrases) {
    auto it = phrase_rows_.find(name);
    if (it == phrase_rows_.end())
      Fail(0, std::string("the parse-mode phrase ") + name + " is missing");
    if (!(phrases_[it->second].flags & 0x80))
      Fail(phrase_lines_.at(name), std::string("the parse-mode phrase ") + name +
                                       " needs flag 0x80 (it tops a sentence)");
  }
  for (const char* name : {"DB", "2X", "4X"})
    if (!phrase_rows_.count(name))
      Fail(0, std::string("the phrase ") + name + " is missing");
  struct Stem {
    const char* id;
    uint8_t flags;  // flags it must have
  };
  // Every stem listed here must exist as a category id with at least the given flags; only "per"
  // needs one, 0x01.
  static const Stem kStems[] = {
      {"POS", 0}, {"AV2", 0}, {"ar1", 0}, {"ar4", 0}, {"ar6", 0}, {"avm", 0},
      {"cow", 0}, {"br1", 0}, {"aux", 0}, {"pls", 0}, {"npr", 0}, {"pre", 0},
      {"btw", 0}, {"slh", 0}, {"cma", 0}, {"rco", 0}, {"prd", 0}, {"per", 0x01}};
  for (const Stem& s : kStems) {
    auto it = category_rows_.find(s.id);
    if (it == category_rows_.end())
      Fail(0, std::string("the category ") + s.id + " is missing");
    if ((categories_[it->second].flags & s.flags) != s.flags)
      Fail(category_lines_.at(s.id), std::string("the category ") + s.id +
                                         " needs flags " + std::to_string(s.flags));
  }
  // The names that other parts of the engine test or write.
  for (const char* name : {"numc", "untc", "unts", "nous", "noup", "nouc", "no7s",
                           "it1",  "ii1",  "vt1p", "vt1s", "vt1c", "vi1p", "vi1s",
                           "vi1c", "pt1",  "pi1",  "gt1s", "gi1s", "rt1",  "ri1"})
    if (!name_numbers_.count(name))
      Fail(0, std::string("the category name ") + name + " is missing");
  // Every verb stem has its y, x, z and w forms.
  for (const auto& [id, row] : category_rows_) {
    // Any three-letter id that begins with "vi" or "vt" is a verb stem and needs its y, x, z and w
    // names.
    if (id.size() != 3 || (id[0] != 'v') || (id[1] != 'i' && id[1] != 't')) continue;
    for (char v : {'y', 'x', 'z', 'w'})
      if (!name_numbers_.count(id + v))
        Fail(category_lines_.at(id), "the verb stem " + id + " lacks its form " + id + v);
  }
  bool te = false;
  // Looked up in flat_, after expansion, so a TE rule built from sets also counts.
  for (const FlatRule& r : flat_)
    if (std::string(phrases_[r.row.result].name, 2) == "TE") te = true;
  if (!te) Fail(0, "no rule makes TE (titles)");
  // The fallback category stands for categories of flag 0x04.
  if (!(categories_[category_rows_.at("POS")].flags & 0x04) &&
      std::none_of(categories_.begin(), categories_.end(),
                   [](const CategoryRow& c) { return (c.flags & 0x04) != 0; }))
    Fail(category_lines_.at("POS"), "no category has flag 0x04 for POS to stand for");
}

void Grammar::Finish() {
  if (!stamped_) Fail(0, "no stamp line");
  // Subclasses must number 1..16, and the cost "zero" must exist because rules and runs default to
  // it.
  if (subclasses_.empty() || subclasses_.size() > 16)
    Fail(0, "between 1 and 16 subclasses are needed");
  if (costs_.empty()) Fail(0, "no costs");
  if (cost_rows_.count("zero") == 0) Fail(0, "the cost \"zero\" is missing");
  // Sorted only here, after every category line, using memcmp on all four bytes, so the names
  // table is written in byte order.
  std::sort(names_.begin(), names_.end(), [](const NameRow& a, const NameRow& b) {
    return std::memcmp(a.name, b.name, 4) < 0;
  });
  auto too_many = [](size_t n, size_t limit) { return n > limit; };
  if (too_many(categories_.size(), 4095) || too_many(phrases_.size(), 255) ||
      too_many(costs_.size(), 255) || too_many(word_classes_.size(), 255) ||
      too_many(outputs_.size(), 60) || too_many(names_.size(), 32767))
    Fail(0, "a table has too many rows");
  // The count is taken over source rules; a top rule that uses sets becomes several flat rules,
  // and Write puts all of them first.
  if (std::count_if(rules_.begin(), rules_.end(), [](const Rule& r) { return r.top; }) !=
      1)
    Fail(0, "exactly one rule must be marked top");
  // Flatten must run before CheckNames, which looks through flat_ for a rule that makes TE.
  Flatten();
  CheckNames();
  // The casts fit within the limits checked above.
  header_.category_count = static_cast<int16_t>(categories_.size());
  header_.phrase_count = static_cast<int16_t>(phrases_.size());
  header_.index_count = static_cast<int16_t>(index_.size());
  header_.name_count = static_cast<int16_t>(names_.size());
  header_.subclass_count = static_cast<uint8_t>(subclasses_.size());
  header_.cost_count = static_cast<uint8_t>(costs_.size());
  header_.word_class_count = static_cast<uint8_t>(word_classes_.size());
  header_.output_category_count = static_cast<uint8_t>(outputs_.size());
}

// Copies the raw bytes of the rows, so the file follows the in-memory layout of the row structs,
// padding and byte order included.
template <class T>
void Append(std::string* out, const T* rows, size_t count) {
  out->append(reinterpret_cast<const char*>(rows), sizeof(T) * count);
}

template <class T>
void Append(std::string* out, const std::vector<T>& rows) {
  Append(out, rows.data(), rows.size());
}

std::string Grammar::Write() const {
  // Rule 0 makes the top edges; the others are grouped by their first
  // element, word categories first, each group in source order.
  std::vector<const FlatRule*> order;
  for (const FlatRule& r : flat_)
    if (r.top) order.push_back(&r);
  // One index entry for each category row and for each phrase row, row 0 included.
  std::vector<RuleIndexRow> word_index(categories_.size()), phrase_index(phrases_.size());
  std::map<uint16_t, std::vector<const FlatRule*>> by_first;
  // Rules are grouped by the category of their first element, kElementWord | row for words and the
  // phrase row for phrases; CheckRule makes sure no rule starts with a jump, and each vector keeps
  // the source order.
  for (const FlatRule& r : flat_)
    if (!r.top) by_first[r.elements[0].category].push_back(&r);
  // Each entry gets the range of order that holds its group. After one top rule, a category row 0
  // with no rules gets first 1 and count 0, and row 1 with two rules gets first 1 and count 2.
  auto group = [&](uint16_t category, RuleIndexRow* index) {
    index->first_rule = static_cast<int16_t>(order.size());
    auto it = by_first.find(category);
    if (it != by_first.end())
      order.insert(order.end(), it->second.begin(), it->second.end());
    index->rule_count = static_cast<int16_t>(order.size() - index->first_rule);
  };
  for (size_t i = 0; i < categories_.size(); ++i)
    group(static_cast<uint16_t>(kElementWord | i), &word_index[i]);
  for (size_t i = 0; i < phrases_.size(); ++i)
    group(static_cast<uint16_t>(i), &phrase_index[i]);

  std::vector<RuleRow> rules;
  std::vector<RuleElementRow> elements;
  std::vector<RoleRow> roles;
  // Each rule records where its elements and roles begin in the shared tables, in output order.
  for (const FlatRule* r : order) {
    RuleRow row = r->row;
    row.element_count = static_cast<uint8_t>(r->elements.size());
    row.first_element = static_cast<int16_t>(elements.size());
    row.first_role_row = static_cast<int16_t>(roles.size());
    elements.insert(elements.end(), r->elements.begin(), r->elements.end());
    roles.insert(roles.end(), r->roles.begin(), r->roles.end());
    rules.push_back(row);
  }
  // The counts and offsets are stored as int16_t, hence the limit of 32767.
  if (rules.size() > 32767 || elements.size() > 32767 || roles.size() > 32767)
    Fail(0, "the rule tables are too large");
  RuleHeader rh = rule_header_;
  rh.word_index_count = static_cast<int16_t>(word_index.size());
  rh.phrase_index_count = static_cast<int16_t>(phrase_index.size());
  rh.rule_count = static_cast<int16_t>(rules.size());
  rh.element_count = static_cast<int16_t>(elements.size());
  rh.role_count = static_cast<int16_t>(roles.size());

  std::string out;
  // The section order is fixed: code header, the category-side tables, the rule header, both rule
  // indexes, then rules, elements and roles.
  Append(&out, &header_, 1);
  Append(&out, categories_);
  Append(&out, phrases_);
  Append(&out, subclasses_);
  Append(&out, costs_);
  Append(&out, word_classes_);
  Append(&out, outputs_);
  Append(&out, index_);
  Append(&out, names_);
  Append(&out, &rh, 1);
  Append(&out, word_index);
  Append(&out, phrase_index);
  Append(&out, rules);
  Append(&out, elements);
  Append(&out, roles);
  return out;
}

}  // namespace

// Expands the blocks
//   each NAME... = VALUE... | VALUE... | ...
//   (lines)
//   end
// into one copy of their lines for each group of values, with $NAME replaced
// by its value; the copies keep the line numbers of the source.
std::vector<Line> ExpandTemplates(const std::vector<Line>& lines) {
  std::vector<Line> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    if (l.tokens[0] != "each") {
      out.push_back(l);
      continue;
    }
    // The token "=" splits the names from the values, and "|" splits the values into groups, each
    // needing exactly one value per name.
    auto eq = std::find(l.tokens.begin(), l.tokens.end(), "=");
    std::vector<std::string> names(l.tokens.begin() + 1, eq);
    if (eq == l.tokens.end() || names.empty())
      Fail(l.number, "expected: each NAME... = VALUE...");
    std::vector<std::vector<std::string>> groups(1);
    for (auto it = eq + 1; it != l.tokens.end(); ++it) {
      if (*it == "|") {
        groups.emplace_back();
      } else {
        groups.back().push_back(*it);
      }
    }
    for (const auto& g : groups)
      if (g.size() != names.size()) Fail(l.number, "each group needs one value per name");
    size_t end = i + 1;
    // The block runs up to the next "end" line; an "each" inside it fails.
    while (end < lines.size() && lines[end].tokens[0] != "end") {
      if (lines[end].tokens[0] == "each")
        Fail(lines[end].number, "each blocks do not nest");
      ++end;
    }
    if (end == lines.size()) Fail(l.number, "each without end");
    // Longer names first, so that $AB is not taken for $A followed by B.
    std::vector<size_t> by_length(names.size());
    // With names A and AB, "$AB" is replaced as AB first, so the later pass for A no longer finds
    // it.
    for (size_t n = 0; n < names.size(); ++n) by_length[n] = n;
    std::sort(by_length.begin(), by_length.end(),
              [&](size_t a, size_t b) { return names[a].size() > names[b].size(); });
    for (const auto& g : groups) {
      for (size_t k = i + 1; k < end; ++k) {
        Line copy = lines[k];
        for (std::string& t : copy.tokens)
          for (size_t n : by_length) {
            std::string key = "$" + names[n];
            for (size_t at = t.find(key); at != std::string::npos; at = t.find(key, at))
              t.replace(at, key.size(), g[n]);
          }
        out.push_back(copy);
      }
    }
    // The loop's ++i then steps past the "end" line as well.
    i = end;
  }
  return out;
}

int main(int argc, char** argv) {
  builder_io::StartBuilder(argc, argv);
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  std::vector<Line> lines;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    Line l{number, Tokenize(text, number)};
    // Lines with no tokens are dropped, so every Line has a first token, which Parse and
    // ExpandTemplates read as tokens[0].
    if (!l.tokens.empty()) lines.push_back(std::move(l));
  }
  Grammar grammar;
  // Templates are expanded before parsing, so the copies pass through the same handlers and faults
  // in them show the source line number.
  grammar.Parse(ExpandTemplates(lines));
  return builder_io::WriteOutput(argv[2], grammar.Write());
}
