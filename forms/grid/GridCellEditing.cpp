#include "forms/grid/GridCellEditing.h"

#include "common/core/helpers/TextHelpers.h"
#include "forms/grid/DegreeMaskEdit.h"
#include "forms/grid/FlexGrid.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace coords::grid;

GridCellEditing::GridCellEditing(GridRows& rows, FlexGrid* grid, const int& zbType, QObject* parent)
    : QObject(parent),
      mRows(rows),
      mGrid(grid),
      mZbType(zbType),
      mTxtEdit(new QLineEdit(grid->viewport())),
      mMaskEdit(new DegreeMaskEdit(grid->viewport())),
      mCurEditor(mTxtEdit) {
  mTxtEdit->setObjectName(QStringLiteral("TxtEdit"));
  mTxtEdit->setFrame(false);
  mTxtEdit->setAlignment(Qt::AlignCenter);
  mMaskEdit->setObjectName(QStringLiteral("MaskEdit"));
  mMaskEdit->setFrame(false);
  for (QLineEdit* editor : {mTxtEdit, static_cast<QLineEdit*>(mMaskEdit)}) {
    editor->hide();
    editor->installEventFilter(this);
  }
}

DegreeMaskEdit* GridCellEditing::maskEdit() const {
  return mMaskEdit;
}

bool GridCellEditing::editing() const {
  return !mCurEditor->isHidden();
}

void GridCellEditing::reset() {
  mTxtEdit->hide();
  mMaskEdit->hide();
  mCurEditor = mTxtEdit;
}

bool GridCellEditing::editableCell(int row, int column) const {
  if (column >= ColPointNo && column <= ColY) return true;
  return (column == ColLabel || column == ColNature) && mRows.isBlockEnd(row);
}

void GridCellEditing::startFromKey(const QString& text) {
  startEdit(text == u"\r" ? QString() : text);
}

void GridCellEditing::startFromDoubleClick() {
  startEdit(QString());
}

void GridCellEditing::startEdit(const QString& typed) {
  mMoveNext = false;
  if (!editableCell(mGrid->row(), mGrid->col())) return;
  SET_EDIT_CONTROL();
  Open_Editor(typed);
  emit editStarted();
}

void GridCellEditing::startAppend() {
  mGrid->setCurrentCell(mRows.entryRow(), ColPointNo);
  SET_EDIT_CONTROL();
  Open_Editor(QString());
}

DegreeMaskKind GridCellEditing::maskKindOf(int column) const {
  return column == ColX ? DegreeMaskKind::Longitude : DegreeMaskKind::Latitude;
}

void GridCellEditing::SET_EDIT_CONTROL() {
  const int row = mGrid->row();
  const int column = mGrid->col();
  const bool degrees = (column == ColX || column == ColY) && mZbType == kGeographicType && !mRows.isBlockEnd(row);
  mCurEditor = degrees ? static_cast<QLineEdit*>(mMaskEdit) : mTxtEdit;
  if (degrees) {
    mMaskEdit->setMaskKind(maskKindOf(column));
    mMaskEdit->setFont(mGrid->font());
  }
  mCurEditor->setGeometry(mGrid->cellRect(row, column));
}

void GridCellEditing::Open_Editor(const QString& typed) {
  const QString cell = mRows.cell(mGrid->row(), mGrid->col());
  if (mCurEditor == mMaskEdit) {
    const DegreeMaskKind kind = mMaskEdit->maskKind();
    const MaskState state =
        typed.isEmpty() ? MaskState{Deg_To_Mask(cell, kind), 0} : openMaskOnCharacter(typed.left(1), kind);
    mMaskEdit->setMaskedText(state.text, state.caret);
  } else {
    mTxtEdit->setText(typed.isEmpty() ? cell : typed);
    mTxtEdit->setCursorPosition(int(mTxtEdit->text().size()));
  }
  mCurEditor->show();
  mCurEditor->raise();
  mCurEditor->setFocus();
}

QString GridCellEditing::ztrim(const QString& text) const {
  const int column = mGrid->col();
  if (mZbType != kGeographicType || (column != ColX && column != ColY) || mRows.isBlockEnd(mGrid->row()))
    return TrimBlanks(text);
  return maskToPacked(text, maskKindOf(column));
}

void GridCellEditing::hideEditor() {
  mCurEditor->hide();
}

void GridCellEditing::EDIT_FLEX_GRID() {
  if (!editing() || mCommitting) return;
  mCommitting = true;
  const int row = mGrid->row();
  const int column = mGrid->col();
  const QString value = ztrim(mCurEditor->text());
  const bool changed = value != mRows.cell(row, column);
  const bool onEntryRow = row == mRows.entryRow();
  if (onEntryRow && changed && !value.isEmpty()) mRows.setDataRows(mRows.dataRows() + 1);
  const bool written = changed && (!onEntryRow || !value.isEmpty());
  if (written) {
    mRows.setCell(row, column, value);
    mGrid->syncRows();
  }
  hideEditor();
  mCommitting = false;
  if (written) emit cellChanged();
  if ((written || !onEntryRow) && mMoveNext) moveToNextCell();
}

void GridCellEditing::moveToNextCell() {
  const int row = mGrid->row();
  const int column = mGrid->col();
  const int lastColumn = mRows.isBlockEnd(row) ? ColNature : ColY;
  if (column != ColPointNo && column >= lastColumn) {
    mGrid->setCurrentCell(row + 1, ColPointNo);
  } else {
    mGrid->setCurrentCell(row, column + 1);
  }
  startEdit(QString());
}

void GridCellEditing::drop() {
  if (!editing()) return;
  hideEditor();
  mGrid->setFocus();
}

void GridCellEditing::gridTakesFocus() {
  EDIT_FLEX_GRID();
  if (!editing()) mGrid->setFocus();
}

bool GridCellEditing::Editor_Keys(QKeyEvent* event) {
  mMoveNext = false;
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool ctrl = modifiers == Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      mMoveNext = true;
      gridTakesFocus();
      return true;
    case Qt::Key_Escape:
      hideEditor();
      mGrid->setFocus();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const bool up = event->key() == Qt::Key_Up;
      gridTakesFocus();
      const int row = mGrid->row();
      const int column = mGrid->col();
      if (ctrl) {
        mGrid->setCurrentCell(row, up ? qMax(int(ColPointNo), column - 1) : qMin(int(ColNature), column + 1));
        startFromDoubleClick();
      } else if (up ? row > 1 : row < mGrid->rows() - 1) {
        mGrid->setCurrentCell(up ? row - 1 : row + 1, column);
      }
      return true;
    }
    default:
      return false;
  }
}

bool GridCellEditing::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == mTxtEdit || watched == mMaskEdit))
    return Editor_Keys(static_cast<QKeyEvent*>(event));
  return QObject::eventFilter(watched, event);
}
