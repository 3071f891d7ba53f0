/*
 * Builds the report file by copying the template and then filling it from the source database one
 * table after another. Write_Report_DB drives the run: the parameters choose the tables, copyTable
 * matches fields and copies rows, and Has_Radioactive_Data finally queries the finished report.
 * Errors travel up as DbResult and end in fail, which stores the cause, lifts the busy state and
 * shows the message. Display and log callbacks are called throughout, so the references given to
 * the constructor must outlive the object.
 */
#include "veridane/report/ReportDatabase.h"

#include "common/core/db/ColumnInfo.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TableCopy.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunDisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace veridane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

/// One field of a report table: the target column, the source column of the same name and their
/// type classes.
struct ReportField {
  QString name;
  QString sourceName;
  short sourceClass = 0;
  short targetClass = 0;
};

// Both ends count: years 100 and 1000 are bad, 99 and 1001 are not. An invalid date is not bad and
// falls to the type class rule.
bool isBadYear(const QDate& date) {
  return date.isValid() && date.year() >= 100 && date.year() <= 1000;
}

}  // namespace

// For example, unit code "5300" on 5 March 2024 gives "ck53(240305).mdb". The name changes only
// with the day, so a second run on that day aims at the same file.
QString ReportDatabase::reportFileName(const QString& unitCode, const QDate& day) {
  return QStringLiteral("ck") + unitCode.left(2) + day.toString(QStringLiteral("(yyMMdd)")) + QStringLiteral(".mdb");
}

QString ReportDatabase::reportFolder(const QString& programFolder) {
  const QString folder = QDir(programFolder).filePath(QStringLiteral("上报数据"));
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return {};
  return folder;
}

ReportDatabase::ReportDatabase(db::Connection& source, const ReportParams& params, upgrade::RunDisplay& display,
                               Log replaceLog, Log appendLog, QWidget* parent)
    : mSource(source),
      mParams(params),
      mDisplay(display),
      mReplaceLog(std::move(replaceLog)),
      mAppendLog(std::move(appendLog)),
      mParent(parent) {}

// Returns false so that a failing step can leave with "return fail(...)". The message box shows a
// fixed text; the real cause is kept in mFailure. Busy is lifted first, so the wait state does not
// last while the box is open.
bool ReportDatabase::fail(const QString& why) {
  mFailure = why;
  mDisplay.setBusy(false);
  ui::critical(mParent, QStringLiteral("数据库与矿业权数据库格式不符..."), QStringLiteral("错误"));
  return false;
}

bool ReportDatabase::Write_Report_DB(const QString& templatePath, const QString& reportPath) {
  mFailure.clear();
  mDisplay.setBusy(true);
  // QFile::copy does not overwrite, so an earlier report must be removed first. When it cannot be,
  // the run stops before anything is written.
  if (QFileInfo::exists(reportPath) && !QFile::remove(reportPath))
    return fail(QStringLiteral("无法替换文件: ") + reportPath);
  if (!QFile::copy(templatePath, reportPath)) return fail(QStringLiteral("无法复制模板: ") + templatePath);
  // The copy takes over the template's permissions; a read-only template would otherwise give a
  // report that cannot be filled.
  QFile(reportPath).setPermissions(QFile::permissions(reportPath) | QFile::WriteOwner | QFile::ReadOwner);
  db::Connection report;
  if (const db::DbResult opened = report.openFile(reportPath); !opened) return fail(db::errorText(opened));
  // The list comes from the template's copy, not from the source: a table found only in the source
  // is not exported.
  QStringList tables;
  for (const QString& t : report.tables())
    if (mParams.Is_Report_Table(t)) tables << t;
  if (tables.isEmpty()) return fail(QStringLiteral("没有要上报的表"));
  mReplaceLog(QStringLiteral("形成上报数据库文件...") + kCrLf + kCrLf);
  for (const QString& table : tables) {
    mDisplay.setStatus(QStringLiteral("正在导出[") + table + QStringLiteral("]..."));
    mAppendLog(QStringLiteral("导出【") + table + QStringLiteral("】表..."));
    qint64 rows = 0;
    const db::DbResult copied = copyTable(report, table, rows);
    // Hidden before the result is looked at, so the bar also goes away when the copy failed.
    mDisplay.hideProgress();
    if (!copied) return fail(db::errorText(copied));
    mAppendLog(QString::number(rows) + QStringLiteral("条记录") + kCrLf);
  }
  bool radioactive = false;
  // The count runs on the report, so source tables that the parameters kept out do not trigger the
  // warning.
  if (const db::DbResult checked = Has_Radioactive_Data(report, radioactive); !checked)
    return fail(db::errorText(checked));
  if (radioactive)
    ui::notify(mParent, QStringLiteral("导出的数据库中有放射性矿产数据，请注意保密！"), ui::MsgIcon::Information,
               QStringLiteral("提示"));
  report.close();
  mDisplay.setBusy(false);
  mAppendLog(kCrLf + QStringLiteral("形成本次上报采矿权数据库。") + kCrLf);
  mAppendLog(QStringLiteral("   文件名【") + QDir::toNativeSeparators(reportPath) + QStringLiteral("】") + kCrLf);
  mDisplay.setStatus(QStringLiteral("完成导出，导出内容见清单..."));
  return true;
}

// The template's fields lead: source fields unknown to the template are ignored, while a template
// field missing in the source fails the table before any row is copied.
db::DbResult ReportDatabase::copyTable(db::Connection& report, const QString& table, qint64& rows) {
  if (!mSource.tableExists(table)) return db::DbResult::failure(QStringLiteral("找不到表: ") + table);
  const std::vector<db::ColumnInfo> source = db::columnInfos(mSource, table);
  std::vector<ReportField> fields;
  for (const db::ColumnInfo& target : db::columnInfos(report, table)) {
    // Tested before the lookup, so a left-out field may be missing in the source without failing
    // the table.
    if (mParams.Is_Field_Left_Out(table, target.name)) continue;
    const auto match = std::find_if(source.begin(), source.end(), [&](const db::ColumnInfo& c) {
      return c.name.compare(target.name, Qt::CaseInsensitive) == 0;
    });
    if (match == source.end())
      return db::DbResult::failure(QStringLiteral("表 %1 中没有字段 %2").arg(table, target.name));
    // Both spellings are kept because the match ignores case: values are read under the source's
    // name and written under the target's.
    fields.push_back(
        {target.name, match->name, db::FieldTypeClass(match->adoType), db::FieldTypeClass(target.adoType)});
  }
  const auto counted = mSource.scalar(QStringLiteral("select count(*) from ") + table);
  if (!counted) return counted.error();
  rows = counted->toLongLong();
  // An empty table is a success with 0 rows, and no progress is started for it.
  if (rows < 1) return db::DbResult::success();
  mDisplay.startProgress(rows);
  db::TableCopy copy(mSource, report);
  // The field rule: a date of a year from 100 to 1000 arrives as Null; otherwise a value is written
  // only into a field of its own type class; a left-out field keeps the template's default.
  copy.setRowHook([&](qint64, const db::Record& from, db::TableCopy::Row& row) {
    // Cleared so that only the columns added below are written; a field that meets neither branch
    // is not named in the row at all.
    row.columns.clear();
    row.values.clear();
    for (const ReportField& f : fields) {
      const QVariant value = from.value(f.sourceName);
      // The date test comes first, so a date in the year 203 is written as Null even when the
      // target's class differs. A source value that is already Null goes on to the class rule.
      if (f.sourceClass == 2 && !value.isNull() && isBadYear(from.date(f.sourceName))) {
        row.columns << f.name;
        row.values << QVariant();
      } else if (f.sourceClass == f.targetClass) {
        row.columns << f.name;
        row.values << value;
      }
    }
    mDisplay.stepProgress();
    return true;
  });
  return copy.copy(table);
}

db::DbResult ReportDatabase::Has_Radioactive_Data(db::Connection& report, bool& found) {
  // The brackets hold the two name tests together before the mineral test is added with OR. Only
  // %1 is a place marker for arg; the percent signs before the Chinese words remain as LIKE
  // wildcards. The last two tables in the list below are searched by name alone.
  const QString named = QStringLiteral(" where (%1  LIKE '%铀矿%' OR %1  LIKE '%放射性%') ");
  const QString mineral = QStringLiteral("OR 开采主矿种=12712");
  const QString& mine = schema::kMineName;
  const std::pair<QString, QString> checks[] = {
      {schema::kRegisterTable, named.arg(mine) + mineral},
      {schema::kArchiveTable, named.arg(mine) + mineral},
      {schema::kChangeTable, named.arg(mine) + mineral},
      {schema::kExtensionTable, named.arg(mine) + mineral},
      {schema::kCancellationTable, named.arg(mine) + mineral},
      {schema::kDelineationTable, named.arg(QStringLiteral("矿区名称")) + mineral},
      {schema::kTransferTable, named.arg(mine)},
      {schema::kPlanningAreaTable, named.arg(QStringLiteral("区域名称"))},
  };
  // Cleared first, so a failed count leaves it false. The first table with a hit ends the search.
  found = false;
  for (const auto& [table, condition] : checks) {
    const auto n = report.scalar(QStringLiteral("select  count(*)  from ") + table + condition);
    if (!n) return n.error();
    if (n->toLongLong() > 0) {
      found = true;
      break;
    }
  }
  return db::DbResult::success();
}

}  // namespace veridane
