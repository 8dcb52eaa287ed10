/*
 * Tests the command-line parsing, the self-closing opening dialog and the drawn artwork. The
 * widget tests share one QApplication, made lazily on first use and kept for the life of the
 * process.
 */
#include "opener/opener.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>

#include "opener/art/product_art.h"

namespace {

QApplication& App() {
  // Static because QApplication keeps a reference to argc, which must outlive it.
  static int argc = 1;
  static char name[] = "opener_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

TEST(OpenerCommandLineTest, EditionSwitches) {
  const struct {
    QStringList arguments;
    bool ej, je, school;
  } cases[] = {
      {{"vorn-opener"}, false, false, false},
      {{"vorn-opener", "ejschool"}, true, false, true},
      {{"vorn-opener", "/JESCHOOL"}, false, true, true},
      {{"vorn-opener", "-je", "other", "--ej"}, false, true, false},
      {{"vorn-opener", "EJ"}, true, false, false},
  };
  // In the fourth case "--ej" loses only one dash, leaving "-EJ", which matches nothing; "other"
  // is ignored.
  for (const auto& c : cases) {
    COpenerCommandLineInfo info = COpenerCommandLineInfo::Parse(c.arguments);
    EXPECT_EQ(c.ej, info.ej_flag) << qPrintable(c.arguments.join(' '));
    EXPECT_EQ(c.je, info.je_flag) << qPrintable(c.arguments.join(' '));
    EXPECT_EQ(c.school, info.school_flag) << qPrintable(c.arguments.join(' '));
    EXPECT_FALSE(info.help) << qPrintable(c.arguments.join(' '));
  }
  // --help asks for the usage; the edition switches are read beside it.
  COpenerCommandLineInfo help =
      COpenerCommandLineInfo::Parse({"vorn-opener", "--help", "EJ"});
  EXPECT_TRUE(help.help);
  EXPECT_TRUE(help.ej_flag);
}

// The screen stays on top with its picture and closes by itself after 1.5 s.
TEST(OpenerTest, TheScreenShowsItsPictureAndClosesByItself) {
  App();
  COpenerDlg dialog(false);
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  QLabel* picture = dialog.findChild<QLabel*>(QStringLiteral("picture"));
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(QSize(kPictureWidth, kPictureHeight), picture->pixmap().size());
  QSignalSpy finished(&dialog, &QDialog::finished);
  QElapsedTimer clock;
  clock.start();
  dialog.show();
  // wait() runs the event loop until finished arrives, which gives the timer its chance to fire; 5
  // s is only an upper bound.
  ASSERT_TRUE(finished.wait(5000));
  // Relies on the precise timer, since a coarse one may fire early.
  EXPECT_GE(clock.elapsed(), kOpenerShowMs);
  EXPECT_FALSE(dialog.isVisible());
}

TEST(ProductArtTest, ThePicturesAreDrawn) {
  App();
  QImage mark = DrawProgramMark(48);
  ASSERT_EQ(QSize(48, 48), mark.size());
  // At side 48 one design unit is 0.48 px: pixel (0, 47) lies near (0, 98), outside both shapes,
  // and (24, 30) near (50, 62.5), inside the warm shape and below the arrow.
  EXPECT_EQ(0, qAlpha(mark.pixel(0, 47)));     // transparent corner
  EXPECT_EQ(255, qAlpha(mark.pixel(24, 30)));  // the mark itself
  QImage picture = DrawProductPicture();
  EXPECT_EQ(QSize(400, 110), picture.size());
  QList<QImage> frames = DrawLogoFrames(QSize(100, 22), 6);
  ASSERT_EQ(7, frames.size());  // six frames and the pressed image
  // Frames 0 and 1 differ in the sweep's position; frame 6 differs in its pressed colours and
  // one-pixel shift.
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_NE(frames[0], frames[6]);
}

}  // namespace
