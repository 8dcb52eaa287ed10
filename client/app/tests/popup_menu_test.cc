/*
 * Tests the edit pane's right-click menu in two stages: first the menu's rules
 * (PopupCommandEnabled, PopupSelectionKind, PhraseKindOfCommand, PopupItems) on hand-built states,
 * then a shown view, driven by real mouse clicks and view commands. PaneCommandsTest reloads the
 * same three sentences in SetUp and empties the clipboard, so every test starts from "the big red
 * dog" with an empty translation, followed by two sentences that have both sides. Results are read
 * back as "source|translation" strings in UTF-8, and only after the sentence being edited is
 * committed.
 */
#include "client/app/popup_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "client/app/text_pane.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/tests/message_recorder.h"
#include "client/editor/model/marked_spans.h"
#include "client/editor/model/phrase_marks.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// PhraseKindOfCommand maps these, in this order, to kinds 0 to 7.
constexpr int kPhraseKindCommands[] = {
    kCommandKindAuto,          kCommandKindNoTranslation, kCommandKindNoun,
    kCommandKindVerb,          kCommandKindAdverb,        kCommandKindAdjective,
    kCommandKindPostAdjective, kCommandKindPreposition};

// Each case gives its state's members in the order its name reads: the selection kind, whether the
// caret is on a phrase cell, and whether there is text to paste. The release command and the kinds
// are on only with no selection on a phrase cell, and the designations only on a stretch.
TEST(PopupMenuRules, EachRuleLooksAtItsOwnPartOfTheState) {
  struct Case {
    const char* name;
    PopupState state;
    std::map<int, bool> enabled;
  } cases[] = {
      {"no selection, plain cell",
       {kPopupNoSelection, false, false},
       {{kCommandCut, false},
        {kCommandCopy, false},
        {kCommandPaste, false},
        {kCommandDesignatePhrase, false},
        {kCommandDesignateNoTranslation, false},
        {kCommandReleasePhrase, false},
        {kCommandKindNoun, false}}},
      {"no selection, phrase cell, text to paste",
       {kPopupNoSelection, true, true},
       {{kCommandPaste, true},
        {kCommandReleasePhrase, true},
        {kCommandKindNoun, true},
        {kCommandDesignatePhrase, false}}},
      {"a stretch on a phrase cell",
       {kPopupStretch, true, true},
       {{kCommandCut, true},
        {kCommandCopy, true},
        {kCommandDesignatePhrase, true},
        {kCommandDesignateNoTranslation, true},
        {kCommandReleasePhrase, false},
        {kCommandKindNoun, false}}},
      {"whole sentences",
       {kPopupWholeSentences, true, false},
       {{kCommandCopy, true},
        {kCommandDesignatePhrase, false},
        {kCommandReleasePhrase, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the commands listed in a case are checked one by one; the loops below cover the grouped
    // rules for every case.
    for (const auto& [command, enabled] : c.enabled)
      EXPECT_EQ(PopupCommandEnabled(command, c.state), enabled) << command;
    // The phrase kinds go together.
    for (int command : kPhraseKindCommands)
      EXPECT_EQ(PopupCommandEnabled(command, c.state),
                PopupCommandEnabled(kCommandReleasePhrase, c.state));
    // The word commands, but over whole sentences.
    for (int command : {kCommandShowCorrespondence, kCommandChangeWord})
      EXPECT_EQ(PopupCommandEnabled(command, c.state),
                c.state.selection != kPopupWholeSentences);
    // The dictionary browser and look-up, whatever the selection.
    EXPECT_TRUE(PopupCommandEnabled(kCommandDictionaryBrowser, c.state));
    EXPECT_TRUE(PopupCommandEnabled(kCommandDictionaryLookUp, c.state));
  }
}

// The argument is the pane's selection-kind bits. Bit 0x10 outranks the stretch bits: 1 alone
// gives a stretch, but 17 (0x10 | 1) and 19 (0x10 | 3) give whole sentences, as do the kinds the
// pane reports for whole source and whole two-sided selections below.
TEST(PopupMenuRules, SelectionKindsOfTheEditWindow) {
  EXPECT_EQ(PopupSelectionKind(0), kPopupNoSelection);
  EXPECT_EQ(PopupSelectionKind(0x20), kPopupNoSelection);  // correspondence marks only
  EXPECT_EQ(PopupSelectionKind(1), kPopupStretch);
  EXPECT_EQ(PopupSelectionKind(2 | 0x20), kPopupStretch);
  EXPECT_EQ(PopupSelectionKind(4), kPopupWholeSentences);
  EXPECT_EQ(PopupSelectionKind(17), kPopupWholeSentences);
  EXPECT_EQ(PopupSelectionKind(19), kPopupWholeSentences);
}

TEST(PopupMenuRules, EveryKindCommandHasItsKindAndTheSchoolEditionAddsTheBrowser) {
  std::vector<int> kinds;
  for (int command : kPhraseKindCommands) kinds.push_back(PhraseKindOfCommand(command));
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // A command that names no phrase kind gives -1.
  EXPECT_EQ(PhraseKindOfCommand(kCommandCopy), -1);
  auto has = [](const std::vector<PopupItem>& items, int command) {
    for (const PopupItem& item : items)
      if (item.command == command) return true;
    return false;
  };
  // Only the school edition's items include the dictionary browser, while both editions offer
  // every kind command.
  EXPECT_FALSE(has(PopupItems(false), kCommandDictionaryBrowser));
  EXPECT_TRUE(has(PopupItems(true), kCommandDictionaryBrowser));
  for (int command : kPhraseKindCommands) EXPECT_TRUE(has(PopupItems(false), command));
}

std::vector<std::string> Document(CTextPane& pane) {
  // The sentence being edited is committed first, so changes still held for it appear in the
  // result.
  pane.store().CommitEditSentence();
  return editor_fixtures::DocumentUtf8(pane.store());
}

class PaneCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The view is given a size and shown so that cells are laid out, carets have rectangles and
    // clicks land on text.
    view.resize(700, 300);
    view.show();
    // "--" lines open each sentence, with its source line and then its translation line, so the
    // first sentence has an empty translation.
    pane().LoadBilingual(Cp949("--\nthe big red dog\n\n--\nOne.\n하나.\n--\nTwo.\n둘.\n"),
                         0, 0);
    ASSERT_EQ(pane().store().GetSentenceCount(), 3u);
    // The clipboard is emptied so that CanPaste and each paste depend only on what the test itself
    // puts there.
    QGuiApplication::clipboard()->clear();
  }
  CTextPane& pane() { return *view.text_pane(); }

  // Selects cells first..last of one side of one sentence.
  void Select(uint32_t n, uint16_t side, uint16_t first, uint16_t last) {
    // SetSelection takes doubled positions, from 2 * first - 1 to 2 * last + 1. Cells count from
    // 1, so "big" in "the big red dog" is cells 5 to 7, which gives 9 and 15.
    pane().layout().SetSelection({n, static_cast<uint16_t>(2 * first - 1), side},
                                 {n, static_cast<uint16_t>(2 * last + 1), side}, 0);
  }

  // The point of cell |cell| of a side.
  QPoint PointOf(uint32_t n, uint32_t cell, uint16_t side) {
    const BlockRange keep = pane().layout().selection();
    pane().MoveCaretTo(n, cell, side);
    // The caret sits before its cell, so a point 2 pixels right of its centre falls inside that
    // cell.
    const QPoint point = pane().CaretRect().center() + QPoint(2, 0);
    // Any selection is put back after the caret has moved, so a test can aim at a cell without
    // losing the selection it set.
    if (keep.kind != 0)
      pane().layout().SetSelection(
          {keep.firstSentence, static_cast<uint16_t>(2 * keep.firstCell - 1),
           keep.firstSide},
          {keep.lastSentence, static_cast<uint16_t>(2 * keep.lastCell + 1),
           keep.lastSide},
          0);
    return point;
  }

  // Right-clicks at |point|; when the menu shows, records each command's
  // enabled state and chooses |choose| (0: none).
  std::map<int, bool> RightClick(const QPoint& point, int choose) {
    std::map<int, bool> seen;
    bool shown = false;
    // The menu runs its own event loop, so the mouse press does not return while it is open. The
    // zero-time timer fires inside that loop, reads the popup's commands (items with data 0 are
    // skipped), then either chooses one with Return or closes the menu.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      shown = true;
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->data().toInt() == 0) continue;
        seen[action->data().toInt()] = action->isEnabled();
        if (action->data().toInt() == choose) chosen = action;
      }
      if (chosen != nullptr) {
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
      } else {
        menu->close();
      }
    });
    QTest::mousePress(pane().viewport(), Qt::RightButton, Qt::NoModifier, point);
    QTest::mouseRelease(pane().viewport(), Qt::RightButton, Qt::NoModifier, point);
    // If no menu appears, the timer never sets this flag and the expectation fails.
    EXPECT_TRUE(shown);
    return seen;
  }

  MessageRecorder messages;
  CVellDoc doc;
  CVellView view{doc};
};

TEST_F(PaneCommandsTest, RightClickOnAPhraseOffersItsKindsAndRoutesTheChoice) {
  // DesignatePhrase returns 0 on success; cells 5 to 11 of sentence 1 hold "big red".
  ASSERT_EQ(phrase_marks::DesignatePhrase(&pane().store(), 1, 5, 11), 0);  // "big red"
  pane().store().CommitEditSentence();
  // With a selection the phrase kinds are not offered.
  Select(1, 0, 5, 7);
  // The click at cell 6 lies inside the selected cells 5 to 7, so the selection stays and the
  // stretch rules apply.
  std::map<int, bool> seen = RightClick(PointOf(1, 6, 0), 0);
  EXPECT_TRUE(seen[kCommandDesignatePhrase]);
  EXPECT_TRUE(seen[kCommandCopy]);
  EXPECT_FALSE(seen[kCommandKindNoun]);
  EXPECT_NE(pane().GetSelectionKind(), 0) << "a click inside the selection keeps it";
  // Without one they are, and the choice reaches the phrase.
  pane().layout().ClearSelection();
  seen = RightClick(PointOf(1, 6, 0), kCommandKindNoun);
  EXPECT_TRUE(seen[kCommandKindNoun]);
  EXPECT_TRUE(seen[kCommandReleasePhrase]);
  EXPECT_FALSE(seen[kCommandCopy]);
  EXPECT_TRUE(seen[kCommandShowCorrespondence]);
  // Noun is index 2 in kPhraseKindCommands, so the phrase's kind on layer 1 at cell 6 becomes 2.
  EXPECT_EQ(pane().store().GetSpanKindAt(1, 6, 0, 1), 2);
  // On a plain cell, a click outside the selection drops it and moves the caret.
  Select(2, 0, 1, 2);
  // The click at cell 2 falls outside the selection in sentence 2, so the selection is dropped and
  // the caret moves to sentence 1.
  seen = RightClick(PointOf(1, 2, 0), 0);
  EXPECT_FALSE(seen[kCommandKindNoun]);
  EXPECT_EQ(pane().GetSelectionKind(), 0);
  EXPECT_EQ(pane().CaretPosition().sentence, 1u);
}

TEST_F(PaneCommandsTest, RightButtonBeepsWhileTranslating) {
  view.SetTranslating(true);
  QSignalSpy beeps(&pane(), &NEdit::beeped);
  const QPoint point = PointOf(2, 1, 0);
  QTest::mousePress(pane().viewport(), Qt::RightButton, Qt::NoModifier, point);
  QTest::mouseRelease(pane().viewport(), Qt::RightButton, Qt::NoModifier, point);
  // Both the press and the release beep while the view is translating, and no menu opens.
  EXPECT_EQ(beeps.count(), 2);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // The editing commands are refused the same way.
  Select(2, 0, 1, 3);
  // The cut is refused with a third beep, yet OnCommand still reports it handled, and sentence 2
  // is unchanged.
  EXPECT_TRUE(view.OnCommand(kCommandCut));
  EXPECT_EQ(beeps.count(), 3);
  EXPECT_EQ(Document(pane())[1], "One.|하나.");
  view.SetTranslating(false);
}

TEST_F(PaneCommandsTest, CopiedSentencesPasteAsNewSentencesOnTheCaretsSide) {
  // The source side of sentences 2 and 3.
  pane().layout().SetSelection({2, 1, 0}, {3, 3, 0}, 0);
  // Both source sides selected whole give kind 17, the whole-sentence selection kind.
  ASSERT_EQ(pane().GetSelectionKind(), 17);
  view.OnCommand(kCommandCopy);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), QStringLiteral("One.\r\nTwo.\r\n"));
  // Besides CRLF-ended text, a copy of whole sentences also puts two zero bytes in the pane's own
  // format; a cut of a stretch puts none.
  EXPECT_EQ(data->data(QString::fromLatin1(NEdit::kClipFormat)), QByteArray("\0\0", 2));
  // Whole sentences selected: nothing can be pasted over them.
  EXPECT_FALSE(pane().CanPaste());
  pane().layout().ClearSelection();
  pane().MoveCaretTo(1, 0, 1);
  EXPECT_TRUE(pane().CanPaste());
  // The caret is on the translation side of sentence 1, so the copied sentences go in after it as
  // new sentences with text only on that side: "|One." and "|Two.".
  view.OnCommand(kCommandPaste);
  EXPECT_EQ(Document(pane()),
            (std::vector<std::string>{"the big red dog|", "|One.", "|Two.", "One.|하나.",
                                      "Two.|둘."}));
}

TEST_F(PaneCommandsTest, BothSidesCopyAndPasteAsPairs) {
  pane().layout().SetSelection({2, 1, 0}, {3, 3, 1}, 0);
  // The same sentences with both sides selected give kind 19, and the text alternates source and
  // translation lines.
  ASSERT_EQ(pane().GetSelectionKind(), 19);
  view.OnCommand(kCommandCopy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromUtf8("One.\r\n하나.\r\nTwo.\r\n둘.\r\n"));
  pane().layout().ClearSelection();
  pane().MoveCaretTo(3, 0, 0);
  // The pairs go in after the caret's sentence 3, so they become sentences 4 and 5, at indices 3
  // and 4.
  view.OnCommand(kCommandPaste);
  const std::vector<std::string> document = Document(pane());
  ASSERT_EQ(document.size(), 5u);
  EXPECT_EQ(document[3], "One.|하나.");
  EXPECT_EQ(document[4], "Two.|둘.");
}

TEST_F(PaneCommandsTest, AShortLineGoesInsideTheSentenceAndUndoTakesItOut) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8("작은 "));
  pane().MoveCaretTo(2, 3, 1);  // before the third cell, the "." of "하나."
  const TextPosition before = pane().CaretPosition();
  view.OnCommand(kCommandPaste);
  EXPECT_EQ(Document(pane())[1], "One.|하나작은 .");
  // The caret keeps its column, so it stays in front of the pasted text.
  EXPECT_EQ(pane().CaretPosition().column, before.column) << "the caret stays before it";
  pane().Undo();
  EXPECT_EQ(Document(pane())[1], "One.|하나.");
  // A character CP949 lacks and cannot fold comes in as the mark, which ends
  // no sentence; one it can fold comes in folded.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("\U0001F600x"));
  // Cell 1 of sentence 3's source puts the paste before "Two.", and the mark does not end the
  // sentence, so the x follows it in the same sentence.
  pane().MoveCaretTo(3, 1, 0);
  view.OnCommand(kCommandPaste);
  EXPECT_EQ(Document(pane())[2], "□xTwo.|둘.");
  QGuiApplication::clipboard()->setText(QString::fromUtf8("é"));
  pane().MoveCaretTo(3, 1, 0);
  view.OnCommand(kCommandPaste);
  // The é is folded to "e" and pasted before the earlier mark.
  EXPECT_EQ(Document(pane())[2], "e□xTwo.|둘.");
}

TEST_F(PaneCommandsTest, CutTakesTheStretchToTheClipboard) {
  Select(1, 0, 5, 8);  // "big "
  view.OnCommand(kCommandCut);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("big "));
  // A stretch is cut as plain text only, without the pane's own format that whole sentences carry.
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(
      QString::fromLatin1(NEdit::kClipFormat)));
  EXPECT_EQ(Document(pane())[0], "the red dog|");
  // Nothing selected: nothing to cut.
  view.OnCommand(kCommandCut);
  EXPECT_EQ(Document(pane())[0], "the red dog|");
}

TEST_F(PaneCommandsTest, DesignationTakesWholeWordsAndRefusalsBeep) {
  // Cells 6 to 9 cover only parts of "big" and "red"; the designation widens them to the whole
  // words, cells 5 to 11.
  Select(1, 0, 6, 9);  // "ig r"
  view.OnCommand(kCommandDesignatePhrase);
  phrase_marks::PhraseAt phrase = phrase_marks::FindPhraseAt(pane().store(), 1, 6);
  EXPECT_EQ(phrase.layer, 1);
  EXPECT_EQ(phrase.first, 5u);
  EXPECT_EQ(phrase.last, 11u);
  EXPECT_EQ(pane().GetSelectionKind(), 0);
  // The designation also sets the sentence's retranslate flags, all of them.
  EXPECT_EQ(pane().store().GetSentenceFlags(1) & phrase_marks::kRetranslateFlags,
            phrase_marks::kRetranslateFlags);
  // The same words again would make the whole phrase layer 2.
  QSignalSpy beeps(&pane(), &NEdit::beeped);
  // The same cells 5 to 11 are refused with a beep and a status line, leaving the phrase as it
  // was.
  Select(1, 0, 5, 11);
  view.OnCommand(kCommandDesignatePhrase);
  EXPECT_EQ(beeps.count(), 1);
  ASSERT_FALSE(messages.status.isEmpty());
  EXPECT_EQ(messages.status.last(),
            QString::fromUtf8("전부가 레벨 2의 구문이 생겨 버립니다."));
  // The translation side has no phrases.
  Select(2, 1, 1, 2);
  view.OnCommand(kCommandDesignatePhrase);
  EXPECT_EQ(beeps.count(), 2);
  // A "no translation" phrase, then its release from the caret.
  Select(1, 0, 13, 15);  // "dog"
  view.OnCommand(kCommandDesignateNoTranslation);
  EXPECT_TRUE(pane().store().GetCellAttribute(1, 13, 0) & kMarkLayer1Kind1);
  // The release finds the phrase from a caret just after its last cell, position 16 after cells 13
  // to 15, and leaves "big red" in place.
  pane().MoveCaretTo(1, 16, 0);  // just after "dog"
  view.OnCommand(kCommandReleasePhrase);
  EXPECT_EQ(phrase_marks::FindPhraseAt(pane().store(), 1, 13).layer, 0);
  EXPECT_EQ(phrase_marks::FindPhraseAt(pane().store(), 1, 6).layer, 1);
  // Cell 1 lies in no phrase, so the release only sets a status line.
  pane().MoveCaretTo(1, 1, 0);
  view.OnCommand(kCommandReleasePhrase);
  EXPECT_EQ(messages.status.last(), QString::fromUtf8("구문 정보가 없습니다."));
}

TEST_F(PaneCommandsTest, ReleasingATagPhraseAsksFirst) {
  // Cells 5 to 7 are marked by hand as a layer-1 word phrase with the user value 8, which makes
  // the release ask before acting.
  for (uint32_t p = 5; p <= 7; ++p) {
    pane().store().SetCellAttribute(1, p, kPlainAttribute | kMarkLayer1 | kMarkLayer1Word,
                                    0);
    pane().store().SetCellUser(1, p, 8, 0);
  }
  pane().store().CommitEditSentence();
  pane().MoveCaretTo(1, 6, 0);
  // The recorder answers the next question with No, so the release stops and the phrase stays on
  // layer 1.
  messages.answers = {MessageAnswer::kNo};
  view.OnCommand(kCommandReleasePhrase);
  EXPECT_EQ(messages.status.last(), QString::fromUtf8("구문 해제는 중단되었습니다."));
  EXPECT_EQ(phrase_marks::FindPhraseAt(pane().store(), 1, 6).layer, 1);
  // Its kind cannot be changed either.
  view.OnCommand(kCommandKindNoun);
  EXPECT_EQ(messages.status.last(),
            QString::fromUtf8("이 HTML 태그 구문 종류별은 변경할 수 없습니다."));
  // With Yes the same release goes through and the phrase is gone.
  messages.answers = {MessageAnswer::kYes};
  view.OnCommand(kCommandReleasePhrase);
  EXPECT_EQ(phrase_marks::FindPhraseAt(pane().store(), 1, 6).layer, 0);
}

}  // namespace
