#include "client/web/link_reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/tests/test_files.h"

namespace {

TEST(LinkReach, ResolvesAsRfc3986Says) {
  // The examples of RFC 3986 5.4 against its base.
  const char* base = "http://a/b/c/d;p?q";
  const struct {
    const char* link;
    const char* resolved;
  } cases[] = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {"./../g", "http://a/b/g"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/../y", "http://a/b/c/y"},
      // Blanks around it and tabs and line breaks in it are no part of it.
      {"  g\n", "http://a/b/c/g"},
      {"fi\tle:///etc/passwd", "file:///etc/passwd"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.resolved, ResolveLink(base, c.link)) << c.link;
  // Without a base only an address of its own scheme resolves.
  EXPECT_EQ("", ResolveLink("page.html", "g"));
  EXPECT_EQ("https://h/x", ResolveLink("", "https://h/x"));
}

TEST(LinkReach, WhatEachReachMayFetch) {
  const struct {
    const char* url;
    bool user;
    bool local_page;
    bool remote_page;
  } cases[] = {
      {"http://h/a.html", true, true, true},
      {"HTTPS://h:8443/a.html?q", true, true, true},
      {"file:///home/u/a.html", true, true, false},
      {"FILE:///etc/passwd", true, true, false},
      {"file://localhost/etc/passwd", true, true, false},
      {"file:/etc/passwd", true, true, false},
      // Another host's file, a relative file, and every other scheme: never.
      {"file://server/share/a.html", false, false, false},
      {"file:etc/passwd", false, false, false},
      {"http:///a.html", false, false, false},
      {"http://user@/a.html", false, false, false},
      {"data:text/html,<p>x</p>", false, false, false},
      {"ftp://h/a.html", false, false, false},
      {"javascript:alert(1)", false, false, false},
      {"about:blank", false, false, false},
      {"a.html", false, false, false},
      {"", false, false, false},
      {"http://h/a\nb.html", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.user, MayFetch(c.url, Reach::kUser)) << c.url;
    EXPECT_EQ(c.local_page, MayFetch(c.url, Reach::kLocalPage)) << c.url;
    EXPECT_EQ(c.remote_page, MayFetch(c.url, Reach::kRemotePage)) << c.url;
  }
  EXPECT_EQ(Reach::kLocalPage, LinksReachOf("file:///home/u/a.html"));
  EXPECT_EQ(Reach::kLocalPage, LinksReachOf(" File:/home/u/a.html"));
  EXPECT_EQ(Reach::kNetworkPage, LinksReachOf("http://h/a.html"));
  EXPECT_EQ(Reach::kRemotePage, LinksReachOf("http://127.0.0.1:8080/a.html"));
  EXPECT_EQ(Reach::kRemotePage, LinksReachOf("https://192.168.0.1/"));
  EXPECT_EQ(Reach::kRemotePage, LinksReachOf("data:text/html,x"));
  EXPECT_EQ(Reach::kRemotePage, LinksReachOf(""));
}

// Where a host is, by its address in every form a browser reads, or by what
// a fetch learnt of its name; and what a page out on the network may lead
// to: hosts out on the network alone.
TEST(LinkReach, APageFromTheNetworkLeadsToTheNetworkOnly) {
  const HostPlace loopback = HostPlace::kLoopback;
  const HostPlace private_net = HostPlace::kPrivate;
  const HostPlace network = HostPlace::kPublic;
  const struct {
    const char* host;
    HostPlace place;
  } places[] = {
      {"localhost", loopback},
      {"LocalHost.", loopback},
      {"a.localhost", loopback},
      {"127.0.0.1", loopback},
      {"127.1", loopback},
      {"2130706433", loopback},
      {"0x7f.1", loopback},
      {"0177.0.0.1", loopback},
      {"0.0.0.0", loopback},
      {"[::1]", loopback},
      {"[::]", loopback},
      {"[::ffff:127.0.0.1]", loopback},
      {"[::ffff:7f00:1]", loopback},
      {"10.1.2.3", private_net},
      {"172.16.0.1", private_net},
      {"172.31.255.255", private_net},
      {"192.168.1.1", private_net},
      {"169.254.169.254", private_net},
      {"100.64.0.1", private_net},
      {"224.0.0.1", private_net},
      {"[fd00::1]", private_net},
      {"[fe80::1%25eth0]", private_net},
      {"[::ffff:10.0.0.1]", private_net},
      {"172.32.0.1", network},
      {"8.8.8.8", network},
      {"[2001:db8::1]", network},
      {"example.com", network},
      {"cafe", network},
      {"1.2.3.4.5", network},
  };
  for (const auto& p : places) EXPECT_EQ(p.place, PlaceOfHost(p.host)) << p.host;

  const struct {
    const char* url;
    bool from_network;
  } fetches[] = {
      {"http://example.com/a.html", true}, {"https://8.8.8.8/", true},
      {"http://127.0.0.1:9/", false},      {"http://localhost/", false},
      {"https://[::1]/", false},           {"http://10.0.0.1/", false},
      {"http://2130706433/", false},       {"http://user@192.168.0.1:80/", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& f : fetches) {
    EXPECT_EQ(f.from_network, MayFetch(f.url, Reach::kNetworkPage)) << f.url;
    // What this machine's own pages and the user may reach.
    EXPECT_EQ(f.url[0] == 'h', MayFetch(f.url, Reach::kRemotePage)) << f.url;
    EXPECT_TRUE(MayFetch(f.url, Reach::kUser)) << f.url;
  }

  // A name that a fetch found on a private network: its pages reach as far
  // as the user's own address did.
  EXPECT_EQ(Reach::kNetworkPage, LinksReachOf("http://intranet.test/"));
  RecordHostPlace("Intranet.test", HostPlace::kPrivate);
  EXPECT_EQ(HostPlace::kPrivate, PlaceOfHost("intranet.test"));
  EXPECT_EQ(Reach::kRemotePage, LinksReachOf("http://intranet.test/a.html"));
  EXPECT_FALSE(MayFetch("http://intranet.test/", Reach::kNetworkPage));
  RecordHostPlace("intranet.test", HostPlace::kPublic);
}

// Hostile frame sources: a page from the network leads to no local file,
// whatever its frames name; a local page may lead to local files.
TEST(LinkReach, HostileFrameSources) {
  const char* remote = "http://h/dir/page.html";
  const char* local = "file:///home/u/site/page.html";
  const struct {
    const char* src;
    const char* from_remote;  // the address fetched, "" for none
    const char* from_local;
  } cases[] = {
      {"file:///etc/passwd", "", "file:///etc/passwd"},
      {"FILE:///dev/zero", "", "file:///dev/zero"},
      {" file:///etc/passwd", "", "file:///etc/passwd"},
      // Character references are not read: a path of this page's folder.
      {"fi&#9;le:///etc/passwd", "http://h/dir/fi&#9;le:///etc/passwd",
       "file:///home/u/site/fi&#9;le:///etc/passwd"},
      {"file://localhost/etc/passwd", "", "file://localhost/etc/passwd"},
      {"file://server/share/x.html", "", ""},
      {"data:text/html,&lt;p&gt;x", "", ""},
      {"ftp://h/x.html", "", ""},
      {"javascript:alert(1)", "", ""},
      {"../../../../etc/passwd", "http://h/etc/passwd", "file:///etc/passwd"},
      {"/etc/passwd", "http://h/etc/passwd", "file:///etc/passwd"},
      {"//evil/x.html", "http://evil/x.html", ""},
      {"right.html#top", "http://h/dir/right.html#top",
       "file:///home/u/site/right.html#top"},
      {"https://other/x.html", "https://other/x.html", "https://other/x.html"},
      // This machine and a private network, which a page of the network
      // does not lead to.
      {"http://127.0.0.1:8080/admin", "", "http://127.0.0.1:8080/admin"},
      {"http://localhost/x", "", "http://localhost/x"},
      {"//192.168.1.1/", "", ""},
  };
  for (const auto& c : cases) {
    std::string page = std::string("<frameset><frame src=\"") + c.src + "\"></frameset>";
    for (bool from_local : {false, true}) {
      std::vector<FrameLink> frames = FramesToFollow(from_local ? local : remote, page);
      std::string want = from_local ? c.from_local : c.from_remote;
      if (want.empty()) {
        EXPECT_TRUE(frames.empty()) << c.src << " from_local=" << from_local;
      } else {
        ASSERT_EQ(1u, frames.size()) << c.src << " from_local=" << from_local;
        EXPECT_EQ(c.src, frames[0].written);
        EXPECT_EQ(want, frames[0].address) << c.src;
      }
    }
  }
  // The frames of a page in their order, the refused ones left out.
  std::vector<FrameLink> frames = FramesToFollow(
      remote,
      "<frame src=\"a.html\"><frame src=\"file:///etc/passwd\"><frame src=\"b.html\">");
  ASSERT_EQ(2u, frames.size());
  EXPECT_EQ("http://h/dir/a.html", frames[0].address);
  EXPECT_EQ("http://h/dir/b.html", frames[1].address);
}

// A translation is shown from a local file: the frames its page may not
// lead to are pointed at a blank page there.
TEST(LinkReach, FramesARemotePageMayNotLeadToAreBlanked) {
  const std::string page =
      "<frame src=\"a.html\"><frame src=\"file:///etc/passwd\">"
      "<frame src=\"javascript:parent.x()\"><frame src=\"/b.html\">"
      "<a href=\"file:///etc/passwd\">a link is the user's to follow</a>";
  EXPECT_EQ(
      "<frame src=\"http://h/dir/a.html\"><frame src=\"about:blank\">"
      "<frame src=\"about:blank\"><frame src=\"http://h/b.html\">"
      "<a href=\"file:///etc/passwd\">a link is the user's to follow</a>",
      BlankForbiddenFrames("http://h/dir/page.html", page));
  // A local page's local frames stay; its script frame does not.
  EXPECT_EQ(
      "<frame src=\"a.html\"><frame src=\"file:///etc/passwd\">"
      "<frame src=\"about:blank\"><frame src=\"/b.html\">"
      "<a href=\"file:///etc/passwd\">a link is the user's to follow</a>",
      BlankForbiddenFrames("file:///home/u/page.html", page));
}

// Every address the browser would load by itself from a page of the
// network, whatever element, quoting, case or disguise: over http or https
// and absolute (the translation is shown from a local file, against whose
// folder a relative address would resolve), or blank.
TEST(LinkReach, ARemotePageLoadsNothingButTheWeb) {
  const char* page_url = "http://h/dir/page.html";
  const struct {
    const char* markup;
    const char* sealed;
  } cases[] = {
      // Each element and attribute that loads.
      {"<iframe src=\"file:///etc/passwd\">", "<iframe src=\"about:blank\">"},
      {"<frame src=\"file:///etc/passwd\">", "<frame src=\"about:blank\">"},
      {"<object data=\"file:///etc/passwd\">", "<object data=\"about:blank\">"},
      {"<embed src=\"file:///etc/passwd\">", "<embed src=\"about:blank\">"},
      {"<img src=\"file:///etc/passwd\">", "<img src=\"about:blank\">"},
      {"<image src=\"file:///x.png\">", "<image src=\"about:blank\">"},
      {"<script src=\"file:///x.js\"></script>", "<script src=\"about:blank\"></script>"},
      {"<link rel=stylesheet href=\"file:///x.css\">",
       "<link rel=stylesheet href=\"about:blank\">"},
      {"<audio src=\"file:///a.ogg\">", "<audio src=\"about:blank\">"},
      {"<video src=\"file:///v\" poster=\"file:///p.png\">",
       "<video src=\"about:blank\" poster=\"about:blank\">"},
      {"<source src=\"file:///v.webm\">", "<source src=\"about:blank\">"},
      {"<track src=\"file:///t.vtt\">", "<track src=\"about:blank\">"},
      {"<input type=image src=\"file:///b.png\">",
       "<input type=image src=\"about:blank\">"},
      {"<body background=\"file:///bg.png\">", "<body background=\"about:blank\">"},
      {"<svg><image href=\"file:///i.png\"/><use xlink:href=\"file:///u.svg#a\"/>",
       "<svg><image href=\"about:blank\"/><use xlink:href=\"about:blank\"/>"},
      {"<img srcset=\"file:///a.png 1x, b.png 2x,c.png\">",
       "<img srcset=\"http://h/dir/b.png 2x, http://h/dir/c.png\">"},
      {"<source srcset=\"file:///a.png\">", "<source srcset=\"\">"},
      // A document written inline, SVG animation and a refresh.
      {"<iframe srcdoc=\"&lt;img src=file:///etc/passwd&gt;\">", "<iframe srcdoc=\"\">"},
      {"<svg><image href=a.png><set attributeName=href to=\"file:///x.png\"/>",
       "<svg><image href=\"http://h/dir/a.png\"><set attributeName=href to=\"\"/>"},
      {"<animate attributeName=x values=\"0;10\">",
       "<animate attributeName=x values=\"0;10\">"},
      {"<svg><script href=\"file:///x.js\"/>", "<svg><script href=\"about:blank\"/>"},
      {"<meta http-equiv=refresh content=\"0; URL='file:///etc/passwd'\">",
       "<meta http-equiv=refresh content=\"\">"},
      {"<meta http-equiv=\"Refresh\" content=\"5;url=next.html\">",
       "<meta http-equiv=\"Refresh\" content=\"5;url=http://h/dir/next.html\">"},
      {"<meta http-equiv=refresh content=30>",
       "<meta http-equiv=refresh content=\"30\">"},
      {"<meta name=x content=\"file:///x\">", "<meta name=x content=\"file:///x\">"},
      // Style attributes: each url() absolute or blank; a disguise empties it.
      {"<div style=\"background: url( 'file:///x.png' ) no-repeat; color:red\">",
       "<div style=\"background: url(&quot;about:blank&quot;) no-repeat; color:red\">"},
      {"<div style='background:url(bg.png)'>",
       "<div style=\"background:url(&quot;http://h/dir/bg.png&quot;)\">"},
      {"<div style='background:url(\"a b).png?x&amp;y\")'>",
       "<div style=\"background:url(&quot;http://h/dir/a%20b%29.png?x&amp;y&quot;)\">"},
      {"<p style=\"color: red\">", "<p style=\"color: red\">"},
      {"<div style=\"background:u\\72l(file:///x.png)\">", "<div style=\"\">"},
      {"<div style=\"background:image-set('file:///x.png' 1x)\">", "<div style=\"\">"},
      {"<div style=\"background:url(&quot;file:///x.png&quot;)\">",
       "<div style=\"background:url(&quot;about:blank&quot;)\">"},
      // Other schemes.
      {"<iframe src=\"data:text/html,<script>x</script>\">",
       "<iframe src=\"about:blank\">"},
      {"<iframe src=\"javascript:alert(1)\">", "<iframe src=\"about:blank\">"},
      {"<img src=\"ftp://h/x.png\">", "<img src=\"about:blank\">"},
      {"<iframe src=\"filesystem:file:///x\">", "<iframe src=\"about:blank\">"},
      {"<img src=\"http:///etc/passwd\">", "<img src=\"about:blank\">"},
      // Case, quoting and blanks.
      {"<IFRAME SRC=\"FILE:///etc/passwd\">", "<IFRAME SRC=\"about:blank\">"},
      {"<iframe src='file:///etc/passwd'>", "<iframe src=\"about:blank\">"},
      {"<iframe src=file:///etc/passwd>", "<iframe src=\"about:blank\">"},
      {"<iframe\nsrc = \" file:///etc/passwd\">", "<iframe\nsrc = \"about:blank\">"},
      {"<iframe/src=\"file:///etc/passwd\">", "<iframe/src=\"about:blank\">"},
      {"<iframe src=\"fi\tle:///etc/passwd\">", "<iframe src=\"about:blank\">"},
      {"<iframe src=\"\x01file:///etc/passwd\">", "<iframe src=\"about:blank\">"},
      // Character references.
      {"<iframe src=\"fi&#x6c;e:///etc/passwd\">", "<iframe src=\"about:blank\">"},
      {"<iframe src=\"fi&#108e:///etc/passwd\">", "<iframe src=\"about:blank\">"},
      {"<iframe src=\"file&colon;///etc/passwd\">", "<iframe src=\"about:blank\">"},
      {"<iframe src=\"&#32;file:///etc/passwd\">", "<iframe src=\"about:blank\">"},
      {"<iframe src=\"fi&Tab;le:///etc/passwd\">", "<iframe src=\"about:blank\">"},
      {"<img src=\"file&unknown;x:/a\">", "<img src=\"about:blank\">"},
      // Relative addresses resolve against the page's address, not the copy's folder.
      {"<iframe src=\"/etc/passwd\">", "<iframe src=\"http://h/etc/passwd\">"},
      {"<img src=\"../../../etc/passwd\">", "<img src=\"http://h/etc/passwd\">"},
      {"<img src=\"a(1).png\">", "<img src=\"http://h/dir/a(1).png\">"},
      {"<img src=\"x.png?a=1&amp;b=2\">", "<img src=\"http://h/dir/x.png?a=1&amp;b=2\">"},
      {"<img src=\"//cdn/x.png\">", "<img src=\"http://cdn/x.png\">"},
      {"<img src=\"HTTPS://cdn/a b.png\">", "<img src=\"https://cdn/a%20b.png\">"},
      // A base leading elsewhere leads to the page; relative addresses
      // resolve against the page's own http base.
      {"<base href=\"file:///etc/\"><iframe src=\"passwd\">",
       "<base href=\"http://h/dir/page.html\"><iframe src=\"http://h/dir/passwd\">"},
      {"<base href=\"http://o/p/\"><img src=\"x.png\">",
       "<base href=\"http://o/p/\"><img src=\"http://o/p/x.png\">"},
      // A tag start counts wherever it stands: a comment or a value cannot
      // hide one from the reading here that a browser would see.
      {"<!-- <a title=\" --><iframe src=\"file:///etc/passwd\"><!-- \" -->",
       "<!-- <a title=\" --><iframe src=\"about:blank\"><!-- \" -->"},
      {"<a title='<iframe src=file:///x>'>", "<a title='<iframe src=\"about:blank\">'>"},
      // Anchors and forms are the user's to follow; other attributes stay.
      {"<a href=\"file:///etc/passwd\">x</a><form action=\"file:///x\">",
       "<a href=\"file:///etc/passwd\">x</a><form action=\"file:///x\">"},
      {"<img alt=\"file:///x\" src=\"\">", "<img alt=\"file:///x\" src=\"\">"},
  };
  for (const auto& c : cases) {
    std::string sealed = SealPageResources(page_url, c.markup);
    EXPECT_EQ(c.sealed, sealed) << c.markup;
    EXPECT_EQ(sealed, SealPageResources(page_url, sealed)) << c.markup;
  }
  // Tags that never end would be read again from each '<' in them: such a
  // page is shown as text, loading nothing, rather than read for minutes.
  std::string tangled = "<p>Text</p><iframe src=\"file:///etc/passwd\">";
  for (int i = 0; i < 50000; ++i) tangled += "<a x";
  std::string inert = SealPageResources(page_url, tangled);
  EXPECT_EQ(std::string::npos, inert.find('<'));
  EXPECT_EQ(0u, inert.find("&lt;p>Text&lt;/p>"));
  // A local page the user opened keeps its own.
  const std::string local = "<img src=\"file:///home/u/a.png\"><iframe src=\"b.html\">";
  EXPECT_EQ(local, SealPageResources("file:///home/u/page.html", local));
}

}  // namespace

// The policy goes where the browser reads it first: at the start, after a
// byte order mark, or after a document type that opens the page (so that
// the page keeps its standards mode); a document type named later, in a
// comment say, does not move it.
TEST(LocalCopyPolicy, StandsFirstInThePage) {
  const std::string meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                           LocalCopyPolicy("") + "\">\n";
  const struct {
    std::string page;
    std::string want;
  } cases[] = {
      {"<p>Hi</p>", meta + "<p>Hi</p>"},
      {"<!DOCTYPE html>\n<p>Hi</p>", "<!DOCTYPE html>" + meta + "\n<p>Hi</p>"},
      {"\xEF\xBB\xBF  <!doctype html><p>",
       "\xEF\xBB\xBF  <!doctype html>" + meta + "<p>"},
      {"\xEF\xBB\xBF<p>", "\xEF\xBB\xBF" + meta + "<p>"},
      {"<!-- <!DOCTYPE html> --><head>", meta + "<!-- <!DOCTYPE html> --><head>"},
      {"<!DOCTYPE html", meta + "<!DOCTYPE html"},
      {"", meta},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, AddLocalCopyPolicy(c.page, "")) << c.page;
}

// Frames load from local files only where the page's own frames are its
// translated copies, and then only from the cache folder that holds them: the
// policy names that folder, never the whole file: scheme, and nothing else of
// the page loads a local file.  Bytes of the folder's name that would end the
// source or the attribute are escaped; a folder that is not absolute allows
// no local frame.
TEST(LocalCopyPolicy, LocalFramesOnlyFromTheCacheFolder) {
  const struct {
    std::string folder;
    const char* frames;  // the local source of frame-src; empty for none
  } cases[] = {
      {"", ""},
      {"cache", ""},
      {"/home/ann/.cache/Orvane/Orvane EK",
       "file://*/home/ann/.cache/Orvane/Orvane%20EK/"},
      {"/tmp/c;x,\"y'/", "file://*/tmp/c%3Bx%2C%22y%27/"},
      {"/home/\xED\x95\x9C", "file://*/home/%ED%95%9C/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string policy = LocalCopyPolicy(c.folder);
    const size_t frames = policy.find("frame-src");
    ASSERT_NE(std::string::npos, frames);
    EXPECT_EQ(std::string::npos, policy.substr(0, frames).find("file:"));
    EXPECT_NE(std::string::npos, policy.find("default-src http: https:"));
    // The sources of frame-src, one by one.
    std::vector<std::string> sources;
    std::string rest = policy.substr(frames + std::strlen("frame-src"));
    for (size_t at = 0; at < rest.size();) {
      const size_t end = std::min(rest.find(' ', at), rest.size());
      if (end > at) sources.push_back(rest.substr(at, end - at));
      at = end + 1;
    }
    std::vector<std::string> want = {"http:", "https:"};
    if (*c.frames) want.push_back(c.frames);
    EXPECT_EQ(want, sources) << policy;
  }
}
