#include "client/grammar/check_loop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "client/grammar/tests/checker_fixture.h"
#include "platform/tests/bounded_child.h"

namespace grammar {
namespace {

using checker_fixture::CheckerFolder;

struct Ui : CheckerUi {
  void ShowMessage(const std::string& text, bool) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// The caller's side: a text with a selection, edited through Replace as
// the workbench's edit window is.
struct Host : CheckHost {
  void Select(int32_t start, int32_t end) override {
    sel_start = start;
    sel_end = end;
    selections.push_back(text.substr(start, end - start));
  }
  bool Replace(const std::string& t) override {
    if (refuse) return false;
    text.replace(sel_start, sel_end - sel_start, t);
    sel_end = sel_start + static_cast<int32_t>(t.size());
    return true;
  }
  void PutCaret(int32_t position) override { caret = position; }
  void ShowMessage(const std::string& t, bool) override { messages.push_back(t); }
  int RunDialog(CheckLoop& loop) override {
    const ErrorRecord& e = loop.current_error();
    shown.push_back(loop.sentence().substr(e.start, e.length));
    return act ? act(loop) : kDialogDone;
  }
  std::string text;
  int32_t sel_start = 0, sel_end = 0, caret = -1;
  std::vector<std::string> selections, messages, shown;
  std::function<int(CheckLoop&)> act;
  bool refuse = false;  // the caller refuses every change
};

// Takes the first candidate (or the dictionary's first suggestion).
int Change(CheckLoop& loop) {
  const ErrorRecord& e = loop.current_error();
  std::string candidate;
  if (e.has_alternative_span && e.candidates.empty()) {
    std::string edited = loop.sentence();
    edited.erase(e.alternative_start, e.alternative_length);
    loop.TakeOverEditedSentence(edited);
    return kDialogDone;
  }
  if (!e.candidates.empty()) {
    candidate = e.candidates[0];
  } else {
    std::vector<std::string> list;
    loop.checker().library().SpellingAlternatives(
        loop.sentence().substr(e.start, e.length), &list, nullptr, 0,
        loop.checker().user());
    candidate = list.empty() ? "" : list[0];
  }
  std::string edited = loop.sentence();
  edited.replace(e.start, e.length, candidate);
  loop.TakeOverEditedSentence(edited);
  return kDialogDone;
}

class CheckLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(checker_.StartGrammarCheck(folder_.Common(), 1, 109), 0);
  }
  int Run(const std::string& text, bool check_all = false) {
    host_.text = text;
    CheckLoop loop(&checker_, &host_);
    return loop.CheckTextGrammar(host_.text, 0, static_cast<int32_t>(text.size()),
                                 check_all);
  }
  CheckerFolder folder_;
  Ui ui_;
  GrammarChecker checker_{&ui_};
  Host host_;
};

TEST_F(CheckLoopTest, ShowsEveryFindingAndSelectsSentencesWithoutLineEnds) {
  EXPECT_EQ(Run("I ate a apple.  \r\nThe the cat sat.\r\n\r\nAll is well."), kDone);
  EXPECT_EQ(host_.shown, (std::vector<std::string>{"a", "The the"}));
  EXPECT_EQ(host_.selections, (std::vector<std::string>{
                                  "I ate a apple.", "The the cat sat.", "All is well."}));
  EXPECT_EQ(host_.caret, static_cast<int32_t>(host_.text.size()));
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(CheckLoopTest, ChangesEditTheTextAndLaterSentencesStayInPlace) {
  host_.act = Change;
  EXPECT_EQ(Run("I ate a apple.  \r\nShe recieved teh letter.\r\nThe the end."), kDone);
  EXPECT_EQ(host_.text, "I ate an apple.  \r\nShe received the letter.\r\nThe end.");
  // The second sentence is selected at its shifted place, and each edited
  // sentence is checked again (one error left after the first change).
  EXPECT_EQ(host_.shown, (std::vector<std::string>{"a", "recieved", "teh", "The the"}));
  EXPECT_NE(std::find(host_.selections.begin(), host_.selections.end(),
                      "She recieved teh letter."),
            host_.selections.end());
}

TEST_F(CheckLoopTest, RefusedChangeLeavesTextAndLoopAsTheyWere) {
  host_.refuse = true;
  bool refused = false;
  host_.act = [&refused](CheckLoop& loop) {
    if (loop.sentence() != "I ate a apple.") return kDialogDone;
    std::string edited = loop.sentence();
    edited.replace(loop.current_error().start, loop.current_error().length, "an");
    EXPECT_FALSE(loop.TakeOverEditedSentence(edited));
    refused = loop.change_refused();
    // Nothing to undo and the sentence shown is still the caller's.
    EXPECT_FALSE(loop.CanUndo());
    EXPECT_EQ(loop.sentence(), "I ate a apple.");
    return kDialogDone;
  };
  EXPECT_EQ(Run("I ate a apple. Teh end."), kDone);
  EXPECT_TRUE(refused);
  EXPECT_EQ(host_.text, "I ate a apple. Teh end.");
  // The next sentence is still found at its place.
  EXPECT_EQ(host_.shown, (std::vector<std::string>{"a", "Teh"}));
}

TEST_F(CheckLoopTest, StopAndSkipSentence) {
  host_.act = [](CheckLoop& loop) {
    loop.RequestStop();
    return kDialogDone;
  };
  EXPECT_EQ(Run("Teh one.  Teh two."), kCheckStopped);
  EXPECT_EQ(host_.shown.size(), 1u);
  EXPECT_EQ(host_.sel_start, 0);
  EXPECT_EQ(host_.sel_end, 0);

  host_ = Host();
  host_.act = [](CheckLoop& loop) {
    loop.SkipSentence();
    return kDialogDone;
  };
  EXPECT_EQ(Run("Teh teh one. Teh two."), kDone);
  EXPECT_EQ(host_.shown, (std::vector<std::string>{"Teh", "Teh"}));
}

TEST_F(CheckLoopTest, RuleSwitchedOffShowsNothingAndDialogAgainRepeats) {
  uint8_t off = kRuleOff;
  ASSERT_EQ(checker_.library().Gprofile(kTypeWordUse, 0, kProfileSetRun, &off,
                                        kRuleArticle, checker_.user()),
            kDone);
  EXPECT_EQ(Run("I ate a apple."), kDone);
  EXPECT_TRUE(host_.shown.empty());

  host_ = Host();
  int runs = 0;
  host_.act = [&runs](CheckLoop&) { return ++runs < 3 ? kDialogAgain : kDialogDone; };
  EXPECT_EQ(Run("Teh end."), kDone);
  EXPECT_EQ(runs, 3);
}

TEST_F(CheckLoopTest, EdgeStretches) {
  struct Case {
    const char* text;
    std::vector<std::string> messages;
  } cases[] = {
      {"", {}},
      {"\r\n\r\n", {}},
      {"x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    host_ = Host();
    EXPECT_EQ(Run(c.text), kDone);
    EXPECT_EQ(host_.messages, c.messages);
  }
  std::string many;
  for (int i = 0; i < kMaxErrors + 1; ++i) many += "zqx ";
  host_ = Host();
  EXPECT_EQ(Run(many + ". Teh end."), kDone);
  EXPECT_EQ(
      host_.messages,
      (std::vector<std::string>{"이 문장은 오류가 너무 많아서 처리할 수 없습니다."}));
  EXPECT_EQ(host_.shown, (std::vector<std::string>{"Teh"}));
}

TEST_F(CheckLoopTest, ChecksOnlyTheSelectedStretch) {
  host_.text = "Teh one. A apple. Teh three.";
  CheckLoop loop(&checker_, &host_);
  EXPECT_EQ(loop.CheckTextGrammar(host_.text, 9, 18, false), kDone);
  EXPECT_EQ(host_.shown, (std::vector<std::string>{"A"}));
  EXPECT_EQ(host_.caret, 18);
}

TEST_F(CheckLoopTest, IgnoreAllChangeAllAndUndo) {
  // Ignore all on the first "teh", change all on the first "recieved":
  // the later ones are left alone or changed without a dialog.
  host_.act = [](CheckLoop& loop) {
    const ErrorRecord& e = loop.current_error();
    const std::string span = loop.sentence().substr(e.start, e.length);
    if (span == "teh") loop.IgnoreAll();
    if (span == "recieved") loop.ChangeAll("received");
    return kDialogDone;
  };
  EXPECT_EQ(Run("The cat recieved teh box. I recieved teh letter."), kDone);
  EXPECT_EQ(host_.text, "The cat received teh box. I received teh letter.");
  // After the change the sentence is checked again: "teh" shows there.
  EXPECT_EQ(host_.shown, (std::vector<std::string>{"recieved", "teh"}));

  // A change undone puts the sentence back and shows its finding again.
  host_ = Host();
  int step = 0;
  host_.act = [&step](CheckLoop& loop) {
    ++step;
    if (step == 1) return Change(loop);
    if (step == 2) {
      EXPECT_FALSE(loop.CanUndo()) << "the change left nothing to show";
      return kDialogDone;
    }
    return kDialogDone;
  };
  EXPECT_EQ(Run("A apple fell. A apple rose."), kDone);
  EXPECT_EQ(host_.text, "An apple fell. A apple rose.");

  host_ = Host();
  step = 0;
  host_.act = [&step](CheckLoop& loop) {
    ++step;
    if (step == 1) {
      std::string edited = loop.sentence();
      edited.replace(0, 1, "An");
      edited += " teh";
      loop.TakeOverEditedSentence(edited);
      return kDialogDone;
    }
    if (step == 2) {
      EXPECT_TRUE(loop.CanUndo());
      EXPECT_TRUE(loop.UndoLastChange());
      return kDialogDone;
    }
    return kDialogDone;
  };
  EXPECT_EQ(Run("A apple fell."), kDone);
  EXPECT_EQ(host_.text, "A apple fell.");
  EXPECT_EQ(host_.shown, (std::vector<std::string>{"A", "teh", "A"}));
}

TEST(CheckerStartup, MissingFilesAndLevels) {
  CheckerFolder folder;
  Ui ui;
  {
    GrammarChecker checker(&ui);
    EXPECT_EQ(checker.StartGrammarCheck(folder.Path("none/"), 1, 109), -2);
    EXPECT_FALSE(checker.started());
    checker.EndGrammarChecker();
    EXPECT_TRUE(ui.messages.empty());
  }
  std::remove(folder.Path("sys/genpfjpa.dat").c_str());
  {
    GrammarChecker checker(&ui);
    EXPECT_EQ(checker.StartGrammarCheck(folder.Common(), 1, 109), -2);
    EXPECT_TRUE(ui.messages.empty());
  }
  std::ofstream(folder.Path("sys/genpfjpa.dat")).flush();
  GrammarChecker checker(&ui);
  ASSERT_EQ(checker.StartGrammarCheck(folder.Common(), 0, 109), 0);
  EXPECT_EQ(checker.init_record()->check_mode, kModeSpellingOnly);
  EXPECT_EQ(checker.user().database_kind, 128u);
  ASSERT_NE(checker.description(), nullptr);
  EXPECT_EQ(checker.StartGrammarCheck(folder.Common(), 1, 109), -2)
      << "a second start loads nothing";
  EXPECT_EQ(checker.InitGrammarChecker(2), 1);
  EXPECT_EQ(checker.init_record()->check_mode, kModeFull);
  EXPECT_TRUE(checker.started());
  checker.EndGrammarChecker();
  checker.EndGrammarChecker();
  EXPECT_FALSE(checker.started());
}

// Hostile files in the person's folders at the checker's start: a pipe (a
// read would block for ever), a link to /dev/zero (a read without end), a
// folder, a file far over its cap.  Each start ends at once, in a child held
// to 20 s and 256 MB more memory (each loads the spelling dictionary, about
// half a second under the sanitizers); the personal list and the rule states are
// then passed over (the checker starts), a hostile main data file fails the
// start as a missing one does.
TEST(CheckerStartup, HostileFilesInThePersonsFoldersNeverHoldTheStart) {
  namespace fs = std::filesystem;
  enum Kind { kPipe, kZero, kFolder, kHuge };
  struct Case {
    const char* file;
    Kind kind;
    int want;  // the start's result
  };
  const Case cases[] = {
      {"personal.dic", kPipe, 0},      {"personal.dic", kZero, 0},
      {"personal.dic", kFolder, 0},    {"personal.dic", kHuge, 0},
      {"grammar-rules.dat", kPipe, 0}, {"grammar-rules.dat", kHuge, 0},
      {"sys/gen3mjpa.dat", kPipe, -2}, {"sys/gen3mjpa.dat", kZero, -2},
  };
  for (const Case& c : cases) {
    CheckerFolder folder;
    const std::string path = folder.Path(c.file);
    fs::remove(path);
    switch (c.kind) {
      case kPipe:
        ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
        break;
      case kZero:
        fs::create_symlink("/dev/zero", path);
        break;
      case kFolder:
        fs::create_directory(path);
        break;
      case kHuge: {
        // 2,000,000 personal words; the other files far over their cap.
        std::ofstream out(path);
        if (std::string(c.file) == "personal.dic") {
          std::string words;
          words.reserve(2000000 * 12);
          for (int i = 0; i < 2000000; ++i) words += "word" + std::to_string(i) + '\n';
          out << words;
        } else {
          out << "/usr/share/hunspell/en_US\n";
          out.close();
          fs::resize_file(path, uintmax_t{64} << 20);
        }
        break;
      }
    }
    const std::string result = bounded_child::Run(
        [&] {
          Ui ui;
          GrammarChecker checker(&ui);
          const int started = checker.StartGrammarCheck(folder.Common(), 1, 109,
                                                        folder.Path("personal.dic"),
                                                        folder.Path("grammar-rules.dat"));
          return started == c.want ? 0 : 100 + started;
        },
        20, 256);
    EXPECT_EQ("exit 0", result) << c.file << " kind " << c.kind;
  }
}

// A personal list under its cap with more words than are kept: the first
// kMaxPersonalWords count, the rest are passed over.
TEST(CheckerStartup, PersonalWordsPastTheCapArePassedOver) {
  // Words of letters alone ("Zqvaaaa", "Zqvaaab", ...), which no dictionary holds.
  auto word = [](int i) {
    std::string w = "Zqv";
    for (int k = 0; k < 4; ++k, i /= 26) w += static_cast<char>('a' + i % 26);
    return w;
  };
  CheckerFolder folder;
  {
    std::ofstream out(folder.Path("personal.dic"));
    for (int i = 0; i <= kMaxPersonalWords; ++i) out << word(i) << '\n';
  }
  Ui ui;
  GrammarChecker checker(&ui);
  ASSERT_EQ(
      0, checker.StartGrammarCheck(folder.Common(), 1, 109, folder.Path("personal.dic"),
                                   folder.Path("grammar-rules.dat")));
  auto shown = [&](const std::string& text) {
    Host host;
    host.text = text;
    CheckLoop loop(&checker, &host);
    loop.CheckTextGrammar(host.text, 0, static_cast<int32_t>(text.size()), false);
    return host.shown;
  };
  EXPECT_TRUE(shown(word(0) + " is here.").empty());
  EXPECT_TRUE(shown(word(kMaxPersonalWords - 1) + " is here.").empty());
  EXPECT_EQ(std::vector<std::string>{word(kMaxPersonalWords)},
            shown(word(kMaxPersonalWords) + " is here."));
}

// The long-term rule states kept apart from a read-only second data file:
// made from it on the first start, written and read there after.
TEST(CheckerStartup, RuleStatesKeptInTheirOwnFile) {
  CheckerFolder folder;
  std::ofstream(folder.Path("sys/genpfjpa.dat")) << "rule 0 3 1 off\n";
  const std::string states = folder.Path("states.dat");
  Ui ui;
  auto query = [](GrammarChecker& checker, uint8_t type, uint8_t number) {
    uint8_t status = kRuleOn;
    EXPECT_EQ(checker.library().Gprofile(type, 0, kProfileQuery, &status, number,
                                         checker.user()),
              kDone);
    return status;
  };
  {
    GrammarChecker checker(&ui);
    ASSERT_EQ(checker.StartGrammarCheck(folder.Common(), 1, 109, "", states), 0);
    EXPECT_EQ(query(checker, kTypeCapitals, kRuleSentenceCapital), kRuleOff)
        << "the shipped states are taken over";
    uint8_t off = kRuleOff;
    ASSERT_EQ(checker.library().Gprofile(kTypeWordUse, 0, kProfileSetLongTerm, &off,
                                         kRuleArticle, checker.user()),
              kDone);
  }
  std::ifstream shipped(folder.Path("sys/genpfjpa.dat"));
  std::stringstream text;
  text << shipped.rdbuf();
  EXPECT_EQ(text.str(), "rule 0 3 1 off\n") << "the shipped file is left alone";
  GrammarChecker again(&ui);
  ASSERT_EQ(again.StartGrammarCheck(folder.Common(), 1, 109, "", states), 0);
  EXPECT_EQ(query(again, kTypeWordUse, kRuleArticle), kRuleOff);
  // A place where the file cannot be made fails the start.
  GrammarChecker nowhere(&ui);
  EXPECT_EQ(
      nowhere.StartGrammarCheck(folder.Common(), 1, 109, "", folder.Path("no/such.dat")),
      -2);
}

TEST(CheckerStartup, BadDictionaryShowsItsMessage) {
  CheckerFolder folder;
  std::ofstream(folder.Path("sys/gen3mjpa.dat")) << "/nonexistent/en_XX\n";
  Ui ui;
  GrammarChecker checker(&ui);
  EXPECT_EQ(checker.StartGrammarCheck(folder.Common(), 1, 109), -2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(
      ui.messages[0].find("sys/gen3mjpa.dat 은(는) 유효한 데이터베이스 파일이 아니므로"),
      std::string::npos);
}

}  // namespace
}  // namespace grammar
