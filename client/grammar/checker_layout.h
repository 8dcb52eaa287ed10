// Text layout for the check loop and the check dialog: the part-of-speech
// text of a sentence (each word over its tag names, in columns of up to 65
// characters), the wrapping of an explanation into display lines with the
// tab stops of its tables, and the placing of a dialog on the screen.
//
// Texts are CP949, two-byte characters as the shared lead-byte test
// (platform/dbcs.h) tells them.  A line is broken at a blank; in a run of
// two-byte characters (Korean text has blanks too, but long runs without
// them occur) it is broken between two characters unless the one before
// may not end a line (openers such as "(", "[", "{", "$", "#", "@" and
// their full-width forms, the opening quotes and corner brackets 「 『)
// or the one after may not start one (closers and stops such as ")", "]",
// ".", ",", "?" and their full-width forms, 」 』 。 、, degree and percent
// signs, small kana).

#ifndef VELL_CLIENT_GRAMMAR_CHECKER_LAYOUT_H_
#define VELL_CLIENT_GRAMMAR_CHECKER_LAYOUT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/grammar/grammar_library.h"

namespace grammar {

inline constexpr int kTagCount = 69;
inline constexpr int kPartOfSpeechColumns = 65;
inline constexpr int kMaxTabStops = 6;
inline constexpr int kTabUnit = 7;

// The name of tag |tag| ("" for 0 and for numbers past the table).
std::string_view TagName(int tag);

// "word  word\n(tag)  (tag + tag)\n\n ..." for the words of a sentence.
std::string PartOfSpeechText(const std::vector<WordRecord>& words);

struct ExplanationLine {
  std::string text;
  std::vector<int> tab_stops;  // in dialog units, up to kMaxTabStops
};

// Wraps |text| (lines end at CR, byte 1 or NUL; an LF after a CR is
// dropped) into lines of at most |width| bytes.
std::vector<ExplanationLine> WrapExplanation(std::string_view text, int width);

// The left edge of a dialog |width| wide centred on a screen
// |screen_width| wide: rounded down to a multiple of 8 after adding 4.
int CentredLeft(int screen_width, int width);

}  // namespace grammar

#endif  // VELL_CLIENT_GRAMMAR_CHECKER_LAYOUT_H_
