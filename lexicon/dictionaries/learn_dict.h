// The learning dictionary: the translations and parts of speech that the user
// chose, remembered under their headwords.
//
// It is shaped like a user dictionary (user_dict_files.h) under its own name:
// records in the base path with ".ldc", keys with ".key", the record directory
// with ".dir".  At most one is open.  A learnt translation is a record of one
// reading, stored as the headword's only entry; a learnt part of speech is an
// item of the headword's key that names a category and no reading (its group
// is negative).  Learning is switched by the learning flags (mode letters W
// and P).

#ifndef VELL_LEXICON_DICTIONARIES_LEARN_DICT_H_
#define VELL_LEXICON_DICTIONARIES_LEARN_DICT_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/store/keyed_store.h"

// Learning flags.
inline constexpr int32_t kLearnTranslations = 0x01;
inline constexpr int32_t kLearnPartsOfSpeech = 0x02;
// The longest path OpenLearnDict takes.
inline constexpr size_t kMaxLearnDictPath = 251;
// The record a learnt translation is compiled into holds at most this much.
inline constexpr size_t kLearnRecordSize = 16400;

// Cuts |path| at its extension, closes the open learning dictionary and opens
// (or creates) the one of that base path.  0; status::kCannotOpen for an empty
// path; status::kNameTooLong for a path of more than 251 characters;
// status::kFileLocked when a listed user dictionary has the same base path
// (the two would share their key and directory files); the open's error.
Status OpenLearnDict(const char* path);
// Clears the look-up caches and closes the learning dictionary.  The close's
// status, 0 when none was open.
Status CloseLearnDict();
// 4 when |path| (cut at its extension) is the open dictionary's base path, or
// when the base path's ".ldc" and ".key" files open for reading; else 0.
int32_t IsLearnDictFile(const char* path);
// The open dictionary's store handle (-1 none) and base path (null none).
KeyedFile LearnDictStoreHandle();
const char* LearnDictBasePath();

void SetLearnFlags(int32_t flags);
int32_t GetLearnFlags();
// 1 when a learning dictionary is open.
int32_t IsLearnDictOpen();
// Open, and the flag of translations (parts of speech) set.
int32_t IsWordLearningOn();
int32_t IsHinShiLearningOn();

// Reads the record of |record_ref| into |scratch| (|capacity| bytes).  0;
// status::kBadHandle when no learning dictionary is open; status::kBadRecord
// for a record that does not hold together; the store's errors.
Status ReadLearnRecord(int32_t record_ref, DictRecord* scratch, size_t capacity);

// 1 when a reading of the category |category| is never learnt: the families
// "npr", "pre", "prd" and "cma".
int32_t IsUnlearnablePos(const char* category);

// Learns reading |reading_number| of |record| (a checked record that a
// reading of |source_kind| came from) as the translation of the record's
// headword: the headword's learnt entry is replaced by a record of that one
// reading.  1 learnt (also when the reading came from the learning dictionary
// itself); 0 when translations are not learnt, for a synthesized reading or
// an unlearnable category; status::kLearnDictError without a learning
// dictionary or for a reading no head holds; the store's errors.
Status LearnWord(int32_t source_kind, const DictRecordSections* record,
                 int32_t reading_number);
// Learns |category| (a part-of-speech category number) as the part of speech
// of |headword|.  1; 0 when parts of speech are not learnt;
// status::kLearnDictError without a learning dictionary; the store's errors.
Status LearnHinShi(const char* headword, int32_t category);
// Deletes every learnt entry of |headword| (any keys that equal it with
// letters in either case).
void DelLearnEntries(const char* headword);

// The learnt translation of |headword| for a word whose current reading is
// |current| (source kind |source_kind|): the translation's stem, or null when
// none fits.  On success *flags becomes the learnt reading's attribute word
// and class_bytes[0..1] its conjugation class and final-consonant class.  The
// text lives until the next learning-dictionary call.  The key case mode in
// force applies.
const char* GetLearntEquiv(int32_t source_kind, const char* headword,
                           const DictReading* current, int32_t* flags,
                           uint8_t* class_bytes);
// The learnt part of speech of |headword|: its category number in *category
// and the headword's length as the result; 0 when none is learnt (or parts of
// speech are not learnt).  The key case mode in force applies.
int32_t GetLearntHinShi(const char* headword, int32_t* category);

#endif  // VELL_LEXICON_DICTIONARIES_LEARN_DICT_H_
