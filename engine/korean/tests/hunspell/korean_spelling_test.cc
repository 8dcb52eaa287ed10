// The engine's Korean word forms checked against an outside authority: Debian's
// Korean Hunspell dictionary (hunspell-ko) through libhunspell.
//
// For every stem of the fixture (common verbs and adjectives of every
// conjugation class) the forms that stand as words by themselves, or with a
// fixed ending after them, are generated and spelled; so are the forms of the
// ending rules (past, negation, modal, formal, progressive).  For every noun of
// the fixture, each particle of the pair table is put into the form that fits
// it.  A form that Hunspell rejects must be listed below with the reason;
// a listed form that is no longer produced or rejected fails the test too, so
// that the list stays true.  A stem or noun that Hunspell does not know is
// left out (it says nothing of our forms).

#include <hunspell/hunspell.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/korean/particles.h"
#include "engine/korean/word_forms.h"
#include "lexicon/entries/code_letters.h"
#include "platform/text_encoding.h"

namespace {

using korean_forms::VerbForm;
using text_encoding::Cp949;
using text_encoding::Utf8;

constexpr const char* kAffix = "/usr/share/hunspell/ko.aff";
constexpr const char* kWords = "/usr/share/hunspell/ko.dic";

// Forms Hunspell rejects, with the reason they stay as they are.
const std::map<std::string, std::string>& KnownRejections() {
  static const std::map<std::string, std::string> known = {
      {"타올라도",
       "Hunspell knows 타오르다 but not all of its forms (타오르다 -> 타올라, as 오르다 "
       "-> 올라)"},
      {"타올랐다",
       "Hunspell knows 타오르다 but not all of its forms (타오르다 -> 타올라, as 오르다 "
       "-> 올라)"},
      {"타올라라",
       "Hunspell knows 타오르다 but not all of its forms (타오르다 -> 타올라, as 오르다 "
       "-> 올라)"},
      {"타올랐는가",
       "Hunspell knows 타오르다 but not all of its forms (타오르다 -> 타올라, as 오르다 "
       "-> 올라)"},
      {"켰는가",
       "Hunspell knows 켜다 but not its contracted past (켜었다 -> 켰다, as 펴다 -> "
       "폈다); the contraction is the standard spelling"},
      {"낡은가",
       "Hunspell lacks the question of 낡다 in -은가 (좋은가, 작은가 it knows)"},
      {"못생긴가",
       "The lexicon keeps the verbs that state with their past (못생겼다) as adjectives "
       "stored in that adnominal; their question asks with it"},
      {"잘생긴가",
       "The lexicon keeps the verbs that state with their past (잘생겼다) as adjectives "
       "stored in that adnominal; their question asks with it"},
      {"잘난가",
       "The lexicon keeps the verbs that state with their past (잘났다) as adjectives "
       "stored in that adnominal; their question asks with it"},
      {"켰다",
       "Hunspell knows 켜다 but not its contracted past (켜었다 -> 켰다, as 펴다 -> "
       "폈다); "
       "the contraction is the standard spelling"},
      {"다양해질",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"다양해지면서",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"다양해집니다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"다양해질 수 있다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"심각해질",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"심각해지면서",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"심각해집니다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"심각해질 수 있다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"분명해질",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"분명해지면서",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"분명해집니다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"분명해질 수 있다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"친해질",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"친해지면서",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"친해집니다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"친해질 수 있다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"가능해질",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"가능해지면서",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"가능해집니다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"가능해질 수 있다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"약해질",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"약해지면서",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"약해집니다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
      {"약해질 수 있다",
       "Hunspell builds -해지다 verbs from 하다 adjectives with only some endings; the "
       "form is standard"},
  };
  return known;
}

class Speller {
 public:
  Speller() {
    if (std::FILE* f = std::fopen(kAffix, "r")) {
      std::fclose(f);
      handle_ = Hunspell_create(kAffix, kWords);
    }
  }
  ~Speller() {
    if (handle_ != nullptr) Hunspell_destroy(handle_);
  }
  bool ready() const { return handle_ != nullptr; }
  // Every blank-separated word of |utf8| is spelled.
  bool Accepts(const std::string& utf8) {
    std::istringstream words(utf8);
    std::string word;
    bool any = false;
    while (words >> word) {
      any = true;
      if (Hunspell_spell(handle_, word.c_str()) == 0) return false;
    }
    return any;
  }

 private:
  Hunhandle* handle_ = nullptr;
};

std::vector<std::vector<std::string>> ReadFixture(const char* name) {
  std::ifstream in(std::string(VELL_SOURCE_DIR) + "/engine/korean/tests/data/" + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// A form and the ending that completes it into a word.
struct FormCheck {
  int form;
  const char* completion;
};
constexpr FormCheck kForms[] = {
    {VerbForm::kFormY, "도"},   {VerbForm::kFormD, "다"},   {VerbForm::kFormS, ""},
    {VerbForm::kFormT, ""},     {VerbForm::kFormM, ""},     {VerbForm::kFormG, ""},
    {VerbForm::kFormK, ""},     {VerbForm::kFormR, ""},     {VerbForm::kForm1, "지"},
    {VerbForm::kForm2, "는가"}, {VerbForm::kForm4, "면서"}, {VerbForm::kFormB, "니다"},
    {VerbForm::kFormF, ""},
};

// Option words of the ending rules: past, negation, negated past, the first
// modal ("can"), formal and progressive; the plain and the past question;
// the order (a verb's only).
struct RuleCheck {
  uint32_t option;
  int modal;
};
constexpr RuleCheck kRules[] = {
    {0x00200000, 0}, {0x00000200, 0}, {0x00200200, 0}, {0x00020000, 1}, {0x00000010, 0},
    {0x00002000, 0}, {0x40000000, 0}, {0x40200000, 0}, {0x00000004, 0}, {0x00000015, 0},
};

// The classes of verbs (the others are adjectives, existentials and copulas).
bool IsVerbClass(char letter) { return std::strchr("HWOURESCBLDK", letter) != nullptr; }

struct Tally {
  int checked = 0;
  int accepted = 0;
  std::set<std::string> listed_and_seen;
  std::vector<std::string> unlisted;

  void Record(Speller& speller, const std::string& utf8, const std::string& where) {
    ++checked;
    if (speller.Accepts(utf8)) {
      ++accepted;
      return;
    }
    if (KnownRejections().count(utf8) != 0) {
      listed_and_seen.insert(utf8);
    } else {
      unlisted.push_back(utf8 + "  (" + where + ")");
    }
  }
};

TEST(KoreanSpelling, VerbAndAdjectiveFormsAndParticles) {
  Speller speller;
  ASSERT_TRUE(speller.ready()) << "hunspell-ko is missing: run scripts/install-deps.sh";
  Tally stems;
  int unknown_stems = 0;
  int stem_count = 0;
  std::set<int> types;
  for (const auto& row : ReadFixture("korean_stems.tsv")) {
    ASSERT_EQ(3u, row.size());
    if (!speller.Accepts(row[2])) {
      ++unknown_stems;
      continue;
    }
    ++stem_count;
    int type = ConjClassIndex(row[0].c_str());
    ASSERT_GT(type, 0) << row[0];
    types.insert(type);
    char stem[kWordTextSize];
    ConjEndingMatches(type, Cp949(row[1]).c_str(), stem, sizeof stem);
    bool adjective = !IsVerbClass(row[0][0]);
    for (const FormCheck& check : kForms) {
      // An adjective or copula has no imperative.
      if (adjective && check.form == VerbForm::kFormR) continue;
      char text[kWordTextSize];
      std::strcpy(text, stem);
      InflectKorean(type, check.form, text, sizeof text, nullptr, 0);
      // Form 2 is a verb's, before the question's 는가; an adjective asks
      // with its adnominal form (the question among the rules below).
      if (adjective && check.form == VerbForm::kForm2) continue;
      stems.Record(speller, Utf8(text) + check.completion,
                   row[2] + " form " + std::to_string(check.form));
    }
    for (const RuleCheck& rule : kRules) {
      if (adjective && (rule.option & 0x4) != 0) continue;
      char text[kWordTextSize];
      char attachment[kWordTextSize] = "";
      char particle[kWordTextSize] = "";
      std::strcpy(text, stem);
      WordFormBuffers buffers{text,     sizeof text,    attachment, sizeof attachment,
                              particle, sizeof particle};
      int form = VerbForm::kFormS;
      GenerateWordForm(type, &form, nullptr, rule.option, rule.modal, buffers, 0);
      AttachWordText(text, sizeof text, attachment);
      stems.Record(speller, Utf8(text),
                   row[2] + " option " + std::to_string(rule.option));
    }
  }

  Tally nouns;
  int unknown_nouns = 0;
  int noun_count = 0;
  const char* keys[] = {"은",       "이",         "을",         "으로",       "와",
                        "으로서",   "이라도",     "와는",       "와도",       "와의",
                        "으로부터", "으로부터의", "으로부터는", "으로부터도", "이라고",
                        "이라는",   "이나"};
  for (const auto& row : ReadFixture("korean_nouns.tsv")) {
    if (!speller.Accepts(row[0])) {
      ++unknown_nouns;
      continue;
    }
    ++noun_count;
    std::string noun = Cp949(row[0]);
    for (const char* key : keys) {
      char particle[64];
      std::strcpy(particle, Cp949(key).c_str());
      ChooseParticleByFinal(noun.c_str(), particle, sizeof particle);
      nouns.Record(speller, row[0] + Utf8(particle), row[0] + " + " + key);
    }
  }

  std::printf(
      "Hunspell accepted %d of %d verb and adjective forms (%.1f%%) of %d stems "
      "in %zu classes (%d stems unknown to it)\n",
      stems.accepted, stems.checked, 100.0 * stems.accepted / stems.checked, stem_count,
      types.size(), unknown_stems);
  std::printf(
      "Hunspell accepted %d of %d noun and particle forms (%.1f%%) of %d nouns "
      "(%d nouns unknown to it)\n",
      nouns.accepted, nouns.checked, 100.0 * nouns.accepted / nouns.checked, noun_count,
      unknown_nouns);
  EXPECT_GE(stem_count, 300);
  EXPECT_GE(noun_count, 300);

  std::string unlisted;
  for (const auto& f : stems.unlisted) unlisted += "\n  " + f;
  for (const auto& f : nouns.unlisted) unlisted += "\n  " + f;
  EXPECT_TRUE(unlisted.empty()) << "forms Hunspell rejects:" << unlisted;
  for (const auto& [form, reason] : KnownRejections()) {
    bool seen = stems.listed_and_seen.count(form) + nouns.listed_and_seen.count(form) > 0;
    EXPECT_TRUE(seen) << form << " is listed as rejected (" << reason
                      << ") but was not produced or was accepted";
  }
}

}  // namespace
