#pragma once
// Finding the registered right a change applies to, by the licence number of 原许可证号: a row of
// 采矿申请登记 with that 许可证号 and 项目类型 above 1000, or else its row in the archive 项目档案. A
// number longer than 13 characters (a split right picked as "number(分立)") is looked up in the archive
// by its first 13 characters. Numbers are bound as parameters.

#include "common/core/db/Connection.h"
#include "common/core/db/ReadResults.h"
#include "common/core/db/Record.h"

#include <QString>
#include <optional>

namespace registration {

struct FoundRight {
  enum Source { None, Register, Archive } source = None;
  db::Record row;     // the right's row (empty for None)
  QString archiveNo;  // its 项目档案号 ("" for none or Null)
  /// Found only in the archive by a number of exactly 13 characters: with filling, the screen asks
  /// whether the change splits the right.
  bool splitQuestion = false;
  bool found() const { return source != None; }
};

namespace rightlookup {

/// Find_XKZ without its question: where the number's right is; the failure when a query fails.
db::ReadResult<FoundRight> find(db::Connection& connection, const QString& number);

/// Find_XKZ of the extension screen: the registered right (项目类型 above 1000) of the number as given,
/// never the archive; the failure when the query fails.
db::ReadResult<FoundRight> findRegistered(db::Connection& connection, const QString& number);

/// The registered right of a stored change row: where it stands, its 申请序号 and its 许可证号.
struct RightRow {
  FoundRight::Source source = FoundRight::None;
  qint32 serial = 0;  // 0: none found
  QString licence;
  std::optional<qint16> projectType = std::nullopt;  // the right's 项目类型 as read
};
/// The right of a lookup as a RightRow (its table, 申请序号, 许可证号 and 项目类型); source None when
/// nothing was found.
RightRow rowOf(const FoundRight& found);

/// True when a right that was registered as opened no longer stands there now: gone from the register,
/// or registered under another 申请序号 (another clerk ended or renumbered it). A right opened in the
/// archive (a split) or not noted at all never counts as moved.
bool movedSinceOpened(const RightRow& opened, const RightRow& now);

/// Get_XKZ with the table it found the right in (the register first, then the archive); the failure
/// when a query fails.
db::ReadResult<RightRow> rightOf(db::Connection& connection, qint32 changeSerial);

/// Get_XKZ of a case table whose rows name their right in 原许可证号 (caseTable is the program's, never
/// typed): the register, and with archiveToo then the archive. None when the row has no former licence;
/// the failure when a query fails.
db::ReadResult<RightRow> rightOfCase(db::Connection& connection, const QString& caseTable, qint32 caseSerial,
                                     bool archiveToo);

/// Get_XKZ: the 申请序号 of the registered right of a stored change row (registered, else archived,
/// both with 项目类型 above 1000); 0 when the row has no former licence or none is found; the failure
/// when a query fails.
db::ReadResult<qint32> rightSerial(db::Connection& connection, qint32 changeSerial);

/// The split question: "许可证号" + number + "已在[项目档案]中，确认此次变更为矿权分立吗？".
QString splitQuestion(const QString& number);

}  // namespace rightlookup

}  // namespace registration
