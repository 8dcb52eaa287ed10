// The Edit menu's commands as a user reaches them: the enabling rules of the
// view's commands, find and replace in either column with undo, the keys in
// both columns, go to, the translation lock, and the questions before a
// changed document is left or another file is replaced.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>
#include <functional>
#include <string>
#include <vector>

#include "client/app/app_commands.h"
#include "client/app/command_rules.h"
#include "client/app/main_frame.h"
#include "client/app/recent_files.h"
#include "client/app/tests/selection_locks.h"
#include "client/app/text_pane.h"
#include "client/app/translation_run.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/editor/model/text_store.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// The enabling rules as one table: each row a state and what one command
// does in it.
TEST(CommandRulesTest, EachCommandFollowsItsRowInEveryState) {
  // Each named state starts from a default CommandState and changes only the fields that name its
  // situation, so a row's outcome can be traced to those fields alone.
  CommandState idle;
  CommandState running;  // a run under way
  running.run = translation_run::kRange;
  running.running = true;
  CommandState stopping;  // idle again, the server not yet given back
  // Stopping differs from running only in run, which stays at its default; the rows below still
  // refuse Save, Open, a recent file and translate-to-end in it, so the running flag alone is
  // enough to hold those commands.
  stopping.running = true;
  CommandState pageWork;  // another part of the program keeps the document
  // The other way round from stopping: run is set but running stays false, and Find, Unlock, Save
  // As and Stop are still refused, so a non-default run alone blocks them too; Stop is enabled
  // only in the running state.
  pageWork.run = translation_run::kPageWork;
  // The lambda takes the state by value, so with() returns a changed copy and the base states keep
  // their fields; with(running, canUndo) gives a running state that can undo while later rows
  // still use the plain running state.
  auto with = [](CommandState s, auto change) {
    change(s);
    return s;
  };
  const CommandState stretch =
      with(idle, [](auto& s) { s.popup.selection = kPopupStretch; });
  // A whole-sentence selection sets both the popup's and the edit's selection kind; the rows show
  // Copy enabled for it but Find Next, alternate interpretations and correspondence refused.
  const CommandState sentences = with(idle, [](auto& s) {
    s.popup.selection = kPopupWholeSentences;
    s.editSelection = kRangeWholeSentences;
  });
  // Each of these states sets exactly one field on top of idle, so its rows test that one field
  // against the idle rows for the same command.
  const CommandState undoable = with(idle, [](auto& s) { s.canUndo = true; });
  const CommandState searched = with(idle, [](auto& s) { s.hasFindText = true; });
  const CommandState locked = with(idle, [](auto& s) { s.locked = true; });
  const CommandState page = with(idle, [](auto& s) { s.pageMode = true; });
  const CommandState changed = with(idle, [](auto& s) { s.modified = true; });
  const CommandState inPhrase = with(idle, [](auto& s) { s.popup.cellInPhrase = true; });
  const CommandState pasteable = with(idle, [](auto& s) { s.popup.canPaste = true; });
  // A batch, a spelling check or a scheduled translation holds the view.
  const CommandState busy = with(idle, [](auto& s) { s.busy = true; });
  // The spelling check needs the checker flag, and the busy flag on top of it turns it off again,
  // as the two rows below show.
  const CommandState checker = with(idle, [](auto& s) { s.checker = true; });
  // The state's name is carried only for the failure message, since the CommandState itself is not
  // printed.
  struct Case {
    const char* state_name;
    CommandState state;
    int command;
    bool enabled;
  };
  // Pairs of rows bracket each rule: Undo is on when undoable, off when idle, and off when running
  // even with canUndo set, so running outweighs the undo flag.
  const Case cases[] = {
      {"undoable", undoable, kCommandUndo, true},
      {"idle", idle, kCommandUndo, false},
      {"running", with(running, [](auto& s) { s.canUndo = true; }), kCommandUndo, false},
      {"stretch", stretch, kCommandCut, true},
      {"sentences", sentences, kCommandCopy, true},
      {"idle", idle, kCommandCopy, false},
      {"running", with(running, [](auto& s) { s.popup.selection = kPopupStretch; }),
       kCommandCopy, false},
      {"pasteable", pasteable, kCommandPaste, true},
      {"idle", idle, kCommandPaste, false},
      {"idle", idle, kCommandSelectAll, true},
      {"page", page, kCommandSelectAll, true},
      {"running", running, kCommandSelectAll, false},
      {"idle", idle, kCommandFind, true},
      {"locked", locked, kCommandReplace, true},
      {"pageWork", pageWork, kCommandFind, false},
      {"running", running, kCommandReplace, false},
      {"searched", searched, kCommandFindNext, true},
      {"searched stretch",
       with(searched, [](auto& s) { s.popup.selection = kPopupStretch; }),
       kCommandFindNext, true},
      {"searched sentences",
       with(searched, [](auto& s) { s.popup.selection = kPopupWholeSentences; }),
       kCommandFindNext, false},
      {"idle", idle, kCommandFindNext, false},
      {"page", page, kCommandGoTo, true},
      {"running", running, kCommandGoTo, false},
      {"idle", idle, kCommandLockSentence, true},
      {"locked", locked, kCommandLockSentence, true},
      {"locked", locked, kCommandUnlockSentence, true},
      {"running", running, kCommandLockSentence, false},
      {"pageWork", pageWork, kCommandUnlockSentence, false},
      {"idle", idle, kCommandTranslateToEnd, true},
      {"locked", locked, kCommandTranslateSentence, true},
      {"stopping", stopping, kCommandTranslateToEnd, false},
      {"running", running, kCommandTranslateTitle, false},
      {"idle", idle, kCommandFillFirst + 3, true},
      {"running", running, kCommandFillLast, false},
      {"running", running, kCommandStopTranslation, true},
      {"pageWork", pageWork, kCommandStopTranslation, false},
      {"idle", idle, kCommandStopTranslation, false},
      {"changed", changed, kCommandSave, true},
      {"idle", idle, kCommandSave, false},
      {"stopping", with(stopping, [](auto& s) { s.modified = true; }), kCommandSave,
       false},
      {"idle", idle, kCommandOpen, true},
      {"stopping", stopping, kCommandOpen, false},
      {"stopping", stopping, kCommandMruFirst + 4, false},
      {"running", running, kCommandNew, false},
      {"pageWork", pageWork, kCommandSaveAs, false},
      {"stretch", stretch, kCommandDesignatePhrase, true},
      {"idle", idle, kCommandDesignateNoTranslation, false},
      {"inPhrase", inPhrase, kCommandReleasePhrase, true},
      {"inPhrase stretch",
       with(inPhrase, [](auto& s) { s.popup.selection = kPopupStretch; }),
       kCommandKindNoun, false},
      {"running", running, kCommandDictionaryBrowser, true},
      {"busy", busy, kCommandTranslateToEnd, false},
      {"idle", idle, kCommandPrint, true},
      {"busy", busy, kCommandPrintPreview, false},
      {"running", running, kCommandBatchTranslate, false},
      {"busy", busy, kCommandSaveOutputFile, false},
      {"idle", idle, kCommandInsertTextFile, true},
      {"idle", idle, kCommandRegisterWord, true},
      {"busy", busy, kCommandDictionaryLookUp, false},
      {"running", running, kCommandSearchUnknownWords, false},
      {"idle", idle, kCommandSpellCheck, false},
      {"checker", checker, kCommandSpellCheck, true},
      {"checker busy", with(checker, [](auto& s) { s.busy = true; }), kCommandSpellCheck,
       false},
      {"stretch", with(stretch, [](auto& s) { s.editSelection = 1; }), kCommandChangeWord,
       true},
      {"sentences", sentences, kCommandAlternateInterpretations, false},
      {"sentences", sentences, kCommandShowCorrespondence, false},
      {"running", running, kCommandChangePartOfSpeech, false},
      {"idle", idle, kCommandAlternateInterpretations, true},
      // A command without a row is left enabled.
      {"running", running, 12345, true},
  };
  // A failure prints the command number and the state's name, which is all that tells apart rows
  // sharing a state.
  for (const Case& c : cases) {
    EXPECT_EQ(CommandEnabled(c.command, c.state), c.enabled)
        << c.command << " when " << c.state_name;
  }
  // HasCommandRule reports whether a command has an entry in the table; About has none, like the
  // unknown number 12345 above that stays enabled.
  EXPECT_TRUE(HasCommandRule(kCommandGoTo));
  EXPECT_FALSE(HasCommandRule(kCommandAbout));
}

// A view whose file and go-to dialogs answer from the test.
class TestView : public CVellView {
 public:
  using CVellView::CVellView;
  // Returned by AskSavePath; each test sets it before any save so no file dialog has to appear.
  QString save_path;
  // Counts the AskSavePath calls.
  int save_asks = 0;
  // The number AskGoToNumber answers; the go-to test uses 0 for a cancelled dialog.
  int go_to = 0;
  // The last number the view passed in, which the go-to test expects to be the one entered before.
  int go_to_shown = 0;

 protected:
  // The suggested name is ignored: the call is counted and the test's path returned.
  QString AskSavePath(const QString&) override {
    ++save_asks;
    return save_path;
  }
  // Records the number the view offers and answers with the test's choice.
  int AskGoToNumber(int last) override {
    go_to_shown = last;
    return go_to;
  }
};

// Each entry is source and translation split at the bar, the same form Document() returns, so one
// comparison checks the whole document; sentence 2 holds both "cat" and "Cat" for the match-case
// rows and the Korean word twice.
const std::vector<std::string> kDocument = {
    "The cat sleeps.|고양이가 잔다.",
    "A cat and a Cat.|고양이와 고양이.",
    "No pets here.|애완동물이 없다.",
};

// A real frame and view run over a fake translation server, with a document of three locked
// bilingual sentences loaded before each test.
class EditCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Init returns 0 on success; the server is handed to the settings before the frame and view
    // are made.
    ASSERT_EQ(0, transrv.Init("", 30000));
    theSettings.set_server(&transrv);
    frame = std::make_unique<CMainFrame>(doc, theSettings, false);
    // Only the frame is reset in TearDown; the view is kept as a plain pointer for the tests.
    view = new TestView(doc);
    frame->SetView(view);
    frame->resize(900, 400);
    frame->show();
    // Each entry becomes one block: the first gives "--\nThe cat sleeps.\n고양이가 잔다.\n", with bar
    // the index of the '|'.
    std::string bilingual;
    for (const std::string& s : kDocument) {
      const size_t bar = s.find('|');
      bilingual += "--\n" + s.substr(0, bar) + "\n" + s.substr(bar + 1) + "\n";
    }
    // LoadBilingual answers the sentence count, 3 here; reading the document back then checks that
    // the load kept every line.
    ASSERT_EQ(3, pane().LoadBilingual(Cp949(bilingual), 0, 0));
    ASSERT_EQ(Document(), kDocument);
    // Cleared so that a later modified() can only come from what the test itself did.
    doc.SetModified(false);
  }
  // The frame goes first, while the server it may still use is registered; only then is the server
  // taken out of the settings.
  void TearDown() override {
    frame.reset();
    theSettings.set_server(nullptr);
  }

  CTextPane& pane() { return *view->text_pane(); }
  // The store read back as "source|translation" lines in UTF-8, comparable with kDocument.
  std::vector<std::string> Document() {
    return editor_fixtures::DocumentUtf8(pane().store());
  }
  // The selected stretch; empty without one.
  std::string Selected(uint16_t side) {
    // The highlight bit is masked off; kinds 1 and 2 are stretches, while whole-sentence kinds
    // such as 17 and 18 from select-all give an empty string, which the replace-all rows expect.
    const uint16_t kind = pane().GetSelection().kind & ~kSelectionHighlights;
    return kind == 1 || kind == 2 ? Utf8(pane().GetSelectedText(side)) : std::string();
  }
  // One key press and release sent to the pane, so it goes through the pane's own key handling.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&pane(), static_cast<Qt::Key>(key), modifiers);
  }

  // Members are built in this order: the server before the Transrv made from it, and the document
  // before the view and frame that use it.
  MessageRecorder messages;
  FakeTranslationServer server;
  Transrv transrv{server};
  QTemporaryDir dir;
  CVellDoc doc;
  TestView* view = nullptr;
  std::unique_ptr<CMainFrame> frame;
};

// The dialog's buttons in either column: find next walks the caret's side,
// replace all changes it alone, and one undo takes the whole replacement back.
TEST_F(EditCommandsTest, FindAndReplaceInEitherColumnWithUndo) {
  // Which of the dialog's three buttons a row clicks.
  enum Button { kFindNext, kReplaceOnce, kReplaceAll };
  // A row's selected_sentence of 0 means the selected sentence is not checked.
  struct Case {
    uint16_t side;
    int command;
    const char* find;
    const char* replace;
    bool matchCase;
    Button button;
    int clicks;
    std::vector<std::string> document;  // after the clicks
    const char* selected;               // then
    uint32_t selected_sentence;
  };
  // From the start of sentence 1, two Find Next clicks on "cat" end in sentence 2 and a third
  // reaches its "Cat"; replace all of "Cat" with match case changes only the last word of sentence
  // 2.
  const Case cases[] = {
      {0, kCommandFind, "cat", "", false, kFindNext, 2, kDocument, "cat", 2},
      {0, kCommandFind, "cat", "", false, kFindNext, 3, kDocument, "Cat", 2},
      {1, kCommandFind, "고양이", "", false, kFindNext, 3, kDocument, "고양이", 2},
      {1,
       kCommandReplace,
       "고양이",
       "개",
       false,
       kReplaceAll,
       1,
       {"The cat sleeps.|개가 잔다.", "A cat and a Cat.|개와 개.",
        "No pets here.|애완동물이 없다."},
       "",
       0},
      {0,
       kCommandReplace,
       "Cat",
       "Dog",
       true,
       kReplaceAll,
       1,
       {"The cat sleeps.|고양이가 잔다.", "A cat and a Dog.|고양이와 고양이.",
        "No pets here.|애완동물이 없다."},
       "",
       0},
      // The first Replace only finds; the second replaces and finds the next.
      {0,
       kCommandReplace,
       "cat",
       "dog",
       false,
       kReplaceOnce,
       2,
       {"The dog sleeps.|고양이가 잔다.", "A cat and a Cat.|고양이와 고양이.",
        "No pets here.|애완동물이 없다."},
       "cat",
       2},
  };
  // Each row starts without a selection, with the caret at cell 0 of sentence 1 in its column, so
  // the search always begins from the top.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.find);
    pane().ClearSelection();
    pane().MoveCaretTo(1, 0, c.side);
    view->OnCommand(c.command);
    // The dialog belongs to the pane and is modeless, so the test can go on clicking its buttons
    // after opening it.
    CFindDialog* dialog = pane().findDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    // Find opens it in find-only form, Replace with the replace fields.
    EXPECT_EQ(dialog->findOnly(), c.command == kCommandFind);
    dialog->findField()->setText(QString::fromUtf8(c.find));
    dialog->replaceField()->setText(QString::fromUtf8(c.replace));
    dialog->matchCaseBox()->setChecked(c.matchCase);
    // The row's button is chosen once and clicked the given number of times.
    QPushButton* button = c.button == kFindNext      ? dialog->findNextButton()
                          : c.button == kReplaceOnce ? dialog->replaceButton()
                                                     : dialog->replaceAllButton();
    for (int k = 0; k < c.clicks; ++k) QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Document(), c.document);
    EXPECT_EQ(Selected(c.side), c.selected);
    if (c.selected_sentence != 0) {
      EXPECT_EQ(pane().GetSelection().firstSentence, c.selected_sentence);
    }
    // Only rows that change the text check the changed mark and the '*' title, then one Undo must
    // bring back all of kDocument, e.g. all three Korean replacements at once.
    if (c.document != kDocument) {
      EXPECT_TRUE(doc.modified());
      EXPECT_TRUE(frame->windowTitle().startsWith('*'))
          << frame->windowTitle().toStdString();
      view->OnCommand(kCommandUndo);
      EXPECT_EQ(Document(), kDocument);
    }
    // Closing clears the pane's dialog, so the next row opens it anew.
    dialog->close();
    EXPECT_EQ(pane().findDialog(), nullptr);
  }
}

TEST_F(EditCommandsTest, ASearchThatFindsNothingBeepsAndSaysSo) {
  // Counts the pane's beeps.
  QSignalSpy beeps(&pane(), &NEdit::beeped);
  view->OnCommand(kCommandFind);
  CFindDialog* dialog = pane().findDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->findField()->setText(QStringLiteral("horse"));
  QTest::mouseClick(dialog->findNextButton(), Qt::LeftButton);
  EXPECT_EQ(beeps.size(), 1);
  ASSERT_FALSE(messages.status.isEmpty());
  // The status line gets the searched-to-end message.
  EXPECT_EQ(messages.status.last(), MessageById(text_finder::kSearchedToEnd));
  // Replace all with nothing to replace beeps once and changes nothing.
  view->OnCommand(kCommandReplace);
  dialog = pane().findDialog();
  ASSERT_NE(dialog, nullptr);
  // The dialog opened again for Replace keeps the last find text.
  EXPECT_EQ(dialog->findText(), QStringLiteral("horse"));
  QTest::mouseClick(dialog->replaceAllButton(), Qt::LeftButton);
  // A second beep and no change: replace all with no match leaves the document unmodified.
  EXPECT_EQ(beeps.size(), 2);
  EXPECT_EQ(Document(), kDocument);
  EXPECT_FALSE(doc.modified());
}

// The selected stretch becomes the find text; F3 then finds the next one
// without the dialog, up or down as the last search went.
TEST_F(EditCommandsTest, TheSelectionIsTheFindTextAndF3FindsTheNext) {
  // Find Next needs a find text, which no search has given yet.
  EXPECT_FALSE(view->IsCommandEnabled(kCommandFindNext));
  pane().SetSelection({1, 2, 1}, {1, 8, 1}, 2);  // "고양이" of sentence 1
  ASSERT_EQ(Selected(1), "고양이");
  view->OnCommand(kCommandFind);
  CFindDialog* dialog = pane().findDialog();
  ASSERT_NE(dialog, nullptr);
  // The selected stretch is taken as the find text.
  EXPECT_EQ(dialog->findText(), QString::fromUtf8("고양이"));
  QTest::mouseClick(dialog->findNextButton(), Qt::LeftButton);
  // Searching from the selection in sentence 1 finds the word in sentence 2.
  EXPECT_EQ(pane().GetSelection().firstSentence, 2u);
  dialog->close();
  // Once a search has run, Find Next is on without the dialog.
  EXPECT_TRUE(view->IsCommandEnabled(kCommandFindNext));
  // The word occurs once in sentence 1 and twice in sentence 2; the dialog found the first in 2,
  // so F3 moves to the second one at cell 6.
  Key(Qt::Key_F3);
  EXPECT_EQ(pane().GetSelection().firstSentence, 2u);
  EXPECT_EQ(pane().GetSelection().firstCell, 6u);
  Key(Qt::Key_F3);
  // No further occurrence below: the selection is gone.
  EXPECT_EQ(pane().GetSelection().kind, 0);
}

// The keys work in both columns, through the Edit menu's actions.
// Typing into a sentence can be undone from the menu: 원 상태로 is enabled
// after the keys, also once the caret has gone on to another sentence, and
// takes the typing back.
TEST_F(EditCommandsTest, TypingEnablesUndoAndUndoTakesItBack) {
  // Both passes start alike because each ends with its typing undone.
  for (uint16_t side : {0, 1}) {
    SCOPED_TRACE(side);
    pane().setFocus();
    pane().MoveCaretTo(1, 99, side);
    // Nothing to undo before the typing.
    EXPECT_FALSE(view->IsCommandEnabled(kCommandUndo));
    QTest::keyClicks(&pane(), QStringLiteral(" ok"));
    EXPECT_NE(Document(), kDocument);
    // The caret leaves the typed sentence before the undo is tried.
    Key(Qt::Key_Down);
    EXPECT_TRUE(view->IsCommandEnabled(kCommandUndo));
    EXPECT_TRUE(frame->action(kCommandUndo)->isEnabled());
    frame->action(kCommandUndo)->trigger();
    EXPECT_EQ(Document(), kDocument);
    // The single undo took all of " ok", so nothing is left to undo.
    EXPECT_FALSE(view->IsCommandEnabled(kCommandUndo));
  }
}

TEST_F(EditCommandsTest, TheKeysOfTheEditMenuWorkInBothColumns) {
  // The Edit menu is found by its caption.
  QMenu* edit = nullptr;
  for (QAction* a : frame->menuBar()->actions()) {
    if (a->text() == QStringLiteral("편집(&E)")) edit = a->menu();
  }
  ASSERT_NE(edit, nullptr);
  // An empty key string marks a command with no shortcut.
  const struct {
    int command;
    const char* keys;
  } menu_keys[] = {
      {kCommandUndo, "Ctrl+Z"},   {kCommandCut, "Ctrl+X"},       {kCommandCopy, "Ctrl+C"},
      {kCommandPaste, "Ctrl+V"},  {kCommandSelectAll, "Ctrl+A"}, {kCommandFind, "Ctrl+F"},
      {kCommandFindNext, "F3"},   {kCommandReplace, "Ctrl+H"},   {kCommandGoTo, "Ctrl+G"},
      {kCommandLockSentence, ""}, {kCommandUnlockSentence, ""}};
  for (const auto& k : menu_keys) {
    QAction* a = frame->action(k.command);
    ASSERT_NE(a, nullptr) << k.command;
    EXPECT_TRUE(edit->actions().contains(a)) << k.command;
    EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QLatin1String(k.keys));
    // For the two lock rows the shortcut is empty, so the lookup gets no key and must answer 0;
    // every other shortcut must map back to its command.
    EXPECT_EQ(CommandOfKey(a->shortcut()[0].key(), a->shortcut()[0].keyboardModifiers()),
              k.keys[0] ? k.command : 0);
  }
  for (uint16_t side : {0, 1}) {
    SCOPED_TRACE(side);
    pane().setFocus();
    pane().MoveCaretTo(2, 0, side);
    // Select all marks every sentence: kind 17 in the source column, 18 in the translation, up to
    // sentence 3.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(pane().GetSelection().kind, side == 0 ? 17 : 18);
    EXPECT_EQ(pane().GetSelection().lastSentence, 3u);
    // A stretch: "cat" of the source, "고양이" of the translation.
    if (side == 0)
      pane().SetSelection({2, 6, 0}, {2, 12, 0}, 2);
    else
      pane().SetSelection({2, 1, 1}, {2, 7, 1}, 2);
    const std::string word = side == 0 ? "cat" : "고양이";
    ASSERT_EQ(Selected(side), word);
    // Copy puts the word on the clipboard; cut then changes the document and Ctrl+Z takes it back.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), word);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_NE(Document(), kDocument);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Document(), kDocument);
    // The word pasted at the start of sentence 3 must begin that side's text before it is undone.
    pane().MoveCaretTo(3, 0, side);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(
        Utf8(editor_fixtures::SideText(pane().store(), 3, side)).substr(0, word.size()),
        word);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Document(), kDocument);
    // Ctrl+G asks AskGoToNumber, which answers 2.
    view->go_to = 2;
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(pane().CaretPosition().sentence, 2u);
    // Ctrl+F gives the find-only form, Ctrl+H the replace form.
    Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(pane().findDialog(), nullptr);
    EXPECT_TRUE(pane().findDialog()->findOnly());
    Key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_NE(pane().findDialog(), nullptr);
    EXPECT_FALSE(pane().findDialog()->findOnly());
    pane().findDialog()->close();
  }
  // Every button of the tool bar says what it does.
  for (QAction* a : frame->tool_bar()->actions()) {
    // Separators and widget actions are skipped; only plain buttons need a tip.
    if (a->isSeparator() || qobject_cast<QWidgetAction*>(a) != nullptr) continue;
    EXPECT_FALSE(a->toolTip().isEmpty()) << a->text().toStdString();
    // The caption's tip, not the menu text with its mnemonic.
    EXPECT_FALSE(a->toolTip().contains('&') || a->toolTip().contains('('))
        << a->toolTip().toStdString();
  }
}

TEST_F(EditCommandsTest, GoToKeepsItsNumberAndStopsAtTheLastSentence) {
  // Sentence 7 is past the last of three, so the caret stops at 3 while the typed 7 is remembered.
  view->go_to = 7;
  view->OnCommand(kCommandGoTo);
  EXPECT_EQ(pane().CaretPosition().sentence, 3u);
  EXPECT_EQ(CVellView::LastGoToNumber(), 7);
  // A cancelled dialog, answering 0, leaves the caret where it was but is still offered the 7 from
  // before.
  view->go_to = 0;  // cancelled
  pane().MoveCaretTo(1, 0, 0);
  view->OnCommand(kCommandGoTo);
  EXPECT_EQ(view->go_to_shown, 7);
  EXPECT_EQ(pane().CaretPosition().sentence, 1u);
}

TEST_F(EditCommandsTest, TheLockCommandsSetWhatARunReads) {
  // A bilingual text comes in locked: its translation is the person's.
  ASSERT_TRUE(pane().SentenceLocked(1));
  view->OnCommand(kCommandSelectAll);
  view->OnCommand(kCommandUnlockSentence);
  for (uint32_t n = 1; n <= 3; ++n) ASSERT_FALSE(pane().SentenceLocked(n)) << n;
  // Cleared so the next check shows that locking alone marks the document changed.
  doc.SetModified(false);
  pane().SelectSentenceRange(2, 3, 0);
  view->OnCommand(kCommandLockSentence);
  EXPECT_FALSE(pane().SentenceLocked(1));
  EXPECT_TRUE(pane().SentenceLocked(2));
  EXPECT_TRUE(pane().SentenceLocked(3));
  EXPECT_TRUE(doc.modified());
  // The command state reports the selection of 2 and 3 as locked.
  EXPECT_TRUE(view->GetCommandState().locked);
  // Without a selection: the caret's sentence.
  pane().ClearSelection();
  pane().MoveCaretTo(3, 2, 1);
  view->OnCommand(kCommandUnlockSentence);
  EXPECT_TRUE(pane().SentenceLocked(2));
  EXPECT_FALSE(pane().SentenceLocked(3));
  // Refused while translating: a beep and nothing changes.
  QSignalSpy beeps(&pane(), &NEdit::beeped);
  // While translating the action is off and the command itself refuses with a beep.
  view->SetTranslating(true);
  EXPECT_FALSE(frame->action(kCommandLockSentence)->isEnabled());
  view->OnCommand(kCommandLockSentence);
  EXPECT_EQ(beeps.size(), 1);
  EXPECT_FALSE(pane().SentenceLocked(3));
  view->SetTranslating(false);
  EXPECT_TRUE(frame->action(kCommandLockSentence)->isEnabled());
}

// The view answers whether the selection is locked from the store's count,
// not sentence by sentence; after every kind of change, made one after the
// other as a user would, the answer is the one a look at each selected
// sentence gives.
TEST_F(EditCommandsTest, TheLockedStateFollowsEveryChangeOfTheSentences) {
  // Each change runs on top of all the changes before it, so the order matters.
  struct Change {
    const char* name;
    std::function<void()> make;
    bool locked;  // the answer after it
  } changes[] = {
      {"everything selected (an import is locked)",
       [&] { view->OnCommand(kCommandSelectAll); }, true},
      {"everything unlocked", [&] { view->OnCommand(kCommandUnlockSentence); }, false},
      {"2 and 3 locked",
       [&] {
         pane().SelectSentenceRange(2, 3, 0);
         view->OnCommand(kCommandLockSentence);
       },
       true},
      {"a click on the lock of 3", [&] { pane().ToggleLock(3, 0); }, false},
      {"nothing selected, the caret on 2",
       [&] {
         pane().ClearSelection();
         pane().MoveCaretTo(2, 1, 0);
       },
       true},
      {"the caret on 1", [&] { pane().MoveCaretTo(1, 1, 0); }, false},
      {"typing in the translation of 1",
       [&] {
         pane().MoveCaretTo(1, 1, 1);
         // Typing into the translation of sentence 1 locks it, so its answer turns to true.
         Key(Qt::Key_X);
       },
       true},
      {"a cut from the translation of 3",
       [&] {
         pane().SetSelection({3, 1, 1}, {3, 5, 1}, 0);
         // A cut from the translation locks sentence 3 the same way; its undo unlocks it again.
         Key(Qt::Key_X, Qt::ControlModifier);
       },
       true},
      {"the cut undone", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }, false},
      {"2 split in its source, both halves selected",
       [&] {
         // Splitting the locked sentence 2 gives two halves whose selection is not all locked; the
         // undo brings back one locked sentence 2.
         pane().MoveCaretTo(2, 4, 0);
         pane().SplitSentence();
         pane().SelectSentenceRange(2, 3, 0);
       },
       false},
      {"the split undone",
       [&] {
         view->OnCommand(kCommandUndo);
         pane().SelectSentenceRange(2, 2, 0);
       },
       true},
      {"3 joined to 2",
       [&] {
         // Joining 3 onto 2 leaves sentence 2 locked.
         pane().JoinWithPrevious(3, 0);
         pane().SelectSentenceRange(2, 2, 0);
       },
       true},
      {"text loaded after the last sentence",
       [&] {
         // Appended text comes in unlocked, so the selection from 2 to the end is not all locked
         // until the lock command.
         pane().LoadText(Cp949("One more. And another."),
                         pane().store().GetSentenceCount());
         pane().SelectSentenceRange(2, pane().store().GetSentenceCount(), 0);
       },
       false},
      {"the new sentences locked", [&] { view->OnCommand(kCommandLockSentence); }, true},
      {"the sources of 3 and 4 deleted",
       [&] {
         // After the deletion and its undo the selection still reads locked, sentence 1 being
         // locked by the typing above.
         pane().SelectSentenceRange(3, 4, 0);
         Key(Qt::Key_Delete);
         pane().SelectSentenceRange(2, 4, 0);
       },
       true},
      {"the deletion undone",
       [&] {
         Key(Qt::Key_Z, Qt::ControlModifier);
         pane().SelectSentenceRange(1, 3, 0);
       },
       true},
      {"a bilingual text in place of the document",
       [&] {
         // A bilingual text loaded in place of the document is locked throughout; a plain text is
         // not.
         pane().LoadBilingual(Cp949("--\nA dog.\n개.\n--\nA cat.\n고양이.\n"), 0, 0);
         view->OnCommand(kCommandSelectAll);
       },
       true},
      {"a text in place of the document",
       [&] {
         pane().LoadText(Cp949("One. Two. Three."), 0);
         view->OnCommand(kCommandSelectAll);
       },
       false},
  };
  // The view's answer must equal a look at each selected sentence after every change.
  for (const Change& change : changes) {
    change.make();
    EXPECT_EQ(EachSelectedSentenceLocked(pane()), change.locked) << change.name;
    EXPECT_EQ(view->GetCommandState().locked, change.locked) << change.name;
  }
}

// New, open and close ask before a changed document is left: save, discard
// or cancel.
TEST_F(EditCommandsTest, LeavingAChangedDocumentAsksToSaveIt) {
  // A document with a path is never set up here, so each question names the untitled document.
  enum Way { kNew, kClose, kOpen };
  struct Case {
    Way way;
    MessageAnswer answer;
    bool left;   // the document was left (emptied or the window closed)
    bool saved;  // the file was written
  };
  // Cancel keeps the document, No leaves it unsaved, Yes saves it to save_path and then leaves.
  const Case cases[] = {
      {kNew, MessageAnswer::kCancel, false, false},
      {kNew, MessageAnswer::kNo, true, false},
      {kNew, MessageAnswer::kYes, true, true},
      {kClose, MessageAnswer::kCancel, false, false},
      {kClose, MessageAnswer::kYes, true, true},
      {kClose, MessageAnswer::kNo, true, false},
      {kOpen, MessageAnswer::kCancel, false, false},
  };
  // Each row saves to its own path, so the file's existence shows this row's save alone.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const QString path = dir.filePath(QStringLiteral("saved%1.edp").arg(n++));
    view->save_path = path;
    // Shown again because a close row hides the window.
    frame->show();
    doc.OnNewDocument();
    ASSERT_EQ(1,
              pane().LoadBilingual(Cp949("--\nThe cat sleeps.\n고양이가 잔다.\n"), 0, 0));
    doc.SetModified(false);
    EXPECT_FALSE(frame->windowTitle().startsWith('*'));
    pane().MoveCaretTo(1, 1, 0);
    // One typed character marks the document changed and puts '*' in the title.
    pane().InsertTypedText(QStringLiteral("X"));
    ASSERT_TRUE(doc.modified());
    EXPECT_TRUE(frame->windowTitle().startsWith('*'))
        << frame->windowTitle().toStdString();
    messages.boxes.clear();
    // One answer for the one question expected.
    messages.answers = {c.answer};
    bool left = false;
    switch (c.way) {
      case kNew:
        frame->OnCommand(kCommandNew);
        // New has left the document when the pane is empty.
        left = pane().IsEmpty();
        break;
      case kClose:
        frame->set_closing(true);
        // close() answers whether the window closed.
        left = frame->close();
        break;
      case kOpen:
        // Cancelling the question stops the open.
        EXPECT_FALSE(view->OpenInputFile());
        break;
    }
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0], "? " + MessageById(vell_doc_text::kAskSaveChanges,
                                                    {QStringLiteral("제목 없음")}));
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(QFile::exists(path), c.saved);
    // Kept changed unless saved or given up for a new document.
    EXPECT_EQ(doc.modified(), !c.saved && !(c.left && c.way == kNew));
    if (!c.left) {
      // A kept document still has the typed X at the start of sentence 1.
      EXPECT_TRUE(Document()[0].starts_with("XThe cat"));
    }
  }
}

// A page imported again under the name of its saved translation does not
// replace that translation unasked; the document's own file is saved
// without a question.
TEST_F(EditCommandsTest, ASaveReplacesAnotherFileOnlyWhenTheUserSaysSo) {
  // Both files share the stem "a", so the import's save name is the existing a.edp.
  const QString text = dir.filePath(QStringLiteral("a.txt"));
  const QString edp = dir.filePath(QStringLiteral("a.edp"));
  {
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("The cat sleeps.\n");
  }
  {
    QFile file(edp);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the translation saved before");
  }
  // Opening the text sets the document's path to a.edp while it is read from a.txt.
  ASSERT_TRUE(view->OpenDocumentFile(text, kFileKindByExtension));
  ASSERT_EQ(doc.path(), edp);
  EXPECT_EQ(doc.read_from(), text);
  QSignalSpy saved(&doc, &CVellDoc::fileSaved);
  // Answering No refuses the save: a.edp keeps its old bytes and no fileSaved is sent.
  messages.answers = {MessageAnswer::kNo};
  EXPECT_FALSE(view->SaveDocument());
  ASSERT_EQ(messages.boxes.size(), 1);
  EXPECT_EQ(messages.boxes[0], "? " + MessageById(vell_doc_text::kAskReplaceFile, {edp}));
  QFile kept(edp);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("the translation saved before"));
  kept.close();
  EXPECT_EQ(saved.size(), 0);

  // With Yes the save goes on and fileSaved carries the saved path, then the file it was read
  // from.
  messages.answers = {MessageAnswer::kYes};
  EXPECT_TRUE(view->SaveDocument());
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0][0].toString(), edp);
  EXPECT_EQ(saved[0][1].toString(), text);
  // From now on the document is read from a.edp: no more questions.
  messages.boxes.clear();
  // A changed document saved again to the same path asks nothing.
  pane().InsertTypedText(QStringLiteral("X"));
  EXPECT_TRUE(view->SaveDocument());
  EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('\n').toStdString();
  // A save as onto another existing file asks too.
  view->save_path = text;
  messages.answers = {MessageAnswer::kNo};
  EXPECT_FALSE(view->SaveDocumentAs());
  EXPECT_EQ(messages.boxes.size(), 1);
}

TEST(RecentFilesTest, ASavedTranslationTakesThePlaceOfItsImport) {
  QTemporaryDir dir;
  // The list is written to a settings file in the temporary folder.
  SettingsStore store(dir.filePath("user.ini"), QString());
  RecentFileList recent(store);
  struct Case {
    const char* saved;
    const char* from;
    QStringList after;
  };
  const Case cases[] = {
      {"/d/page.edp", "/d/page.html", {"/d/page.edp", "/d/b.txt"}},
      {"/d/copy.edp", "/d/page.edp", {"/d/copy.edp", "/d/page.html", "/d/b.txt"}},
      {"/e/page.edp", "/d/page.html", {"/e/page.edp", "/d/page.html", "/d/b.txt"}},
      {"/d/new.edp", "", {"/d/new.edp", "/d/page.html", "/d/b.txt"}},
  };
  for (const Case& c : cases) {
    // Added in this order the list reads page.html then b.txt; the loop empties it after each
    // case.
    for (const char* f : {"/d/b.txt", "/d/page.html"}) recent.Add(f);
    // page.edp from page.html takes page.html's place; copy.edp from page.edp, which is not in the
    // list, and page.edp in another folder are only added at the front, as is a save with no
    // source.
    recent.Saved(c.saved, c.from);
    EXPECT_EQ(recent.files(), c.after) << c.saved;
    while (!recent.files().isEmpty()) recent.Remove(0);
  }
  // The list is written at once.
  recent.Saved("/d/page.edp", "/d/page.html");
  // A second list over the same store reads back what Saved wrote, with no separate save call.
  RecentFileList reread(store);
  reread.Load();
  EXPECT_EQ(reread.files(), QStringList{"/d/page.edp"});
}

}  // namespace
