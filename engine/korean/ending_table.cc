#include "engine/korean/ending_table.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/text_encoding.h"

namespace korean_forms {
namespace {

constexpr VerbFormMasks kFormMasks[kFormCount] = {
    {0x10000000, 0x00002000},  // L
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0x00000004, 0},  // R
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
};

// One row a line, its 15 cells (forms L Y D S T M G K R 1 2 3 4 B F)
// separated by '|'.
//
// Where a cell differs from the plain pattern of its neighbours, the reason
// is given beside it:
// - rows that replace the stem's last syllable (푸다, the 러-irregulars) carry
//   that syllable in every cell, the connective 고/게 included;
// - the form-4 cell is the stem before an ending that takes 으 (먹으면서); the
//   ㅂ-irregulars take 우 there (추우면서) and ㄹ stems take nothing (살면서);
// - form G of an adjective is its dictionary form (깨끗하다, 푸르다, 파랗다);
// - form F of a 하다 adjective is its adverbial 하게, as of every other
//   adjective (착하게: not every such adjective has an adverb in 히).
constexpr std::string_view kRows[static_cast<int>(EndingRow::kCount)] = {
    "|해|했|하다|하는|할|한다|하면|해라|하|하|하|하|합|하고",        // 하다 verb
    "|해|했|하다|한|할|하다|하면|하라|하|하|하|하|합|하게",          // 하다 adjective
    "|퍼|펐|푸다|푸는|풀|푼다|푸면|퍼라|푸|푸|푸|푸|풉|푸고",        // 푸다
    "|||다|는||다|면|라||||||고",                                    // type 4 (그러다)
    "|||다||||면|라||||||게",                                        // type 5
    "|||다|는||다|면|라||||||고",                                    // type 6 (쓰다)
    "|||다|||다|면|라||||||게",                                      // type 7 (바쁘다)
    "|르러|르렀|르다|르는|를|른다|르면|르러라|르|르|르|르|릅|르고",  // 이르다
    "|르러|르렀|르다|른|를|르다|르면|르러라|르|르|르|르|릅|르게",    // 푸르다
    "|||다|||다|면|라|||||습|게",                  // type 12 (파랗다)
    "|아|았|다|는|을|는다|으면|아라||||으|습|고",  // type 13, bright
    "|어|었|다|는|을|는다|으면|어라||||으|습|고",  // type 13, dark
    "|아|았|다|은|을|다|으면|아라||||으|습|게",    // type 14 (낫다)
    "|어|었|다|는|을|는다|면|어라||||으|습|고",    // type 15
    "|와|왔|다|운|울|다|우면|와라||||우|습|게",    // type 16 (곱다)
    "|워|웠|다|는|울|는다|우면|워라||||우|습|고",  // type 17 (눕다)
    "|와|왔|다|는|울|는다|우면|와라||||우|습|고",  // type 17, 돕다
    "|워|웠|다|운|울|다|우면|워라||||우|습|게",    // type 18 (춥다)
    "|아|았|다|는||다|면|아라||||||고",            // type 19, bright
    "|어|었|다|는||다|면|어라||||||고",            // type 19, dark
    "|아|았|다|||다|면|아라||||||게",              // type 20, bright
    "|어|었|다|||다|면|어라||||||게",              // type 20, dark
    "|아|았|다|는|을|는다|으면|아라||||으|습|고",  // type 21, bright
    "|어|었|다|는|을|는다|으면|어라||||으|습|고",  // type 21, dark
    "|이어|이었|이다|인|일|이다|이라면|이다|이|이|이|이|입|이고",
    "|있어|있었|있다|있는|있을|있다|있으면|있어라|있|있|있|있으|있습|있고",
    "|없어|없었|없다|없는|없을|없다|없으면|없다|없|없|없|없으|없습|없고",
    "|니어|니었|니다|닌|닐|니다|니면|니다|니|니|니|니|닙|니고",
    "|셔|셨|시다|시는|실|신다|시면|시라|시|시|시|시|십|시고",
    "|이어|이었|이다|인|일|이다|이라면|이다|이|이|이|이|입|이고",  // copula 인
    "|이어|이었|이다|의|일|이다|이라면|이다|이|이|이|이|입|이고",  // copula 의
    "|이어|이었|이다||일|이다|이면|이다|이|이|이|이|입|이고",      // type 27
    "|||다|는||다|면|라||||||고",                     // type 25, open ㅏ ㅓ
    "|아|았|다|는||다|면|라||||||고",                 // open ㅗ
    "|||다|는||다|면|라||||||고",                     // open ㅣ
    "|어|었|다|는||다|면|라||||||고",                 // other open
    "|와|왔|다|는|올|온다|면|와라||||||고",           // the syllable 오
    "|아|았|다|는|을|는다|으면|아라||||으||고",       // closed, bright
    "|어|었|다|는|을|는다|으면|어라||||으||고",       // closed, dark
    "|어|었|다|던|* *을|다|더라면|어라||||으|습|고",  // the retrospective marker
    "|아|았|다|은|을|다|으면|아라||||으|습|게",       // type 26, stored with 은, bright
    "|어|었|다|은|을|다|으면|어라||||으|습|게",       // stored with 은, dark
    "|||다|||다|면|라||||||게",                       // open ㅏ ㅓ
    "|아|았|다|||다|면|라||||||게",                   // open ㅗ
    "|||다|||다|면|라||||||게",                       // open ㅣ
    "|어|었|다|||다|면|라||||||게",                   // other open
};

constexpr bool EveryRowHasFifteenCells() {
  for (std::string_view row : kRows) {
    int bars = 0;
    for (char c : row) bars += c == '|' ? 1 : 0;
    if (bars != kFormCount - 1) return false;
  }
  return true;
}
static_assert(EveryRowHasFifteenCells());

constexpr uint32_t kAll = kAnyType;
constexpr uint32_t kType0 = 0x80000000;
constexpr uint32_t kVerbs = 0x5aa55440;           // 1 3 4 6 8 10 13 15 17 19 21 25
constexpr uint32_t kAdjectives = 0x255aa820;      // 2 5 7 9 11 12 14 16 18 20 26
constexpr uint32_t kCopulas = 0x00000190;         // 23 24 27
constexpr uint32_t kCopulaNoIn = 0x00000090;      // 24 27
constexpr uint32_t kOpenOrderVerbs = 0x42a00000;  // 1 6 8 10
constexpr uint32_t kRieulVerbs = 0x00001000;      // 19: 열다, 여십시오

struct EntrySource {
  uint32_t class_mask;
  int16_t form;
  int16_t next_type;
  const char* text;  // UTF-8
};

constexpr EntrySource kEntries[kEndingEntryCount] = {
    {0x1a855440, 9, 0, ""},  // 0
    {0x40000000, 0, 0, ""},
    {0x00200000, 9, 3, "させ"},
    {kAdjectives, 9, 1, "게 "},
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},  // 5
    {kAll, 1, 0, "* *도 될까요"},
    {kType0, -1, -1, ""},
    {kAll, 1, 0, " 주시겠어요"},
    {kType0, -1, -1, ""},
    {kAll, 9, 0, "* *지 말자"},  // 10
    {kType0, -1, -1, ""},
    {kAll, 9, 0, "* *자"},
    {kType0, -1, -1, ""},
    {0x40000000, 0, 3, "られ"},
    {0x1aa55440, 9, 3, "られ"},  // 15
    {kType0, -1, -1, ""},
    {kVerbs, 9, 1, "기도 "},
    {kAll, 9, 2, "기도 "},
    {kType0, -1, -1, ""},
    {kAll, 5, 22, " 필요가 없"},  // 20
    {kType0, -1, -1, ""},
    {kAll, 5, 22, " 필요가 있"},
    {kType0, -1, -1, ""},
    {kAll, 5, 22, " 뿐이"},
    {kType0, -1, -1, " 뿐이"},  // 25
    {kAll, 5, 22, "  수 있"},
    {kType0, -1, -1, "  수 있"},
    {kAll, 5, 22, "  수 있"},
    {kType0, -1, -1, "  수 있"},
    {kAll, 5, 22, " 가능성이 있"},  // 30
    {kType0, -1, -1, " 가능성이 있"},
    {kAll, 5, 26, " 것임에 틀림없"},
    {kType0, -1, -1, " 것임에 틀림없"},
    {kAll, 5, 22, " 것이"},
    {kType0, -1, -1, " 것이"},  // 35
    {kAll, 1, 25, "* *도 좋"},
    {kType0, -1, -1, "* *도 좋"},
    {kAll, 5, 22, " 용기가 있"},
    {kType0, -1, -1, " 용기가 있"},
    {kAll, 4, 26, " 편이 좋은"},  // 40
    {kType0, -1, -1, " 편이 좋은"},
    {kAll, 9, 1, "* *곤 "},
    {kType0, -1, -1, "* *곤 "},
    {kAll, 1, 25, " 받"},
    {kType0, -1, -1, " 받"},  // 45
    {kAll, 4, 2, " 것도 당연"},
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},
    {kAll, 5, 1, " 것으로 "},
    {kAll, -1, -1, ""},  // 50
    {kType0, -1, -1, ""},
    {kAll, 5, 10, "* *지도 모르"},
    {kType0, -1, -1, "* *지도 모르"},
    {kAll, 5, 22, "  수 있"},
    {kType0, -1, -1, "  수 있"},  // 55
    {kAll, 5, 22, "  수 있"},
    {kType0, -1, -1, "  수 있"},
    {kAll, 5, 22, " 가능성이 있"},
    {kType0, -1, -1, " 가능성이 있"},
    {kAll, 5, 26, " 것임에 틀림없"},  // 60
    {kType0, -1, -1, " 것임에 틀림없"},
    {kAll, 5, 22, " 것이"},
    {kType0, -1, -1, " 것이"},
    {kAll, 1, 25, "* *도 좋"},
    {kType0, -1, -1, "* *도 좋"},  // 65
    {kAll, 5, 22, " 용기가 있"},
    {kType0, -1, -1, " 용기가 있"},
    {kAll, 4, 26, " 편이 좋은"},
    {kType0, -1, -1, " 편이 좋은"},
    {kAll, 9, 1, "* *곤 "},  // 70
    {kType0, -1, -1, "* *곤 "},
    {kAll, 1, 25, "받"},
    {kType0, -1, -1, "받"},
    {kAll, 4, 2, " 것도 당연"},
    {kType0, -1, -1, ""},  // 75
    {kAll, 5, 22, "  것이"},
    {kType0, -1, -1, "  것이"},
    {kAll, 5, 1, " 것으로 "},
    {kType0, -1, -1, " 것으로 "},
    {kAll, 5, 0, "* *텐데"},  // 80
    {kType0, -1, -1, "* *텐데"},
    {kAll, 5, 10, "* *지도 모르"},
    {kType0, -1, -1, ""},
    {kAdjectives, 9, 0, "게 되지 마세요"},
    {kVerbs, 9, 0, "* *지 마세요"},  // 85
    {kAdjectives, 9, 0, "히 해 주세요"},
    {kVerbs, 1, 0, " 주세요"},
    {kAll, 9, 0, "* *지 마라"},
    {kType0, -1, -1, ""},
    {kAll, 1, 25, "* *서는 안 되"},  // 90
    {kType0, -1, -1, ""},
    {kAll, 1, 25, "* *서는 안 되"},
    {kType0, -1, -1, ""},
    {kCopulas, 9, 22, " 아니었"},
    {kVerbs, 9, 22, "* *지 않고 있"},  // 95
    {kAll, 9, 22, "* *지 않았"},
    {0x255aa800, 9, 25, "게 되"},
    {0x00000100, 9, 25, " 되"},  // after 학생이: 학생이 되다, 의사가 되다
    {0x00000290, -1, -1, ""},
    {kAll, 9, 22, "고 있"},  // 100
    {kType0, -1, -1, ""},
    {kCopulas, 9, 22, " 아니었"},
    // A verb denied in a past of the perfect: 먹지 않았다, not 먹지 않고
    // 있었다.
    {kVerbs, 9, 25, "* *지 않"},
    {kAll, 9, 22, "* *지 않았"},
    {kType0, -1, -1, ""},  // 105
    {kCopulas, 9, 26, " 아닌"},
    {kVerbs, 9, 25, "* *지 않"},
    {kAll, 9, 26, "* *지 않은"},
    {kType0, -1, -1, ""},
    {kAll, 1, 1, "* *야 "},  // 110
    {kType0, -1, -1, ""},
    {kAll, 1, 1, "* *야 "},
    {kType0, -1, -1, ""},
    {kAll, 2, 26, "습닌"},
    {kType0, 3, 26, "습닌"},  // 115
    {kAll, 2, 25, "だ"},
    {kType0, -1, -1, ""},
    {kAll, 5, 10, "* *지도 모르"},
    {kType0, -1, -1, ""},
    {kAll, -1, -1, ""},  // 120
    {kType0, -1, -1, ""},
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},  // 125
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},
    {kAll, -1, -1, ""},  // 130
    {kType0, -1, -1, ""},
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},  // 135
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},
    {kAll, -1, -1, ""},  // 140
    {kType0, -1, -1, ""},
    {kAll, 5, 22, " 것이"},
    {kType0, -1, -1, ""},
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},  // 145
    {kAll, 5, 0, "* *텐데"},
    {kType0, -1, -1, ""},
    {kAll, -1, -1, ""},
    {kType0, -1, -1, ""},
    {kAll, 5, 0, "* *까요"},  // 150
    {kType0, -1, -1, ""},
    {0x00000200, 4, 0, "가"},
    {kAll, 5, 0, "까"},
    {kType0, -1, -1, ""},
    {kAll, 5, 22, " 것이"},  // 155
    {kType0, -1, -1, ""},
    {kAll, 13, 26, "닌"},
    {kType0, -1, -1, ""},
    {kAll, 9, 0, "까"},
    {kType0, -1, -1, ""},  // 160
    // The question of the plain written register: 먹는가, 했는가; a state
    // asks with its adnominal form (슬픈가, 학생인가, 있는가), the copulas
    // whose adnominal is not 인 with 인가 after the bare noun (사실인가).
    {kVerbs, 10, 0, "는가"},
    {kCopulaNoIn, 0, 0, "인가"},
    {kAll, 4, 0, "가"},
    {kType0, -1, -1, "냐"},
    // The order of the plain written register: -라 after the 하다 verbs and
    // the verbs whose stem ends open in 르 or ㅡ (저장하라, 누르라, 쓰라);
    // the others take form R (닫아라, 읽어라).
    {kOpenOrderVerbs, 9, 0, "라"},  // 165
    {kAll, 8, 0, ""},
    {kAll, -1, -1, ""},
    // The formal requests of the polite register (창문을 닫으십시오, 파일을
    // 선택하십시오, 문을 여십시오, 열지 마십시오): rules 12 and 13.
    {kType0, -1, -1, ""},
    {kAdjectives, 9, 0, "게 되지 마십시오"},
    {kVerbs, 9, 0, "* *지 마십시오"},  // 170
    {kAdjectives, 9, 0, "히 해 주십시오"},
    {kRieulVerbs, 11, 0, "십시오"},
    {kVerbs, 12, 0, "십시오"},
};

constexpr uint8_t kStop = kStopRules;

constexpr EndingRule kRules[kEndingRuleCount] = {
    {0x10000000, 0, 0, 0, 4, -1, 0},  // 0
    {0x400000f0, 0, 0, 5, 6, -1, kStop},
    {0x400000d0, 0, 0, 7, 8, -1, kStop},
    {0x00400000, 0x200, 0, 9, 10, -1, kStop},
    {0x00400000, 0, 0, 11, 12, -1, kStop},
    {0x1000, 0, 0, 13, 15, -1, 0},  // 5
    {0x04000000, 0, 0, 16, 18, -1, 0},
    {0x300, 0, 0, 19, 20, -1, 1},
    {0x100, 0, 0, 21, 22, -1, 0},
    {0x02000000, 0, 0, 23, 24, -1, 0},
    {0x20000, 0x01300200, 0, -1, 52, 0, 1},  // 10
    {0x20000, 0, 0, -1, 82, 1, 0},
    {0x215, 0, 0x100, 168, 170, -1, kStop},
    {0x15, 0, 0x100, 171, 173, -1, kStop},
    {0x214, 0, 0x100, 83, 85, -1, kStop},
    {0x14, 0, 0x100, 86, 87, -1, kStop},  // 15
    {0x204, 0, 0x100, 88, 88, -1, kStop},
    {0x200, 0x20, 0, 89, 90, -1, 7},
    {0x200, 0x01000000, 0, 91, 92, -1, 6},
    {0x2200, 0, 0x100, 93, 96, -1, 3},
    {0x2000, 0, 0, 97, 100, -1, 2},  // 20
    {0x00100200, 0, 0x100, 101, 104, -1, 4},
    {0x200, 0, 0x100, 105, 108, -1, 0},
    {0x01000000, 0, 0, 109, 110, -1, 0},
    {0x20, 0, 0, 111, 112, -1, 0},
    {0x10, 0x00300000, 0, 113, 114, -1, 7},  // 25
    {0, 0x00300000, 0, 115, 116, -1, 0},
    {0x00800000, 0, 0, 117, 118, -1, 0},
    {0x20000, 0x01300200, 0, -1, 148, 2, 0},
    {0x60000000, 0, 0, 149, 150, -1, kStop},
    {0, 0x20010000, 0, 151, 153, -1, kStop},  // 30
    {0, 0x20000000, 0, 154, 155, -1, kStop},
    {0x10, 0, 0, 156, 157, -1, 0},
    {0x40000010, 0, 0, 158, 159, -1, 1},
    {0x40000000, 0, 0, 160, 163, -1, 0},
    {0x4, 0, 0, 164, 166, -1, kStop},  // 35
    {0x10000000, 0, 0, 167, 167, -1, 0},
};

// Column 0: 25, 27, ..., 47, 48, 50, 51; column 1: 53-81 by 2; column 2:
// 119-147 by 2.
constexpr int16_t kModalStarts[3][kModalCount] = {
    {25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 48, 50, 51},
    {53, 55, 57, 59, 61, 63, 65, 67, 69, 71, 73, 75, 77, 79, 81},
    {119, 121, 123, 125, 127, 129, 131, 133, 135, 137, 139, 141, 143, 145, 147},
};

constexpr const char* kPassiveSuffixes[10] = {"",   "이", "기", "리", "히",
                                              "지", "되", "당", "받", "게 되"};

struct Tables {
  std::array<std::array<std::string, kFormCount>, static_cast<int>(EndingRow::kCount)>
      cells;
  std::vector<std::string> entry_texts;  // by entry
  std::array<EndingEntry, kEndingEntryCount> entries;
  std::array<std::string, 10> suffixes;
  std::string passive;
  std::string causative;
  std::string retrospective;
};

Tables BuildTables() {
  Tables t;
  for (int r = 0; r < static_cast<int>(EndingRow::kCount); ++r) {
    std::string_view row = kRows[r];
    for (int form = 0; form < kFormCount; ++form) {
      size_t bar = row.find('|');
      std::string_view cell = row.substr(0, bar);
      t.cells[r][form] = text_encoding::Cp949(cell);
      row = bar == std::string_view::npos ? std::string_view() : row.substr(bar + 1);
    }
  }
  t.entry_texts.reserve(kEndingEntryCount);
  for (const EntrySource& e : kEntries)
    t.entry_texts.push_back(text_encoding::Cp949(e.text));
  for (int i = 0; i < kEndingEntryCount; ++i) {
    const EntrySource& e = kEntries[i];
    t.entries[i] = {e.class_mask, e.form, e.next_type, &t.entry_texts[i]};
  }
  for (int i = 0; i < 10; ++i) t.suffixes[i] = text_encoding::Cp949(kPassiveSuffixes[i]);
  t.passive = text_encoding::Cp949("られ");
  t.causative = text_encoding::Cp949("させ");
  t.retrospective = text_encoding::Cp949("だ");
  return t;
}

const Tables& EndingTables() {
  static const Tables tables = BuildTables();
  return tables;
}

}  // namespace

VerbFormMasks FormMasks(int form) {
  if (form < 0 || form >= kFormCount) return {0, 0};
  return kFormMasks[form];
}

const std::string& EndingCell(EndingRow row, int form) {
  static const std::string empty;
  auto r = static_cast<int>(row);
  if (r < 0 || r >= static_cast<int>(EndingRow::kCount) || form < 0 || form >= kFormCount)
    return empty;
  return EndingTables().cells[r][form];
}

const EndingRule& EndingRuleAt(int index) { return kRules[index]; }

const EndingEntry& EndingEntryAt(int index) { return EndingTables().entries[index]; }

int ModalStart(int column, int modal) {
  if (column < 0 || column > 2 || modal < 1 || modal > kModalCount) return -1;
  return kModalStarts[column][modal - 1];
}

const std::string& PassiveSuffix(int n) {
  return EndingTables().suffixes[n >= 1 && n <= 9 ? n : 0];
}

const std::string& PassiveMarker() { return EndingTables().passive; }
const std::string& CausativeMarker() { return EndingTables().causative; }
const std::string& RetrospectiveMarker() { return EndingTables().retrospective; }

Status InitEndingTables() {
  EndingTables();
  return status::kOk;
}

}  // namespace korean_forms
