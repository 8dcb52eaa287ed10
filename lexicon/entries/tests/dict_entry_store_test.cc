// Storing entry lines in a user dictionary: pending entries, merges with the
// stored record, the keys of headwords and inflected forms, and the listing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/entries/dict_entry_writer.h"
#include "lexicon/entries/entry_format.h"
#include "lexicon/entries/pending_entry.h"
#include "lexicon/entries/tests/entry_text_fixture.h"
#include "lexicon/grammar/grammar_codes.h"

namespace {

using dict_fixture::Cp;
using dict_fixture::RecordBytes;
using entry_fixture::EntryTextTest;
using text_encoding::Utf8;

class DictEntryStoreTest : public EntryTextTest {
 protected:
  void SetUp() override {
    EntryTextTest::SetUp();
    handle_ = OpenStore("user");
    ASSERT_GE(handle_, 0);
  }

  // Adds the lines and flushes.
  std::vector<Status> Store(const std::string& text) {
    std::vector<Status> out = AddLines(handle_, text);
    EXPECT_EQ(0, FlushPendingEntry(handle_, writer_.get()));
    return out;
  }

  // The categories and translations of the stored record's readings, as
  // "weight category translation" in record order.
  std::vector<std::string> Readings(const std::string& headword) {
    DictKeyState state;
    RecordBytes record = StoredRecord(handle_, headword, &state);
    std::vector<std::string> out;
    if (!state.found) return out;
    DictRecordSections s;
    EXPECT_EQ(0, SplitDictRecord(record.record(), &s));
    for (int i = 0; i < record.record()->readingCount; ++i) {
      const DictReading& r = s.readings[i];
      out.push_back(std::string(1, r.weight) + r.category + " " +
                    Utf8(s.texts + r.translation));
    }
    return out;
  }

  // A key's references as "tag group" (the position checked against |at|).
  std::vector<std::string> References(const std::string& headword, int32_t at) {
    DictKeyState state;
    EXPECT_EQ(0, FindDictKey(handle_, Cp(headword.c_str()).c_str(), &state));
    std::vector<std::string> out;
    for (int i = 0; i < state.reference_count; ++i) {
      const DictKeyReference& ref = state.references[i];
      char tag[kPosTagSize];
      FormatPosTag(static_cast<PosCode>(ref.pos_code), tag);
      out.push_back(std::string(tag) + " " + std::to_string(ref.group) +
                    (ref.position == at ? "" : " elsewhere"));
    }
    return out;
  }

  int32_t Position(const std::string& headword) {
    DictKeyState state;
    EXPECT_EQ(0, FindDictKey(handle_, Cp(headword.c_str()).c_str(), &state));
    return state.found ? state.value : -1;
  }

  KeyedFile handle_ = -1;
};

using Lines = std::vector<std::string>;

TEST_F(DictEntryStoreTest, TheSameLineTwiceIsOneReading) {
  EXPECT_EQ((std::vector<Status>{0, status::kEntryDuplicate}), Store("book:책\nbook:책"));
  EXPECT_EQ((Lines{"Xnouc 책"}), Readings("book"));
  // Stored once more later, it merges into the stored reading.
  EXPECT_EQ((std::vector<Status>{0}), Store("book:책"));
  EXPECT_EQ((Lines{"Xnouc 책"}), Readings("book"));
}

TEST_F(DictEntryStoreTest, LinesOfOneHeadwordAndPosShareAHead) {
  Store("book:책\nbook:서적");
  DictKeyState state;
  RecordBytes record = StoredRecord(handle_, "book", &state);
  ASSERT_TRUE(state.found);
  EXPECT_EQ(1, record.record()->headCount);
  EXPECT_EQ(2, record.record()->readingCount);
  EXPECT_EQ("book(n):책\nbook(n):서적\n", Find(handle_, "book"));
}

// Old readings come before new ones of the same category family; the families
// keep the order in which they first appear.
TEST_F(DictEntryStoreTest, MergeOrdersReadingsByCategoryFamily) {
  Store("run(v):달리다::[SV]");
  EXPECT_EQ((Lines{"Xii1 달리다", "Xit1 달리다"}), Readings("run"));
  Store("run(v):뛰다::[SV]\nrun(v):달리다::[SV]");
  EXPECT_EQ((Lines{"Xii1 달리다", "Xii1 뛰다", "Xit1 달리다", "Xit1 뛰다"}),
            Readings("run"));
  EXPECT_EQ("run(v):달리다 ( )::[SV]\nrun(v):뛰다 ( )::[SV]\n", Find(handle_, "run"));
}

// A head whose code was given stays apart from generated ones and from one
// given another code; one given the same code takes the new readings.
TEST_F(DictEntryStoreTest, HeadsWithGivenCodesStayApart) {
  Store("book(n:+nous):책");
  Store("book(n:+no2s):권\nbook:서적");
  Store("book(n:+nous):도서");
  DictKeyState state;
  RecordBytes record = StoredRecord(handle_, "book", &state);
  EXPECT_EQ(3, record.record()->headCount);
  EXPECT_EQ("book(n:+nous):책\nbook(n:+nous):도서\nbook(n:+no2s):권\nbook(n):서적\n",
            Find(handle_, "book"));
}

// The headword's key refers to each reading group, a verb's "i" categories
// also as their present forms; the forms' keys refer to the same record under
// the forms' categories.
TEST_F(DictEntryStoreTest, KeysOfInflectedVerbForms) {
  Store("run(v,9804,ran):달리다::[SV]");
  int32_t run = Position("run");
  ASSERT_GE(run, 0);
  // The past participle is "run" itself: its references join the headword's.
  EXPECT_EQ((Lines{"Xii1 0", "Xvi1p 0", "Xit1 1", "Xvt1p 1", "Xpi1 0", "Xpt1 1"}),
            References("run", run));
  EXPECT_EQ((Lines{"Xvi1c 0", "Xvt1c 1"}), References("ran", run));
  EXPECT_EQ((Lines{"Xvi1s 0", "Xvt1s 1"}), References("runs", run));
  EXPECT_EQ((Lines{"Xgi1s 0", "Xri1 0", "Xgt1s 1", "Xrt1 1"}),
            References("running", run));
  // The forms share the headword's record.
  EXPECT_EQ(run, Position("ran"));
  EXPECT_EQ(run, Position("running"));
}

TEST_F(DictEntryStoreTest, KeysOfInflectedNounsAndAdjectives) {
  Store("box(n,*):상자\nchild(n,9,children):아이\nbig(a):큰");
  EXPECT_EQ((Lines{"Xnoup 0"}), References("boxes", Position("box")));
  EXPECT_EQ((Lines{"Xnoup 0"}), References("children", Position("child")));
  // An adjective without inflection codes makes no forms.
  EXPECT_EQ(-1, Position("bigger"));
  Store("big(a,**):큰");
  EXPECT_EQ((Lines{"Xadk 0"}), References("bigger", Position("big")));
  EXPECT_EQ((Lines{"Xadz 0"}), References("biggest", Position("big")));
  // A noun without inflection codes makes no plural.
  Store("book:책");
  EXPECT_EQ(-1, Position("books"));
}

// Storing the headword again moves its keys to the new record; a form that
// is a headword of its own keeps its record and its references.
TEST_F(DictEntryStoreTest, StoringAgainMovesTheKeys) {
  Store("ran(n):란");
  int32_t ran = Position("ran");
  Store("run(v,9804,ran):달리다::[SV]");
  int32_t first = Position("run");
  EXPECT_EQ(ran, Position("ran"));
  EXPECT_EQ((Lines{"Xvi1c 0 elsewhere", "Xvt1c 1 elsewhere", "Xnouc 0"}),
            References("ran", ran));
  EXPECT_EQ("ran(n):란\n", Find(handle_, "ran"));

  Store("run(v,9804,ran):뛰다::[SV]");
  int32_t second = Position("run");
  EXPECT_NE(first, second);
  EXPECT_EQ(second, Position("runs"));
  EXPECT_EQ((Lines{"Xvi1s 0", "Xvt1s 2"}), References("runs", second));
  // The old record's references are gone from every key.
  for (const char* key : {"run", "runs", "running", "ran"}) {
    DictKeyState state;
    ASSERT_EQ(0, FindDictKey(handle_, key, &state));
    for (int i = 0; i < state.reference_count; ++i)
      EXPECT_NE(first, state.references[i].position) << key;
  }
}

TEST_F(DictEntryStoreTest, RemovingARecordFromItsFormKeys) {
  Store("ran(n):란\nrun(v,9804,ran):달리다::[SV]");
  int32_t run = Position("run");
  int32_t ran = Position("ran");
  DictKeyState state;
  RecordBytes record = StoredRecord(handle_, "run", &state);
  ASSERT_EQ(0, RemoveRecordFromFormKeys(handle_, record.bytes(),
                                        DictRecordBytes(*record.record()), run));
  EXPECT_EQ(-1, Position("runs"));
  EXPECT_EQ(-1, Position("running"));
  EXPECT_EQ((Lines{"Xnouc 0"}), References("ran", ran));
  EXPECT_EQ(run, Position("run"));  // the headword's own key is the caller's

  ASSERT_EQ(0, WriteDictKeyReferences(handle_, "run", nullptr, 0, run));
  EXPECT_EQ(-1, Position("run"));
}

// A key that loses its own record shares the record of its first remaining
// reference.
TEST_F(DictEntryStoreTest, RewrittenKeyFollowsItsReferences) {
  Store("ran(n):란\nrun(v,9804,ran):달리다::[SV]");
  int32_t run = Position("run");
  int32_t ran = Position("ran");
  DictKeyState state;
  ASSERT_EQ(0, FindDictKey(handle_, "ran", &state));
  std::vector<DictKeyReference> others;
  for (int i = 0; i < state.reference_count; ++i)
    if (state.references[i].position != ran) others.push_back(state.references[i]);
  ASSERT_EQ(0, WriteDictKeyReferences(handle_, "ran", others.data(),
                                      static_cast<int>(others.size()), ran));
  EXPECT_EQ(run, Position("ran"));
  // The key of an inflected form lists no lines of its own.
  char headword[kEntryHeadwordSize];
  std::vector<char> lines(4096);
  ASSERT_EQ(
      1, FirstEntryText(handle_, headword, sizeof headword, lines.size(), lines.data()));
  EXPECT_STREQ("ran", headword);
  EXPECT_STREQ("", lines.data());
}

// Keys are written under the exact headword whatever case mode the look-up
// left behind, so "Apple" does not replace "apple".
TEST_F(DictEntryStoreTest, HeadwordsDifferingInCaseStayApart) {
  ScopedCaseMode any(kCaseAnyLetter);
  Store("apple:사과");
  Store("Apple:애플");
  EXPECT_EQ(kCaseAnyLetter, KeyCaseMode);
  EXPECT_EQ("apple(n):사과\n", Find(handle_, "apple"));
  EXPECT_EQ("Apple(n):애플\n", Find(handle_, "Apple"));
}

TEST_F(DictEntryStoreTest, ListingInKeyOrder) {
  Store("box(n,*):상자\napple:사과");
  char headword[kEntryHeadwordSize];
  std::vector<char> lines(4096);
  std::vector<std::string> seen;
  Status st =
      FirstEntryText(handle_, headword, sizeof headword, lines.size(), lines.data());
  while (st == 1) {
    seen.push_back(std::string(headword) + "=" + Utf8(lines.data()));
    st = NextEntryText(handle_, headword, sizeof headword, lines.size(), lines.data());
  }
  EXPECT_EQ(0, st);
  EXPECT_EQ((Lines{"apple=apple(n):사과\n", "box=box(n,*):상자\n", "boxes="}), seen);
}

TEST_F(DictEntryStoreTest, FormattingHeadByHead) {
  Store("run(v):달리다\nrun(n):달리기\nrun(v:+it1):운영하다");
  DictKeyState state;
  RecordBytes record = StoredRecord(handle_, "run", &state);
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(record.record(), &s));
  std::vector<char> out(4096);
  size_t position = 0;
  EntryFormatCursor cursor = {0};
  std::vector<std::string> calls;
  for (Status st; (st = FormatEntryRecord(s, -1, out.size(), out.data(), &position,
                                          &cursor, false)) != 0;) {
    ASSERT_GT(st, 0);
    calls.push_back(Utf8(out.data()));
  }
  EXPECT_EQ((Lines{"run(v):달리다 ( )\n", "run(v):달리다 ( )\nrun(n):달리기\n",
                   "run(v):달리다 ( )\nrun(n):달리기\nrun(v:+it1):운영하다 ( )\n"}),
            calls);
  EXPECT_EQ(0, cursor.next_head);

  position = 0;
  EXPECT_EQ(1, FormatEntryRecord(s, 0, out.size(), out.data(), &position, &cursor, true));
  EXPECT_EQ("run(n):달리기\n", Utf8(out.data()));
  position = 0;
  EXPECT_EQ(status::kNoRoom,
            FormatEntryRecord(s, -1, 10, out.data(), &position, &cursor, true));
}

TEST_F(DictEntryStoreTest, AnEntryHoldsAtMost255Readings) {
  std::string text;
  for (int i = 0; i < 255; ++i) text += "w:t" + std::to_string(i) + "\n";
  std::vector<Status> statuses = AddLines(handle_, text + "w:last");
  ASSERT_EQ(256u, statuses.size());
  EXPECT_EQ(0, statuses[254]);
  EXPECT_EQ(status::kNoRoom, statuses[255]);
  ASSERT_EQ(0, FlushPendingEntry(handle_, writer_.get()));
  EXPECT_EQ(255u, Readings("w").size());
}

}  // namespace
