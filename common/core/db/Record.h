#pragma once
// One row of a result: values by column name (case-insensitive, as the old data providers matched
// field names) or by position.

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

/// Column names of a result, shared by all its rows.
class Fields {
 public:
  explicit Fields(QStringList names = {});
  int count() const { return int(mNames.size()); }
  const QString& name(int position) const { return mNames.at(position); }
  const QStringList& names() const { return mNames; }
  /// Position of a column, compared without regard to case; -1 when absent.
  int indexOf(const QString& name) const;

 private:
  QStringList mNames;
  QStringList mUpper;
  QHash<QString, int> mPositions;  // exact spelling -> first position
};

class Record {
 public:
  Record() = default;
  Record(std::shared_ptr<const Fields> fields, std::vector<QVariant> values);

  int count() const { return int(mValues.size()); }
  const Fields& fields() const;
  bool contains(const QString& name) const { return fields().indexOf(name) >= 0; }

  /// The raw value; an invalid QVariant for an unknown column or position.
  QVariant value(int position) const;
  QVariant value(const QString& name) const;
  bool isNull(const QString& name) const;

  /// The value as text: "" for Null or an unknown column. Dates come back as stored ("yyyy/mm/dd").
  QString text(const QString& name) const;
  QString text(int position) const;
  /// The value as a number: 0 for Null or text that is no number.
  double number(const QString& name) const;
  double number(int position) const;
  /// The value as a date; an invalid QDate for Null or text that is no date.
  QDate date(const QString& name) const;
  QDate date(int position) const;

  /// What text() and date() give for a value.
  static QString textOf(const QVariant& value);
  static QDate dateOf(const QVariant& value);
  /// What date() gives for a text value.
  static QDate dateOfText(QStringView text);

  void setValue(int position, const QVariant& value);
  const std::vector<QVariant>& values() const { return mValues; }

 private:
  std::shared_ptr<const Fields> mFields;
  std::vector<QVariant> mValues;
};

}  // namespace db
