/*
 * Answers the record checks' questions with queries on the registration database. The counting
 * methods build their condition and go through count, which turns a failed query into nullopt and
 * keeps its reason in lastError. A count of 0 is therefore a real answer, and callers read
 * lastError only after a nullopt.
 */
#include "veridane/checks/CheckLookups.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/shell/ShellSession.h"
#include "veridane/shell/helpers/CodeTexts.h"

#include <cmath>

namespace veridane::checks {

namespace {

// Table and column names come from the program, never from data.
QString countSql(const QString& table, const QString& condition) {
  // The two-argument arg() replaces both places in one pass, so a "%1" inside the condition would
  // not be expanded again.
  return QStringLiteral("select count(*) from %1 where %2").arg(table, condition);
}

}  // namespace

db::DbResult offThreadRead() {
  return db::DbResult::failure(QStringLiteral("表未预读"));
}

// Stops a text that is no number before a query is made; serialCount passes the nullopt on with
// lastError already set.
std::optional<double> CheckLookups::serialNumber(const QString& serial) {
  if (!vb::isNumeric(serial)) {
    lastError = db::DbResult::failure(QStringLiteral("申请序号: %1").arg(serial), 13);
    return std::nullopt;
  }
  return vb::val(serial);
}

DbCheckLookups::DbCheckLookups(db::Connection& connection, const forms::ShellSession& session, OverlapQuery overlap)
    : mConnection(connection), mSession(session), mOverlap(std::move(overlap)) {}

std::optional<int> DbCheckLookups::count(const QString& sql, const QVariantList& params) {
  const auto value = mConnection.scalar(sql, params);
  if (!value) {
    lastError = value.error();
    return std::nullopt;
  }
  return value->toInt();
}

std::optional<int> DbCheckLookups::serialCount(const QString& table, const QString& serial) {
  const std::optional<double> number = serialNumber(serial);
  if (!number) return std::nullopt;
  const double n = *number;
  // A whole serial is bound as an integer, 15 rather than 15.0; only one with a fraction stays a
  // double.
  const QVariant bound = n == std::floor(n) ? QVariant(qlonglong(n)) : QVariant(n);
  return count(countSql(table, QStringLiteral("申请序号 = ?")), {bound});
}

std::optional<int> DbCheckLookups::licenceCount(const QString& table, const QString& licence) {
  // The characters between the two parts are ignored: "ABCDEFGH99991234" is counted with every
  // licence that starts with "ABCDEFGH" and ends in "1234".
  return count(countSql(table, QStringLiteral("left(许可证号,8) = ? and right(许可证号,4) = ?")),
               {licence.left(8), licence.right(4)});
}

std::optional<int> DbCheckLookups::fieldCount(const QString& table, const QString& field, const QString& value) {
  return count(countSql(table, field + QStringLiteral(" = ?")), {value});
}

std::optional<CaseRows> DbCheckLookups::caseRows(const QString& table, const QString& licence) {
  const auto rows =
      mConnection.query(QStringLiteral("select 原许可证号, 项目档案号 from %1 where 许可证号=?").arg(table), {licence});
  if (!rows) {
    lastError = rows.error();
    return std::nullopt;
  }
  // No rows is an answer, not a failure: count 0 and empty texts. With several rows the texts come
  // from the first one returned, and the query sets no order.
  CaseRows found;
  found.count = rows.rowCount();
  if (!rows.isEmpty()) {
    found.formerLicence = db::FieldText(rows.at(0), QStringLiteral("原许可证号"));
    found.archiveNo = db::FieldText(rows.at(0), schema::kArchiveNo);
  }
  return found;
}

QString DbCheckLookups::codeText(const QString& field, const QString& value) {
  const auto text = Code_To_Text(mSession, field, value);
  if (!text) lastError = text.error();
  return *text;
}

std::optional<bool> DbCheckLookups::overlaps(const QString& area, const QString& key, const AreaExtent& extent) {
  // Without a search function the answer is "no overlap" and lastError stays untouched.
  if (!mOverlap) return false;
  const std::optional<bool> found = mOverlap(area, key, extent);
  if (!found) lastError = db::DbResult::failure(QStringLiteral("Find_Overlap"));
  return found;
}

}  // namespace veridane::checks
