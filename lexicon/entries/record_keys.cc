#include "lexicon/entries/record_keys.h"

#include <cstring>

#include "lexicon/base/byte_text.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/entries/headword_codes.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/inflection/english_inflection.h"

namespace {

int16_t TagCode(char weight, const char* category) {
  char tag[kPosTagSize] = {};
  tag[0] = weight;
  std::memcpy(tag + 1, category, strnlen(category, 4));
  return static_cast<int16_t>(ParsePosTag(tag));
}

bool IsVerbPos(int pos) { return pos >= 9 && pos <= 11; }

// The head that holds reading |r|; -1 for none.
int HeadOfReading(const DictRecordSections& s, int r) {
  for (int h = 0; h < s.record->headCount; ++h) {
    const DictHead& head = s.heads[h];
    if (r >= head.first_reading && r < head.first_reading + head.reading_count) return h;
  }
  return -1;
}

bool StartsGroup(const DictRecordSections& s, int r, int first) {
  return r == first || s.readings[r].group != s.readings[r - 1].group;
}

// Categories under which a reading of |category| is found as the form
// |form|: the default codes of the form's part-of-speech number, a verb
// form's only those of the reading's transitivity.
std::vector<std::string> FormCategories(const char* category, int form) {
  std::vector<std::string> out;
  if (form == 32) {  // a unit's plural
    out.push_back("untp");
    return out;
  }
  const char* const* codes = nullptr;
  int n = DefaultHeadwordCodes(form, &codes);
  char transitivity = '\0';
  bool verb_form = form >= 12 && form <= 26;
  if (verb_form && category[0] != '\0' && std::strchr("ivgrp", category[0]) != nullptr &&
      (category[1] == 'i' || category[1] == 't'))
    transitivity = category[1];
  for (int i = 0; i < n; ++i) {
    const char* code = codes[i];
    if (transitivity != '\0' && code[2] != transitivity) continue;
    std::string name = code + 1;
    // A finite form of a transitive verb keeps its reading's frame, as the
    // base form does: the senses of "give" with two objects (it2) are found
    // in "gave" as vt2c, not as the one-object vt1c.
    if (transitivity == 't' && category[0] == 'i' && name.size() >= 3 && name[0] == 'v' &&
        name[2] == '1' && category[2] != '\0' && category[2] != '1') {
      std::string framed = name;
      framed[2] = category[2];
      if (FindPosCode(framed.c_str()) != 0) name = framed;
    }
    out.push_back(name);
  }
  return out;
}

// The references of head |h|'s readings under a form.
void FormReferences(const DictRecordSections& s, int h, int form,
                    std::vector<RecordKeyReference>* out) {
  const DictHead& head = s.heads[h];
  int first = head.first_reading;
  for (int r = first; r < first + head.reading_count; ++r) {
    if (!StartsGroup(s, r, first)) continue;
    const DictReading& reading = s.readings[r];
    for (const std::string& category : FormCategories(reading.category, form))
      out->push_back({TagCode(reading.weight, category.c_str()), reading.group});
  }
}

// The inflected forms of head |h|: one for a noun, two for an adjective or
// adverb, four for a verb, fewer when a mode makes no form.
Status HeadForms(const DictRecordSections& s, int h, std::vector<RecordFormKey>* forms) {
  const DictHead& head = s.heads[h];
  std::string irregular;
  int32_t p = head.irregular_text;
  for (int i = 0; i < DictHeadIrregularCount(head); ++i) {
    if (i > 0) irregular += ',';
    irregular += s.texts + p;
    p += static_cast<int32_t>(std::strlen(s.texts + p)) + 1;
  }
  char inflection[sizeof head.inflection];
  std::memcpy(inflection, head.inflection, sizeof inflection);
  const char* codes = inflection;
  const char* list = irregular.c_str();
  int modes = 1;
  for (int mode = 1; mode <= modes; ++mode) {
    char word[kEntryHeadwordSize + 64];
    CopyTruncated(word, kEntryHeadwordSize, s.texts);
    Status made = InflectWord(word, sizeof word, head.pos, mode, &codes, &list);
    // A head that is no English part of speech (a class letter of a
    // synthesized entry) has no forms.
    if (made == status::kEntryBadPos && mode == 1) break;
    if (made < 0) return made;
    if (made >= kInflectMarkBase) break;
    if (mode == 1) {
      if (made >= 3 && made <= 8) {
        modes = 2;
      } else if (made == 9 || made == 12 || made == 15 || made == 18 || made == 21 ||
                 made == 24) {
        modes = 4;
      } else if (made != 1 && made != 32) {
        return status::kEntryBadPos;
      }
    }
    RecordFormKey key;
    key.text = word;
    key.form = made;
    FormReferences(s, h, made, &key.references);
    forms->push_back(std::move(key));
  }
  return status::kOk;
}

}  // namespace

void HeadwordKeyReferences(const DictRecordSections& s,
                           std::vector<RecordKeyReference>* out) {
  for (int r = 0; r < s.record->readingCount; ++r) {
    if (!StartsGroup(s, r, 0)) continue;
    const DictReading& reading = s.readings[r];
    out->push_back({TagCode(reading.weight, reading.category), reading.group});
    int h = HeadOfReading(s, r);
    if (h >= 0 && IsVerbPos(s.heads[h].pos) && reading.category[0] == 'i') {
      char present[5] = {'v', reading.category[1], reading.category[2], 'p', '\0'};
      out->push_back({TagCode(reading.weight, present), reading.group});
    }
  }
}

Status InflectedFormKeys(const DictRecordSections& s, std::vector<RecordFormKey>* out) {
  for (int h = 0; h < s.record->headCount; ++h) {
    Status st = HeadForms(s, h, out);
    if (st < 0) return st;
  }
  return status::kOk;
}
