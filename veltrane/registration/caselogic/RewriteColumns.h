#pragma once
// The register's columns that the completion of a rewrite case (change, extension) writes from the case
// row: the parts every kind writes, around the kind's own.

#include "forms/cases/RightRewrite.h"

#include <QList>

namespace registration {

/// 许可证号, 项目类型 + 1000, 申请人, 电话, 地址, 邮编 and 矿山名称; then the kind's own columns; then
/// 法定代表人, 填表人, 受理日期, 有效期限, 有效期起, 有效期止 (the dates in the kind's form), the sign-off
/// (审查人, 审查人意见, 签发, 复核, 审核), the kind's 变更类型, 所在行政区 on an upgraded register, 备注
/// when not Null and 签发时间.
QList<forms::RewriteColumn> rewriteColumns(const QList<forms::RewriteColumn>& own, forms::RewriteColumn::Form dates,
                                           const forms::RewriteColumn& changeKinds);

}  // namespace registration
