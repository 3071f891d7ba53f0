#pragma once
// The values of the three approval tables (审批责任表).
//
// Registration table ("采矿权申请登记审批责任表", new, change, extension and cancellation cases):
//   1-11 labelled lines 证号, 采矿权人, 地址, 矿山名称, 经济类型, 开采方式, 矿区面积, 开采矿种, 生产规模,
//   有效期限 (capital words and the dates), 开采深度; 12 签发, 13 复核, 14 审核, 15 审查人, 16 审查人意见;
//   17, 18, 19 year + "年", month + "月", day + "日" of 受理日期; 20 the title, 21 the heading of the
//   licence block (both by table).
// Delineation table ("划定矿区范围审批责任表"): 1 申请人, 2 矿区名称, 3 受理时间, 4 审查意见; 5 签发,
//   6 复核, 7 审核, 8 审查人.
// Transfer table ("采矿权转让审批责任表"): 1 签发, 2 审核, 3 复核, 4 审查人; 5 受理时间, 6 审批文号,
//   7 转让申请人, 8 矿山名称, 9 受让人, 10 "审查意见：" + a line break + the opinion.

#include "veltrane/printing/ReportBinding.h"
#include "veltrane/printing/documents/CaseLookups.h"

namespace documents {

/// The registration table's period: 叁年零陆月, 叁年壹拾贰月, 陆月 …, followed by
/// "(" + 有效期起 "YYYY.M.D" + "～" + 有效期止 + ")" when 有效期起 is set; "" for an empty period.
QString ApprovalPeriodText(const db::Record& caseRow);

/// Refuses when the case's economic type code is missing from 综合词表.
FillResult FillRegApproval(db::Connection& registry, const QString& table, const db::Record& caseRow,
                           report::ValueList& values);

void FillZoneApproval(const db::Record& caseRow, report::ValueList& values);

void FillTransferApproval(const db::Record& caseRow, report::ValueList& values);

}  // namespace documents
