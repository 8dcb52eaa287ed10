// Loads arbitrary bytes as a grammar file and runs every look-up over what
// loaded: a damaged file must be refused with a status, never read past a
// table.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/grammar/grammar_rules.h"
#include "lexicon/grammar/grammar_codes.h"
#include "platform/file_bytes.h"
#include "platform/process_scratch.h"

namespace {

// Built once per process; every input reuses the same scratch file.
const std::string& BasePath() {
  static const std::string base = process_scratch::Path("fuzz_grammar_file", "grammar");
  return base;
}

void Exercise() {
  const GrammarCodeTables& g = GrammarCodes();
  for (int i = 0; i < g.name_count; ++i) {
    char name[5] = {g.names[i].name[0], g.names[i].name[1], g.names[i].name[2],
                    g.names[i].name[3], '\0'};
    FindPosCode(name);
  }
  // Numbers run from two below zero to two past the last index, so each look-up also meets values
  // outside the loaded tables.
  for (int n = -2; n <= g.index_count + 1; ++n) {
    char out[kPosTagSize];
    PosCodeName(n, out);
    FormatPosTag(static_cast<PosCode>(n << 4 | (n & 15)), out);
    ParsePosTag(out);
    TestPosFlags(static_cast<PosCode>(n << 4), 0xFF);
    char name[kWordClassNameSize];
    WordClassName(n, name, sizeof(name));
    ClassifyPosCode(n);
  }
  for (int i = -1; i <= 16; ++i) {
    FindPosSubclass(PosSubclassLetter(i));
    PosSubclassValue(i);
  }
  char stamp[kGrammarRuleStampSize];
  GrammarRuleStamp(stamp);
}

}  // namespace

// The codes are loaded from the base path while the bytes are written to base plus .dat; rules and
// look-ups run only when the codes load. Both halves are freed and the file is removed on every
// path after the write, so each input starts clean.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = BasePath() + ".dat";
  if (!file_bytes::Write(path, data, size)) return 0;
  if (LoadGrammarCodes(BasePath().c_str()) == 0) {
    LoadGrammarRules();
    Exercise();
  }
  FreeGrammarRules();
  FreeGrammarCodes();
  std::remove(path.c_str());
  return 0;
}
