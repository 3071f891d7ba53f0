#pragma once
// The extension (采矿延续登记) as a kind of the rewrite screen and of the rewrite completion:
// applications to extend the validity of a registered mining right.

#include "veltrane/registration/caselogic/RewriteCompletion.h"

namespace registration {

struct RewriteScreenKind;

/// The extension screen extent: two pages (第一页, 审批表); 调库 fetches the registered right (never an
/// archived one) with its depths, area, method and minerals into the approval page, and 图查询 centres
/// the map on it; the checks of the former validity and the approval page.
const RewriteScreenKind& extensionScreenKind();

/// The completion of an extension: the right archived (its 矿权终止时间 the new validity's start) and
/// rewritten with the extension's holder, validity and sign-off (its area, minerals and 项目档案号 kept),
/// the extension marked 1030; no district or overlap checks.
RewriteCaseKind extensionKind();

}  // namespace registration
