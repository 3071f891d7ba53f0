#pragma once
// The values of the licence copy (采矿许可证副本): the licence's values 1 to 15, and
//   16 the depth line "由" + 采深上限 + "米至" + 采深下限 + "米标高"
//   17, 18 the headings of the two list columns (18 empty when the list has fewer than 25 rows)
//   19 the count line "共有" + points + "个拐点圈定"
//   20 on: the coordinate table, list position p at value 20 + p, with the remark
//      (备注) in the last remarkLines rows of the first column of the first page.
// The first layout "采矿许可证（副）" has columns of 24 rows; when the table needs more than its 48,
// the copy is printed on "采矿许可证（副2）", columns of 41 rows over as many pages as it takes.

#include "veltrane/printing/documents/CaseLookups.h"
#include "veltrane/printing/documents/DocumentCase.h"

namespace report {
class ReportEngine;
}

namespace documents {

constexpr int kCopyColumnRows = 24;        // 采矿许可证（副）
constexpr int kCopyContinuationRows = 41;  // 采矿许可证（副2）
constexpr int kCopyListBase = 19;

/// The area coordinate string the copy lists: an extension case has no area of its own and lists
/// the registered right of its 原许可证号; every other case its own 区域坐标 (trimmed). The failure
/// when the right cannot be read.
db::ReadResult<QString> CopyAreaText(db::Connection& registry, const QString& table, const db::Record& caseRow);

/// FillLicenceCopy / FillTransferLicenceCopy: values 1 to 15 as the licence takes them (a transfer
/// case from the transferee and the licence being transferred), then the table for the first
/// layout. The engine's value list is expected empty. Refuses as the licence does.
FillResult FillLicenceCopy(db::Connection& registry, const DocumentCase& documentCase, const db::Record& caseRow,
                           report::ReportEngine& engine);

/// FillLicenceCopy2: the table again for the continuation layout; values 1 to 15 stay. Refuses as
/// FillLicenceCopy does when the area cannot be read.
FillResult FillLicenceCopy2(db::Connection& registry, const QString& table, const db::Record& caseRow,
                            report::ReportEngine& engine);

}  // namespace documents
