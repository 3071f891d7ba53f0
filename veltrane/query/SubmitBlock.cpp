/*
 * Holds the layouts of the submission blocks as constant data and picks one for a table. Each
 * layout has a starred heading, a source table, an ordered list of lines (label, table column,
 * value form), a flag and an optional pointer to a registration field list. Label and column often
 * differ, as with 电话号码 taken from 电话, so the two must be kept paired when a line is edited.
 * blockOfTable leads from a table name to a layout, and callers share the one object behind each
 * block function.
 */
#include "veltrane/query/SubmitBlock.h"

#include "common/core/db/SchemaNames.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/extent/ExtentFields.h"
#include "veltrane/registration/update/UpdateFields.h"

namespace query {

namespace {

using F = ValueForm;

// The coordinate line is shared by the registration, delineation and change blocks, so its column
// and form are set in one place. It is built without a label, unlike the lines written out in the
// blocks, so code that wants to find it has to go by the kAreaCoords column.
SubmitLine coordinates() {
  return {QString(), schema::kAreaCoords, F::Text};
}

}  // namespace

// The longest block, which blockOfTable gives for the register, the archive and the picker.
// Amounts, rates, depths, the area and the fee have the Number form, and units stand on lines of
// their own: 投资额 and 注册资金 come first, then 投资额单位 and 注册资金单位. Descriptive fields such as 矿石品位 are
// Continued. 设计规模单位 is the one line in these blocks with the Empty form.
const SubmitBlock& newRegistrationBlock() {
  // A function-local static is built once, at the first call, and then kept, so the references and
  // pointers handed out stay valid while the program runs. Only the address of what
  // registerFields() returns is stored here, so that list has to be a lasting object too.
  static const SubmitBlock block{QStringLiteral("***Veltrane项目内容***"),
                                 schema::kRegisterTable,
                                 {{"采矿权人", schema::kApplicant, F::Text},
                                  {"电话号码", "电话", F::Text},
                                  {"地址", "地址", F::Text},
                                  {"邮政编码", "邮编", F::Text},
                                  {"矿山名称", schema::kMineName, F::Text},
                                  {"经济类型", schema::kEconomicType, F::Text},
                                  {"项目审批机关", "项目审批机关", F::Text},
                                  {"批准文号", "批准文号", F::Text},
                                  {"投资额", "投资额", F::Number},
                                  {"注册资金", "注册资金", F::Number},
                                  {"投资额单位", "投资额单位", F::Text},
                                  {"注册资金单位", "注册资金单位", F::Text},
                                  {"资金来源", "资金来源", F::Text},
                                  {"开户银行", "开户银行", F::Text},
                                  {"帐号", "帐号", F::Text},
                                  {"设计服务年限", "设计年限", F::Number},
                                  {"开采矿种", schema::kMainMineral, F::Text},
                                  {"设计规模", "设计规模", F::Number},
                                  {"其它主矿种", "其它主矿种", F::Text},
                                  {"设计规模单位", "", F::Empty},
                                  {"地质报告审批情况", "地质报告审批情况", F::Continued},
                                  {"探明的地质储量", "探明地质储量", F::Continued},
                                  {"设计利用储量", "设计利用储量", F::Continued},
                                  {"矿石品位", "矿石品位", F::Continued},
                                  {"综合回收矿种及品位储量", "综合回收", F::Continued},
                                  {"开采方式", "开采方式", F::Text},
                                  {"采矿方法", "采矿方法", F::Text},
                                  {"选矿方法", "选矿方法", F::Text},
                                  {"采矿回采率", "采矿回采率", F::Number},
                                  {"矿石贫化率", "矿石贫化率", F::Number},
                                  {"选矿回收率", "选矿回收率", F::Number},
                                  {"最终产品及主要参数", "最终产品", F::Continued},
                                  {"探矿权取得方式", "探矿权取得方式", F::Continued},
                                  {"采矿权价款处置方式", "价款处置方式", F::Continued},
                                  coordinates(),
                                  {"开采深度上限", "采深上限", F::Number},
                                  {"开采深度下限", "采深下限", F::Number},
                                  {"矿区面积", schema::kMineArea, F::Number},
                                  {"采矿权使用费", schema::kUseFee, F::Number},
                                  {"法定代表人", "法定代表人", F::Text},
                                  {"填表人", "填表人", F::Text},
                                  {"签发", "签发", F::Text},
                                  {"复核", "复核", F::Text},
                                  {"审核", "审核", F::Text},
                                  {"审查人", "审查人", F::Text},
                                  {"审查人意见", "审查人意见", F::Continued},
                                  {"许可证号", schema::kLicenceNo, F::Text},
                                  {"签发时间", "签发时间", F::Date},
                                  {"有效期限", "有效期限", F::Text},
                                  {"受理日期", schema::kAcceptDate, F::Date},
                                  {"有效期起", schema::kValidFrom, F::Month},
                                  {"有效期止", schema::kValidTo, F::Month}},
                                 false,
                                 &registration::registerFields()};
  return block;
}

// Several labels shared with the registration block read other columns here: 矿山名称 comes from 矿区名称
// and 项目审批机关 from 审批机关. The period is labelled 保留期限起 and 保留期限止 but reads the same kValidFrom and
// kValidTo columns as a licence's validity, likewise in the Month form.
const SubmitBlock& delineationBlock() {
  // This block ends in a null field-list pointer, as the transfer block does, so code that uses
  // the pointer has to test it first.
  static const SubmitBlock block{QStringLiteral("***采矿划定矿区范围登记内容***"),
                                 schema::kDelineationTable,
                                 {{"申请人", schema::kApplicant, F::Text},
                                  {"电话号码", "电话", F::Text},
                                  {"地址", "地址", F::Text},
                                  {"邮政编码", "邮编", F::Text},
                                  {"矿山名称", "矿区名称", F::Text},
                                  {"开采矿种", schema::kMainMineral, F::Text},
                                  {"规划规模", "规划规模", F::Number},
                                  {"规划生产能力", "规划生产能力", F::Continued},
                                  {"保留期限", "保留期限", F::Text},
                                  {"保留期限起", schema::kValidFrom, F::Month},
                                  {"保留期限止", schema::kValidTo, F::Month},
                                  {"法定代表人", "法定代表人", F::Text},
                                  {"开采深度上限", "采深上限", F::Number},
                                  {"开采深度下限", "采深下限", F::Number},
                                  {"矿区面积", schema::kMineArea, F::Number},
                                  {"地质储量", "地质储量", F::Continued},
                                  {"可采储量", "可采储量", F::Continued},
                                  {"项目审批机关", "审批机关", F::Text},
                                  {"批准文号", "批准文号", F::Text},
                                  coordinates(),
                                  {"签发", "签发", F::Text},
                                  {"复核", "复核", F::Text},
                                  {"审核", "审核", F::Text},
                                  {"审查人", "审查人", F::Text},
                                  {"审查意见", "审查意见", F::Continued},
                                  {"签发时间", "签发时间", F::Date},
                                  {"受理日期", schema::kAcceptDate, F::Date}},
                                 false,
                                 nullptr};
  return block;
}

// Uses only the Text, Continued and Date forms: the depth limits, Number in the registration
// block, are Text here. 有效期起 and 有效期止 are Date where registration has Month, and 签发, 复核, 审核 and
// 审查人 are Continued where it has Text. A line copied from one block to another can therefore bring
// the wrong form with it.
const SubmitBlock& changeBlock() {
  // A label does not identify a line in this list: 受理日期 stands in it twice, as Text after 开采方式 and
  // as Date at the very end. The three 原 columns (原许可证号, 原有效期起, 原有效期止) are Text and are separate
  // from the case's own 许可证号, 有效期起 and 有效期止, which come later.
  static const SubmitBlock block{QStringLiteral("***采矿变更登记项目内容***"),
                                 schema::kChangeTable,
                                 {{"采矿权人", schema::kApplicant, F::Text},
                                  {"电话号码", "电话", F::Text},
                                  {"地址", "地址", F::Text},
                                  {"邮政编码", "邮编", F::Text},
                                  {"矿山名称", schema::kMineName, F::Text},
                                  {"经济类型", schema::kEconomicType, F::Text},
                                  {"项目审批机关", "项目审批机关", F::Text},
                                  {"批准文号", "批准文号", F::Text},
                                  {"法定代表人", "法定代表人", F::Text},
                                  {"填表人", "填表人", F::Text},
                                  {"原采矿许可证证号", "原许可证号", F::Text},
                                  {"原采矿权有效期起", "原有效期起", F::Text},
                                  {"原采矿权有效期止", "原有效期止", F::Text},
                                  {"变更内容及原因", "变更原因", F::Text},
                                  {"保有储量", "保有储量", F::Text},
                                  {"开采深度上限", "采深上限", F::Text},
                                  {"开采深度下限", "采深下限", F::Text},
                                  {"开采矿种", schema::kMainMineral, F::Text},
                                  {"其它主矿种", "其它主矿种", F::Text},
                                  {"开采方式", "开采方式", F::Text},
                                  {"受理日期", schema::kAcceptDate, F::Text},
                                  {"项目类型", schema::kProjectType, F::Text},
                                  coordinates(),
                                  {"有效期限", "有效期限", F::Text},
                                  {"有效期起", schema::kValidFrom, F::Date},
                                  {"有效期止", schema::kValidTo, F::Date},
                                  {"许可证号", schema::kLicenceNo, F::Text},
                                  {"生产规模", "生产规模", F::Text},
                                  {"所在行政区", schema::kDistrict, F::Text},
                                  {"变更类型", "变更类型", F::Text},
                                  {"签发", "签发", F::Continued},
                                  {"复核", "复核", F::Continued},
                                  {"审核", "审核", F::Continued},
                                  {"审查人", "审查人", F::Continued},
                                  {"审查意见", "审查人意见", F::Continued},
                                  {"签发时间", "签发时间", F::Date},
                                  {"受理日期", schema::kAcceptDate, F::Date}},
                                 false,
                                 &registration::updateFields()};
  return block;
}

// Shares the change block's forms for the validity dates and the signature lines, but has no
// coordinate line, no depth limits and no 项目审批机关 or 批准文号. 受理日期 appears once, as Date. The column
// 保有储量 is labelled 保有地质储量 here, while the change block labels it by its own name.
const SubmitBlock& extensionBlock() {
  // 延续理由 and 保有地质储量 are continued: the extension reader takes their continuation lines.
  static const SubmitBlock block{QStringLiteral("***采矿延续登记项目内容***"),
                                 schema::kExtensionTable,
                                 {{"采矿权人", schema::kApplicant, F::Text},
                                  {"电话号码", "电话", F::Text},
                                  {"地址", "地址", F::Text},
                                  {"邮政编码", "邮编", F::Text},
                                  {"矿山名称", schema::kMineName, F::Text},
                                  {"法定代表人", "法定代表人", F::Text},
                                  {"填表人", "填表人", F::Text},
                                  {"原采矿许可证证号", "原许可证号", F::Text},
                                  {"原采矿权有效期起", "原有效期起", F::Text},
                                  {"原采矿权有效期止", "原有效期止", F::Text},
                                  {"延续理由", "延续理由", F::Continued},
                                  {"保有地质储量", "保有储量", F::Continued},
                                  {"开采矿种", schema::kMainMineral, F::Text},
                                  {"其它主矿种", "其它主矿种", F::Text},
                                  {"开采方式", "开采方式", F::Text},
                                  {"所在行政区", schema::kDistrict, F::Text},
                                  {"经济类型", schema::kEconomicType, F::Text},
                                  {"项目类型", schema::kProjectType, F::Text},
                                  {"有效期限", "有效期限", F::Text},
                                  {"有效期起", schema::kValidFrom, F::Date},
                                  {"有效期止", schema::kValidTo, F::Date},
                                  {"许可证号", schema::kLicenceNo, F::Text},
                                  {"生产规模", "生产规模", F::Text},
                                  {"签发", "签发", F::Continued},
                                  {"复核", "复核", F::Continued},
                                  {"审核", "审核", F::Continued},
                                  {"审查人", "审查人", F::Continued},
                                  {"审查意见", "审查人意见", F::Continued},
                                  {"签发时间", "签发时间", F::Date},
                                  {"受理日期", schema::kAcceptDate, F::Date}},
                                 false,
                                 &registration::extentFields()};
  return block;
}

// The only block with an empty line list and with its flag set to true; the other four list their
// lines and pass false. A loop over the lines does nothing here, so code handling blocks in
// general has to look at the flag as well.
const SubmitBlock& transferBlock() {
  static const SubmitBlock block{
      QStringLiteral("***采矿转让登记项目内容***"), schema::kTransferTable, {}, true, nullptr};
  return block;
}

// The order of the tests matters. Delineation comes first so that the picker gets that table's own
// block too; with the picker test ahead of it, delineation cases would be given the registration
// layout. For the change table, picker true gives the registration block and picker false gives
// changeBlock().
const SubmitBlock* blockOfTable(const QString& table, bool picker) {
  if (table == schema::kDelineationTable) return &delineationBlock();
  // For the archive, and for other tables listed by the picker, the returned block still names
  // kRegisterTable as its table, so a caller that needs the table actually queried has to keep its
  // own name for it.
  if (picker || table == schema::kRegisterTable || table == schema::kArchiveTable) return &newRegistrationBlock();
  if (table == schema::kChangeTable) return &changeBlock();
  if (table == schema::kExtensionTable) return &extensionBlock();
  if (table == schema::kTransferTable) return &transferBlock();
  // Reached only outside the picker, for a table without a layout, such as the cancellation or
  // penalty table; the caller must test for null. The tables that do have one are the six for
  // which outputChoiceOf asks for a format.
  return nullptr;
}

}  // namespace query
