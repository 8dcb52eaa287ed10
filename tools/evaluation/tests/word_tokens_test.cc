/*
 * Checks word_tokens::IsProseWord, which decides whether the letters at [start, end) of a text are
 * a prose word or part of a URL, mail address, path, file name, option, identifier, version, hash
 * or other code. Each case gives a text and a word, and the word's first occurrence in the text is
 * the one tested.
 */
#include "tools/evaluation/word_tokens.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whether the first occurrence of |word| in |text| counts as a word.
bool Prose(std::string_view text, std::string_view word) {
  // The first occurrence can lie inside another token. In "version 1.2.3a and x86", "a" is found
  // as the letter after 3, not inside "and", which is why that case expects false.
  size_t at = text.find(word);
  EXPECT_NE(std::string_view::npos, at) << word;
  return word_tokens::IsProseWord(text, at, at + word.size());
}

TEST(WordTokens, ProseAndItsPunctuation) {
  struct Case {
    const char* text;
    const char* word;
    bool prose;
  } cases[] = {
      {"The program reads files.", "files", true},
      {"(see \"manual\"), then", "manual", true},
      {"copy and/or modify it", "and", true},
      {"copy and/or modify it", "or", true},
      {"a well-known name", "known", true},
      {"it works, e.g. here", "e", true},
      {"the author's name", "author", true},
      {"See https://example.org/docs for more.", "example", false},
      {"Mail them to <bugs@example.org>.", "bugs", false},
      {"Edit /etc/default/grub first.", "grub", false},
      {"Run src/main.c or README.txt", "main", false},
      {"Run src/main.c or README.txt", "txt", false},
      {"Use --all or -v here.", "all", false},
      {"Use --all or -v here.", "v", false},
      {"Call g_object_new() now", "object", false},
      {"Call foo() now", "foo", false},
      {"the GtkWidget class", "GtkWidget", false},
      {"version 1.2.3a and x86", "a", false},
      {"version 1.2.3a and x86", "x", false},
      {"the hash 0x1f3e", "x", false},
      {"std::string holds it", "string", false},
      {"set FOO=bar here", "bar", false},
      {"run `ls-files -u` here", "files", false},
      {"type `make' first", "make", false},
      {"10 insertions(+), 4 deletions(-)", "deletions", false},
      {"open the file(s) first", "file", true},
      {"License: BSD-3-clause here", "clause", false},
      {"(CVE-2024-1234) fixed", "CVE", false},
      {"on librsvg2-common too", "common", false},
      {"the well-known 2 files", "files", true},
      {"* .gitignore: ignore it", "gitignore", false},
      {"* tests/.gitignore: ignore it", "gitignore", false},
      {"read (.bashrc) first", "bashrc", false},
      {"...this new function", "this", true},
      {"the end. Then", "Then", true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.prose, Prose(c.text, c.word)) << c.text;
}

TEST(WordTokens, DoubleByteTextEndsTheToken) {
  // A CP949 syllable (lead byte 0xB0) before the word: the token starts after it.
  std::string text = "\xB0\xA1word.";
  // Offsets are bytes. The two-byte syllable fills bytes 0 and 1, so "word" is [2, 6) and the
  // syllable does not join it, while the empty range [2, 2) is not a word.
  EXPECT_TRUE(word_tokens::IsProseWord(text, 2, 6));
  EXPECT_FALSE(word_tokens::IsProseWord(text, 2, 2));
}

}  // namespace
