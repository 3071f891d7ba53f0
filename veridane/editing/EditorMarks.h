#pragma once
// What a record editor shows of a project's check result, without a window: the lines of the error
// list, the colour and word of an error's level, which captions an error marks, the kind of a
// project from its 项目类型, and which page a chosen error brings into view.

#include "veridane/checks/CheckState.h"

#include <QColor>
#include <QString>

namespace veridane::editing {

/// An error-list line: 字段名称, "[", 错误编码, "]", 100 blanks and the catalogue index.
QString errorListLine(const ErrDesc& entry, int catalogueIndex);
/// The catalogue index at the end of an error-list line; -1 when the line has no run of 100 blanks.
int errorIndexOfLine(const QString& line);

/// The colour of an 错误类型: 1 red, 2 purple, 3 blue; invalid for any other value (no mark).
QColor levelColour(qint16 errType);
/// The level word of the details: "错误" for 1, "警告" for 2, "提示" otherwise.
QString levelWord(qint16 errType);

/// True when a caption whose tool tip is toolTip belongs to the field: the tool tip contains the
/// field's name (an empty name is in every tool tip), but 许可证号 only marks the caption whose tool
/// tip is exactly 许可证号 (not 原许可证号 or 勘查许可证号).
bool captionNames(const QString& toolTip, const QString& field);

/// The project kind from 项目类型: the first of its last two characters, 1 新立, 2 变更, 3 延续,
/// 4 换证; 0 for any other character or an empty value (1020 and 20 both give 2).
int projectKind(const QString& projectType);

/// The tab (0-based) of the mining-right editor that an error chosen in the list brings into view;
/// -1 for a class that changes no page.
int modifyTabForError(const ErrDesc& entry);

}  // namespace veridane::editing
