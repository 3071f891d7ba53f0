/*
 * Builds the default wording of an expiry notice from one scanned row. The two months come out of
 * the row's validity text and are put into a fixed letter together with the holder, the licence
 * number and the unit's name.
 */
#include "veltrane/documents/ExpiryNotice.h"

#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"

namespace documents {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

/// "yyyy年m月" of the eight characters "yyyy年mm月" of the validity; "" when they are no date.
QString validityMonth(const QString& part) {
  const std::optional<QDate> month = vb::cDate(part);
  return month ? vb::format(*month, u"yyyy年m月") : QString();
}

}  // namespace

// Validity has 17 characters, eight on each side of 至, so "2019年03月至2024年03月" gives "2019年3月" from
// left(8) and "2024年3月" from right(8). An empty validity leaves both months blank in the sentence.
// The start month is used twice, as the month of receipt and as the beginning of the term.
DocumentTexts defaultExpiryNotice(const ExpiryRow& row, const QString& unitCode, const QDate& today) {
  const QString start = row.validity.isEmpty() ? QString() : validityMonth(row.validity.left(8));
  const QString end = row.validity.isEmpty() ? QString() : validityMonth(row.validity.right(8));
  DocumentTexts texts;
  texts.date = vb::format(today, u"yyyy年m月d日");
  texts.body = row.holder + QStringLiteral("：") + kLineEnd + QStringLiteral("    你单位于") + start +
               QStringLiteral("在") + unitCode.mid(6).trimmed() + QStringLiteral("领取采矿许可证（证号：") +
               row.licence + QStringLiteral("），有效期自") + start + QStringLiteral("至") + end +
               QStringLiteral("，现已（即将）到期，") +
               QStringLiteral(
                   "根据《矿产资源开采登记管理办法》的有关规定，你单位应在许可证有效期届满的30日前，"
                   "到登记管理机关办理延续或注销登记手续，逾期不办理有关手续的，将按有关规定予以处罚。") +
               kLineEnd + kLineEnd + QStringLiteral("   特此通知") + kLineEnd + kLineEnd + kLineEnd;
  return texts;
}

}  // namespace documents
