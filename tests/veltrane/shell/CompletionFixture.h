#pragma once
// The surroundings of a new-registration completion on an engine: the registration database, a map
// library tied to it, the boxes of the record, spatial checks that pass, and the scripted messages.

#include "tests/support/veltrane/NewRegBoxes.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "veltrane/registration/newreg/Completion.h"

class CompletionFixture : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override;

  /// Shows the case of 采矿申请登记 in the boxes.
  void show(qint32 serial);
  /// Completes the case shown, with the licence number in the licence box.
  CompletionOutcome complete(qint32 serial, const QString& licence, SpatialChecks& checks, bool confirm = true);
  /// 项目类型 of a case of 采矿申请登记.
  int type(qint32 serial);
  QString logPath() { return data.folder().filePath("VOR.LOG"); }

  NewRegDatabase data{GetParam()};
  NewRegMap maps{data};
  MapContext& map = maps.context;
  NewRegBoxes ui;
  std::vector<MineralCode> minerals;
  ApplicationRecord record{ui.boxes, {&data.conn(), "CK2.0", true, &minerals}};
  PassingSpatialChecks passing;
  ScriptedMessages::Guard scripted;
};
