#pragma once
// The program folder: where the binaries, templates and fixed files live and where the writable files
// (rud.ini, VOR.LOG, scratch copies) are kept. By default the folder of the running executable;
// the environment variable MRR_PROGRAM_DIR or the command-line option --program-dir <folder>
// points a program at another folder.

#include <QString>
#include <QStringList>

namespace ProgramFolder {

/// The program folder, without a trailing separator.
QString path();

/// A file in the program folder.
QString filePath(const QString& fileName);

/// Sets the folder explicitly (tests, the --program-dir option).
void setPath(const QString& folder);

/// Applies MRR_PROGRAM_DIR and then --program-dir from the arguments; returns the arguments
/// without the option so that a program can read the rest of its command line.
QStringList initialise(const QStringList& arguments);

/// A name for a scratch file in the program folder that is unique to this process, so that two
/// programs running at once never overwrite each other's copy. baseName like "KYQRELMOR.MDB".
QString scratchFilePath(const QString& baseName);

}  // namespace ProgramFolder
