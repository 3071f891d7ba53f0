#pragma once
// The change (采矿变更登记) as a kind of the rewrite screen and of the rewrite completion: applications
// to change a registered mining right.

#include "veltrane/registration/caselogic/RewriteCompletion.h"

namespace registration {

struct RewriteScreenKind;

/// The change screen update: three pages (第一页, 矿区范围, 审批表) with the five kinds of change, the
/// mineral entry and the coordinates page; 调库 fetches the registered right (a split right from the
/// archive, after the split question) and opens the viewer on the licence's first 13 characters.
const RewriteScreenKind& changeScreenKind();

/// The completion of a change: the register's columns written from 采矿变更登记, the district and
/// overlap checks, a split right found in the archive too, the change marked 1020.
RewriteCaseKind changeKind();

}  // namespace registration
