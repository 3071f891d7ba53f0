// Test entry point: a QApplication (offscreen unless the environment says otherwise) with the
// program's print fonts around GoogleTest, so that logic tests and widget tests share one runner.
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/ProgramSetup.h"
#include "support/BoxUnderLock.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace {

// ctest runs each test program in shards (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX). A program started
// with a filter of its own (a test's child process, a developer's run) runs just what it names: the
// shard variables it inherited would otherwise leave its test to another shard.
void dropShardsWhenFiltered(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (qstrncmp(argv[i], "--gtest_filter=", 15) == 0) {
      qunsetenv("GTEST_TOTAL_SHARDS");
      qunsetenv("GTEST_SHARD_INDEX");
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  dropShardsWhenFiltered(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The staged print fonts and the font substitutions, as a program sets them up at start.
  ui::loadProgramFonts(TempProgramFolder::stagedFolder() + QStringLiteral("/fonts"));
  ui::installFontSubstitutions();
  // A print test answers the PDF printer's file question itself; an unscripted one fails instead of
  // waiting for a dialog nobody sees.
  printing::ProgramPrinter::setDefaultPdfFileChooser([](QWidget*, const QString&) {
    ADD_FAILURE() << "a print job asked for its PDF file without a scripted answer";
    return QString();
  });
  // A box shown while a transaction or the map library's write lock is held fails the test.
  checkBoxesUnderLocks(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
