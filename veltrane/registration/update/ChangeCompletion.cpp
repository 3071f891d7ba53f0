#include "veltrane/registration/update/ChangeCompletion.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "forms/cases/CaseRecheck.h"
#include "forms/coords/MapContext.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/registration/casekit/ApplicationChecks.h"
#include "veltrane/registration/casekit/Completion.h"
#include "veltrane/registration/licence/LicenceWriter.h"
#include "veltrane/registration/update/ChangeChecks.h"
#include "veltrane/registration/update/RightLookup.h"
#include "veltrane/registration/update/UpdateFields.h"

namespace {

const QString& kRegister = schema::kRegisterTable;

// The mine name and the new licence number must be free; the message of the first that is not,
// else empty.
std::optional<ui::Message> uniquenessFault(db::Connection& conn, const ChangeCompletionTexts& texts, qint32 right) {
  const auto taken = appchecks::KSMC_Exist(conn, texts.mineName, right);
  if (taken.ok() && *taken) {
    ui::Message message = appchecks::duplicateNameMessage(texts.mineName);
    message.title = QStringLiteral("错误提示");
    return message;
  }
  db::DbResult read = taken.error();
  QString used;
  if (read) used = usedLicenceText(conn, texts.newLicence, &read);
  if (!read) return ui::Message{db::errorText(read), QStringLiteral("错误提示"), ui::MsgIcon::Critical};
  if (!used.isEmpty()) return ui::Message{used, QStringLiteral("错误提示"), ui::MsgIcon::Critical};
  return std::nullopt;
}

}  // namespace

const QList<RewriteColumn>& changeRewriteColumns() {
  using C = RewriteColumn;
  static const QList<RewriteColumn> columns = {{"许可证号", "许可证号", C::Text},
                                               {"项目类型", "项目类型", C::Number, C::Always, 1000},
                                               {"申请人", "申请人", C::Text},
                                               {"电话", "电话", C::Text},
                                               {"地址", "地址", C::Text},
                                               {"邮编", "邮编", C::Text},
                                               {"矿山名称", "矿山名称", C::Text},
                                               {"经济类型", "经济类型", C::Number},
                                               {"设计规模", "生产规模", C::Text, C::WhenNumeric},
                                               {"东经起", "东经起", C::Number},
                                               {"东经止", "东经止", C::Number},
                                               {"北纬起", "北纬起", C::Number},
                                               {"北纬止", "北纬止", C::Number},
                                               {"项目审批机关", "项目审批机关", C::Text},
                                               {"批准文号", "批准文号", C::Text},
                                               {"开采主矿种", "开采主矿种", C::Number},
                                               {"其它主矿种", "其它主矿种", C::Text},
                                               {"设计利用储量", "保有储量", C::Text},
                                               {"开采方式", "开采方式", C::Text},
                                               {"区域坐标", "区域坐标", C::Text},
                                               {"采深上限", "采深上限", C::Number},
                                               {"采深下限", "采深下限", C::Number},
                                               {"矿区面积", "矿区面积", C::Number},
                                               {"采矿权使用费", "采矿权使用费", C::Number},
                                               {"法定代表人", "法定代表人", C::Text},
                                               {"填表人", "填表人", C::Text},
                                               {"受理日期", "受理日期", C::Date},
                                               {"有效期限", "有效期限", C::Text},
                                               {"有效期起", "有效期起", C::Date},
                                               {"有效期止", "有效期止", C::Date},
                                               {"审查人", "审查人", C::Text},
                                               {"审查人意见", "审查人意见", C::Text},
                                               {"签发", "签发", C::Text},
                                               {"复核", "复核", C::Text},
                                               {"审核", "审核", C::Text},
                                               {"变更类型", "变更类型", C::Plain},
                                               {"所在行政区", "所在行政区", C::Text, C::WhenUpgraded},
                                               {"备注", "备注", C::Plain, C::WhenNotNull},
                                               {"签发时间", "签发时间", C::Date}};
  return columns;
}

QString usedLicenceText(db::Connection& connection, const QString& licence, db::DbResult* result) {
  const std::optional<licenceno::LicenceUse> use = licenceno::licenceUse(connection, licence, 0, true, result);
  return use && *use != licenceno::LicenceUse::Free ? licenceno::licenceUsedMessage(*use).text : QString();
}

RewriteCaseKind changeKind() {
  return {QStringLiteral("采矿变更登记"),
          changeRewriteColumns(),
          1020,
          true,
          true,
          QStringLiteral("变更"),
          QStringLiteral("变更表单中存在非法数据!"),
          &updateFields()};
}

CompletionOutcome completeChange(ChangeCompletionRun& run, qint32 serial, const ChangeCompletionTexts& texts) {
  return completeRightRewrite(run, changeKind(), serial, texts);
}

CompletionOutcome completeRightRewrite(ChangeCompletionRun& run, const RewriteCaseKind& kind, qint32 serial,
                                       const ChangeCompletionTexts& texts) {
  const ui::Ask& ask = run.ask;
  rightlookup::RightRow right;
  std::optional<caserecheck::ProjectTypeRead> caseRead;
  qint32 newSerial = 0;
  CompletionHooks hooks;

  // The case and its right as read here; the unit reads them again before it writes.
  hooks.refuse = [&](qint32 caseSerial) {
    db::DbResult read;
    right = rightlookup::rightOfCase(run.connection, kind.caseTable, caseSerial, kind.archiveToo, &read);
    if (read) caseRead = caserecheck::readProjectType(run.connection, kind.caseTable, caseSerial, false, &read);
    if (!read) {
      ui::answerOf(ask, {db::errorText(read), QStringLiteral("错误"), ui::MsgIcon::Critical});
      return CompletionStatus::Failed;
    }
    if (right.serial > 0) return CompletionStatus::Completed;
    ui::answerOf(ask, changechecks::rightMissingMessage());
    return CompletionStatus::Refused;
  };
  hooks.ask = [&](qint32 caseSerial) {
    if (kind.spatialChecks) {
      run.checks.checkDistrict(kind.caseTable, caseSerial);
      if (!run.checks.checkOverlap(kind.caseTable, caseSerial) && !answersYes(ask, overlapQuestion())) return false;
    }
    if (const std::optional<ui::Message> fault = uniquenessFault(run.connection, texts, right.serial)) {
      ui::answerOf(ask, *fault);
      return false;
    }
    return !run.confirmFinish || run.confirmFinish();
  };
  hooks.store = [&](qint32 caseSerial) {
    RightRewritePlan plan;
    plan.caseTable = kind.caseTable;
    plan.caseSerial = caseSerial;
    plan.source = right.source == FoundRight::Archive ? RightRewritePlan::Archive : RightRewritePlan::Register;
    plan.rightSerial = right.serial;
    plan.rightLicence = right.licence;
    plan.caseType = caseRead ? caseRead->type : std::nullopt;
    plan.rightType = right.projectType;
    // Inside the unit, first the case and the right as read, then the name and number: another clerk
    // may have completed a case of the right, or taken the name or number, meanwhile.
    if (const RewriteOutcome again = rightrewrite::recheckRows(run.connection, plan); !again.ok) {
      ui::answerOf(ask, rightrewrite::rewriteFailureMessage(again, kind.illegalText));
      return false;
    }
    if (const std::optional<ui::Message> fault = uniquenessFault(run.connection, texts, right.serial)) {
      ui::answerOf(ask, *fault);
      return false;
    }
    plan.columns = kind.columns;
    plan.upgraded = run.upgraded;
    plan.endFromColumn = QStringLiteral("有效期起");
    plan.completedType = kind.completedType;
    plan.oldLicence = texts.formerLicence;
    plan.newLicence = texts.newLicence;
    const RewriteOutcome rewritten = rewriteRight(run.connection, plan);
    if (!rewritten.ok) {
      if (rewritten.illegalData && kind.fields) {
        const QString text =
            changechecks::illegalDataText(kind.illegalText, rewritten.column, kind.columns, *kind.fields);
        ui::answerOf(ask, {text, QStringLiteral("警告"), ui::MsgIcon::Information});
      } else {
        ui::answerOf(ask, rightrewrite::rewriteFailureMessage(rewritten, kind.illegalText));
      }
      return false;
    }
    newSerial = rewritten.newSerial;
    return true;
  };
  hooks.figure = [&](qint32) -> std::optional<QList<mapengine::CaseRef>> {
    mapengine::UnitOfWork unit(*run.map->library);  // joins the completion's unit
    const QString newKey = QString::number(newSerial);
    QString failure;
    std::optional<QList<mapengine::CaseRef>> cases;
    if (right.source == FoundRight::Archive) {
      // A split right has no figure of its own among the registered rights (a live right may share
      // its archived number): the new right gets its figure, the others stay.
      failure = casecoords::redrawCases(*run.map, unit, {{kRegister, newKey}});
      if (failure.isEmpty()) cases = QList<mapengine::CaseRef>{{kRegister, newKey}};
    } else {
      cases = casecoords::replaceCaseFigure(*run.map, unit, kRegister, QString::number(right.serial), newKey, &failure);
    }
    if (!cases) ui::answerOf(ask, figureWriteFailure(failure));
    return cases;
  };
  hooks.settled = [&] { casecoords::finishFigureChange(*run.map); };
  hooks.reportUnitFailure = [&](qint32, const mapengine::WorkOutcome& outcome) { reportCaseUnitFailure(ask, outcome); };
  hooks.logLine = [&] {
    return QStringLiteral("【") + texts.mineName + QStringLiteral("】") + kind.name +
           QStringLiteral("申请登记办理完成!");
  };

  const QString name = kind.name;
  const CompletionContext context = mapCompletionContext(
      run.connection, run.map,
      [name](qint32 caseSerial) { return name + QStringLiteral("申请序号%1办理完成").arg(caseSerial); }, run.logPath,
      ask);
  return runCompletion(context, hooks, serial);
}
