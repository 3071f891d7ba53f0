#include "veltrane/registration/update/ChangeCompletion.h"

#include "common/core/db/SchemaNames.h"
#include "veltrane/registration/update/UpdateFields.h"

namespace registration {

const QList<forms::RewriteColumn>& changeRewriteColumns() {
  using C = forms::RewriteColumn;
  static const QList<forms::RewriteColumn> columns = {{"许可证号", "许可证号", C::Text},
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

RewriteCaseKind changeKind() {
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
  return completeRightRewrite(run, changeKind(), serial, texts);
}

}  // namespace registration
