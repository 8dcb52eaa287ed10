/*
 * Checks InflectWord, CheckInflectionCodes, InflectionSuffixCode and ApplySuffixRule against
 * expected words, results and leftover codes. Most cases go through InflectAll, which makes forms
 * 1 to N in order. It threads one code pointer and one irregular-list pointer through every call,
 * as an entry's forms are made. A case's code string is therefore read left to right across its
 * forms, and what is left of it afterwards is checked too. Results are the numbers InflectWord
 * returns: a per-form number on success, numbers from 100 up where no form is made, and a status
 * code on failure.
 */
#include "lexicon/inflection/english_inflection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lexicon/inflection/inflection_suffix.h"
#include "platform/text_encoding.h"

namespace {

// Room for every word and form used here; the buffer-size tests use their own smaller arrays.
constexpr size_t kWordSize = 64;

// Every form of |word| in turn, each made from the word itself, with the code
// and irregular pointers carried from one form to the next as an entry's
// forms are made.
struct Inflected {
  // One InflectWord result per form, form 1 first.
  std::vector<int> results;
  // The buffer after each call, whether or not the call succeeded, so a failed form shows the base
  // word unchanged.
  std::vector<std::string> forms;
  // What the shared code pointer still points at after the last form; this shows which codes were
  // consumed and which were left unread.
  std::string codes_left;
};

// form_count is also the highest form number asked for, so asking for form 3 makes forms 1 and 2
// first and lets them consume their codes. The word must fit kWordSize with its NUL, since it is
// copied with strcpy.
Inflected InflectAll(const char* word, int type, int form_count, const char* codes,
                     const char* irregular = "") {
  Inflected out;
  const char* c = codes;
  const char* irr = irregular;
  for (int form = 1; form <= form_count; ++form) {
    // A fresh buffer per form, so each form is made from the base word and not from the form
    // before it.
    char buffer[kWordSize];
    std::strcpy(buffer, word);
    out.results.push_back(InflectWord(buffer, sizeof buffer, type, form, &c, &irr));
    out.forms.push_back(buffer);
  }
  out.codes_left = c;
  return out;
}

// Only the last form is returned, but every earlier form is still made and still reads from
// |codes|.
std::string Form(const char* word, int type, int form, const char* codes = "0") {
  return InflectAll(word, type, form, codes).forms.back();
}

// The forms that the spelling rules make (code "0" for every form).
TEST(SpellingRules, Plurals) {
  // One noun form with code 0 each, expecting result 1. The cases cover f and fe to ves, consonant
  // plus y to ies, man to men, is to es, um to a, o to oes, a single letter to 's, and a capital
  // kept in Leaf.
  struct Case {
    const char* word;
    const char* plural;
  } cases[] = {
      {"leaf", "leaves"},     {"knife", "knives"}, {"box", "boxes"},
      {"baby", "babies"},     {"boy", "boys"},     {"man", "men"},
      {"woman", "women"},     {"axis", "axes"},    {"crisis", "crises"},
      {"datum", "data"},      {"hero", "heroes"},  {"a", "a's"},
      {"church", "churches"}, {"dish", "dishes"},  {"bath", "baths"},
      {"buzz", "buzzes"},     {"bus", "buses"},    {"key", "keys"},
      {"wolf", "wolves"},     {"cliff", "cliffs"}, {"radio", "radios"},
      {"album", "albums"},    {"table", "tables"}, {"Leaf", "Leaves"},
  };
  // The word is streamed after each expectation so that a failing case names itself.
  for (const Case& c : cases) {
    Inflected r = InflectAll(c.word, kInflectNoun, 1, "0");
    EXPECT_EQ(1, r.results[0]) << c.word;
    EXPECT_EQ(c.plural, r.forms[0]) << c.word;
  }
}

TEST(SpellingRules, Verbs) {
  // Verb forms 1 to 4 are past, past participle, third person and present participle.
  struct Case {
    const char* word;
    const char* past;
    const char* third;
    const char* ing;
  } cases[] = {
      {"stop", "stopped", "stops", "stopping"},
      {"visit", "visited", "visits", "visiting"},
      {"plan", "planned", "plans", "planning"},
      {"happen", "happened", "happens", "happening"},
      {"picnic", "picnicked", "picnics", "picnicking"},
      {"die", "died", "dies", "dying"},
      {"make", "maked", "makes", "making"},  // irregular words carry code 9
      {"refer", "referred", "refers", "referring"},
      {"occur", "occurred", "occurs", "occurring"},
      {"enter", "entered", "enters", "entering"},
      {"cry", "cried", "cries", "crying"},
      {"play", "played", "plays", "playing"},
      {"fix", "fixed", "fixes", "fixing"},
      {"watch", "watched", "watches", "watching"},
      {"go", "goed", "goes", "going"},
      {"hope", "hoped", "hopes", "hoping"},
      {"see", "seed", "sees", "seeing"},
      {"agree", "agreed", "agrees", "agreeing"},
      {"need", "needed", "needs", "needing"},
      {"rain", "rained", "rains", "raining"},
      {"fear", "feared", "fears", "fearing"},
      {"listen", "listened", "listens", "listening"},
      {"star", "starred", "stars", "starring"},
  };
  // Code 0 for every form. The past participle is expected to equal the past, as the spelling-rule
  // header says. Doubling of a final consonant appears in stop, plan, refer, occur and star but
  // not in rain, fear, enter or listen. picnic takes k, die becomes dying, and a final e drops
  // before ing only when another e does not come before it.
  for (const Case& c : cases) {
    Inflected r = InflectAll(c.word, kInflectVerb, 4, "0000");
    // The results 15, 18, 12 and 24 do not depend on the word; the same four numbers recur
    // wherever a verb form is made.
    EXPECT_EQ((std::vector<int>{15, 18, 12, 24}), r.results) << c.word;
    EXPECT_EQ(c.past, r.forms[0]) << c.word;
    EXPECT_EQ(c.past, r.forms[1]) << c.word;
    EXPECT_EQ(c.third, r.forms[2]) << c.word;
    EXPECT_EQ(c.ing, r.forms[3]) << c.word;
    // An empty rest means all four codes were consumed, one per form.
    EXPECT_EQ("", r.codes_left) << c.word;
  }
}

TEST(SpellingRules, Comparison) {
  struct Case {
    const char* word;
    const char* comparative;
    const char* superlative;
  } cases[] = {
      {"big", "bigger", "biggest"},
      {"happy", "happier", "happiest"},
      {"large", "larger", "largest"},
      {"basic", "basic", "basic"},
      {"wonderful", "wonderful", "wonderful"},  // nine letters
      {"hot", "hotter", "hottest"},
      {"thin", "thinner", "thinnest"},
      {"fast", "faster", "fastest"},
      {"cool", "cooler", "coolest"},
      {"quick", "quicker", "quickest"},
      {"grey", "greyer", "greyest"},
      {"new", "newer", "newest"},
      {"free", "freer", "freest"},
      {"poor", "poorer", "poorest"},
      {"pleasant", "pleasanter", "pleasantest"},
  };
  // Code 00 gives results 4 and 5. basic and wonderful come back unchanged with those same
  // results, so an unchanged word is still a success here.
  for (const Case& c : cases) {
    Inflected r = InflectAll(c.word, kInflectAdjective, 2, "00");
    EXPECT_EQ((std::vector<int>{4, 5}), r.results) << c.word;
    EXPECT_EQ(c.comparative, r.forms[0]) << c.word;
    EXPECT_EQ(c.superlative, r.forms[1]) << c.word;
  }
}

// Words the rules get wrong.  The rules stay as they are; such words are given
// explicit codes in the dictionary, and these codes make the right forms.
TEST(SpellingRules, WordsThatNeedExplicitCodes) {
  // Each case is run twice over the same number of forms. It runs once with a 0 per form, pinning
  // the rules' wrong spelling, and once with the entry's codes. Noun code 2 is the plain s and
  // code 4 doubles the last letter before es. Verb codes 1121 are ed, ed, s, ing.
  struct Case {
    const char* word;
    int type;
    std::vector<std::string> by_rule;
    const char* codes;
    std::vector<std::string> by_codes;
  } cases[] = {
      {"human", kInflectNoun, {"humen"}, "2", {"humans"}},
      {"roof", kInflectNoun, {"rooves"}, "2", {"roofs"}},
      {"chief", kInflectNoun, {"chieves"}, "2", {"chiefs"}},
      {"safe", kInflectNoun, {"saves"}, "2", {"safes"}},
      {"photo", kInflectNoun, {"photoes"}, "2", {"photos"}},
      {"quiz", kInflectNoun, {"quizes"}, "4", {"quizzes"}},
      {"develop",
       kInflectVerb,
       {"developped", "developped", "develops", "developping"},
       "1121",
       {"developed", "developed", "develops", "developing"}},
      {"offer",
       kInflectVerb,
       {"offerred", "offerred", "offers", "offerring"},
       "1121",
       {"offered", "offered", "offers", "offering"}},
      {"open",
       kInflectVerb,
       {"openned", "openned", "opens", "openning"},
       "1121",
       {"opened", "opened", "opens", "opening"}},
      {"edit",
       kInflectVerb,
       {"editted", "editted", "edits", "editting"},
       "1121",
       {"edited", "edited", "edits", "editing"}},
      {"quiz",
       kInflectVerb,
       {"quized", "quized", "quizes", "quizing"},
       "4444",
       {"quizzed", "quizzed", "quizzes", "quizzing"}},
  };
  // The form count comes from the case's expected list, so the zero string and the code string
  // both hold exactly one code per form.
  for (const Case& c : cases) {
    int count = static_cast<int>(c.by_rule.size());
    std::string zeros(count, '0');
    EXPECT_EQ(c.by_rule, InflectAll(c.word, c.type, count, zeros.c_str()).forms)
        << c.word;
    EXPECT_EQ(c.by_codes, InflectAll(c.word, c.type, count, c.codes).forms) << c.word;
  }
}

TEST(InflectionCodes, NounCodes) {
  struct Case {
    const char* word;
    const char* codes;
    const char* irregular;
    int result;
    const char* form;
    // What remains of the code string. The last case shows that blanks before a code are skipped
    // and the byte after the code is left for the next form.
    const char* left;
  } cases[] = {
      {"box", "1", "", 1, "boxes", ""},
      {"cat", "2", "", 1, "cats", ""},
      {"city", "3", "", 1, "cities", ""},
      {"quiz", "4", "", 1, "quizzes", ""},
      {"leaf", "6", "", 1, "leaves", ""},
      {"knife", "7", "", 1, "knives", ""},
      {"sheep", "8", "", 1, "sheep", ""},
      {"child", "9", "children", 1, "children", ""},
      {"leaf", "*", "", 1, "leaves", ""},  // "*" is read like "0"
      {"cat", "5", "", status::kEntryBadIrregular, "cat", ""},
      {"f", "7", "", status::kEntryBadIrregular, "f", ""},
      {"cat", "x", "", status::kEntryBadIrregular, "cat", ""},
      {"cat", "t", "", status::kEntryBadIrregular, "cat", ""},
      // Marks leave the word as it is.
      {"news", "s", "", 100, "news", ""},
      {"scissors", "p", "", 101, "scissors", ""},
      {"water", "c", "", 102, "water", ""},
      {"water", "", "", 102, "water", ""},
      // Blanks after a code are passed over.
      {"cat", "2 \t", "", 1, "cats", ""},
      {"cat", " 2x", "", 1, "cats", "x"},
  };
  // Codes 1 to 4, 6 and 7 are the plural column of kSuffixCodes, 8 keeps the word and 9 takes the
  // next irregular form. Code 5 has no plural rule and fails. Code 7 ("--ves") on the one-letter f
  // fails when its second '-' finds the word empty. Every failing code is still consumed, and the
  // word stays as given.
  for (const Case& c : cases) {
    Inflected r = InflectAll(c.word, kInflectNoun, 1, c.codes, c.irregular);
    EXPECT_EQ(c.result, r.results[0]) << c.word << " " << c.codes;
    EXPECT_EQ(c.form, r.forms[0]) << c.word << " " << c.codes;
    EXPECT_EQ(c.left, r.codes_left) << c.word << " " << c.codes;
  }
}

TEST(InflectionCodes, VerbCodes) {
  struct Case {
    const char* word;
    const char* codes;
    const char* irregular;
    std::vector<int> results;
    std::vector<std::string> forms;
    // "*" stays unread for every form, while an unknown code such as x is consumed and fails only
    // its own form. After it, the ended code string sends the later forms to the rules.
    const char* left;
  } cases[] = {
      {"love", "2222", "", {15, 18, 12, 24}, {"loved", "loved", "loves", "loving"}, ""},
      {"cry", "3331", "", {15, 18, 12, 24}, {"cried", "cried", "cries", "crying"}, ""},
      {"die", "2223", "", {15, 18, 12, 24}, {"died", "died", "dies", "dying"}, ""},
      {"picnic",
       "5525",
       "",
       {15, 18, 12, 24},
       {"picnicked", "picnicked", "picnics", "picnicking"},
       ""},
      {"put", "8888", "", {15, 18, 12, 24}, {"put", "put", "put", "put"}, ""},
      // The irregular forms in turn; the list's blanks are not part of a form.
      {"go",
       "9999",
       "went, gone ,goes,\tgoing",
       {15, 18, 12, 24},
       {"went", "gone", "goes", "going"},
       ""},
      {"go",
       "9900",
       "went,gone",
       {15, 18, 12, 24},
       {"went", "gone", "goes", "going"},
       ""},
      // Blanks between codes, the ideographic space among them.
      {"stop",
       "0 0\t0\xA1\xA1"
       "0",
       "",
       {15, 18, 12, 24},
       {"stopped", "stopped", "stops", "stopping"},
       ""},
      // "*" and the end of the codes ask for the rules and are not read.
      {"stop",
       "*",
       "",
       {15, 18, 12, 24},
       {"stopped", "stopped", "stops", "stopping"},
       "*"},
      {"stop", "", "", {15, 18, 12, 24}, {"stopped", "stopped", "stops", "stopping"}, ""},
      {"stop",
       "00",
       "",
       {15, 18, 12, 24},
       {"stopped", "stopped", "stops", "stopping"},
       ""},
      // Marks: no form, and the code is read.
      {"run", "idgp", "", {109, 121, 124, 118}, {"run", "run", "run", "run"}, ""},
      {"run", "sc", "", {112, 115, 12, 24}, {"run", "run", "runs", "running"}, ""},
      // Codes a form does not allow.
      {"cry",
       "6776",
       "",
       {status::kEntryBadIrregular, status::kEntryBadIrregular,
        status::kEntryBadIrregular, status::kEntryBadIrregular},
       {"cry", "cry", "cry", "cry"},
       ""},
      {"cry",
       "x",
       "",
       {status::kEntryBadIrregular, 18, 12, 24},
       {"cry", "cried", "cries", "crying"},
       ""},
  };
  for (const Case& c : cases) {
    // Marks make no form and return their own number per position: i, d, g and p give 109, 121,
    // 124 and 118. s and c give 112 and 115, and then the ended code string falls back to the
    // rules for forms 3 and 4.
    Inflected r = InflectAll(c.word, kInflectVerb, 4, c.codes, c.irregular);
    EXPECT_EQ(c.results, r.results) << c.word << " " << c.codes;
    EXPECT_EQ(c.forms, r.forms) << c.word << " " << c.codes;
    EXPECT_EQ(c.left, r.codes_left) << c.word << " " << c.codes;
  }
}

TEST(InflectionCodes, ComparisonCodes) {
  struct Case {
    const char* word;
    int type;
    const char* codes;
    const char* irregular;
    std::vector<int> results;
    std::vector<std::string> forms;
    // After c or s, the second form finds the code string ended and gets 103. An adjective with no
    // codes at all therefore makes no forms, unlike a verb, whose empty code string falls back to
    // the rules.
    const char* left;
  } cases[] = {
      {"red", kInflectAdjective, "44", "", {4, 5}, {"redder", "reddest"}, ""},
      {"chic", kInflectAdjective, "55", "", {4, 5}, {"chicker", "chickest"}, ""},
      {"dry", kInflectAdjective, "33", "", {4, 5}, {"drier", "driest"}, ""},
      {"wide", kInflectAdjective, "22", "", {4, 5}, {"wider", "widest"}, ""},
      {"tall", kInflectAdjective, "11", "", {4, 5}, {"taller", "tallest"}, ""},
      {"good", kInflectAdjective, "99", "better,best", {4, 5}, {"better", "best"}, ""},
      {"fun", kInflectAdjective, "88", "", {4, 5}, {"fun", "fun"}, ""},
      // Marks, and the end of the codes.
      {"main", kInflectAdjective, "c", "", {104, 103}, {"main", "main"}, ""},
      {"only", kInflectAdjective, "s", "", {105, 103}, {"only", "only"}, ""},
      {"big", kInflectAdjective, "", "", {103, 103}, {"big", "big"}, ""},
      // "*", "6", "7", "p" and unknown codes ask for the rule and stay.
      {"big", kInflectAdjective, "*", "", {4, 5}, {"bigger", "biggest"}, "*"},
      {"big", kInflectAdjective, "6", "", {4, 5}, {"bigger", "biggest"}, "6"},
      {"big", kInflectAdjective, "7x", "", {4, 5}, {"bigger", "biggest"}, "7x"},
      {"big", kInflectAdjective, "p", "", {4, 5}, {"bigger", "biggest"}, "p"},
      {"big", kInflectAdjective, "0p", "", {4, 5}, {"bigger", "biggest"}, "p"},
      // Adverbs: the adjective's results + 3.
      {"fast", kInflectAdverb, "00", "", {7, 8}, {"faster", "fastest"}, ""},
      {"soon", kInflectAdverb, "c", "", {107, 106}, {"soon", "soon"}, ""},
      {"well", kInflectAdverb, "s", "", {108, 106}, {"well", "well"}, ""},
  };
  for (const Case& c : cases) {
    // Adjective codes 1 to 5 mirror the comparative and superlative columns of kSuffixCodes, 8
    // keeps the word and 9 reads the irregular list. In "0p", the 0 is consumed by the first form
    // and the second form leaves p unread.
    Inflected r = InflectAll(c.word, c.type, 2, c.codes, c.irregular);
    EXPECT_EQ(c.results, r.results) << c.word << " " << c.codes;
    EXPECT_EQ(c.forms, r.forms) << c.word << " " << c.codes;
    EXPECT_EQ(c.left, r.codes_left) << c.word << " " << c.codes;
  }
}

TEST(InflectWord, TypesWithoutForms) {
  // Conjunction, preposition and relative return 100 plus the type number and keep the word as
  // given.
  for (int type : {kInflectConjunction, kInflectPreposition, kInflectRelative}) {
    Inflected r = InflectAll("for", type, 1, "  0");
    EXPECT_EQ(100 + type, r.results[0]);
    EXPECT_EQ("for", r.forms[0]);
    EXPECT_EQ("0", r.codes_left);  // blanks passed over, no code read
  }
  // The auxiliary returns before the blanks are passed over.
  Inflected aux = InflectAll("can", kInflectAuxiliary, 1, "  0");
  EXPECT_EQ(130, aux.results[0]);
  EXPECT_EQ("  0", aux.codes_left);
  // Type 31: the noun results + 31.
  EXPECT_EQ((std::vector<int>{32}), InflectAll("inch", kInflectUnit, 1, "0").results);
  EXPECT_EQ("inches", InflectAll("inch", kInflectUnit, 1, "0").forms[0]);
  EXPECT_EQ((std::vector<int>{131}), InflectAll("inch", kInflectUnit, 1, "s").results);
  EXPECT_EQ((std::vector<int>{132}), InflectAll("inch", kInflectUnit, 1, "p").results);
  EXPECT_EQ((std::vector<int>{133}), InflectAll("inch", kInflectUnit, 1, "").results);
}

TEST(InflectWord, RefusedTypesFormsAndWords) {
  // Every type number outside the accepted set gives kEntryBadPos, whatever the word or codes.
  for (int type : {-1, 1, 2, 4, 5, 7, 8, 12, 26, 32}) {
    EXPECT_EQ(status::kEntryBadPos, InflectAll("word", type, 1, "0").results[0]) << type;
  }
  // Verbs accept forms 1 to 4 only. A refused form reads no code, as the unchanged code string
  // shows, and the null irregular list is never looked at.
  for (int form : {0, 5, -1}) {
    char word[kWordSize] = "stop";
    const char* codes = "0000";
    EXPECT_EQ(status::kEntryBadPos,
              InflectWord(word, sizeof word, kInflectVerb, form, &codes, nullptr));
    EXPECT_STREQ("0000", codes);
  }
  for (int form : {0, 3}) {
    char word[kWordSize] = "big";
    const char* codes = "00";
    EXPECT_EQ(status::kEntryBadPos,
              InflectWord(word, sizeof word, kInflectAdjective, form, &codes, nullptr));
  }
  // An empty word makes no form, by rule or by code.
  EXPECT_EQ(status::kEntryBadIrregular, InflectAll("", kInflectNoun, 1, "0").results[0]);
  EXPECT_EQ(status::kEntryBadIrregular, InflectAll("", kInflectNoun, 1, "2").results[0]);
  EXPECT_EQ(status::kEntryBadIrregular, InflectAll("", kInflectVerb, 1, "").results[0]);
  EXPECT_EQ(status::kEntryBadIrregular,
            InflectAll("", kInflectAdjective, 1, "0").results[0]);
  // A word too short for the letters that its code drops.
  EXPECT_EQ(status::kEntryBadIrregular,
            InflectAll("e", kInflectVerb, 4, "0003").results[3]);
  // Marks need no word.
  EXPECT_EQ(100, InflectAll("", kInflectNoun, 1, "s").results[0]);
}

// A null code pointer makes a verb use the rule (stopped, 15). A pointer to a null code string
// gives a noun the 102 of no codes and stays null. Code 9 with no irregular list fails with
// kEntryIrregularCount.
TEST(InflectWord, NoCodesAndNoIrregularList) {
  char word[kWordSize] = "stop";
  EXPECT_EQ(15, InflectWord(word, sizeof word, kInflectVerb, 1, nullptr, nullptr));
  EXPECT_STREQ("stopped", word);
  const char* codes = nullptr;
  std::strcpy(word, "cat");
  EXPECT_EQ(102, InflectWord(word, sizeof word, kInflectNoun, 1, &codes, nullptr));
  EXPECT_EQ(nullptr, codes);
  codes = "9";
  EXPECT_EQ(status::kEntryIrregularCount,
            InflectWord(word, sizeof word, kInflectNoun, 1, &codes, nullptr));
}

// The irregular list is split at commas not escaped by a backslash. A backslash also escapes
// itself and is dropped from the form. A list that runs out, or an empty entry between two commas,
// fails that form with kEntryIrregularCount and leaves the word as given.
TEST(IrregularForms, ListReading) {
  struct Case {
    const char* codes;
    const char* irregular;
    std::vector<int> results;
    std::vector<std::string> forms;
  } cases[] = {
      // A backslash makes a comma part of the form.
      {"9999", "a\\,b,c\\\\,d,e", {15, 18, 12, 24}, {"a,b", "c\\", "d", "e"}},
      // An escaped blank at the end stays.
      {"9900", "x\\ ,y", {15, 18, 12, 24}, {"x ", "y", "stops", "stopping"}},
      // Too few forms, or an empty one.
      {"9999",
       "went,gone",
       {15, 18, status::kEntryIrregularCount, status::kEntryIrregularCount},
       {"went", "gone", "stop", "stop"}},
      {"9900",
       "went,,gone",
       {15, status::kEntryIrregularCount, 12, 24},
       {"went", "stop", "stops", "stopping"}},
  };
  for (const Case& c : cases) {
    Inflected r = InflectAll("stop", kInflectVerb, 4, c.codes, c.irregular);
    EXPECT_EQ(c.results, r.results) << c.irregular;
    EXPECT_EQ(c.forms, r.forms) << c.irregular;
  }
  // Two-byte characters are copied whole: a second byte 0x5C is no backslash.
  std::string wide = "\x81\x5C," + text_encoding::Cp949("나");
  Inflected r = InflectAll("stop", kInflectVerb, 2, "99", wide.c_str());
  EXPECT_EQ((std::vector<int>{15, 18}), r.results);
  EXPECT_EQ("\x81\x5C", r.forms[0]);
  EXPECT_EQ(text_encoding::Cp949("나"), r.forms[1]);
}

// The capacity counts the NUL. stopping needs 9 bytes, so capacity 8 fails with kTextTooLong and
// leaves stop, and capacity 9 succeeds. Only the capacity argument is checked, not the real array
// size. An irregular form that does not fit fails the same way: went needs 5 bytes and small has
// 4.
TEST(InflectWord, FormThatDoesNotFit) {
  char word[16] = "stop";
  const char* codes = "0";
  EXPECT_EQ(status::kTextTooLong,
            InflectWord(word, 8, kInflectVerb, kVerbPresentParticiple, &codes, nullptr));
  EXPECT_STREQ("stop", word);
  EXPECT_EQ(24,
            InflectWord(word, 9, kInflectVerb, kVerbPresentParticiple, &codes, nullptr));
  EXPECT_STREQ("stopping", word);
  char small[4] = "go";
  const char* nines = "9";
  const char* forms = "went";
  EXPECT_EQ(status::kTextTooLong,
            InflectWord(small, sizeof small, kInflectVerb, 1, &nines, &forms));
  EXPECT_STREQ("go", small);
}

// Part-of-speech names are matched exactly, so V and the empty name are refused. Nouns are not
// counted, but five verb codes, three adjective codes and three codes for vi give
// kEntryBadIrregular. When there are codes, an irregular list needs one form per 9. A list given
// to codes with no 9 gives kEntryBadIrregular, and too few forms or an empty one gives
// kEntryIrregularCount.
TEST(CheckInflectionCodes, CodesAgainstEntry) {
  struct Case {
    const char* pos;
    const char* codes;
    const char* irregular;
    Status status;
  } cases[] = {
      {"n", "", "", 0},
      {"n", "0", "", 0},
      {"n", "00", "", 0},  // only adjectives, adverbs and verbs count their codes
      {"x", "", "", status::kEntryBadPos},
      {"", "", "", status::kEntryBadPos},
      {"V", "", "", status::kEntryBadPos},  // names are matched exactly
      {"v", "0000", "", 0},
      {"vt", "0", "", 0},
      {"vi", "000", "", status::kEntryBadIrregular},
      {"v", "00000", "", status::kEntryBadIrregular},
      {"a", "00", "", 0},
      {"a", "000", "", status::kEntryBadIrregular},
      {"adv", "0", "", 0},
      {"v", "0 0\t0 0", "", 0},
      {"v", "9999", "went,gone,goes,going", 0},
      {"v", "9900", "went, gone", 0},
      {"v", "9999", "went,gone", status::kEntryIrregularCount},
      {"v", "9900", "went,,gone", status::kEntryIrregularCount},
      {"v", "0000", "went", status::kEntryBadIrregular},
      {"n", "9", "", status::kEntryIrregularCount},
      {"n", "9", "a\\,b", 0},
      {"n", "", "went", 0},  // without codes the list is not looked at
      {"aux", "0000", "", 0},
      {"unit", "s", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.status, CheckInflectionCodes(c.pos, c.codes, c.irregular))
        << c.pos << " [" << c.codes << "] [" << c.irregular << "]";
  }
  // Null codes and a null list pass.
  EXPECT_EQ(0, CheckInflectionCodes("v", nullptr, nullptr));
}

// The suffix codes of the word analysis spell the same forms as the entry
// codes of the same number, and codes 10 to 13 the plural rule's special cases.
TEST(InflectionSuffixCodes, AgreeWithEntryCodes) {
  struct FormCase {
    EnglishForm form;
    int type;
    int number;
    int position;  // of the form's code in the code string
    // Number of codes the type reads. Every other position is set to 8, so the earlier forms keep
    // the word and consume their own code.
    int code_count;
  } form_cases[] = {
      {kFormPast, kInflectVerb, kVerbPast, 0, 4},
      {kFormPastParticiple, kInflectVerb, kVerbPastParticiple, 1, 4},
      {kFormThirdPerson, kInflectVerb, kVerbThirdPerson, 2, 4},
      {kFormPresentParticiple, kInflectVerb, kVerbPresentParticiple, 3, 4},
      {kFormPlural, kInflectNoun, 1, 0, 1},
      {kFormComparative, kInflectAdjective, kComparative, 0, 2},
      {kFormSuperlative, kInflectAdjective, kSuperlative, 1, 2},
  };
  int compared = 0;
  for (const FormCase& f : form_cases) {
    // Only codes 1 to 7 are compared: the table has no rule for 8 or 9, and the plural-only codes
    // 10 to 13 are checked below.
    for (int code = 1; code <= 7; ++code) {
      const char* rule = InflectionSuffixCode(f.form, code);
      if (rule == nullptr) continue;
      // Each rule is applied directly with ApplySuffixRule and also through InflectWord with the
      // same code number; the two must spell the same, whatever the word.
      for (const char* word : {"tie", "box", "baby", "stop"}) {
        char expected[kWordSize];
        std::strcpy(expected, word);
        ASSERT_EQ(0, ApplySuffixRule(expected, sizeof expected, rule));
        std::string codes(f.code_count, '8');
        codes[f.position] = static_cast<char>('0' + code);
        // f.number forms are made, so the target form is the last one and its code sits at
        // f.position.
        Inflected r = InflectAll(word, f.type, f.number, codes.c_str());
        EXPECT_EQ(expected, r.forms.back())
            << word << " form " << f.form << " code " << code;
        ++compared;
      }
    }
  }
  // Guards against the loop comparing nothing if InflectionSuffixCode returned null for every
  // code.
  EXPECT_GT(compared, 0);
  struct Special {
    int code;
    const char* word;
  } specials[] = {{10, "man"}, {11, "axis"}, {12, "datum"}, {13, "a"}};
  // Codes 10 to 13 must spell what the plural rule of code 0 makes: --en turns man into m plus en,
  // --es axis into axes, --a datum into data, and 's turns a into a's.
  for (const Special& s : specials) {
    char word[kWordSize];
    std::strcpy(word, s.word);
    ASSERT_EQ(
        0, ApplySuffixRule(word, sizeof word, InflectionSuffixCode(kFormPlural, s.code)));
    EXPECT_EQ(Form(s.word, kInflectNoun, 1), word) << s.word;
  }
  // The third person row holds only three codes, and 0 and 14 lie outside 1 to 13.
  EXPECT_EQ(nullptr, InflectionSuffixCode(kFormThirdPerson, 4));
  EXPECT_EQ(nullptr, InflectionSuffixCode(kFormPlural, 0));
  EXPECT_EQ(nullptr, InflectionSuffixCode(kFormPlural, 14));
}

TEST(ApplySuffixRule, Characters) {
  struct Case {
    std::string word;
    const char* rule;
    Status status;
    std::string result;
  } cases[] = {
      {"stop", "+ed", 0, "stopped"},
      {"man", "--en", 0, "men"},
      {"x", "", 0, "x"},
      {"", "s", 0, "s"},
      {"", "-s", status::kEntryBadIrregular, ""},
      {"", "+s", status::kEntryBadIrregular, ""},
      {"a", "--x", status::kEntryBadIrregular, "a"},
      // A two-byte character is deleted and doubled whole.
      {"a" + text_encoding::Cp949("가"), "-", 0, "a"},
      {"a" + text_encoding::Cp949("가"), "+", 0, "a" + text_encoding::Cp949("가가")},
  };
  // An empty rule leaves the word alone and appending needs no word. '-' or '+' on an empty word
  // fails, and the word is restored even after an earlier step succeeded, as a with --x shows.
  for (const Case& c : cases) {
    char word[kWordSize];
    std::strcpy(word, c.word.c_str());
    EXPECT_EQ(c.status, ApplySuffixRule(word, sizeof word, c.rule)) << c.word << c.rule;
    EXPECT_EQ(c.result, word) << c.word << c.rule;
  }
  // A capacity of 5 holds stop and its NUL. stops needs 6 and fails, while -s keeps the length at
  // 4 and fits.
  char small[5] = "stop";
  EXPECT_EQ(status::kTextTooLong, ApplySuffixRule(small, sizeof small, "s"));
  EXPECT_STREQ("stop", small);
  EXPECT_EQ(0, ApplySuffixRule(small, sizeof small, "-s"));
  EXPECT_STREQ("stos", small);
}

}  // namespace
