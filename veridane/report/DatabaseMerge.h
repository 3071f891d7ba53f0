#pragma once
// The merge of several mining-right databases into one target: the rows of ten registration tables
// of each accepted source are added to the target, each replacing the target rows that hold the
// same data by the table's key, with the first column numbered on from the highest value the target
// table has given (never a number given before, archived or deleted since).
// Each source merges in one transaction of the target: a failure rolls that source back and the
// run goes on with the next one.

#include "common/core/db/Connection.h"

#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QWidget;
namespace upgrade {
class RunDisplay;
}

namespace veridane::merge {

struct MergeTableInfo {
  QString TableName;
  QString KeyName;  // the serial column, the table's first
  qint64 MaxKey = 0;
};

using MergeTables = std::array<MergeTableInfo, 10>;

/// What a run did with its sources.
struct MergeOutcome {
  bool started = false;  // false: the run ended before the sources (a message said why)
  QStringList merged;    // sources whose tables were all merged
  QStringList failed;    // sources rolled back, each with the failure: "path：why"
  QStringList skipped;   // sources refused by their check
};

class DatabaseMerge {
 public:
  using Log = std::function<void(const QString& line)>;

  /// appendLine adds CR LF and the line to the log. Messages go to parent.
  DatabaseMerge(upgrade::RunDisplay& display, Log appendLine, QWidget* parent = nullptr);
  ~DatabaseMerge();

  /// The ten tables in merge order with their serial columns, MaxKey 0.
  static MergeTables mergeTables();

  /// Get_Max_Keys: the highest serial each table of the target has given (db::GetMaxSerial; 0 for
  /// none).
  static db::DbResult Get_Max_Keys(db::Connection& target, MergeTables& tables);

  /// Merge_Table: adds the rows of one table of the source to the target, inside the caller's
  /// transaction. A row whose key column is empty is left out; the target rows holding its key are
  /// deleted first; columns pass by name when their type classes agree. The rows take the numbers
  /// above the highest the table has given (entry.MaxKey, read again first), recorded as given.
  /// added gets the rows added.
  db::DbResult Merge_Table(db::Connection& source, db::Connection& target, MergeTableInfo& entry, qint64& added);

  /// Merges every table of one accepted source in one transaction of the target.
  db::DbResult mergeSource(db::Connection& source, db::Connection& target);

  /// Do_Merge: targetPath empty: "请指定汇总目标数据库文件！". When it equals ownSource the target is
  /// ownConnection (no check), else the checked file. No sources: "请指定导入数据库文件！". Each
  /// source is checked and merged; the closing message names what failed ("汇总完毕！" when none).
  MergeOutcome Do_Merge(const QString& targetPath, const QStringList& sources, const QString& ownSource,
                        db::Connection* ownConnection, const QString& templatePath);

  /// Closes the connections the checks opened (the click of 执 行 does it after the run).
  void closeConnections();

 private:
  void finish(const MergeOutcome& outcome);

  upgrade::RunDisplay& mDisplay;
  Log mLog;
  QWidget* mParent;
  std::unique_ptr<db::Connection> mTargetConn;
  std::unique_ptr<db::Connection> mSourceConn;
};

}  // namespace veridane::merge
