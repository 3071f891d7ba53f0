#pragma once
// The database side of the login shared by Veltrane and Veridane: opening the registration database
// (a database file or an ODBC data source), the check of the user against 系统用户, rud.ini written
// back and the code caches built after the login. Failures are shown in the "Error # " box.

#include "common/core/db/Connection.h"
#include "common/core/helpers/Glossary.h"
#include "forms/shell/LoginOutcome.h"

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace forms {

struct ShellSession;

/// Opens state.gMainConn (a new connection) on gDSN: an ODBC data source with the user and password,
/// or a database file with its password. Connected, or the failure shown: BadCredentials when the
/// database refused the user or password, Refused otherwise (a server whose host-based rules refuse
/// the user is named in the user's words).
LoginOutcome openRegisterDatabase(ShellSession& state, const QString& user, const QString& password, QWidget* parent);

/// On a PostgreSQL server: what the login's role lacks to work on the register and on a map library
/// of the server that gMapLibFile names (db::registerAccessProblem, MapLibrary::accessProblem),
/// in the user's words; "" when nothing is missing or the register is no server's.
QString serverAccessProblem(ShellSession& state, const QString& user);

/// User_Exists: true when 系统用户 is empty or some 用户ID, upper-cased, equals the name as given;
/// nullopt (after the "Error # " box) when the table cannot be read.
std::optional<bool> userInSystemUsers(db::Connection& connection, const QString& userName, QWidget* parent);

/// Writes rud.ini (path) with the four lines when both gDSN and gMapLibFile are set: true when
/// written. A file that cannot be written is reported; the login stands.
bool writeRudIniIfComplete(const ShellSession& state, const QString& path, QWidget* parent);
/// Writes rud.ini (path) with the four lines of the settings as they are (a setting not chosen yet
/// stays empty): true when written; a file that cannot be written is reported.
bool writeRudIni(const ShellSession& state, const QString& path, QWidget* parent);

/// Rebuilds gMineralCache and gDicCache from the main connection; the failure of a cache that could
/// not be read (that cache is left empty).
db::DbResult loadCodeCaches(ShellSession& state);

/// A name as the caches keep it: exactly 20 characters, left-aligned, padded with blanks or cut.
QString cacheName(const QString& name);

/// The minerals of 矿产代码词表 (grouped by 矿类, 矿产代码, 矿产名称) and the glossary entries of 综合词表
/// (by 类别, 代码), at most 500 of each; the failure when they cannot be read.
db::ReadResult<std::vector<glossary::MineralCode>> loadMineralCache(db::Connection& connection);
db::ReadResult<std::vector<glossary::DicEntry>> loadDicCache(db::Connection& connection);

}  // namespace forms
