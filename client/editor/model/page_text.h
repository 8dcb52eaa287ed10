// An HTML page as a document: its sentences in the store, and the markup
// around them kept as numbered chunks of the work file.  The markup before
// the first sentence is the head chunk, the markup after the last the tail
// chunk; the sentences read in one batch carry, as their work value, the
// number of the chunk in front of them (kNoChunk for the head chunk).
// Inline tags inside a sentence become marked spans with the tag's text as
// their word, so that the page can be written back with them in place.

#ifndef VELL_CLIENT_EDITOR_MODEL_PAGE_TEXT_H_
#define VELL_CLIENT_EDITOR_MODEL_PAGE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "client/editor/model/text_forms.h"

class MarkedSpanList;
class TextStore;
struct WorkFile;

namespace page_text {

struct PageLoad {
  text_forms::LoadReport report;
  // True when the bytes were an HTML page (the document is then in page
  // mode); false loads nothing.
  bool page = false;
};

// Reads the page |bytes| (as stored in the file; the scanner finds the
// charset) after sentence |after|.  The work file must have a chunk index.
PageLoad LoadHtmlPage(TextStore* store, MarkedSpanList* spans, WorkFile* work,
                      std::string_view bytes, uint32_t after);

// The page again (CP949): the head chunk, each sentence's side |side| with
// its inline tags put back, a line each, the chunk in front of each batch,
// and the tail chunk.  A sentence without a translation gives its source
// side, so that no text of the page is lost.
std::string PageHtmlText(TextStore& store, MarkedSpanList* spans, WorkFile* work,
                         uint16_t side);

// Side |side| of sentence n with its inline tags put back in place.
std::string SentenceWithTags(TextStore& store, MarkedSpanList* spans, uint32_t n,
                             uint16_t side);

}  // namespace page_text

#endif  // VELL_CLIENT_EDITOR_MODEL_PAGE_TEXT_H_
