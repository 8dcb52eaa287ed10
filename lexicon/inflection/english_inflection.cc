/*
 * Makes English noun plurals, verb forms and comparison forms in place, one form per call, and
 * advances the caller's code pointer past the code it reads. InflectWord picks the maker by type.
 * Each maker reads one code and either returns a mark number, applies a fixed suffix from
 * kCodeRules, applies the suffix that SpellingRule picks from the word's end, or takes the next
 * irregular form, which also advances the irregular pointer. CheckInflectionCodes counts a code
 * string's codes and "9"s and matches them against the irregular list with the same form reader.
 */
#include "lexicon/inflection/english_inflection.h"

#include <cstring>
#include <string>

#include "lexicon/entries/entry_scan.h"
#include "lexicon/entries/pos_name_table.h"
#include "lexicon/inflection/english_spelling_rules.h"
#include "lexicon/inflection/inflection_suffix.h"
#include "platform/dbcs.h"

namespace {

// Suffix rules of the codes "1" to "8" per form; null where the form refuses
// the code.  "8" leaves the word as it is.
constexpr const char* kCodeRules[kEnglishFormCount][8] = {
    /* past */ {"ed", "d", "-ied", "+ed", "ked", nullptr, nullptr, ""},
    /* past participle */ {"ed", "d", "-ied", "+ed", "ked", nullptr, nullptr, ""},
    /* third person */ {"es", "s", "-ies", "+es", nullptr, nullptr, nullptr, ""},
    /* present participle */
    {"ing", "-ing", "--ying", "+ing", "king", nullptr, nullptr, ""},
    /* plural */ {"es", "s", "-ies", "+es", nullptr, "-ves", "--ves", ""},
    /* comparative; "6" and "7" go to the rule */
    {"er", "r", "-ier", "+er", "ker", nullptr, nullptr, ""},
    /* superlative */ {"est", "st", "-iest", "+est", "kest", nullptr, nullptr, ""},
};

// Indexed by form - 1 together with kVerbResults: form 3 gives kFormThirdPerson and result 12.
constexpr EnglishForm kVerbForms[] = {kFormPast, kFormPastParticiple, kFormThirdPerson,
                                      kFormPresentParticiple};
constexpr int kVerbResults[] = {15, 18, 12, 24};

// A missing code string or irregular list reads as an empty one.
const char** OrEmpty(const char** text, const char** empty) {
  // Returns the given pointer only when it and its target are non-null; otherwise the caller's
  // pointer to an empty string, so later reads and advances never touch null.
  return (text != nullptr && *text != nullptr) ? text : empty;
}

// kEnd: only blanks were left; kEmptyForm: a comma or blanks with nothing kept before them.
enum class IrregularRead { kForm, kEmptyForm, kEnd };

// Reads the next form of an irregular list into |form| and moves the list past
// the form's comma.
IrregularRead NextIrregularForm(const char** list, std::string* form) {
  const char* p = *list;
  EntrySkipBlanks(&p);
  if (*p == '\0') {
    *list = p;
    return IrregularRead::kEnd;
  }
  form->clear();
  size_t kept = 0;  // the form without its trailing blanks
  while (*p != '\0' && *p != ',') {
    bool literal = false;
    if (*p == '\\') {
      // A backslash at the very end ends the form without adding anything.
      if (*++p == '\0') break;
      literal = true;
    }
    size_t width = dbcs::IsLeadByte(*p) ? 2 : 1;
    // The cut-off lead byte is skipped, not appended, and the pointer is left on the NUL.
    if (width == 2 && p[1] == '\0') {  // a lead byte cut off by the end
      ++p;
      break;
    }
    bool blank = !literal && EntryBlankLength(p) != 0;
    form->append(p, width);
    if (!blank) kept = form->size();
    p += width;
  }
  form->resize(kept);
  // Consuming the comma lets the next call start on the next form; a form that ended at the NUL
  // makes the next call return kEnd.
  if (*p == ',') ++p;
  *list = p;
  return form->empty() ? IrregularRead::kEmptyForm : IrregularRead::kForm;
}

// Code "9": the next irregular form replaces the word.
Status TakeIrregularForm(char* word, size_t capacity, const char** irregular) {
  // The list pointer is the caller's, so each "9" moves it on and the next "9" takes the following
  // form.
  const char* none = "";
  const char** list = OrEmpty(irregular, &none);
  std::string form;
  if (NextIrregularForm(list, &form) != IrregularRead::kForm) {
    return status::kEntryIrregularCount;
  }
  // The form and its NUL must fit: capacity 5 takes "gone" but not "given".
  if (form.size() + 1 > capacity) return status::kTextTooLong;
  std::memcpy(word, form.c_str(), form.size() + 1);
  return status::kOk;
}

Status ApplyRule(char* word, size_t capacity, const char* rule) {
  // A null rule is a code the form refuses, such as "6" for a past form, or a rule that
  // SpellingRule could not choose.
  if (rule == nullptr || word[0] == '\0') return status::kEntryBadIrregular;
  return ApplySuffixRule(word, capacity, rule);
}

Status ApplySpellingRule(char* word, size_t capacity, EnglishForm form) {
  return ApplyRule(word, capacity, SpellingRule(form, word));
}

// Makes |form| by code |code|, one of "0" to "9": 0 or an error.
Status ApplyCode(char* word, size_t capacity, EnglishForm form, char code,
                 const char** irregular) {
  if (code == '0') return ApplySpellingRule(word, capacity, form);
  if (code == '9') return TakeIrregularForm(word, capacity, irregular);
  // Only "1" to "8" reach here, as indexes 0 to 7: plural code "6" gives index 5, "-ves".
  return ApplyRule(word, capacity, kCodeRules[form][code - '1']);
}

bool IsFormCode(char c) { return c >= '0' && c <= '9'; }

// The code at the cursor, after the blanks before it.
char PeekCode(const char** codes) {
  EntrySkipBlanks(codes);
  return **codes;
}

// An error passes through unchanged; success becomes the form's result number.
Status Made(Status made, int result) { return made != status::kOk ? made : result; }

}  // namespace

Status MakePluralForm(char* word, size_t capacity, const char** codes,
                      const char** irregular) {
  const char* none = "";
  codes = OrEmpty(codes, &none);
  char code = PeekCode(codes);
  // Not advancing keeps returning 102 for every later call on the same codes.
  if (code == '\0') return 102;  // the pointer stays
  // Marks consume their code too, before the switch.
  ++*codes;
  switch (code) {
    case 's':
      return 100;
    case 'p':
      return 101;
    case 'c':
      return 102;
    case '*':
      return Made(ApplySpellingRule(word, capacity, kFormPlural), 1);
    default:
      if (!IsFormCode(code)) return status::kEntryBadIrregular;
      return Made(ApplyCode(word, capacity, kFormPlural, code, irregular), 1);
  }
}

Status MakeVerbForm(char* word, size_t capacity, int form, const char** codes,
                    const char** irregular) {
  if (form < kVerbPast || form > kVerbPresentParticiple) return status::kEntryBadPos;
  // The range check above keeps the index within 0 to 3.
  EnglishForm which = kVerbForms[form - 1];
  int result = kVerbResults[form - 1];
  const char* none = "";
  codes = OrEmpty(codes, &none);
  char code = PeekCode(codes);
  // No code, or "*", which stays for the forms after this one too.
  if (code == '\0' || code == '*') {
    return Made(ApplySpellingRule(word, capacity, which), result);
  }
  ++*codes;
  switch (code) {
    case 'i':
      return 109;
    case 's':
      return 112;
    case 'c':
      return 115;
    case 'p':
      return 118;
    case 'd':
      return 121;
    case 'g':
      return 124;
    default:
      if (!IsFormCode(code)) return status::kEntryBadIrregular;
      return Made(ApplyCode(word, capacity, which, code, irregular), result);
  }
}

Status MakeComparativeForm(char* word, size_t capacity, int form, const char** codes,
                           const char** irregular) {
  if (form != kComparative && form != kSuperlative) return status::kEntryBadPos;
  EnglishForm which = form == kComparative ? kFormComparative : kFormSuperlative;
  int result = form == kComparative ? 4 : 5;
  const char* none = "";
  codes = OrEmpty(codes, &none);
  char code = PeekCode(codes);
  if (code == '\0') return 103;  // the pointer stays
  // "c", "s" and the codes that make a form are read; anything else ("*", "6",
  // "7", "p", ...) asks for the rule and stays for the next form.
  bool read =
      code == 'c' || code == 's' || (IsFormCode(code) && code != '6' && code != '7');
  if (!read) return Made(ApplySpellingRule(word, capacity, which), result);
  // Marks "c" and "s" are consumed like form codes, unlike the end of the codes.
  ++*codes;
  if (code == 'c') return 104;
  if (code == 's') return 105;
  // Comparative code "3" applies "+er"; code "9" takes the next irregular form.
  return Made(ApplyCode(word, capacity, which, code, irregular), result);
}

Status InflectWord(char* word, size_t capacity, int type, int form, const char** codes,
                   const char** irregular) {
  const char* none = "";
  codes = OrEmpty(codes, &none);
  Status result;
  switch (type) {
    case kInflectNoun:
      result = MakePluralForm(word, capacity, codes, irregular);
      break;
    case kInflectUnit:
      result = MakePluralForm(word, capacity, codes, irregular);
      // Only non-negative results are shifted: plural 1 becomes 32 and mark 100 becomes 131;
      // errors stay negative.
      if (result >= 0) result += 31;
      break;
    case kInflectAdjective:
      result = MakeComparativeForm(word, capacity, form, codes, irregular);
      break;
    case kInflectAdverb:
      result = MakeComparativeForm(word, capacity, form, codes, irregular);
      // Adverb results follow the adjective ones shifted by 3: 4 becomes 7 and mark 104 becomes
      // 107.
      if (result >= 0) result += 3;
      break;
    case kInflectVerb:
    case kInflectIntransitiveVerb:
    case kInflectTransitiveVerb:
      result = MakeVerbForm(word, capacity, form, codes, irregular);
      break;
    case kInflectConjunction:
    case kInflectPreposition:
    case kInflectRelative:
      // These types read no code; the result is 127, 128 or 129, and the blanks after the pointer
      // are still skipped.
      result = kInflectMarkBase + type;
      break;
    case kInflectAuxiliary:
      // Returning here skips the blank skip below, so the pointer stays where it was.
      return kInflectMarkBase + type;
    default:
      return status::kEntryBadPos;
  }
  if (result < 0) return result;
  // Moving past blanks leaves the pointer on the next form's code or the NUL.
  EntrySkipBlanks(codes);
  return result;
}

Status CheckInflectionCodes(const char* pos_name, const char* codes,
                            const char* irregular) {
  int type = PosNumberOfName(pos_name);
  if (type < 0) return status::kEntryBadPos;
  if (codes == nullptr) codes = "";
  if (irregular == nullptr) irregular = "";
  int code_count = 0, nines = 0;
  for (const char* p = codes;;) {
    EntrySkipBlanks(&p);
    if (*p == '\0') break;
    if (*p == '9') ++nines;
    ++code_count;
    // Stepping by DBCS character counts a double-byte character as one code.
    p = dbcs::NextChar(p);
  }
  // With no codes the irregular list is not checked at all.
  if (code_count == 0) return status::kOk;
  // A single code passes for any type; only longer strings must match the noun, adjective or verb
  // count.
  if (code_count >= 2) {
    bool comparison = type == kInflectAdjective || type == kInflectAdverb;
    bool verb = type >= kInflectVerb && type <= kInflectTransitiveVerb;
    if ((comparison && code_count != 2) || (verb && code_count != 4)) {
      return status::kEntryBadIrregular;
    }
  }
  const char* list = irregular;
  EntrySkipBlanks(&list);
  // An irregular list with no "9" to take its forms is refused before the count check.
  if (*list != '\0' && nines == 0) return status::kEntryBadIrregular;
  int forms = 0;
  std::string form;
  for (;;) {
    IrregularRead read = NextIrregularForm(&list, &form);
    if (read == IrregularRead::kEnd) break;
    // An empty form such as the middle of "went,,gone" is refused at once.
    if (read == IrregularRead::kEmptyForm) return status::kEntryIrregularCount;
    ++forms;
  }
  // Codes "9 9 0 1" with "went, gone" give 2 nines and 2 forms, so they pass; with "went" alone
  // they fail.
  return forms == nines ? status::kOk : status::kEntryIrregularCount;
}
