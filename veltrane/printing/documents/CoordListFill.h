#pragma once
// The values of the coordinate list (坐标列表):
//   1 the mine's name (矿区名称 of a delineation, 矿山名称 otherwise)   2 the title
//   3, 4, 5 the headings of the three list columns (4 empty below 23 rows, 5 below 45)
//   6 on: the rows, row r at value 5 + r: per block its label, its point rows, the
//     elevation line and an empty row. Rows past value 500 go on in the engine's extra list values,
//     so every point is printed.

#include "veltrane/printing/documents/CaseLookups.h"

namespace report {
class ReportEngine;
}

namespace documents {

constexpr int kCoordListBase = 5;

/// The area coordinate string the list shows: extension and cancellation cases list the registered
/// right of their 原许可证号, every other case its own 区域坐标 (trimmed; empty when Null). The failure
/// when the right cannot be read.
db::ReadResult<QString> CoordListAreaText(db::Connection& registry, const QString& table, const db::Record& caseRow);

/// Fills the list of the case row; the engine's value list is expected empty. Refuses with the
/// driver's message when the right's area cannot be read.
FillResult FillCoordList(db::Connection& registry, const QString& table, const db::Record& caseRow,
                         const QString& title, report::ReportEngine& engine);

}  // namespace documents
