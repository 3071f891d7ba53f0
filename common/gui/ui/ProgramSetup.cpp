#include "common/gui/ui/ProgramSetup.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/gui/ui/DialogMessageService.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

namespace {
struct FontSubstitution {
  const char* windowsName;
  const char* family;
};
const FontSubstitution kFonts[] = {
    {"宋体", "Noto Serif CJK SC"}, {"SimSun", "Noto Serif CJK SC"}, {"新宋体", "Noto Serif CJK SC"},
    {"黑体", "Noto Sans CJK SC"},  {"SimHei", "Noto Sans CJK SC"},
};
}  // namespace

QString substituteFontFamily(const QString& family) {
  for (const FontSubstitution& f : kFonts)
    if (family == QString::fromUtf8(f.windowsName)) return QString::fromUtf8(f.family);
  return family;
}

void installFontSubstitutions() {
  for (const FontSubstitution& f : kFonts)
    QFont::insertSubstitution(QString::fromUtf8(f.windowsName), QString::fromUtf8(f.family));
}

bool installChineseTranslations(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QApplication::installTranslator(translator);
}

QStringList setUpProgram(QApplication& app, const QString& programTitle) {
  // Not the application display name: the platform would append it to every window title.
  setProgramTitle(programTitle);
  MessageService::install(std::make_unique<DialogMessageService>());
  installFontSubstitutions();
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("Noto Sans CJK SC"), font.family()});
  QApplication::setFont(font);
  installChineseTranslations(app);
  return ProgramFolder::initialise(app.arguments());
}

}  // namespace ui
