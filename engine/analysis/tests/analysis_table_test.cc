// Sentences and their best parse trees, in the parse printer's one-line form:
// the grammar's coverage of English clause types, checked end to end from the
// look-up through the chart to the serialized parse.

#include <gtest/gtest.h>

#include <string>

#include "engine/analysis/parse_printing.h"
#include "engine/analysis/tests/analysis_fixture.h"
#include "platform/text_encoding.h"

namespace {

using analysis_fixture::AnalysisEngine;

struct Row {
  const char* english;
  const char* tree;  // the best tree; "fragments " first when the parse falls back
};

class AnalysisTable : public AnalysisEngine {};

constexpr Row kRows[] = {
    // Statements.
    {"I love you.", "(1 (V love (S I) (O you) (Y .)))"},
    {"She gave the boy a book.",
     "(1 (V gave (S She) (Q boy (T the)) (O book (T a)) (Y .)))"},
    {"He is a teacher.", "(1 (V is (S He) (C teacher (T a)) (Y .)))"},
    {"The big dog is happy.", "(1 (V is (S dog (T The) (A big)) (C happy) (Y .)))"},
    // Questions: the subject stands first among the verb's children.
    {"Did you see him?", "(2 (V see (S you) (X Did) (O him) (Y ?)))"},
    {"Is he happy?", "(2 (V Is (S he) (C happy) (Y ?)))"},
    {"What do you want?", "(2 (V want (S you) (O What) (X do) (Y ?)))"},
    {"Where do you live?", "(2 (V live (S you) (D Where) (X do) (Y ?)))"},
    {"Why are you happy?", "(2 (V are (S you) (D Why) (C happy) (Y ?)))"},
    {"Where are you going?", "(2 (V going (S you) (D Where) (X are) (Y ?)))"},
    {"What are you reading?", "(2 (V reading (S you) (O What) (X are) (Y ?)))"},
    // Imperatives.
    {"Open the door.", "(3 (V Open (O door (T the)) (Y .)))"},
    {"Do not open the window.", "(3 (V open (X Do) (X not) (O window (T the)) (Y .)))"},
    // Passives, progressive and perfect.
    {"The window was broken by the boy.",
     "(1 (V broken (S window (T The)) (X was) (P by (O boy (T the))) (Y .)))"},
    {"She is reading a book.", "(1 (V reading (S She) (X is) (O book (T a)) (Y .)))"},
    {"He has finished his work.",
     "(1 (V finished (S He) (X has) (O work (T his)) (Y .)))"},
    // Auxiliaries and negation.
    {"He did not go to school.",
     "(1 (V go (S He) (X did) (X not) (P to (O school)) (Y .)))"},
    {"We will stay at home.", "(1 (V stay (S We) (X will) (P at (O home)) (Y .)))"},
    // A noun after a verb whose frame has no complement is an adverbial.
    {"We will stay home.", "(1 (V stay (S We) (X will) (E home) (Y .)))"},
    // Relative clauses: the relative pronoun is silent.
    {"The book that I read was good.",
     "(1 (V was (S book (T The) (8 (V read (S I)))) (C good) (Y .)))"},
    {"The man who came is my friend.",
     "(1 (V is (S man (T The) (8 (V came))) (C friend (T my)) (Y .)))"},
    // Infinitives, gerunds and that-clauses.
    {"I want to read a book.", "(1 (V want (S I) (5 (V read (O book (T a)))) (Y .)))"},
    {"He went to school to buy milk.",
     "(1 (V went (S He) (P to (O school)) (D (V buy (O milk))) (Y .)))"},
    {"I know where to go.", "(1 (V know (S I) (5 (V go (D where))) (Y .)))"},
    // A fronted infinitive of purpose.
    {"To read a book, he went to school.",
     "(1 (V went (D (V read (O book (T a)))) (, ,) (S he) (P to (O school)) (Y .)))"},
    {"I know that he came.", "(1 (V know (S I) (5 (V came (S he))) (Y .)))"},
    // Prepositional phrases.
    {"He thought of the book.", "(1 (V thought (S He) (P of (O book (T the))) (Y .)))"},
    {"The book on the table is red.",
     "(1 (V is (S book (T The) (P on (O table (T the)))) (C red) (Y .)))"},
    // Coordination.
    // Coordinated complements and verb phrases; a prepositional phrase behind
    // the last verb is shared by both.
    {"The dog is big and happy.",
     "(1 (V is (S dog (T The)) (C (* big) (& and) (* happy)) (Y .)))"},
    {"She opened the door and went to school.",
     "(1 (V (S She) (* opened (O door (T the))) (& and) (* went) (P to (O school)) (Y "
     ".)))"},
    {"The cat and the dog are friends.",
     "(1 (V are (S (* cat (T The)) (& and) (* dog (T the))) (C friends) (Y .)))"},
    // There is, conditionals, comparatives.
    {"There is a book on the table.",
     "(1 (V is (S book (T a)) (P on (O table (T the))) (Y .)))"},
    {"If it rains, we will stay at home.",
     "(1 (V stay (7 If (V rains (S it))) (, ,) (S we) (X will) (P at (O home)) (Y .)))"},
    {"This book is better than that book.",
     "(1 (V is (S book (T This)) (C better (P than (O book (T that)))) (Y .)))"},
    // Long written prose: lists with a comma before the coordinator, verbs in
    // a list, clauses joined by a semicolon or a colon, "as" with a participle,
    // a sentence that ends in a colon, labelled list items.
    {"I read the book, the letter, and the story.",
     "(1 (V read (S I) (O (* book (T the)) (, ,) (* letter (T the)) (, ,) (& and) (* "
     "story (T the))) (Y .)))"},
    {"She opened, read, and finished the book.",
     "(1 (V (S She) (* opened) (, ,) (* read) (, ,) (& and) (* finished) (O book (T "
     "the)) (Y .)))"},
    {"You must open the door, read the letter, and finish the work.",
     "(1 (V (S You) (X must) (* open (O door (T the))) (, ,) (* read (O letter (T the))) "
     "(, ,) (& and) (* finish (O work (T the))) (Y .)))"},
    // Parts joined by commas alone make no list.
    {"You must open the door, read the letter.",
     "fragments (z (1 (V open (S You) (X must) (O door (T the)))) (z ,) (3 (V read (O "
     "letter (T the)) (Y .))))"},
    {"I read the book; she wrote a letter.",
     "(z (1 (V read (S I) (O book (T the)))) (, ;) (1 (V wrote (S she) (O letter (T a)) "
     "(Y .))))"},
    {"The dog is happy: it can see the boy.",
     "(z (1 (V is (S dog (T The)) (C happy))) (, :) (1 (V see (S it) (X can) (O boy (T "
     "the)) (Y .))))"},
    {"When he arrived, she opened the door and he went to school.",
     "(z (7 When (V arrived (S he))) (, ,) (1 (V opened (S she) (O door (T the)))) (& "
     "and) (1 "
     "(V went (S he) (P to (O school)) (Y .))))"},
    {"You must open the door, with the key.",
     "(1 (V open (S You) (X must) (O door (T the)) (, ,) (P with (O key (T the))) (Y "
     ".)))"},
    {"She read the story as written by the boy.",
     "(1 (V read (S She) (O story (T the)) (7 as (V written (P by (O boy (T the))))) (Y "
     ".)))"},
    {"If it rains, open the window:",
     "(3 (V open (7 If (V rains (S it))) (, ,) (O window (T the)) (Y :)))"},
    {"(a) You must open the door.",
     "(z (( () (N a) () )) (1 (V open (S You) (X must) (O door (T the)) (Y .))))"},
    {"2) You must open the door.",
     "(z (N 2) () )) (1 (V open (S You) (X must) (O door (T the)) (Y .))))"},
    // A noun phrase alone before a semicolon or a colon, with or without a
    // label: the noun phrase hangs under the root beside the label.
    {"2) the book of the boy;",
     "(z (N 2) () )) (N book (T the) (P of (O boy (T the)))) (Y ;))"},
    {"The key:", "(z (N key (T The)) (Y :))"},
    // An ungrammatical input: the parser covers it with the longest pieces.
    {"Book the the quickly of.",
     "fragments (z (z Book) (z the) (z the) (z quickly) (z of) (z .))"},
};

TEST_F(AnalysisTable, BestTreesOfTheTable) {
  for (const Row& row : kRows) {
    std::string text = text_encoding::Cp949(row.english);
    std::string line;
    bool fragments = false;
    Status st = BestTreeLine(text.c_str(), 0, &line, &fragments);
    EXPECT_GT(st, 0) << row.english;
    std::string shown = (fragments ? "fragments " : "") + text_encoding::Utf8(line);
    EXPECT_EQ(row.tree, shown) << row.english;
  }
}

// The tense, aspect, negation and mood of a clause are bits of its verb's node
// (and of the clause above it) and of no other: a negated verb's object is no
// negated noun, the verb of a clause it governs keeps its own tense (a past
// auxiliary has the past bit of its own form).  Bits:
// 0x2000 passive, 0x4000 progressive, 0x8000 past perfect, 0x10000 past,
// 0x40000 negation, 0x200 copula, 0x400000 imperative, 0x800000 question.
TEST_F(AnalysisTable, VerbBitsStayOnTheVerb) {
  constexpr Row kBits[] = {
      {"He did not go to school.",
       "(1:50000 (V:50000 go (S He) (X:10000 did) (X not) (P to (O school)) (Y .)))"},
      {"I was reading a book.",
       "(1:14000 (V:14000 reading (S I) (X was) (O book (T a)) (Y .)))"},
      {"He has finished his work.",
       "(1:10000 (V:10000 finished (S He) (X has) (O work (T his)) (Y .)))"},
      {"The window was broken by the boy.",
       "(1:12000 (V:12000 broken (S window (T The)) (X was) (P by (O boy (T the))) (Y "
       ".)))"},
      {"He has been reading a book.",
       "(1:14000 (V:14000 reading (S He) (X has) (X been) (O book (T a)) (Y .)))"},
      {"The window can be opened.",
       "(1:2000 (V:2000 opened (S window (T The)) (X can) (X be) (Y .)))"},
      {"Do not open the window.",
       "(3:440000 (V:440000 open (X Do) (X not) (O window (T the)) (Y .)))"},
      {"Did you see him?",
       "(2:810000 (V:810000 see (S you) (X:10000 Did) (O him) (Y ?)))"},
      {"I did not know that he came.",
       "(1:50000 (V:50000 know (S I) (X:10000 did) (X not) (5:10000 (V:10000 came (S "
       "he))) (Y "
       ".)))"},
  };
  for (const Row& row : kBits) {
    std::string text = text_encoding::Cp949(row.english);
    std::string line;
    EXPECT_GT(BestTreeLine(text.c_str(), 0, &line, nullptr, kTreeBits), 0) << row.english;
    EXPECT_EQ(row.tree, text_encoding::Utf8(line)) << row.english;
  }
}

}  // namespace
