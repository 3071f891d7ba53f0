#include "veridane/checks/LoadedCheckLookups.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/FieldHelpers.h"
#include "veridane/shell/helpers/CodeTexts.h"

namespace checks {

namespace {

QString numberKey(double n) {
  return QString::number(n, 'g', 17);
}

QString licenceKey(const QString& licence) {
  return licence.left(8) + u'\x1f' + licence.right(4);
}

// The text of a column that is not Null; nullopt for Null (a Null never equals a bound value).
std::optional<QString> textOf(const db::Record& row, const QString& column) {
  const QVariant value = row.value(column);
  if (value.isNull()) return std::nullopt;
  return FieldText(row, column);
}

}  // namespace

LoadedCheckLookups::LoadedCheckLookups(db::Connection& connection, const ShellSession& session, OverlapQuery overlap)
    : mConnection(connection), mSession(session), mOverlap(std::move(overlap)) {}

bool LoadedCheckLookups::counts(const QString& name, const QString& sql, const Key& key, const Counts*& found) {
  if (const auto known = mCounts.constFind(name); known != mCounts.constEnd()) {
    found = &*known;
    return true;
  }
  Counts made;
  const db::DbResult result = mConnection.forEachRow(sql, [&](const db::Record& row) {
    // A Null never equals a bound value: it is not counted.
    if (const std::optional<QString> k = key(row)) ++made[*k];
    return true;
  });
  if (!result) {
    lastError = result;
    return false;
  }
  found = &*mCounts.insert(name, std::move(made));
  return true;
}

std::optional<int> LoadedCheckLookups::serialCount(const QString& table, const QString& serial) {
  const std::optional<double> number = serialNumber(serial);
  if (!number) return std::nullopt;
  const Counts* found = nullptr;
  const bool read = counts(
      QStringLiteral("serial/") + table, QStringLiteral("select 申请序号 from ") + table,
      [](const db::Record& row) -> std::optional<QString> {
        const QVariant v = row.value(0);
        if (v.isNull()) return std::nullopt;
        return numberKey(v.toDouble());
      },
      found);
  if (!read) return std::nullopt;
  return found->value(numberKey(*number));
}

std::optional<int> LoadedCheckLookups::licenceCount(const QString& table, const QString& licence) {
  const Counts* found = nullptr;
  const bool read = counts(
      QStringLiteral("licence/") + table, QStringLiteral("select 许可证号 from ") + table,
      [](const db::Record& row) -> std::optional<QString> {
        const std::optional<QString> l = textOf(row, QStringLiteral("许可证号"));
        if (!l) return std::nullopt;
        return licenceKey(*l);
      },
      found);
  if (!read) return std::nullopt;
  return found->value(licenceKey(licence));
}

std::optional<int> LoadedCheckLookups::fieldCount(const QString& table, const QString& field, const QString& value) {
  const Counts* found = nullptr;
  const bool read = counts(
      QStringLiteral("field/") + table + u'/' + field, QStringLiteral("select %1 from %2").arg(field, table),
      [&field](const db::Record& row) { return textOf(row, field); }, found);
  if (!read) return std::nullopt;
  return found->value(value);
}

std::optional<CaseRows> LoadedCheckLookups::caseRows(const QString& table, const QString& licence) {
  auto known = mCases.constFind(table);
  if (known == mCases.constEnd()) {
    QHash<QString, CaseRows> rows;
    const db::DbResult result = mConnection.forEachRow(
        QStringLiteral("select 许可证号, 原许可证号, 项目档案号 from %1").arg(table), [&](const db::Record& row) {
          const std::optional<QString> l = textOf(row, QStringLiteral("许可证号"));
          if (!l) return true;
          CaseRows& found = rows[*l];
          if (found.count++ == 0) {
            found.formerLicence = FieldText(row, QStringLiteral("原许可证号"));
            found.archiveNo = FieldText(row, QStringLiteral("项目档案号"));
          }
          return true;
        });
    if (!result) {
      lastError = result;
      return std::nullopt;
    }
    known = mCases.insert(table, std::move(rows));
  }
  return known->value(licence);
}

bool LoadedCheckLookups::districts() {
  if (mDistricts) return true;
  QHash<QString, QString> names;
  const db::DbResult result =
      mConnection.forEachRow(QStringLiteral("select 代码, 名称 from 行政区代码"), [&](const db::Record& row) {
        const std::optional<QString> code = textOf(row, QStringLiteral("代码"));
        if (code && !names.contains(*code)) names.insert(*code, FieldText(row, QStringLiteral("名称")));
        return true;
      });
  if (!result) return false;
  mDistricts = std::move(names);
  return true;
}

QString LoadedCheckLookups::codeText(const QString& field, const QString& value) {
  // The district names are the only code texts read from the database; the others come from caches.
  if (field == u"所在行政区") return districts() ? mDistricts->value(value) : QString();
  return Code_To_Text(mSession, field, value);
}

std::optional<bool> LoadedCheckLookups::overlaps(const QString& area, const QString& key, const AreaExtent& extent) {
  if (!mOverlap) return false;
  const std::optional<bool> found = mOverlap(area, key, extent);
  if (!found) lastError = db::DbResult::failure(QStringLiteral("Find_Overlap"));
  return found;
}

db::DbResult LoadedCheckLookups::preload(qint16 kind) {
  lastError = db::DbResult::success();
  districts();  // a failed read gives no district names, as a failed query does
  const bool ok = [&] {
    if (kind == 2)
      return serialCount(QStringLiteral("划定矿区范围"), QStringLiteral("0")) &&
             fieldCount(QStringLiteral("划定矿区范围"), QStringLiteral("矿区名称"), QString());
    const QString table = kind == 0 ? QStringLiteral("项目档案") : QStringLiteral("采矿申请登记");
    return serialCount(table, QStringLiteral("0")) && licenceCount(QStringLiteral("采矿申请登记"), QString()) &&
           licenceCount(QStringLiteral("项目档案"), QString()) && caseRows(QStringLiteral("采矿变更登记"), QString()) &&
           caseRows(QStringLiteral("采矿延续登记"), QString()) &&
           (kind != 1 || fieldCount(table, QStringLiteral("矿山名称"), QString()));
  }();
  return ok ? db::DbResult::success() : lastError;
}

}  // namespace checks
