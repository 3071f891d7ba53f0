/*
 * Points the shared program folder setting at a fresh temporary directory and puts the former path
 * back on destruction, so objects that live at the same time must be nested.
 */
#include "tests/support/TempProgramFolder.h"

#include "common/core/runtime/ProgramFolder.h"

#include <QFile>

TempProgramFolder::TempProgramFolder() : mPrevious(ProgramFolder::path()) {
  ProgramFolder::setPath(mDir.path());
}

TempProgramFolder::TempProgramFolder(const QString& templatePath)
    : mDir(templatePath), mPrevious(ProgramFolder::path()) {
  ProgramFolder::setPath(mDir.path());
}

TempProgramFolder::~TempProgramFolder() {
  ProgramFolder::setPath(mPrevious);
}

bool TempProgramFolder::copyStaged(const QString& name) const {
  const QString target = filePath(name);
  // QFile::copy does not overwrite, so an earlier copy has to go first.
  QFile::remove(target);
  if (!QFile::copy(stagedFolder() + "/" + name, target)) return false;
  // The copy takes over the source's permissions; without this a read-only staged file would stay
  // read-only here.
  QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  return true;
}

QString TempProgramFolder::stagedFolder() {
  const QString env = qEnvironmentVariable("MRR_STAGE_DIR");
  return env.isEmpty() ? QStringLiteral(MRR_STAGE_DIR) : env;
}

QString TempProgramFolder::fixturesFolder() {
  return QStringLiteral(MRR_SOURCE_DIR) + "/tests/fixtures";
}
