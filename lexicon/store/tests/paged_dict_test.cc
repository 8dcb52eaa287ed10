/*
 * Tests the paged dictionary reader and writer by writing entries with WritePagedDict, opening
 * them with LoadPagedDict, and checking searches, walks and readings. The fixture keeps one open
 * dictionary and one base path, and Open closes any earlier dictionary before writing and loading
 * again, so a test may reopen many times. The damage test edits the written .dky key file and .dkp
 * index file byte by byte. It expects loading or searching to return a status instead of reading
 * past the buffers.
 */
#include "lexicon/store/paged_dict.h"
#include "platform/tests/test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/store/paged_dict_format.h"
#include "lexicon/store/paged_dict_writer.h"
#include "lexicon/store/tests/key_index_fixture.h"
#include "platform/text_encoding.h"

namespace {

using namespace key_index_fixture;
namespace fmt = paged_dict_format;

class PagedDictTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ClosePagedDict(dict_);
    RemovePair(base_);
  }

  // Writes |keys| (sorted) and opens them.
  void Open(const std::vector<KeyIndexEntry>& entries) {
    // Closing first and clearing the pointer lets a test call Open repeatedly, as the shift loop
    // does; a failed assertion here returns from this helper only.
    ClosePagedDict(dict_);
    dict_ = nullptr;
    ASSERT_EQ(0, WritePagedDict(base_.c_str(), entries));
    ASSERT_EQ(0, LoadPagedDict(base_.c_str(), &dict_));
  }

  // The key the search placed the handle on when it matched, else "".
  std::string FindKey(const std::string& text, size_t minimum) {
    // Status 1 means a key matched and the handle sits on it, and 0 means no match. A negative
    // status fails the expectation and still gives the empty string.
    Status s = PagedDictFindFirst(dict_, text.c_str(), static_cast<int32_t>(minimum));
    EXPECT_GE(s, 0) << text;
    return s == 1 ? PagedDictKey(dict_) : "";
  }

  std::string base_ = BasePath("dict");
  PagedDict* dict_ = nullptr;
};

// Every search through the block index finds what a scan of the whole list
// finds, under each case mode, whichever keys the block boundaries fall
// between: case variants ("Run" | "run"), keys sharing 14 bytes, phrases.
TEST_F(PagedDictTest, BlockIndexAgreesWithAScanOfAllKeys) {
  std::vector<std::string> keys = FixtureWords();
  std::vector<std::string> special = {
      "a",  "apple", "polish", "run", "new", "international business machines",
      "us", "may",   "zoo",    "U.S."};
  std::vector<std::string> texts = TextsFor(special);
  texts.push_back("international business machine");
  texts.push_back("international businessmen");
  texts.push_back("Internationally speaking");
  // Cp949-encoded Korean texts, with and without a space, bring multi-byte characters into the
  // comparisons.
  texts.push_back(text_encoding::Cp949("가방을"));
  texts.push_back(text_encoding::Cp949("가 방"));
  // Forty-three passes, shifts 0 to 126 in steps of 3, each rewriting the same keys after Shift,
  // so that block boundaries fall between different keys each time.
  for (int shift = 0; shift < 128; shift += 3) {
    std::vector<KeyIndexEntry> entries = EntriesFor(keys);
    Shift(&entries, shift);
    Open(entries);
    // More than eight index rows means the keys span several blocks, so the search really has to
    // choose among them.
    ASSERT_GT(dict_->row_count, 8);
    for (int mode : {kCaseExact, kCaseFirstLetter, kCaseAnyLetter}) {
      ScopedCaseMode scoped(mode);
      for (const std::string& text : texts) {
        // Each text is tried with a minimum that ends at its first word and with the whole text as
        // the minimum.
        for (size_t minimum : {FirstWordLength(text), text.size()}) {
          // ReferenceFirst gives the index of the expected key in keys, or a negative number for
          // no match, which maps to the empty string that FindKey returns.
          int expected = ReferenceFirst(keys, text, minimum);
          EXPECT_EQ(expected < 0 ? "" : keys[static_cast<size_t>(expected)],
                    FindKey(text, minimum))
              << "shift " << shift << " mode " << mode << " text '" << text
              << "' minimum " << minimum;
        }
      }
    }
  }
}

TEST_F(PagedDictTest, NextEntryWalksEveryKeyInOrder) {
  std::vector<std::string> keys = FixtureWords();
  Open(EntriesFor(keys));
  // The walk starts from the match for "a", so walked should hold keys[1] onward.
  ASSERT_EQ("a", FindKey("a", 1));
  std::vector<std::string> walked;
  int32_t last_position = -1;
  do {
    walked.push_back(PagedDictKey(dict_));
    // Positions rise strictly at each step, so the walk never goes back over an entry.
    EXPECT_GT(PagedDictPosition(dict_), last_position);
    last_position = PagedDictPosition(dict_);
  } while (PagedDictNextEntry(dict_) == 1);
  // "A" sorts before "a" and is passed by the search; the walk ends quietly.
  EXPECT_EQ(std::vector<std::string>(keys.begin() + 1, keys.end()), walked);
  // Once NextEntry has returned 0, the handle holds no key and position -1, and further calls keep
  // returning 0.
  EXPECT_EQ(nullptr, PagedDictKey(dict_));
  EXPECT_EQ(-1, PagedDictPosition(dict_));
  EXPECT_EQ(0, PagedDictNextEntry(dict_));
}

TEST_F(PagedDictTest, AnEntryEndingAtTheWindowEndIsReadAgainAtTheStartOfANewWindow) {
  // Sixteen entries of 128 bytes fill the first window exactly.
  std::vector<std::string> keys;
  // Eighteen keys of 115 letters, 'a' to 'r'. With a 4-byte header, one 4-byte reference and one
  // 4-byte item, each entry takes 4 + 4 + 4 + 115 + 1 = 128 bytes, so the 16th ends exactly at
  // byte 2048 of the window.
  for (char c = 'a'; c <= 'r'; ++c) keys.push_back(std::string(115, c));
  std::vector<KeyIndexEntry> entries;
  for (const std::string& k : keys) entries.push_back({k, {100}, {{0x120, 0, 0}}, false});
  Open(entries);
  ASSERT_EQ(keys[0], FindKey(keys[0], 115));
  ASSERT_EQ(fmt::kKeyFileHeaderBytes, dict_->window_start);
  // Fourteen steps reach the 15th entry, keys[14], which still lies inside the window opened at
  // the first entry.
  for (int i = 1; i < 15; ++i) ASSERT_EQ(1, PagedDictNextEntry(dict_));
  EXPECT_EQ(fmt::kKeyFileHeaderBytes, dict_->window_start);  // the 15th still fits
  // Stepping onto the 16th entry moves the window to start at that entry, 15 * 128 bytes past the
  // header. The position, counted from the window start, becomes 0.
  ASSERT_EQ(1, PagedDictNextEntry(dict_));
  EXPECT_EQ(keys[15], PagedDictKey(dict_));
  EXPECT_EQ(0, dict_->position);
  EXPECT_EQ(fmt::kKeyFileHeaderBytes + 15 * 128, dict_->window_start);
  ASSERT_EQ(1, PagedDictNextEntry(dict_));
  EXPECT_EQ(keys[16], PagedDictKey(dict_));
  ASSERT_EQ(1, PagedDictNextEntry(dict_));
  EXPECT_EQ(keys[17], PagedDictKey(dict_));
  EXPECT_EQ(0, PagedDictNextEntry(dict_));
  // A search straight for a key behind the boundary finds it too.
  EXPECT_EQ(keys[16], FindKey(keys[16] + " x", 115));
}

TEST_F(PagedDictTest, AKeyMatchesOnlyWhereTheTextEndsAWord) {
  Open(EntriesFor({"run", "rung"}));
  // "running" begins with "run" but goes on with a letter, so no key matches. A comma, a space or
  // a period after the key ends the word.
  EXPECT_EQ("", FindKey("running", 3));
  EXPECT_EQ("run", FindKey("run,", 3));
  EXPECT_EQ("run", FindKey("run away", 3));
  EXPECT_EQ("rung", FindKey("rung.", 3));
  // The text "ru" is shorter than both keys, so neither can match.
  EXPECT_EQ("", FindKey("ru", 2));
}

TEST_F(PagedDictTest, ReadingsNameTheirRecordAndItsFile) {
  KeyIndexEntry e{"bank",
                  {MainDictReference(4096), SecondDictReference(777)},
                  {{0x231, 1, 0}, {0x452, 0, 3}, {0x100, 1, 2}},
                  true};
  Open(std::vector<KeyIndexEntry>{e});
  ASSERT_EQ("bank", FindKey("bank", 4));
  EXPECT_EQ(3, PagedDictReadingCount(dict_));
  SysKeyReading items[3];
  // Each item names a reference by index. items[0] uses index 1, the second reference (777 in the
  // second dictionary), and items[1] uses index 0 (4096 in the main one). Reading indexes 3 and 2
  // come back as written.
  ASSERT_EQ(3, PagedDictReadings(dict_, items, 3));
  EXPECT_EQ(777u, items[0].recordRef);
  EXPECT_EQ(kSourceSecondDict, items[0].sourceKind);
  EXPECT_EQ(0x231, items[0].posCode);
  EXPECT_EQ(0, items[0].readingIndex);
  EXPECT_EQ(4096u, items[1].recordRef);
  EXPECT_EQ(kSourceMainDict, items[1].sourceKind);
  EXPECT_EQ(0x452, items[1].posCode);
  EXPECT_EQ(3, items[1].readingIndex);
  EXPECT_EQ(2, items[2].readingIndex);
  // Room for 2 items when the key holds 3 gives kNoRoom.
  EXPECT_EQ(status::kNoRoom, PagedDictReadings(dict_, items, 2));
}

TEST_F(PagedDictTest, AnEmptyDictionaryOpensAndFindsNothing) {
  Open({});
  // The index still has one row with no entries, because its count follows the key file's 512-byte
  // blocks and the header alone takes one.
  EXPECT_EQ(1, dict_->row_count);
  EXPECT_EQ("", FindKey("anything", 3));
  EXPECT_EQ(-1, PagedDictPosition(dict_));
  // Asking for readings with no key under the handle gives kShortRead, even with zero room.
  EXPECT_EQ(status::kShortRead, PagedDictReadings(dict_, nullptr, 0));
}

TEST_F(PagedDictTest, WriterRefusesWhatTheReaderCouldNotRead) {
  // Entries must come strictly ascending: a descending pair and a repeated key both give
  // kBadArgument.
  std::vector<KeyIndexEntry> bad_order = EntriesFor({"b", "a"});
  EXPECT_EQ(status::kBadArgument, WritePagedDict(base_.c_str(), bad_order));
  std::vector<KeyIndexEntry> twice = EntriesFor({"a", "a"});
  EXPECT_EQ(status::kBadArgument, WritePagedDict(base_.c_str(), twice));
  // The longest key below needs 4 header bytes plus 2044 and its NUL, 2049 bytes, one more than
  // the 2048-byte window.
  const KeyIndexEntry refused[] = {
      {"", {1}, {{1, 0, 0}}, false},                         // empty key
      {"x", {1}, {{1, 1, 0}}, false},                        // no reference 1
      {std::string("a\0b", 3), {1}, {}, false},              // NUL inside
      {"wide", std::vector<int32_t>(128, 0), {}, false},     // 128 references
      {"r", {1}, std::vector<KeyIndexReading>(256), false},  // 256 readings
      {std::string(2044, 'x'), {}, {}, false},               // 2049 bytes
  };
  for (const KeyIndexEntry& e : refused) {
    EXPECT_EQ(status::kBadArgument,
              WritePagedDict(base_.c_str(), std::vector<KeyIndexEntry>{e}))
        << e.key.substr(0, 8);
  }
  // 127 references is the most one entry may carry; 128 is refused above.
  KeyIndexEntry widest{"ok", std::vector<int32_t>(127, 0), {}, false};
  EXPECT_EQ(0, WritePagedDict(base_.c_str(), std::vector<KeyIndexEntry>{widest}));
  // A base path inside a folder that does not exist cannot be created, giving kCannotOpen.
  EXPECT_EQ(status::kCannotOpen,
            WritePagedDict((base_ + "/no/such/folder").c_str(), EntriesFor({"a"})));
}

TEST_F(PagedDictTest, IsPagedDictFileOpensAndClosesTheFiles) {
  EXPECT_EQ(0, IsPagedDictFile(base_.c_str()));
  ASSERT_EQ(0, WritePagedDict(base_.c_str(), EntriesFor({"a", "b"})));
  EXPECT_EQ(1, IsPagedDictFile(base_.c_str()));
  // Removing only the index file is enough to make both the check and the open fail.
  std::remove((base_ + ".dkp").c_str());
  EXPECT_EQ(0, IsPagedDictFile(base_.c_str()));
  EXPECT_EQ(nullptr, OpenPagedDict(base_.c_str()));
}

// Damaged files, as they might come from a disk or a careless tool: each is
// refused with a status at open or at the search that meets the damage, and
// nothing is read outside the buffers (this runs under AddressSanitizer).
struct Damage {
  const char* name;
  std::function<void(std::string* dky, std::string* dkp)> apply;
  Status open_status;    // LoadPagedDict
  Status search_status;  // the search for "apple", then a walk to the end
};

// Copies v's bytes, in host byte order, to offset at. Two bytes (four for SetI32) must already
// exist there.
void SetI16(std::string* bytes, size_t at, int16_t v) {
  std::memcpy(&(*bytes)[at], &v, 2);
}
void SetI32(std::string* bytes, size_t at, int32_t v) {
  std::memcpy(&(*bytes)[at], &v, 4);
}
// Makes the row count agree with the key file again after changing its size.
void Recount(const std::string& dky, std::string* dkp) {
  // One index row per 512-byte block of the key file, rounded up. A 1000-byte key file gives 2
  // rows and a 4 + 2 * 16 = 36-byte index; rows added are zero, and shrinking drops rows from the
  // end.
  int32_t blocks = static_cast<int32_t>((dky.size() + 511) / 512);
  SetI32(dkp, 0, blocks);
  dkp->resize(4 + 16 * static_cast<size_t>(blocks), '\0');
}

TEST_F(PagedDictTest, DamagedFilesAreRefusedWithAStatus) {
  std::vector<std::string> keys = FixtureWords();
  ASSERT_EQ(0, WritePagedDict(base_.c_str(), EntriesFor(keys)));
  const std::string dky = ReadFile(base_ + ".dky");
  const std::string dkp = ReadFile(base_ + ".dkp");
  // More than 2048 bytes makes the key file span several blocks.
  ASSERT_GT(dky.size(), 2048u);
  const size_t first = fmt::kKeyFileHeaderBytes;  // the first entry, key "A"
  ASSERT_EQ("A", keys.front());
  // An entry start in the middle of the file.
  std::vector<size_t> starts;
  // Walks the intact file by each entry's leading 16-bit length to collect every entry start,
  // stopping once fewer than 2 bytes remain.
  for (size_t at = first; at + 2 <= dky.size();) {
    starts.push_back(at);
    int16_t length;
    std::memcpy(&length, &dky[at], 2);
    at += static_cast<size_t>(length);
  }
  // The median start puts the mid-walk damage cases well away from the first entry.
  const size_t middle = starts[starts.size() / 2];

  const Damage cases[] = {
      {"intact", [](std::string*, std::string*) {}, 0, 0},
      {"index count zero", [](std::string*, std::string* p) { SetI32(p, 0, 0); },
       status::kBadRecord, 0},
      {"index count one too many",
       [](std::string* k, std::string* p) {
         SetI32(p, 0, static_cast<int32_t>((k->size() + 511) / 512 + 1));
       },
       status::kBadRecord, 0},
      {"index count negative", [](std::string*, std::string* p) { SetI32(p, 0, -5); },
       status::kBadRecord, 0},
      {"index cut short", [](std::string*, std::string* p) { p->resize(p->size() - 8); },
       status::kShortRead, 0},
      {"index without its count", [](std::string*, std::string* p) { p->resize(2); },
       status::kShortRead, 0},
      {"index with bytes beyond its rows",
       [](std::string*, std::string* p) { p->push_back('x'); }, status::kBadRecord, 0},
      {"row offset outside its block",
       [](std::string*, std::string* p) { SetI16(p, 4 + 16, 600); }, status::kBadRecord,
       0},
      {"row offset negative", [](std::string*, std::string* p) { SetI16(p, 4 + 16, -7); },
       status::kBadRecord, 0},
      {"first row inside the header",
       [](std::string*, std::string* p) { SetI16(p, 4, 3); }, status::kBadRecord, 0},
      {"last row beyond the end of the file",
       [](std::string* k, std::string* p) {
         // Points the last row two bytes before the end of the key file, too few for a 4-byte
         // entry header.
         SetI16(p, p->size() - 16, static_cast<int16_t>(k->size() % 512 - 2));
       },
       status::kBadRecord, 0},
      {"key file shorter than its header",
       [](std::string* k, std::string* p) {
         // Five bytes cannot hold the header. Recount keeps the index matching, so only the key
         // file's shortness is refused.
         k->resize(5);
         Recount(*k, p);
       },
       status::kShortRead, 0},
      {"key file cut short",
       [](std::string* k, std::string*) { k->resize(k->size() - 1024); },
       status::kBadRecord, 0},
      {"entry length zero", [=](std::string* k, std::string*) { SetI16(k, first, 0); },
       status::kBadRecord, 0},
      {"entry length negative",
       [=](std::string* k, std::string*) { SetI16(k, first, -4); }, status::kBadRecord,
       0},
      {"entry longer than the window",
       [=](std::string* k, std::string*) { SetI16(k, first, 3000); }, status::kBadRecord,
       0},
      {"entry without its NUL",
       [=](std::string* k, std::string*) {
         // "A": header, one reference, two items, then "A\0".
         (*k)[first + 4 + 4 + 8 + 1] = 'x';
       },
       status::kBadRecord, 0},
      {"entry counts beyond its length",
       [=](std::string* k, std::string*) { (*k)[first + 2] = 0x7F; }, status::kBadRecord,
       0},
      {"entry in the middle of the walk with length zero",
       [=](std::string* k, std::string*) { SetI16(k, middle, 0); }, status::kBadRecord,
       0},
      {"entry in the middle of the walk longer than the rest of the file",
       [=](std::string* k, std::string*) { SetI16(k, middle, 2000); }, status::kBadRecord,
       0},
      {"tail of the key file cut inside an entry",
       [](std::string* k, std::string* p) {
         // Cutting three bytes ends the file inside the last entry. Recount makes sure the row
         // count is not what causes the refusal.
         k->resize(k->size() - 3);
         Recount(*k, p);
       },
       status::kBadRecord, 0},
      {"three stray bytes after the last entry",
       [](std::string* k, std::string* p) {
         // Three bytes after the last entry, fewer than an entry header's 4.
         k->append("\x02\x00\x00", 3);
         Recount(*k, p);
       },
       status::kBadRecord, 0},
  };

  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh copies of the intact files.
    std::string k = dky, p = dkp;
    c.apply(&k, &p);
    WriteFile(base_ + ".dky", k);
    WriteFile(base_ + ".dkp", p);
    PagedDict* d = nullptr;
    Status opened = LoadPagedDict(base_.c_str(), &d);
    EXPECT_EQ(c.open_status, opened);
    // A refused open must leave the out pointer null.
    if (opened != 0) {
      EXPECT_EQ(nullptr, d);
      continue;
    }
    // Search from the first key (its entry may be the damaged one), then walk
    // every entry to the end.
    Status s = PagedDictFindFirst(d, "A", 1);
    // The loop stops at the first negative status or when the walk runs past the last entry.
    // Readings are fetched at every entry so that damage inside them is met.
    while (s >= 0 && PagedDictKey(d) != nullptr) {
      SysKeyReading items[fmt::kMaxReadingItems];
      EXPECT_GE(PagedDictReadings(d, items, fmt::kMaxReadingItems), 0);
      s = PagedDictNextEntry(d);
    }
    // Statuses 1 and 0 both count as success here, so only negative statuses are compared.
    EXPECT_EQ(c.search_status, s < 0 ? s : 0);
    ClosePagedDict(d);
  }
}

TEST_F(PagedDictTest, AReadingNamingAMissingReferenceIsRefused) {
  Open(std::vector<KeyIndexEntry>{{"solo", {10}, {{0x10, 0, 0}}, false}});
  std::string k = ReadFile(base_ + ".dky");
  // Byte 2 of the first item, after the 4-byte header and the 4-byte reference, is its reference
  // index. The value 1 names a second reference that the entry does not have.
  k[fmt::kKeyFileHeaderBytes + 4 + 4 + 2] = 1;  // the item's reference index
  WriteFile(base_ + ".dky", k);
  ClosePagedDict(dict_);
  // The open walks every entry and finds it there.
  EXPECT_EQ(status::kBadRecord, LoadPagedDict(base_.c_str(), &dict_));
  EXPECT_EQ(nullptr, dict_);
}

TEST_F(PagedDictTest, AResumePositionOutsideTheEntriesIsRefused) {
  Open(EntriesFor({"a", "b"}));
  // Offset 3 lies inside the key file header and 1 << 20 lies beyond the file, so neither is an
  // entry start.
  EXPECT_EQ(status::kBadArgument, PagedDictResume(dict_, 3, "a", 1));
  EXPECT_EQ(status::kBadArgument, PagedDictResume(dict_, 1 << 20, "a", 1));
  // Resuming at the first entry's offset and searching for "b" moves forward to it.
  EXPECT_EQ(1, PagedDictResume(dict_, fmt::kKeyFileHeaderBytes, "b", 1));
  EXPECT_STREQ("b", PagedDictKey(dict_));
}

}  // namespace
