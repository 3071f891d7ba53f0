/*
 * Builds the fifteen licence values from a case row, with lookups in the registry for the economic
 * type and the minerals. FillLicence and FillTransferLicence only describe where the values come
 * from, in a LicenceSources, and leave the writing to the shared fill. An ordinary case supplies
 * everything from its own row; a transfer takes the holder from the transfer row and minerals,
 * method and scale from the licence row. The validity period is split into years and months and
 * then put into words.
 */
#include "veltrane/printing/documents/LicenceFill.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/printing/documents/ChineseNumerals.h"
#include "veltrane/printing/documents/DocumentCase.h"

namespace documents {

namespace {

const QString kTwoBlanks = QStringLiteral("  ");

/// The column as stored; two blanks for Null.
QString storedOrBlanks(const db::Record& row, const QString& column) {
  // Null alone becomes blanks here; a stored empty text stays empty.
  return row.isNull(column) ? kTwoBlanks : row.text(column);
}

// Goes by emptiness, for texts that come from a lookup and not straight from a column.
QString orBlanks(const QString& text) {
  return text.isEmpty() ? kTwoBlanks : text;
}

/// A date column as "yyyy年m月d日"; two blanks for Null, the stored text when it is no date.
QString dateOrBlanks(const db::Record& row, const QString& column) {
  if (row.isNull(column)) return kTwoBlanks;
  const QDate date = row.date(column);
  return date.isValid() ? vb::format(date, u"yyyy年m月d日") : row.text(column);
}

/// Where the values of a licence come from.
struct LicenceSources {
  const db::Record& caseRow;
  QString holder, address, economicType;  // columns of the case row
  const db::Record* mineralRow;           // 开采主矿种, 其它主矿种, 开采方式; nullptr: none
  const db::Record* scaleRow;
  QString scaleColumn;
};

FillResult fill(db::Connection& registry, const LicenceSources& s, report::ValueList& v) {
  const db::Record& row = s.caseRow;
  // Both lookups come before the first write to v, so a refusal leaves the value list untouched.
  const EconomicType economic = EconomicTypeName(registry, db::FieldText(row, s.economicType));
  if (!economic.result.ok()) return economic.result;
  MineralText mineral;
  if (s.mineralRow)
    mineral = MainMineral(registry, db::FieldText(*s.mineralRow, schema::kMainMineral),
                          db::FieldText(*s.mineralRow, QStringLiteral("其它主矿种")));
  if (!mineral.result.ok()) return mineral.result;

  v[1] = storedOrBlanks(row, schema::kLicenceNo);
  v[2] = storedOrBlanks(row, s.holder);
  v[3] = storedOrBlanks(row, s.address);
  v[4] = storedOrBlanks(row, schema::kMineName);
  v[5] = orBlanks(economic.name);
  v[6] = row.isNull(QStringLiteral("有效期限")) ? kTwoBlanks
                                                : LicencePeriodWords(db::FieldText(row, QStringLiteral("有效期限")));
  v[7] = dateOrBlanks(row, schema::kValidFrom);
  v[8] = dateOrBlanks(row, schema::kValidTo);
  v[9] = orBlanks(mineral.names);
  v[10] = s.mineralRow ? storedOrBlanks(*s.mineralRow, QStringLiteral("开采方式")) : kTwoBlanks;
  const QString scale = s.scaleRow ? db::FieldText(*s.scaleRow, s.scaleColumn) : QString();
  // The unit comes from the mineral lookup, so the scale depends on the mineral row as well; a
  // scale of 30 prints as 30.00 followed by that unit.
  v[11] = scale.isEmpty() ? kTwoBlanks : vb::formatText(scale, u"#0.00") + mineral.unit;
  v[12] = row.isNull(schema::kMineArea) ? kTwoBlanks
                                        : db::FormatNum4(row.number(schema::kMineArea)) + QStringLiteral("平方公里");
  const QDate issued = row.date(QStringLiteral("签发时间"));
  // An invalid or missing date of issue gives empty texts, unlike the two blanks used for the
  // other values.
  v[13] = issued.isValid() ? ToChineseDigits(qint16(issued.year())) : QString();
  v[14] = issued.isValid() ? ToChineseNumber(qint16(issued.month())) : QString();
  v[15] = issued.isValid() ? ToChineseNumber(qint16(issued.day())) : QString();
  return {};
}

}  // namespace

PeriodParts SplitPeriod(const QString& period) {
  const QString p = strings::TrimBlanks(period);
  const int point = CharOffset(QStringLiteral("."), p);
  // Reads the leading number of the text and rounds half to even, so 6.5 gives 6 and 7.5 gives 8.
  auto whole = [](const QString& text) { return int(vb::roundHalfEven(vb::val(text))); };
  // The part after the point is a count of months, not a decimal fraction: 5.1 is five years and
  // one month, 5.10 five years and ten months. The text must therefore not pass through a number
  // on its way here.
  if (point > 0) return {whole(p.left(point)), whole(p.mid(point + 1))};
  // A leading point also ends here, so ".6" is read as 0.6 and rounds to one year, while "0.6"
  // gives six months.
  return {whole(p), 0};
}

QString LicencePeriodWords(const QString& period) {
  const PeriodParts parts = SplitPeriod(period);
  const QString years = parts.years != 0 ? ToChineseCapital(qint16(parts.years)) : QString();
  const QString months = parts.months != 0 ? ToChineseMonth(qint16(parts.months)) : QString();
  // Covers a period of months alone and also 0, where months is empty too.
  if (years.isEmpty()) return months;
  if (parts.months == 0) return years;
  const QString lineBreak = QStringLiteral("\r\n");
  // One to nine months after years take a leading 零; ten and more do not, so 3.12 gives years,
  // line break and months without it.
  if (parts.months >= 1 && parts.months <= 9) return years + lineBreak + QStringLiteral("零") + months;
  return years + lineBreak + months;
}

FillResult FillLicence(db::Connection& registry, const QString& table, const db::Record& caseRow,
                       report::ValueList& values) {
  // The case row serves as mineral row and scale row too; only the new-application table keeps its
  // scale under 设计规模.
  const LicenceSources sources{caseRow,
                               schema::kApplicant,
                               QStringLiteral("地址"),
                               schema::kEconomicType,
                               &caseRow,
                               &caseRow,
                               table == kNewTable ? QStringLiteral("设计规模") : QStringLiteral("生产规模")};
  return fill(registry, sources, values);
}

FillResult FillTransferLicence(db::Connection& registry, const db::Record& transferRow,
                               const db::ReadResult<std::optional<db::Record>>& licenceRow, report::ValueList& values) {
  // A failed read refuses the print, whereas a licence that was read but not found goes on as
  // nullptr and leaves its values blank.
  if (!licenceRow.ok()) return FillResult::refused(licenceRow.error().message);
  // Points into licenceRow, which the caller keeps alive until fill has returned.
  const db::Record* licence = *licenceRow ? &**licenceRow : nullptr;
  const LicenceSources sources{
      transferRow, QStringLiteral("受让人"),  QStringLiteral("受让人地址"), QStringLiteral("受让人经济类型"), licence,
      licence,     QStringLiteral("设计规模")};
  return fill(registry, sources, values);
}

}  // namespace documents
