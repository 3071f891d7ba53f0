/*
 * Keeps one set of coordinate rows behind a grid view, a cell editor and a command object, and
 * turns stored text into rows and back. A fill empties the grid, clears the edited flag and then
 * reads the text. Changes signalled by the editor or the commands meet in markEdited, and the flag
 * set there decides whether a save gets new text or leaves the stored value alone.
 */
#include "veridane/editing/AreaFlexGrid.h"

#include "common/core/coords/grid/GridText.h"
#include "common/gui/ui/Twips.h"
#include "forms/grid/FlexGrid.h"
#include "forms/grid/FlexGridModel.h"
#include "forms/grid/GridCellEditing.h"
#include "forms/grid/GridCommands.h"
#include "veridane/shell/helpers/CoordTexts.h"

#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

namespace veridane {

using namespace coords::grid;

namespace {

struct ColumnSpec {
  const char16_t* header;
  int width;  // twips
};
// 序号 and 性质 as wide as their headings.
const ColumnSpec kColumns[kColumnCount] = {{u"序号", 480},       {u"拐点号", 800},    {u"X(起标高)", 1800},
                                           {u"Y(止标高)", 1800}, {u"矿体标识", 1000}, {u"性质", 480}};

forms::CellEditRules toolCellRules() {
  forms::CellEditRules rules;
  rules.degreeMask = false;
  rules.wholePointNumbers = true;
  rules.rightAnglePrefill = true;
  rules.orderWarning = true;
  return rules;
}

}  // namespace

AreaFlexGrid::AreaFlexGrid(QWidget* parent) : QWidget(parent) {
  mFlex = new forms::FlexGrid(mRows, this);
  mFlex->setObjectName(QStringLiteral("Area_Flex"));
  mFlex->setToolTip(QStringLiteral("*号结束；矿体标识：矿体文字标注；性质：1表示主区，-1表示挖空区"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mFlex);
  mEditing = new forms::GridCellEditing(mRows, mFlex, mZbType, this, toolCellRules());
  forms::GridCommandRules commandRules;
  commandRules.editMenu = true;
  // The commands are given the editor, so mEditing has to exist before this line.
  mCommands = new forms::GridCommands(mRows, mFlex, mEditing, mZbType, this, commandRules);

  connect(mFlex, &forms::FlexGrid::keyDown, this,
          [this](QKeyEvent* e, bool& handled) { handled = mCommands->keyDown(e); });
  connect(mFlex, &forms::FlexGrid::keyTyped, mEditing, &forms::GridCellEditing::startFromKey);
  connect(mFlex, &forms::FlexGrid::cellDoubleClicked, mEditing, &forms::GridCellEditing::startFromDoubleClick);
  // The editor is called before the signal, so a directly connected sketch slot reads the rows as
  // that call left them.
  connect(mFlex, &forms::FlexGrid::leaveCell, this, [this] {
    mEditing->EDIT_FLEX_GRID();
    emit sketchDue();
  });
  connect(mFlex, &forms::FlexGrid::gotFocus, mEditing, &forms::GridCellEditing::EDIT_FLEX_GRID);
  connect(mFlex, &forms::FlexGrid::scrolled, mEditing, &forms::GridCellEditing::drop);
  connect(mFlex, &forms::FlexGrid::rightPressed, mCommands, &forms::GridCommands::rightPressed);
  connect(mEditing, &forms::GridCellEditing::cellChanged, this, &AreaFlexGrid::markEdited);
  // Starting an edit, like finishing a command below, only asks for a new sketch; mEdited is left
  // alone because no cell need have changed.
  connect(mEditing, &forms::GridCellEditing::editStarted, this, &AreaFlexGrid::sketchDue);
  connect(mCommands, &forms::GridCommands::gridChanged, this, &AreaFlexGrid::markEdited);
  connect(mCommands, &forms::GridCommands::commandDone, this, &AreaFlexGrid::sketchDue);
  setUpGrid();
}

AreaFlexGrid::~AreaFlexGrid() = default;

QSize AreaFlexGrid::sizeHint() const {
  return {ui::twipsToPixels(6675), ui::twipsToPixels(7215)};
}

QMenu* AreaFlexGrid::EDIT_MENU() const {
  return mCommands->menu();
}

// Empties the rows but keeps mFormat and mEdited. kColumns holds the plane headings, so the
// closing AREACOM_Click is needed to bring back the degree headings when mFormat is 1.
void AreaFlexGrid::setUpGrid() {
  mEditing->reset();
  mRows.clear();
  mFlex->syncRows();
  mFlex->setCurrentCell(1, kFirstCellColumn);
  for (int c = 0; c < kColumnCount; ++c) {
    mFlex->setColumnWidth(c, ui::twipsToPixels(kColumns[c].width));
    mFlex->gridModel()->setHeader(c, QString::fromUtf16(kColumns[c].header));
  }
  mFlex->horizontalHeader()->setFixedHeight(ui::twipsToPixels(340));  // the heading row; data rows 300
  AREACOM_Click(mFormat);
}

void AreaFlexGrid::Init_Area_Flex(const QVariant& stored) {
  setUpGrid();
  mEdited = false;
  QString text = stored.isNull() ? QString() : stored.toString();
  const QString vertexText = text.isEmpty() ? QString() : Tran_AreaStr_Text(text);
  // An unreadable text stops here with the grid empty and unedited, and formatFound is not
  // emitted, so the format list keeps its choice.
  if (vertexText.isEmpty()) return;
  const std::optional<int> type = Fill_Grid(vertexText, mRows);
  if (!type) return;
  mFlex->syncRows();
  AREACOM_Click(*type == kGeographicType ? 1 : 0);
  emit formatFound(mFormat);
}

void AreaFlexGrid::AREACOM_Click(int index) {
  mFormat = index;
  const bool geographic = index == 1;
  mFlex->gridModel()->setHeader(ColX, geographic ? QStringLiteral("经度(起标高)") : QStringLiteral("X(起标高)"));
  mFlex->gridModel()->setHeader(ColY, geographic ? QStringLiteral("纬度(止标高)") : QStringLiteral("Y(止标高)"));
}

QString AreaFlexGrid::Grid_To_Area_Str() {
  const QString text = Build_ZB_String(mRows);
  mFlex->syncRows();
  return text;
}

// nullopt and an empty string differ: after all rows are deleted the result is an engaged "",
// which replaces the stored value. The flag stays set, so a second call returns the text again.
std::optional<QString> AreaFlexGrid::areaToSave() {
  if (!mEdited) return std::nullopt;
  return Grid_To_Area_Str();
}

bool AreaFlexGrid::readAreaText(const QString& stored) {
  QString text = stored;
  if (text.isEmpty() || Tran_AreaStr_Text(text).isEmpty()) return false;
  Init_Area_Flex(stored);
  if (DataRows() == 0) return false;
  // Init_Area_Flex has just cleared the flag; without this call areaToSave would return nullopt
  // and the text read in would not be stored.
  markEdited();
  return true;
}

void AreaFlexGrid::markEdited() {
  // Set before the signals, so that a slot asking edited() or areaToSave() already gets the new
  // state.
  mEdited = true;
  emit MarkChanged();
  emit sketchDue();
}

}  // namespace veridane
