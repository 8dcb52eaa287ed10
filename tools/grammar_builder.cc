// Compiles the grammar source (data/grammar/grammar.txt, UTF-8) into the
// engine's grammar file.
//
//   grammar_builder SOURCE OUTPUT
//
// The source's format is described at the top of the source itself.  Every
// reference is resolved by name here, so the file written is consistent by
// construction; the engine checks it again when it loads it.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "lexicon/grammar/grammar_format.h"
#include "platform/text_encoding.h"
#include "tools/builder_io.h"

namespace {

using namespace grammar_format;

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
      size_t end = text.find(c, i + 1);
      if (end == std::string::npos) Fail(line, "unterminated quote");
      tokens.push_back(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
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

std::string Take(std::map<std::string, std::string>* opts, const std::string& key,
                 const std::string& fallback) {
  auto it = opts->find(key);
  if (it == opts->end()) return fallback;
  std::string v = it->second;
  opts->erase(it);
  return v;
}

void NoMoreOptions(const std::map<std::string, std::string>& opts, int line) {
  if (!opts.empty()) Fail(line, "unknown option " + opts.begin()->first);
}

struct Rule {
  int line = 0;
  bool top = false;
  RuleRow row{};
  std::vector<RuleElementRow> elements;
  std::vector<RoleRow> roles;
};

class Grammar {
 public:
  void Parse(const std::vector<Line>& lines);
  std::string Write() const;

 private:
  void Header(const Line& l);
  void WordClass(const Line& l);
  void Subclass(const Line& l);
  void Cost(const Line& l);
  void Phrase(const Line& l);
  void Output(const Line& l);
  void Category(const Line& l);
  void RuleLine(const Line& l);
  void ElementLine(const Line& l);
  void RoleLine(const Line& l);
  void Finish();

  int FindIn(const std::map<std::string, int>& names, const std::string& name, int line,
             const char* what) const {
    auto it = names.find(name);
    if (it == names.end()) Fail(line, std::string("unknown ") + what + ": " + name);
    return it->second;
  }

  CodeHeader header_{};
  RuleHeader rule_header_{};
  std::vector<WordClassRow> word_classes_;
  std::map<std::string, int> word_class_rows_;
  std::vector<SubclassRow> subclasses_;
  std::vector<CostRow> costs_;
  std::map<std::string, int> cost_rows_;
  std::vector<PhraseRow> phrases_;
  std::map<std::string, int> phrase_rows_;
  std::vector<OutputCategoryRow> outputs_;
  std::vector<CategoryRow> categories_;
  std::map<std::string, int> stem_rows_;
  std::vector<CategoryIndexRow> index_;
  std::vector<NameRow> names_;
  std::vector<Rule> rules_;
  bool stamped_ = false;
};

void Grammar::Parse(const std::vector<Line>& lines) {
  std::string section;
  for (const Line& l : lines) {
    const std::string& first = l.tokens[0];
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
    else if (section == "phrases")
      Phrase(l);
    else if (section == "outputs")
      Output(l);
    else if (section == "categories")
      Category(l);
    else if (section == "rules")
      RuleLine(l);
    else
      Fail(l.number, "unknown section [" + section + "]");
  }
  Finish();
}

void Grammar::Header(const Line& l) {
  const auto& t = l.tokens;
  if (t[0] == "title" && t.size() == 2) {
    if (t[1].size() > sizeof(header_.title)) Fail(l.number, "title longer than 16 bytes");
    std::memcpy(header_.title, t[1].data(), t[1].size());
  } else if (t[0] == "stamp" && t.size() == 3) {
    if (t[1].size() > 8 || t[2].size() > 8) Fail(l.number, "date or time longer than 8");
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

void Grammar::Phrase(const Line& l) {
  if (l.tokens.size() != 2 || l.tokens[0].size() != 2)
    Fail(l.number, "expected: NAME(2 letters) FLAGS");
  if (!phrase_rows_.emplace(l.tokens[0], phrases_.size()).second)
    Fail(l.number, "phrase category listed twice: " + l.tokens[0]);
  PhraseRow row{};
  std::memcpy(row.name, l.tokens[0].data(), 2);
  row.flags = static_cast<uint8_t>(Number(l.tokens[1], l.number, 0, 255));
  phrases_.push_back(row);
}

void Grammar::Output(const Line& l) {
  if (l.tokens.size() != 3) Fail(l.number, "expected: ROW 'LETTER' MASK");
  long index = Number(l.tokens[0], l.number, 0, kFirstMarkerNode - 1);
  if (index != static_cast<long>(outputs_.size()))
    Fail(l.number, "rows must be in order");
  OutputCategoryRow row{};
  row.category = static_cast<uint8_t>(Letter(l.tokens[1], l.number));
  row.mask = static_cast<uint8_t>(Number(l.tokens[2], l.number, 0, 255));
  outputs_.push_back(row);
}

void Grammar::Category(const Line& l) {
  const auto& t = l.tokens;
  if (t.size() < 5) Fail(l.number, "expected: STEM NUMBER FLAGS CLASS VARIANTS...");
  const std::string& stem = t[0];
  if (stem.size() != 3) Fail(l.number, "a stem has 3 letters: " + stem);
  // Category 0 means none; the number of the last variant must fit 12 bits.
  long base = Number(t[1], l.number, 1, 4095 - 7);
  int row_number = static_cast<int>(categories_.size());
  if (!stem_rows_.emplace(stem, row_number).second)
    Fail(l.number, "stem listed twice: " + stem);
  CategoryRow row{};
  std::memcpy(row.stem, stem.data(), 3);
  row.flags = static_cast<uint8_t>(Number(t[2], l.number, 0, 255));
  row.word_class =
      t[3] == "-" ? -1 : FindIn(word_class_rows_, t[3], l.number, "word class");
  categories_.push_back(row);
  for (size_t i = 4; i < t.size(); ++i) {
    int variant = -1;
    if (t[i] == "-") variant = 0;
    for (int v = 1; v < 8 && variant < 0; ++v)
      if (t[i].size() == 1 && t[i][0] == kVariantLetters[v]) variant = v;
    if (variant < 0) Fail(l.number, "unknown variant letter: " + t[i]);
    size_t number = base + variant;
    if (index_.size() <= number) index_.resize(number + 1, {kNoCategory, 0, 0});
    if (index_[number].row != kNoCategory)
      Fail(l.number, "category number used twice: " + std::to_string(number));
    index_[number] = {static_cast<uint16_t>(row_number), static_cast<uint8_t>(variant),
                      0};
    NameRow name{};
    name.number = static_cast<int16_t>(number);
    std::memcpy(name.name, stem.data(), 3);
    name.name[3] = kVariantLetters[variant];
    names_.push_back(name);
  }
}

// rule RESULT [top] [agree=N] cost=NAME [type=N] [flags=N] [head=ROLE]
//      [features=N]
void Grammar::RuleLine(const Line& l) {
  const auto& t = l.tokens;
  if (t[0] != "rule") {
    if (rules_.empty()) Fail(l.number, "an element or role before the first rule");
    if (t[0] == "role")
      RoleLine(l);
    else
      ElementLine(l);
    return;
  }
  if (t.size() < 2) Fail(l.number, "rule without a result category");
  Rule rule;
  rule.line = l.number;
  rule.row.result = static_cast<uint8_t>(FindIn(phrase_rows_, t[1], l.number, "phrase"));
  auto opts = Options(l, 2);
  rule.top = opts.erase("top") > 0;
  rule.row.agreement =
      static_cast<uint8_t>(Number(Take(&opts, "agree", "4"), l.number, 0, 255));
  rule.row.cost_row = static_cast<uint8_t>(
      FindIn(cost_rows_, Take(&opts, "cost", "?"), l.number, "cost"));
  rule.row.sentence_type =
      static_cast<int16_t>(Number(Take(&opts, "type", "0"), l.number, -32768, 32767));
  rule.row.flags =
      static_cast<uint8_t>(Number(Take(&opts, "flags", "0"), l.number, 0, 255));
  std::string head = Take(&opts, "head", "-");
  rule.row.head_role =
      head == "-" ? kNoRole : static_cast<uint8_t>(Number(head, l.number, 0, 254));
  rule.row.features = static_cast<uint32_t>(
      Number(Take(&opts, "features", "0"), l.number, 0, 0xFFFFFFFFL));
  NoMoreOptions(opts, l.number);
  rules_.push_back(rule);
}

// word STEM | phrase NAME | jump TARGET, each with [weight=N] [agree=N]
// [role=N] [flags=N]; a jump takes [run=COST [negate]] instead of weight and
// agree, and is a plain jump without run.
void Grammar::ElementLine(const Line& l) {
  const auto& t = l.tokens;
  if (t.size() < 2) Fail(l.number, "expected: word STEM, phrase NAME or jump ELEMENT");
  RuleElementRow e{};
  auto opts = Options(l, 2);
  if (t[0] == "word") {
    e.category = kElementWord | FindIn(stem_rows_, t[1], l.number, "category stem");
  } else if (t[0] == "phrase") {
    e.category = static_cast<uint16_t>(FindIn(phrase_rows_, t[1], l.number, "phrase"));
  } else if (t[0] == "jump") {
    e.category = kElementMarker | static_cast<uint16_t>(Number(t[1], l.number, 0, 255));
  } else {
    Fail(l.number, "unknown line in a rule: " + t[0]);
  }
  if (t[0] == "jump") {
    std::string run = Take(&opts, "run", "");
    if (run.empty()) {
      e.cost_code = kPlainJump;
    } else {
      int row = FindIn(cost_rows_, run, l.number, "cost");
      if (row > 0x1F) Fail(l.number, "a run cost must be one of the first 32 costs");
      e.cost_code = static_cast<uint8_t>(row | (opts.erase("negate") ? 0x80 : 0));
    }
  } else {
    long weight = Number(Take(&opts, "weight", "4"), l.number, 0, 31);
    long agree = Number(Take(&opts, "agree", "7"), l.number, 0, 7);
    e.cost_code = static_cast<uint8_t>(weight | agree << 5);
  }
  std::string role = Take(&opts, "role", "-");
  e.role = role == "-" ? kNoRole : static_cast<uint8_t>(Number(role, l.number, 0, 254));
  e.flags = static_cast<uint8_t>(Number(Take(&opts, "flags", "0"), l.number, 0, 255));
  NoMoreOptions(opts, l.number);
  rules_.back().elements.push_back(e);
}

// role HEAD NODE: the rows of the rule's role table, role 0 first.  HEAD is a
// role number or "-" (the phrase's own node); NODE a row of [outputs], a
// marker "<" "=" ">" "?", or "-" (the constituents keep their own nodes).
void Grammar::RoleLine(const Line& l) {
  const auto& t = l.tokens;
  if (t.size() != 3) Fail(l.number, "expected: role HEAD NODE");
  RoleRow r{};
  r.head = t[1] == "-" ? kNoRole : static_cast<uint8_t>(Number(t[1], l.number, 0, 254));
  static const std::map<std::string, uint8_t> kMarkers = {
      {"<", 60}, {"=", 61}, {">", 62}, {"?", 63}};
  if (t[2] == "-") {
    r.node = kKeepOwnNodes;
  } else if (kMarkers.count(t[2])) {
    r.node = kMarkers.at(t[2]);
  } else {
    r.node = static_cast<uint8_t>(Number(t[2], l.number, 0, 127));
    if (r.node < kFirstMarkerNode && r.node >= outputs_.size())
      Fail(l.number, "no output category row " + t[2]);
  }
  rules_.back().roles.push_back(r);
}

void Grammar::Finish() {
  if (!stamped_) Fail(0, "no stamp line");
  if (subclasses_.empty() || subclasses_.size() > 16)
    Fail(0, "between 1 and 16 subclasses are needed");
  if (costs_.empty()) Fail(0, "no costs");
  std::sort(names_.begin(), names_.end(), [](const NameRow& a, const NameRow& b) {
    return std::memcmp(a.name, b.name, 4) < 0;
  });
  auto too_many = [](size_t n, size_t limit) { return n > limit; };
  if (too_many(categories_.size(), 4095) || too_many(phrases_.size(), 255) ||
      too_many(costs_.size(), 255) || too_many(word_classes_.size(), 255) ||
      too_many(outputs_.size(), 255) || too_many(names_.size(), 32767))
    Fail(0, "a table has too many rows");
  if (std::count_if(rules_.begin(), rules_.end(), [](const Rule& r) { return r.top; }) !=
      1)
    Fail(0, "exactly one rule must be marked top");
  for (const Rule& r : rules_) {
    if (r.elements.empty()) Fail(r.line, "a rule without elements");
    if (r.elements.size() > 255) Fail(r.line, "a rule with more than 255 elements");
    if (r.elements[0].category & kElementMarker)
      Fail(r.line, "a rule cannot begin with a jump");
    for (size_t j = 0; j < r.elements.size(); ++j) {
      const RuleElementRow& e = r.elements[j];
      if ((e.category & kElementMarker) &&
          ((e.category & 0xFF) > r.elements.size() || (e.category & 0xFF) == j))
        Fail(r.line, "a jump must name another element of its rule or its end");
      if (e.role != kNoRole && e.role >= r.roles.size())
        Fail(r.line, "element role " + std::to_string(e.role) + " has no role line");
    }
    if (r.row.head_role != kNoRole && r.row.head_role >= r.roles.size())
      Fail(r.line, "the head role has no role line");
    for (const RoleRow& role : r.roles)
      if (role.head != kNoRole && role.head >= r.roles.size())
        Fail(r.line, "a role's head has no role line");
  }
  header_.category_count = static_cast<int16_t>(categories_.size());
  header_.phrase_count = static_cast<int16_t>(phrases_.size());
  header_.index_count = static_cast<int16_t>(index_.size());
  header_.name_count = static_cast<int16_t>(names_.size());
  header_.subclass_count = static_cast<uint8_t>(subclasses_.size());
  header_.cost_count = static_cast<uint8_t>(costs_.size());
  header_.word_class_count = static_cast<uint8_t>(word_classes_.size());
  header_.output_category_count = static_cast<uint8_t>(outputs_.size());
}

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
  std::vector<const Rule*> order;
  for (const Rule& r : rules_)
    if (r.top) order.push_back(&r);
  std::vector<RuleIndexRow> word_index(categories_.size()), phrase_index(phrases_.size());
  auto group = [&](uint16_t category, RuleIndexRow* index) {
    index->first_rule = static_cast<int16_t>(order.size());
    for (const Rule& r : rules_)
      if (!r.top && r.elements[0].category == category) order.push_back(&r);
    index->rule_count = static_cast<int16_t>(order.size() - index->first_rule);
  };
  for (size_t i = 0; i < categories_.size(); ++i)
    group(static_cast<uint16_t>(kElementWord | i), &word_index[i]);
  for (size_t i = 0; i < phrases_.size(); ++i)
    group(static_cast<uint16_t>(i), &phrase_index[i]);

  std::vector<RuleRow> rules;
  std::vector<RuleElementRow> elements;
  std::vector<RoleRow> roles;
  for (const Rule* r : order) {
    RuleRow row = r->row;
    row.element_count = static_cast<uint8_t>(r->elements.size());
    row.first_element = static_cast<int16_t>(elements.size());
    row.first_role_row = static_cast<int16_t>(roles.size());
    elements.insert(elements.end(), r->elements.begin(), r->elements.end());
    roles.insert(roles.end(), r->roles.begin(), r->roles.end());
    rules.push_back(row);
  }
  if (rules.size() > 32767 || elements.size() > 32767 || roles.size() > 32767)
    Fail(0, "the rule tables are too large");
  RuleHeader rh = rule_header_;
  rh.word_index_count = static_cast<int16_t>(word_index.size());
  rh.phrase_index_count = static_cast<int16_t>(phrase_index.size());
  rh.rule_count = static_cast<int16_t>(rules.size());
  rh.element_count = static_cast<int16_t>(elements.size());
  rh.role_count = static_cast<int16_t>(roles.size());

  std::string out;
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
    if (!l.tokens.empty()) lines.push_back(std::move(l));
  }
  Grammar grammar;
  grammar.Parse(lines);
  return builder_io::WriteOutput(argv[2], grammar.Write());
}
