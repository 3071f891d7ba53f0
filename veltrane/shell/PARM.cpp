/*
 * Shows the program's parameters in a tabbed dialog and writes them back to the session and to the
 * parameter table. The constructor builds the pages from the session variables, so the boxes hold
 * copies and cancelling changes nothing. On confirmation the numbers are checked first, and only
 * then are the boxes copied into the session and the table row updated from the session. The
 * table's columns are found by position, with their names read from the database at the time of
 * saving.
 */
#include "veltrane/shell/PARM.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "veltrane/session/Session.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace veltrane {

namespace {

enum Tab { General = 0, Reminders = 1, Documents = 2 };

// The default limit is the one QLineEdit has by itself, so only callers that pass a length
// restrict the box.
QLineEdit* box(QWidget* parent, const QString& text, int maxLength = 32767) {
  auto* edit = new QLineEdit(text, parent);
  edit->setMaxLength(maxLength);
  return edit;
}

}  // namespace

PARM::PARM(session::Session& state, QWidget* parent) : QDialog(parent), mState(state), mTabs(new QTabWidget(this)) {
  setWindowTitle(QStringLiteral("参数设置"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  ui::HelpWindow::setContext(this, kHelpContext);

  mTabs->addTab(generalTab(), QStringLiteral("通用"));
  mTabs->addTab(reminderTab(), QStringLiteral("信息提示"));
  mTabs->addTab(documentTab(), QStringLiteral("公文文号"));

  const char* captions[] = {"确定", "取消", "帮助"};
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* command[3];
  for (int i = 0; i < 3; ++i) {
    command[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    // A QPushButton in a dialog is auto-default unless told otherwise, and Enter could then press
    // it. Here Enter is meant to move between the boxes.
    command[i]->setAutoDefault(false);
    buttons->addWidget(command[i]);
  }
  connect(command[0], &QPushButton::clicked, this, &PARM::confirm);
  connect(command[1], &QPushButton::clicked, this, &QDialog::reject);
  connect(command[2], &QPushButton::clicked, this, [] { ui::HelpWindow::showContext(kHelpContext); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mTabs);
  layout->addLayout(buttons);

  // This has to come after the three pages are built: findChildren searches the whole tree below
  // the dialog, but only finds boxes that exist already. A box added later would need its own
  // filter.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);
  // The check boxes get their state before their signals are connected, so nothing has set the
  // starting visibility yet.
  updateCompanions();
  setMinimumWidth(460);
}

QWidget* PARM::generalTab() {
  auto* page = new QWidget(mTabs);
  auto* authority = new QGroupBox(QStringLiteral("发证机关"), page);
  // One string holds both parts: the first six characters are the code and the trimmed rest is the
  // name. "123456 Office" fills the boxes with "123456" and "Office". Save_Parm joins them again
  // with one space.
  mText1[0] = box(authority, mState.gUnitCode.left(6));
  mText1[1] = box(authority, mState.gUnitCode.mid(6).trimmed());
  auto* authorityForm = new QFormLayout(authority);
  authorityForm->addRow(QStringLiteral("机关代码"), mText1[0]);
  authorityForm->addRow(QStringLiteral("机关名称"), mText1[1]);
  auto* note = new QLabel(
      QStringLiteral("注：发证机关名称及代码是由使用人员在系统首次运行时设定，平时不允许进行修改变动。"), page);
  note->setWordWrap(true);
  QFont small = note->font();
  small.setPointSizeF(7.5);
  note->setFont(small);
  authorityForm->addRow(note);

  mText1[2] = box(page, mState.gUseFeeRate);
  auto* fee = new QHBoxLayout;
  fee->addWidget(new QLabel(QStringLiteral("采矿权使用费标准"), page));
  fee->addWidget(mText1[2]);
  fee->addWidget(new QLabel(QStringLiteral("元／年，平方公里"), page));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(authority);
  layout->addLayout(fee);
  layout->addStretch();
  return page;
}

QWidget* PARM::reminderTab() {
  auto* page = new QWidget(mTabs);
  auto* frame = new QGroupBox(QStringLiteral("信息提示"), page);
  mCheck1[0] = new QCheckBox(QStringLiteral("启动时许可证到期提示"), frame);
  mCheck1[1] = new QCheckBox(QStringLiteral("采矿权受理超期提示"), frame);
  mCheck1[2] = new QCheckBox(QStringLiteral("采矿权使用费交款提示"), frame);
  mCheck1[0]->setChecked(mState.gRemindExpiry);
  mCheck1[1]->setChecked(mState.gRemindOverdue);
  mCheck1[2]->setChecked(mState.gRemindPayment);
  // Both day counts take at most three characters. That they are numbers is checked only in
  // Check_Parm, so other text can be typed here.
  mText2 = box(frame, mState.gAheadDays, 3);
  mText3 = box(frame, mState.gAcceptDays, 3);
  mAheadLabel = new QLabel(QStringLiteral("提前提示天数"), frame);
  mAcceptLabel = new QLabel(QStringLiteral("受理期限"), frame);
  auto* grid = new QGridLayout(frame);
  grid->addWidget(mCheck1[0], 0, 0);
  grid->addWidget(mAheadLabel, 0, 1);
  grid->addWidget(mText2, 0, 2);
  grid->addWidget(mCheck1[1], 1, 0);
  grid->addWidget(mAcceptLabel, 1, 1);
  grid->addWidget(mText3, 1, 2);
  grid->addWidget(mCheck1[2], 2, 0);
  connect(mCheck1[0], &QCheckBox::toggled, this, &PARM::updateCompanions);
  connect(mCheck1[1], &QCheckBox::toggled, this, &PARM::updateCompanions);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(frame);
  layout->addStretch();
  return page;
}

QWidget* PARM::documentTab() {
  auto* page = new QWidget(mTabs);
  auto* frame = new QGroupBox(QStringLiteral("公文文号定义"), page);
  mText1[3] = box(frame, mState.gDocNo1);
  mText1[4] = box(frame, mState.gDocNo2);
  mText1[5] = box(frame, mState.gDocNo3);
  auto* form = new QFormLayout(frame);
  form->addRow(QStringLiteral("采矿通知文号"), mText1[3]);
  form->addRow(QStringLiteral("划定通知文号"), mText1[4]);
  form->addRow(QStringLiteral("缴费通知文号"), mText1[5]);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(frame);
  layout->addStretch();
  return page;
}

// Hiding a box does not clear it: its text comes back when the reminder is switched on again, and
// Save_Parm reads it in either state.
void PARM::updateCompanions() {
  mAheadLabel->setVisible(mCheck1[0]->isChecked());
  mText2->setVisible(mCheck1[0]->isChecked());
  mAcceptLabel->setVisible(mCheck1[1]->isChecked());
  mText3->setVisible(mCheck1[1]->isChecked());
}

// Works for the line edits that the constructor registered. Returning true swallows the key, so
// neither the box nor the dialog sees it after the focus has moved on; other keys and events take
// their normal way.
bool PARM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Stops at the first field that fails, so one message appears at a time. A day count is checked
// only while its reminder is ticked, because its box is hidden otherwise; the fee rate is checked
// in every case.
bool PARM::Check_Parm() {
  auto refuse = [this](const QString& field, int tab) {
    ui::critical(this, field + QStringLiteral("必须输入数字！"), QStringLiteral("输入错误"));
    mTabs->setCurrentIndex(tab);
    return false;
  };
  if (mCheck1[0]->isChecked() && !vb::isNumeric(mText2->text()))
    return refuse(QStringLiteral("【提前提示天数】"), Reminders);
  if (mCheck1[1]->isChecked() && !vb::isNumeric(mText3->text()))
    return refuse(QStringLiteral("【受理期限】"), Reminders);
  if (!vb::isNumeric(mText1[2]->text())) return refuse(QStringLiteral("【采矿权使用费】"), General);
  return true;
}

void PARM::Save_Parm() {
  // The authority as the boxes were given it: written back only when the user changed it (on an
  // office only the administrator may change it, and the other parameters are saved all the same).
  const QString shown = mState.gUnitCode.left(6) + u' ' + mState.gUnitCode.mid(6).trimmed();
  // The text for comparison must be built before this line overwrites the variable. It is put
  // together in the same form as here, so spacing alone is no change: a stored "123456  Office"
  // with two spaces becomes "123456 Office" on both sides, and column 0 stays out of the update.
  mState.gUnitCode = mText1[0]->text() + u' ' + mText1[1]->text();
  const bool authorityChanged = mState.gUnitCode != shown;
  mState.gUseFeeRate = mText1[2]->text();
  mState.gRemindExpiry = mCheck1[0]->isChecked();
  mState.gRemindOverdue = mCheck1[1]->isChecked();
  mState.gRemindPayment = mCheck1[2]->isChecked();
  mState.gAcceptDays = mText3->text();
  mState.gAheadDays = mText2->text();
  mState.gDocNo1 = mText1[3]->text();
  mState.gDocNo2 = mText1[4]->text();
  mState.gDocNo3 = mText1[5]->text();

  db::Connection& connection = *mState.gMainConn;
  // The names come in the table's column order, which is what the position numbers below index.
  // Inserting or reordering columns in the table would send values to the wrong fields.
  const QStringList columns = connection.columns(schema::kParameterTable);
  const QList<QPair<int, QVariant>> always{{0, mState.gUnitCode},
                                           {3, mState.gUseFeeRate},
                                           {4, mState.gRemindExpiry},
                                           {5, mState.gRemindOverdue},
                                           {6, mState.gRemindPayment}};
  const QList<QPair<int, QString>> unlessEmpty{
      {7, mState.gAcceptDays}, {8, mState.gAheadDays}, {9, mState.gDocNo1}, {10, mState.gDocNo2}, {11, mState.gDocNo3}};
  QStringList assignments;
  QVariantList values;
  for (const auto& [position, value] : always) {
    // A table with fewer columns is served as far as it goes: with nine columns, positions 0 to 8
    // can be written and 9 to 11 are passed over.
    if (position >= columns.size() || (position == 0 && !authorityChanged)) continue;
    // Names and values must be appended in pairs, since each "?" is bound by its order in the
    // list.
    assignments << columns[position] + QStringLiteral("=?");
    values << value;
  }
  for (const auto& [position, text] : unlessEmpty) {
    // An empty text leaves the stored value in the row as it was, although the session variable
    // has already taken the empty text.
    if (position >= columns.size() || text.isEmpty()) continue;
    assignments << columns[position] + QStringLiteral("=?");
    values << text;
  }
  // The table holds one row (the login makes sure of it), so the update addresses the table.
  const db::DbResult result = connection.execute(
      QStringLiteral("update ") + schema::kParameterTable + QStringLiteral(" set ") + assignments.join(u','), values);
  if (!result) ui::critical(this, db::errorText(result), QString());
}

void PARM::confirm() {
  // A refused check returns before anything is copied, so the dialog stays open with the session
  // and the table untouched.
  if (!Check_Parm()) return;
  Save_Parm();
  accept();
}

}  // namespace veltrane
