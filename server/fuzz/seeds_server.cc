// server_fuzz_seeds <root>: writes the seed inputs of the server's fuzz
// targets into <root>/<fuzz target>: edit files of sound records for the
// dump, and sequences of calls a client makes for the server-method fuzzer.

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/fuzz_seeds.h"
#include "platform/process_scratch.h"
#include "platform/text_encoding.h"
#include "server/edit_file_dump.h"
#include "server/fuzz/server_call_input.h"
#include "server/tests/edit_file_fixture.h"

namespace {

using edit_file_fixture::Record;
using server_call_input::Writer;

// The dump fuzzer reads records numbered 0, 1, 2, ... each as a length byte
// and its bytes.  Each seed is checked to dump as an edit file first.
bool WriteEditFiles(const std::filesystem::path& folder) {
  const std::vector<std::vector<std::string>> files = {
      {Record("The dog ran.", text_encoding::Cp949("개가 달렸다."))},
      {Record("First.", "One."), Record("Gone.", "x", kEditRecordDeleted),
       Record("Third.", "")},
      {Record("", ""), Record("a", "b"), Record(std::string(200, 'w'), "long")},
  };
  std::string base = process_scratch::Path("server_fuzz_seeds", "doc");
  std::string dumped = process_scratch::Path("server_fuzz_seeds", "out.txt");
  bool ok = true;
  for (size_t f = 0; f < files.size(); ++f) {
    std::vector<std::pair<int32_t, std::string>> numbered;
    std::string input;
    for (size_t r = 0; r < files[f].size(); ++r) {
      // The fuzzer gives each record's length in one byte.
      ok &= fuzz_seeds::Check(files[f][r].size() < 256, "a record over 255 bytes");
      numbered.emplace_back(static_cast<int32_t>(r), files[f][r]);
      input += static_cast<char>(files[f][r].size());
      input += files[f][r];
    }
    std::string name = "records_" + std::to_string(f);
    ok &= fuzz_seeds::Check(edit_file_fixture::Write(base, numbered) == 0 &&
                                DumpEdtFile((base + ".edt").c_str(), dumped.c_str()) == 0,
                            name + " does not dump as an edit file") &&
          fuzz_seeds::Write(folder / name, input);
  }
  return ok;
}

// Sequences of calls a client makes; session 1 is the first the input opens.
constexpr uint8_t kMine = server_call_input::kOpenedSession;

Writer OpenSession() {
  Writer w;
  w.Method(63).Path(server_call_input::kDictFolder).Number(30000).Choice(0);
  return w;
}

Writer& WithDictionaries(Writer& w) {
  // "\tW<user>\tS\tL<learn>"
  w.Method(21).Session(kMine).Choice(3);
  w.Choice(1).Path(server_call_input::kUserDict);
  w.Choice(0).Path(server_call_input::kEmpty);
  w.Choice(4).Path(server_call_input::kLearnDict);
  w.Number(0);
  return w.Method(55).Session(kMine).Text("WP");
}

Writer& Translate(Writer& w, const std::string& text, int32_t command) {
  return w.Method(6)
      .Session(kMine)
      .Number(1)
      .Text(text)
      .Number(1024)
      .Capacity(1024)
      .Bytes("")
      .Number(command);
}

Writer& Queue(Writer& w, const std::string& text, int32_t command) {
  return w.Method(74).Session(kMine).Number(1).Text(text).Bytes("").Number(65536).Number(
      command);
}

bool WriteCallsOfAClient(const std::filesystem::path& folder) {
  std::vector<Writer> seeds;

  // The dictionary methods on a new writable dictionary.
  Writer dictionary = OpenSession();
  WithDictionaries(dictionary);
  dictionary.Method(65)
      .Session(kMine)
      .Text("apple")
      .Text(text_encoding::Cp949("apple:사과"))
      .Number(0);
  dictionary.Method(65)
      .Session(kMine)
      .Text("run")
      .Text(text_encoding::Cp949("run(v,9809,ran,run):달리다"))
      .Number(1);
  dictionary.Method(51).Session(kMine).Text("apple").Number(1024).Capacity(1024);
  dictionary.Method(52)
      .Session(kMine)
      .Bytes(std::string(64, '\0'))
      .Number(1024)
      .Capacity(1024);
  dictionary.Method(53)
      .Session(kMine)
      .Bytes(std::string(64, '\0'))
      .Number(1024)
      .Capacity(1024);
  dictionary.Method(50).Session(kMine).Text("apple").Number(1024).Capacity(1024);
  dictionary.Method(49).Session(kMine).Text("apple");
  dictionary.Method(49).Session(kMine).Text("##PELL_USR##");
  dictionary.Method(3).Choice(0);
  seeds.push_back(dictionary);

  // A translation and the word methods over it.
  Writer words = OpenSession();
  WithDictionaries(words);
  Translate(words, "The dog ran home.", 0);
  words.Method(18).Session(kMine).Number(1024).Capacity(1024);
  words.Method(10).Session(kMine).Number(65536).Capacity(65536).Bytes("");
  words.Method(11).Session(kMine).Number(0).Number(4).Number(0).Number(0).Capacity(44);
  words.Method(12).Session(kMine).Number(1).Number(0).Number(256).Capacity(256);
  words.Method(14).Session(kMine).Number(1).Number(0).Number(256).Capacity(256);
  words.Method(13).Session(kMine).Number(1).Number(1);
  words.Method(19).Session(kMine);
  words.Method(70).Session(kMine).Bytes(std::string("One. Two.\0", 10)).Number(64);
  words.Method(24).Session(kMine).Text("The glorp ran.").Number(0).Number(0);
  seeds.push_back(words);

  // A queued translation, its result and a stop.
  Writer queued = OpenSession();
  queued.Method(72).Session(kMine).Choice(1);
  Translate(queued, "A cat sat.", 32788);
  queued.Method(68);
  queued.Method(67).Session(kMine).Number(1024).Capacity(1024);
  queued.Method(66).Session(kMine);
  queued.Method(67).Session(kMine).Number(0).Capacity(0);
  seeds.push_back(queued);

  // The queue of two: two sentences at the server, a third refused, the
  // answers fetched (one into too short a string), and a stop.
  Writer two = OpenSession();
  two.Method(72).Session(kMine).Choice(1);
  Queue(two, "The dog ran home.", 32788);
  Queue(two, "A cat sat.", 32789);
  Queue(two, "Too many.", 32790);
  two.Method(75).Session(kMine).Capacity(4).Capacity(65536);
  two.Method(75).Session(kMine).Capacity(1024).Capacity(65536);
  Queue(two, "Birds sing.", 32791);
  two.Method(66).Session(kMine);
  two.Method(75).Session(kMine).Capacity(1024).Capacity(65536);
  two.Method(75).Session(kMine).Capacity(1024).Capacity(65536);
  seeds.push_back(two);

  // Two clients taking turns, and the part and block methods.
  Writer turns = OpenSession();
  turns.Append(OpenSession());
  Translate(turns, "Dogs bark.", 0);
  turns.Method(1).Session(kMine + 1);
  turns.Method(10).Session(kMine).Number(1024).Capacity(1024).Bytes("");
  turns.Method(2).Session(kMine + 1);
  turns.Method(26).Session(kMine).Text("part");
  turns.Method(58).Session(kMine).Number(0).Number(5);
  turns.Method(29).Session(kMine).Number(0).Number(64).Capacity(64);
  turns.Method(37).Session(kMine).Number(2);
  turns.Method(39).Session(kMine).Number(2);
  turns.Method(27).Session(kMine);
  turns.Method(40).Session(kMine).Text("block").Number(0).Number(0);
  turns.Method(42).Session(kMine).Number(0).Number(16).Capacity(16);
  turns.Method(41).Session(kMine);
  seeds.push_back(turns);

  // Paths: the sound ones and the hostile ones.
  Writer paths = OpenSession();
  paths.Method(73).Path(server_call_input::kEditFile).Path(server_call_input::kTextFile);
  paths.Method(73).Path(server_call_input::kEditFile).Path(server_call_input::kLinkOut);
  paths.Method(73).Path(server_call_input::kFifo).Path(server_call_input::kTextFile);
  paths.Method(71).Session(kMine).Path(server_call_input::kFifo);
  paths.Method(71).Session(kMine).Path(server_call_input::kSymbolFile);
  paths.Method(69).Session(kMine).Path(server_call_input::kFifoDict);
  paths.Method(69).Session(kMine).Path(server_call_input::kUserDict);
  paths.Method(21)
      .Session(kMine)
      .Choice(1)
      .Choice(1)
      .Path(server_call_input::kLinkOut)
      .Number(0);
  paths.Method(21)
      .Session(kMine)
      .Choice(1)
      .Choice(2)
      .Path(server_call_input::kDevZero)
      .Number(0);
  seeds.push_back(paths);

  bool ok = true;
  for (size_t i = 0; i < seeds.size(); ++i) {
    // Every seed is read back as opening a session first.
    const std::vector<uint8_t>& bytes = seeds[i].bytes();
    server_call_input::Reader in(bytes.data(), bytes.size());
    std::string name = "calls_" + std::to_string(i);
    ok &= fuzz_seeds::Check(in.Method() == 63, name + " does not open a session first") &&
          fuzz_seeds::Write(folder / name, std::string(bytes.begin(), bytes.end()));
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  static const fuzz_seeds::SeedSet kSets[] = {
      {"fuzz_edit_file_dump", WriteEditFiles},
      {"fuzz_server_methods", WriteCallsOfAClient},
  };
  return fuzz_seeds::Main(argc, argv, kSets, std::size(kSets));
}
