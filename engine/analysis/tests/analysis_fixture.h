// A dictionary folder of the analysis tests' own: the built grammar, feature
// symbols and semantic hierarchy of the build, with a small system dictionary
// compiled from the entry text below, so that the expected trees do not move
// when the real dictionary grows.

#ifndef VELL_ENGINE_ANALYSIS_TESTS_ANALYSIS_FIXTURE_H_
#define VELL_ENGINE_ANALYSIS_TESTS_ANALYSIS_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/control/engine_control.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/sys_dict_build.h"
#include "lexicon/grammar/grammar_codes.h"
#include "platform/tests/test_files.h"

namespace analysis_fixture {

// The words of the tests, in dictionary entry text (UTF-8).
inline constexpr const char* kEntries = R"(
the(a: ar4):그
a(a: ar4):한
an(a: ar4):한
this(a: det):이
that(a: det):저
every(a: ar6):모든
all(a: ar1):모든
I(n: prns):나
me(n: prns):나
my(n: pos):나의
you(n: prnp):당신
your(n: pos):당신의
he(n: prns):그
him(n: prns):그
his(n: pos):그의
she(n: prns):그녀
her(n: prns):그녀
it(n: prns):그것
we(n: prnp):우리
they(n: prnp):그들
this(n: prns):이것
that(n: prns):저것
what(rel: ipn):무엇
who(rel: r11):는
that(rel: r11):는
who(rel: ipn):누구
where(adv: rad):어디
why(adv: rad):왜
not(adv: avn):않다
there(adv: avt):거기
to(prep: inf):기
to(prep):에
in(prep):에
on(prep):위에
at(prep):에
by(prep):에 의하여
with(prep):와 함께
for(prep):을 위하여
from(prep):에서
of(prep: npr):의
and(conj: rco):그리고
or(conj: rco):또는
but(conj: rco):그러나
if(conj):면
that(conj):다는 것
than(conj):보다
when(conj: csb):때
because(conj: csb):때문에
am(aux: auxy):있다
is(aux: auxy):있다
are(aux: auxy):있다
was(aux: auxc):있었다
were(aux: auxc):있었다
been(aux: auxp):있었다
have(aux: auxz):었다
has(aux: auxz):었다
had(aux: auxw):었었다
do(aux):하다
does(aux):하다
did(aux: auxx):었다
can(aux):수 있다
will(aux):겠다
must(aux):야 한다
be(vi,9999,was,been,is,being):이다 (T)::[CN]
:있다 (T)::[SN]
am(vi: vi1p,p):이다 (T)::[CN]
are(vi: vi1p,p):이다 (T)::[CN]
were(vi: vi1c,c):이다 (T)::[CN]
go(vi,9900,went,gone):가다 (K)::[SN]
come(vi,9800,came):오다 (K)::[SN]
stay(vi):머무르다 (E)::[SN]
live(vi):살다 (L)::[SN]
think(vi,9900,thought,thought):생각하다 (H)::[SN]
rain(vi):비가 오다 (K)::[SN]
sing(vi,9900,sang,sung):노래하다 (H)::[SN]
dance(vi):춤추다 (K)::[SN]
swim(vi,9904,swam,swum):수영하다 (H)::[SN]
arrive(vi):도착하다 (H)::[SN]
see(vt,9900,saw,seen):보다 (K)::[SN][ON]
read(vt,8800):읽다 (K)::[SN][ON]
love(vt):사랑하다 (H)::[SN][ON]
like(vt):좋아하다 (H)::[SN][ON]
want(vt):원하다 (H)::[SN][ON]
want(v):원하다 (H)::[SN][OV]
know(vt,9900,knew,known):알다 (L)::[SN][ON]
know(vt,9900,knew,known):알다 (L)::[SN][OC]
open(vt,1121):열다 (L)::[SN][ON]
break(vt,9900,broke,broken):깨다 (K)::[SN][ON]
finish(vt):끝내다 (K)::[SN][ON]
write(vt,9900,wrote,written):쓰다 (U)::[SN][ON]
buy(vt,9900,bought,bought):사다 (K)::[SN][ON]
give(vt,9900,gave,given):주다 (K)::[SN][QN][ON]
eat(vt,9900,ate,eaten):먹다 (K)::[SN<ANIMATE>][ON]
:부식시키다 (K)::[SN<SUBSTANCE>][ON]
run(vt,9804,ran):운영하다 (H)::[SN<HUMAN>][ON<ORGANIZATION>]
:작동시키다 (K)::[SN][ON<MACHINE>]
tell(vt,9900,told,told):말하다 (H)::[SN][ON]
:이야기해 주다 (K)::[SN][QN][ON]
look(vi):보다 (K)::[SN]
:바라보다 (K)::[SN][P("at")N]{을}
:찾다 (K)::[SN][P("for")N]{을}
take(vt,9900,took,taken):가지고 가다 (K)::[SN][ON]
:타다 (K)::[SN][ON<VEHICLE>]
man(n,9,men):[HUMAN]남자
woman(n,9,women):[HUMAN]여자
boy(n,*):[HUMAN]소년
girl(n,*):[HUMAN]소녀
teacher(n,*):[HUMAN]선생님
friend(n,*):[HUMAN]친구
dog(n,*):[ANIMAL]개
cat(n,*):[ANIMAL]고양이
book(n,*):[THING]책
table(n,*):[THING]탁자
window(n,*):[THING]창문
door(n,*):[THING]문
school(n,*):[BUILDING]학교
home(n,*):[BUILDING]집
house(n,*):[BUILDING]집
company(n,*):[ORGANIZATION]회사
machine(n,*):[MACHINE]기계
bone(n,*):[THING]뼈
metal(n):[MATERIAL]금속
acid(n):[SUBSTANCE]산
milk(n):[FOOD]우유
apple(n,*):[FOOD]사과
work(n):[ACTION]일
letter(n,*):[THING]편지
story(n,*):[IDEA]이야기
key(n,*):[THING]열쇠
picture(n,*):[THING]그림
bus(n,*):[VEHICLE]버스
big(a,**):큰 (u)
happy(a,**):행복한 (h)
good(a,99,better,best):좋은 (k)
red(a,**):빨간 (f)
new(a,**):새로운 (b)
quickly(adv):빨리
very(adv):매우
yesterday(adv):어제
.(n: per):.
?(n: per):?
,(n: cma):,
;(n: scl):;
\:(n: scl):\:
\((n: prl):\(
)(n: prr):)
as(conj: co3):처럼
)";

// The built data files that the folder shares with the build's own.
inline constexpr const char* kSharedFiles[] = {"grammar.dat", "sys.ft", "sys.fta",
                                               "sys.ftm", "sys.ftn"};

// Makes the folder and compiles the dictionary; a test failure when it cannot.
inline void MakeDictionaryFolder(const std::filesystem::path& folder) {
  // Everything goes in a "sys" subfolder; the grammar, the symbol table and the compiled
  // dictionary below all take their paths from it.
  std::filesystem::path sys = folder / "sys";
  std::filesystem::create_directories(sys);
  // The shared files come from the build's own data folder and overwrite any copies left by an
  // earlier run, so the tests use the build's current grammar and symbols beside their small
  // dictionary.
  std::filesystem::path built = std::filesystem::path(VELL_DATA_DIR) / "sys";
  for (const char* name : kSharedFiles)
    std::filesystem::copy_file(built / name, sys / name,
                               std::filesystem::copy_options::overwrite_existing);
  // The grammar codes and the symbol table are loaded before the entry text is compiled, since the
  // compiler resolves the entries' category tags and feature names through them; a failed load
  // ends this function at once.
  ASSERT_EQ(0, LoadGrammarCodes((sys / "grammar").string().c_str()));
  ASSERT_EQ(0, LoadSymbolTable((sys / "sys.ft").string().c_str()));
  // The compiler fills this with the problems it finds in the entry text, each with its line in
  // kEntries.
  std::vector<SysDictBuildProblem> problems;
  Status st = BuildSysDictFromEntryText(kEntries, (sys / "sys").string().c_str(),
                                        "26-01-06 09:00:00", &problems);
  // Both tables are freed before any check below can end the function, so they are released
  // however compilation went.
  FreeSymbolTable();
  FreeGrammarCodes();
  // Each problem becomes its own non-fatal failure, so every bad entry line shows in one run; only
  // then is the build status asserted.
  for (const SysDictBuildProblem& p : problems)
    ADD_FAILURE() << "entry line " << p.line << ": " << p.message;
  ASSERT_EQ(0, st);
}

// The engine started on the fixture folder, for a whole test suite.
class AnalysisEngine : public ::testing::Test {
 protected:
  // Runs once for the whole suite: the process id in the folder name keeps two test runs from
  // sharing a folder, and remove_all clears one left behind by a run that did not tear down.
  static void SetUpTestSuite() {
    folder_ = std::filesystem::temp_directory_path() /
              ("vell-analysis-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    // A failed ASSERT inside MakeDictionaryFolder returns only from that function, so EngineInit
    // is still called and its status is kept in started_.
    MakeDictionaryFolder(folder_);
    started_ = EngineInit(folder_.string().c_str());
  }
  // The engine is stopped before its folder is removed; the error_code overload keeps a removal
  // that fails from throwing during teardown.
  static void TearDownTestSuite() {
    EngineTerm();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // Every test first checks the start status, so an engine that did not start fails each test
  // instead of letting it run without a dictionary.
  void SetUp() override { ASSERT_EQ(0, started_); }

  static inline std::filesystem::path folder_;
  // Starts at -1 so that it reads as not started until EngineInit's status is stored in it.
  static inline Status started_ = -1;
};

}  // namespace analysis_fixture

#endif  // VELL_ENGINE_ANALYSIS_TESTS_ANALYSIS_FIXTURE_H_
