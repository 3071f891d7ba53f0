/*
 * Describes how a completed change is written back to the register and starts that rewrite.
 * changeRewriteColumns gives the column pairs, changeKind joins them with the table, the completed
 * type and the messages, and completeChange passes the result to the shared rewrite.
 */
#include "veltrane/registration/update/ChangeCompletion.h"

#include "common/core/db/SchemaNames.h"
#include "veltrane/registration/update/UpdateFields.h"

namespace registration {

const QList<forms::RewriteColumn>& changeRewriteColumns() {
  using C = forms::RewriteColumn;
  // Built once on the first call and then shared, so the returned reference stays valid. Most
  // pairs carry one name twice, but 设计规模 is paired with 生产规模 and 设计利用储量 with 保有储量; making those
  // names equal would address the wrong column. Some entries also carry a condition, such as
  // WhenNumeric for the scale or WhenNotNull for 备注.
  static const QList<forms::RewriteColumn> columns = {
      {schema::kLicenceNo, schema::kLicenceNo, C::Text},
      {schema::kProjectType, schema::kProjectType, C::Number, C::Always, 1000},
      {schema::kApplicant, schema::kApplicant, C::Text},
      {"电话", "电话", C::Text},
      {"地址", "地址", C::Text},
      {"邮编", "邮编", C::Text},
      {schema::kMineName, schema::kMineName, C::Text},
      {schema::kEconomicType, schema::kEconomicType, C::Number},
      {"设计规模", "生产规模", C::Text, C::WhenNumeric},
      {schema::kEastFrom, schema::kEastFrom, C::Number},
      {schema::kEastTo, schema::kEastTo, C::Number},
      {schema::kNorthFrom, schema::kNorthFrom, C::Number},
      {schema::kNorthTo, schema::kNorthTo, C::Number},
      {"项目审批机关", "项目审批机关", C::Text},
      {"批准文号", "批准文号", C::Text},
      {schema::kMainMineral, schema::kMainMineral, C::Number},
      {"其它主矿种", "其它主矿种", C::Text},
      {"设计利用储量", "保有储量", C::Text},
      {"开采方式", "开采方式", C::Text},
      {schema::kAreaCoords, schema::kAreaCoords, C::Text},
      {"采深上限", "采深上限", C::Number},
      {"采深下限", "采深下限", C::Number},
      {schema::kMineArea, schema::kMineArea, C::Number},
      {schema::kUseFee, schema::kUseFee, C::Number},
      {"法定代表人", "法定代表人", C::Text},
      {"填表人", "填表人", C::Text},
      {schema::kAcceptDate, schema::kAcceptDate, C::Date},
      {"有效期限", "有效期限", C::Text},
      {schema::kValidFrom, schema::kValidFrom, C::Date},
      {schema::kValidTo, schema::kValidTo, C::Date},
      {"审查人", "审查人", C::Text},
      {"审查人意见", "审查人意见", C::Text},
      {"签发", "签发", C::Text},
      {"复核", "复核", C::Text},
      {"审核", "审核", C::Text},
      {"变更类型", "变更类型", C::Plain},
      {schema::kDistrict, schema::kDistrict, C::Text, C::WhenUpgraded},
      {"备注", "备注", C::Plain, C::WhenNotNull},
      {"签发时间", "签发时间", C::Date}};
  return columns;
}

RewriteCaseKind changeKind() {
  // The values are matched to the members by position, so the two adjacent flags and the two texts
  // can be swapped without a compile error. The field table is passed by address.
  return {schema::kChangeTable,
          changeRewriteColumns(),
          1020,
          true,
          true,
          QStringLiteral("变更"),
          QStringLiteral("变更表单中存在非法数据!"),
          &updateFields()};
}

forms::CompletionOutcome completeChange(ChangeCompletionRun& run, qint32 serial, const ChangeCompletionTexts& texts) {
  // The kind is a temporary that lives until this call returns; the outcome goes back to the
  // caller unaltered.
  return completeRightRewrite(run, changeKind(), serial, texts);
}

}  // namespace registration
