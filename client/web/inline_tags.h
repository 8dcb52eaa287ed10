// Inline tags of one sentence, moved aside before translation and put back
// around the same words afterwards.
//
// A sentence from the page scanner holds its inline tags as groups
// ("Click \[<a href=x>\]here\[</a>\] now.").  ExtractInlineTags gives the
// plain text for translation ("Click here now."), the markup before its first
// and after its last word (kept out of translation altogether), and an
// InlineTagTable: for each tag, where it opens and closes in the plain text.
// Translation is handed the table as a segment list and returns where those
// spans ended up in the Korean; RestoreInlineTags writes the tags there.
// Groups that hold an entity or a <CODE> section stay in the plain text: the
// engine passes a group through untranslated.
//
// An image becomes the word "<IMG>" and an anchor around no text "<null>", so
// that the translation keeps a word in their place; such an entry (kind '*')
// replaces the placeholder again.

#ifndef VELL_CLIENT_WEB_INLINE_TAGS_H_
#define VELL_CLIENT_WEB_INLINE_TAGS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace inline_tags {

inline constexpr int32_t kEntrySlots = 32;
// The last slot is never filled.
inline constexpr int32_t kMaxEntries = 31;
inline constexpr size_t kTextAreaBytes = 1024;

inline constexpr char kPlaceholderKind = '*';
inline constexpr char kPairKind = 'T';    // a start tag with its end tag
inline constexpr char kSingleKind = '-';  // a tag without a partner, or a whole group

inline constexpr char kImagePlaceholder[] = "<IMG>";
inline constexpr char kEmptyAnchorPlaceholder[] = "<null>";

// Results of ExtractInlineTags.
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kBadGroup = -1001;   // a group that does not close
inline constexpr int32_t kTableFull = -1002;  // a sentence longer than positions reach

// The segment list exchanged with the translation server: 200 bytes, a
// little-endian 16-bit count (0 to 32), then count records of three 16-bit
// values (kind, first byte, last byte inclusive).
inline constexpr size_t kSegmentTableBytes = 200;
inline constexpr int16_t kMaxSegments = 32;
inline constexpr int16_t kTagSegmentKind = 5;

}  // namespace inline_tags

struct InlineTagEntry {
  int16_t open;         // position in the plain text where the tag opens
  int16_t close;        // position of the last character it encloses, or -1
  int16_t text_offset;  // of its text in the table's text area
  int16_t unused;
};

// Caller-owned, one per sentence.  A tag's text is its kind character, its
// opening text, a tab and its closing text, ended by a NUL.
struct InlineTagTable {
  InlineTagEntry entries[inline_tags::kEntrySlots];
  char text[inline_tags::kTextAreaBytes];
  int16_t count;
};
static_assert(sizeof(InlineTagEntry) == 8);
static_assert(sizeof(InlineTagTable) == 1282);

// The markup before the first and after the last word of a sentence.
struct SentenceMarkup {
  std::string lead;
  std::string trail;
};

// Splits |sentence| into its plain text, its outer markup and its inline
// tags.  The table takes the first kMaxEntries tags (and what its text area
// holds); any further tag stays in the plain text as its group, which
// translation passes through where it stands, so that every tag comes back
// and the sentence is still translated.  inline_tags::kOk, or kBadGroup /
// kTableFull, after which the sentence is best written as it stands (without
// group marks): nothing of it is lost that way.
int32_t ExtractInlineTags(std::string_view sentence, std::string* plain,
                          InlineTagTable* table, SentenceMarkup* markup);

// The opening and closing texts of entry |i|.
std::string_view InlineTagOpening(const InlineTagTable& table, int32_t i);
std::string_view InlineTagClosing(const InlineTagTable& table, int32_t i);
char InlineTagKind(const InlineTagTable& table, int32_t i);

// The table as a segment list over |plain|, one record of kind 5 per entry:
// a pair over the words it encloses (without a colon, semicolon or comma at
// their end), a tag without a partner over the word that follows it.
void InlineTagsToSegments(const InlineTagTable& table, std::string_view plain,
                          uint8_t* segments);

// Takes the positions of a returned segment list: false, and the table
// unchanged, when its count differs from the table's.
bool ReadInlineTagPositions(const uint8_t* segments, InlineTagTable* table);

// The translated text with the markup and every tag of the table in place.
// Positions outside the text or inside a character are moved to the nearest
// place that keeps the tag; a tag is never dropped.  Group marks left in the
// translation are removed.
std::string RestoreInlineTags(std::string_view translated, const InlineTagTable& table,
                              const SentenceMarkup& markup);

#endif  // VELL_CLIENT_WEB_INLINE_TAGS_H_
