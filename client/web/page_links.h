// The links of a web page: the attributes that hold them (an anchor's
// reference, a frame's source, an image's source, the page background, the
// base reference) found by a small tokenizer, collected, or rewritten while
// the page is copied.
//
// Page translation collects the frame sources of a translated page so that
// the frames are translated too; the links of translated pages are pointed at
// their translations by rewriting.  Only values in double quotes count: an
// unquoted value, or one inside a comment, is no link.  A copy through
// RewritePageLinks equals its input but for the rewritten values.
//
// Pages are read as bytes: a link value is ASCII in every charset a page may
// have, and in a CP949 page a two-byte character is taken whole so that its
// trail byte is never read as a name.

#ifndef VELL_CLIENT_WEB_PAGE_LINKS_H_
#define VELL_CLIENT_WEB_PAGE_LINKS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace page_links {

// Link kinds, and the uses that a wanted mask combines them with: a row of
// the link table is taken when its kind and its use are both in the mask.
inline constexpr uint32_t kUsePage = 0x01;      // a link to a page
inline constexpr uint32_t kUseResource = 0x02;  // a resource of the page
inline constexpr uint32_t kImage = 0x10;
inline constexpr uint32_t kBase = 0x20;
inline constexpr uint32_t kAnchor = 0x40;
inline constexpr uint32_t kFrame = 0x80;
inline constexpr uint32_t kBackground = 0x100;

// Frame sources only; anchors only.
inline constexpr uint32_t kFrames = kFrame | kUsePage;
inline constexpr uint32_t kAnchors = kAnchor | kUsePage;

// Token codes of the tokenizer; a code below kEnd is a single character.
inline constexpr int kEnd = 10000;
inline constexpr int kName = 10001;
inline constexpr int kQuoted = 10002;
inline constexpr int kQuotedToLineEnd = 10003;
inline constexpr int kBlanks = 10004;
inline constexpr int kDigits = 10005;
inline constexpr int kDoubleByte = 10006;
inline constexpr int kTagOpen = 10007;
inline constexpr int kCommentOpen = 10008;
inline constexpr int kEndTagOpen = 10009;
inline constexpr int kTagClose = 10010;
inline constexpr int kCommentClose = 10011;

}  // namespace page_links

// Gives the value (without its quotes) of a link of |kind| and takes the
// value to write in its place (written in double quotes).
using LinkRewriter = std::function<std::string(const std::string& value, uint32_t kind)>;

// The distinct link values of |page| that |mask| wants, in page order; a
// value that an earlier one begins with counts as collected already.
std::vector<std::string> ExtractLinksFromText(std::string_view page, uint32_t mask);

// |page| copied with each wanted link's value replaced by |rewrite|'s.
std::string RewriteLinksInText(std::string_view page, uint32_t mask,
                               const LinkRewriter& rewrite);

// The same over files.  ExtractPageLinks: the number of links, -1 when the
// file cannot be read.  RewritePageLinks: false when |page| cannot be read
// or |output| cannot be written (then |output| is left as it was).
int ExtractPageLinks(const std::string& page, uint32_t mask,
                     std::vector<std::string>* links);
bool RewritePageLinks(const std::string& page, uint32_t mask, const std::string& output,
                      const LinkRewriter& rewrite);

#endif  // VELL_CLIENT_WEB_PAGE_LINKS_H_
