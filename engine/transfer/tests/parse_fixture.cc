/*
 * Builds hand-written parse trees for test sentences and hands them to the engine in place of its
 * own parser. A bracketed notation is read into nodes. Each node with a word is bound to one of
 * the sentence's dictionary readings and to its frame's slots, and WriteParse packs the result as
 * little-endian records. HandParses installs two analysis stages: the chart stage only records the
 * sentence text, and the build stage then writes the notations that Set stored for that text. Only
 * one HandParses can be live at a time, since both stages reach it through the single g_hand
 * pointer.
 */
#include "engine/transfer/tests/parse_fixture.h"

#include <cstring>
#include <memory>

#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/reading.h"
#include "platform/little_endian.h"

namespace {

// Link value written for a missing parent, sibling, child, word or slot filler.
constexpr uint16_t kNone = 0x8000;

// One node of the notation; children holds indexes into the same node vector, and occurrence picks
// the n-th place the word appears in the sentence, counting from 1.
struct ParsedNode {
  char cat = 0;
  std::string word;
  int occurrence = 1;
  std::string tag;
  uint32_t features = 0;
  std::vector<int> children;
};

// Reads notation such as S(N=dog V=sleeps{4}): a category letter, then optionally =word (with _
// for a blank), @n, :tag, {hex features} and a parenthesized list of children. Nodes are appended
// in preorder, so the root is node 0.
class NotationReader {
 public:
  explicit NotationReader(const std::string& s) : s_(s) {}
  bool Read(std::vector<ParsedNode>* nodes, std::string* error) {
    // The whole string must be one node; any trailing text other than blanks is an error, and at_
    // then shows where reading stopped.
    if (ReadNode(nodes) < 0 || (Skip(), at_ != s_.size())) {
      *error = "bad notation at " + std::to_string(at_) + ": " + s_;
      return false;
    }
    return true;
  }

 private:
  void Skip() {
    while (at_ < s_.size() && s_[at_] == ' ') ++at_;
  }
  int ReadNode(std::vector<ParsedNode>* nodes) {
    Skip();
    // A node must begin with its category letter; a bracket, brace, = or blank here fails the
    // read.
    if (at_ >= s_.size() || std::strchr("(){}= ", s_[at_]) != nullptr) return -1;
    // The index is taken before the children are read, so a parent always precedes its children in
    // the vector.
    int index = static_cast<int>(nodes->size());
    nodes->emplace_back();
    (*nodes)[index].cat = s_[at_++];
    if (at_ < s_.size() && s_[at_] == '=') {
      ++at_;
      std::string word;
      while (at_ < s_.size() && std::strchr("(){}:@ ", s_[at_]) == nullptr) {
        word += s_[at_] == '_' ? ' ' : s_[at_];
        ++at_;
      }
      (*nodes)[index].word = word;
      // An @ with no digits leaves occurrence 0, which FindReading never matches.
      if (at_ < s_.size() && s_[at_] == '@') {
        ++at_;
        (*nodes)[index].occurrence = 0;
        while (at_ < s_.size() && isdigit(static_cast<unsigned char>(s_[at_]))) {
          (*nodes)[index].occurrence =
              (*nodes)[index].occurrence * 10 + (s_[at_++] - '0');
        }
      }
      if (at_ < s_.size() && s_[at_] == ':') {
        ++at_;
        while (at_ < s_.size() && std::strchr("(){} ", s_[at_]) == nullptr) {
          (*nodes)[index].tag += s_[at_++];
        }
      }
    }
    // Features are hex, so {1a} gives 0x1a.
    if (at_ < s_.size() && s_[at_] == '{') {
      size_t end = s_.find('}', at_);
      if (end == std::string::npos) return -1;
      (*nodes)[index].features = static_cast<uint32_t>(
          std::stoul(s_.substr(at_ + 1, end - at_ - 1), nullptr, 16));
      at_ = end + 1;
    }
    if (at_ < s_.size() && s_[at_] == '(') {
      ++at_;
      // Children are read until the closing ); if the text runs out first, ReadNode returns -1 and
      // the read fails.
      for (;;) {
        Skip();
        if (at_ < s_.size() && s_[at_] == ')') {
          ++at_;
          break;
        }
        int child = ReadNode(nodes);
        if (child < 0) return -1;
        (*nodes)[index].children.push_back(child);
      }
    }
    return index;
  }
  // Refers to the caller's string, so the reader must not outlive it.
  const std::string& s_;
  size_t at_ = 0;
};

// Copies the i-th record byte-wise out of the raw buffer rather than reading it through a cast
// pointer.
Reading ReadingAt(const ReadingList& list, int32_t i) {
  Reading r;
  std::memcpy(&r, list.base + i * sizeof(Reading), sizeof r);
  return r;
}

// The reading of |node|'s word, or -1.
int32_t FindReading(const ParsedNode& node, const char* text, const ReadingList& list,
                    int32_t count) {
  // seen counts the start offsets of matching readings, so a run of readings at one place counts
  // once; with occurrence 2, the first matching reading at the word's second place is chosen.
  int seen = 0;
  int32_t last_start = -1;
  for (int32_t i = 0; i < count; ++i) {
    Reading r = ReadingAt(list, i);
    if (r.start < 0 || r.length <= 0) continue;
    if (std::string(text + r.start, r.length) != node.word) continue;
    char name[8] = "";
    PosCodeName(static_cast<uint16_t>(r.posCode) >> 4, name);
    // The tag matches as a prefix of the part-of-speech name, so an empty tag accepts any reading.
    if (!node.tag.empty() && std::strncmp(name, node.tag.c_str(), node.tag.size()) != 0) {
      continue;
    }
    if (r.start != last_start) {
      ++seen;
      last_start = r.start;
    }
    if (seen == node.occurrence) return i;
  }
  return -1;
}

// Little-endian: 0x1234 is written as 34 12.
void Put16(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// The live HandParses; the two stage functions reach it only through this pointer.
HandParses* g_hand = nullptr;

}  // namespace

std::vector<uint8_t> WriteParse(const std::string& notation, const char* text,
                                const ReadingList& readings, int32_t reading_count,
                                std::string* error) {
  std::vector<ParsedNode> nodes;
  if (!NotationReader(notation).Read(&nodes, error)) return {};
  // One per node with a word: its reading index, the dictionary entry whose frame gives the slots,
  // and each slot's letter paired with the child that fills it.
  struct Word {
    int32_t reading;
    uint16_t entry;
    std::vector<std::pair<char, int>> slots;  // letter, node or -1
  };
  std::vector<Word> words;
  std::vector<int> word_of(nodes.size(), -1);
  for (size_t n = 0; n < nodes.size(); ++n) {
    if (nodes[n].word.empty()) continue;
    int32_t r = FindReading(nodes[n], text, readings, reading_count);
    if (r < 0) {
      *error = "no reading for \"" + nodes[n].word + "\" (" + nodes[n].tag + ")";
      return {};
    }
    Reading reading = ReadingAt(readings, r);
    Word w{r, reading.readingIndex, {}};
    DictRecord* record = nullptr;
    DictRecordSections sections;
    // If the record can't be fetched or split, the word keeps its own reading index as entry and
    // gets no slots.
    if (GetDictRecord(reading.sourceKind, reading.recordRef, &record) == 0 &&
        SplitDictRecord(record, &sections) == 0 &&
        reading.readingIndex < record->readingCount) {
      const DictReading& entry = sections.readings[reading.readingIndex];
      // A frame_rep in range names the reading that carries the frame; otherwise the word's own
      // reading is used.
      w.entry =
          entry.frame_rep < record->readingCount ? entry.frame_rep : reading.readingIndex;
      std::vector<bool> taken(nodes.size(), false);
      // Each frame item takes the first child of its letter not already taken, so two O children
      // fill two O slots in order; an item with no such child gets -1.
      for (int i = 0; i < entry.item_count; ++i) {
        char letter = sections.features[entry.first_item + i].label;
        int filler = -1;
        for (int c : nodes[n].children) {
          if (nodes[c].cat == letter && !taken[c]) {
            filler = c;
            taken[c] = true;
            break;
          }
        }
        w.slots.push_back({letter, filler});
      }
    }
    word_of[n] = static_cast<int>(words.size());
    words.push_back(w);
  }
  // parent and next come from the children lists: for S(N V), both N and V have parent S, and the
  // next of N is V.
  std::vector<int> parent(nodes.size(), -1);
  std::vector<int> next(nodes.size(), -1);
  for (size_t n = 0; n < nodes.size(); ++n) {
    const std::vector<int>& c = nodes[n].children;
    for (size_t i = 0; i < c.size(); ++i) {
      parent[c[i]] = static_cast<int>(n);
      if (i + 1 < c.size()) next[c[i]] = c[i + 1];
    }
  }
  size_t slot_count = 0;
  for (const Word& w : words) slot_count += w.slots.size();
  std::vector<uint8_t> out;
  // Header: the node, word and slot counts, then zero score and sentence type, then two zero
  // bytes, 12 bytes in all.
  Put16(&out, static_cast<uint16_t>(nodes.size()));
  Put16(&out, static_cast<uint16_t>(words.size()));
  Put16(&out, static_cast<uint16_t>(slot_count));
  Put16(&out, 0);  // score
  Put16(&out, 0);  // sentence type
  out.push_back(0);
  out.push_back(0);
  auto link = [](int v) { return v < 0 ? kNone : static_cast<uint16_t>(v); };
  // Each node record is 16 bytes: parent, next sibling, first child and word index as links, then
  // features, category, a word flag and two zero bytes.
  for (size_t n = 0; n < nodes.size(); ++n) {
    Put16(&out, link(parent[n]));
    Put16(&out, link(next[n]));
    Put16(&out, link(nodes[n].children.empty() ? -1 : nodes[n].children[0]));
    Put16(&out, link(word_of[n]));
    Put32(&out, nodes[n].features);
    out.push_back(static_cast<uint8_t>(nodes[n].cat));
    out.push_back(word_of[n] >= 0 ? 1 : 0);
    Put16(&out, 0);
  }
  // Word records are 20 bytes each; first_slot indexes the flat slot list written next, so each
  // word's slots follow those of the words before it.
  uint16_t first_slot = 0;
  for (const Word& w : words) {
    Put16(&out, static_cast<uint16_t>(w.reading));
    Put16(&out, 0);
    Put16(&out, w.entry);
    Put16(&out, w.slots.empty() ? kNone : first_slot);
    Put32(&out, 0);
    Put32(&out, 0xFFFFFFFF);
    Put32(&out, 0);
    first_slot = static_cast<uint16_t>(first_slot + w.slots.size());
  }
  for (const Word& w : words) {
    for (size_t i = 0; i < w.slots.size(); ++i) {
      // Flag 0x01 marks that another slot of the same word follows; 0x02 marks a slot with no
      // filler.
      uint8_t flags =
          (i + 1 < w.slots.size() ? 0x01 : 0) | (w.slots[i].second < 0 ? 0x02 : 0);
      out.push_back(static_cast<uint8_t>(w.slots[i].first));
      out.push_back(flags);
      Put16(&out, link(w.slots[i].second));
    }
  }
  return out;
}

// Lists each reading of text as its index, word, part-of-speech name, source kind and reading
// index, one per line, which shows the words and tags a notation can name. Every call reuses the
// same static buffer.
std::string DescribeReadings(const char* text) {
  static uint8_t buffer[kReadingBufferSize];
  int16_t start = 0;
  int16_t length = static_cast<int16_t>(std::strlen(text));
  Status count = LookUpSentence(text, buffer, sizeof buffer, &start, &length, 0x08, 1);
  std::string out;
  ReadingList list = {buffer, sizeof buffer,
                      static_cast<uint32_t>(count > 0 ? count * 16 : 0)};
  for (int32_t i = 0; i < count; ++i) {
    Reading r = ReadingAt(list, i);
    char name[8] = "";
    PosCodeName(static_cast<uint16_t>(r.posCode) >> 4, name);
    out += std::to_string(i) + " " + std::string(text + r.start, r.length) + " :" + name +
           " kind " + std::to_string(r.sourceKind) + " reading " +
           std::to_string(r.readingIndex) + "\n";
  }
  return out;
}

// Stands in for the chart stage and only records the sentence, which HandBuild reads, so this
// stage must run first.
Status HandParseChart(int16_t, ReadingList*, int32_t, const char* text, int32_t) {
  g_hand->text_ = text;
  return 0;
}

// Writes up to wanted parses of the recorded sentence back to back into buffer and returns how
// many were written; a sentence with no entry gives 0.
Status HandBuild(int32_t wanted, ReadingList* readings, int32_t count, uint8_t* buffer,
                 int32_t size) {
  for (const auto& [sentence, notations] : g_hand->trees_) {
    if (sentence != g_hand->text_) continue;
    int32_t written = 0;
    int32_t used = 0;
    for (const std::string& notation : notations) {
      if (written >= wanted) break;
      std::vector<uint8_t> parse =
          WriteParse(notation, g_hand->text_.c_str(), *readings, count, &g_hand->error_);
      // An empty parse means WriteParse failed and left its reason in error_. A parse that would
      // reach size stops the writing, and the parses already written still count.
      if (parse.empty() || used + static_cast<int32_t>(parse.size()) >= size) break;
      std::memcpy(buffer + used, parse.data(), parse.size());
      used += static_cast<int32_t>(parse.size());
      ++written;
    }
    return written;
  }
  return 0;
}

// Starts from the engine's own stages and replaces only the chart and build steps, so the lookup
// and later stages stay the engine's.
HandParses::HandParses() {
  g_hand = this;
  AnalysisStages stages = EngineAnalysisStages();
  stages.parse_chart = &HandParseChart;
  stages.build_parse_structure = &HandBuild;
  InstallAnalysisStages(&stages);
}

HandParses::~HandParses() {
  // Uninstalls the stages before clearing g_hand, so no stage runs against an object that is being
  // destroyed.
  InstallAnalysisStages(nullptr);
  g_hand = nullptr;
}

// A sentence already set gets its notations replaced, so each sentence has one entry and
// HandBuild's first match is the only one.
void HandParses::Set(const std::string& sentence, std::vector<std::string> notations) {
  for (auto& entry : trees_) {
    if (entry.first == sentence) {
      entry.second = std::move(notations);
      return;
    }
  }
  trees_.emplace_back(sentence, std::move(notations));
}
