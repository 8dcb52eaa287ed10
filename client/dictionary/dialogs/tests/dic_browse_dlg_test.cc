/*
 * Drives the dictionary browser as a user would, against a catalog opened from the test data's sys
 * folder. Words are typed key by key, the search button is pressed, and the result window's plain
 * text is checked. Each test gets a new catalog and dialog from SetUp. The dialog is destroyed
 * before the catalog because it is declared after it. The catalog's word history is shared by
 * every dialog that uses it.
 */
#include "client/dictionary/dialogs/dic_browse_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "client/dictionary/catalog/dic_catalog.h"
#include "client/dictionary/files/ref_dict_keys.h"
#include "platform/text_encoding.h"

namespace {

class BrowseDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    // A return of 0 is taken as success; without the dictionary files every test stops here.
    ASSERT_EQ(catalog_.Open(std::string(VELL_DATA_DIR) + "/sys"), 0);
    dialog_ = std::make_unique<CDicBrowseDlg>(&catalog_, QFont());
    dialog_->Create();
    dialog_->show();
  }
  // Types |word| into the field as a user does and presses the search button.
  void Type(const QString& word) {
    QLineEdit* edit = dialog_->word_field()->lineEdit();
    edit->clear();
    edit->setFocus();
    // Key by key, each with the character it types (Hangul as an input
    // method commits it).
    for (QChar c : word) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &release);
    }
    // Stops the test if the field did not take every character, so a wrong word is never searched.
    ASSERT_EQ(edit->text(), word);
    QTest::mouseClick(dialog_->search_button(), Qt::LeftButton);
  }
  QString Shown() const { return dialog_->result_window()->toPlainText(); }
  // The headword line of the first entry shown.
  QString HeadwordLine() const { return Shown().section(QLatin1Char('\n'), 2, 2); }

  CDicCatalog catalog_;
  std::unique_ptr<CDicBrowseDlg> dialog_;
};

TEST_F(BrowseDlgTest, FindsRunWithItsSensesAndStepsToTheWordsAroundIt) {
  Type(QStringLiteral("run"));
  EXPECT_TRUE(HeadwordLine().startsWith(QStringLiteral("run 달리다《동사》")))
      << Shown().toStdString();
  EXPECT_TRUE(Shown().contains(QStringLiteral("『Orvane 영한 사전』")));
  EXPECT_TRUE(Shown().contains(QStringLiteral("과거 ran"))) << Shown().toStdString();
  EXPECT_TRUE(Shown().contains(QStringLiteral("현재분사 running")));

  // Next must land on a later headword by CompareEngKeys, which the test feeds CP949 bytes. Prev
  // then returns to "run", and a second prev goes before it.
  QTest::mouseClick(dialog_->next_button(), Qt::LeftButton);
  const QString after = HeadwordLine().section(QLatin1Char(' '), 0, 0);
  ASSERT_FALSE(after.isEmpty());
  const std::string a = text_encoding::Cp949(after.toStdString());
  EXPECT_GT(CompareEngKeys(a.c_str(), "run"), 0) << after.toStdString();
  QTest::mouseClick(dialog_->prev_button(), Qt::LeftButton);
  EXPECT_TRUE(HeadwordLine().startsWith(QStringLiteral("run "))) << Shown().toStdString();
  QTest::mouseClick(dialog_->prev_button(), Qt::LeftButton);
  const std::string before =
      text_encoding::Cp949(HeadwordLine().section(QLatin1Char(' '), 0, 0).toStdString());
  EXPECT_LT(CompareEngKeys(before.c_str(), "run"), 0) << Shown().toStdString();

  // scripts/dictionary-screenshot.sh saves the browser showing "run".
  const QString picture = qEnvironmentVariable("VELL_SCREENSHOT");
  // This runs only when a file name is set in the environment; the short wait lets the result be
  // painted before the grab.
  if (!picture.isEmpty()) {
    Type(QStringLiteral("run"));
    QTest::qWait(200);
    EXPECT_TRUE(dialog_->grab().save(picture));
  }
}

// The English-Korean browser is titled as its command (32801, 영한 사전).
TEST_F(BrowseDlgTest, TheWindowIsTitledEnglishKorean) {
  EXPECT_EQ(QStringLiteral("영한 사전"), dialog_->windowTitle());
}

TEST_F(BrowseDlgTest, KoreanWordIsLookedUpInTheKoreanEnglishDictionary) {
  Type(QStringLiteral("달리다"));
  EXPECT_TRUE(Shown().startsWith(QStringLiteral("『Orvane 한영 사전』")))
      << Shown().toStdString();
  EXPECT_TRUE(HeadwordLine().startsWith(QStringLiteral("달리다 run《동사》")))
      << Shown().toStdString();
  // The field keeps the word, selected, at the end of its list.
  EXPECT_EQ(dialog_->word_field()->currentText(), QStringLiteral("달리다"));
  EXPECT_TRUE(dialog_->word_field()->lineEdit()->hasSelectedText());
}

TEST_F(BrowseDlgTest, DictionaryListShowsNamesAndVersions) {
  // The ":?" query lists the dictionaries in use with their versions, instead of looking up a
  // word.
  Type(QStringLiteral(":?"));
  EXPECT_TRUE(Shown().contains(QStringLiteral("사용중인 영한 사전 정보")));
  EXPECT_TRUE(Shown().contains(QStringLiteral(" 『Orvane 영한 사전 :0』  Ver = 1.00")))
      << Shown().toStdString();
  EXPECT_TRUE(Shown().contains(QStringLiteral(" 『Orvane 한영 사전 :0』  Ver = 1.00")));
}

TEST_F(BrowseDlgTest, EmptyWordAndFailuresAreSaidInTheResultWindow) {
  // A word made only of spaces counts as empty.
  Type(QStringLiteral("   "));
  EXPECT_EQ(Shown(), QStringLiteral("단어를 지정해 주십시오."));
  Type(QStringLiteral("zzzzzzzz"));  // after the last headword
  EXPECT_EQ(Shown(), QStringLiteral("영한/한영 사전 검색에 실패했습니다."));
  // A catalog that was never opened fails the search too, even from a dialog that was never
  // created or shown.
  CDicCatalog closed;
  CDicBrowseDlg dialog(&closed, QFont());
  dialog.SearchWord(QStringLiteral("run"));
  EXPECT_EQ(dialog.result_window()->toPlainText(),
            QStringLiteral("영한/한영 사전 검색에 실패했습니다."));
}

TEST_F(BrowseDlgTest, ClosingKeepsTheWordsForTheNextDialog) {
  Type(QStringLiteral("run"));
  Type(QStringLiteral("apple"));
  dialog_->close();
  // Closing stores both searched words in the catalog's history. A new dialog lists them in search
  // order, with the last one current.
  ASSERT_EQ(catalog_.history().words().size(), 2u);
  CDicBrowseDlg again(&catalog_, QFont());
  again.Create();
  ASSERT_EQ(again.word_field()->count(), 2);
  EXPECT_EQ(again.word_field()->itemText(0), QStringLiteral("run"));
  EXPECT_EQ(again.word_field()->currentText(), QStringLiteral("apple"));
}

}  // namespace
