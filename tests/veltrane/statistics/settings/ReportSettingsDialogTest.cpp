// The settings dialog of the three reports driven as a user would: what it shows on opening, the
// spin arrows, a refusal and what 确 定 stores with its change kind.
#include "veltrane/statistics/settings/ReportSettingsDialog.h"

#include "support/ScriptedMessages.h"

#include "veltrane/statistics/settings/SpinArrows.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

using namespace stats;

namespace {

// The unit for the defaults of each test. The years shown come from the date passed beside it: a
// day in 2006 gives 2005, the last full year.
const QString kReportSettingsDialogUnit = QStringLiteral("410000 河南省国土资源厅");

}  // namespace

TEST(ReportSettingsDialog, PriceDialogStoresItsFieldsAndRefusesBadYears) {
  // Messages are collected here for the checks below, so the guard must exist before the first
  // confirm.
  ScriptedMessages::Guard guard;
  session::Report_Settings settings =
      session::Report_Settings::priceDefaults(kReportSettingsDialogUnit, QDate(2006, 5, 1));
  ReportSettingsDialog dialog(SettingsKind::Price, settings, {});
  EXPECT_EQ(dialog.marginBox(0)->text(), "2.0");
  EXPECT_EQ(dialog.dateBox(0)->text(), "2005");
  // The empty context names no printer; the mineral test below sets a count of 1 and finds the
  // button enabled.
  EXPECT_FALSE(dialog.printerButton()->isEnabled());
  EXPECT_FALSE(dialog.startPageBox()->isEnabled());  // page numbers are off
  dialog.dateBox(0)->setText("2006");
  dialog.confirm();
  ASSERT_EQ(guard.messages.texts(), QStringList{"统计年度输入不合理..."});
  EXPECT_EQ(guard.messages.shown[0].title, "错误");
  // A new dialog already has the result Rejected, so this shows that the refusal did not accept
  // it. The same dialog is then corrected and confirmed again.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  dialog.dateBox(0)->setText("2004");
  // The blanks around the name must be gone in the stored settings.
  dialog.textBox(0)->setText(" 李四 ");
  dialog.confirm();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.change(), session::SettingsChange::Figures);
  EXPECT_EQ(dialog.settings().First_Year, 2004);
  EXPECT_EQ(dialog.settings().Reviewer, "李四");
}

TEST(ReportSettingsDialog, SpinArrowsStepTheirBoxWithinBounds) {
  session::Report_Settings settings =
      session::Report_Settings::issueDefaults(kReportSettingsDialogUnit, QDate(2006, 5, 1));
  settings.Top_Margin = 79.9f;
  // The arrows of the start page need page numbers switched on, because a click on a disabled
  // button does nothing.
  settings.Page_No_On = true;
  settings.First_Page_No = 999;
  ReportSettingsDialog dialog(SettingsKind::Issue, settings, {});
  // The first click reaches the upper bound of 80 and the second must stay there. The start page
  // has its bound at 999 in the same way.
  dialog.marginArrows(0)->upButton()->click();
  EXPECT_EQ(dialog.marginBox(0)->text(), "80");
  dialog.marginArrows(0)->upButton()->click();
  EXPECT_EQ(dialog.marginBox(0)->text(), "80");
  dialog.startPageArrows()->upButton()->click();
  EXPECT_EQ(dialog.startPageBox()->text(), "999");
  dialog.startPageArrows()->downButton()->click();
  EXPECT_EQ(dialog.startPageBox()->text(), "998");
  // A text that is not a number is left alone by the arrows, neither cleared nor replaced by a
  // bound.
  dialog.marginBox(1)->setText("abc");
  dialog.marginArrows(1)->downButton()->click();
  EXPECT_EQ(dialog.marginBox(1)->text(), "abc");
}

TEST(ReportSettingsDialog, IssueDialogShowsTheYearSubtitleOfAWholeYear) {
  session::Report_Settings settings =
      session::Report_Settings::issueDefaults(kReportSettingsDialogUnit, QDate(2006, 5, 1));
  // The defaults cover the whole year 2005, so the dialog replaces this stored subtitle as soon as
  // it opens.
  settings.Sub_Title = "旧副标题";
  ReportSettingsDialog dialog(SettingsKind::Issue, settings, {});
  EXPECT_EQ(dialog.textBox(4)->text(), "2005年");
  // The subtitle follows the dates only while they span a whole year. After this edit the box
  // keeps 2005年, and that text is stored although the period now ends in June.
  dialog.dateBox(1)->setText("2005-06-30");
  EXPECT_EQ(dialog.textBox(4)->text(), "2005年");  // no longer a whole year: left as it is
  dialog.confirm();
  EXPECT_EQ(dialog.change(), session::SettingsChange::Figures);
  EXPECT_EQ(dialog.settings().Sub_Title, "2005年");
  EXPECT_EQ(dialog.settings().End_Date, QDate(2005, 6, 30));
}

TEST(ReportSettingsDialog, MineralDialogComposesThePeriodAndItsSubtitle) {
  // Mid-March makes February the last completed month, which the monthly choice below must
  // propose.
  const QDate today(2006, 3, 15);
  session::Report_Settings settings = session::Report_Settings::mineralDefaults(kReportSettingsDialogUnit, today);
  SettingsDialogContext context;
  context.today = today;
  context.printerCount = 1;
  ReportSettingsDialog dialog(SettingsKind::Mineral, settings, context);
  EXPECT_TRUE(dialog.printerButton()->isEnabled());
  EXPECT_EQ(dialog.yearList()->currentText(), "2005年");
  // The subtitle box is disabled because its text is composed from the period; each change of the
  // period must rewrite it.
  EXPECT_FALSE(dialog.textBox(4)->isEnabled());
  EXPECT_EQ(dialog.textBox(4)->text(), "2005年");
  dialog.periodButton(3)->click();  // 按月份: the last completed month
  EXPECT_EQ(dialog.partList()->currentText(), "2月");
  EXPECT_EQ(dialog.textBox(4)->text(), "2006年2月");
  dialog.confirm();
  EXPECT_EQ(dialog.change(), session::SettingsChange::Figures);
  EXPECT_EQ(dialog.settings().Period_Type, 3);
  // The monthly period is stored from 1 January to the end of the chosen month, although the
  // subtitle names February alone.
  EXPECT_EQ(dialog.settings().Start_Date, QDate(2006, 1, 1));
  EXPECT_EQ(dialog.settings().End_Date, QDate(2006, 2, 28));
  EXPECT_EQ(dialog.settings().Sub_Title, "2006年2月");

  ReportSettingsDialog free(SettingsKind::Mineral, settings, context);
  // With free dates the subtitle spells out both days, and it must follow texts typed into the
  // date boxes without a confirm.
  free.periodButton(4)->click();
  free.dateBox(0)->setText("2005-01-01");
  free.dateBox(1)->setText("2005-06-30");
  EXPECT_EQ(free.textBox(4)->text(), "2005年1月1日至2005年6月30日");
}

// The page-number boxes are disabled until 是否标注页码 is ticked, and a disabled box
// still shows its whole text: every choice of 风格 and 页码位置 fits its box once the dialog shows.
TEST(ReportSettingsDialog, DisabledPageNumberBoxesShowTheirWholeTexts) {
  const QFont before = QApplication::font();
  QFont programFont = before;  // the programs' face (ui::setUpProgram)
  programFont.setFamilies({QStringLiteral("Noto Sans CJK SC"), before.family()});
  // Set before any dialog is built, so that the boxes are laid out and measured with this font.
  // The former family stays in the list as a fallback.
  QApplication::setFont(programFont);
  for (const SettingsKind kind : {SettingsKind::Price, SettingsKind::Issue, SettingsKind::Mineral}) {
    session::Report_Settings settings =
        session::Report_Settings::issueDefaults(kReportSettingsDialogUnit, QDate(2006, 5, 1));
    settings.Page_No_On = false;
    settings.Page_No_Style = 1;  // 两边加'-', the longest
    ReportSettingsDialog dialog(kind, settings, {});
    // The boxes get their final widths only from the layout of a shown dialog, so it is shown and
    // its events are handled before measuring.
    dialog.show();
    QCoreApplication::processEvents();
    int combos = 0;
    for (QComboBox* box : dialog.findChildren<QComboBox*>()) {
      // The two boxes are recognised by one of their choices, since the dialog holds other combo
      // boxes as well.
      if (box->findText(QStringLiteral("单独页码")) < 0 && box->findText(QStringLiteral("页码居左")) < 0) continue;
      ++combos;
      EXPECT_FALSE(box->isEnabled());
      QStyleOptionComboBox option;
      option.initFrom(box);
      option.editable = box->isEditable();
      // The style gives the part of the box left for text, without frame and arrow. Comparing with
      // the full width of the box would let a cut-off text pass.
      const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
      for (int i = 0; i < box->count(); ++i)
        EXPECT_GE(text.width(), box->fontMetrics().horizontalAdvance(box->itemText(i)))
            << int(kind) << " " << box->itemText(i).toStdString();
    }
    // Without this count the test would pass even if neither box were found, for example after a
    // choice was renamed.
    EXPECT_EQ(combos, 2);
  }
  // The application font is shared by all tests in the program, so it must be put back. The checks
  // above are all EXPECT, which do not leave the function, so a failed one still gets here.
  QApplication::setFont(before);
}
