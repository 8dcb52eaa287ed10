// The main of the window tests: one application for all tests, made before
// the first and gone before the program's static objects, as in vorn.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "client/app/vorn_texts.h"

int main(int argc, char** argv) {
  // Listing the tests at build time runs this too, with no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  AddVornTexts();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
