/*
 * Backs the shell tests with a temporary program folder, a global state and a second, separate
 * connection to the register file. SetUp lays out the files first and then builds the state,
 * because the log path comes from the state. The register connection is opened on first use, and
 * the helpers that prepare rows go through it, while the first-use answer writes through the
 * state's own connection. TearDown drops both before the folder member goes.
 */
#include "tests/veltrane/shell/ShellFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/RudIni.h"
#include "common/core/text/TextFile.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/shell/LoginService.h"

#include <QFile>

using namespace veltrane;

void ShellFixture::SetUp() {
  // An ASSERT that fails here ends SetUp at once, so a missing template leaves state null.
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("采矿权.SYS")));
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("ABIT.SYS")));
  ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("采矿权.SYS")), registerPath()));
  ASSERT_EQ(mapengine::MapLibrary::createEmpty(mapPath()), mapengine::MapError::None);
  freshState();
  // Needs gLogFile, which freshState has just set; a later freshState call sets the path again but
  // creates no log.
  files::OperationLog::CreateLogFile(state->gLogFile);
}

void ShellFixture::freshState() {
  // The new state is built before the assignment destroys the old one. programEnds and firstUses
  // are fixture members and keep their counts across the change.
  state = std::make_unique<session::AppState>();
  mapwindow::installMapWindow(*state);
  state->endProgram = [this] { ++programEnds; };
  state->gLogFile = folder.filePath(QStringLiteral("VOR.LOG"));
}

void ShellFixture::TearDown() {
  state.reset();
  mRegister.reset();
}

void ShellFixture::writeCompleteIni() {
  ASSERT_TRUE(config::writeRudIni(iniPath(), {false, registerPath(), mapPath()}).ok());
}

db::Connection& ShellFixture::registerDb() {
  // Opened once and then reused until TearDown. EXPECT is used because gtest's ASSERT cannot
  // return from a function with a result; the reference is handed out even if opening failed.
  if (!mRegister) {
    mRegister = std::make_unique<db::Connection>();
    EXPECT_TRUE(mRegister->openFile(registerPath()).ok);
  }
  return *mRegister;
}

void ShellFixture::addParameterRow(const QString& unitCode, const QString& feeRate) {
  // Values pair with column names by position: 许可证到期提示 gets false, 受理超期提示 and 交款提示 get true.
  ASSERT_TRUE(registerDb()
                  .insertRow(schema::kParameterTable,
                             {QStringLiteral("发证机关"), QStringLiteral("使用费"), QStringLiteral("许可证到期提示"),
                              QStringLiteral("受理超期提示"), QStringLiteral("交款提示"), QStringLiteral("受理期限"),
                              QStringLiteral("提前提示"), QStringLiteral("文号1")},
                             {unitCode, feeRate, false, true, true, QStringLiteral("30"), QStringLiteral("60"),
                              QStringLiteral("京国土")})
                  .ok);
}

void ShellFixture::setVersion(const QString& version) {
  // No where clause, so the version is set in all rows of the table.
  ASSERT_TRUE(
      registerDb()
          .execute(QStringLiteral("update ") + schema::kVersionTable + QStringLiteral(" set 版本号=?"), {version})
          .ok);
}

QStringList ShellFixture::fileLines(const QString& name) const {
  return TextFile::readLines(folder.filePath(name)).lines;
}

void ShellFixture::answerFirstUseWithMinistry(LoginService& service) {
  // The lambda reads state when it is called, so it follows a later freshState; the fixture must
  // outlive the service's use of it. gUnitCode is set before the insert and stays set if the
  // insert fails.
  service.firstUse = [this] {
    ++firstUses;
    state->gUnitCode = QStringLiteral("100000 Ostrovar");
    const db::DbResult written =
        state->gMainConn->insertRow(schema::kParameterTable,
                                    {QStringLiteral("发证机关"), QStringLiteral("许可证到期提示"),
                                     QStringLiteral("受理超期提示"), QStringLiteral("交款提示")},
                                    {state->gUnitCode, true, true, false});
    return written.ok;
  };
}
