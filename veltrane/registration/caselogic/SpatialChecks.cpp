/*
 * Runs the district and overlap checks, puts their verdicts to the clerk and remembers them for a
 * second look. spatialAccepted must fill the SpatialSight before spatialStillHolds can compare
 * fresh verdicts with it. That comparison asks nothing, so it can run after the clerk has
 * answered.
 */
#include "veltrane/registration/caselogic/SpatialChecks.h"

#include <algorithm>
#include <utility>

namespace registration {

namespace {

// Icon and default answer are not compared.
bool sameQuestion(const ui::Message& a, const ui::Message& b) {
  return a.text == b.text && a.title == b.title && a.buttons == b.buttons;
}

bool sameVerdict(const forms::SpatialVerdict& a, const forms::SpatialVerdict& b) {
  // The sizes must be compared first, because this form of std::equal reads as many elements from
  // b as a holds.
  return a.outcome == b.outcome && a.messages.size() == b.messages.size() &&
         std::equal(a.messages.begin(), a.messages.end(), b.messages.begin(), sameQuestion);
}

// A passed verdict skips the question; otherwise any answer but Yes refuses.
bool verdictAccepted(const ui::Ask& ask, const forms::SpatialVerdict& verdict) {
  forms::tellVerdict(ask, verdict);
  return verdict.passed() || ui::answerOf(ask, overlapQuestion()) == ui::MsgAnswer::Yes;
}

}  // namespace

bool spatialAccepted(SpatialChecks& checks, const ui::Ask& ask, const QString& table, qint32 sqxh, bool district,
                     SpatialSight* seen) {
  seen->district = district;
  if (district) {
    seen->districtVerdict = checks.checkDistrict(table, sqxh);
    // The district verdict is told to the clerk but does not affect the result, which rests on the
    // overlap alone.
    forms::tellVerdict(ask, seen->districtVerdict);
  }
  seen->overlapVerdict = checks.checkOverlap(table, sqxh);
  return verdictAccepted(ask, seen->overlapVerdict);
}

bool spatialStillHolds(SpatialChecks& checks, const QString& table, qint32 sqxh, const SpatialSight& seen) {
  if (seen.district && !sameVerdict(checks.checkDistrict(table, sqxh), seen.districtVerdict)) return false;
  return sameVerdict(checks.recheckOverlap(table, sqxh), seen.overlapVerdict);
}

ui::Message overlapQuestion() {
  return {QStringLiteral("申请区域与其他区域有重叠,是否继续?"), QString(), ui::MsgIcon::Information,
          ui::MsgButtons::YesNo, ui::MsgAnswer::Yes};
}

ui::Message finishQuestion() {
  return {QStringLiteral("按下完成按钮后，该项目办理完成！"), QStringLiteral("提示"), ui::MsgIcon::Question,
          ui::MsgButtons::OkCancel, ui::MsgAnswer::Ok};
}

bool finishAccepted(const ui::Ask& ask) {
  return ui::answerOf(ask, finishQuestion()) == ui::MsgAnswer::Ok;
}

ui::Ask withFinishWindow(ui::Ask ask, std::function<bool()> finishWindow) {
  return [ask = std::move(ask), finishWindow = std::move(finishWindow)](const ui::Message& message) {
    // The finish question is recognised by its content, so callers must ask it exactly as
    // finishQuestion() builds it for the window to replace it.
    if (sameQuestion(message, finishQuestion())) return finishWindow() ? ui::MsgAnswer::Ok : ui::MsgAnswer::Cancel;
    return ui::answerOf(ask, message);
  };
}

}  // namespace registration
