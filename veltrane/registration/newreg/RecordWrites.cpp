/*
 * Carries single values between the screen's boxes and a database row. The writing functions all
 * go through apply, which collects the names of columns the row lacks in the caller's list and
 * carries on, so one pass finds them all. The showing functions go the other way and accept null
 * boxes, so a page may leave a box out.
 */
#include "veltrane/registration/newreg/RecordWrites.h"

#include "common/core/db/Schema.h"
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

void apply(db::Record& row, const QString& column, const ColumnWrite& write, QStringList& refused) {
  // indexOf gives -1 for an unknown column, which must not reach setValue.
  const int position = row.fields().indexOf(column);
  if (position < 0) {
    refused << column;
    return;
  }
  if (write.kind == ColumnWrite::Null) row.setValue(position, QVariant());
  if (write.kind == ColumnWrite::Value) row.setValue(position, write.value);
}

void applyCoordinates(db::Record& row, const QString& coordinates, QStringList& refused) {
  // The extent is worked out from the same text that is stored, so the four limits cannot drift
  // from the coordinates.
  const CoordRect rect = SetCoordExtent(coordinates);
  apply(row, QStringLiteral("区域坐标"), ColumnWrite::of(coordinates), refused);
  apply(row, QStringLiteral("东经起"), ColumnWrite::of(rect.west), refused);
  apply(row, QStringLiteral("东经止"), ColumnWrite::of(rect.east), refused);
  apply(row, QStringLiteral("北纬起"), ColumnWrite::of(rect.south), refused);
  apply(row, QStringLiteral("北纬止"), ColumnWrite::of(rect.north), refused);
}

void applyReviewer(db::Record& row, const QString& table, const QString& reviewer, QStringList& refused) {
  // The limit counts bytes, not characters: ten Chinese characters need more than ten. Without a
  // known size the text goes in whole.
  const int size = db::declaredSize(table, QStringLiteral("审查人"));
  apply(row, QStringLiteral("审查人"), ColumnWrite::of(size > 0 ? recordrules::cutToBytes(reviewer, size) : reviewer),
        refused);
}

void showIssueDate(const std::array<QWidget*, 3>& boxes, const QDate& issued) {
  // No leading zeros: 5 March 2024 shows as 2024, 3 and 5. An invalid date empties all three
  // boxes.
  setText(boxes[0], issued.isValid() ? QString::number(issued.year()) : QString());
  setText(boxes[1], issued.isValid() ? QString::number(issued.month()) : QString());
  setText(boxes[2], issued.isValid() ? QString::number(issued.day()) : QString());
}

std::optional<QString> showMineral(QWidget* box, const RecordContext& context, const QString& code) {
  // Cleared first, so an empty code does not leave the previous mineral standing. Without a cache
  // the name reads 未知; without a code or connection no unit is returned.
  setText(box, QString());
  if (code.isEmpty()) return std::nullopt;
  const QString name = context.mineralCache ? GetMineralName(*context.mineralCache, code) : QStringLiteral("未知");
  setText(box, code + u' ' + name);
  if (!context.connection) return std::nullopt;
  return GetDesignScaleUnit(*context.connection, code);
}

void showEconomicType(QComboBox* box, const QString& stored) {
  if (!box) return;
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  // Qt signals only a changed index, so going through -1 makes choosing the same entry again count
  // as a change.
  box->setCurrentIndex(-1);
  box->setCurrentIndex(recordrules::economicTypeEntry(entries, stored));
  if (box->currentIndex() < 0 && box->isEditable()) box->setEditText(QString());
}

}  // namespace recordwrites
