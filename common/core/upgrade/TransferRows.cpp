/*
 * Works from a snapshot of the register's 1050 rows. For each one still present, the licence is
 * traced back through the change table to its former number, the transferor is looked up under
 * that number, the transfer row is inserted, and a transferor found in the register is then moved
 * to the archive. Such a move can remove a row that the snapshot still lists, so presence is asked
 * again before each turn. Failures go to the context's errors and do not end the loop. The
 * recoding to 1020 comes last, over what the register still holds.
 */
#include "common/core/upgrade/TransferRows.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/SerialNumbers.h"

namespace upgrade {

namespace {

const QString& kRegister = schema::kRegisterTable;
const QString& kTransfers = schema::kTransferTable;
const QString& kArchive = schema::kArchiveTable;

// An empty result stands for no match and for a failed query alike; the failure itself is noted in
// errors. Where several rows match, the first one delivered counts, as the queries passed in here
// set no order.
std::optional<db::Record> firstRow(db::Connection& c, RunErrors& errors, const QString& sql, const QVariantList& p) {
  const auto rows = c.query(sql, p);
  if (!errors.check(rows.error()) || rows.isEmpty()) return std::nullopt;
  return rows.at(0);
}

}  // namespace

// Each pair is {column to fill, column to read}. Some sources fill two targets: the transferor's
// licence number goes into 原许可证号 and into the licence column, and its validity dates go into the
// 原有效期 columns as well as the plain ones.
const std::vector<std::pair<QString, QString>>& TransferRows::transferorColumns() {
  static const std::vector<std::pair<QString, QString>> columns{
      {schema::kMineName, schema::kMineName},
      {"转让申请人", schema::kApplicant},
      {"法定代表人", "法定代表人"},
      {schema::kEconomicType, schema::kEconomicType},
      {"地址", "地址"},
      {"电话", "电话"},
      {"邮编", "邮编"},
      {"开户银行", "开户银行"},
      {"原许可证号", schema::kLicenceNo},
      {"原项目审批机关", "项目审批机关"},
      {"原有效期限", "有效期限"},
      {"原有效期起", schema::kValidFrom},
      {"原有效期止", schema::kValidTo},
      {schema::kArchiveNo, schema::kArchiveNo},
      {schema::kLicenceNo, schema::kLicenceNo},
      {"有效期限", "有效期限"},
      {schema::kValidFrom, schema::kValidFrom},
      {schema::kValidTo, schema::kValidTo},
      {"采深上限", "采深上限"},
      {"采深下限", "采深下限"},
      {schema::kMineArea, schema::kMineArea},
      {schema::kEastFrom, schema::kEastFrom},
      {schema::kEastTo, schema::kEastTo},
      {schema::kNorthFrom, schema::kNorthFrom},
      {schema::kNorthTo, schema::kNorthTo},
      {schema::kAreaCoords, schema::kAreaCoords},
      {schema::kUseFee, schema::kUseFee},
      {"地理位置", schema::kDistrict},
  };
  return columns;
}

const std::vector<std::pair<QString, QString>>& TransferRows::transfereeColumns() {
  static const std::vector<std::pair<QString, QString>> columns{
      {"受让人", schema::kApplicant},
      {"受让人法定代表人", "法定代表人"},
      {"受让人经济类型", schema::kEconomicType},
      {"受让人地址", "地址"},
      {"受让人电话", "电话"},
      {"受让人邮编", "邮编"},
      {"受让人开户银行", "开户银行"},
  };
  return columns;
}

// The second condition leaves out changes that kept their number: for licence B, a change from B
// to B is passed over and one from A to B gives A. The result is empty when the change table is
// missing or holds no such row.
QString TransferRows::formerLicence(const QString& licence) {
  if (!mContext.work.tableExists(schema::kChangeTable)) return {};
  const auto change = firstRow(mContext.work, mContext.errors,
                               QStringLiteral("select 原许可证号 from ") + schema::kChangeTable +
                                   QStringLiteral(" where 许可证号=? and 原许可证号<>?"),
                               {licence, licence});
  return change ? change->text(QStringLiteral("原许可证号")) : QString();
}

std::optional<db::Record> TransferRows::transferor(const QString& former, bool* fromRegister) {
  *fromRegister = false;
  if (mContext.work.tableExists(kArchive)) {
    if (auto archived = firstRow(
            mContext.work, mContext.errors,
            QStringLiteral("select * from ") + schema::kArchiveTable + QStringLiteral(" where 许可证号=?"), {former}))
      return archived;
  }
  // Without a former licence the register is not searched, so none of its rows can be taken for
  // the transferor and moved away.
  if (former.isEmpty()) return std::nullopt;
  auto registered = firstRow(
      mContext.work, mContext.errors,
      QStringLiteral("select * from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号=?"), {former});
  *fromRegister = registered.has_value();
  return registered;
}

void TransferRows::moveToArchive(const QString& former) {
  // Copy and removal in one transaction: the rows leave the register only once they are archived.
  db::DbResult r;
  {
    db::Transaction transaction(mContext.work);
    // "select *" pairs the columns by position, so archive and register must have the same columns
    // in the same order.
    r = mContext.work.execute(QStringLiteral("insert into ") + schema::kArchiveTable +
                                  QStringLiteral(" select * from ") + schema::kRegisterTable +
                                  QStringLiteral(" where 许可证号=?"),
                              {former});
    if (r)
      r = mContext.work.execute(
          QStringLiteral("delete from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号=?"), {former});
    if (r) r = transaction.commit();
  }
  mContext.errors.check(r);  // told once the transaction has ended
}

void TransferRows::handle(const db::Record& row) {
  const QString licence = row.text(schema::kLicenceNo);
  const QString former = formerLicence(licence);
  const auto existing =
      firstRow(mContext.work, mContext.errors,
               QStringLiteral("select 申请序号 from ") + schema::kTransferTable + QStringLiteral(" where 原许可证号=?"),
               {licence});
  if (existing) return;

  const QStringList transferColumns = mContext.work.columns(kTransfers);
  QStringList columns;
  QVariantList values;
  bool fromRegister = false;
  // When no transferor is found both lists stay empty, and the insert below is still made.
  if (const std::optional<db::Record> source = transferor(former, &fromRegister)) {
    // Columns and values grow together, which keeps each value beside its column. A column the
    // table lacks marks the run as failed, while the remaining ones are still filled.
    const auto put = [&](const QString& column, const QVariant& value) {
      if (!transferColumns.contains(column)) {
        mContext.errors.fail();  // the work file's 采矿转让登记 lacks the column
        return;
      }
      columns << column;
      values << value;
    };
    put(schema::kProjectType, 1060);
    for (const auto& [to, from] : transferorColumns()) put(to, source->value(from));
    for (const auto& [to, from] : transfereeColumns()) put(to, row.value(from));
  }
  // Numbered as every new case of the table is, above every number it has given.
  const db::SerialResult stored = db::insertRowWithNewSerial(mContext.work, kTransfers, columns, values);
  mContext.errors.check(stored.ok ? db::DbResult::success() : stored.error);
  // A transferor that came from the archive is already where it belongs; only one read from the
  // register has to move.
  if (fromRegister) moveToArchive(former);
}

void TransferRows::run() {
  if (!mContext.work.tableExists(kRegister) || !mContext.work.tableExists(kTransfers)) return;
  // "select *" leaves out SQLite's hidden rowid, so it is asked for by name; the alias is what the
  // presence check below reads.
  const auto rows = mContext.work.query(QStringLiteral("select rowid as mrr_rowid, * from ") + schema::kRegisterTable +
                                        QStringLiteral(" where 项目类型=1050"));
  if (!mContext.errors.check(rows.error()) || rows.isEmpty())
    return;  // without old transfers there is nothing to change
  for (const db::Record& row : rows) {
    // A holder between two old transfers may have been archived by the later one's move already.
    const auto still =
        firstRow(mContext.work, mContext.errors,
                 QStringLiteral("select 项目类型 from ") + schema::kRegisterTable + QStringLiteral(" where rowid=?"),
                 {row.value("mrr_rowid")});
    // Example: A passed to B and B to C, both as 1050 rows. If C's turn comes first, B's row moves
    // to the archive as C's transferor, and B's own turn then finds nothing and is skipped.
    if (still) handle(row);
  }
  // Only the register is recoded: a 1050 row archived during the loop keeps its 1050 there.
  mContext.errors.check(mContext.work.execute(QStringLiteral("update ") + schema::kRegisterTable +
                                              QStringLiteral(" set 项目类型=1020 where 项目类型=1050")));
}

}  // namespace upgrade
