// The licence expiry check: the boundaries of both lists, the default check date, a scan stopped
// midway, the aligned list printout in the PDF, and the expiry notice's default body.
#include "support/PdfText.h"
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/text/Gbk.h"
#include "veltrane/documents/CHECK_DATE.h"
#include "veltrane/documents/ExpiryListPrint.h"
#include "veltrane/documents/ExpiryNotice.h"
#include "veltrane/documents/ExpiryScan.h"
#include "veltrane/documents/PrintDesk.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

using namespace documents;

namespace {

// Every end date goes through both modes of expiryMatches with one fixed clock, so the table also
// shows that these dates fall into one list at most.
TEST(ExpiryRules, BoundariesOfBothLists) {
  const QDate today = QDate::currentDate();
  // A time after midnight matters for the second case: an end date of today stands for 00:00,
  // which at 09:30 has already passed, so that right is expired and not expiring.
  const QDateTime now(today, QTime(9, 30));
  const QDate check = today.addDays(90);
  const struct {
    QDate end;
    bool expired;
    bool expiring;
  } cases[] = {{today.addDays(-1), true, false},
               {today, true, false},  // ending today counts as expired from midnight on
               {today.addDays(1), false, true},
               {check, false, true},  // the check date is inclusive
               {check.addDays(1), false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(expiryMatches(ExpiryMode::Expired, c.end, now, check), c.expired) << c.end.toString().toStdString();
    EXPECT_EQ(expiryMatches(ExpiryMode::Expiring, c.end, now, check), c.expiring) << c.end.toString().toStdString();
  }
  // The day count arrives as text. "90" moves today on by 90 days, while a fraction such as "9.5"
  // and an empty text both fall back to today itself.
  EXPECT_EQ(defaultCheckDate("90", today), today.addDays(90));
  EXPECT_EQ(defaultCheckDate("9.5", today), today);
  EXPECT_EQ(defaultCheckDate("", today), today);
}

// The columns are measured in GBK bytes, where a Chinese character takes two and an ASCII
// character one. Character positions of two lines therefore cannot be compared directly.
TEST(ExpiryRules, PrintedLinesAlignByGbkBytes) {
  // Forty characters make the holder wider than its 60-byte column, so this row has to be
  // shortened while the other one is padded.
  const QString longHolder = QString(40, QChar(0x7532));  // 80 bytes
  const QStringList lines = expiryListLines(
      "过期许可证检查结果表",
      {{"1100000510001", "甲公司", "2001年01月至2005年01月", 1}, {"12", longHolder, "2002年02月至2006年02月", 2}},
      QDate(2006, 3, 4));
  // The two rows are the last lines, 7 and 8. The size is asserted because the indexes below would
  // otherwise run past the list.
  ASSERT_EQ(lines.size(), 9);
  EXPECT_TRUE(lines[3].endsWith(QStringLiteral("打印日期 : 2006年3月4日")));
  // The 18 places before the holder are single-byte here, so a character offset works. The
  // shortened holder is 27 characters and three dots, 27 * 2 + 3 = 57 bytes, which stays within
  // 60.
  EXPECT_EQ(lines[8].mid(3 + 15, 30), QString(27, QChar(0x7532)) + "...");
  // The text before the validity is measured in bytes. A three-character holder with padding and a
  // 27-character holder with dots differ in characters but must end at the same byte.
  const int at7 = gbk::ansiByteLen(lines[7].left(lines[7].indexOf(QStringLiteral("2001"))));
  const int at8 = gbk::ansiByteLen(lines[8].left(lines[8].indexOf(QStringLiteral("2002"))));
  EXPECT_EQ(at7, at8);
  // The validity starts after 81 bytes: 18 before the holder, 60 for the holder and 3 more.
  EXPECT_EQ(at7, 3 + 15 + 60 + 3);
}

TEST(ExpiryRules, NoticeBodyNamesHolderLicenceAndValidity) {
  // The office text carries a number before its name. The expected body shows the name alone, so
  // the part up to the space has to be dropped.
  const DocumentTexts texts = defaultExpiryNotice({"1100000510001", "甲公司", "2001年01月至2005年12月", 7},
                                                  "110000 某省国土资源厅", QDate(2006, 3, 4));
  EXPECT_EQ(texts.date, QStringLiteral("2006年3月4日"));
  EXPECT_TRUE(texts.number.isEmpty());
  // The start of the validity also serves as the month the licence was received. Months lose their
  // leading zero on the way from the row to the notice: 2001年01月 becomes 2001年1月.
  EXPECT_TRUE(
      texts.body.startsWith(QStringLiteral("甲公司：\r\n    你单位于2001年1月在某省国土资源厅领取采矿许可证（证号："
                                           "1100000510001），有效期自2001年1月至2005年12月，现已（即将）到期，")));
  EXPECT_TRUE(texts.body.endsWith(QStringLiteral("   特此通知\r\n\r\n\r\n")));
  // An empty validity must not stop the notice. Both dates simply stay out, which leaves 自 and 至
  // side by side.
  const DocumentTexts blank = defaultExpiryNotice({"1", "乙", "", 8}, "110000 局", QDate(2006, 3, 4));
  EXPECT_TRUE(blank.body.contains(QStringLiteral("有效期自至，")));
}

class ExpiryCheckTest : public testworld::RegisterTest {
 protected:
  // For a check date 90 days ahead, rows 1 and 2 are expired, 3 and 4 expiring, and 5 ends one day
  // too late for either list.
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to ask before it
    // touches the database.
    if (IsSkipped()) return;
    const QDate today = QDate::currentDate();
    right(1, "甲", today.addDays(-10), 1010);
    right(2, "乙", today, 1010);
    right(3, "丙", today.addDays(30), 1010);
    right(4, "丁", today.addDays(90), 1010);
    right(5, "戊", today.addDays(91), 1010);
    // The end date lies in the past, so the type 10 is what keeps this row out of the expired
    // list.
    right(6, "己", today.addDays(-5), 10);  // not registered yet
    // A registered right with neither holder nor dates: a missing end must put it in neither list.
    data.insert(schema::kRegisterTable, {{"申请序号", 7}, {"许可证号", "1100000510007"}, {"项目类型", 1010}});
  }
  // The serial is appended to a 12-digit prefix, so a one-digit serial gives a 13-digit licence
  // number. The start is fixed, which lets tests compare that half of the validity text.
  void right(int serial, const char* holder, const QDate& end, int type) {
    data.insert(schema::kRegisterTable, {{"申请序号", serial},
                                         {"许可证号", "110000051000" + QString::number(serial)},
                                         {"申请人", QString::fromUtf8(holder)},
                                         {"有效期起", QDate(2001, 1, 1)},
                                         {"有效期止", end},
                                         {"项目类型", type}});
  }
  // Sorted, so that comparisons depend on which licences are listed and not on the order the
  // database returned them in.
  QStringList licences(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
    out.sort();
    return out;
  }
  // Declared before desk because desk's initialiser uses it, and members are initialised in the
  // order of their declaration.
  bool paperManual = false;
  PrintDesk desk{paperManual, std::make_unique<printing::FixedPrinterCatalog>(
                                  QList<printing::PrinterInfo>{{"PDF", "PDF", QString()}}, QStringLiteral("PDF"))};
};

TEST_P(ExpiryCheckTest, ScanListsBothAndStopsMidway) {
  CHECK_DATE window(data.conn(), desk, {"90", "110000 某局"});
  // The date is typed in as the window expects it. Row 4 ends exactly on this day and must be
  // listed, row 5 one day later must not.
  window.Text1()->setText(QDate::currentDate().addDays(90).toString("yyyy/MM/dd"));
  window.Command1_Click(0);
  // ListView2 takes the expired rights and ListView1 the expiring ones. Rows 6 and 7 appear in
  // neither.
  EXPECT_EQ(licences(window.ListView2()), (QStringList{"1100000510001", "1100000510002"}));
  EXPECT_EQ(licences(window.ListView1()), (QStringList{"1100000510003", "1100000510004"}));
  EXPECT_EQ(window.Label2()->text(), QStringLiteral("已过期采矿权: 2个 \n\r将到期采矿权: 2个 "));
  // Column 2 holds the validity. Its first nine characters cover the fixed start and the joining
  // 至; the end moves with the current day and is left out.
  EXPECT_EQ(window.ListView2()->topLevelItem(0)->text(2).left(9), QStringLiteral("2001年01月至"));

  // 停 止 pressed while the first row's events run: the expired scan ends there, the other returns 0.
  int rowsSeen = 0;
  // The signal is delivered directly, so the click arrives while the scan is still adding its
  // first row. The same button starts a scan when idle and stops it when one is running; the
  // counter keeps the click to one.
  QObject::connect(window.ListView2()->model(), &QAbstractItemModel::rowsInserted, [&] {
    if (++rowsSeen == 1) window.Command1_Click(0);
  });
  window.Command1_Click(0);
  // The earlier run left two rows here. One row now shows both that the list was emptied at the
  // start and that the second expired right was not reached.
  EXPECT_EQ(window.ListView2()->topLevelItemCount(), 1);
  EXPECT_EQ(window.ListView1()->topLevelItemCount(), 0);
  EXPECT_TRUE(window.Label2()->text().endsWith(QStringLiteral("将到期采矿权: 0个 ")));
  // A stopped scan must leave the window idle, or the next click on the button would be taken as
  // another stop.
  EXPECT_FALSE(window.running());
}

TEST_P(ExpiryCheckTest, AScanThatCannotReadTheRegisterHandsTheFailureOn) {
  // Renaming the type column breaks the scan's query while the connection itself goes on working.
  // Without the rename the scan would succeed, hence the assertion.
  ASSERT_TRUE(
      data.conn()
          .execute(QStringLiteral("alter table %1 rename column 项目类型 to 旧类型").arg(schema::kRegisterTable))
          .ok);
  // Counts the calls of the row callback: a failed read must not hand over rows before it reports
  // its error.
  int added = 0;
  // The last argument is asked whether to go on. It returns true here, so the scan cannot end
  // early for any reason but the failed read.
  const db::ReadResult<int> scanned = scanExpiry(
      data.conn(), ExpiryMode::Expired, QDate::currentDate(), QDateTime::currentDateTime(),
      [&added](const ExpiryRow&) { ++added; }, [] { return true; });
  EXPECT_FALSE(scanned.ok());
  EXPECT_FALSE(scanned.error().message.isEmpty());
  EXPECT_EQ(added, 0);
}

// The validity texts of listed rights: four-digit years written straight, other years and a right
// without a start as the general date formatter gives them.
TEST_P(ExpiryCheckTest, ValidityTextsOfListedRights) {
  struct Case {
    int serial;
    QDate start;
    QDate end;
    const char* validity;
  };
  // Serials 13 and 14 have years below 1000, which are written with three digits while the month
  // keeps two. Serial 15 has a valid end but no start, and its whole validity text is empty.
  const Case cases[] = {
      {11, QDate(2001, 1, 1), QDate(2005, 1, 1), "2001年01月至2005年01月"},
      {12, QDate(1999, 12, 31), QDate(2009, 10, 9), "1999年12月至2009年10月"},
      {13, QDate(999, 3, 5), QDate(2005, 12, 31), "999年03月至2005年12月"},
      {14, QDate(998, 1, 1), QDate(999, 6, 30), "998年01月至999年06月"},
      {15, QDate(), QDate(2004, 7, 1), ""},
  };
  // A missing start is written as null and not as an invalid date. The 11-digit prefix and a
  // two-digit serial again give a 13-digit number.
  for (const Case& c : cases)
    data.insert(schema::kRegisterTable, {{"申请序号", c.serial},
                                         {"许可证号", "11000005100" + QString::number(c.serial)},
                                         {"申请人", QStringLiteral("庚")},
                                         {"有效期起", c.start.isValid() ? QVariant(c.start) : QVariant()},
                                         {"有效期止", c.end},
                                         {"项目类型", 1020}});
  // Keyed by the serial, so the order of the rows does not matter and the fixture's own rows can
  // be listed alongside.
  QMap<qint32, QString> listed;
  const db::ReadResult<int> scanned = scanExpiry(
      data.conn(), ExpiryMode::Expired, QDate::currentDate(), QDateTime::currentDateTime(),
      [&listed](const ExpiryRow& row) { listed.insert(row.sqxh, row.validity); }, [] { return true; });
  ASSERT_TRUE(scanned.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    // value() gives an empty text for a missing key, which would pass for serial 15. The row's
    // presence is therefore asserted first.
    ASSERT_TRUE(listed.contains(c.serial));
    EXPECT_EQ(listed.value(c.serial), QString::fromUtf8(c.validity));
  }
  // Row 1 of the fixture ends ten days ago, so its expected text is worked out from today.
  EXPECT_EQ(listed.value(1), QStringLiteral("2001年01月至") + QDate::currentDate().addDays(-10).toString("yyyy年MM月"));
}

// Ends of validity kept as texts of other forms than the stored day are listed as the dates they
// give, also where the text sorts on the other side of the day it gives.
TEST_P(ExpiryCheckTest, EndsInOtherFormsAreListedByTheirDates) {
  const QDate today = QDate::currentDate();
  const QDate check = today.addDays(90);
  // A hyphen sorts before a slash, so as text 2006-04-03 comes before 2006/03/04 although it is
  // the later day; serial 24 depends on this. Serial 22 has a time appended and sorts after the
  // plain check date, yet it still belongs to the inclusive range.
  const struct {
    int serial;
    QString end;
    bool expired;
    bool expiring;
  } cases[] = {
      {21, today.toString("yyyy/MM/dd") + QStringLiteral(" 10:00:00"), true, false},
      {22, check.toString("yyyy/MM/dd") + QStringLiteral(" 00:00:00"), false, true},
      {23, today.addDays(-40).toString("yyyy-MM-dd"), true, false},
      {24, today.addDays(30).toString("yyyy-MM-dd"), false, true},
      {25, check.addDays(1).toString("yyyy/MM/dd") + QStringLiteral(" 00:00:00"), false, false},
  };
  for (const auto& c : cases)
    data.insert(schema::kRegisterTable, {{"申请序号", c.serial},
                                         {"许可证号", "11000005100" + QString::number(c.serial)},
                                         {"申请人", QStringLiteral("辛")},
                                         {"有效期止", c.end},
                                         {"项目类型", 1030}});
  for (const ExpiryMode mode : {ExpiryMode::Expired, ExpiryMode::Expiring}) {
    QSet<qint32> listed;
    // The clock stands at 09:30 while serial 21 ends today at 10:00. It is expected as expired, so
    // the day decides and the time in the text does not.
    const db::ReadResult<int> scanned = scanExpiry(
        data.conn(), mode, check, QDateTime(today, QTime(9, 30)),
        [&listed](const ExpiryRow& row) { listed.insert(row.sqxh); }, [] { return true; });
    ASSERT_TRUE(scanned.ok()) << scanned.error().message.toStdString();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.serial);
      // The fixture's rows are listed too, but just the serials of this table are looked up.
      EXPECT_EQ(listed.contains(c.serial), mode == ExpiryMode::Expired ? c.expired : c.expiring);
    }
  }
}

TEST_P(ExpiryCheckTest, ListsPrintToPdfInThePrintFont) {
  const QString pdf = data.folder().filePath("list.pdf");
  // Set before printing, so that the job goes to a known file in the test's folder.
  desk.printer().setPdfOutput(pdf);
  CHECK_DATE window(data.conn(), desk, {"90", "110000 某局"});
  window.Text1()->setText(QDate::currentDate().addDays(90).toString("yyyy/MM/dd"));
  window.Command1_Click(0);
  ASSERT_TRUE(window.Out_ListView_To_Print(window.ListView2(), "过期许可证检查结果表"));
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess fonts;
  // pdffonts and pdftotext are external programs that must be installed. The first names the fonts
  // the file uses, which the extracted text could not show.
  fonts.start("pdffonts", {pdf});
  fonts.waitForFinished();
  EXPECT_TRUE(QString::fromUtf8(fonts.readAllStandardOutput()).contains("MRRSerifCJK"));
  EXPECT_EQ(pdfReadBackFaults(pdf, {"1100000510001", QStringLiteral("过期许可证检查结果表")}), QStringList());
  QProcess text;
  text.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
  text.waitForFinished();
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(printed.contains("1100000510001")) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("过期许可证检查结果表")));

  // Without a system printer the list goes to the PDF printer, into the file named for the job.
  PrintDesk none{paperManual, std::make_unique<printing::FixedPrinterCatalog>(QList<printing::PrinterInfo>{}, "")};
  const QString named = data.folder().filePath("named.pdf");
  // The chooser stands in for the file dialog and returns a fixed path, so the test does not wait
  // for a user.
  none.printer().setPdfFileChooser([&named](QWidget*, const QString&) { return named; });
  CHECK_DATE noPrinter(data.conn(), none, {"90", "110000 某局"});
  noPrinter.Text1()->setText(QDate::currentDate().addDays(90).toString("yyyy/MM/dd"));
  noPrinter.Command1_Click(0);
  // Emptied here so that the check after printing sees messages from the print alone.
  scripted.messages.shown.clear();
  EXPECT_TRUE(noPrinter.Out_ListView_To_Print(noPrinter.ListView2(), "过期许可证检查结果表"));
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
  EXPECT_TRUE(pdfTextJoined(named).contains("1100000510001"));
}

// The counts label reaches under the buttons; a click on any button must land on the button.
TEST_P(ExpiryCheckTest, TheButtonsTakeTheirClicksUnderTheCounts) {
  CHECK_DATE window(data.conn(), desk, {"90", "110000 某局"});
  window.Text1()->setText(QDate::currentDate().addDays(90).toString("yyyy/MM/dd"));
  window.Command1_Click(0);
  // An empty label could hide the overlap this test is about, so the counts must be there first.
  ASSERT_FALSE(window.Label2()->text().isEmpty());
  for (int i = 0; i < 4; ++i) {
    QPushButton* button = window.Command1(i);
    // childAt returns the topmost child at a point. If the label lay above the buttons, it would
    // be returned for a button's centre and would take the click.
    EXPECT_EQ(window.childAt(button->mapTo(&window, button->rect().center())), button) << i;
  }
}

TEST_P(ExpiryCheckTest, NoticeNeedsAChosenRow) {
  CHECK_DATE window(data.conn(), desk, {"90", "110000 某局"});
  // With today as the check date, rows 1 and 2 fill the expired list. The refusal below thus comes
  // from the missing selection and not from empty lists.
  window.Text1()->setText(QDate::currentDate().toString("yyyy/MM/dd"));
  window.Command1_Click(0);
  window.Command1_Click(2);
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("请在列表框选择输出记录!"));
}

// Runs each TEST_P of the fixture once per engine; the plain ExpiryRules tests need no database
// and run once.
INSTANTIATE_TEST_SUITE_P(Engines, ExpiryCheckTest, bothEngines(), engineParamName);

}  // namespace
