#pragma once
// The register of penalties (项目处罚) and what the penalty window reads of the licence register:
// the penalty types, the licence's details, the checks of a new penalty, its save under the next
// 序号, and its deletion. Every typed value is bound.

#include "common/core/db/DbError.h"
#include "common/core/helpers/SerialNumbers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

namespace documents {

/// Penalty type 6: the revocation of the licence.
inline constexpr int kRevocationType = 6;

// Each read gives the failure when its rows cannot be read.

/// The penalty types of 综合词表 category 8 (代码 > 0, by 代码), each "代码. 名称".
db::ReadResult<QStringList> penaltyTypes(db::Connection& connection);

/// What the register says about a licence: penalties and revocations are of registered rights only.
struct LicenceInfo {
  bool found = false;  // a registered right (项目类型 above 1000) holds the number
  /// Not registered, but held by an application still in progress (given its number, not completed).
  bool pending = false;
  QString mine, holder, representative, address, archiveNo;
  qint32 sqxh = 0;  // 0 when not found
};
/// The first registered row of the licence (blanks around the number ignored); found false when none.
db::ReadResult<LicenceInfo> loadLicenceInfo(db::Connection& connection, const QString& licence);

/// Why a number held only by an application in progress takes no penalty nor revocation.
QString pendingLicenceText(const QString& licence);

/// One recorded penalty as listed and shown.
struct Penalty {
  qint32 serial = 0;  // 序号
  QString licence;
  QString date;  // "yyyy/mm/dd", "" when Null
  QString type;  // 处罚类型 as text, "" when Null
  QString amount;
  QString reason;
  QString archiveNo;
};
/// Every penalty, in the order the database returns them; the failure when they cannot be read.
db::ReadResult<QList<Penalty>> penalties(db::Connection& connection);
db::ReadResult<std::optional<Penalty>> readPenalty(db::Connection& connection, qint32 serial);

/// A new penalty as the window holds it.
struct PenaltyEntry {
  QString licence;
  QString date;       // a date text or ""
  QString typeEntry;  // the chosen entry "代码. 名称", "" when none
  QString amount;     // a number or ""
  QString reason;
  QString archiveNo;  // the licence's archive number when known
};

/// The box a failed check puts the focus on.
enum class PenaltyField { None, Licence, Type, Amount, Date };
struct PenaltyCheck {
  PenaltyField field = PenaltyField::None;  // None: the penalty may be saved
  QString message;
  QString title;
  LicenceInfo licence;  // the register's details of the licence (when found)
};
/// Check_Penalty: licence given and registered (a number held only by an application in progress is
/// refused with pendingLicenceText), a type chosen, the amount a number or empty, the
/// date a date from 1900 on or empty.
PenaltyCheck checkPenalty(db::Connection& connection, const PenaltyEntry& entry);

/// Put_Penalty under the next 序号 (retried when another clerk took it): the date, or today when it
/// holds none, amount and reason only when given.
db::SerialResult savePenalty(db::Connection& connection, const PenaltyEntry& entry, const QDate& today);

db::DbResult deletePenalty(db::Connection& connection, qint32 serial);

}  // namespace documents
