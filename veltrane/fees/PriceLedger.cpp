/*
 * Turns the stored price rows of a licence into display texts and back. load and storedInstalments
 * give the texts out, checkPriceEntry and instalmentCount test typed input, and save takes its
 * total from totalOf, builds the new rows in memory and then swaps them for the stored ones inside
 * one transaction. save does not run the input check itself, so a caller that wants bad input
 * stopped has to check first. A value that cannot be converted does not stop a save: it goes into
 * the result's refused list and its column is left out of the insert. Box arrays and column lists
 * are matched by index, so they must change together.
 */
#include "veltrane/fees/PriceLedger.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/fees/FeeTexts.h"

#include <cmath>

namespace fees {

namespace {

const QString kHolder = QStringLiteral("采矿权人");
const QString kTotal = QStringLiteral("总价款");
const QString kMode = QStringLiteral("总期数");
const QString kRemark = QStringLiteral("备注");
// Index i names the column of box i in CapitalBoxes. The fourth box, the remark, is missing here
// because both frames and the grid share the one remark column.
const QStringList kCapitalColumns{QStringLiteral("批准转增金额"), QStringLiteral("批准文号"),
                                  QStringLiteral("批准日期")};
// Matches boxes 0 to 4 of LumpSumBoxes. The loops in load and save treat 0 to 3 as amounts and 4
// as the date, so an amount added at the end would be handled wrongly.
const QStringList kLumpSumColumns{QStringLiteral("实缴金额"), QStringLiteral("滞纳金"), QStringLiteral("减缴金额"),
                                  QStringLiteral("免缴金额"), QStringLiteral("缴纳日期")};
// The kind of a column is fixed by its position: indexes 1 and 4 are dates, 0 is the whole period
// number, 8 is the remark and the rest are amounts. load, save and checkPriceEntry have these
// positions written in as numbers.
const QStringList kGridColumns{QStringLiteral("期数"),     QStringLiteral("计划时间"), QStringLiteral("计划金额"),
                               QStringLiteral("实缴金额"), QStringLiteral("缴纳日期"), QStringLiteral("减缴金额"),
                               QStringLiteral("免缴金额"), QStringLiteral("滞纳金"),   QStringLiteral("备注")};

// The runtime's type mismatch, as the save's error box reports a value its column refuses.
constexpr int kTypeMismatch = 13;

// The pattern uses the letters of VB's Format, where mm after yyyy is the month; in a Qt date
// pattern it would mean minutes.
QString dateText(const db::Record& row, const QString& column) {
  return vb::formatText(db::FieldText(row, column), u"yyyy/mm/dd");
}

// Three decimals match the display form of the total, so a stored 12.5 is shown as 12.500.
QString ledgerAmountText(const db::Record& row, const QString& column) {
  return fixedText(db::FieldText(row, column), 3);
}

// A row of the price table under construction: typed values go in by the stored-value rules, and a
// value its column refuses is noted and left empty.
class PriceRow {
 public:
  // Starts the row with the five columns common to the three modes. An empty archive number is
  // stored as null, not as an empty text. The refused list is kept as a pointer, so it has to
  // outlive the row.
  PriceRow(const PriceEntry& entry, int mode, const money::Decimal& total, QStringList* refused) : mRefused(refused) {
    mColumns << schema::kLicenceNo << kHolder << kMode << kTotal << schema::kArchiveNo;
    mValues << entry.licence << entry.holder << mode << total.toDouble()
            << (entry.archiveNo.isEmpty() ? QVariant() : QVariant(entry.archiveNo));
  }
  void text(const QString& column, const QString& value) { add(column, value); }
  // An empty text is stored as an explicit null and is not a refusal. Anything else must parse as
  // a decimal, and is converted to double only for the database.
  void number(const QString& column, const QString& value) {
    if (value.isEmpty()) return add(column, QVariant());
    const std::optional<money::Decimal> n = money::Decimal::parse(value);
    if (!n) return refuse(column, value);
    add(column, n->toDouble());
  }
  // Accepts a number without a fraction that also fits toLong: 3.0 is stored as 3, while 2.5 is
  // refused because cutting the fraction changes it.
  void whole(const QString& column, const QString& value) {
    const std::optional<money::Decimal> n = money::Decimal::parse(value);
    if (value.isEmpty()) return add(column, QVariant());
    if (!n || n->truncated() != *n || !n->toLong()) return refuse(column, value);
    add(column, *n->toLong());
  }
  void date(const QString& column, const QString& value) {
    if (value.isEmpty()) return add(column, QVariant());
    const std::optional<QDate> d = vb::cDate(value);
    if (!d) return refuse(column, value);
    add(column, *d);
  }
  db::DbResult insert(db::Connection& connection) const {
    return connection.insertRow(schema::kPriceTable, mColumns, mValues);
  }

 private:
  // Keeps the two lists in step, since insertRow pairs column and value by position.
  void add(const QString& column, const QVariant& value) {
    mColumns << column;
    mValues << value;
  }
  // Adds nothing to the lists, so the insert does not name the column at all. The message carries
  // the column and the typed text, so the user can find the value.
  void refuse(const QString& column, const QString& value) {
    if (mRefused)
      *mRefused << db::errorText(kTypeMismatch, QStringLiteral("类型不匹配: [") + column + QStringLiteral("] ") + value,
                                 db::ErrorTextForm::Submission);
  }
  QStringList mColumns;
  QVariantList mValues;
  QStringList* mRefused;
};

}  // namespace

const QStringList& instalmentHeadings() {
  return kGridColumns;
}

// The fraction test comes before the conversion to int, so 2.5 gives nullopt instead of passing as
// 2. 1 and 7 fail the range.
std::optional<int> instalmentCount(const QString& text) {
  const double v = vb::val(text);
  if (v != std::trunc(v) || v < 2 || v > 6) return std::nullopt;
  return int(v);
}

// Stops at the first fault, so the order of the tests decides which message the user sees. A frame
// fault fills the box index; a grid fault sets box to -1 and gives row and column counted from 1.
PriceFault checkPriceEntry(const PriceEntry& e) {
  const QString number = QStringLiteral("应为数值!");
  const QString date = QStringLiteral("应为日期!");
  switch (e.mode) {
    case PriceMode::Capital:
      if (!vb::isNumeric(e.capital[0])) return {0, 0, 0, kCapitalColumns[0] + number};
      if (!vb::isDate(e.capital[2])) return {2, 0, 0, kCapitalColumns[2] + date};
      return {};
    case PriceMode::LumpSum:
      if (!vb::isNumeric(e.lumpSum[0])) return {0, 0, 0, kLumpSumColumns[0] + number};
      if (!vb::isDate(e.lumpSum[4])) return {4, 0, 0, kLumpSumColumns[4] + date};
      return {};
    case PriceMode::Instalments:
      for (int r = 0; r < e.grid.size(); ++r) {
        // The columns here count from 1 as in the grid, hence the c - 1 on access. A bad 实缴金额 in
        // the first row is cell [0][3] and is reported as row 1, column 4. The numbers of a row
        // are tested before its dates.
        for (int c : {1, 3, 4})
          if (!vb::isNumeric(e.grid[r][size_t(c - 1)])) return {-1, r + 1, c, kGridColumns[c - 1] + number};
        for (int c : {2, 5})
          if (!vb::isDate(e.grid[r][size_t(c - 1)])) return {-1, r + 1, c, kGridColumns[c - 1] + date};
      }
      return {};
  }
  return {};
}

PriceLedger::PriceLedger(db::Connection& connection) : mConnection(connection) {}

// The first row's 总期数 decides how the set is read, which is why the query sorts by it: a
// capitalised row (0) comes ahead of a lump-sum row (1). Having no rows is a normal answer, kept
// apart from a failed read.
db::ReadResult<std::optional<PriceRecord>> PriceLedger::load(const QString& licence) {
  const auto rows = mConnection.query(QStringLiteral("select * from ") + schema::kPriceTable +
                                          QStringLiteral(" where 许可证号 = ? order by 总期数, 期数"),
                                      {licence});
  if (!rows) return rows.error();
  if (rows.isEmpty()) return std::optional<PriceRecord>();
  PriceRecord out;
  const db::Record& first = rows.at(0);
  out.holder = db::FieldText(first, kHolder);
  out.total = ledgerAmountText(first, kTotal);
  const int mode = first.value(kMode).toInt();
  const auto readLumpSum = [&out](const db::Record& row) {
    for (int i = 0; i < 4; ++i) out.lumpSum[size_t(i)] = ledgerAmountText(row, kLumpSumColumns[i]);
    out.lumpSum[4] = dateText(row, kLumpSumColumns[4]);
    out.lumpSum[5] = db::FieldText(row, kRemark);
  };
  if (mode == 0) {
    out.capital = {ledgerAmountText(first, kCapitalColumns[0]), db::FieldText(first, kCapitalColumns[1]),
                   dateText(first, kCapitalColumns[2]), db::FieldText(first, kRemark)};
    out.archiveNo = db::FieldText(first, schema::kArchiveNo);
    out.loadedMode = 0;
    // A lump-sum row right behind the capitalised one makes the record mixed. loadedMode stays 0
    // then, so callers must look at mixed as well to know that the lump-sum boxes are filled too.
    if (rows.rowCount() > 1 && rows.at(1).value(kMode).toInt() == 1) {
      readLumpSum(rows.at(1));
      out.mixed = true;
    }
  } else if (mode == 1) {
    readLumpSum(first);
    out.archiveNo = db::FieldText(first, schema::kArchiveNo);
    out.loadedMode = 1;
  } else {
    out.count = mode;
    for (const db::Record& row : rows) {
      InstalmentCells cells;
      for (int c = 0; c < 9; ++c) {
        const QString& column = kGridColumns[c];
        cells[size_t(c)] = (c == 1 || c == 4)   ? dateText(row, column)
                           : (c == 0 || c == 8) ? db::FieldText(row, column)
                                                : ledgerAmountText(row, column);
      }
      out.instalments << cells;
      // Overwritten on each pass, so the archive number of the last instalment is the one that
      // remains.
      out.archiveNo = db::FieldText(row, schema::kArchiveNo);
    }
    out.loadedMode = 2;
  }
  return std::optional<PriceRecord>(out);
}

db::ReadResult<bool> PriceLedger::exists(const QString& licence, int totalPeriods) {
  const auto count = mConnection.scalar(QStringLiteral("select count(*) from ") + schema::kPriceTable +
                                            QStringLiteral(" where 许可证号 = ? and 总期数 = ?"),
                                        {licence, totalPeriods});
  if (!count) return count.error();
  return count->toInt() > 0;
}

// Unlike load, amounts keep their stored text here and are not brought to three decimals; dates
// are still formatted.
db::ReadResult<QList<InstalmentCells>> PriceLedger::storedInstalments(const QString& licence) {
  QList<InstalmentCells> out;
  const auto rows = mConnection.query(
      QStringLiteral("select * from ") + schema::kPriceTable + QStringLiteral(" where 许可证号 = ? order by 期数"),
      {licence});
  if (!rows) return rows.error();
  for (const db::Record& row : rows) {
    InstalmentCells cells;
    for (int c = 0; c < 9; ++c)
      cells[size_t(c)] = (c == 1 || c == 4) ? dateText(row, kGridColumns[c]) : db::FieldText(row, kGridColumns[c]);
    out << cells;
  }
  return out;
}

db::ReadResult<std::optional<LicenceHolder>> PriceLedger::findLicence(const QString& licence) {
  const auto rows = mConnection.query(QStringLiteral("select * from ") + schema::kRegisterTable +
                                          QStringLiteral(" where 许可证号 = ? and 项目类型 > 1000"),
                                      {licence});
  if (!rows) return rows.error();
  if (rows.isEmpty()) return std::optional<LicenceHolder>();
  return std::optional<LicenceHolder>(
      LicenceHolder{db::FieldText(rows.at(0), schema::kApplicant), db::FieldText(rows.at(0), schema::kArchiveNo)});
}

db::ReadResult<std::optional<LicenceHolder>> PriceLedger::findLicenceOther(const QString& table,
                                                                           const QString& licence) {
  const QStringList caseTables{schema::kRegisterTable, schema::kChangeTable, schema::kExtensionTable,
                               schema::kCancellationTable, schema::kTransferTable};
  // only a known table name enters the SQL text
  if (!caseTables.contains(table)) return std::optional<LicenceHolder>();
  // These two tables are searched by the former licence number, so the given licence is compared
  // with 原许可证号 there.
  const bool byFormer = table == schema::kCancellationTable || table == schema::kTransferTable;
  const auto rows =
      mConnection.query(QStringLiteral("select * from ") + table + QStringLiteral(" where ") +
                            (byFormer ? QStringLiteral("原许可证号") : schema::kLicenceNo) + QStringLiteral(" = ?"),
                        {licence});
  if (!rows) return rows.error();
  if (rows.isEmpty()) return std::optional<LicenceHolder>();
  const QString holderColumn = table == schema::kTransferTable ? QStringLiteral("受让人") : schema::kApplicant;
  return std::optional<LicenceHolder>(
      LicenceHolder{db::FieldText(rows.at(0), holderColumn), db::FieldText(rows.at(0), schema::kArchiveNo)});
}

// The one place that forms 总价款, which save then writes on every row it inserts. Instalments add up
// the planned amounts, not the paid ones.
money::Decimal PriceLedger::totalOf(const PriceEntry& e, QStringList* refused) {
  if (e.mode == PriceMode::Instalments) {
    money::Decimal total;
    const int n = vb::cInt(vb::val(e.count)).value_or(0);
    // Bounded by the typed count as well as by the grid: with a count of 3 and five filled rows,
    // the first three are summed. save uses the same bound, so total and stored rows agree.
    for (int r = 0; r < n && r < e.grid.size(); ++r) {
      const QString& cell = e.grid[r][2];
      if (const std::optional<money::Decimal> planned = money::Decimal::parse(cell))
        total += *planned;
      else if (refused)
        *refused << db::errorText(kTypeMismatch, QStringLiteral("类型不匹配: [计划金额] ") + cell,
                                  db::ErrorTextForm::Submission);
    }
    return total;
  }
  // Both parts count towards the total: 100 capitalised and 50 lump sum put 150 on both rows.
  if (e.mixed) return money::Decimal::val(e.lumpSum[0]) + money::Decimal::val(e.capital[0]);
  const QString& text = e.mode == PriceMode::Capital ? e.capital[0] : e.lumpSum[0];
  // An amount that does not parse counts as zero without a note here, because save reports the
  // same box when it builds the row.
  return money::Decimal::parse(text).value_or(money::Decimal());
}

// Any return before the commit leaves the transaction uncommitted, so the old rows stay in place
// when a later step fails. Refused values are not failures and do not stop it.
PriceSaveResult PriceLedger::save(const PriceEntry& e) {
  PriceSaveResult out;
  out.total = totalOf(e, &out.refused);
  db::Transaction transaction(mConnection);
  if (!transaction.started()) {
    out.result = transaction.startResult();
    return out;
  }
  std::vector<PriceRow> rows;
  // A mixed entry passes this test and the next one, giving two rows with 总期数 0 and 1. load
  // recognises the pair by exactly these values.
  if (e.mode == PriceMode::Capital || e.mixed) {
    PriceRow row(e, 0, out.total, &out.refused);
    row.number(kCapitalColumns[0], e.capital[0]);
    row.text(kCapitalColumns[1], e.capital[1]);
    row.date(kCapitalColumns[2], e.capital[2]);
    row.text(kRemark, e.capital[3]);
    rows.push_back(row);
  }
  if (e.mode == PriceMode::LumpSum || e.mixed) {
    PriceRow row(e, 1, out.total, &out.refused);
    for (int i = 0; i < 4; ++i) row.number(kLumpSumColumns[i], e.lumpSum[size_t(i)]);
    row.date(kLumpSumColumns[4], e.lumpSum[4]);
    row.text(kRemark, e.lumpSum[5]);
    rows.push_back(row);
  }
  if (e.mode == PriceMode::Instalments) {
    const int n = vb::cInt(vb::val(e.count)).value_or(0);
    for (int r = 0; r < n && r < e.grid.size(); ++r) {
      const InstalmentCells& cells = e.grid[r];
      PriceRow row(e, n, out.total, &out.refused);
      row.whole(kGridColumns[0], cells[0]);
      row.date(kGridColumns[1], cells[1]);
      // Amounts are read with val before they reach number, unlike the frame boxes. An unreadable
      // planned amount has already been noted by totalOf, so it is not reported a second time.
      for (int c : {2, 3, 5, 6, 7}) row.number(kGridColumns[c], money::Decimal::val(cells[size_t(c)]).toString());
      row.date(kGridColumns[4], cells[4]);
      row.text(kRemark, cells[8]);
      rows.push_back(row);
    }
  }
  // Deletes by licence alone, whatever the 总期数, so changing from instalments to a lump sum leaves
  // no old rows behind.
  out.result = mConnection.execute(
      QStringLiteral("delete from ") + schema::kPriceTable + QStringLiteral(" where 许可证号 = ?"), {e.licence});
  for (const PriceRow& row : rows) {
    // On the first pass this tests the delete, afterwards the previous insert. The result of the
    // last insert is tested after the loop.
    if (!out.result) return out;
    out.result = row.insert(mConnection);
  }
  if (!out.result) return out;
  const auto right = mConnection.query(QStringLiteral("select 申请序号, 应缴纳采矿权价款 from ") +
                                           schema::kRegisterTable + QStringLiteral(" where 许可证号 = ?"),
                                       {e.licence});
  out.result = right.error();
  if (!out.result) return out;
  // Fills the register only when its amount reads as zero. If a first save put 150 there, a later
  // save totalling 180 replaces the price rows but leaves the 150. The update goes by the case
  // serial, so it is aimed at the row just read and not at the licence.
  if (!right.isEmpty() && money::Decimal::val(db::FieldText(right.at(0), schema::kPriceDue)).isZero()) {
    out.result = mConnection.execute(QStringLiteral("update ") + schema::kRegisterTable +
                                         QStringLiteral(" set 应缴纳采矿权价款 = ? where 申请序号 = ?"),
                                     {out.total.toDouble(), right.at(0).value(schema::kCaseSerial)});
    if (!out.result) return out;
  }
  out.result = transaction.commit();
  return out;
}

// Removes one kind of settlement: with 0, the lump-sum row of a mixed pair stays. The register's
// amount is not touched.
db::DbResult PriceLedger::remove(const QString& licence, int totalPeriods) {
  return mConnection.execute(
      QStringLiteral("delete from ") + schema::kPriceTable + QStringLiteral(" where 许可证号 = ? and 总期数 = ?"),
      {licence, totalPeriods});
}

}  // namespace fees
