// The page settings dialog of the lists: what 确 定 stores and answers, its refusals, the spinners'
// steps and bounds, and the print range of the printer dialog.
#include "veridane/lists/ListSettingsDialog.h"

#include "common/gui/printing/PrintSession.h"
#include "support/NextModal.h"
#include "support/PdfPrinterJobs.h"
#include "support/ScriptedMessages.h"
#include "veridane/checks/CheckState.h"
#include "veridane/shell/VeridaneState.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace veridane;

using namespace lists;

namespace {

// One fixture serves several confirms in a row: each call opens a fresh dialog over the same para
// and lists, so what one confirm stored is what the next one compares against.
struct ListSettingsDialogFixture {
  VeridaneState vs;
  CheckPara para;
  ListState lists;

  // The start is paper 2 (the A3 option) and cut-off mode 2 (the fixed date) on 2024-03-05. The
  // cases below count as changes only against these values, so altering them alters the expected
  // results.
  explicit ListSettingsDialogFixture(ListKind kind) {
    para.outputPage = 2;
    para.cutOffMode = 2;
    para.cutOffDate = QDate(2024, 3, 5);
    if (kind == ListKind::CheckList)
      initCheckListSet(lists.set(kind));
    else
      initRightsListSet(lists.set(kind), QStringLiteral("450000 测试局"), para.cutOffDate);
    lists.page.pageCount = 7;
    lists.page.printFrom = 1;
    lists.page.printTo = 7;
  }
  // Opens the dialog, lets `edit` change it, confirms; the result, or -1 when refused.
  int confirm(ListKind kind, const std::function<void(ListSettingsDialog&)>& edit) {
    // Cleared before each dialog so that an answer left by an earlier confirm cannot be read as
    // this one's. A refused confirm must then leave it at 0.
    vs.gDlgResult = 0;
    ListSettingsDialog dialog(kind, vs, para, lists, nullptr);
    edit(dialog);
    // The -1 keeps a refusal apart from 0, which is the answer of an accepted dialog that changed
    // nothing.
    return dialog.confirm() ? vs.gDlgResult : -1;
  }
};

}  // namespace

// The answers are graded: 0 for nothing changed, 1 for a changed text, unit or page number
// setting, 2 for a changed paper or cut-off date. The higher one wins when both kinds of change
// meet. Margins are compared as numbers, so typing 1.50 over the stored 1.5 answers 0.
TEST(ListSettingsDialog, ConfirmAnswersNothingLayoutOrPaper) {
  const struct {
    const char* name;
    ListKind kind;
    std::function<void(ListSettingsDialog&)> edit;
    int result;
  } cases[] = {
      {"unchanged", ListKind::CheckList, [](ListSettingsDialog&) {}, 0},
      {"same margin typed longer", ListKind::CheckList, [](ListSettingsDialog& d) { d.marginBox(0)->setText("1.50"); },
       0},
      {"title", ListKind::CheckList, [](ListSettingsDialog& d) { d.titleBox()->setText("新标题"); }, 1},
      {"numbers off", ListKind::CheckList, [](ListSettingsDialog& d) { d.pageNumbersBox()->setChecked(false); }, 1},
      {"paper", ListKind::CheckList, [](ListSettingsDialog& d) { d.a4Option()->setChecked(true); }, 2},
      {"margin and paper", ListKind::RightsList,
       [](ListSettingsDialog& d) {
         // This margin change comes together with a paper change, and the pair must answer 2, not
         // 1.
         d.marginBox(1)->setText("2.5");
         d.a4Option()->setChecked(true);
       },
       2},
      {"subtitle", ListKind::RightsList, [](ListSettingsDialog& d) { d.subTitleBox()->setText("副"); }, 1},
      {"unit", ListKind::RightsList, [](ListSettingsDialog& d) { d.unitBox()->setText("某局"); }, 1},
      {"new date", ListKind::RightsList, [](ListSettingsDialog& d) { d.dateBox()->setText("2024/4/1"); }, 2},
      {"to system date", ListKind::RightsList, [](ListSettingsDialog& d) { d.systemDateOption()->setChecked(true); },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, since a confirmed edit is stored and would become the starting
    // point of the next case.
    ListSettingsDialogFixture f(c.kind);
    EXPECT_EQ(f.confirm(c.kind, c.edit), c.result);
  }
}

TEST(ListSettingsDialog, ConfirmStoresTheFieldsAndThePaper) {
  ListSettingsDialogFixture f(ListKind::CheckList);
  const int result = f.confirm(ListKind::CheckList, [](ListSettingsDialog& d) {
    d.marginBox(0)->setText("2.3");
    // Blanks around the number are accepted: " 3 " is stored as 3.0.
    d.marginBox(2)->setText(" 3 ");
    d.firstPageBox()->setText("2000");  // beyond the spinner, accepted when typed
    d.styleList()->setCurrentIndex(3);
    d.positionList()->setCurrentIndex(1);
    d.pageNumbersBox()->setChecked(false);  // the disabled controls are stored all the same
    d.a4Option()->setChecked(true);
  });
  EXPECT_EQ(result, 2);
  // A reference into the fixture's lists, so the check after the second confirm below reads the
  // newly stored value through it.
  const ListSet& set = f.lists.set(ListKind::CheckList);
  EXPECT_FLOAT_EQ(set.topMargin, 2.3f);
  EXPECT_FLOAT_EQ(set.bottomMargin, 3.0f);
  EXPECT_EQ(set.firstPageNo, 2000);
  EXPECT_EQ(set.pageNoStyle, 3);
  EXPECT_EQ(set.pageNoPos, 1);
  EXPECT_FALSE(set.pageNoOn);
  // A4 is stored as 1. The second confirm therefore opens with A4 already chosen and answers 1 for
  // its page number alone, where a paper change would have made it 2.
  EXPECT_EQ(f.para.outputPage, 1);
  // A half page number goes to the even one.
  EXPECT_EQ(f.confirm(ListKind::CheckList, [](ListSettingsDialog& d) { d.firstPageBox()->setText("2.5"); }), 1);
  EXPECT_EQ(set.firstPageNo, 2);
}

// Each case puts one valid change beside the faulty input, so a dialog that stored field by field
// while checking would be caught by the changed title.
TEST(ListSettingsDialog, RefusesBadInputInOrderAndStoresNothing) {
  const struct {
    const char* name;
    std::function<void(ListSettingsDialog&)> edit;
    const char* message;
  } cases[] = {
      {"date", [](ListSettingsDialog& d) { d.dateBox()->setText("2024/13/1"); }, "指定时间输入错误..."},
      {"date before margin",
       [](ListSettingsDialog& d) {
         // Both fields are wrong here, but just one message may appear, and it must be the one for
         // the date: the date is checked first and its failure ends the confirm.
         d.dateBox()->setText("x");
         d.marginBox(0)->setText("x");
       },
       "指定时间输入错误..."},
      {"margin", [](ListSettingsDialog& d) { d.marginBox(2)->setText("abc"); }, "页边距输入错误..."},
      {"first page", [](ListSettingsDialog& d) { d.firstPageBox()->setText("一"); }, "起始页码输入错误..."},
      {"first page too large", [](ListSettingsDialog& d) { d.firstPageBox()->setText("40000"); },
       "起始页码输入错误..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A guard per case starts the message list empty, so the count of 1 below belongs to this case
    // alone.
    ScriptedMessages::Guard guard;
    ListSettingsDialogFixture f(ListKind::RightsList);
    // A copy, not a reference: it has to keep the title from before the confirm.
    const ListSet before = f.lists.set(ListKind::RightsList);
    EXPECT_EQ(f.confirm(ListKind::RightsList,
                        [&c](ListSettingsDialog& d) {
                          d.titleBox()->setText("改过");
                          c.edit(d);
                        }),
              -1);
    // Fatal on purpose, because the next lines read element 0 of the list.
    ASSERT_EQ(guard.messages.shown.size(), 1);
    EXPECT_EQ(guard.messages.shown[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(guard.messages.shown[0].title, QStringLiteral("错误"));
    EXPECT_EQ(f.lists.set(ListKind::RightsList).title, before.title);
    EXPECT_EQ(f.vs.gDlgResult, 0);
  }
  // With the system date chosen the hidden date box is not looked at.
  ListSettingsDialogFixture f(ListKind::RightsList);
  // Mode 1 is the system date. The same text that was refused above now passes, and the answer is
  // 0 because neither the mode nor anything else in use was changed.
  f.para.cutOffMode = 1;
  EXPECT_EQ(f.confirm(ListKind::RightsList, [](ListSettingsDialog& d) { d.dateBox()->setText("2024/13/1"); }), 0);
}

// Three confirms build on one another. Going from the system date to the fixed one leaves the date
// at 2024-03-05, so the answer is 0 although the new mode is stored. Going back replaces the date
// with today's, which answers 2. The last confirm changes nothing and answers 0 again.
TEST(ListSettingsDialog, DateModeAloneIsNoChange) {
  ListSettingsDialogFixture f(ListKind::RightsList);
  f.para.cutOffMode = 1;
  EXPECT_EQ(f.confirm(ListKind::RightsList, [](ListSettingsDialog& d) { d.fixedDateOption()->setChecked(true); }), 0);
  EXPECT_EQ(f.para.cutOffMode, 2);
  EXPECT_EQ(f.confirm(ListKind::RightsList, [](ListSettingsDialog& d) { d.systemDateOption()->setChecked(true); }), 2);
  EXPECT_EQ(f.para.cutOffDate, QDate::currentDate());
  EXPECT_EQ(f.confirm(ListKind::RightsList, [](ListSettingsDialog&) {}), 0);
}

// Margins step by 0.1 between 0 and 80, the first page number by 1 between 1 and 999. A step that
// would cross a bound is dropped, not clamped: 79.95 up would be 80.05, so the text stays 79.95,
// while 79.9 up reaches 80 exactly. Text that is no number stays as typed.
TEST(ListSettingsDialog, SpinnersStepWithinTheirBounds) {
  ListSettingsDialogFixture f(ListKind::CheckList);
  ListSettingsDialog d(ListKind::CheckList, f.vs, f.para, f.lists, nullptr);
  const struct {
    int box;
    const char* start;
    bool up;
    const char* after;
  } cases[] = {
      {0, "1.5", false, "1.4"},    {0, "0.1", false, "0"},  {0, "0", false, "0"}, {1, "80", true, "80"},
      {1, "79.95", true, "79.95"}, {2, "79.9", true, "80"}, {3, "1", false, "1"}, {3, "999", true, "999"},
      {3, "5", true, "6"},         {2, "abc", true, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + (c.up ? " up" : " down"));
    // Index 3 means the first page number; 0 to 2 are passed on as margin indexes.
    QLineEdit* box = c.box == 3 ? d.firstPageBox() : d.marginBox(c.box);
    box->setText(QString::fromUtf8(c.start));
    d.stepSpinner(c.box, c.up);
    EXPECT_EQ(box->text(), QString::fromUtf8(c.after));
  }
}

TEST(ListSettingsDialog, OpensOnTheStoredValuesAndPicksThePrintRange) {
  ListSettingsDialogFixture f(ListKind::CheckList);
  ListSet& set = f.lists.set(ListKind::CheckList);
  // The box shows one decimal, so 1.26 must open as 1.3.
  set.leftMargin = 1.26f;
  // With page numbers off, the style list and the first page box must open disabled.
  set.pageNoOn = false;
  f.vs.gPrinterCount = 0;
  {
    ListSettingsDialog d(ListKind::CheckList, f.vs, f.para, f.lists, nullptr);
    EXPECT_EQ(d.marginBox(1)->text(), QStringLiteral("1.3"));
    EXPECT_FALSE(d.styleList()->isEnabled());
    EXPECT_FALSE(d.firstPageBox()->isEnabled());
    EXPECT_FALSE(d.printerButton()->isEnabled());
    EXPECT_TRUE(d.a3Option()->isChecked());
  }
  f.vs.gPrinterCount = 1;
  ListSettingsDialog d(ListKind::CheckList, f.vs, f.para, f.lists, nullptr);
  EXPECT_TRUE(d.printerButton()->isEnabled());
  // The picker takes the place of the printer dialog, which would otherwise wait for a user. It
  // gets the page count and hands its choice back through the references; the return value tells
  // whether it was confirmed.
  d.setPageRangePicker([](QWidget*, int count, int& from, int& to, bool& all) {
    EXPECT_EQ(count, 7);
    from = 2;
    to = 4;
    all = false;
    return true;
  });
  d.choosePrinter();
  EXPECT_EQ(f.lists.page.printFrom, 2);
  EXPECT_EQ(f.lists.page.printTo, 4);
  // The "all" flag outweighs the range given with it: 3 to 3 is ignored and the full 1 to 7 is
  // stored.
  d.setPageRangePicker([](QWidget*, int, int& from, int& to, bool& all) {
    from = 3;
    to = 3;
    all = true;
    return true;
  });
  d.choosePrinter();
  EXPECT_EQ(f.lists.page.printFrom, 1);
  EXPECT_EQ(f.lists.page.printTo, 7);
  // The references are written before the refusal, so a caller that copied them without looking at
  // the return value would store 5.
  d.setPageRangePicker([](QWidget*, int, int& from, int& to, bool&) {
    from = to = 5;
    return false;  // cancelled
  });
  d.choosePrinter();
  EXPECT_EQ(f.lists.page.printFrom, 1);
  // The print range is stored at once, without confirming the settings dialog, and does not count
  // as a change of the settings.
  EXPECT_EQ(f.vs.gDlgResult, 0);
}

// Without a system printer the printer dialog still offers printing into a PDF file; the file named
// there (the extension added) takes the next job of the program printer without a second question.
TEST(ListSettingsDialog, ThePrinterDialogOffersAPdfFileForTheNextJob) {
  ListSettingsDialogFixture f(ListKind::CheckList);
  f.vs.gPrinterCount = 1;
  QTemporaryDir dir;
  PdfPrinterJobs jobs(dir.path());
  ListSettingsDialog d(ListKind::CheckList, f.vs, f.para, f.lists, &jobs.printer);
  QStringList offered;
  // Registered before choosePrinter, because that call runs the modal dialog and returns only
  // after it has closed.
  onNextModal<QPrintDialog>([&](QPrintDialog* dialog) {
    // The widgets are found by the object names inside Qt's own print dialog. If a name does not
    // match, nothing is filled in and the expectations after the dialog fail.
    if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
      for (int i = 0; i < printers->count(); ++i) offered << printers->itemText(i);
    if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
      file->setText(dir.filePath(QStringLiteral("清单")));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  d.choosePrinter();
  EXPECT_FALSE(offered.isEmpty());
  EXPECT_TRUE(jobs.printer.isPdfPrinter());
  {
    // The inner block ends the session before the file is looked for.
    printing::PrintSession session(jobs.printer);
    ASSERT_NE(session.beginSheet(), nullptr) << session.error().toStdString();
    EXPECT_TRUE(session.finish());
  }
  EXPECT_EQ(jobs.questions, 0);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("清单.pdf"))));
}

// The list windows, their viewer and this dialog open their list's help topic; each topic is a page
// of the staged help.
TEST(ListHelp, EachListsTopicIsAStagedPage) {
  // The pages are looked up on disk below MRR_STAGE_DIR, so the help must have been staged before
  // this test runs.
  for (const ListKind kind : {ListKind::CheckList, ListKind::RightsList}) {
    const QString page = QStringLiteral(MRR_STAGE_DIR "/help/%1.html").arg(listHelpTopic(kind));
    EXPECT_TRUE(QFileInfo::exists(page)) << page.toStdString();
  }
}
