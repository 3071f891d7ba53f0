#pragma once
// A program folder for the tool's shell tests: the staged template and the tool's required files, a
// register database made from the template (register.mdb), a fresh tool state whose program end is
// only counted, and the scripted message service.

#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include "common/core/db/Connection.h"
#include "veridane/shell/VeridaneState.h"

#include <gtest/gtest.h>
#include <memory>

using namespace veridane;

class VeridaneFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString registerPath() const { return folder.filePath(QStringLiteral("register.mdb")); }
  QString iniPath() const { return folder.filePath(QStringLiteral("rud.ini")); }

  /// rud.ini naming the register file and a map library path.
  void writeCompleteIni();
  /// Opens the register on a connection of the test's own.
  db::Connection& registerDb();
  void addParameterRow(const QString& unitCode = QStringLiteral("110000 北京市"));

  TempProgramFolder folder;
  ScriptedMessages::Guard scripted;
  ScriptedMessages& messages = scripted.messages;
  std::unique_ptr<veridane::VeridaneState> state;
  int programEnds = 0;

 private:
  std::unique_ptr<db::Connection> mRegister;
};
