// A crash at every single write of a run of inserts, replacements and
// deletions that splits pages several times: after each, the store opens,
// holds every record acknowledged before the crash, walks in order without
// losing or repeating a key, and takes further records across another split.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "lexicon/store/keyed_store.h"
#include "lexicon/store/keyed_store_format.h"
#include "lexicon/store/tests/keyed_store_test_util.h"
#include "lexicon/store/tests/store_crash_replay.h"

namespace {

using keyed_store_test::CompareTextKeys;
using keyed_store_test::StoreTest;
using keyed_store_test::TextKeyLength;

// The dictionaries' configuration with write-through, on small pages so that
// a short run splits often.
constexpr uint32_t kFlags = 0x255 | kKeyedWriteThrough;
constexpr int32_t kPageSize = 256;
constexpr int32_t kCapacity = 8192;

struct Op {
  enum Kind { kPut, kDelete } kind;
  std::string key;
  std::string record;
};

// Puts of 60 keys in a shuffled order, with replacements and deletions of
// keys put before mixed in.
std::vector<Op> Workload() {
  std::vector<std::string> keys;
  for (int i = 0; i < 60; ++i) keys.push_back("key-" + std::to_string(1000 + i * 7));
  std::mt19937 random(13);
  std::shuffle(keys.begin(), keys.end(), random);
  std::vector<Op> ops;
  for (size_t i = 0; i < keys.size(); ++i) {
    ops.push_back({Op::kPut, keys[i], "first record of " + keys[i]});
    if (i % 7 == 6)
      ops.push_back({Op::kPut, keys[i - 3], "second record of " + keys[i - 3]});
    if (i % 11 == 10) ops.push_back({Op::kDelete, keys[i - 5], ""});
  }
  return ops;
}

using Model = std::map<std::string, std::string>;

void Apply(const Op& op, Model* model) {
  if (op.kind == Op::kPut) {
    (*model)[op.key] = op.record;
  } else {
    model->erase(op.key);
  }
}

Status RunOp(KeyedFile h, const Op& op) {
  if (op.kind == Op::kPut) {
    return InsertKeyedRecord(h, op.key.c_str(), static_cast<int32_t>(op.record.size()),
                             op.record.data(), nullptr);
  }
  Status st = DeleteKeyedRecord(h, op.key.c_str());
  return st < 0 ? st : 0;
}

class KeyedStoreCrashTest : public StoreTest {
 protected:
  KeyedFile Open() {
    return OpenKeyedFile(kFlags, Path("s.udc").c_str(), Path("s.key").c_str(), kPageSize,
                         TextKeyLength, CompareTextKeys, kCapacity, kCapacity, 4096);
  }

  std::optional<std::string> Get(KeyedFile h, const std::string& key) {
    char stored[kPageSize];
    std::snprintf(stored, sizeof stored, "%s", key.c_str());
    char record[256];
    int32_t size = sizeof record;
    Status st = FindKeyedRecord(h, stored, &size, record, nullptr);
    EXPECT_GE(st, 0) << key;
    if (st != 1) return std::nullopt;
    return std::string(record, static_cast<size_t>(size));
  }

  // Every key of the store in walking order.
  std::vector<std::string> Walk(KeyedFile h) {
    std::vector<std::string> keys;
    char stored[kPageSize];
    char record[256];
    int32_t size = sizeof record;
    Status st = RecStoreFetch(h, stored, &size, record, nullptr);
    while (st == 1) {
      keys.push_back(stored);
      size = sizeof record;
      st = NextKeyedRecord(h, stored, &size, record, nullptr);
    }
    EXPECT_EQ(0, st);
    return keys;
  }

  // The store holds the model, but for |open_op|, the operation under way at
  // the crash, which may or may not have been made.
  void ExpectHolds(KeyedFile h, const Model& model, const Op* open_op) {
    std::vector<std::string> walked = Walk(h);
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    EXPECT_EQ(walked.end(), std::adjacent_find(walked.begin(), walked.end()));
    Model with_open = model;
    if (open_op != nullptr) Apply(*open_op, &with_open);
    for (const std::string& key : walked) {
      bool known = model.count(key) != 0 || with_open.count(key) != 0;
      EXPECT_TRUE(known) << "a key that was never acknowledged: " << key;
    }
    std::map<std::string, bool> seen;
    for (const std::string& key : walked) seen[key] = true;
    for (const auto& [key, record] : model) {
      std::optional<std::string> got = Get(h, key);
      bool open_key = open_op != nullptr && open_op->key == key;
      if (open_key) {
        EXPECT_TRUE(got == record ||
                    got == (with_open.count(key) != 0 ? std::optional(with_open.at(key))
                                                      : std::nullopt))
            << key;
      } else {
        EXPECT_EQ(record, got.value_or("<absent>")) << key;
        EXPECT_TRUE(seen[key]) << "not walked: " << key;
      }
    }
  }
};

TEST_F(KeyedStoreCrashTest, EveryAcknowledgedRecordSurvivesACrashAtAnyWrite) {
  // A new store's files, made and closed before the run is recorded.
  KeyedFile h = Open();
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, CloseKeyedFile(h));

  const std::vector<Op> ops = Workload();
  std::vector<int64_t> acknowledged_after;  // writes made when op i returned
  {
    store_crash::WriteRecorder recorder({Path("s.udc"), Path("s.key"), Path("s.dir")});
    h = Open();
    ASSERT_GE(h, 0);
    for (const Op& op : ops) {
      ASSERT_EQ(0, RunOp(h, op)) << op.key;
      acknowledged_after.push_back(recorder.count());
    }
    recorder.Stop();
    ASSERT_EQ(0, CloseKeyedFile(h));

    // The run split pages at least three times.
    std::vector<uint8_t> key_file = keyed_store_test::ReadWholeFile(Path("s.key"));
    keyed_store::KeyFileHeader header = keyed_store::DecodeKeyFileHeader(key_file.data());
    ASSERT_GE((header.index_size - 12) / 12, 4);

    store_crash::CrashReplay replay(recorder);
    const std::vector<Op> more = {
        {Op::kPut, "after-1", "a"}, {Op::kPut, "key-1", "b"}, {Op::kPut, "zz", "c"}};
    for (; !replay.done(); replay.Next()) {
      SCOPED_TRACE("crash before write " + std::to_string(replay.made() + 1));
      replay.WriteFiles();
      Model model;
      size_t next = 0;
      while (next < ops.size() && acknowledged_after[next] <= replay.made()) {
        Apply(ops[next++], &model);
      }
      const Op* open_op = next < ops.size() ? &ops[next] : nullptr;

      h = Open();
      ASSERT_GE(h, 0);
      ExpectHolds(h, model, open_op);
      // The store goes on: more records, enough for another split.
      for (const Op& op : more) {
        ASSERT_EQ(0, RunOp(h, op));
        Apply(op, &model);
      }
      for (int i = 0; i < 12; ++i) {
        Op op{Op::kPut, "new-" + std::to_string(100 + i), std::string(20, 'n')};
        ASSERT_EQ(0, RunOp(h, op));
        Apply(op, &model);
      }
      ASSERT_EQ(0, CloseKeyedFile(h));
      h = Open();
      ASSERT_GE(h, 0);
      ExpectHolds(h, model, open_op);
      ASSERT_EQ(0, CloseKeyedFile(h));
      if (HasFailure()) break;
    }
  }
}

}  // namespace
