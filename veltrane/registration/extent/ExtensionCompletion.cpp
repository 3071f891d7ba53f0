/*
 * Supplies what distinguishes an extension from other rewrites of a registered right, namely its
 * column list and its kind, and leaves the work to completeRightRewrite.
 */
#include "veltrane/registration/extent/ExtensionCompletion.h"

#include "common/core/db/SchemaNames.h"
#include "veltrane/registration/extent/ExtensionRecord.h"
#include "veltrane/registration/extent/ExtentFields.h"

namespace registration {

const QList<forms::RewriteColumn>& extensionRewriteColumns() {
  using C = forms::RewriteColumn;
  // Each entry names the register's column first and the extension's column second; the reserve,
  // for example, goes from 保有储量 into 设计利用储量. The Fixed entry has no source column and writes its
  // own text. The list is static, so the returned reference stays valid, and extensionKind passes
  // on the same list.
  static const QList<forms::RewriteColumn> columns = {
      {schema::kLicenceNo, schema::kLicenceNo, C::Text},
      {schema::kProjectType, schema::kProjectType, C::Number, C::Always, 1000},
      {schema::kApplicant, schema::kApplicant, C::Text},
      {"电话", "电话", C::Text},
      {"地址", "地址", C::Text},
      {"邮编", "邮编", C::Text},
      {schema::kMineName, schema::kMineName, C::Text},
      {"设计利用储量", "保有储量", C::Text},
      {"法定代表人", "法定代表人", C::Text},
      {"填表人", "填表人", C::Text},
      {schema::kAcceptDate, schema::kAcceptDate, C::RequiredDate},
      {"有效期限", "有效期限", C::Text},
      {schema::kValidFrom, schema::kValidFrom, C::RequiredDate},
      {schema::kValidTo, schema::kValidTo, C::RequiredDate},
      {"审查人", "审查人", C::Text},
      {"审查人意见", "审查人意见", C::Text},
      {"签发", "签发", C::Text},
      {"复核", "复核", C::Text},
      {"审核", "审核", C::Text},
      {"变更类型", "", C::Fixed, C::Always, 0, QStringLiteral("00000")},  // no kind of change
      {schema::kDistrict, schema::kDistrict, C::Text, C::WhenUpgraded},
      {"备注", "备注", C::Plain, C::WhenNotNull},
      {"签发时间", "签发时间", C::RequiredDate}};
  return columns;
}

RewriteCaseKind extensionKind() {
  // The values are positional, so their order must follow the members of RewriteCaseKind.
  return {ExtensionRecord::table(),
          extensionRewriteColumns(),
          1030,
          false,
          false,
          QStringLiteral("延续"),
          QStringLiteral("延续表单中存在非法数据!"),
          &extentFields()};
}

forms::CompletionOutcome completeExtension(ChangeCompletionRun& run, qint32 serial,
                                           const ChangeCompletionTexts& texts) {
  return completeRightRewrite(run, extensionKind(), serial, texts);
}

}  // namespace registration
