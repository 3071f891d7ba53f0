/*
 * Lists the ODBC data sources and drivers known to the driver manager, and finds the driver behind
 * a data source name. Each listing allocates its own environment handle, walks the entries with it
 * and frees it on return. Without an environment the lists are empty.
 */
#include "common/core/db/OdbcCatalog.h"

#include <sql.h>
#include <sqlext.h>
#include <memory>

namespace db {

namespace {

struct EnvDeleter {
  void operator()(void* env) const { SQLFreeHandle(SQL_HANDLE_ENV, env); }
};
using EnvHandle = std::unique_ptr<void, EnvDeleter>;

EnvHandle allocateEnvironment() {
  SQLHENV env = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return EnvHandle();
  // The version must be declared before the environment is used further; the driver manager
  // refuses the listing calls otherwise. The number itself travels in the pointer argument.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  return EnvHandle(env);
}

}  // namespace

std::vector<OdbcDataSource> odbcDataSources() {
  std::vector<OdbcDataSource> out;
  EnvHandle env = allocateEnvironment();
  if (!env) return out;
  SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
  SQLCHAR driver[512];
  SQLSMALLINT nameLen = 0, driverLen = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  // The first call asks for the first entry and later ones for the next. SQL_NO_DATA ends the
  // loop, and so does an error, which keeps the entries read so far.
  while (SQL_SUCCEEDED(
      SQLDataSources(env.get(), direction, name, sizeof name, &nameLen, driver, sizeof driver, &driverLen))) {
    out.push_back({QString::fromUtf8(reinterpret_cast<char*>(name), nameLen),
                   QString::fromUtf8(reinterpret_cast<char*>(driver), driverLen)});
    direction = SQL_FETCH_NEXT;
  }
  return out;
}

QStringList odbcDrivers() {
  QStringList out;
  EnvHandle env = allocateEnvironment();
  if (!env) return out;
  SQLCHAR description[512];
  SQLCHAR attributes[1024];
  SQLSMALLINT descLen = 0, attrLen = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (SQL_SUCCEEDED(SQLDrivers(env.get(), direction, description, sizeof description, &descLen, attributes,
                                  sizeof attributes, &attrLen))) {
    out << QString::fromUtf8(reinterpret_cast<char*>(description), descLen);
    direction = SQL_FETCH_NEXT;
  }
  return out;
}

QString odbcDriverOf(const QString& dataSourceName) {
  // Enumerates afresh on each call; an unknown name gives an empty string.
  for (const OdbcDataSource& ds : odbcDataSources())
    if (ds.name.compare(dataSourceName, Qt::CaseInsensitive) == 0) return ds.driver;
  return {};
}

}  // namespace db
