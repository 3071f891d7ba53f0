#pragma once
// The names of the kinds of case that a 项目类型 codes. The number is ten times the kind of case while
// the case is in progress, plus 1000 once it is completed; its tens digit gives the kind: 1 新立,
// 2 变更, 3 延续, 4 换证, 5 (the older kind of transfer) and 6 转让. Each list names the values outside
// this table in its own way, so every caller says what they show.

#include <QString>
#include <QtGlobal>

namespace glossary {

/// The kind's name by the tens digit of the 项目类型 text (the character before the last);
/// `otherwise` for a text of fewer than two characters or another digit.
QString projectTypeName(const QString& projectType, const QString& otherwise);

/// The name of a completed case's 项目类型 as the lists of registered rights show it: 1010 新立,
/// 1020 变更, 1030 延续, 1040 换证, 1060 转让; `otherwise` for any other number, pending values
/// and the older transfers' 1050 included.
QString completedProjectTypeName(qint64 projectType, const QString& otherwise);

}  // namespace glossary
