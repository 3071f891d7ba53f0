// Stages a demo program folder: the staged program folder's files (binaries, templates, help,
// pictures), a register database made from the template 采矿权.SYS, an empty map library, and
// rud.ini pointing at both. Files a user may have worked on in an earlier demo (the register, the
// map library, rud.ini, the log) are kept when they exist.
//   stagedemo <staged program folder> <demo folder>
#include "common/core/helpers/RudIni.h"
#include "mapengine/MapLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

const QString kRegister = QStringLiteral("采矿权登记.mdb");
const QString kMapLibrary = QStringLiteral("矿业权图.gpkg");
// Written by the programs while they run; never copied from the staged folder.
const QStringList kWorkingFiles{QStringLiteral("rud.ini"), QStringLiteral("VOR.LOG"), QStringLiteral("TKQBK.LOG"),
                                QStringLiteral("veltrane.ini")};

int fail(const QString& message) {
  std::fprintf(stderr, "stagedemo: %s\n", qPrintable(message));
  return 1;
}

bool copyReplacing(const QString& source, const QString& target) {
  QFile::remove(target);
  return QFile::copy(source, target) &&
         QFile::setPermissions(target, QFileInfo(source).permissions() | QFileDevice::WriteOwner);
}

QString copyProgramFolder(const QDir& staged, const QDir& demo) {
  QDirIterator it(staged.path(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString source = it.next();
    const QString relative = staged.relativeFilePath(source);
    if (kWorkingFiles.contains(relative, Qt::CaseInsensitive)) continue;
    const QString target = demo.filePath(relative);
    if (!QDir().mkpath(QFileInfo(target).path()) || !copyReplacing(source, target)) return relative;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) return fail(QStringLiteral("usage: stagedemo <staged program folder> <demo folder>"));
  const QDir staged(QFileInfo(args[1]).absoluteFilePath());
  const QDir demo(QFileInfo(args[2]).absoluteFilePath());
  if (!staged.exists(QStringLiteral("采矿权.SYS"))) return fail(QStringLiteral("no 采矿权.SYS in ") + staged.path());
  if (!QDir().mkpath(demo.path())) return fail(QStringLiteral("cannot make ") + demo.path());

  if (const QString failed = copyProgramFolder(staged, demo); !failed.isEmpty())
    return fail(QStringLiteral("cannot copy ") + failed);

  const QString registerPath = demo.filePath(kRegister);
  if (!QFileInfo::exists(registerPath) && !copyReplacing(staged.filePath(QStringLiteral("采矿权.SYS")), registerPath))
    return fail(QStringLiteral("cannot make ") + registerPath);

  const QString mapPath = demo.filePath(kMapLibrary);
  if (!QFileInfo::exists(mapPath)) {
    if (const mapengine::MapError error = mapengine::MapLibrary::createEmpty(mapPath);
        error != mapengine::MapError::None)
      return fail(QStringLiteral("cannot make %1: %2").arg(mapPath, mapengine::describe(error)));
  }

  const QString iniPath = demo.filePath(QStringLiteral("rud.ini"));
  if (!QFileInfo::exists(iniPath)) {
    const TextFile::Result written = config::writeRudIni(iniPath, {false, registerPath, mapPath});
    if (!written.ok()) return fail(written.message);
  }
  std::printf("demo program folder: %s\n", qPrintable(demo.path()));
  return 0;
}
