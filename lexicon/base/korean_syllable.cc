#include "lexicon/base/korean_syllable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_encoding.h"

namespace {

// Hangul syllable arithmetic: U+AC00 + (initial x 21 + vowel) x 28 + final,
// with initials, vowels and finals in Unicode order.
constexpr char32_t kFirstSyllable = 0xAC00;
constexpr int kInitials = 19;
constexpr int kVowels = 21;
constexpr int kFinals = 28;
constexpr int kSyllables = kInitials * kVowels * kFinals;  // 11172
constexpr int kOpenSyllables = kInitials * kVowels;        // 399

// The numbering of this module, written as syllables so that the Unicode
// indices follow from the arithmetic: initial i is the initial of the i-th
// syllable of kInitialOrder, vowel v the vowel of the v-th of kVowelOrder.
constexpr std::u32string_view kInitialOrder = U"가나다라마바사아자차카타파하까따빠싸짜";
constexpr std::u32string_view kVowelOrder = U"아야어여오요우유으이애얘에예외위의와워왜웨";
// The second initial order of the vowel rows.
constexpr std::u32string_view kSecondOrder = U"아가다나라마바사자차카타파하까따빠싸짜";
// Bright vowels: ㅏ ㅑ ㅗ.
constexpr std::u32string_view kBrightVowels = U"아야오";

// The final of each table, as a syllable that has it, in table order.
constexpr std::u32string_view kTableFinals = U"안알압았앗앟앋알안앗압";
constexpr int kFirstRemoveTable = 6;

struct VowelRowDef {
  char32_t model;  // the row's syllable with initial ㅇ: it carries vowel and final
  bool second_order;
};
constexpr VowelRowDef kRowDefs[kVowelRowCount] = {
    {U'어', false}, {U'애', false}, {U'앴', false}, {U'으', false}, {U'아', false},
    {U'았', false}, {U'었', false}, {U'얘', false}, {U'예', false}, {U'이', true},
    {U'여', true},  {U'였', true},  {U'우', true},  {U'워', true},  {U'으', true},
    {U'아', true},  {U'어', true},  {U'애', true},  {U'웠', true},  {U'의', true},
};

int UnicodeInitial(char32_t syllable) {
  return (syllable - kFirstSyllable) / (kVowels * kFinals);
}
int UnicodeVowel(char32_t syllable) {
  return (syllable - kFirstSyllable) / kFinals % kVowels;
}
int UnicodeFinal(char32_t syllable) { return (syllable - kFirstSyllable) % kFinals; }
int SyllableIndex(int initial, int vowel, int final_consonant) {
  return (initial * kVowels + vowel) * kFinals + final_consonant;
}

struct Code {
  uint8_t lead;
  uint8_t trail;
};

struct OpenSyllableRow {
  Code code;
  int16_t initial;  // numbering of this module
  int16_t vowel;
};
static_assert(sizeof(OpenSyllableRow) == 6);

struct FinalRow {
  Code before;
  Code after;
};
static_assert(sizeof(FinalRow) == 4);

struct BrightRange {
  uint8_t lead;
  uint8_t low;
  uint8_t high;
  uint8_t zero;
};

struct Tables {
  std::array<OpenSyllableRow, kOpenSyllables> open;  // by code, descending
  std::array<std::array<FinalRow, kOpenSyllables>, kFinalConsonantTableCount> finals;
  std::vector<BrightRange> bright;  // by lead byte, then trail byte
  std::array<std::array<Code, kInitials>, kVowelRowCount> rows;
  Code syllable_do;   // 도
  Code syllable_dob;  // 돕
};

bool CodeGreater(Code a, Code b) {
  return a.lead != b.lead ? a.lead > b.lead : a.trail > b.trail;
}
bool operator==(Code a, Code b) { return a.lead == b.lead && a.trail == b.trail; }

void AppendUtf8(char32_t c, std::string* out) {
  // Every Hangul syllable takes three bytes.
  out->push_back(static_cast<char>(0xE0 | (c >> 12)));
  out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

// The CP949 code of every syllable, by syllable index, in one conversion.
std::vector<Code> ConvertAllSyllables() {
  std::string utf8;
  utf8.reserve(3 * kSyllables);
  for (int i = 0; i < kSyllables; ++i) AppendUtf8(kFirstSyllable + i, &utf8);
  const std::string cp949 = text_encoding::Cp949(utf8);
  if (cp949.size() != 2 * static_cast<size_t>(kSyllables)) {
    std::fprintf(stderr, "korean_syllable: CP949 does not give two bytes per syllable\n");
    std::abort();
  }
  std::vector<Code> codes(kSyllables);
  for (int i = 0; i < kSyllables; ++i) {
    codes[i] = {static_cast<uint8_t>(cp949[2 * i]),
                static_cast<uint8_t>(cp949[2 * i + 1])};
  }
  return codes;
}

void BuildOpenTable(const std::vector<Code>& codes, Tables* t) {
  int n = 0;
  for (int i = 0; i < kInitials; ++i) {
    for (int v = 0; v < kVowels; ++v) {
      int index = SyllableIndex(UnicodeInitial(kInitialOrder[i]),
                                UnicodeVowel(kVowelOrder[v]), 0);
      t->open[n++] = {codes[index], static_cast<int16_t>(i + 1),
                      static_cast<int16_t>(v + 1)};
    }
  }
  std::sort(t->open.begin(), t->open.end(),
            [](const OpenSyllableRow& a, const OpenSyllableRow& b) {
              return CodeGreater(a.code, b.code);
            });
}

void BuildFinalTables(const std::vector<Code>& codes, Tables* t) {
  for (int table = 0; table < kFinalConsonantTableCount; ++table) {
    int final_consonant = UnicodeFinal(kTableFinals[table]);
    bool remove = table >= kFirstRemoveTable;
    auto& rows = t->finals[table];
    int n = 0;
    for (int i = 0; i < kInitials; ++i) {
      for (int v = 0; v < kVowels; ++v) {
        int open = SyllableIndex(i, v, 0);
        Code without = codes[open];
        Code with = codes[open + final_consonant];
        rows[n++] = remove ? FinalRow{with, without} : FinalRow{without, with};
      }
    }
    std::sort(rows.begin(), rows.end(), [](const FinalRow& a, const FinalRow& b) {
      return CodeGreater(a.before, b.before);
    });
  }
}

// Ranges of consecutive codes, within one lead byte, whose syllables are all
// bright.  A dark syllable or a code that is no syllable ends a range.
void BuildBrightRanges(const std::vector<Code>& codes, Tables* t) {
  struct Syllable {
    Code code;
    bool bright;
  };
  std::vector<Syllable> all(kSyllables);
  for (int s = 0; s < kSyllables; ++s) {
    int vowel = UnicodeVowel(kFirstSyllable + s);
    bool bright = std::any_of(kBrightVowels.begin(), kBrightVowels.end(),
                              [vowel](char32_t c) { return UnicodeVowel(c) == vowel; });
    all[s] = {codes[s], bright};
  }
  std::sort(all.begin(), all.end(), [](const Syllable& a, const Syllable& b) {
    return CodeGreater(b.code, a.code);
  });
  for (const Syllable& s : all) {
    if (!s.bright) continue;
    BrightRange* last = t->bright.empty() ? nullptr : &t->bright.back();
    if (last != nullptr && last->lead == s.code.lead && last->high + 1 == s.code.trail) {
      last->high = s.code.trail;
    } else {
      t->bright.push_back({s.code.lead, s.code.trail, s.code.trail, 0});
    }
  }
}

void BuildVowelRows(const std::vector<Code>& codes, Tables* t) {
  for (int r = 0; r < kVowelRowCount; ++r) {
    const VowelRowDef& def = kRowDefs[r];
    std::u32string_view order = def.second_order ? kSecondOrder : kInitialOrder;
    for (int n = 0; n < kInitials; ++n) {
      int index = SyllableIndex(UnicodeInitial(order[n]), UnicodeVowel(def.model),
                                UnicodeFinal(def.model));
      t->rows[r][n] = codes[index];
    }
  }
}

Tables BuildTables() {
  const std::vector<Code> codes = ConvertAllSyllables();
  Tables t;
  BuildOpenTable(codes, &t);
  BuildFinalTables(codes, &t);
  BuildBrightRanges(codes, &t);
  BuildVowelRows(codes, &t);
  t.syllable_do = codes[U'도' - kFirstSyllable];
  t.syllable_dob = codes[U'돕' - kFirstSyllable];
  return t;
}

const Tables& SyllableTables() {
  static const Tables tables = BuildTables();
  return tables;
}

// The two bytes at |text| when the first is a possible syllable lead byte;
// the second byte is only read then (it may be the terminating NUL).
bool ReadSyllable(const char* text, Code* code) {
  auto lead = static_cast<uint8_t>(text[0]);
  if (lead <= 0x80) return false;
  *code = {lead, static_cast<uint8_t>(text[1])};
  return true;
}

void WriteSyllable(Code code, char* text) {
  text[0] = static_cast<char>(code.lead);
  text[1] = static_cast<char>(code.trail);
}

// The first row of |code| in a table sorted by code, descending; null when
// it has none.
template <typename Row, size_t N, typename KeyOf>
const Row* ScanDescending(const std::array<Row, N>& rows, Code code, KeyOf key_of) {
  auto at = std::partition_point(rows.begin(), rows.end(), [&](const Row& row) {
    return CodeGreater(key_of(row), code);
  });
  return at != rows.end() && key_of(*at) == code ? &*at : nullptr;
}

}  // namespace

Status InitSyllableTables() {
  SyllableTables();
  return status::kOk;
}

int OpenSyllableVowel(const char* syllable) {
  Code code;
  if (!ReadSyllable(syllable, &code)) return 0;
  const OpenSyllableRow* row = ScanDescending(
      SyllableTables().open, code, [](const OpenSyllableRow& r) { return r.code; });
  return row != nullptr ? row->vowel : 0;
}

int AddFinalConsonant(char* syllable, FinalConsonantTable table) {
  auto index = static_cast<int>(table);
  if (index < 0 || index >= kFinalConsonantTableCount) return 0;
  Code code;
  if (!ReadSyllable(syllable, &code)) return 0;
  const FinalRow* row = ScanDescending(SyllableTables().finals[index], code,
                                       [](const FinalRow& r) { return r.before; });
  if (row == nullptr) return 0;
  WriteSyllable(row->after, syllable);
  return 1;
}

int IsBrightSyllable(const char* syllable) {
  Code code;
  if (!ReadSyllable(syllable, &code)) return 0;
  for (const BrightRange& range : SyllableTables().bright) {
    if (range.lead > code.lead) break;
    if (range.lead == code.lead && code.trail >= range.low && code.trail <= range.high)
      return 1;
  }
  return 0;
}

int MapVowelRow(char* syllable, VowelRow from, VowelRow to) {
  auto f = static_cast<int>(from);
  auto t = static_cast<int>(to);
  if (f < 0 || f >= kVowelRowCount || t < 0 || t >= kVowelRowCount) return 0;
  if (kRowDefs[f].second_order != kRowDefs[t].second_order) return 0;
  Code code;
  if (!ReadSyllable(syllable, &code)) return 0;
  const Tables& tables = SyllableTables();
  for (int n = 0; n < kInitials; ++n) {
    if (tables.rows[f][n] == code) {
      WriteSyllable(tables.rows[t][n], syllable);
      return 1;
    }
  }
  return 0;
}

int IsDoStem(const char* text) {
  Code code;
  if (!ReadSyllable(text, &code) || text[1] == '\0' || text[2] != '\0') return 0;
  const Tables& tables = SyllableTables();
  return code == tables.syllable_do || code == tables.syllable_dob ? 1 : 0;
}
