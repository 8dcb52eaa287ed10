/*
 * Runs the look-up, the chart parser and the parse builder over one sentence and turns the result
 * into text. Analyse fills an Analysis with the readings and the serialized parses. PrintAnalysis
 * walks the parses in turn through ViewSerializedTree, moving on by each tree's size, while
 * BestTreeLine views only the first. TreeLine recurses from node 0 along child and next links,
 * SerializedTreeText lists every header, node, word and slot field, and WordText and Translation
 * turn a word into its text and its chosen sense.
 */
#include "engine/analysis/parse_printing.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/analysis/chart_parser.h"
#include "engine/analysis/parse_builder.h"
#include "lexicon/base/server_hooks.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/reading_list.h"

namespace {

// Fixed sizes of the two buffers that each Analysis owns; Analyse passes them on as the look-up's
// and the builder's limits.
constexpr int32_t kReadingBytes = 65536;
constexpr int32_t kParseBytes = 65536;

std::string WordText(const SerializedWord& w, const Reading* readings, int32_t count,
                     const char* text) {
  // An empty word, or a reading index past the list, prints as "_" and a start past the text's end
  // as "?". The length is clipped to the text, so a reading of 5 bytes from byte 8 of a 10-byte
  // text shows 2 bytes.
  if (w.reading == kSerializedEmptyWord || w.reading >= count) return "_";
  const Reading& r = readings[w.reading];
  size_t length = std::strlen(text);
  if (r.start < 0 || static_cast<size_t>(r.start) > length) return "?";
  size_t n = std::min<size_t>(static_cast<size_t>(r.length), length - r.start);
  return std::string(text + r.start, n);
}

// Empty when the record cannot be fetched or split, or when |entry| lies outside the record's
// readings; otherwise that reading's translation text.
std::string Translation(const Reading& r, int entry) {
  DictRecord* record = nullptr;
  DictRecordSections s;
  if (GetDictRecord(r.sourceKind, r.recordRef, &record) < 0 ||
      SplitDictRecord(record, &s) != 0 || entry < 0 || entry >= record->readingCount)
    return "";
  const char* t = DictRecordText(s, s.readings[entry].translation);
  return t == nullptr ? "" : t;
}

void AppendNode(const SerializedTreeView& t, uint16_t n, const Reading* readings,
                int32_t count, const char* text, unsigned shows, int depth,
                std::string* out) {
  // Recursion stops below 256 levels, so links that loop end the line instead of the stack.
  if (depth > 256) return;
  const SerializedNode& node = t.nodes[n];
  *out += '(';
  *out += static_cast<char>(node.category);
  if ((shows & kTreeBits) && node.features != 0) {
    char bits[16];
    std::snprintf(bits, sizeof bits, ":%x", node.features);
    *out += bits;
  }
  // A node's words are the word_count entries from node.word; the first follows a blank and each
  // later one a "+", so two words read "a+b".
  for (int w = 0; w < node.word_count; ++w) {
    const SerializedWord& word = t.words[node.word + w];
    *out += w == 0 ? ' ' : '+';
    *out += WordText(word, readings, count, text);
    if ((shows & kTreeEntries) && word.reading != kSerializedEmptyWord &&
        word.reading < count)
      *out += "/" + Translation(readings[word.reading], word.entry);
  }
  // Children run from node.child through each child's next until kSerializedNone, so they print in
  // their chain order.
  for (uint16_t c = node.child; c != kSerializedNone; c = t.nodes[c].next) {
    *out += ' ';
    AppendNode(t, c, readings, count, text, shows, depth + 1, out);
  }
  *out += ')';
}

// The format attribute lets the compiler check the arguments; vsnprintf cuts any output longer
// than 511 bytes.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

struct Analysis {
  std::vector<uint8_t> reading_buffer = std::vector<uint8_t>(kReadingBytes);
  std::vector<uint8_t> parse_buffer = std::vector<uint8_t>(kParseBytes);
  const Reading* readings = nullptr;
  int32_t reading_count = 0;
  Status status = 0;
};

// Looks up the whole text from position 0, parses the chart and builds up to |wanted| trees into
// the Analysis's parse buffer. A look-up with no readings becomes kNoProgress, and negative
// look-up and parse statuses pass through unchanged.
Status Analyse(const char* text, int mode, int32_t lookup_flags, int wanted,
               Analysis* a) {
  int16_t start = 0;
  auto length = static_cast<int16_t>(std::strlen(text));
  Status count = LookUpSentence(text, a->reading_buffer.data(), kReadingBytes, &start,
                                &length, lookup_flags, 1);
  if (count <= 0) return count == 0 ? status::kNoProgress : count;
  // The readings stay inside the Analysis's own buffer, so they live exactly as long as the
  // Analysis does.
  a->readings = reinterpret_cast<const Reading*>(a->reading_buffer.data());
  a->reading_count = count;
  ReadingList list;
  InitReadingList(&list, a->reading_buffer.data(), kReadingBytes);
  // The list's used size covers exactly the |count| readings that the look-up wrote.
  list.used = static_cast<uint32_t>(count * sizeof(Reading));
  Status st = ParseChart(static_cast<int16_t>(mode), &list, count, text, 0);
  if (st < 0) return st;
  return BuildParseStructure(wanted, &list, count, a->parse_buffer.data(), kParseBytes);
}

}  // namespace

std::string TreeLine(const SerializedTreeView& tree, const Reading* readings,
                     int32_t reading_count, const char* text, unsigned shows) {
  std::string out;
  AppendNode(tree, 0, readings, reading_count, text, shows, 0, &out);
  return out;
}

std::string SerializedTreeText(const SerializedTreeView& t, const Reading* readings,
                               int32_t reading_count, const char* text) {
  std::string out =
      Format("tree: %d nodes, %d words, %d slots, score %d, type %d, agreement %d\n",
             t.header.node_count, t.header.word_count, t.header.slot_count,
             t.header.score, t.header.sentence_type, t.header.agreement);
  auto link = [](uint16_t v) { return v == kSerializedNone ? -1 : static_cast<int>(v); };
  for (int i = 0; i < t.header.node_count; ++i) {
    const SerializedNode& n = t.nodes[i];
    out += Format(
        "  node %3d '%c' parent %3d next %3d child %3d word %3d x%d features %08x\n", i,
        n.category, link(n.parent), link(n.next), link(n.child),
        n.word_count > 0 ? n.word : -1, n.word_count, n.features);
  }
  for (int i = 0; i < t.header.word_count; ++i) {
    const SerializedWord& w = t.words[i];
    std::string shown = WordText(w, readings, reading_count, text);
    std::string tag = "-";
    std::string translation;
    if (w.reading != kSerializedEmptyWord && w.reading < reading_count) {
      char buffer[kPosTagSize];
      FormatPosTag(static_cast<PosCode>(readings[w.reading].posCode), buffer);
      tag = buffer;
      translation = Translation(readings[w.reading], w.entry);
    }
    out += Format(
        "  word %3d %-12s %-5s entry %2d slot %3d features %08x mask %08x%s %s\n", i,
        shown.c_str(), tag.c_str(), w.entry,
        w.first_slot == static_cast<int16_t>(kSerializedNone) ? -1 : w.first_slot,
        w.features, w.candidate_mask, w.filler ? " filler" : "", translation.c_str());
  }
  for (int i = 0; i < t.header.slot_count; ++i) {
    const SerializedSlot& s = t.slots[i];
    out += Format("  slot %3d '%c' flags %d node %d\n", i, s.letter, s.flags,
                  s.node == static_cast<int16_t>(kSerializedNone) ? -1 : s.node);
  }
  return out;
}

std::string ReadingsText(const Reading* readings, int32_t count, const char* text) {
  std::string out;
  for (int32_t i = 0; i < count; ++i) {
    const Reading& r = readings[i];
    char tag[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(r.posCode), tag);
    std::string shown(text + r.start, static_cast<size_t>(r.length));
    out += Format("  %3d %3d %-14s %-5s %s\n", i, r.start, shown.c_str(), tag,
                  Translation(r, r.readingIndex).c_str());
  }
  return out;
}

Status PrintAnalysis(const char* text, const PrintOptions& options, std::string* out) {
  Analysis a;
  // Only the serialized form asks for more than the best tree, and a count of 0 or less still asks
  // for one.
  int wanted = options.serialized ? std::max(1, options.count) : 1;
  // Each analysis has the busy time of a translation: without the mark, a
  // program that prints many analyses saw each time out once it was older
  // than the time-out.
  MarkDefaultBusy();
  Status st = Analyse(text, options.mode, options.lookup_flags, wanted, &a);
  *out += text;
  *out += '\n';
  // Readings are printed even when the parse later fails, because they are set before the chart
  // runs.
  if (options.readings && a.readings != nullptr)
    *out += "readings:\n" + ReadingsText(a.readings, a.reading_count, text);
  if (st < 0) {
    *out += Format("status %d\n", st);
    return st;
  }
  // Trees lie back to back in the parse buffer. Each view's size moves |at| to the next tree and
  // shrinks |left|, so a size that does not fit stops the walk with kBadRecord.
  const uint8_t* at = a.parse_buffer.data();
  int32_t left = kParseBytes;
  for (Status i = 0; i < st; ++i) {
    SerializedTreeView view;
    Status size = ViewSerializedTree(at, left, &view);
    if (size < 0) {
      *out += Format("tree %d: damaged\n", i);
      return status::kBadRecord;
    }
    // The one-line form covers the best tree only, prefixed with "fragments " when the parser fell
    // back to them.
    if (options.tree && i == 0)
      *out += (ChartUsedFragments() ? "fragments " : "") +
              TreeLine(view, a.readings, a.reading_count, text,
                       (options.entries ? kTreeEntries : 0u) |
                           (options.bits ? kTreeBits : 0u)) +
              "\n";
    // Serialized dumps cover the first options.count trees, which Analyse asked for.
    if (options.serialized && i < options.count)
      *out += SerializedTreeText(view, a.readings, a.reading_count, text);
    at += size;
    left -= size;
  }
  return st;
}

Status BestTreeLine(const char* text, int mode, std::string* line, bool* fragments,
                    unsigned shows) {
  line->clear();
  Analysis a;
  // Uses the look-up flags of a default PrintOptions, and |fragments| is set even when the
  // analysis fails.
  Status st = Analyse(text, mode, PrintOptions().lookup_flags, 1, &a);
  if (fragments != nullptr) *fragments = ChartUsedFragments();
  // A failed analysis returns its status with |line| left empty by the clear above.
  if (st <= 0) return st;
  SerializedTreeView view;
  // Only the first tree, the best, is viewed.
  if (ViewSerializedTree(a.parse_buffer.data(), kParseBytes, &view) < 0)
    return status::kBadRecord;
  *line = TreeLine(view, a.readings, a.reading_count, text, shows);
  return st;
}
