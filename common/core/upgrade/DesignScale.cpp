/*
 * Corrects 设计规模 in register rows from the change register. run() first reduces the change register
 * to one text per licence, then walks the register rows, turns the text found into a float and
 * lets needsScale decide whether to write. Throughout, a scale of 0 stands for "nothing to apply".
 * A failed update goes to the error policy and the loop continues.
 */
#include "common/core/upgrade/DesignScale.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbNumbers.h"

#include <cmath>

namespace upgrade {

bool DesignScale::needsScale(const QVariant& design, float scale) {
  if (scale == 0 || design.isNull()) return false;
  // The tolerance absorbs single-precision noise: 0.1 held as a float is off by about 1.5e-9 and
  // counts as equal, while 5 against 5.01 is a change.
  return std::abs(design.toDouble() - double(scale)) > 0.001;
}

QHash<QString, QString> DesignScale::changeScales() {
  QHash<QString, QString> scales;
  const db::DbResult r =
      mContext.work.forEachRow(QStringLiteral("select 许可证号, 原许可证号, 生产规模 from ") + schema::kChangeTable +
                                   QStringLiteral(" order by rowid"),
                               [&](const db::Record& row) {
                                 const QString licence = row.text(schema::kLicenceNo);
                                 // Returning true only moves on to the next row; it does not end
                                 // the read.
                                 if (row.isNull(schema::kLicenceNo) || row.isNull(QStringLiteral("原许可证号")) ||
                                     row.text(QStringLiteral("原许可证号")) == licence)
                                   return true;
                                 // The first qualifying row wins even when its 生产规模 is no number.
                                 // scaleOf then gives 0 and the register row stays as it is,
                                 // although a later change row may hold a number.
                                 if (!scales.contains(licence))
                                   scales.insert(licence, row.text(QStringLiteral("生产规模")));
                                 return true;
                               });
  mContext.errors.check(r);
  return scales;
}

float DesignScale::scaleOf(const QString& text) {
  // VB's Val accepts a leading number, so a text such as "12x" would pass as 12; this test keeps
  // such texts out.
  if (!vb::isNumeric(text)) return 0;
  return vb::cSng(vb::val(text)).value_or(0.0F);
}

void DesignScale::run() {
  if (!mContext.work.tableExists(schema::kRegisterTable) || !mContext.work.tableExists(schema::kChangeTable)) return;
  // The change register is read once; without a change row that names a former licence no design
  // scale can change.
  const QHash<QString, QString> scales = changeScales();
  if (scales.isEmpty()) return;
  const auto rows = mContext.work.query(QStringLiteral("select rowid as mrr_rowid, 许可证号, 设计规模 from ") +
                                        schema::kRegisterTable + QStringLiteral(" where 项目类型=1020"));
  if (!mContext.errors.check(rows.error())) return;
  for (const db::Record& row : rows) {
    // A Null licence is not looked up, so it cannot match a key through its text form.
    const auto found =
        row.isNull(schema::kLicenceNo) ? scales.constEnd() : scales.constFind(row.text(schema::kLicenceNo));
    const float scale = found == scales.constEnd() ? 0 : scaleOf(*found);
    const QVariant design = row.value(QStringLiteral("设计规模"));
    // A design scale that is text and no number cannot be compared: reported, then overwritten.
    const bool unreadable =
        scale != 0 && design.typeId() == QMetaType::QString && !design.isNull() && !vb::isNumeric(design.toString());
    if (unreadable) mContext.errors.fail();
    // unreadable is tested on its own because needsScale reads such a text as 0 and would refuse a
    // scale like 0.0005. Seven digits are written because a float 0.1 widened to double is
    // 0.10000000149; going through the text "0.1" stores 0.1.
    if (unreadable || needsScale(design, scale))
      mContext.errors.check(mContext.work.execute(
          QStringLiteral("update ") + schema::kRegisterTable + QStringLiteral(" set 设计规模=? where rowid=?"),
          {QString::number(double(scale), 'g', 7).toDouble(), row.value(QStringLiteral("mrr_rowid"))}));
  }
}

}  // namespace upgrade
