/*
 * Splits the register into one SQLite database per chosen province by way of two scratch files: an
 * extraction copy of the configured data, and a work table DBDIVIDE that holds, per case and kind,
 * the codes of the provinces it reaches into. The order is fixed: the extraction is filled first,
 * then the cases are listed with the code '0', then each chosen province adds its code, and only
 * then are the province files written by filtering the extraction on those codes. DBDIVIDE is the
 * only link between the map side and the written rows, so both sides bring 申请序号 to the same text
 * form before it is matched.
 */
#include "veltrane/exchange/ProvinceSplit.h"
#include "veltrane/exchange/ExchangeTexts.h"

#include "veltrane/exchange/ColumnClass.h"
#include "veltrane/exchange/StoredDate.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TableCopy.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunDisplay.h"
#include "common/core/upgrade/StructureCopy.h"
#include "common/core/upgrade/WorkFile.h"
#include "mapengine/GeometryOps.h"
#include "mapengine/MapEntity.h"
#include "mapengine/MapLayer.h"
#include "mapengine/MapLibrary.h"

#include <QDateTime>
#include <QFile>

namespace exchange {

namespace {

// Left out of the extraction even when the configuration names them; there these tables keep what
// the template file brought.
const QStringList kCodeTables = {schema::kMineralCodeTable, schema::kMineralClassTable, schema::kDistrictCodeTable,
                                 schema::kGlossaryTable, QStringLiteral("新旧图幅对照表")};

// A date the split does not copy: a year from 100 to 1800.
std::optional<QDateTime> oldDate(const QVariant& v) {
  // Both limits count as old: the years 100 and 1800 are caught, 99 and 1801 are copied as they
  // stand. A value that storedDate does not read as a date gives nullopt too, and is copied
  // unchanged.
  const std::optional<QDateTime> date = storedDate(v);
  if (!date) return std::nullopt;
  const int year = date->date().year();
  return year >= 100 && year <= 1800 ? date : std::nullopt;
}

// The 申请序号 of a case as the work table keeps it: the number as text.
QString serialText(const QVariant& v) {
  // " 0123 " becomes "123", while "A12 " is no number and is only trimmed to "A12". listCases and
  // assign both go through here, since the update in assign finds its row by equality of this
  // text.
  bool number = false;
  const qint64 n = v.toString().trimmed().toLongLong(&number);
  return number ? QString::number(n) : v.toString().trimmed();
}

}  // namespace

// The number is the 类型 in DBDIVIDE and, less one, the index into the queries of listCases, so the
// two must be changed together. Kinds 1 and 2 have layers of their own but write to the same
// table.
const std::vector<ProvinceSplit::Kind>& ProvinceSplit::kinds() {
  static const std::vector<Kind> all = {
      {1, QStringLiteral("采矿申请受理"), schema::kRegisterTable},
      {2, schema::kRegisterTable, schema::kRegisterTable},
      {3, schema::kDelineationTable, schema::kDelineationTable},
      {4, schema::kPlanningAreaTable, schema::kPlanningAreaTable},
  };
  return all;
}

db::ReadResult<QStringList> ProvinceSplit::provinceChoices(db::Connection& main) {
  QStringList names;
  const QString provinces = QStringLiteral("select 代码, 名称 from ") + schema::kDistrictCodeTable +
                            QStringLiteral(" where RIGHT(代码,4)='0000' AND 代码<'700000' order by 代码");
  const db::DbResult read = main.forEachRow(provinces, [&](const db::Record& row) {
    // The codes are compared as text: '650000' is below '700000' and '710000' is not. '100000'
    // passes the query, and is dropped here.
    if (!db::FieldText(row, QStringLiteral("代码")).startsWith(QStringLiteral("10")))
      names << db::FieldText(row, QStringLiteral("名称"));
    return true;
  });
  if (!read) return read;
  return names;
}

bool ProvinceSplit::copyConfiguredTable(const DivideConfig& config, int index, const QString& table,
                                        db::Connection& extraction) {
  mDisplay.setStatus(QStringLiteral("正在提取[") + table + QStringLiteral("]..."));
  const auto counted = mMain.scalar(QStringLiteral("select count(*) from ") + table);
  // False ends the whole extraction, so a configured table must exist in the extraction copy as
  // well as in the register. An empty table is no failure: the next lines pass it over.
  if (!counted || !extraction.tableExists(table)) return false;
  const qint64 rows = counted->toLongLong();
  if (rows <= 0) return true;
  mDisplay.startProgress(rows);
  QStringList taken;  // the target's fields the configuration takes
  // Starts from the target's columns, so a configured field that the target lacks is left out
  // without a failure.
  for (const QString& field : extraction.columns(table))
    if (config.Cfg_HasField(index, field)) taken << field;
  bool missingField = false;
  ui::HeldMessages later;  // a bad date is told after the copy's transaction
  db::TableCopy copy(mMain, extraction);
  copy.setRowHook([&](qint64 number, const db::Record& source, db::TableCopy::Row& row) {
    // The row is built anew from the taken fields alone; whatever it held on entry is dropped.
    row.columns.clear();
    row.values.clear();
    for (const QString& field : taken) {
      const int at = source.fields().indexOf(field);
      if (at < 0) {
        // Noted outside the hook, so that the function returns false for a field the register
        // lacks whatever the copy itself reports.
        missingField = true;
        return false;
      }
      const QVariant v = source.value(at);
      // Only columns of class 2 are looked at. A date in the year 200 is reported and written as
      // null, and the rest of its row is still copied.
      const std::optional<QDateTime> old = columnClass(table, field) == 2 ? oldDate(v) : std::nullopt;
      if (old) {
        ui::critical(mParent, upgrade::StructureCopy::badDateText(table, number, field, *old), QStringLiteral("错误"));
        row.columns << field;
        row.values << QVariant();
        continue;
      }
      row.columns << field;
      row.values << v;
    }
    mDisplay.stepProgress();
    return true;
  });
  const db::DbResult copied = copy.copyFrom(
      [&](const std::function<bool(const db::Record&)>& visit) {
        return mMain.forEachRow(QStringLiteral("select * from ") + table, visit);
      },
      table);
  mDisplay.hideProgress();
  return copied && !missingField;
}

bool ProvinceSplit::Extract_Data(const DivideConfig& config, db::Connection& extraction) {
  mDisplay.setBusy(true);
  // A server may list a table once per schema on its search path; each is copied once.
  QStringList tables = mMain.tables();
  tables.removeDuplicates();
  for (const QString& table : tables) {
    if (kCodeTables.contains(table)) continue;
    // A negative index means that the configuration does not name the table: it is passed over,
    // and the extraction goes on.
    const int index = config.Find_CfgTable(table);
    if (index >= 0 && !copyConfiguredTable(config, index, table, extraction)) {
      mDisplay.setBusy(false);
      return false;
    }
  }
  mDisplay.setBusy(false);
  mDisplay.setStatus(QStringLiteral("数据提取完成..."));
  return true;
}

db::ReadResult<std::vector<Province>> ProvinceSplit::provinces() {
  std::vector<Province> out;
  const db::DbResult read =
      mMapDb.forEachRow(QStringLiteral("select * from 省行政区 where NAME<>'台湾省'"), [&](const db::Record& row) {
        out.push_back({row.value(QStringLiteral("Oid")).toLongLong(), db::FieldText(row, QStringLiteral("Name")),
                       db::FieldText(row, QStringLiteral("geo_code"))});
        return true;
      });
  if (!read) return read;
  return out;
}

// Fills DBDIVIDE with one row per case and kind, in one transaction that is committed only when
// all four lists are in. The '0' stands for "no province yet"; assign tests for exactly this
// value.
db::DbResult ProvinceSplit::listCases(db::Connection& extraction, db::Connection& divide) {
  const QString lists[] = {
      QStringLiteral("select distinct 申请序号 from ") + schema::kRegisterTable +
          QStringLiteral(" where 项目类型 <1000 and 项目类型 >0"),
      QStringLiteral("select distinct 申请序号 from ") + schema::kRegisterTable +
          QStringLiteral(" where 项目类型 >1000"),
      QStringLiteral("select distinct 申请序号 from ") + schema::kDelineationTable,
      QStringLiteral("select distinct 申请序号 from ") + schema::kPlanningAreaTable,
  };
  db::Transaction tx(divide);
  if (!tx.started()) return tx.startResult();
  for (int kind = 1; kind <= 4; ++kind) {
    // Kind 1 is read from the extraction copy, so Extract_Data must have run before.
    db::Connection& from = kind == 1 ? extraction : mMain;
    std::vector<QVariantList> rows;
    const db::DbResult read = from.forEachRow(lists[kind - 1], [&](const db::Record& row) {
      rows.push_back({serialText(row.value(0)), kind, QStringLiteral("0")});
      return true;
    });
    if (!read) return read;
    if (rows.empty()) continue;
    if (const db::DbResult r = divide.executeMany(
            QStringLiteral("insert into DBDIVIDE (申请序号, 类型, 政区编码) values (?, ?, ?)"), rows);
        !r)
      return r;
  }
  return tx.commit();
}

db::DbResult ProvinceSplit::assign(const Province& province, db::Connection& divide) {
  const mapengine::MapEntity area = mLibrary.entity(province.oid);
  // A province without a valid entity on the map gets no cases, and the split goes on with the
  // next one.
  if (!area.isValid()) return db::DbResult::success();
  db::Transaction tx(divide);
  for (const Kind& kind : kinds()) {
    mapengine::MapLayer layer = mLibrary.layer(kind.layer);
    if (!layer.isValid()) continue;
    for (const qint64 oid :
         layer.selectInArea(area.figure(), mapengine::SelectMode::Intersects, mapengine::EntityType::Area)) {
      // A case counts in the province when its figure reaches into it, not when it only touches it.
      if (!mapengine::GeometryOps::relation(mLibrary.entity(oid).figure(), area.figure(),
                                            mapengine::SpatialRelation::Overlaps))
        continue;
      // The layer's name is also its attribute table in the map database, where the entity's id
      // leads to the case.
      const auto found = mMapDb.scalar(QStringLiteral("select 申请序号 from %1 where OID=?").arg(layer.name()), {oid});
      if (!found) return found.error();
      const QVariant& serial = *found;
      if (serial.isNull()) continue;
      // The first province replaces the '0', later ones are appended: '0', then '110000', then
      // '110000,130000'. The code is bound twice, once for each branch. Two figures of one case in
      // the same province append the code twice, which does no harm, as write only asks whether
      // the code occurs.
      const db::DbResult r = divide.execute(
          QStringLiteral("update DBDIVIDE set 政区编码 = case when 政区编码='0' then ? else 政区编码 || ',' || ? end "
                         "where 申请序号=? and 类型=?"),
          {province.code, province.code, serialText(serial), kind.number});
      if (!r) return r;
    }
  }
  return tx.commit();
}

db::DbResult ProvinceSplit::write(const Province& province, const QString& targetDir, db::Connection& extraction,
                                  const QString& dividePath) {
  const QString target = targetDir + u'/' + province.name + QStringLiteral(".mdb");
  // A file of the same name from an earlier split is replaced, not added to.
  QFile::remove(target);
  if (!workfile::copyTemplate(ProgramFolder::filePath(QStringLiteral("采矿权.SYS")), target))
    return db::DbResult::failure(QStringLiteral("无法写入 ") + target);
  db::DbResult r = extraction.execute(QStringLiteral("attach database ? as divided"), {dividePath});
  if (!r) return r;
  r = extraction.execute(QStringLiteral("attach database ? as province"), {target});
  for (const Kind& kind : kinds()) {
    if (!r) break;
    // "select *" matches columns by position, which holds because the extraction and the target
    // are copies of the same template. The cast is needed because DBDIVIDE keeps 申请序号 as text. A
    // case with '110000,130000' is found for both codes, and so written to both files.
    r = extraction.execute(
        QStringLiteral("insert into province.%1 select * from main.%1 where cast(申请序号 as text) in "
                       "(select 申请序号 from divided.DBDIVIDE where 类型=? and 政区编码 like ?)")
            .arg(kind.table),
        {kind.number, QStringLiteral("%") + province.code + QStringLiteral("%")});
  }
  // Run after a failure too, since the next province attaches under the same two names on this
  // connection, and SQLite refuses a name in use. Their results are not taken into r, which keeps
  // the first failure.
  extraction.execute(QStringLiteral("detach database province"));
  extraction.execute(QStringLiteral("detach database divided"));
  return r;
}

void ProvinceSplit::DB_Devide_With_Province(const QString& selection, const QString& targetDir,
                                            db::Connection& extraction, const QString& dividePath) {
  mDisplay.setBusy(true);
  const auto read = provinces();
  const std::vector<Province>& all = *read;
  std::vector<Province> chosen;
  // The first two characters of the map's name decide, so 内蒙古自治区 is chosen when the selection
  // contains 内蒙, even if the two tables spell the rest differently.
  for (const Province& p : all)
    if (selection.contains(p.name.left(2))) chosen.push_back(p);
  db::DbResult r = read.error();
  {
    // Lives in a scope of its own, so that the work table's connection is closed before write
    // attaches the same file.
    db::Connection divide;
    if (r) r = divide.openFile(dividePath);
    if (r) r = listCases(extraction, divide);
    mDisplay.startProgress(qint64(all.size()));
    for (const Province& p : chosen) {
      if (!r) break;
      mDisplay.setStatus(QStringLiteral("正在处理[") + p.name + QStringLiteral("]数据..."));
      r = assign(p, divide);
      mDisplay.stepProgress();
    }
  }
  mDisplay.hideProgress();
  mDisplay.startProgress(qint64(all.size()));
  for (const Province& p : chosen) {
    // The first failure stops the writing; province files finished before it stay in the target
    // folder.
    if (!r) break;
    mDisplay.setStatus(QStringLiteral("正在写入[") + p.name + QStringLiteral("]数据..."));
    r = write(p, targetDir, extraction, dividePath);
    mDisplay.stepProgress();
  }
  mDisplay.hideProgress();
  mDisplay.setBusy(false);
  // A failure to assign or write is told here only: run returns true once the extraction has
  // succeeded.
  if (r)
    ui::information(mParent, QStringLiteral("完成数据库拆分..."), kTitle);
  else
    ui::critical(mParent, QStringLiteral("数据库拆分未完成！\r\n") + db::errorText(r), QStringLiteral("错误"));
}

bool ProvinceSplit::run(const DivideConfig& config, const QString& selection, const QString& targetDir) {
  const QString extractPath = ProgramFolder::scratchFilePath(QStringLiteral("KYQRELMOR.MDB"));
  const QString dividePath = ProgramFolder::scratchFilePath(QStringLiteral("Divide.MDB"));
  const auto removeScratch = [&] {
    QFile::remove(extractPath);
    QFile::remove(dividePath);
  };
  bool extracted = false;
  {
    // The scope closes the extraction copy before removeScratch, as Windows does not delete a file
    // that is still open.
    db::Connection extraction;
    // Each step needs the one before it, and the first to fail skips the rest; all of them end in
    // the one message below. DBDIVIDE is not created by this code: it comes with the second
    // template.
    extracted = workfile::copyTemplate(ProgramFolder::filePath(QStringLiteral("采矿权.SYS")), extractPath) &&
                workfile::copyTemplate(ProgramFolder::filePath(QStringLiteral("数据拆分配置文件.sys")), dividePath) &&
                extraction.openFile(extractPath) && Extract_Data(config, extraction);
    if (extracted) DB_Devide_With_Province(selection, targetDir, extraction, dividePath);
  }
  if (!extracted) ui::critical(mParent, QStringLiteral("数据库与矿业权数据库格式不符..."), QStringLiteral("错误"));
  removeScratch();
  return extracted;
}

}  // namespace exchange
