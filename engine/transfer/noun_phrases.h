// Korean shapes of English noun phrases, run between the transfer passes:
// counted nouns (numeral and counter), the plural mark 들, possessive
// pronouns, the particles of prepositional phrases, time adverbials and the
// degree of adjectives.

#ifndef VELL_ENGINE_TRANSFER_NOUN_PHRASES_H_
#define VELL_ENGINE_TRANSFER_NOUN_PHRASES_H_

#include <cstdint>

struct TreeWord;

// Whether a semantic code of |w|'s reading counts as the category |name|
// of the feature hierarchy ("HUMAN": a user, a student).
bool WordIs(const TreeWord* w, const char* name);

// Whether |w|'s reading has a semantic code at all: a name given a sense in
// the dictionary ([COMPUTING]Enter 키, [LOCATION]서울) says what it names.
bool WordHasSense(const TreeWord* w);

// A noun counted by a number child: "three apples" -> 사과 세 개,
// "two men" -> 두 남자, "three languages" -> 세 언어, "500 new workers" ->
// 새 노동자 500명.  The number word becomes silent and the noun's text
// carries numeral and counter; a large number written in words is said in
// words (five hundred 오백 명).  "thousands of people" counts the people:
// 수천 명의 사람; "more than 100 houses" is 100채가 넘는 집; an age is a
// noun predicate: "twenty years old" -> 스무 살이다.
void ShapeCountedNouns();

// A key of the keyboard named alone after "press" or "hit" is that key, by
// the name the key has before "key" (press Return: Return 키를 누르다, press
// Page Down: Page Down 키를), never the noun or verb its name spells (반환,
// 탈출).  Only a capitalised name with nothing in front of it is a key.
void NameKeysPressed();
// Whether object node |object| is such a key, or a letter or a digit pressed
// alone (press q).
bool IsKeyPressed(int16_t object);

// Whether plural noun node |n| is spoken with 들: people only, and not
// after a quantifier (many, several, all, each, more ...) or a round number
// ("thousands of") that counts them already.
bool TakesPluralMark(int16_t n);

// Possessive pronouns: one that refers to the clause's own subject is
// dropped ("I lost my keys" 나는 열쇠를 잃어버렸다, "The company reported its
// results"); the others take their short forms (나의 -> 내, 우리의 -> 우리).
// "that one" says the subject's noun again (저 가방; the old one 예전 가방);
// "which" and "what" before a noun are 어느 and 무슨.  In the polite register
// of software (|mode|'s polite bit), which leaves the hearer unsaid, "your"
// is left unsaid too where no person is the subject (프로그램은 권리를
// 보호합니다, 시스템에 설치합니다), and "that" before a noun points back at
// what the text named (그 문서), not at a thing in sight (저).
void ShapePossessives(int32_t mode);

// The particles of prepositional phrases: a place of an activity takes 에서,
// one of being, dwelling or placing 에 (공원에서 놀다, 서울에 살다); spatial
// prepositions become a place noun (탁자 밑에서, 산 근처에, 탁자 위의 책);
// by, with, without, into, for, as, about and bare years and hours take the
// Korean of their sense (버스로, 칼로, 설탕 없이, 나에게, 만큼, 약 10시간,
// 1990년에, 아홉 시에).  Times keep 에.
void ChoosePrepositionParticles();

// Time adverbials: "last week" 지난주에, "every morning" 매일 아침, "this
// year" 올해에; "for ten years" 10년 동안, "on Sundays" 일요일마다.
void ShapeTimeAdverbials();

// "most"/"more" before an adjective mark its degree (가장 아름다운, 더 큰)
// instead of being said as a quantity; "new" before its noun is 새 (새 차);
// the modifiers of a noun predicate stand right before it (도시에서 가장
// 아름다운 장소이다).
void ShapeDegreeWords();

// Modifiers joined before noun node |n| name as many things, each said with
// the noun: "wired and wireless connections" 유선 연결과 무선 연결, "local and
// remote files" 로컬 파일과 원격 파일.  "both" before a joined pair is not
// said (사과와 오렌지).  Run on a coordination before its members are
// grouped.
void DistributeJoinedModifiers(int16_t n);

// The first half of a correlative pair ("either ... or", "both ... and",
// before joined verbs, noun phrases or clauses) is said by the coordinator
// and the joined parts themselves: 파일을 복사하거나 삭제하라, 파일과
// 디렉터리는, never 또한 or 양쪽의.  Its features go with it.  Run before
// the words' features are raised.
void SilenceCorrelatives();

// "not only A but (also) B": A is said with 뿐만 아니라 and B takes 도 on
// its particle: 레이어뿐만 아니라 마스크에도, 선을 그릴 뿐만 아니라.
// "not only" and "also" are said by them.  Run on the tree as parsed; the
// particle of the joined nouns is given by AddAlsoToJoinedNouns after the
// particles are assigned.
void SayNotOnlyPairs();
void AddAlsoToJoinedNouns();
// Whether coordinator |mark| is the "but" of such a pair.
bool OpensNotOnlyPair(int16_t mark);

// "too" that adds its clause to what was said before ("Linux is supported,
// too"; "He likes it too") hangs on the clause's verb: 또한, never the
// degree word 너무, which "too" keeps before an adjective or an adverb
// ("too large", "too fast").  "now" that a word of the sentence follows
// is 이제 (from here on), at the sentence's end 지금 (this moment); "then"
// so followed is the next step (그런 다음), unsaid after a clause of
// condition or time, at the end the time then (그때).  Run on the tree as
// parsed.
void SayAdditiveAdverbs();

// "way" with what it is a way of doing, or an adjective of which way it is,
// is a method (방법), never a road (길), which it stays alone or with the
// place it leads to.  Run on the tree as parsed.
void ChooseWaySenses();

// Noun phrases set against each other ("the new option, and not the old
// one", "not X but Y"): the part after "not" comes first, the coordinator and
// "not" go (before the members are grouped); after the particles, the denied
// part's particle says the denial (예전 것이 아니라 새 옵션을).
void OrderContrastedParts();
void DenyContrastedParts();

#endif  // VELL_ENGINE_TRANSFER_NOUN_PHRASES_H_
