// Where web translation may reach: which addresses a fetch may take, by who
// named them.  The user's own command (the browser's page, a dropped
// address, a scheduled entry's address) may name a local file (file:); a
// frame or link found inside a page leads over http and https only, unless
// that page is itself a local file the user opened.  So a page from the
// network never makes vorn read the user's files, whatever its frame
// sources, links or base reference say (file:, data:, ftp:, javascript:, a
// relative path against a file: base).
//
// Links are resolved against their page as RFC 3986 says (with the leading
// and trailing blanks, tabs and line breaks that browsers drop dropped).
// Plain C++, no network; the fetch itself checks the scheme again.

#ifndef VELL_CLIENT_WEB_LINK_REACH_H_
#define VELL_CLIENT_WEB_LINK_REACH_H_

#include <string>
#include <string_view>
#include <vector>

// Who named an address.
enum class Reach {
  kUser,         // the user's own command: http, https or a local file
  kLocalPage,    // found in a local page: http, https or a local file
  kRemotePage,   // found in a page from this machine or a private network
                 // over http or https: http and https only
  kNetworkPage,  // found in a page from the network beyond: http and https
                 // to hosts out on the network only
};

// Whether |reach| is that of a page fetched over http or https.
inline bool FromTheWeb(Reach reach) {
  return reach == Reach::kRemotePage || reach == Reach::kNetworkPage;
}

// Where a host is.  A page from the network leads on to the network only:
// its frames, its links that vorn follows and its redirects never reach this
// machine or a private network, which the page's server could not reach
// itself (a local service's page would be fetched, translated, cached and
// shown), unless the user named such an address.
enum class HostPlace {
  kLoopback,  // this machine: 127.0.0.0/8, 0.0.0.0/8, ::1, ::, "localhost"
  kPrivate,   // RFC 1918, shared (100.64/10), link-local, unique-local,
              // multicast and broadcast addresses
  kPublic,    // any other address, and a name whose place is not known
};

// The place of |host| (a name, an IPv4 address in any form a browser reads,
// "[v6]" or a bare IPv6 address): an address by its value, "localhost" and
// names under it as the loopback, another name by what RecordHostPlace
// learnt of it, else kPublic.
HostPlace PlaceOfHost(std::string_view host);
// The place of |host| by its form alone: nothing known of a name but
// "localhost".
HostPlace PlaceOfAddress(std::string_view host);
// Keeps |place| for the name |host| (what a fetch learnt when it resolved
// it), so that the links of a page from that host reach as far as the page;
// the last 256 names are kept.
void RecordHostPlace(std::string_view host, HostPlace place);
// Tests: |host| is taken as at |place| whatever its form (nothing undoes it
// but ClearHostPlaceOverrides).  A loopback test server stands for a server
// out on the network this way.
void OverrideHostPlace(std::string_view host, HostPlace place);
void ClearHostPlaceOverrides();

// The reach of the frames and links of the page at |page_url|: kLocalPage
// for a file: address; for another, kNetworkPage when its host is out on the
// network, else kRemotePage.
Reach LinksReachOf(std::string_view page_url);

// Whether the absolute address |url| may be fetched for |reach|: http or
// https with a host, out on the network for kNetworkPage; file: with an
// absolute path and no host (or "localhost") unless FromTheWeb(|reach|).
// Never an address with a control character in it.
bool MayFetch(std::string_view url, Reach reach);

// |link| as written in the page at |base| made absolute; |link| itself
// (cleaned) when it has a scheme of its own; empty when |base| has none and
// |link| is relative.
std::string ResolveLink(std::string_view base, std::string_view link);

// The frames of |page| (its bytes) at |page_url| that may be fetched, in
// page order: as written and as the absolute address to fetch.
struct FrameLink {
  std::string written;
  std::string address;
};
std::vector<FrameLink> FramesToFollow(std::string_view page_url, std::string_view page);

// What a frame the page may not lead to is pointed at in its translation.
inline constexpr char kBlankFrame[] = "about:blank";

// |page| (at |page_url|) with the source of every frame it may not lead to
// replaced by kBlankFrame.  A translation is shown from a local file, where
// such a frame would load what the page itself could not (a local file, a
// script run as the local copy); a local page's frames are left as they are.
// A page from the network has its resources sealed too (SealPageResources).
std::string BlankForbiddenFrames(std::string_view page_url, std::string_view page);

// A page from the network (|page_url| not a file: address) with every
// address the browser loads by itself made absolute over http or https, or
// pointed at kBlankFrame: the sources of frames, inline frames, images
// (srcset's each), scripts, media and their tracks, embedded objects and
// image buttons, style sheets and icons (link), backgrounds and posters,
// SVG images, uses and scripts, and the base reference (pointed at the page
// itself when it leads elsewhere); a refresh elsewhere is emptied, an inline
// frame's written document (srcdoc) dropped, an SVG animation's value that
// may be an address emptied; in a style attribute each url() made absolute
// or blank, the attribute emptied when an escape or image-set() might hide
// an address.  Style sheets and scripts themselves are not read.  Tags are read as a
// browser reads them: any case, values quoted either way or bare, character references
// decoded; a tag start anywhere (in a comment, a script, another value) counts.  A
// relative address is resolved here against the page's own address (or its
// own http base), never left for the browser to resolve against the local
// copy's folder.  Anchors and forms are the user's to follow and stay.  A
// local page is returned as it is.
std::string SealPageResources(std::string_view page_url, std::string_view page);

// The content policy a translation of a page from the network carries: its
// scripts, styles, images, fonts, media and requests load over http, https
// (or from data: and blob: addresses) only, its frames over http and https,
// and, when |frame_folder| names an absolute folder, from the local files in
// that folder (the cache, where its own frames' translated copies are); never
// from the user's other files, nor from local files at all with an empty
// |frame_folder|.  The sealing above changes what the page names; the policy
// holds as well for what its scripts name once it is shown from a local file
// (an image or a frame of the user's files added by a script, which would
// tell the page's server which files exist).
std::string LocalCopyPolicy(std::string_view frame_folder);

// |page| with LocalCopyPolicy(|frame_folder|) as a meta element where the
// browser reads it before anything else of the page: at its start, or right
// after a document type that opens it (after a byte order mark and blanks).
std::string AddLocalCopyPolicy(std::string_view page, std::string_view frame_folder);

#endif  // VELL_CLIENT_WEB_LINK_REACH_H_
