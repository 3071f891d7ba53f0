#pragma once
// The report database of the issuing authority: a fresh copy of the structure template in the
// folder 上报数据 of the program folder, filled table by table from the tool's database with the
// tables and fields the report parameters admit. The run logs each table; afterwards it warns when
// the report holds records of radioactive minerals.

#include "common/core/db/Connection.h"
#include "veridane/report/ReportParams.h"

#include <QDate>
#include <functional>

class QWidget;
namespace upgrade {
class RunDisplay;
}

namespace veridane {

class ReportDatabase {
 public:
  using Log = std::function<void(const QString& text)>;

  /// The report file name: "ck", the first two characters of the authority text (its code's leading
  /// digits), the date as "(YYMMDD)" and ".mdb".
  static QString reportFileName(const QString& unitCode, const QDate& day);
  /// The folder 上报数据 of the program folder, made when missing; "" when it cannot be made.
  static QString reportFolder(const QString& programFolder);

  /// source: the tool's database (not owned). log replaces the log with its text when replace is
  /// set, else appends. Messages go to parent.
  ReportDatabase(db::Connection& source, const ReportParams& params, upgrade::RunDisplay& display, Log replaceLog,
                 Log appendLog, QWidget* parent = nullptr);

  /// Write_Report_DB: copies the template over reportPath and copies the taking-part tables into it,
  /// each table in one transaction of the report. A failure (template or report file, a table or
  /// field the source lacks, a failed write) shows "数据库与矿业权数据库格式不符..." and ends the run;
  /// the tables copied before it stay in the report. True when the report was written whole.
  bool Write_Report_DB(const QString& templatePath, const QString& reportPath);

  /// Has_Radioactive_Data: whether the database holds a record of 铀矿 or 放射性 in its name, or of
  /// mineral 12712, in the eight register tables. A failed count is a failure.
  static db::DbResult Has_Radioactive_Data(db::Connection& report, bool& found);

  /// The failure of the last run ("" after a success), for the log of a caller.
  const QString& failure() const { return mFailure; }

 private:
  bool fail(const QString& why);
  /// Copies one table; rows gets the number of rows of the source table.
  db::DbResult copyTable(db::Connection& report, const QString& table, qint64& rows);

  db::Connection& mSource;
  const ReportParams& mParams;
  upgrade::RunDisplay& mDisplay;
  Log mReplaceLog;
  Log mAppendLog;
  QWidget* mParent;
  QString mFailure;
};

}  // namespace veridane
