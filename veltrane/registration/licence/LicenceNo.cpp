/*
 * Takes licence numbers, authority codes and dates apart by character position, without touching
 * the database. The other licence code builds on these rules, so the positions used here must
 * agree with the left and right expressions in its SQL.
 */
#include "veltrane/registration/licence/LicenceNo.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/TextHelpers.h"

namespace registration {

namespace licenceno {

QString splitSuffix() {
  return QStringLiteral("(分立)");
}

QString lookupNumber(const QString& number) {
  return number.left(kLength);
}

QChar typeDigit(const QString& number) {
  return number.size() >= 9 ? number.at(8) : QChar();
}

bool sameSerialKey(const QString& a, const QString& b) {
  return a.left(8) == b.left(8) && a.right(4) == b.right(4);
}

QStringList typeEntries(const QString& caseTable) {
  if (caseTable == schema::kRegisterTable) return {QStringLiteral("1 新立"), QStringLiteral("4 换证")};
  if (caseTable == schema::kChangeTable) return {QStringLiteral("2 变更")};
  if (caseTable == schema::kExtensionTable) return {QStringLiteral("3 延续"), QStringLiteral("8 补发")};
  if (caseTable == schema::kTransferTable) return {QStringLiteral("6 转让")};
  return {};
}

// The order of the tests matters, because a code ending "0000" also ends "00"; tested later,
// 120000 would be offered twice. 120000 gives 100000 as its second code, 123400 gives 120000, and
// 123456 gives 123400.
QStringList authorityCodes(const QString& unitCode) {
  const QString own = strings::TrimBlanks(unitCode).left(6);
  const QString national = QStringLiteral("100000");
  if (own == national) return {own};
  if (own.endsWith(QStringLiteral("0000"))) return {own, national};
  if (own.endsWith(QStringLiteral("00"))) return {own, own.left(2) + QStringLiteral("0000")};
  return {own, own.left(4) + QStringLiteral("00")};
}

QString yearDigits(const QString& issueDate) {
  // "2024-3-5" gives "24".
  return issueDate.mid(2, 2);
}

bool isDigits(const QString& text, int length) {
  if (text.size() != length) return false;
  // Comparing with '0' and '9' admits ASCII digits only; QChar::isDigit would also accept digits
  // of other scripts.
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace licenceno

}  // namespace registration
