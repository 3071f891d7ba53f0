/*
 * Moves case values between records and boxes. The write rules are coded once, against a
 * CaseDraft; the overloads taking a row fill a temporary draft through them and put it into the
 * row, so both routes store the same values. Refused columns are appended to the caller's list,
 * which can therefore collect over several calls. The box helpers accept a null box.
 */
#include "veltrane/registration/casekit/RecordWrites.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/Schema.h"
#include "common/core/ui/MessageService.h"
#include "forms/coords/CoordExtentGauss.h"
#include "forms/frame/BoxAccess.h"

#include <QComboBox>

namespace recordwrites {

using recordrules::ColumnWrite;

QString text(const QWidget* box) {
  return box ? boxText(box) : QString();
}

void setText(QWidget* box, const QString& value) {
  if (box) setBoxText(box, value);
}

void apply(CaseDraft& draft, const QString& column, const ColumnWrite& write) {
  switch (write.kind) {
    case ColumnWrite::Unchanged:
      draft.markUnchanged(column);
      break;
    // An invalid QVariant stands for NULL, which differs from Unchanged, where no value is set at
    // all.
    case ColumnWrite::Null:
      draft.set(column, QVariant());
      break;
    case ColumnWrite::Value:
      draft.set(column, write.value);
      break;
  }
}

void apply(db::Record& row, const QString& column, const ColumnWrite& write, QStringList& refused) {
  CaseDraft draft;
  apply(draft, column, write);
  refused << draft.putInto(row);
}

void applyCoordinates(CaseDraft& draft, const QString& coordinates) {
  // The extent is derived from the same text that is stored, so always write the coordinates
  // through here to keep the four limits matching.
  const coords::CoordRect rect = SetCoordExtent(coordinates);
  apply(draft, QStringLiteral("区域坐标"), ColumnWrite::of(coordinates));
  apply(draft, QStringLiteral("东经起"), ColumnWrite::of(rect.west));
  apply(draft, QStringLiteral("东经止"), ColumnWrite::of(rect.east));
  apply(draft, QStringLiteral("北纬起"), ColumnWrite::of(rect.south));
  apply(draft, QStringLiteral("北纬止"), ColumnWrite::of(rect.north));
}

void applyCoordinates(db::Record& row, const QString& coordinates, QStringList& refused) {
  CaseDraft draft;
  applyCoordinates(draft, coordinates);
  refused << draft.putInto(row);
}

void applyReviewer(CaseDraft& draft, const QString& table, const QString& reviewer) {
  // The limit counts bytes, not characters. Without a positive declared size the text is written
  // whole.
  const int size = db::declaredSize(table, QStringLiteral("审查人"));
  apply(draft, QStringLiteral("审查人"),
        ColumnWrite::of(size > 0 ? recordrules::cutToBytes(reviewer, size) : reviewer));
}

void applyReviewer(db::Record& row, const QString& table, const QString& reviewer, QStringList& refused) {
  CaseDraft draft;
  applyReviewer(draft, table, reviewer);
  refused << draft.putInto(row);
}

// 2021-03-05 is shown as 2021, 3 and 5; an invalid date clears what the previous case left.
void showIssueDate(const std::array<QWidget*, 3>& boxes, const QDate& issued) {
  setText(boxes[0], issued.isValid() ? QString::number(issued.year()) : QString());
  setText(boxes[1], issued.isValid() ? QString::number(issued.month()) : QString());
  setText(boxes[2], issued.isValid() ? QString::number(issued.day()) : QString());
}

std::optional<QString> showMineral(QWidget* box, const RecordContext& context, const QString& code) {
  setText(box, QString());
  if (code.isEmpty()) return std::nullopt;
  const QString name =
      context.mineralCache ? glossary::GetMineralName(*context.mineralCache, code) : QStringLiteral("未知");
  // The code is shown before the unit is read, so it stays visible even if that read fails.
  setText(box, code + u' ' + name);
  if (!context.connection) return std::nullopt;
  const auto unit = glossary::GetDesignScaleUnit(*context.connection, code);
  if (!unit) {
    showReadFailure(box, unit.error());
    return std::nullopt;
  }
  return *unit;
}

void showReadFailure(QWidget* box, const db::DbResult& failure) {
  ui::critical(box ? box->window() : nullptr, db::errorText(failure), QString());
}

void showEconomicType(QComboBox* box, const QString& stored) {
  if (!box) return;
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  // Going through "no entry" first makes Qt report a change even when the same entry is chosen
  // again.
  box->setCurrentIndex(-1);
  box->setCurrentIndex(recordrules::economicTypeEntry(entries, stored));
  // An editable box can hold typed text that belongs to no entry, so it is emptied separately.
  if (box->currentIndex() < 0 && box->isEditable()) box->setEditText(QString());
}

}  // namespace recordwrites
