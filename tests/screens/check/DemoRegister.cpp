/*
 * Builds a register filled with sample cases for a screen walk to open. makeDemoRegister() copies
 * the template, creates the map library, lets addCases() insert the case rows and the parameter
 * row, and writes rud.ini last, once the rest has worked. The case rows share one set of values
 * from caseValues(), of which insertCase() keeps those the table has columns for. Failures travel
 * upward as text, an empty string meaning success, and end in DemoRegister::error.
 */
#include "DemoRegister.h"

#include "support/TempProgramFolder.h"

#include "common/core/db/Connection.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/RudIni.h"
#include "mapengine/MapLibrary.h"

#include <QDate>
#include <QFile>
#include <QVariantMap>

namespace screencheck {

namespace {

// Of the wide digits: a licence number of the ones (1100000410001) is narrower than most and fits
// columns that cut others in two.
const QString kLicence = QStringLiteral("1100002610008");

// The values a case row may carry; each table takes the columns it has. Dates, numbers and units are
// written as wide as a clerk's entries come (two-digit months and days, a telephone number with a
// four-digit area code), so that a box too narrow for them shows.
QVariantMap caseValues(const QString& mine) {
  const QDate accepted(2016, 10, 28);
  // The four bounds are decimal degrees around both blocks of twoBlockCoordinates(), which packs
  // degrees and minutes: 117.0500 there is 117°05′, here 117 + 5/60 = 117.0833, and 117.0900
  // becomes 117.15. The depths 120 and -300 are likewise the outermost of the two blocks, so these
  // values must change together with the coordinates.
  return {
      {QStringLiteral("矿山名称"), mine},
      {QStringLiteral("名称"), mine},
      {QStringLiteral("申请人"), QStringLiteral("平谷区金海矿业有限公司")},
      {QStringLiteral("采矿权人"), QStringLiteral("平谷区金海矿业有限公司")},
      {QStringLiteral("法定代表人"), QStringLiteral("王建国")},
      {QStringLiteral("地址"), QStringLiteral("北京市平谷区金海湖镇")},
      {QStringLiteral("电话"), QStringLiteral("0311-87654321")},
      {QStringLiteral("邮编"), QStringLiteral("101200")},
      {QStringLiteral("经济类型"), QStringLiteral("110")},
      {QStringLiteral("开采矿种"), QStringLiteral("金矿")},
      {QStringLiteral("开采方式"), QStringLiteral("地下开采")},
      {QStringLiteral("设计规模"), 30},
      {QStringLiteral("生产规模"), 30},
      {QStringLiteral("区域坐标"), twoBlockCoordinates()},
      {QStringLiteral("东经起"), 117.0833},
      {QStringLiteral("东经止"), 117.15},
      {QStringLiteral("北纬起"), 40.0667},
      {QStringLiteral("北纬止"), 40.0833},
      {QStringLiteral("采深上限"), 120},
      {QStringLiteral("采深下限"), -300},
      {QStringLiteral("矿区面积"), 3.4046},
      {QStringLiteral("采矿权使用费"), 4},
      {QStringLiteral("受理日期"), accepted},
      {QStringLiteral("有效期限"), QStringLiteral("10")},
      {QStringLiteral("有效期起"), QDate(2016, 12, 15)},
      {QStringLiteral("有效期止"), QDate(2026, 11, 30)},
      {QStringLiteral("签发时间"), QDate(2016, 12, 15)},
      {QStringLiteral("投资额"), 1250.5},
      {QStringLiteral("投资额单位"), QStringLiteral("万元")},
      {QStringLiteral("注册资金"), 800},
      {QStringLiteral("注册资金单位"), QStringLiteral("万元")},
      {QStringLiteral("签发"), QStringLiteral("张局长")},
      {QStringLiteral("审核"), QStringLiteral("陈科长")},
      {QStringLiteral("复核"), QStringLiteral("刘处长")},
      {QStringLiteral("填表人"), QStringLiteral("李明")},
      {QStringLiteral("审查人"), QStringLiteral("赵工")},
      {QStringLiteral("审查人意见"), QStringLiteral("资料齐全，同意登记。")},
      {QStringLiteral("行政区代码"), QStringLiteral("110117")},
      {QStringLiteral("所在行政区"), QStringLiteral("110117")},
      {QStringLiteral("类别"), QStringLiteral("国家规划矿区")},
      {QStringLiteral("批准机关"), QStringLiteral("国土资源部")},
      {QStringLiteral("区域名称"), mine},
      {QStringLiteral("区域类别"), QStringLiteral("国家规划矿区")},
      {QStringLiteral("批准机关及文号"), QStringLiteral("国土资源部 国土资发〔2016〕128号")},
      {QStringLiteral("区域面积"), 3.4046},
  };
}

// Inserts the values the table has columns for.
QString insertCase(db::Connection& conn, const QString& table, QVariantMap values) {
  const db::TableDef* def = db::schemaTable(table);
  if (!def) return QStringLiteral("no table ") + table;
  QStringList columns;
  QVariantList row;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    // A key the table lacks is dropped without an error, which lets one map serve tables of
    // different columns; check the spelling of a new key against the schema.
    if (!def->column(it.key())) continue;
    columns << it.key();
    row << it.value();
  }
  const db::DbResult inserted = conn.insertRow(table, columns, row);
  return inserted.ok ? QString() : table + QStringLiteral(": ") + inserted.message;
}

QString addCases(db::Connection& conn) {
  struct Case {
    const char* table;
    int serial;
    int type;  // 0: the table has no 项目类型
    const char* mine;
  };
  const Case cases[] = {
      {"采矿申请登记", 1, 1010, "金海金矿"},    {"采矿申请登记", 2, 10, "将军关金矿"},
      {"采矿变更登记", 1, 20, "金海金矿"},      {"采矿延续登记", 1, 30, "金海金矿"},
      {"采矿转让登记", 1, 60, "金海金矿"},      {"采矿注销登记", 1, 90, "金海金矿"},
      {"划定矿区范围", 1, 10, "黄松峪铁矿"},    {"划定矿区范围", 2, 1010, "大华山铁矿"},
      {"国家规划区域", 1, 0, "平谷金矿规划区"},
  };
  for (const Case& c : cases) {
    // A fresh map for each row, so the licence number set for one case cannot carry over into the
    // next.
    QVariantMap values = caseValues(QString::fromUtf8(c.mine));
    values.insert(QStringLiteral("申请序号"), c.serial);
    if (c.type) values.insert(QStringLiteral("项目类型"), c.type);
    // The registered right and the cases on it carry its licence number.
    if (c.type >= 1000 || (c.type >= 20 && c.type < 100)) {
      // Of the types listed above, 1010, 20, 30, 60 and 90 get here; 10 and 0 do not, and their
      // rows carry no licence number.
      values.insert(QStringLiteral("许可证号"), kLicence);
      values.insert(QStringLiteral("原许可证号"), kLicence);
      values.insert(QStringLiteral("项目档案号"), kLicence);
    }
    if (const QString error = insertCase(conn, QString::fromUtf8(c.table), values); !error.isEmpty()) return error;
  }
  // Columns and values pair by position, eight of each, so the two lists must be edited together.
  const db::DbResult parameters =
      conn.insertRow(schema::kParameterTable,
                     {QStringLiteral("发证机关"), QStringLiteral("使用费"), QStringLiteral("许可证到期提示"),
                      QStringLiteral("受理超期提示"), QStringLiteral("交款提示"), QStringLiteral("受理期限"),
                      QStringLiteral("提前提示"), QStringLiteral("文号1")},
                     {QStringLiteral("110000 北京市国土资源局"), QStringLiteral("1000"), false, true, true,
                      QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("京国土")});
  return parameters.ok ? QString() : parameters.message;
}

}  // namespace

QString twoBlockCoordinates() {
  // After the count of blocks, each block gives its corner count, then number, longitude and
  // latitude for each corner, then its depths (120,-300 and 80,-200). The corner numbers run on
  // from the first block (1 to 4) into the second (5 to 8).
  return QStringLiteral(
      "2,4,1,117.0500,40.0500,2,117.0700,40.0500,3,117.0700,40.0400,4,117.0500,40.0400,120,-300,1号矿体,1,"
      "4,5,117.0800,40.0500,6,117.0900,40.0500,7,117.0900,40.0400,8,117.0800,40.0400,80,-200,2号矿体,1,");
}

DemoRegister makeDemoRegister(const TempProgramFolder& folder) {
  DemoRegister demo;
  demo.registerPath = folder.filePath(QStringLiteral("采矿权登记.mdb"));
  demo.mapPath = folder.filePath(QStringLiteral("矿业权图.gpkg"));
  demo.licence = kLicence;
  // QFile::copy() does not overwrite, so a register already in the folder ends the call here. The
  // paths and the licence are filled in by then, so a caller must go by error to know whether the
  // register was made.
  if (!QFile::copy(folder.filePath(QStringLiteral("采矿权.SYS")), demo.registerPath)) {
    demo.error = QStringLiteral("cannot copy 采矿权.SYS");
    return demo;
  }
  // The copy takes over the template's permissions; a read-only template would otherwise give a
  // register that cannot take the inserts below.
  QFile(demo.registerPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  if (mapengine::MapLibrary::createEmpty(demo.mapPath) != mapengine::MapError::None) {
    demo.error = QStringLiteral("cannot make the map library");
    return demo;
  }
  {
    // conn lives only in this block, so it is destroyed before rud.ini is written and before the
    // paths are handed back.
    db::Connection conn;
    if (!conn.openFile(demo.registerPath).ok) {
      demo.error = QStringLiteral("cannot open the register");
      return demo;
    }
    demo.error = addCases(conn);
  }
  // An error from addCases() is kept rather than replaced, and rud.ini is then not written.
  if (demo.error.isEmpty() &&
      !config::writeRudIni(folder.filePath(QStringLiteral("rud.ini")), {false, demo.registerPath, demo.mapPath}).ok())
    demo.error = QStringLiteral("cannot write rud.ini");
  return demo;
}

}  // namespace screencheck
