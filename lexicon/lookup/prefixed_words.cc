#include "lexicon/lookup/prefixed_words.h"

#include <cstring>
#include <utility>
#include <vector>

#include "lexicon/base/korean_syllable.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/entry_compiler.h"
#include "lexicon/entries/entry_templates.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_hooks.h"
#include "lexicon/lookup/part_lookup.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_runs.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace {

using F = PrefixForm;
constexpr PrefixSense kUnsaid = PrefixSense::kUnsaid;
constexpr PrefixSense kKept = PrefixSense::kKept;
constexpr PrefixSense kTurned = PrefixSense::kTurned;

}  // namespace

// In the order in which a token is tried: a longer prefix before a shorter
// one that begins it ("contra", "counter" before "co").
const PrefixRow PrefixTable[kPrefixCount] = {
    {"Afro", kUnsaid},
    {"Shin", kUnsaid},
    {"Vice", kUnsaid},
    {"all", kUnsaid},
    {"anti", kTurned, "반", nullptr, F::kNone, F::kJoined},
    {"aqua", kUnsaid},
    {"auto", kKept, "자동으로", "자동", F::kBefore, F::kNone, F::kBefore, kNounOfAction},
    {"bio", kUnsaid},
    {"bi", kUnsaid},
    {"bye", kUnsaid},
    {"by", kUnsaid},
    {"contra", kTurned},
    {"counter", kTurned},
    {"co", kKept, nullptr, "공동", F::kNone, F::kNone, F::kBefore, kNounOfDoer},
    {"electro", kUnsaid},
    {"ex", kUnsaid},
    {"giga", kKept, nullptr, "기가", F::kNone, F::kNone, F::kBefore},
    {"inter", kKept, "상호", nullptr, F::kBefore},
    {"low", kUnsaid},
    {"mega", kKept, nullptr, "메가", F::kNone, F::kNone, F::kBefore},
    {"meta", kKept, nullptr, "메타", F::kNone, F::kNone, F::kBefore},
    {"micro", kKept, nullptr, "마이크로", F::kNone, F::kNone, F::kBefore},
    {"mono", kUnsaid},
    {"multi", kKept, nullptr, "다중", F::kNone, F::kNone, F::kBefore},
    {"must", kUnsaid},
    {"neo", kUnsaid},
    {"non", kTurned, nullptr, nullptr, F::kNone, F::kRelation},
    {"pico", kKept, nullptr, "피코", F::kNone, F::kNone, F::kBefore},
    {"post", kUnsaid},
    {"pre", kKept, "미리", nullptr, F::kBefore},
    {"quasi", kUnsaid},
    {"re", kKept, "다시", nullptr, F::kBefore},
    {"semi", kKept, "반", nullptr, F::kNone, F::kJoined},
    {"stat", kUnsaid},
    {"sub", kKept, nullptr, "하위", F::kNone, F::kNone, F::kBefore},
    {"super", kUnsaid},
    {"tera", kKept, nullptr, "테라", F::kNone, F::kNone, F::kBefore},
    {"then", kUnsaid},
    {"ultra", kUnsaid},
    {"un", kTurned, nullptr, nullptr, F::kNegated, F::kNegated},
};

namespace {

constexpr int32_t kMaxToken = 2049;

// The Korean pieces of the readings, in CP949.
struct KoreanPieces {
  std::string exists;            // 있는
  std::string lacks;             // 없는
  std::string not_existing;      // 있지 않은
  std::string doing;             // 하는
  std::string not_doing;         // 하지 않는
  std::string done;              // 된
  std::string not_done;          // 되지 않은
  std::string being;             // 한 (a 하다 adjective written whole)
  std::string not_being;         // 하지 않은
  std::string not_passive;       // 지 않은 (behind a passive's stem)
  std::string of_kind;           // 적 (of -적인)
  std::string not_of_kind;       // 이지 않은
  std::string not_after_closed;  // 이 아닌
  std::string not_after_open;    // 가 아닌
  std::string adverb;            // 하게
  std::string not_adverb;        // 하지 않게
  std::string non;               // 비
  std::string doer_ja;           // 자
  std::string doer_won;          // 원
  std::string doer_in;           // 인
};

const KoreanPieces& Negations() {
  using text_encoding::Cp949;
  static const KoreanPieces texts = {
      Cp949("있는"),      Cp949("없는"),    Cp949("있지 않은"), Cp949("하는"),
      Cp949("하지 않는"), Cp949("된"),      Cp949("되지 않은"), Cp949("한"),
      Cp949("하지 않은"), Cp949("지 않은"), Cp949("적"),        Cp949("이지 않은"),
      Cp949("이 아닌"),   Cp949("가 아닌"), Cp949("하게"),      Cp949("하지 않게"),
      Cp949("비"),        Cp949("자"),      Cp949("원"),        Cp949("인"),
  };
  return texts;
}

// The rows' Korean in CP949, converted once.
const std::string& RowKorean(const char* utf8) {
  static std::string converted[2 * kPrefixCount];
  static const char* sources[2 * kPrefixCount] = {};
  for (int i = 0; i < 2 * kPrefixCount; ++i) {
    if (sources[i] == utf8) return converted[i];
    if (sources[i] == nullptr) {
      sources[i] = utf8;
      converted[i] = text_encoding::Cp949(utf8);
      return converted[i];
    }
  }
  static const std::string none;
  return none;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0 &&
         dbcs::IsCharStart(text.c_str(), text.size() - end.size());
}

bool EndsWithLetters(const char* word, const char* end) {
  size_t n = std::strlen(word), m = std::strlen(end);
  if (n <= m) return false;
  for (size_t i = 0; i < m; ++i)
    if (ascii::Lower(word[n - m + i]) != end[i]) return false;
  return true;
}

bool IsHangulSyllable(const char* p) {
  auto lead = static_cast<unsigned char>(p[0]);
  auto trail = static_cast<unsigned char>(p[1]);
  return lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1 && trail <= 0xFE;
}

// One word of Hangul syllables: what a prefix may be joined to.
bool IsOneHangulWord(const std::string& text) {
  if (text.empty()) return false;
  for (size_t i = 0; i < text.size(); i += 2)
    if (i + 1 >= text.size() || !IsHangulSyllable(text.c_str() + i)) return false;
  return true;
}

// A Korean noun of a doer: 저자, 관리자, 직원, 관리인.
bool IsKoreanDoer(const std::string& korean) {
  const KoreanPieces& n = Negations();
  for (const std::string* end : {&n.doer_ja, &n.doer_won, &n.doer_in})
    if (EndsWith(korean, *end) && korean.size() > end->size()) return true;
  return false;
}

bool HasField(const StemReading& stem, const char* field) {
  int32_t code = SymbolToCode(field);
  for (int i = 0; code > 0 && i < stem.code_count; ++i)
    if (stem.codes[i] == code) return true;
  return false;
}

bool NounFits(const char* stem, int8_t kind) {
  static const char* const kAction[] = {"tion", "sion", "ing"};
  static const char* const kDoer[] = {"er", "or", "ist"};
  if (kind == kNounOfAction) {
    for (const char* end : kAction)
      if (EndsWithLetters(stem, end)) return true;
    return false;
  }
  if (kind == kNounOfDoer) {
    for (const char* end : kDoer)
      if (EndsWithLetters(stem, end)) return true;
    return false;
  }
  return true;
}

bool NounSenseFits(const StemReading& stem, int8_t kind, const std::string& korean) {
  if (stem.conj_row != 0 || !NounFits(stem.headword, kind)) return false;
  switch (kind) {
    case kNounOfComputing:
      return HasField(stem, "COMPUTING");
    case kNounOfAction:
      return HasField(stem, "ACTION");
    case kNounOfDoer:
      return IsKoreanDoer(korean);
  }
  return false;
}

int Row(char letter) {
  char text[2] = {letter, '\0'};
  return ConjClassIndex(text);
}

// 이 아닌 after a closed last syllable, 가 아닌 after an open one.
std::string NotBeing(const std::string& text) {
  bool closed = LastSyllableFinal(text.c_str()) == 0;
  const KoreanPieces& n = Negations();
  return text + (closed ? n.not_after_closed : n.not_after_open);
}

// Whether |text| ends in a verb's -아/-어 form and 있는: the state a change
// left (살아 있는, 열려 있는, 들떠 있는), not what one has (관심 있는, 읽을 수
// 있는).
bool ResultState(const std::string& text) {
  const KoreanPieces& n = Negations();
  std::string tail = " " + n.exists;
  if (!EndsWith(text, tail) || text.size() < tail.size() + 2) return false;
  const char* last = text.c_str() + text.size() - tail.size() - 2;
  if (!IsHangulSyllable(last)) return false;
  switch (OpenSyllableVowel(last)) {
    case kVowelA:
    case kVowelEo:
    case kVowelYeo:
    case kVowelAe:
    case kVowelWa:
    case kVowelWo:
    case kVowelWae:
    case kVowelYae:
    case kVowelE:
      return true;
    default:
      return false;
  }
}

// The negated Korean of an adjective (in the stored form of its class row),
// with its new row; |relation|: an adjective of relation (표준의, 비차단) too.
bool NegateAdjective(const std::string& text, int row, bool relation, std::string* out,
                     int* out_row) {
  *out_row = Row('k');
  const KoreanPieces& n = Negations();
  if (text.size() < 2 || !IsHangulSyllable(text.c_str() + text.size() - 2)) return false;
  if (row == Row('h')) {  // 안전(한)
    *out = text + n.not_being;
  } else if (row == Row('Z')) {  // 치명적(인), 만장일치(인)
    *out = EndsWith(text, n.of_kind) ? text + n.not_of_kind : NotBeing(text);
  } else if (row == Row('N') || row == Row('x')) {
    // 헌법의 is of the constitution, not being it: only "non" says "not X"
    // of such an adjective, with the Sino-Korean 비 (nonstandard 비표준의,
    // nonlinear 비선형의); unconstitutional is not 헌법이 아닌.  A word of one
    // syllable takes no 비 (nonnegative 음이 아닌).
    if (!relation || !IsOneHangulWord(text)) return false;
    if (text.size() >= 4) {
      *out = n.non + text;
      *out_row = row;
      return true;
    }
    *out = NotBeing(text);
  } else if (row == Row('k')) {  // written whole in its adnominal form
    std::string base;
    const std::string* replacement = nullptr;
    // A state a change left (살아 있는, 열려 있는) is denied as a whole: 살아
    // 있지 않은, not 살아 없는.
    const std::string* lacks = ResultState(text) ? &n.not_existing : &n.lacks;
    for (const auto& [from, to] :
         {std::pair{&n.exists, lacks}, std::pair{&n.doing, &n.not_doing},
          std::pair{&n.done, &n.not_done}, std::pair{&n.being, &n.not_being}}) {
      if (EndsWith(text, *from)) {
        base = text.substr(0, text.size() - from->size());
        replacement = to;
        break;
      }
    }
    if (replacement == nullptr || base.empty()) return false;
    *out = base + *replacement;
  } else {
    return false;
  }
  return true;
}

// A reading negated: an adjective as above, an adverb in -하게 (안전하지
// 않게), a past participle as the adjective of what was not done (대답되지
// 않은: unanswered; a verb with a passive of its own: 쓰이지 않은).  A verb in
// any other form has none: "un" before a verb mostly undoes it (unmount,
// unsettle) in ways one word cannot say.
bool NegatedReading(const StemReading& stem, bool relation, PrefixedReading* out) {
  const KoreanPieces& n = Negations();
  std::string korean(stem.korean);
  switch (stem.kind) {
    case StemKind::kAdjective:
      return NegateAdjective(korean, stem.conj_row, relation, &out->korean,
                             &out->conj_row);
    case StemKind::kAdverb:
      if (stem.conj_row != 0 || !EndsWith(korean, n.adverb)) return false;
      out->korean = korean.substr(0, korean.size() - n.adverb.size()) + n.not_adverb;
      return true;
    case StemKind::kParticiple:
      // The noun of a 하다 verb with 되다 (설치되지 않은); a noun of one
      // syllable is mostly a native word that has no 되다 (말하다).
      if (stem.conj_row == Row('H') && IsOneHangulWord(korean) && korean.size() >= 4) {
        out->korean = korean + n.not_done;
      } else if (stem.passive != nullptr && stem.passive[0] != '\0') {
        out->korean = std::string(stem.passive) + n.not_passive;
      } else {
        return false;
      }
      out->conj_row = Row('k');
      out->adjective = true;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool PrefixedKorean(const PrefixRow& row, const StemReading& stem, PrefixedReading* out) {
  if (stem.korean == nullptr || stem.korean[0] == '\0' || stem.headword == nullptr ||
      row.sense == PrefixSense::kUnsaid)
    return false;
  std::string korean(stem.korean);
  const KoreanPieces& n = Negations();
  StemKind kind = stem.kind;
  bool verbal = kind == StemKind::kVerb || kind == StemKind::kParticiple;
  PrefixForm form = verbal                         ? row.verb_form
                    : kind == StemKind::kNoun      ? row.noun_form
                    : kind == StemKind::kAdjective ? row.adjective_form
                    : kind == StemKind::kAdverb    ? row.adjective_form
                                                   : PrefixForm::kNone;
  *out = PrefixedReading{std::string(), stem.conj_row, false, false};
  bool long_word = std::strlen(stem.headword) >= static_cast<size_t>(kMinKeptWord);
  switch (form) {
    case PrefixForm::kNone:
      return false;
    case PrefixForm::kBefore: {
      const char* own = kind == StemKind::kNoun ? row.noun_korean : row.korean;
      if (own == nullptr) return false;
      if (verbal && (stem.conj_row != Row('H') || !long_word)) return false;
      if (kind == StemKind::kAdjective || kind == StemKind::kAdverb) return false;
      if (kind == StemKind::kNoun && !NounSenseFits(stem, row.noun_kind, korean))
        return false;
      out->korean = RowKorean(own) + " " + korean;
      out->keeps_passive = true;
      return true;
    }
    case PrefixForm::kJoined:
      // 반 before an adjective in -적인 of one word: 반사회적인, 반영구적인.
      if (row.korean == nullptr || kind != StemKind::kAdjective ||
          stem.conj_row != Row('Z') || !IsOneHangulWord(korean) ||
          !EndsWith(korean, n.of_kind))
        return false;
      out->korean = RowKorean(row.korean) + korean;
      return true;
    case PrefixForm::kNegated:
    case PrefixForm::kRelation:
      return NegatedReading(stem, form == PrefixForm::kRelation, out);
  }
  return false;
}

namespace {

// The code of the adjective that a participle becomes, with the reading's
// subclass.
int16_t AdjectiveCode(const Reading& r) {
  static const int16_t adjective = FindPosCode("adj");
  return static_cast<int16_t>((adjective << kPosCategoryShift) |
                              (r.posCode & kPosSubclassMask));
}

// A record being rewritten: the stem's record with the whole token as its
// headword and the prefixed translations appended to its texts.
class RecordRewrite {
 public:
  // Copies |record| (validated) with |headword| in place of its own.
  bool Start(const DictRecord* record, const char* headword) {
    size_t size = kDictRecordHeaderSize + static_cast<size_t>(record->length);
    std::memcpy(old_, record, size);
    DictRecordSections old_sections;
    if (SplitDictRecord(Old(), &old_sections) < 0) return false;
    const char* old_head = old_sections.texts;
    old_headword_ = old_head;
    int32_t old_head_size = static_cast<int32_t>(std::strlen(old_head)) + 1;
    int32_t head_size = static_cast<int32_t>(std::strlen(headword)) + 1;
    delta_ = head_size - old_head_size;
    int32_t texts_at = record->textsOffset;
    int32_t old_texts = record->length - texts_at;
    int32_t length = record->length + delta_;
    if (length > kMaxDictRecordBody || length <= texts_at) return false;
    // Header and sections before the texts, the new headword, the old texts
    // behind the old headword.
    uint8_t* body = bytes_ + kDictRecordHeaderSize;
    const uint8_t* old_body = old_ + kDictRecordHeaderSize;
    std::memcpy(bytes_, old_, kDictRecordHeaderSize + static_cast<size_t>(texts_at));
    std::memcpy(body + texts_at, headword, static_cast<size_t>(head_size));
    std::memcpy(body + texts_at + head_size, old_body + texts_at + old_head_size,
                static_cast<size_t>(old_texts - old_head_size));
    Record()->length = static_cast<int16_t>(length);
    if (SplitDictRecord(Record(), &sections_) < 0) return false;
    old_head_size_ = old_head_size;
    Relocate();
    return true;
  }

  // Appends |text| to the texts; its offset, or -1 when the record is full.
  int32_t AddText(const std::string& text) {
    DictRecord* r = Record();
    int32_t at = r->length - r->textsOffset;
    int32_t length = r->length + static_cast<int32_t>(text.size()) + 1;
    if (length > kMaxDictRecordBody) return -1;
    std::memcpy(bytes_ + kDictRecordHeaderSize + r->length, text.c_str(),
                text.size() + 1);
    r->length = static_cast<int16_t>(length);
    return at;
  }

  DictRecordSections& sections() { return sections_; }
  // The stem's own headword.
  const std::string& old_headword() const { return old_headword_; }
  DictRecord* Record() { return reinterpret_cast<DictRecord*>(bytes_); }
  size_t size() const {
    return kDictRecordHeaderSize +
           static_cast<size_t>(reinterpret_cast<const DictRecord*>(bytes_)->length);
  }

 private:
  DictRecord* Old() { return reinterpret_cast<DictRecord*>(old_); }

  // Every text offset behind the headword moves by the headword's change.
  void Relocate() {
    auto move = [&](int16_t* offset) {
      if (*offset >= old_head_size_) *offset = static_cast<int16_t>(*offset + delta_);
    };
    DictRecord* r = Record();
    for (int32_t h = 0; h < r->headCount; ++h) {
      if (DictHeadIrregularCount(sections_.heads[h]) > 0)
        move(&sections_.heads[h].irregular_text);
    }
    for (int32_t i = 0; i < r->readingCount; ++i) {
      move(&sections_.readings[i].translation);
      move(&sections_.readings[i].translation2);
    }
    for (int32_t i = 0; i < r->featureCount; ++i) {
      if (sections_.features[i].text >= 0) move(&sections_.features[i].text);
    }
    for (int32_t i = 0; i < r->codeCount; ++i) {
      int16_t& code = sections_.codes[i];
      if (!IsTextCode(code)) continue;
      int16_t offset = static_cast<int16_t>(-code);
      move(&offset);
      code = static_cast<int16_t>(-offset);
    }
  }

  alignas(4) uint8_t old_[kDictRecordMaxBytes];
  alignas(4) uint8_t bytes_[kDictRecordMaxBytes];
  DictRecordSections sections_ = {};
  int32_t delta_ = 0;
  int32_t old_head_size_ = 0;
  std::string old_headword_;
};

// The kind of word a reading's part of speech is.
StemKind KindOfReading(const Reading& r) {
  char tag[kPosTagSize];
  FormatPosTag(static_cast<PosCode>(r.posCode), tag);
  const char* name = tag + 1;
  auto starts = [&](const char* p) { return std::strncmp(name, p, std::strlen(p)) == 0; };
  if (starts("pt") || starts("pi")) return StemKind::kParticiple;
  if (starts("vi") || starts("vt") || starts("ii") || starts("it") || starts("gi") ||
      starts("gt") || starts("ri") || starts("rt"))
    return StemKind::kVerb;
  if (starts("ad") || starts("prd")) return StemKind::kAdjective;
  if (starts("av")) return StemKind::kAdverb;
  if (starts("no") || starts("nad")) return StemKind::kNoun;
  return StemKind::kOther;
}

// Rewrites the record that the stem's readings run[first] and the later ones
// with the same record share: their translations as the prefix makes them,
// the whole token as its headword, stored in the record buffer.  Each of
// those readings is pointed at the new record, or marked for dropping
// (sourceKind 0) when the prefix gives it nothing.
Status RewriteRecord(const PrefixRow& row, const char* token, Reading* run, int32_t count,
                     int32_t first) {
  const int32_t kind = run[first].sourceKind;
  const int32_t ref = run[first].recordRef;
  auto ours = [&](int32_t i) {
    return run[i].sourceKind == kind && run[i].recordRef == ref;
  };
  std::vector<bool> keep(static_cast<size_t>(count), false);
  DictRecord* record = nullptr;
  static RecordRewrite rewrite;
  bool any = false;
  if (row.sense != PrefixSense::kUnsaid && GetDictRecord(kind, ref, &record) >= 0 &&
      rewrite.Start(record, token)) {
    DictRecordSections& s = rewrite.sections();
    int32_t readings = s.record->readingCount;
    const std::string& stem_headword = rewrite.old_headword();
    // What each reading of the record became: its text, or none yet.
    std::vector<std::string> made(static_cast<size_t>(readings));
    for (int32_t i = first; i < count; ++i) {
      if (!ours(i) || run[i].readingIndex >= readings) continue;
      int32_t index = run[i].readingIndex;
      DictReading& rd = s.readings[index];
      bool own_verb = NamesOwnVerb(rd);
      bool codes_in = rd.first_code + rd.code_count <= s.record->codeCount;
      StemReading stem = {KindOfReading(run[i]),
                          stem_headword.c_str(),
                          DictRecordText(s, rd.translation),
                          rd.conj_class,
                          own_verb ? DictRecordText(s, rd.translation2) : nullptr,
                          s.codes + rd.first_code,
                          codes_in ? rd.code_count : 0};
      PrefixedReading made_now;
      if (!PrefixedKorean(row, stem, &made_now)) continue;
      // A reading that says what an earlier one of the same part of speech
      // says is left out (the two senses of "tell" both 말하다).
      int16_t code = made_now.adjective ? AdjectiveCode(run[i]) : run[i].posCode;
      bool repeated = false;
      for (int32_t j = first; j < i && !repeated; ++j)
        repeated = ours(j) && keep[j] && run[j].posCode == code &&
                   made[run[j].readingIndex] == made_now.korean;
      if (repeated) continue;
      // One reading of the record says one thing: a later reading of the
      // same sense that the prefix would make another Korean of is left out.
      if (!made[index].empty()) {
        keep[i] = made[index] == made_now.korean;
        if (keep[i]) run[i].posCode = code;
        continue;
      }
      int32_t at = rewrite.AddText(made_now.korean);
      std::string passive;
      if (own_verb && made_now.keeps_passive && stem.passive != nullptr)
        passive =
            made_now.korean.substr(0, made_now.korean.size() - std::strlen(stem.korean)) +
            stem.passive;
      int32_t passive_at = passive.empty() ? at : rewrite.AddText(passive);
      if (at < 0 || passive_at < 0) break;
      // The appended texts lie behind the sections: |rd| is still in place.
      rd.translation = static_cast<int16_t>(at);
      rd.translation2 = static_cast<int16_t>(passive_at);
      if (own_verb && passive.empty()) {
        rd.ending_code = static_cast<uint8_t>(rd.ending_code & ~kPassiveKindMask);
        rd.passive_class = 0;
      }
      rd.conj_class = static_cast<uint8_t>(made_now.conj_row);
      rd.final_class = static_cast<uint8_t>(LastSyllableFinal(made_now.korean.c_str()));
      if (made_now.adjective) {
        run[i].posCode = code;
        char name[kPosNameSize];
        PosCodeName(run[i].posCode >> kPosCategoryShift, name);
        std::memcpy(rd.category, name, sizeof rd.category);
      }
      made[index] = made_now.korean;
      keep[i] = true;
      any = true;
    }
  }
  Status stored =
      any ? StoreDictRecord(rewrite.Record(), rewrite.size()) : status::kBadRecord;
  if (stored == status::kNoRoom) return stored;
  for (int32_t i = first; i < count; ++i) {
    if (!ours(i)) continue;
    if (stored < 0 || !keep[i]) {
      run[i].sourceKind = 0;
    } else {
      run[i].sourceKind = static_cast<uint8_t>(kSourceSynthesized);
      run[i].recordRef = stored;
    }
  }
  return 0;
}

bool BeginsWith(const char* token, int32_t length, const char* prefix) {
  auto n = static_cast<int32_t>(std::strlen(prefix));
  if (length < n + kMinPrefixStem) return false;
  for (int32_t i = 0; i < n; ++i)
    if (ascii::Lower(token[i]) != ascii::Lower(prefix[i])) return false;
  return true;
}

int DropUnsaid(const Reading& reading, void*) {
  return reading.sourceKind == 0 ? kFilterDrop : kFilterKeep;
}

}  // namespace

Status PrefixAndStemReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (text == nullptr || span == nullptr || list == nullptr || span->start < 0)
    return status::kBadArgument;
  int32_t length = span->length;
  if (length <= kMinPrefixStem || length > kMaxToken) return 0;
  const char* token = text + span->start;
  for (int32_t i = 0; i < length; ++i)
    if (!ascii::IsLetter(token[i])) return 0;
  static char whole[kMaxToken + 1];
  std::memcpy(whole, token, static_cast<size_t>(length));
  whole[length] = '\0';
  for (const PrefixRow& row : PrefixTable) {
    if (!BeginsWith(token, length, row.prefix)) continue;
    const char* stem = whole + std::strlen(row.prefix);
    auto stem_length = static_cast<int32_t>(std::strlen(stem));
    int32_t first = ReadingCount(list);
    TokenSpan found_span;
    Status found = LookUpPartText(stem, stem_length, span->flags,
                                  span->mode & ~kModeFallback, list, &found_span);
    if (found < 0) return found;
    if (found == 0) continue;
    // The first prefix whose stem is a word decides, whatever it gives.
    Reading* run = RunAt(list, first);
    std::vector<bool> done(static_cast<size_t>(found), false);
    for (int32_t i = 0; i < found; ++i) {
      if (done[i]) continue;
      int32_t kind = run[i].sourceKind;
      int32_t ref = run[i].recordRef;
      for (int32_t j = i; j < found; ++j)
        if (run[j].sourceKind == kind && run[j].recordRef == ref) done[j] = true;
      Status s = RewriteRecord(row, whole, run, found, i);
      if (s < 0) return s;
    }
    Status kept = FilterRun(list, first, found, &DropUnsaid, nullptr, 0);
    if (kept < 0) return kept;
    int32_t count = ReadingCount(list) - first;
    if (count <= 0) return 0;
    run = RunAt(list, first);
    SetRunStart(run, count, span->start);
    SetRunLength(run, count, span->length);
    Status checked = CurrentLookUpHooks().check_readings(run, count);
    if (checked < 0) return checked;
    span->firstLength = span->length;
    span->longestLength = span->length;
    return count;
  }
  return 0;
}
