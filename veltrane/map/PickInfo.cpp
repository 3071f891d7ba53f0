/*
 * Builds the label texts of the three information pop-ups from one database record. popupCaptions
 * fixes the order of the labels, and the Fill function of the same kind returns its values in
 * exactly that order, matched by position alone. Codes are turned into names and units through the
 * registration database or the mineral list, and a failed lookup there ends the fill with its
 * error instead of a partial list.
 */
#include "veltrane/map/PickInfo.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbFormat.h"

namespace mapwindow {

QStringList popupCaptions(PopupKind kind) {
  switch (kind) {
    case PopupKind::Right:
      return {QStringLiteral("许可证号"),   QStringLiteral("矿山名称"), QStringLiteral("经济类型"),
              QStringLiteral("开采主矿种"), QStringLiteral("设计年限"), QStringLiteral("开采方式"),
              QStringLiteral("矿区面积"),   QStringLiteral("设计规模"), QStringLiteral("法定代表人")};
    case PopupKind::Delineation:
      return {QStringLiteral("有效期自"),   QStringLiteral("矿区名称"), QStringLiteral("至"),
              QStringLiteral("开采主矿种"), QStringLiteral("保留期限"), QStringLiteral("规划生产能力"),
              QStringLiteral("矿区面积"),   QStringLiteral("规划规模"), QStringLiteral("法定代表人")};
    case PopupKind::Planning:
      return {QStringLiteral("区域名称"), QStringLiteral("区域类别"), QStringLiteral("批准机关及\n文号"),
              QStringLiteral("区域面积")};
  }
  // Reached only by a value outside the enumerators, which gets no captions.
  return {};
}

QString popupTitle(PopupKind kind) {
  switch (kind) {
    case PopupKind::Right:
      return QStringLiteral("矿山信息");
    case PopupKind::Delineation:
      return schema::kDelineationTable;
    case PopupKind::Planning:
      return QStringLiteral("国家规划范围");
  }
  return {};
}

namespace {

/// A number in the mask followed by the suffix; empty for Null.
QString numberWith(const db::Record& row, const QString& field, const QString& mask, const QString& suffix) {
  // Null drops the suffix too, so a missing figure never shows as a bare unit; 1.5 with mask
  // "0.000" and "平方公里" gives "1.500平方公里".
  if (row.isNull(field)) return {};
  return vb::format(row.number(field), mask) + suffix;
}

QString generalWith(const db::Record& row, const QString& field, const QString& suffix) {
  if (row.isNull(field)) return {};
  return vb::generalNumber(row.number(field)) + suffix;
}

// An invalid date becomes an empty text, and the day is left out: 5 March 2020 reads "2020/03".
QString monthOf(const db::Record& row, const QString& field) {
  const QDate date = row.date(field);
  return date.isValid() ? vb::format(date, u"yyyy/mm") : QString();
}

}  // namespace

db::ReadResult<QStringList> Fill_LJS_Info(const db::Record& row, db::Connection& mainConn,
                                          const std::vector<glossary::MineralCode>& minerals) {
  const QString mineral = db::FieldText(row, schema::kMainMineral);
  // A Null economic type skips the dictionary and stands as a successful empty text, so the
  // dereference in the list below needs no further test.
  const auto economy = row.isNull(schema::kEconomicType)
                           ? db::ReadResult<QString>(QString())
                           : glossary::Get_Dic_Name(mainConn, 1, int(row.number(schema::kEconomicType)));
  if (!economy) return economy.error();
  // The unit is looked up even for an empty mineral code here, whereas Fill_HD_Info skips that
  // lookup.
  const auto unit = glossary::GetDesignScaleUnit(mainConn, mineral);
  if (!unit) return unit.error();
  // Nine values in the order of the Right captions; a value added, dropped or moved here needs the
  // same change in popupCaptions.
  return QStringList{db::FieldText(row, schema::kLicenceNo),
                     db::FieldText(row, schema::kMineName),
                     *economy,
                     glossary::GetMineralName(minerals, mineral),
                     generalWith(row, QStringLiteral("设计年限"), QStringLiteral("年")),
                     db::FieldText(row, QStringLiteral("开采方式")),
                     numberWith(row, schema::kMineArea, QStringLiteral("0.000"), QStringLiteral("平方公里")),
                     numberWith(row, QStringLiteral("设计规模"), QStringLiteral("0.00"), *unit),
                     db::FieldText(row, QStringLiteral("法定代表人"))};
}

db::ReadResult<QStringList> Fill_HD_Info(const db::Record& row, db::Connection& mainConn,
                                         const std::vector<glossary::MineralCode>& minerals) {
  // Trimmed so that a code of blanks counts as no mineral and takes the empty branches below.
  const QString mineral = db::FieldText(row, schema::kMainMineral).trimmed();
  // Without a mineral the unit is empty, and the two scale values then show their number alone.
  const auto readUnit =
      mineral.isEmpty() ? db::ReadResult<QString>(QString()) : glossary::GetDesignScaleUnit(mainConn, mineral);
  if (!readUnit) return readUnit.error();
  const QString& unit = *readUnit;
  // Follows the Delineation captions, where the start of validity is first and its end third, with
  // the area's name between them. Production capacity and planned scale share the one unit read
  // above.
  return QStringList{monthOf(row, schema::kValidFrom),
                     db::FieldText(row, QStringLiteral("矿区名称")),
                     monthOf(row, schema::kValidTo),
                     mineral.isEmpty() ? QString() : glossary::GetMineralName(minerals, mineral),
                     generalWith(row, QStringLiteral("预计服务年限"), QStringLiteral("年")),
                     numberWith(row, QStringLiteral("规划生产能力"), QStringLiteral("0.00"), unit),
                     numberWith(row, schema::kMineArea, QStringLiteral("0.000"), QStringLiteral("平方公里")),
                     numberWith(row, QStringLiteral("规划规模"), QStringLiteral("0.00"), unit),
                     db::FieldText(row, QStringLiteral("法定代表人"))};
}

QStringList Fill_GJ_Info(const db::Record& row) {
  // Read as text first, because a blank area must be told from a number before formatting. The
  // unit is joined outside the condition, so a blank area shows the unit alone.
  const QString area = db::FieldText(row, QStringLiteral("区域面积")).trimmed();
  return {db::FieldText(row, QStringLiteral("区域名称")), db::FieldText(row, QStringLiteral("区域类别")),
          db::FieldText(row, QStringLiteral("批准机关及文号")),
          (area.isEmpty() ? QString() : vb::format(row.number(QStringLiteral("区域面积")), u"0.000")) +
              QStringLiteral("平方公里")};
}

}  // namespace mapwindow
