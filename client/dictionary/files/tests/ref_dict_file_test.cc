/*
 * Tests the English and Korean reference dictionary readers over dictionaries that RefDictWriter
 * writes into scratch paths: headword look-up and its counts, entry decoding into senses and
 * fields, numbered homographs, placement on missing words, header writing in create and update
 * modes, record scrambling, and damaged data files refused with a status. It also tests the key
 * comparisons and search-key helpers directly. Text goes into the files as CP949 through Cp949 and
 * is checked as UTF-8 through Utf8. A dictionary is named by a base path; the English data file is
 * base + ".ewd" and the Korean one is base + ".wed".
 */
#include "client/dictionary/files/ref_dict_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/dictionary/files/ref_dict_keys.h"
#include "client/dictionary/files/ref_dict_writer.h"
#include "platform/file_bytes.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// Files land under TEST_TMPDIR, or under /tmp when it is unset, and are overwritten when a name is
// reused.
std::string Scratch(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/ref_dict_" + name;
}

// Converts the key and each field text from UTF-8 to CP949. Each field is a code and its text: in
// these tests code 10 opens a sense, the code 15 after it becomes that sense's part of speech, and
// other codes such as 50 are kept as separate fields.
RefDictWriterEntry Entry(const std::string& key,
                         std::vector<std::pair<uint8_t, std::string>> utf8_fields) {
  RefDictWriterEntry e;
  e.key = Cp949(key);
  for (auto& [code, text] : utf8_fields) e.fields.push_back({code, Cp949(text)});
  return e;
}

// A small English-Korean dictionary: "lead" twice, "run" with two senses.
std::string WriteEnglish(const std::string& name, bool big_endian_index = false) {
  // Entries are added out of key order and "lead" twice; the tests expect the reader to see them
  // sorted, with the two leads as numbered homographs.
  RefDictWriter w(RefDictWriter::kEnglish);
  w.info().name = "test eiwa";
  w.info().version_major = 2;
  w.info().version_minor = 5;
  w.info().counters[0] = 7;
  w.Add(Entry("run", {{10, "달리다"},
                      {15, "동사"},
                      {10, "달리기"},
                      {15, "명사"},
                      {50, "과거 ran, 현재분사 running"}}));
  w.Add(Entry("apple", {{10, "사과"}}));
  w.Add(Entry("lead", {{10, "이끌다"}}));
  w.Add(Entry("zebra", {{10, "얼룩말"}}));
  w.Add(Entry("lead", {{10, "납"}}));
  w.Add(Entry("Rome", {{10, "로마"}}));
  const std::string base = Scratch(name);
  std::string message;
  EXPECT_EQ(w.Write(base, 2, big_endian_index, &message), 0) << message;
  return base;
}

TEST(RefDictFileTest, FindsAnEntryWithItsSensesFieldsAndHeader) {
  // Both byte orders of the index must read the same.
  for (bool big : {false, true}) {
    EngRefDictFile dict;
    ASSERT_EQ(dict.OpenRefDict(WriteEnglish("eng", big), refdict::kRead), 0);
    EXPECT_EQ(dict.info().name, "test eiwa");
    EXPECT_EQ(dict.info().version_major, 2);
    EXPECT_EQ(dict.info().version_minor, 5);
    EXPECT_EQ(dict.info().counters[0], 7u);
    // FindHeadword returns how many entries match: 1 here and 2 for "lead"; a miss gives 0, and a
    // word past every key gives kNoRecord.
    ASSERT_EQ(dict.FindHeadword("run"), 1);
    std::unique_ptr<RefDictEntry> e = dict.ReadEntry();
    ASSERT_NE(e, nullptr) << dict.status();
    EXPECT_EQ(e->headword, "run");
    // Each sense is followed by its part of speech in 《》, and senses are joined by "/".
    EXPECT_EQ(Utf8(e->JoinSenses()), "달리다《동사》/달리기《명사》");
    ASSERT_EQ(e->fields.size(), 1u);
    EXPECT_EQ(e->fields[0].code, 50);
    EXPECT_EQ(Utf8(e->fields[0].text), "과거 ran, 현재분사 running");
    // The case of the sought word does not hide the entry.
    EXPECT_EQ(dict.FindHeadword("RUN"), 0);
    // "RUN" gives 0, not a match count, but the current key is still "run".
    EXPECT_EQ(std::string(dict.key()), "run");
  }
}

TEST(RefDictFileTest, HomographsAreCountedAndShownWithTheirNumbers) {
  EngRefDictFile dict;
  ASSERT_EQ(dict.OpenRefDict(WriteEnglish("homographs"), refdict::kRead), 0);
  ASSERT_EQ(dict.FindHeadword("lead"), 2);
  std::unique_ptr<RefDictEntry> first = dict.ReadEntry();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->headword, "lead[1]");
  EXPECT_EQ(Utf8(first->JoinSenses()), "이끌다");
  // The first homograph's label as the reader builds it.
  EXPECT_EQ(dict.KeyLabel(), "2lead");
  // One step forward reaches the second homograph.
  ASSERT_EQ(dict.StepNextKey(), 1);
  std::unique_ptr<RefDictEntry> second = dict.ReadEntry();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->headword, "lead[2]");
  EXPECT_EQ(Utf8(second->JoinSenses()), "납");
}

// A missing word leaves the dictionary at the next headword in key order.
TEST(RefDictFileTest, MissingWordStandsAtTheNextHeadword) {
  EngRefDictFile dict;
  ASSERT_EQ(dict.OpenRefDict(WriteEnglish("missing"), refdict::kRead), 0);
  // Key order ignores case first, so the sorted keys are apple, lead, lead, Rome, run, zebra:
  // "mango" falls between lead and Rome, and "rot" between Rome and run.
  const struct {
    const char* word;
    int32_t result;
    const char* key;
  } kCases[] = {
      {"aardvark", 0, "apple"},
      {"mango", 0, "Rome"},
      {"rot", 0, "run"},
      {"zoo", refdict::kNoRecord, nullptr},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(dict.FindHeadword(c.word), c.result) << c.word;
    if (c.key != nullptr) {
      EXPECT_EQ(std::string(dict.key()), c.key) << c.word;
    }
  }
}

// Mode 0 makes an empty dictionary; mode 1 writes a changed header back on
// close, which mode 2 then reads.
TEST(RefDictFileTest, CreateAndUpdateWriteTheHeader) {
  const std::string base = Scratch("created");
  {
    DbcsRefDictFile dict;
    dict.info().name = Cp949("새 사전");
    dict.info().version_minor = 7;
    // The info set before a create open is what the header is written from.
    ASSERT_EQ(dict.OpenRefDict(base, refdict::kCreate), 0);
    EXPECT_EQ(dict.CloseRefDict(), 0);
  }
  {
    DbcsRefDictFile dict;
    ASSERT_EQ(dict.OpenRefDict(base, refdict::kUpdate), 0);
    EXPECT_EQ(Utf8(dict.info().name), "새 사전");
    // A created dictionary holds no entries, so any word reports kNoRecord.
    EXPECT_EQ(dict.FindHeadword(Cp949("가").c_str()), refdict::kNoRecord);
    dict.info().counters[2] = 42;
    EXPECT_EQ(dict.CloseRefDict(), 0);
  }
  DbcsRefDictFile dict;
  ASSERT_EQ(dict.OpenRefDict(base, refdict::kRead), 0);
  EXPECT_EQ(dict.info().version_minor, 7);
  EXPECT_EQ(dict.info().counters[2], 42u);
  std::string data;
  ASSERT_TRUE(file_bytes::Read(base + ".wed", &data));
  // The data file holds the header only, because no entry was ever added.
  ASSERT_EQ(data.size(), refdict::kHeaderSize);
  EXPECT_EQ(data.substr(0, 8), "PLREFDIC");
  // counters[2] is stored at bytes 28 to 31, most significant byte first: 42 is 00 00 00 2A.
  EXPECT_EQ(data.substr(28, 4), std::string("\0\0\0\x2A", 4));  // big-endian
}

TEST(RefDictFileTest, ScramblingIsUndoneByUnscrambling) {
  uint8_t one[1] = {'A'};
  ScrambleRecord(one, 1);
  EXPECT_EQ(one[0], 'A' ^ 0x3D);
  UnscrambleRecord(one, 1);
  EXPECT_EQ(one[0], 'A');
  // The bytes include NUL, 0xFF, 0x3D and 0x80, and unscrambling then scrambling them must give
  // back the stored bytes.
  std::string stored = "\x12\x00\xFF\x3D\x80stored";
  std::string copy = stored;
  UnscrambleRecord(reinterpret_cast<uint8_t*>(copy.data()), copy.size());
  ScrambleRecord(reinterpret_cast<uint8_t*>(copy.data()), copy.size());
  EXPECT_EQ(copy, stored);
}

TEST(RefDictFileTest, DataFileWithoutTheMagicIsNotUsed) {
  const std::string base = WriteEnglish("magic");
  std::string bytes;
  ASSERT_TRUE(file_bytes::Read(base + ".ewd", &bytes));
  bytes[0] = 'Q';
  ASSERT_TRUE(file_bytes::Write(base + ".ewd", bytes));
  EngRefDictFile dict;
  EXPECT_EQ(dict.OpenRefDict(base, refdict::kRead), refdict::kBadMagic);
  EXPECT_FALSE(dict.is_open());
  // With no files at all, the status comes from the index layer.
  EXPECT_EQ(dict.OpenRefDict(Scratch("nothing"), refdict::kRead), dictdb::kOpenFailed);
  // An unknown mode returns 0 but leaves the dictionary closed.
  EXPECT_EQ(dict.OpenRefDict(base, 7), 0);  // an unknown mode opens nothing
  EXPECT_FALSE(dict.is_open());
}

// A dictionary of one entry whose record is replaced by |plain| (scrambled
// here), or cut to |cut| bytes of the data file.
std::string WriteDamaged(const std::string& name, const std::string& plain) {
  RefDictWriter w(RefDictWriter::kEnglish);
  w.Add(Entry("word", {{10, "낱말"}}));
  const std::string base = Scratch(name);
  std::string message;
  EXPECT_EQ(w.Write(base, 4, false, &message), 0);
  std::string bytes;
  EXPECT_TRUE(file_bytes::Read(base + ".ewd", &bytes));
  std::string record = plain;
  // Keeping the data file's length padded or cut to its old size keeps the record where the index
  // points.
  record.resize(bytes.size() - refdict::kHeaderSize, '\0');
  ScrambleRecord(reinterpret_cast<uint8_t*>(record.data()), record.size());
  bytes.replace(refdict::kHeaderSize, std::string::npos, record);
  EXPECT_TRUE(file_bytes::Write(base + ".ewd", bytes));
  return base;
}

TEST(RefDictFileTest, DamagedRecordsAreRefusedWithTheirStatus) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string plain;  // padded with NULs to the record's length
    int32_t status;
  } kCases[] = {
      {"second text first",
       "\0\0\x0F"
       "x\0\0"s,
       refdict::kNoSense},
      {"unknown code",
       "\0\0\x0B"
       "x\0\0"s,
       refdict::kBadRecord},
      {"text without its NUL", "\0\0\x0Axxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"s,
       refdict::kBadRecord},
      {"no closing code",
       "\0\0\x0A\0\x14\0\x14\0\x14\0\x14\0\x14\0\x14\0\x14\0\x14\0\x14"s,
       refdict::kBadRecord},
  };
  for (const auto& c : kCases) {
    const std::string base = WriteDamaged("damaged", c.plain);
    EngRefDictFile dict;
    ASSERT_EQ(dict.OpenRefDict(base, refdict::kRead), 0) << c.name;
    ASSERT_EQ(dict.FindHeadword("word"), 1) << c.name;
    // A damaged record gives no entry, and status() tells which check refused it.
    EXPECT_EQ(dict.ReadEntry(), nullptr) << c.name;
    EXPECT_EQ(dict.status(), c.status) << c.name;
  }
}

TEST(RefDictFileTest, RecordPastTheEndOfTheDataFileIsAShortRead) {
  const std::string base = WriteEnglish("cut");
  std::string bytes;
  ASSERT_TRUE(file_bytes::Read(base + ".ewd", &bytes));
  // Cutting three bytes from the end damages only the record stored last.
  bytes.resize(bytes.size() - 3);
  ASSERT_TRUE(file_bytes::Write(base + ".ewd", bytes));
  EngRefDictFile dict;
  ASSERT_EQ(dict.OpenRefDict(base, refdict::kRead), 0);
  // "zebra" sorts last, so its record is the one that now runs past the end.
  ASSERT_EQ(dict.FindHeadword("zebra"), 1);  // the last record
  EXPECT_EQ(dict.ReadEntry(), nullptr);
  EXPECT_EQ(dict.status(), refdict::kShortRecord);
  // An earlier record still reads after the short read.
  ASSERT_EQ(dict.FindHeadword("apple"), 1);
  EXPECT_NE(dict.ReadEntry(), nullptr);
}

TEST(RefDictFileTest, KoreanDictionaryIsKeyedInAlphabetOrder) {
  // Words are added out of order; the reader must see them in alphabet order.
  RefDictWriter w(RefDictWriter::kDoubleByte);
  for (const char* word : {"하다", "가다", "똠방", "나 자신", "달리다", "나라"})
    w.Add(Entry(word, {{10, "x"}}));
  const std::string base = Scratch("korean");
  std::string message;
  ASSERT_EQ(w.Write(base, 2, false, &message), 0) << message;
  DbcsRefDictFile dict;
  ASSERT_EQ(dict.OpenRefDict(base, refdict::kRead), 0);
  ASSERT_EQ(dict.FindHeadword(Cp949("가다").c_str()), 1);
  std::vector<std::string> order = {Utf8(dict.key())};
  // After each step, FetchKey loads the new key before key() is read.
  while (dict.StepNextKey() == 1 && dict.FetchKey() == 0)
    order.push_back(Utf8(dict.key()));
  // The blank is not compared, so "나 자신" is ordered as "나자신" and comes after "나라".
  EXPECT_EQ(order, (std::vector<std::string>{"가다", "나라", "나 자신", "달리다", "똠방",
                                             "하다"}));
  EXPECT_EQ(dict.FindHeadword(Cp949("나자신").c_str()), 1);  // the blank is no letter
  // "다" matches no word and leaves the dictionary at "달리다", the next key.
  EXPECT_EQ(dict.FindHeadword(Cp949("다").c_str()), 0);
  EXPECT_EQ(Utf8(dict.key()), "달리다");
}

// Each pair is compared both ways, and the sign must flip, so the order stays consistent. For
// example, "Apple" before "apple" and "zoo" after "Zoo" show that case only breaks ties. "lead"
// equals "lead\x01\x02", so a homograph suffix counts only when both keys have one.
TEST(RefDictKeysTest, EnglishKeyOrder) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } kCases[] = {
      {"apple", "banana", -1},
      {"Apple", "apple", -1},
      {"apple", "APPLES", -1},
      {"run", "run", 0},
      {"runtime", "run-time", -1},
      {"run-time", "run time", 1},
      {"lead\x01\x01", "lead\x01\x02", -1},
      {"lead", "lead\x01\x02", 0},
      {"a1", "a2", -1},
      {"zoo", "Zoo", 1},
  };
  for (const auto& c : kCases) {
    const int r = CompareEngKeys(c.a, c.b);
    // Only the sign of the result is compared, as -1, 0 or 1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    const int back = CompareEngKeys(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " / " << c.a;
  }
}

TEST(RefDictKeysTest, DoubleByteKeyOrder) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } kCases[] = {
      {"가", "나", -1},   {"각", "갂", -1},  // KS X 1001 syllable before an extended one
      {"똠", "또", 1},                       // an extended syllable in its alphabet place
      {"abc", "가", -1},                     // letters before Hangul
      {"가", "家", -1},                      // Hangul before Hanja
      {"Ａ", "a", -1},                       // full-width A is A
      {"ａ", "a", 0},     {"가·나", "가나", 0},  // a symbol is skipped
      {"가", "가나", -1},
  };
  for (const auto& c : kCases) {
    // Both keys are converted to CP949, the form CompareDbcsKeys compares.
    const std::string a = Cp949(c.a), b = Cp949(c.b);
    const int r = CompareDbcsKeys(a.c_str(), b.c_str());
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    const int back = CompareDbcsKeys(b.c_str(), a.c_str());
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " / " << c.a;
  }
}

TEST(RefDictKeysTest, SearchPatternAndDisplayForms) {
  // Each search key ends with a 0 unit. A backslash keeps the next character literal, so "\\["
  // gives a plain '[', while a bare '[' becomes the unit 1.
  EXPECT_EQ(MakeEngSearchKey("ab"), (std::vector<uint16_t>{'a', 'b', 0}));
  EXPECT_EQ(MakeEngSearchKey("a\\[b"), (std::vector<uint16_t>{'a', '[', 'b', 0}));
  EXPECT_EQ(MakeEngSearchKey("ab[c"), (std::vector<uint16_t>{'a', 'b', 1, 'c', 0}));
  // A two-byte CP949 character becomes one unit, with its first byte high: B0 A1 gives 0xB0A1.
  EXPECT_EQ(MakeEngSearchKey("\xB0\xA1x"), (std::vector<uint16_t>{0xB0A1, 'x', 0}));
  // The homograph suffix \x01\x02 is shown as "[2]", and a key without a suffix is shown
  // unchanged.
  EXPECT_EQ(EngDisplayKey("lead\x01\x02"), "lead[2]");
  EXPECT_EQ(EngDisplayKey("lead"), "lead");
}

}  // namespace
