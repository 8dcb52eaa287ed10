#include "client/editor/widget/nedit.h"

#include <gtest/gtest.h>

#include <climits>

#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QRawFont>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <string>
#include <vector>

#include "client/core/tests/message_recorder.h"
#include "client/editor/model/phrase_marks.h"
#include "client/editor/model/text_forms.h"
#include "client/editor/model/work_file.h"
#include "client/editor/tests/editor_fixtures.h"
#include "client/editor/widget/edit_settings.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// Every sentence as "source|translation", in UTF-8.
std::vector<std::string> Document(NEdit& edit) {
  return editor_fixtures::DocumentUtf8(edit.store());
}

class NEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.resize(640, 240);
    edit.show();
    edit.setFocus();
  }
  // Each character as a key press carrying its text, as a keyboard layout
  // of that script sends it.
  void Type(const char* keys) {
    for (QChar c : QString::fromUtf8(keys)) {
      QKeyEvent press(QEvent::KeyPress,
                      c.isLetterOrNumber() && c.unicode() < 0x80
                          ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                          : 0,
                      Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(&edit, &press);
    }
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&edit, key, modifiers);
  }

  MessageRecorder messages;
  NEdit edit{kEditPaneStyle, 9101};
};

TEST_F(NEditTest, KeysSplitJoinAndUndo) {
  struct Step {
    const char* typed;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> document;
    uint32_t caretSentence;
  } steps[] = {
      {"Hello world", Qt::Key_unknown, {}, {"Hello world|"}, 1},
      {"", Qt::Key_Left, {}, {"Hello world|"}, 1},
      {"", Qt::Key_Home, {}, {"Hello world|"}, 1},
      {"", Qt::Key_Right, {}, {"Hello world|"}, 1},
      {"", Qt::Key_Right, {}, {"Hello world|"}, 1},
      {"", Qt::Key_Right, {}, {"Hello world|"}, 1},
      {"", Qt::Key_Right, {}, {"Hello world|"}, 1},
      {"", Qt::Key_Right, {}, {"Hello world|"}, 1},
      {"", Qt::Key_Return, {}, {"Hello|", " world|"}, 2},
      {"", Qt::Key_Delete, {}, {"Hello|", "world|"}, 2},
      {"", Qt::Key_Tab, {}, {"Hello|", "world|"}, 2},
      {"세계", Qt::Key_unknown, {}, {"Hello|", "world|세계"}, 2},
      {"", Qt::Key_Backspace, {}, {"Hello|", "world|세"}, 2},
      {"", Qt::Key_Home, {}, {"Hello|", "world|세"}, 2},
      {"", Qt::Key_Backspace, {}, {"Hello world|세"}, 1},
      {"", Qt::Key_End, Qt::ControlModifier, {"Hello world|세"}, 1},
      {"", Qt::Key_Z, Qt::ControlModifier, {"Hello|", "world|세"}, 1},
  };
  int k = 0;
  for (const Step& step : steps) {
    if (*step.typed) Type(step.typed);
    if (step.key != Qt::Key_unknown) Key(step.key, step.modifiers);
    EXPECT_EQ(Document(edit), step.document) << "step " << k;
    EXPECT_EQ(edit.CaretPosition().sentence, step.caretSentence) << "step " << k;
    ++k;
  }
}

TEST_F(NEditTest, CaretColumnsAtTheEnds) {
  Type("abc");
  Key(Qt::Key_Return);
  Type("de");
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(edit.CaretPosition().sentence, 2u);
  EXPECT_EQ(edit.CaretPosition().column, 5);  // 2 x 2 + 1
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(edit.CaretPosition().sentence, 1u);
  EXPECT_EQ(edit.CaretPosition().column, 1);
  QSignalSpy beeps(&edit, &NEdit::beeped);
  Key(Qt::Key_Left);  // the start of sentence 1
  EXPECT_EQ(beeps.count(), 1);
  Key(Qt::Key_Backspace);  // nothing to join
  EXPECT_EQ(Document(edit), (std::vector<std::string>{"abc|", "de|"}));
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Delete);  // the end of the last sentence
  EXPECT_EQ(Document(edit), (std::vector<std::string>{"abc|", "de|"}));
  // Down from sentence 1 keeps the column.
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  EXPECT_EQ(edit.CaretPosition().sentence, 2u);
  EXPECT_EQ((edit.CaretPosition().column + 1) / 2, 2);
}

TEST_F(NEditTest, ShiftSelectsAndTypingReplacesTheSelection) {
  Type("one two");
  Key(Qt::Key_Home);
  for (int i = 0; i < 4; ++i) Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(edit.GetSelectionKind(), 1);
  Type("1");
  EXPECT_EQ(Document(edit), (std::vector<std::string>{"1two|"}));
  EXPECT_EQ(edit.GetSelectionKind(), 0);
  edit.Undo();
  EXPECT_EQ(Document(edit)[0], "one two|");
}

TEST_F(NEditTest, InputMethodCommitsAreConvertedAndRefusedCharactersBeep) {
  QSignalSpy beeps(&edit, &NEdit::beeped);
  QInputMethodEvent compose;
  compose.setCommitString(QString::fromUtf8("한국"));
  QCoreApplication::sendEvent(&edit, &compose);
  EXPECT_EQ(Document(edit)[0], "한국|");
  // U+1F600 and U+0E01 (Thai) are not in CP949.
  QInputMethodEvent refused;
  refused.setCommitString(QString::fromUtf8("a\xF0\x9F\x98\x80\xE0\xB8\x81z"));
  QCoreApplication::sendEvent(&edit, &refused);
  EXPECT_EQ(Document(edit)[0], "한국az|");
  EXPECT_EQ(beeps.count(), 2);
}

TEST_F(NEditTest, AJoinOverTheSideLimitIsRefused) {
  edit.LoadBilingual(
      "--\n" + std::string(600, 'a') + "\n\n--\n" + std::string(425, 'b') + "\n\n", 0, 0);
  ASSERT_EQ(edit.store().GetSentenceCount(), 2u);
  edit.MoveCaretTo(2, 0, 0);
  QSignalSpy beeps(&edit, &NEdit::beeped);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(beeps.count(), 1);
  EXPECT_EQ(edit.store().GetSentenceCount(), 2u);
  ASSERT_FALSE(messages.status.isEmpty());
  EXPECT_TRUE(messages.status.last().contains(QString::fromUtf8("결합할 수 없습니다")));
}

TEST_F(NEditTest, LoadingReportsTheCountNotAnError) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.out"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("--\nThe cat.\n고양이.\n--\nA dog.\n\n");
  file.close();
  EXPECT_EQ(edit.LoadBilingualFile(path, 0), 2);
  EXPECT_EQ(Document(edit), (std::vector<std::string>{"The cat.|고양이.", "A dog.|"}));
  ASSERT_FALSE(messages.status.isEmpty());
  EXPECT_EQ(messages.status.last(), QString::fromUtf8("2 문을 읽었습니다."));
  EXPECT_TRUE(messages.boxes.isEmpty());
  // Saved and read back, every pair stays.
  const QString saved = dir.filePath(QStringLiteral("b.out"));
  ASSERT_TRUE(edit.SaveBilingual(saved, 0, 9999));
  NEdit again(kEditPaneStyle, 9102);
  EXPECT_EQ(again.LoadBilingualFile(saved, 0), 2);
  EXPECT_EQ(Document(again), Document(edit));
  EXPECT_EQ(edit.LoadBilingualFile(dir.filePath(QStringLiteral("missing.out")), 0), -1);
}

TEST_F(NEditTest, ClickPlacesTheCaretAndTheNumberColumnSelectsSentences) {
  edit.LoadBilingual(Cp949("--\nabcdef\n가나다\n--\nxyz\n\n"), 0, 0);
  ASSERT_EQ(Document(edit)[0], "abcdef|가나다");
  const QRect caret = edit.CaretRect();
  ASSERT_FALSE(caret.isEmpty());
  // A click in the middle of the translation's second syllable.
  TextPosition position;
  bool number = false;
  const int left =
      static_cast<int>(edit.layout().markWidth() + edit.layout().columnWidth()) + 3;
  const int width = edit.layout().charWidth();
  ASSERT_TRUE(
      edit.PointToCell(QPoint(left + 2 * width, caret.center().y()), &position, &number));
  EXPECT_EQ(position.side, 1);
  EXPECT_EQ((position.column + 1) / 2, 2);
  QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(2, caret.center().y()));
  EXPECT_EQ(edit.GetSelectionKind(), 4);
}

// Hangul and Latin are both drawn: the edit font has glyphs for both.
TEST_F(NEditTest, TheEditFontDrawsHangulAndLatin) {
  const QRawFont raw = QRawFont::fromFont(edit.editFont());
  ASSERT_TRUE(raw.isValid());
  EXPECT_TRUE(raw.supportsCharacter(QChar(0xD55C)));  // 한
  EXPECT_TRUE(raw.supportsCharacter(QLatin1Char('A')));
  edit.LoadBilingual(Cp949("--\nKorean text\n한국어 문장\n"), 0, 0);
  QImage image(edit.size(), QImage::Format_RGB32);
  edit.render(&image);
  // scripts/editor-screenshot.sh runs this test on an X server and keeps
  // the picture.
  const QString screenshot = qEnvironmentVariable("VELL_SCREENSHOT");
  if (!screenshot.isEmpty()) {
    ASSERT_TRUE(image.save(screenshot));
  }
  // Some dark pixels in the translation column's first row.
  const int left =
      static_cast<int>(edit.layout().markWidth() + edit.layout().columnWidth());
  int dark = 0;
  for (int y = 3; y < 3 + static_cast<int>(edit.layout().lineHeight()); ++y)
    for (int x = left; x < left + 100 && x < image.width(); ++x)
      dark += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(dark, 20);
}

// A proportional face (NanumGothic) spreads no letter over a wide cell: the
// single-byte cells are drawn in a fixed-pitch face whose two cells take
// the width of one Hangul syllable of the face chosen, which draws Hangul.
TEST_F(NEditTest, AProportionalFaceKeepsLettersInTheirCells) {
  QFont chosen(QStringLiteral("NanumGothic"));
  chosen.setPixelSize(16);
  ASSERT_EQ(QFontInfo(chosen).family(), QStringLiteral("NanumGothic"));  // fonts-nanum
  edit.SetEditFont(chosen);
  EXPECT_EQ(edit.editFont().family(), QStringLiteral("NanumGothic"));
  const QFontMetrics cells(edit.cellFont());
  const int cell = cells.horizontalAdvance(QLatin1Char('M'));
  EXPECT_EQ(cells.horizontalAdvance(QLatin1Char('i')), cell);
  EXPECT_EQ(static_cast<int>(edit.layout().charWidth()), cell);
  // Two cells hold one syllable, within a pixel.
  const int syllable = QFontMetrics(edit.editFont()).horizontalAdvance(QChar(0xD55C));
  EXPECT_LE(std::abs(2 * cell - syllable), 2) << cell << " " << syllable;
  QTextLayout hangul(QStringLiteral("한국어"), edit.editFont());
  hangul.beginLayout();
  hangul.createLine();
  hangul.endLayout();
  const QList<QGlyphRun> runs = hangul.glyphRuns();
  ASSERT_FALSE(runs.isEmpty());
  EXPECT_EQ(runs[0].rawFont().familyName(), QStringLiteral("NanumGothic"));
  // A fixed-pitch face draws every cell itself.
  QFont coding(QStringLiteral("DejaVu Sans Mono"));
  coding.setPixelSize(16);
  edit.SetEditFont(coding);
  EXPECT_EQ(edit.cellFont(), edit.editFont());
}

// The HTML form goes to a UTF-8 file with its status; a path that cannot be
// written fails with the message and a beep.
TEST_F(NEditTest, SaveHtmlWritesTheSideOrReportsTheFailure) {
  QTemporaryDir dir;
  edit.LoadBilingual(Cp949("--\nThe cat.\n고양이.\n"), 0, 0);
  const QString path = dir.filePath(QStringLiteral("a.html"));
  ASSERT_TRUE(edit.SaveHtml(path, 1));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A page of its own: a head with the charset and the file's name as its
  // title, the text in its body.
  EXPECT_EQ(QString::fromUtf8(file.readAll()),
            QString::fromUtf8("<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n"
                              "<meta charset=\"utf-8\">\n<title>a</title>\n</head>\n"
                              "<body>\n고양이.\n</body>\n</html>\n"));
  EXPECT_EQ(messages.status.last(), QString::fromUtf8("HTML텍스트로 저장했습니다. "));
  QSignalSpy beeps(&edit, &NEdit::beeped);
  EXPECT_FALSE(edit.SaveHtml(dir.filePath(QStringLiteral("none/a.html")), 0));
  EXPECT_EQ(beeps.size(), 1);
  ASSERT_EQ(messages.boxes.size(), 1);
  EXPECT_TRUE(messages.boxes[0].contains(QString::fromUtf8("HTML텍스트의 저장에 실패")));
}

// A drag held below the window scrolls one line per timer tick and extends
// the selection; coming back inside or releasing the button stops it.
TEST_F(NEditTest, DragOutsideTheWindowAutoScrollsOnEachTick) {
  std::string text;
  for (int n = 1; n <= 60; ++n) text += "--\nline " + std::to_string(n) + "\n\n";
  edit.LoadBilingual(text, 0, 0);
  ASSERT_EQ(edit.store().GetSentenceCount(), 60u);
  const QRect caret = edit.CaretRect();
  ASSERT_FALSE(caret.isEmpty());
  const int x =
      static_cast<int>(edit.layout().markWidth()) + 3 + 2 * edit.layout().charWidth();
  auto mouse = [&](QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
    QMouseEvent event(type, point, edit.viewport()->mapToGlobal(point), Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(edit.viewport(), &event);
  };
  mouse(QEvent::MouseButtonPress, QPoint(x, caret.center().y()), Qt::LeftButton);
  ASSERT_EQ(edit.layout().GetRowSentence(1), 1);
  EXPECT_FALSE(edit.AutoScrolling());

  const QPoint below(x, edit.viewport()->height() + 20);
  mouse(QEvent::MouseMove, below, Qt::LeftButton);
  EXPECT_TRUE(edit.AutoScrolling());
  for (int tick = 0; tick < 3; ++tick) edit.OnTimer();
  EXPECT_EQ(edit.layout().GetRowSentence(1), 4);
  const BlockRange& selection = edit.layout().selection();
  EXPECT_EQ(selection.firstSentence, 1u);
  EXPECT_GT(selection.lastSentence, 4u);
  EXPECT_EQ(edit.CaretPosition().sentence, selection.lastSentence);

  // Back inside: the timer stops and the view stays.
  mouse(QEvent::MouseMove, QPoint(x, caret.center().y()), Qt::LeftButton);
  EXPECT_FALSE(edit.AutoScrolling());
  edit.OnTimer();
  EXPECT_EQ(edit.layout().GetRowSentence(1), 4);

  // Above: scrolls back up; the release stops it.
  mouse(QEvent::MouseMove, QPoint(x, -10), Qt::LeftButton);
  EXPECT_TRUE(edit.AutoScrolling());
  edit.OnTimer();
  EXPECT_EQ(edit.layout().GetRowSentence(1), 3);
  mouse(QEvent::MouseButtonRelease, QPoint(x, -10), Qt::NoButton);
  EXPECT_FALSE(edit.AutoScrolling());
  edit.OnTimer();
  EXPECT_EQ(edit.layout().GetRowSentence(1), 3);
}

// A click in the lock column toggles the sentence's lock and draws its
// padlock; a press that leaves the lock cell before the release does not.
TEST(NEditLockColumn, AClickTogglesTheLockAndDrawsAPadlock) {
  NEdit edit(kEditPaneStyle | kEditLockColumn, 9103);
  edit.resize(640, 240);
  edit.show();
  edit.LoadBilingual(Cp949("--\nfirst\n\n--\nsecond\n\n"), 0, 1);
  ASSERT_EQ(edit.store().GetSentenceCount(), 2u);
  ASSERT_FALSE(edit.SentenceLocked(1));
  ASSERT_GT(edit.layout().gutterWidth(), 0u);
  const int lockX =
      static_cast<int>(edit.layout().markWidth() + edit.layout().gutterWidth() / 2);
  const int lineHeight = static_cast<int>(edit.layout().lineHeight());
  const QPoint secondLock(lockX, 3 + lineHeight + lineHeight / 2);
  QSignalSpy modified(&edit, &NEdit::modified);

  // Dark pixels in the second sentence's lock cell.
  auto padlock = [&] {
    QImage image(edit.viewport()->size(), QImage::Format_RGB32);
    edit.viewport()->render(&image);
    int dark = 0;
    for (int y = 3 + lineHeight; y < 3 + 2 * lineHeight; ++y)
      for (int x = static_cast<int>(edit.layout().markWidth());
           x < static_cast<int>(edit.layout().markWidth() + edit.layout().gutterWidth());
           ++x)
        dark += qGray(image.pixel(x, y)) < 96;
    return dark;
  };
  EXPECT_EQ(padlock(), 0);
  QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, secondLock);
  EXPECT_TRUE(edit.SentenceLocked(2));
  EXPECT_FALSE(edit.SentenceLocked(1));
  EXPECT_EQ(modified.size(), 1);
  EXPECT_GT(padlock(), 4);

  // Pressed, dragged off into the text, released: no change.
  QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, secondLock);
  QMouseEvent away(QEvent::MouseMove, QPointF(300, secondLock.y()),
                   edit.viewport()->mapToGlobal(QPointF(300, secondLock.y())),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit.viewport(), &away);
  QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, QPoint(300, secondLock.y()));
  EXPECT_TRUE(edit.SentenceLocked(2));

  QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, secondLock);
  EXPECT_FALSE(edit.SentenceLocked(2));
  EXPECT_EQ(padlock(), 0);

  // The pointer: a padlock over the lock column, the sentence arrow over
  // the numbers, the I-beam over the text.
  auto pointerAt = [&](QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, edit.viewport()->mapToGlobal(point),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit.viewport(), &move);
    return edit.viewport()->cursor();
  };
  const QCursor lock = pointerAt(secondLock);
  EXPECT_EQ(edit.pointerArea(), NEdit::PointerArea::kLockColumn);
  EXPECT_EQ(lock.shape(), Qt::BitmapCursor);
  EXPECT_EQ(lock.pixmap().cacheKey(), NEdit::LockCursor().pixmap().cacheKey());
  const QCursor numbers = pointerAt(QPoint(2, secondLock.y()));
  EXPECT_EQ(edit.pointerArea(), NEdit::PointerArea::kNumbers);
  EXPECT_EQ(numbers.pixmap().cacheKey(), NEdit::SentenceCursor().pixmap().cacheKey());
  EXPECT_NE(NEdit::SentenceCursor().pixmap().cacheKey(),
            NEdit::LockCursor().pixmap().cacheKey());
  EXPECT_EQ(pointerAt(QPoint(300, secondLock.y())).shape(), Qt::IBeamCursor);
  EXPECT_EQ(edit.pointerArea(), NEdit::PointerArea::kText);
}

// Typed and committed text folds what CP949 lacks; what has no fold beeps.
TEST_F(NEditTest, InputMethodTextFoldsWhatCp949Lacks) {
  QSignalSpy beeps(&edit, &NEdit::beeped);
  QInputMethodEvent compose;
  compose.setCommitString(
      QString::fromUtf8("Caf\u00e9 \u2014 na\u00efve \u201cok\u201d"));
  QCoreApplication::sendEvent(&edit, &compose);
  EXPECT_EQ(Document(edit)[0], "Cafe \u2015 naive \u201cok\u201d|");
  EXPECT_EQ(beeps.count(), 0);
}

// Pixels of |colour| in the viewport's rows of sentence 1 (the first line).
int ColourPixels(NEdit& edit, QColor colour) {
  QImage image(edit.viewport()->size(), QImage::Format_RGB32);
  edit.viewport()->render(&image);
  const int lineHeight = static_cast<int>(edit.layout().lineHeight());
  int count = 0;
  for (int y = 3; y < 3 + lineHeight; ++y)
    for (int x = 0; x < image.width(); ++x) count += QColor(image.pixel(x, y)) == colour;
  return count;
}

// The settings' colours paint marked phrases: F1 behind a phrase's start,
// F2 behind its continuation, Html for the text of a tag phrase.
TEST_F(NEditTest, PhraseCellsAreDrawnInTheSettingsColours) {
  edit.LoadBilingual(Cp949("--\nA big red dog ran.\n\n"), 0, 1);
  const QColor start(0x20, 0xC0, 0x40);
  const QColor continuation(0x40, 0x20, 0xC0);
  edit.SetEditColors(0x40C020, 0xC02040, 0x0000FF, 0x00FF00);
  QCoreApplication::processEvents();
  EXPECT_EQ(ColourPixels(edit, start), 0);
  EXPECT_EQ(ColourPixels(edit, continuation), 0);
  ASSERT_EQ(edit.MarkPhraseCell(1, 3, 1, 0, 0), 0);
  for (uint32_t p = 4; p <= 9; ++p) ASSERT_EQ(edit.MarkPhraseCell(1, p, 2, 0, 0), 0);
  EXPECT_TRUE(edit.HasMarkedCells(1, 0));
  EXPECT_GT(ColourPixels(edit, start), 20);
  EXPECT_GT(ColourPixels(edit, continuation), 5 * ColourPixels(edit, start));
  // The attribute read back leaves out the highlight bit.
  ASSERT_EQ(edit.SetCellAttr(1, 12, 0x0200 | kPlainAttribute, 0), 0);
  EXPECT_EQ(edit.GetCellAttr(1, 12, 0), kPlainAttribute);
  ASSERT_EQ(edit.SetCellAttrHigh(1, 12, 0x4400, 0), 0);
  EXPECT_EQ(edit.GetCellAttr(1, 12, 0), 0x4400 | kPlainAttribute);
  EXPECT_EQ(edit.ResetSentenceAttrs(1, 0), 8);
  EXPECT_EQ(ColourPixels(edit, start), 0);
}

TEST_F(NEditTest, SentenceTextChangesRepaintAndRefusalsBeep) {
  edit.LoadBilingual(Cp949("--\nOne.\n\n--\nTwo.\n\n"), 0, 1);
  QSignalSpy modified(&edit, &NEdit::modified);
  QSignalSpy beeps(&edit, &NEdit::beeped);
  ASSERT_EQ(edit.SetSentenceText(2, Cp949("둘."), 1), 0);
  EXPECT_EQ(Document(edit), (std::vector<std::string>{"One.|", "Two.|둘."}));
  EXPECT_EQ(edit.GetSentenceText(2, 1), Cp949("둘."));
  EXPECT_EQ(modified.count(), 1);
  EXPECT_LT(edit.SetSentenceText(9, "x", 0), 0);
  EXPECT_LT(edit.SetSentenceText(1, std::string(kMaxSideBytes + 1, 'x'), 0), 0);
  EXPECT_EQ(beeps.count(), 2);
  ASSERT_EQ(edit.InsertCells(1, 4, editor_fixtures::Cells(" more"), 0), 0);
  ASSERT_EQ(edit.ReplaceCells(1, 1, 3, editor_fixtures::Cells("Just"), 0), 0);
  ASSERT_GE(edit.DeleteCells(1, 10, 1, 0), 0);
  EXPECT_EQ(Document(edit)[0], "Just more|");
  ASSERT_GE(edit.ClearSentence(2, 1), 0);
  EXPECT_EQ(Document(edit)[1], "Two.|");
  EXPECT_EQ(edit.CellToByteOffset(1, 6, 0), 5);
  EXPECT_EQ(edit.FindWordEdge(1, 7, 1, 0, 0), 9u);
  EXPECT_EQ(edit.FindWordEdge(1, 7, -1, 0, 0), 6u);
}

TEST_F(NEditTest, SelectionsMarksAndScrolling) {
  std::string text;
  for (int n = 1; n <= 40; ++n) text += "--\nSentence " + std::to_string(n) + ".\n\n";
  edit.LoadBilingual(text, 0, 1);
  ASSERT_EQ(edit.store().GetSentenceCount(), 40u);
  uint32_t first = 0;
  uint32_t last = 0;
  edit.MoveCaretTo(7, 1, 0);
  edit.GetSelectedSentences(&first, &last);
  EXPECT_EQ(first, 7u);
  EXPECT_EQ(last, 7u);
  edit.SelectSentenceRange(5, 3, 1);
  EXPECT_EQ(edit.GetSelectionKind(), 18);
  edit.GetSelectedSentences(&first, &last);
  EXPECT_EQ(first, 3u);
  EXPECT_EQ(last, 5u);
  edit.SelectAll(2);
  EXPECT_EQ(edit.GetSelectionKind(), 4);
  EXPECT_EQ(edit.GetSelection().lastSentence, 40u);
  edit.ClearSelection();
  EXPECT_EQ(edit.GetSelectionKind(), 0);
  // A selection inside a sentence with the caret after it.
  edit.SetSelection({2, 1, 0}, {2, 2 * 8 + 1, 0}, 2);
  EXPECT_EQ(edit.GetSelectedText(0), "Sentence");
  EXPECT_EQ(edit.CaretPosition().column, 2 * 9);

  edit.ScrollToSentence(30);
  EXPECT_EQ(edit.layout().GetRowSentence(1), 30);
  edit.ScrollLines(1);
  EXPECT_EQ(edit.layout().GetRowSentence(1), 31);
  edit.EnsureCellVisible(2, 1, 0);
  EXPECT_EQ(edit.layout().GetRowSentence(1), 2);

  // Correspondence marks: "Sentence" (bytes 0-7) in the source; a key
  // clears them.
  const int16_t table[] = {1, 0, 0, 8};
  edit.HighlightCorrespondence(3, table);
  std::vector<HighlightRange> source;
  std::vector<HighlightRange> translation;
  EXPECT_EQ(edit.GetCorrespondenceMarks(&source, &translation), 3u);
  ASSERT_EQ(source.size(), 1u);
  EXPECT_EQ(source[0].length, 8);
  // The status text about the marks goes with them; a key that finds no
  // marks leaves the status pane alone.
  SetStatusText(QStringLiteral("번역어 대응을 했습니다."));
  Key(Qt::Key_Left);
  EXPECT_FALSE(edit.layout().HasHighlights());
  EXPECT_EQ(messages.status.last(), QString());
  SetStatusText(QStringLiteral("kept"));
  Key(Qt::Key_Left);
  EXPECT_EQ(messages.status.last(), QStringLiteral("kept"));

  edit.SetSentenceMark(4);
  EXPECT_EQ(edit.sentenceMark(), 4u);
  edit.ClearSentenceMark();
  EXPECT_EQ(edit.sentenceMark(), 0u);
}

// Return with the caret scrolled out of sight only brings it back into
// view; with the caret in view it splits the sentence there.
TEST_F(NEditTest, ReturnOutOfViewScrollsOnly) {
  std::string text;
  for (int n = 1; n <= 40; ++n) text += "--\nSentence " + std::to_string(n) + ".\n\n";
  edit.LoadBilingual(text, 0, 1);
  edit.MoveCaretTo(2, 9, 0);  // after "Sentence"
  edit.ScrollToSentence(30);
  ASSERT_FALSE(edit.IsCaretInView());
  Key(Qt::Key_Return);
  EXPECT_EQ(edit.store().GetSentenceCount(), 40u);
  EXPECT_TRUE(edit.IsCaretInView());
  EXPECT_EQ(edit.CaretPosition().sentence, 2u);
  Key(Qt::Key_Return);
  EXPECT_EQ(edit.store().GetSentenceCount(), 41u);
  EXPECT_EQ(Document(edit)[1], "Sentence|");
}

// A double click selects the marked phrase around the point; outside a
// phrase, the word.
TEST_F(NEditTest, ADoubleClickSelectsThePhraseAroundThePoint) {
  edit.LoadBilingual(Cp949("--\nThe small red car stops.\n\n"), 0, 0);
  // "small red car": cells 5 to 17.
  ASSERT_EQ(0, phrase_marks::DesignatePhrase(&edit.store(), 1, 5, 17));
  auto click_at_cell = [this](uint32_t cell) {
    edit.MoveCaretTo(1, cell, 0);
    const QPoint at = edit.CaretRect().center() + QPoint(2, 0);
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, at);
  };
  click_at_cell(11);  // in "red"
  EXPECT_EQ(edit.GetSelectedText(0), "small red car");
  click_at_cell(20);  // in "stops."
  EXPECT_EQ(edit.GetSelectedText(0), "stops.");
}

TEST_F(NEditTest, AllTextAndTheQuoteStrip) {
  edit.SetQuoteStrip(true);
  edit.LoadText("> One here.\n>> Two there.\n", 0);
  EXPECT_EQ(Document(edit), (std::vector<std::string>{"One here.|", "Two there.|"}));
  EXPECT_EQ(edit.GetAllTextSize(0), 9 + 2 + 10 + 2 + 1);
  char buffer[16];
  EXPECT_EQ(edit.GetAllText(sizeof buffer, buffer, {}, 0), 11);
  EXPECT_STREQ(buffer, "One here.\r\n");
  QTemporaryDir dir;
  const QString path = dir.filePath("all.txt");
  EXPECT_EQ(edit.GetAllText(0, nullptr, path, 0), 23);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("One here.\r\nTwo there.\r\n"));
  EXPECT_EQ(edit.GetAllText(0, nullptr, dir.filePath("no/such/all.txt"), 0), -1);
  edit.SetQuoteStrip(false);
  edit.LoadText("> kept\n", 0);
  EXPECT_EQ(Document(edit)[0], "> kept|");
}

// The settings' font and colours reach the window through one call.
TEST_F(NEditTest, FontAndColourSettingsReachTheWindow) {
  CAppSettings settings;
  settings.font = QStringLiteral("-21,0,0,0,700,129,0,0,0,49,DejaVu Sans Mono");
  settings.color_f1 = 0x010203;
  settings.color_f2 = 0x040506;
  settings.color_stay = 0x070809;
  settings.color_html = 0x0A0B0C;
  ApplyFontColorSettings(&edit, settings);
  EXPECT_EQ(edit.editFont().pixelSize(), 21);
  EXPECT_EQ(edit.editFont().families().value(0), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(edit.editFont().weight(), QFont::Normal);
  EXPECT_EQ(edit.editPalette()[5], 0x010203u);
  EXPECT_EQ(edit.editPalette()[10], 0x040506u);
  EXPECT_EQ(edit.editPalette()[6], 0x070809u);
  EXPECT_EQ(edit.editPalette()[7], 0x0A0B0Cu);
  // No font named: the window keeps its own.
  const QFont before = edit.editFont();
  settings.font.clear();
  ApplyFontColorSettings(&edit, settings);
  EXPECT_EQ(edit.editFont(), before);
}

}  // namespace

namespace {

QInputMethodEvent Composing(const QString& text, int cursor) {
  return QInputMethodEvent(text, {{QInputMethodEvent::Cursor, cursor, 1, QVariant()}});
}

QRect InputCaret(NEdit& edit) {
  return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

// Dark pixels of the viewport in |area|.
int DarkPixels(NEdit& edit, const QRect& area) {
  QImage image(edit.viewport()->size(), QImage::Format_RGB32);
  edit.viewport()->render(&image);
  int dark = 0;
  for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
    for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
      dark += qGray(image.pixel(x, y)) < 128;
  return dark;
}

}  // namespace

// An input method's composition is drawn at the caret, underlined, and is
// not in the document; what it commits is stored once, as typing; the input
// method's caret rectangle follows the caret and the composition's cursor,
// and the input method is told of each move.
TEST_F(NEditTest, InputMethodCompositionIsDrawnAtTheCaretAndNotStored) {
  edit.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
  ASSERT_TRUE(edit.hasFocus());
  QSignalSpy told(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged);
  const int column = edit.GetFontMetrics().horizontalAdvance(QLatin1Char('M'));
  Type("ab");
  const QRect start = InputCaret(edit);
  ASSERT_FALSE(start.isEmpty());
  const QRect free =
      QRect(edit.CaretRect().topLeft(), QSize(2 * column, 1))
          .adjusted(0, 0, 0, static_cast<int>(edit.layout().lineHeight()) - 1);
  const int before = DarkPixels(edit, free.adjusted(2, 0, 0, 0));
  int toldBefore = told.count();

  // Composing: drawn, not stored, no edit to undo.
  QInputMethodEvent compose = Composing(QString::fromUtf8("ㅎ"), 1);
  QCoreApplication::sendEvent(&edit, &compose);
  QInputMethodEvent compose2 = Composing(QString::fromUtf8("한"), 1);
  QCoreApplication::sendEvent(&edit, &compose2);
  EXPECT_EQ(edit.composition(), QString::fromUtf8("한"));
  EXPECT_EQ(Document(edit)[0], "ab|");
  EXPECT_EQ(edit.store().GetSentenceLength(1, 0), 2);
  EXPECT_GT(DarkPixels(edit, free.adjusted(2, 0, 0, 0)), before + 10);
  // The underline: the composition's bottom row is dark all along.
  const QRect underline(free.left() + 1, free.bottom(), free.width() - 2, 1);
  EXPECT_EQ(DarkPixels(edit, underline), underline.width());
  // The input method's caret stands after the composed syllable.
  EXPECT_EQ(InputCaret(edit).left(), start.left() + 2 * column);
  EXPECT_GT(told.count(), toldBefore);

  // The commit is stored once; the composition is gone.
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("한"));
  QCoreApplication::sendEvent(&edit, &commit);
  EXPECT_EQ(Document(edit)[0], "ab한|");
  EXPECT_TRUE(edit.composition().isEmpty());
  EXPECT_EQ(InputCaret(edit).left(), start.left() + 2 * column);

  // Every move of the caret moves the rectangle and tells the input method.
  struct Move {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int dx;  // columns from the start
    int dy;  // lines from the start
  } moves[] = {
      {Qt::Key_Home, {}, -2, 0},   {Qt::Key_Right, {}, -1, 0}, {Qt::Key_End, {}, 2, 0},
      {Qt::Key_Return, {}, -2, 1}, {Qt::Key_Up, {}, -2, 0},
  };
  const int line = static_cast<int>(edit.layout().lineHeight());
  for (const Move& m : moves) {
    toldBefore = told.count();
    Key(m.key, m.modifiers);
    const QRect caret = InputCaret(edit);
    EXPECT_EQ(caret.left(), start.left() + m.dx * column) << m.key;
    EXPECT_EQ(caret.top(), start.top() + m.dy * line) << m.key;
    EXPECT_GT(told.count(), toldBefore) << m.key;
  }
  // The surrounding text and the caret in it, as the input method counts.
  EXPECT_EQ(edit.inputMethodQuery(Qt::ImSurroundingText).toString(),
            QString::fromUtf8("ab한"));
  EXPECT_EQ(edit.inputMethodQuery(Qt::ImCursorPosition).toInt(), 0);
  // Undo sees the committed text only: the split, then the typing.
  edit.Undo();
  EXPECT_EQ(Document(edit), (std::vector<std::string>{"ab한|"}));
}

// An input method that takes back the syllable before the caret (to convert
// it again) replaces it in the sentence.
TEST_F(NEditTest, InputMethodReplacesTheTextItNames) {
  Type("ab");
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("한"));
  QCoreApplication::sendEvent(&edit, &commit);
  QInputMethodEvent replace;
  replace.setCommitString(QString::fromUtf8("韓"), -1, 1);
  QCoreApplication::sendEvent(&edit, &replace);
  EXPECT_EQ(Document(edit)[0], "ab韓|");
  EXPECT_EQ(edit.CaretPosition().column, 2 * 3 + 1);
}

// Replacement stretches that no sentence has, at the edges of int: nothing
// of the sentence is taken back (and nothing overflows on the way), the
// committed text still goes in, and the editor goes on.
TEST_F(NEditTest, InputMethodStretchesOutOfTheSentenceAreIgnored) {
  const struct {
    int start;
    int length;
  } cases[] = {
      {0, INT_MAX},  {INT_MAX, 1}, {INT_MAX, INT_MAX},
      {-3, INT_MAX}, {INT_MIN, 1}, {INT_MIN, INT_MAX},
      {-4, 1},       {1, 1},       {-1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + ", " + std::to_string(c.length));
    edit.ResetDocument(0);
    Type("ab");
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("한"));
    QCoreApplication::sendEvent(&edit, &commit);
    QInputMethodEvent replace;
    replace.setCommitString(QString::fromUtf8("韓"), c.start, c.length);
    QCoreApplication::sendEvent(&edit, &replace);
    EXPECT_EQ(Document(edit)[0], "ab한韓|");
  }
}

// Typing is one edit of its sentence: it can be undone, also after the
// caret went on to another sentence, until another sentence is edited;
// the caret comes back to the sentence and side.
TEST_F(NEditTest, TypingCanBeUndoneUntilAnotherSentenceIsEdited) {
  edit.LoadBilingual(Cp949("--\nOne.\n하나.\n--\nTwo.\n둘.\n"), 0, 0);
  const std::vector<std::string> loaded = {"One.|하나.", "Two.|둘."};
  ASSERT_EQ(Document(edit), loaded);
  struct Case {
    const char* name;
    uint16_t side;
    const char* typed;
    int backspaces;
    std::vector<std::string> edited;
  } cases[] = {
      {"source", 0, " more", 0, {"One. more|하나.", "Two.|둘."}},
      {"translation", 1, " 더", 0, {"One.|하나. 더", "Two.|둘."}},
      {"deleting", 0, "", 2, {"On|하나.", "Two.|둘."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.MoveCaretTo(1, 99, c.side);
    Type(c.typed);
    for (int i = 0; i < c.backspaces; ++i) Key(Qt::Key_Backspace);
    ASSERT_EQ(Document(edit), c.edited);
    EXPECT_NE(edit.GetUndoKind() & kEditCells, 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(edit.CaretPosition().sentence, 2u);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Document(edit), loaded);
    EXPECT_EQ(edit.CaretPosition().sentence, 1u);
    EXPECT_EQ(edit.CaretPosition().side, c.side);
    EXPECT_EQ(edit.GetUndoKind(), 0);
  }
  // Editing another sentence ends the first one's edit: the undo takes back
  // the second only.
  edit.MoveCaretTo(1, 99, 0);
  Type("!");
  edit.MoveCaretTo(2, 99, 0);
  Type("?");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Document(edit), (std::vector<std::string>{"One.!|하나.", "Two.|둘."}));
  QSignalSpy beeps(&edit, &NEdit::beeped);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(beeps.count(), 1);
}

// Text pasted past the document's limits stops there with the paste's own
// words; a load of the same lines with the load's.  The cells of a side are
// limited in the page kind of window.
TEST(NEditLimits, APasteOverTheLimitsSaysSoInItsOwnWords) {
  constexpr uint16_t kPageStyle =
      (kEditPaneStyle & ~kStoreKindMask) | kStoreBilingualHtml;
  const struct {
    const char* name;
    uint16_t style;
    int lines;
    int length;
    bool paste;
    const char* message;
  } cases[] = {
      {"sentences", kEditPaneStyle, 10001, 1, true,
       "붙이기 중에 문장 수가 9,999 문을 넘었습니다."},
      {"cells", kPageStyle, 80, 1000, true, "붙이기 중에 편집기 제한 값을 넘었습니다."},
      {"sentences, loaded", kEditPaneStyle, 10001, 1, false,
       "텍스트 읽기 중에 문장 수가 9,999 문을 넘었습니다."},
      {"cells, loaded", kPageStyle, 80, 1000, false,
       "텍스트 읽기 중에 편집기 제한값을 넘었습니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecorder messages;
    NEdit edit(c.style, 9104);
    std::string text;
    for (int i = 0; i < c.lines; ++i) text += std::string(c.length, 'x') + "\r\n";
    QSignalSpy beeps(&edit, &NEdit::beeped);
    if (c.paste) {
      // Lines of one side, as a copy of whole source sides puts them.
      auto* data = new QMimeData;
      data->setText(QString::fromStdString(text));
      data->setData(QString::fromLatin1(NEdit::kClipFormat), QByteArray("\0\0", 2));
      QGuiApplication::clipboard()->setMimeData(data);
      edit.Paste();
    } else {
      edit.LoadLines(text, 0, 0);
    }
    EXPECT_GE(beeps.count(), 1);
    ASSERT_FALSE(messages.status.isEmpty());
    EXPECT_EQ(messages.status.last().trimmed(), QString::fromUtf8(c.message));
    EXPECT_GT(edit.store().GetSentenceCount(), 1u);
  }
}

// A copy of whole sentences checks the text it wrote against the sizes of
// the sides: a side that came out short (a cell that reads as the end of the
// text) is told with both sizes.
TEST_F(NEditTest, ACopyThatComesOutShortSaysSo) {
  edit.LoadBilingual(Cp949("--\nabc\n가나\n--\nde\n다\n"), 0, 0);
  edit.SelectSentenceRange(1, 2, 0);
  EXPECT_EQ(edit.Copy(), 40062);
  EXPECT_TRUE(messages.boxes.isEmpty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc\r\nde\r\n"));
  CellString cells = editor_fixtures::Cells("abc");
  CellInfo nul;
  nul.cell = 0;
  ASSERT_GE(cells.SetCellInfoAt(2, nul), 0);
  ASSERT_GE(edit.SetSentenceCells(1, cells, 0), 0);
  edit.SelectSentenceRange(1, 2, 0);
  EXPECT_EQ(edit.Copy(), 40062);
  // 1 + (3 + 2) + (2 + 2) bytes were due; "a", CR LF, "de", CR LF and the
  // NUL were written.
  EXPECT_EQ(messages.boxes, QStringList{QString::fromUtf8("i 복사시 체크 에러\n10 : 8")});
}

// A window whose work file cannot be made says so once and edits without it.
TEST(NEditWorkFile, AWindowWithoutItsWorkFileSaysSoAndStillEdits) {
  MessageRecorder messages;
  QTemporaryDir dir;
  const QString notAFolder = dir.filePath(QStringLiteral("file"));
  QFile file(notAFolder);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  SetWorkFileFolder(QFile::encodeName(notAFolder).constData());
  {
    NEdit edit(kEditPaneStyle, 9103);
    edit.ResetDocument(0);
    EXPECT_EQ(messages.boxes.size(), 1);
    ASSERT_FALSE(messages.boxes.isEmpty());
    EXPECT_TRUE(messages.boxes.first().contains(QString::fromUtf8("작업 파일")));
    EXPECT_EQ(edit.model().work, nullptr);
    edit.LoadBilingual(Cp949("--\nThe cat.\n고양이.\n"), 0, 0);
    EXPECT_EQ(Document(edit), (std::vector<std::string>{"The cat.|고양이."}));
  }
  SetWorkFileFolder("");
}
