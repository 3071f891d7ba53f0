/*
 * Lets the clerk assemble a condition term by term and tick columns, and returns both only after
 * the condition has passed a trial on the table. The constructor fills the field box and the tick
 * list from the table's columns; each connector choice makes addTerm append one rendered term to
 * the editable expression. confirm adds a term still pending, tries the whole text, then stores
 * the result in mBuilt and closes. Rows of the tick list and entries of the caller's flags share
 * one index.
 */
#include "veltrane/query/sql_exp.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/query/ConditionTrial.h"
#include "veltrane/query/TermControls.h"
#include "veltrane/query/TermInput.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace query {

namespace {

// The length of this list is also the index at which chooseField adds and removes the extra text
// operator, so the two must stay in step.
const QStringList kBaseOperators = {"=", ">", ">=", "<", "<=", "<>"};
const QString kContains = QStringLiteral("包含");

// For the three tables named here only a few default columns start ticked; any other table starts
// with all its listed columns ticked.
bool offersAllColumns(const QString& table) {
  return table != schema::kRegisterTable && table != schema::kDelineationTable && table != schema::kArchiveTable;
}

}  // namespace

sql_exp::sql_exp(db::Connection& connection, const QString& table, FieldFlags& flags, QWidget* parent,
                 const std::vector<glossary::MineralCode>* minerals)
    : QDialog(parent), mConnection(connection), mTable(table), mFlags(flags) {
  setWindowTitle(QStringLiteral("条件表达式"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(ui::twipsToPixels(6180), ui::twipsToPixels(3825));
  auto* frame = new QGroupBox(QStringLiteral(" 表达式定义 "), this);
  ui::placeInTwips(frame, 120, 60, 5900, 2900);
  const double lefts[] = {120, 1800, 2700, 4500};
  const double widths[] = {1600, 850, 1750, 1200};
  const TermControls controls = TermControls::build(frame, lefts, widths, kBaseOperators, true);
  mField = controls.field;
  mOperator = controls.op;
  mValue = controls.value;
  mValueList = controls.valueList;
  mConnector = controls.connector;
  mExpression = new QPlainTextEdit(frame);
  mExpression->setToolTip(QStringLiteral("条件表达式"));
  ui::placeInTwips(mExpression, 120, 960, 5660, 1820);
  mMinerals = new MineralValueList(*mValueList, frame, connection, minerals);
  ui::placeInTwips(mMinerals->List2(), lefts[2], 840, widths[2], 1500);
  ui::placeInTwips(mMinerals->TreeView2(), lefts[2] + widths[2] - 2000, 960, 2000, 1600);
  mFieldList = new QListWidget(this);
  // Lies over the frame, inside its area. As a later child of the dialog it is drawn above the
  // frame, and the third button shows and hides it.
  ui::placeInTwips(mFieldList, 600, 400, 2600, 2500);
  mFieldList->hide();
  const QStringList captions = {"确认", "取消", "字段列表"};
  const double buttonLefts[] = {2700, 3900, 1200};
  for (int i = 0; i < 3; ++i) {
    mButtons[i] = new QPushButton(captions[i], this);
    ui::placeInTwips(mButtons[i], buttonLefts[i], 3100, 1000, 400);
  }
  Get_DefaultFields();

  connect(mField, qOverload<int>(&QComboBox::activated), this, &sql_exp::chooseField);
  // activated answers the user's choice only, so the resets in addTerm and the index set by
  // confirm do not add terms of their own.
  connect(mConnector, qOverload<int>(&QComboBox::activated), this, [this] { addTerm(); });
  connect(mButtons[0], &QPushButton::clicked, this, &sql_exp::confirm);
  connect(mButtons[1], &QPushButton::clicked, this, &QDialog::reject);
  connect(mButtons[2], &QPushButton::clicked, this, [this] { mFieldList->setVisible(mFieldList->isHidden()); });
}

std::optional<BuiltQuery> sql_exp::build(db::Connection& connection, const QString& table, FieldFlags& flags,
                                         QWidget* parent, const std::vector<glossary::MineralCode>* minerals) {
  sql_exp builder(connection, table, flags, parent, minerals);
  // The dialog's result code is not needed: mBuilt is filled only by confirm, so cancelling or
  // closing returns nothing.
  builder.exec();
  return builder.built();
}

void sql_exp::Get_DefaultFields() {
  mColumns = db::columnInfos(mConnection, mTable);
  mFieldList->clear();
  mField->clear();
  const QStringList defaults = {schema::kLicenceNo, schema::kMineName, schema::kAcceptDate,
                                "矿区名称",         "采矿权人",        "区域名称"};
  int i = 0;
  for (const db::ColumnInfo& column : mColumns) {
    // System fields are skipped without advancing i, so flags follow the rows of the tick list,
    // not the table's columns: for A, a system field and B, the flag of B is 1, not 2.
    if (systemFields().contains(column.name)) continue;
    const bool ticked = offersAllColumns(mTable) || defaults.contains(column.name);
    // Columns beyond the size of the flags are still listed and can be ticked, but have no flag.
    if (i < int(mFlags.size())) mFlags[size_t(i)] = ticked;
    mField->addItem(column.name, column.adoType);
    auto* item = new QListWidgetItem(column.name, mFieldList);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    ++i;
  }
  mField->setCurrentIndex(-1);
}

void sql_exp::chooseField(int index) {
  if (index < 0) return;
  const ValueKind kind = valueKindOf(mField->itemData(index).toInt());
  if (kind == ValueKind::Text) {
    // Six entries mean the text operator is absent and is added as the seventh, at index 6; for
    // other kinds an entry at index 6 is removed again.
    if (mOperator->count() == kBaseOperators.size()) mOperator->addItem(kContains);
  } else {
    // Cleared before the removal, so that the box does not slip to a neighbouring operator.
    if (mOperator->currentText() == kContains) mOperator->setCurrentIndex(-1);
    if (mOperator->count() > kBaseOperators.size()) mOperator->removeItem(kBaseOperators.size());
  }
  showValueList(mField->itemText(index));
  focusNextChild();
}

void sql_exp::showValueList(const QString& field) {
  const ValueList list = valueListOf(field, TermStyle::Builder);
  mMinerals->setMineralField(field == schema::kMainMineral);
  mValueList->clear();
  mValueList->setVisible(list.shown);
  mValue->setVisible(!list.shown);
  if (!list.shown) return;
  mValueList->addItems(list.items);
  mValueList->setCurrentIndex(-1);
  mOperator->setCurrentText(list.op);
}

void sql_exp::addTerm() {
  // The box accepts typed text, so the name is looked up instead of trusting the current index. A
  // name that is not in the list is passed on with type 0.
  const int fieldIndex = mField->findText(mField->currentText());
  TermInput input{mField->currentText(),    fieldIndex >= 0 ? mField->itemData(fieldIndex).toInt() : 0,
                  mOperator->currentText(), mValue->text(),
                  !mValueList->isHidden(),  mValueList->currentText()};
  const std::optional<ConditionTerm> term = termOf(input, TermStyle::Builder);
  if (!term) return;
  QString text = renderTerm(*term, mConnection.isFileDatabase());
  const int connector = mConnector->currentIndex();
  // Without a chosen connector, or with the closing one, the term stands alone. The words are the
  // defaults, and confirm likewise passes none to the trial.
  if (mConnector->currentText() != QStringLiteral("结束") && connector >= 0 && connector < 2)
    text += renderConnector(connector == 0 ? ConditionPart::And : ConditionPart::Or, {});
  mExpression->setPlainText(mExpression->toPlainText() + text);
  mField->setCurrentIndex(-1);
  // Clearing the index does not remove text typed while the index was already -1, so the text is
  // emptied separately.
  mField->setEditText({});
  mOperator->setCurrentIndex(-1);
  mOperator->setEditText({});
  mValue->clear();
  mValueList->setEditText({});
  mConnector->setCurrentIndex(-1);
  mConnector->setEditText({});
}

void sql_exp::confirm() {
  // A term left in the boxes counts as the last one. Once added, the boxes are empty, so
  // confirming again after a refusal does not add it twice.
  if (!mField->currentText().isEmpty() && !mOperator->currentText().isEmpty()) {
    mConnector->setCurrentIndex(2);
    addTerm();
  }
  const std::optional<QString> condition = tryCondition(mConnection, mTable, mExpression->toPlainText());
  if (!condition) {
    ui::notify(this, QStringLiteral("查询条件表达式有误!,请检查修正."), ui::MsgIcon::Critical,
               QStringLiteral("错误提示"));
    return;
  }
  BuiltQuery built{*condition, {}};
  // Ticks are read only after the condition passed. Ticks on A and C give "A,C,申请序号"; with none
  // ticked the serial alone remains, so the select list is never empty.
  for (int i = 0; i < mFieldList->count(); ++i) {
    const bool ticked = mFieldList->item(i)->checkState() == Qt::Checked;
    if (i < int(mFlags.size())) mFlags[size_t(i)] = ticked;
    if (ticked) built.fields += mFieldList->item(i)->text() + u',';
  }
  built.fields += schema::kCaseSerial;
  // Stored before accept() ends the modal loop, because build() reads it right afterwards.
  mBuilt = built;
  accept();
}

}  // namespace query
