/*
 * Turns the division table into flat node lists that the picker links by key and parent key.
 * districtProvince yields the number that decides between the national and the one-province form
 * of districtNodes; countyNodes later adds the level below a prefecture. The key letters shift by
 * one level between the two forms, so callers go by the part after the letter, which districtCode
 * completes to a full code.
 */
#include "forms/pickers/DistrictTree.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"

#include <QCoreApplication>

namespace {
// Applied in districtNodes alone; counties of such codes stay out because their prefecture never
// gets a node to open.
bool neverShown(const QString& code) {
  return code.startsWith(QLatin1String("20")) || code.startsWith(QLatin1String("30"));
}
}  // namespace

namespace forms {

db::ReadResult<int> districtProvince(db::Connection& connection) {
  const auto rows = connection.query(QStringLiteral("select * from %1").arg(schema::kParameterTable));
  if (!rows) return rows.error();
  if (rows.isEmpty()) return 0;
  return int(vb::val(db::FieldText(rows.at(0), QStringLiteral("发证机关")).left(2)));
}

db::ReadResult<std::vector<DistrictNode>> districtNodes(db::Connection& connection, int province,
                                                        const DistrictTreeOptions& options) {
  std::vector<DistrictNode> nodes;
  int running = 0;
  // 10 selects the national form, which reads only codes ending in "00", that is provinces and
  // prefectures of the whole country.
  const bool national = province == 10;
  const auto rows =
      national
          ? connection.query(QStringLiteral("select * from %1 WHERE RIGHT(代码,2)='00' ORDER BY 代码;")
                                 .arg(schema::kDistrictCodeTable))
          : connection.query(
                QStringLiteral("select * from %1 where left(代码,2)=? ORDER BY 代码;").arg(schema::kDistrictCodeTable),
                {QString::number(province)});
  if (!rows) return rows.error();
  for (const db::Record& row : rows) {
    const QString code = db::FieldText(row, QStringLiteral("代码"));
    if (neverShown(code)) continue;
    const QString name = db::FieldText(row, QStringLiteral("名称"));
    // In one province, 320000 becomes "root" and 320500 becomes "A3205" beneath it. Code order
    // puts each parent before its children, which the picker needs because it drops a node whose
    // parent is not there yet.
    if (!national) {
      if (code.endsWith(QLatin1String("0000"))) {
        nodes.push_back({QStringLiteral("root"), name, {}});
      } else if (code.endsWith(QLatin1String("00"))) {
        const QString key = QStringLiteral("A") + code.left(4);
        nodes.push_back({key, name, QStringLiteral("root")});
        // The child makes the prefecture expandable before its counties are read. The running
        // number keeps each placeholder's key distinct.
        nodes.push_back({QStringLiteral("B") + QString::number(running++), QStringLiteral("NULL"), key});
      }
    } else if (code.endsWith(QLatin1String("0000"))) {
      if (code.startsWith(QLatin1String("10"))) {
        // Without the national root this row yields no node, and the provinces get an empty parent
        // key instead.
        if (options.nationalRoot) nodes.push_back({QStringLiteral("root"), QStringLiteral("Ostrovar"), {}});
      } else {
        nodes.push_back(
            {QStringLiteral("A") + code.left(2), name, options.nationalRoot ? QStringLiteral("root") : QString()});
      }
    } else {
      // In the national form 320500 becomes "B3205" under "A32", and its placeholder moves on to
      // the letter C.
      const QString key = QStringLiteral("B") + code.left(4);
      nodes.push_back({key, name, QStringLiteral("A") + code.left(2)});
      nodes.push_back({QStringLiteral("C") + QString::number(running++), QStringLiteral("NULL"), key});
    }
    // The screen stays responsive while the tree fills.
    QCoreApplication::processEvents();
  }
  return nodes;
}

// Works for both forms: "A3205" and "B3205" each give 3205 once the letter is cut. Counties get no
// placeholder, so they are the leaves.
db::ReadResult<std::vector<DistrictNode>> countyNodes(db::Connection& connection, const QString& prefectureKey) {
  std::vector<DistrictNode> nodes;
  const auto rows =
      connection.query(QStringLiteral("select * from %1 WHERE RIGHT(代码,2)<>'00' AND LEFT(代码,4)=? ORDER BY 代码;")
                           .arg(schema::kDistrictCodeTable),
                       {prefectureKey.mid(1)});
  if (!rows) return rows.error();
  for (const db::Record& row : rows) {
    const QString code = db::FieldText(row, QStringLiteral("代码"));
    nodes.push_back({QStringLiteral("C") + code, db::FieldText(row, QStringLiteral("名称")), prefectureKey});
  }
  return nodes;
}

QString districtCode(const QString& key, const QString& unitCode) {
  // The root key carries no digits, so its code comes from the authority text.
  if (key == QLatin1String("root")) return strings::TrimBlanks(unitCode).left(6);
  QString code = key.mid(1);
  // "A32" gives 320000 and "B3205" gives 320500; a county key such as "C320501" already holds six
  // digits and passes unchanged.
  if (code.size() == 2)
    code += QStringLiteral("0000");
  else if (code.size() == 4)
    code += QStringLiteral("00");
  return code;
}

}  // namespace forms
