/*
 * Moves values between a case record and screen boxes that may be missing. text and setText absorb
 * a null box, and the other functions write through them or test the box themselves. showMineral
 * puts the code and name in place before it asks the database for the unit, so a failed read costs
 * only the unit. calculateArea lets the grid judge its rows first and writes boxes only when
 * figures come back.
 */
#include "veltrane/registration/casescreen/RecordBoxes.h"

#include "common/core/coords/grid/GridCheck.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/helpers/Glossary.h"
#include "common/core/ui/MessageService.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/caselogic/AreaCalculation.h"
#include "veltrane/registration/caselogic/RecordRules.h"

#include <QComboBox>
#include <QWidget>

namespace registration {

namespace recordboxes {

QString text(const QWidget* box) {
  return box ? forms::boxText(box) : QString();
}

void setText(QWidget* box, const QString& value) {
  if (box) forms::setBoxText(box, value);
}

void showIssueDate(const std::array<QWidget*, 3>& boxes, const QDate& issued) {
  setText(boxes[0], issued.isValid() ? QString::number(issued.year()) : QString());
  setText(boxes[1], issued.isValid() ? QString::number(issued.month()) : QString());
  setText(boxes[2], issued.isValid() ? QString::number(issued.day()) : QString());
}

std::optional<QString> showMineral(QWidget* box, const RecordContext& context, const QString& code) {
  // Emptied before the code is tested, so an empty code leaves no mineral of the previous row
  // standing.
  setText(box, QString());
  if (code.isEmpty()) return std::nullopt;
  const QString name =
      context.mineralCache ? glossary::GetMineralName(*context.mineralCache, code) : QStringLiteral("未知");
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
  // The old choice is dropped before the stored code is looked up, so the previous row's entry
  // cannot linger.
  box->setCurrentIndex(-1);
  box->setCurrentIndex(recordrules::economicTypeEntry(entries, stored));
  // An editable list has a text line besides its index; it is emptied too, so that no match reads
  // as blank.
  if (box->currentIndex() < 0 && box->isEditable()) box->setEditText(QString());
}

void calculateArea(forms::CoordGrid& grid, const QString& useFeeRate, const ui::Ask& ask,
                   const std::array<QWidget*, 4>& boxes) {
  grid.Check_ZB(coords::grid::NoElevationRules);
  const bool accepted = grid.CheckZB();
  // Refused rows are still passed on, marked as not accepted and with empty coordinates, so the
  // calculation decides what follows.
  const std::optional<reviewpage::AreaFigures> figures =
      areacalculation::calculateArea({accepted, accepted ? grid.ZB_String() : QString()}, useFeeRate, ask);
  if (!figures) return;
  const auto& [upper, lower, area, fee] = boxes;
  setText(area, figures->area);
  setText(fee, figures->fee);
  // A depth that was not found leaves its box as it was, while area and fee are replaced whenever
  // there are figures.
  if (figures->upper) setText(upper, *figures->upper);
  if (figures->lower) setText(lower, *figures->lower);
}

}  // namespace recordboxes

}  // namespace registration
