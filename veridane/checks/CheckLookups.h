#pragma once
// What the record checks ask beyond the record itself: duplicate counts, the change and extension
// rows of a licence, the display texts of coded values and the overlap search. CheckLookups is the
// question; DbCheckLookups answers each one with a query on the registration database, its values
// bound.

#include "common/core/db/DbError.h"
#include "veridane/checks/AreaStrCheck.h"

#include <QString>
#include <optional>

namespace forms {
struct ShellSession;
}  // namespace forms
namespace db {
class Connection;
}

namespace veridane::checks {

/// The change or extension rows of a licence: how many, and the texts of the first one.
struct CaseRows {
  int count = 0;
  QString formerLicence;  // 原许可证号
  QString archiveNo;      // 项目档案号
};

class CheckLookups {
 public:
  virtual ~CheckLookups() = default;
  /// Rows of the table with this 申请序号 (a number as text); nullopt when the query fails.
  virtual std::optional<int> serialCount(const QString& table, const QString& serial) = 0;
  /// Rows of the table whose 许可证号 has the licence's first 8 and last 4 characters.
  virtual std::optional<int> licenceCount(const QString& table, const QString& licence) = 0;
  /// Rows of the table whose field equals the value.
  virtual std::optional<int> fieldCount(const QString& table, const QString& field, const QString& value) = 0;
  /// The rows of 采矿变更登记 or 采矿延续登记 with this 许可证号.
  virtual std::optional<CaseRows> caseRows(const QString& table, const QString& licence) = 0;
  /// Code_To_Text of a coded value.
  virtual QString codeText(const QString& field, const QString& value) = 0;
  /// The overlap search for the area of the record with this key; nullopt when it failed.
  virtual std::optional<bool> overlaps(const QString& area, const QString& key, const AreaExtent& extent) = 0;
  /// The failure of the last query that gave nullopt.
  db::DbResult lastError;

 protected:
  /// 申请序号 is a number column: the number a serial text holds; nullopt (lastError set) when it
  /// holds none.
  std::optional<double> serialNumber(const QString& serial);
};

/// The failure of a lookup that would have to read a table off the thread that owns the connection
/// (a connection serves the thread that opened it); the run checks such a record again on that thread.
db::DbResult offThreadRead();

/// The per-record queries on the registration database.
class DbCheckLookups : public CheckLookups {
 public:
  /// overlap may be empty (no overlap is found).
  DbCheckLookups(db::Connection& connection, const forms::ShellSession& session, OverlapQuery overlap = {});
  std::optional<int> serialCount(const QString& table, const QString& serial) override;
  std::optional<int> licenceCount(const QString& table, const QString& licence) override;
  std::optional<int> fieldCount(const QString& table, const QString& field, const QString& value) override;
  std::optional<CaseRows> caseRows(const QString& table, const QString& licence) override;
  QString codeText(const QString& field, const QString& value) override;
  std::optional<bool> overlaps(const QString& area, const QString& key, const AreaExtent& extent) override;

 private:
  std::optional<int> count(const QString& sql, const QVariantList& params);
  db::Connection& mConnection;
  const forms::ShellSession& mSession;
  OverlapQuery mOverlap;
};

}  // namespace veridane::checks
