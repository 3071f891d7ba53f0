#pragma once
// The rows that one window asks a registration screen to list (RegState::querySelection): the 申请序号 of the
// rows ticked in the record picker, or one licence number (the licence query and the case screens
// looking up a registered right). Kept as values, never as SQL text: the condition a screen runs
// carries placeholders, and the values travel as bound parameters.

#include <QList>
#include <QString>
#include <QVariantList>

namespace forms {

struct RecordSelection {
  QList<qint32> serials;  // 申请序号 in (...)
  QString licence;        // 许可证号 = licence, compared whole
  QString table;          // the case table the serials were picked from; "" when not told

  /// The rows picked by the record picker of a table (the table, when given, is the one the picker
  /// listed: only a screen of that table takes the rows).
  static RecordSelection bySerials(const QList<qint32>& serials, const QString& table = QString());
  /// A licence number as handed over (the caller trims or cuts it to 13 characters as its window does).
  static RecordSelection byLicence(const QString& licence);

  /// True when nothing is selected (neither serials nor a licence).
  bool isEmpty() const { return serials.isEmpty() && licence.isEmpty(); }
  /// True for rows picked for the case table (serials, picked from it or from an untold table).
  bool picksFrom(const QString& caseTable) const {
    return !serials.isEmpty() && (table.isEmpty() || table == caseTable);
  }
  void clear();

  /// The where-condition without "where": "申请序号 in(?,?)" or " 许可证号=? "; "" when empty.
  QString condition() const;
  /// The values for the placeholders of condition(), in order.
  QVariantList parameters() const;

  bool operator==(const RecordSelection&) const = default;
};

}  // namespace forms
