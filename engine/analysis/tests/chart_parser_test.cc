// The chart parser and the parse builder on reading lists made by hand: the
// limits and their statuses, the fragments analysis and its penalty, the stop
// request and the busy time-out, and the parse buffer's room.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/analysis/chart_parser.h"
#include "engine/analysis/parse_builder.h"
#include "engine/analysis/parse_forest.h"
#include "engine/analysis/serialized_parse.h"
#include "engine/analysis/tests/analysis_fixture.h"
#include "lexicon/base/server_hooks.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"

namespace {

using analysis_fixture::AnalysisEngine;

// Readings of words whose categories need no dictionary record.
class HandReadings {
 public:
  // One reading of |tag| covering the next |length| bytes, after a blank.
  void Add(const char* tag, int length) {
    Reading r{};
    r.start = static_cast<int16_t>(text_.size());
    r.length = static_cast<int16_t>(length);
    r.posCode = static_cast<int16_t>(ParsePosTag(tag));
    r.sourceKind = kSourceSysDict;
    readings_.push_back(r);
    text_ += std::string(length, 'w') + " ";
  }
  // A further reading at the position of the last one.
  void AddAlternative(const char* tag) {
    Reading r = readings_.back();
    r.posCode = static_cast<int16_t>(ParsePosTag(tag));
    readings_.push_back(r);
  }
  ReadingList* List() {
    list_.base = reinterpret_cast<uint8_t*>(readings_.data());
    list_.capacity = static_cast<uint32_t>(readings_.size() * sizeof(Reading));
    list_.used = list_.capacity;
    return &list_;
  }
  int32_t Count() const { return static_cast<int32_t>(readings_.size()); }
  const char* Text() const { return text_.c_str(); }
  std::vector<Reading>& readings() { return readings_; }

 private:
  std::vector<Reading> readings_;
  std::string text_;
  ReadingList list_{};
};

class ChartParser : public AnalysisEngine {
 protected:
  void TearDown() override { InstallServerHooks(nullptr); }

  Status Parse(HandReadings* h, int16_t mode = kParseModeSentence) {
    return ParseChart(mode, h->List(), h->Count(), h->Text(), 0);
  }

  // "the dog sees the cat ."
  static void Sentence(HandReadings* h) {
    h->Add(" ar4", 3);
    h->Add(" nous", 3);
    h->Add(" vt1s", 4);
    h->Add(" ar4", 3);
    h->Add(" nous", 3);
    h->Add(" per", 1);
  }
};

TEST_F(ChartParser, ASentenceParsesWithoutFragments) {
  HandReadings h;
  Sentence(&h);
  ASSERT_EQ(0, Parse(&h));
  EXPECT_FALSE(ChartUsedFragments());
  const ParseForest& f = TheParseForest();
  EXPECT_GT(f.edge_count, 1);
  EXPECT_EQ(h.Count(), f.reading_count);
}

// A quoted or bracketed piece is a clause, a noun phrase with or without
// the coordinator that joins it to the words before the bracket ("the file
// (or any part of it)", "the "Plain Copy""), or an adverb ("as is"); words
// that make no phrase stay fragments.
TEST_F(ChartParser, APieceMayBeANounPhrase) {
  struct Case {
    const char* name;
    std::vector<const char*> tags;
    bool fragments;
  } cases[] = {
      {"noun phrase", {" ar4", " adj", " nous"}, false},
      {"coordinator and noun phrase", {" rco", " det", " nous"}, false},
      {"clause", {" ar4", " nous", " vt1s", " ar4", " nous"}, false},
      {"adverb", {" av1"}, false},
      {"prepositions", {" pre", " pre", " pre"}, true},
  };
  for (const Case& c : cases) {
    HandReadings h;
    for (const char* tag : c.tags) h.Add(tag, 3);
    ASSERT_EQ(0, Parse(&h, kParseModePiece)) << c.name;
    EXPECT_EQ(c.fragments, ChartUsedFragments()) << c.name;
  }
}

TEST_F(ChartParser, ReadingsOutOfOrderAreOrderedInPlace) {
  // The look-up appends the "-" of a hyphenated word behind the readings of
  // the part after it: the parser orders the list it shares with the builder
  // and the transfer, keeping the order of readings at one position.
  HandReadings h;
  Sentence(&h);
  h.AddAlternative(" adj");
  std::swap(h.readings()[1], h.readings()[2]);
  ASSERT_EQ(0, Parse(&h));
  EXPECT_FALSE(ChartUsedFragments());
  for (size_t i = 1; i < h.readings().size(); ++i)
    EXPECT_LE(h.readings()[i - 1].start, h.readings()[i].start);
  EXPECT_EQ(ParsePosTag(" per"), static_cast<PosCode>(h.readings()[5].posCode));
  EXPECT_EQ(ParsePosTag(" adj"), static_cast<PosCode>(h.readings()[6].posCode));
}

TEST_F(ChartParser, TooManyReadingsOrPositionsAreTooLong) {
  HandReadings readings;
  readings.Add(" nous", 1);
  for (int i = 0; i < kChartMaxReadings; ++i) readings.AddAlternative(" nous");
  ASSERT_EQ(kChartMaxReadings + 1, readings.Count());
  EXPECT_EQ(status::kTextTooLong, Parse(&readings));

  HandReadings positions;
  for (int i = 0; i < kChartMaxGroups + 1; ++i) positions.Add(" nous", 1);
  EXPECT_EQ(status::kTextTooLong, Parse(&positions));
  // One position fewer parses.
  HandReadings fit;
  for (int i = 0; i < kChartMaxGroups; ++i) fit.Add(" nous", 1);
  EXPECT_EQ(0, Parse(&fit));
}

TEST_F(ChartParser, NoAnalysisGivesTheFragmentsWithTheirPenalty) {
  // Three prepositions: no phrase spans them, every one is a fragment of
  // its reading's cost (8 for the plain subclass) and 50 more.
  HandReadings h;
  for (int i = 0; i < 3; ++i) h.Add(" pre", 2);
  ASSERT_EQ(0, Parse(&h));
  EXPECT_TRUE(ChartUsedFragments());
  const ParseForest& f = TheParseForest();
  EXPECT_TRUE(f.fragments);
  EXPECT_EQ(3 * (8 + 50), f.top_score);
  // The root is the last forest edge, with one child per fragment.
  const ForestAlternative& root = f.alternatives[f.edges[f.edge_count - 1]];
  EXPECT_EQ(3, root.child_count);
}

// A rule with an optional run finds the same match twice where the run
// may be taken with nothing in it ("Preamble", "covered work" as titles):
// the edge keeps that match once.
TEST_F(ChartParser, AMatchFoundTwiceIsKeptOnce) {
  struct Case {
    const char* name;
    std::vector<const char*> tags;
    int16_t mode;
  } cases[] = {
      {"noun as a title", {" nous"}, kParseModeTitle},
      {"adjective and noun as a title", {" adj", " nous"}, kParseModeTitle},
      {"sentence",
       {" ar4", " nous", " vt1s", " ar4", " nous", " per"},
       kParseModeSentence},
  };
  for (const Case& c : cases) {
    HandReadings h;
    for (const char* tag : c.tags) h.Add(tag, 3);
    ASSERT_EQ(0, Parse(&h, c.mode)) << c.name;
    const ParseForest& f = TheParseForest();
    for (int e = 0; e < f.edge_count; ++e) {
      int first = f.edges[e];
      int last = first;
      while (f.alternatives[last].more) ++last;
      for (int a = first; a <= last; ++a)
        for (int b = a + 1; b <= last; ++b) {
          const ForestAlternative& x = f.alternatives[a];
          const ForestAlternative& y = f.alternatives[b];
          if (x.rule != y.rule || x.child_count != y.child_count) continue;
          bool same = true;
          for (int k = 0; k < x.child_count && same; ++k) {
            const ForestChild& cx = f.children[x.first_child + k];
            const ForestChild& cy = f.children[y.first_child + k];
            same = cx.node == cy.node && cx.role == cy.role &&
                   cx.weight_agreement == cy.weight_agreement;
          }
          EXPECT_FALSE(same) << c.name << ": edge " << e << " alternatives " << a
                             << " and " << b;
        }
    }
  }
}

TEST_F(ChartParser, AParseModeWithoutATopPhraseAlwaysFragments) {
  HandReadings h;
  Sentence(&h);
  ASSERT_EQ(0, Parse(&h, 2));
  EXPECT_TRUE(ChartUsedFragments());
}

class StopAfter : public ServerHooks {
 public:
  StopAfter(int calls, int answer) : calls_(calls), answer_(answer) {}
  int CheckTranStop() override { return ++seen_ > calls_ ? answer_ : kTranGoOn; }
  int seen() const { return seen_; }

 private:
  int calls_;
  int answer_;
  int seen_ = 0;
};

TEST_F(ChartParser, AStopRequestEndsTheParse) {
  HandReadings h;
  Sentence(&h);
  StopAfter stop(2, kTranStopRequested);
  InstallServerHooks(&stop);
  EXPECT_EQ(status::kStopped, Parse(&h));
  EXPECT_EQ(3, stop.seen());
}

// A clock that moves on by a millisecond each time it is read.
int64_t g_now = 0;
int64_t TickingClock() { return ++g_now; }

TEST_F(ChartParser, TheBusyTimeOutEndsALongParse) {
  // A long sentence: the parser polls once per word group and after every
  // match, so the time-out is met long before the chart is full.
  HandReadings h;
  for (int i = 0; i < 40; ++i) Sentence(&h);
  g_now = 0;
  TranStopControl control(&TickingClock);
  control.SetTimeout(100);
  InstallServerHooks(&control);
  EXPECT_EQ(status::kBusyTimeout, Parse(&h));
  EXPECT_LT(g_now, 200);
  // With time enough the same sentence parses.
  control.SetTimeout(1 << 30);
  control.MarkBusy();
  EXPECT_EQ(0, Parse(&h));
}

TEST_F(ChartParser, TheBuilderWritesScoredTreesBestFirst) {
  HandReadings h;
  Sentence(&h);
  ASSERT_EQ(0, Parse(&h));
  std::vector<uint8_t> buffer(65536);
  Status n = BuildParseStructure(10, h.List(), h.Count(), buffer.data(),
                                 static_cast<int32_t>(buffer.size()));
  ASSERT_GE(n, 1);
  const uint8_t* at = buffer.data();
  int32_t left = static_cast<int32_t>(buffer.size());
  int previous = -1;
  for (Status i = 0; i < n; ++i) {
    SerializedTreeView view;
    Status size = ViewSerializedTree(at, left, &view);
    ASSERT_GT(size, 0) << "tree " << i;
    EXPECT_GE(view.header.score, previous);
    previous = view.header.score;
    at += size;
    left -= size;
  }
}

TEST_F(ChartParser, ABufferSmallerThanTheBestTreeGetsNothing) {
  HandReadings h;
  Sentence(&h);
  ASSERT_EQ(0, Parse(&h));
  std::vector<uint8_t> buffer(64, 0xAB);
  EXPECT_EQ(status::kNoProgress,
            BuildParseStructure(1, h.List(), h.Count(), buffer.data(), 64));
  // Nothing was written past the buffer's size, nor in it.
  for (uint8_t b : buffer) EXPECT_EQ(0xAB, b);
}

TEST_F(ChartParser, AFullChartGivesTheFragmentsAndTheirTrees) {
  // Nouns, adjectives and verbs at every position: compound nouns and noun
  // phrases over every span fill the chart long before the sentence's end.
  HandReadings h;
  for (int i = 0; i < kChartMaxGroups; ++i) {
    h.Add(" nous", 1);
    h.AddAlternative(" adj");
    h.AddAlternative(" vt1s");
  }
  ASSERT_EQ(0, Parse(&h));
  ChartCounts counts = LastChartCounts();
  EXPECT_EQ(kChartMaxGroups, counts.groups);
  EXPECT_LE(counts.edges, kChartMaxEdges);
  EXPECT_LE(counts.alternatives, kChartMaxAlternatives);
  EXPECT_LE(counts.children, kChartMaxChildren);
  // One of the tables did fill up.
  EXPECT_TRUE(counts.edges > kChartMaxEdges - 64 ||
              counts.alternatives > kChartMaxAlternatives - 64 ||
              counts.children > kChartMaxChildren - 64)
      << counts.edges << " " << counts.alternatives << " " << counts.children;
  EXPECT_TRUE(ChartUsedFragments());
  std::vector<uint8_t> buffer(0x10000);
  EXPECT_GT(BuildParseStructure(1, h.List(), h.Count(), buffer.data(), 0x10000), 0);
}

TEST_F(ChartParser, TheBuilderRefusesCountsOutOfItsLimits) {
  HandReadings h;
  Sentence(&h);
  std::vector<uint8_t> buffer(1024);
  EXPECT_EQ(-13, BuildParseStructure(1, h.List(), 0, buffer.data(), 1024));
  EXPECT_EQ(-10, BuildParseStructure(1, h.List(), 2049, buffer.data(), 1024));
}

}  // namespace
