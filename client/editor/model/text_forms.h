// The plain-text forms an edit window reads and writes, over its TextStore:
//
//  - bilingual text (".out"): source and translation lines in turn, in the
//    plain form, the tagged form (a first line starting with "#", tag lines
//    "#L" and "#R") or the block form ("--" before each pair);
//  - lines: one new sentence per line, on one side;
//  - text: running text, split into sentences by the sentence splitter;
//  - and the output of one side as text, a paragraph a line.
//
// Files a person reads or writes are UTF-8; the store holds CP949.  Reading
// takes UTF-8, or CP949 when the bytes are not valid UTF-8; a character
// CP949 lacks is folded to one it has (an accented letter to the bare
// letter, an em dash to "--"), or else becomes the lost-character mark
// text_encoding::kLostMark, and is counted.
//
// Lines are read whole: a line longer than a sentence side may hold stays
// one line (its side is cut at a character boundary and counted), so the
// lines after it keep their places.  Loaders insert after sentence |after|
// and report the sentences read and the message id that ends the load.

#ifndef VELL_CLIENT_EDITOR_MODEL_TEXT_FORMS_H_
#define VELL_CLIENT_EDITOR_MODEL_TEXT_FORMS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TextStore;
struct WorkFile;

namespace text_forms {

// Status message ids of the loaders and savers.
inline constexpr int kReadDone = 40008;  // "%ld 문 읽기..." with the count
inline constexpr int kNothingRead = 40013;
inline constexpr int kNotText = 40015;
inline constexpr int kTooManySentences = 40017;
inline constexpr int kEditorLimit = 40019;
inline constexpr int kBadForm = 40002;  // the yes/no question
inline constexpr int kReadStopped = 40003;

struct DecodedText {
  std::string cp949;
  int folded = 0;   // characters CP949 lacks, each now its fold
  int missing = 0;  // characters CP949 lacks without a fold, each now the mark
  bool utf8 = true;
};
DecodedText DecodeTextFile(std::string_view bytes);
// CP949 to UTF-8; a byte that is not CP949 becomes U+FFFD.
std::string EncodeTextFile(std::string_view cp949);

struct LoadReport {
  int read = 0;     // sentences inserted
  int message = 0;  // the id that ends the load: kReadDone, kNothingRead, ...
  int cut = 0;      // sides cut to the side limit
};

// Bilingual modes: 0 as the first line says, asking before reading a file
// of neither form; 1 likewise, every non-empty translation locked; 2 the
// plain form without asking.
using AskPlainForm = std::function<bool()>;
LoadReport LoadBilingual(TextStore* store, std::string_view text, uint32_t after,
                         int mode, const AskPlainForm& askPlain);
LoadReport LoadLines(TextStore* store, std::string_view text, uint32_t after,
                     uint16_t side);
LoadReport LoadText(TextStore* store, std::string_view text, uint32_t after);

// "--\n<source>\n<translation>\n" for each sentence from |from| (0 = 1) to
// |to| (capped at the last).
std::string BilingualText(const TextStore& store, uint32_t from, uint32_t to);
// One side as text: a heading as "\n<text>\n", a list item as "\t<text>\n",
// sentences that the text loader read as one paragraph joined on one line,
// every other sentence a line; a final "\n".
std::string SideText(TextStore& store, uint16_t side, uint32_t from, uint32_t to);
// One side as an HTML body: "\n<P>\n" before each paragraph that the text
// loader read, a heading as "\n<h4>text</h4>\n",
// every other sentence as "text\n"; the text's "&", "<" and ">" escaped.
std::string HtmlText(TextStore& store, uint16_t side);

// One side of a run of sentences from *sentence (at most to |last|) as one
// NUL-ended line in the caller's heap block *buffer of *size bytes (made
// with malloc; grown with realloc, the new block and size written back).
// Sentences the text loader read in one batch are joined, with a blank
// after each unless it ends with a double-byte character, up to the next
// paragraph mark or list item, after a heading, or where the batch ends;
// a sentence of the other loaders is a line of its own ("\n" when both its
// sides are empty).  A sentence marked 'S' is preceded by a blank (|blank|
// 1) or a tab (0).  On success *sentence is the run's last sentence and
// *layout (when given) 0x20 for a line ending with a heading, 0x40 for a
// list item.  |documentKind| is the kind of the file the document came
// from: in kinds 0, 2 and 5 an empty sentence of a batch is also "\n".
// With |page| (the work file of a document in page mode) the line also
// takes the page's markup: the head chunk before sentence 1, the chunk in
// front of a batch before its sentences, the tail chunk after the last
// sentence.
// 0, or -1 when the block cannot grow (it keeps its old allocation) or a
// sentence cannot be read.
int ParagraphText(TextStore& store, uint16_t side, uint32_t* sentence, uint32_t last,
                  char** buffer, uint32_t* size, uint16_t* layout, int blank,
                  int documentKind, WorkFile* page = nullptr);

// The text pane's text output of one side from |from| (0 = 1) to |to|:
// each ParagraphText line as "\n<line>\n" after a heading, "\t<line>\n"
// for a list item, "<line>\n" otherwise, and a final "\n".  0, or -1 when
// a line cannot be had.
int OutputText(TextStore& store, uint16_t side, uint32_t from, uint32_t to,
               int documentKind, std::string* out);

// Whether |text| ends with a whole double-byte character (CP949: a lead byte
// 0x81-0xFE and a trail byte 0x41-0xFE), so that the next sentence joins it
// without a blank.
bool EndsWithDoubleByte(std::string_view text);

// Sentence flag bits the loaders set.
inline constexpr uint16_t kFlagLocked = 0x01;
inline constexpr uint16_t kFlagParagraph = 0x10;
inline constexpr uint16_t kFlagHeading = 0x20;
inline constexpr uint16_t kFlagListItem = 0x40;
inline constexpr uint16_t kFlagHardBreak = 0x80;

}  // namespace text_forms

#endif  // VELL_CLIENT_EDITOR_MODEL_TEXT_FORMS_H_
