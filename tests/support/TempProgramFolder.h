#pragma once
// A fresh program folder for one test: a temporary directory holding copies of the staged fixed
// files that the test asks for; the program-folder setting points at it while the object lives.

#include <QString>
#include <QTemporaryDir>

class TempProgramFolder {
 public:
  TempProgramFolder();
  /// A folder made from templatePath (QTemporaryDir's form: the name ends in XXXXXX).
  explicit TempProgramFolder(const QString& templatePath);
  ~TempProgramFolder();

  QString path() const { return mDir.path(); }
  QString filePath(const QString& name) const { return mDir.filePath(name); }

  /// Copies a file of the staged program folder (the build's) into this folder; false if absent.
  bool copyStaged(const QString& name) const;

  /// The staged program folder of the build (templates, layouts, fixed files).
  static QString stagedFolder();
  /// The source tree's tests/fixtures folder.
  static QString fixturesFolder();

 private:
  QTemporaryDir mDir;
  QString mPrevious;
};
