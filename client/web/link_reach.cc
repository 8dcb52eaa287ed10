#include "client/web/link_reach.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "client/web/page_links.h"

namespace {

constexpr int kMaxBlankPasses = 64;
constexpr int kMaxSealRounds = 8;
constexpr int kMaxSealPasses = 16;

// |page| with no tag left: shown as text, it loads nothing.
std::string Inert(std::string_view page) {
  std::string text;
  text.reserve(page.size());
  for (char c : page) {
    if (c == '<')
      text += "&lt;";
    else
      text += c;
  }
  return text;
}

// A URI reference split as RFC 3986 (appendix B) splits it.
struct Reference {
  bool has_scheme = false;
  std::string scheme;  // lower case
  bool has_authority = false;
  std::string authority;
  std::string path;
  bool has_query = false;
  std::string query;
  bool has_fragment = false;
  std::string fragment;
};

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// What browsers read of an attribute's address: blanks and control
// characters around it dropped, tabs and line breaks inside it too.
std::string Clean(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
  std::string out;
  out.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    if (text[i] != '\t' && text[i] != '\n' && text[i] != '\r') out += text[i];
  }
  return out;
}

Reference Split(std::string_view text) {
  Reference ref;
  size_t colon = text.find(':');
  if (colon != std::string_view::npos && colon > 0 &&
      std::isalpha(static_cast<unsigned char>(text[0])) &&
      std::all_of(text.begin(), text.begin() + colon, IsSchemeChar)) {
    ref.has_scheme = true;
    for (char c : text.substr(0, colon))
      ref.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    text.remove_prefix(colon + 1);
  }
  if (text.substr(0, 2) == "//") {
    text.remove_prefix(2);
    size_t end = std::min(text.find_first_of("/?#"), text.size());
    ref.has_authority = true;
    ref.authority = std::string(text.substr(0, end));
    text.remove_prefix(end);
  }
  size_t end = std::min(text.find_first_of("?#"), text.size());
  ref.path = std::string(text.substr(0, end));
  text.remove_prefix(end);
  if (!text.empty() && text[0] == '?') {
    end = std::min(text.find('#'), text.size());
    ref.has_query = true;
    ref.query = std::string(text.substr(1, end - 1));
    text.remove_prefix(end);
  }
  if (!text.empty() && text[0] == '#') {
    ref.has_fragment = true;
    ref.fragment = std::string(text.substr(1));
  }
  return ref;
}

std::string Join(const Reference& ref) {
  std::string out;
  if (ref.has_scheme) out += ref.scheme + ":";
  if (ref.has_authority) out += "//" + ref.authority;
  out += ref.path;
  if (ref.has_query) out += "?" + ref.query;
  if (ref.has_fragment) out += "#" + ref.fragment;
  return out;
}

// Drops the last segment of |out| and the '/' before it.
void DropLastSegment(std::string* out) {
  size_t slash = out->rfind('/');
  out->erase(slash == std::string::npos ? 0 : slash);
}

// RFC 3986 5.2.4.
std::string RemoveDotSegments(std::string_view path) {
  std::string in(path);
  std::string out;
  while (!in.empty()) {
    if (in.compare(0, 3, "../") == 0) {
      in.erase(0, 3);
    } else if (in.compare(0, 2, "./") == 0) {
      in.erase(0, 2);
    } else if (in.compare(0, 3, "/./") == 0) {
      in.erase(0, 2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.compare(0, 4, "/../") == 0) {
      in.erase(0, 3);
      DropLastSegment(&out);
    } else if (in == "/..") {
      in = "/";
      DropLastSegment(&out);
    } else if (in == "." || in == "..") {
      in.clear();
    } else {
      size_t next = in.find('/', 1);
      if (next == std::string::npos) next = in.size();
      out.append(in, 0, next);
      in.erase(0, next);
    }
  }
  return out;
}

// The host of an authority: without the user part and the port.
std::string_view HostOf(std::string_view authority) {
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    return authority.substr(
        0, close == std::string_view::npos ? authority.size() : close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

HostPlace PlaceOfIpv4(uint32_t a) {
  const auto in = [a](uint32_t net, int bits) {
    return (a >> (32 - bits)) == (net >> (32 - bits));
  };
  if (in(0x7F000000, 8) || in(0x00000000, 8)) return HostPlace::kLoopback;
  if (in(0x0A000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16) ||
      in(0xA9FE0000, 16) || in(0x64400000, 10) || in(0xE0000000, 4) || a == 0xFFFFFFFF) {
    return HostPlace::kPrivate;
  }
  return HostPlace::kPublic;
}

// The names learnt by fetches and the tests' overrides.
struct HostPlaces {
  std::mutex lock;
  std::map<std::string, HostPlace> learnt;
  std::deque<std::string> order;  // the learnt names, oldest first
  std::map<std::string, HostPlace> overrides;
};

HostPlaces& Places() {
  static HostPlaces places;
  return places;
}

constexpr size_t kMaxLearntHosts = 256;

// |host| without the brackets of an IPv6 address, in lower case, without a
// final dot.
std::string BareHost(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  return LowerCase(host);
}

}  // namespace

HostPlace PlaceOfAddress(std::string_view written) {
  const std::string host = BareHost(written);
  if (host == "localhost" ||
      (host.size() > 10 && host.compare(host.size() - 10, 10, ".localhost") == 0)) {
    return HostPlace::kLoopback;
  }
  // An IPv4 address in every form a browser takes (127.1, 0x7f.1,
  // 2130706433, octal parts), as inet_aton reads them.
  in_addr v4{};
  if (!host.empty() &&
      host.find_first_not_of("0123456789abcdefx.") == std::string::npos &&
      ::inet_aton(host.c_str(), &v4) != 0) {
    return PlaceOfIpv4(ntohl(v4.s_addr));
  }
  in6_addr v6{};
  if (host.find(':') != std::string::npos &&
      ::inet_pton(AF_INET6, host.substr(0, host.find('%')).c_str(), &v6) == 1) {
    const uint8_t* b = v6.s6_addr;
    static const uint8_t kZero[16] = {};
    if (std::memcmp(b, kZero, 15) == 0 && (b[15] == 0 || b[15] == 1))
      return HostPlace::kLoopback;
    // An IPv4 address mapped into IPv6, or given as compatible.
    static const uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(b, kMapped, 12) == 0 || std::memcmp(b, kZero, 12) == 0) {
      return PlaceOfIpv4(uint32_t{b[12]} << 24 | uint32_t{b[13]} << 16 |
                         uint32_t{b[14]} << 8 | b[15]);
    }
    if ((b[0] & 0xFE) == 0xFC || (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) || b[0] == 0xFF)
      return HostPlace::kPrivate;
    return HostPlace::kPublic;
  }
  return HostPlace::kPublic;
}

HostPlace PlaceOfHost(std::string_view written) {
  const std::string host = BareHost(written);
  HostPlaces& places = Places();
  {
    std::lock_guard<std::mutex> hold(places.lock);
    if (auto it = places.overrides.find(host); it != places.overrides.end())
      return it->second;
  }
  const HostPlace place = PlaceOfAddress(host);
  if (place != HostPlace::kPublic) return place;
  std::lock_guard<std::mutex> hold(places.lock);
  auto it = places.learnt.find(host);
  return it == places.learnt.end() ? place : it->second;
}

void RecordHostPlace(std::string_view written, HostPlace place) {
  const std::string host = BareHost(written);
  if (host.empty()) return;
  HostPlaces& places = Places();
  std::lock_guard<std::mutex> hold(places.lock);
  if (places.learnt.find(host) == places.learnt.end()) {
    places.order.push_back(host);
    if (places.order.size() > kMaxLearntHosts) {
      places.learnt.erase(places.order.front());
      places.order.pop_front();
    }
  }
  places.learnt[host] = place;
}

void OverrideHostPlace(std::string_view host, HostPlace place) {
  HostPlaces& places = Places();
  std::lock_guard<std::mutex> hold(places.lock);
  places.overrides[BareHost(host)] = place;
}

void ClearHostPlaceOverrides() {
  HostPlaces& places = Places();
  std::lock_guard<std::mutex> hold(places.lock);
  places.overrides.clear();
}

Reach LinksReachOf(std::string_view page_url) {
  const Reference page = Split(Clean(page_url));
  if (page.scheme == "file") return Reach::kLocalPage;
  if (page.has_authority && PlaceOfHost(HostOf(page.authority)) == HostPlace::kPublic)
    return Reach::kNetworkPage;
  return Reach::kRemotePage;
}

bool MayFetch(std::string_view url, Reach reach) {
  for (char c : url) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  Reference ref = Split(url);
  if (ref.scheme == "http" || ref.scheme == "https") {
    if (!ref.has_authority || HostOf(ref.authority).empty()) return false;
    return reach != Reach::kNetworkPage ||
           PlaceOfHost(HostOf(ref.authority)) == HostPlace::kPublic;
  }
  if (ref.scheme == "file" && !FromTheWeb(reach)) {
    if (ref.has_authority && !ref.authority.empty() &&
        !EqualsNoCase(ref.authority, "localhost")) {
      return false;
    }
    return !ref.path.empty() && ref.path[0] == '/';
  }
  return false;
}

std::string ResolveLink(std::string_view base_url, std::string_view link) {
  Reference r = Split(Clean(link));
  Reference t;
  if (r.has_scheme) {
    t = r;
    t.path = RemoveDotSegments(r.path);
    return Join(t);
  }
  Reference base = Split(Clean(base_url));
  if (!base.has_scheme) return std::string();
  t.has_scheme = true;
  t.scheme = base.scheme;
  if (r.has_authority) {
    t.has_authority = true;
    t.authority = r.authority;
    t.path = RemoveDotSegments(r.path);
    t.has_query = r.has_query;
    t.query = r.query;
  } else {
    t.has_authority = base.has_authority;
    t.authority = base.authority;
    if (r.path.empty()) {
      t.path = base.path;
      t.has_query = r.has_query || base.has_query;
      t.query = r.has_query ? r.query : base.query;
    } else {
      if (r.path[0] == '/') {
        t.path = RemoveDotSegments(r.path);
      } else if (base.has_authority && base.path.empty()) {
        t.path = RemoveDotSegments("/" + r.path);
      } else {
        size_t slash = base.path.rfind('/');
        std::string merged =
            slash == std::string::npos ? std::string() : base.path.substr(0, slash + 1);
        t.path = RemoveDotSegments(merged + r.path);
      }
      t.has_query = r.has_query;
      t.query = r.query;
    }
  }
  t.has_fragment = r.has_fragment;
  t.fragment = r.fragment;
  return Join(t);
}

std::vector<FrameLink> FramesToFollow(std::string_view page_url, std::string_view page) {
  Reach reach = LinksReachOf(page_url);
  std::vector<FrameLink> frames;
  for (std::string& written : ExtractLinksFromText(page, page_links::kFrames)) {
    std::string address = ResolveLink(page_url, written);
    if (MayFetch(address, reach)) frames.push_back({std::move(written), address});
  }
  return frames;
}

std::string BlankForbiddenFrames(std::string_view page_url, std::string_view page) {
  Reach reach = LinksReachOf(page_url);
  auto blank = [&](const std::string& value, uint32_t) -> std::string {
    if (value == kBlankFrame || MayFetch(ResolveLink(page_url, value), reach))
      return value;
    return kBlankFrame;
  };
  // A value replaced may change how the bytes after it are read (a quote
  // that a two-byte character had taken closes now): again until nothing
  // changes.  Each pass that changes something blanks one more value.
  auto blank_frames = [&blank](std::string_view text) {
    std::string blanked = RewriteLinksInText(text, page_links::kFrames, blank);
    for (int pass = 0; pass < kMaxBlankPasses; ++pass) {
      std::string again = RewriteLinksInText(blanked, page_links::kFrames, blank);
      if (again == blanked) break;
      blanked = std::move(again);
    }
    return blanked;
  };
  std::string blanked = blank_frames(page);
  if (!FromTheWeb(reach)) return blanked;
  // Sealed, the page may read differently to the frame reader (and the
  // reverse): both again until neither changes anything.
  for (int round = 0; round < kMaxSealRounds; ++round) {
    std::string sealed = SealPageResources(page_url, blanked);
    std::string again = blank_frames(sealed);
    if (sealed == blanked && again == sealed) return blanked;
    blanked = std::move(again);
  }
  return Inert(blanked);
}

namespace {

bool IsHtmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsAsciiAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// An attribute of a tag as a browser's tokenizer reads it.
struct Attribute {
  std::string name;        // lower case
  size_t value_begin = 0;  // the value as written, quotes and all
  size_t value_end = 0;
  size_t text_begin = 0;  // the value inside its quotes
  size_t text_end = 0;
  bool has_value = false;
};

// Reads the tag whose name starts at |at| (after its '<'): its name (lower
// case) and attributes, as the HTML tokenizer's tag states read them.  The
// bytes read are added to |*read|.
std::string ReadTag(std::string_view page, size_t at, std::vector<Attribute>* attributes,
                    size_t* read) {
  size_t i = at;
  while (i < page.size() && !IsHtmlSpace(page[i]) && page[i] != '/' && page[i] != '>')
    ++i;
  std::string name = Lower(page.substr(at, i - at));
  attributes->clear();
  while (i < page.size()) {
    while (i < page.size() && (IsHtmlSpace(page[i]) || page[i] == '/')) ++i;
    if (i >= page.size() || page[i] == '>') break;
    Attribute attribute;
    size_t name_begin = i++;  // a first '=' belongs to the name
    while (i < page.size() && !IsHtmlSpace(page[i]) && page[i] != '/' && page[i] != '>' &&
           page[i] != '=')
      ++i;
    attribute.name = Lower(page.substr(name_begin, i - name_begin));
    while (i < page.size() && IsHtmlSpace(page[i])) ++i;
    if (i < page.size() && page[i] == '=') {
      ++i;
      while (i < page.size() && IsHtmlSpace(page[i])) ++i;
      attribute.has_value = true;
      attribute.value_begin = i;
      if (i < page.size() && (page[i] == '"' || page[i] == '\'')) {
        size_t close = page.find(page[i], i + 1);
        attribute.text_begin = i + 1;
        attribute.text_end = close == std::string_view::npos ? page.size() : close;
        i = close == std::string_view::npos ? page.size() : close + 1;
      } else {
        while (i < page.size() && !IsHtmlSpace(page[i]) && page[i] != '>') ++i;
        attribute.text_begin = attribute.value_begin;
        attribute.text_end = i;
      }
      attribute.value_end = i;
    }
    attributes->push_back(std::move(attribute));
  }
  *read += i - at;
  return name;
}

// The character references a value's address may hide its scheme or blanks
// behind, decoded; every other '&' is left as written.
std::string DecodeReferences(std::string_view text) {
  static const struct {
    const char* name;
    const char* text;
  } kNamed[] = {{"colon;", ":"}, {"tab;", "\t"},  {"newline;", "\n"}, {"sol;", "/"},
                {"quest;", "?"}, {"num;", "#"},   {"period;", "."},   {"amp;", "&"},
                {"amp", "&"},    {"quot;", "\""}, {"lt;", "<"},       {"gt;", ">"},
                {"apos;", "'"},  {"nbsp;", " "}};
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '#') {
      size_t j = i + 2;
      bool hex = j < text.size() && (text[j] == 'x' || text[j] == 'X');
      if (hex) ++j;
      unsigned long code = 0;
      size_t digits = 0;
      while (j < text.size() &&
             (hex ? std::isxdigit(static_cast<unsigned char>(text[j]))
                  : std::isdigit(static_cast<unsigned char>(text[j])))) {
        char digit = static_cast<char>(std::tolower(static_cast<unsigned char>(text[j])));
        unsigned long value = std::isdigit(static_cast<unsigned char>(digit))
                                  ? static_cast<unsigned long>(digit - '0')
                                  : static_cast<unsigned long>(digit - 'a' + 10);
        if (code < 0x110000) code = code * (hex ? 16 : 10) + value;
        ++j;
        ++digits;
      }
      if (digits > 0) {
        if (j < text.size() && text[j] == ';') ++j;
        // A reference to a character outside ASCII (or none) stands for
        // a byte no scheme has.
        out += code > 0 && code < 0x80 ? static_cast<char>(code) : '\x7f';
        i = j;
        continue;
      }
    }
    bool named = false;
    for (const auto& entry : kNamed) {
      std::string_view name(entry.name);
      if (i + 1 + name.size() <= text.size() &&
          Lower(text.substr(i + 1, name.size())) == name) {
        out += entry.text;
        i += 1 + name.size();
        named = true;
        break;
      }
    }
    if (!named) out += text[i++];
  }
  return out;
}

// An address written back: in double quotes, escaped so that no tag, quote
// or reference can be read into it.
std::string Quoted(std::string_view address, bool in_css = false) {
  std::string out = "\"";
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : address) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
    } else if (byte <= 0x20 || c == '"' || c == '\'' || c == '<' || c == '>' ||
               c == '`' || (in_css && (c == '(' || c == ')' || c == '\\'))) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// |written| (a value as written) as the absolute http or https address the
// browser is to load, or empty when it leads anywhere else.
std::string WebAddress(std::string_view base, std::string_view written) {
  std::string text = DecodeReferences(written);
  // A reference left undecoded before the path might be a scheme's colon.
  size_t head = text.find_first_of("/?#");
  if (text.substr(0, head).find('&') != std::string::npos) return std::string();
  std::string address = ResolveLink(base, text);
  return MayFetch(address, Reach::kRemotePage) ? address : std::string();
}

// srcset: candidates parted by commas, each an address and its descriptors.
std::string SealSourceSet(std::string_view base, std::string_view written) {
  std::string text = DecodeReferences(written);
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (IsHtmlSpace(text[i]) || text[i] == ',')) ++i;
    size_t begin = i;
    while (i < text.size() && !IsHtmlSpace(text[i])) ++i;
    std::string_view url = std::string_view(text).substr(begin, i - begin);
    while (!url.empty() && url.back() == ',') url.remove_suffix(1);
    std::string descriptor;
    if (i > begin && text[i - 1] != ',') {
      int depth = 0;
      while (i < text.size() && (depth > 0 || text[i] != ',')) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && depth > 0) --depth;
        descriptor += text[i++];
      }
    }
    if (url.empty()) continue;
    std::string address = WebAddress(base, url);
    if (address.empty()) continue;
    // Only a width, density or height descriptor is written back.
    std::string kept;
    size_t d = 0;
    while (d < descriptor.size()) {
      while (d < descriptor.size() && IsHtmlSpace(descriptor[d])) ++d;
      size_t start = d;
      while (d < descriptor.size() && !IsHtmlSpace(descriptor[d])) ++d;
      std::string_view token = std::string_view(descriptor).substr(start, d - start);
      if (token.size() >= 2 &&
          (token.back() == 'w' || token.back() == 'x' || token.back() == 'h') &&
          std::all_of(token.begin(), token.end() - 1, [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
          }))
        kept += " " + std::string(token);
    }
    std::string candidate = Quoted(address);
    if (!out.empty()) out += ", ";
    out += candidate.substr(1, candidate.size() - 2) + kept;
  }
  return "\"" + out + "\"";
}

// A refresh's content: its delay, then the address to go to (after ';' or
// ',', "url=" and a quote optional) made absolute over http or https; a
// refresh elsewhere refreshes nothing.
std::string SealRefresh(std::string_view base, std::string_view written) {
  std::string text = Clean(DecodeReferences(written));
  size_t i = 0;
  while (i < text.size() &&
         (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
    ++i;
  std::string delay = text.substr(0, i);
  while (i < text.size() && (IsHtmlSpace(text[i]) || text[i] == ';' || text[i] == ','))
    ++i;
  if (i == text.size()) return Quoted(delay);
  if (Lower(std::string_view(text).substr(i, 3)) == "url") {
    size_t j = i + 3;
    while (j < text.size() && IsHtmlSpace(text[j])) ++j;
    if (j < text.size() && text[j] == '=') {
      i = j + 1;
      while (i < text.size() && IsHtmlSpace(text[i])) ++i;
    }
  }
  std::string_view url = std::string_view(text).substr(i);
  if (!url.empty() && (url[0] == '"' || url[0] == '\'')) {
    size_t close = url.find(url[0], 1);
    url = url.substr(
        1, close == std::string_view::npos ? std::string_view::npos : close - 1);
  }
  std::string address = delay.empty() ? std::string() : WebAddress(base, url);
  if (address.empty()) return "\"\"";
  return Quoted(delay + ";url=" + address);
}

// A style attribute with each url() made absolute over http or https (or
// blank); emptied when it has what might hide an address from this reading
// (an escape, image-set() and the like).
std::string SealStyle(std::string_view base, std::string_view written) {
  std::string text = DecodeReferences(written);
  std::string lower = Lower(text);
  if (lower.find('\\') != std::string::npos || lower.find("image") != std::string::npos ||
      lower.find("src(") != std::string::npos || lower.find('@') != std::string::npos)
    return "\"\"";
  std::string out;
  size_t done = 0;
  for (size_t at = lower.find("url("); at != std::string::npos;
       at = lower.find("url(", done)) {
    size_t i = at + 4;
    while (i < text.size() && IsHtmlSpace(text[i])) ++i;
    size_t end;
    std::string_view url;
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
      size_t close = text.find(text[i], i + 1);
      if (close == std::string::npos) return "\"\"";
      url = std::string_view(text).substr(i + 1, close - i - 1);
      end = text.find(')', close);
    } else {
      end = text.find(')', i);
      url = std::string_view(text).substr(i, end == std::string::npos ? 0 : end - i);
    }
    if (end == std::string::npos) return "\"\"";
    std::string address = WebAddress(base, url);
    out += text.substr(done, at - done);
    // The address as Quoted writes it, its references read again.
    std::string written_address =
        address.empty() ? std::string("\"about:blank\"") : Quoted(address, true);
    out += "url(" + DecodeReferences(written_address) + ")";
    done = end + 1;
  }
  out += text.substr(done);
  // Written back: the quotes of CSS strings as references.
  std::string quoted = "\"";
  for (char c : out) {
    if (c == '&')
      quoted += "&amp;";
    else if (c == '"')
      quoted += "&quot;";
    else
      quoted += c;
  }
  return quoted + "\"";
}

enum class Load {
  kNone,
  kAddress,
  kSourceSet,
  kBase,
  kDocument,
  kAnimated,
  kRefresh,
  kStyle
};

// What the browser does with |attribute| of the element |tag| (|refresh|:
// a meta element that refreshes).
Load LoadOf(const std::string& tag, const std::string& attribute, bool refresh) {
  // A document written in the attribute is shown as the local copy's.
  if (attribute == "srcdoc") return Load::kDocument;
  // SVG animation may set an image's or a script's address.
  if ((tag == "set" || tag == "animate") && (attribute == "to" || attribute == "from" ||
                                             attribute == "by" || attribute == "values"))
    return Load::kAnimated;
  if (refresh && attribute == "content") return Load::kRefresh;
  if (attribute == "style") return Load::kStyle;
  if (attribute == "src" || attribute == "data" || attribute == "background" ||
      attribute == "poster" || attribute == "lowsrc" || attribute == "dynsrc" ||
      attribute == "xlink:href" || attribute == "manifest" || attribute == "codebase" ||
      attribute == "archive" || attribute == "classid")
    return Load::kAddress;
  if (attribute == "srcset" || attribute == "imagesrcset") return Load::kSourceSet;
  if (attribute == "href") {
    if (tag == "base") return Load::kBase;
    if (tag == "link" || tag == "image" || tag == "use" || tag == "feimage" ||
        tag == "script")
      return Load::kAddress;
  }
  return Load::kNone;
}

struct Edit {
  size_t begin;
  size_t end;
  std::string text;
};

enum class Pass { kSettled, kChanged, kTangled };

// One pass: every loaded address of |page| made absolute or blanked;
// whether anything changed.  Tags that never end (each '<' in them starts
// another read to the page's end) would take time of the page's size
// squared: a page whose tags take more than a few readings of it is
// tangled.
Pass SealPass(std::string_view page_url, std::string* page) {
  std::string_view text(*page);
  std::vector<Attribute> attributes;
  size_t read = 0;
  const size_t budget = 8 * text.size() + 65536;
  // The base the browser resolves by: the page's first base reference when
  // it leads over http or https, else the page's own address.
  std::string base(page_url);
  for (size_t at = text.find('<'); at != std::string_view::npos;
       at = text.find('<', at + 1)) {
    if (at + 1 >= text.size() || !IsAsciiAlpha(text[at + 1])) continue;
    std::string tag = ReadTag(text, at + 1, &attributes, &read);
    if (read > budget) return Pass::kTangled;
    if (tag != "base") continue;
    bool found = false;
    for (const Attribute& a : attributes) {
      if (a.name != "href" || !a.has_value) continue;
      std::string address =
          WebAddress(page_url, text.substr(a.text_begin, a.text_end - a.text_begin));
      if (!address.empty()) base = address;
      found = true;
      break;
    }
    if (found) break;
  }
  std::vector<Edit> edits;
  for (size_t at = text.find('<'); at != std::string_view::npos;
       at = text.find('<', at + 1)) {
    if (at + 1 >= text.size() || !IsAsciiAlpha(text[at + 1])) continue;
    std::string tag = ReadTag(text, at + 1, &attributes, &read);
    if (read > budget) return Pass::kTangled;
    bool refresh = false;
    for (const Attribute& a : attributes) {
      if (tag == "meta" && a.name == "http-equiv" &&
          Lower(Clean(DecodeReferences(
              text.substr(a.text_begin, a.text_end - a.text_begin)))) == "refresh")
        refresh = true;
    }
    for (const Attribute& a : attributes) {
      Load load = LoadOf(tag, a.name, refresh);
      if (load == Load::kNone || !a.has_value || a.text_begin == a.text_end) continue;
      std::string_view written = text.substr(a.text_begin, a.text_end - a.text_begin);
      std::string sealed;
      if (load == Load::kSourceSet) {
        sealed = SealSourceSet(base, written);
      } else if (load == Load::kDocument) {
        sealed = "\"\"";
      } else if (load == Load::kAnimated) {
        // Numbers, lengths and colours have no colon; an address may.
        std::string value = DecodeReferences(written);
        sealed =
            value.find(':') == std::string::npos && value.find('&') == std::string::npos
                ? std::string(text.substr(a.value_begin, a.value_end - a.value_begin))
                : "\"\"";
      } else if (load == Load::kStyle) {
        sealed = SealStyle(base, written);
      } else if (load == Load::kRefresh) {
        sealed = SealRefresh(base, written);
      } else {
        std::string address = WebAddress(load == Load::kBase ? page_url : base, written);
        if (address.empty())
          address = load == Load::kBase ? std::string(page_url) : kBlankFrame;
        sealed = Quoted(address);
      }
      if (text.substr(a.value_begin, a.value_end - a.value_begin) != sealed)
        edits.push_back({a.value_begin, a.value_end, std::move(sealed)});
    }
  }
  if (edits.empty()) return Pass::kSettled;
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  // A tag read inside another's value may overlap it: the first edit is
  // made, the next pass reads the page again.
  std::string out;
  out.reserve(text.size());
  size_t done = 0;
  for (const Edit& edit : edits) {
    if (edit.begin < done) continue;
    out.append(text.substr(done, edit.begin - done));
    out += edit.text;
    done = edit.end;
  }
  out.append(text.substr(done));
  *page = std::move(out);
  return Pass::kChanged;
}

}  // namespace

std::string SealPageResources(std::string_view page_url, std::string_view page) {
  if (!FromTheWeb(LinksReachOf(page_url))) return std::string(page);
  std::string sealed(page);
  for (int pass = 0; pass < kMaxSealPasses; ++pass) {
    Pass done = SealPass(page_url, &sealed);
    if (done == Pass::kSettled) return sealed;
    if (done == Pass::kTangled) break;
  }
  // Never settled: shown as text, the page loads nothing.
  return Inert(sealed);
}

std::string LocalCopyPolicy(std::string_view frame_folder) {
  std::string policy =
      "default-src http: https: data: blob: 'unsafe-inline' 'unsafe-eval'; "
      "frame-src http: https:";
  if (frame_folder.empty() || frame_folder.front() != '/') return policy;
  // The folder as the path of a file: address, every byte but the
  // unreserved ones escaped (a blank, ';' or ',' would end the source, a
  // quote the attribute).  The browser takes no empty host in a source;
  // "*" stands for the empty host of a local file's address.
  policy += " file://*";
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : frame_folder) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      policy += ch;
    } else {
      policy += '%';
      policy += kHex[c >> 4];
      policy += kHex[c & 0xF];
    }
  }
  if (policy.back() != '/') policy += '/';
  return policy;
}

std::string AddLocalCopyPolicy(std::string_view page, std::string_view frame_folder) {
  const std::string meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                           LocalCopyPolicy(frame_folder) + "\">\n";
  size_t at = 0;
  if (page.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
  const size_t bom_end = at;
  while (at < page.size() && IsHtmlSpace(page[at])) ++at;
  constexpr std::string_view kDoctype = "<!doctype";
  size_t place = bom_end;
  const std::string_view head = page.substr(at, kDoctype.size());
  if (head.size() == kDoctype.size() &&
      std::equal(head.begin(), head.end(), kDoctype.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
      })) {
    const size_t end = page.find('>', at);
    if (end != std::string_view::npos) place = end + 1;
  }
  std::string out;
  out.reserve(page.size() + meta.size());
  out.append(page.substr(0, place));
  out.append(meta);
  out.append(page.substr(place));
  return out;
}
