/*
 * Checks the entry line parser and the path from parsed lines into a user dictionary and back to
 * text. ParseEntryLine fills a ParsedEntry and remembers the head of the last line in the writer's
 * memory, which lets a continuation line reuse that head. AddParsedEntry and FlushPendingEntry
 * store the senses, and FindEntryText writes the stored entry back out as lines. The round trip
 * stores lines, writes them out, stores that text in a second dictionary and requires the same
 * text again. Further tests pair every parser and adding status with a line that produces it, and
 * inspect parsed fields and limits. Others compare the conjugation row and passive stored by
 * StartEntryImage and AppendEntrySense with those of a compiled reading.
 */
#include "lexicon/entries/entry_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lexicon/base/symbol_table.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/dict_entry_writer.h"
#include "lexicon/entries/entry_compiler.h"
#include "lexicon/entries/entry_format.h"
#include "lexicon/entries/pending_entry.h"
#include "lexicon/entries/tests/entry_text_fixture.h"

namespace {

using dict_fixture::Cp;
using entry_fixture::EntryTextTest;
using text_encoding::Utf8;

// Each case has a name for SCOPED_TRACE, UTF-8 input lines, the headword to look up, and the text
// expected from FindEntryText, ending in a newline.
struct RoundTrip {
  const char* name;
  const char* text;      // UTF-8 entry lines
  const char* headword;  // UTF-8
  const char* expected;  // the headword's entry text as written back
};

// Entry lines stored and written back; the written text, stored again in a
// second dictionary, is written back unchanged.
TEST_F(EntryTextTest, LinesRoundTripThroughStoreAndFormat) {
  // The expected texts show how writing normalizes a line. A missing part of speech becomes (n),
  // and blanks around fields go. A verb with no class letter gets " ( )". Conjunction marks G$#&
  // come back as G&#$. A feature list given to a unit code is dropped, but the same list on
  // another code is kept.
  const std::vector<RoundTrip> cases = {
      {"noun by default", "book:책", "book", "book(n):책\n"},
      {"verb: the further code's reading is not written", "run(v):달리다", "run",
       "run(v):달리다 ( )\n"},
      {"continuation lines keep headword and head group",
       "run(v):달리다\n:뛰다\n(n):달리기", "run",
       "run(v):달리다 ( )\nrun(v):뛰다 ( )\nrun(n):달리기\n"},
      {"comments and blank lines are passed over",
       "| a comment\n   \nbook:책 | behind the end", "book", "book(n):책\n"},
      {"grammar code, features, class and flags",
       "study ( vt:+it1 ) : [HUMAN, MATTER] 공부하다 (H) :N:", "study",
       "study(vt:+it1):[HUMAN,MATTER]공부하다 (H):N:\n"},
      {"adjective class of its own case", "quiet(a):조용한 (h)", "quiet",
       "quiet(a):조용한 (h)\n"},
      {"sense groups and alternatives",
       "give(vt):주다::[SN] [P(in)N<HUMAN,\"a b\">]{에게} [ON] <of[N]{의}, \"about\"[V]>",
       "give",
       "give(vt):주다 ( )::[SN][P(in)N<HUMAN,\"a "
       "b\">]{에게}[ON]<of[N]{의},\"about\"[V]>\n"},
      {"signed feature lists keep their sign",
       "take(vt):걸리다::[SN][ON<-HUMAN,\"hour\">] [P(in)N<+MATTER>]{에}", "take",
       "take(vt):걸리다 ( )::[SN][ON<-HUMAN,\"hour\">][P(in)N<+MATTER>]{에}\n"},
      {"conjugation-form letter", "quickly(adv):빨리::[-V]M{게}", "quickly",
       "quickly(adv):빨리::[-V]M{게}\n"},
      {"escaped delimiters", "a\\:b\\(c:x\\(y\\[z", "a:b(c", "a\\:b\\(c(n):x\\(y\\[z\n"},
      {"escaped blanks at the ends", "\\ a\\ :\\ 책\\ ", " a ", "\\ a\\ (n):\\ 책\\ \n"},
      {"irregular forms", "go(v,9900,went,gone):가다", "go",
       "go(v,9900,went,gone):가다 ( )\n"},
      {"irregular forms without codes keep the code's comma", "x(v,,a,b):가다", "x",
       "x(v,,a,b):가다 ( )\n"},
      {"whatever: one line for three codes", "whatever(conj):무엇이든", "whatever",
       "whatever(conj):무엇이든\n"},
      {"unit: UNIT is the code's, not written", "km(unit):[UNIT]킬로미터", "km",
       "km(unit):킬로미터\n"},
      {"a given unit code adds UNIT too", "m(n:+unts):[HUMAN]미터", "m",
       "m(n:+unts):[HUMAN]미터\n"},
      {"UNIT of another code is written", "x(unit:+nous):[UNIT]엑스", "x",
       "x(unit:+nous):[UNIT]엑스\n"},
      {"conjunction marks", "and(conj):그리고:G$#&:", "and", "and(conj):그리고:G&#$:\n"},
      {"feature list replaces what stood before it", "cup: junk [MATTER] 잔", "cup",
       "cup(n):[MATTER]잔\n"},
      {"a verb's own passive with its class", "lose(vt):잃다 (K >사라지다  K)::[SN][ON]",
       "lose", "lose(vt):잃다 (K > 사라지다 K)::[SN][ON]\n"},
      {"a passive's class given", "reduce(vt):줄이다 (K > 줄어들다 L)", "reduce",
       "reduce(vt):줄이다 (K > 줄어들다 L)\n"},
      {"the verb of an adjective of a result state, of two words",
       "full(a):가득 찬 (k > 가득 차다 K)", "full",
       "full(a):가득 찬 (k > 가득 차다 K)\n"},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens fresh "first" and "second" stores in the scratch folder, which is emptied at
    // the end of the case.
    KeyedFile first = OpenStore("first");
    ASSERT_GE(first, 0);
    // Re-initializing the writer makes each case start from a newly initialized writer, with no
    // head left from the previous case.
    InitDictEntryWriter(writer_.get());
    for (Status st : AddLines(first, c.text)) {
      // Comment and blank lines return kEntryEmpty, which is accepted on this first pass alongside
      // 0.
      EXPECT_TRUE(st == 0 || st == status::kEntryEmpty) << st;
    }
    // FlushPendingEntry stores what the added lines left pending, and it runs before the headword
    // is looked up.
    ASSERT_EQ(0, FlushPendingEntry(first, writer_.get()));
    std::string written = Find(first, c.headword);
    EXPECT_EQ(c.expected, written);

    KeyedFile second = OpenStore("second");
    ASSERT_GE(second, 0);
    InitDictEntryWriter(writer_.get());
    // The written text loses its final newline because AddLines adds a newline to every line it
    // splits off. An empty text stays empty.
    std::string again = written.substr(0, written.empty() ? 0 : written.size() - 1);
    // On the second pass every line must return 0, since written text holds no comments or blank
    // lines.
    for (Status st : AddLines(second, again)) EXPECT_EQ(0, st);
    ASSERT_EQ(0, FlushPendingEntry(second, writer_.get()));
    EXPECT_EQ(written, Find(second, c.headword));
    CloseKeyedFile(first);
    CloseKeyedFile(second);
    // Both stores are closed first, then the folder is removed and recreated, so the next case
    // creates its stores anew.
    std::filesystem::remove_all(scratch_.path());
    std::filesystem::create_directories(scratch_.path());
  }
}

// A translation that fills its field is written with its class letter
// right behind it: a blank there would not fit the field when read again.
TEST_F(EntryTextTest, FullLengthTranslationRoundTrips) {
  std::string translation;
  // 256 copies of a two-byte CP949 character take 512 bytes, which the assertion shows to be
  // kEntryTranslationSize - 1.
  for (int i = 0; i < 256; ++i) translation += "가";
  ASSERT_EQ(kEntryTranslationSize - 1, Cp(translation.c_str()).size());
  KeyedFile first = OpenStore("first");
  ASSERT_EQ(std::vector<Status>{0}, AddLines(first, "x(v):" + translation));
  ASSERT_EQ(0, FlushPendingEntry(first, writer_.get()));
  std::string written = Find(first, "x");
  // With the field full, "( )" follows the translation directly, whereas a shorter verb
  // translation gets " ( )" with a blank.
  EXPECT_EQ("x(v):" + translation + "( )\n", written);
  KeyedFile second = OpenStore("second");
  ASSERT_EQ(std::vector<Status>{0},
            AddLines(second, written.substr(0, written.size() - 1)));
  ASSERT_EQ(0, FlushPendingEntry(second, writer_.get()));
  EXPECT_EQ(written, Find(second, "x"));
}

// Pairs a line with the status it must produce.
struct Failing {
  std::string line;  // UTF-8, without its newline
  Status expected;
};

// Each status of the parser with a line that makes it.
TEST_F(EntryTextTest, EachErrorHasItsLine) {
  // The limits appear here as well. Ten [SN]{가} groups or ten of[V] alternatives give
  // kEntryBadSituation, a 600-byte headword gives kNoRoom, and an unclosed "word(v" gives
  // kNoProgress.
  const std::vector<Failing> cases = {
      {"word(xyz):단어", status::kEntryBadPos},
      {"go(v):가다 (!)", status::kEntryBadKoreanForm},
      {"go(v):가다 (가)", status::kEntryBadKoreanForm},
      {"fast(adv):빨리::[-V]Q{게}", status::kEntryBadKoreanFormText},
      {"give(vt):주다::[XN]", status::kEntryBadSituation},
      {"give(vt):주다::[VV]", status::kEntryBadSituation},
      {"give(vt):주다::[SN]x", status::kEntryBadKoreanFormText},
      {"give(vt):주다::[SN]M{가}", status::kEntryBadSituation},
      {"fast(adv):빨리::[-V]M", status::kEntryBadSituation},
      {"give(vt):주다::[SN<HUMAN]", status::kEntryBadSituation},
      {"give(vt):주다::[S(in)N]", status::kEntryBadSituation},
      {"give(vt):주다::[SN]{에게", status::kEntryBadSituation},
      {"give(vt):주다::[SN]{"
       "아주아주아주아주아주아주아주아주아주아주아주아주아주아주아주아주}",
       status::kEntryBadSituation},
      {"give(vt):주다::[SN]{가}[SN]{가}[SN]{가}[SN]{가}[SN]{가}[SN]{가}[SN]{가}[SN]{가}["
       "SN]{가}["
       "SN]{가}",
       status::kEntryBadSituation},
      {"word:[NOSUCH]단어", status::kEntryBadFeature},
      {"give(vt):주다::[SN<NOSUCH>]", status::kEntryBadFeature},
      {"word(n):단어::<nosuch[V]>", status::kEntryBadFeature},
      {"word(n):단어::<of[X]>", status::kEntryNotPreposition},
      {"word(n):단어::<[V]>", status::kEntryNotPreposition},
      {"word(n):단어::<of[V]{x", status::kEntryNotPreposition},
      {"word(n):단어::<of[V],of[V],of[V],of[V],of[V],of[V],of[V],of[V],of[V],of[V]>",
       status::kEntryBadSituation},
      {"word(n):단어:P:", status::kEntryBadFlag},
      {"word(prep):단어:N:", status::kEntryBadFlag},
      {"word(aux):단어:N!:", status::kEntryBadFlag},
      {"go(v,99,went):가다", status::kEntryBadIrregular},
      {"go(v,1111,went):가다", status::kEntryBadIrregular},
      {"word(n) 단어", status::kEntryBadFormat},
      {"word(n)", status::kEntryBadFormat},
      {"   ", status::kEntryEmpty},
      {"| a comment", status::kEntryEmpty},
      {"go(v,9900,went):가다", status::kEntryIrregularCount},
      {"give(vt):주다::[PN]", status::kEntryBadParticle},
      {"give(vt):주다::[P()N]", status::kEntryBadParticle},
      {"give(vt):주다::[P(nosuch)N]", status::kEntryBadParticle},
      {"\":x", status::kEntryBadHeadword},
      {"word(v", status::kNoProgress},
      {std::string(600, 'a') + ":x", status::kNoRoom},
  };
  for (const Failing& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case gets its own memory and ParsedEntry, so no head from an earlier case can supply
    // the headword.
    EntryLineMemory memory = {};
    auto parsed = std::make_unique<ParsedEntry>();
    // A newline is appended, as AddLines does for its lines.
    std::string line = Cp(c.line.c_str()) + "\n";
    EXPECT_EQ(c.expected,
              ParseEntryLine(line.c_str(), parsed.get(), &memory, true, false));
  }
}

// The errors that adding a parsed line gives.
TEST_F(EntryTextTest, AddingLinesReportsTheirErrors) {
  KeyedFile handle = OpenStore("dict");
  ASSERT_GE(handle, 0);
  // These lines parse but fail when added. A class letter that names no class, a translation
  // lacking its class's ending, a missing translation and irregular forms that AddParsedEntry
  // refuses are all caught there.
  const std::vector<Failing> cases = {
      // A class letter that names no conjugation class.
      {"go(v):가다 (I)", status::kEntryBadKoreanForm},
      // A class whose ending the translation lacks.
      {"go(v):가 (H)", status::kEntryBadKoreanForm},
      {"word:", status::kEntryNoTranslation},
      {"word(n,1 2 3 4 5 6):단어", status::kEntryBadIrregular},
  };
  for (const Failing& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(std::vector<Status>{c.expected}, AddLines(handle, c.line.c_str()));
  }
  // One line alone needs no translation.
  EXPECT_EQ(std::vector<Status>{0}, AddLines(handle, "word::N:", kEntryAddOneLine));
  EXPECT_EQ(std::vector<Status>{0}, AddLines(handle, "word(v):", kEntryAddOneLine));
}

TEST_F(EntryTextTest, FieldsOfTheHeadAndTheTranslation) {
  ASSERT_EQ(0, Parse("run(v):달리다"));
  const ParsedEntry& p = writer_->parsed;
  EXPECT_STREQ("run", p.headword);
  EXPECT_STREQ("v", p.pos_name);
  EXPECT_STREQ("", p.grammar_code);
  EXPECT_EQ(0, p.feature_count);
  EXPECT_STREQ(Cp("달리다").c_str(), p.translation);
  // When no class letter is given, class_letter holds a single blank.
  EXPECT_STREQ(" ", p.class_letter);

  ASSERT_EQ(0, Parse("book:책"));
  // A line with no part of speech gets "n".
  EXPECT_STREQ("n", p.pos_name);

  // The grammar code keeps its blanks in front; the inflection code and the
  // irregular forms are read behind it.
  ASSERT_EQ(0, Parse("go(v: it1,9900, went ,gone):　가다"));
  EXPECT_STREQ(" it1", p.grammar_code);
  EXPECT_STREQ("9900", p.inflection);
  EXPECT_STREQ("went ,gone", p.irregular);
  EXPECT_STREQ(Cp("가다").c_str(), p.translation);  // the ideographic blank is gone

  // The particle list holds the symbol "in" and the quoted text "a,b", whose comma does not split
  // it. The text is stored in texts at offset text_at[1].
  ASSERT_EQ(0, Parse("give(vt):주다::[P(in, \"a,b\")N<HUMAN>]{에게}<of,in[V]>"));
  ASSERT_EQ(1, p.sense_count);
  const EntrySenseGroup& g = p.senses[0];
  EXPECT_EQ('P', g.case_letter);
  EXPECT_EQ('N', g.second_letter);
  // form_index is -1 when the group has no conjugation-form letter.
  EXPECT_EQ(-1, g.form_index);
  ASSERT_EQ(2, g.particles.count);
  EXPECT_EQ(SymbolToCode("in"), g.particles.symbols[0]);
  EXPECT_STREQ("a,b", g.particles.texts + g.particles.text_at[1]);
  ASSERT_EQ(1, g.words.count);
  EXPECT_EQ(SymbolToCode("HUMAN"), g.words.symbols[0]);
  EXPECT_STREQ(Cp("에게").c_str(), g.case_translation);
  ASSERT_EQ(1, p.alternative_count);
  // The alternative <of,in[V]> has two words and letter V, and no quoted text.
  EXPECT_EQ(2, p.alternatives[0].words.count);
  EXPECT_EQ('V', p.alternatives[0].letter);
  EXPECT_FALSE(p.alternatives[0].has_text);
}

TEST_F(EntryTextTest, ContinuationLinesUseTheRememberedHead) {
  ASSERT_EQ(0, Parse("go(v,9900,went,gone):가다"));
  // A line starting with ':' takes the headword, part of speech, inflection code and irregular
  // forms of the last head.
  ASSERT_EQ(0, Parse("  : 떠나다"));
  EXPECT_STREQ("go", writer_->parsed.headword);
  EXPECT_STREQ("v", writer_->parsed.pos_name);
  EXPECT_STREQ("9900", writer_->parsed.inflection);
  EXPECT_STREQ("went,gone", writer_->parsed.irregular);

  // A new part of speech keeps only the headword.
  ASSERT_EQ(0, Parse("(n):감"));
  EXPECT_STREQ("go", writer_->parsed.headword);
  EXPECT_STREQ("n", writer_->parsed.pos_name);
  EXPECT_STREQ("", writer_->parsed.inflection);

  // A line with a headword is remembered even when it fails later.
  EXPECT_EQ(status::kEntryBadFlag, Parse("walk(v):걷다:Q:"));
  // The headword and part of speech of the walk line, which failed on its flag, are still used
  // here.
  ASSERT_EQ(0, Parse(":산책하다"));
  EXPECT_STREQ("walk", writer_->parsed.headword);
  EXPECT_STREQ("v", writer_->parsed.pos_name);

  // Another writing sequence remembers nothing of this one.
  auto other = std::make_unique<DictEntryWriter>();
  InitDictEntryWriter(other.get());
  // A freshly initialized writer has no head, so a continuation line fails with kEntryBadHeadword.
  EXPECT_EQ(status::kEntryBadHeadword, ParseEntryLine(Cp(":뛰다").c_str(), &other->parsed,
                                                      &other->lines, true, false));
}

TEST_F(EntryTextTest, NineSenseGroupsAndNineAlternativesAreTheMost) {
  // Nine [SN] groups are accepted and a tenth gives kEntryBadSituation. Likewise one of[V] plus
  // eight of[N] make nine alternatives, and a tenth is refused.
  std::string groups = "run(v):달리다::";
  for (int i = 0; i < 9; ++i) groups += "[SN]";
  EXPECT_EQ(0, Parse(groups));
  EXPECT_EQ(9, writer_->parsed.sense_count);
  EXPECT_EQ(status::kEntryBadSituation, Parse(groups + "[SN]"));

  std::string alternatives = "word:단어::<of[V]";
  for (int i = 0; i < 8; ++i) alternatives += ",of[N]";
  EXPECT_EQ(0, Parse(alternatives + ">"));
  EXPECT_EQ(9, writer_->parsed.alternative_count);
  EXPECT_EQ(status::kEntryBadSituation, Parse(alternatives + ",of[N]>"));
}

// The byte of a reading's conjugation class holds the row of the
// conjugation-class table, as the entry compiler writes it: a user entry's
// predicate and a compiled reading of the same class agree.
// A verb's own passive behind ">" of the class field: its stem is the
// reading's second translation, its row the passive class, and the ending
// code says so; a ">" with nothing a verb behind it is a bad class.
TEST_F(EntryTextTest, LexicalPassiveIsStoredBesideTheTranslation) {
  // The class field "K > 줄어들다 L" gives class K to the translation and the passive 줄어들다 class L.
  ASSERT_EQ(0, Parse("reduce(vt):줄이다 (K > 줄어들다 L)::[SN][ON]"));
  EXPECT_STREQ("K", writer_->parsed.class_letter);
  EXPECT_STREQ(Cp("줄어들다").c_str(), writer_->parsed.passive);
  EXPECT_EQ('L', writer_->parsed.passive_class_letter);
  ASSERT_EQ(0, StartEntryImage(&writer_->pending, "reduce"));
  // AppendEntrySense stores the stem 줄이 as the translation and 줄어들 as translation2. It marks the
  // ending code with kLexicalPassive under kPassiveKindMask and stores L's row as passive_class.
  ASSERT_EQ(0, AppendEntrySense(&writer_->pending, writer_->parsed, "", true, false));
  const DictReading& r = writer_->pending.readings[0];
  EXPECT_STREQ(Cp("줄이").c_str(), writer_->pending.texts + r.translation);
  EXPECT_STREQ(Cp("줄어들").c_str(), writer_->pending.texts + r.translation2);
  EXPECT_EQ(kLexicalPassive, r.ending_code & kPassiveKindMask);
  EXPECT_EQ(ConjRowOfClassLetter('L'), r.passive_class);

  // Without ">" nothing is marked.
  ASSERT_EQ(0, Parse("cut(vt):자르다 (E)"));
  EXPECT_STREQ("", writer_->parsed.passive);
  ASSERT_EQ(0, StartEntryImage(&writer_->pending, "cut"));
  ASSERT_EQ(0, AppendEntrySense(&writer_->pending, writer_->parsed, "", true, false));
  // Without a passive, both the ending code and passive_class stay zero.
  EXPECT_EQ(0, writer_->pending.readings[0].ending_code);
  EXPECT_EQ(0, writer_->pending.readings[0].passive_class);

  // These are refused while parsing: ">" with nothing behind it, a passive with no class letter,
  // and classes of two letters.
  for (const char* bad : {"x(vt):쓰다 (U >)", "x(vt):쓰다 (U > 쓰이다)",
                          "x(vt):쓰다 (U > 쓰이다 XY)", "x(vt):쓰다 (U > 쓰이다 KL)"}) {
    EXPECT_EQ(status::kEntryBadKoreanForm, Parse(bad)) << bad;
  }
  // A passive that does not end as its class says is refused when the sense
  // is stored.
  ASSERT_EQ(0, Parse("x(vt):쓰다 (U > 쓰이 K)"));
  // "쓰이" carries class K but does not end as K requires. The parser accepts it, and
  // AppendEntrySense refuses it with kEntryBadKoreanForm.
  ASSERT_EQ(0, StartEntryImage(&writer_->pending, "x"));
  EXPECT_EQ(status::kEntryBadKoreanForm,
            AppendEntrySense(&writer_->pending, writer_->parsed, "", true, false));
}

TEST_F(EntryTextTest, ClassLetterStoresTheConjugationRow) {
  ASSERT_EQ(0, Parse("study(vt:+it1):공부하다 (H)"));
  ASSERT_EQ(0, StartEntryImage(&writer_->pending, "study"));
  // The grammar code "+it1" is passed to the sense, as the parse of "(vt:+it1)" gives it.
  ASSERT_EQ(0, AppendEntrySense(&writer_->pending, writer_->parsed, "+it1", true, false));
  const DictReading& user = writer_->pending.readings[0];

  dict_fixture::RecordBytes compiled;
  // A reading compiled from a template for the same headword supplies the conjugation class and
  // translation stem that the user reading must match.
  ASSERT_GT(dict_fixture::Compile("study", {"+it1::::VH00{공부하다}"}, &compiled), 0);
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(compiled.record(), &s));
  EXPECT_EQ(s.readings[0].conj_class, user.conj_class);
  // Class H is row 1, and the stem stored is 공부.
  EXPECT_EQ(1, user.conj_class);
  EXPECT_STREQ(s.texts + s.readings[0].translation,
               writer_->pending.texts + user.translation);
  EXPECT_STREQ(Cp("공부").c_str(), writer_->pending.texts + user.translation);

  // The letter's case chooses between the verb and the adnominal rows; a
  // letter with only one row takes it in either case.
  EXPECT_EQ(1, ConjRowOfClassLetter('H'));
  EXPECT_EQ(2, ConjRowOfClassLetter('h'));
  EXPECT_EQ(23, ConjRowOfClassLetter('z'));
  EXPECT_EQ(0, ConjRowOfClassLetter(' '));
  EXPECT_EQ(-1, ConjRowOfClassLetter('I'));
  // ClassLetterOfConjRow undoes ConjRowOfClassLetter for every row below kConjClassCount.
  for (int row = 0; row < kConjClassCount; ++row)
    EXPECT_EQ(row, ConjRowOfClassLetter(ClassLetterOfConjRow(row))) << row;
}

}  // namespace
