#pragma once
// A program folder for the shell's tests: the staged template, a register database made from it
// (register.mdb), an empty map library (map.gpkg), a fresh global state whose program end is only
// counted, and the scripted message service.

#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include "common/core/db/Connection.h"
#include "veltrane/map/MapWindowLoader.h"
#include "veltrane/session/AppState.h"

#include <gtest/gtest.h>
#include <memory>

namespace veltrane {
class LoginService;
}

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString registerPath() const { return folder.filePath(QStringLiteral("register.mdb")); }
  QString mapPath() const { return folder.filePath(QStringLiteral("map.gpkg")); }
  QString iniPath() const { return folder.filePath(QStringLiteral("rud.ini")); }

  /// A fresh global state (the program end only counted, the log in the folder).
  void freshState();
  /// rud.ini naming the register file and the map library.
  void writeCompleteIni();
  /// Opens the register on a connection of the test's own (for preparing and checking rows).
  db::Connection& registerDb();
  /// Adds the 参数表 row of an authority, with the given fee rate and switches on.
  void addParameterRow(const QString& unitCode = QStringLiteral("110000 北京市"),
                       const QString& feeRate = QStringLiteral("1000"));
  /// Sets 数据库参数.版本号.
  void setVersion(const QString& version);
  /// The lines of a GBK text file of the program folder.
  QStringList fileLines(const QString& name) const;
  /// The login's first-use step, answered without a window: the row of the ministry is written.
  void answerFirstUseWithMinistry(veltrane::LoginService& service);

  TempProgramFolder folder;
  ScriptedMessages::Guard scripted;
  ScriptedMessages& messages = scripted.messages;
  std::unique_ptr<session::AppState> state;
  int programEnds = 0;
  int firstUses = 0;

 private:
  std::unique_ptr<db::Connection> mRegister;
};
