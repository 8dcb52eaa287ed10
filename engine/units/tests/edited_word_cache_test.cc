// The edited-word cache on its own, and as the look-up pass meets it while the
// engine translates a text: a dictionary folder is assembled for the test
// (the built grammar and symbols, a system dictionary of its own), and the
// look-up stage runs the real look-up and keeps what it read.

#include "engine/units/edited_word_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/control/sentence_driver.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/sys_dict_writer.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/reading.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

// A record of one reading with the translation |korean| (UTF-8).
std::vector<uint32_t> OneReadingRecord(const char* headword, const char* korean) {
  // Builds the record inside uint32_t words so that it is aligned for DictRecord; the
  // kDictRecordMaxBytes / 4 words start zeroed, so every field not set here is 0.
  std::vector<uint32_t> words(kDictRecordMaxBytes / 4, 0);
  // The head, the one reading and the texts follow one another in the body, after the record
  // header; the offsets below count from the body's start.
  auto* body = reinterpret_cast<uint8_t*>(words.data()) + kDictRecordHeaderSize;
  DictHead head{};
  head.reading_count = 1;
  DictReading reading{};
  std::memcpy(reading.category, "nouc", 4);
  reading.weight = ' ';
  // The texts section holds the headword and its terminator, then the Cp949 translation and its
  // terminator. For "cat" the translation therefore starts at offset 4.
  std::string texts = std::string(headword) + '\0' + text_encoding::Cp949(korean) + '\0';
  reading.translation = static_cast<int16_t>(std::strlen(headword) + 1);
  reading.translation2 = reading.translation;
  std::memcpy(body, &head, sizeof head);
  std::memcpy(body + sizeof head, &reading, sizeof reading);
  std::memcpy(body + sizeof head + sizeof reading, texts.data(), texts.size());
  auto* r = reinterpret_cast<DictRecord*>(words.data());
  // The length covers the head, the reading and the texts, without the header.
  r->length = static_cast<int16_t>(sizeof head + sizeof reading + texts.size());
  r->readingsOffset = sizeof head;
  // The features and codes sections are given the texts' offset, so both are empty.
  r->featuresOffset = r->codesOffset = r->textsOffset =
      static_cast<int16_t>(sizeof head + sizeof reading);
  r->readingCount = 1;
  r->headCount = 1;
  return words;
}

class EditedWordCacheTest : public ::testing::Test {
 protected:
  // The edited-word cache is global, so each test must leave it empty for the next.
  void TearDown() override { ClearEditedWords(); }
};

TEST_F(EditedWordCacheTest, TheSameSpanTwiceKeepsOneEntryWithTheLatestCode) {
  // The arguments are a start, a length, a code and an optional record. (4, 3) is added twice and
  // keeps index 0. (4, 4) differs only in length, so it becomes a second entry.
  AddEditedWord(4, 3, 0x1200, nullptr);
  AddEditedWord(4, 3, 0x2200, nullptr);
  AddEditedWord(4, 4, 0x3200, nullptr);
  EXPECT_EQ(2, EditedWordCount());
  EXPECT_EQ(0, FindEditedWord(4, 3));
  EXPECT_EQ(1, FindEditedWord(4, 4));
  EXPECT_EQ(-1, FindEditedWord(5, 3));
  ClearEditedWords();
  EXPECT_EQ(0, EditedWordCount());
  EXPECT_EQ(-1, FindEditedWord(4, 3));
}

TEST_F(EditedWordCacheTest, AtMost256WordsAreKept) {
  // 300 distinct starts are offered, but the count stops at kMaxEditedWords. Start 299 comes after
  // the cap and is not found.
  for (int32_t i = 0; i < 300; ++i) AddEditedWord(i, 1, 0x200, nullptr);
  EXPECT_EQ(kMaxEditedWords, EditedWordCount());
  EXPECT_EQ(-1, FindEditedWord(299, 1));
  // A span already kept is still updated.
  AddEditedWord(3, 1, 0x400, nullptr);
  EXPECT_EQ(kMaxEditedWords, EditedWordCount());
}

TEST_F(EditedWordCacheTest, WithoutAUnitUnderTranslationNothingMatches) {
  std::vector<uint32_t> record = OneReadingRecord("cat", "고양이");
  // EngInit has not run here, so no unit is under translation. Every query returns 0 and leaves
  // the span's mode untouched, even though a matching record was added.
  AddEditedWord(0, 3, 0x400, reinterpret_cast<DictRecord*>(record.data()));
  TokenSpan span{};
  span.length = 3;
  span.end = 3;
  alignas(Reading) Reading readings[4];
  ReadingList list;
  InitReadingList(&list, readings, sizeof readings);
  EXPECT_EQ(0, LookUpEditedWord(&span, &list));
  EXPECT_EQ(0, FitTokenToEditedWord(&span, 1));
  EditedWordCode(&span);
  EXPECT_EQ(0, span.mode);
}

TEST_F(EditedWordCacheTest, KeptPartOfSpeechCode) {
  // These expectations fix the mapping. For 3 the result is 0x3200. For 0x12 the low nibble 2
  // gives 0x2200 and the 0x10 bit gives 1 << 16.
  EXPECT_EQ(0x3200, KeptPosCode(3));
  EXPECT_EQ((1 << 16) | 0x2200, KeptPosCode(0x12));
}

// --- A word's state as a record. --------------------------------------------

class EditedWordRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The grammar codes must be loaded for FindPosCode to resolve "vt1p" and "nouc".
    ASSERT_EQ(0, LoadGrammarCodes(VELL_DATA_DIR "/sys/grammar"));
    // The view is zeroed and then pointed at the member arrays, so every count and field that is
    // not set below is 0.
    std::memset(&view_, 0, sizeof view_);
    std::strcpy(text_, "He reads books.");
    std::strcpy(output_, text_encoding::Cp949("그는 책을 읽는다.").c_str());
    view_.text = text_;
    view_.output = output_;
    view_.words = words_;
    view_.items = items_;
    view_.entries = entries_;
    view_.bytes = bytes_;
    // The verb "reads" with its object slot, whose particle is in the byte area.
    std::string particle = text_encoding::Cp949("을");
    std::memcpy(bytes_, "read", 5);
    std::memcpy(bytes_ + 5, particle.c_str(), particle.size() + 1);
    // 8 bytes are used: "read" with its terminator takes 5, and the two-byte Cp949 particle with
    // its terminator takes 3.
    view_.header.byte_count = 8;
    TranWord& w = words_[0];
    // Position 3 with length 5 is "reads" in "He reads books."
    w.position = 3;
    w.length = 5;
    w.category = FindPosCode("vt1p");
    w.conjugation_class = 7;
    w.variant = 2;
    w.class_letter = 'V';
    w.second_class_letter = 'G';
    w.features = 0x10;
    w.form_flags = 0x20;
    w.item = 0;
    w.first_entry = 0;
    w.entry_count = 2;
    // english 0 points at "read" at the start of the byte area.
    w.english = 0;
    w.edit_flags = 0x08;
    view_.header.word_count = 1;
    // In the Cp949 output, "그는 " and "책을 " take 5 bytes each, so "읽는다" starts at 10 and takes 6
    // bytes.
    items_[0] = OutputItem{10, 6, 0, kLinkNone};  // "읽는다"
    view_.header.item_count = 1;
    // The filled object slot has value 3, and its particle text is at byte 5 of the byte area.
    entries_[0] = CaseSlot{'O', 'N', 0, kSlotFilled, 3, 5, -1, -1};
    entries_[1] = CaseSlot{'P', 'N', 0, 0, 0, -1, -1, -1};  // not filled
    view_.header.entry_count = 2;
  }
  void TearDown() override {
    ClearEditedWords();
    FreeGrammarCodes();
  }

  SentenceResult view_;
  char text_[64];
  char output_[kTextBufferSize];
  TranWord words_[2];
  OutputItem items_[2];
  CaseSlot entries_[2];
  uint8_t bytes_[16];
};

TEST_F(EditedWordRecordTest, TheRecordReproducesTheWord) {
  alignas(4) uint8_t out[kDictRecordMaxBytes];
  auto* record = reinterpret_cast<DictRecord*>(out);
  // The record's size comes back as a positive status. It must also pass ValidateDictRecord before
  // being split into sections.
  Status size = BuildEditedWordRecord(&view_, 0, record, sizeof out);
  ASSERT_GT(size, 0);
  ASSERT_EQ(0, ValidateDictRecord(record, static_cast<size_t>(size)));
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(record, &s));
  EXPECT_STREQ("read", s.texts);
  EXPECT_EQ(kEditedRecordType, s.heads[0].pos);
  EXPECT_STREQ("vt1p", s.readings[0].category);
  EXPECT_EQ("읽는다", text_encoding::Utf8(s.texts + s.readings[0].translation));
  EXPECT_EQ(7, s.readings[0].conj_class);
  EXPECT_EQ(0x20, s.readings[0].attr2);
  // Only entries with kSlotFilled become features, so of the word's two entries only the 'O' slot
  // appears.
  ASSERT_EQ(1, record->featureCount);  // the filled slot only
  EXPECT_EQ('O', s.features[0].label);
  EXPECT_EQ('N', s.features[0].category);
  EXPECT_EQ(3, s.features[0].form);
  EXPECT_EQ("을", text_encoding::Utf8(s.texts + s.features[0].text));

  // With the source text in the headword.
  words_[0].form_flags |= 0x40000;
  // With form-flags bit 0x40000, the source span (position 3, length 5) follows the English
  // headword with no terminator between them. The record type and attr1 switch to their
  // source-text values.
  size = BuildEditedWordRecord(&view_, 0, record, sizeof out);
  ASSERT_GT(size, 0);
  ASSERT_EQ(0, SplitDictRecord(record, &s));
  EXPECT_STREQ("readreads", s.texts);
  EXPECT_EQ(kEditedRecordTypeWithSource, s.heads[0].pos);
  EXPECT_EQ(kEditedRecordSourceText, s.readings[0].attr1);

  // Word 1 lies beyond word_count 1, and 64 bytes cannot hold the record.
  EXPECT_EQ(status::kBadArgument, BuildEditedWordRecord(&view_, 1, record, sizeof out));
  EXPECT_EQ(status::kNoRoom, BuildEditedWordRecord(&view_, 0, record, 64));
}

TEST_F(EditedWordRecordTest, UnitEditsAreCachedBySpan) {
  words_[1] = words_[0];
  words_[1].position = 9;
  words_[1].length = 5;
  words_[1].edit_flags = 0x04;
  words_[1].category = FindPosCode("nouc");
  view_.header.word_count = 2;
  // A unit start of 100 shifts the word positions 3 and 9 to spans 103 and 109. Both words carry
  // edit flags, and they are cached in word order.
  CacheUnitEdits(&view_, 100);
  ASSERT_EQ(2, EditedWordCount());
  EXPECT_EQ(0, FindEditedWord(103, 5));
  EXPECT_EQ(1, FindEditedWord(109, 5));
}

// --- The look-up pass meets the cache. ---------------------------------------

struct Captured {
  // Runs in the look-up stage, while the unit is under translation (a text
  // translation starts with an empty cache).
  std::function<void()> prepare;
  // Readings are copied out because the look-up buffer belongs to the engine.
  std::vector<Reading> readings;
  Status result = 0;
  int16_t start = 0;
  int16_t length = 0;
};
// Stage functions take no context argument, so the capture is reached through this global.
Captured* g_captured = nullptr;

Status CapturingLookUp(const char* text, void* buffer, int32_t bytes, int16_t* start,
                       int16_t* length, int32_t mode, int32_t first_word) {
  // The hook runs before the real look-up, so that edits added here are seen by this very look-up.
  if (g_captured->prepare) g_captured->prepare();
  Status s = LookUpSentence(text, buffer, bytes, start, length, mode, first_word);
  g_captured->result = s;
  g_captured->start = *start;
  g_captured->length = *length;
  const auto* r = static_cast<const Reading*>(buffer);
  // Only the first s readings are copied; a negative status copies none.
  for (int32_t i = 0; i < s; ++i) g_captured->readings.push_back(r[i]);
  return s;
}
// The later stages do nothing, so only the look-up stage is exercised.
Status NoParse(int16_t, ReadingList*, int32_t, const char*, int32_t) { return 0; }
Status NoStructure(int32_t, ReadingList*, int32_t, uint8_t*, int32_t) { return 0; }
Status NoTransfer(SentenceResult*, const uint8_t*, int32_t, int32_t) { return 0; }
Status NoGeneration(SentenceResult*, int32_t) { return 0; }
const AnalysisStages kStages = {&CapturingLookUp, &NoParse, &NoStructure, &NoTransfer,
                                &NoGeneration};

class EditedWordLookUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::path(::testing::TempDir()) / ("edited_words_" + std::to_string(getpid()));
    fs::create_directories(folder_ / "sys");
    fs::path data = fs::path(VELL_DATA_DIR) / "sys";
    for (const char* name : {"grammar.dat", "sys.ft", "sys.fta", "sys.ftm", "sys.ftn"})
      fs::copy_file(data / name, folder_ / "sys" / name,
                    fs::copy_options::overwrite_existing);
    ASSERT_EQ(0, LoadGrammarCodes((data / "grammar").c_str()));
    ASSERT_EQ(0, LoadSymbolTable((data / "sys.ft").c_str()));
    // "book" gets two readings in the test's own system dictionary: a noun and a vt1p verb.
    std::vector<SysDictWord> words = {
        {"book",
         {text_encoding::Cp949(" nouc:::: {책}"),
          text_encoding::Cp949(" vt1p::::VHSS{예약하다}")}}};
    Status written =
        WriteSysDict((folder_ / "sys" / "sys").c_str(), words, "99-02-01 00:00:00");
    // The tables are freed before the write's status is asserted, so a failed write does not leave
    // them loaded. EngInit then loads the folder itself.
    FreeSymbolTable();
    FreeGrammarCodes();
    ASSERT_EQ(0, written);
    ASSERT_EQ(0, EngInit(folder_.c_str()));
    g_captured = &captured_;
    InstallAnalysisStages(&kStages);
  }
  void TearDown() override {
    // The stages are uninstalled before EngEnd, so that no later test runs with the capturing
    // look-up.
    InstallAnalysisStages(nullptr);
    EngEnd();
    fs::remove_all(folder_);
  }

  void Translate(const char* text, std::function<void()> prepare = nullptr) {
    // Each call starts from an empty capture, so the results of one translation never mix with the
    // next. The return value of EngTranslateSimple is not checked.
    captured_ = Captured{};
    captured_.prepare = std::move(prepare);
    char out[256];
    EngTranslateSimple(0, text, nullptr, sizeof out, out, nullptr, nullptr);
  }

  fs::path folder_;
  Captured captured_;
};

TEST_F(EditedWordLookUpTest, AChosenTranslationIsTheWordsOnlyReading) {
  Translate("book");
  // Without edits, both dictionary readings of "book" come through.
  ASSERT_EQ(2, captured_.result);  // both readings of the dictionary

  std::vector<uint32_t> record = OneReadingRecord("book", "장부");
  int32_t category = FindPosCode("nouc");
  Translate("book", [&] {
    // The chosen-translation edit covers the whole token, from 0 for 4 bytes, and carries the noun
    // category shifted by kEditCategoryShift.
    AddEditedWord(0, 4, (category << kEditCategoryShift) | kEditChosenTranslation,
                  reinterpret_cast<DictRecord*>(record.data()));
  });
  ASSERT_EQ(1, captured_.result);
  const Reading& r = captured_.readings[0];
  EXPECT_EQ(kSourceEditedChoice, r.sourceKind);
  EXPECT_EQ(0, r.start);
  EXPECT_EQ(4, r.length);
  // The kept reading's pos code is the category shifted left by 4, plus 2.
  EXPECT_EQ((category << 4) + 2, static_cast<PosCode>(r.posCode));
  DictRecord* found = nullptr;
  // The reading's source kind and record reference lead back to the record added with the edit.
  ASSERT_EQ(0, GetDictRecord(r.sourceKind, r.recordRef, &found));
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(found, &s));
  EXPECT_EQ("장부", text_encoding::Utf8(s.texts + s.readings[0].translation));
}

TEST_F(EditedWordLookUpTest, AChosenPartOfSpeechNarrowsTheReadings) {
  PosCode verb = ParsePosTag(" vt1p");
  int32_t word_class = PosCodeWordClass(verb >> kPosCategoryShift);
  Translate("book",
            [&] { AddEditedWord(0, 4, kEditChosenPos | (word_class << 12), nullptr); });
  ASSERT_EQ(1, captured_.result);
  EXPECT_EQ(verb, static_cast<PosCode>(captured_.readings[0].posCode));
  EXPECT_EQ(kReadingKeptByLearnedCategory,
            captured_.readings[0].flags & kReadingKeptByLearnedCategory);
}

TEST_F(EditedWordLookUpTest, ATokenIsCutAtAnEditedWordInsideIt) {
  // Alone, the token is read whole (by guesses: no word is that long).
  Translate("bookbook");
  ASSERT_GT(captured_.result, 0);
  for (const Reading& r : captured_.readings) {
    EXPECT_EQ(0, r.start);
    EXPECT_EQ(8, r.length);
  }
  // An edited word that starts inside it cuts it there.
  Translate("bookbook", [] { AddEditedWord(4, 4, kEditChosenPos, nullptr); });
  ASSERT_GT(captured_.result, 0);
  int32_t second = 0;
  for (const Reading& r : captured_.readings) {
    if (r.start == 0) {
      EXPECT_EQ(4, r.length);
    } else {
      EXPECT_EQ(4, r.start);
      ++second;
    }
  }
  EXPECT_GT(second, 0);
}

}  // namespace
