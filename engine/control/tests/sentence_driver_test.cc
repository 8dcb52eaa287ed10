// The sentence driver fed through its stages: readings and parse structures
// come from the fixture below, and "generation" writes texts that the test
// chooses, so that candidates, duplicates, stops and the unit tree can be seen.

#include "engine/control/sentence_driver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/units/candidate_store.h"
#include "engine/units/translation_unit.h"
#include "lexicon/base/server_hooks.h"

namespace {

// Build gives each parse a slot of this many bytes and writes the parse's index into the slot's
// first byte. Transfer reads that byte back and reports this size as consumed.
constexpr int32_t kParseBytes = 16;

// Each test sets these values before it translates, and the stage functions record what they saw
// into the last three fields. The stages reach the fixture only through g_fixture.
struct Fixture {
  int32_t readings = 3;
  bool poll_stop = false;  // the chart polls the server's stop request
  int32_t parses = 1;
  std::vector<std::string> texts;       // generated text of parse j
  std::vector<Status> generate_status;  // result of generating parse j
  bool nested_words = false;            // generate words over the unit's children
  // Observed.
  std::vector<std::string> looked_up;
  // The count Build was asked for, which shows the cap the driver puts on candidates.
  int32_t wanted = 0;
  // Set by Transfer and read by Generate to pick that parse's text and status, so for each parse
  // Transfer must run before Generate.
  int32_t parse_index = 0;
};
// The stage signatures carry no context, so the stages find the fixture here. SetUp points it at
// the running test's fixture.
Fixture* g_fixture = nullptr;

// Records every text looked up, one per unit, so the order shows which unit was analysed first. It
// reports fixture.readings as the reading count, and zero stands for a token without readings.
Status LookUp(const char* text, void*, int32_t, int16_t*, int16_t*, int32_t, int32_t) {
  g_fixture->looked_up.push_back(text);
  return g_fixture->readings;
}

// When poll_stop is set, this maps the server's stop state to a status: a timeout gives
// kBusyTimeout, a stop request gives kStopped, and anything else lets the parse go on.
Status Parse(int16_t, ReadingList*, int32_t, const char*, int32_t) {
  if (!g_fixture->poll_stop) return 0;
  int stop = CheckTranStop(0);
  return stop == kTranTimedOut ? status::kBusyTimeout
                               : (stop == kTranStopRequested ? status::kStopped : 0);
}

// Fills min(wanted, parses) slots and returns that count. For example, wanted 10 with parses 12
// gives ten slots whose first bytes are 0 to 9.
Status Build(int32_t wanted, ReadingList*, int32_t, uint8_t* buffer, int32_t) {
  g_fixture->wanted = wanted;
  int32_t n = std::min(wanted, g_fixture->parses);
  for (int32_t j = 0; j < n; ++j) buffer[j * kParseBytes] = static_cast<uint8_t>(j);
  return n;
}

Status Transfer(SentenceResult*, const uint8_t* parse, int32_t) {
  g_fixture->parse_index = parse[0];
  return kParseBytes;
}

// Adds one word and one item that point at each other, and appends the output to view->output.
void AppendWord(SentenceResult* view, int32_t position, int32_t length, uint8_t kind,
                const std::string& output) {
  ResultHeader& h = view->header;
  int32_t at = static_cast<int32_t>(std::strlen(view->output));
  // A blank goes before each word after the first, and it is counted into `at` so that the item's
  // offset lands on the word. After "BIG", "DOG" gets offset 4.
  if (at > 0) {
    std::strcat(view->output, " ");
    ++at;
  }
  std::strcat(view->output, output.c_str());
  TranWord& w = view->words[h.word_count];
  std::memset(&w, 0, sizeof w);
  w.position = static_cast<int16_t>(position);
  w.length = static_cast<int16_t>(length);
  w.source_kind = kind;
  w.class_letter = 'N';
  w.head = -1;
  // The word names its item and the item names the word by word_count, so both tables index each
  // other.
  w.item = h.item_count;
  view->items[h.item_count] =
      OutputItem{static_cast<int16_t>(at), static_cast<int16_t>(output.size()),
                 h.word_count, kLinkNone};
  ++h.word_count;
  ++h.item_count;
}

// Upper-cases each word; a child unit stands as one word: its translation.
void GenerateWords(SentenceResult* view) {
  // Children are already translated by the time their parent is, so their texts can be read here.
  int32_t unit = UnitUnderTranslation();
  const UnitTable& t = Units();
  const TranUnit& u = t.units[unit];
  const std::string text = view->text;
  for (size_t p = 0; p < text.size();) {
    int32_t child = -1;
    for (int32_t i = 0; i < u.child_count; ++i) {
      int32_t c = t.children[unit][i];
      // Child starts are taken relative to the unit's start, because p walks only this unit's
      // text.
      if (t.units[c].start - u.start == static_cast<int32_t>(p)) child = c;
    }
    if (child >= 0) {
      char child_text[kTextBufferSize];
      // The child's stored translation stands as a single word covering the child's whole source
      // span. In "The (big dog) ran." the child at 5 with length 7 becomes the word "BIG DOG" at
      // 5, length 7.
      GetUnitText(child, child_text, sizeof child_text);
      AppendWord(view, static_cast<int32_t>(p), t.units[child].length,
                 kSourceKindNestedUnit, child_text);
      p += t.units[child].length;
      continue;
    }
    if (text[p] == ' ') {
      ++p;
      continue;
    }
    size_t end = p;
    bool stop = false;
    // A word ends at a blank or where a child begins. The child test runs after the step, so
    // "(big" yields "(" alone.
    while (end < text.size() && text[end] != ' ' && !stop) {
      ++end;
      for (int32_t i = 0; i < u.child_count; ++i) {
        if (t.units[t.children[unit][i]].start - u.start == static_cast<int32_t>(end)) {
          stop = true;
        }
      }
    }
    std::string word = text.substr(p, end - p);
    for (char& c : word)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    AppendWord(view, static_cast<int32_t>(p), static_cast<int32_t>(end - p), 0, word);
    p = end;
  }
}

Status Generate(SentenceResult* view, int32_t) {
  Fixture& f = *g_fixture;
  int32_t j = f.parse_index;
  // Parses beyond the end of generate_status count as succeeding. A negative status is returned
  // before the view is touched.
  if (j < static_cast<int32_t>(f.generate_status.size()) && f.generate_status[j] < 0) {
    return f.generate_status[j];
  }
  // The view is reused from parse to parse, so each candidate starts from empty counts and an
  // empty output.
  view->header.word_count = view->header.item_count = 0;
  view->header.entry_count = view->header.byte_count = 0;
  view->header.sentence_kind = 1;
  view->output[0] = '\0';
  if (f.nested_words) {
    GenerateWords(view);
  } else {
    // One word spans the whole source with source kind 128 and carries the chosen text, so texts
    // needs an entry for every parse that gets generated.
    AppendWord(view, 0, static_cast<int32_t>(std::strlen(view->text)), 128, f.texts[j]);
  }
  return 0;
}

// Positional initialisation: the order must follow the fields of AnalysisStages.
const AnalysisStages kFixtureStages = {&LookUp, &Parse, &Build, &Transfer, &Generate};

class SentenceDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
    g_fixture = &fixture_;
    InstallAnalysisStages(&kFixtureStages);
  }
  void TearDown() override {
    InstallAnalysisStages(nullptr);
    // A stop request left over by one test would otherwise end the next test's first translation.
    DefaultTranStopControl().ClearStop();
    EngEnd();
  }

  // Translate's candidate texts.
  std::vector<std::string> Candidates(const char* text, int32_t count,
                                      int32_t size = 4096, Status* result = nullptr) {
    std::vector<char> out(size + 1);
    int32_t used = size;
    Status s = EngTranslate(count, 0, text, &used, out.data(), nullptr);
    if (result != nullptr) *result = s;
    std::vector<std::string> texts;
    // Candidates come back as NUL-terminated texts placed one after another, and s is their count.
    // A negative s yields no texts.
    for (int32_t at = 0, i = 0; i < s; ++i) {
      texts.emplace_back(out.data() + at);
      at += static_cast<int32_t>(texts.back().size()) + 1;
    }
    // The bytes written. For "dog", "cat" and "bird" that is 4 + 4 + 5 = 13.
    used_ = used;
    return texts;
  }

  std::string Current() {
    char out[4096];
    EXPECT_EQ(0, EngGetTrnTxt(sizeof out, out));
    return out;
  }

  Fixture fixture_;
  int32_t used_ = 0;
};

TEST_F(SentenceDriver, DistinctTextsBecomeCandidatesInParseOrder) {
  fixture_.parses = 4;
  // The third parse repeats "dog", so only three distinct candidates are kept.
  fixture_.texts = {"dog", "cat", "dog", "bird"};
  Status s = 0;
  EXPECT_EQ((std::vector<std::string>{"dog", "cat", "bird"}),
            Candidates("Dog.", 4, 4096, &s));
  EXPECT_EQ(3, s);
  EXPECT_EQ(3, StoredCandidateCount());
  EXPECT_EQ(4 + 4 + 5, used_);
  EXPECT_EQ("dog", Current());
}

// Twenty-five are requested, but Build is asked for ten.
TEST_F(SentenceDriver, AtMostTenCandidatesAreAskedFor) {
  fixture_.parses = 12;
  for (int i = 0; i < 12; ++i) fixture_.texts.push_back("t" + std::to_string(i));
  EXPECT_EQ(10u, Candidates("Dog.", 25).size());
  EXPECT_EQ(10, fixture_.wanted);
}

TEST_F(SentenceDriver, NoParseGivesTheSourceAsTheOneCandidate) {
  fixture_.parses = 0;
  EXPECT_EQ((std::vector<std::string>{"The dog."}), Candidates("The dog.", 3));
  fixture_.readings = 0;  // a token without readings
  EXPECT_EQ((std::vector<std::string>{"A cat."}), Candidates("A cat.", 3));
  EXPECT_EQ(1, StoredCandidateCount());
  const UnitTable& t = Units();
  const TranWord& w = t.words[t.units[0].first_word];
  // The fallback carries one word with no class letter and the fallback sentence kind.
  EXPECT_EQ(kClassLetterUnset, w.class_letter);
  EXPECT_EQ(kSentenceKindFallback, t.units[0].result.sentence_kind);
  EXPECT_EQ(1, t.units[0].result.word_count);
}

TEST_F(SentenceDriver, AnUntranslatedUnitIsNotAnalysed) {
  uint8_t table[200] = {};
  // The table holds little-endian int16 values: the count at byte 0, then the kind at 2, the first
  // offset at 4 and the last offset at 6. "Do not." has 7 bytes, so its last offset is 6.
  table[0] = 1;  // one segment of kind 4 over the whole text
  table[2] = kUnitTypeNoTranslation;
  table[6] = 6;  // last offset of "Do not."
  char out[64];
  ASSERT_EQ(0,
            EngTranslateSimple(0, "Do not.", nullptr, sizeof out, out, table, nullptr));
  EXPECT_STREQ("Do not.", out);
  // A unit of this kind reaches no stage, so LookUp is never called.
  EXPECT_TRUE(fixture_.looked_up.empty());
  EXPECT_EQ(kClassLetterUnset, Units().words[0].class_letter);
  EXPECT_EQ(kSentenceKindFallback, Units().units[0].result.sentence_kind);
}

TEST_F(SentenceDriver, AFailedFirstGenerationFallsBackAndALaterOneIsSkipped) {
  fixture_.parses = 3;
  fixture_.texts = {"a", "b", "c"};
  fixture_.generate_status = {0, status::kTextTooLong, 0};
  // A later failure only drops its parse ("b").
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), Candidates("Abc.", 3));
  // When the first parse fails, the call returns its status, nothing is stored, and so candidate 0
  // is out of range for SetTran.
  fixture_.generate_status = {status::kTextTooLong};
  Status s = 0;
  EXPECT_TRUE(Candidates("Abc.", 3, 4096, &s).empty());
  EXPECT_EQ(status::kTextTooLong, s);
  EXPECT_EQ("Abc.", Current());  // the fallback stands in
  EXPECT_EQ(status::kBadArgument, EngSetTran(0));
}

TEST_F(SentenceDriver, AStopDuringTheParseEndsTheTextWithTheFallbackInPlace) {
  fixture_.poll_stop = true;
  fixture_.texts = {"x"};
  // Parse's poll sees the stop only while the control is marked busy.
  DefaultTranStopControl().MarkBusy();
  DefaultTranStopControl().RequestStop();
  char out[64];
  uint8_t table[200] = {};
  EXPECT_EQ(status::kStopped,
            EngTranslateSimple(0, "Stop me.", nullptr, sizeof out, out, table, nullptr));
  EXPECT_EQ("Stop me.", Current());
  // Once a stop has happened, the stored count reports the stop status.
  EXPECT_EQ(status::kStopped, StoredCandidateCount());
  // The request is taken once: the next text goes through.
  EXPECT_EQ(0, EngTranslateSimple(0, "Go on.", nullptr, sizeof out, out, table, nullptr));
  EXPECT_STREQ("x", out);
}

TEST_F(SentenceDriver, TranslateCopiesWhatFitsAndSetTranChoosesAnother) {
  fixture_.parses = 2;
  fixture_.texts = {"first", "second"};
  // A size of 6 holds only "first" and its NUL, yet both candidates are stored, so SetTran(1)
  // still works.
  EXPECT_EQ((std::vector<std::string>{"first"}), Candidates("Two.", 2, 6));
  EXPECT_EQ(6, used_);
  EXPECT_EQ(0, EngSetTran(1));
  EXPECT_EQ("second", Current());
  EXPECT_EQ(0, EngSetTran(0));
  EXPECT_EQ("first", Current());
  EXPECT_EQ(status::kBadArgument, EngSetTran(2));  // the stored count itself
  EXPECT_EQ(status::kBadArgument, EngSetTran(-1));
}

TEST_F(SentenceDriver, ChildrenAreTranslatedFirstAndStandAsOneWord) {
  fixture_.nested_words = true;
  uint8_t table[200] = {};
  table[0] = 1;  // one segment of kind 6 over "big dog"
  table[2] = 6;
  table[4] = 5;
  table[6] = 11;
  uint8_t target[200] = {};
  char out[128];
  ASSERT_EQ(0, EngTranslateSimple(0, "The (big dog) ran.", nullptr, sizeof out, out,
                                  table, target));
  EXPECT_EQ((std::vector<std::string>{"big dog", "The (big dog) ran."}),
            fixture_.looked_up);
  // "THE " and "( " take six bytes, so "BIG DOG" lies at 6..12 in the translation. That gives the
  // target table's first offset of 6 and last offset of 12.
  EXPECT_STREQ("THE ( BIG DOG ) RAN.", out);
  // The segment's spans in the source and in the translation.
  EXPECT_EQ(1, table[0]);
  EXPECT_EQ(5, table[4]);
  EXPECT_EQ(11, table[6]);
  EXPECT_EQ(1, target[0]);
  EXPECT_EQ(6, target[2]);
  EXPECT_EQ(6, target[4]);
  EXPECT_EQ(12, target[6]);

  // A word inside the nested unit, found from the whole text.
  int16_t spans[kEquivSpanValues];
  // Source offset 7 falls inside "big" (5..7). The root's items are THE, (, BIG DOG, ) and RAN.,
  // so the child's items are numbered from 5.
  Status item = EngGetEquiv(0, 7, spans);
  EXPECT_EQ(5 + 0, item);  // the root's five items come first
  ASSERT_EQ(1, spans[0]);
  ASSERT_EQ(1, spans[1]);
  EXPECT_EQ(5, spans[2]);  // "big" in the source
  EXPECT_EQ(3, spans[3]);
  EXPECT_EQ(6, spans[4]);  // "BIG" in the translation
  EXPECT_EQ(3, spans[5]);
  // The same word by its place in the translation.
  EXPECT_EQ(5 + 1, EngGetEquiv(1, 10, spans));
  EXPECT_EQ(10, spans[4]);  // "DOG"
  EXPECT_EQ(status::kNoEquivalent, EngGetEquiv(0, 40, spans));
  EXPECT_EQ(0, spans[0]);
  EXPECT_EQ(0, spans[1]);
  // Positions far outside the text find no word, in the source or in the
  // translation, and nothing on the way overflows.
  for (int32_t selector : {0, 1}) {
    for (int32_t position : {INT32_MIN, -2, INT32_MAX}) {
      SCOPED_TRACE(position);
      EXPECT_LT(EngGetEquiv(selector, position, spans), 0);
      EXPECT_EQ(0, spans[0]);
    }
  }
}

TEST(CandidateStore, PacksACandidateAndRefusesOneThatDoesNotFit) {
  TranWord words[2] = {};
  words[0].position = 1;
  words[1].position = 2;
  OutputItem items[1] = {{0, 3, 0, 0}};
  CaseSlot entries[1] = {};
  uint8_t bytes[3] = {7, 8, 9};
  char output[kTextBufferSize] = "abc";
  SentenceResult view = {};
  view.header.word_count = 2;
  view.header.item_count = 1;
  view.header.byte_count = 3;
  view.output = output;
  view.words = words;
  view.items = items;
  view.entries = entries;
  view.bytes = bytes;
  uint8_t store[256];
  // Text padded to 4, header, 2 words, 1 item, no entries, 3 bytes.
  int32_t size = 4 + 20 + 72 + 8 + 3;
  EXPECT_EQ(size, StoreCandidate(view, store, sizeof store));
  // With any room below the full size, nothing is written and the result is 0.
  for (int32_t room : {0, 3, 23, size - 1})
    EXPECT_EQ(0, StoreCandidate(view, store, room));
  EXPECT_EQ(size, StoreCandidate(view, store, size));

  TranWord words_in[2];
  OutputItem items_in[1];
  uint8_t bytes_in[3];
  char output_in[kTextBufferSize];
  SentenceResult into = view;
  into.output = output_in;
  into.words = words_in;
  into.items = items_in;
  into.bytes = bytes_in;
  into.word_room = 2;
  into.item_room = 1;
  into.byte_room = 3;
  ASSERT_EQ(0, LoadCandidate(&into, store, size));
  EXPECT_STREQ("abc", output_in);
  EXPECT_EQ(2, words_in[1].position);
  EXPECT_EQ(9, bytes_in[2]);
  into.word_room = 1;  // a view that cannot hold the candidate's words
  EXPECT_EQ(status::kNoRoom, LoadCandidate(&into, store, size));
  into.word_room = 2;
  // A record one byte shorter than the size packed for it is refused.
  EXPECT_EQ(status::kBadRecord, LoadCandidate(&into, store, size - 1));
}

}  // namespace
