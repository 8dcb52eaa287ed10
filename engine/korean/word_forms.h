// Korean predicates into their surface forms.
//
// A predicate of the transfer's word table carries its stem text, an ending
// type (its conjugation class: 0 none, 1-27 the rows of the conjugation-class
// table, so that ConjClassIndex of the class letter is the type), a modal
// number (its variant, 1-15, 0 none) and option bits that the transfer set from
// the English sentence (tense, negation, modality, politeness, question,
// causative and passive).  GenerateWordForm runs the ending-rule table over
// the option bits, attaching auxiliary constructions ("  수 있", "* *지 않았")
// and switching the ending type as each is attached, and then conjugates the
// result with InflectKorean into the requested verb form.
//
// Conventions of every function here:
// - Texts are NUL-terminated CP949 in caller buffers whose capacity (with the
//   NUL) is passed beside them.  A piece that does not fit is not written; a
//   buffer is never overrun and always stays terminated.
// - Verb forms are 0-14 (korean_forms::VerbForm, letters L Y D S T M G K R 1
//   2 3 4 B F; VerbFormIndex turns a letter into the number).
// - "* *" at the start of a text is the glue mark: no blank before it.  When
//   such a text is attached to another, one trailing blank of the other is
//   removed and the mark dropped; attached to an empty buffer it is kept, so
//   that whoever joins the buffer later still knows (see AttachWordText).
// - The mark byte tells callers how the generated text relates to the stem:
//   bit 0 set = the conjugation replaced the stem's last syllable, so the
//   generated text covers two bytes of what was the stem.
//
// Example: stem "먹", type 25 (regular verb), form 1 gives "먹어"; form 2
// "먹었"; form 7 "먹으면"; form 13 "먹습".  Stem "공부", type 1 (하다 verb),
// form 3 gives "공부하다".  With option bit 0x20000 and modal 1, the stem
// becomes "먹을" and the attachment "  수 있다".

#ifndef VELL_ENGINE_KOREAN_WORD_FORMS_H_
#define VELL_ENGINE_KOREAN_WORD_FORMS_H_

#include <cstddef>
#include <cstdint>

#include "engine/korean/ending_table.h"

// The size of each of the generation work area's text fields.
inline constexpr size_t kWordTextSize = 2048;

// Mark bits.
inline constexpr uint8_t kMarkStemSyllableReplaced = 0x01;

// The data byte that word editing and nested units pass.
inline constexpr uint8_t kWordFormDataEditing = 153;

// Conjugates |stem| in place into |form| by the ending type |type|.
// Gives 0 after a change (and for a type of 0, of 28 or more, or a form
// outside 0-14, where nothing is changed); gives |type| itself when the stem is
// too short for the type (empty, or one syllable for the 르-irregulars 10 and
// 11), leaving it unchanged.  |mark| (may be null) gets the mark bits of the
// conjugation ORed in.  |data_byte|: its low four bits number the passive
// suffix of a passive marker stem (1 이, 2 기, 3 리, 4 히, 5 지, 6 되, 7 당,
// 8 받, 9 게 되).
int InflectKorean(int type, int form, char* stem, size_t capacity, uint8_t* mark,
                  uint8_t data_byte);

// The three text fields that GenerateWordForm works on: the stem (the word's
// text, conjugated in place), the attachment (empty on entry; receives the
// auxiliary constructions and their conjugated ending) and the word's particle
// text (may be null).
struct WordFormBuffers {
  char* stem;
  size_t stem_size;
  char* attachment;
  size_t attachment_size;
  char* particle;
  size_t particle_size;
  // An adjective that is the state a change left (가득 찬, 빈, 오래된): the
  // verb its entry names to say it as a predicate (its stem: 가득 차, 비어
  // 있, 오래되) and that verb's ending type.  Null for any other word.
  const char* state_verb = nullptr;
  int state_verb_type = 0;
};

// Generates a word's form: runs the ending-rule table over the option word
// (the starting form's set mask, ORed with |option_bits|, less its clear
// mask), then conjugates the current text into the final form.  |*form| is
// the starting form on entry (a form outside 0-14 counts as 3) and the final
// form on return: a dictionary form (3) of a verb with no tense, mood or
// modal bits becomes the plain declarative (6), except while a word is being
// fetched for word editing.  |*mark| is cleared and gets what the conjugation
// set.  Gives the word's class byte: the form of the first rule entry that
// fired, or the starting form.
//
// Before the first rule entry with a form, texts go to the stem buffer; from
// it on (that entry conjugates the stem), to the attachment buffer.  The
// caller joins stem and attachment with AttachWordText, or appends them as two
// pieces of output when an auxiliary was merged into the word.
int GenerateWordForm(int type, int* form, uint8_t* mark, uint32_t option_bits,
                     int modal_number, const WordFormBuffers& buffers, uint8_t data_byte);

// Attaches |text| to |buffer| by the glue-mark rule (see above): a text that
// begins with "* *" loses the mark and one trailing blank of the buffer goes;
// a text that begins with two blanks is set off by exactly one blank; attached
// to an empty buffer, a text is copied as it stands.  False when it does not
// fit (nothing written).
bool AttachWordText(char* buffer, size_t capacity, const char* text);

// What word editing and nested units hand over: the conjugation values of a
// word (or of a sentence's head word, from its result header) and its finished
// text.
struct KoreanInflection {
  int32_t ending_type;
  int32_t verb_form;
  int32_t mark;
  int32_t option_word;
  int32_t modal_number;
  char* text;         // NUL-terminated; cut in place
  int32_t data_byte;  // callers pass kWordFormDataEditing
};
// Takes the conjugated part off |inflection->text|, leaving the stem from
// which these values generate the text (먹을 수 있다 with type 25, option
// 0x20000 and modal 1 leaves 먹).  The stem is a start of the text, or, near
// its end, a start whose last syllable the ending changed (연다 and 엽니다
// leave 열, 잘랐다 자르, 도와 돕), and ends in the sound its type conjugates
// (ㄹ for type 19).  A dictionary form that a predicate says as the plain
// declarative (type 19, form 3: 연다) is matched as written first.  A text
// that these values do not generate is cut by the length of the endings
// they make alone (less two bytes when they replace a stem syllable), never
// inside a two-byte character.  Gives the mark.
int32_t InflectKoreanWord(KoreanInflection* inflection);

// For a stem without the syllable 않 and without "어 있" (or its contractions
// 여 있, 워 있, 와 있, 돼 있) or "고 있": a last
// syllable 있 becomes 없, and a last syllable 이 becomes "이 아니" (a bare 이,
// the whole stem or after a blank, becomes "  아니").  1 when it changed the
// stem, else 0.
int NegateExistential(char* stem, size_t capacity);

// 1 when the buffer's last syllable is 이 after at least one other syllable;
// when the syllable before it is open, that 이 is written as 가 (의사가 아니다).
// Else 0.
int IsNegatableCopula(char* buffer, size_t capacity);

// A regular adjective's text that is a present adnominal phrase in 는 (책임이
// 있는, 재미있는, 보이는) loses its 는; the result is the ending type the
// stem now takes: 22 after 있 or 없, else 25 (a regular verb).  0, with the
// text unchanged, for any other text.
int PresentAdnominalStem(char* text);

// For a stem of at least two syllables whose next-to-last character is
// two-byte: adds ㄹ to that syllable and removes the last (흐르 -> 흘).
// 1 when it changed the stem.
int ContractRieulStem(char* stem);

// The base form of a suffix for the transfer: a last syllable with ㅏ becomes
// the ㅐ syllable of the same initial (가 -> 개); one with ㅡ moves to ㅏ or ㅓ
// of the ㅡ-contraction row by the syllable before it (쓰 -> 써).  1 when it
// changed the text.
int SuffixBaseForm(char* text);

// Appends the passive or causative suffix |suffix| (1-9) to |text|, conjugated
// into |form| as a regular verb (suffix 7, 당, takes the 하다-verb row).
// False when |suffix| is outside 1-9 or the result does not fit.
bool SuffixedForm(char* text, size_t capacity, int suffix, int form);

// The modal number whose words keep a dictionary form (3) instead of the
// plain declarative (먹을 것이다 stays as it is).
inline constexpr int kModalKeepingDictionaryForm = 12;
// The number a passive verb carries, without the modal bit, when it says the
// state its change left (연결되어 있다, 설명되어 있다).
inline constexpr int kResultingState = 13;

// A verb with a passive of its own says that verb where the productive
// passive would be built (쓰다: 쓰입니다, not 써집니다; 줄이다: 줄어듭니다):
// |stem| becomes |passive_stem| of ending type |passive_type| (1-27), and
// |*type| that type.  The resulting state of the change (|resulting_state|)
// is the passive's -어 있다, as for the productive passive (열려 있다, 쓰여
// 있다): the stem is then conjugated so and |*type| becomes the existential
// one.  False, with nothing changed, for a type outside 1-27 or a result
// that does not fit.
bool LexicalPassiveStem(char* stem, size_t capacity, const char* passive_stem,
                        int passive_type, bool resulting_state, int* type);

// Conjugates |stem| of ending type |type| in place into the formal
// suggestion of the polite register: 갑시다, 먹읍시다, 합시다, 엽시다 (ㄹ
// stems drop it); |denied|: 가지 맙시다.  False when the type has no such
// form (not a verb) or the result does not fit; the stem is then unchanged.
bool FormalSuggestion(int type, char* stem, size_t capacity, bool denied);

// Converts the tables now rather than on first use; 0.
Status InitKoreanWordForms();

#endif  // VELL_ENGINE_KOREAN_WORD_FORMS_H_
