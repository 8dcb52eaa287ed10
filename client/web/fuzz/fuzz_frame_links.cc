// Fuzzes the frame reader: the frames of a page that page translation
// follows.  The first byte's bits 0-1 choose the page's address (a page from
// the network over http or https, a local page, an address without a
// scheme); the rest is the page.
//
// The checks: a page from the network (or of no scheme) leads to http and
// https addresses with a host only; a local page to those or to local
// files; every address followed is one the fetch may take,
// resolving it again against the page changes nothing, and each frame
// followed is one the page's frame sources name; the page with its
// forbidden frames blanked names no frame it may not lead to; a page from
// the network, sealed, has no source that names a local file, a script or
// data as it stands, and sealing it again changes nothing.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/web/link_reach.h"
#include "client/web/page_links.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Whether a tag of |text| plainly has a source attribute (src=) naming one of
// the schemes a sealed page from the network never loads.  Read plainly: from
// a tag's start up to its first quote or '>', a " src=" after a blank that
// ends no other attribute's '='.
bool NamesForbiddenSource(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  for (size_t tag = text.find('<'); tag != std::string::npos;
       tag = text.find('<', tag + 1)) {
    if (tag + 1 >= text.size() ||
        !std::isalpha(static_cast<unsigned char>(text[tag + 1])))
      continue;
    size_t stop = std::min(text.find_first_of("\"'>", tag), text.size());
    for (size_t at = text.find("src=", tag); at != std::string::npos && at < stop;
         at = text.find("src=", at + 1)) {
      if (!IsBlank(text[at - 1])) continue;
      size_t before = at - 1;
      while (before > tag && IsBlank(text[before])) --before;
      if (text[before] == '=') continue;
      size_t value = at + 4;
      while (value < text.size() && IsBlank(text[value])) ++value;
      if (value < text.size() && (text[value] == '"' || text[value] == '\'')) ++value;
      std::string_view rest = std::string_view(text).substr(value);
      for (std::string_view scheme : {"file:", "javascript:", "data:"})
        if (StartsWith(rest, scheme)) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kPages[] = {"http://h/dir/page.html",
                                       "https://h:8443/a/b/?q#f",
                                       "file:///home/u/site/page.html", "page.html"};
  std::string_view page_url = kPages[data[0] & 3];
  std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
  Reach reach = LinksReachOf(page_url);

  std::vector<FrameLink> frames = FramesToFollow(page_url, page);
  std::vector<std::string> sources = ExtractLinksFromText(page, page_links::kFrames);
  Check(frames.size() <= sources.size());
  size_t next = 0;
  for (const FrameLink& frame : frames) {
    Check(MayFetch(frame.address, reach));
    bool web =
        StartsWith(frame.address, "http://") || StartsWith(frame.address, "https://");
    Check(web || (reach == Reach::kLocalPage && StartsWith(frame.address, "file:")));
    Check(ResolveLink(page_url, frame.address) == frame.address);
    // In the page's order, among its frame sources.
    while (next < sources.size() && sources[next] != frame.written) ++next;
    Check(next < sources.size());
    ++next;
  }
  // Blanked, the page leads nowhere it may not; blanking twice is blanking once.
  std::string blanked = BlankForbiddenFrames(page_url, page);
  for (const std::string& src : ExtractLinksFromText(blanked, page_links::kFrames))
    Check(src == kBlankFrame || MayFetch(ResolveLink(page_url, src), reach));
  Check(BlankForbiddenFrames(page_url, blanked) == blanked);
  if (FromTheWeb(reach)) {
    std::string sealed = SealPageResources(page_url, page);
    Check(!NamesForbiddenSource(sealed));
    Check(SealPageResources(page_url, sealed) == sealed);
  } else {
    Check(SealPageResources(page_url, page) == page);
  }
  return 0;
}
