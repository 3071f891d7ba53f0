/*
 * Builds the ordered list that tells the rewrite which case column goes to which register column,
 * in what form and under what condition. The columns shared by the rewrite cases frame those the
 * caller passes in.
 */
#include "veltrane/registration/caselogic/RewriteColumns.h"

#include "common/core/db/SchemaNames.h"

namespace registration {

QList<forms::RewriteColumn> rewriteColumns(const QList<forms::RewriteColumn>& own, forms::RewriteColumn::Form dates,
                                           const forms::RewriteColumn& changeKinds) {
  using C = forms::RewriteColumn;
  // The 1000 is added to the case's 项目类型, so 20 is stored as 1020 and the row meets the "项目类型 >
  // 1000" test by which lookups recognise a registered right.
  QList<C> columns = {{schema::kLicenceNo, schema::kLicenceNo, C::Text},
                      {schema::kProjectType, schema::kProjectType, C::Number, C::Always, 1000},
                      {schema::kApplicant, schema::kApplicant, C::Text},
                      {"电话", "电话", C::Text},
                      {"地址", "地址", C::Text},
                      {"邮编", "邮编", C::Text},
                      {schema::kMineName, schema::kMineName, C::Text}};
  // The completion's refusal text takes the first entry with the refused target, so a target
  // should not be repeated here.
  columns << own;
  columns << QList<C>{{"法定代表人", "法定代表人", C::Text},
                      {"填表人", "填表人", C::Text},
                      {schema::kAcceptDate, schema::kAcceptDate, dates},
                      {"有效期限", "有效期限", C::Text},
                      {schema::kValidFrom, schema::kValidFrom, dates},
                      {schema::kValidTo, schema::kValidTo, dates},
                      {"审查人", "审查人", C::Text},
                      {"审查人意见", "审查人意见", C::Text},
                      {"签发", "签发", C::Text},
                      {"复核", "复核", C::Text},
                      {"审核", "审核", C::Text},
                      changeKinds,
                      {schema::kDistrict, schema::kDistrict, C::Text, C::WhenUpgraded},
                      {"备注", "备注", C::Plain, C::WhenNotNull},
                      {"签发时间", "签发时间", dates}};
  return columns;
}

}  // namespace registration
