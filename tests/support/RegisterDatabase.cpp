/*
 * Makes a throwaway register for one test on the chosen engine and takes it down again. The
 * constructor follows one of three paths: a copied SQLite file, a schema on the PostgreSQL server,
 * or a whole office database. Where it cannot go on it fills mSkipReason, which has to be checked
 * before conn() is used. mSchema links the parts: the destructor drops what it names, and joinText
 * passes it on so that another process can call openRegisterOf.
 */
#include "support/RegisterDatabase.h"
#include "support/OfficeServer.h"
#include "support/Reads.h"
#include "tests/support/TestConstants.h"

#include "common/core/db/OfficeScript.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/text/TextFile.h"

#include <QAtomicInt>
#include <QCoreApplication>

namespace {

// The process id keeps parallel test processes apart, the counter the databases within one:
// newreg_4711_0, then newreg_4711_1.
QString newSchemaName() {
  static QAtomicInt counter;
  return QStringLiteral("newreg_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
}

// An office's database and data source: lower case, as the server folds an unquoted name.
QString newOfficeName() {
  static QAtomicInt counter;
  return QStringLiteral("kyq_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace

// Data source kyq_4711_0 and clerk 2 give KYQ_4711_0_2. The destructor and other processes rebuild
// the name this way, so nothing has to store it.
QString officeClerkRole(const QString& dsn, int clerk) {
  return QStringLiteral("%1_%2").arg(dsn).arg(clerk).toUpper();
}

// Derived from the role alone, so any process that knows the role can log in. The characters ; and
// } have a meaning in ODBC connection strings, so each clerk's login carries them along.
QString officeClerkPassword(const QString& role) {
  return QStringLiteral("pw;}") + role.toLower();
}

NewRegDatabase::NewRegDatabase(TestEngine engine, const QStringList& officeVariables) : mEngine(engine) {
  mFolder.copyStaged(QStringLiteral("ABIT.SYS"));
  if (engine == TestEngine::Office) {
    makeOffice(officeVariables);
    return;
  }
  if (engine == TestEngine::SQLite) {
    mDb.connection = std::make_unique<db::Connection>();
    if (!mFolder.copyStaged(QStringLiteral("采矿权.SYS"))) {
      mSkipReason = QStringLiteral("no staged template");
      return;
    }
    const db::DbResult r = mDb.connection->openFile(mFolder.filePath(QStringLiteral("采矿权.SYS")));
    if (!r) mSkipReason = r.message;
    return;
  }
  mDb = openTestDatabase(engine, mDir);
  mSkipReason = mDb.skipReason;
  if (!mSkipReason.isEmpty()) return;
  // Empty until here, so a database skipped earlier leaves the destructor nothing to drop.
  mSchema = newSchemaName();
  db::DbResult r = conn().execute(QStringLiteral("create schema ") + mSchema);
  // Also after a reopening of a connection the server lost (a test of a server restart).
  if (r) r = conn().setSessionSetup({QStringLiteral("set search_path to %1, public").arg(mSchema)});
  // Needs the search path set above: PostgreSQL makes unqualified tables in the first schema of
  // the path. Each step runs only if the one before succeeded, so r keeps the first error.
  if (r) r = db::createSchema(conn());
  if (!r) mSkipReason = QStringLiteral("cannot make the test schema: ") + r.message;
}

// A void function apart from the constructor, because googletest's FAIL() returns from the
// function it stands in and cannot be used in a constructor. A missing server or template only
// skips the test; an office that cannot be made or opened fails it.
void NewRegDatabase::makeOffice(const QStringList& variables) {
  const OfficeServer server;
  if (!server.available()) {
    mSkipReason = QStringLiteral("MRR_TEST_PORT not set (no test server)");
    return;
  }
  // The program folder holds the template the login checks the register's structure against.
  if (!mFolder.copyStaged(QStringLiteral("采矿权.SYS"))) {
    mSkipReason = QStringLiteral("no staged template");
    return;
  }
  // Set before the office is made, so that the destructor also drops one left half-made.
  mSchema = newOfficeName();
  const auto made = server.makeOffice(mSchema, {}, variables);
  if (!made.first || !addOfficeDataSource(mSchema, mSchema)) {
    mSkipReason = QStringLiteral("cannot make the office: ") + made.second;
    FAIL() << mSkipReason.toStdString();  // fatal: the test body never runs on a half-made office
  }
  // mClerks starts at -1, so this makes clerk 0, the role openRegisterOf logs in with below.
  addClerks(0);
  mDb.connection = std::make_unique<db::Connection>();
  // The office's authority is the script's (the test world's office code); rud.ini as the README's
  // office section writes it.
  db::DbResult r = openRegisterOf(engineName(mEngine), mFolder.path(), mSchema, conn());
  const QStringList rudIni{QStringLiteral("[采矿权]"), QStringLiteral("ISODBC=YES"), QStringLiteral("DSN=") + mSchema,
                           QStringLiteral("GDSN=odbc:") + db::kOfficeMapSchema};
  if (r && !TextFile::writeLines(mFolder.filePath(QStringLiteral("rud.ini")), rudIni).ok())
    r = db::DbResult::failure(QStringLiteral("rud.ini not written"));
  if (!r) {
    mSkipReason = QStringLiteral("cannot open the office: ") + r.message;
    FAIL() << mSkipReason.toStdString();  // fatal: the test body never runs on a half-made office
  }
}

void NewRegDatabase::addClerks(int count) {
  if (mEngine != TestEngine::Office) return;
  const OfficeServer server;
  // Goes on after the highest clerk made so far: after addClerks(2), addClerks(1) does nothing and
  // addClerks(3) makes clerk 3 alone.
  for (int clerk = mClerks + 1; clerk <= count; ++clerk) {
    const QString role = officeClerkRole(mSchema, clerk);
    const auto added = server.addClerk(role, officeClerkPassword(role), mSchema);
    EXPECT_TRUE(added.first) << added.second.toStdString();
    mClerks = clerk;
  }
}

NewRegDatabase::~NewRegDatabase() {
  if (mEngine == TestEngine::Office && !mSchema.isEmpty()) {
    // PostgreSQL refuses to drop a database that still has sessions, so the test's own connection
    // goes first.
    if (mDb.connection) mDb.connection->close();
    QStringList roles;
    for (int clerk = 0; clerk <= mClerks; ++clerk) roles << officeClerkRole(mSchema, clerk);
    OfficeServer().dropOffice(mSchema, roles);
    return;
  }
  if (!mSchema.isEmpty() && mDb.connection && mDb.connection->isOpen()) {
    // Inside a transaction left open the drop would be refused after an error, or undone when the
    // connection closes uncommitted.
    if (mDb.connection->inTransaction()) mDb.connection->rollback();
    mDb.connection->execute(QStringLiteral("drop schema %1 cascade").arg(mSchema));
  }
}

// On Office this logs in as clerk 0 again, the same role as conn(). A failed opening gives a null
// pointer, which the caller must check.
std::unique_ptr<db::Connection> NewRegDatabase::openSecond() {
  auto second = std::make_unique<db::Connection>();
  if (!openRegisterOf(engineName(mEngine), mFolder.path(), mSchema, *second)) return nullptr;
  return second;
}

QString NewRegDatabase::joinText() const {
  return QStringList{engineName(mEngine), mFolder.path(), mSchema}.join(u'|');
}

// The engine comes as a name because it may arrive from another process. SQLite ignores the
// schema, only Office uses the clerk, and any other name is taken as the PostgreSQL server.
db::DbResult openRegisterOf(const QString& engine, const QString& folder, const QString& schema, db::Connection& conn,
                            int clerk) {
  if (engine == engineName(TestEngine::SQLite)) return conn.openFile(folder + QStringLiteral("/采矿权.SYS"));
  if (engine == engineName(TestEngine::Office)) {
    const QString role = officeClerkRole(schema, clerk);
    return conn.openOdbc(schema, role, officeClerkPassword(role));
  }
  db::DbResult r = conn.openOdbc(qEnvironmentVariable("MRR_TEST_DSN"), qEnvironmentVariable("MRR_TEST_DSN_USER"),
                                 qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"));
  if (r) r = conn.setSessionSetup({QStringLiteral("set search_path to %1, public").arg(schema)});
  return r;
}

void NewRegDatabase::insert(const QString& table, const QVariantMap& values) {
  // QVariantMap gives keys and values in the same key order, so columns and values stay paired.
  const db::DbResult r = conn().insertRow(table, values.keys(), values.values());
  ASSERT_TRUE(r.ok) << table.toStdString() << ": " << r.message.toStdString();
}

void NewRegDatabase::addRight(const QString& table, qint32 serial, const QString& licence, int type,
                              const QString& mineName) {
  // A null mine name is stored as SQL NULL, an empty one as an empty text.
  QVariantMap values{{QStringLiteral("申请序号"), serial},
                     {QStringLiteral("项目类型"), type},
                     {QStringLiteral("矿山名称"), mineName.isNull() ? QVariant() : QVariant(mineName)}};
  if (!licence.isEmpty()) {
    values.insert(QStringLiteral("许可证号"), licence);
    values.insert(QStringLiteral("项目档案号"), licence);
  }
  insert(table, values);
}

// Table and condition go into the SQL as they stand; values belong in params.
int NewRegDatabase::count(const QString& table, const QString& condition, const QVariantList& params) {
  QString sql = QStringLiteral("select count(*) from ") + table;
  if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition;
  return readValue(conn().scalar(sql, params)).toInt();
}
