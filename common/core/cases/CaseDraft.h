#pragma once
// A case row as plain values, between a screen's boxes and the stores: the columns the screen writes
// with their values (Null for an emptied box), the columns whose box value they cannot take, and the
// acceptance date the screen decides for a new case. A column the draft does not write keeps the
// value it has in the table (Null in a new row). The 项目类型 and the area coordinates are columns of
// the draft like the others; projectType() and coordinates() read them.
//
// The frame's binder turns the boxes into a draft; the record of each case screen adds its own
// columns; RecordStore::save writes the draft into the row, whole or not at all.

#include "common/core/db/Record.h"
#include "common/core/db/SchemaNames.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace casestore {

class CaseDraft {
 public:
  /// Writes a value into a column (an invalid QVariant writes Null); a later write of the column wins.
  void set(const QString& column, const QVariant& value);
  /// Marks a column whose box value the column cannot take: a draft with one is not stored.
  void refuse(const QString& column);
  /// A number box's text: Null when empty, the number when it reads as one; other text leaves the
  /// column as it is (markUnchanged).
  void setNumberText(const QString& column, const QString& text);
  /// A date box's text: Null when empty, the date when it reads as one; other text leaves the column.
  void setDateText(const QString& column, const QString& text);
  /// A column the screen writes but whose box leaves it as it is (a text that is no number or
  /// date): the row keeps its value, and must have the column.
  void markUnchanged(const QString& column);

  /// The written columns with their values, in the order first written.
  const db::Record& values() const { return mValues; }
  bool writes(const QString& column) const { return mValues.contains(column); }
  QVariant value(const QString& column) const { return mValues.value(column); }
  /// The columns refused so far (before the draft meets a row), in the order refused.
  QStringList refused() const;

  /// 项目类型 when the draft writes it.
  std::optional<qint16> projectType() const;
  void setProjectType(qint16 type) { set(schema::kProjectType, type); }
  /// 区域坐标 ("" when the draft does not write it).
  QString coordinates() const { return mValues.text(schema::kAreaCoords); }

  /// The acceptance box of a new case: its column ("" when the box is not bound), whether the column
  /// takes a date (or the text), and the text the box shows.
  void setAcceptance(const QString& column, bool asDate, const QString& shown);
  /// A new case whose acceptance text is no date (or any text, when whateverShown) is accepted on
  /// today: the text becomes "yyyy/mm/dd" and the column gets today. A draft without an acceptance
  /// box is left as it is.
  void acceptOn(const QDate& today, bool whateverShown = false);
  bool hasAcceptance() const { return mAcceptance; }
  /// The acceptance text the box should show.
  const QString& acceptanceText() const { return mAcceptanceText; }

  /// Writes the draft into a row as stored (or a new row with every column Null). Returns the columns
  /// the row cannot take, in the order met: those refused in the draft and those the row lacks. The
  /// caller stores nothing when any comes back.
  QStringList putInto(db::Record& row) const;

 private:
  // What happened to a column, in order: the values keep only the last write, the order of the
  // refusals is the order of these steps.
  enum class StepKind { Written, Refused, Unchanged };
  struct Step {
    QString column;
    StepKind kind = StepKind::Written;
  };
  std::vector<Step> mSteps;
  db::Record mValues;
  bool mAcceptance = false;
  QString mAcceptanceColumn;
  bool mAcceptanceAsDate = true;
  QString mAcceptanceText;
};

}  // namespace casestore
