#pragma once
// The project list of the check window without its widgets: the column layout of the kind, one
// row of texts per project (the grid's data rows; row 0 here is grid row 1), the ticks in column 0,
// the rows' result texts after a check, the check marks and the row colours.

#include "veridane/checks/CheckState.h"
#include "veridane/checks/ErrList.h"
#include "veridane/checks/ListGrid.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
class Record;
}  // namespace db

namespace veridane::checks {

class CheckList : public ListGrid {
 public:
  static inline const QString kTick = QStringLiteral("√");
  static inline const QString kChecked = QStringLiteral("已检查");
  static inline const QString kUnchecked = QStringLiteral("未检查");

  CheckList() : ListGrid(4) {}  // the selection line holds 申请序号

  /// Init_List_Columns: the layout of the kind (18 columns for 1 and 0, 17 for 2); no rows.
  void setKind(qint16 kind);

  int markColumn() const { return delineation() ? 10 : 11; }
  int expiredColumn() const { return delineation() ? 11 : 12; }
  /// The key column of the check run's record search: 许可证号 (5), or 申请序号 (4) for delineations.
  int keyColumn() const { return delineation() ? 4 : 5; }

  /// Fill_List_Row: appends the record as a row. markedIds is the text of Read_Checked_Ids;
  /// mineralName gives the display text of 开采主矿种; cutOff is the check date.
  void appendRecord(const db::Record& record, const QString& markedIds, const QDate& cutOff,
                    const std::function<QString(const QString&)>& mineralName);

  /// Show_Row_Errors: the counts by 错误类型 into columns 1 to 3 and the class texts into the
  /// result columns. A code the catalogue lacks is skipped; a 错误分类 outside 1 to 7 writes
  /// nothing and gives false. The type counters of errors are counted up.
  bool showRowErrors(int r, ErrList& errors, const QList<ErrDesc>& catalogue);

  /// The colour of a data row by 颜色属性 (0 white, 1 by check mark, 2 by expiry).
  QColor rowColour(int r, qint16 colourMode) const override;

  /// Removes the first row whose 申请序号 (column 4), read as a number, is the serial's; false when
  /// no row has it.
  bool removeRowOfSerial(const QString& serial);
};

/// Read_Checked_Ids: "," and every marked id followed by "," (许可证号 of 核查类型 2 for the
/// mining-right kinds, 申请序号 of 核查类型 3 for delineations).
/// The failure when the marks cannot be read.
db::ReadResult<QString> Read_Checked_Ids(db::Connection& paraConn, qint16 kind);

/// Mark_Checked for the rows first..last: adds (done) or deletes the 核查记录 rows of the rows'
/// 申请序号 and rewrites their mark cells. All rows or none are written.
db::DbResult Mark_Checked(db::Connection& paraConn, CheckList& list, int first, int last, bool done,
                          const QDate& today = QDate::currentDate());

}  // namespace veridane::checks
