#pragma once
// The applicant's submission file (报盘文件): a GBK text file whose first line is "[登记项目]", whose
// second line names the kind of case between "***" marks, followed by key=value lines. After the key
// "矿区范围拐点坐标与标高的总行数" come that many coordinate lines "XYnnn=point number,x,y", each block
// closed by a line "XYnnn=标高,起标高,止标高,矿体标识,性质".
//
// A registration screen copies the chosen file to the working copy zTempz.txt (SafeFileCopy), checks
// the copy with CheckSubmitFile, and only then maps its key lines; at the count key it turns the
// coordinate lines into the area coordinate string with ReadCoordLines.

#include "common/core/ui/Message.h"

#include <QString>
#include <QStringList>

namespace files {

/// The seven kind headers a submission file's second line may hold, compared exactly.
const QStringList& submitFileKindHeaders();

/// Checks the file's form: line 1 (trimmed) "[登记项目]", line 2 one of the kind headers (untrimmed),
/// and after each count key a numeric count N followed by N lines beginning with "XY". On failure
/// gives the refusal ("该文件格式不符合采矿权报盘文件!", "该文件格式不符合采矿权报盘文件格式!",
/// "有非法数据存在!", "坐标数据标识有错!", warning icon, no title; a file that cannot be read:
/// "磁盘读取出错！请检查文件是否存在。", title "读盘错误", no icon). A file that ends before the N
/// coordinate lines fails with "坐标数据标识有错!".
ui::Refusal CheckSubmitFile(const QString& path);

/// Reads the N coordinate lines that follow a count line, starting at lines[position] (0-based), and
/// advances position past them. Returns the area coordinate string ("2,3,1,117.3000,39.5400,...,"),
/// or "" refused with "坐标数据格式错!" (title "提示", warning icon) when the lines do not make a sound string: a
/// line that is no "XY" key line, a point that is not "number,x,y", a block end with more than four
/// values, points after the last block end, or the file ending before N lines. A line whose value
/// holds no "," is skipped. A block end with fewer than four values gets empty ones.
ui::Refusable<QString> ReadCoordLines(const QStringList& lines, qsizetype& position, int count);

}  // namespace files
