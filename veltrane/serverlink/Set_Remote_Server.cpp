/*
 * Runs the login dialog, from filled-in boxes to an accepted link or extraction. The constructor
 * builds the three tabs, drops those the context does not ask for and loads the offices; choosing
 * an office or a kind then refills the server and database boxes from mEntries. Both logins hand
 * the boxes to a RemoteLogin and leave the dialog open unless the outcome is Linked. In extraction
 * mode they also take the connection from the login and pass it to the context's callback before
 * accepting. The checked radio button is the shared index: it selects the database name, the layer
 * list and the kind sent to the login.
 */
#include "veltrane/serverlink/Set_Remote_Server.h"

#include "common/core/db/DbErrorText.h"
#include "veltrane/serverlink/RemoteKinds.h"
#include "veltrane/serverlink/RemoteLogin.h"

#include "common/core/db/Connection.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/session/RemoteLink.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace serverlink {

namespace {

// The hourglass for the whole program while a login runs.
struct WaitCursor {
  // Qt stacks override cursors, so this push needs exactly one pop; the destructor gives it on
  // every way out of the enclosing block.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Fills columns 0 and 1 of the row and leaves column 2 free, where the file tab puts its browse
// button.
QLineEdit* labelledBox(QGridLayout* grid, int row, const QString& label, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  grid->addWidget(new QLabel(label, parent), row, 0);
  grid->addWidget(box, row, 1);
  return box;
}

}  // namespace

Set_Remote_Server::Set_Remote_Server(const ServerDialogContext& context, QWidget* parent)
    : QDialog(parent), mContext(context) {
  setWindowTitle(QStringLiteral("访问服务器"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  mTabs = new QTabWidget(this);
  buildServerTab();
  buildFileTab();
  buildLayerTab();
  mKindRow = new QGroupBox(this);
  auto* kinds = new QHBoxLayout(mKindRow);
  for (int k = 0; k < kRemoteKindCount; ++k) {
    mKinds[k] = new QRadioButton(remoteKind(k).caption, mKindRow);
    kinds->addWidget(mKinds[k]);
    connect(mKinds[k], &QRadioButton::clicked, this, [this, k] { chooseKind(k); });
  }
  // setChecked emits no clicked(), so chooseKind does not run while the layout and the office list
  // are still missing.
  mKinds[0]->setChecked(true);
  mStatus = new QLabel(this);
  mStatus->setStyleSheet(QStringLiteral("color: red"));
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed window: no resize border
  layout->addWidget(mTabs);
  layout->addWidget(mKindRow);
  layout->addWidget(mStatus);

  if (extractionMode()) {
    // All three lists are filled, but only list 0 stays enabled, to match the radio button checked
    // above.
    for (int k = 0; k < kRemoteKindCount; ++k) SetRemoteDataType(k);
    mLayers[1]->setEnabled(false);
    mLayers[2]->setEnabled(false);
  } else {
    // Must come before the removal of tab 1: in the other order the layer page would slide to
    // index 1 and this call would miss it. removeTab does not delete the page, so mLayers, and
    // mPath below, stay valid.
    mTabs->removeTab(2);
  }
  if (mContext.serverOnly) {
    mTabs->removeTab(1);
    mKindRow->hide();
  }
  loadOffices();
  // Covers an empty directory too, where chooseOffice never runs to switch the save button off.
  mServerButtons[3]->setEnabled(false);
}

Set_Remote_Server::~Set_Remote_Server() = default;

void Set_Remote_Server::buildServerTab() {
  auto* page = new QWidget;
  auto* frame = new QGroupBox(QStringLiteral("服务器登录"), page);
  auto* grid = new QGridLayout(frame);
  mOffices = new QComboBox(frame);
  grid->addWidget(new QLabel(QStringLiteral("发证机关："), frame), 0, 0);
  grid->addWidget(mOffices, 0, 1);
  const QString labels[4] = {QStringLiteral("服务器名："), QStringLiteral("数据库名："), QStringLiteral("用户名："),
                             QStringLiteral("密 码：")};
  // Box indices are 0 server, 1 database, 2 user, 3 password; row 0 holds the office list, so box
  // i sits in row i + 1.
  for (int i = 0; i < 4; ++i) mServerBoxes[i] = labelledBox(grid, i + 1, labels[i], frame);
  mServerBoxes[3]->setEchoMode(QLineEdit::Password);
  const QString captions[4] = {QStringLiteral("拨号..."), QStringLiteral("取 消"), QStringLiteral("确 认"),
                               QStringLiteral("保 存")};
  auto* buttons = new QHBoxLayout;
  // Left to right the buttons read dial, save, confirm, cancel, while their indices stay 0, 3, 2,
  // 1; the connections and Command1() go by index, not by position.
  for (int i : {0, 3, 2, 1}) {
    mServerButtons[i] = new QPushButton(captions[i], page);
    buttons->addWidget(mServerButtons[i]);
  }
  mServerButtons[3]->setToolTip(QStringLiteral("保存当前参数设置"));
  mServerButtons[0]->setEnabled(bool(mContext.dial));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  mTabs->addTab(page, QStringLiteral("远程服务器"));

  // activated fires only on a user's choice, also when the same office is picked again, which
  // restores its stored values. Selection from code does not fire it, so loadOffices calls
  // chooseOffice itself.
  connect(mOffices, &QComboBox::activated, this, &Set_Remote_Server::chooseOffice);
  // Only server and database name are written by saveEntry, so edits of user name or password do
  // not enable saving. It also needs an existing directory file.
  for (int i : {0, 1})
    connect(mServerBoxes[i], &QLineEdit::textChanged, this,
            [this] { mServerButtons[3]->setEnabled(QFileInfo(mContext.directoryFile).isFile()); });
  connect(mServerButtons[0], &QPushButton::clicked, this, [this] {
    mContext.link->gRemoteTableList.clear();
    if (mContext.dial) mContext.dial(this);
  });
  connect(mServerButtons[1], &QPushButton::clicked, this, &Set_Remote_Server::cancel);
  connect(mServerButtons[2], &QPushButton::clicked, this, &Set_Remote_Server::serverLogin);
  connect(mServerButtons[3], &QPushButton::clicked, this, &Set_Remote_Server::saveEntry);
}

void Set_Remote_Server::buildFileTab() {
  auto* page = new QWidget;
  auto* frame = new QGroupBox(QStringLiteral("数据库选择"), page);
  auto* grid = new QGridLayout(frame);
  mPath = labelledBox(grid, 0, QStringLiteral("数据库"), frame);
  mPath->setToolTip(QStringLiteral("指定数据库文件(文件名后缀为MDB)全路径名。"));
  auto* browseButton = new QPushButton(QStringLiteral("浏览.."), frame);
  grid->addWidget(browseButton, 0, 2);
  // Shown for layout only: the pointer is not kept, and fileLogin passes just path, password and
  // kind.
  labelledBox(grid, 1, QStringLiteral("用户名"), frame)->setEnabled(false);
  mFilePassword = labelledBox(grid, 2, QStringLiteral("密码"), frame);
  mFilePassword->setEchoMode(QLineEdit::Password);
  mFilePassword->setToolTip(QStringLiteral("如果数据库已加密,须指定数据库密码。"));
  auto* note = new QLabel(QStringLiteral("注：选择本局域网的矿业权数据库（Microsoft Access MDB文件）"), page);
  mFileButtons[0] = new QPushButton(QStringLiteral("确定"), page);
  mFileButtons[1] = new QPushButton(QStringLiteral("取消"), page);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(mFileButtons[0]);
  buttons->addWidget(mFileButtons[1]);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(frame);
  layout->addWidget(note);
  layout->addLayout(buttons);
  mTabs->addTab(page, QStringLiteral("局域网客户"));
  connect(browseButton, &QPushButton::clicked, this, &Set_Remote_Server::browse);
  connect(mFileButtons[0], &QPushButton::clicked, this, &Set_Remote_Server::fileLogin);
  connect(mFileButtons[1], &QPushButton::clicked, this, &QDialog::reject);
}

void Set_Remote_Server::buildLayerTab() {
  auto* page = new QWidget;
  auto* frame = new QGroupBox(QStringLiteral("远程查询图层"), page);
  auto* grid = new QGridLayout(frame);
  const QString labels[3] = {QStringLiteral("采矿权图层"), QStringLiteral("探矿权图层"), QStringLiteral("油气图层")};
  for (int k = 0; k < 3; ++k) {
    mLayers[k] = new QComboBox(frame);
    mLayers[k]->setEditable(true);
    grid->addWidget(new QLabel(labels[k], frame), k, 0);
    grid->addWidget(mLayers[k], k, 1);
  }
  auto* ok = new QPushButton(QStringLiteral("确定"), page);
  auto* cancelButton = new QPushButton(QStringLiteral("取消"), page);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  mTabs->addTab(page, QStringLiteral("其它设置"));
  // Routed to the server tab while a user name is typed or no file is named, else to the file tab.
  const auto toServer = [this] {
    return !mServerBoxes[2]->text().trimmed().isEmpty() || mPath->text().trimmed().isEmpty();
  };
  // The choice is made at each click from the boxes' current text: with both a user name and a
  // path typed, the server login runs.
  connect(ok, &QPushButton::clicked, this, [this, toServer] { toServer() ? serverLogin() : fileLogin(); });
  connect(cancelButton, &QPushButton::clicked, this, [this, toServer] { toServer() ? cancel() : reject(); });
}

// Call this before a login in extraction mode; runExtraction passes on whatever is stored, which
// is all zeros until then.
void Set_Remote_Server::init_RectParam(double left, double top, double right, double bottom) {
  mRect = {left, top, right, bottom};
}

// The range test guards both the mLayers array and the remoteKind lookup. Refilling replaces a
// table name the user typed into the editable box.
void Set_Remote_Server::SetRemoteDataType(int kind) {
  if (kind < 0 || kind >= kRemoteKindCount) return;
  mLayers[kind]->clear();
  mLayers[kind]->addItems(remoteKind(kind).layers);
  mLayers[kind]->setCurrentIndex(0);
}

void Set_Remote_Server::loadOffices() {
  const auto entries = loadServerDirectory(mContext.directoryFile, mContext.unitCode);
  if (!entries) ui::critical(this, db::errorText(entries.error()));
  mEntries = *entries;
  mOffices->clear();
  // Items are added in the order of mEntries, so a combo index is also an index into mEntries;
  // sorting or filtering one alone would break chooseOffice and saveEntry.
  for (const ServerEntry& entry : mEntries) mOffices->addItem(entry.office);
  if (!mEntries.empty()) {
    mOffices->setCurrentIndex(0);
    chooseOffice(0);
  }
}

int Set_Remote_Server::currentKind() const {
  for (int k = 0; k < kRemoteKindCount; ++k)
    if (mKinds[k]->isChecked()) return k;
  return 0;
}

// An empty office list reports index -1; the boxes then keep what was typed by hand.
void Set_Remote_Server::chooseOffice(int index) {
  if (index < 0 || index >= int(mEntries.size())) return;
  mServerBoxes[0]->setText(mEntries[index].server);
  mServerBoxes[1]->setText(mEntries[index].databases[currentKind()]);
  // Must follow the two setText calls: their textChanged signals may just have enabled the save
  // button, though nothing differs from the stored entry.
  mServerButtons[3]->setEnabled(false);
}

// Reloads the office's entry because each kind has its own database name; unsaved edits of the
// server box are replaced as well.
void Set_Remote_Server::chooseKind(int kind) {
  chooseOffice(mOffices->currentIndex());
  if (!extractionMode()) return;
  SetRemoteDataType(kind);
  for (int k = 0; k < kRemoteKindCount; ++k) mLayers[k]->setEnabled(k == kind);
}

void Set_Remote_Server::saveEntry() {
  const int index = mOffices->currentIndex();
  if (!saveServerEntry(mContext.directoryFile, mOffices->currentText(), currentKind(), mServerBoxes[0]->text(),
                       mServerBoxes[1]->text()))
    ui::critical(this, QStringLiteral("无法写入") + serverDirectoryFileName() + QStringLiteral("！"));
  else if (index >= 0 && index < int(mEntries.size())) {
    // Keeps the copy in memory equal to the file, so a later change of office or kind brings back
    // the saved values and not the old ones.
    mEntries[index].server = mServerBoxes[0]->text();
    mEntries[index].databases[currentKind()] = mServerBoxes[1]->text();
  }
  mServerButtons[3]->setEnabled(false);
}

void Set_Remote_Server::serverLogin() {
  mContext.link->gRemoteTableList.clear();
  RemoteLogin login(*mContext.link, this);
  login.setKeepLink(extractionMode());
  LoginOutcome outcome;
  {
    WaitCursor wait;
    mKindRow->hide();
    mStatus->setText(QStringLiteral("正在进行服务器登录，请等待..."));
    // The login blocks the event loop until it returns, so the text must be painted now; a plain
    // update would show it too late.
    mStatus->repaint();
    outcome = login.loginServer({mOffices->currentText(), mServerBoxes[0]->text(), mServerBoxes[1]->text(),
                                 mServerBoxes[2]->text(), mServerBoxes[3]->text(), currentKind()});
  }
  // Undoes the hiding above on success and failure alike, except in server-only mode, where the
  // row was never shown.
  mKindRow->setVisible(!mContext.serverOnly);
  if (outcome != LoginOutcome::Linked) {
    mStatus->clear();
    return;
  }
  mStatus->setText(QStringLiteral("用户登录服务器成功！"));
  if (extractionMode()) {
    mStatus->clear();
    // This local owner keeps the connection alive during the extraction, which receives only a
    // reference and must not hold it after returning.
    const std::shared_ptr<db::Connection> connection = login.takeConnection();
    if (!runExtraction(*connection)) {
      ui::notify(this, QStringLiteral("登录服务器失败...，请检查你的连接参数及访问授权！"), ui::MsgIcon::Warning,
                 QStringLiteral("错误"));
      return;
    }
  }
  accept();
}

void Set_Remote_Server::fileLogin() {
  RemoteLogin login(*mContext.link, this);
  login.setKeepLink(extractionMode());
  LoginOutcome outcome;
  {
    WaitCursor wait;
    // The cursor's block ends right after the login, so the extraction below runs without the
    // hourglass.
    outcome = login.loginFile({mPath->text(), mFilePassword->text(), currentKind()});
  }
  if (outcome != LoginOutcome::Linked) {
    mKindRow->setVisible(!mContext.serverOnly);
    mStatus->clear();
    return;
  }
  if (extractionMode()) {
    const std::shared_ptr<db::Connection> connection = login.takeConnection();
    if (!runExtraction(*connection)) return;
  }
  accept();
}

// Call only in extraction mode: an empty std::function throws when called. The table is the box's
// current text, picked or typed.
bool Set_Remote_Server::runExtraction(db::Connection& connection) {
  const int kind = currentKind();
  return mContext.extract(connection, kind, mLayers[kind]->currentText(), mRect);
}

// The table list is emptied so that names from an earlier login do not outlast the cancelled one;
// the extraction callback is optional and is tested first.
void Set_Remote_Server::cancel() {
  mContext.link->gRemoteTableList.clear();
  if (extractionMode() && mContext.cancelExtraction) mContext.cancelExtraction();
  reject();
}

void Set_Remote_Server::browse() {
  QFileDialog dialog(this, QStringLiteral("选择数据库"));
  dialog.setNameFilter(QStringLiteral("MS Access Files(*.mdb)"));
  dialog.setOption(QFileDialog::ReadOnly, false);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().first();
  // The path changes only for an existing file. Qt returns forward slashes, so on Windows
  // C:/data/a.mdb is shown as C:\data\a.mdb.
  if (QFileInfo(file).isFile())
    mPath->setText(QDir::toNativeSeparators(file));
  else
    ui::information(this, QStringLiteral("数据库文件不存在！"));
}

}  // namespace serverlink
