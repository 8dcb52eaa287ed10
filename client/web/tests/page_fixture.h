// What the page library's tests share: translation hooks that give each
// sentence back as it came (or through a function of the test's), and a
// reading of a page as its markup and its visible text, to compare a page
// with its translation.

#ifndef VELL_CLIENT_WEB_TESTS_PAGE_FIXTURE_H_
#define VELL_CLIENT_WEB_TESTS_PAGE_FIXTURE_H_

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/web/inline_tags.h"
#include "client/web/page_writer.h"
#include "platform/ascii.h"
#include "platform/little_endian.h"
#include "platform/tests/test_files.h"

namespace page_fixture {

// The bytes of a fixture page of client/web/tests/pages.
inline std::string Fixture(const std::string& name) {
  return test_files::ReadFile(std::filesystem::path(VELL_SOURCE_DIR) /
                              "client/web/tests/pages" / name);
}

inline void ReplaceAll(std::string* s, const std::string& from, const std::string& to) {
  for (size_t at = s->find(from); at != std::string::npos;
       at = s->find(from, at + to.size())) {
    s->replace(at, from.size(), to);
  }
}

// Installs hooks that translate every sentence by |translate| (CP949 in,
// CP949 out; identity by default), keep the inline tags where they were, and
// record the sentences they were given.
class FakeTranslator {
 public:
  explicit FakeTranslator(
      std::function<std::string(const std::string&)> translate = nullptr)
      : translate_(std::move(translate)) {
    PageTranslateHooks hooks;
    hooks.translate = [this](int32_t mode, const char* text, int32_t* length, char* out,
                             uint8_t* segments) {
      sentences.push_back(text);
      modes.push_back(mode);
      std::memcpy(segments_, segments, sizeof segments_);
      if (fail_next) {
        fail_next = false;
        return -3001;
      }
      std::string result = translate_ ? translate_(text) : std::string(text);
      size_t n = std::min(result.size(), static_cast<size_t>(*length));
      std::memcpy(out, result.data(), n);
      if (n < static_cast<size_t>(*length)) out[n] = '\0';
      *length = static_cast<int32_t>(n);
      return 0;
    };
    hooks.fetch_positions = [this](int32_t* length, char* out, uint8_t* segments) {
      std::memcpy(segments, segments_, sizeof segments_);
      for (size_t i = 0; i < target_spans.size(); ++i) {
        little_endian::StoreI16(segments + 4 + 6 * i, target_spans[i].first);
        little_endian::StoreI16(segments + 6 + 6 * i, target_spans[i].second);
      }
      *length = 0;
      out[0] = '\0';
      return 0;
    };
    SetPageTranslateHooks(hooks);
  }
  ~FakeTranslator() { SetPageTranslateHooks({}); }

  std::vector<std::string> sentences;
  std::vector<int32_t> modes;
  bool fail_next = false;
  // When given, the spans (first, last) of the inline tags in the
  // translation, in table order; else they stay where they were.
  std::vector<std::pair<int16_t, int16_t>> target_spans;

 private:
  std::function<std::string(const std::string&)> translate_;
  uint8_t segments_[inline_tags::kSegmentTableBytes] = {};
};

// A page as a list of pieces: every tag, comment and raw region's contents
// as it stands (blanks inside a tag collapsed), and every run of text between
// them with its blanks collapsed and trimmed; empty runs are left out.
inline std::vector<std::string> PagePieces(const std::string& page) {
  std::vector<std::string> pieces;
  auto collapse = [](const std::string& s, bool trim) {
    std::string out;
    for (char c : s) {
      bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
      if (blank) {
        if (!out.empty() && out.back() != ' ') out.push_back(' ');
      } else {
        out.push_back(c);
      }
    }
    if (trim) {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      if (!out.empty() && out[0] == ' ') out.erase(0, 1);
    }
    return out;
  };
  std::string text;
  auto flush = [&] {
    std::string t = collapse(text, true);
    if (!t.empty()) pieces.push_back("text:" + t);
    text.clear();
  };
  std::string raw_end;
  size_t i = 0;
  while (i < page.size()) {
    if (!raw_end.empty()) {
      size_t end = page.find(raw_end, i);
      if (end == std::string::npos) end = page.size();
      pieces.push_back("raw:" + page.substr(i, end - i));
      i = end;
      raw_end.clear();
      continue;
    }
    if (page.compare(i, 4, "<!--") == 0) {
      flush();
      size_t end = page.find("-->", i + 4);
      end = end == std::string::npos ? page.size() : end + 3;
      pieces.push_back(page.substr(i, end - i));
      i = end;
      continue;
    }
    bool tag = page[i] == '<' && i + 1 < page.size() &&
               (ascii::IsLetter(static_cast<unsigned char>(page[i + 1])) ||
                page[i + 1] == '/' || page[i + 1] == '!');
    if (!tag) {
      text.push_back(page[i++]);
      continue;
    }
    flush();
    size_t end = i;
    char quote = 0;
    for (; end < page.size(); ++end) {
      char c = page[end];
      if (quote) {
        if (c == quote) quote = 0;
      } else if ((c == '"' || c == '\'') && page[end - 1] == '=') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    std::string t = collapse(page.substr(i, end + 1 - i), false);
    pieces.push_back(t);
    i = end + 1;
    std::string lower;
    for (char c : t)
      lower.push_back(static_cast<char>(ascii::Lower(static_cast<unsigned char>(c))));
    for (const char* raw : {"script", "style", "textarea", "pre", "title", "select"}) {
      if (lower.rfind(std::string("<") + raw, 0) == 0 &&
          !ascii::IsAlnum(static_cast<unsigned char>(lower[std::strlen(raw) + 1]))) {
        raw_end = std::string("</") + raw;
      }
    }
  }
  flush();
  return pieces;
}

}  // namespace page_fixture

#endif  // VELL_CLIENT_WEB_TESTS_PAGE_FIXTURE_H_
