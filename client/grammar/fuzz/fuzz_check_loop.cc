// Feeds random text to the check loop with a host that edits its copy of
// the text as the workbench does and takes a random action at each
// finding: skip, change to the first candidate, delete the span, edit by
// hand, skip the sentence or stop.  Every span the loop selects lies inside
// the host's text, every error span inside its sentence, and the loop ends.
//
// Input: one byte of actions for every eight findings, then the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/grammar/check_loop.h"

namespace {

using namespace grammar;

struct Ui : CheckerUi {
  void ShowMessage(const std::string&, bool) override {}
};

struct Host : CheckHost {
  void Select(int32_t start, int32_t end) override {
    if (start < 0 || end < start || end > static_cast<int32_t>(text.size())) std::abort();
    sel_start = start;
    sel_end = end;
  }
  bool Replace(const std::string& t) override {
    text.replace(sel_start, sel_end - sel_start, t);
    return true;
  }
  void PutCaret(int32_t position) override {
    if (position < 0 || position > static_cast<int32_t>(text.size())) std::abort();
  }
  void ShowMessage(const std::string&, bool) override {}
  int RunDialog(CheckLoop& loop) override {
    const ErrorRecord& e = loop.current_error();
    const std::string& s = loop.sentence();
    if (e.start < 0 || e.length < 0 ||
        static_cast<size_t>(e.start) + e.length > s.size()) {
      std::abort();
    }
    if (++dialogs > 4000) std::abort();  // the loop must move on
    const uint8_t action = at < actions.size() ? actions[at++] : 0;
    std::string edited = s;
    switch (action % 6) {
      case 1:
        if (!e.candidates.empty()) {
          edited.replace(e.start, e.length, e.candidates[0]);
          loop.TakeOverEditedSentence(edited);
        }
        break;
      case 2:
        edited.erase(e.start, e.length);
        loop.TakeOverEditedSentence(edited);
        break;
      case 3:
        edited.insert(e.start, "xq ");
        loop.TakeOverEditedSentence(edited);
        break;
      case 4:
        loop.SkipSentence();
        break;
      case 5:
        if (action & 0x80) loop.RequestStop();
        break;
      default:
        break;
    }
    return kDialogDone;
  }
  std::string text;
  std::string actions;
  size_t at = 0;
  int dialogs = 0;
  int32_t sel_start = 0, sel_end = 0;
};

Ui ui;
GrammarChecker* checker = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (checker == nullptr) {
    checker = new GrammarChecker(&ui);
    if (checker->StartGrammarCheck(std::string(VELL_DATA_DIR) + "/", 1, 109,
                                   "/dev/null") != 0) {
      std::abort();
    }
  }
  if (size == 0) return 0;
  const size_t action_bytes = std::min<size_t>(size, 1 + data[0] % 16);
  Host host;
  host.actions.assign(reinterpret_cast<const char*>(data), action_bytes);
  host.text.assign(reinterpret_cast<const char*>(data) + action_bytes,
                   size - action_bytes);
  CheckLoop loop(checker, &host);
  const std::string original = host.text;
  loop.CheckTextGrammar(original, 0, static_cast<int32_t>(original.size()), data[0] & 1);
  return 0;
}
