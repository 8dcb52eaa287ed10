// The user's guide: every section the program opens is in the installed
// page, the help commands and the dialogs' help buttons open it at their
// sections through the desktop's opener (faked here), and a missing guide
// is told rather than opened.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "client/app/app_commands.h"
#include "client/app/help_commands.h"
#include "client/app/main_frame.h"
#include "client/app/setup/setup_sheet.h"
#include "client/core/app_settings.h"
#include "client/core/help_guide.h"
#include "client/core/settings_store.h"
#include "client/core/setup/setup_values.h"
#include "client/core/tests/message_recorder.h"
#include "client/dictionary/dialogs/separate_trans_dlg.h"
#include "client/dictionary/dialogs/unreg_search_dlg.h"
#include "client/grammar/checker_layout.h"

namespace {

// Every section a command or a button opens.
constexpr const char* kSections[] = {
    help_guide::kContents,
    help_guide::kStart,
    help_guide::kTranslateFile,
    help_guide::kCorrectWord,
    help_guide::kUserDictionary,
    help_guide::kUnknownWords,
    help_guide::kDictionaryBrowser,
    help_guide::kWebPage,
    help_guide::kSchedule,
    help_guide::kBatch,
    help_guide::kPrint,
    help_guide::kSpelling,
    help_guide::kPartOfSpeechTags,
    help_guide::kSettings,
    help_guide::kUsingHelp,
};

// Points the guide at the installed page and replaces the desktop's opener with a recorder, so no
// browser starts and every address a command opens lands in opened_.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    help_guide::SetGuideFile(QStringLiteral(VORN_HELP_FILE));
    // Returning true tells help_guide that the address was shown, so a test that uses only this
    // opener should see no message box.
    help_guide::SetOpener([this](const QUrl& url) {
      opened_ << url;
      return true;
    });
  }
  void TearDown() override {
    // Each help_guide hook a test may set is cleared here, including the browser opener and the
    // opener program that only some tests set, so none carries into the next test.
    help_guide::SetOpener(nullptr);
    help_guide::SetBrowserOpener(nullptr);
    help_guide::SetOpenerProgram(QString());
    help_guide::SetGuideFile(QString());
  }
  // The section of the one address opened, or a failure.
  QString OnlySection() {
    // On any count other than one this records a failure and returns an empty string, which then
    // also fails the caller's comparison.
    EXPECT_EQ(1, opened_.size());
    if (opened_.size() != 1) return QString();
    // Only the fragment may differ, so every command opens the guide file itself as a local file
    // address, e.g. the guide with "#start".
    EXPECT_EQ(QUrl::fromLocalFile(QStringLiteral(VORN_HELP_FILE)),
              opened_[0].adjusted(QUrl::RemoveFragment));
    const QString section = opened_[0].fragment();
    // Emptied so each round of a caller's loop starts with no addresses.
    opened_.clear();
    return section;
  }

  QList<QUrl> opened_;
  MessageRecorder messages_;
};

TEST_F(HelpTest, TheGuideIsKoreanAndHoldsEverySectionTheProgramOpens) {
  QFile guide(QStringLiteral(VORN_HELP_FILE));
  ASSERT_TRUE(guide.open(QIODevice::ReadOnly)) << VORN_HELP_FILE;
  const QString page = QString::fromUtf8(guide.readAll());
  EXPECT_TRUE(page.contains(QStringLiteral("<html lang=\"ko\">")));
  EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
  // Each section in kSections must appear as an element id, e.g. id="contents".
  for (const char* section : kSections) {
    EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(QLatin1String(section))))
        << section;
  }
  // Each link of the page's contents leads to a section of the page.
  const QRegularExpression link(QStringLiteral("href=\"#([a-z-]+)\""));
  // globalMatch walks every in-page link; only lowercase letters and hyphens are captured, so
  // "#using-help" is checked as "using-help".
  for (auto match = link.globalMatch(page); match.hasNext();) {
    const QString target = match.next().captured(1);
    EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(target)))
        << target.toStdString();
  }
}

// The index of the checker's tag names explains every name the
// part-of-speech dialog can show.
TEST_F(HelpTest, TheTagIndexExplainsEveryTagName) {
  QFile guide(QStringLiteral(VORN_HELP_FILE));
  ASSERT_TRUE(guide.open(QIODevice::ReadOnly)) << VORN_HELP_FILE;
  const QString page = QString::fromUtf8(guide.readAll());
  // The tag index runs from the pos-tags element to the first closing table tag after it.
  const qsizetype from = page.indexOf(QStringLiteral("id=\"pos-tags\""));
  ASSERT_GE(from, 0);
  const QString index =
      page.mid(from, page.indexOf(QStringLiteral("</table>"), from) - from);
  // Tags 1 to kTagCount - 1 are checked; tag 0 is not.
  for (int tag = 1; tag < grammar::kTagCount; ++tag) {
    const QString name = QString::fromLatin1(grammar::TagName(tag));
    // A row matches only when its first cell is the name inside kbd and its second cell holds at
    // least one Hangul character and no markup; the name is escaped so any regex characters in it
    // match literally.
    const QRegularExpression row(
        QStringLiteral("<tr><td><kbd>%1</kbd></td><td>[^<]*\\p{Hangul}[^<]*</td></tr>")
            .arg(QRegularExpression::escape(name)));
    EXPECT_TRUE(row.match(index).hasMatch()) << name.toStdString();
  }
}

TEST_F(HelpTest, EachHelpCommandOpensItsSection) {
  // The window string picks the section for kCommandHelp: empty gives the start section, while the
  // print section's name gives print.
  const struct {
    int command;
    const char* window;
    const char* section;
  } cases[] = {
      {kCommandHelpIndex, "", help_guide::kContents},
      {kCommandHelpFinder, "", help_guide::kContents},
      {kCommandDefaultHelp, "", help_guide::kContents},
      {kCommandHelpUsing, "", help_guide::kUsingHelp},
      {kCommandHelp, "", help_guide::kStart},
      {kCommandContextHelp, "", help_guide::kStart},
      {kCommandHelp, help_guide::kPrint, help_guide::kPrint},
  };
  // OnlySection both checks that each command opens exactly one address and clears the list
  // between cases.
  for (const auto& c : cases) {
    EXPECT_TRUE(OnHelpCommand(c.command, QString::fromUtf8(c.window))) << c.command;
    EXPECT_EQ(QString::fromUtf8(c.section), OnlySection()) << c.command;
  }
  // A command that is not a help command returns false and opens nothing, and none of the cases
  // above raised a box.
  EXPECT_FALSE(OnHelpCommand(kCommandAbout, QString()));
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('\n').toStdString();
}

TEST_F(HelpTest, AMissingGuideIsToldAndNothingOpens) {
  QTemporaryDir dir;
  // The folder is new and empty, so this path names no file.
  const QString missing = dir.filePath(QStringLiteral("index.html"));
  help_guide::SetGuideFile(missing);
  EXPECT_FALSE(OnHelpCommand(kCommandHelpIndex, QString()));
  EXPECT_TRUE(opened_.isEmpty());
  // The one box must name the missing path, so the user learns where the guide was looked for.
  ASSERT_EQ(1, messages_.boxes.size());
  EXPECT_TRUE(
      messages_.boxes[0].contains(QStringLiteral("도움말 파일을 찾을 수 없습니다")))
      << messages_.boxes[0].toStdString();
  EXPECT_TRUE(messages_.boxes[0].contains(missing));
}

// The browser chosen on the setup sheet shows the guide first; when it
// cannot, the desktop's opener does.
TEST_F(HelpTest, TheChosenBrowserShowsTheGuideBeforeTheDesktop) {
  QList<QUrl> shown;
  bool browser_works = true;
  // The chosen browser is tried first; while it reports success, the desktop opener is never
  // called.
  help_guide::SetBrowserOpener([&](const QUrl& url) {
    shown << url;
    return browser_works;
  });
  EXPECT_TRUE(OnHelpCommand(kCommandHelp, QString()));
  ASSERT_EQ(1, shown.size());
  EXPECT_EQ(QStringLiteral("start"), shown[0].fragment());
  EXPECT_TRUE(opened_.isEmpty());
  // Once the browser reports failure, both are tried: shown grows to 2 and the desktop opener
  // receives the same start section.
  browser_works = false;
  EXPECT_TRUE(OnHelpCommand(kCommandHelp, QString()));
  EXPECT_EQ(2, shown.size());
  EXPECT_EQ(QStringLiteral("start"), OnlySection());
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('\n').toStdString();
}

// When no browser can show the guide (the desktop's opener cannot start, or
// ends with a failure), the user is told so and where the guide is.
TEST_F(HelpTest, WithoutABrowserTheGuidesPathIsTold) {
  // With no fake opener, help_guide starts the program set by SetOpenerProgram instead.
  help_guide::SetOpener(nullptr);
  // Made absolute because the box is expected to show the full path of the guide.
  const QString guide = QFileInfo(QStringLiteral(VORN_HELP_FILE)).absoluteFilePath();
  // A program that cannot start fails at once: the command returns false and a box is shown before
  // it returns.
  help_guide::SetOpenerProgram(QStringLiteral("/nonexistent/xdg-open"));
  EXPECT_FALSE(OnHelpCommand(kCommandHelpIndex, QString()));
  ASSERT_EQ(1, messages_.boxes.size());
  EXPECT_TRUE(
      messages_.boxes[0].contains(QStringLiteral("브라우저를 시작할 수 없습니다")))
      << messages_.boxes[0].toStdString();
  EXPECT_TRUE(messages_.boxes[0].contains(guide)) << messages_.boxes[0].toStdString();

  // An opener that starts and then fails (it found no browser that runs).
  messages_.boxes.clear();
  // This program starts and then exits with a failure. The call still returns true because the
  // start succeeded; the box comes later, so the test waits up to 5 seconds for it.
  help_guide::SetOpenerProgram(QStringLiteral("false"));
  EXPECT_TRUE(OnHelpCommand(kCommandHelpIndex, QString()));
  EXPECT_TRUE(QTest::qWaitFor([this] { return !messages_.boxes.isEmpty(); }, 5000));
  ASSERT_EQ(1, messages_.boxes.size());
  EXPECT_TRUE(messages_.boxes[0].contains(guide)) << messages_.boxes[0].toStdString();

  // One that shows it says nothing.
  messages_.boxes.clear();
  help_guide::SetOpenerProgram(QStringLiteral("true"));
  EXPECT_TRUE(OnHelpCommand(kCommandHelpIndex, QString()));
  // This gives a late box 300 ms to appear before the test checks that none did.
  QTest::qWait(300);
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('\n').toStdString();
}

// The help menu and F1 reach the application's help commands.
TEST_F(HelpTest, TheHelpMenuAndF1GiveTheHelpCommands) {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath(QStringLiteral("user.ini")), QString());
  CAppSettings settings;
  settings.set_store(&store);
  CVellDoc doc;
  CMainFrame frame(doc, settings, false);
  QList<int> commands;
  // The handler records each command and passes it on to OnHelpCommand, so the fake opener sees
  // the sections.
  frame.set_command_handler([&commands](int command) {
    commands << command;
    return OnHelpCommand(command, QString());
  });
  QMenu* help = nullptr;
  // The Help menu is found by its title text, since the actions of the menu bar carry no command.
  for (QAction* menu : frame.menuBar()->actions())
    if (menu->text() == QStringLiteral("도움말(&H)")) help = menu->menu();
  ASSERT_NE(nullptr, help);
  QStringList texts;
  for (QAction* item : help->actions()) {
    if (item->isSeparator()) continue;
    texts << item->text();
    // Every item except About is triggered, in menu order, giving the first two recorded commands.
    if (item->data().toInt() != kCommandAbout) item->trigger();
  }
  EXPECT_EQ(
      QStringList({"도움말 목차(&C)", "도움말 사용법(&U)", "Orvane EK 정보(&A)..."}),
      texts);
  // F1 only reaches the frame once it is shown, exposed and active; it arrives as kCommandHelp,
  // the third command recorded, and opens the start section.
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  frame.activateWindow();
  QTest::keyClick(&frame, Qt::Key_F1);
  EXPECT_EQ(QList<int>({kCommandHelpIndex, kCommandHelpUsing, kCommandHelp}), commands);
  ASSERT_EQ(3, opened_.size());
  EXPECT_EQ(QStringLiteral("contents"), opened_[0].fragment());
  EXPECT_EQ(QStringLiteral("using-help"), opened_[1].fragment());
  EXPECT_EQ(QStringLiteral("start"), opened_[2].fragment());
}

// The dialogs' help buttons open the guide at the dialog's section.
TEST_F(HelpTest, TheDialogsHelpButtonsOpenTheirSections) {
  const auto click = [this](QWidget& dialog) {
    // The help button is found by its object name, and it must be enabled for the click to open
    // anything.
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("button57670"));
    EXPECT_NE(nullptr, button) << dialog.windowTitle().toStdString();
    if (button == nullptr) return QString();
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    return OnlySection();
  };
  CUnregSearchDlg unknown(QStringLiteral("frobnicatd"));
  EXPECT_EQ(QLatin1String(help_guide::kUnknownWords), click(unknown));
  // The explicit length of 8 keeps both NUL-ended items, which a plain C string would cut at the
  // first NUL; the count of 2 passed below matches them.
  const QByteArray items("one\0two\0", 8);
  QFont font;
  CSeparateTransDlg alternatives(items, 2, &font);
  EXPECT_EQ(QLatin1String(help_guide::kCorrectWord), click(alternatives));

  QTemporaryDir dir;
  SettingsStore store(dir.filePath(QStringLiteral("user.ini")), QString());
  CAppSettings settings;
  settings.set_store(&store);
  CSetupSheet sheet(settings);
  // The sheet's help button opens the section of the page shown: kUserDictionary for the
  // dictionary page and kSettings for the mode page.
  sheet.tabs()->setCurrentIndex(setup::kDictPage);
  EXPECT_EQ(QLatin1String(help_guide::kUserDictionary), click(sheet));
  sheet.tabs()->setCurrentIndex(setup::kModePage);
  EXPECT_EQ(QLatin1String(help_guide::kSettings), click(sheet));
}

}  // namespace
