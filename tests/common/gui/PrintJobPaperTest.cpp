// Paper per print job: what SetJobPaper remembers and sets, the expected-paper text of a refusal,
// the question, and the paper given back on every path.
#include "common/gui/printing/JobPaper.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>
#include <QPrinter>

using namespace printing;

namespace {

/// A printer whose driver refuses some paper sizes and orientations, and counts what is set.
class RefusingPrinter : public ProgramPrinter {
 public:
  // With 0 the catalog is empty although the default name is still passed, and any other value
  // gives exactly one printer.
  explicit RefusingPrinter(int installed = 1)
      : ProgramPrinter(std::make_unique<FixedPrinterCatalog>(
            installed ? QList<PrinterInfo>{{QStringLiteral("测试打印机"), {}, {}}} : QList<PrinterInfo>{},
            QStringLiteral("测试打印机"))) {
    // PDF output lets Qt lay out pages itself, so paper changes work on a machine with no printer
    // driver.
    device().setOutputFormat(QPrinter::PdfFormat);
  }
  // The count goes up before the refusal is checked, so a refused attempt counts as well. A
  // refused size never reaches the base class, which leaves the former paper in place.
  bool setPaperSize(int code) override {
    ++sets;
    return !refusedSizes.contains(code) && ProgramPrinter::setPaperSize(code);
  }
  bool setOrientation(int code) override {
    ++sets;
    return !refusedOrientations.contains(code) && ProgramPrinter::setOrientation(code);
  }
  // Both lists start empty, so a test can first put the printer into a known state and fill in the
  // refusals afterwards.
  QList<int> refusedSizes, refusedOrientations;
  int sets = 0;
};

}  // namespace

TEST(PrintJobPaper, SetsOnlyWhatDiffersAndRemembersTheFormerPaper) {
  RefusingPrinter printer;
  ASSERT_TRUE(printer.setPaperSize(PaperA4));
  ASSERT_TRUE(printer.setOrientation(Portrait));
  // The two calls above went through the counting overrides, so the count starts again here and
  // shows what SetJobPaper sets by itself.
  printer.sets = 0;
  JobPaperResult r = SetJobPaper(printer, PaperA4, Portrait, false);
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(printer.sets, 0);
  // The former paper is remembered even when nothing had to be set, so a later RestorePaper has a
  // pair to go back to.
  EXPECT_EQ(printer.savedPaperSize(), PaperA4);

  r = SetJobPaper(printer, PaperA3, Landscape, false);
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(printer.paperSize(), PaperA3);
  EXPECT_EQ(printer.orientation(), Landscape);
  RestorePaper(printer, false);
  EXPECT_EQ(printer.paperSize(), PaperA4);
  EXPECT_EQ(printer.orientation(), Portrait);
  RestorePaper(printer, false);  // the pair is kept: the same again
  EXPECT_EQ(printer.paperSize(), PaperA4);
}

TEST(PrintJobPaper, ManualModeLeavesThePrinterAlone) {
  RefusingPrinter printer;
  // A zero count at the end covers both the setting and the giving back, since each would go
  // through the counting overrides.
  printer.sets = 0;
  EXPECT_FALSE(SetJobPaper(printer, PaperA3, Landscape, true).failed);
  RestorePaper(printer, true);
  EXPECT_EQ(printer.sets, 0);
  // Zero means that no paper was remembered: manual mode skips the saving as well as the setting.
  EXPECT_EQ(printer.savedPaperSize(), 0);
}

TEST(PrintJobPaper, WithoutASystemPrinterThePdfPrinterTakesTheJobsPaper) {
  // The empty catalog leaves the PDF printer as the current one, and it must take and give back
  // paper like an installed printer.
  RefusingPrinter none(0);
  ASSERT_TRUE(none.isPdfPrinter());
  ASSERT_TRUE(none.setPaperSize(PaperA4));
  ASSERT_TRUE(none.setOrientation(Portrait));
  EXPECT_FALSE(SetJobPaper(none, PaperA3, Landscape, false).failed);
  EXPECT_EQ(none.paperSize(), PaperA3);
  EXPECT_EQ(none.orientation(), Landscape);
  RestorePaper(none, false);
  EXPECT_EQ(none.paperSize(), PaperA4);
  EXPECT_EQ(none.orientation(), Portrait);
}

TEST(PrintJobPaper, ARefusalNamesTheExpectedPaper) {
  const struct {
    int size;
    int orientation;
    bool refuseOrientation;
    const char* expected;
  } cases[] = {
      {PaperA3, Landscape, false, "[A3横向]"},
      {PaperA4, Landscape, true, "[A4横向]"},
      {PaperB4, Portrait, false, "[B4纵向]"},
      {1, Portrait, false, "[未知纵向]"},  // Letter, refused
      {PaperA4, 3, true, "[A4"},           // no such orientation: no closing bracket
  };
  for (const auto& c : cases) {
    RefusingPrinter printer;
    // The printer starts on a size other than the wanted one, because SetJobPaper skips what
    // already agrees and a refusal would then never come up. B4 is the start except for the B4
    // case, which starts from A4. This has to come before the refusals are filled in.
    printer.setPaperSize(PaperB4 == c.size ? PaperA4 : PaperB4);
    if (c.refuseOrientation)
      printer.refusedOrientations = {c.orientation};
    else
      printer.refusedSizes = {c.size};
    const JobPaperResult r = SetJobPaper(printer, c.size, c.orientation, false);
    // One refused setting is enough to fail. In the A4 landscape case the change from B4 to A4 is
    // accepted and the orientation alone is refused, yet the text names both.
    EXPECT_TRUE(r.failed) << c.expected;
    EXPECT_EQ(r.expectedPaper, QString::fromUtf8(c.expected));
  }
}

TEST(PrintJobPaper, TheQuestionGoesOnWithYesAndGivesThePaperBackWithNo) {
  for (const ui::MsgAnswer answer : {ui::MsgAnswer::Yes, ui::MsgAnswer::No}) {
    ScriptedMessages::Guard guard;
    guard.messages.answers.push_back(answer);
    RefusingPrinter printer;
    ASSERT_TRUE(printer.setPaperSize(PaperB4));
    ASSERT_TRUE(printer.setOrientation(Portrait));
    // When the question comes up the printer is already on A3, half way to the wanted paper. That
    // makes the two answers distinguishable: Yes keeps A3, while No has to bring back B4.
    printer.refusedOrientations = {Landscape};  // A3 is taken, landscape refused
    const bool goOn = PrepareJobPaper(printer, PaperA3, Landscape, false, nullptr);
    EXPECT_EQ(goOn, answer == ui::MsgAnswer::Yes);
    ASSERT_EQ(guard.messages.shown.size(), 1);
    EXPECT_EQ(guard.messages.shown.front().text, "打印设置错误，应为[A3横向],是否继续?");
    EXPECT_EQ(guard.messages.shown.front().title, "提示");
    EXPECT_EQ(guard.messages.shown.front().buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(printer.paperSize(), answer == ui::MsgAnswer::Yes ? PaperA3 : PaperB4);
  }
}
