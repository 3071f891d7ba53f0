/*
 * Loads one delineation row, shows it on three pages with its check errors coloured on the
 * captions, and writes back the edited columns or deletes the row. mRecord holds the stored
 * values: the display is filled from it, and checkInput compares the combos with it. checkInput
 * leaves marks on changed boxes and on the grid, and saveProject collects only what is marked, so
 * the marking has to come first. Errors also drive the repair controls: showProject disables them,
 * then showErrors enables those that the listed errors call for.
 */
#include "veridane/editing/DC_ModifyHD.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/FieldTable.h"
#include "veridane/checks/CheckHelpers.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/ComboData.h"
#include "veridane/checks/RecordChecks.h"
#include "veridane/editing/AreaFlexGrid.h"
#include "veridane/editing/AreaSketchPage.h"
#include "veridane/editing/CleanUpActions.h"
#include "veridane/editing/EditorFieldCheck.h"
#include "veridane/editing/EditorMarks.h"
#include "veridane/editing/EditorSheet.h"
#include "veridane/editing/ModifySheets.h"
#include "veridane/editing/ProjectSave.h"
#include "veridane/shell/VeridaneState.h"
#include "veridane/shell/helpers/CoordTexts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace veridane::editing {

namespace {

// Array names that, together with an index, address a control through box(): text boxes here,
// combo boxes below.
const QString kDCModifyHDTxt = QStringLiteral("KnTxT");
const QString kDCModifyHDCom = QStringLiteral("KnCOM");
// Serves both as a combo entry and as the text acquisitionChosen compares with, so the two uses
// must stay identical.
const QString kTransferWord = QStringLiteral("探矿权转采矿权");

}  // namespace

DC_ModifyHD::DC_ModifyHD(VeridaneState& state, CheckState& checks, Services& services, checks::CheckList& list,
                         LookupsFactory makeLookups, QWidget* parent)
    : RecordEditor(state, checks, services, list, std::move(makeLookups), parent) {
  setObjectName(QStringLiteral("DC_ModifyHD"));
  setWindowTitle(QStringLiteral("数据编辑整理"));
  toolAction(QStringLiteral("Track"))->setVisible(false);  // a delineation has no history to trace
  // Has to precede the box() calls below, which fetch controls belonging to the pages.
  buildPages();
  setErrorPanelWidth(1965);
  auto* acquisition = static_cast<QComboBox*>(box(kDCModifyHDCom, 1));
  acquisition->addItems(
      {kTransferWord, QStringLiteral("竞争出让"), QStringLiteral("协议出让"), QStringLiteral("无偿")});
  // Filling an empty combo selects its first entry, so the selection is cleared again. The signal
  // is connected only afterwards, which keeps acquisitionChosen from running during construction.
  acquisition->setCurrentIndex(-1);
  connect(acquisition, &QComboBox::currentIndexChanged, this, &DC_ModifyHD::acquisitionChosen);
  setPrintEntries({{QStringLiteral("BASE"), QStringLiteral("基本数据项(&B)")},
                   {QString(), QString()},
                   {QStringLiteral("AREA"), QStringLiteral("区域简图(&A)")}});
}

DC_ModifyHD::~DC_ModifyHD() = default;

// The order of the addPage calls fixes the page numbers that showErrorPlace returns: 0 for the
// basic data, 1 for the sketch, 2 for the coordinates. The sheet must exist before buildRepairRow,
// which makes its widgets children of it.
void DC_ModifyHD::buildPages() {
  setFields(std::make_unique<forms::FieldTable>(delineationFields()));
  mSheet = new EditorSheet(delineationSheet());
  mSheet->setObjectName(QStringLiteral("KnPic_0"));
  placeSheet(mSheet, 1);
  addDistrictButton(mSheet, {7620, 520, 315, 285}, box(kDCModifyHDTxt, 2));
  // Stays out of sight but is still filled: pickRelatedLicence puts the archive number of the
  // picked licence here.
  box(kDCModifyHDTxt, 34)->hide();
  buildRepairRow();
  QWidget* coords = buildCoordsPage();
  AreaSketchPage* sketch = buildAreaPage(modifyAreaCaptions(), 4);
  addPage(QStringLiteral("DataP"), QStringLiteral("基本数据项"), mSheet);
  addPage(QStringLiteral("AreaP"), QStringLiteral(" 区域简图 "), sketch);
  addPage(QStringLiteral("CoorP"), QStringLiteral(" 区域坐标 "), coords);
}

void DC_ModifyHD::buildRepairRow() {
  auto* pick = new QPushButton(QStringLiteral("选择..."), mSheet);
  pick->setObjectName(QStringLiteral("CommandSel"));
  // Without a picker service the button is dead; the run button can still reach
  // pickRelatedLicence, which therefore tests the service itself.
  pick->setEnabled(bool(mServices.pickProject));
  ui::placeInTwips(pick, 7020, 225, 930, 270);
  connect(pick, &QPushButton::clicked, this, &DC_ModifyHD::pickRelatedLicence);
  const char* options[2] = {"补填关联许可证号", "删除"};
  for (int i = 0; i < 2; ++i) {
    mOptionOver[i] = new QRadioButton(QString::fromUtf8(options[i]), mSheet);
    mOptionOver[i]->setObjectName(QStringLiteral("OptionOver_%1").arg(i));
    // The second option sits 280 twips below the first, at 3520 instead of 3240.
    ui::placeInTwips(mOptionOver[i], 1350, 3240 + i * 280, 2200, 270);
  }
  // Radio buttons with the same parent exclude each other, so exactly one is checked. Starting on
  // the first makes filling in the licence, not deletion, the default of the run button.
  mOptionOver[0]->setChecked(true);
  mRunCmd = new QPushButton(QStringLiteral("执行"), mSheet);
  mRunCmd->setObjectName(QStringLiteral("KnGCmd_1"));
  ui::placeInTwips(mRunCmd, 3700, 3330, 1000, 360);
  mLabelSame = new QLabel(mSheet);
  mLabelSame->setObjectName(QStringLiteral("Labelsame"));
  ui::placeInTwips(mLabelSame, 6000, 3240, 1950, 270);
  mDeleteCmd = new QPushButton(QStringLiteral("删除本项目"), mSheet);
  mDeleteCmd->setObjectName(QStringLiteral("KnGCmd_0"));
  ui::placeInTwips(mDeleteCmd, 6300, 3450, 1400, 330);
  connect(mDeleteCmd, &QPushButton::clicked, this, &DC_ModifyHD::deleteProject);
  connect(mRunCmd, &QPushButton::clicked, this, [this] {
    if (mOptionOver[1]->isChecked())
      deleteProject();
    else
      pickRelatedLicence();
  });
}

// Puts the picked licence number in box 33 and its archive number in box 34. An empty answer from
// the picker changes neither box.
void DC_ModifyHD::pickRelatedLicence() {
  const QString licence = mServices.pickProject ? mServices.pickProject(this) : QString();
  if (licence.isEmpty() || !mState.gMainConn) return;
  forms::setBoxText(box(kDCModifyHDTxt, 33), licence);
  // The register table is asked first and the archive table only if it has no such licence; the
  // first table with a hit supplies the number. A failed query ends the search with a message.
  for (const QString& table : {schema::kRegisterTable, schema::kArchiveTable}) {
    const auto rows = mState.gMainConn->query(
        QStringLiteral("select %1 from %2 where 许可证号=?").arg(schema::kArchiveNo, table), {licence});
    if (!rows) {
      ui::critical(this, db::errorText(rows.error()), QStringLiteral("错误"));
      return;
    }
    if (rows.isEmpty()) continue;
    forms::setBoxText(box(kDCModifyHDTxt, 34), db::FieldText(rows.at(0), schema::kArchiveNo));
    return;
  }
}

bool DC_ModifyHD::readProject(ErrList& errors) {
  return readRow(schema::kDelineationTable, schema::kCaseSerial, errors, &checks::Check_HD_Record);
}

void DC_ModifyHD::showProject(const ErrList& errors) {
  clearBoxes();
  mLabelSame->clear();
  // Disabled before showErrors runs, because that call enables them again for the errors of this
  // project; the reverse order would lose its result.
  for (QWidget* control : {static_cast<QWidget*>(mDeleteCmd), static_cast<QWidget*>(mRunCmd),
                           static_cast<QWidget*>(mOptionOver[0]), static_cast<QWidget*>(mOptionOver[1])})
    control->setEnabled(false);
  showGrid();
  showErrors(errors);
  showTextBoxes(kDCModifyHDTxt, schema::kDelineationTable);
  showMineral(static_cast<QComboBox*>(box(kDCModifyHDCom, 0)), QStringLiteral("规划规模单位"),
              QStringLiteral("总储量"));
  checks::Set_Combo_Data(static_cast<QComboBox*>(box(kDCModifyHDCom, 1)),
                         mRecord.text(QStringLiteral("采矿权取得方式")));
  // Called directly because the combo signals only a change of index: two projects in a row with
  // the same manner would otherwise leave the licence box unadjusted.
  acquisitionChosen();
  showStatus(forms::boxText(box(kDCModifyHDTxt, 3)));
}

void DC_ModifyHD::showErrors(const ErrList& errors) {
  for (const ErrDesc* entry : fillErrorList(errors)) {
    const QColor colour = levelColour(entry->errType);
    // Tested before the class filter, so an overlap entry brings up the button whatever its class.
    if (entry->field == schema::kAreaCoords && entry->code == u"1008") overlapButton()->show();
    // Classes 1 and 3 to 7 go on to the captions; class 2 and anything outside 1 to 7 is passed
    // over.
    if (entry->errClass < 1 || entry->errClass > 7 || entry->errClass == 2) continue;
    bool matched = false;
    // A caption lists the fields it stands for in its tool tip, and one matching caption is
    // enough.
    for (QLabel* label : captionLabels()) matched = matched || captionNames(label->toolTip(), entry->field);
    if (!matched) continue;  // an error that no caption names has no other effect
    markCaptions(entry->field, colour, false);
    // Either duplicate code names its kind in the label and unlocks direct deletion. If both
    // occur, the label keeps the text of the later entry.
    if (entry->code == u"6002" || entry->code == u"0102") {
      mLabelSame->setText(entry->code == u"6002" ? QStringLiteral("矿区名称重复") : QStringLiteral("申请序号重复"));
      mDeleteCmd->setEnabled(true);
      markCaptions(QStringLiteral("项目重复"), colour, false, true);
    }
    // Class 5 unlocks the choice between filling in the related licence and deleting,
    // independently of the duplicate test above.
    if (entry->errClass == 5) {
      mRunCmd->setEnabled(true);
      mOptionOver[0]->setEnabled(true);
      mOptionOver[1]->setEnabled(true);
    }
  }
}

void DC_ModifyHD::acquisitionChosen() {
  // 勘查许可证号 belongs to a right that came from an exploration right only.
  QWidget* licence = box(kDCModifyHDTxt, 35);
  const bool fromExploration = forms::boxText(box(kDCModifyHDCom, 1)) == kTransferWord;
  licence->setEnabled(fromExploration);
  // The fill below is made by the program, so the box's own signals are held back while it
  // happens.
  const QSignalBlocker quiet(licence);
  // Taken from the stored record, not the box, so switching to another manner and back brings the
  // stored number up again.
  forms::setBoxText(licence, fromExploration ? mRecord.text(QStringLiteral("勘查许可证号")) : QString());
}

// Returns the page to open, or -1 for a class outside 1 to 7. For example, class 3 with code 1608
// gives 2, class 3 with another code and a field other than the area coordinates gives 1, and
// class 4 gives 0.
int DC_ModifyHD::showErrorPlace(const ErrDesc& entry) {
  if (entry.errClass < 1 || entry.errClass > 7) return -1;
  markCaptions(entry.field, {}, true);
  if (entry.errClass == 3) return entry.code == u"1608" || entry.field == schema::kAreaCoords ? 2 : 1;
  return 0;
}

bool DC_ModifyHD::checkInput() {
  const QString table = schema::kDelineationTable;
  QWidget* mineral = box(kDCModifyHDCom, 0);
  if (comboDiffers(mRecord.text(schema::kMainMineral), forms::boxText(mineral), true, false)) markBox(mineral);
  QWidget* acquisition = box(kDCModifyHDCom, 1);
  if (comboDiffers(mRecord.text(QStringLiteral("采矿权取得方式")), forms::boxText(acquisition), false))
    markBox(acquisition);
  markTextBoxes(kDCModifyHDTxt, table);
  // Only runs once the changed text boxes are marked; a rejected text ends the check before the
  // grid is looked at.
  if (!checkMarkedTexts(kDCModifyHDTxt, table, true)) return false;
  return markGrid();
}

bool DC_ModifyHD::saveProject() {
  static const QStringList kExtent = {schema::kEastFrom, schema::kEastTo, schema::kNorthFrom, schema::kNorthTo};
  DelineationEdits edits;
  // The serial comes from the loaded row; if its text cannot be parsed, the serial of the current
  // project is used.
  edits.serial = db::CaseSerial::fromText(mRecord.text(schema::kCaseSerial)).value_or(projects().currentSerial());
  for (const forms::FieldSpec& row : fields().rows()) {
    QWidget* widget = box(row.array, row.index);
    if (!widget || !marked(widget)) continue;
    // The four extent columns are shown as degree-minute-second text but saved as numbers in
    // degrees; other marked columns go out as text.
    if (kExtent.contains(row.column))
      edits.rowValues << ColumnValue{row.column, vb::val(DMSText_To_Degree(forms::boxText(widget)))};
    else
      edits.rowTexts << ColumnText{row.column, forms::boxText(widget)};
  }
  const QString acquisition = forms::boxText(box(kDCModifyHDCom, 1));
  // Sent whenever a manner is selected, even if the combo is unmarked, so the code column agrees
  // with the displayed text.
  if (!acquisition.isEmpty())
    edits.rowValues << ColumnValue{QStringLiteral("取得方式代码"), checks::Get_qdfs(acquisition)};
  if (marked(grid())) edits.area = grid()->areaToSave();
  if (!mState.gMainConn) return false;
  return finishSave(saveDelineation(*mState.gMainConn, edits));
}

void DC_ModifyHD::deleteProject() {
  if (!ui::askYesNo(this, QStringLiteral("删除后该项目将无法恢复! 确实要将当前项目删除吗?"), QStringLiteral("警告")))
    return;
  const std::optional<db::CaseSerial> serial = db::CaseSerial::fromText(mRecord.text(schema::kCaseSerial));
  // Unlike saving, deletion has no fallback serial: an unreadable one counts as a failure, so no
  // other row can be hit.
  if (!serial || !deleteDelineation(*mState.gMainConn, *serial).ok) {
    // The project stays in both lists; no success is reported.
    ui::information(this, QStringLiteral("操作失败..."));
    return;
  }
  ui::information(this, QStringLiteral("修改成功..."));
  // Reached only after the row is gone from the database, so the lists do not lose a project that
  // still exists.
  dropCurrentProject();
}

// The keys are those given to setPrintEntries in the constructor; any other key prints nothing.
void DC_ModifyHD::printPage(const QString& key) {
  if (key == u"BASE") printSheet(mSheet, QStringLiteral("基本数据项"));
  if (key == u"AREA") printSketchPage();
}

}  // namespace veridane::editing
