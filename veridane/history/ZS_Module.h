#pragma once
// Collects the registration history of one mining right from the register 采矿申请登记 and the
// archive 项目档案, by the project's archive number or back along the former licence numbers of the
// change and extension registrations, and arranges it as generations. Only reads the database;
// every value is bound.

#include "common/core/db/Connection.h"
#include "common/core/helpers/Glossary.h"
#include "veridane/history/ProjectHistory.h"

#include <vector>

class QWidget;

namespace veridane {

class ZS_Module {
 public:
  /// connection: the tool's database (not owned); messages go to parent.
  explicit ZS_Module(db::Connection& connection, QWidget* parent = nullptr) : mConn(connection), mParent(parent) {}

  /// Trace_By_Archive_No: every record carrying the traced licence's 项目档案号, the earliest issued
  /// archived record of each licence and the registered ones. -1 when nothing was collected (no
  /// inputs, or no 项目档案号: "无【项目档案号】！"), 1 when every record was placed, 0 when not.
  int Trace_By_Archive_No(ProjectHistory& history, const QString& licence, const QString& serial);
  /// Trace_By_Old_Licence: the licence and every licence reached back through the former licence
  /// numbers (each licence once), all their issued archived records and their registered ones. The
  /// start entry is chosen by the archive number the last archive-number trace stored.
  int Trace_By_Old_Licence(ProjectHistory& history, const QString& licence, const QString& serial);
  /// Get_Old_XKZ: 原许可证号 of the licence's change record, else of its extension record; "" none.
  QString Get_Old_XKZ(const QString& licence);

  /// Get_Dic_Name2: the stored 名称 (blank-padded) of a glossary code; "" when absent.
  static QString Get_Dic_Name2(const std::vector<glossary::DicEntry>& cache, qint16 category, qint32 code);

  /// Arranges collected records into generations under the start (the first record of the archive
  /// number's licence, else the first record); at most 100 rows of 100 entries (the two-digit
  /// NodeId), records beyond stay unplaced.
  static void arrange(ProjectHistory& history, const QList<HistoryEntry>& collected);
  /// Sets TracedRow and TracedPos to the last entry matching the serial or the licence.
  static void locate(ProjectHistory& history, const QString& licence, const QString& serial);
  /// The kind digit of a 项目类型 text: the leading number of the first of its last two characters.
  static qint16 kindOf(const QString& projectType);

 private:
  HistoryEntry readEntry(const db::Record& row, bool archived);
  db::DbResult collect(const QString& sql, const QVariantList& params, bool archived, QList<HistoryEntry>& out,
                       const std::function<bool(const QString& licence)>& keep);
  QString firstText(const QString& sql, const QVariantList& params, const QString& column, bool* found = nullptr);
  int finish(ProjectHistory& history, const QList<HistoryEntry>& collected, const QString& licence,
             const QString& serial);
  /// Shows a failed read as the trace's warning; -1, nothing traced.
  int failedRead(const db::DbResult& failure);

  db::Connection& mConn;
  QWidget* mParent;
  db::DbResult mReadFailure;  // the first read of a look-up that failed during the current trace
};

}  // namespace veridane
