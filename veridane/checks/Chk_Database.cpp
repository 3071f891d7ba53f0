/*
 * Lets the user attach up to three external databases for the overlap search and stores their
 * paths in the ini file. A row index from 0 to 2 ties together the label, the path box, the stored
 * path and the connection in the shared state. Choosing a file tests and opens it at once, so the
 * state changes before the dialog is confirmed; confirming writes the paths, and quitting drops
 * the connections.
 */
#include "veridane/checks/Chk_Database.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/ui/MessageService.h"
#include "veridane/checks/CheckDatabases.h"
#include "veridane/shell/VeridaneState.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veridane::checks {

// The stored paths just fill the boxes; no database is opened here. mPaths has to be complete
// before choose or confirm runs, as both use it without a null test.
Chk_Database::Chk_Database(VeridaneState& state, const QString& iniPath, QWidget* parent)
    : QDialog(parent), mState(state), mIniPath(iniPath) {
  setWindowTitle(QStringLiteral("重叠检查外接数据库"));
  auto* layout = new QVBoxLayout(this);
  auto* header = new QLabel(QStringLiteral("外接数据库设置"), this);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  header->setStyleSheet(QStringLiteral("background: white; padding: 8px;"));
  layout->addWidget(header);
  layout->addWidget(new QLabel(QStringLiteral("重叠检查结果仅作为参考。"), this));
  auto* frame = new QGroupBox(QStringLiteral(" 设 置 "), this);
  auto* grid = new QGridLayout(frame);
  const std::array<QString, 3> stored = readCheckPaths(mIniPath);
  for (int k = 0; k < 3; ++k) {
    grid->addWidget(new QLabel(checkDatabaseKinds()[size_t(k)].label, frame), k, 0);
    mPaths[size_t(k)] = new QLineEdit(stored[size_t(k)], frame);
    mPaths[size_t(k)]->setMinimumWidth(320);
    grid->addWidget(mPaths[size_t(k)], k, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), frame);
    browse->setAutoDefault(false);
    grid->addWidget(browse, k, 2);
    // k is captured by value, because the loop variable is gone when the button is clicked.
    connect(browse, &QPushButton::clicked, this, [this, k] {
      const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择数据库"), mPaths[size_t(k)]->text(),
                                                        QStringLiteral("MS Access Files(*.mdb)"));
      if (!path.isEmpty()) choose(k, path);
    });
  }
  layout->addWidget(frame);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("确 定"), this);
  auto* quitButton = new QPushButton(QStringLiteral("退  出"), this);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(quitButton);
  layout->addLayout(buttons);
  // The dialog stays open when confirm returns false, so the user can choose again after the
  // message.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (confirm()) accept();
  });
  connect(quitButton, &QPushButton::clicked, this, [this] {
    quit();
    reject();
  });
}

// Returns the owning pointer itself, so that choose can replace or reset it in the shared state.
// Row 0 is CK, row 1 TK and any other row YQ; this order has to match checkDatabaseKinds and the
// stored paths.
std::unique_ptr<db::Connection>& Chk_Database::connection(int row) {
  if (row == 0) return mState.gCheckConnCK;
  return row == 1 ? mState.gCheckConnTK : mState.gCheckConnYQ;
}

void Chk_Database::choose(int row, const QString& path) {
  if (!files::FileExists(path)) {
    ui::information(this, QStringLiteral("文件不存在,请重新选择！"));
    return;
  }
  const CheckDatabaseKind& kind = checkDatabaseKinds()[size_t(row)];
  std::unique_ptr<db::Connection> opened;
  switch (testCheckDatabase(path, kind.marker, opened)) {
    case 1:
      // Assigning destroys the row's earlier connection; the path box follows after the test has
      // succeeded.
      connection(row) = std::move(opened);
      mPaths[size_t(row)]->setText(path);
      break;
    case 0:
      // The kind keeps its previous connection: a database of another kind never reaches the search.
      ui::information(this, QStringLiteral("指定的数据库文件非") + kind.word + QStringLiteral("数据库,请重新选择！"));
      mPaths[size_t(row)]->setFocus();
      break;
    default:
      // Any result other than 1 or 0 leaves the row without a connection, even if it had one
      // before.
      connection(row).reset();
      ui::information(this, QStringLiteral("指定的数据库文件打开出现错误,请检查是否允许打开该数据库！"));
      break;
  }
}

bool Chk_Database::confirm() {
  // One connection of the three is enough.
  if (!mState.gCheckConnCK && !mState.gCheckConnTK && !mState.gCheckConnYQ) {
    ui::information(this, QStringLiteral("未选定外接数据库！"));
    return false;
  }
  QString error;
  if (!writeCheckPaths(mIniPath, {mPaths[0]->text(), mPaths[1]->text(), mPaths[2]->text()}, &error)) {
    // The connections stay open; only the stored choice could not be written.
    ui::critical(this, error);
    return false;
  }
  return true;
}

// Also drops connections that were set before the dialog was opened. Escape goes straight to
// reject and so leaves them in place.
void Chk_Database::quit() {
  mState.gCheckConnCK.reset();
  mState.gCheckConnTK.reset();
  mState.gCheckConnYQ.reset();
}

}  // namespace veridane::checks
