/*
 * Writes a data source into the user's ODBC configuration through the driver manager's installer
 * functions. The input is checked in full before the first write; then the section with its driver
 * is created and the attributes are added one by one, and a failed attribute removes the section
 * again. The installer's configuration mode is shared by the whole process, so each way out after
 * it was changed sets it back to ODBC_BOTH_DSN.
 */
#include "forms/shell/OdbcRegistration.h"

#include <odbcinst.h>
#include <QRegularExpression>

namespace {

// Reads the first entry of the installer's error list; empty when there is none, and the callers
// then use a text of their own.
QString installerError() {
  DWORD code = 0;
  char text[SQL_MAX_MESSAGE_LENGTH + 1] = {};
  WORD length = 0;
  if (SQLInstallerError(1, &code, text, sizeof text, &length) == SQL_NO_DATA) return {};
  return QString::fromLocal8Bit(text, length);
}

// An empty result means accepted. Forbidden characters are looked for in the untrimmed name, so a
// trailing line break is refused although trimming would drop it.
QString refusal(const QString& name, const forms::OdbcAttributes& attributes) {
  static const QRegularExpression badName(QStringLiteral("[\\[\\]=;\\r\\n]"));
  static const QRegularExpression goodKey(QStringLiteral("^[A-Za-z][A-Za-z0-9_ ]*$"));
  if (name.trimmed().isEmpty() || badName.match(name).hasMatch()) return QStringLiteral("数据源名不合法: ") + name;
  for (const auto& [key, value] : attributes) {
    if (!goodKey.match(key).hasMatch()) return QStringLiteral("属性名不合法: ") + key;
    if (value.contains(u'\r') || value.contains(u'\n')) return QStringLiteral("属性值不能包含换行: ") + key;
  }
  return {};
}

}  // namespace

namespace forms {

OdbcRegistrationResult registerOdbcDataSource(const QString& name, const QString& driver,
                                              const OdbcAttributes& attributes) {
  if (const QString why = refusal(name, attributes); !why.isEmpty()) return {false, why};
  if (driver.isEmpty()) return {false, QStringLiteral("未指定数据库驱动")};
  const QByteArray dsn = name.trimmed().toUtf8();
  SQLSetConfigMode(ODBC_USER_DSN);
  if (!SQLWriteDSNToIni(dsn.constData(), driver.toUtf8().constData())) {
    // Fetched before the next installer call, which may replace the error list.
    const QString why = installerError();
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return {false, why.isEmpty() ? QStringLiteral("数据源写入失败") : why};
  }
  for (const auto& [key, value] : attributes) {
    // An attribute left empty, such as an offered Database that was not filled in, gets no line.
    if (value.isEmpty()) continue;
    if (!SQLWritePrivateProfileString(dsn.constData(), key.trimmed().toUtf8().constData(), value.toUtf8().constData(),
                                      "odbc.ini")) {
      const QString why = installerError();
      SQLRemoveDSNFromIni(dsn.constData());
      SQLSetConfigMode(ODBC_BOTH_DSN);
      return {false, why.isEmpty() ? QStringLiteral("数据源属性写入失败: ") + key : why};
    }
  }
  SQLSetConfigMode(ODBC_BOTH_DSN);
  return {true, {}};
}

// Looks for a part of the upper-cased driver name: "PostgreSQL Unicode" gets port 5432, while a
// name that matches neither test, SQLite included, gets Database alone.
OdbcAttributes suggestedOdbcAttributes(const QString& driver) {
  const QString upper = driver.toUpper();
  if (upper.contains(QLatin1String("POSTGRES")))
    return {{QStringLiteral("Servername"), QStringLiteral("localhost")},
            {QStringLiteral("Port"), QStringLiteral("5432")},
            {QStringLiteral("Database"), QString()}};
  if (upper.contains(QLatin1String("SQL SERVER")) || upper.contains(QLatin1String("FREETDS")))
    return {{QStringLiteral("Server"), QString()},
            {QStringLiteral("Port"), QStringLiteral("1433")},
            {QStringLiteral("Database"), QString()}};
  return {{QStringLiteral("Database"), QString()}};
}

}  // namespace forms
