// What the server keeps and reads of the dictionaries, over the real engine:
// every word SetDict acknowledges is in the writable user dictionary, also
// after the engine has stopped and started again; a word with no writable
// dictionary to go to is refused, not acknowledged; and a system dictionary
// cut short is refused by the Init that starts the engine and by a later
// client's Init while the engine serves, instead of losing words silently.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lexicon/base/status.h"
#include "platform/file_bytes.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"
#include "server/engine_binding.h"
#include "server/server_core.h"
#include "server/tests/server_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTimeoutMs = 30000;

class DictionaryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerOptions options;
    options.start_worker = false;
    server_ = std::make_unique<ServerCore>(engine_, sink_, options);
  }

  std::string Path(const std::string& name) const {
    return (scratch_.path() / name).string();
  }

  // A session on |folder|; its id, or the refusal as a negative number.
  int32_t Open(const std::string& folder = VELL_DATA_DIR) {
    int32_t window = 0;
    const int32_t result = server_->Init(folder.c_str(), kTimeoutMs, &window);
    return result == 0 ? window : (result < 0 ? result : -result);
  }

  // The Korean of |english| in session |id| (UTF-8); empty on failure.
  std::string Korean(int32_t id, const char* english) {
    std::string out(4096, '\0');
    SegmentBytes segments{};
    int32_t size = static_cast<int32_t>(out.size());
    const int32_t st = server_->TranslateSimple(id, 0, english, &size, out, segments, 0);
    EXPECT_EQ(0, st) << english;
    return st == 0 ? text_encoding::Utf8(out.c_str()) : std::string();
  }

  int32_t SetDict(int32_t id, const std::string& headword, const std::string& utf8,
                  int32_t* number) {
    return server_->SetDict(id, headword.c_str(), text_encoding::Cp949(utf8).c_str(),
                            number);
  }

  // GetDict's text (UTF-8) and status.
  std::string GetDict(int32_t id, const std::string& headword, int32_t* st) {
    std::string out(4096, '\0');
    int32_t size = static_cast<int32_t>(out.size());
    *st = server_->GetDict(id, headword.c_str(), &size, out);
    return *st == 0 ? text_encoding::Utf8(out.c_str()) : std::string();
  }

  test_files::ScratchFolder scratch_{"dictionary-files"};
  EngineBinding engine_;
  server_test::FakeSink sink_;
  std::unique_ptr<ServerCore> server_;
};

TEST_F(DictionaryFilesTest, EveryWordSetDictAcknowledgesIsThereAfterTheEngineRestarts) {
  const std::string list = "\tS\tW" + Path("user");
  int32_t a = Open();
  ASSERT_GT(a, 0);
  ASSERT_EQ(0, server_->SetDictName(a, list.c_str(), 1));
  struct Word {
    const char* headword;
    const char* entry;
    const char* stored;
  };
  const std::vector<Word> words = {
      {"zorblat", "zorblat(n):조블랏", "zorblat(n):조블랏\n"},
      {"quenter", "quenter(n):퀜터", "quenter(n):퀜터\n"},
      {"vandle", "vandle(n):반들", "vandle(n):반들\n"},
  };
  for (const Word& w : words) {
    int32_t number = 0;
    ASSERT_EQ(0, SetDict(a, w.headword, w.entry, &number)) << w.headword;
    EXPECT_EQ(1, number) << w.headword;
  }
  // A word replaced: the acknowledged text is the one kept.
  int32_t number = 1;
  ASSERT_EQ(0, SetDict(a, "vandle", "vandle(n):반들반들", &number));
  EXPECT_EQ("조블랏은 크다.", Korean(a, "The zorblat is big."));

  // The engine stops with the last session and starts with the next.
  ASSERT_EQ(0, server_->End(a));
  ASSERT_EQ(0, server_->open_sessions());
  int32_t b = Open();
  ASSERT_GT(b, 0);
  ASSERT_EQ(0, server_->SetDictName(b, list.c_str(), 1));
  for (const Word& w : words) {
    int32_t st = 0;
    const std::string text = GetDict(b, w.headword, &st);
    EXPECT_EQ(0, st) << w.headword;
    EXPECT_EQ(std::string(w.headword) == "vandle" ? "vandle(n):반들반들\n" : w.stored,
              text);
  }
  EXPECT_EQ("조블랏은 크다.", Korean(b, "The zorblat is big."));
  EXPECT_EQ(0, server_->End(b));
}

// With the system dictionary alone, or a user dictionary to read only, a word
// has nowhere to go: SetDict says so, and the next session finds nothing.
TEST_F(DictionaryFilesTest, AWordWithNoWritableDictionaryIsRefused) {
  int32_t a = Open();
  ASSERT_GT(a, 0);
  const std::string reference = "\tS\tU" + Path("reference");
  ASSERT_EQ(0, server_->SetDictName(a, ("\tS\tW" + Path("reference")).c_str(), 1));
  for (const std::string& list : {std::string("\tS"), reference}) {
    SCOPED_TRACE(list);
    ASSERT_EQ(0, server_->SetDictName(a, list.c_str(), 1));
    int32_t number = 0;
    EXPECT_EQ(status::kNoWritableDict,
              SetDict(a, "zorblat", "zorblat(n):조블랏", &number));
    EXPECT_EQ(0, number);
    EXPECT_EQ(status::kNoWritableDict, server_->Error());
  }
  ASSERT_EQ(0, server_->SetDictName(a, ("\tS\tW" + Path("reference")).c_str(), 1));
  int32_t st = 0;
  GetDict(a, "zorblat", &st);
  EXPECT_EQ(status::kEntryAbsent, st);
  EXPECT_EQ(0, server_->End(a));
}

// The record file is read record by record while the engine serves; cut short
// it would drop words one by one ("The dog runs fast." came out as "개는
// 빨리.").  The Init that starts the engine refuses it, and so does a later
// client's Init once it is cut while the engine serves.
TEST_F(DictionaryFilesTest, ASystemDictionaryCutShortIsRefusedByInit) {
  const std::string folder = Path("dict");
  fs::copy(VELL_DATA_DIR, folder, fs::copy_options::recursive);
  const std::string records = folder + "/sys/sys.Dbs";
  std::string whole;
  ASSERT_TRUE(file_bytes::Read(records, &whole));
  auto cut = [&] {
    ASSERT_EQ(0, ::truncate(records.c_str(), static_cast<off_t>(whole.size() / 2)));
  };

  cut();
  EXPECT_EQ(status::kCannotOpen, Open(folder));
  EXPECT_EQ(0, server_->open_sessions());

  ASSERT_TRUE(file_bytes::Write(records, whole));
  int32_t a = Open(folder);
  ASSERT_GT(a, 0);
  EXPECT_EQ("개는 빨리 달린다.", Korean(a, "The dog runs fast."));
  cut();
  EXPECT_EQ(status::kCannotOpen, Open(folder));
  EXPECT_EQ(1, server_->open_sessions());
  EXPECT_EQ(status::kCannotOpen, server_->Error());

  // Once every session has ended, a whole file starts the engine again.
  ASSERT_EQ(0, server_->End(a));
  ASSERT_TRUE(file_bytes::Write(records, whole));
  a = Open(folder);
  ASSERT_GT(a, 0);
  int32_t b = Open(folder);
  ASSERT_GT(b, 0);
  EXPECT_EQ("개는 빨리 달린다.", Korean(b, "The dog runs fast."));
}

}  // namespace
