// The document register browser: the filter's query (type, dates and body together, one bound
// only, a body with an apostrophe), the layout numbers, ticks, sorting, preview of the first
// ticked document, the deletion of ticked documents in one step, and a refused date refused once.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "support/Reads.h"
#include "veltrane/documents/DocumentFilter.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/documents/GW_View.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/documents/StoredDocumentPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

using namespace documents;

namespace {

// Tests the register browser at two levels. First a DocumentFilter goes through documentQuery, and
// the serials of the rows returned show which conditions took effect. Then GW_View is worked
// through its widgets and click handlers, where ticks choose the documents and scripted answers
// decide whether they are deleted. Both levels use the same four seeded documents and run once for
// each engine. This fixed date closes a range that has only a from date, so the filter results do
// not depend on the clock.
const QDate kToday(2006, 6, 1);

class DocumentBrowserTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base SetUp only returns from that function, so the seeding has to stop here as
    // well.
    if (IsSkipped()) return;
    add(1, kGrantNoticeType, "2005-03-04", "甲公司：正文 it's 一");
    add(2, kExpiryNoticeType, "2005-05-06", "乙公司：到期");
    add(3, kGrantNoticeType, "2006-01-02", "丙公司：准予");
    // Without a 发文时间 this row drops out as soon as a from date is given and stays in while there
    // is none.
    data.insert("发文记录", {{"序号", 4}, {"公文类别", kFeeNoticeType}, {"正文", "无日期"}});
  }
  void add(int serial, const QString& type, const char* date, const char* body) {
    data.insert("发文记录", {{"序号", serial},
                             {"公文类别", type},
                             {"发文时间", QDate::fromString(date, Qt::ISODate)},
                             {"正文", QString::fromUtf8(body)},
                             {"许可证号", "110000051000" + QString::number(serial)}});
  }
  // Returns {-1} when documentQuery refuses the filter. No document has that serial, so a refusal
  // cannot be mistaken for a query that found nothing.
  QList<int> serialsOf(const DocumentFilter& filter) {
    const DocumentQuery query = documentQuery(filter, kToday);
    QList<int> serials;
    if (!query.ok) return {-1};
    for (const db::Record& row : readRows(data.conn().query(query.sql, query.params)))
      serials << int(row.number("序号"));
    return serials;
  }
};

TEST_P(DocumentBrowserTest, FilterConditionsCombineAndBindTypedText) {
  // A from date of 2005/5/6 runs to kToday and finds documents 2 and 3. A to date of 2005/4/1
  // alone restricts nothing, so the documents of 2005-05-06 and 2006-01-02 stay in. The text x' or
  // '1'='1 finds nothing because it is searched for literally; pasted into the statement it would
  // change the condition.
  const struct {
    DocumentFilter filter;
    QList<int> serials;
  } cases[] = {
      {{"全部", "", "", ""}, {1, 2, 3, 4}},
      {{kGrantNoticeType, "", "", ""}, {1, 3}},
      {{"全部", "", "2005/4/1", ""}, {1, 2, 3, 4}},  // only a to date: no date condition
      {{"全部", "2005/5/6", "", ""}, {2, 3}},        // from a date up to today, inclusive
      {{"全部", "2005/3/4", "2005/5/6", ""}, {1, 2}},
      {{kGrantNoticeType, "2005/1/1", "2006/12/31", "公司："}, {1, 3}},
      {{"全部", "", "", "it's"}, {1}},
      {{"全部", "", "", "x' or '1'='1"}, {}},
      {{"全部", "不是日期", "", ""}, {-1}},
      {{"全部", "2005/1/1", "也不是", ""}, {-1}},
  };
  for (const auto& c : cases) {
    // Engines place the row without a date first or last; the order of the others is by date.
    QList<int> got = serialsOf(c.filter);
    // removeAll returns how many entries it took out, so 4 goes back to the end only if it was
    // found, and a wrongly missing 4 still fails the comparison.
    if (got.removeAll(4) > 0) got.append(4);
    EXPECT_EQ(got, c.serials) << c.filter.type.toStdString() << '|' << c.filter.from.toStdString() << '|'
                              << c.filter.to.toStdString() << '|' << c.filter.body.toStdString();
  }
}

// Two types may share a number, as the two with 15 do, and 0 is the answer for a type without one.
// The name has to match character by character: 采矿许可证(副) with ASCII brackets gives 12, with
// full-width brackets 0.
TEST(DocumentLayouts, ReportNumbersByType) {
  const struct {
    QString type;
    int number;
  } cases[] = {{kZoneReplyType, 2},      {kGrantNoticeType, 7},   {kPriceNoticeType, 15},
               {kFeeReminderType, 15},   {kExpiryNoticeType, 16}, {kPenaltyDecisionType, 17},
               {kTransferReplyType, 20}, {"采矿许可证(副)", 12},  {"采矿许可证（副）", 0},
               {"其它公文", 0}};
  for (const auto& c : cases) EXPECT_EQ(Get_ReportNo(c.type), c.number) << c.type.toStdString();
}

class BrowserWindowTest : public DocumentBrowserTest {
 protected:
  std::unique_ptr<PrintDesk> desk = std::make_unique<PrintDesk>(
      paperManual, std::make_unique<printing::FixedPrinterCatalog>(
                       QList<printing::PrinterInfo>{{"PDF", "PDF", QString()}}, QStringLiteral("PDF")));
  bool paperManual = false;
  // Marks a block of rows by selecting it in column 1; the range is given as top, left, bottom,
  // right, counted from zero. The selection is cleared at the end because QTableWidget adds new
  // ranges to old ones, and a leftover would disturb later steps that depend on the selection.
  void tick(GW_View& view, int from, int to) {
    view.Flex1()->setRangeSelected({from, 1, to, 1}, true);
    view.toggleSelectedTicks();
    view.Flex1()->clearSelection();
  }
};

TEST_P(BrowserWindowTest, TicksSortAndDeleteTickedRowsAfterOneQuestion) {
  ASSERT_TRUE(data.folder().copyStaged(QStringLiteral("Pellucor.mdb")));
  GW_View view(data.conn(), *desk);
  ASSERT_EQ(view.Flex1()->rowCount(), 4);
  EXPECT_EQ(view.Label2()->text(), QStringLiteral("公文数：4"));
  tick(view, 1, 2);
  // The same label that showed the total switches to the number of ticked rows once there are any.
  EXPECT_EQ(view.Label2()->text(), QStringLiteral("选中记录数:2"));

  view.Flex1()->setRangeSelected({0, 9, 3, 9}, true);  // the whole 申请序号 column
  EXPECT_TRUE(view.sortable());
  // Column 9 is deselected first, since the next call would otherwise add to it and leave two
  // columns selected.
  view.Flex1()->setRangeSelected({0, 9, 3, 9}, false);
  view.Flex1()->setRangeSelected({0, 12, 3, 12}, true);
  view.sortSelectedColumn(Qt::DescendingOrder);  // numbers, not texts
  EXPECT_EQ(view.Flex1()->item(0, GW_View::Serial)->text(), QStringLiteral("4"));
  view.Flex1()->clearSelection();
  EXPECT_FALSE(view.sortable());

  // Answering No keeps all four rows and also the ticks: the second click deletes two documents
  // without any new ticking, and after a sort in between.
  scripted.messages.answers = {ui::MsgAnswer::No};
  view.Command2_Click(2);
  EXPECT_EQ(data.count("发文记录"), 4);
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  view.Command2_Click(2);
  EXPECT_EQ(data.count("发文记录"), 2);
  EXPECT_EQ(view.Flex1()->rowCount(), 2);
  // Two clicks gave two questions, so each click asks once for all its ticked documents and not
  // once per document.
  EXPECT_EQ(scripted.messages.texts().count(QStringLiteral("确实要清除选定的公文文挡吗？")), 2);
  // The ticked rows are gone, so this click ends in the hint to tick something.
  view.Command2_Click(2);
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("请选中√后再作预览！"));
}

TEST_P(BrowserWindowTest, TypeFilterAndBadDateInTheWindow) {
  ASSERT_TRUE(data.folder().copyStaged(QStringLiteral("Pellucor.mdb")));
  GW_View view(data.conn(), *desk);
  view.Combo1()->setCurrentText(kGrantNoticeType);
  // The type alone would leave documents 1 and 3; the body text narrows them to 3.
  view.Text1()->setText(QStringLiteral("准予"));
  view.Command1_Click();
  ASSERT_EQ(view.Flex1()->rowCount(), 1);
  // The cell text starts with a blank and pads month and day to two digits.
  EXPECT_EQ(view.Flex1()->item(0, GW_View::Date)->text(), QStringLiteral(" 2006/01/02"));
  EXPECT_EQ(view.Label2()->text(), QStringLiteral("公文数：1"));
  view.Text2(0)->setText(QStringLiteral("2006/13/40"));
  // There is no month 13, so the search is refused. The list is emptied, so the earlier hit does
  // not stay on display as if it answered the new filter.
  view.Command1_Click();
  EXPECT_EQ(view.Flex1()->rowCount(), 0);
  EXPECT_EQ(view.Label2()->text(), QStringLiteral("公文数：0"));  // the count of the emptied list
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("日期格式错或日期数据非法！"));
}

TEST_P(BrowserWindowTest, ARefusedDateIsRefusedOnceAndCancelCloses) {
  ASSERT_TRUE(data.folder().copyStaged(QStringLiteral("Pellucor.mdb")));
  GW_View view(data.conn(), *desk);
  view.show();
  view.Text2(0)->setText(QStringLiteral("2006/13/40"));
  view.Command1_Click();
  // The refusal's message box took the window's activation; it comes back when the box closes, and
  // again with the click on 取消.
  for (const QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
    // sendEvent delivers at once and does not take ownership, so an event on the stack will do.
    QEvent event(type);
    QApplication::sendEvent(&view, &event);
  }
  const QList<QPushButton*> buttons = view.findChildren<QPushButton*>();
  const auto cancel = std::find_if(buttons.begin(), buttons.end(),
                                   [](const QPushButton* b) { return b->text() == QStringLiteral("取消"); });
  // Stops the test before the end iterator could be dereferenced.
  ASSERT_NE(cancel, buttons.end());
  (*cancel)->click();
  // Comparing the whole list shows that neither the return of activation nor the click on 取消
  // repeated the refusal.
  EXPECT_EQ(scripted.messages.texts(), QStringList{QStringLiteral("日期格式错或日期数据非法！")});
  EXPECT_FALSE(view.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentBrowserTest, bothEngines(), engineParamName);
// The derived fixture is a suite of its own and needs its own instantiation; without it none of
// the window tests would run. It does not repeat the filter tests of its base class.
INSTANTIATE_TEST_SUITE_P(Engines, BrowserWindowTest, bothEngines(), engineParamName);

}  // namespace
