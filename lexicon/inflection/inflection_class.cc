/*
 * Builds the CP949 ending tables of the inflection classes from UTF-8 rows and finds a
 * translation's class from its last two-byte characters. It also maps between class or
 * conjugation-form letters and their indices. The rows are converted once, on the first call to
 * ClassEndingTables, and kept in a function-local static whose vectors hold the rows the returned
 * tables point to. ClassFromEnding first finds where the last one, two and three wide characters
 * begin. It then tries each table from the matching offset and takes the first row whose ending
 * equals the rest of the text.
 */
#include "lexicon/inflection/inflection_class.h"

#include <array>
#include <cstring>
#include <vector>

#include "lexicon/base/byte_text.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace {

// One row as written here, in UTF-8.
struct EndingSource {
  const char* ending;
  const char* class_name;
  // Turned into a class index through kInflectionClassLetters when the row matches; it is not
  // stored as an index.
  char letter;
  const char* stem_ending;
};

// Endings of three characters.
constexpr EndingSource kThreeCharacterEndings[] = {
    {"させる", "一段", 'I', "る"},       {"られる", "一段", 'I', "る"},
    {"できる", "一段", 'I', "る"},       {"なさる", "ラ行特殊", 'Y', "る"},
    {"ござる", "ラ行特殊", 'Y', "る"},   {"しゃる", "ラ行特殊", 'Y', "る"},
    {"ていく", "カ行促音便", 'C', "く"}, {"てゆく", "カ行促音便", 'C', "く"},
    {"てくる", "カ行特殊", 'X', "くる"},
};

// Endings of two characters.
constexpr EndingSource kTwoCharacterEndings[] = {
    {"する", "サ行特殊", 'Z', "する"}, {"ずる", "ザ行特殊", 'E', "ずる"},
    {"くる", "カ行特殊", 'X', "くる"}, {"いく", "カ行促音便", 'C', "く"},
    {"ゆく", "カ行促音便", 'C', "く"}, {"ある", "ラ行五段", 'R', "る"},
    {"とう", "ワ行ウ音便", 'U', "う"}, {"こう", "ワ行ウ音便", 'U', "う"},
    {"える", "一段", 'I', "る"},       {"ける", "一段", 'I', "る"},
    {"げる", "一段", 'I', "る"},       {"せる", "一段", 'I', "る"},
    {"ぜる", "一段", 'I', "る"},       {"てる", "一段", 'I', "る"},
    {"でる", "一段", 'I', "る"},       {"ねる", "一段", 'I', "る"},
    {"へる", "一段", 'I', "る"},       {"べる", "一段", 'I', "る"},
    {"める", "一段", 'I', "る"},       {"れる", "一段", 'I', "る"},
    {"いる", "一段", 'I', "る"},       {"きる", "一段", 'I', "る"},
    {"ぎる", "一段", 'I', "る"},       {"じる", "一段", 'I', "る"},
    {"ちる", "一段", 'I', "る"},       {"びる", "一段", 'I', "る"},
    {"みる", "一段", 'I', "る"},       {"りる", "一段", 'I', "る"},
};

// Endings of one character: the dictionary forms of the five-row verbs.
constexpr EndingSource kOneCharacterEndings[] = {
    {"く", "カ行五段", 'K', "く"}, {"ぐ", "ガ行五段", 'G', "ぐ"},
    {"す", "サ行五段", 'S', "す"}, {"つ", "タ行五段", 'T', "つ"},
    {"ぬ", "ナ行五段", 'N', "ぬ"}, {"ぶ", "バ行五段", 'B', "ぶ"},
    {"む", "マ行五段", 'M', "む"}, {"る", "ラ行五段", 'R', "る"},
    {"う", "ワ行五段", 'W', "う"},
};

// Adjective endings of two characters, tried after the verb tables.
constexpr EndingSource kTwoCharacterAdjectiveEndings[] = {
    {"しい", "形容詞シク", 'O', "い"}, {"たい", "形容詞", 'A', "い"},
    {"ない", "形容詞", 'A', "い"},     {"よい", "形容詞", 'A', "い"},
    {"かだ", "形容動詞", 'D', "だ"},   {"げだ", "形容動詞", 'D', "だ"},
};

// Adjective endings of one character.
constexpr EndingSource kOneCharacterAdjectiveEndings[] = {
    {"い", "形容詞", 'A', "い"},
    {"だ", "形容動詞", 'D', "だ"},
};

// A table's rows with their count and the one character length every ending in it has; that length
// picks the offset ClassFromEnding compares from.
struct TableSource {
  const EndingSource* rows;
  int count;
  int characters;
};

// Takes the array by reference, so the row count comes from its type and cannot drift from the
// rows.
template <size_t N>
constexpr TableSource Source(const EndingSource (&rows)[N], int characters) {
  return {rows, static_cast<int>(N), characters};
}

// This order is the search order. Longer verb endings come first, so a word ending in いく gets C
// from the two-character table before the one-character table can give K. The adjective tables are
// reached only when no verb ending matched.
constexpr TableSource kTableSources[kClassEndingTableCount] = {
    Source(kThreeCharacterEndings, 3),        Source(kTwoCharacterEndings, 2),
    Source(kOneCharacterEndings, 1),          Source(kTwoCharacterAdjectiveEndings, 2),
    Source(kOneCharacterAdjectiveEndings, 1),
};

struct BuiltTables {
  std::array<std::vector<ClassEndingRow>, kClassEndingTableCount> rows;
  std::array<ClassEndingTable, kClassEndingTableCount> tables;
};

const BuiltTables& Built() {
  // Initialized once, on first use. Each table's rows pointer is taken only after all of its rows
  // are pushed, so no later push_back in the loop can move them.
  static const BuiltTables built = [] {
    BuiltTables b;
    for (int t = 0; t < kClassEndingTableCount; ++t) {
      const TableSource& src = kTableSources[t];
      for (int i = 0; i < src.count; ++i) {
        const EndingSource& r = src.rows[i];
        b.rows[t].push_back({text_encoding::Cp949(r.ending),
                             text_encoding::Cp949(r.class_name), r.letter,
                             text_encoding::Cp949(r.stem_ending)});
      }
      b.tables[t] = {b.rows[t].data(), src.count, src.characters};
    }
    return b;
  }();
  return built;
}

bool ValidClass(int class_index) {
  return class_index >= 0 && class_index < kInflectionClassCount;
}

// Byte offsets where the last one, two and three characters of |text| begin,
// counting only a trailing run of two-byte characters: starts[k - 1] is the
// start of the last k characters, or -1 when the run is shorter than k.
std::array<int, 3> TrailingWideStarts(const char* text) {
  std::array<int, 3> starts = {-1, -1, -1};
  int i = 0;
  // Example: 'a' followed by wide characters P at byte 1 and Q at byte 3. 'a' clears the run, P
  // gives {1,-1,-1} and Q gives {3,1,-1}. So the last character starts at 3, the last two at 1,
  // and there are no three.
  while (text[i] != '\0') {
    // A lead byte with NUL after it counts as a single byte, so a cut-off character ends the run.
    if (dbcs::IsLeadByte(text[i]) && text[i + 1] != '\0') {
      starts = {i, starts[0], starts[1]};
      i += 2;
    } else {
      // Any single-byte character clears the run, because only endings made wholly of wide
      // characters can match.
      starts = {-1, -1, -1};
      ++i;
    }
  }
  return starts;
}

// The class of the first row of |table| whose ending equals |ending|; -1 when
// none does.
int LookUpEnding(const ClassEndingTable& table, const char* ending) {
  for (int i = 0; i < table.count; ++i) {
    // The whole rest of the translation is compared, so the ending must run from the offset right
    // up to the NUL.
    if (table.rows[i].ending == ending) return ClassIndexOfLetter(table.rows[i].letter);
  }
  return -1;
}

}  // namespace

const ClassEndingTable* ClassEndingTables() { return Built().tables.data(); }

int ClassIndexOfLetter(char letter) {
  // strchr would find the letter string's own terminating NUL and give 27, so NUL is refused
  // before the search.
  if (letter == '\0') return status::kEntryBadKoreanForm;
  // The letter is upper-cased before the search, so case does not matter here, unlike in
  // FormIndexOfLetter.
  const char* at = std::strchr(kInflectionClassLetters, FoldUpper(letter));
  return at ? static_cast<int>(at - kInflectionClassLetters)
            : status::kEntryBadKoreanForm;
}

Status IsClassLetter(char letter) {
  return ClassIndexOfLetter(letter) >= 0 ? status::kOk : status::kEntryBadKoreanForm;
}

Status ClassLetterOf(int class_index, char* letter) {
  // On failure *letter is left as it was.
  if (!ValidClass(class_index)) return status::kEntryBadKoreanForm;
  *letter = kInflectionClassLetters[class_index];
  return status::kOk;
}

Status ClassFromEnding(const char* translation, int pos_number, int* class_index) {
  *class_index = 0;
  // The part of speech only gates the search: each accepted one tries all five tables, so a verb
  // can also take an adjective class.
  if (pos_number != 3 && pos_number != 9 && pos_number != 10 && pos_number != 11) {
    return status::kOk;
  }
  std::array<int, 3> starts = TrailingWideStarts(translation);
  const ClassEndingTable* tables = ClassEndingTables();
  for (int t = 0; t < kClassEndingTableCount; ++t) {
    // characters is 1 to 3 and picks the start of that many trailing wide characters.
    int start = starts[tables[t].characters - 1];
    if (start < 0) continue;  // an ending not taken matches nothing
    int found = LookUpEnding(tables[t], translation + start);
    // A negative value means no row of this table matched, and the next table is tried.
    if (found >= 0) {
      *class_index = found;
      break;
    }
  }
  return status::kOk;
}

int FormIndexOfLetter(char letter) {
  // As with class letters, strchr would match the terminator and give 16, so NUL is refused first.
  if (letter == '\0') return -1;
  // No case folding: the letter string holds only upper-case letters, so a lower-case letter gives
  // -1.
  const char* at = std::strchr(kConjFormLetters, letter);
  return at ? static_cast<int>(at - kConjFormLetters) : -1;
}

char FormLetterOf(int index) {
  return (index >= 0 && index < kConjFormCount) ? kConjFormLetters[index] : '\0';
}
