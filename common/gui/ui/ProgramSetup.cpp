#include "common/gui/ui/ProgramSetup.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/WaitNotice.h"
#include "common/gui/ui/DialogMessageService.h"
#include "common/gui/ui/FileDialogFit.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

namespace ui {

namespace {
struct FontSubstitution {
  const char* windowsName;
  const char* family;
};
// The print fonts staged beside the binaries (fonts/*.otf): the Noto CJK SC faces under families of
// their own whose character maps give each glyph back its common character, so that a PDF's text
// layer reads 人 where the installed faces would give the radical ⼈.
const char* const kSerif = "MRR Serif CJK SC";
const char* const kSans = "MRR Sans CJK SC";
const FontSubstitution kFonts[] = {
    {"宋体", kSerif},
    {"SimSun", kSerif},
    {"新宋体", kSerif},
    {"黑体", kSans},
    {"SimHei", kSans},
    // The map sheet's title and preview faces; no brush face is packaged, so they print in the serif.
    {"隶书", kSerif},
    {"楷体_GB2312", kSerif},
    // The captions of the verification tool's printed record sheets.
    {"仿宋_GB2312", kSerif},
    // The map sheets' label faces, which carry Chinese layer and mine names.
    {"Times New Roman", kSerif},
    {"MS Sans Serif", kSans},
};
// The installed families the print fonts are made from, used when the print fonts are not there.
const FontSubstitution kInstalled[] = {{kSerif, "Noto Serif CJK SC"}, {kSans, "Noto Sans CJK SC"}};

bool& programFontsLoaded() {
  static bool loaded = false;
  return loaded;
}

QString availableFamily(const char* family) {
  if (!programFontsLoaded())
    for (const FontSubstitution& f : kInstalled)
      if (qstrcmp(f.windowsName, family) == 0) return QString::fromUtf8(f.family);
  return QString::fromUtf8(family);
}
}  // namespace

bool loadProgramFonts(const QString& folder) {
  if (programFontsLoaded()) return true;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.otf")}, QDir::Files, QDir::Name))
    QFontDatabase::addApplicationFont(dir.filePath(name));
  const QStringList families = QFontDatabase::families();
  programFontsLoaded() = families.contains(QString::fromUtf8(kSerif)) && families.contains(QString::fromUtf8(kSans));
  return programFontsLoaded();
}

QString programFontFolder() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
}

QString substituteFontFamily(const QString& family) {
  for (const FontSubstitution& f : kFonts)
    if (family == QString::fromUtf8(f.windowsName)) return availableFamily(f.family);
  return family;
}

void installFontSubstitutions() {
  for (const FontSubstitution& f : kFonts)
    QFont::insertSubstitution(QString::fromUtf8(f.windowsName), availableFamily(f.family));
}

void useChineseSystemLocale() {
  // Qt's own dialogs (the file dialog's dates and sizes) follow the system locale, which Qt reads
  // from the environment when the application object is made.
  if (!qgetenv("LC_ALL").startsWith("zh_CN")) qputenv("LC_ALL", "zh_CN.UTF-8");
}

namespace {

// The texts of Qt's file-type names that its Chinese translation leaves out (the file dialog's type
// column would read "Folder").
class MissingQtTranslations : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    static const QHash<QByteArray, QString> texts{
        {"Drive", QStringLiteral("驱动器")},      {"%1 File", QStringLiteral("%1 文件")},
        {"File", QStringLiteral("文件")},         {"Folder", QStringLiteral("文件夹")},
        {"Shortcut", QStringLiteral("快捷方式")}, {"Unknown", QStringLiteral("未知")}};
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
    return texts.value(QByteArray(sourceText));
  }
};

}  // namespace

bool installMissingQtTranslations(QCoreApplication& app) {
  return QCoreApplication::installTranslator(new MissingQtTranslations(&app));
}

bool installChineseTranslations(QApplication& app) {
  // Dates, numbers and Qt's own dialogs (the file dialog's labels and dates) in Chinese, whatever
  // the system's locale.
  // Numbers keep the form the program writes them in, without group separators.
  QLocale chinese(QLocale::Chinese, QLocale::China);
  chinese.setNumberOptions(QLocale::OmitGroupSeparator);
  QLocale::setDefault(chinese);
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QApplication::installTranslator(translator) && installMissingQtTranslations(app);
}

void installBusyPointer() {
  installWaitHandler([](bool waiting) {
    if (!qApp || QThread::currentThread() != qApp->thread()) return;
    if (waiting)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  });
}

QStringList setUpProgram(QApplication& app, const QString& programTitle) {
  // Not the application display name: the platform would append it to every window title.
  setProgramTitle(programTitle);
  MessageService::install(std::make_unique<DialogMessageService>());
  installBusyPointer();
  loadProgramFonts(programFontFolder());
  installFontSubstitutions();
  QFont font = QApplication::font();
  font.setFamilies({availableFamily(kSans), font.family()});
  QApplication::setFont(font);
  installChineseTranslations(app);
  installFileDialogFit(app);
  return ProgramFolder::initialise(app.arguments());
}

}  // namespace ui
