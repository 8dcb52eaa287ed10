// The dictionary entries over real dictionaries: SetDictName opening the
// user and learning dictionaries, and the words of the writable dictionary
// added, listed and deleted through SetDict, GetDict, GetDictTop, GetDictNext
// and DelDict.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/dictionaries/user_dict_entries.h"
#include "lexicon/dictionaries/user_dict_files.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;
using Lines = std::vector<std::string>;

// Each test starts the engine on the built data folder. Its dictionaries are files in a scratch
// folder.
class EntryDictTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  void TearDown() override {
    // Closes whatever EngSetDictName opened before the engine ends, so no file of the scratch
    // folder stays open.
    CloseUserDicts();
    CloseLearnDict();
    EngEnd();
  }

  std::string Path(const std::string& name) { return scratch_.Path(name); }

  // strncpy copies at most one byte less than the field, and the {} start leaves that last byte 0,
  // so the path is always terminated.
  static DictNameRecord Record(int16_t kind, const std::string& path) {
    DictNameRecord r = {};
    r.kind = kind;
    std::strncpy(r.path, path.c_str(), sizeof r.path - 1);
    return r;
  }

  // A protected user dictionary, which is never writable.
  void MakeProtectedDict(const std::string& name) {
    // A user dictionary holding the PELL_PROTECT line; EngSetDictName refuses it as a writable one
    // with -4020.
    KeyedFile h = OpenUserDict(kDictOpenCreate, Path(name).c_str());
    ASSERT_GE(h, 0);
    ASSERT_EQ(0, AddUserDictLine(h, "PELL_PROTECT : yes\n"));
    ASSERT_EQ(0, CloseUserDict(h));
  }

  // A user dictionary file without the stamp of this engine.
  void MakeOldDict(const std::string& name) {
    // Created and closed with nothing added, so it has none of the marker entries. EngSetDictName
    // marks it old for user and writable kinds.
    KeyedFile h = OpenUserDict(kDictOpenCreate, Path(name).c_str());
    ASSERT_GE(h, 0);
    ASSERT_EQ(0, CloseUserDict(h));
  }

  // SetDict of UTF-8 text; the in/out number is given and read back.
  Status SetDict(const std::string& headword, const std::string& text, int32_t* number) {
    // The entry text is converted from UTF-8 to CP949 before EngSetDict sees it.
    return EngSetDict(headword.c_str(), Cp949(text.c_str()).c_str(), number);
  }

  // GetDict's text (UTF-8); the status in *st.
  std::string GetDict(const std::string& headword, Status* st, int32_t* size = nullptr) {
    char out[4096];
    // In: the room in |out|. Out: the bytes written, terminator included, or 0 when the word is
    // absent.
    int32_t room = sizeof out;
    *st = EngGetDict(headword.c_str(), &room, out);
    if (size != nullptr) *size = room;
    // Empty on any failure, so callers must look at *st.
    return *st == 0 ? Utf8(out) : "";
  }

  // GetDictTop and GetDictNext until -4016: "order=text" (UTF-8).
  Lines Listing() {
    Lines seen;
    char order[1024];
    char out[4096];
    int32_t size = sizeof out;
    // Each call overwrites |size| with the text length plus one. The loop resets it to the full
    // room before the next call.
    Status st = EngGetDictTop(order, &size, out);
    while (st == 0) {
      EXPECT_EQ(static_cast<int32_t>(std::strlen(out)) + 1, size);
      seen.push_back(Utf8(order) + "=" + Utf8(out));
      size = sizeof out;
      st = EngGetDictNext(order, &size, out);
    }
    // The walk must end with kEntryAbsent and a size of 0, not another error.
    EXPECT_EQ(status::kEntryAbsent, st);
    EXPECT_EQ(0, size);
    return seen;
  }

  // Every Path() name lives under this folder.
  test_files::ScratchFolder scratch_{"vell-entry-dict"};
};

// The writable dictionary gets a .udc file and two marker entries, which the listing shows ahead
// of "apple". The first add returns number 1, and the size is the CP949 length plus one.
TEST_F(EntryDictTest, AWordIsAddedListedReplacedAndDeleted) {
  std::vector<DictNameRecord> records = {Record(kDictKindSystem, ""),
                                         Record(kDictKindWritable, Path("user"))};
  ASSERT_EQ(0, EngSetDictName(2, records.data()));
  EXPECT_EQ(kDictKindWritable, records[1].kind);
  EXPECT_EQ(kDictKindUserFile, EngGetDicKind(Path("user.udc").c_str()));

  int32_t number = 0;
  ASSERT_EQ(0, SetDict("apple", "apple:사과", &number));
  EXPECT_EQ(1, number);
  Status st = 0;
  int32_t size = 0;
  EXPECT_EQ("apple(n):사과\n", GetDict("apple", &st, &size));
  EXPECT_EQ(0, st);
  EXPECT_EQ(static_cast<int32_t>(Cp949("apple(n):사과\n").size()) + 1, size);
  EXPECT_EQ((Lines{"!!!!TOP!!!!=!!!!TOP!!!!(n):!!!!TOP!!!!\n",
                   "##PELL_USR##=##PELL_USR##(n):4.0\n", "apple=apple(n):사과\n"}),
            Listing());

  // A number of 0 puts the new entries in front of the old ones...
  number = 0;
  ASSERT_EQ(0, SetDict("apple", "apple:능금\n", &number));
  // The returned number is now 2: the new entry stands in front of the old one.
  EXPECT_EQ(2, number);
  EXPECT_EQ("apple(n):능금\napple(n):사과\n", GetDict("apple", &st));
  // ...another number puts them in their place.
  number = 1;
  ASSERT_EQ(0, SetDict("apple", "apple:애플", &number));
  // Number 1 leaves only the new entry, and 1 comes back.
  EXPECT_EQ(1, number);
  EXPECT_EQ("apple(n):애플\n", GetDict("apple", &st));

  // A failing text leaves the old entries and tells the failing line.
  number = 1;
  EXPECT_EQ(status::kEntryBadPos, SetDict("apple", "apple:사과\napple(zz):x", &number));
  EXPECT_EQ(2, number);
  EXPECT_EQ("apple(n):애플\n", GetDict("apple", &st));

  EXPECT_EQ(0, EngDelDict("apple"));
  EXPECT_EQ("", GetDict("apple", &st, &size));
  EXPECT_EQ(status::kEntryAbsent, st);
  EXPECT_EQ(0, size);
  // A second delete finds nothing; only the two marker entries are left in the listing.
  EXPECT_EQ(status::kEntryAbsent, EngDelDict("apple"));
  EXPECT_EQ(2u, Listing().size());

  // The words stay in the files for the next list.
  ASSERT_EQ(0, SetDict("pear", "pear:배", &number));
  // Opening the same list again finds "pear", so entries persist in the files.
  ASSERT_EQ(0, EngSetDictName(2, records.data()));
  EXPECT_EQ("pear(n):배\n", GetDict("pear", &st));
}

// The marker entries say that the file is a dictionary of this engine: no
// dictionary method deletes or replaces them.  And SetDict changes only the
// headword it names: a text that stores another one is refused whole.
TEST_F(EntryDictTest, MarkersAndOtherHeadwordsAreNotChangedBySetDictOrDelDict) {
  std::vector<DictNameRecord> records = {Record(kDictKindWritable, Path("user"))};
  ASSERT_EQ(0, EngSetDictName(1, records.data()));
  int32_t number = 0;
  ASSERT_EQ(0, SetDict("apple", "apple:사과", &number));
  ASSERT_EQ(0, SetDict("pear", "pear:배", &number));
  const Lines before = Listing();

  // Each of the four marker headwords is refused for deletion and for replacement alike.
  for (const char* marker :
       {"!!!!TOP!!!!", "##PELL_USR##", "##PELL_DESC##", "PELL_PROTECT"}) {
    SCOPED_TRACE(marker);
    EXPECT_EQ(status::kEntryBadHeadword, EngDelDict(marker));
    number = 1;
    EXPECT_EQ(status::kEntryBadHeadword,
              SetDict(marker, std::string(marker) + ":5.0", &number));
  }
  struct Case {
    const char* headword;
    const char* text;
    int32_t failing_line;
  } cases[] = {
      {"apple", "pear:능금", 1},
      {"apple", "apple:능금\npear:배배", 2},
      {"apple", "apple:능금\n##PELL_USR##:5.0", 2},
      {"apple", "!!!!TOP!!!!:x", 1},
  };
  // A text naming another headword (or a marker) on line N is refused whole, with number set to N.
  // The listing afterwards equals the one taken before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    number = 1;
    EXPECT_EQ(status::kEntryBadHeadword, SetDict(c.headword, c.text, &number));
    EXPECT_EQ(c.failing_line, number);
  }
  EXPECT_EQ(before, Listing());
  EXPECT_EQ(kDictKindUserFile, EngGetDicKind(Path("user.udc").c_str()));

  // A line without a headword goes on with the one before: still "apple".
  number = 1;
  // The second line has no headword, so it counts as "apple" and is accepted.
  EXPECT_EQ(0, SetDict("apple", "apple:능금\n:홍옥", &number));
}

// Without a writable dictionary a word has nowhere to go: SetDict says so
// instead of acknowledging it, and nothing is written anywhere.
TEST_F(EntryDictTest, WithoutAWritableDictionarySetDictIsRefusedAndNothingIsWritten) {
  // A plain user dictionary to list as read-only, and a protected one that EngSetDictName refuses
  // as writable.
  ASSERT_EQ(0, CreateUserDict(Path("reference").c_str()));
  ASSERT_NO_FATAL_FAILURE(MakeProtectedDict("guarded"));
  struct Case {
    const char* name;
    std::vector<DictNameRecord> records;
    Status listed;
  } cases[] = {
      {"no dictionary named", {}, 0},
      {"the system dictionary alone", {Record(kDictKindSystem, "")}, 0},
      {"a user dictionary to read only",
       {Record(kDictKindSystem, ""), Record(kDictKindUser, Path("reference"))},
       0},
      {"a writable one that SetDictName refused",
       {Record(kDictKindWritable, Path("guarded"))},
       -4020},
      {"a writable one in a folder that does not exist",
       {Record(kDictKindSystem, ""), Record(kDictKindWritable, Path("none/user"))},
       -4021},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    DictNameRecord none = {};
    // An empty list passes a zeroed record rather than data(), which may be null for an empty
    // vector, and a null list is refused as a bad argument.
    ASSERT_EQ(c.listed, EngSetDictName(static_cast<int32_t>(c.records.size()),
                                       c.records.empty() ? &none : c.records.data()));
    for (int32_t asked : {0, 1}) {
      int32_t number = asked;
      // Whatever number is given, SetDict answers kNoWritableDict and sets the number to 0.
      EXPECT_EQ(status::kNoWritableDict, SetDict("apple", "apple:사과", &number));
      EXPECT_EQ(0, number);
    }
    Status st = 0;
    GetDict("apple", &st);
    EXPECT_EQ(status::kEntryAbsent, st);
    EXPECT_EQ(status::kEntryAbsent, EngDelDict("apple"));
    char order[1024];
    char out[64];
    int32_t size = sizeof out;
    EXPECT_EQ(status::kEntryAbsent, EngGetDictTop(order, &size, out));
  }
  // The dictionaries that were open to read hold no word of it.
  for (const char* name : {"reference", "guarded"}) {
    // Reopened directly to show that the refused SetDict wrote no "apple" into either file; the
    // test expects 0 for that absent word.
    KeyedFile read = OpenUserDict(kDictOpenRead, Path(name).c_str());
    ASSERT_GE(read, 0) << name;
    char out[64];
    EXPECT_EQ(0, UserDictGetEntry(read, "apple", sizeof out, out)) << name;
    EXPECT_EQ(0, CloseUserDict(read));
  }
}

TEST_F(EntryDictTest, SetDictNameMarksWhatItCouldNotOpen) {
  MakeOldDict("old");
  ASSERT_EQ(0, CreateUserDict(Path("good").c_str()));
  ASSERT_NO_FATAL_FAILURE(MakeProtectedDict("guarded"));

  struct Case {
    const char* name;
    std::vector<DictNameRecord> records;
    Status want;
    std::vector<int16_t> marks;
  } cases[] = {
      {"an old user dictionary is marked and the list goes on",
       {Record(kDictKindUser, Path("old")), Record(kDictKindWritable, Path("good"))},
       0,
       {kDictKindOld, kDictKindWritable}},
      {"an old writable dictionary too",
       {Record(kDictKindWritable, Path("old"))},
       0,
       {kDictKindOld}},
      {"an old dictionary of another kind fails",
       {Record(kDictKindOther, Path("good")), Record(kDictKindOther, Path("old"))},
       -4021,
       {kDictKindOther, kDictKindFailed}},
      {"a dictionary that cannot be opened",
       {Record(kDictKindUser, Path("good")), Record(kDictKindLearning, Path("learn")),
        Record(kDictKindUser, Path("absent")), Record(kDictKindUser, Path("old"))},
       -4022,
       {kDictKindUser, kDictKindLearning, kDictKindFailed, kDictKindUser}},
      {"a protected dictionary is no writable one",
       {Record(kDictKindWritable, Path("guarded"))},
       -4020,
       {kDictKindFailed}},
      {"the learning dictionary may not share a user dictionary's files",
       {Record(kDictKindUser, Path("good")), Record(kDictKindLearning, Path("good"))},
       -4021,
       {kDictKindUser, kDictKindFailed}},
  };
  // In the unopenable case, the learning record before the failure stays intact. The old user
  // record after it keeps its kind, not old, because the walk stopped at "absent".
  for (Case& c : cases) {
    Status st = EngSetDictName(static_cast<int32_t>(c.records.size()), c.records.data());
    EXPECT_EQ(c.want, st) << c.name;
    for (size_t i = 0; i < c.marks.size(); ++i)
      EXPECT_EQ(c.marks[i], c.records[i].kind) << c.name << " " << i;
  }
  // The dictionaries before a failure stay open.
  EXPECT_EQ(1, UserDictRowCount());
  EXPECT_EQ(0, EngLearnDicReady());
}

TEST_F(EntryDictTest, TheEleventhUserDictionaryFails) {
  std::vector<DictNameRecord> records;
  for (int i = 0; i < 11; ++i) {
    std::string name = "d" + std::to_string(i);
    ASSERT_EQ(0, CreateUserDict(Path(name).c_str()));
    records.push_back(Record(kDictKindUser, Path(name)));
  }
  records.push_back(Record(kDictKindLearning, Path("learn")));
  // Ten user dictionaries are taken. The eleventh is marked failed with -4030, and the learning
  // record after it is left unmarked.
  EXPECT_EQ(-4030, EngSetDictName(12, records.data()));
  EXPECT_EQ(kDictKindUser, records[9].kind);
  EXPECT_EQ(kDictKindFailed, records[10].kind);
  EXPECT_EQ(kDictKindLearning, records[11].kind);
  EXPECT_EQ(10, UserDictRowCount());
}

TEST_F(EntryDictTest, TheLearningDictionaryIsOpenedAndItsWordsDeleted) {
  std::vector<DictNameRecord> records = {Record(kDictKindLearning, Path("learn"))};
  ASSERT_EQ(0, EngSetDictName(1, records.data()));
  EXPECT_EQ(1, EngLearnDicReady());
  // Both the .ldc and the .key file of the learning dictionary are recognised as learning files.
  EXPECT_EQ(kDictKindLearnFile, EngGetDicKind(Path("learn.ldc").c_str()));
  EXPECT_EQ(kDictKindLearnFile, EngGetDicKind(Path("learn.key").c_str()));
  // P sets learning flag 2 (see the mode test, where "PW" gives 3), which LearnHinShi needs here.
  EngSetMode("P");
  ASSERT_EQ(1, LearnHinShi("kite", 5));
  int32_t category = 0;
  ASSERT_GT(GetLearntHinShi("kite", &category), 0);
  EXPECT_EQ(1, EngDelLearn("kite"));
  EXPECT_EQ(0, GetLearntHinShi("kite", &category));
  EXPECT_EQ(1, EngDelLearn(nullptr));
  // A count of 0 leaves the learning dictionary closed: EngLearnDicReady then answers 0.
  ASSERT_EQ(0, EngSetDictName(0, records.data()));
  EXPECT_EQ(0, EngLearnDicReady());
}

}  // namespace
