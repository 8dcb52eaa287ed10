/*
 * Tests the saving and loading of translation documents, through SaveTranDocument and
 * LoadTranDocument and through the lower-level TranDoc calls. BuildPage fills an HTML model with
 * markup chunks, four sentences, marked spans and translation data. The tests save it, load it
 * into a second model and save again to compare bytes, read header fields at fixed little-endian
 * offsets, and check that hand-made or altered files are refused with the target model left as it
 * was. The last tests cover a load that would pass the sentence limit, and a save that fails on a
 * file-size limit, which must leave the previous file in place and no temporary file behind.
 */
#include "client/editor/model/tran_doc_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/editor/fuzz/tran_doc_records.h"
#include "client/editor/model/editor_model.h"
#include "client/editor/model/editor_status.h"
#include "client/editor/model/marked_spans.h"
#include "client/editor/model/text_store.h"
#include "client/editor/model/tran_document.h"
#include "client/editor/model/work_file.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/little_endian.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

using editor_fixtures::Cells;
using editor_fixtures::Document;
using text_encoding::Cp949;

constexpr uint16_t kHtmlDocument = kStoreBilingualHtml | kStorePairedSides;

// An editor window's model (its work file goes to the tests' folder, which
// the fixture sets).
struct Model : EditorModel {
  // The default flags make a bilingual HTML store; tests holding several models at once give each
  // a different number.
  explicit Model(uint16_t flags = kHtmlDocument, uint32_t number = 1)
      : EditorModel(flags, number) {}
};

// Filler bytes that depend only on the seed: byte i is (seed * 31 + i * 7) & 0xFF, so seed 2
// starts 62, 69, 76. Different seeds give different blocks, which the round trip compares.
std::string UnitInfo(int seed, size_t size) {
  std::string info(size, '\0');
  for (size_t i = 0; i < size; ++i)
    info[i] = static_cast<char>((seed * 31 + i * 7) & 0xFF);
  return info;
}

// Head and middle chunks go through WorkFileAppendChunk; the closing markup goes through
// WorkFileAppendTailChunk.
void AppendChunk(WorkFile* work, const std::string& text, bool tail = false) {
  TextBuf buf;
  TextBufAppend(&buf, text.data(), static_cast<int32_t>(text.size()));
  if (tail) {
    WorkFileAppendTailChunk(work, &buf);
  } else {
    WorkFileAppendChunk(work, &buf);
  }
}

// A page read into the editor and translated: markup chunks around the
// sentences, a sentence whose tag became a span with a word, a sentence
// with phrases the user marked (their spans packed in the work file), an
// untranslated one, and translation data for each translated sentence.
void BuildPage(Model* m) {
  // A list nobody uses, so that the live list numbers are not 1, 2, ...
  const std::vector<uint8_t> unused = editor_fixtures::WordList(3);
  m->spans.StoreWordList(unused.data(), static_cast<uint32_t>(unused.size()));
  AppendChunk(m->work, "<html><body><p>");
  AppendChunk(m->work, "</p><p>");
  AppendChunk(m->work, "</p></body></html>", true);

  // One inline tag; after a load, span 1 of the word list must give back its text.
  const InlineTag tags[] = {{6, 10, "<a href=\"x.htm\">\t</a>"}};
  CellString source(0, kCellFlagsMask);
  ASSERT_EQ(m->spans.LoadHtmlSentence("Click here now.", tags, 1, &source), 0);
  // valueA 3 and flags 0x0003; an HTML store keeps only the 0x0002 part of the flags.
  SentenceInfo info{3, 0x0003};
  ASSERT_EQ(
      m->store.InsertSentencePair(0, source, Cells(Cp949("지금 여기를 클릭하세요.")),
                                  &info, kNoChunk, m->spans.wordList()),
      0);
  const std::string data1 = UnitInfo(1, 300);
  // 300 bytes of translation data for sentence 1, with no packed spans.
  ASSERT_EQ(m->store.WriteSentenceExtra(1, kNoChunk, data1.data(), 300, nullptr, 0), 1);
  // The server's table for the translation: span 1 is bytes 5 to 10.
  ASSERT_EQ(m->spans.CollectSpans(1), 1);
  const uint16_t table[] = {1, 4, 5, 10};
  uint16_t size = 0;
  std::vector<uint8_t> packed(kMaxPackedBytes);
  ASSERT_EQ(m->spans.LoadSpanTable(1, table, &size, packed.data(), kMaxPackedBytes), 0);

  SentenceInfo plain{1, 0x0001};
  ASSERT_EQ(
      m->store.InsertSentencePair(1, Cells("The quick brown fox jumps."),
                                  Cells(Cp949("빠른 갈색 여우가 뛴다.")), &plain, 1, 0),
      0);
  // Cells 5 to 15 of sentence 2's source get a layer-1 mark with user value 2. Cells 11 to 15 also
  // get a layer-2 mark, with 4 shifted into the byte above.
  for (uint32_t p = 5; p <= 15; ++p) {
    m->store.SetCellAttribute(2, p, kPlainAttribute | kMarkLayer1, 0);
    m->store.SetCellUser(2, p, 2, 0);
  }
  for (uint32_t p = 11; p <= 15; ++p) {
    m->store.SetCellAttribute(2, p, kPlainAttribute | kMarkLayer1 | kMarkLayer2, 0);
    m->store.SetCellUser(2, p, 2 | (4 << 8), 0);
  }
  // The marks are committed, then SaveSentence packs sentence 2's spans, which are stored with
  // 4000 bytes of data under work value 1.
  m->store.CommitEditSentence();
  ASSERT_EQ(m->spans.SaveSentence(2, &size, packed.data(), kMaxPackedBytes), 0);
  const std::string data2 = UnitInfo(2, 4000);
  ASSERT_EQ(m->store.WriteSentenceExtra(2, 1, data2.data(), 4000, packed.data(), size),
            1);

  // A sentence with an empty translation and no SentenceInfo.
  ASSERT_EQ(m->store.InsertSentencePair(2, Cells("Not translated yet."), Cells(""),
                                        nullptr, 1, 0),
            0);
  // The source ends on a lone \xB0 byte; the round trip must carry such text unchanged.
  ASSERT_EQ(m->store.InsertSentencePair(3, Cells("Trailing lead byte \xB0"),
                                        Cells(Cp949("끝")), &plain, 1, 0),
            0);
  m->store.MarkSentenceChanged(1, 1);
}

// The translation settings are 11 bytes with a NUL inside, so the string is built with its length
// to keep that NUL; the dictionary settings are 9 bytes.
const TranDocSettings kSettings = {std::string("MODE\0record", 11), "DICT list"};

// Saves with mode 7, expects no sentence to be dropped, and returns the saved file's bytes.
std::string SaveToBytes(Model* m, const std::string& path) {
  int dropped = -1;
  EXPECT_EQ(SaveTranDocument(path.c_str(), &m->store, &m->spans, 7, kSettings, &dropped),
            0);
  EXPECT_EQ(dropped, 0);
  return test_files::ReadFile(path);
}

uint32_t U32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(
      little_endian::LoadI32(reinterpret_cast<const uint8_t*>(bytes.data()) + at));
}
uint16_t U16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(
      little_endian::LoadI16(reinterpret_cast<const uint8_t*>(bytes.data()) + at));
}

class TranDocTest : public ::testing::Test {
 protected:
  // The test work folder is set before any Model is built; each test gets a scratch folder for its
  // files.
  TranDocTest() : scratch_("edp") { editor_fixtures::UseTestWorkFolder(); }
  std::string Path(const std::string& name) const { return scratch_.Path(name); }
  test_files::ScratchFolder scratch_;
};

TEST_F(TranDocTest, SavesLoadsAndSavesAgainByteForByte) {
  Model first;
  BuildPage(&first);
  const std::string saved = SaveToBytes(&first, Path("page.edp"));

  Model second(kHtmlDocument, 2);
  uint8_t mode = 0;
  TranDocSettings settings;
  // Load returns the number of sentences read: 4 for BuildPage's page.
  ASSERT_EQ(LoadTranDocument(Path("page.edp").c_str(), &second.store, &second.spans, 0,
                             &mode, &settings),
            4);
  EXPECT_EQ(mode, 7);
  EXPECT_EQ(settings.translation, kSettings.translation);
  EXPECT_EQ(settings.dictionary, kSettings.dictionary);
  EXPECT_EQ(Document(second.store), Document(first.store));
  EXPECT_EQ(second.store.GetSentenceFlags(2), first.store.GetSentenceFlags(2));
  TextBuf chunk;
  // The tail chunk comes back with the loaded page.
  EXPECT_EQ(WorkFileGetTailChunk(second.work, &chunk), 2);
  EXPECT_EQ(std::string(chunk.bytes, chunk.length), "</p></body></html>");
  char word[129];
  char second_text[64];
  EXPECT_EQ(
      second.spans.GetSpanWord(1, 1, word, sizeof word, second_text, sizeof second_text),
      0);
  EXPECT_STREQ(word, "a href=\"x.htm\">");
  EXPECT_EQ(second.store.GetSpanIndexAt(2, 12, 0, 2), 2);
  std::vector<uint8_t> data(tran_doc::kMaxDataBlock);
  uint32_t data_length = static_cast<uint32_t>(data.size());
  uint16_t work_value = 0;
  ASSERT_EQ(second.store.ReadSentenceExtra(2, &work_value, data.data(), &data_length,
                                           nullptr, nullptr),
            1);
  EXPECT_EQ(work_value, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()), data_length),
            UnitInfo(2, 4000));

  // Saving what was loaded must give the same bytes, so nothing is lost or reordered across a load
  // and a save.
  const std::string again = SaveToBytes(&second, Path("again.edp"));
  EXPECT_EQ(again.size(), saved.size());
  EXPECT_TRUE(again == saved) << "the second save differs";
}

// A range of sentences saves as a document of its own: the sentences from
// the first (0 = 1) to the last (capped), nothing else.
TEST_F(TranDocTest, ARangeOfSentencesSavesAlone) {
  Model first;
  BuildPage(&first);
  const std::vector<std::string> whole = Document(first.store);
  ASSERT_EQ(whole.size(), 4u);
  const struct {
    uint32_t from, to;
    std::vector<std::string> expected;
  } cases[] = {
      {2, 3, {whole[1], whole[2]}},
      {0, 1, {whole[0]}},
      {3, 9999, {whole[2], whole[3]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    // The range goes in as the last two arguments; loading the part returns how many sentences it
    // holds.
    ASSERT_EQ(SaveTranDocument(Path("part.edp").c_str(), &first.store, &first.spans, 0,
                               kSettings, nullptr, c.from, c.to),
              0);
    Model part(kHtmlDocument, 3);
    uint8_t mode = 0;
    TranDocSettings settings;
    ASSERT_EQ(LoadTranDocument(Path("part.edp").c_str(), &part.store, &part.spans, 0,
                               &mode, &settings),
              static_cast<int>(c.expected.size()));
    EXPECT_EQ(Document(part.store), c.expected);
  }
}

TEST_F(TranDocTest, HeaderAndRecordLayout) {
  Model empty;
  const std::string none = SaveToBytes(&empty, Path("empty.edp"));
  // An empty document is the header followed by the 11 and 9 bytes of settings; the settings start
  // at 192 and at 192 + 11 = 203.
  ASSERT_EQ(none.size(), tran_doc::kHeaderBytes + 11 + 9);
  EXPECT_EQ(none[4], 3);
  EXPECT_EQ(none[5], 1);
  EXPECT_EQ(std::string(none.data() + 8, 16), std::string("Pell Works Ltd.\0", 16));
  EXPECT_EQ(U16(none, 24), 4);
  EXPECT_EQ(U16(none, 26), 0xFFFF);
  EXPECT_EQ(U16(none, 28), 0xFFFF);
  EXPECT_EQ(none[62], 7);
  EXPECT_EQ(U32(none, 68), 0u);  // no records
  EXPECT_EQ(U16(none, 72), 0);
  EXPECT_EQ(U32(none, 96), 11u);  // translation settings: size, offset, present
  EXPECT_EQ(U32(none, 100), 192u);
  EXPECT_EQ(U16(none, 104), 1);
  EXPECT_EQ(U32(none, 80), 9u);  // dictionary settings
  EXPECT_EQ(U32(none, 84), 203u);
  EXPECT_EQ(U16(none, 120), 1);  // an empty chunk index is still present

  Model one(kStoreBilingual | kStorePairedSides, 2);
  ASSERT_EQ(one.store.InsertSentencePair(0, Cells("abc"), Cells(""), nullptr, 0, 0), 0);
  const std::string bytes = SaveToBytes(&one, Path("abc.edp"));
  // The first record follows the settings at 192 + 11 + 9 = 222. Its length, 26, is stored both in
  // the header at 64 and at the record's start, and the file ends with that record.
  const uint32_t record = U32(bytes, 68);
  EXPECT_EQ(record, 192u + 11 + 9);
  EXPECT_EQ(U32(bytes, 64), 26u);
  EXPECT_EQ(U32(bytes, record), 26u);
  EXPECT_EQ(U16(bytes, record + 10), 4);  // "abc" and its NUL
  EXPECT_EQ(U16(bytes, record + 12), 1);  // the empty translation: its NUL
  EXPECT_EQ(bytes.size(), record + 26u);

  Model back(kStoreBilingual | kStorePairedSides, 3);
  ASSERT_EQ(LoadTranDocument(Path("abc.edp").c_str(), &back.store, &back.spans, 0,
                             nullptr, nullptr),
            1);
  EXPECT_EQ(Document(back.store), (std::vector<std::string>{"abc|"}));
  Model nothing(kHtmlDocument, 4);
  // Loading the empty document reads 0 sentences.
  EXPECT_EQ(LoadTranDocument(Path("empty.edp").c_str(), &nothing.store, &nothing.spans, 0,
                             nullptr, nullptr),
            0);
}

using tran_doc_records::OneRecordFile;
using tran_doc_records::Record;

TEST_F(TranDocTest, ReadsTheOlderLayoutWithoutSpansOrData) {
  // Format 2: the word at 14 is no length, and the data block is passed over.
  const std::string info("\x05\x00\x10\x00", 4);
  // The info bytes 05 00 10 00, read little-endian, give valueA 5 and flags 0x10. The texts are 3
  // bytes each with their NULs, and the 6 data bytes are skipped.
  const std::string record = Record(16 + 4 + 3 + 3 + 6, 6, 3, 3, 0x7777,
                                    info + std::string("ab\0xy\0", 6) + "DATA!!");
  const std::string file = OneRecordFile(2, record);
  test_files::WriteFile(Path("old.edp"), file);
  std::unique_ptr<TranDocFile> handle(NewTranDocFile());
  ASSERT_EQ(TranDocOpen(handle.get(), Path("old.edp").c_str()), 1);
  auto sentence = std::make_unique<TranDocSentence>();
  ASSERT_EQ(TranDocReadSentence(handle.get(), sentence.get()), 1);
  EXPECT_STREQ(sentence->source, "ab");
  EXPECT_STREQ(sentence->translation, "xy");
  EXPECT_EQ(sentence->info.valueA, 5);
  EXPECT_EQ(sentence->info.flags, 0x10);
  EXPECT_EQ(sentence->spansLength, 0);
  EXPECT_EQ(sentence->dataLength, 0u);
  // A read at the end returns 0 with status 0: the records are used up, not broken.
  EXPECT_EQ(TranDocReadSentence(handle.get(), sentence.get()), 0);
  EXPECT_EQ(handle->status, 0);
  TranDocClose(handle.get());
}

TEST_F(TranDocTest, RefusesFilesItCannotTrust) {
  Model model;
  BuildPage(&model);
  const std::string good = SaveToBytes(&model, Path("good.edp"));
  const uint32_t record = U32(good, 68);
  // Copies the good file and overwrites bytes at the given offset.
  auto with = [&](size_t at, std::string bytes) {
    std::string changed = good;
    changed.replace(at, bytes.size(), bytes);
    return changed;
  };
  const std::string info(4, '\0');
  struct Case {
    const char* name;
    std::string file;
    int status;
  } cases[] = {
      {"marker 0", with(5, std::string(1, '\0')), editor_status::kReadFailed},
      {"another signature", with(8, "Pell Works Ltd!"), editor_status::kReadFailed},
      {"a later format", with(4, "\x04"), editor_status::kBadVersion},
      {"a short header", good.substr(0, 100), editor_status::kReadFailed},
      {"a section past the end", with(96, "\xFF\xFF\x00\x00"),
       editor_status::kReadFailed},
      {"a record longer than the file", with(record, "\xFF\xFF\x00\x00"),
       editor_status::kReadFailed},
      {"a record shorter than its blocks",
       with(record, std::string("\x10\x00\x00\x00", 4)), editor_status::kReadFailed},
      {"data past the largest block",
       with(record + 4, std::string("\x01\x00\x01\x00", 4)), editor_status::kReadFailed},
      {"a fixed part past its limit",
       OneRecordFile(3, Record(9000, 0, 4, 1, 0, info + "abc" + std::string(8977, '\0'))),
       editor_status::kReadFailed},
      {"a text without its NUL",
       OneRecordFile(3, Record(26, 0, 4, 1, 0, info + "abcd" + '\0' + '\0')),
       editor_status::kReadFailed},
      {"a bad spans block",
       OneRecordFile(3, Record(26 + 6, 0, 4, 1, 6,
                               info + std::string("abc\0\0\0", 6) +
                                   std::string("\x09\0\0\0\0\0", 6))),
       editor_status::kReadFailed},
  };
  // Each load starts on a model that already holds "keep|me" and one work-file entry; a refused
  // file must leave both untouched.
  for (const Case& c : cases) {
    test_files::WriteFile(Path("bad.edp"), c.file);
    Model target(kHtmlDocument, 9);
    ASSERT_EQ(
        target.store.InsertSentencePair(0, Cells("keep"), Cells("me"), nullptr, 0, 0), 0);
    EXPECT_EQ(LoadTranDocument(Path("bad.edp").c_str(), &target.store, &target.spans, 1,
                               nullptr, nullptr),
              c.status)
        << c.name;
    EXPECT_EQ(Document(target.store), (std::vector<std::string>{"keep|me"})) << c.name;
    EXPECT_EQ(target.work->entryCount, 1) << c.name;
  }
}

TEST_F(TranDocTest, LoadPastTheSentenceLimitIsTakenBack) {
  Model model;
  BuildPage(&model);
  SaveToBytes(&model, Path("page.edp"));
  Model full(kHtmlDocument, 2);
  // 9997 sentences plus the page's 4 make 10001, two past the limit, so the load returns -101.
  for (uint32_t i = 0; i < kMaxSentences - 2; ++i) {
    ASSERT_EQ(full.store.InsertSentencePair(i, Cells(""), Cells(""), nullptr, 0, 0), 0);
  }
  // The window already shows a page: its markup stays when the load fails.
  AppendChunk(full.work, "<old head>");
  AppendChunk(full.work, "<old tail>", true);
  // mode and settings start with values of their own, to show that a failed load does not write
  // them.
  uint8_t mode = 42;
  TranDocSettings settings{"old mode", "old dictionaries"};
  EXPECT_EQ(LoadTranDocument(Path("page.edp").c_str(), &full.store, &full.spans, 5, &mode,
                             &settings),
            -101);
  EXPECT_EQ(full.store.GetSentenceCount(), kMaxSentences - 2);
  EXPECT_EQ(full.work->entryCount, static_cast<int32_t>(kMaxSentences - 2));
  TextBuf chunk;
  ASSERT_EQ(WorkFileGetHeadChunk(full.work, &chunk), 2);
  EXPECT_EQ(std::string(chunk.bytes, chunk.length), "<old head>");
  ASSERT_EQ(WorkFileGetTailChunk(full.work, &chunk), 2);
  EXPECT_EQ(std::string(chunk.bytes, chunk.length), "<old tail>");
  EXPECT_EQ(full.work->chunkCount, 2);
  EXPECT_EQ(mode, 42);
  EXPECT_EQ(settings.translation, "old mode");
  EXPECT_EQ(settings.dictionary, "old dictionaries");
}

// Writes beyond |limit| bytes fail as on a full disk while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
    // process; the old handler and limit are kept for the destructor.
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    // Only the soft limit is lowered.
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_;
  sighandler_t old_handler_;
};

TEST_F(TranDocTest, AFailedSaveKeepsTheOldFile) {
  Model small(kHtmlDocument, 1);
  ASSERT_EQ(small.store.InsertSentencePair(0, Cells("old"), Cells("text"), nullptr, 0, 0),
            0);
  const std::string old = SaveToBytes(&small, Path("doc.edp"));
  Model big(kHtmlDocument, 2);
  BuildPage(&big);
  {
    // 1000 bytes cannot hold the page's 4000-byte data block, so the save must fail part way.
    FileSizeLimit disk_full(1000);
    EXPECT_LT(SaveTranDocument(Path("doc.edp").c_str(), &big.store, &big.spans, 0,
                               kSettings, nullptr),
              0);
  }
  EXPECT_EQ(test_files::ReadFile(Path("doc.edp")), old);

  // A save abandoned before its header was rewritten changes nothing either.
  std::unique_ptr<TranDocFile> handle(NewTranDocFile());
  ASSERT_EQ(TranDocCreate(handle.get(), Path("doc.edp").c_str()), 1);
  ASSERT_EQ(TranDocWriteTranSettings(handle.get(), "x", 1), 1);
  EXPECT_EQ(TranDocClose(handle.get()), 0);
  EXPECT_EQ(test_files::ReadFile(Path("doc.edp")), old);
  ASSERT_EQ(TranDocCreate(handle.get(), Path("doc.edp").c_str()), 1);
  // Deleting the handle without closing it abandons the save the same way.
  DeleteTranDocFile(handle.release());
  EXPECT_EQ(test_files::ReadFile(Path("doc.edp")), old);
  // Only doc.edp may remain in the scratch folder.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

}  // namespace
