#pragma once
// The application font the programs set up (the sans print face first), for a test's lifetime:
// widgets and printouts that take the application's font then draw and print as in the programs.

#include "common/gui/ui/ProgramSetup.h"

#include <QApplication>
#include <QFont>

class ProgramFontGuard {
 public:
  ProgramFontGuard() : mFont(QApplication::font()) {
    QFont font = mFont;
    font.setFamilies({ui::substituteFontFamily(QStringLiteral("黑体")), mFont.family()});
    QApplication::setFont(font);
  }
  ~ProgramFontGuard() { QApplication::setFont(mFont); }
  ProgramFontGuard(const ProgramFontGuard&) = delete;
  ProgramFontGuard& operator=(const ProgramFontGuard&) = delete;

 private:
  QFont mFont;
};
