/*
 * Builds and clears the ground under each shell test: SetUp() copies the files, makes the register
 * and creates the state, while the helpers write rud.ini and fill the register on demand.
 */
#include "VeridaneFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/RudIni.h"

#include <QFile>

using namespace veridane;

void VeridaneFixture::SetUp() {
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("采矿权.SYS")));
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("ABIT.SYS")));
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("数据核查参数.sys")));
  ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("采矿权.SYS")), registerPath()));
  // QFile::copy carries the template's permissions over, so a read-only template would give a
  // register that cannot be written.
  QFile::setPermissions(registerPath(), QFile::permissions(registerPath()) | QFileDevice::WriteOwner);
  state = std::make_unique<VeridaneState>();
  state->endProgram = [this] { ++programEnds; };
}

void VeridaneFixture::TearDown() {
  state.reset();
  mRegister.reset();
}

void VeridaneFixture::writeCompleteIni() {
  ASSERT_TRUE(
      config::writeRudIni(iniPath(), {false, registerPath(), folder.filePath(QStringLiteral("map.gpkg"))}).ok());
}

db::Connection& VeridaneFixture::registerDb() {
  // Opened on first use; after a close() the same closed connection is returned, not a new one.
  if (!mRegister) {
    mRegister = std::make_unique<db::Connection>();
    EXPECT_TRUE(mRegister->openFile(registerPath()).ok);
  }
  return *mRegister;
}

void VeridaneFixture::addParameterRow(const QString& unitCode) {
  // A failed ASSERT leaves only this helper, not the calling test.
  ASSERT_TRUE(registerDb()
                  .insertRow(schema::kParameterTable,
                             {QStringLiteral("发证机关"), QStringLiteral("使用费"), QStringLiteral("许可证到期提示"),
                              QStringLiteral("受理超期提示"), QStringLiteral("交款提示")},
                             {unitCode, QStringLiteral("800"), false, true, true})
                  .ok);
}
