#pragma once
// The completion of a new registration (办理完成) after the screen's coordinate and field checks, as a
// configuration of the general completion runner (forms/cases/CompletionRunner.h): the licence
// number's type, the district and overlap checks, the questions, and then, in one unit of work over
// the register, the map library and its attribute database, the new 项目类型 stored with the draft
// and the figure moved from the layer of pending applications to the layer of registered rights. The
// operation log gets its line only when all of it is stored.

#include "common/core/cases/CaseDraft.h"
#include "common/core/ui/Message.h"
#include "forms/cases/CaseRecheck.h"
#include "forms/cases/CompletionRunner.h"
#include "veltrane/registration/caselogic/SpatialChecks.h"

#include <QString>
#include <functional>
#include <optional>

namespace forms {
struct MapContext;
}  // namespace forms
namespace db {
class Connection;
}

namespace registration {

struct CompletionRun {
  db::Connection& connection;        // the register
  forms::MapContext* map = nullptr;  // the map library and its attribute database
  SpatialChecks& checks;
  QString logPath;  // the operation log (VOR.LOG)
  ui::Ask ask;      // shows the messages (the spatial checks' among them) and asks the questions, the
                    // finish question last
};

/// The context of a completion over a map context (its library when it is open) and the register.
/// workLabel names the unit in the journal from the case's serial.
forms::CompletionContext mapCompletionContext(db::Connection& connection, forms::MapContext* map,
                                              std::function<QString(qint32)> workLabel, const QString& logPath,
                                              ui::Ask ask);

/// Tells the clerk why a case's unit of work did not commit, the same for every kind: the register's refusal
/// (db::errorText) or the library's failure, with the note when the map is put back at the next login.
void reportCaseUnitFailure(const ui::Ask& ask, const mapengine::WorkOutcome& outcome);

/// The message shown when the library refused a figure's writes (failure: the library's words).
ui::Message figureWriteFailure(const QString& failure);
/// True when the answer to question, asked through ask, is 是.
bool answersYes(const ui::Ask& ask, const ui::Message& question);

/// The text of the question asked before a case completed before is completed again.
QString completedBeforeQuestion();

/// The 项目类型 of the case row (caserecheck::readProjectType, locked with lock); nullopt when the
/// read failed, after telling ask.
std::optional<caserecheck::ProjectTypeRead> readCaseType(db::Connection& connection, const QString& table,
                                                         qint32 serial, bool lock, const ui::Ask& ask);

/// What a completion's questions rested on, as noted before its unit (null: not asked about).
struct AskedState {
  const SpatialSight* spatial = nullptr;                   // the district and overlap verdicts
  const caserecheck::ProjectTypeRead* caseType = nullptr;  // the case row's 项目类型
  const bool* figureExisted = nullptr;                     // whether the case had a figure in its layer
};
/// Inside the completion's unit: each of them read or checked again. A case row whose 项目类型 changed
/// (another clerk completed the case) is refused as handled meanwhile (Failed, told through run.ask);
/// a verdict or a figure that changed gives Changed (the questions are asked afresh); Failed too when a
/// read failed (told).
forms::Recheck recheckAsked(CompletionRun& run, const QString& table, qint32 serial, const AskedState& asked);

/// Completes the case of the draft once the grid's check, Check01 and Check02 have passed: the licence
/// number's type, the clerk's confirmations, the store of a case never saved (accepted today when its
/// acceptance text is no date), the registration of the right, its figure on the map and the log
/// line. licenceNo is the number in the licence box; mineName the mine name box.
/// On Completed the draft's 项目类型 holds the new value; otherwise it is as it was.
forms::CompletionOutcome completeNewRegistration(CompletionRun& run, casestore::CaseDraft& draft, qint32 serial,
                                                 const QString& licenceNo, const QString& mineName);

}  // namespace registration
