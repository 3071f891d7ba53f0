/*
 * Builds a licence number from authority code, year, type digit and serial, and hands it back
 * without storing it. Choosing an authority code fetches a proposed serial, which is remembered
 * beside its code. confirm() checks the parts, joins them, asks whether the number is in use and
 * compares it with the remembered proposal: a taken number passes if it was proposed and is
 * refused if it was typed. The caller reads number() and proposalTaken() together after
 * acceptance. The list of free serials is a panel laid over the same window.
 */
#include "veltrane/registration/licence/xkz_no.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/DropDown.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/registration/licence/LicenceAllocation.h"
#include "veltrane/registration/licence/LicenceNo.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace registration {

namespace {

const QString kErrorTitle = QStringLiteral("错误提示");

void reportFailure(QWidget* parent, const db::DbResult& result) {
  ui::critical(parent, result.message, QStringLiteral("错误"));
}

}  // namespace

xkz_no::xkz_no(db::Connection& connection, Case theCase, QWidget* parent)
    : QDialog(parent), mConnection(connection), mCase(std::move(theCase)) {
  // No close box, no minimise or maximise buttons: the dialog closes by 确 认 or 取 消 only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("采矿许可证号"));
  build();

  // The codes are added before the signal is connected, so filling the list asks for no proposal.
  for (const QString& code : licenceno::authorityCodes(mCase.unitCode)) mCombo2->addItem(code);
  connect(mCombo2, &QComboBox::currentTextChanged, this, [this](const QString& code) {
    // Kept without outer blanks because confirm() compares it with the trimmed code.
    mProposedCode = strings::TrimBlanks(code);
    mProposedSerial = Get_Next_Serial(code);
    mText3->setText(mProposedSerial);
  });
  mText2->setText(licenceno::yearDigits(mCase.issueDate));
  mCombo1->addItems(licenceno::typeEntries(mCase.table));
  // With no type entries nothing is selected, and confirm() then refuses the number.
  mCombo1->setCurrentIndex(mCombo1->count() > 0 ? 0 : -1);
  // Adding the first entry has already selected it; going through -1 makes the next line a real
  // change, without which no signal and no proposal would come.
  mCombo2->setCurrentIndex(-1);
  mCombo2->setCurrentIndex(0);  // proposes the serial of the own code

  setFixedSize(ui::twipsToPixels(5700), ui::twipsToPixels(3300));
  ui::drawFixedBorder(this, false);  // fixed border, no window buttons
  // Centred only after the fixed size is set, since rect() must already have its final measure.
  if (const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void xkz_no::build() {
  auto* numberFrame = new QGroupBox(QStringLiteral("配置采矿许可证号"), this);
  mCombo2 = new ui::DropDown(numberFrame);
  mText2 = new QLineEdit(numberFrame);
  mText2->setMaxLength(2);
  mText2->setReadOnly(true);
  mText2->setToolTip(QStringLiteral("许可证签发年号"));
  mText2->setFixedWidth(mText2->fontMetrics().horizontalAdvance(u'0') * 4 + 12);
  mCombo1 = new ui::DropDown(numberFrame);
  mCombo1->setToolTip(QStringLiteral("申请类型"));
  mText3 = new QLineEdit(numberFrame);
  // At most four characters typed; a proposal of 10000 is still shown whole, and refused on 确 认.
  connect(mText3, &QLineEdit::textEdited, this, [this](const QString& typed) {
    // textEdited is raised by the user's typing and not by setText(), so this cut does not call
    // itself and leaves a proposal alone. A maximum length on the box would shorten proposals too.
    if (typed.size() > 4) mText3->setText(typed.left(4));
  });
  mText3->setToolTip(QStringLiteral("顺序号"));
  mText3->setFixedWidth(mText3->fontMetrics().horizontalAdvance(u'0') * 7 + 12);
  auto* parts = new QHBoxLayout(numberFrame);
  parts->addWidget(mCombo2);
  parts->addWidget(mText2);
  parts->addWidget(mCombo1);
  parts->addWidget(mText3);

  const QString captions[3] = {QStringLiteral("确 认"), QStringLiteral("取 消"), QStringLiteral("空号显示")};
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // The positions count: 0 confirms, 1 cancels and 2 lists the free serials, as connected below
  // and as Command1() hands them out.
  for (int i = 0; i < 3; ++i) {
    mCommand1[i] = new QPushButton(captions[i], this);
    buttons->addWidget(mCommand1[i]);
  }
  connect(mCommand1[0], &QPushButton::clicked, this, &xkz_no::confirm);
  connect(mCommand1[1], &QPushButton::clicked, this, &xkz_no::cancel);
  connect(mCommand1[2], &QPushButton::clicked, this, &xkz_no::List_Free_Serials);
  mCommand1[0]->setDefault(true);

  auto* main = new QVBoxLayout(this);
  main->addWidget(numberFrame);
  main->addStretch();
  main->addLayout(buttons);

  // The free-serial panel lies over the whole dialog while it is shown.
  mFrame3 = new QFrame(this);
  // The panel is in no layout, so it can cover the other controls; List_Free_Serials() gives it
  // its size.
  mFrame3->setFrameShape(QFrame::StyledPanel);
  mFrame3->setAutoFillBackground(true);
  mFrame3->hide();
  auto* grid = new QGridLayout(mFrame3);
  grid->addWidget(new QLabel(QStringLiteral("发证机关代码："), mFrame3), 0, 0);
  grid->addWidget(mLabel2[0] = new QLabel(mFrame3), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("签发年份"), mFrame3), 1, 0);
  grid->addWidget(mLabel2[1] = new QLabel(mFrame3), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("空号列表"), mFrame3), 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  mKongList = new QPlainTextEdit(mFrame3);
  mKongList->setReadOnly(true);
  mKongList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->addWidget(mKongList, 3, 0, 1, 2);
  mCommand2 = new QPushButton(QStringLiteral("返回"), mFrame3);
  grid->addWidget(mCommand2, 4, 1, Qt::AlignRight);
  connect(mCommand2, &QPushButton::clicked, mFrame3, &QWidget::hide);
}

// The year comes from the case's issue date. After a failed query the empty serial is also
// remembered as the proposal, so confirm() treats whatever is entered then as typed.
QString xkz_no::Get_Next_Serial(const QString& code) {
  const licenceno::SerialProposal proposal =
      licenceno::nextSerial(mConnection, code, licenceno::yearDigits(mCase.issueDate));
  if (!proposal.result) {
    reportFailure(this, proposal.result);
    return {};
  }
  // Stored numbers of the wrong length are reported one by one, but the serial is still proposed.
  for (const QString& number : proposal.malformed)
    ui::MessageService::instance().show(
        this, {QStringLiteral("库内采矿许可证号[") + number + QStringLiteral("]位数错，系统无法正确配号！"),
               QStringLiteral("警告"), ui::MsgIcon::Information});
  return proposal.serial;
}

void xkz_no::List_Free_Serials() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  mKongList->clear();
  mLabel2[1]->setText(mText2->text() + QStringLiteral(" 年"));
  mLabel2[0]->setText(mCombo2->currentText());
  // The prefix is code and year joined, such as 110000 and 06 to 11000006.
  const db::ReadResult<QStringList> read =
      licenceno::listFreeSerials(mConnection, mCombo2->currentText() + mText2->text());
  // Restored before any message appears, so the wait cursor does not stay over the error box; each
  // override needs its own restore.
  QApplication::restoreOverrideCursor();
  if (!read) {
    reportFailure(this, read.error());
    return;
  }
  const QStringList& lines = *read;
  mKongList->setPlainText(lines.isEmpty() ? QString() : lines.join(QStringLiteral("\n")) + u'\n');
  // Taken from the dialog at each showing, so that the panel covers all of it.
  mFrame3->setGeometry(rect());
  mFrame3->show();
  mFrame3->raise();
}

void xkz_no::confirm() {
  const QString code = strings::TrimBlanks(mCombo2->currentText());
  const QString year = strings::TrimBlanks(mText2->text());
  const QString fault = licenceno::partsFault(code, year, mText3->text());
  if (!fault.isEmpty()) {
    ui::critical(this, fault, kErrorTitle);
    return;
  }
  const QString typeText = mCombo1->currentText();
  if (typeText.isEmpty()) {  // a case table without type digits would give a 12-character number
    ui::critical(this, QStringLiteral("输入非法字符或长度不足!\r\n申请类型必须选择。"), kErrorTitle);
    return;
  }
  // Six, two, one and four characters: 110000, 06, 1 and 0012 give 1100000610012.
  const QString number = code + year + typeText.left(1) + mText3->text();
  // Only the code and the serial decide. Another type digit keeps it a proposal, and so does
  // typing the proposed serial again by hand; an empty proposal never matches.
  const bool proposal = !mProposedSerial.isEmpty() && code == mProposedCode && mText3->text() == mProposedSerial;
  const licenceno::AcceptResult accepted = licenceno::checkAccepted(mConnection, mCase.current, number);
  if (accepted.status == licenceno::AcceptStatus::Failed) {
    reportFailure(this, accepted.result);
    return;
  }
  // A number the dialog proposed that another clerk took meanwhile is no refusal: the licence writer
  // moves on to the next free serial of the sequence when it stores it, and the clerk is told. Only a
  // number typed by hand is refused.
  if (accepted.status != licenceno::AcceptStatus::Accepted && !proposal) {
    ui::critical(this, accepted.message(), kErrorTitle);
    return;
  }
  // Both results are set before accept() ends exec(), because the caller reads them straight
  // afterwards.
  mNumber = number;
  mProposalTaken = proposal;
  accept();
}

void xkz_no::cancel() {
  // Cleared so that a dialog opened again does not return the number of an earlier acceptance.
  mNumber.clear();
  mProposalTaken = false;
  reject();
}

}  // namespace registration
