/*
 * Carries rule results and the fields that case records share into a draft or a row. The row
 * overloads fill a temporary CaseDraft through the draft overload and then put it into the row, so
 * both targets follow the same rules. They append to refused, so one list can collect the columns
 * of several calls.
 */
#include "veltrane/registration/caselogic/RecordWrites.h"

#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "forms/coords/CoordExtentGauss.h"

namespace registration {

namespace recordwrites {

using recordrules::ColumnWrite;

void apply(casestore::CaseDraft& draft, const QString& column, const ColumnWrite& write) {
  switch (write.kind) {
    case ColumnWrite::Unchanged:
      // Marked rather than skipped, so the draft still knows the column and can report it when the
      // row lacks it.
      draft.markUnchanged(column);
      break;
    case ColumnWrite::Null:
      draft.set(column, QVariant());
      break;
    case ColumnWrite::Value:
      draft.set(column, write.value);
      break;
  }
}

void apply(db::Record& row, const QString& column, const ColumnWrite& write, QStringList& refused) {
  casestore::CaseDraft draft;
  apply(draft, column, write);
  refused << draft.putInto(row);
}

void applyCoordinates(casestore::CaseDraft& draft, const QString& coordinates) {
  // The extent is derived from the very text being stored; writing the five columns together keeps
  // them in agreement.
  const coords::CoordRect rect = forms::SetCoordExtent(coordinates);
  apply(draft, schema::kAreaCoords, ColumnWrite::of(coordinates));
  apply(draft, schema::kEastFrom, ColumnWrite::of(rect.west));
  apply(draft, schema::kEastTo, ColumnWrite::of(rect.east));
  apply(draft, schema::kNorthFrom, ColumnWrite::of(rect.south));
  apply(draft, schema::kNorthTo, ColumnWrite::of(rect.north));
}

void applyCoordinates(db::Record& row, const QString& coordinates, QStringList& refused) {
  casestore::CaseDraft draft;
  applyCoordinates(draft, coordinates);
  refused << draft.putInto(row);
}

void applyReviewer(casestore::CaseDraft& draft, const QString& table, const QString& reviewer) {
  // A size of 0 or less means no usable limit, and the text is stored whole; cutToBytes with 0
  // would empty it.
  const int size = db::declaredSize(table, QStringLiteral("审查人"));
  apply(draft, QStringLiteral("审查人"),
        ColumnWrite::of(size > 0 ? recordrules::cutToBytes(reviewer, size) : reviewer));
}

void applyReviewer(db::Record& row, const QString& table, const QString& reviewer, QStringList& refused) {
  casestore::CaseDraft draft;
  applyReviewer(draft, table, reviewer);
  refused << draft.putInto(row);
}

}  // namespace recordwrites

}  // namespace registration
