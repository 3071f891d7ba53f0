// The log viewer: an empty log, browsing a three-day log and cleaning it day by day.
#include "tests/veltrane/shell/ShellFixture.h"

#include "common/core/helpers/OperationLog.h"
#include "common/core/text/TextFile.h"
#include "veltrane/shell/TKQ_LOG.h"

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>

using namespace veltrane;

namespace {

// Runs the log viewer over a log file written relative to today's date and checks its day list,
// entry grid and count label. The file must be written before the viewer is built, since the
// viewer has its days as soon as it exists. Option 0 browses and option 1 cleans; a click on a day
// then either shows its entries or asks to delete them, with the answer queued in messages.
class LogViewer : public ShellFixture {
 protected:
  // Three days, the last one today.
  void writeThreeDays() {
    // Three, one and one entries: the count label shows 5 at first, and 2 once the oldest day is
    // gone.
    const QDate today = QDate::currentDate();
    QStringList lines{files::OperationLog::headerLine(), files::OperationLog::creationLine(today.addDays(-10))};
    lines << "" << files::OperationLog::dayHeader(today.addDays(-5)) << "08:01：用户【A】登录"
          << "09:30：【甲矿】新立登记办理完成!"
          << "10:00：用户【A】退出";
    lines << "" << files::OperationLog::dayHeader(today.addDays(-2)) << "11:11：用户【B】登录";
    lines << "" << files::OperationLog::dayHeader(today) << "07:00：用户【C】登录";
    ASSERT_TRUE(TextFile::writeLines(state->gLogFile, lines).ok());
  }
  // Strips the first and last character of the header line, which leaves the text the day list
  // shows.
  static QString day(int daysAgo) {
    const QString header = files::OperationLog::dayHeader(QDate::currentDate().addDays(-daysAgo));
    return header.mid(1, header.size() - 2);
  }
  static QStringList listed(const TKQ_LOG& viewer) {
    QStringList out;
    for (int i = 0; i < viewer.days()->count(); ++i) out << viewer.days()->item(i)->text();
    return out;
  }
  static void clickDay(TKQ_LOG& viewer, int row) {
    // The row comes first, because dayClicked takes no argument and works on the current one.
    viewer.days()->setCurrentRow(row);
    viewer.dayClicked();
  }
};

TEST_F(LogViewer, AnEmptyLogLeavesNothingToShow) {
  TKQ_LOG viewer(*state);
  EXPECT_FALSE(viewer.hasDays());
  EXPECT_EQ(viewer.days()->count(), 0);
}

TEST_F(LogViewer, BrowsesTheDaysOfAThreeDayLog) {
  writeThreeDays();
  TKQ_LOG viewer(*state);
  EXPECT_EQ(viewer.windowTitle(), "系统日志管理");
  EXPECT_TRUE(viewer.hasDays());
  EXPECT_EQ(listed(viewer), (QStringList{day(5), day(2), day(0)}));
  EXPECT_EQ(viewer.countLabel()->text(), "5");
  ASSERT_EQ(viewer.grid()->rowCount(), 3);  // the first day is shown at once
  // Rows are numbered from 1, and the entry is split at its first full-width colon into time and
  // text.
  EXPECT_EQ(viewer.grid()->item(1, 0)->text(), "2");
  EXPECT_EQ(viewer.grid()->item(1, 1)->text(), "09:30");
  EXPECT_EQ(viewer.grid()->item(1, 2)->text(), "【甲矿】新立登记办理完成!");

  clickDay(viewer, 2);
  ASSERT_EQ(viewer.grid()->rowCount(), 1);
  EXPECT_EQ(viewer.grid()->item(0, 2)->text(), "用户【C】登录");

  viewer.optionClicked(1);
  EXPECT_EQ(viewer.grid()->rowCount(), 0);
  // Back in browsing, the first day's three entries return, not the single entry of the day
  // clicked last.
  viewer.optionClicked(0);
  EXPECT_EQ(viewer.grid()->rowCount(), 3);
}

TEST_F(LogViewer, CleansDayByDayButNeverToday) {
  writeThreeDays();
  TKQ_LOG viewer(*state);
  viewer.optionClicked(1);

  clickDay(viewer, 2);
  EXPECT_EQ(messages.texts(), QStringList{"不能删除当前时间的系统日志..."});
  EXPECT_EQ(listed(viewer).size(), 3);

  messages.answers = {ui::MsgAnswer::No};
  clickDay(viewer, 0);
  EXPECT_EQ(messages.shown.last().text, "确实要删除[" + day(5) + "](包含)以前的系统日志吗?");
  EXPECT_EQ(messages.shown.last().title, "警告");
  EXPECT_EQ(listed(viewer).size(), 3);

  messages.answers = {ui::MsgAnswer::Yes};
  clickDay(viewer, 0);
  // Deleting takes three of the five entries and leaves no row selected.
  EXPECT_EQ(listed(viewer), (QStringList{day(2), day(0)}));
  EXPECT_EQ(viewer.countLabel()->text(), "2");
  EXPECT_EQ(viewer.days()->currentRow(), -1);

  messages.answers = {ui::MsgAnswer::Yes};
  // Row 0 is now the day two days ago, so today alone remains.
  clickDay(viewer, 0);
  EXPECT_EQ(listed(viewer), QStringList{day(0)});
  EXPECT_EQ(viewer.countLabel()->text(), "1");
  EXPECT_EQ(fileLines("VOR.LOG").first(), files::OperationLog::headerLine());
}

}  // namespace
