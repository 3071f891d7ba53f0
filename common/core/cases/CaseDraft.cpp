/*
 * Keeps what a screen wants stored in two forms: a record with the last value of each column, and
 * a list of steps saying what happened to columns, in order. Applying the draft walks the steps
 * against a row, taking the order of refusals from the list and the values from the record.
 */
#include "common/core/cases/CaseDraft.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

namespace casestore {

// Writing A, B, A leaves the columns A, B with A's last value, but three steps.
void CaseDraft::set(const QString& column, const QVariant& value) {
  mSteps.push_back({column, StepKind::Written});
  const int position = mValues.fields().indexOf(column);
  if (position >= 0) {
    mValues.setValue(position, value);
    return;
  }
  // A column not yet in the record needs a new field list, so the record is rebuilt with the name
  // and its value appended at the same position.
  QStringList names = mValues.fields().names();
  std::vector<QVariant> values = mValues.values();
  names << column;
  values.push_back(value);
  mValues = db::Record(std::make_shared<db::Fields>(names), std::move(values));
}

void CaseDraft::setNumberText(const QString& column, const QString& text) {
  if (text.isEmpty()) {
    set(column, QVariant());
  } else if (const std::optional<double> number = vb::cDbl(text)) {
    set(column, *number);
  } else {
    markUnchanged(column);
  }
}

void CaseDraft::setDateText(const QString& column, const QString& text) {
  if (text.isEmpty()) {
    set(column, QVariant());
  } else if (const std::optional<QDate> date = vb::cDate(text)) {
    set(column, *date);
  } else {
    markUnchanged(column);
  }
}

void CaseDraft::refuse(const QString& column) {
  mSteps.push_back({column, StepKind::Refused});
}

void CaseDraft::markUnchanged(const QString& column) {
  mSteps.push_back({column, StepKind::Unchanged});
}

// Steps are only appended, so writing a column later does not clear its earlier refusal.
QStringList CaseDraft::refused() const {
  QStringList columns;
  for (const Step& step : mSteps)
    if (step.kind == StepKind::Refused) columns << step.column;
  return columns;
}

std::optional<qint16> CaseDraft::projectType() const {
  const QString& column = schema::kProjectType;
  if (!writes(column)) return std::nullopt;
  return qint16(mValues.number(column));
}

void CaseDraft::setAcceptance(const QString& column, bool asDate, const QString& shown) {
  mAcceptance = true;
  mAcceptanceColumn = column;
  mAcceptanceAsDate = asDate;
  mAcceptanceText = shown;
}

void CaseDraft::acceptOn(const QDate& today, bool whateverShown) {
  // Once a date has been filled in, a second call changes nothing unless whateverShown is set.
  if (!mAcceptance || (!whateverShown && vb::isDate(mAcceptanceText))) return;
  mAcceptanceText = vb::format(today, u"yyyy/mm/dd");
  if (!mAcceptanceColumn.isEmpty())
    set(mAcceptanceColumn, mAcceptanceAsDate ? QVariant(today) : QVariant(mAcceptanceText));
}

QStringList CaseDraft::putInto(db::Record& row) const {
  QStringList refused;
  for (const Step& step : mSteps) {
    const int position = row.fields().indexOf(step.column);
    // Unchanged steps take this test too, so a column missing from the row is reported even when
    // no value was to be written. The loop goes on after a refusal, which leaves the row partly
    // filled.
    if (step.kind == StepKind::Refused || position < 0) {
      refused << step.column;
    } else if (step.kind == StepKind::Written) {
      row.setValue(position, mValues.value(step.column));
    }
  }
  return refused;
}

}  // namespace casestore
