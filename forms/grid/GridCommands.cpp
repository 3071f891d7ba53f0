/*
 * Carries out the row and block commands of the grid, whether they come from a key or a menu item.
 * The commands that change rows first refuse what they cannot do, then change the shared GridRows,
 * call syncRows() so that the grid follows, and end with gridChanged() and commandDone() for the
 * owner to react to. The rows and the coordinate type are references to the grid control's own
 * data, which the cell editor reads too, so a change here takes effect there at once.
 */
#include "forms/grid/GridCommands.h"

#include "common/core/coords/grid/GridClipBlock.h"
#include "common/core/coords/grid/GridEditing.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "forms/grid/FlexGrid.h"
#include "forms/grid/GridCellEditing.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

using namespace coords::grid;

namespace {

// The hourglass pointer while rows are moved.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

namespace forms {

GridCommands::GridCommands(GridRows& rows, FlexGrid* grid, GridCellEditing* editing, int& zbType,
                           QWidget* messageParent, const GridCommandRules& rules)
    : QObject(grid),
      mRows(rows),
      mGrid(grid),
      mEditing(editing),
      mZbType(zbType),
      mParent(messageParent),
      mRules(rules),
      mMenu(new QMenu(QStringLiteral("菜单"), grid)) {
  if (mRules.editMenu)
    buildEditMenu();
  else
    buildRegistrationMenu();
}

void GridCommands::buildRegistrationMenu() {
  mMenu->setObjectName(QStringLiteral("VKD_P"));
  const QString captions[5] = {QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"), QStringLiteral("粘贴(&P)"),
                               QStringLiteral("-"), QStringLiteral("删除(&D)")};
  // Item indices differ between the two menus: 4 is delete here but cut in the edit menu, and 5
  // and 6 stay null here.
  for (int i = 0; i < 5; ++i) {
    mItems[i] = i == 3 ? mMenu->addSeparator() : mMenu->addAction(captions[i]);
    mItems[i]->setObjectName(QStringLiteral("VKD_P1_%1").arg(i));
  }
  connect(mItems[0], &QAction::triggered, this, &GridCommands::cut);
  connect(mItems[1], &QAction::triggered, this, &GridCommands::copy);
  connect(mItems[2], &QAction::triggered, this, &GridCommands::paste);
  // The lambda keeps the action's checked flag from arriving as fromDeleteKey, which a direct
  // connection to deleteRows() would pass on.
  connect(mItems[4], &QAction::triggered, this, [this] { deleteRows(); });
}

void GridCommands::buildEditMenu() {
  mMenu->setObjectName(QStringLiteral("EDIT_MENU"));
  mMenu->setTitle(QStringLiteral("编辑"));
  const QString captions[7] = {QStringLiteral("追加(&A)"), QStringLiteral("插入(&I)"), QStringLiteral("删除(&Y)"),
                               QStringLiteral("-"),        QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"),
                               QStringLiteral("粘贴(&P)")};
  for (int i = 0; i < 7; ++i) {
    mItems[i] = i == 3 ? mMenu->addSeparator() : mMenu->addAction(captions[i]);
    mItems[i]->setObjectName(QStringLiteral("E_MENU_%1").arg(i));
  }
  connect(mItems[0], &QAction::triggered, this, &GridCommands::append);
  connect(mItems[1], &QAction::triggered, this, &GridCommands::insertRow);
  connect(mItems[2], &QAction::triggered, this, [this] { deleteRows(); });
  connect(mItems[4], &QAction::triggered, this, &GridCommands::cut);
  connect(mItems[5], &QAction::triggered, this, &GridCommands::copy);
  connect(mItems[6], &QAction::triggered, this, &GridCommands::paste);
}

bool GridCommands::keyDown(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  // Delete with Ctrl alone is left out here and ends in the default case below: commandDone()
  // fires and the key is reported as not handled. Plain Delete counts as handled even when
  // deleteRows() finds too few columns selected and does nothing.
  if (key == Qt::Key_Delete && modifiers != Qt::ControlModifier) {
    deleteRows(true);
    return true;
  }
  if (key == Qt::Key_Insert && modifiers == Qt::ShiftModifier) {
    paste();
    return true;
  }
  if (modifiers != Qt::ControlModifier) return false;
  switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_C:
      copy();
      return true;
    case Qt::Key_X:
      if (!mRules.editMenu) break;
      copy();
      return true;
    case Qt::Key_A:
      append();
      return true;
    case Qt::Key_N:
      insertRow();
      return true;
    case Qt::Key_V:
      paste();
      return true;
    case Qt::Key_Y:
      deleteRows();
      return true;
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
      return false;  // the modifier itself is not a key with Ctrl
    default:
      break;
  }
  emit commandDone();
  return false;
}

void GridCommands::rightPressed(const QPoint& globalPosition) {
  if (mRules.editMenu) {
    for (QAction* item : mItems) item->setEnabled(true);
    mMenu->popup(globalPosition);
    return;
  }
  // Cut, copy and delete need more than one selected cell. Paste needs only some text on the
  // clipboard; whether it is a grid block is tested in paste().
  const bool block = mGrid->multiCellSelection();
  mItems[0]->setEnabled(block);
  mItems[1]->setEnabled(block);
  mItems[2]->setEnabled(!strings::TrimBlanks(QApplication::clipboard()->text()).isEmpty());
  mItems[4]->setEnabled(block);
  mMenu->popup(globalPosition);
}

bool GridCommands::busy(const QString& operation) {
  if (!mEditing->editing()) return false;
  ui::critical(mParent, QStringLiteral("编辑状态不能执行%1操作...").arg(operation));
  mEditing->currentEditor()->setFocus();
  return true;
}

void GridCommands::refused(const QString& text, bool focusGrid) {
  ui::critical(mParent, text);
  if (focusGrid) mGrid->setFocus();
}

void GridCommands::append() {
  mEditing->startAppend();
  emit commandDone();
}

void GridCommands::insertRow() {
  if (busy(QStringLiteral("插入"))) return;
  if (mGrid->row() == mRows.entryRow()) return refused(QStringLiteral("该位置不能插入记录..."), true);
  if (mGrid->row() != mGrid->rowSel()) return refused(QStringLiteral("不能选定多行执行插入操作..."), true);
  {
    WaitCursor wait;
    mRows.insertEmptyRows(mGrid->row(), 1);
    mGrid->syncRows();
  }
  emit gridChanged();
  emit commandDone();
}

bool GridCommands::askDelete(int count) {
  if (ui::askYesNo(mParent, deleteQuestion(count, mGrid->rowSel() < mGrid->row()), QStringLiteral("警告"))) return true;
  mGrid->setFocus();
  return false;
}

void GridCommands::deleteRows(bool fromDeleteKey) {
  if (busy(QStringLiteral("删除"))) return;
  const int entry = mRows.entryRow();
  // Only a selection lying wholly on the entry row is refused; one that merely reaches it goes on,
  // and selectedDataRows() gives the rows to remove.
  if (mGrid->row() == entry && mGrid->rowSel() == entry)
    return refused(QStringLiteral("删除记录中不能是无效记录行..."), true);
  const CellRange selection = mGrid->selection();
  if (fromDeleteKey && !(selection.firstColumn == kFirstCellColumn && selection.lastColumn == kLastCellColumn)) return;
  const RowSpan span = selectedDataRows(mRows, selection.top, selection.bottom);
  if (!askDelete(span.count)) return;
  {
    WaitCursor wait;
    // Worked out before the rows go, while dataRows() still counts them. Of 5 data rows, removing
    // 4 and 5 gives 4 + 2 - 1 = 5, so the cursor goes to row 3; removing 2 and 3 puts it on row 2,
    // the former row 4. With every row removed it lands on row 1.
    const bool throughLast = span.first + span.count - 1 == mRows.dataRows();
    mRows.removeRows(span.first, span.count);
    mGrid->syncRows();
    mGrid->setCurrentCell(throughLast ? qMax(1, span.first - 1) : span.first, kFirstCellColumn);
    mGrid->setFocus();
  }
  emit gridChanged();
  emit commandDone();
}

bool GridCommands::copy() {
  if (busy(QStringLiteral("拷贝"))) return false;
  const int entry = mRows.entryRow();
  // The registration grid refuses a block that touches the entry row; the editors' grid refuses
  // only one that lies on it whole, and leaves the entry row out of the block.
  const bool onEntry = mRules.editMenu ? mGrid->row() == entry && mGrid->rowSel() == entry
                                       : mGrid->row() == entry || mGrid->rowSel() == entry;
  if (onEntry) {
    refused(QStringLiteral("块操作中不能是无效记录行..."));
    return false;
  }
  CellRange selection = mGrid->selection();
  // With the entry row at 6, the tool's grid copies a selection of rows 4 to 6 as rows 4 and 5.
  // The registration grid has refused it by now, so there the limit changes nothing.
  selection.bottom = std::min(selection.bottom, entry - 1);
  if (!mRules.editMenu && !copyableColumns(selection.firstColumn, selection.lastColumn)) {
    refused(QStringLiteral("拷贝列超出范围..."));
    return false;
  }
  QClipboard* clipboard = QApplication::clipboard();
  // Touched only after every refusal, so a refused copy leaves the clipboard's earlier content in
  // place.
  clipboard->clear();
  clipboard->setText(makeGridClipBlock(mRows, selection));
  mGrid->setFocus();
  emit commandDone();
  return true;
}

void GridCommands::cut() {
  // Only what reached the clipboard is deleted.
  if (copy()) deleteRows();
}

void GridCommands::paste() {
  if (busy(QStringLiteral("粘贴"))) return;
  const ClipPaste clip = readGridClipBlock(QApplication::clipboard()->text());
  if (clip.status == ClipPaste::Status::Empty) return refused(QStringLiteral("没有定义可拷贝的块数据..."));
  if (clip.status == ClipPaste::Status::BadHeader) {
    ui::warning(mParent, QStringLiteral("剪切板中数据不符合要求..."), QStringLiteral("错误"));
    return;
  }
  if (clip.blockMode()) {
    // A column block overwrites cells in place from the current row, so the cursor has to stand in
    // the block's first column.
    if (mGrid->col() != clip.firstColumn) return refused(QStringLiteral("光标所在位置与定义的块起始列不符..."));
    if (mGrid->row() == mRows.entryRow()) {
      if (mRules.editMenu) ui::warning(mParent, QStringLiteral("剪切板中数据不符合要求..."), QStringLiteral("错误"));
      return;
    }
    WaitCursor wait;
    pasteBlock(mRows, mGrid->row(), mGrid->col(), clip.lines);
    mGrid->setFocus();
  } else {
    // Whole rows go in at the current row. With data rows 3 and 4 selected, those are removed and
    // the pasted rows start at row 3, the cursor in column 1.
    int at = mGrid->row();
    int column = mGrid->col();
    if (mGrid->multiCellSelection()) {
      const CellRange selection = mGrid->selection();
      const RowSpan span = selectedDataRows(mRows, selection.top, selection.bottom);
      // The selected rows are replaced: ask first, as every deletion does.
      if (span.count > 0) {
        if (!mRules.editMenu && !askDelete(span.count)) return;
        mRows.removeRows(span.first, span.count);
        at = span.first;
        column = kFirstCellColumn;
      }
    }
    WaitCursor wait;
    pasteRows(mRows, at, clip.lines);
    mGrid->syncRows();
    mGrid->setCurrentCell(at, column);
  }
  finishPaste();
}

void GridCommands::finishPaste() {
  mGrid->syncRows();
  emit gridChanged();
  const int row = mGrid->row();
  // The type is judged from the current row alone; a block-end row holds no point, so the type
  // then stays as it was. Writing mZbType changes the grid control's own value, and the next cell
  // edit picks its editor by it.
  if (mRows.dataRows() >= 1 && !mRows.isBlockEnd(row)) {
    mZbType = pastedCoordType(vb::val(mRows.cell(row, ColX)), vb::val(mRows.cell(row, ColY)));
    emit typeDetected(mZbType);
  }
  emit commandDone();
}

}  // namespace forms
