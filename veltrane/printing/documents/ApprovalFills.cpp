/*
 * Turns one database record into the numbered values of three approval forms: registration, zone
 * and transfer. FillRegApproval first picks its titles by table name and looks up the economic
 * type and mineral through the registry connection, returning early if a lookup fails; the other
 * two need only the record. Small helpers settle what a Null column or an unreadable date prints,
 * and ApprovalPeriodText composes the validity period for the registration form.
 */
#include "veltrane/printing/documents/ApprovalFills.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "veltrane/printing/documents/ChineseNumerals.h"
#include "veltrane/printing/documents/DocumentCase.h"
#include "veltrane/printing/documents/LicenceFill.h"

namespace documents {

namespace {

/// The column's text, or one blank when it is Null.
QString textOrBlank(const db::Record& row, const QString& column) {
  // The result is a single space rather than an empty string, so the value is never empty for a
  // Null column.
  return row.isNull(column) ? QStringLiteral(" ") : row.text(column);
}

/// label + the column's text, or the label alone when it is Null.
QString labelled(const QString& label, const db::Record& row, const QString& column) {
  return row.isNull(column) ? label : label + row.text(column);
}

// Formats the date by mask, and falls back to the column's stored text when it does not give a
// valid date.
QString dateText(const db::Record& row, const QString& column, QStringView mask) {
  const QDate date = row.date(column);
  return date.isValid() ? vb::format(date, mask) : db::FieldText(row, column);
}

struct TableTitles {
  QString table, title, heading;
};

// Keyed by the exact table name. Only the cancellation form has its own heading, which refers to
// the original licence.
const TableTitles kTitles[] = {
    {kNewTable, QStringLiteral("采矿权申请审批责任表"), QStringLiteral("采矿许可证填写内容")},
    {kChangeTable, QStringLiteral("采矿权变更审批责任表"), QStringLiteral("采矿许可证填写内容")},
    {kExtensionTable, QStringLiteral("采矿权延续审批责任表"), QStringLiteral("采矿许可证填写内容")},
    {kCancellationTable, QStringLiteral("采矿权注销审批责任表"), QStringLiteral("原采矿许可证填写内容")},
};

}  // namespace

// Joins years and months in Chinese numerals, followed by the validity dates in brackets when the
// start date is set. An empty period returns nothing at all, so the dates are left out as well.
QString ApprovalPeriodText(const db::Record& row) {
  const QString period = db::FieldText(row, QStringLiteral("有效期限"));
  if (period.isEmpty()) return {};
  const PeriodParts parts = SplitPeriod(period);
  // A zero part becomes an empty string instead of a written zero, so a period of whole years
  // shows no months and one under a year shows only months.
  const QString years = parts.years != 0 ? ToChineseCapital(qint16(parts.years)) : QString();
  const QString months = parts.months != 0 ? ToChineseMonth(qint16(parts.months)) : QString();
  QString text;
  if (years.isEmpty())
    text = months;
  else if (parts.months >= 1 && parts.months <= 9)
    text = years + QStringLiteral("零") + months;
  else
    text = years + months;
  if (!row.isNull(schema::kValidFrom))
    text += QStringLiteral("(") + dateText(row, schema::kValidFrom, u"YYYY.M.D") + QStringLiteral("～") +
            dateText(row, schema::kValidTo, u"YYYY.M.D") + QStringLiteral(")");
  return text;
}

FillResult FillRegApproval(db::Connection& registry, const QString& table, const db::Record& row,
                           report::ValueList& v) {
  // A table that is not in kTitles leaves values 20 and 21 untouched.
  for (const TableTitles& t : kTitles) {
    if (t.table != table) continue;
    v[20] = t.title;
    v[21] = t.heading;
  }
  const EconomicType economic = EconomicTypeName(registry, db::FieldText(row, schema::kEconomicType));
  // Both lookups come before the remaining values are written, so a failed one returns with at
  // most the two titles filled in.
  if (!economic.result.ok()) return economic.result;
  const MineralText mineral =
      MainMineral(registry, db::FieldText(row, schema::kMainMineral), db::FieldText(row, QStringLiteral("其它主矿种")));
  if (!mineral.result.ok()) return mineral.result;

  v[12] = textOrBlank(row, QStringLiteral("签发"));
  v[13] = textOrBlank(row, QStringLiteral("复核"));
  v[14] = textOrBlank(row, QStringLiteral("审核"));
  v[15] = textOrBlank(row, QStringLiteral("审查人"));
  v[16] = textOrBlank(row, QStringLiteral("审查人意见"));
  // Year, month and day are separate values; without a valid date each keeps its unit character
  // behind spaces, leaving a blank date to fill in.
  const QDate accepted = row.date(schema::kAcceptDate);
  v[17] = accepted.isValid() ? QString::number(accepted.year()) + QStringLiteral("年") : QStringLiteral("     年");
  v[18] = accepted.isValid() ? QString::number(accepted.month()) + QStringLiteral("月") : QStringLiteral("  月");
  v[19] = accepted.isValid() ? QString::number(accepted.day()) + QStringLiteral("日") : QStringLiteral("  日");

  v[1] = labelled(QStringLiteral("证    号： "), row, schema::kLicenceNo);
  v[2] = labelled(QStringLiteral("采矿权人：  "), row, schema::kApplicant);
  v[3] = labelled(QStringLiteral("地    址：  "), row, QStringLiteral("地址"));
  v[4] = labelled(QStringLiteral("矿山名称：  "), row, schema::kMineName);
  v[5] = QStringLiteral("经济类型：  ") + economic.name;
  v[6] = labelled(QStringLiteral("开采方式：  "), row, QStringLiteral("开采方式"));
  v[7] = row.isNull(schema::kMineArea) ? QStringLiteral("矿区面积：  ")
                                       : QStringLiteral("矿区面积：  ") +
                                             db::FormatNum4(row.number(schema::kMineArea)) + QStringLiteral("平方公里");
  v[8] = QStringLiteral("开采矿种：  ") + mineral.names;
  // Applications for a new licence take the scale from 设计规模, the other tables from 生产规模; the
  // printed label is the same for both.
  const QString scale =
      db::FieldText(row, table == kNewTable ? QStringLiteral("设计规模") : QStringLiteral("生产规模"));
  // The unit comes from the mineral lookup and is added only when there is a scale, so an empty
  // scale never prints a bare unit.
  v[9] =
      QStringLiteral("生产规模：  ") + (scale.isEmpty() ? QString() : vb::formatText(scale, u"#0.00") + mineral.unit);
  v[10] = QStringLiteral("有效期限：") + ApprovalPeriodText(row);
  // The upper limit alone decides whether the depth range is printed; when it is Null only the
  // label remains.
  v[11] = row.isNull(QStringLiteral("采深上限"))
              ? QStringLiteral("开采深度：")
              : QStringLiteral("开采深度： ") + db::FieldText(row, QStringLiteral("采深上限")) +
                    QStringLiteral("米至") + db::FieldText(row, QStringLiteral("采深下限")) + QStringLiteral("米标高");
  return {};
}

// Does no lookups and so cannot fail, which is why it returns no result, unlike FillRegApproval.
void FillZoneApproval(const db::Record& row, report::ValueList& v) {
  v[1] = row.isNull(schema::kApplicant) ? QStringLiteral("申 请 人：")
                                        : QStringLiteral("申 请 人： ") + row.text(schema::kApplicant);
  v[2] = QStringLiteral("矿区名称： ") + db::FieldText(row, QStringLiteral("矿区名称"));
  v[3] = QStringLiteral("受理时间： ") + dateText(row, schema::kAcceptDate, u"yyyy年mm月dd日");
  // A present opinion is indented by four spaces; a missing one becomes a single space.
  v[4] = row.isNull(QStringLiteral("审查意见")) ? QStringLiteral(" ")
                                                : QStringLiteral("    ") + row.text(QStringLiteral("审查意见"));
  v[5] = textOrBlank(row, QStringLiteral("签发"));
  v[6] = textOrBlank(row, QStringLiteral("复核"));
  v[7] = textOrBlank(row, QStringLiteral("审核"));
  v[8] = textOrBlank(row, QStringLiteral("审查人"));
}

// The signature values are ordered differently from the zone form: here 审核 comes before 复核, while
// FillZoneApproval puts 复核 first. Keep the numbers apart when copying between the two.
void FillTransferApproval(const db::Record& row, report::ValueList& v) {
  v[1] = db::FieldText(row, QStringLiteral("签发"));
  v[2] = db::FieldText(row, QStringLiteral("审核"));
  v[3] = db::FieldText(row, QStringLiteral("复核"));
  v[4] = db::FieldText(row, QStringLiteral("审查人"));
  // Null is tested before calling dateText, so that a missing date prints a blank year, month and
  // day pattern instead of the column's text.
  v[5] = QStringLiteral("受理时间：") + (row.isNull(QStringLiteral("受理时间"))
                                             ? QStringLiteral("    年  月  日")
                                             : dateText(row, QStringLiteral("受理时间"), u"YYYY年MM月DD日"));
  const QString number = db::FieldText(row, QStringLiteral("审批文号"));
  // Without a number the form prints the document number pattern with open gaps.
  v[6] = QStringLiteral("审批文号：") + (number.isEmpty() ? QStringLiteral("Ostrovar矿转字(   )第   号") : number);
  v[7] = QStringLiteral("转让申请人：") + db::FieldText(row, QStringLiteral("转让申请人"));
  v[8] = QStringLiteral("矿山名称：") + db::FieldText(row, schema::kMineName);
  v[9] = QStringLiteral("受让人：") + db::FieldText(row, QStringLiteral("受让人"));
  // The carriage return plus line feed puts the opinion on a new line below its label; FitText
  // breaks lines at exactly this pair.
  v[10] = QStringLiteral("审查意见：\r\n") + db::FieldText(row, QStringLiteral("审查意见"));
}

}  // namespace documents
