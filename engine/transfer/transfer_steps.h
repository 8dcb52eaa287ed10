// The table-driven passes and the ordering of clauses and complements, which
// the pass sequence (transfer_passes.cc) calls by name.

#ifndef VELL_ENGINE_TRANSFER_TRANSFER_STEPS_H_
#define VELL_ENGINE_TRANSFER_TRANSFER_STEPS_H_

#include <cstdint>

// Gives every node its Korean role letters; lifts prepositions and clause
// heads over their phrases.
void ConvertRoles();
// A verb whose particle stands after its object ("shut GIMP down") takes the
// Korean of the verb of two words (종료하다), the particle unsaid
// (phrasal_verbs.cc).
void JoinVerbParticles();
// Chooses each node's case letter and particle text.
void AssignParticles();
// In the polite register (|mode|'s polite bit), the subject of a short
// report of a state or of what was done to a thing takes 이/가.
void MarkReportedSubjects(int32_t mode);
// Gives the predicates of joined clauses their connective endings (비가
// 오면, 옳다고) in place of the adnominal form the particles gave them;
// |mode| is the driver's option word (its polite bit).
void LinkClauses(int32_t mode);
// A linking verb of change before an adjective: the change into the state
// (어두워지다), before the complement's word becomes the predicate.
void SayChangesOfState();
// A passive verb before a complement keeps its own word ("was painted white":
// 하얗게 칠해졌다), where the complement would have become the predicate
// (passive_forms.cc).
void KeepPassiveVerbs();
// The complement of such a passive says how the thing was made (하얗게) or
// what it was made (대통령으로).
void SayPassiveComplements();
// The adjective complement of an object says the state the object is kept
// or left in (열린 채로 두다) or how it is made (실행할 수 있게 하다), as the
// verb's case frame asks.
void SayObjectComplements();

// A noun phrase alone under "no" ("No network connection.") becomes the
// clause of existence denied: 네트워크 연결이 없다 (message_forms.cc).
void ShapeNounMessages();
// A message's clause (the existence it denies, or what happened) before the
// action it is the reason of takes its connective after the particle pass:
// 파일이 없어서 종료합니다 (message_forms.cc).
void LinkMessageReasons();
// A transitive passive under "can", "could" or "cannot" said actively, its
// subject as the object: 파일을 열 수 없다 (message_forms.cc).
void ActivateAbilityPassives();
// "Did not V" with no subject is V-지 못했다 (message_forms.cc).
void SayFailures();
// A past participle after its noun is a passive verb before it: 프로그램에
// 의하여 만들어지는 파일 (message_forms.cc).
void ShapeReducedRelatives();

// Whether order |clause| (a clause node '3') speaks to the reader as an
// order even where plain steps read as statements: it forbids the reader's
// own conduct, warns, notes or points to another place (reader_orders.cc).
bool AddressesReader(int16_t clause);
// A sentence that fell back to fragments and opens with such an order asks
// as the order would (|mode|'s polite bit: 걱정하지 마십시오).
void AskReaderAmongFragments(int32_t mode);
// "never" in an order forbids outright: 절대로 닫지 마십시오, where a
// statement denies with 결코 (결코 닫지 않는다).
void ForbidNeverOutright();

// A heading's verb phrase names the action (ccache 설치하기, 파일 열기): the
// predicate of a heading without a subject of its own takes the noun form
// -기, neither an order nor a statement.
void NameHeadingActions();
// A line that opens with "whether" and says nothing else names what it asks
// (항목이 보이는지 여부).
void NameWhetherDescriptions();

// Whether |conj_class| is an ending type of the adjectives that say a state
// (하얗다, 깨끗하다, 행복하다), which say how a thing is made with -게.
inline bool IsStateType(uint8_t conj_class) {
  static constexpr uint8_t kStateTypes[] = {2, 5, 7, 9, 11, 12, 14, 16, 18, 20, 26};
  for (uint8_t type : kStateTypes) {
    if (conj_class == type) return true;
  }
  return false;
}

enum class ComplementMode { kPlacing, kReordering };

// Orders the children of verb-phrase node |h| by their English positions,
// their clause status and the slot list of its word.
void MoveComplements(int16_t h, ComplementMode mode);
// Moves clause |c| behind a new dash node of its clause host; false when the
// split is cancelled or no node can be added.
bool SplitOffClause(int16_t c);
bool IsClauseLike(int16_t n);
bool IsClauseBoundary(int16_t n);
// The place of |child| in the slot list of |head|'s word; -1 none.
int32_t SlotNumber(int16_t head, int16_t child);

#endif  // VELL_ENGINE_TRANSFER_TRANSFER_STEPS_H_
