#include "lexicon/entries/headword_codes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lexicon/entries/entry_text.h"
#include "lexicon/entries/tests/entry_text_fixture.h"

namespace {

using entry_fixture::EntryTextTest;

class HeadwordCodesTest : public EntryTextTest {
 protected:
  // Every code NextHeadwordCode gives for a UTF-8 entry line, or the status
  // it fails with as the last element.
  std::vector<std::string> CodesOf(const std::string& line) {
    std::vector<std::string> out;
    EXPECT_EQ(0, Parse(line)) << line;
    const ParsedEntry& p = writer_->parsed;
    HeadwordCodeState state = {};
    for (int i = 0; i < 5; ++i) {
      char code[kHeadwordCodeSize];
      Status st = NextHeadwordCode(p.headword, p.pos_name, p.inflection, p.irregular,
                                   p.flag_letters, p.senses, p.sense_count, &state, code);
      if (st < 0) out.push_back(std::to_string(st));
      if (st <= 0) break;
      out.push_back(code);
    }
    EXPECT_EQ(0, state.state) << line;
    return out;
  }
};

using Codes = std::vector<std::string>;

TEST_F(HeadwordCodesTest, FixedCodesOfConjunctions) {
  EXPECT_EQ((Codes{"Xco5 ", "Xco6 ", "+co7 "}), CodesOf("whatever(conj):무엇이든"));
  EXPECT_EQ((Codes{"+cif "}), CodesOf("if(conj):만약"));
  EXPECT_EQ((Codes{"+yco "}), CodesOf("for(conj):왜냐하면"));
  EXPECT_EQ((Codes{"Xcco"}), CodesOf("and(conj):그리고"));
}

TEST_F(HeadwordCodesTest, AutomatonCodeOrDefaults) {
  // The verb table ends in a code for these frames.
  EXPECT_EQ((Codes{"Xii1"}), CodesOf("run(v):달리다"));
  EXPECT_EQ((Codes{"Xit8"}), CodesOf("make(v):만들다::[ON][CN]"));
  EXPECT_EQ((Codes{"Xii5"}), CodesOf("depend(v):의존하다::[D(in)D]"));
  // A letter that the state does not accept stops in a state without a code:
  // the default codes of the part of speech.
  EXPECT_EQ((Codes{"Xii1", "Xit1"}), CodesOf("run(v):달리다::[SV]"));
  // An adjective's code comes with a second one.
  EXPECT_EQ((Codes{"Xadr", "Xadt"}), CodesOf("able(a):할 수 있는::[CV]"));
  // Nouns take their number from the inflection code.
  EXPECT_EQ((Codes{"Xnouc"}), CodesOf("book:책"));
  EXPECT_EQ((Codes{"Xnous"}), CodesOf("box(n,0):상자"));
  EXPECT_EQ((Codes{"Xnoup"}), CodesOf("people(n,p):사람들"));
  EXPECT_EQ((Codes{"Xno7s"}), CodesOf("place(n):곳::[PV]"));
  EXPECT_EQ((Codes{"Xr11", "Xr12", "Xipn", "Xipo"}), CodesOf("who(rel):누구"));
}

// The adjective table jumps to states it does not have; such a jump gives no
// code, and the defaults follow.
TEST_F(HeadwordCodesTest, JumpOutsideTheTableGivesNoCode) {
  EXPECT_EQ(6, CaseCodeAutomaton(3)->count);
  EXPECT_EQ((Codes{"Xadj"}), CodesOf("able(a):할 수 있는::[CV][SN]"));
  EXPECT_EQ((Codes{"Xadj"}), CodesOf("fond(a):좋아하는::[ON]"));
  EXPECT_EQ((Codes{"Xav1"}), CodesOf("fast(adv):빨리::[-V]"));
}

TEST_F(HeadwordCodesTest, PassiveVerbsTakeTheirCodeFromTheLastFrame) {
  EXPECT_EQ((Codes{"Xit1"}), CodesOf("see(v):보다:P:"));
  EXPECT_EQ((Codes{"Xit7"}), CodesOf("call(v):부르다:P:[OC]"));
  EXPECT_EQ((Codes{"Xitb"}), CodesOf("make(v):만들다:P:[CV]"));
  EXPECT_EQ((Codes{"Xit2"}), CodesOf("give(v):주다:P:[CV][QN]"));
  EXPECT_EQ((Codes{"Xitd"}), CodesOf("give(v):주다:P:[QN][OW]"));
  EXPECT_EQ((Codes{"Xitq"}), CodesOf("put(v):두다:P:[D(in)D]"));
}

// A unit's inflection marks name numbers the default table does not have: the
// unit keeps its own code.
TEST_F(HeadwordCodesTest, UnitsKeepTheirCode) {
  EXPECT_EQ((Codes{"Xunts"}), CodesOf("km(unit):킬로미터"));
  EXPECT_EQ((Codes{"Xunts"}), CodesOf("km(unit,p):킬로미터"));
  EXPECT_EQ((Codes{"Xunts"}), CodesOf("km(unit,s):킬로미터"));
}

TEST_F(HeadwordCodesTest, Failures) {
  HeadwordCodeState state = {};
  char code[kHeadwordCodeSize];
  EXPECT_EQ(status::kEntryBadPos,
            NextHeadwordCode("x", "noun", "", "", "", nullptr, 0, &state, code));
  EXPECT_EQ(status::kEntryBadIrregular,
            NextHeadwordCode("x", "v", "xxxx", "", "", nullptr, 0, &state, code));
}

}  // namespace
