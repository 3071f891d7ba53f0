#pragma once
// The tables of the three error windows without their widgets: the catalogue row of an entry, the
// search by the beginning of a code, the enabled-code text of a tick selection, and the error
// summary of a check list.

#include "veridane/checks/CheckState.h"

#include <QList>
#include <QStringList>

namespace veridane::checks {

class CheckList;

/// The class text of 错误分类: 数据项, 关联数据, 空间数据, 重复数据, 过期项目, 越权数据; other values
/// as their number.
QString errClassText(int errClass);
/// The type text of 错误类型: 错误, 警告, 提示; other values as their number.
QString errTypeText(int errType);

/// Columns 1 to 7 of the catalogue grid: 错误编码, 字段名称, class text, type text, 错误描述, 修改方案,
/// 批处理 ("是" or "否").
QStringList catalogueRow(const ErrDesc& desc);
/// The catalogue grid's headings and widths in twips (columns 1 to 7).
const QStringList& catalogueHeadings();
const QList<int>& catalogueWidths();

/// The first of the codes that begins with the trimmed text; -1 for an empty text or no match.
int findCodeRow(const QStringList& codes, const QString& text);

/// The enabled-code text of the ticked codes, in the given order, each followed by ",".
QString enabledCodes(const QStringList& codes, const QList<bool>& ticked);
/// The codes of the preset "3.0专有".
inline const QString kVersion3Codes = QStringLiteral("0204,0301,0302,0502,2601,3501,3502,3504,");

/// One row of the error summary: the code's texts, its counts under its type ("-" under the other
/// two) and its share of the listed projects.
struct SummaryRow {
  QString code;
  QString field;
  QString classText;
  QString description;
  QString counts[3];  // 错 误, 警 告, 提 示
  QString share;      // "25.00%"; empty in the total row
};

/// Err_Totle's table: the catalogue codes found in the list's result texts (an expired row counts
/// for 4000), codes without a count dropped, and the total row "合计" last.
QList<SummaryRow> errorSummary(const CheckList& list, const QList<ErrDesc>& catalogue);

/// True when some row of the list holds a count other than 0 in columns 1 to 3.
bool listHasErrors(const CheckList& list);

}  // namespace veridane::checks
