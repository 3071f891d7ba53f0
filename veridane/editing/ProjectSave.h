#pragma once
// The write of a mining-right project edited in the record editor: the changed columns of the shown
// row, its 区域坐标 when the grid was edited, and the related change, extension or transfer row,
// all in one transaction, through the case store the registration screens save with
// (common/core/cases/RecordStore.h): only the edited columns are written, every value is bound, and a
// value that does not fit its declared column is refused with the column named. The row is addressed
// by its 申请序号, so rows that share the licence (duplicates, empty licences) are never touched. A
// failure rolls everything back.

#include "common/core/db/CaseSerial.h"
#include "common/core/db/DbError.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
}

namespace veridane::editing {

/// A column and the text of its edit box.
using ColumnText = QPair<QString, QString>;
/// A column and a value ready to store (a number, a date, a text or Null).
using ColumnValue = QPair<QString, QVariant>;

/// The related row the editor writes besides the project row: by the project's last registration.
enum class RelatedKind { None, Change, Extension };

struct ProjectEdits {
  QString table;                 // 采矿申请登记 (registered rights) or 项目档案 (lapsed ones)
  db::CaseSerial serial;         // 申请序号 of the shown row
  QString licence;               // its 许可证号, which the editor does not change
  QList<ColumnText> rowTexts;    // edited boxes of the project row, converted by the column's type
  QList<ColumnValue> rowValues;  // edited values already converted (extent degrees, list codes)
  std::optional<QString> area;   // 区域坐标 when the grid was edited (an empty text stores "")
  RelatedKind related = RelatedKind::None;
  QList<ColumnText> relatedTexts;      // edited boxes of the change or extension row
  std::optional<QString> changeType;   // 变更类型, five characters, when a tick was changed
  bool transfer = false;               // the project has a transfer row (its boxes are enabled)
  QList<ColumnText> transferTexts;     // edited boxes of the transfer row
  std::optional<double> transferMode;  // 采矿权转让方式: the code of the chosen entry
};

/// Writes the edits in one transaction. The related change or extension row is the first whose
/// 许可证号 is the licence, the transfer row the first whose 原许可证号 is the licence; a missing one
/// is added, numbered as the screens number a new case, inside the transaction (RecordStore::findOrAdd:
/// two clerks saving at once add one row). Each save of a change or extension project copies the shown
/// row's columns into its related row (项目类型 1020 or 1030); edited boxes of that row win over the
/// copy. Returns the first failure (nothing written): the driver's, "无法取得该项目信息,..." for a row
/// gone meanwhile, "存记录时发现有非法数据。[column]" for a value its column cannot hold.
db::DbResult saveProject(db::Connection& connection, const ProjectEdits& edits);

/// The edits of a delineation (a row of 划定矿区范围).
struct DelineationEdits {
  db::CaseSerial serial;
  QList<ColumnText> rowTexts;    // edited boxes, converted by the column's type
  QList<ColumnValue> rowValues;  // values already converted (extent degrees, 取得方式代码)
  std::optional<QString> area;   // 区域坐标 when the grid was edited
};

/// Writes the edits into the rows of 划定矿区范围 with the 申请序号, in one transaction, through the
/// case store; a missing row is a failure. Returns the first failure (nothing written), as saveProject.
db::DbResult saveDelineation(db::Connection& connection, const DelineationEdits& edits);

/// The five characters of 变更类型 from the four change ticks (name, mineral, method, area); the
/// fifth is always "0".
QString changeTypeOf(const bool ticks[4]);

}  // namespace veridane::editing
