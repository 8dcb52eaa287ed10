// A crash at the writes of a user dictionary and of the learning dictionary
// while they fill up across page splits (every write of the entries that
// split a page, a sample of the others): after each, the dictionary is still
// one (never taken for "not a dictionary" and made again empty), opens for
// writing, and holds every entry acknowledged before the crash.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lexicon/dictionaries/tests/user_dict_fixture.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/store/keyed_store_format.h"
#include "lexicon/store/tests/store_crash_replay.h"

namespace {

// Entries enough for at least three splits of the dictionaries' 8192-byte
// pages.
constexpr int kEntries = 480;

std::string Headword(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "crash%04d", i);
  return text;
}

int32_t AcceptAll(const void*, const void*) { return 0; }

// The headwords of every live key of the store, in key order.
std::set<std::string> StoredHeadwords(KeyedFile h) {
  std::set<std::string> headwords;
  std::vector<uint8_t> key(kDictKeyBufferSize, 0);
  std::vector<uint8_t> record(kDictRecordSearchSize);
  int32_t size = static_cast<int32_t>(record.size());
  Status st = RecStoreFetch(h, key.data(), &size, record.data(), nullptr);
  while (st == 1) {
    headwords.insert(DictKeyHeadword(key.data()));
    size = static_cast<int32_t>(record.size());
    st = NextKeyedEntryMatching(h, key.data(), nullptr, &AcceptAll, &size, nullptr);
  }
  EXPECT_EQ(0, st);
  return headwords;
}

// The pages of a key file, from the index its header names.
int32_t PageCount(const std::string& key_path) {
  std::string bytes = test_files::ReadFile(key_path);
  if (bytes.size() < 12) return 0;
  keyed_store::KeyFileHeader header =
      keyed_store::DecodeKeyFileHeader(reinterpret_cast<const uint8_t*>(bytes.data()));
  return (header.index_size - 12) / 12;
}

// The crash points a dictionary test checks: every write of the entries that
// split a page and of the entries on either side of them; elsewhere every
// kStride-th write.  An entry stored without a split writes the same way
// every time, and the keyed store's own crash test checks each such write.
class CrashPoints {
 public:
  static constexpr int64_t kStride = 7;

  // One entry acknowledged after |writes| writes in all; |split| when the
  // store had more pages after it than before.
  void Add(int64_t writes, bool split) {
    acknowledged_after_.push_back(writes);
    split_.push_back(split);
  }

  // The entries acknowledged when |made| writes had been made.
  int Acknowledged(int64_t made) const {
    int n = 0;
    while (n < static_cast<int>(acknowledged_after_.size()) &&
           acknowledged_after_[static_cast<size_t>(n)] <= made)
      ++n;
    return n;
  }

  bool Checked(int64_t made) const {
    if (made % kStride == 0) return true;
    int under_way = Acknowledged(made);  // the entry whose writes made reaches into
    for (int i = under_way - 1; i <= under_way + 1; ++i) {
      if (i >= 0 && i < static_cast<int>(split_.size()) && split_[static_cast<size_t>(i)])
        return true;
    }
    return false;
  }

  int splits() const {
    return static_cast<int>(std::count(split_.begin(), split_.end(), true));
  }

 private:
  std::vector<int64_t> acknowledged_after_;
  std::vector<bool> split_;
};

class DictCrashTest : public user_dict_fixture::UserDictTest {
 protected:
  // One of the dictionaries, as the test fills it and opens it again.
  struct Dictionary {
    std::string base;
    const char* record_extension;       // ".udc" or ".ldc"
    std::function<void()> open;         // for writing; checks what it opened
    std::function<KeyedFile()> handle;  // of the open dictionary
    std::function<void()> close;
    std::function<void(int)> add_entry;  // stores entry i and checks it was
    const char* marker = nullptr;        // an entry every open one holds
  };

  // Fills the dictionary (made and closed before) across three splits,
  // recording every write, then lays down the files of each crash point and
  // checks that the dictionary opens and holds every acknowledged entry.
  void FillAndCrash(const Dictionary& d) {
    CrashPoints points;
    store_crash::WriteRecorder recorder(
        {d.base + d.record_extension, d.base + ".key", d.base + ".dir"});
    d.open();
    for (int i = 0, pages = 1; i < kEntries && !HasFatalFailure(); ++i) {
      d.add_entry(i);
      int now = PageCount(d.base + ".key");
      points.Add(recorder.count(), now > pages);
      pages = now;
    }
    recorder.Stop();
    d.close();
    ASSERT_GE(points.splits(), 3);

    for (store_crash::CrashReplay replay(recorder); !replay.done(); replay.Next()) {
      if (!points.Checked(replay.made())) continue;
      SCOPED_TRACE("crash before write " + std::to_string(replay.made() + 1));
      replay.WriteFiles();
      d.open();
      ASSERT_FALSE(HasFatalFailure());
      std::set<std::string> stored = StoredHeadwords(d.handle());
      int acknowledged = points.Acknowledged(replay.made());
      for (int i = 0; i < acknowledged; ++i)
        ASSERT_EQ(1u, stored.count(Headword(i))) << i;
      if (d.marker != nullptr) EXPECT_EQ(1u, stored.count(d.marker));
      d.close();
    }
  }
};

TEST_F(DictCrashTest, AUserDictionarySurvivesACrashAtAnyWriteOfSetDict) {
  Dictionary d;
  d.base = Path("mine");
  d.record_extension = ".udc";
  d.marker = kUserDataMarker;
  d.open = [&] {
    // Still a dictionary, with its stamp, opened as it is and never made again.
    ASSERT_EQ(0, AddWritableUserDict(d.base.c_str(), 0, 1, 1));
    ASSERT_EQ(kDictKindUserFile, UserDictKindAt(CurrentWritableUserDict().list_code));
  };
  d.handle = [] { return WritableUserDictHandle(); };
  d.close = [] { CloseUserDicts(); };
  d.add_entry = [&](int i) {
    ASSERT_EQ(0, Add(WritableUserDictHandle(), Headword(i) + ":낱말\n")) << i;
  };
  d.open();
  d.close();
  FillAndCrash(d);
}

TEST_F(DictCrashTest, TheLearningDictionarySurvivesACrashAtAnyWrite) {
  SetLearnFlags(kLearnPartsOfSpeech);
  int32_t noun = FindPosCode("nouc");
  ASSERT_GT(noun, 0);
  Dictionary d;
  d.base = Path("learnt");
  d.record_extension = ".ldc";
  d.open = [&] { ASSERT_EQ(0, OpenLearnDict(d.base.c_str())); };
  d.handle = [] { return LearnDictStoreHandle(); };
  d.close = [] { CloseLearnDict(); };
  d.add_entry = [&](int i) { ASSERT_EQ(1, LearnHinShi(Headword(i).c_str(), noun)) << i; };
  d.open();
  d.close();
  FillAndCrash(d);
}

}  // namespace
