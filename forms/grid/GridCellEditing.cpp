/*
 * Edits grid cells in place: one of two line editors is laid over the current cell, filled, and
 * later read back into the rows. Every start goes through SET_EDIT_CONTROL(), which picks and
 * places the editor, and then Open_Editor(), which fills and shows it; EDIT_FLEX_GRID() is where
 * typed text is written back. The edited cell is not remembered here, so the grid's current cell
 * has to stay on it until the commit has read it. mMoveNext carries a Tab or Enter from the key
 * handler into the commit, which then opens the next cell.
 */
#include "forms/grid/GridCellEditing.h"

#include "common/core/coords/grid/GridText.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "forms/grid/DegreeMaskEdit.h"
#include "forms/grid/FlexGrid.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace coords::grid;

namespace forms {

GridCellEditing::GridCellEditing(GridRows& rows, FlexGrid* grid, const int& zbType, QObject* parent,
                                 const CellEditRules& rules)
    : QObject(parent),
      mRows(rows),
      mGrid(grid),
      mZbType(zbType),
      mRules(rules),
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
  // A Tab or Enter from the previous cell must not carry over: without this reset, a later commit
  // by a mouse click would move on as well.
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
  // The mask needs a geographic grid and a point row; on a block-end row the same two columns are
  // plain text. ztrim() repeats these tests to read the editor back, so the two have to change
  // together.
  const bool degrees =
      mRules.degreeMask && (column == ColX || column == ColY) && mZbType == kGeographicType && !mRows.isBlockEnd(row);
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
  if (mCurEditor != mMaskEdit || mZbType != kGeographicType || (column != ColX && column != ColY) ||
      mRows.isBlockEnd(mGrid->row()))
    return strings::TrimBlanks(text);
  return maskToPacked(text, maskKindOf(column));
}

void GridCellEditing::hideEditor() {
  mCurEditor->hide();
}

void GridCellEditing::EDIT_FLEX_GRID() {
  if (!editing() || mCommitting) return;
  // Blocks re-entry: the grid's leave and focus signals lead back here, and may fire while the
  // rows are synced or the editor is hidden.
  mCommitting = true;
  const int row = mGrid->row();
  const int column = mGrid->col();
  QString value = ztrim(mCurEditor->text());
  const bool changed = value != mRows.cell(row, column);
  const bool onEntryRow = row == mRows.entryRow();
  if (changed && !onEntryRow && column == ColPointNo && mRules.wholePointNumbers) value = wholePointNumber(value);
  // An empty commit on the entry row adds no row, whereas on a data row it clears the cell. The
  // count grows before setCell() so that the value lands in a data row.
  if (onEntryRow && changed && !value.isEmpty()) mRows.setDataRows(mRows.dataRows() + 1);
  const bool written = changed && (!onEntryRow || !value.isEmpty());
  if (written) {
    mRows.setCell(row, column, value);
    // A coordinate typed into a plane grid shows as the loaded ones do (its value kept as typed).
    if (mZbType == kPlaneType) showPlaneMetres(mRows, row, column);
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
  // A point row wraps after Y and a block-end row after the last column: from column 3 of point
  // row 4 the cursor goes to row 5, column 1.
  const int lastColumn = mRows.isBlockEnd(row) ? ColNature : ColY;
  if (column != ColPointNo && column >= lastColumn) {
    mGrid->setCurrentCell(row + 1, ColPointNo);
  } else {
    mGrid->setCurrentCell(row, column + 1);
  }
  if (mRules.rightAnglePrefill) prefillRightAngle();
  startEdit(QString());
  if (mRules.orderWarning) warnCoordinateOrder();
}

QString GridCellEditing::wholePointNumber(const QString& typed) const {
  if (typed == u"*" || !vb::isNumeric(typed)) return typed;
  const double whole = vb::roundHalfEven(vb::val(typed));
  // The range is tested after rounding: 32767.4 becomes 32767 and is stored, 32767.5 becomes 32768
  // and stays as typed.
  if (whole < -32768 || whole > 32767) {
    // The point number column holds 16-bit numbers: the text stays as typed.
    ui::MessageService::instance().show(mGrid, {QStringLiteral("EDIT_FLEX_GRID模块出错。代码:  6\n\r溢出"), QString(),
                                                ui::MsgIcon::None, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
    return typed;
  }
  return QString::number(qint64(whole));
}

void GridCellEditing::prefillRightAngle() {
  const int r = mGrid->row();
  // Two rows above are needed. Once the row is filled it is no longer the entry row, so later
  // moves along it do not fill it again.
  if (r <= 2 || r != mRows.entryRow()) return;
  auto text = [this](int row, int column) { return mRows.cell(row, column); };
  auto number = [this](int row, int column) { return vb::val(mRows.cell(row, column)); };
  // Two rows sharing X turn onto a run along X, which keeps the Y of the last row; and the reverse.
  int column = -1;
  // With (100, 200) and (100, 300) above, X repeats and Y differs, so the new row gets Y = 300.
  // The match is on cell text, not on numbers, and a coordinate of zero or less stops the prefill.
  if (number(r - 1, ColX) > 0 && text(r - 2, ColX) == text(r - 1, ColX) && number(r - 1, ColY) > 0 &&
      number(r - 2, ColY) > 0 && text(r - 2, ColY) != text(r - 1, ColY))
    column = ColY;
  else if (number(r - 1, ColY) > 0 && text(r - 2, ColY) == text(r - 1, ColY) && number(r - 1, ColX) > 0 &&
           number(r - 2, ColX) > 0 && text(r - 2, ColX) != text(r - 1, ColX))
    column = ColX;
  if (column < 0) return;
  mRows.setDataRows(mRows.dataRows() + 1);
  mRows.setCell(r, column, mRows.value(r - 1, column));
  if (mZbType == kPlaneType) showPlaneMetres(mRows, r, column);
  mGrid->syncRows();
  emit cellChanged();
}

void GridCellEditing::warnCoordinateOrder() const {
  const double x = vb::val(mRows.cell(1, ColX));
  const double y = vb::val(mRows.cell(1, ColY));
  // Plane values are expected with X below Y, degrees with X above Y: 4400000 and 500000 warn, as
  // do 40 and 116, while 116 and 40 pass. The test looks at size alone, not at the grid's type.
  if ((x > 360 && y > 360 && y < x) || (x < 360 && y < 360 && y > x))
    ui::information(mGrid, QStringLiteral("请检查坐标输入顺序是否正确！"), QStringLiteral("提示"));
}

void GridCellEditing::drop() {
  if (!editing()) return;
  // Hidden before the grid gets the focus, because the focus signal commits an editor that is
  // still open. Esc keeps the same order.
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
        // Ctrl+Up steps one column left and Ctrl+Down one right, held within columns 1 to 5; on a
        // point row, column 4 gets the cursor but no editor.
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

}  // namespace forms
