/*
 * Checks how entry templates are filled and compiled. EscapeEntryText puts a backslash before each
 * syntax byte of a CP949 text and copies double-byte characters whole. FormatEntryTemplate
 * replaces each %s, in order, with an escaped argument inside a bounded output.
 * EntryTemplateReadings fills every template with a token's text and compiles the results into
 * readings in the fixture's list. The tests check that escaping keeps any token text a single
 * translation, that the output size and the slot size are enforced, and that more entries than
 * slots fail with kNoRoom and add nothing.
 */
#include "lexicon/entries/entry_templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/lookup/tests/synth_fixture.h"
#include "lexicon/numbers/number_units.h"

namespace {

using synth_fixture::Cp;

TEST(EscapeEntryTextTest, SyntaxBytesGetABackslash) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Each case maps an input to its escaped output, and the returned length must equal that
  // output's size.
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"{a}", "\\{a\\}"},
      {"a\\b", "a\\\\b"},
      {"x;y:z", "x\\;y\\:z"},
      // A double-byte character is copied whole, whatever its second byte.
      {Cp("가"), Cp("가")},
      {std::string("\x81{", 2), std::string("\x81{", 2)},
      // A lead byte cut off by the end of the text is dropped.
      {"ab\x81", "ab"},
  };
  for (const Case& c : cases) {
    // 32 bytes hold every case here, even with its syntax bytes doubled.
    char out[32];
    ASSERT_EQ(static_cast<int>(c.out.size()),
              EscapeEntryText(c.in.data(), c.in.size(), out, sizeof out));
    EXPECT_EQ(c.out, out);
  }
}

TEST(FormatEntryTemplateTest, FillsArgumentsInOrder) {
  const char* args[] = {" no2c", "LOCATION", "a}b"};
  char out[64];
  // Only arguments are escaped; the template's own colons and braces stay as written. The length
  // is 5 + 3 + 8 + 3 + 4 ("a\}b") + 1 = 24, not counting the NUL.
  ASSERT_EQ(24, FormatEntryTemplate("%s:::%s: {%s}", args, 3, out, sizeof out));
  EXPECT_STREQ(" no2c:::LOCATION: {a\\}b}", out);
  // "%%" writes one percent sign and uses no argument, so "%%it" becomes "%it" with length 3.
  ASSERT_EQ(3, FormatEntryTemplate("%%it", args, 3, out, sizeof out));
  EXPECT_STREQ("%it", out);
}

TEST(FormatEntryTemplateTest, BoundedByTheOutput) {
  const char* args[] = {"12345"};
  char out[16];
  // Filling the buffer with 'x' shows whether any byte was written beyond the size that was
  // passed.
  std::memset(out, 'x', sizeof out);
  // "{12345}" and the NUL need 8 bytes.
  EXPECT_EQ(7, FormatEntryTemplate("{%s}", args, 1, out, 8));
  EXPECT_STREQ("{12345}", out);
  std::memset(out, 'x', sizeof out);
  // Seven bytes hold the seven characters but not the NUL, so the call fails and writes nothing at
  // out[7].
  EXPECT_EQ(status::kTextTooLong, FormatEntryTemplate("{%s}", args, 1, out, 7));
  EXPECT_EQ('x', out[7]);  // nothing past the room
  // Escaping counts: each brace takes two bytes.
  const char* braces[] = {"{}"};
  // "{}" escapes to four bytes, and with the NUL that exceeds a 4-byte output.
  EXPECT_EQ(status::kTextTooLong, FormatEntryTemplate("%s", braces, 1, out, 4));
  // A template with two %s and only one argument gives kBadArgument.
  EXPECT_EQ(status::kBadArgument, FormatEntryTemplate("%s %s", args, 1, out, sizeof out));
}

class EntryTemplateReadingsTest : public synth_fixture::SynthTest {};

// Whatever the token holds, its entry compiles and translates to the token.
TEST_F(EntryTemplateReadingsTest, TokenTextStaysOneTranslation) {
  // Both templates put the token inside braces. Braces, backslashes, colons or semicolons in the
  // token would therefore break the entry if they were not escaped.
  static const char* const kTemplates[] = {" nouc:::: {%s}", "-nouc:::: {%s} [=A]{의}"};
  for (const char* token : {"a{b", "}", "x\\", "semi;colon", "a:b", "{}\\;:", "\\}"}) {
    SCOPED_TRACE(token);
    // Emptying the list makes At(0) the first reading of this token.
    list_.used = 0;
    std::string sentence = std::string(token) + " next";
    TokenSpan span = Span(sentence, 0, static_cast<int>(std::strlen(token)));
    // Two templates give two readings. The first reading's translations are the token twice, and
    // its headword is the token unchanged.
    ASSERT_EQ(2, EntryTemplateReadings(kTemplates, 2, text(), &span, &list_, 6));
    std::vector<std::string> expected = {token, token};
    EXPECT_EQ(expected, RecordTranslations(At(0)));
    EXPECT_EQ(token, Headword(At(0)));
  }
}

TEST_F(EntryTemplateReadingsTest, ReadingsOfTheToken) {
  static const char* const kTemplates[] = {"+nouc:::: {%s}", " vt1p::::VHSS{%s하다}"};
  // The templates go through Cp, as the other entry texts do, and the pointers refer to those
  // converted copies.
  std::string cp_templates[] = {Cp(kTemplates[0]), Cp(kTemplates[1])};
  const char* templates[] = {cp_templates[0].c_str(), cp_templates[1].c_str()};
  // The span covers "blorp" at offset 4 with length 5, and carries the flags 0x8000.
  TokenSpan span = Span("the blorp is", 4, 5, 0x8000);
  ASSERT_EQ(2, EntryTemplateReadings(templates, 2, text(), &span, &list_, 6));
  EXPECT_EQ((std::vector<std::string>{"+nouc", " vt1p"}), Tags());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(4, At(i).start);
    EXPECT_EQ(5, At(i).length);
    // Each reading takes the span's start and length, the span's flags with 0x100 added, and the
    // source kind passed as the last argument, which is 6.
    EXPECT_EQ(0x8100, At(i).flags);
    EXPECT_EQ(6, At(i).sourceKind);
  }
  EXPECT_EQ("blorp", Translation(At(0)));
  // The call also sets the span's firstLength and longestLength to the token's length.
  EXPECT_EQ(5, span.firstLength);
  EXPECT_EQ(5, span.longestLength);
}

// A token that cannot be written into a slot gets no entry, and nothing is
// written past the slot.
TEST_F(EntryTemplateReadingsTest, TokenLongerThanASlotGetsNothing) {
  static const char* const kTemplates[] = {" nouc:::: {%s}"};
  // Escaped, 2200 braces take 4400 bytes: more than a slot.
  std::string braces(2200, '{');
  TokenSpan span = Span(braces, 0, 2200);
  EXPECT_EQ(0, EntryTemplateReadings(kTemplates, 1, text(), &span, &list_, 6));
  // A plain token longer than kEntrySlotBytes is refused in the same way. Neither call returns a
  // reading, and neither adds to the list.
  std::string long_token(kEntrySlotBytes + 10, 'a');
  span = Span(long_token, 0, static_cast<int>(long_token.size()));
  EXPECT_EQ(0, EntryTemplateReadings(kTemplates, 1, text(), &span, &list_, 6));
  EXPECT_EQ(0, Count());
}

TEST_F(EntryTemplateReadingsTest, MoreEntriesThanSlotsIsNoRoom) {
  EntryTextBatch batch;
  // The loop adds EntrySlotCount() + 1 entries, one more than there are slots, so Compile must
  // return kNoRoom and leave the list empty.
  for (int i = 0; i <= EntrySlotCount(); ++i) batch.Add(" nouc:::: {%s}", {"x"});
  EXPECT_EQ(status::kNoRoom, batch.Compile(&list_, 4, "x", 1, 0, 1, 0, 0));
  EXPECT_EQ(0, Count());
}

}  // namespace
