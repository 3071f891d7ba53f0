/*
 * Logs in to the mining-rights database and fills the shared VeridaneState on the way.
 * Login_Database opens the connection and then runs its checks in a fixed order; the first one
 * that fails ends the attempt. Read_Rud_Ini has to run before it, and Write_Rud_Ini belongs after
 * a success, as it also loads the code caches. checkVersion may drop gMainConn and open the
 * database anew, so no reference to the connection may be kept across that call.
 */
#include "veridane/shell/VeridaneLogin.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/DbVersionCheck.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/FileHelpers.h"
#include "common/core/helpers/RudIni.h"
#include "common/core/ui/ErrorBox.h"
#include "common/core/ui/MessageService.h"
#include "forms/shell/DatabaseLogin.h"
#include "forms/shell/FirstUse.h"
#include "veridane/shell/RudCheckIni.h"
#include "veridane/shell/VeridaneState.h"

#include <QGuiApplication>

namespace veridane {

namespace {

// Kept out of gTableList, which is later the list of tables the upgrade copies.
const QStringList kCodeTables{schema::kMineralCodeTable, schema::kMineralClassTable, schema::kGlossaryTable,
                              QStringLiteral("新旧图幅对照表"), schema::kVersionTable};
// One of these tables is enough for the file to be accepted.
const QStringList kKindTables{QStringLiteral("勘查项目登记"), schema::kRegisterTable, QStringLiteral("油气勘查登记")};

}  // namespace

VeridaneLogin::VeridaneLogin(VeridaneState& state, QWidget* parent) : mState(state), mParent(parent) {
  firstUse = [this] {
    // The hourglass covers only the building of the dialog; it is taken back before exec, so the
    // user works with the normal pointer.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    forms::FirstUse dialog(mState, forms::FirstUseOptions::veridane(), mParent);
    QGuiApplication::restoreOverrideCursor();
    return dialog.exec() == QDialog::Accepted;
  };
}

bool VeridaneLogin::Read_Rud_Ini(const QString& path) {
  const config::RudIni settings = config::readRudIni(path);
  // The values go into the state even when the file is incomplete; only the result and
  // gIniComplete tell the difference.
  mState.gIsODBC = settings.isOdbc;
  mState.gDSN = settings.dsn;
  mState.gMapLibFile = settings.mapLibFile;
  mState.gIniComplete = settings.isComplete();
  return mState.gIniComplete;
}

bool VeridaneLogin::Check_DB_Tables() {
  // Each attempt starts from an empty list, otherwise a retry would add to the tables of the
  // previous database.
  mState.gTableList.clear();
  for (const QString& table : mState.gMainConn->tables())
    if (!kCodeTables.contains(table) && !table.contains(QStringLiteral(" 查询"))) mState.gTableList.append(table);
  for (const QString& kind : kKindTables)
    if (mState.gTableList.contains(kind)) return true;
  ui::critical(mParent, QStringLiteral("该数据库文件非矿业权数据库..."), QStringLiteral("错误"));
  return false;
}

bool VeridaneLogin::User_Exists(const QString& userName) {
  // A lookup that gives no answer counts as an unknown user.
  return forms::userInSystemUsers(*mState.gMainConn, userName, mParent).value_or(false);
}

bool VeridaneLogin::Open_Check_Databases(const QString& path) {
  for (const CheckDatabaseEntry& entry : readRudCheckIni(path)) {
    // An empty path or a missing file is passed over without a message, whereas a file that exists
    // but cannot be opened ends the login.
    if (entry.path.isEmpty() || !files::FileExists(entry.path)) continue;
    auto connection = std::make_unique<db::Connection>();
    if (const db::DbResult opened = connection->openFile(entry.path); !opened) {
      ui::notify(mParent, db::fileRefusal(entry.path, opened), ui::MsgIcon::Critical, QStringLiteral("错误"));
      return false;
    }
    // readRudCheckIni returns no keys but CK, TK and YQ, so the last branch is YQ. When a key is
    // repeated, the later file replaces the earlier connection.
    if (entry.key == QLatin1String("CK"))
      mState.gCheckConnCK = std::move(connection);
    else if (entry.key == QLatin1String("TK"))
      mState.gCheckConnTK = std::move(connection);
    else
      mState.gCheckConnYQ = std::move(connection);
  }
  return true;
}

forms::LoginOutcome VeridaneLogin::Get_SysParm() {
  db::Connection& connection = *mState.gMainConn;
  const QString query = QStringLiteral("select * from ") + schema::kParameterTable + QStringLiteral(";");
  auto rows = connection.query(query);
  // An empty parameter table means first use. The table is read again after the dialog, since the
  // old result would still be empty; a failed query skips this and is reported below.
  if (rows && rows.isEmpty()) {
    // Ended, not Refused: leaving the first-use dialog is reported apart from a failed login.
    if (!firstUse()) return forms::LoginOutcome::Ended;
    rows = connection.query(query);
  }
  if (!rows) {
    ui::showErrorBox(mParent, rows.error().nativeCode, QStringLiteral("LogON.Get_SysParm"), rows.error().message);
    return forms::LoginOutcome::Refused;
  }
  // If the table is still empty after first use, the unit code becomes empty and the login goes
  // on.
  mState.gUnitCode = rows.isEmpty() ? QString() : db::FieldText(rows.at(0), QStringLiteral("发证机关"));
  return forms::LoginOutcome::Connected;
}

bool VeridaneLogin::Write_Rud_Ini(const QString& path) {
  const bool written = forms::writeRudIniIfComplete(mState, path, mParent);
  // The caches are loaded whether or not rud.ini was written. A failure here is shown but does not
  // change the result, which speaks only of the file.
  if (const db::DbResult loaded = forms::loadCodeCaches(mState); !loaded)
    ui::showErrorBox(mParent, loaded.nativeCode, QStringLiteral("LogON.Write_Rud_Ini"), loaded.message);
  return written;
}

bool VeridaneLogin::checkVersion(const QString& userName, const QString& password) {
  const db::DbVersionCheck check = db::CheckDBVersion(*mState.gMainConn, 2);
  if (!check.ok) {
    ui::showErrorBox(mParent, 0, QStringLiteral("CheckDBVersion"), check.message);
    return false;
  }
  // -1 and 1 can refuse the login, 3 only warns, and other results pass silently.
  switch (check.result) {
    case -1:
      ui::notify(mParent, QStringLiteral("非采矿权数据库！请重新选择！"), ui::MsgIcon::None);
      mState.gMainConn->close();
      return false;
    case 1: {
      // An upgrade in place needs a database file and an upgrade hook; without either the older
      // database is refused.
      if (mState.gIsODBC || !upgrade) {
        ui::notify(mParent, QStringLiteral("当前操作数据库对象为老版本，请进行数据库升级！"), ui::MsgIcon::Warning,
                   QStringLiteral("提示"));
        mState.gMainConn->close();
        return false;
      }
      const QString question =
          QStringLiteral("当前操作数据库对象为老版本，是否进行数据库升级？\r\n升级之前请先进行数据库备份！！");
      if (ui::MessageService::instance().show(mParent, {question, QStringLiteral("提示"), ui::MsgIcon::Warning,
                                                        ui::MsgButtons::OkCancel, ui::MsgAnswer::Ok}) !=
          ui::MsgAnswer::Ok)
        return false;
      // The connection must be gone before the upgrade, whose replace step needs an exclusive lock
      // and renames over the file. gMainConn is null from here, so a failed upgrade returns
      // without touching it.
      mState.gMainConn.reset();
      if (!upgrade(mParent)) return false;
      // Success is announced only once the upgraded file opens with the same user and password.
      if (forms::openRegisterDatabase(mState, userName, password, mParent) != forms::LoginOutcome::Connected)
        return false;
      ui::notify(mParent, QStringLiteral("升级成功！"), ui::MsgIcon::None);
      break;
    }
    case 3:
      ui::notify(mParent, QStringLiteral("Orvane需要升级..."), ui::MsgIcon::Warning, QStringLiteral("提示"));
      break;
    default:
      break;
  }
  return true;
}

forms::LoginOutcome VeridaneLogin::Login_Database(const QString& userName, const QString& password) {
  if (forms::openRegisterDatabase(mState, userName, password, mParent) != forms::LoginOutcome::Connected)
    return forms::LoginOutcome::Refused;
  // An empty text means that no problem was found.
  if (const QString missing = forms::serverAccessProblem(mState, userName); !missing.isEmpty()) {
    ui::critical(mParent, missing, QStringLiteral("错误"));
    mState.gMainConn->close();
    return forms::LoginOutcome::Refused;
  }
  // Must come before checkVersion: it fills gTableList, which the upgrade reads.
  if (!Check_DB_Tables()) return forms::LoginOutcome::Refused;
  if (!password.isEmpty() && !User_Exists(userName)) return forms::LoginOutcome::Refused;
  if (!checkVersion(userName, password)) return forms::LoginOutcome::Refused;
  if (!Open_Check_Databases(rudCheckIniPath())) return forms::LoginOutcome::Refused;
  const forms::LoginOutcome outcome = Get_SysParm();
  // Ended and Refused pass through unchanged, and without a loadCheckParams hook the login is
  // complete here.
  if (outcome != forms::LoginOutcome::Connected || !mState.loadCheckParams) return outcome;
  if (const db::DbResult loaded = mState.loadCheckParams(); !loaded) {
    ui::showErrorBox(mParent, loaded.nativeCode, QStringLiteral("Load_Check_Para"), loaded.message);
    return forms::LoginOutcome::Refused;
  }
  return outcome;
}

}  // namespace veridane
