/*
 * Gives access to one row's values by column name or position and turns each into text, a number
 * or a date. Lookups by name get a position from Fields::indexOf, and an absent column's -1 passes
 * on to the position overloads, whose range check answers it with an empty value. The static
 * textOf, dateOf and dateOfText do the conversions, so a bare value converts exactly as one in a
 * row does. Nothing here reports a failure: Null, unknown columns and unreadable content all come
 * back as the empty or zero result.
 */
#include "common/core/db/Record.h"

#include <optional>

namespace db {

Fields::Fields(QStringList names) : mNames(std::move(names)) {
  mUpper.reserve(mNames.size());
  mPositions.reserve(mNames.size());
  for (qsizetype i = 0; i < mNames.size(); ++i) {
    mUpper << mNames.at(i).toUpper();
    if (!mPositions.contains(mNames.at(i))) mPositions.insert(mNames.at(i), int(i));  // the first of equal names wins
  }
}

int Fields::indexOf(const QString& name) const {
  // Names are mostly asked as they are spelled: an exact match first spares the upper-casing.
  if (const auto found = mPositions.constFind(name); found != mPositions.constEnd()) return found.value();
  // Reached for another spelling or an absent column. With columns "Name" and "NAME", each exact
  // spelling finds its own, while "name" finds the first.
  return int(mUpper.indexOf(name.toUpper()));
}

Record::Record(std::shared_ptr<const Fields> fields, std::vector<QVariant> values)
    : mFields(std::move(fields)), mValues(std::move(values)) {}

const Fields& Record::fields() const {
  // A default-made record has no column list; the shared empty one makes every name lookup on it
  // give -1.
  static const Fields empty;
  return mFields ? *mFields : empty;
}

QVariant Record::value(int position) const {
  if (position < 0 || position >= count()) return {};
  return mValues[size_t(position)];
}

QVariant Record::value(const QString& name) const {
  return value(fields().indexOf(name));
}

bool Record::isNull(const QString& name) const {
  const QVariant v = value(name);
  // An unknown column counts as null too; contains() tells the two apart.
  return !v.isValid() || v.isNull();
}

QString Record::text(const QString& name) const {
  return text(fields().indexOf(name));
}

QString Record::text(int position) const {
  if (position < 0 || position >= count()) return {};
  return textOf(mValues[size_t(position)]);
}

QString Record::textOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString("yyyy/MM/dd");
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = v.toDateTime();
    // A time of exactly midnight is taken as a plain date, so 2024/03/05 00:00:00 gives
    // "2024/03/05".
    return dt.time() == QTime(0, 0) ? dt.date().toString("yyyy/MM/dd") : dt.toString("yyyy/MM/dd hh:mm:ss");
  }
  // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", not
  // 0.30000000000000004.
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return QString::number(v.toDouble(), 'g', 15);
  return v.toString();
}

double Record::number(const QString& name) const {
  return number(fields().indexOf(name));
}

double Record::number(int position) const {
  bool ok = false;
  const double d = value(position).toDouble(&ok);
  return ok ? d : 0.0;
}

namespace {

/// "yyyy/MM/dd" or "yyyy-MM-dd" read digit by digit, as stored dates are almost always written (the
/// date parser is slow on a whole register); an invalid day of that form is no date. Nothing for any
/// other text.
std::optional<QDate> fixedWidthDate(QStringView t) {
  // The length is tested first, as the indexing after it relies on ten characters.
  if (t.size() != 10 || t[4] != t[7] || (t[4] != u'/' && t[4] != u'-')) return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8};
  const int widths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (int i = starts[p]; i < starts[p] + widths[p]; ++i) {
      if (t[i] < u'0' || t[i] > u'9') return std::nullopt;
      parts[p] = parts[p] * 10 + (t[i].unicode() - u'0');
    }
  const QDate d(parts[0], parts[1], parts[2]);
  // An impossible day such as 2023/02/30 returns a filled optional holding an invalid date, so
  // dateOfText stops there and skips the slow parser.
  return d.isValid() ? d : QDate();
}

}  // namespace

QDate Record::date(const QString& name) const {
  return date(fields().indexOf(name));
}

QDate Record::date(int position) const {
  if (position < 0 || position >= count()) return {};
  return dateOf(mValues[size_t(position)]);  // not copied: dates are read on every row of long scans
}

QDate Record::dateOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.typeId() == QMetaType::QString) return dateOfText(*static_cast<const QString*>(v.constData()));
  return dateOfText(v.toString());
}

QDate Record::dateOfText(QStringView text) {
  // Trimmed before the cut, so leading blanks don't use up the ten characters; "2024/03/05
  // 14:30:00" loses its time here.
  const QStringView t = text.trimmed().left(10);
  if (const std::optional<QDate> d = fixedWidthDate(t)) return *d;
  for (const char* fmt : {"yyyy/MM/dd", "yyyy-MM-dd"}) {
    const QDate d = QDate::fromString(t.toString(), QLatin1String(fmt));
    if (d.isValid()) return d;
  }
  return {};
}

void Record::setValue(int position, const QVariant& value) {
  // A position outside the row is ignored; the row never grows.
  if (position >= 0 && position < count()) mValues[size_t(position)] = value;
}

}  // namespace db
