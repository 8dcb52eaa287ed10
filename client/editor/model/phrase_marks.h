// Phrases that the user marks on a sentence's source side, for the engine to
// translate as units: designating one over a stretch of cells, releasing the
// phrase at a cell, and giving it a kind.  The marks are the cell bits that
// MarkedSpanList reads (marked_spans.h): a layer-1 phrase, and a layer-2
// phrase inside one.
//
// Each operation works inside the store's edit cache, so that Undo takes the
// change back, and marks the sentence for translation again.  It answers 0,
// or the id of the message that says why the phrase was refused (the cells
// are then as they were).

#ifndef VELL_CLIENT_EDITOR_MODEL_PHRASE_MARKS_H_
#define VELL_CLIENT_EDITOR_MODEL_PHRASE_MARKS_H_

#include <cstdint>

class TextStore;

namespace phrase_marks {

inline constexpr int kDesignateFailed = 40280;
inline constexpr int kLevel2Inside = 40281;
inline constexpr int kCutsLevel1 = 40282;
inline constexpr int kAllLevel2 = 40284;
inline constexpr int kKindFailed = 40287;
inline constexpr int kKind1OnlyTopLevel = 40288;
inline constexpr int kNoTranslationInside = 40289;
inline constexpr int kAskReleaseTag = 40290;
inline constexpr int kReleaseStopped = 40291;
inline constexpr int kNoPhrase = 40292;
inline constexpr int kTagKindFixed = 40293;
inline constexpr int kNotHere = 40296;

// The sentence flag bits that ask for the sentence to be translated again.
inline constexpr uint16_t kRetranslateFlags = 0x0006;

// Phrase kinds: 0 decided by the engine, 1 no translation, 2 noun, 3 verb,
// 4 adverb, 5 adjective, 6 postpositive adjective, 7 prepositional phrase.
inline constexpr uint16_t kKindNoTranslation = 1;

// Moves |first| back to the start of its word and |last| forward to the end
// of its word on sentence n's source side (cells from 1).
void WidenToWords(const TextStore& store, uint32_t n, uint32_t* first, uint32_t* last);

// Marks source cells |first| to |last| of sentence n as a phrase: a layer-1
// phrase, or a layer-2 phrase when the stretch lies inside a layer-1 one; a
// stretch that holds a layer-1 phrase whole makes it layer 2 under the new
// one.  The new phrase has kind 0 (the engine decides).
int DesignatePhrase(TextStore* store, uint32_t n, uint32_t first, uint32_t last);

// The innermost phrase at source cell |cell| of sentence n.
struct PhraseAt {
  int layer = 0;  // 0 none, 1 or 2
  uint32_t first = 0;
  uint32_t last = 0;
  bool fromTag = false;  // the phrase carries an HTML tag
};
PhraseAt FindPhraseAt(const TextStore& store, uint32_t n, uint32_t cell);

// Removes |phrase| (as FindPhraseAt gave it); a layer-2 phrase inside a
// released layer-1 phrase becomes layer 1.
int ReleasePhrase(TextStore* store, uint32_t n, const PhraseAt& phrase);

// Gives the innermost phrase at |cell| the kind |kind| (0 to 7).
int SetPhraseKind(TextStore* store, uint32_t n, uint32_t cell, uint16_t kind);

}  // namespace phrase_marks

#endif  // VELL_CLIENT_EDITOR_MODEL_PHRASE_MARKS_H_
