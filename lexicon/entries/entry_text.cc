/*
 * Parses one dictionary entry line into a ParsedEntry, field by field, in the order the line runs:
 * headword, optional head group in parentheses, then the translation part behind ':' with its
 * feature list, class and flags, then sense groups in brackets and alternatives. Each step moves
 * one shared cursor over a copy of the line and leaves it on the delimiter for the next step. An
 * EntryLineMemory kept by the caller holds the head of the last line that named a headword, so a
 * line with an empty headword reuses it. Names in lists are resolved to symbol codes while parsing
 * and are checked against the part of speech.
 */
#include "lexicon/entries/entry_text.h"

#include <cstring>
#include <string>

#include "lexicon/entries/entry_compiler.h"
#include "lexicon/entries/entry_field_codes.h"
#include "lexicon/entries/entry_scan.h"
#include "lexicon/entries/pos_name_table.h"
#include "lexicon/inflection/english_inflection.h"
#include "lexicon/inflection/inflection_class.h"
#include "platform/dbcs.h"

namespace {

constexpr unsigned char kWideBlankLead = dbcs::kIdeographicSpace >> 8;
constexpr unsigned char kWideBlankTrail = dbcs::kIdeographicSpace & 0xFF;

bool AtTextEnd(const char* p) { return *p == '\0' || *p == '\n' || *p == '\r'; }
// A '|' also closes a line's fields, so sense groups and alternatives stop at it.
bool AtLineEnd(const char* p) { return AtTextEnd(p) || *p == '|'; }

using dbcs::NextChar;

void SkipBlanksBefore(const char** p, const char* end) {
  while (*p < end && EntryBlankLength(*p) != 0) *p += EntryBlankLength(*p);
  // A two-byte blank that straddles end would step past it, so the cursor is pulled back to end.
  if (*p > end) *p = end;
}

// Copies the text between |begin| and |end| without its escaping backslashes
// into |out| (|capacity| bytes with the NUL); false when it does not fit.
bool Unescape(const char* begin, const char* end, char* out, size_t capacity) {
  size_t n = 0;
  for (const char* p = begin; p < end;) {
    if (*p == '\\') {
      // Example: 'a\,b' gives 'a,b'; a lone trailing backslash is dropped.
      if (++p >= end) break;  // a backslash with nothing to escape
    }
    const char* next = NextChar(p);
    // A character cut off by end is copied only up to end.
    if (next > end) next = end;
    auto width = static_cast<size_t>(next - p);
    if (n + width + 1 > capacity) return false;
    std::memcpy(out + n, p, width);
    n += width;
    p = next;
  }
  out[n] = '\0';
  return true;
}

// The first unescaped |c| between |p| and |end|, or null.
const char* FindIn(const char* p, const char* end, char c) {
  while (p < end) {
    if (*p == '\\') {
      // An escaped character is stepped over whole, two-byte ones included, so searching 'a\,b,c'
      // for ',' finds the comma after b.
      p = p + 1 < end ? NextChar(p + 1) : end;
    } else if (*p == c) {
      return p;
    } else {
      p = NextChar(p);
    }
  }
  return nullptr;
}

// A word list between |begin| and |end|, backslashes still in it.  Items are
// separated by ","; blanks around them and empty items are passed over.
// |unknown| is the status of a name the symbol table does not know,
// |malformed| that of a quote left open, text behind a closing quote, or more
// than kMaxEntryListWords words.
Status ParseWordList(const char* begin, const char* end, EntryWordList* list,
                     Status unknown, Status malformed) {
  list->count = 0;
  list->texts_used = 0;
  const char* p = begin;
  for (;;) {
    SkipBlanksBefore(&p, end);
    if (p >= end) break;
    if (*p == ',') {
      ++p;
      continue;
    }
    const char* stop = nullptr;
    char word[kEntryFieldSize];
    // A quoted word keeps its text as written; anything but blanks between its closing quote and
    // the next ',' makes the list malformed.
    bool quoted = *p == '"';
    if (quoted) {
      const char* close = FindIn(p + 1, end, '"');
      if (close == nullptr) return malformed;
      if (!Unescape(p + 1, close, word, sizeof word)) return malformed;
      p = close + 1;
      SkipBlanksBefore(&p, end);
      if (p < end && *p != ',') return malformed;
      stop = p;
    } else {
      stop = FindIn(p, end, ',');
      if (stop == nullptr) stop = end;
      const char* last = stop;
      while (last > p && (last[-1] == ' ' || last[-1] == '\t') &&
             !(last - 2 >= p && last[-2] == '\\'))
        --last;
      if (!Unescape(p, last, word, sizeof word)) return malformed;
    }
    // A word beyond the list's capacity makes the whole list malformed.
    if (list->count == kMaxEntryListWords) return malformed;
    int i = list->count;
    // A quoted word goes into the list's text area, with symbol 0 and its offset in text_at; a
    // name becomes its symbol code, which must lie from 1 to INT16_MAX, with text_at -1.
    if (quoted) {
      auto n = std::strlen(word) + 1;
      if (static_cast<size_t>(list->texts_used) + n > sizeof list->texts)
        return malformed;
      std::memcpy(list->texts + list->texts_used, word, n);
      list->symbols[i] = 0;
      list->text_at[i] = static_cast<int16_t>(list->texts_used);
      list->texts_used += static_cast<int>(n);
    } else {
      int32_t code = 0;
      if (SymbolCodeOf(word, &code) == 0 || code < 1 || code > INT16_MAX) return unknown;
      list->symbols[i] = static_cast<int16_t>(code);
      list->text_at[i] = -1;
    }
    list->count = i + 1;
    // This steps over the separating comma; at end the loop finds nothing more.
    p = stop < end ? stop + 1 : end;
  }
  return status::kOk;
}

// The comma-separated names of the translation's feature list.
Status ParseFeatureNames(const char* names, ParsedEntry* out) {
  EntryWordList list;
  const char* end = names + std::strlen(names);
  out->feature_count = 0;
  // Each comma-separated name is parsed alone as a one-word list, so its code is symbols[0]; empty
  // items between commas are skipped.
  for (const char* p = names; p < end;) {
    const char* stop = FindIn(p, end, ',');
    if (stop == nullptr) stop = end;
    const char* first = p;
    SkipBlanksBefore(&first, stop);
    if (first < stop) {
      if (*first == '"') return status::kEntryBadFeature;  // names only
      Status st = ParseWordList(first, stop, &list, status::kEntryBadFeature,
                                status::kEntryBadFeature);
      if (st < 0) return st;
      if (out->feature_count == kMaxEntryFeatureNames) return status::kNoRoom;
      out->feature_codes[out->feature_count++] = list.symbols[0];
    }
    p = stop + (stop < end ? 1 : 0);
  }
  return status::kOk;
}

Status CheckFlagLetters(const char* pos_name, const char* letters) {
  Status st = CheckPosFlagLetters(pos_name, letters);
  if (st < 0) return st;
  uint32_t flags = 0, extra = 0;
  int position = 0;
  // The flag words are decoded only to check the letters, and the results are discarded.
  return ParseEntryFlags(letters, &flags, &position, &extra);
}

void RemoveLeadingWideBlanks(char* text) {
  size_t skip = 0;
  // Only ideographic spaces are removed, as many pairs as open the text; the NUL moves with the
  // rest.
  while (static_cast<unsigned char>(text[skip]) == kWideBlankLead &&
         static_cast<unsigned char>(text[skip + 1]) == kWideBlankTrail)
    skip += 2;
  if (skip > 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

bool IsOneOf(const char* set, char c) {
  return c != '\0' && std::strchr(set, c) != nullptr;
}

// The bracket's content of a sense group: case letter, particles, second
// letter, words.
Status ParseGroupContent(const char* content, const char* pos_name,
                         EntrySenseGroup* group) {
  const char* end = content + std::strlen(content);
  const char* p = content;
  // The case letter must be the first byte, with no blank before it.
  char case_letter = *p;
  if (!IsOneOf(kEntryCaseLetters, case_letter)) return status::kEntryBadSituation;
  ++p;
  SkipBlanksBefore(&p, end);
  if (*p == '(') {
    // Particles in parentheses are accepted only after the case letters P and D.
    if (case_letter != 'P' && case_letter != 'D') return status::kEntryBadSituation;
    const char* close = FindIn(p + 1, end, ')');
    if (close == nullptr) return status::kEntryBadSituation;
    Status st = ParseWordList(p + 1, close, &group->particles, status::kEntryBadParticle,
                              status::kEntryBadSituation);
    if (st < 0) return st;
    if (group->particles.count == 0) return status::kEntryBadParticle;
    p = close + 1;
    SkipBlanksBefore(&p, end);
  }
  char second = *p;
  if (second == '\0') return status::kEntryBadSituation;
  ++p;
  Status st = CheckPosCasePair(pos_name, case_letter, second);
  if (st < 0) return st;
  bool needs_particles =
      (case_letter == 'P' && second == 'N') || (case_letter == 'D' && second == 'D');
  if (needs_particles && group->particles.count == 0) return status::kEntryBadParticle;
  SkipBlanksBefore(&p, end);
  if (*p == '<') {
    const char* close = FindIn(p + 1, end, '>');
    if (close == nullptr) return status::kEntryBadSituation;
    // A "+" or "-" before the list is its sign, which the compiler reads.
    const char* first = p + 1;
    if (first < close && (*first == '+' || *first == '-'))
      group->words_sign = *first++ == '+' ? kItemPositiveFeatures : kItemNegativeFeatures;
    st = ParseWordList(first, close, &group->words, status::kEntryBadFeature,
                       status::kEntryBadSituation);
    if (st < 0) return st;
    p = close + 1;
    SkipBlanksBefore(&p, end);
  }
  // Anything left after the letters and lists makes the group malformed.
  if (p < end) return status::kEntryBadSituation;
  group->case_letter = case_letter;
  group->second_letter = second;
  return status::kOk;
}

// One sense group from the "[" at |*p|.
Status ParseSenseGroup(const char** p, const char* pos_name, EntrySenseGroup* group) {
  const char* q = *p + 1;
  char content[kEntryListFieldSize];
  // Backslashes are kept here so that ParseWordList can still tell escaped commas and quotes from
  // separators inside the brackets.
  if (EntryScanField(sizeof content, content, &q, "]",
                     kScanNeedDelimiter | kScanKeepBackslash) < 0)
    return status::kEntryBadSituation;
  ++q;  // the "]"
  Status st = ParseGroupContent(content, pos_name, group);
  if (st < 0) return st;

  EntrySkipBlanks(&q);
  // The group ends at the line's end, at the next group and at an alternative.
  if (AtLineEnd(q) || *q == '[' || *q == ',' || *q == '<') {
    *p = q;
    return status::kOk;
  }
  // Otherwise a form letter may stand before the braced text; it needs case and second letters
  // that allow a form, and a '{' must follow it.
  if (*q != '{') {
    int form = FormIndexOfLetter(*q);
    if (form < 0) return status::kEntryBadKoreanFormText;
    if (!IsOneOf(kEntryFormCaseLetters, group->case_letter) ||
        !IsOneOf(kEntryFormSecondLetters, group->second_letter))
      return status::kEntryBadSituation;
    group->form_index = form;
    ++q;
    if (*q != '{') return status::kEntryBadSituation;
  }
  ++q;  // the "{"
  // The case translation is scanned without keeping backslashes, so its escapes are resolved here.
  if (EntryScanField(sizeof group->case_translation, group->case_translation, &q, "}",
                     kScanNeedDelimiter) < 0)
    return status::kEntryBadSituation;
  group->has_case_translation = true;
  *p = q + 1;
  return status::kOk;
}

void ClearWordList(EntryWordList* list) {
  list->count = 0;
  list->texts_used = 0;
  list->texts[0] = '\0';
}

void ClearSenseGroup(EntrySenseGroup* group) {
  group->case_letter = '\0';
  group->second_letter = '\0';
  group->form_index = -1;
  ClearWordList(&group->particles);
  ClearWordList(&group->words);
  group->words_sign = 0;
  group->has_case_translation = false;
  group->case_translation[0] = '\0';
}

Status ParseSenseGroups(const char** p, ParsedEntry* out) {
  for (int i = 0;; ++i) {
    // Each slot is cleared before it is tried, so the slot behind the last group is left empty as
    // well.
    if (i > kMaxEntrySenseGroups) return status::kEntryBadSituation;
    ClearSenseGroup(&out->senses[i]);
    EntrySkipBlanks(p);
    // A ',' or '<' opens the alternatives, which end the sense groups.
    if (AtLineEnd(*p) || **p == ',' || **p == '<') {
      out->sense_count = i;
      return status::kOk;
    }
    if (**p != '[') return status::kEntryBadSituation;
    Status st = ParseSenseGroup(p, out->pos_name, &out->senses[i]);
    if (st < 0) return st;
  }
}

Status ParseAlternative(const char** p, EntryAlternative* alt) {
  const char* q = *p + 1;  // the "," or "<"
  char field[kEntryListFieldSize];
  // The words run up to the '[' of the letter field, with backslashes kept for the word list
  // split.
  if (EntryScanField(sizeof field, field, &q, "[",
                     kScanNeedDelimiter | kScanKeepBackslash) < 0)
    return status::kEntryNotPreposition;
  Status st = ParseWordList(field, field + std::strlen(field), &alt->words,
                            status::kEntryBadFeature, status::kEntryNotPreposition);
  if (st < 0) return st;
  if (alt->words.count == 0) return status::kEntryNotPreposition;
  ++q;  // the "["
  if (EntryScanField(sizeof field, field, &q, "]", kScanNeedDelimiter) < 0)
    return status::kEntryNotPreposition;
  // Only the first byte of the bracket field is taken as the letter, and it must be V or N.
  if (field[0] != 'V' && field[0] != 'N') return status::kEntryNotPreposition;
  alt->letter = field[0];
  ++q;  // the "]"
  EntrySkipBlanks(&q);
  if (*q == '{') {
    ++q;
    if (EntryScanField(sizeof alt->text, alt->text, &q, "}", kScanNeedDelimiter) < 0)
      return status::kEntryNotPreposition;
    alt->has_text = true;
    ++q;
  }
  *p = q;
  return status::kOk;
}

Status ParseAlternatives(const char** p, ParsedEntry* out) {
  for (int i = 0;; ++i) {
    if (i > kMaxEntryAlternatives) return status::kEntryBadSituation;
    EntryAlternative* alt = &out->alternatives[i];
    ClearWordList(&alt->words);
    alt->letter = '\0';
    alt->has_text = false;
    alt->text[0] = '\0';
    EntrySkipBlanks(p);
    if (**p != ',' && **p != '<') {
      out->alternative_count = i;
      return status::kOk;
    }
    Status st = ParseAlternative(p, alt);
    if (st < 0) return st;
  }
}

// The head group after the "(" at |*p|.
Status ParseHeadGroup(const char** p, ParsedEntry* out) {
  ++*p;
  // The part-of-speech name ends at ':' (grammar code), ',' (inflection) or ')';
  // kScanNeedDelimiter turns an unclosed head group into an error.
  Status st = EntryScanFieldAfterBlanks(sizeof out->pos_name, out->pos_name, p, ":,)",
                                        kScanNeedDelimiter);
  if (st < 0) return st;
  if (**p == ':') {
    ++*p;
    // The grammar code is scanned without skipping blanks, so blanks right behind ':' stay in it.
    st = EntryScanField(sizeof out->grammar_code, out->grammar_code, p, ",)",
                        kScanNeedDelimiter);
    if (st < 0) return st;
  }
  if (**p == ',') {
    ++*p;
    st = EntryScanFieldAfterBlanks(sizeof out->inflection, out->inflection, p, ",)",
                                   kScanNeedDelimiter);
    if (st < 0) return st;
    if (**p == ',') {
      ++*p;
      st =
          EntryScanFieldAfterBlanks(sizeof out->irregular, out->irregular, p, ")",
                                    kScanNeedDelimiter | kScanKeepBackslash | kScanWiden);
      if (st < 0) return st;
    }
  }
  // Every path leaves the cursor on ')', the delimiter that ends the last field scanned. Example:
  // '(v:X,reg,a\,b)' gives pos v, code X, inflection reg and irregular 'a\,b'.
  ++*p;  // the ")"
  return status::kOk;
}

void Remember(const ParsedEntry& entry, EntryLineMemory* memory) {
  // Whole arrays are copied, so the memory holds exactly what the line's fields held.
  std::memcpy(memory->headword, entry.headword, sizeof memory->headword);
  std::memcpy(memory->pos_name, entry.pos_name, sizeof memory->pos_name);
  std::memcpy(memory->grammar_code, entry.grammar_code, sizeof memory->grammar_code);
  std::memcpy(memory->inflection, entry.inflection, sizeof memory->inflection);
  std::memcpy(memory->irregular, entry.irregular, sizeof memory->irregular);
}

void Recall(const EntryLineMemory& memory, ParsedEntry* entry) {
  std::memcpy(entry->headword, memory.headword, sizeof entry->headword);
  // A line with its own head group keeps that group and takes only the headword from memory.
  if (entry->pos_name[0] != '\0') return;
  std::memcpy(entry->pos_name, memory.pos_name, sizeof entry->pos_name);
  std::memcpy(entry->grammar_code, memory.grammar_code, sizeof entry->grammar_code);
  std::memcpy(entry->inflection, memory.inflection, sizeof entry->inflection);
  std::memcpy(entry->irregular, memory.irregular, sizeof entry->irregular);
}

// Takes the passive behind ">" out of the class field: "K > 줄어들다 L"
// leaves "K" with the passive 줄어들다 of class L.  A ">" without a passive
// and its class letter behind it is a bad class.
Status SplitPassive(ParsedEntry* out) {
  out->passive_class_letter = ' ';
  // The class field is cut at its first '>' and at the spaces before it; the rest must be a verb,
  // a space and one class letter.
  char* mark = std::strchr(out->class_letter, '>');
  if (mark == nullptr) return status::kOk;
  std::string passive(mark + 1);
  char* end = mark;
  while (end > out->class_letter && end[-1] == ' ') --end;
  *end = '\0';
  size_t first = passive.find_first_not_of(' ');
  size_t last = passive.find_last_not_of(' ');
  if (first == std::string::npos) return status::kEntryBadKoreanForm;
  passive = passive.substr(first, last - first + 1);
  // The verb may be of several words (가득 차다): the letter is the last.
  size_t blank = passive.rfind(' ');
  // The letter must be the single character behind the last space, so a passive ending in a
  // two-character word is refused.
  if (blank == std::string::npos || blank + 2 != passive.size() ||
      IsClassLetter(passive[blank + 1]) < 0)
    return status::kEntryBadKoreanForm;
  out->passive_class_letter = passive[blank + 1];
  size_t verb_end = passive.find_last_not_of(' ', blank);
  if (verb_end == std::string::npos) return status::kEntryBadKoreanForm;
  passive.resize(verb_end + 1);
  if (passive.size() + 1 > sizeof out->passive) return status::kNoRoom;
  std::memcpy(out->passive, passive.c_str(), passive.size() + 1);
  return status::kOk;
}

// The translation part from its ":" at |*p|.
Status ParseTranslationPart(const char** p, int text_flags, ParsedEntry* out) {
  ++*p;
  Status st = EntryScanFieldAfterBlanks(sizeof out->translation, out->translation, p,
                                        "[(:{|\r\n", text_flags);
  if (st < 0) return st;
  if (**p == '[') {
    ++*p;
    st = EntryScanFieldAfterBlanks(sizeof out->feature_names, out->feature_names, p, "]",
                                   kScanNeedDelimiter);
    if (st < 0) return st;
    ++*p;
    // What stood before the feature list is not the translation.
    st = EntryScanFieldAfterBlanks(sizeof out->translation, out->translation, p,
                                   "(:|\r\n", text_flags);
    if (st < 0) return st;
  }
  if (**p == '(') {
    ++*p;
    st = EntryScanField(sizeof out->class_letter, out->class_letter, p, ")",
                        kScanNeedDelimiter);
    if (st < 0) return st;
    ++*p;
  }
  st = SplitPassive(out);
  if (st < 0) return st;
  // An absent class is stored as a single blank and is then checked like any other letter.
  if (out->class_letter[0] == '\0') std::strcpy(out->class_letter, " ");
  if (IsClassLetter(out->class_letter[0]) < 0) return status::kEntryBadKoreanForm;
  EntrySkipBlanks(p);
  if (**p == ':') {
    ++*p;
    st = EntryScanFieldAfterBlanks(sizeof out->flag_letters, out->flag_letters, p,
                                   ":\r\n", kScanWiden);
    if (st < 0) return st;
    // The closing ':' of the flags is optional.
    if (**p == ':') ++*p;
  }
  RemoveLeadingWideBlanks(out->translation);
  return status::kOk;
}

}  // namespace

void ClearEntryLineMemory(EntryLineMemory* memory) {
  std::memset(memory, 0, sizeof *memory);
}

Status CheckHeadword(const char* headword) {
  // Empty headwords and a lone quote mark are refused, so a line without a headword fails when the
  // memory holds none.
  if (headword[0] == '\0') return status::kEntryBadHeadword;
  if ((headword[0] == '"' || headword[0] == '\'') && headword[1] == '\0')
    return status::kEntryBadHeadword;
  return status::kOk;
}

Status ParseEntryLine(DictEntryText line, ParsedEntry* out, EntryLineMemory* memory,
                      bool widen, bool keep_backslash) {
  // Everything is zeroed first, so the fields a line leaves out read as empty strings and zero
  // counts.
  std::memset(out, 0, sizeof *out);
  // The line ends at its first line end, even one that a backslash or a lead
  // byte stands before: no field may hold one.
  std::string text(line, std::strcspn(line, "\r\n"));
  const char* p = text.c_str();
  EntrySkipBlanks(&p);
  if (AtLineEnd(p)) return status::kEntryEmpty;
  int text_flags = (widen ? kScanWiden : 0) | (keep_backslash ? kScanKeepBackslash : 0);

  // The headword must be followed by '(' or ':'; a line with neither fails here.
  Status st = EntryScanField(sizeof out->headword, out->headword, &p, "(:\r\n",
                             kScanNeedDelimiter | text_flags);
  if (st < 0) return st;
  if (*p == '(') {
    st = ParseHeadGroup(&p, out);
    if (st < 0) return st;
  }
  // The default part of speech 'n' is set before Remember, so later lines without a head inherit
  // it.
  if (out->headword[0] != '\0') {
    if (out->pos_name[0] == '\0') std::strcpy(out->pos_name, "n");
    Remember(*out, memory);
  } else {
    Recall(*memory, out);
  }

  // These checks run after Recall, so on a line without a head they test the remembered one.
  st = CheckHeadword(out->headword);
  if (st < 0) return st;
  st = CheckInflectionCodes(out->pos_name, out->inflection, out->irregular);
  if (st < 0) return st;

  EntrySkipBlanks(&p);
  // Only blanks may stand between the head and the translation's ':'.
  if (*p != ':') return status::kEntryBadFormat;
  st = ParseTranslationPart(&p, text_flags, out);
  if (st < 0) return st;
  st = CheckFlagLetters(out->pos_name, out->flag_letters);
  if (st < 0) return st;
  st = ParseFeatureNames(out->feature_names, out);
  if (st < 0) return st;

  // Sense groups and alternatives continue from where the translation part left the cursor.
  st = ParseSenseGroups(&p, out);
  if (st < 0) return st;
  return ParseAlternatives(&p, out);
}
