// Korean shapes of English noun phrases, run between the transfer passes:
// counted nouns (numeral and counter), the plural mark 들, possessive
// pronouns, and the particle of a place adverbial.

#ifndef VELL_ENGINE_TRANSFER_NOUN_PHRASES_H_
#define VELL_ENGINE_TRANSFER_NOUN_PHRASES_H_

#include <cstdint>

// A noun counted by a number child: "three apples" -> 사과 세 개,
// "two men" -> 두 남자, "three languages" -> 세 언어.  The number
// word becomes silent and the noun's text carries numeral and counter.
void ShapeCountedNouns();

// Whether plural noun node |n| is spoken with 들: people only, and not
// after a quantifier (many, several, all, each ...) that counts them
// already.
bool TakesPluralMark(int16_t n);

// Possessive pronouns: one that refers to the clause's own subject is
// dropped ("I lost my keys" 나는 열쇠를 잃어버렸다, "The company reported its
// results"); the others take their short forms (나의 -> 내, 우리의 -> 우리).
// "that one" says the subject's noun again (저 가방).
void ShapePossessives();

// A place adverbial ("in the park", "at the station") of a verb that does
// something there takes 에서; one of a verb of being, dwelling or placing
// keeps 에 (서울에 살다, 탁자 위에 두다).  Times always keep 에.
void ChoosePlaceParticles();

// Time adverbials: "last week" 지난주에, "every morning" 매일 아침, "this
// year" 올해에; "for ten years" 10년 동안, "on Sundays" 일요일마다.
void ShapeTimeAdverbials();

// "most"/"more" before an adjective mark its degree (가장 아름다운, 더 큰)
// instead of being said as a quantity.
void ShapeDegreeWords();

#endif  // VELL_ENGINE_TRANSFER_NOUN_PHRASES_H_
