/*
 * Checks how EngSetMode's letters become the option word, look-up flags, learning flags, case mode
 * and S flag, and which of these EngInit puts back. Then checks EngSetDictName's walk over a
 * dictionary list through a fake module. The fake records each open request in globals and answers
 * from a path table. Each test starts a fresh engine in SetUp, and TearDown ends it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/control/engine_control.h"
#include "engine/control/engine_entry.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/dictionaries/learn_dict.h"

namespace {

class EngineModes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  void TearDown() override {
    // Passes null before EngEnd so the ops table installed by DictList is not left in place for a
    // later test; the plain EngineModes tests pass null too.
    InstallDictListOps(nullptr);
    EngEnd();
  }
};

// The five values a translation reads after EngSetMode, gathered so that one case can compare them
// all.
struct ModeState {
  int32_t option_word;
  int32_t lookup_flags;
  int32_t learn_flags;
  int32_t case_mode;
  uint8_t s_flag;
};

// DefaultCaseMode is read as a variable, not through a getter; each call first overwrites every
// value with a full EngSetMode.
ModeState AfterSetMode(const char* letters) {
  EngSetMode(letters);
  return {GetOptionWord(), GetLookUpFlags(), GetLearnFlags(), DefaultCaseMode,
          GetSFlag()};
}

TEST_F(EngineModes, SetModeTurnsOnExactlyTheLettersGiven) {
  struct Case {
    const char* letters;
    ModeState want;
  } cases[] = {
      {"", {0, 0x08, 0, 0, 0}},  // every letter off, unlike the start record
      {"OK", {0x0003, 0x08, 0, 0, 0}},
      {"KO", {0x0003, 0x08, 0, 0, 0}},
      {"K", {0x0001, 0x08, 0, 0, 0}},
      {"IDO", {0x000E, 0x08, 0, 0, 0}},
      {"C", {0, 0x0A, 0, 2, 0}},
      {"W", {0, 0x08, 1, 0, 0}},
      {"PW", {0, 0x08, 3, 0, 0}},
      {"S", {0, 0x08, 0, 0, 1}},
      {"CKSWP/12x", {0x0001, 0x0A, 3, 2, 1}},  // "/", digits and others passed over
  };
  for (const Case& c : cases) {
    ModeState got = AfterSetMode(c.letters);
    EXPECT_EQ(c.want.option_word, got.option_word) << c.letters;
    EXPECT_EQ(c.want.lookup_flags, got.lookup_flags) << c.letters;
    EXPECT_EQ(c.want.learn_flags, got.learn_flags) << c.letters;
    EXPECT_EQ(c.want.case_mode, got.case_mode) << c.letters;
    EXPECT_EQ(c.want.s_flag, got.s_flag) << c.letters;
  }
}

TEST_F(EngineModes, LetterNChangesNothingATranslationSees) {
  for (const char* letters : {"", "K", "OCW"}) {
    ModeState without = AfterSetMode(letters);
    // The same letters with N appended must leave every compared value unchanged; only the
    // record's no_change field shows the N.
    ModeState with = AfterSetMode((std::string(letters) + "N").c_str());
    EXPECT_EQ(without.option_word, with.option_word) << letters;
    EXPECT_EQ(without.lookup_flags, with.lookup_flags) << letters;
    EXPECT_EQ(without.learn_flags, with.learn_flags) << letters;
    EXPECT_EQ(without.case_mode, with.case_mode) << letters;
    EXPECT_EQ(1, CurrentModeRecord().no_change);
  }
}

// "CWPO" sets learning flags 3 and case mode 2. Both survive EngEnd and EngInit, while the option
// word and look-up flags return to their start values.
TEST_F(EngineModes, InitPutsBackOnlyTheModeRecord) {
  EngSetMode("CWPO");
  EngEnd();
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  EXPECT_EQ(kOptionK, GetOptionWord());
  EXPECT_EQ(kLookUpFallback, GetLookUpFlags());
  // The learning flags and the case mode stay as the last SetMode left them.
  EXPECT_EQ(3, GetLearnFlags());
  EXPECT_EQ(2, DefaultCaseMode);
}

// A dictionary module that records what it is asked and answers from a table.
struct OpenCall {
  std::string what;
  std::string path;
  // The before-system value the module was given; -1 for a learning request, which carries none.
  int32_t before_system;
};
// Globals, because the ops table holds plain function pointers that cannot capture test state.
std::vector<OpenCall> g_calls;
// Path to status; the first matching path wins, and any other path is answered 0.
std::vector<std::pair<std::string, Status>> g_answers;

// Records the request, then answers it; every fake open goes through here.
Status Answer(const char* what, const char* path, int32_t before_system) {
  g_calls.push_back({what, path, before_system});
  for (const auto& [p, s] : g_answers) {
    if (p == path) return s;
  }
  return 0;
}
// Fills the first three slots of the ops table; always 0.
Status Close() { return 0; }
// The two middle arguments are ignored; only the path and the before-system flag are recorded.
Status Writable(const char* path, int32_t, int32_t, int32_t before) {
  return Answer("W", path, before);
}
Status Reference(const char* path, int32_t, int32_t before) {
  return Answer("R", path, before);
}
Status Learning(const char* path) { return Answer("L", path, -1); }

// Zeroed records with just a kind and a path, so all other fields start at 0.
std::vector<DictNameRecord> Records(std::vector<std::pair<int16_t, const char*>> list) {
  std::vector<DictNameRecord> records;
  for (auto [kind, path] : list) {
    DictNameRecord r = {};
    r.kind = kind;
    std::strcpy(r.path, path);
    records.push_back(r);
  }
  return records;
}

// Installs the fake module after the engine starts; the globals are cleared because they persist
// between tests.
class DictList : public EngineModes {
 protected:
  void SetUp() override {
    EngineModes::SetUp();
    g_calls.clear();
    g_answers.clear();
    // Static, so the table outlives SetUp whatever InstallDictListOps keeps. The order is three
    // Close slots, then writable, reference and learning.
    static const DictListOps ops = {&Close,    &Close,     &Close,
                                    &Writable, &Reference, &Learning};
    InstallDictListOps(&ops);
  }
};

// The system record is not sent to the module: three records make two requests. Records after it
// get before-system 0, and SystemDictCode is 0 when it comes first. A writable record ahead of the
// system one gets 1.
TEST_F(DictList, DictionariesAfterTheSystemOneComeAfterIt) {
  auto records =
      Records({{kDictKindSystem, ""}, {kDictKindWritable, "w"}, {kDictKindUser, "u"}});
  ASSERT_EQ(0, EngSetDictName(3, records.data()));
  ASSERT_EQ(2u, g_calls.size());
  EXPECT_EQ(0, g_calls[0].before_system);
  EXPECT_EQ(0, g_calls[1].before_system);
  EXPECT_EQ(0, SystemDictCode());

  g_calls.clear();
  records = Records({{kDictKindWritable, "w"}, {kDictKindSystem, ""}});
  ASSERT_EQ(0, EngSetDictName(2, records.data()));
  ASSERT_EQ(1u, g_calls.size());
  EXPECT_EQ("W", g_calls[0].what);
  EXPECT_EQ(1, g_calls[0].before_system);
}

// The third record fails with -4022 and is marked failed. The earlier records keep their kinds,
// and "d" is never requested, so three calls.
TEST_F(DictList, TheFirstFailureIsMarkedAndEndsTheList) {
  g_answers = {{"bad", status::kCannotOpen}};
  auto records = Records({{kDictKindUser, "a"},
                          {kDictKindWritable, "b"},
                          {kDictKindUser, "bad"},
                          {kDictKindUser, "d"}});
  EXPECT_EQ(-4022, EngSetDictName(4, records.data()));
  EXPECT_EQ(kDictKindUser, records[0].kind);
  EXPECT_EQ(kDictKindWritable, records[1].kind);
  EXPECT_EQ(kDictKindFailed, records[2].kind);
  EXPECT_EQ(kDictKindUser, records[3].kind);
  EXPECT_EQ(3u, g_calls.size());  // "d" is not asked for
}

// An old-dictionary answer is forgiven for writable and user kinds (marked old, status 0). For
// another kind it fails the record with -4020.
TEST_F(DictList, AnOldUserDictionaryIsMarkedAndTheListGoesOn) {
  g_answers = {{"old", status::kOldUserDict}};
  struct Case {
    int16_t kind;
    Status want;
    int16_t mark;
  } cases[] = {{kDictKindWritable, 0, kDictKindOld},
               {kDictKindUser, 0, kDictKindOld},
               {kDictKindOther, -4020, kDictKindFailed}};
  for (const Case& c : cases) {
    auto records = Records({{c.kind, "old"}, {kDictKindUser, "next"}});
    EXPECT_EQ(c.want, EngSetDictName(2, records.data())) << c.kind;
    EXPECT_EQ(c.mark, records[0].kind) << c.kind;
  }
}

// The learning code starts at 2 and becomes 0 once a learning record is opened. The kind-7 record
// after it is never requested.
TEST_F(DictList, LearningDictionaryTakesListCodeZero) {
  EXPECT_EQ(2, LearnDictCode());
  auto records = Records({{kDictKindLearning, "learn"}, {7, "skipped"}});
  ASSERT_EQ(0, EngSetDictName(2, records.data()));
  EXPECT_EQ(0, LearnDictCode());
  EXPECT_EQ(1u, g_calls.size());
}

// A null list, a negative count and 13 records are refused as bad arguments. A path filling its
// whole field with no terminator fails its record with -4020. In every case no module request is
// made.
TEST_F(DictList, RefusesBadListsAndUnterminatedPaths) {
  EXPECT_EQ(status::kBadArgument, EngSetDictName(1, nullptr));
  auto records = Records({{kDictKindUser, "a"}});
  EXPECT_EQ(status::kBadArgument, EngSetDictName(-1, records.data()));
  std::vector<DictNameRecord> thirteen(13);
  EXPECT_EQ(status::kBadArgument, EngSetDictName(13, thirteen.data()));
  DictNameRecord unterminated = {};
  unterminated.kind = kDictKindUser;
  std::memset(unterminated.path, 'p', sizeof unterminated.path);
  EXPECT_EQ(-4020, EngSetDictName(1, &unterminated));
  EXPECT_EQ(kDictKindFailed, unterminated.kind);
  EXPECT_TRUE(g_calls.empty());
}

// No fake is installed here, so the engine's own module fails to create the file in a missing
// folder: -4021. No learning dictionary or user file descriptor results.
TEST_F(EngineModes, AWritableDictionaryThatCannotBeMadeFailsItsRecord) {
  auto records = Records({{kDictKindSystem, ""}, {kDictKindWritable, "/nowhere/user"}});
  EXPECT_EQ(-4021, EngSetDictName(2, records.data()));
  EXPECT_EQ(kDictKindFailed, records[1].kind);
  EXPECT_EQ(0, EngLearnDicReady());
  EXPECT_EQ(-1, EngGetUserDicFD());
}

}  // namespace
