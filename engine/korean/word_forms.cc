#include "engine/korean/word_forms.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/korean/korean_text.h"
#include "lexicon/base/korean_syllable.h"
#include "lexicon/entries/code_letters.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"

using namespace korean_forms;
using korean_text::Append;
using korean_text::CharBefore;
using korean_text::CharCount;
using korean_text::EndsWith;
using korean_text::IsDoubleByte;
using korean_text::ReplaceTail;
using korean_text::StartsWith;

namespace {

// Option bits of the ending rules (the rule table of ending_table.cc), as the
// transfer sets them from the English sentence.
constexpr uint32_t kOptionOrder = 0x4;
constexpr uint32_t kOptionObligation = 0x20;  // should: -어야 한다
constexpr uint32_t kOptionNeed = 0x100;       // need to: - ㄹ 필요가 있다
constexpr uint32_t kOptionNegation = 0x200;
constexpr uint32_t kOptionPassive = 0x1000;
constexpr uint32_t kOptionProgressive = 0x2000;
constexpr uint32_t kOptionModal = 0x20000;  // the modal number says which
constexpr uint32_t kOptionPerfectPast = 0x00100000;
constexpr uint32_t kOptionSimplePast = 0x00200000;
constexpr uint32_t kOptionPastBits = kOptionPerfectPast | kOptionSimplePast;
constexpr uint32_t kOptionSuggestion = 0x00400000;
constexpr uint32_t kOptionHaveTo = 0x01000000;  // have to, must: -어야 하다
constexpr uint32_t kOptionOnly = 0x02000000;    // only: - ㄹ 뿐이다
constexpr uint32_t kOptionAlso = 0x04000000;    // also: -기도 하다

// The Korean texts the conjugation tests and writes, in CP949.
struct Texts {
  std::string ha, hae, i, iss, eops, ani, gyesi, anh, o, eun;
  std::string ppunman_ani, ra, seup, ssuiwo, ga, da;
  std::string i_ani, bare_ani, sp_ani, sp_anin, sp_doe, eo_iss, go_iss;
  std::string a, eo, wa, wo, glue, two_blanks, neun, han, un, eun_ending, yeo, yeot;
  std::string eoya, sp_iss, sp_geosi;
  std::string ramyeon, sida, ji_mapsida;
  std::vector<std::string> ae_stems;  // 그러 이러 저러 어떠
};

const Texts& T() {
  static const Texts t = [] {
    using text_encoding::Cp949;
    Texts x;
    x.ha = Cp949("하");
    x.hae = Cp949("해");
    x.i = Cp949("이");
    x.iss = Cp949("있");
    x.eops = Cp949("없");
    x.ani = Cp949("아니");
    x.gyesi = Cp949("계시");
    x.anh = Cp949("않");
    x.o = Cp949("오");
    x.eun = Cp949("은");
    x.ppunman_ani = Cp949("뿐만 아니");
    x.ra = Cp949("라");
    x.seup = Cp949("습");
    x.ssuiwo = Cp949("씌워");
    x.ga = Cp949("가");
    x.da = Cp949("다");
    x.i_ani = Cp949("이 아니");
    x.bare_ani = Cp949("  아니");
    x.sp_ani = Cp949(" 아니");
    x.sp_anin = Cp949(" 아닌");
    x.sp_doe = Cp949(" 되");
    x.eo_iss = Cp949("어 있");
    x.go_iss = Cp949("고 있");
    x.a = Cp949("아");
    x.eo = Cp949("어");
    x.wa = Cp949("와");
    x.wo = Cp949("워");
    x.glue = "* *";
    x.two_blanks = "  ";
    x.neun = Cp949("는");
    x.han = Cp949("한");
    x.un = Cp949("운");
    x.eun_ending = Cp949("은");
    x.yeo = Cp949("여");
    x.yeot = Cp949("였");
    x.ramyeon = Cp949("라면");
    x.eoya = Cp949("* *어야 ");
    x.sp_iss = Cp949(" 있");
    x.sp_geosi = Cp949(" 것이");
    x.sida = Cp949("시다");
    x.ji_mapsida = Cp949("지 맙시다");
    for (const char* stem : {"그러", "이러", "저러", "어떠"})
      x.ae_stems.push_back(Cp949(stem));
    return x;
  }();
  return t;
}

// A stem being conjugated: its buffer and the mark it reports.
struct Stem {
  char* text;
  size_t capacity;
  uint8_t* mark;
};

char* LastSyllable(char* text) { return const_cast<char*>(korean_text::LastChar(text)); }

bool IsSyllable(const char* at, const std::string& syllable) {
  return IsDoubleByte(at) && at[0] == syllable[0] && at[1] == syllable[1];
}

bool EndsWithAny(const char* text, const std::vector<std::string>& endings) {
  for (const std::string& e : endings)
    if (EndsWith(text, e)) return true;
  return false;
}

bool IsBright(const char* at) { return at != nullptr && IsBrightSyllable(at) == 1; }

bool HasFinal(const char* at, int final_consonant) {
  int initial = 0;
  int vowel = 0;
  int final_index = 0;
  return korean_text::SyllableParts(at, &initial, &vowel, &final_index) &&
         final_index == final_consonant;
}

void Mark(const Stem& s, uint8_t bits) {
  if (s.mark != nullptr) *s.mark |= bits;
}

void AppendCell(const Stem& s, EndingRow row, int form) {
  Append(s.text, s.capacity, EndingCell(row, form));
}

// Rows that replace the stem's last syllable: an empty cell keeps it.
void ReplaceLastByCell(const Stem& s, EndingRow row, int form) {
  const std::string& cell = EndingCell(row, form);
  if (cell.empty()) return;
  if (ReplaceTail(s.text, s.capacity, LastSyllable(s.text), cell))
    Mark(s, kMarkStemSyllableReplaced);
}

bool FormIn(int form, std::initializer_list<int> forms) {
  for (int f : forms)
    if (f == form) return true;
  return false;
}

void AddFinal(char* syllable, FinalConsonantTable table) {
  AddFinalConsonant(syllable, table);
}

// ㅡ-dropping: the ㅡ of the last syllable becomes ㅏ after a bright syllable,
// else ㅓ (forms 1 and 8), with ㅆ for form 2.
void DropEu(char* last, const char* before, int form) {
  bool bright = IsBright(before);
  if (form == kFormY || form == kFormR) {
    MapVowelRow(last, VowelRow::kEu, bright ? VowelRow::kA : VowelRow::kEo);
  } else if (form == kFormD) {
    MapVowelRow(last, VowelRow::kEu,
                bright ? VowelRow::kASsangSiot : VowelRow::kEoSsangSiot);
  }
}

// Types 6 (verbs) and, through it, 10.
void InflectEuVerb(const Stem& s, int form) {
  char* last = LastSyllable(s.text);
  DropEu(last, CharBefore(s.text, last), form);
  if (form == kFormM) AddFinal(last, FinalConsonantTable::kAddRieul);
  if (form == kFormG) AddFinal(last, FinalConsonantTable::kAddNieun);
  if (form == kFormB) AddFinal(last, FinalConsonantTable::kAddBieup);
}

// Types 7 (adjectives) and, through it, 11: stored in the adnominal form.
void InflectEuAdjective(const Stem& s, int form) {
  char* last = LastSyllable(s.text);
  AddFinal(last, FinalConsonantTable::kRemoveNieun);
  DropEu(last, CharBefore(s.text, last), form);
  if (form == kFormM) AddFinal(last, FinalConsonantTable::kAddRieul);
  if (form == kFormB) AddFinal(last, FinalConsonantTable::kAddBieup);
}

// 르-irregulars: 흐르 -> 흘러, 다른 -> 달라.
void InflectReu(const Stem& s, int form, bool adjective) {
  char* last = LastSyllable(s.text);
  char* before = const_cast<char*>(CharBefore(s.text, last));
  if (adjective) {
    InflectEuAdjective(s, form);
    AppendCell(s, EndingRow::kType7, form);
  } else {
    InflectEuVerb(s, form);
    AppendCell(s, EndingRow::kType6, form);
  }
  if (FormIn(form, {kFormY, kFormD, kFormR}) && before != nullptr)
    AddFinal(before, FinalConsonantTable::kAddRieul);
}

// ㅎ-irregular adjectives, stored in the adnominal form: 파란 -> 파래, 파랗다.
void InflectHieut(const Stem& s, int form) {
  char* last = LastSyllable(s.text);
  AddFinal(last, FinalConsonantTable::kRemoveNieun);
  if (form == kFormY || form == kFormD) {
    int initial = 0;
    int vowel = 0;
    int final_consonant = 0;
    if (korean_text::SyllableParts(last, &initial, &vowel, &final_consonant)) {
      // ㅑ -> ㅒ (하얘), ㅕ -> ㅖ (허예), ㅏ -> ㅐ (파래); ㅓ -> ㅔ (누레), but the
      // contractions of 그러하다, 이러하다, 저러하다, 어떠하다 take ㅐ (그래, 어때).
      int to = korean_text::kUnicodeVowelAe;
      if (vowel == korean_text::kUnicodeVowelYa) to = korean_text::kUnicodeVowelYae;
      if (vowel == korean_text::kUnicodeVowelYeo) to = korean_text::kUnicodeVowelYe;
      if (vowel == korean_text::kUnicodeVowelEo && !EndsWithAny(s.text, T().ae_stems))
        to = korean_text::kUnicodeVowelE;
      korean_text::RebuildSyllable(
          last, to,
          form == kFormD ? korean_text::kFinalSsangSiot : korean_text::kFinalNone);
    }
    return;
  }
  if (form == kFormM) {
    AddFinal(last, FinalConsonantTable::kAddRieul);
    return;
  }
  if (FormIn(form, {kFormS, kFormG, kForm1, kForm2, kFormB, kFormF}))
    AddFinal(last, FinalConsonantTable::kAddHieut);
  AppendCell(s, EndingRow::kType12, form);
}

// Types 13 to 18: ㅅ and ㅂ stems.  |keep| lists the forms that keep (or, for
// the stems stored without it, add) the final.
void InflectDroppingFinal(const Stem& s, int form, FinalConsonantTable remove,
                          std::initializer_list<int> keep, EndingRow row) {
  char* last = LastSyllable(s.text);
  if (!FormIn(form, keep)) AddFinal(last, remove);
  AppendCell(s, row, form);
}

void InflectAddingFinal(const Stem& s, int form, FinalConsonantTable add,
                        std::initializer_list<int> adding, EndingRow row) {
  if (FormIn(form, adding)) AddFinal(LastSyllable(s.text), add);
  AppendCell(s, row, form);
}

// ㅂ-irregular verbs: 눕 -> 누워, 돕 -> 도와.
void InflectBieupVerb(const Stem& s, int form) {
  char* last = LastSyllable(s.text);
  char syllable[3] = {last[0], IsDoubleByte(last) ? last[1] : '\0', '\0'};
  EndingRow row = IsDoStem(syllable) ? EndingRow::kType17Do : EndingRow::kType17;
  InflectDroppingFinal(s, form, FinalConsonantTable::kRemoveBieup,
                       {kFormS, kFormT, kFormG, kForm1, kForm2, kFormB, kFormF}, row);
}

// ㄹ stems: 살 -> 사는, 산다.
void InflectRieulVerb(const Stem& s, int form) {
  char* last = LastSyllable(s.text);
  if (FormIn(form, {kFormT, kFormG, kForm2, kForm3, kFormB}))
    AddFinal(last, FinalConsonantTable::kRemoveRieul);
  if (form == kFormG) AddFinal(last, FinalConsonantTable::kAddNieun);
  if (form == kFormB) AddFinal(last, FinalConsonantTable::kAddBieup);
  AppendCell(s, IsBright(last) ? EndingRow::kType19Bright : EndingRow::kType19Dark, form);
}

// ㄹ adjectives, stored in the adnominal form: 긴 -> 길어, 기니.
void InflectRieulAdjective(const Stem& s, int form) {
  char* last = LastSyllable(s.text);
  AddFinal(last, FinalConsonantTable::kRemoveNieun);
  if (form == kFormB) {
    AddFinal(last, FinalConsonantTable::kAddBieup);
  } else if (form != kForm2 && form != kForm3) {
    AddFinal(last, FinalConsonantTable::kAddRieul);
  }
  AppendCell(s, IsBright(last) ? EndingRow::kType20Bright : EndingRow::kType20Dark, form);
}

// ㄷ-irregulars: 듣 -> 들어.
void InflectDigeut(const Stem& s, int form) {
  char* last = LastSyllable(s.text);
  if (FormIn(form, {kFormY, kFormD, kFormM, kFormK, kFormR, kForm3, kForm4})) {
    if (AddFinalConsonant(last, FinalConsonantTable::kRemoveDigeut))
      AddFinal(last, FinalConsonantTable::kAddRieul);
  }
  AppendCell(s, IsBright(last) ? EndingRow::kType21Bright : EndingRow::kType21Dark, form);
}

// Existential and copula stems: 있, 없, 이, 아니, 계시.
void InflectExistential(const Stem& s, int form) {
  const Texts& t = T();
  if (form == kFormY && EndsWith(s.text, t.ppunman_ani)) {
    std::string before(s.text, std::strlen(s.text) - t.ppunman_ani.size());
    if (CharCount(before.c_str()) <= 1) {
      Append(s.text, s.capacity, t.ra);
      return;
    }
  }
  char* last = LastSyllable(s.text);
  if (form == kFormB && IsSyllable(last, t.anh)) {
    Append(s.text, s.capacity, t.seup);
    return;
  }
  EndingRow row;
  if (EndsWith(s.text, t.ani)) {
    row = EndingRow::kExistAni;
  } else if (EndsWith(s.text, t.gyesi)) {
    row = EndingRow::kExistGyesi;
  } else if (IsSyllable(last, t.i)) {
    row = EndingRow::kExistI;
  } else if (IsSyllable(last, t.iss)) {
    row = EndingRow::kExistIss;
  } else if (IsSyllable(last, t.eops)) {
    row = EndingRow::kExistEops;
  } else {
    // A past or future stem (않았, 아니었, 있었, 하겠) ends like 있: the 있 row
    // without its own syllable.
    if (HasFinal(last, korean_text::kFinalSsangSiot)) {
      const std::string& cell = EndingCell(EndingRow::kExistIss, form);
      if (cell.size() >= 2) Append(s.text, s.capacity, std::string_view(cell).substr(2));
    }
    return;
  }
  ReplaceLastByCell(s, row, form);
}

// The copula after a noun that ends in a vowel is written contracted in the
// forms that begin with 이어: 남자였다, 의사여서 (학생이었다 keeps it); its
// condition drops the 이: 내가 너라면, 의사라면 (학생이라면 keeps it).
bool ContractCopula(const Stem& s, int form) {
  if (form != kFormY && form != kFormD && form != kFormK) return false;
  const char* last = korean_text::LastChar(s.text);
  if (last == nullptr || !IsDoubleByte(last) || OpenSyllableVowel(last) == 0)
    return false;
  if (form == kFormK) return Append(s.text, s.capacity, T().ramyeon);
  return Append(s.text, s.capacity, form == kFormY ? T().yeo : T().yeot);
}

// Regular verbs.
void InflectRegularVerb(const Stem& s, int form) {
  const Texts& t = T();
  char* last = LastSyllable(s.text);
  if (StartsWith(last, RetrospectiveMarker()) && IsDoubleByte(last)) {
    std::string cell = EndingCell(EndingRow::kRegularMarker, form);
    if (CharCount(s.text) > 1 && cell.size() > 2 && StartsWith(cell.c_str(), t.glue))
      cell.erase(0, t.glue.size());
    ReplaceTail(s.text, s.capacity, last, cell);
    return;
  }
  int vowel = OpenSyllableVowel(last);
  if (vowel == 0) {
    if (form == kFormB) Append(s.text, s.capacity, t.seup);
    AppendCell(
        s,
        IsBright(last) ? EndingRow::kRegularClosedBright : EndingRow::kRegularClosedDark,
        form);
    return;
  }
  if (form == kFormM) {
    AddFinal(last, FinalConsonantTable::kAddRieul);
    return;
  }
  if (form == kFormB) {
    AddFinal(last, FinalConsonantTable::kAddBieup);
    return;
  }
  if (IsSyllable(last, t.o) && FormIn(form, {kFormY, kFormD, kFormR})) {
    ReplaceLastByCell(s, EndingRow::kRegularSyllableO, form);
    return;
  }
  EndingRow row = EndingRow::kRegularOpenOther;
  switch (vowel) {
    // 아/어 after ㅏ ㅓ ㅕ is dropped, and after ㅐ ㅔ written contracted as
    // well (보내, 보냈다; 세, 셌다), as standard spelling has it.
    case kVowelA:
    case kVowelEo:
    case kVowelYeo:
    case kVowelAe:
    case kVowelE:
      if (form == kFormD) {
        AddFinal(last, FinalConsonantTable::kAddSsangSiot);
        return;
      }
      row = EndingRow::kRegularOpenAEo;
      break;
    case kVowelU:
      if (form == kFormY || form == kFormR) {
        MapVowelRow(last, VowelRow::kGeneralU, VowelRow::kGeneralWo);
        if (form == kFormR) Append(s.text, s.capacity, t.ra);
        return;
      }
      if (form == kFormD) {
        MapVowelRow(last, VowelRow::kGeneralU, VowelRow::kGeneralWoSsangSiot);
        return;
      }
      break;
    case kVowelI:
      if (form == kFormY || form == kFormR) {
        MapVowelRow(last, VowelRow::kGeneralI, VowelRow::kGeneralYeo);
      } else if (form == kFormD) {
        MapVowelRow(last, VowelRow::kGeneralI, VowelRow::kGeneralYeoSsangSiot);
      }
      row = EndingRow::kRegularOpenI;
      break;
    case kVowelO:
      row = EndingRow::kRegularOpenO;
      break;
    default:
      break;
  }
  if (form == kFormG) AddFinal(last, FinalConsonantTable::kAddNieun);
  AppendCell(s, row, form);
}

void InflectExistential(const Stem& s, int form);
void InflectRegularVerb(const Stem& s, int form);

}  // namespace

int PresentAdnominalStem(char* text) {
  const Texts& t = T();
  if (text == nullptr || CharCount(text) < 2) return 0;
  char* last = LastSyllable(text);
  if (!IsSyllable(last, t.neun)) return 0;
  const char* before = CharBefore(text, last);
  if (before == nullptr || !IsDoubleByte(before)) return 0;
  *last = '\0';
  return IsSyllable(before, t.iss) || IsSyllable(before, t.eops) ? 22 : 25;
}

namespace {

// An adjective that is the result of a change (가득 찬, 빈, 오래된) is said
// as a predicate by the verb its entry names: that verb's past (가득 찼다,
// 오래되었다, 늦었다), or, when the verb is a state itself (비어 있다), its
// present.  Puts the verb's stem in |stem|; gives its ending type and whether
// the past says the state, or 0 when there is no verb or it does not fit.
int ResultStateStem(const WordFormBuffers& buffers, bool* past) {
  constexpr int kExistentialType = 22;
  const char* verb = buffers.state_verb;
  int type = buffers.state_verb_type;
  if (verb == nullptr || verb[0] == '\0' || type <= 0 || type >= kEndingTypeCount)
    return 0;
  size_t length = std::strlen(verb);
  if (length + 1 > buffers.stem_size) return 0;
  std::memmove(buffers.stem, verb, length + 1);
  *past = type != kExistentialType;
  return type;
}

// Regular adjectives, stored in the adnominal form: 좋은, 싼, 시린.  An
// adnominal phrase in 는 (책임이 있는, 이용할 수 있는, 보이는) is a present
// adnominal of a verb or of 있다/없다, and is conjugated as that.
void InflectRegularAdjective(const Stem& s, int form) {
  if (form == kFormT) return;
  const Texts& t = T();
  switch (PresentAdnominalStem(s.text)) {
    case 22:
      InflectExistential(s, form);
      return;
    case 25:
      InflectRegularVerb(s, form);
      return;
    default:
      break;
  }
  char* last = LastSyllable(s.text);
  if (IsSyllable(last, t.eun) && CharCount(s.text) >= 2) {
    const char* before = CharBefore(s.text, last);
    EndingRow row =
        IsBright(before) ? EndingRow::kAdjectiveEunBright : EndingRow::kAdjectiveEunDark;
    ReplaceTail(s.text, s.capacity, last, EndingCell(row, form));
    return;
  }
  AddFinal(last, FinalConsonantTable::kRemoveNieun);
  if (form == kFormB) {
    AddFinal(last, FinalConsonantTable::kAddBieup);
    return;
  }
  if (form == kFormM) {
    AddFinal(last, FinalConsonantTable::kAddRieul);
    return;
  }
  EndingRow row = EndingRow::kAdjectiveOpenOther;
  switch (OpenSyllableVowel(last)) {
    // The contractions of the regular verbs above.
    case kVowelA:
    case kVowelEo:
    case kVowelYeo:
    case kVowelAe:
    case kVowelE:
      if (form == kFormD) {
        AddFinal(last, FinalConsonantTable::kAddSsangSiot);
        return;
      }
      row = EndingRow::kAdjectiveOpenAEo;
      break;
    case kVowelO:
      row = EndingRow::kAdjectiveOpenO;
      break;
    case kVowelI:
      if (form == kFormY) MapVowelRow(last, VowelRow::kGeneralI, VowelRow::kGeneralYeo);
      if (form == kFormD)
        MapVowelRow(last, VowelRow::kGeneralI, VowelRow::kGeneralYeoSsangSiot);
      row = EndingRow::kAdjectiveOpenI;
      break;
    default:
      break;
  }
  AppendCell(s, row, form);
}

// Type 3: 푸다, and the passive and causative marker stems.
void InflectMarkerOrPu(const Stem& s, int form, uint8_t data_byte) {
  const Texts& t = T();
  if (StartsWith(s.text, CausativeMarker())) {
    s.text[0] = '\0';
    return;
  }
  if (StartsWith(s.text, PassiveMarker())) {
    int suffix = data_byte & 0x0F;
    s.text[0] = '\0';
    const std::string& text = PassiveSuffix(suffix);
    if (text.empty()) return;
    if (!WordSettingActive()) Append(s.text, s.capacity, t.glue);
    Append(s.text, s.capacity, text);
    if (suffix == 7) {
      AppendCell(s, EndingRow::kHadaVerb, form);
    } else {
      InflectKorean(25, form, s.text, s.capacity, s.mark, data_byte);
    }
    return;
  }
  ReplaceLastByCell(s, EndingRow::kUIrregular, form);
}

// Rewrites the open syllable at |syllable| with the vowel ㅗ into the same
// initial with ㅘ (오 -> 와, 보 -> 봐): true, or false with the bytes unchanged
// when the syllable is not one.
bool ContractOToWa(char* syllable) {
  // Dictionary text: a pair that is not CP949 is no syllable (U+FFFD).
  std::string utf8 = text_encoding::Cp949ToUtf8Lossy(std::string_view(syllable, 2));
  if (utf8.size() != 3) return false;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
  char32_t c = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  constexpr char32_t kFirst = 0xAC00, kLast = 0xD7A3, kVowels = 21, kFinals = 28;
  constexpr char32_t kO = 8;  // ㅗ in the order of medial vowels; ㅘ follows it
  if (c < kFirst || c > kLast) return false;
  char32_t index = c - kFirst;
  if ((index % (kVowels * kFinals)) / kFinals != kO || index % kFinals != 0) return false;
  c += kFinals;
  std::string wa = {static_cast<char>(0xE0 | (c >> 12)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
  std::string cp949 = text_encoding::Cp949(wa);
  if (cp949.size() != 2) return false;
  syllable[0] = cp949[0];
  syllable[1] = cp949[1];
  return true;
}

// The stem before a passive suffix, for data kind 5 (해지다, 써지다, 지어지다).
void PassiveStemChange(char* text, size_t capacity, int type, uint8_t data_byte) {
  const Texts& t = T();
  char* last = LastSyllable(text);
  if (!IsDoubleByte(last)) return;
  if (type == 1 || IsSyllable(last, t.ha)) {
    last[0] = t.hae[0];
    last[1] = t.hae[1];
    return;
  }
  const char* before = CharBefore(text, last);
  auto eu_row = [&]() {
    if (before == nullptr || *before == ' ') {
      MapVowelRow(last, VowelRow::kEu, VowelRow::kEo);
    } else if (dbcs::IsLeadByte(before[0])) {
      MapVowelRow(last, VowelRow::kEu, IsBright(before) ? VowelRow::kA : VowelRow::kEo);
    }
  };
  const std::string& harmony = IsBright(last) ? t.a : t.eo;
  switch (type) {
    case 6:
      if ((data_byte >> 4) == 5) {
        ReplaceTail(text, capacity, last, t.ssuiwo);
      } else {
        eu_row();
      }
      return;
    case 17: {
      char syllable[3] = {last[0], last[1], '\0'};
      bool dop = IsDoStem(syllable) == 1;
      AddFinal(last, FinalConsonantTable::kRemoveBieup);
      Append(text, capacity, dop ? t.wa : t.wo);
      return;
    }
    case 13:
      AddFinal(last, FinalConsonantTable::kRemoveSiot);
      Append(text, capacity, harmony);
      return;
    case 21:
      if (AddFinalConsonant(last, FinalConsonantTable::kRemoveDigeut))
        AddFinal(last, FinalConsonantTable::kAddRieul);
      Append(text, capacity, harmony);
      return;
    case 10:  // 르: 모르 -> 몰라지다, 부르 -> 불러지다
      eu_row();
      if (before != nullptr && dbcs::IsLeadByte(before[0]))
        AddFinal(const_cast<char*>(before), FinalConsonantTable::kAddRieul);
      return;
    default:
      break;
  }
  switch (OpenSyllableVowel(last)) {
    case 0:
      Append(text, capacity, harmony);
      return;
    case kVowelA:
    case kVowelEo:
    case kVowelAe:
    case kVowelE:
    case kVowelYeo:
      return;
    case kVowelU:
      // A stem of one syllable keeps its 어: 주어지다, 두어지다 (배워지다).
      if (before == nullptr || *before == ' ')
        Append(text, capacity, t.eo);
      else
        MapVowelRow(last, VowelRow::kGeneralU, VowelRow::kGeneralWo);
      return;
    case kVowelI:
      MapVowelRow(last, VowelRow::kGeneralI, VowelRow::kGeneralYeo);
      return;
    case kVowelO:
      // A stem of one syllable keeps its 아: 보아지다, 쏘아지다; a longer one
      // contracts 오 and 아 into 와, as its past does: 가져와지다.
      if (before == nullptr || *before == ' ' || !ContractOToWa(last))
        Append(text, capacity, t.a);
      return;
    case kVowelEu:
      eu_row();
      return;
    default:
      Append(text, capacity, t.eo);
      return;
  }
}

// The past adnominal of a verb, -(으)ㄴ: 산, 읽은, 공부한, 만든, 도운, 들은,
// 지은, 쓴, 고른.  False, with the stem unchanged, for the types that keep
// the rules' form.
bool PastAdnominal(int type, char* stem, size_t capacity) {
  const Texts& t = T();
  if (stem[0] == '\0') return false;
  char* last = LastSyllable(stem);
  if (!IsDoubleByte(last) || StartsWith(last, RetrospectiveMarker())) return false;
  switch (type) {
    case 1:  // 공부한
      return Append(stem, capacity, t.han);
    case 17:  // 도운, 누운
      if (!HasFinal(last, korean_text::kFinalBieup)) return false;
      AddFinal(last, FinalConsonantTable::kRemoveBieup);
      return Append(stem, capacity, t.un);
    case 19:  // 만든, 산 (살다)
      if (!HasFinal(last, korean_text::kFinalRieul)) return false;
      AddFinal(last, FinalConsonantTable::kRemoveRieul);
      AddFinal(last, FinalConsonantTable::kAddNieun);
      return true;
    case 21:  // 들은, 걸은
      if (AddFinalConsonant(last, FinalConsonantTable::kRemoveDigeut))
        AddFinal(last, FinalConsonantTable::kAddRieul);
      return Append(stem, capacity, t.eun_ending);
    case 13:  // 지은
      if (!HasFinal(last, korean_text::kFinalSiot)) return false;
      AddFinal(last, FinalConsonantTable::kRemoveSiot);
      return Append(stem, capacity, t.eun_ending);
    case 6:   // 쓴
    case 8:   // 이른
    case 10:  // 고른
    case 25:  // 산, 본, 읽은
      if (OpenSyllableVowel(last) != 0)
        return AddFinalConsonant(last, FinalConsonantTable::kAddNieun) == 1;
      return Append(stem, capacity, t.eun_ending);
    default:
      return false;
  }
}

bool RuleFires(const EndingRule& rule, uint32_t option) {
  return (option & rule.required) == rule.required &&
         (rule.any_of == 0 || (option & rule.any_of) != 0) &&
         (option & rule.excluded) == 0;
}

bool SwitchesToPlainDeclarative(int type) {
  switch (type) {
    case 1:
    case 3:
    case 4:
    case 6:
    case 8:
    case 10:
    case 13:
    case 15:
    case 16:
    case 17:
    case 19:
    case 21:
    case 22:
    case 25:
      return true;
    default:
      return false;
  }
}

// The modal number of will, would and shall (V-ㄹ 것이다) and the rule that
// denies a predicate.
constexpr int kModalProspect = 5;
// The modal number of might (V-ㄹ지도 모른다).
constexpr int kModalSurmise = 15;
constexpr int kNegationRule = 22;
constexpr int kPassiveRule = 5;

// The state of one GenerateWordForm run.
struct Generation {
  const WordFormBuffers* buffers;
  uint8_t* mark;
  uint8_t data_byte;
  int type;
  uint32_t option;
  int class_byte;
  bool in_attachment = false;

  char* Current() const { return in_attachment ? buffers->attachment : buffers->stem; }
  size_t CurrentSize() const {
    return in_attachment ? buffers->attachment_size : buffers->stem_size;
  }

  void Apply(const EndingEntry& entry) {
    const Texts& t = T();
    const std::string& text = *entry.text;
    if (entry.form >= 0) {
      InflectKorean(type, entry.form, Current(), CurrentSize(), mark, data_byte);
      int kind = data_byte & 0x0F;
      if (text == PassiveMarker()) {
        if (type == 1 && kind != 6 && kind != 7 && kind != 8)
          Append(Current(), CurrentSize(), t.ha);
        if (kind == 5) PassiveStemChange(Current(), CurrentSize(), type, data_byte);
        if (kind == 3 && type == 10) ContractRieulStem(Current());
      } else if (text == CausativeMarker()) {
        if (type == 10 && (data_byte >> 4) == 3) ContractRieulStem(Current());
      }
      bool copula = type == 23 || type == 24 || type == 27;
      if (copula &&
          (StartsWith(text.c_str(), t.sp_ani) || StartsWith(text.c_str(), t.sp_anin)) &&
          IsNegatableCopula(Current(), CurrentSize()))
        option &= ~kOptionNegation;
      // 되다 takes its complement with 이/가 as 아니다 does.
      if (copula && text == t.sp_doe) IsNegatableCopula(Current(), CurrentSize());
      if (!in_attachment) {
        class_byte = entry.form;
        in_attachment = true;
      }
    }
    if (!text.empty() && !(entry.form < 0 && text == RetrospectiveMarker()))
      AttachWordText(Current(), CurrentSize(), text.c_str());
    if (entry.next_type >= 0) type = entry.next_type;
  }

  // "will not V" denies the verb, not what is expected of it: the negation
  // goes on before the modal's 것이 (먹지 않을 것이다, 의사가 아닐 것이다,
  // 없을 것이다), which the table's order would deny instead (먹을 것이
  // 아니다).  So does "might not V" (오지 않을지도 모른다, not 올지도 모르지
  // 않는다).  Orders, the progressive and the obligations keep their own
  // negative rules.
  void NegateBeforeProspect(int modal_number) {
    constexpr uint32_t kOwnNegativeRules =
        kOptionOrder | kOptionObligation | kOptionProgressive | kOptionHaveTo;
    constexpr uint32_t kDeniedModal = kOptionModal | kOptionNegation;
    if ((modal_number != kModalProspect && modal_number != kModalSurmise) ||
        (option & kDeniedModal) != kDeniedModal || (option & kOwnNegativeRules) != 0)
      return;
    const EndingRule& rule = EndingRuleAt(kNegationRule);
    if (!RuleFires(rule, option)) return;
    // The passive goes on first (저장되지 않을 것이다): the table's passive
    // rule would otherwise work on the stem of the denying verb (않ら풀).
    // Only the passive rule tests the passive bit, and it comes before the
    // negation; when an earlier rule fires too the order is the table's.
    if ((option & kOptionPassive) != 0) {
      for (int r = 0; r < kPassiveRule; ++r)
        if (RuleFires(EndingRuleAt(r), option)) return;
      ApplyFirstFitting(EndingRuleAt(kPassiveRule));
      option &= ~kOptionPassive;
    }
    if (type == 22 && NegateExistential(Current(), CurrentSize()) == 1) {
      option &= ~kOptionNegation;
      return;
    }
    ApplyFirstFitting(rule);
    option &= ~kOptionNegation;
  }

  void ApplyFirstFitting(const EndingRule& rule) {
    for (int i = rule.first; i <= rule.last; ++i) {
      const EndingEntry& entry = EndingEntryAt(i);
      if ((entry.class_mask & TypeBit(type)) == 0) continue;
      Apply(entry);
      break;
    }
  }

  // "should have V-ed": what ought to have been done is the past before the
  // obligation, 받았어야 한다, not the obligation in the past (받아야 했다).
  void OughtToHaveDone() {
    constexpr uint32_t kObligationPast = kOptionObligation | kOptionSimplePast;
    if ((option & kObligationPast) != kObligationPast ||
        (option &
         (kOptionNegation | kOptionPassive | kOptionPerfectPast | kOptionModal)) != 0 ||
        type <= 0 || type >= kEndingTypeCount)
      return;
    EndingEntry entry{kAnyType, kFormD, 1, &T().eoya};
    Apply(entry);
    option &= ~kObligationPast;
  }

  void RunRules(int modal_number) {
    // A verb denied in the progressive is denied as such: 작동하지 않는다,
    // 응답하지 않았다, not 작동하지 않고 있다.
    constexpr uint32_t kDeniedProgressive = kOptionNegation | kOptionProgressive;
    if ((option & kDeniedProgressive) == kDeniedProgressive &&
        (option & kOptionNeed) == 0 && SwitchesToPlainDeclarative(type))
      option &= ~kOptionProgressive;
    NegateBeforeProspect(modal_number);
    OughtToHaveDone();
    for (int r = 0; r < kEndingRuleCount; ++r) {
      const EndingRule& rule = EndingRuleAt(r);
      if (!RuleFires(rule, option)) continue;
      if ((option & kOptionNegation) != 0 && type == 22 &&
          NegateExistential(Current(), CurrentSize()) == 1) {
        option &= ~kOptionNegation;
        continue;
      }
      int first = rule.modal_column >= 0 ? ModalStart(rule.modal_column, modal_number)
                                         : rule.first;
      if (first >= 0) {
        for (int i = first; i <= rule.last; ++i) {
          const EndingEntry& entry = EndingEntryAt(i);
          if ((entry.class_mask & TypeBit(type)) == 0) continue;
          Apply(entry);
          break;
        }
      }
      // The passive of a resulting state stands as that state: 되어 있다.
      if (r == kPassiveRule && modal_number == kResultingState &&
          (option & kOptionModal) == 0 && type == 3) {
        EndingEntry state{kAnyType, kFormY, 22, &T().sp_iss};
        Apply(state);
      }
      if (rule.step == kStopRules) break;
      r += rule.step;
    }
  }
};

}  // namespace

int InflectKorean(int type, int form, char* stem, size_t capacity, uint8_t* mark,
                  uint8_t data_byte) {
  if (type <= 0 || type >= kEndingTypeCount || form < 0 || form >= kFormCount) return 0;
  // The verb 하다 by itself is stored as an empty stem of the 하다 class.
  if (stem == nullptr || (stem[0] == '\0' && type != 1 && type != 2)) return type;
  if ((type == 10 || type == 11) && CharCount(stem) < 2) return type;
  Stem s{stem, capacity, mark};
  switch (type) {
    case 1:
      AppendCell(s, EndingRow::kHadaVerb, form);
      break;
    case 2:
      AppendCell(s, EndingRow::kHadaAdjective, form);
      break;
    case 3:
      InflectMarkerOrPu(s, form, data_byte);
      break;
    case 4:
    case 5: {
      char* last = LastSyllable(stem);
      if (type == 5) {
        if (form == kFormT) break;
        AddFinal(last, FinalConsonantTable::kRemoveNieun);
      }
      if (form == kFormY || (type == 4 && form == kFormR))
        MapVowelRow(last, VowelRow::kEo, VowelRow::kAe);
      if (form == kFormD) MapVowelRow(last, VowelRow::kEo, VowelRow::kAeSsangSiot);
      if (form == kFormM) AddFinal(last, FinalConsonantTable::kAddRieul);
      if (form == kFormG && type == 4) AddFinal(last, FinalConsonantTable::kAddNieun);
      if (form == kFormB) AddFinal(last, FinalConsonantTable::kAddBieup);
      AppendCell(s, type == 4 ? EndingRow::kType4 : EndingRow::kType5, form);
      break;
    }
    case 6:
      InflectEuVerb(s, form);
      AppendCell(s, EndingRow::kType6, form);
      break;
    case 7:
      if (form == kFormT) break;
      InflectEuAdjective(s, form);
      AppendCell(s, EndingRow::kType7, form);
      break;
    case 8:
      ReplaceLastByCell(s, EndingRow::kReoVerb, form);
      break;
    case 9:
      ReplaceLastByCell(s, EndingRow::kReoAdjective, form);
      break;
    case 10:
      InflectReu(s, form, false);
      break;
    case 11:
      if (form == kFormT) break;
      InflectReu(s, form, true);
      break;
    case 12:
      if (form == kFormT) break;
      InflectHieut(s, form);
      break;
    case 13: {
      EndingRow row = IsBright(LastSyllable(stem)) ? EndingRow::kType13Bright
                                                   : EndingRow::kType13Dark;
      InflectDroppingFinal(s, form, FinalConsonantTable::kRemoveSiot,
                           {kFormS, kFormT, kFormG, kForm1, kForm2, kFormB, kFormF}, row);
      break;
    }
    case 14:
      InflectAddingFinal(s, form, FinalConsonantTable::kAddSiot,
                         {kFormS, kFormG, kForm1, kForm2, kFormB, kFormF},
                         EndingRow::kType14);
      break;
    case 15: {
      char* last = LastSyllable(stem);
      if (!FormIn(form, {kFormS, kFormT, kFormG, kForm1, kForm2, kFormB}))
        AddFinal(last, FinalConsonantTable::kRemoveBieup);
      if (form == kFormM) {
        AddFinal(last, FinalConsonantTable::kAddRieul);
        break;
      }
      AppendCell(s, EndingRow::kType15, form);
      break;
    }
    case 16:
      InflectAddingFinal(s, form, FinalConsonantTable::kAddBieup,
                         {kFormS, kFormG, kForm1, kForm2, kFormB, kFormF},
                         EndingRow::kType16);
      break;
    case 17:
      InflectBieupVerb(s, form);
      break;
    case 18:
      InflectAddingFinal(s, form, FinalConsonantTable::kAddBieup,
                         {kFormS, kFormG, kForm1, kForm2, kFormB, kFormF},
                         EndingRow::kType18);
      break;
    case 19:
      InflectRieulVerb(s, form);
      break;
    case 20:
      if (form == kFormT) break;
      InflectRieulAdjective(s, form);
      break;
    case 21:
      InflectDigeut(s, form);
      break;
    case 22:
      InflectExistential(s, form);
      break;
    case 23:
      if (!ContractCopula(s, form)) AppendCell(s, EndingRow::kCopulaIn, form);
      break;
    case 24:
      if (!ContractCopula(s, form)) AppendCell(s, EndingRow::kCopulaUi, form);
      break;
    case 25:
      InflectRegularVerb(s, form);
      break;
    case 26:
      InflectRegularAdjective(s, form);
      break;
    case 27:
      if (!ContractCopula(s, form)) AppendCell(s, EndingRow::kType27, form);
      break;
    default:
      break;
  }
  return 0;
}

bool LexicalPassiveStem(char* stem, size_t capacity, const char* passive_stem,
                        int passive_type, bool resulting_state, int* type) {
  constexpr int kExistentialType = 22;
  if (passive_type <= 0 || passive_type >= kEndingTypeCount || passive_stem == nullptr ||
      passive_stem[0] == '\0')
    return false;
  std::string text = passive_stem;
  if (resulting_state) {
    char buffer[kWordTextSize];
    if (text.size() + 1 > sizeof buffer) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    uint8_t mark = 0;
    if (InflectKorean(passive_type, kFormY, buffer, sizeof buffer, &mark, 0) != 0 ||
        !AttachWordText(buffer, sizeof buffer, T().sp_iss.c_str()))
      return false;
    text = buffer;
  }
  if (text.size() + 1 > capacity) return false;
  std::memcpy(stem, text.c_str(), text.size() + 1);
  *type = resulting_state ? kExistentialType : passive_type;
  return true;
}

bool AttachWordText(char* buffer, size_t capacity, const char* text) {
  const Texts& t = T();
  if (text[0] == '\0') return true;
  size_t length = std::strlen(buffer);
  if (length == 0) return Append(buffer, capacity, text);
  if (StartsWith(text, t.glue)) {
    std::string_view rest(text + t.glue.size());
    bool blank = buffer[length - 1] == ' ';
    if (length - (blank ? 1 : 0) + rest.size() + 1 > capacity) return false;
    if (blank) buffer[length - 1] = '\0';
    return Append(buffer, capacity, rest);
  }
  if (StartsWith(text, t.two_blanks)) {
    bool blank = buffer[length - 1] == ' ';
    return Append(buffer, capacity, std::string_view(text + (blank ? 2 : 1)));
  }
  return Append(buffer, capacity, text);
}

int GenerateWordForm(int type, int* form, uint8_t* mark, uint32_t option_bits,
                     int modal_number, const WordFormBuffers& buffers,
                     uint8_t data_byte) {
  uint8_t local_mark = 0;
  if (mark == nullptr) mark = &local_mark;
  *mark = 0;
  int start = *form >= 0 && *form < kFormCount ? *form : kFormS;
  if (type != 0 && buffers.particle != nullptr) {
    const char* rest = SkipFormPrefix(type, buffers.particle);
    if (rest != buffers.particle)
      std::memmove(buffers.particle, rest, std::strlen(rest) + 1);
  }
  // An adjective stored as a present adnominal phrase takes its endings as
  // the verb or the 있다/없다 it is made of (있지 않다 is 없다, 있어야 한다).
  if (type == 26) {
    int verb_type = PresentAdnominalStem(buffers.stem);
    if (verb_type != 0) type = verb_type;
  }
  // A state that is the result of a change, as a predicate (not before its
  // noun, nor what is to be or meant to be): 디스크가 가득 찼다, 파일이 비어
  // 있다, 오래되었다; 늦지 않으려고.
  // A modal, an obligation, an order or the progressive says no state.
  constexpr uint32_t kNoState = kOptionAlso | kOptionOnly | kOptionHaveTo |
                                kOptionSuggestion | kOptionModal | kOptionProgressive |
                                kOptionNeed | kOptionObligation | kOptionOrder;
  static_assert(kNoState == 0x07422124);
  // A state that is a verb of existence (비어 있다) stays the state under a
  // modal or an obligation: 비어 있을 수 있다, 비어 있어야 한다, 비어 있어서는
  // 안 된다, where the adjective's own stem says a change (빌 수 있다, 벼서는).
  constexpr uint32_t kModalLike =
      kOptionModal | kOptionHaveTo | kOptionNeed | kOptionObligation;
  constexpr int kExistentialStateType = 22;
  const uint32_t no_state = buffers.state_verb_type == kExistentialStateType
                                ? kNoState & ~kModalLike
                                : kNoState;
  if (type == 26 && !FormIn(start, {kFormL, kFormT, kFormM, kFormR, kForm3, kForm4}) &&
      !WordListingActive() && (option_bits & no_state) == 0) {
    bool past = false;
    int verb_type = ResultStateStem(buffers, &past);
    if (verb_type != 0) {
      type = verb_type;
      // In a condition the change itself is said (가득 차면, 손상되면): its
      // past there would be the unreal past (찼더라면).
      if (past && !FormIn(start, {kFormK}) && (option_bits & kOptionPastBits) == 0)
        option_bits |= kOptionSimplePast;
    }
  }
  // A verb in the simple past before its noun takes the past adnominal
  // (내가 산 책, 나를 도운 남자), not the retrospective 샀던.
  if (start == kFormT && option_bits == kOptionSimplePast && !WordListingActive() &&
      PastAdnominal(type, buffers.stem, buffers.stem_size)) {
    *form = kFormT;
    return kFormT;
  }
  VerbFormMasks masks = FormMasks(start);
  // So does a passive participle: the past adnominal of the passive verb
  // (정렬된 파일, 주어진 설정, 할당된 크기), not the retrospective 정렬되었던.
  if (start == kFormT &&
      (option_bits == (kOptionSimplePast | kOptionPassive) ||
       option_bits == (kOptionPerfectPast | kOptionPassive)) &&
      !WordListingActive() && type > 0 && type < kEndingTypeCount) {
    std::string stem = buffers.stem;
    std::string attachment = buffers.attachment != nullptr ? buffers.attachment : "";
    Generation passive{&buffers, mark, data_byte, type, kOptionPassive, start};
    passive.RunRules(modal_number);
    char* text = passive.Current();
    size_t capacity = passive.CurrentSize();
    if (passive.type == 3 &&
        InflectKorean(3, kFormS, text, capacity, mark, data_byte) == 0 &&
        EndsWith(text, T().da)) {
      text[std::strlen(text) - T().da.size()] = '\0';
      if (PastAdnominal(25, text, capacity)) {
        *form = kFormT;
        return passive.class_byte;
      }
    }
    // Not a passive this can say: the rules as for any word.
    std::strcpy(buffers.stem, stem.c_str());
    if (buffers.attachment != nullptr)
      std::strcpy(buffers.attachment, attachment.c_str());
    *mark = 0;
  }
  Generation g{&buffers, mark, data_byte, type, (masks.set | option_bits) & ~masks.clear,
               start};
  if (g.option != 0 && type > 0 && type < kEndingTypeCount) g.RunRules(modal_number);
  // Before its noun, what will or would be is the prospective adnominal
  // alone: 삭제될 파일, 잃을 변경 사항, not 삭제될 것인 파일.
  if (start == kFormT && modal_number == kModalProspect &&
      (g.option & kOptionModal) != 0 && !WordListingActive() &&
      EndsWith(g.Current(), T().sp_geosi)) {
    g.Current()[std::strlen(g.Current()) - T().sp_geosi.size()] = '\0';
    *form = kFormT;
    return g.class_byte;
  }

  int final_form = start;
  if (final_form == kFormS && !WordListingActive()) {
    bool plain = SwitchesToPlainDeclarative(g.type) && (g.option & 0x60702010) == 0 &&
                 modal_number != kModalKeepingDictionaryForm;
    if (plain || (g.option & 0x800000) != 0) final_form = kFormG;
  }
  InflectKorean(g.type, final_form, g.Current(), g.CurrentSize(), mark, data_byte);
  *form = final_form;
  // The 되다 passive of 하다 standing alone or ending a phrase (하다 of
  // "필요로 하다", "다치게 하다") is a word of its own: 필요로 되는, 무엇이 되고.
  // Glued, it would join the word before it (필요로되는).
  const Texts& t = T();
  size_t stem_length = std::strlen(buffers.stem);
  if (type == 1 && (data_byte & 0x0F) == 6 && (option_bits & kOptionPassive) != 0 &&
      buffers.attachment != nullptr &&
      (stem_length == 0 || buffers.stem[stem_length - 1] == ' ') &&
      StartsWith(buffers.attachment, t.glue)) {
    std::string apart = t.two_blanks + (buffers.attachment + t.glue.size());
    if (apart.size() < buffers.attachment_size)
      std::memcpy(buffers.attachment, apart.c_str(), apart.size() + 1);
  }
  return g.class_byte;
}

namespace {

// Generates the word of |inflection|'s values from |stem| into |out| (stem and
// attachment joined); gives the mark.
uint8_t GenerateWhole(const KoreanInflection& inflection, const char* stem, char* out,
                      size_t capacity) {
  char attachment[kWordTextSize] = "";
  char particle[kWordTextSize] = "";
  uint8_t mark = 0;
  int form = inflection.verb_form;
  auto data = static_cast<uint8_t>(inflection.data_byte);
  out[0] = '\0';
  Append(out, capacity, stem);
  if (inflection.option_word != 0) {
    WordFormBuffers buffers{out,      capacity,       attachment, sizeof attachment,
                            particle, sizeof particle};
    GenerateWordForm(inflection.ending_type, &form, &mark,
                     static_cast<uint32_t>(inflection.option_word),
                     inflection.modal_number, buffers, data);
  } else {
    InflectKorean(inflection.ending_type, form, out, capacity, &mark, data);
  }
  AttachWordText(out, capacity, attachment);
  return mark;
}

// True when |stem| ends in the sound its ending type conjugates: ㄹ of the
// ㄹ verbs (열), ㄷ, ㅅ and ㅂ of those irregulars (듣, 짓, 돕), 르 (자르),
// ㅡ of the ㅡ verbs (쓰), ㄴ of the adjectives stored in the adnominal form
// (긴, 파란, 바쁜, 다른).  Other types take any stem.
bool StemFitsType(int type, const char* stem) {
  int initial = 0;
  int vowel = 0;
  int final_consonant = 0;
  const char* last = korean_text::LastChar(stem);
  bool syllable = korean_text::SyllableParts(last, &initial, &vowel, &final_consonant);
  constexpr int kFinalDigeut = 7;
  constexpr int kFinalNieun = 4;
  constexpr int kVowelEu = 18;
  constexpr int kInitialRieul = 5;
  switch (type) {
    case 6:
      return syllable && vowel == kVowelEu && final_consonant == korean_text::kFinalNone;
    case 7:
    case 11:
    case 12:
    case 20:
      return syllable && final_consonant == kFinalNieun;
    case 10:
      return syllable && initial == kInitialRieul && vowel == kVowelEu &&
             final_consonant == korean_text::kFinalNone && CharCount(stem) >= 2;
    case 13:
      return syllable && final_consonant == korean_text::kFinalSiot;
    case 17:
      return syllable && final_consonant == korean_text::kFinalBieup;
    case 19:
      return syllable && final_consonant == korean_text::kFinalRieul;
    case 21:
      return syllable && final_consonant == kFinalDigeut;
    default:
      return true;
  }
}

// The stems from which a conjugation may have made |prefix|'s last syllable,
// |prefix| itself first: the stem's last syllable loses its final or changes
// it when an ending follows (열 -> 연다, 엽니다; 돕 -> 도와; 듣 -> 들어; 짓 ->
// 지어; 파랗 -> 파란), its vowel contracts with 아/어 (쓰 -> 써, 주 -> 줘, 하
// -> 해, 그렇 -> 그래), or 르 joins its ㄹ to the syllable before (자르 ->
// 잘라).  |visit| gets each candidate in turn until it gives true; with
// |changed| false, |prefix| alone.
template <typename Visit>
bool VisitStemCandidates(const char* prefix, size_t n, bool changed, Visit visit) {
  char stem[kWordTextSize];
  std::memcpy(stem, prefix, n);
  stem[n] = '\0';
  if (visit(stem)) return true;
  if (!changed) return false;
  char* last = LastSyllable(stem);
  int initial = 0;
  int vowel = 0;
  int final_consonant = 0;
  if (!korean_text::SyllableParts(last, &initial, &vowel, &final_consonant)) return false;
  // The vowels an ending of 아/어 leaves contracted, by Unicode vowel index.
  int vowels[3] = {vowel, -1, -1};
  switch (vowel) {
    case 0:  // ㅏ: 바빠 (바쁘)
    case 4:  // ㅓ: 써 (쓰)
      vowels[1] = 18;
      break;
    case 1:  // ㅐ: 해 (하), 그래 (그렇)
      vowels[1] = 0;
      vowels[2] = 4;
      break;
    case 3:  // ㅒ: 하얘 (하얗)
      vowels[1] = 2;
      break;
    case 5:  // ㅔ: 누레 (누렇)
      vowels[1] = 4;
      break;
    case 6:  // ㅕ: 켜 (키)
      vowels[1] = 20;
      break;
    case 9:  // ㅘ: 와 (오)
      vowels[1] = 8;
      break;
    case 10:  // ㅙ: 돼 (되)
      vowels[1] = 11;
      break;
    case 14:  // ㅝ: 줘 (주)
      vowels[1] = 13;
      break;
    default:
      break;
  }
  // The finals a stem may have had: none (ㄹ dropped, or a past 았 on an open
  // stem), ㄹ, ㅂ, ㄷ, ㅅ, ㅎ.
  static constexpr int kFinals[] = {korean_text::kFinalNone,  korean_text::kFinalRieul,
                                    korean_text::kFinalBieup, 7,
                                    korean_text::kFinalSiot,  27};
  for (int v : vowels) {
    if (v < 0) continue;
    for (int f : kFinals) {
      if (v == vowel && f == final_consonant) continue;
      if (!korean_text::RebuildSyllable(last, v, f)) return false;
      if (visit(stem)) return true;
    }
  }
  korean_text::RebuildSyllable(last, vowel, final_consonant);
  // 르: the ㄹ went to the syllable before (잘라, 잘랐, 흘러).
  if (final_consonant == korean_text::kFinalRieul &&
      korean_text::RebuildSyllable(last, vowel, korean_text::kFinalNone)) {
    static const std::string reu = text_encoding::Cp949("르");
    if (Append(stem, sizeof stem, reu) && visit(stem)) return true;
  }
  return false;
}

}  // namespace

int32_t InflectKoreanWord(KoreanInflection* inflection) {
  // The most bytes that a conjugation with its auxiliaries and their endings
  // makes after the stem's changed syllable (먹을 수 있었을 것이다 and more).
  constexpr size_t kLongestChangingEnding = 64;
  if (inflection == nullptr || inflection->text == nullptr) return 0;
  char* text = inflection->text;
  size_t length = std::strlen(text);
  if (length >= kWordTextSize) return 0;
  // A dictionary form said as a sentence's predicate was written as the plain
  // declarative (연다, not 열다): the text is matched against that first.
  KoreanInflection as_written = *inflection;
  bool plain = inflection->verb_form == kFormS && inflection->option_word == 0 &&
               inflection->modal_number != kModalKeepingDictionaryForm &&
               SwitchesToPlainDeclarative(inflection->ending_type) &&
               !WordListingActive();
  if (plain) as_written.verb_form = kFormG;
  // The stem is the shortest start of the text, or that start with its last
  // syllable as it was before the conjugation changed it, from which these
  // values generate the whole text again.
  char whole[kWordTextSize];
  for (const KoreanInflection* values : {&as_written, inflection}) {
    if (values == inflection && !plain) break;
    for (const char* p = dbcs::NextChar(text); p <= text + length;
         p = dbcs::NextChar(p)) {
      auto n = static_cast<size_t>(p - text);
      uint8_t mark = 0;
      std::string found;
      // The ending that changed the stem's last syllable follows it closely:
      // further from the end, only the start itself is tried.
      const bool near_end = length - n <= kLongestChangingEnding;
      if (VisitStemCandidates(text, n, near_end, [&](const char* stem) {
            if (!StemFitsType(values->ending_type, stem)) return false;
            mark = GenerateWhole(*values, stem, whole, sizeof whole);
            if (std::strcmp(whole, text) != 0) return false;
            found = stem;
            return true;
          })) {
        std::memcpy(text, found.c_str(), found.size() + 1);
        return mark;
      }
      if (*p == '\0') break;
    }
  }
  // Not generated by these values: take off as many bytes as the endings
  // alone make (less the stem syllable they replaced).
  uint8_t mark = GenerateWhole(*inflection, "", whole, sizeof whole);
  size_t generated = std::strlen(whole);
  if ((mark & kMarkStemSyllableReplaced) != 0)
    generated = generated >= 2 ? generated - 2 : 0;
  size_t keep = generated < length ? length - generated : 0;
  text[korean_text::CutAtCharacter(text, length, keep)] = '\0';
  return mark;
}

namespace {

// An -어 form contracted before the auxiliary 있다: 쓰여 있, 닫혀 있, 누워
// 있, 와 있, 돼 있 (the open syllables of ㅕ ㅓ ㅝ ㅘ ㅙ, a blank, 있).
bool ContractedStateBefore(const char* p, const std::string& space_iss) {
  if (!IsDoubleByte(p) || !StartsWith(p + 2, space_iss)) return false;
  switch (OpenSyllableVowel(p)) {
    case kVowelYeo:
    case kVowelEo:
    case kVowelWo:
    case kVowelWa:
    case kVowelWae:
      return true;
    default:
      return false;
  }
}

}  // namespace

int NegateExistential(char* stem, size_t capacity) {
  const Texts& t = T();
  if (stem[0] == '\0') return 0;
  for (const char* p = stem; *p != '\0'; p = dbcs::NextChar(p)) {
    if (IsSyllable(p, t.anh) || StartsWith(p, t.eo_iss) || StartsWith(p, t.go_iss) ||
        ContractedStateBefore(p, t.sp_iss))
      return 0;
  }
  char* last = LastSyllable(stem);
  if (IsSyllable(last, t.iss)) {
    last[0] = t.eops[0];
    last[1] = t.eops[1];
    return 1;
  }
  if (IsSyllable(last, t.i)) {
    const char* before = CharBefore(stem, last);
    bool bare = before == nullptr || *before == ' ';
    return ReplaceTail(stem, capacity, last, bare ? t.bare_ani : t.i_ani) ? 1 : 0;
  }
  return 0;
}

int IsNegatableCopula(char* buffer, size_t capacity) {
  const Texts& t = T();
  char* last = LastSyllable(buffer);
  if (!IsSyllable(last, t.i)) return 0;
  const char* before = CharBefore(buffer, last);
  if (before == nullptr || !IsDoubleByte(before)) return 0;
  if (OpenSyllableVowel(before) != 0) ReplaceTail(buffer, capacity, last, t.ga);
  return 1;
}

int ContractRieulStem(char* stem) {
  if (CharCount(stem) < 2) return 0;
  char* last = LastSyllable(stem);
  char* before = const_cast<char*>(CharBefore(stem, last));
  if (before == nullptr || !IsDoubleByte(before)) return 0;
  if (AddFinalConsonant(before, FinalConsonantTable::kAddRieul) == 0) return 0;
  *last = '\0';
  return 1;
}

int SuffixBaseForm(char* text) {
  if (text[0] == '\0') return 0;
  char* last = LastSyllable(text);
  switch (OpenSyllableVowel(last)) {
    case kVowelA:
      return MapVowelRow(last, VowelRow::kA, VowelRow::kAe);
    case kVowelEu:
      return MapVowelRow(last, VowelRow::kEu,
                         IsBright(CharBefore(text, last)) ? VowelRow::kA : VowelRow::kEo);
    default:
      return 0;
  }
}

bool SuffixedForm(char* text, size_t capacity, int suffix, int form) {
  const std::string& base = PassiveSuffix(suffix);
  if (base.empty()) return false;
  char piece[64] = "";
  Append(piece, sizeof piece, base);
  if (suffix == 7) {
    Append(piece, sizeof piece, EndingCell(EndingRow::kHadaVerb, form));
  } else {
    InflectKorean(25, form, piece, sizeof piece, nullptr, 0);
  }
  return Append(text, capacity, piece);
}

bool FormalSuggestion(int type, char* stem, size_t capacity, bool denied) {
  if (!SwitchesToPlainDeclarative(type) || type == 22 ||
      std::strlen(stem) + 1 > kWordTextSize)
    return false;
  char text[kWordTextSize];
  std::strcpy(text, stem);
  if (denied) {
    // 말다 before ㅂ: 맙시다.
    if (InflectKorean(type, kForm1, text, sizeof text, nullptr, 0) != 0 ||
        !Append(text, sizeof text, T().ji_mapsida))
      return false;
  } else {
    // The stem before an ending with 으 (먹으, 가), of an ㄹ stem without its
    // ㄹ (여), takes ㅂ on its last syllable: 먹읍, 갑, 엽.
    int form = type == 19 ? kForm3 : kForm4;
    if (InflectKorean(type, form, text, sizeof text, nullptr, 0) != 0 || text[0] == '\0')
      return false;
    char* last = LastSyllable(text);
    if (!IsDoubleByte(last) ||
        AddFinalConsonant(last, FinalConsonantTable::kAddBieup) != 1 ||
        !Append(text, sizeof text, T().sida))
      return false;
  }
  if (std::strlen(text) + 1 > capacity) return false;
  std::strcpy(stem, text);
  return true;
}

Status InitKoreanWordForms() {
  InitEndingTables();
  T();
  return status::kOk;
}
