// User dictionaries: the list, the files and their markers, the entries that
// the dictionary methods add, list and delete.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lexicon/dictionaries/tests/user_dict_fixture.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/store/keyed_store_format.h"

namespace {

using dict_fixture::Cp;
using user_dict_fixture::UserDictTest;
using Lines = std::vector<std::string>;

constexpr int32_t kFirstRow = kUserDictCodeBit;

TEST_F(UserDictTest, ANewWritableDictionaryHoldsItsMarkers) {
  ASSERT_EQ(0, AddWritableUserDict(Path("mine").c_str(), 7, 1, 1));
  ASSERT_EQ(1, UserDictRowCount());
  const UserDictSlot& row = UserDictRows()[0];
  EXPECT_EQ(kFirstRow, row.list_code);
  EXPECT_EQ(kDictKindUserFile, row.kind);
  EXPECT_EQ(1, row.usable);
  EXPECT_EQ(1, row.before_system);
  EXPECT_EQ(7, UserDictIdAt(kFirstRow));
  EXPECT_EQ(row.handle, WritableUserDictHandle());
  EXPECT_EQ(kFirstRow, CurrentWritableUserDict().list_code);
  EXPECT_STREQ(Path("mine").c_str(), UserDictPathAt(kFirstRow));

  KeyedFile h = WritableUserDictHandle();
  char text[64];
  EXPECT_EQ(0, ReadMarkerText(h, kUserDataMarker, sizeof text, text));
  EXPECT_STREQ("4.0", text);
  // The top marker's value is the marker itself, which reads as empty.
  EXPECT_EQ(0, ReadMarkerText(h, kTopMarker, sizeof text, text));
  EXPECT_STREQ("", text);
  EXPECT_EQ(status::kEntryAbsent,
            ReadMarkerText(h, kDescriptionMarker, sizeof text, text));
  EXPECT_EQ(status::kNoRoom, ReadMarkerText(h, kUserDataMarker, 3, text));
  EXPECT_EQ(0, IsProtectedDict(h));
  EXPECT_TRUE(std::filesystem::exists(Path("mine.udc")));
  EXPECT_TRUE(std::filesystem::exists(Path("mine.key")));
  EXPECT_TRUE(std::filesystem::exists(Path("mine.dir")));
  EXPECT_EQ((Lines{"!!!!TOP!!!!=!!!!TOP!!!!(n):!!!!TOP!!!!\n",
                   "##PELL_USR##=##PELL_USR##(n):4.0\n"}),
            Listing(h));
}

TEST_F(UserDictTest, WordsAreAddedListedDeletedAndKeptAcrossAReopen) {
  ASSERT_EQ(0, AddWritableUserDict(Path("words").c_str(), 0, 1, 1));
  KeyedFile h = WritableUserDictHandle();
  ASSERT_EQ(0, Add(h, "box(n,*):상자\napple:사과\napple:애플\n"));
  EXPECT_EQ(-1, UserDictLinesRead());
  EXPECT_EQ(3, UserDictEntriesStored());
  EXPECT_EQ("apple(n):사과\napple(n):애플\n", Entry(h, "apple"));
  // In key order, the markers first; "boxes", a key of an inflected form, is
  // no entry of its own.
  EXPECT_EQ((Lines{"!!!!TOP!!!!=!!!!TOP!!!!(n):!!!!TOP!!!!\n",
                   "##PELL_USR##=##PELL_USR##(n):4.0\n",
                   "apple=apple(n):사과\napple(n):애플\n", "box=box(n,*):상자\n"}),
            Listing(h));

  EXPECT_GT(UserDictDeleteEntry(h, "box"), 0);
  EXPECT_EQ(0, UserDictDeleteEntry(h, "box"));
  EXPECT_EQ("", Entry(h, "box"));
  DictKeyState state;
  ASSERT_EQ(0, FindDictKey(h, "boxes", &state));
  EXPECT_FALSE(state.found);

  ASSERT_EQ(0, CloseUserDicts());
  EXPECT_EQ(-1, WritableUserDictHandle());
  ASSERT_EQ(0, AddReferenceUserDict(Path("words.udc").c_str(), 0, 0));
  KeyedFile again = UserDictHandleAt(kFirstRow);
  EXPECT_EQ("apple(n):사과\napple(n):애플\n", Entry(again, "apple"));
  EXPECT_EQ("", Entry(again, "box"));
  EXPECT_EQ(-1, WritableUserDictHandle());
}

TEST_F(UserDictTest, AddingTextCountsLinesAndTakesALastLineWithoutNewline) {
  ASSERT_EQ(0, AddWritableUserDict(Path("text").c_str(), 0, 1, 1));
  KeyedFile h = WritableUserDictHandle();
  struct Case {
    const char* text;
    Status want;
    int32_t lines_read;
    int32_t stored;
  } cases[] = {
      // One entry line, one empty line, and a last line without a newline.
      {"cat:고양이\n\ndog:개", 0, -1, 2},
      // A sense the entry holds already is stored once.
      {"cat:고양이\n", 0, -1, 1},
      {"\r\n  \n", 0, -1, 0},
      // The failing line ends the batch; its number is the lines read.
      {"owl:올빼미\nowl(zz):x\nhen:닭\n", status::kEntryBadPos, 2, 1},
      {"bee\n", status::kEntryBadFormat, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, Add(h, c.text)) << c.text;
    EXPECT_EQ(c.lines_read, UserDictLinesRead()) << c.text;
    EXPECT_EQ(c.stored, UserDictEntriesStored()) << c.text;
  }
  EXPECT_EQ("cat(n):고양이\n", Entry(h, "cat"));
  EXPECT_EQ("dog(n):개\n", Entry(h, "dog"));
  // The lines of a failed batch's last headword were never stored.
  EXPECT_EQ("", Entry(h, "owl"));
  EXPECT_EQ("", Entry(h, "hen"));

  // Blanks before the headword make a line long without making a field so.
  std::string words = std::string(500, 'h') + ":" + std::string(500, 'x') + "\n";
  std::string line_1024 = std::string(22, ' ') + words;
  EXPECT_EQ(status::kNoRoom, UserDictAddEntries(h, line_1024.c_str()));
  EXPECT_EQ(0, UserDictAddEntries(h, line_1024.c_str() + 1));
  EXPECT_EQ(1, UserDictEntriesStored());
}

TEST_F(UserDictTest, EveryEntryOperationOnNoDictionaryDoesNothing) {
  char out[16] = "junk";
  char order[kListedHeadwordSize] = "junk";
  EXPECT_EQ(0, UserDictGetEntry(-1, "apple", sizeof out, out));
  EXPECT_STREQ("", out);
  std::strcpy(out, "junk");
  EXPECT_EQ(0, UserDictFirstEntry(-1, order, sizeof out, out));
  EXPECT_STREQ("", out);
  EXPECT_STREQ("", order);
  EXPECT_EQ(0, UserDictNextEntry(-1, order, sizeof out, out));
  // An addition with nowhere to go says so: it is never taken as stored.
  EXPECT_EQ(status::kNoWritableDict, UserDictAddEntries(-1, "apple:사과\n"));
  EXPECT_EQ(0, UserDictEntriesStored());
  EXPECT_EQ(0, UserDictDeleteEntry(-1, "apple"));
  EXPECT_EQ(status::kNoWritableDict, AddUserDictLine(-1, "apple:사과\n"));
  EXPECT_EQ(-1, IsProtectedDict(-1));
}

TEST_F(UserDictTest, AProtectedDictionaryIsNeverWritable) {
  KeyedFile h = OpenUserDict(kDictOpenCreate, Path("guarded").c_str());
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, AddUserDictLine(h, "PELL_PROTECT : yes\n"));
  ASSERT_EQ(1, IsProtectedDict(h));
  ASSERT_EQ(0, CloseUserDict(h));
  auto key_bytes = std::filesystem::file_size(Path("guarded.key"));

  EXPECT_EQ(kDictKindProtected, GetUserDictKind(Path("guarded").c_str()));
  EXPECT_EQ(status::kTermDictAsUser,
            AddWritableUserDict(Path("guarded").c_str(), 0, 1, 1));
  EXPECT_EQ(0, UserDictRowCount());
  EXPECT_EQ(-1, WritableUserDictHandle());
  // For reference it is listed, protected and usable without a stamp.
  EXPECT_EQ(0, AddReferenceUserDict(Path("guarded").c_str(), 0, 1));
  EXPECT_EQ(kDictKindProtected, UserDictKindAt(kFirstRow));
  EXPECT_EQ(kDictKindProtected, UserDictKindAt(0));  // bit 0x10 not needed here
  EXPECT_EQ(1, UserDictRows()[0].usable);
  EXPECT_EQ(kDictKindProtected, GetUserDictKind(Path("guarded.udc").c_str()));
  CloseUserDicts();
  EXPECT_EQ(key_bytes, std::filesystem::file_size(Path("guarded.key")));
}

TEST_F(UserDictTest, ADictionaryWithoutStampIsListedAsOld) {
  KeyedFile h = OpenUserDict(kDictOpenCreate, Path("old").c_str());
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, CloseUserDict(h));
  EXPECT_EQ(kDictKindNoStamp, GetUserDictKind(Path("old").c_str()));
  EXPECT_EQ(status::kOldUserDict, AddReferenceUserDict(Path("old").c_str(), 3, 0));
  ASSERT_EQ(1, UserDictRowCount());
  EXPECT_EQ(0, UserDictRows()[0].usable);
  EXPECT_EQ(kDictKindUserFile, GetUserDictKind(Path("old").c_str()));
}

TEST_F(UserDictTest, FilesThatAreNoDictionary) {
  EXPECT_EQ(kDictKindNone, GetUserDictKind(Path("absent").c_str()));
  EXPECT_EQ(kDictKindNone, GetUserDictKind(""));
  EXPECT_EQ(-1, AddWritableUserDict(Path("absent").c_str(), 0, 0, 1));
  EXPECT_EQ(status::kCannotOpen, AddReferenceUserDict(Path("absent").c_str(), 0, 1));
  EXPECT_EQ(status::kCannotOpen, AddReferenceUserDict("", 0, 1));
  EXPECT_EQ(status::kCannotOpen, AddWritableUserDict("", 0, 1, 1));
  EXPECT_EQ(status::kCannotOpen, CreateUserDict(""));
  EXPECT_EQ(status::kCannotOpen,
            AddWritableUserDict((Path("no-folder") + "/dict").c_str(), 0, 1, 1));
  EXPECT_EQ(0, UserDictRowCount());
  EXPECT_FALSE(std::filesystem::exists(Path("absent.udc")));
}

// Files that are there but do not make a dictionary that reads: the writable
// dictionary (and the learning dictionary) of that name is an error, never
// made anew over them, and not one of the files changes.
TEST_F(UserDictTest, ADictionaryIsMadeOnlyWhereNoneOfItsFilesIs) {
  namespace fs = std::filesystem;
  ASSERT_EQ(0, CreateUserDict(Path("good").c_str()));
  const std::string good_key = test_files::ReadFile(Path("good.key"));
  test_files::WriteFile(Path("outside"), "not a dictionary");
  const std::string dir_end("\x04\0\0\0", 4);
  // A header whose index lies beyond the end of the file.
  const std::string damaged = std::string("\x40\0\0\0\x18\0\0\0\0\0\0\0", 12) + "junk";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // extension, bytes
    std::vector<const char*> links;                          // extensions
  } cases[] = {
      {"damaged index", {{".udc", "records"}, {".key", damaged}, {".dir", dir_end}}, {}},
      {"key file alone", {{".key", good_key}}, {}},
      {"directory alone", {{".dir", dir_end}}, {}},
      {"no directory", {{".udc", ""}, {".key", good_key}}, {}},
      {"record file a link", {{".key", good_key}, {".dir", dir_end}}, {".udc"}},
      {"key file a link", {{".udc", ""}, {".dir", dir_end}}, {".key"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string base = Path("case" + std::to_string(n++));
    for (const auto& [extension, bytes] : c.files)
      test_files::WriteFile(base + extension, bytes);
    for (const char* extension : c.links)
      fs::create_symlink(Path("outside"), base + extension);
    EXPECT_LT(AddWritableUserDict(base.c_str(), 0, 1, 1), 0);
    EXPECT_EQ(0, UserDictRowCount());
    CloseUserDicts();
    for (const auto& [extension, bytes] : c.files)
      EXPECT_EQ(bytes, test_files::ReadFile(base + extension)) << extension;
    for (const char* extension : {".udc", ".key", ".dir"}) {
      bool given = fs::is_symlink(base + extension);
      for (const auto& file : c.files) given = given || file.first == extension;
      EXPECT_EQ(given, fs::exists(fs::symlink_status(base + extension))) << extension;
    }
  }
  EXPECT_EQ("not a dictionary", test_files::ReadFile(Path("outside")));

  // The learning dictionary's files likewise.
  test_files::WriteFile(Path("learn.key"), good_key);
  EXPECT_LT(OpenLearnDict(Path("learn").c_str()), 0);
  EXPECT_FALSE(fs::exists(Path("learn.ldc")));
  EXPECT_EQ(good_key, test_files::ReadFile(Path("learn.key")));
}

TEST_F(UserDictTest, TenDictionariesAtMostAndEachFileOnce) {
  for (int i = 0; i < kMaxUserDicts; ++i)
    ASSERT_EQ(0, CreateUserDict(Path("d" + std::to_string(i)).c_str()));
  ASSERT_EQ(0, CreateUserDict(Path("d10").c_str()));
  for (int i = 0; i < kMaxUserDicts; ++i)
    ASSERT_EQ(0, AddReferenceUserDict(Path("d" + std::to_string(i)).c_str(), i, 0)) << i;
  // The same files under another spelling are the row already there.
  EXPECT_EQ(status::kNoDictResource, AddReferenceUserDict(Path("d10").c_str(), 0, 0));
  EXPECT_EQ(kMaxUserDicts, UserDictRowCount());
  EXPECT_EQ(0x19, UserDictRows()[9].list_code);
  EXPECT_EQ(9, UserDictIdAt(0x19));
  EXPECT_EQ(0, UserDictIdAt(0x1A));
  EXPECT_EQ(0, UserDictIdAt(0x09));
  EXPECT_EQ(-1, UserDictHandleAt(0x1A));
  EXPECT_EQ(nullptr, UserDictPathAt(0x09));
  CloseUserDicts();
  ASSERT_EQ(0, AddReferenceUserDict(Path("d1").c_str(), 0, 0));
  EXPECT_EQ(0, AddReferenceUserDict(Path("d1").c_str(), 0, 0));
  EXPECT_EQ(0, AddWritableUserDict(Path("d1.udc").c_str(), 0, 1, 0));
  EXPECT_EQ(0, AddReferenceUserDict(Path("d1.key").c_str(), 0, 0));
  EXPECT_EQ(1, UserDictRowCount());
}

TEST_F(UserDictTest, LabelsAndDescriptions) {
  ASSERT_EQ(0, AddWritableUserDict(Path("plain").c_str(), 0, 1, 1));
  ASSERT_EQ(0, CreateUserDict(Path("described").c_str()));
  KeyedFile h = OpenUserDict(kDictOpenUpdate, Path("described").c_str());
  ASSERT_GE(h, 0);
  // A description with the characters that an entry line reads as delimiters.
  std::string description = Cp("내 사전: 시험 (1), [a|b] ");
  ASSERT_EQ(0, WriteMarkerText(h, kDescriptionMarker, description.c_str()));
  ASSERT_EQ(0, WriteMarkerText(h, kDescriptionMarker, description.c_str()));
  ASSERT_EQ(0, CloseUserDict(h));
  ASSERT_EQ(0, AddReferenceUserDict(Path("described").c_str(), 0, 1));

  char label[256];
  ASSERT_EQ(0, GetUserDictLabel(kFirstRow, sizeof label, label));
  EXPECT_STREQ("plain", label);
  ASSERT_EQ(0, GetUserDictLabel(kFirstRow + 1, sizeof label, label));
  EXPECT_EQ(description, label);
  ASSERT_EQ(0, GetUserDictLabel(kFirstRow + 2, sizeof label, label));
  EXPECT_STREQ("", label);
  EXPECT_EQ(status::kNoRoom, GetUserDictLabel(kFirstRow, 5, label));

  ASSERT_EQ(0,
            GetUserDictDescription(Path("described.udc").c_str(), sizeof label, label));
  EXPECT_EQ(description, label);
  // The writable dictionary answers from its open files.
  ASSERT_EQ(0, WriteMarkerText(WritableUserDictHandle(), kDescriptionMarker, "mine"));
  ASSERT_EQ(0, GetUserDictDescription(Path("plain").c_str(), sizeof label, label));
  EXPECT_STREQ("mine", label);
  ASSERT_EQ(0, WriteMarkerText(WritableUserDictHandle(), kDescriptionMarker, "ours"));
  ASSERT_EQ(0, GetUserDictLabel(kFirstRow, sizeof label, label));
  EXPECT_STREQ("ours", label);
  EXPECT_EQ((Lines{"##PELL_DESC##=##PELL_DESC##(n):ours\n"}),
            Lines{Listing(WritableUserDictHandle())[1]});
}

TEST_F(UserDictTest, RecordsAreReadThroughTheirListCode) {
  ASSERT_EQ(0, AddWritableUserDict(Path("records").c_str(), 0, 1, 1));
  KeyedFile h = WritableUserDictHandle();
  ASSERT_EQ(0, Add(h, "apple:사과\n"));
  DictKeyState state;
  ASSERT_EQ(0, FindDictKey(h, "apple", &state));
  ASSERT_TRUE(state.found);
  dict_fixture::RecordBytes record;
  ASSERT_EQ(0,
            ReadUserDictRecord(kFirstRow, state.value, record.record(), record.size()));
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(record.record(), &s));
  EXPECT_STREQ("apple", s.texts);
  for (int32_t code : {0x00, 0x11, 0x20, -1})
    EXPECT_EQ(status::kBadHandle,
              ReadUserDictRecord(code, state.value, record.record(), record.size()))
        << code;
  EXPECT_LT(ReadUserDictRecord(kFirstRow, 12345, record.record(), record.size()), 0);
}

// A user dictionary and the learning dictionary of one base path would write
// the same key and directory files.
TEST_F(UserDictTest, AUserDictionaryAndTheLearningDictionaryNeverShareFiles) {
  ASSERT_EQ(0, OpenLearnDict(Path("shared").c_str()));
  auto key_bytes = std::filesystem::file_size(Path("shared.key"));
  EXPECT_EQ(status::kFileLocked, AddWritableUserDict(Path("shared").c_str(), 0, 1, 1));
  EXPECT_EQ(status::kFileLocked, AddReferenceUserDict(Path("shared.udc").c_str(), 0, 1));
  EXPECT_FALSE(std::filesystem::exists(Path("shared.udc")));
  EXPECT_EQ(key_bytes, std::filesystem::file_size(Path("shared.key")));
  EXPECT_EQ(0, UserDictRowCount());
  ASSERT_EQ(0, CloseLearnDict());

  ASSERT_EQ(0, AddWritableUserDict(Path("other").c_str(), 0, 1, 1));
  EXPECT_EQ(status::kFileLocked, OpenLearnDict(Path("other.ldc").c_str()));
  EXPECT_EQ(0, IsLearnDictOpen());
  EXPECT_FALSE(std::filesystem::exists(Path("other.ldc")));
  EXPECT_EQ(0, OpenLearnDict(Path("learn").c_str()));
}

TEST_F(UserDictTest, SpanRelationOfAReadingToTheWidestMatches) {
  ASSERT_EQ(0, CreateUserDict(Path("a").c_str()));
  ASSERT_EQ(0, CreateUserDict(Path("b").c_str()));
  ASSERT_EQ(0, AddReferenceUserDict(Path("a").c_str(), 0, 1));
  ASSERT_EQ(0, AddReferenceUserDict(Path("b").c_str(), 0, 0));
  UserDictSlot* rows = UserDictRows();
  rows[0].longest_start = 2;
  rows[0].longest_end = 10;
  rows[1].longest_start = 0;
  rows[1].longest_end = 20;
  struct Case {
    int32_t code, start, end, want;
  } cases[] = {
      {0x10, 2, 5, 5},                    // inside the row's own widest match
      {0x10, 4, 10, 5},                   // ends with it
      {0x10, 2, 10, 0},                   // the match itself
      {0x10, 0, 5, 0},                    // starts before it
      {0x11, 5, 19, 5}, {0x12, 2, 5, 0},  // no such row
      {4, 2, 5, 3},   // inside a dictionary consulted ahead of the system's
      {4, 2, 10, 3},  // equal to its widest match
      {4, 0, 12, 5},  // covering it
      {4, 4, 12, 0},  // crossing its end
      {128, 2, 5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.want, UserDictSpanRelation(c.code, c.start, c.end))
        << c.code << " " << c.start << "-" << c.end;
  ResetUserDictSpans();
  EXPECT_EQ(0, UserDictSpanRelation(0x10, 2, 5));
  EXPECT_EQ(0, UserDictSpanRelation(4, 2, 5));
}

// Keys come from the file: a key whose header sends the key-length callback
// far past the end of its page must give a status, not a read out of bounds.
TEST_F(UserDictTest, ACorruptKeyAtThePageEndIsRefused) {
  ASSERT_EQ(0, CreateUserDict(Path("corrupt").c_str()));
  // The first key stored lies at the very end of the first page.
  std::fstream key(Path("corrupt.key"), std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(key.good());
  constexpr int32_t kPage = 12;  // the first page follows the header
  uint8_t head[keyed_store::kPageHeadSize];
  key.seekg(kPage);
  key.read(reinterpret_cast<char*>(head), sizeof head);
  keyed_store::PageHead page = keyed_store::DecodePageHead(head);
  ASSERT_GT(page.count, 0);
  uint8_t row[keyed_store::kPageEntrySize];
  int32_t last_key = 0;
  for (int32_t i = 0; i < page.count; ++i) {
    key.seekg(kPage + keyed_store::kPageHeadSize + i * keyed_store::kPageEntrySize);
    key.read(reinterpret_cast<char*>(row), sizeof row);
    last_key = std::max(last_key, keyed_store::DecodePageEntry(row).key_offset);
  }
  // 415 references: the text would begin 3324 bytes into the key.
  const int16_t header[2] = {kMaxDictKeyTextOffset, kMaxKeyReferences};
  key.seekp(kPage + last_key);
  key.write(reinterpret_cast<const char*>(header), sizeof header);
  // The rest of the page up to its end is not zero either.
  std::vector<char> fill(kDictFilePageSize - last_key - sizeof header, 'x');
  key.write(fill.data(), static_cast<std::streamsize>(fill.size()));
  key.close();

  // The page is refused when it is first read: the protection and stamp
  // markers cannot be found, so the dictionary is listed as an old one.
  EXPECT_EQ(status::kOldUserDict, AddReferenceUserDict(Path("corrupt").c_str(), 0, 1));
  KeyedFile h = UserDictHandleAt(kFirstRow);
  char order[kListedHeadwordSize];
  std::vector<char> out(4096);
  EXPECT_EQ(status::kNoProgress, UserDictFirstEntry(h, order, out.size(), out.data()));
  EXPECT_EQ(status::kNoProgress, UserDictGetEntry(h, "anything", out.size(), out.data()));
  EXPECT_EQ(status::kNoProgress, UserDictDeleteEntry(h, "anything"));
}

}  // namespace
