/*
 * Decides which folder a program works in and builds file paths inside it. setPath, called
 * directly or by initialise, stores a folder in one static string that wins over the environment
 * variable, the executable's folder and the current directory, tried in that order. The choice is
 * made anew on each call of path(), so initialise has to run before the first file is looked up.
 */
#include "common/core/runtime/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString& explicitFolder() {
  static QString folder;
  return folder;
}
}  // namespace

namespace ProgramFolder {

QString path() {
  if (!explicitFolder().isEmpty()) return explicitFolder();
  const QString env = qEnvironmentVariable("MRR_PROGRAM_DIR");
  if (!env.isEmpty()) return QDir::cleanPath(env);
  // The executable's folder is known only once the application object exists.
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

QString filePath(const QString& fileName) {
  return path() + "/" + fileName;
}

void setPath(const QString& folder) {
  // Made absolute at once, so a later change of the current directory does not move it; an empty
  // folder removes the override.
  explicitFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QStringList initialise(const QStringList& arguments) {
  QStringList rest;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments.at(i);
    // Without a value after it, the option stays among the remaining arguments.
    if (arg == QLatin1String("--program-dir") && i + 1 < arguments.size()) {
      setPath(arguments.at(++i));
    } else if (arg.startsWith(QLatin1String("--program-dir="))) {
      setPath(arg.mid(int(qstrlen("--program-dir="))));
    } else {
      rest << arg;
    }
  }
  return rest;
}

QString scratchFilePath(const QString& baseName) {
  const QFileInfo info(baseName);
  // In process 4711, KYQRELMOR.MDB becomes KYQRELMOR.4711.MDB, which keeps the extension last.
  return filePath(QStringLiteral("%1.%2.%3")
                      .arg(info.completeBaseName())
                      .arg(QCoreApplication::applicationPid())
                      .arg(info.suffix()));
}

}  // namespace ProgramFolder
