/*
 * Table-driven tests of ChangeExtension and SplitExtension. They cover slash and backslash paths,
 * dotted folder names and multibyte names, plus output buffers too small for the result.
 */
#include "lexicon/store/file_extension.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ChangeExtension, ReplacesOnlyAnExtensionOfTheFileName) {
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"dict\\user.udc", "dir", "dict\\user.dir"},
      {"/home/kim/dict/user.udc", "dir", "/home/kim/dict/user.dir"},
      // A dot in a folder name is not an extension.
      {"/home/kim/my.dicts/user", "dir", "/home/kim/my.dicts/user.dir"},
      {"C:\\my.dicts\\user", "dir", "C:\\my.dicts\\user.dir"},
      {"/srv/v1.2/edit/doc.v3/file", "key", "/srv/v1.2/edit/doc.v3/file.key"},
      // The same extension is left as it is.
      {"/home/kim/user.dir", "dir", "/home/kim/user.dir"},
      // Only the last dot counts.
      {"/a/b.c.udc", "dir", "/a/b.c.dir"},
      {"user", "ldc", "user.ldc"},
      // The trail byte of a double-byte character is never a dot or separator.
      {"/d/\xB0.", "dir", "/d/\xB0..dir"},
      {"/d/\xB0\\x.udc", "dir", "/d/\xB0\\x.dir"},
  };
  for (const auto& c : cases) {
    char out[64];
    // The 64-byte buffer fits every case here, so only the returned status and text are checked.
    EXPECT_EQ(status::kOk, ChangeExtension(c.path, c.extension, out, sizeof out))
        << c.path;
    EXPECT_STREQ(c.expected, out) << c.path;
  }
}

TEST(ChangeExtension, ResultThatDoesNotFitIsRefused) {
  char out[12];
  // "/a/user.dir" is 11 characters plus its NUL, exactly filling the 12-byte buffer. One character
  // more gives kNoRoom and an empty result.
  EXPECT_EQ(status::kOk, ChangeExtension("/a/user.u", "dir", out, sizeof out));
  EXPECT_STREQ("/a/user.dir", out);
  EXPECT_EQ(status::kNoRoom, ChangeExtension("/a/users.u", "dir", out, sizeof out));
  EXPECT_STREQ("", out);
}

TEST(SplitExtension, CutsAtTheDotOfTheFileName) {
  struct Case {
    const char* path;
    const char* base;
    const char* extension;  // nullptr: none
  } cases[] = {
      {"/home/kim/user.udc", "/home/kim/user", "udc"},
      {"dict\\learn.ldc", "dict\\learn", "ldc"},
      {"/home/my.dicts/user", "/home/my.dicts/user", nullptr},
      {"/home/my.dicts/user.", "/home/my.dicts/user", ""},
      {"\xC7\xD1.\xB1\xDB", "\xC7\xD1", "\xB1\xDB"},
      {"a\xB0.b", "a\xB0.b", nullptr},
  };
  for (const auto& c : cases) {
    char buffer[64];
    // The buffer receives the base. The returned pointer is the extension text: nullptr when the
    // name has no dot, and empty when the name ends in a dot.
    const char* extension = SplitExtension(c.path, buffer, sizeof buffer);
    EXPECT_STREQ(c.base, buffer) << c.path;
    if (c.extension == nullptr) {
      EXPECT_EQ(nullptr, extension) << c.path;
    } else {
      ASSERT_NE(nullptr, extension) << c.path;
      EXPECT_STREQ(c.extension, extension) << c.path;
    }
  }
}

TEST(SplitExtension, PathLongerThanTheBufferGivesNothing) {
  char buffer[8];
  // The 10-character path cannot fit in 8 bytes, so the call returns nullptr and leaves the buffer
  // empty.
  EXPECT_EQ(nullptr, SplitExtension("/abc/d.udc", buffer, sizeof buffer));
  EXPECT_STREQ("", buffer);
}

}  // namespace
