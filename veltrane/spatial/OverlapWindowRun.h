#pragma once
// One run of the overlap check window: the case compared with the tables of one kind of register
// on one connection, written up as the window's result text (section headings, dash lines, the
// result lines, the verdict), the overlap regions for the region file cd000001.txt, the flags and
// the no-overlap verdict, and 重叠信息 rewritten once at the end.

#include "veltrane/spatial/OverlapCheck.h"

namespace spatial {

enum class RegisterKind { Mining, Exploration, OilGas };

/// The checked case as the window's callers hand it over.
struct OverlapWindowInput {
  QString table;           // the case's table
  qint32 printSqxh = 0;    // the case's 申请序号
  QString checkCood;       // the coordinates handed to check: stored in the header row of 重叠信息
  QString cood;            // the case's area: intersected
  coords::CoordRect rect;  // the box the registers are searched with
  QString oldXkzh;         // the former licence of a change, whose registered figure is left out
};

struct OverlapWindowResult {
  QString text;        // the result text, every line ended by CR LF
  QString regionLine;  // the region file's line: "N," and the region blocks ("0," without regions)
  bool failed = false;
  QString failureText;  // "发生错误!" with the number and description
};

class OverlapWindowRun {
 public:
  /// local: the case's own row is left out (a run on the own register). figures and mapDb may be
  /// null. The region file, when given, is emptied first and gets its line only when the run ends
  /// without failure.
  static OverlapWindowResult run(RegisterKind kind, db::Connection& connection, db::Connection* mapDb,
                                 const OverlapWindowInput& input, bool local, OverlapState& state,
                                 OverlapFigures* figures = nullptr, const QString& regionFile = {});

  /// Format_Line: the corner text of a result line (trimmed), or "" for a line that holds "：" or
  /// "--" or no comma.
  static QString Format_Line(const QString& line);
};

}  // namespace spatial
