// Korean particles: the form that fits the word before (는/은, 가/이, 를/을,
// 로/으로 ...), the combination of a case particle with auxiliary particles
// (도, 만, 조차 ...), the negated particle of a not-A-but-B construction, the
// degree words of comparatives, and the short texts that some node kinds put
// after a word.
//
// The transfer leaves on each node the particle text its role asks for, in
// the key form of a pair (은, 이, 을, 으로, 와 ...); generation turns it into the
// form that fits the last syllable of the node's word.  A final ㄹ takes the
// after-vowel form of the 으로 family (서울로, 길로) and the after-consonant
// form of the others (서울은, 서울을).
//
// Texts are NUL-terminated CP949 in caller buffers whose capacity (with the
// NUL) is passed beside them; a change that does not fit is not made.  These
// functions take the values of a tree node that they read as plain arguments,
// so that they can be called from the generation walk and from word editing
// alike.

#ifndef VELL_ENGINE_KOREAN_PARTICLES_H_
#define VELL_ENGINE_KOREAN_PARTICLES_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"

// The final class of a word that ChooseParticleByFinal reports for the node's
// entryKind: 0 a closed last syllable, kFinalRieulClass a last syllable with
// final ㄹ, 1 a single-byte last character, else the vowel (1-21) of an open
// last syllable.
inline constexpr int kFinalRieulClass = 'p';

// The final class, as above, of a text that ends in a digit or a Latin letter
// (closing brackets, quotes and stars after it are passed over), by how its end is
// read aloud: a number by its last Sino-Korean word (1 일, 2 이, 10 십), a
// single letter, a word in capitals or a word with no vowel letter by the
// names of its letters (L 엘, M 엠, HTML 에이치티엠엘), any other word by the
// Korean spelling of its English sound (file 파일, tooltip 툴팁, server 서버).
// 1 (read open) for a text that does not end so.
int ReadLatinFinal(const char* text);

// Rewrites |particle| into the form that fits the last syllable of
// |word_text| (of its reading, for a word ending in a digit or a Latin
// letter; see ReadLatinFinal): the first pair whose key begins the text, followed by the
// end of the text or a blank, is replaced by its after-vowel or after-consonant form; the
// rest of the text stays (으로부터 그 -> 로부터 그).  A text that begins with no key
// stays as it is.  Gives the word's final class (above).
int ChooseParticleByFinal(const char* word_text, char* particle, size_t capacity);

// For word editing: rewrites the particle at the start of |text| (up to the
// first blank or line end) to fit |preceding_syllable| (the last character
// of the word before it).  Gives the length difference, old minus new (을 ->
// 를: 0; 으로 -> 로: 2); 0 when nothing changed.
int ChooseParticleForm(const char* preceding_syllable, char* text, size_t capacity);

// What CombineParticles needs to know of a node and its word.
struct ParticleSources {
  const char* word_text;           // the node's word text (for the 이/가 of a negation)
  int conj_class;                  // the word's conjugation class; non-zero: a predicate
  uint32_t features;               // the word's option word
  const char* const* child_texts;  // the auxiliary text (altText) of each child's
                                   // word, in child order; null entries are skipped
  int child_count;
  const char* own_particle;  // the word's own particle (NodeParticle, NodePrefixParticle
                             // or mainText, as its form bits say); null or "" none
  bool coordinated;          // the node's coordinating mark has feature bit 0x10
};

// Combines the case particle in |particle| (the node's particle text) with the
// auxiliary particles of the node's children, of its own particle and of its
// option bits, by the competition and combination tables (을 + 도 -> 도; 에 +
// 도 -> 에도).  A word whose option word is exactly 0x200 gets its particle
// negated (책이 아니라).  Gives |verb_form|, or 0 when the combination put a
// text at the very start of the particle text.
int CombineParticles(const ParticleSources& sources, char* particle, size_t capacity,
                     int verb_form);

// The index (0-9) of |text| among the auxiliary particles 라도, 도, 밖에, 인가,
// 다, 만, "  뿐만 아니라", 조차, 이나, 이라도; 10 when it is none of them.
int AuxiliaryParticleIndex(const char* text);

// The negated particle of a not-A-but-B construction: "... 으로 해서" ->
// "... 으로 하지 않고"; "... 하여" or its short form "... 해" -> "... 하지
// 않고"; any other text (the
// empty one too) gets "이 아니라" before it.
void NegateParticleText(char* particle, size_t capacity);

// For a comparative or superlative word (word type 2 or 3): appends "더 " to
// |text| for degree 2 and "가장 " for degree 3.  Gives the bytes appended.
int DegreePrefix(int word_type, int degree, char* text, size_t capacity);

// For word types 2 and 3: removes a leading "가장 " or "보다 " (degree 3), or a
// leading "제일", "좀더" or "더" with the blank after it (degree 2).  1 when it
// removed one.
int StripDegreeWord(int word_type, int degree, char* text);

// What NodePrefixParticle and NodeParticle read of a node.
struct ParticleNode {
  char cat;                    // the node's category letter
  char role;                   // the node's role letter
  const char* parent_text;     // the parent's word text; null without one
  char parent_role_class;      // the parent's roleClass
  char parent_cat;             // the parent's category letter
  const char* raised_english;  // english text of the raisedFrom node's word; null none
  const char* main_text;       // the word's own mainText; null none
};

// Appends to |buffer| the particle that a node of category 'T' or 'A' takes
// before its head (에 under "-", else 의), nothing for a subject under a
// verbal parent of category 'O' or 'G', else "의 것" unless the node was raised
// from "of".  Gives the bytes appended.
int NodePrefixParticle(const ParticleNode& node, char* buffer, size_t capacity);

// Appends to |buffer| the particle of a node: 에 for a 'T' node under "-",
// nothing for a subject under a verbal parent of category G, N, O, Q or S,
// else the word's mainText.  Gives the bytes appended.
int NodeParticle(const ParticleNode& node, char* buffer, size_t capacity);

// Converts the tables now rather than on first use; 0.
Status InitParticles();

#endif  // VELL_ENGINE_KOREAN_PARTICLES_H_
