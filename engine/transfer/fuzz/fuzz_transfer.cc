// Feeds the transfer and generation arbitrary parse trees over a sentence's
// real readings, through the engine's TranslateSimple.
//
// Input: the sentence up to the first NUL, then one mode byte, then the tree.
// Mode byte even: the rest is taken as a serialized parse as it stands (the
// loader's checks).  Odd: the rest describes a tree that is always well
// formed, so that the passes and generation see deep and odd shapes: per node
// 4 bytes (the parent among the nodes before it, the category from the
// letters the passes know, a word, feature bits from the bits they test),
// and per word its reading; the slots name random nodes.  Bits 1-3 of the
// mode byte set the modes O (clauses placed), I and D.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/control/sentence_driver.h"

namespace {

constexpr char kCategories[] = "z123456789VSOQCDPXTAUNEGMJKRWY.,:;@`$*&+!?BHIL";
constexpr uint32_t kBits[] = {
    0x0,       0x200,     0x4,        0x10,       0x20,    0x80,    0x400,    0x800,
    0x1000,    0x2000,    0x4000,     0x8000,     0x10000, 0x40000, 0x400000, 0x800000,
    0x2000000, 0x4000000, 0x10000000, 0x40000000, 0xF0,    0x40,    0x300000};

std::vector<uint8_t> g_parse;
bool g_ready = false;

Status NoChart(int16_t, ReadingList*, int32_t, const char*, int32_t) { return 0; }

Status FuzzBuild(int32_t, ReadingList*, int32_t, uint8_t* buffer, int32_t size) {
  if (g_parse.empty() || static_cast<int32_t>(g_parse.size()) > size) return 0;
  std::memcpy(buffer, g_parse.data(), g_parse.size());
  return 1;
}

void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A well-formed tree from the bytes.
std::vector<uint8_t> TreeFrom(const uint8_t* data, size_t size) {
  size_t nodes = size / 4 < 200 ? size / 4 : 200;
  if (nodes == 0) return {};
  std::vector<int> parent(nodes, -1), first(nodes, -1), next(nodes, -1), last(nodes, -1);
  for (size_t i = 1; i < nodes; ++i) {
    int p = data[4 * i] % static_cast<int>(i);
    parent[i] = p;
    if (last[p] < 0) {
      first[p] = static_cast<int>(i);
    } else {
      next[last[p]] = static_cast<int>(i);
    }
    last[p] = static_cast<int>(i);
  }
  size_t words = 0;
  std::vector<int> word(nodes, -1);
  for (size_t i = 0; i < nodes; ++i) {
    if (data[4 * i + 2] & 1) word[i] = static_cast<int>(words++);
  }
  std::vector<uint8_t> out;
  size_t slots = words;
  Put16(&out, static_cast<uint32_t>(nodes));
  Put16(&out, static_cast<uint32_t>(words));
  Put16(&out, static_cast<uint32_t>(slots));
  Put16(&out, 0);
  Put16(&out, 0);
  Put16(&out, 0);
  auto link = [](int v) { return v < 0 ? 0x8000u : static_cast<uint32_t>(v); };
  for (size_t i = 0; i < nodes; ++i) {
    Put16(&out, link(parent[i]));
    Put16(&out, link(next[i]));
    Put16(&out, link(first[i]));
    Put16(&out, link(word[i]));
    Put32(&out, kBits[data[4 * i + 3] % std::size(kBits)] |
                    kBits[(data[4 * i + 3] >> 4) % std::size(kBits)]);
    out.push_back(
        static_cast<uint8_t>(kCategories[data[4 * i + 1] % (sizeof kCategories - 1)]));
    out.push_back(word[i] >= 0 ? 1 : 0);
    Put16(&out, 0);
  }
  for (size_t w = 0; w < words; ++w) {
    uint8_t b = data[(4 * w + 2) % size];
    Put16(&out, b >> 1);  // a reading number, often one of the sentence's
    Put16(&out, 0);
    Put16(&out, b & 1);
    Put16(&out, static_cast<uint32_t>(w));
    Put32(&out, kBits[b % std::size(kBits)]);
    Put32(&out, 0xFFFFFFFF);
    Put32(&out, 0);
  }
  for (size_t s = 0; s < slots; ++s) {
    uint8_t b = data[(4 * s + 1) % size];
    out.push_back(static_cast<uint8_t>("SOQCPV-=/"[b % 9]));
    out.push_back(static_cast<uint8_t>(b & 3));
    Put16(&out, b % (nodes + 1) == nodes ? 0x8000u : b % nodes);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_ready) {
    g_ready = EngInit(VELL_DATA_DIR) == 0;
    if (!g_ready) __builtin_trap();
    AnalysisStages stages = EngineAnalysisStages();
    stages.parse_chart = &NoChart;
    stages.build_parse_structure = &FuzzBuild;
    InstallAnalysisStages(&stages);
  }
  const void* nul = std::memchr(data, 0, size);
  if (nul == nullptr) return 0;
  size_t text_size = static_cast<const uint8_t*>(nul) - data;
  if (text_size + 2 > size) return 0;
  std::string text(reinterpret_cast<const char*>(data), text_size);
  uint8_t mode = data[text_size + 1];
  const uint8_t* tree = data + text_size + 2;
  size_t tree_size = size - text_size - 2;
  if ((mode & 1) == 0) {
    g_parse.assign(tree, tree + tree_size);
  } else {
    g_parse = TreeFrom(tree, tree_size);
  }
  std::string letters = "K";
  if ((mode & 2) != 0) letters += 'O';
  if ((mode & 4) != 0) letters += 'I';
  if ((mode & 8) != 0) letters += 'D';
  EngSetMode(letters.c_str());
  char output[4096];
  Status s = EngTranslateSimple(0, text.c_str(), nullptr, sizeof output, output, nullptr,
                                nullptr);
  if (s >= 0 && std::memchr(output, '\0', sizeof output) == nullptr) __builtin_trap();
  return 0;
}
