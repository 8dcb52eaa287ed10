/*
 * Finds and rewrites the links of an HTML page by cutting its bytes into tokens rather than
 * parsing it. LinkTokenizer splits the text into back-to-back tokens that together cover every
 * byte. WalkLinks runs a small state machine over those tokens and hands the quoted value of each
 * wanted tag attribute to a callback. ExtractLinksFromText gathers those values, and
 * RewriteLinksInText copies the page token by token, putting the callback's text in place of each
 * value. The file forms read and write the page through file_bytes.
 */
#include "client/web/page_links.h"

#include <array>
#include <cctype>
#include <cstring>

#include "client/web/html_tags.h"
#include "client/web/text_encodings.h"
#include "platform/file_bytes.h"

namespace {

using namespace page_links;

// kind and use are bits of the caller's mask; a row counts only when both of its bits are set in
// that mask.
struct LinkRow {
  uint32_t kind;
  uint32_t use;
  const char* tag;
  const char* attribute;
};

// The attributes that hold links, in the order they are looked up.
constexpr std::array<LinkRow, 5> kLinkTable = {{
    {kAnchor, kUsePage, "A", "HREF"},
    {kBackground, kUseResource, "BODY", "BACKGROUND"},
    {kBase, kUsePage, "BASE", "HREF"},
    {kFrame, kUsePage, "FRAME", "SRC"},
    {kImage, kUseResource, "IMG", "SRC"},
}};

// Only |a| is upper-cased, so |b| must already be upper case, as every table entry is.
bool EqualNoCase(std::string_view a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

bool IsNameByte(unsigned char c) { return std::isalnum(c) || c == '_'; }

// Tokens follow one another with no gap, so appending every token's text rebuilds the input byte
// for byte.
class LinkTokenizer {
 public:
  LinkTokenizer(std::string_view text, bool double_byte)
      : text_(text), double_byte_(double_byte) {}

  // The next token's code; token() is its text.  A double quote opens a
  // quoted value only with |quotes| (inside a tag): in running text it is a
  // character like any other.
  int Next(bool quotes) {
    start_ = pos_;
    if (pos_ >= text_.size()) return kEnd;
    auto at = [this](size_t i) -> unsigned char {
      return i < text_.size() ? static_cast<unsigned char>(text_[i]) : 0;
    };
    unsigned char c = at(pos_);
    // The token keeps both quotes; WalkLinks strips them before reporting.
    if (c == '"' && quotes) {
      size_t close = text_.find('"', pos_ + 1);
      // A quote that never closes swallows the rest of the text as one token, and WalkLinks
      // reports no link from it.
      if (close == std::string_view::npos) {
        pos_ = text_.size();
        return kQuotedToLineEnd;
      }
      pos_ = close + 1;
      return kQuoted;
    }
    if (c == '<') {
      if (at(pos_ + 1) == '/') return Take(2, kEndTagOpen);
      // "<!--" is checked before plain "<!", which is a tag open like "<".
      if (at(pos_ + 1) == '!' && at(pos_ + 2) == '-' && at(pos_ + 3) == '-') {
        return Take(4, kCommentOpen);
      }
      if (at(pos_ + 1) == '!') return Take(2, kTagOpen);
      return Take(1, kTagOpen);
    }
    if (c == '>') return Take(1, kTagClose);
    if (c == '-' && at(pos_ + 1) == '-' && at(pos_ + 2) == '>')
      return Take(3, kCommentClose);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      while (pos_ < text_.size() && std::strchr(" \t\r\n", text_[pos_]) != nullptr)
        ++pos_;
      return kBlanks;
    }
    // A run of digits followed by a name byte, such as "12px", is one name; "12" alone is kDigits.
    if (std::isdigit(c)) {
      while (pos_ < text_.size() && std::isdigit(at(pos_))) ++pos_;
      if (pos_ < text_.size() && IsNameByte(at(pos_))) {
        while (pos_ < text_.size() && IsNameByte(at(pos_))) ++pos_;
        return kName;
      }
      return kDigits;
    }
    if (IsNameByte(c)) {
      while (pos_ < text_.size() && IsNameByte(at(pos_))) ++pos_;
      return kName;
    }
    // In a Korean double-byte page, a lead byte and a trail byte of 0x41 or above form one token,
    // so the trail byte is never read as a name byte.
    if (c >= 0x80 && double_byte_ && at(pos_ + 1) >= 0x41) return Take(2, kDoubleByte);
    return Take(1, c);
  }

  std::string_view token() const { return text_.substr(start_, pos_ - start_); }

 private:
  int Take(size_t n, int code) {
    pos_ = std::min(text_.size(), pos_ + n);
    return code;
  }

  std::string_view text_;
  bool double_byte_;
  size_t pos_ = 0;
  size_t start_ = 0;
};

bool WantedRow(const LinkRow& row, uint32_t mask) {
  return (row.kind & mask) != 0 && (row.use & mask) != 0;
}

// Walks the tokens of |page|, reporting each wanted link value (without its
// quotes) to |report|, which gives the text to write in place of the whole
// quoted token; |out| (may be null) receives the copy.
void WalkLinks(std::string_view page, uint32_t mask,
               const std::function<std::string(std::string_view, uint32_t)>& report,
               std::string* out) {
  // Only the first 64 KiB decide whether the page is treated as double-byte.
  char mark = DetectEncoding(page.data(), std::min<size_t>(page.size(), 65536));
  bool double_byte = mark == encoding_mark::kCp949 || mark == encoding_mark::kEucKr;
  LinkTokenizer tokens(page, double_byte);
  enum { kOutside, kTagStart, kTagWanted, kTagIgnored, kComment } state = kOutside;
  uint32_t tag_kind = 0;
  bool found = false;
  auto in_tag = [&state] { return state != kOutside && state != kComment; };
  // Quotes are honoured only inside a tag; the flag comes from the state left by the previous
  // token.
  for (int code = tokens.Next(false); code != kEnd; code = tokens.Next(in_tag())) {
    std::string_view token = tokens.token();
    std::string replaced;
    bool replace = false;
    switch (state) {
      case kOutside:
        if (code == kTagOpen || code == kEndTagOpen) state = kTagStart;
        if (code == kCommentOpen) state = kComment;
        break;
      case kComment:
        if (code == kCommentClose) state = kOutside;
        break;
      case kTagStart:
      case kTagWanted:
      case kTagIgnored:
        if (code == kTagClose) {
          state = kOutside;
          found = false;
        } else if (state == kTagStart && code == kName) {
          tag_kind = 0;
          if (FindHtmlTag(token.data(), static_cast<int32_t>(token.size()), nullptr) >=
              0) {
            for (const LinkRow& row : kLinkTable) {
              if (EqualNoCase(token, row.tag)) {
                tag_kind = row.kind;
                break;
              }
            }
          }
          state = (tag_kind & mask) != 0 ? kTagWanted : kTagIgnored;
        } else if (state == kTagWanted && code == kName) {
          // Any wanted row's attribute sets found, not only the row of this tag; found lasts until
          // a quoted value is reported or the tag closes.
          for (const LinkRow& row : kLinkTable) {
            if (WantedRow(row, mask) && EqualNoCase(token, row.attribute)) found = true;
          }
        } else if (state == kTagWanted && found && code == kQuoted) {
          // Unquoted values are never reported, since only a kQuoted token reaches this branch.
          replaced = report(token.substr(1, token.size() - 2), tag_kind);
          replace = true;
          found = false;
        }
        break;
    }
    // Without a replacement the token itself is copied, so a page with no wanted links comes out
    // unchanged.
    if (out != nullptr) out->append(replace ? std::string_view(replaced) : token);
  }
}

}  // namespace

std::vector<std::string> ExtractLinksFromText(std::string_view page, uint32_t mask) {
  std::vector<std::string> links;
  WalkLinks(
      page, mask,
      [&links](std::string_view value, uint32_t) {
        // A value counts as known when an earlier link begins with it: after "a.html#x", a later
        // "a.html" is skipped.
        bool known = false;
        for (const std::string& link : links) {
          if (link.compare(0, value.size(), value) == 0) known = true;
        }
        if (!known) links.emplace_back(value);
        return std::string();
      },
      nullptr);
  return links;
}

std::string RewriteLinksInText(std::string_view page, uint32_t mask,
                               const LinkRewriter& rewrite) {
  std::string out;
  out.reserve(page.size());
  WalkLinks(
      page, mask,
      [&rewrite](std::string_view value, uint32_t kind) {
        // The rewritten value gets fresh double quotes because it replaces the whole quoted token.
        return "\"" + rewrite(std::string(value), kind) + "\"";
      },
      &out);
  return out;
}

int ExtractPageLinks(const std::string& page, uint32_t mask,
                     std::vector<std::string>* links) {
  std::string bytes;
  // A page that cannot be read gives -1; otherwise the result is the number of distinct links.
  if (!file_bytes::Read(page, &bytes)) return -1;
  *links = ExtractLinksFromText(bytes, mask);
  return static_cast<int>(links->size());
}

bool RewritePageLinks(const std::string& page, uint32_t mask, const std::string& output,
                      const LinkRewriter& rewrite) {
  std::string bytes;
  if (!file_bytes::Read(page, &bytes)) return false;
  return file_bytes::Write(output, RewriteLinksInText(bytes, mask, rewrite));
}
