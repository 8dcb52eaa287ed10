/*
 * Looks up part-of-speech names in a fixed table, by exact name or by number, and checks a sense
 * group's case pair or a line's flag letters against the row of its name. Both checks find the row
 * first, so an unknown name gives status::kEntryBadPos before any letter is looked at.
 */
#include "lexicon/entries/pos_name_table.h"

#include <cstring>

// The conjunction's letters are G and the five mark letters & / % # $ of the
// dictionary flags; a verb's K marks the lasting state of its passive.
const PosNameRow PosNameTable[kPosNameCount] = {
    {"n", 0, "PN PV =N -A -N TA UN", "N"},
    {"v", 9, "SN SV SC PN PV ON QN CA CN CV CM DD OC OV OG OW", "NPGBRXK"},
    {"vi", 10, "SN SV SC PN PV CA CN CV DD", "NGBRXK"},
    {"vt", 11, "SN SV SC PN PV ON QN CA CN CV OC DD OG OW", "NPGCBRXK"},
    {"a", 3, "-N =A PN PV SN OC OW ON OV OG CV", "NGBRX"},
    {"adv", 6, "-V", "NSFAEV"},
    {"rel", 29, "-N DC DN", "JQS"},
    {"conj", 27, "VV -V CA DD CN", "G&/%#$"},
    {"prep", 28, "-N -V ON OV", ""},
    {"aux", 30, "SN -V", nullptr},
    {"unit", 31, "=A =N", ""},
};

const PosNameRow* PosNameRowOf(const char* name) {
  for (const PosNameRow& row : PosNameTable) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

int PosNumberOfName(const char* name) {
  const PosNameRow* row = PosNameRowOf(name);
  return row != nullptr ? row->number : -1;
}

const char* PosNameOfNumber(int number) {
  for (const PosNameRow& row : PosNameTable) {
    if (row.number == number) return row.name;
  }
  return nullptr;
}

Status CheckPosCasePair(const char* pos_name, char case_letter, char second_letter) {
  const PosNameRow* row = PosNameRowOf(pos_name);
  if (row == nullptr) return status::kEntryBadPos;
  // Pairs are two letters followed by blanks, and a lone trailing letter never matches; for "-N DC
  // DN", case 'D' with second letter 'C' matches the second pair.
  for (const char* p = row->case_pairs; p[0] != '\0' && p[1] != '\0';) {
    if (p[0] == case_letter && p[1] == second_letter) return status::kOk;
    p += 2;
    while (*p == ' ') ++p;
  }
  return status::kEntryBadSituation;
}

Status CheckPosFlagLetters(const char* pos_name, const char* letters) {
  const PosNameRow* row = PosNameRowOf(pos_name);
  if (row == nullptr) return status::kEntryBadPos;
  // The aux row's null list allows any letters, while "" (prep, unit) rejects every letter; an
  // empty |letters| passes for any known name.
  if (row->flag_letters == nullptr) return status::kOk;
  for (const char* p = letters; *p != '\0'; ++p) {
    if (std::strchr(row->flag_letters, *p) == nullptr) return status::kEntryBadFlag;
  }
  return status::kOk;
}
