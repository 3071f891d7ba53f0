/*
 * Turns box texts into column writes and stored values back into list choices, without touching a
 * draft or a screen. Text that cannot be converted gives unchanged(), so the stored value survives
 * a typing slip; null() comes only from empty boxes.
 */
#include "veltrane/registration/caselogic/RecordRules.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"

namespace registration {

namespace recordrules {

// An empty code also gives unchanged(), so this rule cannot clear the column.
ColumnWrite economicType(const QString& comboText) {
  const QString code = strings::StrBeforeDot(comboText);
  if (code.isEmpty()) return ColumnWrite::unchanged();
  if (const std::optional<double> number = vb::cDbl(code)) return ColumnWrite::of(*number);
  return ColumnWrite::unchanged();
}

ColumnWrite mineralCode(const QString& boxText) {
  const QString trimmed = strings::TrimBlanks(boxText);
  if (trimmed.isEmpty()) return ColumnWrite::null();
  const qsizetype blank = boxText.indexOf(u' ');
  const QString candidate = blank >= 0 ? boxText.left(blank) : trimmed.left(5);
  if (const std::optional<double> number = vb::cDbl(candidate)) return ColumnWrite::of(*number);
  return ColumnWrite::unchanged();
}

QString issueDateText(const QString& year, const QString& month, const QString& day) {
  QString text = year + u'/' + month;
  if (!day.isEmpty()) text += u'/' + day;
  return text;
}

ColumnWrite issueDate(const QString& year, const QString& month, const QString& day) {
  if (year.isEmpty() && month.isEmpty() && day.isEmpty()) return ColumnWrite::null();
  if (const std::optional<QDate> date = vb::cDate(issueDateText(year, month, day))) return ColumnWrite::of(*date);
  return ColumnWrite::unchanged();
}

QString cutToBytes(const QString& text, int size) {
  QString out = text;
  while (!out.isEmpty() && strings::AnsiByteLen(out) > size) {
    // A low surrogate at the end goes together with its high half, so no broken character remains.
    // With size 3, "张三" (4 bytes) becomes "张" (2 bytes).
    out.chop(out.size() >= 2 && out.at(out.size() - 1).isLowSurrogate() ? 2 : 1);
  }
  return out;
}

double districtNumber(const QString& text) {
  return vb::val(text);
}

int economicTypeEntry(const QStringList& entries, const QString& stored) {
  // Without this test an empty value would read as 0 and match entries that have no leading
  // number.
  if (strings::TrimBlanks(stored).isEmpty()) return -1;
  const double code = vb::val(stored);
  int chosen = -1;
  for (int i = 0; i < entries.size(); ++i)
    if (vb::val(entries.at(i)) == code) chosen = i;
  return chosen;
}

int entryContaining(const QStringList& entries, const QString& value) {
  // Every string contains the empty one, so an empty value would otherwise choose the first entry.
  if (value.isEmpty()) return -1;
  for (int i = 0; i < entries.size(); ++i)
    if (entries.at(i).contains(value, Qt::CaseSensitive)) return i;
  return -1;
}

QString reviewMineral(const QString& mineralBox, const QString& otherMinerals) {
  // "12345 金矿" with "银" gives "金矿、银".
  QString text = strings::StrAfterSpace(mineralBox);
  if (!otherMinerals.isEmpty()) text += QStringLiteral("、") + otherMinerals;
  return text;
}

std::optional<QString> reserveUnit(const QString& scaleUnit) {
  if (scaleUnit.size() <= 2) return std::nullopt;
  return scaleUnit.left(scaleUnit.size() - 2);
}

}  // namespace recordrules

}  // namespace registration
