/*
 * Has the user pick the issuing authority from a tree of district codes and stores it in the
 * parameter table. The constructor builds the widgets, disables the input if the authority may not
 * be written, and fills the tree; the lowest level is read only when its branch is first opened. A
 * choice in the tree just fills the name box and the code label. 确认 checks them, joins them into
 * gUnitCode and saves that, while 取消 calls the session's endProgram(). With provincesOnly the tree
 * stops at the provinces and a different set of parameters is saved.
 */
#include "forms/shell/FirstUse.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/ParameterDefaults.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/ServerAccess.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "forms/shell/ShellSession.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using db::kMinistryCode;
using db::kMinistryName;
// Text of the dummy child that stands for rows not read yet. It carries no code, which tells it
// from a real entry even if that had the same name.
const QString kPlaceholder = QStringLiteral("NULL");
constexpr int kCodeRole = Qt::UserRole;

// The name box: its drop-down button shows the authority tree instead of a list.
class UnitNameBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // A callback instead of a signal, as the class has no Q_OBJECT. showPopup() does not call the
  // base, so the combo's own list stays shut.
  std::function<void()> onDropDown;
  void showPopup() override {
    if (onDropDown) onDropDown();
  }
};

// The item belongs to no tree yet: the caller has to attach it or delete it. The code stored here
// is what makes an entry selectable in chooseEntry().
QTreeWidgetItem* entry(const QString& name, const QString& code) {
  auto* item = new QTreeWidgetItem(QStringList{name});
  item->setData(0, kCodeRole, code);
  return item;
}

}  // namespace

namespace forms {

// The order matters: showWhoSetsTheAuthority() needs the layout and buttons from layOut(), and the
// size is fixed only after it, so that a refusal text still counts in sizeHint(). The tree is
// filled after setUpTree() has connected its signals.
FirstUse::FirstUse(ShellSession& state, const FirstUseOptions& options, QWidget* parent)
    : QDialog(parent),
      mState(state),
      mOptions(options),
      mCombo1(new UnitNameBox(this)),
      mCode(new QLabel(this)),
      mTree(new QTreeWidget(this)) {
  setWindowTitle(QStringLiteral("发证机关登录"));
  ui::HelpWindow::setContext(this, mOptions.helpContext);
  layOut();
  setUpTree();
  showWhoSetsTheAuthority();
  ui::drawOwnCaption(this, false);  // a caption, no window buttons, not moved
  setFixedSize(sizeHint().expandedTo(QSize(ui::twipsToPixels(6000), 0)));
  Fill_Unit_Tree();
  if (!mOptions.provincesOnly) takeExistingChoice();
}

// The welcome, the name and code of the authority, and the buttons.
void FirstUse::layOut() {
  auto* heading = new QLabel(QStringLiteral("欢迎使用Quarvex"), this);
  QFont headingFont(QStringLiteral("宋体"));
  headingFont.setPointSizeF(13.5);
  headingFont.setBold(true);
  heading->setFont(headingFont);
  auto* note = new QLabel(QStringLiteral("首次进入此系统时,必须指定发证机关。"), this);

  mCombo1->setEditable(true);
  mCombo1->setMinimumWidth(ui::twipsToPixels(3600));
  // The cast holds because the constructor creates mCombo1 as a UnitNameBox.
  static_cast<UnitNameBox*>(mCombo1)->onDropDown = [this] { showTree(); };
  mCode->setAutoFillBackground(true);
  mCode->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray; padding: 2px;"));
  mCode->setToolTip(QStringLiteral("系统取行政区划代码作为发证机关代码"));
  mCode->setMinimumWidth(ui::twipsToPixels(1200));

  auto* frame = new QGroupBox(QStringLiteral("发证机关"), this);
  auto* grid = new QGridLayout(frame);
  grid->addWidget(new QLabel(QStringLiteral("名 称"), frame), 0, 0);
  grid->addWidget(mCombo1, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("代 码"), frame), 1, 0);
  grid->addWidget(mCode, 1, 1, Qt::AlignLeft);

  mCommand[1] = new QPushButton(QStringLiteral("确认"), this);
  mCommand[0] = new QPushButton(QStringLiteral("取消"), this);
  connect(mCommand[1], &QPushButton::clicked, this, &FirstUse::confirm);
  connect(mCommand[0], &QPushButton::clicked, this, &FirstUse::cancel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(mCommand[1]);
  buttons->addWidget(mCommand[0]);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(note);
  layout->addWidget(frame);
  layout->addLayout(buttons);
}

// The tree of authorities that drops down under the name box.
void FirstUse::setUpTree() {
  // Qt::Popup makes the tree a window of its own, while the dialog stays its parent and still
  // deletes it.
  mTree->setWindowFlags(Qt::Popup);
  mTree->setHeaderHidden(true);
  mTree->hide();
  mTree->installEventFilter(this);
  // A click on an entry's name chooses it and closes the drop-down, as a list's would; a click on
  // its branch mark only opens or closes the branch.
  connect(mTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    chooseEntry(item);
    hideTree();
    mCombo1->setFocus();
  });
  if (mOptions.provincesOnly) {
    // The ministry stays open above its provinces, which line up with it as one list.
    mTree->setIndentation(0);
    mTree->setRootIsDecorated(false);
    // This stops the user from folding the branch; the setExpanded() call in addEntry() still
    // works.
    mTree->setItemsExpandable(false);
  }
  // Enter on an entry chooses it as a click does, so that the tree works from the keyboard too.
  connect(mTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    chooseEntry(item);
    hideTree();
    mCombo1->setFocus();
  });
  connect(mTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { expandEntry(item); });
  connect(mTree, &QTreeWidget::itemDoubleClicked, this, [this] {
    hideTree();
    mCombo1->setFocus();
  });
}

// An office's clerk cannot set the authority: the window says who does and how, and only 取消 is left.
void FirstUse::showWhoSetsTheAuthority() {
  // Without a connection mRefusal stays empty and the input stays enabled. confirm() tests the
  // same text again.
  if (mState.gMainConn) mRefusal = db::authorityWriteProblem(*mState.gMainConn);
  if (mRefusal.isEmpty()) return;
  auto* refusal = new QLabel(mRefusal, this);
  refusal->setWordWrap(true);
  refusal->setTextInteractionFlags(Qt::TextSelectableByMouse);
  refusal->setStyleSheet(QStringLiteral("color: #a00000;"));
  refusal->setMinimumWidth(ui::twipsToPixels(7200));
  // Index 2 puts the text after the heading and the note and before the frame; it must change if
  // layOut() adds a widget above the frame.
  static_cast<QVBoxLayout*>(layout())->insertWidget(2, refusal);
  mCombo1->setEnabled(false);
  mCommand[1]->setEnabled(false);
}

void FirstUse::takeExistingChoice() {
  if (!mState.gMainConn) return;
  const auto chosen = mState.gMainConn->scalar(QStringLiteral("select 发证机关 from %1").arg(schema::kParameterTable));
  if (!chosen) ui::critical(this, db::errorText(chosen.error()), QStringLiteral("错误"));
  const QString current = strings::TrimBlanks(chosen->toString());
  if (current.isEmpty()) return;
  // Reads back what confirm() stored, which takes a code of six characters: in "130100 X" the code
  // is positions 0 to 5, the blank is position 6 and the name starts at 7.
  mCode->setText(current.left(6));
  mCombo1->setEditText(strings::TrimBlanks(current.mid(7)));
}

// Reads only codes ending in 00 and builds the upper levels from them. The sorting is needed:
// 130000 comes before 130100, so the parent is already in the tree when its child looks for it.
void FirstUse::Fill_Unit_Tree() {
  mTree->clear();
  if (!mState.gMainConn) return;
  const auto rows = mState.gMainConn->query(
      QStringLiteral("select * from %1 WHERE RIGHT(代码,2)='00' ORDER BY 代码;").arg(schema::kDistrictCodeTable));
  if (!rows) ui::critical(this, db::errorText(rows.error()), QStringLiteral("错误"));
  for (const db::Record& row : rows) {
    const QString code = db::FieldText(row, QStringLiteral("代码"));
    const QString name = db::FieldText(row, QStringLiteral("名称"));
    // Codes beginning with 20 or 30 are left out, and so are the entries below them.
    if (code.startsWith(QLatin1String("20")) || code.startsWith(QLatin1String("30"))) continue;
    if (code.endsWith(QLatin1String("0000"))) {
      addEntry(code, name);
      continue;
    }
    if (mOptions.provincesOnly) continue;
    QTreeWidgetItem* province = nullptr;
    // The parent's code is the first two digits and four zeros: 130100 looks for 130000. An entry
    // whose parent is not in the tree is skipped.
    for (int i = 0; i < mTree->topLevelItemCount() && !province; ++i)
      if (mTree->topLevelItem(i)->data(0, kCodeRole).toString() == code.left(2) + QStringLiteral("0000"))
        province = mTree->topLevelItem(i);
    if (!province) continue;
    QTreeWidgetItem* prefecture = entry(name, code);
    // The dummy child gives the entry a branch mark, so that it can be opened and expandEntry()
    // can then read its real children.
    prefecture->addChild(new QTreeWidgetItem(QStringList{kPlaceholder}));
    province->addChild(prefecture);
  }
}

// A row beginning with 10 is shown under the fixed ministry name and code instead of its own. That
// fixed code is also how the root is found again below and how chooseEntry() recognises the
// ministry.
void FirstUse::addEntry(const QString& code, const QString& name) {
  const bool ministry = code.startsWith(QLatin1String("10"));
  QTreeWidgetItem* item = ministry ? entry(kMinistryName, kMinistryCode) : entry(name, code);
  if (!mOptions.provincesOnly || ministry) {
    mTree->addTopLevelItem(item);
    // Expanding must follow addTopLevelItem(), because setExpanded() has no effect on an item that
    // is in no tree.
    if (mOptions.provincesOnly) item->setExpanded(true);
    return;
  }
  // Provinces hang below the ministry; without the ministry's row there is nowhere to put them.
  QTreeWidgetItem* root = nullptr;
  for (int i = 0; i < mTree->topLevelItemCount() && !root; ++i)
    if (mTree->topLevelItem(i)->data(0, kCodeRole).toString() == kMinistryCode) root = mTree->topLevelItem(i);
  if (root)
    root->addChild(item);
  else
    delete item;
}

// Runs each time a branch opens but reads only while the first child is still the dummy, so later
// openings cost no query. The ministry and the provinces have no dummy and return here.
void FirstUse::expandEntry(QTreeWidgetItem* item) {
  if (item->childCount() == 0 || item->child(0)->text(0) != kPlaceholder ||
      !item->child(0)->data(0, kCodeRole).isNull())
    return;
  // takeChild() hands over ownership, so the dummy has to be deleted here.
  delete item->takeChild(0);
  // For 130100 this finds the codes that start with 1301 and do not end in 00, such as 130102.
  const auto rows = mState.gMainConn->query(
      QStringLiteral("select * from %1 WHERE RIGHT(代码,2)<>'00' AND LEFT(代码,4)=? ORDER BY 代码;")
          .arg(schema::kDistrictCodeTable),
      {item->data(0, kCodeRole).toString().left(4)});
  if (!rows) ui::critical(this, db::errorText(rows.error()), QStringLiteral("错误"));
  for (const db::Record& row : rows)
    item->addChild(entry(db::FieldText(row, QStringLiteral("名称")), db::FieldText(row, QStringLiteral("代码"))));
}

// The dummy child has no code and so cannot be chosen.
void FirstUse::chooseEntry(QTreeWidgetItem* item) {
  if (!item || item->data(0, kCodeRole).isNull()) return;
  const QString code = item->data(0, kCodeRole).toString();
  if (code == kMinistryCode) {
    mCombo1->setEditText(strings::TrimBlanks(kMinistryName));
    mCode->setText(kMinistryCode);
    return;
  }
  // The name is put together from the top down: an entry B below A gives "AB". With provincesOnly
  // the loop stops before the ministry, so a province gives its own name alone.
  QString path;
  for (QTreeWidgetItem* up = item; up; up = up->parent()) {
    if (mOptions.provincesOnly && !up->parent()) break;  // the root's text is not part of the name
    path.prepend(up->text(0));
  }
  mCode->setText(code);
  mCombo1->setEditText(strings::TrimBlanks(path));
}

// The place is worked out at every opening, since the tree is a separate window and does not move
// with the box.
void FirstUse::showTree() {
  // A drop-down of its own, so that it may reach below the dialog's edge.
  const QPoint below = mCombo1->mapToGlobal(QPoint(0, mCombo1->height() + ui::twipsToPixels(50)));
  mTree->setGeometry(below.x(), below.y(), mCombo1->width(), ui::twipsToPixels(3600));
  mTree->show();
  mTree->raise();
  mTree->setFocus();
}

void FirstUse::hideTree() {
  mTree->hide();
}

// Only events sent to the tree itself are handled. Losing the focus hides it and lets the event go
// on, while an outside press and Escape are used up here, so Escape closes just the drop-down.
bool FirstUse::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mTree && event->type() == QEvent::FocusOut) hideTree();
  // While the tree is open a press anywhere reaches it; a press outside it (elsewhere in the dialog)
  // closes it, as the item view itself would not.
  if (watched == mTree && event->type() == QEvent::MouseButtonPress &&
      !mTree->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    hideTree();
    return true;
  }
  if (watched == mTree && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    hideTree();
    mCombo1->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void FirstUse::mousePressEvent(QMouseEvent* event) {
  hideTree();
  QDialog::mousePressEvent(event);
}

void FirstUse::reject() {
  // No close box and no Escape: the dialog ends only by 确认 or 取消.
}

// The code label is filled only by a tree choice or from the stored parameter, so a name typed by
// hand does not pass without a code. The name is taken as it stands in the box.
void FirstUse::confirm() {
  if (!mRefusal.isEmpty()) {
    ui::information(this, mRefusal, QStringLiteral("提示"));
    return;
  }
  const QString code = mCode->text();
  if (code.isEmpty() || !vb::isNumeric(code)) {
    ui::information(this, QStringLiteral("无对应的审批机关代码!"), QStringLiteral("警告"));
    return;
  }
  const QString name = mCombo1->currentText();
  const QString text =
      QStringLiteral("您选择的\n\r   审批机关: ") + name + QStringLiteral("   \n\r   代    码: ") + code;
  if (ui::MessageService::instance().show(this, {text, QStringLiteral("提示"), ui::MsgIcon::Information,
                                                 ui::MsgButtons::OkCancel, ui::MsgAnswer::Ok}) != ui::MsgAnswer::Ok)
    return;
  // Has to be set before Save_SysParm(), which reads the authority from the session. The dialog
  // closes only if the save succeeds.
  mState.gUnitCode = code + u' ' + name;
  if (Save_SysParm()) accept();
}

void FirstUse::cancel() {
  mState.endProgram();
  // done() is called directly because reject() is overridden to do nothing and would leave the
  // dialog open.
  done(QDialog::Rejected);
}

// Writes the same five columns whether the row is new or not, so existing values of the fee and
// the three reminders are replaced as well.
db::DbResult FirstUse::saveVeridaneRow() {
  db::Connection& connection = *mState.gMainConn;
  const auto rows = connection.scalar(QStringLiteral("select count(*) from %1").arg(schema::kParameterTable));
  if (!rows) return rows.error();
  const QStringList columns{QStringLiteral("发证机关"), QStringLiteral("使用费"), QStringLiteral("许可证到期提示"),
                            QStringLiteral("受理超期提示"), QStringLiteral("交款提示")};
  // The values are bound by position: their order must match the column list and the question
  // marks of the update.
  const QVariantList values{mState.gUnitCode, QStringLiteral("1000"), true, true, true};
  if (rows->toInt() == 0) return connection.insertRow(schema::kParameterTable, columns, values);
  return connection.execute(
      QStringLiteral("update %1 set 发证机关=?, 使用费=?, 许可证到期提示=?, 受理超期提示=?, 交款提示=?")
          .arg(schema::kParameterTable),
      values);
}

// With provincesOnly the saving is left to saveVeridaneRow(). Otherwise a first run inserts the
// authority with the default parameters, and a later one changes the authority alone, so settings
// made since then are kept.
bool FirstUse::Save_SysParm() {
  if (mOptions.provincesOnly) {
    const db::DbResult saved = saveVeridaneRow();
    if (!saved) ui::critical(this, QStringLiteral("系统参数保存失败: ") + saved.message, QStringLiteral("错误"));
    return saved.ok;
  }
  db::Connection& connection = *mState.gMainConn;
  const auto rows = connection.scalar(QStringLiteral("select count(*) from %1").arg(schema::kParameterTable));
  // Starts with the outcome of the count, so a failed count skips the writing and is reported by
  // the same message as a failed write.
  db::DbResult result = rows.error();
  if (result) {
    if (rows->toInt() == 0)
      result = connection.insertRow(schema::kParameterTable,
                                    QStringList{db::kAuthorityColumn} + db::firstRunParameterColumns(),
                                    QVariantList{mState.gUnitCode} + db::firstRunParameterValues());
    else
      result = connection.execute(QStringLiteral("update %1 set 发证机关=?").arg(schema::kParameterTable),
                                  {mState.gUnitCode});
  }
  if (!result) ui::critical(this, QStringLiteral("系统参数保存失败: ") + result.message, QStringLiteral("错误"));
  return result.ok;
}

}  // namespace forms
