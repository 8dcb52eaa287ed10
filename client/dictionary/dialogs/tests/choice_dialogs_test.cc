// The two choice dialogs of the word-level work: the readings of a sentence
// (CSeparateTransDlg) and the candidates of a word with its actions
// (CLearnListDlg), driven as a user drives them.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "client/dictionary/dialogs/learn_list_dlg.h"
#include "client/dictionary/dialogs/separate_trans_dlg.h"
#include "platform/text_encoding.h"

namespace {

// CP949 texts, each with its NUL, as the server gives them.
QByteArray Items(std::initializer_list<const char*> utf8) {
  // Each UTF-8 literal goes through text_encoding::Cp949 and gets its own NUL, the last one
  // included, so the dialog's parse ends each text at a NUL.
  QByteArray out;
  for (const char* text : utf8) {
    out += QByteArray::fromStdString(text_encoding::Cp949(text));
    out += '\0';
  }
  return out;
}

QStringList Rows(const QListWidget* list) {
  QStringList rows;
  // Reads every row in list order, candidates and action items alike.
  for (int n = 0; n < list->count(); ++n) rows << list->item(n)->text();
  return rows;
}

TEST(SeparateTransDlg, RefusesToOpenWithoutCandidatesFontOrCount) {
  const QFont font;
  const QByteArray two = Items({"그는 은행에 갔다.", "그는 둑에 갔다."});
  struct Case {
    QByteArray items;
    int16_t count;
    const QFont* font;
    bool opens;
  } cases[] = {
      {two, 2, &font, true},  {QByteArray(), 2, &font, false}, {two, 2, nullptr, false},
      {two, 0, &font, false}, {two, -1, &font, false},
  };
  // Only the first case has candidates, a font and a positive count. The others must fail Prepare,
  // and Run then returns Rejected before exec, so no event loop is started.
  for (const Case& c : cases) {
    CSeparateTransDlg dialog(c.items, c.count, c.font);
    EXPECT_EQ(c.opens, dialog.Prepare()) << c.count;
    if (!c.opens) {
      EXPECT_EQ(QDialog::Rejected, dialog.Run());
    }
  }
}

TEST(SeparateTransDlg, ShowsTheCandidatesInOrderAndTheirPosition) {
  const QFont font;
  CSeparateTransDlg dialog(Items({"첫째 해석", "둘째 해석", "셋째 해석"}), 3, &font);
  ASSERT_TRUE(dialog.Prepare());
  EXPECT_EQ(QStringList({"첫째 해석", "둘째 해석", "셋째 해석"}), Rows(dialog.list()));
  EXPECT_EQ(0, dialog.list()->currentRow());
  EXPECT_EQ(QStringLiteral("1 / 3"), dialog.position_label()->text());
  // Changing the row emits currentRowChanged, which sets the label to the position counted from 1.
  dialog.list()->setCurrentRow(2);
  EXPECT_EQ(QStringLiteral("3 / 3"), dialog.position_label()->text());
}

TEST(SeparateTransDlg, ASingleCandidateStillOpensAsOneOfOne) {
  const QFont font;
  CSeparateTransDlg dialog(Items({"하나뿐인 해석"}), 1, &font);
  ASSERT_TRUE(dialog.Prepare());
  EXPECT_EQ(1, dialog.list()->count());
  EXPECT_EQ(QStringLiteral("1 / 1"), dialog.position_label()->text());
}

TEST(SeparateTransDlg, ACountLargerThanTheBufferShowsOnlyWhatItHolds) {
  const QFont font;
  // Ten texts are asked for but the buffer holds two. The parse stops at the buffer's end, and the
  // label counts only the rows made.
  CSeparateTransDlg dialog(Items({"가", "나"}), 10, &font);
  ASSERT_TRUE(dialog.Prepare());
  EXPECT_EQ(QStringList({"가", "나"}), Rows(dialog.list()));
  EXPECT_EQ(QStringLiteral("1 / 2"), dialog.position_label()->text());
}

TEST(SeparateTransDlg, ALongCandidateIsAsTallAsItsWrappedLinesPlusEight) {
  const QFontMetrics metrics{QFont()};
  // At width 400 the text wraps in 396 pixels. A 1000-pixel-tall rectangle is enough for this
  // short text to measure the same as in ItemHeight's taller one.
  const int one = CSeparateTransDlg::ItemHeight(metrics, QStringLiteral("짧다"), 400);
  EXPECT_EQ(metrics.boundingRect(QRect(0, 0, 396, 1000), Qt::TextWordWrap,
                                 QStringLiteral("짧다"))
                    .height() +
                8,
            one);
  const QString long_text = QStringLiteral("아주 긴 해석 ").repeated(30);
  // Thirty repeats wrap over several lines, so the item is more than twice one line's item height.
  EXPECT_GT(CSeparateTransDlg::ItemHeight(metrics, long_text, 400), 2 * one);
}

TEST(SeparateTransDlg, ChoosingNeedsASelectionAndReturnsItsIndex) {
  const QFont font;
  CSeparateTransDlg dialog(Items({"가", "나", "다"}), 3, &font);
  ASSERT_TRUE(dialog.Prepare());
  dialog.show();
  // With both the selection and the current row cleared, accept beeps, keeps the dialog shown and
  // leaves chosen at -1.
  dialog.list()->clearSelection();
  dialog.list()->setCurrentRow(-1);
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(-1, dialog.chosen());
  dialog.list()->setCurrentRow(1);
  // Clicking OK runs accept with row 1 current and selected, so both result and chosen report that
  // row.
  QTest::mouseClick(dialog.ok_button(), Qt::LeftButton);
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_EQ(1, dialog.chosen());
}

TEST(SeparateTransDlg, ADoubleClickChoosesAndCancelChoosesNothing) {
  const QFont font;
  {
    CSeparateTransDlg dialog(Items({"가", "나", "다"}), 3, &font);
    // The single-shot runs once exec's event loop has started, so the clicks reach the modal
    // dialog. The first click selects row 2, and the double-click accepts it.
    QTimer::singleShot(0, &dialog, [&] {
      QListWidget* list = dialog.list();
      const QRect rect = list->visualItemRect(list->item(2));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    });
    EXPECT_EQ(QDialog::Accepted, dialog.Run());
    EXPECT_EQ(2, dialog.chosen());
  }
  {
    CSeparateTransDlg dialog(Items({"가", "나"}), 2, &font);
    // Cancel rejects, and chosen stays at its initial -1.
    QTimer::singleShot(
        0, &dialog, [&] { QTest::mouseClick(dialog.cancel_button(), Qt::LeftButton); });
    EXPECT_EQ(QDialog::Rejected, dialog.Run());
    EXPECT_EQ(-1, dialog.chosen());
  }
}

// The action items by flags and candidates.
TEST(LearnListDlg, OffersTheActionItemsItsFlagsAsk) {
  // "둑<--학습" ends in the learnt mark, so every case built on it starts its actions with the
  // drop-learnt item.
  const QStringList plain = {"((현재 역))", "둑"};
  const QStringList learnt = {"((현재 역))", "둑<--학습"};
  struct Case {
    QStringList candidates;
    uint16_t flags;
    QStringList actions;
  } cases[] = {
      {plain, 0, {}},
      {plain, CLearnListDlg::kOfferRegistration, {"((사전 등록))"}},
      {plain, CLearnListDlg::kOfferPartOfSpeech, {"((품사 변경))"}},
      {plain,
       CLearnListDlg::kOfferPartOfSpeech | CLearnListDlg::kOfferRegistration |
           CLearnListDlg::kOfferLearning,
       {"((품사 변경))", "((사전 등록))"}},
      {plain,
       CLearnListDlg::kListOfPartsOfSpeech | CLearnListDlg::kOfferPartOfSpeech |
           CLearnListDlg::kOfferRegistration,
       {"((번역어 변경))"}},
      {learnt, CLearnListDlg::kOfferRegistration, {"((학습 해제))", "((사전 등록))"}},
      {learnt, CLearnListDlg::kListOfPartsOfSpeech, {"((학습 해제))", "((번역어 변경))"}},
  };
  for (const Case& c : cases) {
    // All candidates are shown from index 0, so the rows must be the candidates followed by the
    // expected action items. kOfferLearning adds no item.
    CLearnListDlg dialog(c.candidates, static_cast<int>(c.candidates.size()), 0, c.flags,
                         false, nullptr, QPoint());
    dialog.Prepare();
    EXPECT_EQ(c.candidates + c.actions, Rows(dialog.list())) << c.flags;
  }
}

TEST(LearnListDlg, ChoosingACandidateOrAnActionGivesItsIndexAndCode) {
  const QStringList texts = {"((현재 역))", "둑", "제방<--학습"};
  const uint16_t flags = CLearnListDlg::kOfferPartOfSpeech |
                         CLearnListDlg::kOfferRegistration |
                         CLearnListDlg::kOfferLearning;
  struct Case {
    int row;
    int index;
    int code;
  } cases[] = {
      {0, 0, CLearnListDlg::kActionNone},
      {1, 1, CLearnListDlg::kActionNone},
      {2, 2, CLearnListDlg::kActionNone},
      {3, 3, CLearnListDlg::kActionDropLearnt},
      {4, 4, CLearnListDlg::kActionPartOfSpeech},
      {5, 5, CLearnListDlg::kActionRegister},
  };
  for (const Case& c : cases) {
    // Rows 0–2 are the three candidates. Row 3 is the drop-learnt item, because "제방<--학습" carries
    // the mark; row 4 is part of speech and row 5 is registration. With first 0, each row's index
    // equals the row.
    CLearnListDlg dialog(texts, 3, 0, flags, true, nullptr, QPoint());
    QTimer::singleShot(0, &dialog, [&] {
      QListWidget* list = dialog.list();
      list->setCurrentRow(c.row);
      // Return on the list activates the current item, which calls accept.
      QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(QDialog::Accepted, dialog.Run()) << c.row;
    EXPECT_EQ(c.index, dialog.chosen()) << c.row;
    EXPECT_EQ(c.code, dialog.action()) << c.row;
  }
}

TEST(LearnListDlg, CandidatesAfterTheFirstIndexKeepTheCallersNumbering) {
  const QStringList texts = {"앞", "은행", "둑"};
  // First 1 and count 2 show texts 1 and 2, and row 1 maps back to index 1 + 1 = 2.
  CLearnListDlg dialog(texts, 2, 1, 0, false, nullptr, QPoint());
  dialog.Prepare();
  EXPECT_EQ(QStringList({"은행", "둑"}), Rows(dialog.list()));
  dialog.list()->setCurrentRow(1);
  dialog.accept();
  EXPECT_EQ(2, dialog.chosen());
  EXPECT_EQ(CLearnListDlg::kActionNone, dialog.action());
}

TEST(LearnListDlg, CancelAndAChoiceWithoutSelectionGiveNothing) {
  CLearnListDlg dialog({"가", "나"}, 2, 0, 0, false, nullptr, QPoint());
  dialog.Prepare();
  dialog.show();
  // With no current row, accept beeps and leaves the dialog shown.
  dialog.list()->setCurrentRow(-1);
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(-1, dialog.chosen());
  dialog.list()->setCurrentRow(1);
  // Escape rejects even with row 1 current, setting both chosen and action to -1.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(-1, dialog.chosen());
  EXPECT_EQ(-1, dialog.action());
}

TEST(LearnListDlg, TheLearningBoxAndTheDictionaryButtonFollowTheFlags) {
  struct Case {
    uint16_t flags;
    bool learn_in;
    bool box_enabled;
    bool box_checked;
    bool dictionary_shown;
  } cases[] = {
      {CLearnListDlg::kOfferLearning, true, true, true, true},
      {CLearnListDlg::kOfferLearning, false, true, false, true},
      {0, true, false, false, true},
      {CLearnListDlg::kListOfPartsOfSpeech | CLearnListDlg::kOfferLearning, true, true,
       true, false},
  };
  // Without kOfferLearning the box is unchecked and disabled even when learn_in is true. A
  // parts-of-speech list hides the dictionary button, and show() is needed for isVisible to report
  // that.
  for (const Case& c : cases) {
    CLearnListDlg dialog({"가"}, 1, 0, c.flags, c.learn_in, nullptr, QPoint());
    dialog.Prepare();
    dialog.show();
    EXPECT_EQ(c.box_enabled, dialog.learn_box()->isEnabled()) << c.flags;
    EXPECT_EQ(c.box_checked, dialog.learn_box()->isChecked()) << c.flags;
    EXPECT_EQ(c.dictionary_shown, dialog.dictionary_button()->isVisible()) << c.flags;
  }
  CLearnListDlg dialog({"가"}, 1, 0, CLearnListDlg::kOfferLearning, true, nullptr,
                       QPoint());
  dialog.Prepare();
  dialog.show();
  // Clicking the checked box turns it off, and the toggled slot writes that state into learn().
  QTest::mouseClick(dialog.learn_box(), Qt::LeftButton);
  EXPECT_FALSE(dialog.learn());
}

TEST(LearnListDlg, TheDictionaryButtonLooksUpTheSelectedCandidate) {
  CLearnListDlg dialog({" 은행", "둑<--학습"}, 2, 0, CLearnListDlg::kOfferRegistration,
                       false, nullptr, QPoint());
  dialog.Prepare();
  dialog.show();
  // takeLast removes each expected signal, so isEmpty afterwards means the last click sent
  // nothing.
  QSignalSpy spy(&dialog, &CLearnListDlg::dictionaryRequested);
  const struct {
    int row;
    QString word;
  } cases[] = {{0, QStringLiteral("은행")}, {1, QStringLiteral("둑")}};
  for (const auto& c : cases) {
    // Row 0's leading space and row 1's learnt mark are removed before the word is sent.
    dialog.list()->setCurrentRow(c.row);
    QTest::mouseClick(dialog.dictionary_button(), Qt::LeftButton);
    ASSERT_FALSE(spy.isEmpty());
    EXPECT_EQ(c.word, spy.takeLast().at(0).toString());
  }
  // An action item is no word to look up.
  dialog.list()->setCurrentRow(2);
  // Row 2 is the registration item, past the count of 2, so the click sends nothing.
  QTest::mouseClick(dialog.dictionary_button(), Qt::LeftButton);
  EXPECT_TRUE(spy.isEmpty());
}

TEST(LearnListDlg, StaysInsideTheDesktop) {
  const QRect desktop(0, 0, 1000, 800);
  const QSize size(200, 150);
  struct Case {
    QPoint place;
    QPoint kept;
  } cases[] = {
      {{100, 100}, {100, 100}},
      {{950, 100}, {800, 100}},
      {{100, 790}, {100, 650}},
      {{-30, -5}, {0, 0}},
  };
  // Desktop 1000×800 and window 200×150: x 950 is pulled to 1000 − 200 = 800, y 790 to 800 − 150 =
  // 650, and negative places go to the top-left corner.
  for (const Case& c : cases)
    EXPECT_EQ(c.kept, CLearnListDlg::KeptInside(c.place, size, desktop)) << c.place.x();
}

TEST(LearnListDlg, IsAsWideAsItsLongestItem) {
  const QString long_item = QStringLiteral("아주 아주 아주 긴 번역어 후보");
  CLearnListDlg dialog({"가", long_item}, 2, 0, 0, false, nullptr, QPoint());
  dialog.Prepare();
  // The width starts from the widest item's advance, and the fixed width adds the frame and a
  // margin to it, so the list cannot be narrower than that item.
  EXPECT_GE(dialog.list()->width(),
            QFontMetrics(dialog.list()->font()).horizontalAdvance(long_item));
}

}  // namespace
