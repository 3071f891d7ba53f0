/*
 * Decides whether a database's structure is older than, equal to or newer than its template's.
 * CheckDBVersion looks for the version table first, then reads the database's own version and last
 * opens the template, leaving at the first step that settles or prevents the answer. Both versions
 * pass through readVersion, whose `where` text tells the user which database a message is about.
 * They are compared as numbers, not as text.
 */
#include "common/core/helpers/DbVersionCheck.h"
#include "common/core/db/SchemaNames.h"

#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/runtime/VbNumbers.h"

#include <QFileInfo>

namespace db {

namespace {

const QString& kVersionTable = schema::kVersionTable;

// 版本号 of the first row of 数据库参数; nullopt with *message set when it cannot be read.
std::optional<QString> readVersion(db::Connection& connection, const QString& where, QString& message) {
  const auto rows = connection.query(QStringLiteral("select * from ") + schema::kVersionTable);
  if (!rows) {
    message = QStringLiteral("无法读取%1的数据库参数: %2").arg(where, rows.error().message);
    return std::nullopt;
  }
  if (rows.isEmpty()) {
    message = QStringLiteral("%1的数据库参数表中没有版本号。").arg(where);
    return std::nullopt;
  }
  return FieldText(rows.at(0), schema::kVersionNo);
}

std::optional<QString> templateVersion(int kind, QString& message) {
  const QString name = templateFileName(kind);
  if (name.isEmpty()) {
    message = QStringLiteral("没有这一类的模板数据库: %1").arg(kind);
    return std::nullopt;
  }
  const QString path = ProgramFolder::filePath(name);
  // The connection lives only for this call; the version is returned as a string of its own.
  db::Connection templ;
  const db::DbResult opened = templ.openFile(path);
  if (!opened) {
    message = QStringLiteral("无法打开模板数据库%1: %2").arg(name, opened.message);
    return std::nullopt;
  }
  return readVersion(templ, QStringLiteral("模板数据库") + name, message);
}

}  // namespace

QString templateFileName(int kind) {
  switch (kind) {
    case 1:
      return QStringLiteral("探矿权.SYS");
    case 2:
      return QStringLiteral("采矿权.SYS");
    case 3:
      return QStringLiteral("油气.SYS");
    default:
      return {};
  }
}

double versionNumber(const QString& versionText) {
  // "CK12.5" gives 12.5; a text of two characters or fewer leaves nothing to read and gives 0.
  return vb::val(QStringView(versionText).mid(2));
}

DbVersionCheck CheckDBVersion(db::Connection& mainConnection, int kind) {
  DbVersionCheck check;
  if (!mainConnection.tableExists(kVersionTable)) {
    check.ok = true;
    // Without a version table the register table alone decides, and the template is not opened.
    // upgraded stays false and the version empty.
    check.result = mainConnection.tableExists(schema::kRegisterTable) ? 1 : -1;
    return check;
  }
  const std::optional<QString> own = readVersion(mainConnection, QStringLiteral("数据库"), check.message);
  if (!own) return check;
  // Set before the template is tried, so a missing template still reports the database's version
  // and upgraded, with ok false.
  check.databaseVersion = *own;
  check.upgraded = true;
  const std::optional<QString> current = templateVersion(kind, check.message);
  if (!current) return check;
  const double mine = versionNumber(*own);
  const double theirs = versionNumber(*current);
  check.ok = true;
  // Meaningful only with ok set, since the early returns leave -1 here, the same value as a
  // foreign database. A database at 3 against a template at 4 gives 1.
  check.result = mine == theirs ? 0 : (theirs > mine ? 1 : 3);
  return check;
}

}  // namespace db
