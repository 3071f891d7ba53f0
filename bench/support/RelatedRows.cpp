/*
 * Copies the plain synthetic register and fills the tables around its rights with insert-select
 * statements run in one transaction. The work is done on the first call, and its result, the path
 * or an empty string after a failure, is kept for the process, so a failed attempt is not
 * repeated. Each statement reads only the register table, so none depends on rows added by
 * another.
 */
#include "bench/support/RelatedRows.h"

#include "bench/support/BenchSupport.h"

#include "common/core/db/Connection.h"
#include "common/core/upgrade/WorkFile.h"

#include <QStringList>
#include <cstdio>

namespace bench {

namespace {

// A pending right fails 项目类型>1000 whether it holds 10 or Null, since a comparison with Null is not
// true. Right 20, if registered, gets two fee rows, the document number 湘国土资矿字〔2024〕20号 and, as 20
// % 10 is 0, one change.
const QStringList kRelatedRows = {
    QStringLiteral("insert into 采矿权缴费 (许可证号,缴费年度,采矿权人,矿区面积,实缴使用费,应缴使用费,缴费日期,"
                   "项目档案号) select 许可证号,'2023',申请人,矿区面积,矿区面积*1000,矿区面积*1000,受理日期,"
                   "项目档案号 from 采矿申请登记 where 项目类型>1000"),
    QStringLiteral("insert into 采矿权缴费 (许可证号,缴费年度,采矿权人,矿区面积,实缴使用费,应缴使用费,缴费日期,"
                   "项目档案号,备注) select 许可证号,'2024',申请人,矿区面积,矿区面积*1000,矿区面积*1000,受理日期,"
                   "项目档案号,'补缴' from 采矿申请登记 where 项目类型>1000"),
    QStringLiteral("insert into 发文记录 (序号,申请序号,项目类型,公文类别,文号,发文时间,正文,许可证号,项目档案号) "
                   "select 申请序号,申请序号,项目类型,'采矿许可证','湘国土资矿字〔2024〕'||申请序号||'号',受理日期,"
                   "审查人意见,许可证号,项目档案号 from 采矿申请登记 where 项目类型>1000"),
    QStringLiteral("insert into 采矿变更登记 (申请序号,项目类型,许可证号,原许可证号,项目档案号,申请人,矿山名称,"
                   "变更原因,矿区面积,区域坐标,东经起,东经止,北纬起,北纬止,受理日期) select 申请序号,1030,许可证号,"
                   "许可证号,项目档案号,申请人,矿山名称,'变更采矿权人名称',矿区面积,区域坐标,东经起,东经止,北纬起,"
                   "北纬止,受理日期 from 采矿申请登记 where 项目类型>1000 and 申请序号 % 10 = 0"),
};

}  // namespace

const QString& registerWithRelatedRows() {
  static const QString path = [] {
    const QString& plain = syntheticRegisterFile();
    if (plain.isEmpty()) return QString();
    const QString file = scratchFile(QStringLiteral("related.mdb"));
    if (!workfile::copyTemplate(plain, file)) return QString();
    db::Connection connection;
    if (!connection.openFile(file) || !connection.beginTransaction()) return QString();
    for (const QString& sql : kRelatedRows)
      if (const db::DbResult r = connection.execute(sql); !r) {
        std::fprintf(stderr, "cannot add related rows: %s\n", qPrintable(r.message));
        return QString();
      }
    return connection.commit() ? file : QString();
  }();
  return path;
}

}  // namespace bench
