#pragma once
// What every program does before its first window: the program folder, the font substitutions
// (宋体 → Noto Serif CJK SC, 黑体 → Noto Sans CJK SC, for screen and print alike) and Qt's Chinese
// translations, so that standard buttons read 是/否/确定/取消.

#include <QString>
#include <QStringList>

class QApplication;

namespace ui {

/// Returns the command-line arguments left after the program-folder option. The title is the one
/// that messages without a title of their own carry.
QStringList setUpProgram(QApplication& app, const QString& programTitle);

/// The family that stands in for a Windows font name ("宋体", "黑体"); other names are returned as given.
QString substituteFontFamily(const QString& family);
void installFontSubstitutions();
bool installChineseTranslations(QApplication& app);

}  // namespace ui
