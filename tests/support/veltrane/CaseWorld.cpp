/*
 * Writes the rows of rights and pending cases, runs the completion of a case on them, and reads
 * back what the stores hold afterwards. Each add method for a right or a case lays the caller's
 * extra values over a full default row, so a test names only what matters to it. The complete
 * methods work on the same connection, map and log file that row(), logLines() and snapshot()
 * read. A typical test adds a right and its case, takes a snapshot, completes the case and
 * compares.
 */
#include "tests/support/veltrane/CaseWorld.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "mapengine/UnitOfWork.h"
#include "support/Reads.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/registration/extent/ExtensionKind.h"
#include "veltrane/registration/finish/FinishCompletion.h"
#include "veltrane/registration/update/ChangeKind.h"

namespace testworld {

namespace {

QVariantMap merged(QVariantMap row, const QVariantMap& extra) {
  // Inserting an existing key replaces its value, so extra wins: 项目类型 1020 in extra turns the
  // default 1010 into 1020 and leaves the other columns alone. A key the defaults lack is added as
  // a further column.
  for (auto it = extra.begin(); it != extra.end(); ++it) row.insert(it.key(), it.value());
  return row;
}

}  // namespace

// maps is built from data, so data has to stay declared before it in the class: members are
// initialised in the order of declaration.
CaseWorld::CaseWorld(TestEngine engine) : data(engine), maps(data) {}

void CaseWorld::addRight(const QString& table, qint32 serial, const QString& licence, const QString& mineName,
                         const QVariantMap& extra) {
  // The file number is derived from the licence: "C1" gives 档C1. addChange and addExtension derive
  // theirs the same way from former, so a case row and its right agree when former is the right's
  // licence.
  data.insert(table, merged({{"申请序号", serial},
                             {"项目类型", 1010},
                             {"许可证号", licence},
                             {"项目档案号", "档" + licence},
                             {"矿山名称", mineName},
                             {"申请人", "旧矿业公司"},
                             {"矿区面积", 1.0203},
                             {"开采主矿种", 12345},
                             {"设计利用储量", "100万吨"},
                             {"设计规模", "12"},
                             {"备注", "原备注"},
                             {"区域坐标", kRightBlock}},
                            extra));
  // Only a right in the register gets a figure; one added to the archive ends here. The row has to
  // be in the table before the redraw, which is told just the table and the serial.
  if (table != schema::kRegisterTable) return;
  mapengine::UnitOfWork unit(maps.library);
  ASSERT_TRUE(casecoords::redrawCases(map, unit, {{schema::kRegisterTable, QString::number(serial)}}).isEmpty());
  // A failed assertion leaves this method but not the test, which goes on with a right that has no
  // figure unless it checks for the failure.
  ASSERT_TRUE(unit.commit().ok());
}

void CaseWorld::addChange(qint32 serial, const QString& former, const QVariantMap& extra) {
  // The row carries both numbers: 原许可证号 names the right being changed and 许可证号 the licence it is
  // to get. The apostrophe in 备注 would break any statement that pasted the text between quotes
  // without doubling it.
  data.insert(schema::kChangeTable, merged({{"申请序号", serial},
                                            {"项目类型", 20},
                                            {"许可证号", kChangedLicence},
                                            {"原许可证号", former},
                                            {"项目档案号", "档" + former},
                                            {"申请人", "华北矿业公司"},
                                            {"矿山名称", "金山金矿"},
                                            {"经济类型", 110},
                                            {"生产规模", "五万吨"},
                                            {"东经起", 117.32},
                                            {"东经止", 117.33},
                                            {"北纬起", 39.53},
                                            {"北纬止", 39.54},
                                            {"开采主矿种", 12345},
                                            {"区域坐标", kMovedRightBlock},
                                            {"采深上限", 850},
                                            {"采深下限", 600},
                                            {"矿区面积", 1.0203},
                                            {"采矿权使用费", 1.02},
                                            {"变更类型", "10010"},
                                            {"备注", "张's 矿"},
                                            {"有效期起", QDate(2005, 6, 1)}},
                                           extra));
}

void CaseWorld::addExtension(qint32 serial, const QString& former, const QVariantMap& extra) {
  // The period and the dates agree: 5.0 years from 2005-06-05 end on 2010-06-05. A test that
  // changes one of the three through extra has to change the others too if it wants a consistent
  // row.
  data.insert(schema::kExtensionTable, merged({{"申请序号", serial},
                                               {"项目类型", 30},
                                               {"许可证号", kExtendedLicence},
                                               {"原许可证号", former},
                                               {"项目档案号", "档" + former},
                                               {"申请人", "华北矿业公司"},
                                               {"矿山名称", "金山金矿"},
                                               {"保有储量", "80万吨"},
                                               {"受理日期", QDate(2005, 6, 1)},
                                               {"有效期限", "5.0"},
                                               {"有效期起", QDate(2005, 6, 5)},
                                               {"有效期止", QDate(2010, 6, 5)},
                                               {"签发时间", QDate(2005, 6, 5)},
                                               {"签发", "李"},
                                               {"复核", "王"},
                                               {"审核", "张"},
                                               {"备注", "张's 矿"}},
                                              extra));
}

void CaseWorld::addCancellation(qint32 serial, const QString& licence, const QVariantMap& extra) {
  // A cancellation brings no new licence, so both number columns hold the same one.
  data.insert(schema::kCancellationTable, merged({{"申请序号", serial},
                                                  {"项目类型", 90},
                                                  {"原许可证号", licence},
                                                  {"许可证号", licence},
                                                  {"矿山名称", "金山金矿"},
                                                  {"签发时间", QDate(2008, 5, 1)}},
                                                 extra));
}

void CaseWorld::addPrice(const QString& licence) {
  data.insert(schema::kPriceTable, {{"许可证号", licence}, {"期数", 1}});
}

forms::CompletionOutcome CaseWorld::completeChange(qint32 serial, const Completing& how) {
  // The lambda gives how.confirm as the clerk's answer. It holds how by reference, which is sound
  // because run lives no longer than this call.
  registration::ChangeCompletionRun run{
      data.conn(),  &map,      passing,
      how.upgraded, logPath(), registration::withFinishWindow(ui::askOver(nullptr), [&how] { return how.confirm; })};
  // The mine name and the old licence are fixed here, whatever addChange was given: the test's
  // right should be 金山金矿 under kRightLicence for them to match its rows.
  return registration::completeRightRewrite(run, registration::changeKind(), serial,
                                            {"金山金矿", kRightLicence, how.licence});
}

forms::CompletionOutcome CaseWorld::completeExtension(qint32 serial, const Completing& how) {
  registration::ChangeCompletionRun run{
      data.conn(),  &map,      passing,
      how.upgraded, logPath(), registration::withFinishWindow(ui::askOver(nullptr), [&how] { return how.confirm; })};
  // The run is put together just as for a change; the kind passed here is what makes it an
  // extension.
  return registration::completeRightRewrite(run, registration::extensionKind(), serial,
                                            {"金山金矿", kRightLicence, how.licence});
}

forms::CompletionOutcome CaseWorld::completeCancellation(qint32 serial, const Completing& how) {
  // Unlike the other two, this run takes no spatial checks, and how.licence is not used.
  registration::FinishCompletionRun run{
      data.conn(), &map, how.upgraded, logPath(),
      registration::withFinishWindow(ui::askOver(nullptr), [&how] { return how.confirm; })};
  return registration::completeCancellation(run, serial, "金山金矿");
}

db::Record CaseWorld::row(const QString& table, qint32 serial, const QString& where) {
  // Both texts go in through one arg call, so a percent sign in where, as in a like pattern, is
  // not taken for a place marker. The query sets no order: a test that expects several matches has
  // to narrow where to get a definite row.
  const db::Recordset rows = readRows(
      data.conn().query(QStringLiteral("select * from %1 where 申请序号=? and %2").arg(table, where), {serial}));
  return rows.isEmpty() ? db::Record() : rows.at(0);
}

QString CaseWorld::logPath() {
  return data.folder().filePath("VOR.LOG");
}

int CaseWorld::logLines(const QString& text) {
  // Matching is case-sensitive and by substring; an empty text counts every line.
  return int(TextFile::readLines(logPath()).lines.filter(text).size());
}

QStringList CaseWorld::snapshot(const QString& caseTable, const QString& logText) {
  QStringList out;
  for (const QString& table : {schema::kRegisterTable, schema::kArchiveTable, caseTable, schema::kPriceTable}) {
    QStringList rows;
    for (const db::Record& r : readRows(data.conn().query(QStringLiteral("select * from %1").arg(table)))) {
      QStringList values;
      // A row with 1, null and A becomes "1||A". A null and an empty text look the same here, so a
      // change from one to the other does not show.
      for (int i = 0; i < r.count(); ++i) values << r.value(i).toString();
      rows << values.join('|');
    }
    // The select promises no order, so the rows are sorted as text; otherwise two snapshots of the
    // same contents could differ.
    rows.sort();
    out << table + ':' + rows.join('\n');
  }
  // Figures drawn again from the register get new ids: the keys are compared.
  for (const db::Record& r : readRows(
           maps.mapDb.query(QStringLiteral("select 申请序号 from %1 order by 申请序号").arg(schema::kRegisterTable))))
    out << "figure " + r.value(0).toString();
  // The count comes last, so a completion that changed no row but wrote to the log still gives a
  // different snapshot.
  out << QString::number(logLines(logText));
  return out;
}

void CaseWorld::emptyStores(const QString& caseTable) {
  for (const QString& table : {schema::kRegisterTable, schema::kArchiveTable, caseTable, schema::kPriceTable})
    ASSERT_TRUE(data.conn().execute("delete from " + table).ok);
  // The figures lie in the map database, which the deletes above do not reach; figures left there
  // would turn up in the next snapshot. The log file is not emptied, so its line counts run on.
  ASSERT_TRUE(maps.mapDb.execute("delete from " + schema::kRegisterTable).ok);
}

}  // namespace testworld
