// Parses arbitrary token streams, over the built grammar or over arbitrary
// grammar-file bytes, and builds their parse structures: whatever the readings
// and the rules, the parser and the builder end with a status and never
// write past a table.
//
// Input: byte 0 even: a token stream over the built grammar; odd: the rest up
// to a 0xFF 0xFE pair is a grammar file, the bytes behind it a token stream.
// A token stream is a run of 4-byte readings: category (two bytes, taken
// modulo the grammar's category numbers), subclass and length in the low
// nibble of the last byte (its bit 0x80: the reading starts where the one
// before it does).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/analysis/chart_parser.h"
#include "engine/analysis/parse_builder.h"
#include "engine/control/engine_control.h"
#include "engine/grammar/grammar_rules.h"
#include "lexicon/base/server_hooks.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"
#include "platform/file_bytes.h"
#include "platform/process_scratch.h"

namespace {

// The stop hook of the fuzz run: never a stop, never a time-out.
class NeverStop : public ServerHooks {
 public:
  int CheckTranStop() override { return kTranGoOn; }
};

bool Start() {
  static NeverStop hooks;
  InstallServerHooks(&hooks);
  return EngineInit(VELL_DATA_DIR) == 0;
}

void ParseStream(const uint8_t* data, size_t size) {
  const GrammarCodeTables& g = GrammarCodes();
  if (g.index_count == 0) return;
  std::vector<Reading> readings;
  std::string text;
  for (size_t i = 0; i + 4 <= size && readings.size() < 2100; i += 4) {
    Reading r{};
    int number = (data[i] | data[i + 1] << 8) % g.index_count;
    int subclass = data[i + 2] & 0x0F;
    int length = (data[i + 3] & 0x0F) + 1;
    bool same = (data[i + 3] & 0x80) != 0 && !readings.empty();
    if (same) {
      r.start = readings.back().start;
    } else {
      r.start = static_cast<int16_t>(text.size());
      text += std::string(static_cast<size_t>(length), 'x') + " ";
    }
    r.length = static_cast<int16_t>(length);
    r.posCode = static_cast<int16_t>(number << 4 | subclass);
    r.sourceKind = 0;  // no record: only categories that need none are parsed
    r.flags = static_cast<uint16_t>(data[i + 2] & 0x0600);
    readings.push_back(r);
  }
  if (readings.empty() || text.size() > 4000) return;
  // The readings may cover more text than the stream wrote for the first.
  text += std::string(64, ' ');
  ReadingList list{reinterpret_cast<uint8_t*>(readings.data()),
                   static_cast<uint32_t>(readings.size() * sizeof(Reading)),
                   static_cast<uint32_t>(readings.size() * sizeof(Reading))};
  auto count = static_cast<int32_t>(readings.size());
  if (ParseChart(static_cast<int16_t>(data[0] % 13), &list, count, text.c_str(),
                 data[0] & 2) < 0)
    return;
  static std::vector<uint8_t> buffer(65536);
  BuildParseStructure(1 + data[0] % 10, &list, count, buffer.data(),
                      static_cast<int32_t>(buffer.size()));
}

const std::string& GrammarBase() {
  static const std::string base = process_scratch::Path("fuzz_chart_parser", "grammar");
  return base;
}

// Loads |data| as the grammar, parses the stream under it, and puts the
// built grammar back.
void WithGrammar(const uint8_t* grammar, size_t grammar_size, const uint8_t* stream,
                 size_t stream_size, uint8_t kind) {
  std::string path = GrammarBase() + ".dat";
  if (!file_bytes::Write(path, grammar, grammar_size)) return;
  if (LoadGrammarCodes(GrammarBase().c_str()) == 0 && LoadGrammarRules() == 0 &&
      stream_size > 0) {
    std::vector<uint8_t> framed(stream, stream + stream_size);
    framed[0] = kind;
    ParseStream(framed.data(), framed.size());
  }
  std::remove(path.c_str());
  std::string built = std::string(VELL_DATA_DIR) + "/sys/grammar";
  LoadGrammarCodes(built.c_str());
  LoadGrammarRules();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = Start();
  if (!started || size < 1) return 0;
  if ((data[0] & 1) == 0) {
    ParseStream(data, size);
    return 0;
  }
  size_t split = size;
  for (size_t i = 1; i + 1 < size; ++i)
    if (data[i] == 0xFF && data[i + 1] == 0xFE) {
      split = i;
      break;
    }
  WithGrammar(data + 1, split - 1, split + 2 <= size ? data + split + 2 : nullptr,
              split + 2 <= size ? size - split - 2 : 0,
              static_cast<uint8_t>(data[0] & ~1));
  return 0;
}
