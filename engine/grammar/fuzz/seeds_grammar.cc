// Seeds of fuzz_grammar_file: the small fixture grammar, which loads whole;
// its code half alone and the fixture with a jump past its rule's end, which
// load their codes and have their rules refused; and the built grammar file,
// which loads whole.

#include <filesystem>
#include <string>

#include "engine/fuzz/seeds.h"
#include "engine/grammar/fuzz/grammar_image.h"
#include "engine/grammar/grammar_rules.h"
#include "lexicon/base/status.h"
#include "lexicon/grammar/grammar_codes.h"
#include "platform/file_bytes.h"
#include "platform/fuzz_seeds.h"
#include "platform/process_scratch.h"

namespace engine_seeds {

namespace {

// Loads |bytes| as a grammar file as the fuzzer does: the status of the code
// half in |*codes| and of the rule half (when the codes loaded) in |*rules|.
bool Load(const std::string& bytes, Status* codes, Status* rules) {
  const std::string base = process_scratch::Path("engine_fuzz_seeds", "grammar");
  if (!file_bytes::Write(base + ".dat", bytes)) return false;
  *codes = LoadGrammarCodes(base.c_str());
  *rules = *codes == 0 ? LoadGrammarRules() : *codes;
  FreeGrammarRules();
  FreeGrammarCodes();
  std::filesystem::remove(base + ".dat");
  return true;
}

// Writes |bytes| as the seed |name| when they load as |codes| and |rules|.
bool WriteChecked(const std::filesystem::path& folder, const std::string& name,
                  const std::string& bytes, Status codes, Status rules) {
  Status loaded_codes = 0;
  Status loaded_rules = 0;
  bool ok = fuzz_seeds::Check(Load(bytes, &loaded_codes, &loaded_rules),
                              "cannot write the grammar " + name) &&
            fuzz_seeds::Check(loaded_codes == codes && loaded_rules == rules,
                              "the grammar " + name + " loads with codes " +
                                  std::to_string(loaded_codes) + ", rules " +
                                  std::to_string(loaded_rules) + " in place of " +
                                  std::to_string(codes) + ", " + std::to_string(rules));
  return ok && fuzz_seeds::Write(folder / name, bytes);
}

}  // namespace

bool WriteGrammarFiles(const std::filesystem::path& folder) {
  using namespace grammar_image;
  const Image g = MakeImage();
  const std::string bytes = g.Bytes();
  bool ok = WriteChecked(folder, "fixture", bytes, 0, 0);
  ok &= WriteChecked(folder, "code-half", bytes.substr(0, g.CodeSize()), 0,
                     status::kShortRead);
  Image bad = MakeImage();
  bad.elements[4].category = kElementMarker | 9;
  ok &= WriteChecked(folder, "bad-jump", bad.Bytes(), 0, status::kBadRecord);
  const std::string built = std::string(VELL_DATA_DIR) + "/sys/grammar.dat";
  std::string built_bytes;
  ok &= fuzz_seeds::Check(file_bytes::Read(built, &built_bytes),
                          "cannot read the built grammar " + built) &&
        WriteChecked(folder, "built", built_bytes, 0, 0);
  return ok;
}

}  // namespace engine_seeds
