/*
 * Lists the hits of a query on a remote layer from a separate database file. A fixed table ties
 * each layer name to its database table, default columns, record filter and kind of serial number,
 * and every public call starts by looking the layer up there. load takes the keys from the hit
 * file and fetches the chosen columns key by key, while oidOf goes from an application number back
 * to a record. Each method opens the file through its own local connection, so no connection is
 * shared between calls.
 */
#include "veltrane/map/RemoteListing.h"

#include "veltrane/map/HitFile.h"

#include "common/core/db/Connection.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/text/TextFile.h"

namespace mapwindow {

namespace {

// Every filter ends in "oid=", because load appends the "?" for the key directly behind it.
const QString kRemoteListingOid = QStringLiteral(" where  oid=");

const std::vector<RemoteLayerRow>& rows() {
  // Each default name, the last one included, ends in a comma, which offeredColumns needs to
  // recognise it.
  const QString mining = QStringLiteral(
      "申请序号,许可证号,矿山名称,申请人,矿区面积,开采主矿种,其它主矿种,经济类型,设计规模,"
      "有效期起,有效期止,采深上限,采深下限,");
  const QString exploration = QStringLiteral(
      "申请序号,许可证号,项目名称,项目类型,申请人,勘查单位,经济类型,项目性质,"
      "地理位置,勘查矿种,总面积,有效期起,有效期止,首次设立时间,");
  const QString oilSurvey = QStringLiteral(
      "申请序号,许可证号,项目名称,国内国外,委托办理,项目类型,项目性质,地理位置,"
      "勘查矿种,总面积,有效期起,有效期止,首次设立时间,");
  const QString oilMining = QStringLiteral(
      "申请序号,许可证号,项目名称,国内国外,委托办理,项目类型,项目性质,地理位置,"
      "开采矿种,总面积,有效期起,有效期止,首次设立时间,");
  // Two layers can share one table, and the project type tells their records apart: 1001 to 1999
  // are registered, 1 to 999 pending.
  const QString registered = QStringLiteral(" where 项目类型>1000 and 项目类型<2000 and oid=");
  const QString pending = QStringLiteral(" where 项目类型<1000 and 项目类型>0 and oid=");
  // Built once and kept until the exit, so the returned reference stays valid. The last flag is
  // textKey, which tells oidOf whether the table's application number is compared as text or as a
  // number.
  static const std::vector<RemoteLayerRow> table = {
      {"远程采矿-采矿申请登记", "ck采矿申请登记", mining, kRemoteListingOid, false},
      {"远程采矿-国家规划区域", "ck国家规划区域", "区域名称,区域类别,区域面积,采深上限,采深下限,", kRemoteListingOid,
       false},
      {"远程采矿-划定矿区范围", "ck划定矿区范围",
       "申请序号,矿区名称,开采主矿种,矿区面积,规划规模,有效期起,有效期止,采深上限,采深下限,", kRemoteListingOid, false},
      {"远程探矿-勘查项目登记", "tk勘查项目登记", exploration, " where 项目类型<1000 and oid=", true},
      {"远程探矿-勘查项目受理", "tk勘查项目受理", exploration, " where 项目类型<2000 and oid=", true},
      {"远程探矿-国家规划区域", "tk国家规划区域", "区域名称,区域类别,区域面积,矿种,出资类型,出资性质,",
       kRemoteListingOid, false},
      {"远程探矿-地质调查", "tk地质调查",
       "申请序号,许可证号,项目名称,勘查单位,经济类型,地理位置,调查面积,有效期起,有效期止,", kRemoteListingOid, true},
      {"远程油气-油气勘查登记", "yq油气勘查登记", oilSurvey, registered, true},
      {"远程油气-油气勘查受理", "yq油气勘查登记", oilSurvey, pending, true},
      {"远程油气-油气Veltrane", "yq油气Veltrane", oilMining, registered, true},
      {"远程油气-油气采矿受理", "yq油气Veltrane", oilMining, pending, true},
      {"远程油气-油气地质调查", "yq油气地质调查",
       "申请序号,许可证号,项目名称,委托办理,工作类别,地理位置,调查面积,有效期起,有效期止,", kRemoteListingOid, true},
      {"远程油气-油气试采", "yq油气试采",
       "申请序号,项目名称,委托办理,试采构造及井号,受理日期,申请有效期起,申请有效期止,", kRemoteListingOid, true},
  };
  return table;
}

// The kind of right of a remote layer by its first four characters.
qint16 kindOf(const QString& layer) {
  if (layer.startsWith(u"远程探矿")) return 1;
  if (layer.startsWith(u"远程采矿")) return 2;
  if (layer.startsWith(u"远程油气")) return 3;
  return 0;
}

}  // namespace

std::optional<RemoteLayerRow> remoteLayerRow(const QString& layer) {
  for (const RemoteLayerRow& row : rows())
    if (row.layer == layer) return row;
  return std::nullopt;
}

std::vector<OfferedColumn> RemoteListing::offeredColumns(const QString& layer) const {
  std::vector<OfferedColumn> offered;
  const std::optional<RemoteLayerRow> row = remoteLayerRow(layer);
  db::Connection file;
  if (!row || !file.openFile(mDatabase)) return offered;
  // The added comma keeps a name that only begins a default from matching: "矿区," is not found in
  // "矿区面积,".
  for (const QString& column : file.columns(row->table))
    offered.push_back({column, row->defaults.contains(column + u',')});
  return offered;
}

ResultRows RemoteListing::load(const QString& hitFile, const QString& layer, const QStringList& columns) const {
  ResultRows result;
  // Headers and sizes are set before anything can fail, so an incomplete result still carries its
  // columns.
  result.headers = columns;
  result.sizes.assign(size_t(columns.size()), 0);
  const std::optional<RemoteLayerRow> row = remoteLayerRow(layer);
  db::Connection file;
  const TextFile::ReadResult lines = TextFile::readLines(hitFile);
  if (!row || columns.isEmpty() || !lines.result.ok() || !file.openFile(mDatabase)) {
    result.complete = false;
    return result;
  }
  const glossary::CodeCaches caches{mDic, mMinerals};
  // For a layer with the plain filter this gives "select 许可证号,矿山名称 from ck采矿申请登记 where  oid=?",
  // with the key bound for each hit.
  const QString select =
      QStringLiteral("select ") + columns.join(u',') + QStringLiteral(" from ") + row->table + row->hitFilter + u'?';
  const bool complete = HitFile::forEachKey(lines.lines, layer, [&](qint64 key) {
    const auto found = file.query(select, {key});
    // Holds the outcome of the latest query; a failure also makes the callback return false. A key
    // without a record adds no row and is no failure.
    result.read = found.error();
    if (!found) return false;
    for (const db::Record& record : found) {
      QStringList cells;
      for (int c = 0; c < record.count(); ++c) {
        const QVariant value = record.value(c);
        if (value.isNull()) {
          // Null still takes a cell, as skipping it would shift the later values under the wrong
          // headers.
          cells << QString();
          continue;
        }
        // columns[c] names the field because the select lists the columns in this same order.
        QString text = glossary::Code_To_Name(kindOf(layer), columns[c], value.toString(), caches);
        if (text.isEmpty()) {
          // Only a value stored with the date type is reformatted, to " 2020/03/05" with its
          // leading space; a date held as text stays as it is.
          const std::optional<QDate> date =
              value.typeId() == QMetaType::QDate ? value.toDate() : std::optional<QDate>{};
          text = date ? QStringLiteral(" ") + vb::format(*date, u"yyyy/mm/dd") : value.toString();
        }
        cells << text;
      }
      result.rows.push_back(cells);
    }
    return true;
  });
  if (!complete) result.complete = false;
  return result;
}

db::ReadResult<qint64> RemoteListing::oidOf(const QString& layer, const QString& serial) const {
  const std::optional<RemoteLayerRow> row = remoteLayerRow(layer);
  db::Connection file;
  // An unknown layer or a blank serial gives 0 as a successful result, so callers must test for 0
  // as well as for failure.
  if (!row || serial.trimmed().isEmpty()) return 0;
  if (const db::DbResult opened = file.openFile(mDatabase); !opened) return opened;
  // The serial "0123" is sought as the text "0123" in a textKey table and as the number 123 in the
  // others.
  const QVariant key = row->textKey ? QVariant(serial.trimmed()) : QVariant(vb::val(serial));
  // The layer's filter is not applied here, so two layers on one table search the same records.
  const auto oid = file.scalar(QStringLiteral("select Oid from %1 where 申请序号=?").arg(row->table), {key});
  if (!oid) return oid.error();
  return oid->toLongLong();
}

}  // namespace mapwindow
