// The keys under which a dictionary record is found, and the references that
// each key holds to the record's readings.  The user and learning
// dictionaries write them into their keyed stores (dict_entry_keys.h); the
// system dictionary's builder writes them into its key index
// (sys_dict_writer.h), so that a word is found under the same forms in every
// dictionary.
//
// The headword's key refers to each reading group of the record once, under
// the group's category and weight letter; a verb reading of an "i" category is
// also found under the present form of the same pattern ("v", its second and
// third letters and "p").  Each head's inflected forms ("ran", "run",
// "runs", "running" of the verb "run"; the plural of a noun; the comparative
// and superlative of an adjective or adverb) refer to the head's reading
// groups under the default categories of the form, a verb form under those
// of the reading's transitivity only.

#ifndef VELL_LEXICON_ENTRIES_RECORD_KEYS_H_
#define VELL_LEXICON_ENTRIES_RECORD_KEYS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"

// A reference of a key to one reading group of a record.
struct RecordKeyReference {
  int16_t pos_code;  // PosCode of the category and weight letter under which it is found
  int16_t group;     // the group's first reading
};

// One inflected form of a head, with its references.
struct RecordFormKey {
  std::string text;  // the form, made from the headword
  int form;          // the form's part-of-speech number (InflectWord's result)
  std::vector<RecordKeyReference> references;
};

// The references of the headword's key, in reading order.
void HeadwordKeyReferences(const DictRecordSections& sections,
                           std::vector<RecordKeyReference>* out);

// The inflected forms of every head, head by head in form order (one for a
// noun, two for an adjective or adverb, four for a verb; fewer when the
// head's inflection codes make no form).  A text may come twice (a noun's
// plural and a verb's third person) and may equal the headword (the past
// participle of "run"): callers join the references of equal texts.  A head
// whose part of speech is no English one (a synthesized entry's class letter)
// has no forms.  0; status::kEntryBadPos for an inflection that makes no
// known form; the inflection's errors.  |sections| must belong to a validated
// record.
Status InflectedFormKeys(const DictRecordSections& sections,
                         std::vector<RecordFormKey>* out);

#endif  // VELL_LEXICON_ENTRIES_RECORD_KEYS_H_
