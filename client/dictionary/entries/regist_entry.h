// The entry text of a user word: what the registration dialog builds from the
// word, its part of speech, its Korean and its inflected forms, and what the
// entry editor sends of its lines.  One line of dictionary entry text (the
// lexicon's syntax, lexicon/entries/entry_text.h) a sense:
//
//   child(n,9,children):아이       a plural the rules would not make
//   child(n,*):아이                the plural the rules make
//   go(v,9900,went,gone):가다 (K)::[SN][ON]
//                                  verb codes: past, past participle,
//                                  third person, "-ing"; 0 the rule, 9 the
//                                  next irregular form; the Korean's class
//                                  and the frame of a transitive verb
//   fast(adv,*):빨리               comparison by the rules
//
// Nothing here talks to the server: the dialogs send what is built.  Texts
// come in as UTF-8 (what the dialog's fields hold) and the entry goes out as
// CP949 (what the server reads).  A field that would change the line's
// structure (a parenthesis in the word, a comma in a form) or that the server
// could not read (a character CP949 lacks) is refused with a message, never
// written.

#ifndef VELL_CLIENT_DICTIONARY_ENTRIES_REGIST_ENTRY_H_
#define VELL_CLIENT_DICTIONARY_ENTRIES_REGIST_ENTRY_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace regist {

// The registration's parts of speech, numbered as the view numbers the part
// of speech of the word it found (so that it can preselect it).
enum Pos : int {
  kNoun = 0,
  kVerb = 1,
  kAdjective = 2,
  kAdverb = 3,
  kConjunction = 4,
  kPreposition = 5,
  kUnit = 6,
};
inline constexpr int kPosCount = 7;

// Field limits in characters, and the room of the built entry in bytes.
inline constexpr int kMaxChars = 60;
inline constexpr int kMaxFormChars = 64;
inline constexpr size_t kEntryBytes = 512;

// Messages.
inline constexpr int32_t kMsgTooLong = 40826;  // "60문자 이상은 버려집니다."
inline constexpr int32_t kMsgNoTranslation = 40827;  // "번역어가 입력되어 있지 않습니다."
inline constexpr int32_t kMsgNoWord = 40828;  // "단어가 입력되어 있지 않습니다."
inline constexpr int32_t kMsgFormWords = 40831;     // a form of another number of words
inline constexpr int32_t kMsgBadCharacter = 40832;  // a character the line cannot carry
inline constexpr int32_t kMsgNotCp949 = 40833;      // a character CP949 lacks
inline constexpr int32_t kMsgEntryTooLong = 40834;  // the entry beyond 511 bytes

}  // namespace regist

// The four form strings in the order of the dialog's form fields: the
// plural; the past, past participle, third person and "-ing" of a verb; the
// comparative and superlative.  UTF-8.
using RegistForms = std::array<std::string, 4>;

// How many of the form fields |pos| uses (0, 1, 2 or 4).
int RegistFormCount(int pos);

// The forms the spelling rules make of |word| (UTF-8) for |pos|; the forms
// the part of speech does not have are empty.  A verb with a blank inflects
// its first word and keeps the rest.
RegistForms RegularRegistForms(int pos, const std::string& word);

struct RegistFields {
  int pos = regist::kNoun;
  std::string word;         // trimmed, UTF-8
  std::string translation;  // UTF-8
  RegistForms forms;        // the form fields as the user left them
};

// Checks |fields| and builds the entry line into |entry| (CP949, no line
// end).  0, or the message id that refuses them, with |argument| the
// offending text for kMsgFormWords, kMsgBadCharacter and kMsgNotCp949.
int32_t BuildRegistEntry(const RegistFields& fields, std::string* entry,
                         std::string* argument);

// The entry editor's text made ready for the server: each line's double-width
// blanks become two blanks and its tabs blanks, the line is trimmed, and an
// empty line or one that begins with "|" (a comment) is left out; every other
// line must name |word| as its headword.  |text| and |word| are CP949.  0 and
// |out| the lines, each ending in a line feed; or -30010 (a line longer than
// 255 bytes) or -4998 (a line of another headword) with |line| the failing
// line, counted from 1.  |origins| (may be null) receives, for each line of
// |out|, the number of the line of |text| it came from.
int32_t PrepareEditorText(const std::string& word, const std::string& text,
                          std::string* out, int* line,
                          std::vector<int>* origins = nullptr);

// The headword of an entry line (CP949): the text up to the first "(" or ":"
// that no backslash escapes, trimmed, with its backslashes dropped.
std::string EntryLineHeadword(const std::string& line);

// Whether the editor's text holds anything but blanks, tabs, line ends and
// double-width blanks (UTF-8).
bool EditorTextHasEntries(const std::string& utf8);

#endif  // VELL_CLIENT_DICTIONARY_ENTRIES_REGIST_ENTRY_H_
