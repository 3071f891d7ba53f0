/*
 * Runs the export window: the clerk's choices become a condition text and a list of columns, which
 * run passes to runExport. Choosing a table fills mColumns and the two column lists; choosing a
 * column moves the focus on, and that loss of focus makes eventFilter prepare the value input.
 * Choosing a connector then appends one clause to the condition. The run calls back through hooks
 * for the path, the progress text and the error list, and report turns its outcome into a message.
 */
#include "veltrane/gisexport/FrmTransToGis.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "forms/pickers/MineralPopups.h"
#include "forms/shell/LOADPROM.h"
#include "veltrane/gisexport/FrmCheckCoosErr.h"
#include "veltrane/gisexport/GisCondition.h"
#include "veltrane/gisexport/GisSelection.h"
#include "veltrane/gisexport/SavePathDialog.h"
#include "veltrane/query/MineralValueList.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace gisexport {

namespace {

QComboBox* comboAt(QWidget* parent, double left, double top, double width) {
  auto* box = new QComboBox(parent);
  ui::placeInTwips(box, left, top, width, 300);
  return box;
}

void labelAt(QWidget* parent, const QString& text, double left, double top, double width) {
  ui::placeInTwips(new QLabel(text, parent), left, top, width, 255);
}

}  // namespace

// The order matters: Init_Form fills the controls made by buildControls, and chooseTable(0) reads
// the table name that Init_Form put into Cmb_Layer.
FrmTransToGis::FrmTransToGis(GisExportContext context, QWidget* parent)
    : QDialog(parent), mContext(std::move(context)) {
  if (!mContext.askPath) mContext.askPath = askSavePath;
  ui::HelpWindow::setContext(this, kHelpContext);
  setWindowTitle(QStringLiteral("数据转换__通用GIS明码格式（*.wap）及同名数据库（*.dbf）"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(ui::twipsToPixels(7600), ui::twipsToPixels(7000));
  buildControls();
  mInitResult = Init_Form();
  TreeV_Explain->hide();
  if (mContext.connection) mineralpopups::fillTree(TreeV_Explain, *mContext.connection);
  // Taken once at opening; appendClause uses this copy for the form of date literals.
  mRemoteIsMdb = mContext.accessDatabase;
  chooseTable(0);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

void FrmTransToGis::buildControls() {
  labelAt(this, QStringLiteral("导出图层："), 240, 180, 1100);
  Cmb_Layer = comboAt(this, 1340, 120, 2400);
  auto* frame = new QGroupBox(QStringLiteral("导出条件设置"), this);
  ui::placeInTwips(frame, 120, 540, 7360, 2760);
  const double lefts[] = {120, 2040, 3000, 5640};
  const double widths[] = {1800, 840, 2520, 1560};
  const QString headings[] = {"字段名", "运算符", "数据值", "逻辑符"};
  for (int i = 0; i < 4; ++i) labelAt(frame, headings[i], lefts[i], 260, widths[i]);
  Cmb_Field = comboAt(frame, lefts[0], 540, widths[0]);
  Cmb_Symbol = comboAt(frame, lefts[1], 540, widths[1]);
  Txt_Value = new QLineEdit(frame);
  ui::placeInTwips(Txt_Value, lefts[2], 540, widths[2], 300);
  auto* values = new query::ValueListBox(frame);
  // The list box shares its rectangle with Txt_Value. prepareValueInput and appendClause show one
  // and hide the other, and appendClause takes the hidden state to tell which one holds the value.
  Cmb_Value = values;
  ui::placeInTwips(Cmb_Value, lefts[2], 540, widths[2], 300);
  Cmb_Value->hide();
  Cmb_LSymbol = comboAt(frame, lefts[3], 540, widths[3]);
  Txt_Condition = new QPlainTextEdit(frame);
  Txt_Condition->setToolTip(QStringLiteral("条件表达式"));
  ui::placeInTwips(Txt_Condition, 120, 960, 7080, 1680);
  // The mineral tree: 2000 x 1600 twips, level with the condition box, right edge with the value list.
  TreeV_Explain = new QTreeWidget(frame);
  TreeV_Explain->setHeaderHidden(true);
  ui::placeInTwips(TreeV_Explain, lefts[2] + widths[2] - 2000, 960, 2000, 1600);

  auto* fields = new QGroupBox(QStringLiteral(" 字段选择 "), this);
  ui::placeInTwips(fields, 120, 3360, 7360, 2880);
  List_Field = new QListWidget(fields);
  List_Field->setFlow(QListView::TopToBottom);
  List_Field->setWrapping(true);
  List_Field->setResizeMode(QListView::Adjust);
  List_Field->setGridSize(QSize(ui::twipsToPixels(2300), ui::twipsToPixels(300)));
  ui::placeInTwips(List_Field, 120, 300, 7120, 2460);

  auto* toMapGis = new QPushButton(QStringLiteral("转出MapGis明码"), this);
  ui::placeInTwips(toMapGis, 2040, 6420, 1800, 400);
  auto* toShape = new QPushButton(QStringLiteral("转出SHP格式"), this);
  ui::placeInTwips(toShape, 3960, 6420, 1560, 400);
  auto* close = new QPushButton(QStringLiteral("关 闭"), this);
  ui::placeInTwips(close, 5640, 6420, 1560, 400);

  // activated is emitted for the user's choices, not for setCurrentIndex, so resetting these boxes
  // in code does not run their handlers. It also comes when the same entry is chosen again, which
  // lets the clerk use one connector twice in a row.
  connect(Cmb_Layer, &QComboBox::activated, this, &FrmTransToGis::chooseTable);
  connect(Cmb_Field, &QComboBox::activated, this, &FrmTransToGis::chooseColumn);
  Cmb_Field->installEventFilter(this);
  TreeV_Explain->installEventFilter(this);
  connect(Cmb_LSymbol, &QComboBox::activated, this, &FrmTransToGis::appendClause);
  // The tree overlaps the condition box, hence raise(). It needs the focus because eventFilter
  // hides it when the focus leaves.
  auto openTree = [this] {
    if (Cmb_Field->currentText() != schema::kMainMineral) return;
    TreeV_Explain->raise();
    TreeV_Explain->show();
    TreeV_Explain->setFocus();
  };
  connect(values, &query::ValueListBox::droppingDown, this, openTree);
  connect(Cmb_Value, &QComboBox::editTextChanged, this, openTree);
  // A single click takes an entry only if it has a parent and no children, so groups can be opened
  // without choosing them. A double click takes the entry at whatever level it stands.
  connect(TreeV_Explain, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (item->parent() && item->childCount() == 0) takeMineral(item->text(0));
  });
  connect(TreeV_Explain, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    TreeV_Explain->hide();
    takeMineral(item->text(0));
  });
  connect(toMapGis, &QPushButton::clicked, this, &FrmTransToGis::runMapGis);
  connect(toShape, &QPushButton::clicked, this, &FrmTransToGis::runShapefile);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// Fills the fixed lists before looking at the connection, so the window has its tables and
// operators even when the result is 1.
int FrmTransToGis::Init_Form() {
  if (mContext.markNotLinked) mContext.markNotLinked(true);
  Cmb_Symbol->addItems(operatorsFor(db::ado::VarWChar));
  Cmb_Symbol->setCurrentIndex(-1);
  Cmb_LSymbol->clear();
  Cmb_LSymbol->addItems({QStringLiteral("与"), QStringLiteral("或"), QStringLiteral("结束")});
  Cmb_LSymbol->setCurrentIndex(-1);
  Cmb_Layer->addItems(exportableTables());
  Cmb_Layer->setCurrentIndex(0);
  if (mContext.connection && mContext.connection->isOpen()) return 0;
  ui::notify(this, QStringLiteral("初始化有误..."), ui::MsgIcon::Warning, QStringLiteral("错误"));
  return 1;
}

// Cmb_Field, List_Field and mColumns are filled together in one order, so a row number means the
// same column in all three. chosenColumn and tickedColumns depend on this; sorting or filtering
// one of them alone would pair names with the wrong column.
void FrmTransToGis::chooseTable(int index) {
  if (index < 0) return;
  Cmb_Field->clear();
  List_Field->clear();
  mColumns = mContext.connection ? offeredColumns(*mContext.connection, Cmb_Layer->itemText(index))
                                 : std::vector<db::ColumnInfo>();
  for (const db::ColumnInfo& column : mColumns) {
    // The type travels as item data, where chooseColumn reads it to decide on the operators.
    Cmb_Field->addItem(column.name, column.adoType);
    auto* item = new QListWidgetItem(column.name, List_Field);
    item->setCheckState(Qt::Checked);
  }
  Cmb_Field->setCurrentIndex(-1);
  if (List_Field->count() > 0) List_Field->setCurrentRow(0);
  // Clauses built so far name columns of the previous table, so they are dropped.
  Txt_Condition->clear();
}

// The pointer leads into mColumns and is valid only until chooseTable fills it again; null when no
// field is chosen.
const db::ColumnInfo* FrmTransToGis::chosenColumn() const {
  const int index = Cmb_Field->currentIndex();
  return index >= 0 && index < int(mColumns.size()) ? &mColumns[size_t(index)] : nullptr;
}

// Keeps the operator list in step with the column type: six comparisons, and 包含 as a seventh at
// index 6 for text. The count tests stop it from being added twice or removed when absent.
void FrmTransToGis::chooseColumn(int index) {
  if (index < 0) return;
  const bool text = db::isTextType(Cmb_Field->itemData(index).toInt());
  if (text && Cmb_Symbol->count() == 6) Cmb_Symbol->addItem(QStringLiteral("包含"));
  if (!text) {
    // Cleared before the entry goes, since Qt would otherwise select the last one left, "<>", and
    // the clerk would get an operator nobody chose.
    if (Cmb_Symbol->currentIndex() == 6) Cmb_Symbol->setCurrentIndex(-1);
    if (Cmb_Symbol->count() == 7) Cmb_Symbol->removeItem(6);
  }
  // Moving the focus off Cmb_Field triggers prepareValueInput through eventFilter.
  focusNextChild();
}

void FrmTransToGis::prepareValueInput() {
  Cmb_Value->clear();
  const auto read = mContext.connection ? valueListOf(*mContext.connection, Cmb_Field->currentText())
                                        : db::ReadResult<std::optional<QStringList>>(std::nullopt);
  if (!read.ok()) ui::critical(this, db::errorText(read.error()));
  const std::optional<QStringList>& list = *read;
  // No list means free typing in Txt_Value. A list that is present but empty, as for the main
  // mineral, still brings up the list box, which the tree then fills.
  if (!list) {
    Cmb_Value->hide();
    Txt_Value->show();
    return;
  }
  Cmb_Value->addItems(*list);
  Cmb_Value->setCurrentIndex(-1);
  Cmb_Value->show();
  Txt_Value->hide();
  // Listed values are codes to be matched exactly, so "=" is preset; the clerk can still change
  // it.
  Cmb_Symbol->setCurrentIndex(Cmb_Symbol->findText(QStringLiteral("=")));
  Cmb_Value->setFocus();
}

// Replaces the whole list with the one chosen entry. Signals are blocked because editTextChanged
// would open the tree again while the main mineral column is chosen.
void FrmTransToGis::takeMineral(const QString& text) {
  Cmb_Value->blockSignals(true);
  Cmb_Value->clear();
  Cmb_Value->addItem(text);
  Cmb_Value->setCurrentIndex(0);
  Cmb_Value->blockSignals(false);
}

void FrmTransToGis::appendClause() {
  const db::ColumnInfo* column = chosenColumn();
  ClauseInput input;
  input.field = Cmb_Field->currentText();
  input.adoType = column ? column->adoType : 0;
  input.op = Cmb_Symbol->currentText();
  // isHidden() reflects the explicit hide() and show() calls, whereas isVisible() would also
  // depend on the window being on screen.
  input.listShown = !Cmb_Value->isHidden();
  input.listText = Cmb_Value->currentText();
  input.value = Txt_Value->text();
  input.accessDatabase = mRemoteIsMdb;
  const std::optional<QString> clause = clauseText(input);
  // An incomplete clause leaves the condition and the inputs as they are, so the clerk can finish
  // it and choose the connector again.
  if (!clause) return;
  // Appends to the current text, which keeps whatever the clerk edited by hand. With 结束 the
  // connector is empty and the clause stands last.
  Txt_Condition->setPlainText(Txt_Condition->toPlainText() + *clause + connectorText(Cmb_LSymbol->currentText()));
  Cmb_Field->setCurrentIndex(-1);
  Cmb_Symbol->setCurrentIndex(-1);
  Txt_Value->clear();
  Txt_Value->show();
  Cmb_Value->hide();
}

std::vector<db::ColumnInfo> FrmTransToGis::tickedColumns() const {
  std::vector<db::ColumnInfo> ticked;
  for (int row = 0; row < List_Field->count() && row < int(mColumns.size()); ++row)
    if (List_Field->item(row)->checkState() == Qt::Checked) ticked.push_back(mColumns[size_t(row)]);
  return ticked;
}

void FrmTransToGis::runMapGis() {
  run(ExportFormat::MapGis);
}

void FrmTransToGis::runShapefile() {
  run(ExportFormat::Shapefile);
}

// Both formats share this path. The hooks refer to local variables of this call, so they must not
// be kept beyond it.
void FrmTransToGis::run(ExportFormat format) {
  if (!mContext.connection) return;
  std::unique_ptr<forms::LOADPROM> box;
  RunHooks hooks;
  hooks.askPath = [this](const QString& filter) { return mContext.askPath(this, filter); };
  // The first text creates the progress box, later ones change it, and an empty text removes it.
  hooks.stage = [&box, this](const QString& text) {
    if (text.isEmpty()) {
      box.reset();
      return;
    }
    if (!box) box = std::make_unique<forms::LOADPROM>(this);
    box->setText(text);
  };
  hooks.showErrorList = [this](const QString& list) {
    FrmCheckCoosErr window(list, this);
    window.exec();
  };
  // Empty lists serve when the context has no glossary or mineral codes, so no null pointer is
  // dereferenced.
  static const std::vector<glossary::DicEntry> kNoDic;
  static const std::vector<glossary::MineralCode> kNoMinerals;
  const glossary::CodeCaches caches{mContext.dic ? *mContext.dic : kNoDic,
                                    mContext.minerals ? *mContext.minerals : kNoMinerals};
  const RunRequest request{mContext.connection, Cmb_Layer->currentText(), Txt_Condition->toPlainText(), tickedColumns(),
                           &caches};
  const RunResult result = runExport(format, request, hooks);
  // Removes a progress box still open, so that it does not stand beside the message from report.
  box.reset();
  report(format, result);
}

void FrmTransToGis::report(ExportFormat format, const RunResult& result) {
  const bool areaFile = format == ExportFormat::MapGis;
  const QString condition = QStringLiteral("请检查条件语句...");
  switch (result.outcome) {
    case RunOutcome::Written:
      ui::information(this, (areaFile ? QStringLiteral("输出MapGis格式的记录总数为")
                                      : QStringLiteral("输出Shape格式的记录总数为")) +
                                vb::str(result.count));
      break;
    case RunOutcome::NoColumn:
      ui::information(this, QStringLiteral("请选择导出数据库所需字段，至少一个！"));
      break;
    case RunOutcome::Empty:
      ui::critical(this, QStringLiteral("符合该查询条件的记录为空!,请检查修正."), QStringLiteral("错误提示"));
      break;
    case RunOutcome::ConditionRefused:
      ui::notify(this, condition, ui::MsgIcon::Warning, QStringLiteral("错误"));
      break;
    case RunOutcome::ReadFailed:
      ui::critical(this, db::errorText(result.read));
      break;
    case RunOutcome::Cancelled:
    case RunOutcome::NoPoint:
      // The area-file run calls these a faulty condition; the shapefile run ends silently.
      if (areaFile) ui::notify(this, condition, ui::MsgIcon::Warning, QStringLiteral("错误"));
      break;
    case RunOutcome::StemTooLong:
      ui::information(this, QStringLiteral("请输入八个字节以内的文件名！"));
      break;
    case RunOutcome::OutOfRange:
      ui::notify(this, QStringLiteral("范围超界..."), ui::MsgIcon::Warning, QStringLiteral("错误"));
      break;
    case RunOutcome::WriteFailed:
      ui::notify(this, QStringLiteral("所选文件无法打开..."), ui::MsgIcon::Warning, QStringLiteral("错误"));
      break;
    case RunOutcome::CheckStopped:
      break;
  }
}

// Closes the remote connection before offering to hang up the line. The question comes only when a
// dial-up connection is open, and answering No keeps the line but does not stop the window from
// closing. The link is marked as not linked in either case.
void FrmTransToGis::closeEvent(QCloseEvent* event) {
  if (mContext.remoteLinked && mContext.remoteLinked() && mContext.closeRemote) mContext.closeRemote();
  if (mContext.dialUpOpen && mContext.dialUpOpen() &&
      ui::askYesNo(this, QStringLiteral("拨号端口已被打开，是否关闭？（Yes/No）"), QStringLiteral("提示"),
                   ui::MsgAnswer::Yes) &&
      mContext.hangUp)
    mContext.hangUp();
  if (mContext.markNotLinked) mContext.markNotLinked(true);
  event->accept();
}

bool FrmTransToGis::eventFilter(QObject* watched, QEvent* event) {
  // Opening a popup, such as the drop-down of Cmb_Field, also takes the focus. That reason is left
  // out so the value input is not rebuilt while the clerk is still choosing.
  if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    if (watched == Cmb_Field) prepareValueInput();
    if (watched == TreeV_Explain) TreeV_Explain->hide();
  }
  // The event is passed on, so the watched controls still do their own focus handling.
  return QDialog::eventFilter(watched, event);
}

}  // namespace gisexport
