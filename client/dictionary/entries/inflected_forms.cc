#include "client/dictionary/entries/inflected_forms.h"

#include "lexicon/base/status.h"
#include "lexicon/inflection/english_inflection.h"

int MakeInflectedForm(char* word, size_t capacity, int pos, int form,
                      const char** pattern, const char** irregular) {
  const bool known = pos == kFormNoun || pos == kFormUnit || pos == kFormAdjective ||
                     pos == kFormAdverb || pos == kFormVerb || (pos >= 27 && pos <= 30);
  if (!known) return status::kEntryBadPos;
  if (word == nullptr || word[0] == '\0') return status::kEntryBadIrregular;
  if (pos >= 27 && pos <= 30) return kInflectMarkBase + pos;
  // A unit word's plural is a noun's; the lexicon codes its results apart.
  const int type = pos == kFormUnit ? kInflectNoun : pos;
  Status result = InflectWord(word, capacity, type, form, pattern, irregular);
  // A "9" that finds no irregular form is a code the word cannot take.
  if (result == status::kEntryIrregularCount) result = status::kEntryBadIrregular;
  return result;
}
