/*
 * Tests for SessionLayer run against FakeEngine: each test starts from a layer initialised on
 * "/dict" with session kId made current, calls TS_ methods, then checks the fake engine's recorded
 * calls together with the layer's last_error, current_session, lock flag and part table. The tests
 * check three things: only the current or lock-holding session reaches the engine, the last error
 * follows each call's result, and every output is kept within the capacity the caller states. Any
 * engine failure a test needs is set up beforehand with Script.
 */
#include "server/session_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "server/tests/fake_engine.h"

namespace {

using server_test::FakeEngine;

class SessionLayerTest : public ::testing::Test {
 protected:
  // After the empty TS_setmode, kId owns the engine, so in every test kId + 1 is a foreign session
  // that gets refused.
  void SetUp() override {
    ASSERT_EQ(0, layer_.TS_init("/dict"));
    ASSERT_EQ(0, layer_.TS_setmode(kId, ""));  // kId becomes current
  }

  static constexpr int32_t kId = 3;
  FakeEngine engine_;
  // Members are built in declaration order, so engine_ already exists when layer_ is constructed
  // from it.
  SessionLayer layer_{engine_};
};

TEST_F(SessionLayerTest, InitCutsOneFinalSlashFromTheFolder) {
  struct Case {
    const char* folder;
    const char* reaches;
  } cases[] = {{"C:\\dict\\", "EngInit(C:\\dict)"},
               {"/usr/dict//", "EngInit(/usr/dict/)"},
               {"/usr/dict", "EngInit(/usr/dict)"},
               {nullptr, "EngInit(<none>)"}};
  for (const Case& c : cases) {
    EXPECT_EQ(0, layer_.TS_init(c.folder));
    EXPECT_EQ(c.reaches, engine_.calls().back());
    EXPECT_EQ(kNoSession, layer_.current_session());
  }
  // A folder of 200 characters reaches the engine cut to 127.
  std::string long_folder(200, 'f');
  layer_.TS_init(long_folder.c_str());
  EXPECT_EQ("EngInit(" + std::string(127, 'f') + ")", engine_.calls().back());
}

// A failed EngInit is followed by EngEnd, and its status becomes the last error.
TEST_F(SessionLayerTest, FailedInitClosesWhatTheEngineOpened) {
  engine_.Script("EngInit", status::kCannotOpen);
  EXPECT_EQ(status::kCannotOpen, layer_.TS_init("/dict"));
  EXPECT_EQ("EngEnd", engine_.calls().back());
  EXPECT_EQ(status::kCannotOpen, layer_.last_error());
}

// The foreign session is refused before anything reaches the engine, and the refusal itself
// becomes the last error. The current session's next success resets the last error to 0.
TEST_F(SessionLayerTest, OtherSessionsAreRefusedAndTheRefusalIsTheLastError) {
  EXPECT_EQ(status::kEngineBusy, layer_.TS_settran(kId + 1, 0));
  EXPECT_EQ(status::kEngineBusy, layer_.last_error());
  EXPECT_EQ(0, engine_.CountCalls("EngSetTran"));
  EXPECT_EQ(0, layer_.TS_settran(kId, 0));
  EXPECT_EQ(0, layer_.last_error());
}

// A later success of any kind, here TS_clearcache, clears the failure stored by TS_settran.
TEST_F(SessionLayerTest, ErrorAnswersTheLastFailureUntilASuccess) {
  engine_.Script("EngSetTran", status::kNotTranslated);
  EXPECT_EQ(status::kNotTranslated, layer_.TS_settran(kId, 2));
  EXPECT_EQ(status::kNotTranslated, layer_.last_error());
  EXPECT_EQ(0, layer_.TS_clearcache(kId));
  EXPECT_EQ(0, layer_.last_error());
}

TEST_F(SessionLayerTest, LockKeepsOtherSessionsOutUntilUnlock) {
  EXPECT_EQ(0, layer_.TS_lock(kId));
  EXPECT_EQ(status::kEngineBusy, layer_.TS_lock(kId + 1));
  EXPECT_EQ(status::kEngineBusy, layer_.TS_setmode(kId + 1, "C"));
  EXPECT_EQ(0, engine_.CountCalls("EngSetMode(C)"));
  layer_.TS_unlock();
  EXPECT_EQ(0, layer_.TS_lock(kId + 1));
  EXPECT_EQ(kId + 1, layer_.current_session());
}

// Each item has the form "\tU/dN"; with 13 items in the list, the engine is handed a count of 12.
TEST_F(SessionLayerTest, DictionaryListOfThirteenItemsHandsTwelve) {
  std::string list;
  for (int i = 0; i < 13; ++i) list += "\tU/d" + std::to_string(i);
  EXPECT_EQ(0, layer_.TS_setdicname(kId, list.c_str()));
  EXPECT_EQ("EngSetDictName(12)", engine_.calls().back());
}

// The lower-case kind letter in "\tw" refuses the whole list, including the valid "\tS" item
// before it.
TEST_F(SessionLayerTest, ALowerCaseLetterRefusesTheWholeList) {
  EXPECT_EQ(status::kBadArgument, layer_.TS_setdicname(kId, "\tS\twC:/user"));
  EXPECT_EQ(status::kBadArgument, layer_.last_error());
  EXPECT_EQ(0, engine_.CountCalls("EngSetDictName"));
}

// "\tU" plus 1019 bytes gives a list of 1021 bytes. It is refused like the lower-case case, but
// the last error stays 0.
TEST_F(SessionLayerTest, TooLongAListIsRefusedWithoutALastError) {
  std::string list = "\tU" + std::string(1019, 'p');  // 1021 bytes
  EXPECT_EQ(status::kBadArgument, layer_.TS_setdicname(kId, list.c_str()));
  EXPECT_EQ(0, layer_.last_error());
  EXPECT_EQ(0, engine_.CountCalls("EngSetDictName"));
}

TEST_F(SessionLayerTest, AnEngineFailureOfTheListIsTheLastError) {
  EXPECT_EQ(status::DictListFailed(1), layer_.TS_setdicname(kId, "\tS\tW/missing"));
  EXPECT_EQ(status::DictListFailed(1), layer_.last_error());
}

TEST_F(SessionLayerTest, TranslateHandsTheEngineRoomForTheClosingNul) {
  char out[64];
  std::memset(out, 'x', sizeof(out));
  int32_t count = -1;
  int32_t size = sizeof(out);
  SegmentBytes segments{};
  // An empty text is answered without the engine: size 0 and a lone NUL at out[0].
  EXPECT_EQ(0, layer_.TS_translate(kId, 3, 0, "", &count, &size, out, segments.data()));
  EXPECT_EQ(0, size);
  EXPECT_EQ('\0', out[0]);
  EXPECT_EQ(0, engine_.CountCalls("EngTranslate"));

  // The engine is handed one byte less than the stated size. With size 6 it gets 5 and "K:abc"
  // does not fit; with size 7 it gets 6, which is just enough.
  size = 6;  // "K:abc" needs 6 with its NUL, the engine gets only 5
  EXPECT_EQ(status::kTextTooLong,
            layer_.TS_translate(kId, 3, 0, "abc", &count, &size, out, segments.data()));
  size = 7;
  EXPECT_EQ(0,
            layer_.TS_translate(kId, 3, 0, "abc", &count, &size, out, segments.data()));
  EXPECT_EQ(1, count);
  EXPECT_STREQ("K:abc", out);
}

// Table counts of -1 and 33 are both refused before EngGetInfo is called.
TEST_F(SessionLayerTest, GetInfoRefusesATableCountOutsideTheTable) {
  uint8_t info[256];
  for (int16_t count : {-1, 33}) {
    SegmentBytes segments{};
    SetSegmentCount(segments.data(), count);
    int32_t size = sizeof(info);
    EXPECT_EQ(status::kCommArgumentMismatch,
              layer_.TS_getinfo(kId, &size, info, segments.data()));
  }
  EXPECT_EQ(0, engine_.CountCalls("EngGetInfo"));
}

// With EngGetWord scripted to return 0, the call gives no answer and value stays -1; the next call
// gets 1.
TEST_F(SessionLayerTest, WordQueriesWithoutAnAnswerGiveMinus103) {
  engine_.Script("EngGetWord", 0);
  char out[32];
  int32_t value = -1;
  int32_t size = sizeof(out);
  EXPECT_EQ(status::kCommArgumentMismatch, layer_.TS_getword(kId, 1, &value, &size, out));
  EXPECT_EQ(-1, value);
  size = sizeof(out);
  EXPECT_EQ(0, layer_.TS_getword(kId, 1, &value, &size, out));
  EXPECT_EQ(1, value);
  EXPECT_EQ(status::kCommArgumentMismatch, layer_.TS_getinfl(kId));
}

// Every part method here works on the layer's own table and lock flag. TS_initblock keeps the
// table as it is. A second TS_startpart resets each state to free but leaves the marks. TS_addpart
// hands back the session id.
TEST_F(SessionLayerTest, PartMethodsKeepTheirOwnTable) {
  size_t engine_calls = engine_.calls().size();
  EXPECT_EQ(0, layer_.TS_startpart(kId));
  EXPECT_TRUE(layer_.lock_flag());
  EXPECT_EQ(0, layer_.TS_deletepart(kId, 2));
  EXPECT_EQ(0, layer_.TS_usepart(kId, 2));
  EXPECT_EQ(kPartInUse, layer_.parts().record(2).state);
  EXPECT_EQ(kPartDeletedMark, layer_.parts().record(2).mark);
  EXPECT_EQ(0, layer_.TS_ignorepart(kId, 7));
  EXPECT_EQ(kPartIgnored, layer_.parts().record(7).state);

  EXPECT_EQ(0, layer_.TS_initblock(kId));  // keeps the table
  EXPECT_EQ(kPartIgnored, layer_.parts().record(7).state);
  EXPECT_EQ(0, layer_.TS_startpart(kId));  // clears the states
  EXPECT_EQ(kPartFree, layer_.parts().record(7).state);
  EXPECT_EQ(kPartDeletedMark, layer_.parts().record(2).mark);
  EXPECT_EQ(0, layer_.TS_endpart(kId));
  EXPECT_FALSE(layer_.lock_flag());

  int32_t value = 0;
  EXPECT_EQ(0, layer_.TS_addpart(kId, &value));
  EXPECT_EQ(kId, value);
  EXPECT_EQ(engine_calls, engine_.calls().size());  // none of them reached the engine
}

TEST_F(SessionLayerTest, PartIndicesOutsideTheTableAreRefused) {
  int32_t size = 0;
  // Each out-of-range index is refused, and the refusal becomes the last error.
  for (int32_t index : {-1, kPartCount, 1000}) {
    EXPECT_EQ(status::kBadArgument, layer_.TS_deletepart(kId, index));
    EXPECT_EQ(status::kBadArgument, layer_.TS_ignorepart(kId, index));
    EXPECT_EQ(status::kBadArgument, layer_.TS_usepart(kId, index));
    EXPECT_EQ(status::kBadArgument, layer_.TS_tranpart(kId, index));
    EXPECT_EQ(status::kBadArgument, layer_.TS_getpart(kId, index, &size, "abc", 4));
    EXPECT_EQ(status::kBadArgument, layer_.last_error());
  }
}

// Size counts the text plus its NUL within the stated capacity. "abc" in 8 bytes gives 4; four
// bytes with no NUL give 5, as if the NUL sat at the capacity.
TEST_F(SessionLayerTest, GetPartMeasuresTheCallersTextWithinItsString) {
  int32_t size = 0;
  EXPECT_EQ(0, layer_.TS_getpart(kId, 0, &size, "abc", 8));
  EXPECT_EQ(4, size);
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(0, layer_.TS_getpart(kId, 0, &size, unterminated, 4));
  EXPECT_EQ(5, size);
}

TEST_F(SessionLayerTest, TranBlockWritesItsNulOnlyInsideTheString) {
  char out[8];
  std::memset(out, 'x', sizeof(out));
  // Sizes of 0, -5 and 9 (past the 8-byte string) are all refused before any write.
  for (int32_t size : {0, -5, 9}) {
    EXPECT_EQ(status::kBadArgument, layer_.TS_tranblock(kId, &size, out, sizeof(out)));
  }
  EXPECT_EQ(std::string(8, 'x'), std::string(out, 8));
  int32_t size = 8;
  EXPECT_EQ(0, layer_.TS_tranblock(kId, &size, out, sizeof(out)));
  EXPECT_EQ('\0', out[7]);
  EXPECT_EQ(8, size);
}

// Positive results are also stored as the last error, as TS_searchunreg and TS_getdickind show.
TEST_F(SessionLayerTest, ResultsOfEitherSignAreStoredWhereTheSearchSaysSo) {
  int32_t position = 2;
  int32_t length = 0;
  EXPECT_EQ(1, layer_.TS_searchunreg(kId, "abc zyx", &position, &length));
  EXPECT_EQ(6, position);
  EXPECT_EQ(3, length);
  EXPECT_EQ(1, layer_.last_error());
  EXPECT_EQ(2, layer_.TS_getdickind("/u/a.udc"));
  EXPECT_EQ(2, layer_.last_error());
}

// The length counted here includes the NUL: "K:dog" gives 6. On an engine failure the old text is
// replaced by an empty string and size becomes 1.
TEST_F(SessionLayerTest, TranslateSimpleGivesTheLengthWithItsNul) {
  char out[32];
  int32_t size = sizeof(out);
  SegmentBytes segments{};
  EXPECT_EQ(0, layer_.TS_translatesimple(kId, 0, "dog", &size, out, segments.data()));
  EXPECT_STREQ("K:dog", out);
  EXPECT_EQ(6, size);

  engine_.Script("EngTranslateSimple", status::kBadRange);
  size = sizeof(out);
  std::strcpy(out, "stale");
  EXPECT_EQ(status::kBadRange,
            layer_.TS_translatesimple(kId, 0, "dog", &size, out, segments.data()));
  EXPECT_STREQ("", out);
  EXPECT_EQ(1, size);
}

}  // namespace
