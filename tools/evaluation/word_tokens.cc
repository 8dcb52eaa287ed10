#include "tools/evaluation/word_tokens.h"

namespace word_tokens {
namespace {

bool IsAsciiLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool EndsToken(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0' ||
         static_cast<unsigned char>(c) >= 0x80;
}
// Punctuation that wraps a token of prose: quotes, brackets, the marks that
// end a clause.
bool IsWrapping(char c) {
  switch (c) {
    case '"':
    case '\'':
    case '(':
    case ')':
    case '[':
    case ']':
    case ',':
    case ';':
    case ':':
    case '!':
    case '?':
    case '.':
    case '*':
      return true;
    default:
      return false;
  }
}

// "e.g", "i.e", "U.S": single letters between dots.
bool IsLetterAbbreviation(std::string_view token) {
  if (token.size() < 3) return false;
  for (size_t i = 0; i < token.size(); ++i) {
    bool letter_place = i % 2 == 0;
    if (letter_place ? !IsAsciiLetter(token[i]) : token[i] != '.') return false;
  }
  return true;
}

}  // namespace

bool IsProseWord(std::string_view text, size_t start, size_t stop) {
  if (start >= stop || stop > text.size()) return false;
  // An inner capital after a small letter: camelCase, GtkWidget.
  for (size_t i = start + 1; i < stop; ++i)
    if (IsUpper(text[i]) && IsLower(text[i - 1])) return false;
  // Letters right before a bracket: a call, "deletions(-)"; but "file(s)".
  if (stop < text.size() && text[stop] == '(' && text.substr(stop, 3) != "(s)")
    return false;
  size_t first = start, last = stop;
  while (first > 0 && !EndsToken(text[first - 1])) --first;
  while (last < text.size() && !EndsToken(text[last])) ++last;
  std::string_view raw = text.substr(first, last - first);
  // A literal between backquotes: `ls-files`, `--help'.
  if (raw.find('`') != std::string_view::npos) return false;
  if (raw.find("()") != std::string_view::npos ||
      raw.find("::") != std::string_view::npos ||
      raw.find("->") != std::string_view::npos)
    return false;
  // A dot file: ".gitignore", "tests/.gitignore:", "(.bashrc)"; but "...this".
  if (raw.find("/.") != std::string_view::npos) return false;
  size_t dot = first;
  while (dot < start && IsWrapping(text[dot]) && text[dot] != '.') ++dot;
  if (dot + 1 == start && text[dot] == '.') return false;
  // The token without the punctuation that wraps prose.
  while (first < start && IsWrapping(text[first])) ++first;
  while (last > stop && IsWrapping(text[last - 1])) --last;
  std::string_view token = text.substr(first, last - first);
  // A digit anywhere in the token: a package, version or licence name
  // (librsvg2-common, BSD-3-clause, CVE-2024-1234).
  if (token.find_first_of("0123456789") != std::string_view::npos) return false;
  if (token.find("://") != std::string_view::npos || token.substr(0, 4) == "www.")
    return false;
  if (token.find_first_of("@_=$#{}<>\\|~%^&+") != std::string_view::npos) return false;
  if (token[0] == '-' || token[0] == '/' || token[0] == '.') return false;
  size_t slash = token.find('/');
  if (slash != std::string_view::npos &&
      token.find('/', slash + 1) != std::string_view::npos)
    return false;
  // A dot between letters: a file name, a domain, a dotted identifier.
  if (!IsLetterAbbreviation(token)) {
    for (size_t i = 1; i + 1 < token.size(); ++i)
      if (token[i] == '.' && IsAsciiLetter(token[i - 1]) && IsAsciiLetter(token[i + 1]))
        return false;
  }
  return true;
}

}  // namespace word_tokens
