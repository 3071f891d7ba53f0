#include "common/core/upgrade/DesignScale.h"

#include "common/core/runtime/VbNumbers.h"

#include <cmath>

bool DesignScale::needsScale(const QVariant& design, float scale) {
  if (scale == 0 || design.isNull()) return false;
  return std::abs(design.toDouble() - double(scale)) > 0.001;
}

float DesignScale::changeScale(const QString& licence) {
  db::DbResult r;
  const db::Recordset rows = mContext.work.query(
      QStringLiteral("select 生产规模 from 采矿变更登记 where 许可证号=? and 原许可证号<>?"), {licence, licence}, &r);
  if (!mContext.errors.check(r) || rows.isEmpty()) return 0;
  const QString text = rows.at(0).text(QStringLiteral("生产规模"));
  if (!vb::isNumeric(text)) return 0;
  return vb::cSng(vb::val(text)).value_or(0.0F);
}

void DesignScale::run() {
  if (!mContext.work.tableExists(QStringLiteral("采矿申请登记")) ||
      !mContext.work.tableExists(QStringLiteral("采矿变更登记")))
    return;
  db::DbResult r;
  const db::Recordset rows = mContext.work.query(
      QStringLiteral("select rowid as mrr_rowid, 许可证号, 设计规模 from 采矿申请登记 where 项目类型=1020"), {}, &r);
  if (!mContext.errors.check(r)) return;
  for (const db::Record& row : rows) {
    const float scale = changeScale(row.text(QStringLiteral("许可证号")));
    const QVariant design = row.value(QStringLiteral("设计规模"));
    // A design scale that is text and no number cannot be compared: reported, then overwritten.
    const bool unreadable =
        scale != 0 && design.typeId() == QMetaType::QString && !design.isNull() && !vb::isNumeric(design.toString());
    if (unreadable) mContext.errors.fail();
    if (unreadable || needsScale(design, scale))
      mContext.errors.check(mContext.work.execute(
          QStringLiteral("update 采矿申请登记 set 设计规模=? where rowid=?"),
          {QString::number(double(scale), 'g', 7).toDouble(), row.value(QStringLiteral("mrr_rowid"))}));
  }
}
