/*
 * Opens the register for a login and does the work around it: it finds what a server role lacks,
 * looks the user up in 系统用户, writes the connection settings back and reads two code tables into
 * memory. The ShellSession carries the connection, the settings and the caches between these
 * steps. openRegisterDatabase replaces gMainConn, and loadCodeCaches uses that connection without
 * a null check, so the opening has to come first.
 */
#include "forms/shell/DatabaseLogin.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/OdbcCatalog.h"
#include "common/core/db/OdbcEscape.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/ServerAccess.h"
#include "common/core/db/WriterLock.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/RudIni.h"
#include "common/core/ui/ErrorBox.h"
#include "common/core/ui/MessageService.h"
#include "forms/shell/ShellSession.h"
#include "mapengine/LibraryLocation.h"
#include "mapengine/MapLibrary.h"

namespace {

// The limit is tested before a row is added: 500 rows are kept, and a 501st ends the loop without
// a message.
constexpr size_t kCacheLimit = 500;
// The data layer's text for a database file opened with a wrong password.
const QString kWrongFilePassword = QStringLiteral("不是有效的密码。");

}  // namespace

namespace forms {

// The new connection is put into the session before it is opened and stays there after a failure.
// Callers must therefore go by the outcome, not by gMainConn being set.
LoginOutcome openRegisterDatabase(ShellSession& state, const QString& user, const QString& password, QWidget* parent) {
  state.gMainConn = std::make_unique<db::Connection>();
  db::Connection& connection = *state.gMainConn;
  if (state.gIsODBC) {
    // A user name that odbcUserValue turns down ends here as BadCredentials, with no connection
    // attempt and no box.
    if (!db::odbcUserValue(user)) return LoginOutcome::BadCredentials;
    const db::DbResult result = connection.openOdbc(state.gDSN, user, password);
    if (result) return LoginOutcome::Connected;
    // A refusal that loginRefusal can put into words is shown in those words and counts as
    // Refused. Any other failure goes to the general error box below.
    if (const QString refusal = db::loginRefusal(result.message, user, state.gDSN); !refusal.isEmpty()) {
      ui::critical(parent, refusal, QStringLiteral("错误"));
      return LoginOutcome::Refused;
    }
    ui::showErrorBox(parent, result.nativeCode, QStringLiteral("ODBC"), result.message);
    // A data source the driver manager does not know cannot have refused the user.
    return db::odbcDriverOf(state.gDSN).isEmpty() ? LoginOutcome::Refused : LoginOutcome::BadCredentials;
  }
  const db::DbResult result = connection.openFile(state.gDSN, password);
  if (result) return LoginOutcome::Connected;
  // A file is refused in the clerk's words, with the cause (no database, damaged, held, password).
  ui::notify(parent, db::fileRefusal(state.gDSN, result), ui::MsgIcon::Critical, QStringLiteral("错误"));
  // The wrong password is recognised by its text alone, so kWrongFilePassword must equal the data
  // layer's message character for character.
  return result.message == kWrongFilePassword ? LoginOutcome::BadCredentials : LoginOutcome::Refused;
}

// The register is checked first and its problem returned at once, so the map library is looked at
// only when the register has none. A gMapLibFile that does not parse as a server library gives "".
QString serverAccessProblem(ShellSession& state, const QString& user) {
  if (!state.gIsODBC || !state.gMainConn) return {};
  db::Connection& connection = *state.gMainConn;
  if (QString problem = db::registerAccessProblem(connection, user); !problem.isEmpty()) return problem;
  const std::optional<mapengine::LibraryLocation> where =
      mapengine::LibraryLocation::parse(state.gMapLibFile, &connection);
  return where ? mapengine::MapLibrary::accessProblem(*where, user) : QString();
}

std::optional<bool> userInSystemUsers(db::Connection& connection, const QString& userName, QWidget* parent) {
  const auto users = connection.query(QStringLiteral("select 用户ID from %1").arg(schema::kUserTable));
  if (!users) {
    ui::showErrorBox(parent, users.error().nativeCode, QStringLiteral("LogON.User_Exists"), users.error().message);
    return std::nullopt;
  }
  // An empty table lets every name in; otherwise nobody could log in before the first user is
  // entered.
  if (users.isEmpty()) return true;
  // Only the stored 用户ID is upper-cased here, so the caller has to pass the name in upper case: a
  // stored "admin" matches "ADMIN" but not "admin".
  for (const db::Record& user : users)
    if (user.text(QStringLiteral("用户ID")).toUpper() == userName) return true;
  return false;
}

bool writeRudIniIfComplete(const ShellSession& state, const QString& path, QWidget* parent) {
  if (state.gDSN.isEmpty() || state.gMapLibFile.isEmpty()) return false;
  return writeRudIni(state, path, parent);
}

bool writeRudIni(const ShellSession& state, const QString& path, QWidget* parent) {
  const TextFile::Result result = config::writeRudIni(path, {state.gIsODBC, state.gDSN, state.gMapLibFile});
  if (!result.ok())
    ui::notify(parent, QStringLiteral("连接设置未能写入rud.ini: ") + result.message, ui::MsgIcon::Warning,
               QStringLiteral("提示"));
  return result.ok();
}

// Both tables are read even if the first fails, so one bad table does not cost the other cache.
// When both fail, the error of the minerals is the one returned.
db::DbResult loadCodeCaches(ShellSession& state) {
  const auto minerals = loadMineralCache(*state.gMainConn);
  const auto entries = loadDicCache(*state.gMainConn);
  state.gMineralCache = *minerals;
  state.gDicCache = *entries;
  return minerals ? entries.error() : minerals.error();
}

// The third argument turns on cutting: a name of 2 characters gets 18 blanks, one of 25 loses its
// last 5.
QString cacheName(const QString& name) {
  return name.leftJustified(20, u' ', true);
}

// GROUP BY merges rows that agree in all three columns, so such duplicates do not use up the
// limit.
db::ReadResult<std::vector<glossary::MineralCode>> loadMineralCache(db::Connection& connection) {
  std::vector<glossary::MineralCode> cache;
  const auto rows =
      connection.query(QStringLiteral("select 矿类,矿产代码,矿产名称 from %1 GROUP BY 矿类,矿产代码,矿产名称")
                           .arg(schema::kMineralCodeTable));
  if (!rows) return rows.error();
  for (const db::Record& row : rows) {
    if (cache.size() == kCacheLimit) break;
    glossary::MineralCode entry;
    // For a NULL column the entry keeps the value glossary::MineralCode starts with.
    if (!row.isNull(QStringLiteral("矿产代码"))) entry.code = qint32(row.number(QStringLiteral("矿产代码")));
    if (!row.isNull(QStringLiteral("矿类"))) entry.category = qint32(row.number(QStringLiteral("矿类")));
    entry.name = cacheName(db::FieldText(row, QStringLiteral("矿产名称")));
    cache.push_back(entry);
  }
  return cache;
}

db::ReadResult<std::vector<glossary::DicEntry>> loadDicCache(db::Connection& connection) {
  std::vector<glossary::DicEntry> cache;
  const auto rows =
      connection.query(QStringLiteral("select 类别,代码,名称 from %1 ORDER BY 类别,代码").arg(schema::kGlossaryTable));
  if (!rows) return rows.error();
  for (const db::Record& row : rows) {
    if (cache.size() == kCacheLimit) break;
    glossary::DicEntry entry;
    // The category is narrowed to 16 bits, unlike the code, so 类别 has to stay within -32768 to
    // 32767.
    if (!row.isNull(QStringLiteral("类别"))) entry.category = qint16(row.number(QStringLiteral("类别")));
    if (!row.isNull(QStringLiteral("代码"))) entry.code = qint32(row.number(QStringLiteral("代码")));
    entry.name = cacheName(db::FieldText(row, QStringLiteral("名称")));
    cache.push_back(entry);
  }
  return cache;
}

}  // namespace forms
