#pragma once
// The register side of completing a case that changes a registered right (change, extension,
// transfer, cancellation): the right's row is kept in the archive, its 矿权终止时间 stamped there, the
// register row written again from the case row under a new 申请序号 by a column map, the case row
// marked completed and the right's price rows moved to the new licence number. All of it in one
// transaction (joining the caller's, e.g. a unit of work's): any failure leaves every table as it
// was and names the step. Every value is bound.
//
// Clerks share the register: the completion read the case and the right before its unit began, and
// the rewrite reads both again under the register's write lock (forms/cases/CaseRecheck.h). When
// another clerk completed the case or changed the right in between, it stops (takenMeanwhile) and
// writes nothing; each removal and rewrite of a row checks that it touched the one row it names.
//
// Where the right stands:
//   Register - its row of the register (采矿申请登记) is copied into the archive (项目档案) and then
//              replaced by the rewritten row;
//   Archive  - a split right found only in the archive: its archive row (by 申请序号 and the licence
//              number) stays there and a rewritten copy of it enters the register.
// A cancellation (removeRight) archives the registered row and deletes it, writing no new row.

#include "common/core/db/Connection.h"
#include "common/core/db/Record.h"
#include "common/core/ui/Message.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace forms {

/// One column of the rewritten register row.
struct RewriteColumn {
  enum Form {
    Number,        // the case value as a number; Null or no number: the case holds illegal data
    Text,          // the case value, Null as Null
    Date,          // the case value as a date, Null as Null
    Plain,         // as Text, but Null is illegal data
    RequiredDate,  // the case value as a date; Null or no date is illegal data
    Fixed          // the column's fixed value, whatever the case holds (source unused)
  };
  enum When {
    Always,
    WhenNumeric,  // only when the case value is a number (else the register keeps its value)
    WhenNotNull,  // only when the case value is not Null
    WhenUpgraded  // only on an upgraded database
  };
  QString target;  // column of the register
  QString source;  // column of the case table
  Form form = Text;
  When when = Always;
  int add = 0;          // added to a Number (项目类型 + 1000)
  QVariant fixed = {};  // the value of a Fixed column
};

/// What a completion rewrites: the caller's tables and serials, never user text.
struct RightRewritePlan {
  QString caseTable;      // e.g. 采矿变更登记
  qint32 caseSerial = 0;  // the case row's 申请序号
  enum Source { Register, Archive } source = Register;
  qint32 rightSerial = 0;  // the right's 申请序号 (register or archive)
  QString rightLicence;    // the right's 许可证号 as stored (picks the archive row of a split)
  // What the completion read before its unit began; the rewrite goes on only while the rows hold it.
  std::optional<qint16> caseType;   // the case row's 项目类型 (nullopt: Null)
  std::optional<qint16> rightType;  // the right's 项目类型
  QList<RewriteColumn> columns;
  // The register has the upgraded structure: 矿权终止时间 and the WhenUpgraded columns are written.
  bool upgraded = false;
  QString endFromColumn;        // case column whose date becomes 矿权终止时间 (empty: none)
  qint16 completedType = 1020;  // the case row's 项目类型 afterwards
  /// The right leaves the register without a rewritten row (a cancellation): its row is archived and
  /// deleted, the columns are not used. Only for a right of the register.
  bool removeRight = false;
  /// 矿权终止时间 is the case date or the right's own 有效期止, whichever is earlier (EarlierDate).
  bool endNoLaterThanExpiry = false;
  QString oldLicence;  // price rows of this 许可证号 ...
  QString newLicence;  // ... take this one (both empty: the price rows stay)
};

enum class RewriteStep { ReadCase, ArchiveCopy, EndStamp, Rewrite, CaseState, PriceRows };

struct RewriteOutcome {
  bool ok = false;
  qint32 newSerial = 0;  // the rewritten row's 申请序号
  std::optional<RewriteStep> failedStep;
  bool takenMeanwhile = false;  // another clerk completed the case or changed the right first
  bool illegalData = false;     // the case row has a value the map cannot write (see RewriteColumn)
  QString column;               // with illegalData: the column
  db::DbResult error;           // the database's refusal, when that was the failure
};

/// The completed case's own message for a failure: takenMeanwhileText() when another clerk got there
/// first, illegalText ("变更表单中存在非法数据!") for illegal data of the rewrite, else the step and the
/// database's text.
QString rewriteFailureText(const RewriteOutcome& outcome,
                           const QString& illegalText = QStringLiteral("变更表单中存在非法数据!"));

/// Runs the plan in one transaction of the connection.
RewriteOutcome rewriteRight(db::Connection& connection, const RightRewritePlan& plan);
}  // namespace forms

namespace rightrewrite {

/// The message of a failed completion: takenMeanwhileMessage() when another clerk got there first,
/// else rewriteFailureText() titled "警告" with the information icon.
ui::Message rewriteFailureMessage(const forms::RewriteOutcome& outcome,
                                  const QString& illegalText = QStringLiteral("变更表单中存在非法数据!"));

/// Reads the case row and the right's row again inside the caller's transaction, locking them, and
/// tells whether they are still as the plan read them (ok), taken by another clerk (takenMeanwhile) or
/// unreadable (failedStep). Writes nothing; rewriteRight() runs the same test first.
forms::RewriteOutcome recheckRows(db::Connection& connection, const forms::RightRewritePlan& plan);

}  // namespace rightrewrite

namespace forms {

/// A rewritten register row, or the column for which the case row has illegal data.
struct RewrittenRow {
  std::optional<db::Record> row;  // nullopt when a column refused its data
  QString illegalColumn;          // without row: the register's column
};

/// The register row that the map gives from a case row: a copy of base with the mapped columns set.
RewrittenRow rewrittenRow(const db::Record& base, const db::Record& caseRow, const QList<RewriteColumn>& columns,
                          bool upgraded);

}  // namespace forms
