// The check list without its window: row texts of a fill, result texts of a check, colours, the
// selection line, sorting, and the check marks in the parameter database.
#include "support/Reads.h"
#include "support/TempProgramFolder.h"

#include "common/core/db/Connection.h"
#include "common/core/db/Schema.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/CheckParams.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace veridane;

using namespace checks;

namespace {

// Takes all columns of the table from the schema and leaves those not named as null, so a case
// lists only what it is about. Column names must match the schema, as indexOf gives -1 for an
// unknown one.
db::Record record(const QString& table, const std::vector<std::pair<const char*, QVariant>>& values) {
  const QStringList names = db::schemaTable(table)->columnNames();
  db::Record r(std::make_shared<db::Fields>(names), std::vector<QVariant>(size_t(names.size())));
  for (const auto& [column, value] : values) r.setValue(names.indexOf(QString::fromUtf8(column)), value);
  return r;
}

// Stands in for the mineral name lookup and knows a single code.
QString mineral(const QString& code) {
  return code == u"11001" ? QStringLiteral("煤") : QStringLiteral("未知");
}

// The class decides which result column a code is written to, the type which of the three counters
// it raises.
ErrDesc desc(const char* code, const char* field, qint16 errClass, qint16 errType) {
  ErrDesc d;
  d.code = QString::fromLatin1(code);
  d.field = QString::fromUtf8(field);
  d.errClass = errClass;
  d.errType = errType;
  return d;
}

}  // namespace

// Mining rights are recognised as checked by their licence number, searched for between commas in
// the list of checked ids. The lapse mark compares the end of validity with the check date: 31 May
// 2020 lies before 1 June and is marked, while an end on 1 June itself is not.
TEST(CheckList, FillsMiningRightRows) {
  CheckList list;
  list.setKind(1);
  ASSERT_EQ(list.columnCount(), 18);
  const QDate cutOff(2020, 6, 1);
  list.appendRecord(record("采矿申请登记", {{"申请序号", 7},
                                            {"许可证号", "1101000110001"},
                                            {"矿山名称", "甲矿"},
                                            {"开采主矿种", 11001},
                                            {"有效期起", QDate(2000, 1, 2)},
                                            {"有效期止", QDate(2020, 5, 31)}}),
                    ",1101000110001,", cutOff, mineral);
  list.appendRecord(record("采矿申请登记", {{"申请序号", 8}, {"许可证号", "1101000110002"}, {"有效期止", cutOff}}), ",",
                    cutOff, mineral);
  list.appendRecord(record("采矿申请登记", {{"申请序号", 9}}), ",", cutOff, mineral);
  EXPECT_EQ(list.row(0).mid(4, 9),
            (QStringList{"7", "1101000110001", "甲矿", "", "煤", "2000.01.02", "2020.05.31", "已检查", "√"}));
  EXPECT_EQ(list.cell(1, 11), "未检查");
  EXPECT_EQ(list.cell(1, 12), "");   // lapses on the check date itself: not yet
  EXPECT_EQ(list.cell(2, 12), "-");  // no end of validity
  EXPECT_EQ(list.checkedCount(), 0);
  // The selection, counter and result columns stay blank until a check has run, so a fresh row is
  // distinguishable from one checked without faults, which shows zeros.
  for (int c : {0, 1, 2, 3, 13, 14, 15, 16, 17}) EXPECT_TRUE(list.cell(0, c).isEmpty()) << c;

  // Archive rows are not judged for lapse: an end in 2001 still gives the dash, and the lapse
  // colouring leaves them white.
  CheckList archive;
  archive.setKind(0);
  archive.appendRecord(record("项目档案", {{"有效期止", QDate(2001, 1, 1)}}), ",", cutOff, mineral);
  EXPECT_EQ(archive.cell(0, 12), "-");
  EXPECT_EQ(archive.rowColour(0, 2), QColor(255, 255, 255));
}

// The serial is searched for together with both commas. The list holds 112, and a search for plain
// 12 would wrongly find it there.
TEST(CheckList, DelineationMarksNeedTheWholeSerial) {
  CheckList list;
  list.setKind(2);
  ASSERT_EQ(list.columnCount(), 17);
  list.appendRecord(record("划定矿区范围", {{"申请序号", 12}, {"矿区名称", "北山"}}), ",112,", QDate(2020, 1, 1),
                    mineral);
  list.appendRecord(record("划定矿区范围", {{"申请序号", 112}, {"有效期止", QDate(2019, 1, 1)}}), ",112,",
                    QDate(2020, 1, 1), mineral);
  EXPECT_EQ(list.cell(0, 10), "未检查");
  EXPECT_EQ(list.cell(0, 11), "-");
  EXPECT_EQ(list.cell(1, 10), "已检查");
  EXPECT_EQ(list.cell(1, 11), "√");
  // The second argument is the colour mode: 1 colours by the checked state, 2 by lapse and 0
  // leaves the row white.
  EXPECT_EQ(list.rowColour(0, 1), QColor(220, 220, 255));
  EXPECT_EQ(list.rowColour(1, 1), QColor(220, 255, 220));
  EXPECT_EQ(list.rowColour(1, 2), QColor(255, 220, 220));
  EXPECT_EQ(list.rowColour(1, 0), QColor(255, 255, 255));
}

// The codes must come grouped, since a field name is written only when it differs from the
// previous code's field: 0101 and 0102 share one X, and Y follows after a separator.
TEST(CheckList, ResultTextsGroupCodesByClassAndField) {
  const QList<ErrDesc> catalogue{desc("0101", "X", 1, 1), desc("0102", "X", 1, 2), desc("0201", "Y", 1, 1),
                                 desc("1008", "X", 3, 3), desc("0204", "Z", 4, 1), desc("0703", "W", 6, 2)};
  CheckList list;
  list.setKind(1);
  list.appendRecord(record("采矿申请登记", {}), ",", QDate(), mineral);
  ErrList errors;
  errors.Init_Err_List();
  for (const char* code : {"0101", "0102", "0201", "9999", "0204", "0703"}) errors.Add_Err_Code(code);
  ASSERT_TRUE(list.showRowErrors(0, errors, catalogue));
  // Types 1, 2 and 3 are counted separately. 0101, 0201 and 0204 make 3, 0102 and 0703 make 2, and
  // 9999 is not in the catalogue and counts nowhere.
  EXPECT_EQ(list.row(0).mid(1, 3), (QStringList{"3", "2", "0"}));
  EXPECT_EQ(list.cell(0, 13), "X[0101][0102]、Y[0201]");
  EXPECT_EQ(list.cell(0, 16), "Z[0204]");
  EXPECT_EQ(list.cell(0, 17), "W[0703]");

  // The previous field runs across classes; an earlier result is replaced.
  errors.Init_Err_List();
  errors.Add_Err_Code("0101");
  errors.Add_Err_Code("1008");
  ASSERT_TRUE(list.showRowErrors(0, errors, catalogue));
  EXPECT_EQ(list.cell(0, 13), "X[0101]");
  // Code 1008 has the same field X as 0101 before it, so its column shows the bare code although
  // nothing precedes it there.
  EXPECT_EQ(list.cell(0, 15), "[1008]");
  EXPECT_EQ(list.cell(0, 16), "");

  // An empty error list is a result too: the counters become zero and the earlier texts are
  // cleared.
  errors.Init_Err_List();
  ASSERT_TRUE(list.showRowErrors(0, errors, catalogue));
  EXPECT_EQ(list.row(0).mid(1, 3), (QStringList{"0", "0", "0"}));
  EXPECT_EQ(list.cell(0, 13), "");

  // A class outside 1 to 7 writes nothing.
  list.setCell(0, 13, "kept");
  errors.Add_Err_Code("0808");
  // The call reports failure and must leave the row as it was, hence the marker text set
  // beforehand.
  EXPECT_FALSE(list.showRowErrors(0, errors, {desc("0808", "V", 8, 1)}));
  EXPECT_EQ(list.cell(0, 13), "kept");
}

// The selection is saved as the serials of the ticked rows, each with a comma behind it. Applying
// a saved line replaces the ticks, so row 2 loses the one it had.
TEST(CheckList, SelectionLineAndSort) {
  CheckList list;
  list.setKind(2);
  for (int serial : {112, 12, 5})
    list.appendRecord(record("划定矿区范围", {{"申请序号", serial}}), ",", QDate(), mineral);
  list.setTicked(0, true);
  list.setTicked(2, true);
  EXPECT_EQ(list.selectionLine(), "112,5,");
  list.applySelectionLine("112,");
  EXPECT_TRUE(list.ticked(0));
  EXPECT_FALSE(list.ticked(1));  // 12 is not the saved 112
  EXPECT_FALSE(list.ticked(2));
  // Serials sort as numbers: 5, 12, 112. Sorted as text, 112 would come first.
  list.sortBy(4, true);
  EXPECT_EQ(list.cell(0, 4), "5");
  EXPECT_EQ(list.cell(2, 4), "112");
  list.sortBy(4, false);
  EXPECT_EQ(list.cell(0, 4), "112");
}

TEST(CheckList, MarksInTheParameterDatabase) {
  TempProgramFolder folder;
  // The test changes marks in the database, so it works on a copy inside a temporary folder.
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("数据核查参数.sys")));
  CheckState state;
  // Loading the parameters also opens the connection that is dereferenced on the next line, so it
  // has to succeed first.
  ASSERT_TRUE(Load_Check_Para(state, folder.path()).ok);
  db::Connection& para = *state.gParaConn;
  // One mark exists beforehand with an old date, which shows later whether marking another row
  // touches it.
  ASSERT_TRUE(para.insertRow("核查记录", {"申请序号", "许可证号", "核查日期", "核查类型"},
                             {"7", "1101000110001", QDate(2001, 1, 1), 2})
                  .ok);
  CheckList list;
  list.setKind(1);
  // Subtracting 6 gives serials 7 and 8 the licence endings 1 and 2, so only the first matches the
  // mark inserted above.
  for (int serial : {7, 8})
    list.appendRecord(
        record("采矿申请登记", {{"申请序号", serial}, {"许可证号", QStringLiteral("110100011000%1").arg(serial - 6)}}),
        readValue(Read_Checked_Ids(para, 1)), QDate(), mineral);
  EXPECT_EQ(list.cell(0, 11), "已检查");
  ASSERT_TRUE(Mark_Checked(para, list, 1, 0, true, QDate(2020, 1, 1)).ok);
  EXPECT_EQ(list.cell(1, 11), "已检查");
  EXPECT_EQ(readValue(para.scalar("select count(*) from 核查记录")).toInt(), 2);
  // Marking the second row adds a record of its own and leaves the first with its 2001 date.
  EXPECT_EQ(readRows(para.query("select 核查日期 from 核查记录 where 申请序号='7'")).at(0).date("核查日期"),
            QDate(2001, 1, 1));
  EXPECT_EQ(readValue(Read_Checked_Ids(para, 1)), ",1101000110001,1101000110002,");

  ASSERT_TRUE(Mark_Checked(para, list, 0, 0, false).ok);
  EXPECT_EQ(list.cell(0, 11), "未检查");
  EXPECT_EQ(readValue(para.scalar("select count(*) from 核查记录")).toInt(), 1);
  ASSERT_TRUE(Mark_Checked(para, list, 0, 0, false).ok);  // nothing left to delete
  // Without marks the list is a single comma, not an empty text, so a search for an id between
  // commas works unchanged and finds nothing.
  EXPECT_EQ(readValue(Read_Checked_Ids(para, 2)), ",");
}
