// The HTML tags that page translation knows, and the small text functions
// that rewrite segment text around tags before and after translation.
//
// One fixed table of 66 lower-case tag names in byte order, each with a class
// that says how the page scanner treats the tag:
//   1 dropped from the translated text (basefont), 2 a raw region whose
//   contents are not translated (math, plaintext, pre, script, select, style,
//   title), 3 a block tag that ends a segment, 4 the anchor, 5 the image,
//   6 headings, 7 meta, 8 font, 9 inline formatting that stays in a sentence.
//
// Segment text marks untranslated passages (tags, entities, code sections)
// as groups between "\[" and "\]".  Text is CP949: a lead byte and its trail
// are one character, never taken for markup.

#ifndef VELL_CLIENT_WEB_HTML_TAGS_H_
#define VELL_CLIENT_WEB_HTML_TAGS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct HtmlTagEntry {
  const char* name;
  int32_t cls;
};

namespace html_tags {

inline constexpr int32_t kTagCount = 66;
// A tag name longer than this is no tag.
inline constexpr int32_t kMaxNameLength = 40;

inline constexpr int32_t kDropped = 1;
inline constexpr int32_t kRaw = 2;
inline constexpr int32_t kBlock = 3;
inline constexpr int32_t kAnchor = 4;
inline constexpr int32_t kImage = 5;
inline constexpr int32_t kHeading = 6;
inline constexpr int32_t kMeta = 7;
inline constexpr int32_t kFont = 8;
inline constexpr int32_t kInline = 9;
// A tag that neither the table nor later HTML (PageTagClass) knows.
inline constexpr int32_t kUnknown = 0;

// kTagCount entries.
extern const HtmlTagEntry* const kTags;

// A <CODE> section's end tag must begin within this many bytes of its start
// tag's end.
inline constexpr int32_t kCodeSectionReach = 71;

}  // namespace html_tags

// The index (0-65) of the tag whose text starts at |tag| (|length| bytes,
// from an optional '<' on), or -1.  A '/' before the name sets *end_tag
// (when given).  Names compare without regard to case.
int32_t FindHtmlTag(const char* tag, int32_t length, bool* end_tag);

// The class of a tag index; an unknown tag (index below 0) counts as a block.
int32_t HtmlTagClass(int32_t index);

// The class the page scanner gives the tag named |name| (any case): the
// table's class; else, for a tag of later HTML that the table lacks, the class
// that keeps its page intact (div and form parts are blocks, span and label
// inline, textarea and svg raw regions); else kUnknown.
int32_t PageTagClass(std::string_view name);

// True when |text| begins with |pattern|: single bytes without regard to
// case, double-byte characters exactly.  An empty pattern matches.
bool MatchTagText(std::string_view text, std::string_view pattern);

// The offset of the first single-byte |c| in |text|, stepping over
// double-byte characters; the text's length when there is none.
int32_t FindCharSkippingDbcs(std::string_view text, char c);

// The length of the <CODE> section at |text| (at its '<'), both tags
// included, or 0: the start tag is "<code>" or "<CODE>", the end tag
// "</code>" or "</CODE>" begins within kCodeSectionReach bytes, and the
// contents hold no group or brace mark ("\[" "\]" "\{" "\}").
int32_t CodeSectionLength(std::string_view text);

// Group modes of RewriteTagText.
enum class GroupMode {
  kKeep = 0,       // group marks are copied
  kRemove = 1,     // group marks are removed
  kKeepUnits = 2,  // removed, but a group that holds an entity or a code
                   // section is copied whole, marks included
};

struct RewriteOptions {
  bool drop_class_characters = false;  // the first byte of each line
  GroupMode groups = GroupMode::kKeep;
  bool drop_anchors = false;
  bool drop_images = false;
};

// Copies segment text line by line as |options| say; the output's length.
int32_t RewriteTagText(std::string_view in, std::string* out,
                       const RewriteOptions& options);

// The length of the group at |text| ("\[" first) through its "\]",
// stepping over double-byte characters; 0 when no "\]" closes it before a
// line end.
size_t GroupLength(std::string_view text);

// |text| without its "\[" and "\]" marks.
std::string RemoveGroupMarks(std::string_view text);

#endif  // VELL_CLIENT_WEB_HTML_TAGS_H_
