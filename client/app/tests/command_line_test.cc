// The command line of vorn: the parser's table, what is answered before any
// window, the programs vorn and vorn-opener run as a person runs them, and
// Qt's own texts in Korean.

#include "client/app/command_line.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "client/app/qt_translations.h"
#include "client/app/vorn_texts.h"
#include "platform/tests/program_run.h"

namespace {

struct ParseCase {
  QStringList arguments;
  bool help;
  bool version;
  const char* file;
  const char* error;  // the whole error, "" for none
  FileKind kind;
  bool automation;
};

TEST(VornCommandLineTest, OptionsFilesAndRefusals) {
  const FileKind kByExt = kFileKindByExtension;
  const ParseCase cases[] = {
      {{"vorn", "--help"}, true, false, "", "", kByExt, false},
      {{"vorn", "-h"}, true, false, "", "", kByExt, false},
      {{"vorn", "--version"}, false, true, "", "", kByExt, false},
      {{"vorn", "--bogus"}, false, false, "", "unknown option: --bogus", kByExt, false},
      {{"vorn", "-x", "a.txt"},
       false,
       false,
       "a.txt",
       "unknown option: -x",
       kByExt,
       false},
      {{"vorn", "--help", "--bogus"},
       true,
       false,
       "",
       "unknown option: --bogus",
       kByExt,
       false},
      // After "--" every argument is a file, one that looks like an option too.
      {{"vorn", "--", "-x.txt"}, false, false, "-x.txt", "", kByExt, false},
      {{"vorn", "--", "--help"}, false, false, "--help", "", kByExt, false},
      {{"vorn", "-"}, false, false, "-", "", kByExt, false},
      {{"vorn", "a.txt", "b.txt"},
       false,
       false,
       "a.txt",
       "more than one file: b.txt",
       kByExt,
       false},
      {{"vorn", "a.txt", "--", "b.txt"},
       false,
       false,
       "a.txt",
       "more than one file: b.txt",
       kByExt,
       false},
      // The switches of the workbench stay what they were.
      {{"vorn", "FILE_HTML", "--automation", "/tmp/a b.html"},
       false,
       false,
       "/tmp/a b.html",
       "",
       kFileKindHtml,
       true},
      {{"vorn", "/Automation", "/home/me/a.txt"},
       false,
       false,
       "/home/me/a.txt",
       "",
       kByExt,
       true},
      {{"vorn", "-Embedding"}, false, false, "", "", kByExt, true},
      {{"vorn", "FILE_OXAL", "x.edt"}, false, false, "x.edt", "", kFileKindEdt, false},
      {{"vorn", "FILE_TIRK", "FILE_TEXT", "Super", "c", "QR", "x"},
       false,
       false,
       "x",
       "",
       kFileKindText,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qPrintable(c.arguments.join(' ')));
    CTranCmdLineInfo info = CTranCmdLineInfo::Parse(c.arguments);
    EXPECT_EQ(c.help, info.help);
    EXPECT_EQ(c.version, info.version);
    EXPECT_EQ(QString::fromUtf8(c.file), info.file);
    EXPECT_EQ(QString::fromUtf8(c.error), info.error);
    EXPECT_EQ(c.kind, info.file_kind);
    EXPECT_EQ(c.automation, info.automation);
  }
  CTranCmdLineInfo all = CTranCmdLineInfo::Parse({"vorn", "Super", "C", "qr"});
  EXPECT_TRUE(all.patent_mode);
  EXPECT_TRUE(all.clipboard_run);
  EXPECT_TRUE(all.no_web);
}

// The whole text written to |file|.
std::string Contents(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  return text;
}

TEST(VornCommandLineTest, HelpVersionAndRefusalsAreAnsweredBeforeAnyWindow) {
  const struct {
    QStringList arguments;
    int status;       // -1: the program goes on
    const char* out;  // a part of standard output, "" for none at all
    const char* err;  // a part of standard error, "" for none at all
  } cases[] = {
      {{"vorn", "--help"}, 0, "Usage: vorn", ""},
      {{"vorn", "--version"}, 0, "vorn: Orvane EK Ver1.00", ""},
      {{"vorn", "--bogus"}, 2, "", "vorn: unknown option: --bogus\nUsage: vorn"},
      {{"vorn", "--help", "--bogus"}, 2, "", "unknown option: --bogus"},
      {{"vorn", "a", "b"}, 2, "", "more than one file: b"},
      {{"vorn", "FILE_TEXT", "a.txt"}, -1, "", ""},
      {{"vorn"}, -1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qPrintable(c.arguments.join(' ')));
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_NE(nullptr, out);
    ASSERT_NE(nullptr, err);
    EXPECT_EQ(c.status, AnswerCommandLine(CTranCmdLineInfo::Parse(c.arguments),
                                          QStringLiteral("Orvane EK Ver1.00"), out, err));
    program_run::ExpectPrinted(Contents(out), c.out);
    program_run::ExpectPrinted(Contents(err), c.err);
    std::fclose(out);
    std::fclose(err);
  }
}

// Runs |program| with |arguments| (shell words) and gives its exit status,
// standard output and standard error.  Without |screen| it runs with no
// display at all: a program that tried to open a window would abort.
int RunProgram(const char* program, const std::string& arguments, bool screen,
               std::string* out, std::string* err) {
  std::string env = screen ? "env QT_QPA_PLATFORM=offscreen "
                           : "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
  return program_run::Run(env + "'" + program + "' " + arguments, out, err);
}

TEST(VornProgramsTest, CommandLinesOfTheProgramsAsRun) {
  const struct {
    const char* program;
    const char* arguments;
    bool screen;
    int status;
    const char* out;  // a part of standard output, "" for none at all
    const char* err;  // a part of standard error, "" for none at all
  } cases[] = {
      {VORN_PROGRAM, "--help", false, 0, "Usage: vorn", ""},
      {VORN_PROGRAM, "--version", false, 0, "Orvane EK Ver1.00", ""},
      {VORN_PROGRAM, "--bogus", false, 2, "", "unknown option: --bogus"},
      {VORN_PROGRAM, "a.txt b.txt", false, 2, "", "more than one file: b.txt"},
      {VORN_OPENER_PROGRAM, "--help", false, 0, "Usage: vorn-opener", ""},
      // The EJ editions have no opening screen: the opener ends at once.
      {VORN_OPENER_PROGRAM, "-EJ", true, 0, "", ""},
      {VORN_OPENER_PROGRAM, "/ejschool", true, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
    std::string out;
    std::string err;
    EXPECT_EQ(c.status, RunProgram(c.program, c.arguments, c.screen, &out, &err)) << err;
    program_run::ExpectPrinted(out, c.out);
    // With a screen, Qt may have its say on standard error.
    if (*c.err != '\0' || !c.screen) program_run::ExpectPrinted(err, c.err);
  }
}

// Qt's own dialogs speak Korean once its translations are installed, and
// English again once they are taken away.
TEST(QtTranslationsTest, QtsOwnTextsSpeakKorean) {
  QTranslator* translator = InstallQtKoreanTranslations(qApp);
  ASSERT_NE(nullptr, translator) << "Qt's Korean translations (qt6-translations-l10n)";
  {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok);
    EXPECT_EQ(QString::fromUtf8("확인"), box.button(QMessageBox::Ok)->text());
    EXPECT_EQ(QString::fromUtf8("모든 파일 (*)"),
              QCoreApplication::translate("QFileDialog", "All Files (*)"));
  }
  QCoreApplication::removeTranslator(translator);
  delete translator;
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Ok);
  EXPECT_EQ(QStringLiteral("OK"), box.button(QMessageBox::Ok)->text().remove('&'));
}

}  // namespace
