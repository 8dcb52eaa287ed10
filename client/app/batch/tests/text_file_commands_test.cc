// The names of output files, the text-file chooser and the insert and
// output of text: outputs in each form, and no file replaced without asking.

#include "client/app/batch/text_file_commands.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include "client/app/batch/dlg_text_file.h"
#include "client/app/batch/output_names.h"
#include "client/app/text_pane.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/core/tests/message_recorder.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

// Returns an empty array when the file cannot be opened, so a file that is missing reads as no
// bytes instead of failing here.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or truncates the file. If the open fails, the fatal assertion returns only from this
// helper and fails the test, and nothing is written.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Language 1 adds "_k" and language 2 adds "_e", and the flag picks ".html" or ".txt". Languages 0
// and 3 leave "/d/a" as it is, whatever the flag says.
TEST(OutputNamesTest, TheSuffixSaysTheSideAndTheForm) {
  const struct {
    int language;
    bool html;
    const char* expected;
  } cases[] = {
      {1, false, "/d/a_k.txt"}, {1, true, "/d/a_k.html"}, {2, false, "/d/a_e.txt"},
      {2, true, "/d/a_e.html"}, {0, false, "/d/a"},       {3, true, "/d/a"},
  };
  // Language and flag are streamed so that a failing row can be told from the others.
  for (const auto& c : cases)
    EXPECT_EQ(QString::fromUtf8(c.expected),
              AppendOutputSuffix(QStringLiteral("/d/a"), c.language, c.html))
        << c.language << c.html;
}

// The 300 bytes are too long for one file name. The suffix "_k.html" takes 7 bytes, and 248 / 3
// gives 82 whole syllables with 2 bytes over, so the name ends at 246 + 7 = 253 bytes rather than
// splitting a syllable.
TEST(OutputNamesTest, ALongNameIsCutBetweenCharactersSoThatTheFileCanBeMade) {
  // 100 syllables of three bytes each: 300 bytes.
  QString name;
  for (int i = 0; i < 100; ++i) name += QString::fromUtf8("가");
  const QString result = AppendOutputSuffix(QStringLiteral("/d/") + name, 1, true);
  ASSERT_TRUE(result.startsWith(QStringLiteral("/d/")));
  const QByteArray file = result.mid(3).toUtf8();
  EXPECT_LE(file.size(), output_names::kNameBytes);
  EXPECT_TRUE(file.endsWith("_k.html"));
  // Whole syllables only: (255 - 7) / 3 of them.
  EXPECT_EQ(QString(82, QChar(0xAC00)) + QStringLiteral("_k.html"), result.mid(3));
  // Making the file in a real folder shows that the file system accepts the cut name.
  QTemporaryDir dir;
  QFile made(dir.filePath(result.mid(3)));
  EXPECT_TRUE(made.open(QIODevice::WriteOnly)) << made.errorString().toStdString();
}

// A path that does not exist comes back unchanged. With "a.out" and "a(2).out" both taken, the
// next number is used.
TEST(OutputNamesTest, AFreeNameIsFoundBesideOneThatExists) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.out"));
  EXPECT_EQ(path, FreeOutputName(path));
  WriteAll(path, "x");
  WriteAll(dir.filePath(QStringLiteral("a(2).out")), "x");
  EXPECT_EQ(dir.filePath(QStringLiteral("a(3).out")), FreeOutputName(path));
}

// KindOf maps a mode and a chooser index to a kind. Each mode has its own list, and an index past
// the end or below zero gives -1.
TEST(DlgTextFileTest, EachChoiceGivesItsKindAndTheOutputNameFollowsIt) {
  const struct {
    DlgTextFile::Mode mode;
    std::vector<int> kinds;
  } cases[] = {
      {DlgTextFile::kOpen, {0, 3, 2, 4}},
      {DlgTextFile::kInsert, {0, 2, 3}},
      {DlgTextFile::kOutput, {2, 7, 6}},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < c.kinds.size(); ++i)
      EXPECT_EQ(c.kinds[i], DlgTextFile::KindOf(c.mode, static_cast<int>(i))) << c.mode;
    EXPECT_EQ(-1, DlgTextFile::KindOf(c.mode, static_cast<int>(c.kinds.size())));
    EXPECT_EQ(-1, DlgTextFile::KindOf(c.mode, -1));
  }
  // The key "TESTOUT" differs from the "TEXTIN" and "TEXTOUT" keys that the commands use, so the
  // settings written below are kept apart from theirs.
  QTemporaryDir dir;
  const QString base = dir.filePath(QStringLiteral("report"));
  DlgTextFile dialog(DlgTextFile::kOutput, QStringLiteral("TESTOUT"),
                     {QStringLiteral("모든 파일 (*)")}, base, true);
  // The proposed name follows the kind in the box: index 0 adds ".out" to the base, 1 adds
  // "_k.html" and 2 adds "_e.html".
  dialog.kind_box()->setCurrentIndex(0);
  EXPECT_EQ(base + QStringLiteral(".out"), dialog.ProposedName());
  dialog.kind_box()->setCurrentIndex(1);
  EXPECT_EQ(DlgTextFile::kKindKorean, dialog.kind());
  EXPECT_EQ(base + QStringLiteral("_k.html"), dialog.ProposedName());
  dialog.kind_box()->setCurrentIndex(2);
  EXPECT_EQ(base + QStringLiteral("_e.html"), dialog.ProposedName());
  EXPECT_EQ(QStringLiteral("report_e.html"), QFileInfo(dialog.chosen()).fileName());
  // OK remembers the folder and the choice; Cancel chooses nothing.
  dialog.done(QDialog::Accepted);
  EXPECT_EQ(2, ReadSettingInt(section::kDir, QStringLiteral("TESTOUTYOUTO"), -1));
  EXPECT_EQ(QFileInfo(dir.path()).absoluteFilePath(),
            QFileInfo(ReadSettingString(section::kDir, QStringLiteral("TESTOUTDIR"), ""))
                .absoluteFilePath());
  DlgTextFile again(DlgTextFile::kOutput, QStringLiteral("TESTOUT"),
                    {QStringLiteral("모든 파일 (*)")}, base, false);
  EXPECT_EQ(2, again.selection());
  // A rejected dialog leaves its selection at -1, so a caller sees no choice.
  again.done(QDialog::Rejected);
  EXPECT_EQ(-1, again.selection());
}

// Each test starts with two bilingual sentences, loaded from CP949 bytes. Each block is "--"
// followed by an English line and a Korean line.
class TextFileCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_EQ(2, pane().LoadBilingual(
                     text_encoding::Cp949("--\nThe cat sleeps.\n고양이가 잔다.\n"
                                          "--\nI love you.\n나는 당신을 사랑한다.\n"),
                     0, 0));
  }
  CTextPane& pane() { return *view_.text_pane(); }
  QString Path(const char* name) { return dir_.filePath(QString::fromUtf8(name)); }

  // Records each message box in boxes and answers them in turn from answers, as the tests below
  // set them.
  MessageRecorder messages_;
  QTemporaryDir dir_;
  // Declared before view_ because view_ is built from doc_, and members are constructed in the
  // order they are declared.
  CVellDoc doc_;
  CVellView view_{doc_};
};

// Each row names a file, the kind it is written as, and strings that must or must not appear. The
// HTML form is chosen by the ".html" name alone, and the absent "<" shows that the "_k.txt" output
// carries no markup.
TEST_F(TextFileCommandTest, OutputWritesBilingualTextOneSideOrHtml) {
  const struct {
    const char* name;
    int kind;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  } cases[] = {
      {"a.out",
       DlgTextFile::kKindBilingual,
       {"The cat sleeps.", "고양이가 잔다.", "I love you."},
       {}},
      {"a_k.txt",
       DlgTextFile::kKindKorean,
       {"고양이가 잔다.", "나는 당신을 사랑한다."},
       {"The cat", "<"}},
      {"a_e.txt",
       DlgTextFile::kKindEnglish,
       {"The cat sleeps.", "I love you."},
       {"고양이"}},
      {"a_k.html", DlgTextFile::kKindKorean, {"고양이가 잔다."}, {"The cat"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteOutputFile(pane(), Path(c.name), c.kind)) << c.name;
    const QString text = QString::fromUtf8(ReadAll(Path(c.name)));
    for (const char* s : c.present)
      EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << c.name << ": " << s;
    for (const char* s : c.absent)
      EXPECT_FALSE(text.contains(QString::fromUtf8(s))) << c.name << ": " << s;
  }
  // None of the paths existed before, so no replace question is expected.
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('\n').toStdString();
}

// The first answer "No" leaves the file and its bytes untouched and returns false. The question
// starts with "? " and names the file, and the second answer "Yes" lets the write go through.
TEST_F(TextFileCommandTest, AFileThatIsThereIsReplacedOnlyWhenTheUserSaysSo) {
  const QString path = Path("mine.txt");
  WriteAll(path, "keep me\n");
  messages_.answers = {MessageAnswer::kNo};
  EXPECT_FALSE(WriteOutputFile(pane(), path, DlgTextFile::kKindKorean));
  EXPECT_EQ(QByteArray("keep me\n"), ReadAll(path));
  ASSERT_EQ(1, messages_.boxes.size());
  EXPECT_TRUE(messages_.boxes[0].startsWith(QStringLiteral("? ")))
      << messages_.boxes[0].toStdString();
  EXPECT_TRUE(messages_.boxes[0].contains(QStringLiteral("mine.txt")));
  messages_.answers = {MessageAnswer::kYes};
  EXPECT_TRUE(WriteOutputFile(pane(), path, DlgTextFile::kKindKorean));
  EXPECT_TRUE(
      QString::fromUtf8(ReadAll(path)).contains(QString::fromUtf8("고양이가 잔다.")));
  EXPECT_EQ(2, messages_.boxes.size());
}

// Sentences are counted from 1, and each insert goes after the caret's sentence. The caret on
// sentence 1 puts "Dogs bark." and "Birds sing." at 2 and 3. The caret on 3 then puts "It rains."
// after "Birds sing.". Kind 0 chooses by extension: ".txt" reads as text, ".out" as bilingual.
TEST_F(TextFileCommandTest, InsertPutsTheFileAfterTheCaretsSentence) {
  WriteAll(Path("more.txt"), "Dogs bark. Birds sing.\n");
  WriteAll(Path("more.out"), "--\nIt rains.\n비가 온다.\n");
  pane().MoveCaretTo(1, 0, 0);
  ASSERT_EQ(2, InsertTextFileAt(pane(), Path("more.txt"), 0));
  pane().MoveCaretTo(3, 0, 0);
  ASSERT_EQ(1, InsertTextFileAt(pane(), Path("more.out"), 0));
  EXPECT_EQ((std::vector<std::string>{"The cat sleeps.|고양이가 잔다.", "Dogs bark.|",
                                      "Birds sing.|", "It rains.|비가 온다.",
                                      "I love you.|나는 당신을 사랑한다."}),
            editor_fixtures::DocumentUtf8(pane().store()));
  // A bilingual file chosen as text comes in as text: nothing on the
  // translation side.
  pane().ResetDocument(0);
  // kFileKindText forces text even for a ".out" file. Each sentence then ends with "|", meaning
  // its translation side is empty.
  ASSERT_GT(InsertTextFileAt(pane(), Path("more.out"), kFileKindText), 0);
  for (const std::string& sentence : editor_fixtures::DocumentUtf8(pane().store()))
    EXPECT_EQ('|', sentence.back()) << sentence;
}

}  // namespace
