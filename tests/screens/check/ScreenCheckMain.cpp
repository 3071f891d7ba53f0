#include "ScreenCheckMain.h"

#include "CheckExceptions.h"
#include "QtTextSpy.h"
#include "support/TempProgramFolder.h"

#include "common/gui/ui/ProgramSetup.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTextStream>
#include <cstdio>
#include <cstring>

namespace screencheck {

namespace {

QSize requestedSize(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--size") != 0) continue;
    const QStringList parts = QString::fromLatin1(argv[i + 1]).split(u'x');
    if (parts.size() == 2) return {parts[0].toInt(), parts[1].toInt()};
  }
  return {1366, 768};
}

// The offscreen platform with one screen of that size at 96 dpi, as Xvfb gives it.
bool useOffscreenScreen(const QSize& size, QTemporaryFile& config) {
  const QJsonObject screen{{"name", "screen"},
                           {"x", 0},
                           {"y", 0},
                           {"width", size.width()},
                           {"height", size.height()},
                           {"logicalDpi", 96},
                           {"logicalBaseDpi", 96},
                           {"dpr", 1}};
  const QJsonObject root{{"windowFrameMargins", true}, {"screens", QJsonArray{screen}}};
  if (!config.open()) return false;
  config.write(QJsonDocument(root).toJson());
  config.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
  return true;
}

// The demo's program folder: the staged fixed files (help, pictures, templates, layouts), without
// the binaries and the fonts, which are loaded from the staged folder itself.
void stageProgramFolder(const TempProgramFolder& folder) {
  const QString staged = TempProgramFolder::stagedFolder();
  QDirIterator it(staged, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString source = it.next();
    const QString relative = QDir(staged).relativeFilePath(source);
    const QFileInfo info(source);
    if (relative.startsWith(QLatin1String("fonts/")) || (info.isExecutable() && info.suffix().isEmpty())) continue;
    QDir().mkpath(QFileInfo(folder.filePath(relative)).path());
    folder.copyStaged(relative);
  }
}

}  // namespace

int runScreenCheck(int argc, char** argv, const ProgramCheck& check) {
  const QSize size = requestedSize(argc, argv);
  QTemporaryFile config;
  if (!useOffscreenScreen(size, config)) {
    std::fprintf(stderr, "screen check: cannot write the screen configuration\n");
    return 2;
  }
  ui::useChineseSystemLocale();
  QApplication app(argc, argv);
  // Asked last of all translators: notes what Qt could not translate.
  auto* spy = new QtTextSpy(&app);
  QApplication::installTranslator(spy);
  ui::loadProgramFonts(TempProgramFolder::stagedFolder() + QStringLiteral("/fonts"));
  ui::setUpProgram(app, check.title);

  const CheckExceptions exceptions(QStringLiteral(MRR_SOURCE_DIR) + QStringLiteral("/tests/screens/exceptions.txt"));
  QTextStream out(stdout);
  for (const QString& error : exceptions.errors()) out << error << "\n";
  int findings = 0;
  {
    // A short folder name: the windows show paths inside it, and a long random name would make
    // their width differ from run to run.
    TempProgramFolder folder(QDir::temp().filePath(QStringLiteral("mrr-XXXXXX")));
    stageProgramFolder(folder);
    ScreenWalk walk(check.program, exceptions, &spy->untranslated());
    check.walk(walk, folder);
    findings = walk.report(
        out, QStringLiteral("%1 screen check at %2x%3").arg(check.program).arg(size.width()).arg(size.height()));
  }
  return findings > 0 || !exceptions.errors().isEmpty() ? 1 : 0;
}

}  // namespace screencheck
