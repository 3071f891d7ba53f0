/*
 * Takes one licence from the local register to the remote server in three user steps: fill the box
 * and summary, connect, send. The window and the server dialog share one RemoteLink, which carries
 * the connection, the not-linked flag and the status text. Opening the window, starting a
 * connection and closing the window all set the flag to not linked, so a link has to be made from
 * this window before send() can write. send() runs its checks from the local ones to the remote
 * ones and writes last, and done() ends the link.
 */
#include "veltrane/serverlink/RegToServer.h"

#include "common/gui/ui/OwnCaption.h"
#include "veltrane/serverlink/DialModule.h"
#include "veltrane/serverlink/RemoteRegistration.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/session/RemoteLink.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace serverlink {

// Also serves as the resting text of the status line: showLinkOrWarning() falls back to it while
// the link has no status text. The run of spaces separates the two sentences.
const QString RegToServer::kWarning = QStringLiteral("警告：未经授权的用户禁止进行此操作！") + QString(21, u' ') +
                                      QStringLiteral("在[确认发送]前，请仔细确认采矿权记录信息。");

namespace {

// An invalid or absent date gives an empty string, so its label stays blank. Month and day are not
// padded: 5 March 2009 becomes 2009年3月5日.
QString longDate(const db::Record& row, const QString& field) {
  const QDate date = row.date(field);
  return date.isValid() ? QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day()) : QString();
}

}  // namespace

RegToServer::RegToServer(const RegToServerContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mContext(context) {
  setWindowTitle(QStringLiteral("远程登记至服务器"));
  auto* choose = new QGroupBox(QStringLiteral("选择发送"), this);
  auto* chooseGrid = new QGridLayout(choose);
  mLicence = new QLineEdit(choose);
  // The limit also cuts text set by code, so a number from the picker or the register is held to
  // 13 characters too, and send() reads the number back from this box.
  mLicence->setMaxLength(13);
  auto* browseButton = new QPushButton(QStringLiteral("浏览.."), choose);
  chooseGrid->addWidget(new QLabel(QStringLiteral("采矿许可证号"), choose), 0, 0);
  chooseGrid->addWidget(mLicence, 0, 1);
  chooseGrid->addWidget(browseButton, 0, 2);
  auto* summary = new QGroupBox(QStringLiteral("发送记录信息摘要"), this);
  auto* summaryGrid = new QGridLayout(summary);
  // The order here fixes the meaning of mSummary's indexes: Show_Summary() fills 0 to 5 by
  // position, so a change here needs the same change there.
  const QString labels[6] = {QStringLiteral("矿山名称"), QStringLiteral("采矿权人"), QStringLiteral("审查人"),
                             QStringLiteral("签发人"),   QStringLiteral("受理日期"), QStringLiteral("签发日期")};
  for (int i = 0; i < 6; ++i) {
    mSummary[i] = new QLabel(summary);
    summaryGrid->addWidget(new QLabel(labels[i], summary), i, 0);
    summaryGrid->addWidget(mSummary[i], i, 1);
  }
  mLink = new QPushButton(QStringLiteral("连接远程服务器"), this);
  mSend = new QPushButton(QStringLiteral("确认发送"), this);
  auto* quit = new QPushButton(QStringLiteral("退 出"), this);
  mStatus = new QLabel(kWarning, this);
  mStatus->setStyleSheet(QStringLiteral("color: red"));
  mStatus->setWordWrap(true);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(mLink);
  buttons->addWidget(mSend);
  buttons->addWidget(quit);
  buttons->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(choose);
  left->addWidget(summary);
  auto* layout = new QGridLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed window: no resize border
  layout->addLayout(left, 0, 0);
  layout->addLayout(buttons, 0, 1);
  layout->addWidget(mStatus, 1, 0, 1, 2);
  mContext.link->gRemoteNotLinked = true;
  // Calling an empty std::function throws, and linkServer() and browse() call theirs untested, so
  // a button whose callback is missing is disabled.
  mLink->setEnabled(bool(mContext.openServerDialog));
  browseButton->setEnabled(bool(mContext.pickLicence));
  connect(browseButton, &QPushButton::clicked, this, &RegToServer::browse);
  // Return tries the typed number first and opens the picker only when the register has no such
  // row.
  connect(mLicence, &QLineEdit::returnPressed, this, [this] {
    if (!Show_Summary(mLicence->text()) && mContext.pickLicence) browse();
  });
  connect(mLink, &QPushButton::clicked, this, &RegToServer::linkServer);
  connect(mSend, &QPushButton::clicked, this, &RegToServer::send);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

RegToServer::~RegToServer() = default;

bool RegToServer::Show_Summary(const QString& licenceNo) {
  const auto rows = mContext.local->query(
      QStringLiteral("select * from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号=?"), {licenceNo});
  if (!rows) writeFailed(this, rows.error());
  // Without a match the box and the labels keep what they showed.
  if (rows.isEmpty()) return false;
  const db::Record& row = rows.at(0);
  mLicence->setText(row.text(schema::kLicenceNo));
  mSummary[0]->setText(row.text(schema::kMineName));
  mSummary[1]->setText(row.text(schema::kApplicant));
  mSummary[2]->setText(row.text(QStringLiteral("审查人")));
  mSummary[3]->setText(row.text(QStringLiteral("签发")));
  mSummary[4]->setText(longDate(row, schema::kAcceptDate));
  mSummary[5]->setText(longDate(row, QStringLiteral("签发时间")));
  return true;
}

void RegToServer::browse() {
  // A cancelled pick gives "", which also empties the box.
  const QString licence = mContext.pickLicence(this);
  mLicence->setText(licence);
  Show_Summary(licence);
}

void RegToServer::linkServer() {
  // Set before the dialog opens, so leaving the dialog without a login counts as not linked.
  mContext.link->gRemoteNotLinked = true;
  mContext.openServerDialog(this);
  if (!mContext.link->gRemoteStatusText.isEmpty()) setStatus(mContext.link->gRemoteStatusText);
}

bool RegToServer::send() {
  // Goes by the number in the box and reads the rows afresh, so the summary need not have been
  // filled. A failed read and a missing licence are separate outcomes, and both leave before the
  // closing message.
  const auto read = readSendRows(*mContext.local, mLicence->text());
  if (!read.ok()) return writeFailed(this, read.error());
  const std::optional<SendRows>& rows = *read;
  if (!rows) {
    ui::notify(this, QStringLiteral("该许可证号在库内不存在！"), ui::MsgIcon::Critical, QStringLiteral("提示"));
    return false;
  }
  bool written = false;
  setStatus(QStringLiteral("矿权数据合法性检查..."));
  // Check_Rec returns the text of the failure, empty when the record passes. Each later step runs
  // only if the one before it passed, so the remote connection is not touched for a bad record.
  if (const QString failed = Check_Rec(rows->licence, QDateTime::currentDateTime()); !failed.isEmpty()) {
    ui::notify(this, failed, ui::MsgIcon::Critical, QStringLiteral("警告"));
  } else if (!mContext.link->linked()) {
    ui::notify(this, QStringLiteral("未进行远程服务器的连接！"), ui::MsgIcon::Critical, QStringLiteral("提示"));
  } else {
    setStatus(QStringLiteral("远程服务器矿权（重名、重号）检查..."));
    if (RemoteDB_Check(this, *mContext.link->gRemoteConn, rows->licence)) {
      setStatus(QStringLiteral("写入矿权记录..."));
      written = Reg_Server(this, *mContext.link->gRemoteConn, *mContext.local, *rows);
    }
  }
  // Reached by a refused check as well, so the user then sees the reason first and this general
  // failure message second.
  ui::information(this, written ? QStringLiteral("写入服务器采矿权数据库完成！") : QStringLiteral("写入服务器失败！"));
  showLinkOrWarning();
  return written;
}

void RegToServer::done(int result) {
  // The clean-up runs once even if done() is called again. The link is closed before the hang-up
  // is offered, since the connection may depend on the line.
  if (!mClosed) {
    mClosed = true;
    if (mContext.link->linked()) mContext.link->closeLink();
    offerHangUp(this, *mContext.link);
    mContext.link->gRemoteNotLinked = true;
  }
  QDialog::done(result);
}

void RegToServer::setStatus(const QString& text) {
  mStatus->setText(text);
  // send() holds the GUI thread between its steps, so an ordinary update would wait until it
  // returned. Repainting at once makes each step visible.
  mStatus->repaint();
}

void RegToServer::showLinkOrWarning() {
  setStatus(mContext.link->gRemoteStatusText.isEmpty() ? kWarning : mContext.link->gRemoteStatusText);
}

}  // namespace serverlink
