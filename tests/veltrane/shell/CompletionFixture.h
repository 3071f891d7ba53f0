#pragma once
// The surroundings of a new-registration completion on an engine: the registration database, a map
// library tied to it, the draft of the case, spatial checks that pass, and the scripted messages.

#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/cases/CaseDraft.h"

#include "veltrane/registration/caselogic/Completion.h"

class CompletionFixture : public RegisterMapTest {
 protected:
  /// Takes the case of 采矿申请登记 as stored into the draft.
  void show(qint32 serial);
  /// Completes the case of the draft, with the licence number given.
  forms::CompletionOutcome complete(qint32 serial, const QString& licence, registration::SpatialChecks& checks,
                                    bool confirm = true);
  /// 项目类型 of a case of 采矿申请登记.
  int type(qint32 serial);
  QString logPath() { return data.folder().filePath("VOR.LOG"); }

  forms::MapContext& map = maps.context;
  casestore::CaseDraft draft;
  registration::PassingSpatialChecks passing;
};
