#include "engine/generation/generate_sentence.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "engine/korean/ending_table.h"
#include "engine/korean/korean_text.h"
#include "engine/korean/output_text.h"
#include "engine/korean/particles.h"
#include "engine/korean/word_forms.h"
#include "engine/transfer/node_particles.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"
#include "platform/text_encoding.h"

namespace {

constexpr uint16_t kLinkTemporaryMark = 0x2000;
constexpr uint16_t kLinkNodeLimit = 0x4000;
constexpr uint8_t kNextWordRaised = 80;
constexpr int16_t kResolvedNone = -2;
constexpr int kDefaultForm = 3;
constexpr int kFormAdnominal = 4;
constexpr int kFormInformal = 1;
constexpr uint16_t kFormArticleSeen = 0x800;
constexpr uint16_t kFormFirstCapital = 0x8000;
constexpr uint16_t kQuoteOpenSingle = 0x1;
constexpr uint16_t kQuoteCloseSingle = 0x2;
constexpr uint16_t kQuoteOpenDouble = 0x4;
constexpr uint16_t kQuoteCloseDouble = 0x8;
constexpr int32_t kLookUpAnyCase = 0x02;
constexpr int32_t kLookUpFirstCase = 0x01;
constexpr uint8_t kUnitTypeSilentArticle = 1;

// Texts generation writes, converted to CP949 once.
struct GenerationTexts {
  std::string clause_connective;  // before a node of role class '%'
  std::string open_double, open_single, close_double, close_single;
  std::string plural;       // 들
  std::string conjunction;  // a conjunction word whose 와 follows the word before
  std::string wa;
  std::string subject;  // 이
  std::string na, nae, nugu, nu;
  std::string list_separator;  // ∥
  // The genitive particle, and the adnominal ending after which it is not
  // said: a clause that already ends in its modifier form ("사용하는")
  // takes no 의 before its noun.
  std::string no_particle, no_mark;
  std::string closing_brackets;
  std::string ji, doe;
  std::string
      clause_and;  // 그리고  // last syllables of a translation that is passive in form
};

const GenerationTexts& Texts() {
  using text_encoding::Cp949;
  static const GenerationTexts texts = {Cp949("고，"),
                                        Cp949("“"),
                                        Cp949("‘"),
                                        Cp949("”"),
                                        Cp949("’"),
                                        Cp949("들"),
                                        Cp949("* *와"),
                                        Cp949("와"),
                                        Cp949("이"),
                                        Cp949("나"),
                                        Cp949("내"),
                                        Cp949("누구"),
                                        Cp949("누"),
                                        Cp949("∥"),
                                        Cp949("의"),
                                        Cp949("는"),
                                        Cp949("）〕〉＞》」』】≫］｝"),
                                        Cp949("지"),
                                        Cp949("되"),
                                        Cp949("그리고")};
  return texts;
}

int32_t g_option_word = 0;

// What the node's own word left for the node's tail: whether it was spoken,
// whether it is silent, and its particle text (in the tail pool).
struct NodeTail {
  bool spoken;
  bool silent;
  int32_t particle;   // offset in g_tail_pool, -1 none
  int32_t word_text;  // the text the word was spoken as, -1 none
};
NodeTail g_tails[kMaxTreeNodes];
// Every particle is at most one buffer long and the whole text at most one
// output buffer, so two output buffers hold every particle of a sentence.
constexpr int32_t kTailPoolSize = 2 * static_cast<int32_t>(kOutputTextLimit) + 2;
char g_tail_pool[kTailPoolSize];
int32_t g_tail_used = 0;
bool g_overflow = false;

// The work area of one word.
struct WorkArea {
  char stem[kWordTextSize];
  char attachment[kWordTextSize];
  char particle[kParticleBufferSize];
};
WorkArea g_work;

int32_t StoreTail(const char* text) {
  size_t length = std::strlen(text);
  if (g_tail_used + static_cast<int32_t>(length) + 1 > kTailPoolSize) {
    g_overflow = true;
    return -1;
  }
  int32_t at = g_tail_used;
  std::memcpy(g_tail_pool + at, text, length + 1);
  g_tail_used += static_cast<int32_t>(length) + 1;
  return at;
}

// --- Items -------------------------------------------------------------------

int16_t AddOutputItem(SentenceResult* r, int32_t length, int16_t word) {
  if (r->header.item_count >= r->item_room) {
    g_overflow = true;
    return -1;
  }
  const char* out = OutputText();
  int32_t end = OutputTextLength();
  int32_t start = end - length;
  if (start < 0) start = 0, length = end;
  if (length > 1 && out[start] == ' ') {
    ++start;
    --length;
  }
  if (length > 1 && out[start + length - 1] == ' ') {
    bool two = length > 2 && out[start + length - 2] == ' ';
    length -= two ? 2 : 1;
  }
  int16_t index = r->header.item_count++;
  r->items[index] = OutputItem{static_cast<int16_t>(start), static_cast<int16_t>(length),
                               word, kLinkNone};
  if (word >= 0 && word < r->header.word_count) r->words[word].item = index;
  return index;
}

int32_t Append(const char* text, int mode) { return AppendOutputText(text, mode); }

// --- Whether a word is spoken ---------------------------------------------------

bool IsUpperOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool ShouldGenerateWord(const SentenceResult* r, int16_t n, int16_t w) {
  OutputWord& word = Tree().outputWords[w];
  int16_t parent = ParentOf(n);
  const char* parent_text = NodeKorean(parent);
  if (TagIs(word.tag, "ar4")) {
    word.form = static_cast<int16_t>(word.form | kFormArticleSeen);
    if (std::strcmp(parent_text, "*") == 0) return false;
  }
  if (word.english == nullptr || std::strcmp(word.english, "the") != 0) return true;
  if (IsOneOf(static_cast<uint8_t>(parent_text[0]), "*+-")) return false;
  if (word.source == 32) return true;
  if ((IsNode(parent) && FirstChildOf(parent) != n) || IsNode(FirstChildOf(n)) ||
      IsNode(NextOf(n)) || r->header.unit_type == kUnitTypeSilentArticle) {
    return false;
  }
  int16_t pw = WordOf(parent);
  if (!IsNode(parent) || pw < 0) return true;
  if (CatOf(parent) == 'A') return false;
  const char* tag = Tree().outputWords[pw].tag;
  for (const char* t : {"no6", "no5", "no7", "noq", "nam"}) {
    if (TagIs(tag, t)) return false;
  }
  int16_t position = Tree().outputWords[pw].first;
  if (position >= 0 && r->text != nullptr &&
      static_cast<size_t>(position) < strnlen(r->text, kTextBufferSize) &&
      IsUpperOrDigit(r->text[position])) {
    return false;
  }
  return true;
}

// --- The word itself ------------------------------------------------------------

void ApplyFormMasks(uint32_t* flags, int form) {
  korean_forms::VerbFormMasks masks = korean_forms::FormMasks(form);
  *flags = (*flags | masks.set) & ~masks.clear;
}

// The copula's 이 before an ending of 라 (라고, 라는) is dropped after a noun
// that ends in a vowel: 버그라고, 버그라는 점에 (파일이라고 keeps it).
void DropCopulaBeforeRa(int type, char* stem, const char* particle) {
  static const std::string i = text_encoding::Cp949("이");
  static const std::string ra = text_encoding::Cp949("라");
  if (type != 23 && type != 24 && type != 27) return;
  if (!korean_text::StartsWith(particle, ra)) return;
  char* last = const_cast<char*>(korean_text::LastChar(stem));
  if (!korean_text::EndsWith(stem, i) || last == stem) return;
  const char* before = korean_text::CharBefore(stem, last);
  int initial = 0, vowel = 0, final_consonant = 0;
  if (before == nullptr ||
      !korean_text::SyllableParts(before, &initial, &vowel, &final_consonant) ||
      final_consonant != 0)
    return;
  *last = '\0';
}

bool StartsSilent(const char* particle) {
  return IsOneOf(static_cast<uint8_t>(particle[0]), "*+-");
}

// Builds and emits node |n|'s word; fills the node's tail record.
// A numeral that counts the noun after it takes its adnominal form: 하나 한,
// 둘 두, 셋 세, 넷 네, 스물 스무 (also at the end of 스물하나 and the like).
void AdnominalNumeral(char* stem, size_t capacity) {
  static const std::pair<std::string, std::string> kForms[] = {
      {text_encoding::Cp949("하나"), text_encoding::Cp949("한")},
      {text_encoding::Cp949("둘"), text_encoding::Cp949("두")},
      {text_encoding::Cp949("셋"), text_encoding::Cp949("세")},
      {text_encoding::Cp949("넷"), text_encoding::Cp949("네")},
      {text_encoding::Cp949("스물"), text_encoding::Cp949("스무")},
  };
  size_t length = std::strlen(stem);
  for (const auto& [counted, adnominal] : kForms) {
    if (length < counted.size() ||
        std::memcmp(stem + length - counted.size(), counted.data(), counted.size()) != 0)
      continue;
    size_t keep = length - counted.size();
    if (keep + adnominal.size() < capacity)
      std::memcpy(stem + keep, adnominal.c_str(), adnominal.size() + 1);
    return;
  }
}

// A clause of its own: its words end in their final form.
bool IsClauseNode(int16_t n) {
  uint8_t cat = CatOf(n);
  return (cat >= '1' && cat <= '9') || cat == 'z' || cat == 'V';
}

// The passive suffix of a word generated as a passive.  An entry that names
// none takes the productive one: 되다 after a 하다 verb (건설되다), -어지다
// after the others (지어지다).  A participle read in an intransitive sense
// (tag "pi": 지치다 of "tired", 닫히다 of "closed") and a translation that is
// passive in its own form (깨지다, 되다) have no passive to make: they are
// spoken as they stand, without the passive option.
uint8_t PassiveEntryStyle(const char* stem, const char* tag, int type, uint8_t style,
                          uint32_t* option_bits) {
  constexpr int kHadaVerb = 1;
  // A passive of the verb's own that was not said (its text was changed
  // after look-up) names no suffix.
  if ((style & kPassiveKindMask) == kLexicalPassive)
    style = static_cast<uint8_t>(style & ~kPassiveKindMask);
  if ((*option_bits & kPassiveBit) == 0 || (style & 0x0F) != 0) return style;
  bool intransitive = tag != nullptr && tag[0] == 'p' && tag[1] == 'i';
  size_t length = std::strlen(stem);
  const char* last = length >= 2 ? stem + length - 2 : nullptr;
  // A 하다 verb's noun may end in either syllable (유지하다, 방지하다): its
  // passive is 되다 all the same (유지되다).
  bool own_form =
      type != kHadaVerb && last != nullptr && (Texts().ji == last || Texts().doe == last);
  if (intransitive || own_form) {
    *option_bits &= ~kPassiveBit;
    return style;
  }
  // A 하다 verb whose stem is one syllable is no noun with 하다 (말하다,
  // 더하다, 피하다): its passive is 해지다 (말해지다), not 되다.
  bool noun_stem = !(length == 2 && korean_text::IsDoubleByte(stem));
  return static_cast<uint8_t>((style & 0xF0) | (type == kHadaVerb && noun_stem ? 6 : 5));
}

// |quote| after a blank, unless it opens the text or follows a blank or
// an opening bracket.
void AppendOpeningQuote(const std::string& quote) {
  int32_t length = OutputTextLength();
  const char* out = OutputText();
  bool apart = length > 0 && out[length - 1] != ' ' && out[length - 1] != '(' &&
               out[length - 1] != '[';
  Append(apart ? (" " + quote).c_str() : quote.c_str(), kJoinKeepBlank);
}

// The passive of a causative 시키다 verb is its 되다 verb: 손상시키다 ->
// 손상되다 (the archive is damaged: 손상되었다), never 손상시켜지다.  The
// stem in |stem| becomes the 하다 verb's noun (손상), of type |*type| 하다,
// whose passive is that 되다 verb, a lasting state included (손상되어 있다).
void CausativePassive(char* stem, int* type, uint32_t option_bits) {
  constexpr int kHadaVerb = 1;
  static const std::string causative = text_encoding::Cp949("시키");
  if ((option_bits & kPassiveBit) == 0 || !korean_text::EndsWith(stem, causative)) return;
  size_t keep = std::strlen(stem) - causative.size();
  if (keep == 0) return;
  stem[keep] = '\0';
  *type = kHadaVerb;
}

// A verb whose Korean holds its own object (설정을 해제하다, 전원을
// 공급하다) says that object as the subject of its passive: 설정이
// 해제되다, never an object particle before a passive verb.  The last
// object particle before a blank in |stem| becomes the subject's.
// What is given is received: the passive of such a 주다 verb (영향을 주다,
// 권한을 주다) is its 받다 verb, the object kept (영향을 받다), spoken
// without the passive option.
void EmbeddedObjectAsSubject(char* stem, uint32_t* option_bits) {
  static const std::string give = text_encoding::Cp949("을 주");
  static const std::string give_after_vowel = text_encoding::Cp949("를 주");
  static const std::string receive = text_encoding::Cp949("받");
  if (korean_text::EndsWith(stem, give) ||
      korean_text::EndsWith(stem, give_after_vowel)) {
    std::memcpy(stem + std::strlen(stem) - receive.size(), receive.data(),
                receive.size());
    *option_bits &= ~kPassiveBit;
    return;
  }
  static const std::string consonant_object = text_encoding::Cp949("을 ");
  static const std::string vowel_object = text_encoding::Cp949("를 ");
  static const std::string consonant_subject = text_encoding::Cp949("이");
  static const std::string vowel_subject = text_encoding::Cp949("가");
  std::string_view text(stem);
  size_t at_consonant = text.rfind(consonant_object);
  size_t at_vowel = text.rfind(vowel_object);
  bool vowel = at_vowel != std::string_view::npos &&
               (at_consonant == std::string_view::npos || at_vowel > at_consonant);
  size_t at = vowel ? at_vowel : at_consonant;
  if (at == std::string_view::npos || at == 0) return;
  const std::string& subject = vowel ? vowel_subject : consonant_subject;
  std::memcpy(stem + at, subject.data(), subject.size());
}

// The reading of word |w| when it names a verb of its own for the word's
// change (kLexicalPassive) and the word is spoken as that reading's own text
// (|text|, the stem built from it unchanged): a text the transfer or the
// learning dictionary chose keeps the productive forms.  Else null.
const DictReading* OwnVerbReading(int16_t w, const char* text, const char* stem) {
  if (w < 0 || w >= Tree().wordCount || text == nullptr || std::strcmp(stem, text) != 0)
    return nullptr;
  const TreeWord& tw = Tree().words[w];
  const DictReading* entry = tw.entry;
  if (entry == nullptr || tw.texts == nullptr || !NamesOwnVerb(*entry) ||
      std::strcmp(text, tw.texts + entry->translation) != 0)
    return nullptr;
  return entry;
}

// A verb whose entry names its own passive (쓰다: 쓰이다, 열다: 열리다,
// 줄이다: 줄어들다) says that verb in the passive, never the productive
// -어지다 (써지다, 줄여지다): |stem| becomes the passive's, spoken without
// the passive option.  A passive participle before its noun is the
// passive's past adnominal (쓰인 편지), as the productive one is (만들어진
// 파일), never the retrospective.
void LexicalPassive(OwnPassive own, int form, char* stem, size_t capacity,
                    uint32_t* option_bits, int* type, int* modal_number) {
  if ((*option_bits & kPassiveBit) == 0 || own.stem == nullptr) return;
  constexpr uint32_t kModalBit = 0x20000;
  bool state = *modal_number == kResultingState && (*option_bits & kModalBit) == 0;
  if (!LexicalPassiveStem(stem, capacity, own.stem, own.type, state, type)) return;
  *option_bits &= ~kPassiveBit;
  if (state) *modal_number = 0;
  constexpr uint32_t kPerfectPast = 0x00100000;
  constexpr uint32_t kSimplePast = 0x00200000;
  if (form == korean_forms::kFormT && *option_bits == kPerfectPast)
    *option_bits = kSimplePast;
}

// An adjective that is the state a change left names in its entry the verb
// that says it as a predicate (가득 찬: 가득 차다, 빈: 비어 있다); the word
// forms say it so where a predicate is wanted.
void StateVerb(int16_t w, const char* text, const char* stem, int type,
               WordFormBuffers* buffers) {
  constexpr int kRegularAdjective = 26;
  const DictReading* entry =
      type == kRegularAdjective ? OwnVerbReading(w, text, stem) : nullptr;
  if (entry == nullptr) return;
  buffers->state_verb = Tree().words[w].texts + entry->translation2;
  buffers->state_verb_type = entry->passive_class;
}

void BuildNodeWord(SentenceResult* r, int16_t n) {
  NodeTail& tail = g_tails[n];
  tail = NodeTail{false, false, -1, -1};
  int16_t w = WordOf(n);
  if (w < 0) return;
  const GenerationTexts& texts = Texts();
  OutputWord& word = Tree().outputWords[w];
  WorkArea& work = g_work;
  work.stem[0] = work.attachment[0] = work.particle[0] = '\0';
  uint8_t cat = CatOf(n);
  bool not_here =
      cat == 'B' || cat == 'X' ||
      (RoleOf(n) == 'P' && !IsNode(FirstChildOf(n)) &&
       (TagIs(word.tag, "npr") || TagIs(word.tag, "pre") || TagIs(word.tag, "btw")));
  if (not_here) {
    if (cat == 'B') AddOutputItem(r, 0, w);
    return;
  }
  if (!ShouldGenerateWord(r, n, w)) {
    AddOutputItem(r, 0, w);
    return;
  }
  // An opening quote stands apart from the word before it (낱말 “foo”는).
  if ((word.form & kQuoteOpenDouble) != 0) {
    AppendOpeningQuote(texts.open_double);
  } else if ((word.form & kQuoteOpenSingle) != 0) {
    AppendOpeningQuote(texts.open_single);
  }
  DegreePrefix(word.wordType, word.slotClass, work.stem, sizeof work.stem);
  korean_text::Append(work.stem, sizeof work.stem, word.text != nullptr ? word.text : "");
  if (Node(n).entryKind == 'p')
    korean_text::Append(work.stem, sizeof work.stem, texts.plural);
  // The joiner puts no blank after punctuation; a comma between words keeps
  // one after it, as written Korean has.  Two commas that the reordering
  // brought together (around a clause moved before its noun) are one.
  if (TagIs(word.tag, "cma") && std::strcmp(work.stem, ",") == 0) {
    int32_t length = OutputTextLength();
    const char* out = OutputText();
    if (length >= 2 && out[length - 2] == ',' && out[length - 1] == ' ') {
      work.stem[0] = '\0';
    } else {
      korean_text::Append(work.stem, sizeof work.stem, " ");
    }
  }
  if (CatOf(n) == 'U' && TagIs(word.tag, "num") && IsOneOf(CatOf(ParentOf(n)), "CEKNOQS"))
    AdnominalNumeral(work.stem, sizeof work.stem);
  RenderWordText(work.stem, sizeof work.stem, static_cast<uint16_t>(word.form));
  if (texts.conjunction == work.stem) {
    // The conjunction 와 joins nouns and takes the form that fits the word
    // spoken before it; after a predicate, whose own ending joins the
    // clauses (하고), it says nothing; after a whole clause, which ends in
    // its final form, or with nothing before it (a sentence that opens with
    // "And"), or after an adverb (clearly and legibly: 분명히 그리고 읽기
    // 쉽게), it is spoken as the adverb 그리고.
    // The English comma before the coordinator ("A, B, and C") stands
    // between them, silent: the form fits the member before it.
    int16_t prev = PrevSibling(n);
    while (IsNode(prev) && CatOf(prev) == 'B') prev = PrevSibling(prev);
    int16_t prev_word = WordOf(prev);
    if (prev_word >= 0 && Tree().outputWords[prev_word].conjClass != 0) {
      work.stem[0] = '\0';
    } else if (!IsNode(prev) || (prev_word < 0 && IsClauseNode(prev)) ||
               CatOf(prev) == 'D') {
      korean_text::CopyText(work.stem, sizeof work.stem, texts.clause_and.c_str());
    } else {
      char wa[16];
      korean_text::CopyText(wa, sizeof wa, texts.wa.c_str());
      const NodeTail* before = IsNode(prev) ? &g_tails[prev] : nullptr;
      const char* spoken = before != nullptr && before->word_text >= 0
                               ? g_tail_pool + before->word_text
                               : nullptr;
      ChooseNodeParticleForm(prev, spoken, wa, sizeof wa);
      std::snprintf(work.stem, sizeof work.stem, "* *%s", wa);
    }
  }
  if (word.particleText != nullptr) {
    korean_text::CopyText(work.particle, sizeof work.particle, word.particleText);
  }
  tail.silent = StartsSilent(work.particle);
  int form =
      CombineNodeParticles(n, w, work.particle, sizeof work.particle, word.particleClass);
  if (word.conjClass != 0 && form == kFormAdnominal &&
      std::strcmp(NodeKorean(ParentOf(n)), "-") == 0) {
    form = kFormInformal;
  }
  // A predicate said as a thing, before the noun 것, is in its adnominal
  // form (만드는 것, 행동하는 것), never the plain declarative with 것 behind
  // it (만든다 것).
  static const std::string before_thing = text_encoding::Cp949("  것");
  if (word.conjClass != 0 && form == kDefaultForm &&
      korean_text::StartsWith(work.particle, before_thing)) {
    form = kFormAdnominal;
  }
  uint8_t mark = 0;
  WordFormBuffers buffers = {work.stem,       sizeof work.stem,
                             work.attachment, sizeof work.attachment,
                             work.particle,   sizeof work.particle};
  uint32_t option_bits = word.features;
  int type = word.conjClass;
  int modal_number = word.variant;
  // A predicate joined to the next clause with 고, 지만, 거나 or 서 takes the
  // connective on its stem (열리고, 되었지만, 늦어서), and one done before the
  // next takes its adnominal before 다음 (연 다음): the polite ending belongs
  // to the last predicate alone, never inside the joined clause (열립니고,
  // 열었습니지만, 열었습닌 다음).
  static const std::string joining[] = {
      text_encoding::Cp949("고"), text_encoding::Cp949("지만"),
      text_encoding::Cp949("거나"), text_encoding::Cp949("서"),
      text_encoding::Cp949("  다음")};
  constexpr uint32_t kPoliteBit = 0x10;
  if (type != 0 && std::find(std::begin(joining), std::end(joining), work.particle) !=
                       std::end(joining))
    option_bits &= ~kPoliteBit;
  OwnPassive own = {};
  if (const DictReading* entry = OwnVerbReading(w, word.text, work.stem)) {
    own.stem = Tree().words[w].texts + entry->translation2;
    own.type = entry->passive_class;
  }
  uint8_t style = PassiveWordForm(word.tag, own, form, work.stem, sizeof work.stem,
                                  &option_bits, &type, &modal_number, Node(n).entryStyle);
  StateVerb(w, word.text, work.stem, type, &buffers);
  int class_byte =
      GenerateWordForm(type, &form, &mark, option_bits, modal_number, buffers, style);
  DropCopulaBeforeRa(type, work.stem, work.particle);
  if (texts.subject == work.particle) {
    // The hearer 너 is 네 before the subject particle, as 나 is 내 (네가 산
    // 책), whichever pass gave it the particle.
    static const std::string neo = text_encoding::Cp949("너");
    static const std::string ne = text_encoding::Cp949("네");
    if (texts.na == work.stem)
      korean_text::CopyText(work.stem, sizeof work.stem, texts.nae.c_str());
    if (neo == work.stem) korean_text::CopyText(work.stem, sizeof work.stem, ne.c_str());
    if (texts.nugu == work.stem) {
      korean_text::CopyText(work.stem, sizeof work.stem, texts.nu.c_str());
    }
  }
  TranWord& tw = r->words[w];
  tail.spoken = true;
  if (tail.silent) {
    int32_t added = Append(" ", kJoinWord);
    AddOutputItem(r, added > 0 ? 1 : 0, w);
  } else if (!IsNode(Node(n).movedFrom)) {
    AttachWordText(work.stem, sizeof work.stem, work.attachment);
    int mode = TagIs(word.tag, "unt") ? kJoinUnitWord : kJoinWord;
    int32_t added = Append(work.stem, mode);
    AddOutputItem(r, added, w);
    tail.word_text = StoreTail(work.stem);
    tw.verb_form = static_cast<uint8_t>(form);
    ApplyFormMasks(&tw.form_flags, form);
  } else {
    int32_t added = Append(work.stem, kJoinWord);
    AddOutputItem(r, added, w);
    tw.verb_form = static_cast<uint8_t>(class_byte);
    ApplyFormMasks(&tw.form_flags, class_byte);
    added = Append(work.attachment, kJoinWord);
    tail.word_text = StoreTail(work.attachment[0] != '\0' ? work.attachment : work.stem);
    int16_t moved = Node(n).movedFrom;
    int16_t m = WordOf(moved);
    if (m >= 0) {
      tw.governor = moved;
      AddOutputItem(r, added, m);
      r->words[m].verb_form = static_cast<uint8_t>(form);
      ApplyFormMasks(&tw.form_flags, form);
    }
  }
  tw.generation_mark = mark;
  tail.particle = StoreTail(work.particle);
  if ((word.form & kQuoteCloseDouble) != 0) {
    Append(texts.close_double.c_str(), kJoinAttached);
  } else if ((word.form & kQuoteCloseSingle) != 0) {
    Append(texts.close_single.c_str(), kJoinAttached);
  }
}

// --- The node's tail -------------------------------------------------------------

void SetEntryItem(SentenceResult* r, int16_t entry, int16_t item) {
  if (entry >= 0 && entry < r->header.entry_count) r->entries[entry].particle_item = item;
}

// True when the output so far ends in a comma, colon or semicolon (blanks
// aside): the fragments of a list are already apart, and a separator there
// would stand in the text ("2.0(“라이선스”); 너는", not "; ∥ 너는").  None of
// these marks is ever a trail byte.
bool EndsInSeparatingMark() {
  const char* out = OutputText();
  int32_t end = OutputTextLength();
  while (end > 0 && out[end - 1] == ' ') --end;
  return end > 0 && std::strchr(",;:", out[end - 1]) != nullptr;
}

void EmitNodeTail(SentenceResult* r, int16_t n, bool tail_walked) {
  TreeNode& node = Node(n);
  const GenerationTexts& texts = Texts();
  const char* close = NodeText(node.closeText);
  if (close != nullptr) Append(close, kJoinWord);
  int16_t w = WordOf(n);
  const NodeTail& tail = g_tails[n];
  bool predicate = w >= 0 && Tree().outputWords[w].conjClass != 0;
  if (tail.spoken || predicate) {
    char particle[kParticleBufferSize] = "";
    if (tail.particle >= 0) {
      korean_text::CopyText(particle, sizeof particle, g_tail_pool + tail.particle);
    }
    const char* out = OutputText();
    int32_t length = OutputTextLength();
    bool skip = tail_walked && texts.no_particle == particle && length >= 2 &&
                std::memcmp(out + length - 2, texts.no_mark.data(), 2) == 0;
    if (!skip) {
      int32_t added = 0;
      if (!tail.silent) {
        const char* spoken = tail.word_text >= 0 ? g_tail_pool + tail.word_text : nullptr;
        // A particle behind the closing bracket of an aside takes the form
        // its noun asks for (시험(병합)을).
        int16_t aside_noun = FirstChildOf(ParentOf(n));
        if (CatOf(n) == ')' && particle[0] != '\0' && WordOf(aside_noun) >= 0)
          spoken = NodeKorean(aside_noun);
        // A name with its number said behind it (버전 2는, 릴리스 3.1은):
        // the particle fits the number.
        for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
          if (CatOf(c) == 'W' && WordOf(c) >= 0) spoken = NodeKorean(c);
        ChooseNodeParticleForm(n, spoken, particle, sizeof particle);
        added = Append(particle, kJoinAttached);
      }
      int16_t raised = node.raisedFrom;
      int16_t rw = WordOf(raised);
      const char* rtext = rw >= 0 ? NodeKorean(raised) : "";
      int16_t item = -1;
      const char* piece = OutputText() + OutputTextLength() - added;
      const char* found =
          rtext[0] != '\0' && added > 0 ? std::strstr(piece, rtext) : nullptr;
      if (found != nullptr) {
        int32_t before = static_cast<int32_t>(found - piece);
        int32_t middle = static_cast<int32_t>(std::strlen(rtext));
        int32_t after = added - before - middle;
        // Each part is an item over its own bytes: the item ends where the
        // part ends, so the later parts are counted back from the end.
        int32_t end = OutputTextLength();
        auto part = [&](int32_t part_end, int32_t part_length, int16_t part_word) {
          if (part_length <= 0) return int16_t{-1};
          int16_t index = AddOutputItem(r, part_length, part_word);
          if (index >= 0) {
            r->items[index].position = static_cast<int16_t>(part_end - part_length);
            r->items[index].length = static_cast<int16_t>(part_length);
          }
          return index;
        };
        part(end - after - middle, before, -1);
        item = part(end - after, middle, rw);
        part(end, after, -1);
      } else {
        item = AddOutputItem(r, added, rw);
      }
      if (item >= 0) {
        SetEntryItem(r, node.preItem, item);
        if (w >= 0) {
          SetEntryItem(r, Tree().outputWords[w].mainItem, item);
          SetEntryItem(r, Tree().outputWords[w].altItem, item);
        }
        if (node.noteItem >= 0 && node.noteItem < r->header.item_count) {
          r->items[node.noteItem].link = static_cast<uint16_t>(kLinkSecondSpan | item);
          r->items[item].link = static_cast<uint16_t>(kLinkOwnsParticle | node.noteItem);
        } else {
          r->items[item].link =
              static_cast<uint16_t>(node.origin >= 0 ? node.origin : kLinkNone);
        }
      }
    }
  }
  if (n != 0 && node.roleClass == 'z' &&
      (IsNode(node.next) || RoleClassOf(ParentOf(n)) != 'z') && !EndsInSeparatingMark()) {
    Append(texts.list_separator.c_str(), kJoinWord);
  }
}

// --- The walk ----------------------------------------------------------------------

bool IsTailCategory(uint8_t cat) { return IsOneOf(cat, "@WY") || cat == 0x60; }

void WalkOutputTree(SentenceResult* r, int16_t n, int32_t depth) {
  if (!IsNode(n) || depth > kMaxTreeNodes) return;
  TreeNode& node = Node(n);
  const GenerationTexts& texts = Texts();
  if (node.roleClass == '%') Append(texts.clause_connective.c_str(), kJoinAttached);
  if (const char* open = NodeText(node.openText)) Append(open, kJoinAttached);
  if (const char* note = NodeText(node.noteText)) {
    int32_t added = Append(note, kJoinAttached);
    node.noteItem = AddOutputItem(r, added, -1);
  }
  for (int16_t c = node.child; IsNode(c); c = Node(c).next) {
    if (!IsTailCategory(CatOf(c))) WalkOutputTree(r, c, depth + 1);
  }
  WalkOutputTree(r, GroupOf(n), depth + 1);
  BuildNodeWord(r, n);
  bool tail_walked = false;
  for (int16_t c = node.child; IsNode(c); c = Node(c).next) {
    if (IsTailCategory(CatOf(c))) {
      WalkOutputTree(r, c, depth + 1);
      tail_walked = true;
    }
  }
  EmitNodeTail(r, n, tail_walked);
}

// --- Completing the words ------------------------------------------------------------

// The node that governs |n|: its parent, passing over groups, or the copy
// that stands for a group.
int16_t GoverningNode(int16_t n) {
  int16_t p = ParentOf(n);
  int32_t guard = 0;
  while (IsNode(p) && CatOf(p) == '$' && guard++ < kMaxTreeNodes) p = ParentOf(p);
  if (IsNode(p) && GroupOf(p) != kNoNode) p = ParentOf(p);
  return IsNode(p) ? p : kNoNode;
}

int16_t ResolveWord(int16_t n, bool governing, int32_t depth = 0) {
  if (!IsNode(n) || depth > kMaxTreeNodes) return kResolvedNone;
  int16_t w = WordOf(n);
  if (w >= 0) return w;
  int16_t group = GroupOf(n);
  if (IsNode(group)) {
    int16_t found = -1;
    for (int16_t m = FirstChildOf(group); IsNode(m); m = NextOf(m)) {
      if (RoleClassOf(m) == RoleClassOf(n) && WordOf(m) >= 0) found = WordOf(m);
    }
    return found;
  }
  if (governing) return ResolveWord(GoverningNode(n), true, depth + 1);
  return kResolvedNone;
}

int16_t FirstWordBelow(int16_t n, int32_t depth) {
  if (!IsNode(n) || depth > kMaxTreeNodes) return -1;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c)) {
    int16_t w = FirstWordBelow(c, depth + 1);
    if (w >= 0) return w;
  }
  int16_t group = GroupOf(n);
  for (int16_t c = FirstChildOf(group); IsNode(c); c = NextOf(c)) {
    int16_t w = FirstWordBelow(c, depth + 1);
    if (w >= 0) return w;
  }
  return WordOf(n);
}

void CompleteWord(SentenceResult* r, int16_t n, int16_t w) {
  TranWord& tw = r->words[w];
  const TreeNode& node = Node(n);
  int16_t governing = GoverningNode(n);
  int16_t head = ResolveWord(governing, false);
  if (head < 0) head = r->root_word;
  tw.head = head == w ? int16_t{-1} : head;
  int16_t attach = tw.governor;
  tw.governor = IsNode(attach) ? ResolveWord(attach, false) : int16_t{-1};
  if (tw.governor == kResolvedNone) tw.governor = -1;
  tw.class_letter = node.cat;
  tw.second_class_letter = node.roleClass;
  if (IsNode(node.raisedFrom)) {
    tw.next_word = kNextWordRaised;
  } else if (node.cat == 'V' && IsNode(governing)) {
    tw.next_word = CatOf(governing);
  } else {
    tw.next_word = kClassLetterUnset;
  }
  const OutputWord& word = Tree().outputWords[w];
  uint8_t kind = 3;
  if ((r->lookup_flags & kLookUpAnyCase) != 0) {
    kind = 2;
  } else if ((r->lookup_flags & kLookUpFirstCase) != 0 ||
             (static_cast<uint16_t>(word.form) & kFormFirstCapital) != 0) {
    kind = 1;
  }
  tw.edit_flags = static_cast<uint8_t>(tw.edit_flags | kind | (word.slotClass << 4));
  for (int32_t i = 0; i < tw.entry_count; ++i) {
    int32_t e = tw.first_entry + i;
    if (e < 0 || e >= r->header.entry_count) break;
    CaseSlot& entry = r->entries[e];
    int16_t filler = entry.filler_word;
    int16_t resolved = kResolvedNone;
    if (IsNode(filler)) {
      if (entry.case_letter == '-') {
        resolved = ResolveWord(filler, true);
      } else if (entry.case_letter == '/') {
        resolved = ResolveWord(FirstChildOf(filler), false);
      } else {
        resolved = ResolveWord(filler, false);
      }
    }
    entry.filler_word = resolved;
    if (resolved == kResolvedNone) entry.flags &= static_cast<uint8_t>(~0x02);
  }
}

void FinishOutputWords(SentenceResult* r, int16_t n, int32_t depth) {
  if (!IsNode(n) || depth > kMaxTreeNodes) return;
  for (int16_t c = FirstChildOf(n); IsNode(c); c = NextOf(c))
    FinishOutputWords(r, c, depth + 1);
  FinishOutputWords(r, GroupOf(n), depth + 1);
  FinishOutputWords(r, Node(n).movedFrom, depth + 1);
  FinishOutputWords(r, Node(n).raisedFrom, depth + 1);
  int16_t w = WordOf(n);
  if (w >= 0 && w < r->header.word_count) CompleteWord(r, n, w);
}

// Item links that still name a node (an antecedent) name its first word.
void ResolveItemLinks(SentenceResult* r) {
  for (int32_t i = 0; i < r->header.item_count; ++i) {
    OutputItem& item = r->items[i];
    item.link = static_cast<uint16_t>(item.link & ~kLinkTemporaryMark);
    if (item.link >= kLinkNodeLimit || item.link == kLinkNone) continue;
    int16_t w = FirstWordBelow(static_cast<int16_t>(item.link), 0);
    item.link = w >= 0 ? static_cast<uint16_t>(w) : kLinkNone;
  }
}

bool EndsWithClosingBracket(const char* text, int32_t length) {
  if (length < 2) return false;
  const char* last = korean_text::LastChar(text);
  if (!korean_text::IsDoubleByte(last)) return false;
  const std::string& brackets = Texts().closing_brackets;
  for (size_t i = 0; i + 1 < brackets.size(); i += 2) {
    if (last[0] == brackets[i] && last[1] == brackets[i + 1]) return true;
  }
  return false;
}

}  // namespace

uint8_t PassiveWordForm(const char* tag, OwnPassive own, int form, char* stem,
                        size_t capacity, uint32_t* option_bits, int* type,
                        int* modal_number, uint8_t style) {
  if (*type != 0) {
    bool passive = (*option_bits & kPassiveBit) != 0;
    LexicalPassive(own, form, stem, capacity, option_bits, type, modal_number);
    CausativePassive(stem, type, *option_bits);
    if (passive) EmbeddedObjectAsSubject(stem, option_bits);
  }
  return PassiveEntryStyle(stem, tag, *type, style, option_bits);
}

int32_t SetGenerationOptions(int32_t option_word) {
  g_option_word = option_word;
  return g_option_word;
}

int32_t GenerationOptions() { return g_option_word; }

int16_t FindHeadWord(int16_t start) {
  int16_t n = start;
  for (int32_t guard = 0; guard < kMaxTreeNodes; ++guard) {
    if (!IsNode(n)) return -1;
    // Sibling walks are bounded by the table's size, so a damaged tree whose
    // links run in a circle ends the search instead of holding it.
    for (int32_t step = 0; step < kMaxTreeNodes && IsNode(NextOf(n)); ++step)
      n = NextOf(n);
    int16_t group = GroupOf(n);
    if (group != kNoNode) {
      int16_t last = kNoNode;
      int16_t m = FirstChildOf(group);
      for (int32_t step = 0; step < kMaxTreeNodes && IsNode(m); ++step, m = NextOf(m)) {
        if (CatOf(m) == CatOf(n)) last = m;
      }
      if (!IsNode(last)) return -1;
      n = last;
    }
    uint8_t cat = CatOf(n);
    if ((cat >= '1' && cat <= '3') || (cat == 'z' && WordOf(n) < 0)) {
      n = FirstChildOf(n);
      continue;
    }
    if (IsOneOf(cat, "ACJ") || IsOneOf(RoleOf(n), "GMV")) return WordOf(n);
    return -1;
  }
  return -1;
}

Status GenerateSentence(SentenceResult* r, int32_t option_word) {
  TransferTree& tree = Tree();
  if (tree.nodeCount <= 0 || !tree.handedOver) return status::kNoProgress;
  int16_t head = FindHeadWord(0);
  ResetOutputText();
  SetGenerationOptions(option_word);
  g_tail_used = 0;
  g_overflow = false;
  for (int32_t i = 0; i < tree.nodeCount; ++i)
    g_tails[i] = NodeTail{false, false, -1, -1};
  r->header.item_count = 0;
  if (head >= 0 && !tree.namesAction)
    tree.outputWords[head].particleClass = r->header.sentence_form;
  r->root_word = head;
  WalkOutputTree(r, 0, 0);
  FinishOutputWords(r, 0, 0);
  ResolveItemLinks(r);
  int32_t length = OutputTextLength();
  if (g_overflow || OutputTextStatus() < 0 || length >= kMaxTextLength) {
    return status::kTextTooLong;
  }
  const char* text = OutputText();
  size_t whole =
      WithoutListSeparator(text, CompleteCharacters(text, static_cast<size_t>(length)));
  std::memcpy(r->output, text, whole);
  r->output[whole] = '\0';
  ResultHeader& h = r->header;
  if (head >= 0 && whole > 0 &&
      !EndsWithClosingBracket(r->output, static_cast<int32_t>(whole)) &&
      korean_text::IsDoubleByte(korean_text::LastChar(r->output))) {
    const OutputWord& word = tree.outputWords[head];
    uint8_t mark = r->words[head].generation_mark != 0 ? 0x80 : 0;
    h.sentence_class = static_cast<uint8_t>(word.conjClass | mark);
    h.sentence_form = word.particleClass;
    h.form_flags = static_cast<int32_t>(word.features);
    h.ending_value = word.variant;
  } else {
    h.sentence_class = 0;
    h.sentence_form = kDefaultForm;
    h.form_flags = 0;
    h.ending_value = 0;
  }
  return 0;
}
