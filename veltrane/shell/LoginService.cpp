#include "veltrane/shell/LoginService.h"
#include "common/core/db/SchemaNames.h"

#include "common/core/helpers/DbHelpers.h"
#include "common/core/helpers/DbVersionCheck.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/FileHelpers.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/RudIni.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/ui/ErrorBox.h"
#include "common/core/ui/MessageService.h"
#include "forms/shell/DatabaseLogin.h"
#include "forms/shell/FirstUse.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/LibraryLocation.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/map/MapWindowLoader.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/PendingLayer.h"
#include "veltrane/shell/SystemParameters.h"

#include <QFileInfo>

namespace veltrane {

namespace {

const QString& kRequiredTable = schema::kRegisterTable;
const QString kPendingLayer = QStringLiteral("采矿申请受理");

}  // namespace

LoginService::LoginService(session::AppState& state, QWidget* parent) : mState(state), mParent(parent) {
  firstUse = [this] {
    forms::FirstUse dialog(mState, mParent);
    return dialog.exec() == QDialog::Accepted;
  };
}

bool LoginService::Readini(const QString& path) {
  const config::RudIni settings = config::readRudIni(path);
  mState.gIsODBC = settings.isOdbc;
  mState.gDSN = settings.dsn;
  mState.gMapLibFile = settings.mapLibFile;
  return settings.isComplete();
}

bool LoginService::Writeini(const QString& path) {
  const bool written = forms::writeRudIniIfComplete(mState, path, mParent);
  if (const db::DbResult loaded = forms::loadCodeCaches(mState); !loaded)
    showError(loaded.nativeCode, QStringLiteral("LogON.Writeini"), loaded.message);
  return written;
}

bool LoginService::User_Exists(const QString& upperUserName, bool* failed) {
  const std::optional<bool> exists = forms::userInSystemUsers(*mState.gMainConn, upperUserName, mParent);
  if (failed) *failed = !exists;
  return exists.value_or(false);
}

void LoginService::showError(int number, const QString& source, const QString& description) {
  ui::showErrorBox(mParent, number, source, description);
}

forms::LoginOutcome LoginService::checkVersion() {
  const db::DbVersionCheck check = db::CheckDBVersion(*mState.gMainConn, 2);
  if (check.upgraded) mState.gDBUpgraded = true;
  if (!check.ok) {
    // A check that cannot be made (no template, no version row) must not lock everybody out: the
    // login goes on as with the same structure, after saying why the structure was not checked.
    ui::notify(mParent, QStringLiteral("无法检查数据库结构版本，按当前结构继续运行。\r\n") + check.message,
               ui::MsgIcon::Warning, QStringLiteral("提示"));
    mState.gDBCheckResult = 0;
    return forms::LoginOutcome::Connected;
  }
  mState.gDBCheckResult = qint16(check.result);
  switch (check.result) {
    case -1:
      ui::notify(mParent, QStringLiteral("非采矿权数据库！请重新选择！"), ui::MsgIcon::None);
      mState.gMainConn->close();
      return forms::LoginOutcome::Refused;
    case 1: {
      const QString upgrade = mState.gIsODBC ? QStringLiteral("Orvane数据结构已更新,请对服务器中采矿权数据库进行升级。")
                                             : QStringLiteral("Orvane数据结构已更新,请使用[RELMOR]对【") +
                                                   files::StripPathName(mState.gDSN) + QStringLiteral("】库进行升级。");
      if (!ui::askYesNo(mParent, upgrade + QStringLiteral("\r\r   继续运行将出现不可欲知的错误,继续?"))) {
        mState.gMainConn->close();
        mState.endProgram();
        return forms::LoginOutcome::Ended;
      }
      break;
    }
    case 3:
      ui::notify(mParent, QStringLiteral("Orvane需要升级..."), ui::MsgIcon::Warning, QStringLiteral("提示"));
      break;
    default:
      break;
  }
  return forms::LoginOutcome::Connected;
}

bool LoginService::openMapLibrary() {
  // A library kept in the register's own database is reached through the register's connection.
  db::Connection* server = mState.gIsODBC ? mState.gMainConn.get() : nullptr;
  const std::optional<mapengine::LibraryLocation> where = mapengine::LibraryLocation::parse(mState.gMapLibFile, server);
  if (!where || mState.oSpaDB.open(*where) != mapengine::MapError::None) {
    ui::notify(mParent, mapengine::MapLibrary::cannotOpen(mState.gMapLibFile, server), ui::MsgIcon::Warning);
    return false;
  }
  mState.gMapHandle = mState.oSpaDB.handle();
  if (!mState.rCompoundMap.attach(mState.gMapHandle) ||
      !mState.rCompoundMap.open(mapengine::EmptyLibrary::projectMap()))
    ui::notify(mParent, QStringLiteral("打开复合图失败!"), ui::MsgIcon::None);
  mState.gMapDBPath = mState.oSpaDB.attributeDatabasePath();
  mState.gMapDB = std::make_unique<db::Connection>();
  // The attribute tables as the library's store reaches them by their plain names; an error box names
  // the database file where there is one.
  const db::DbResult attributes = mState.oSpaDB.openAttributeDatabase(*mState.gMapDB);
  if (!attributes)
    showError(attributes.nativeCode, mState.gMapDBPath.isEmpty() ? QStringLiteral("ODBC") : QStringLiteral("SQLite"),
              attributes.message);
  return true;
}

void LoginService::settleUnfinishedWork() {
  // Work interrupted between the commits of the map library and the register (a kill, a power cut)
  // is settled before anything else reads the map: its cases are drawn again from the register.
  const casecoords::RecoveryResult recovered = casecoords::recoverUnfinishedWork(mState.mapContext);
  if (!recovered.settled.isEmpty())
    ui::information(mParent,
                    QStringLiteral("上次有操作被中断，已按登记库更正其图形：\r\n") +
                        recovered.settled.join(QStringLiteral("\r\n")) +
                        QStringLiteral("\r\n请核对这些项目在登记库中的状态。"),
                    QStringLiteral("提示"));
  if (!recovered.failure.isEmpty())
    ui::warning(mParent,
                QStringLiteral("上次被中断的操作未能更正图形，图形与登记库可能不一致，下次登录时将再次更正。\r\n") +
                    recovered.failure,
                QStringLiteral("提示"));
}

forms::LoginOutcome LoginService::Connect_DB(const QString& userName, const QString& password) {
  mState.gCurEntityOID = -1;
  mState.gCurProject.sqxh = db::CaseSerial();
  if (const forms::LoginOutcome opened = forms::openRegisterDatabase(mState, userName, password, mParent);
      opened != forms::LoginOutcome::Connected)
    return opened;
  // A server connection lost and reopened on the way is written into the operation log.
  mState.gMainConn->setObserver(files::OperationLog(mState.gLogFile).connectionObserver());
  // A role without the rights the work needs is stopped here, the missing right named, before a
  // read fails halfway through the login.
  if (const QString missing = forms::serverAccessProblem(mState, userName); !missing.isEmpty()) {
    ui::critical(mParent, missing, QStringLiteral("错误"));
    mState.gMainConn->close();
    return forms::LoginOutcome::Refused;
  }
  if (!db::TableExists(kRequiredTable, *mState.gMainConn)) {
    ui::critical(mParent,
                 QStringLiteral("不能找到采矿权数据库中必需的数据表！\r请检查您的权限，并确认是否为采矿权数据库！"),
                 QStringLiteral("错误"));
    mState.gMainConn->close();
    return forms::LoginOutcome::Refused;
  }
  if (!mState.gIsODBC && !password.isEmpty()) {
    bool failed = false;
    if (!User_Exists(userName, &failed)) {
      mState.gMainConn->close();
      return failed ? forms::LoginOutcome::Refused : forms::LoginOutcome::BadCredentials;
    }
  }
  if (const forms::LoginOutcome version = checkVersion(); version != forms::LoginOutcome::Connected) return version;
  if (!Get_SysParm()) return forms::LoginOutcome::Ended;
  if (!openMapLibrary()) {
    mState.gMainConn->close();
    return forms::LoginOutcome::Refused;
  }

  mState.mapContext.library = &mState.oSpaDB;
  mState.mapContext.mapDb = mState.gMapDB.get();
  mState.mapContext.mainConn = mState.gMainConn.get();
  mState.mapContext.ask = ui::askOver(mParent);
  settleUnfinishedWork();
  // The rebuild draws through the map window's compound map: the window is loaded, hidden.
  if (!mState.mapWindowLoader) mapwindow::installMapWindow(mState);
  // Without the compound map the program carries on: the rebuild then works on the library alone.
  mState.loadMapWindow();
  const PendingLayerResult rebuilt = Map_CN_Database_SL(mState.mapContext, kPendingLayer);
  if (!rebuilt.ok)
    ui::information(mParent,
                    QStringLiteral("地理底图上[采矿申请受理]图层未能更新，原有图形保留。\r\n") + rebuilt.failure,
                    QStringLiteral("提示"));
  return forms::LoginOutcome::Connected;
}

bool LoginService::Get_SysParm() {
  db::Connection& connection = *mState.gMainConn;
  const QString query = QStringLiteral("select * from ") + schema::kParameterTable + QStringLiteral(";");
  auto rows = connection.query(query);
  // The authority belongs to the register: a clerk whose new program folder points at a register that
  // has one works under it, and is not asked again (that would change it for the whole office).
  if (rows &&
      (rows.isEmpty() || strings::TrimBlanks(db::FieldText(rows.at(0), QStringLiteral("发证机关"))).isEmpty())) {
    if (!firstUse()) return false;
    if (mParent) mParent->repaint();
    rows = connection.query(query);
  }
  if (!rows) {
    showError(rows.error().nativeCode, QStringLiteral("LogON.Get_SysParm"), rows.error().message);
    return true;
  }
  if (!rows.isEmpty()) {
    if (const ParameterRead read = readParameterRow(rows.at(0), mState); !read.ok)
      showError(94, QStringLiteral("LogON.Get_SysParm"), read.failure);
  }
  if (db::TableExists(schema::kVersionTable, connection)) {
    const auto version = connection.scalar(QStringLiteral("select 版本号 from ") + schema::kVersionTable);
    if (!version) showError(version.error().nativeCode, QStringLiteral("LogON.Get_SysParm"), version.error().message);
    mState.gDBVersion = version->toString();
    if (version && db::versionNumber(mState.gDBVersion) < 3.2) {
      if (const db::DbResult moved = moveResourceTax(connection); !moved)
        showError(moved.nativeCode, QStringLiteral("LogON.Get_SysParm"), moved.message);
    }
  } else {
    mState.gDBVersion.clear();
  }
  mState.gPaperManual = false;
  return true;
}

}  // namespace veltrane
