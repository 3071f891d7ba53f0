#include "veltrane/registration/caselogic/SpatialChecks.h"

#include <utility>

namespace registration {

namespace {

bool sameQuestion(const ui::Message& a, const ui::Message& b) {
  return a.text == b.text && a.title == b.title && a.buttons == b.buttons;
}

}  // namespace

void tellDistrict(SpatialChecks& checks, const ui::Ask& ask, const QString& table, qint32 sqxh) {
  forms::tellVerdict(ask, checks.checkDistrict(table, sqxh));
}

bool overlapAccepted(SpatialChecks& checks, const ui::Ask& ask, const QString& table, qint32 sqxh) {
  const forms::SpatialVerdict verdict = checks.checkOverlap(table, sqxh);
  forms::tellVerdict(ask, verdict);
  return verdict.passed() || ui::answerOf(ask, overlapQuestion()) == ui::MsgAnswer::Yes;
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
    if (sameQuestion(message, finishQuestion())) return finishWindow() ? ui::MsgAnswer::Ok : ui::MsgAnswer::Cancel;
    return ui::answerOf(ask, message);
  };
}

}  // namespace registration
