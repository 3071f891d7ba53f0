#pragma once
// The reconciliation list without its widgets: the two column layouts (licences of 采矿申请登记 and
// 项目档案; delineations of 划定矿区范围), one row of texts per project as the grid holds it (row 0
// here is grid row 1), the ticks in column 0, the check status in column 20 with the reconciled
// marks of 核查记录 (核查类型 1), the row colours and the list's load from the register.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "veridane/checks/CheckListQuery.h"
#include "veridane/checks/ListGrid.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
class Record;
}  // namespace db
namespace veridane::checks {
class CheckLookups;
}

namespace veridane::lists {

class ReconcileList : public checks::ListGrid {
 public:
  static constexpr int kColumnCount = 26;
  static constexpr int kTypeColumn = 19;
  static constexpr int kStatusColumn = 20;
  static inline const QString kReconciled = QStringLiteral("已核对");
  static inline const QString kUnreconciled = QStringLiteral("未核对");

  ReconcileList() : ListGrid(1) {}  // the selection line holds 申请序号 of column 1

  /// Init_Columns: the layout of the kind (核对矿权性质: 2 the delineation layout, else the licence
  /// layout); no rows.
  void setKind(qint16 kind);

  /// Fill_Row: appends the record. checkedLicences is the text of Get_Checked_Licences; lookups
  /// gives the display texts of codes and the former licence of a change or extension.
  void appendRecord(const db::Record& record, const QString& checkedLicences, checks::CheckLookups& lookups);

  /// The ticked rows in list order, every column as the grid holds it.
  QList<QStringList> tickedRows() const;

  /// The back colour of a data row by 颜色属性 (0 white, 1 by check status, 2 by project type).
  QColor rowColour(int r, qint16 colourMode) const override;

 private:
  void fillLicenceRow(QStringList& row, const db::Record& record, const QString& checkedLicences,
                      checks::CheckLookups& lookups);
  void fillDelineationRow(QStringList& row, const db::Record& record, checks::CheckLookups& lookups);
};

/// The name of a project type by its tens digit: 新立, 变更, 延续, 换证, 转让 (5 and 6), else 未知.
QString projectTypeName(const QString& projectType);

/// Get_Checked_Licences: the 许可证号 of every reconciled mark, each followed by ",".
/// The failure when the marks cannot be read.
db::ReadResult<QString> Get_Checked_Licences(db::Connection& paraConn);

/// Load_List without the window: the list query of the parameter set (its filter values bound),
/// the marks read once, every record appended. progress(done, total) follows the rows. The list is
/// emptied first; on a failure it keeps the rows read until then.
db::DbResult loadReconcileList(db::Connection& mainConn, db::Connection* paraConn, const CheckPara& para,
                               const QString& unitCode, checks::CheckLookups& lookups, ReconcileList& list,
                               const std::function<void(int, int)>& progress = {});

/// Mark_Rows for the rows first..last: adds (reconciled) the missing marks of the rows' licences or
/// deletes (not reconciled) every mark of them, then rewrites their check status. All rows or none
/// are written. The delineation layout has no check status: nothing is done.
db::DbResult Mark_Rows(db::Connection& paraConn, ReconcileList& list, int first, int last, bool reconciled,
                       const QDate& today = QDate::currentDate());

}  // namespace veridane::lists
