/*
 * Runs a modal dialog that shows the status, driver and port of the selected printer and lets its
 * page settings be edited. Selecting an entry in the combo calls showPrinter, which refreshes the
 * labels. propertiesClicked edits the live device when the selection is already current, and
 * otherwise a temporary printer whose accepted layout waits in mPendingName and mPendingLayout.
 * confirmClicked makes the selection current, applies the waiting layout if it belongs to that
 * printer, and closes; choose then hands the paper mode back.
 */
#include "veltrane/printing/SetPrinter.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace report {

SetPrinter::SetPrinter(printing::ProgramPrinter& printer, bool paperManual, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mPrinter(printer),
      mDefaultName(printer.defaultPrinterName()),
      mCombo(new QComboBox(this)),
      mProperties(new QPushButton(QStringLiteral("属性"), this)),
      mStatus(new QLabel(this)),
      mDriver(new QLabel(this)),
      mPort(new QLabel(this)),
      mAutomatic(new QCheckBox(QStringLiteral("自动"), this)) {
  setWindowTitle(QStringLiteral("打印设置"));
  auto* frame = new QGroupBox(QStringLiteral("打印机"), this);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(mCombo, 1);
  nameRow->addWidget(mProperties);
  auto* form = new QFormLayout(frame);
  form->addRow(QStringLiteral("名称："), nameRow);
  form->addRow(QStringLiteral("状态："), mStatus);
  form->addRow(QStringLiteral("驱动程序："), mDriver);
  form->addRow(QStringLiteral("位置："), mPort);
  auto* confirm = new QPushButton(QStringLiteral("确认"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mAutomatic);
  buttons->addStretch();
  buttons->addWidget(confirm);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  mCombo->setMinimumWidth(260);

  // Connected before the list is filled, so adding the first entry already runs showPrinter. The
  // labels, mPrinter and mDefaultName it uses must therefore be set in the initializer list.
  connect(mCombo, &QComboBox::currentIndexChanged, this, &SetPrinter::showPrinter);
  connect(mProperties, &QPushButton::clicked, this, &SetPrinter::propertiesClicked);
  connect(confirm, &QPushButton::clicked, this, &SetPrinter::confirmClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The list ends with the PDF printer, so it is never empty.
  const QList<printing::PrinterInfo> printers = printer.printers();
  int selected = 0;
  for (int i = 0; i < printers.size(); ++i) {
    mCombo->addItem(printers.at(i).deviceName);
    if (printers.at(i).deviceName == mDefaultName && selected == 0) selected = i;
  }
  mCombo->setCurrentIndex(selected);
  // setCurrentIndex emits nothing when the index stays the same, as it does for entry 0, so the
  // labels are refreshed here whatever was selected.
  showPrinter(selected);
  mAutomatic->setChecked(!paperManual);
  adjustSize();
  // Fixed only after the list and labels are filled, so that the size hint takes the shown texts
  // into account.
  setFixedSize(sizeHint());
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

// Writes paperManual only after the dialog is accepted; closing or cancelling leaves the caller's
// value as it was.
bool SetPrinter::choose(printing::ProgramPrinter& printer, bool& paperManual, QWidget* parent) {
  SetPrinter dialog(printer, paperManual, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  paperManual = dialog.paperManual();
  return true;
}

bool SetPrinter::paperManual() const {
  return !mAutomatic->isChecked();
}

QString SetPrinter::statusText() const {
  return mStatus->text();
}
QString SetPrinter::driverText() const {
  return mDriver->text();
}
QString SetPrinter::portText() const {
  return mPort->text();
}

// Matches by device name against a freshly fetched printer list and stops at the first hit; a name
// that is not found leaves the labels unchanged.
void SetPrinter::showPrinter(int index) {
  const QString name = mCombo->itemText(index);
  for (const printing::PrinterInfo& p : mPrinter.printers()) {
    if (p.deviceName != name) continue;
    mStatus->setText(name == mDefaultName ? QStringLiteral("默认打印机；就绪") : QStringLiteral("就绪"));
    mDriver->setText(p.driverName);
    mPort->setText(p.port);
    return;
  }
}

void SetPrinter::propertiesClicked() {
  const QString name = mCombo->currentText();
  // The current printer is set up in place (取消 does not undo it, as with a driver's own dialog);
  // another printer on a printer object of its own, whose settings it takes when 确认 makes it current.
  QPrinter other(QPrinter::HighResolution);
  QPrinter* target = &mPrinter.device();
  if (name != mPrinter.deviceName()) {
    printing::ProgramPrinter::aim(other, name);
    target = &other;
  }
  if (name.isEmpty() || !target->isValid()) {
    ui::information(this, QStringLiteral("Can't open default printer"), QString());
    return;
  }
  QPageSetupDialog dialog(target, this);
  // Comparing the pointer tells whether the temporary printer was edited; changes to the current
  // device are already in place and need no copy.
  if (dialog.exec() == QDialog::Accepted && target == &other) {
    // Only one pending printer is remembered: setting up A and then B keeps B's layout alone.
    mPendingName = name;
    mPendingLayout = other.pageLayout();
  }
}

void SetPrinter::confirmClicked() {
  const QString name = mCombo->currentText();
  // The layout is set only once makeCurrent has succeeded, because device() must be the chosen
  // printer by then. If A was set up but B is confirmed, the names differ and A's layout is not
  // applied.
  if (mPrinter.makeCurrent(name) && name == mPendingName) mPrinter.device().setPageLayout(mPendingLayout);
  accept();
}

}  // namespace report
