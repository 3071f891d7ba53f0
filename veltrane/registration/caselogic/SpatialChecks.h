#pragma once
// The district and overlap checks that a completion runs on its stored case. They show nothing: each
// gives its verdict with the messages for the clerk, which the completion puts to its Ask.
// PassingSpatialChecks lets every case pass; the case screens run them through the registration
// services (casescreen/CompletionServices.h).

#include "common/core/ui/Message.h"
#include "forms/cases/SpatialVerdict.h"

#include <QString>
#include <functional>

namespace registration {

class SpatialChecks {
 public:
  virtual ~SpatialChecks() = default;
  /// Check_Project_Bound: whether the case's area stays inside the authority's district.
  virtual forms::SpatialVerdict checkDistrict(const QString& table, qint32 sqxh) = 0;
  /// Check_Project_Overlap on the local register (the case itself left out): Passed when the area
  /// overlaps no other.
  virtual forms::SpatialVerdict checkOverlap(const QString& table, qint32 sqxh) = 0;
  /// The overlap check made again inside a completion's unit of work: the same verdict, with nothing
  /// written or drawn (a check that writes, as the program's does, must give one of its own).
  virtual forms::SpatialVerdict recheckOverlap(const QString& table, qint32 sqxh) { return checkOverlap(table, sqxh); }
};

/// Lets every case pass (no district message, no overlap), for runs that are not about the checks.
class PassingSpatialChecks : public SpatialChecks {
 public:
  forms::SpatialVerdict checkDistrict(const QString&, qint32) override { return {}; }
  forms::SpatialVerdict checkOverlap(const QString&, qint32) override { return {}; }
};

/// What the district and overlap checks found when the clerk was asked about them.
struct SpatialSight {
  bool district = false;  // the district was checked
  forms::SpatialVerdict districtVerdict;
  forms::SpatialVerdict overlapVerdict;
};

/// Before a completion's unit: the district verdict told (when district; it never stops a completion),
/// then the overlap verdict told, and an overlap, or a check that could not run, asks overlapQuestion;
/// what they found is noted in *seen. True when the completion goes on.
bool spatialAccepted(SpatialChecks& checks, const ui::Ask& ask, const QString& table, qint32 sqxh, bool district,
                     SpatialSight* seen);
/// Inside the unit: the checks made again (recheckOverlap); true when they find what seen holds.
bool spatialStillHolds(SpatialChecks& checks, const QString& table, qint32 sqxh, const SpatialSight& seen);

/// The question asked when the case's area overlaps another; 是 goes on.
ui::Message overlapQuestion();
/// The finish question, asked last before a case is completed; a case screen shows it as its finish
/// window (wkFin), whose "完成 " answers Ok.
ui::Message finishQuestion();
/// True when the finish question, asked through ask, is answered Ok.
bool finishAccepted(const ui::Ask& ask);
/// An Ask that puts the finish question to finishWindow (true: "完成 ") and every other message to ask.
ui::Ask withFinishWindow(ui::Ask ask, std::function<bool()> finishWindow);

}  // namespace registration
