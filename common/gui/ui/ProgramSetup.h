#pragma once
// What every program does before its first window: the program folder, the print fonts and the
// font substitutions (宋体 → MRR Serif CJK SC, 黑体 → MRR Sans CJK SC: the Noto CJK SC faces with
// character maps fit for a PDF's text layer; for screen and print alike; the installed Noto faces
// when the print fonts are missing), Qt's Chinese translations, so that standard buttons read
// 是/否/确定/取消, and the fit of Qt's file dialog.

#include <QString>
#include <QStringList>

class QApplication;
class QCoreApplication;

namespace ui {

/// Makes zh_CN the system locale of the process; called before the application object is made.
void useChineseSystemLocale();
/// Returns the command-line arguments left after the program-folder option. The title is the one
/// that messages without a title of their own carry.
QStringList setUpProgram(QApplication& app, const QString& programTitle);

/// Shows the busy pointer while the program waits for another one's lock on a file (ui::WaitNotice).
void installBusyPointer();

/// Registers the print fonts (*.otf) of a folder; true when both print families are available.
bool loadProgramFonts(const QString& folder);
/// fonts/ beside the binaries, where the build stages the print fonts.
QString programFontFolder();
/// The family that stands in for a Windows font name ("宋体", "黑体"); other names are returned as given.
QString substituteFontFamily(const QString& family);
void installFontSubstitutions();
/// The zh_CN locale as the default and Qt's Chinese translations; false when they cannot be loaded.
bool installChineseTranslations(QApplication& app);
/// The Chinese texts Qt's own translation lacks (the file dialog's file-type names); part of the above.
bool installMissingQtTranslations(QCoreApplication& app);

}  // namespace ui
