// Writes the report layout database of the program folder from the layout text sources:
//   mklayouts <output file (Pellucor.mdb)> <layout folder>
// The output is replaced only when every layout was read and written.
#include "veltrane/printing/LayoutDatabase.h"
#include "veltrane/printing/LayoutSource.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: mklayouts <output file> <layout folder>\n");
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  const report::LayoutSourceResult sources = report::ReadLayoutFolder(QString::fromLocal8Bit(argv[2]));
  if (!sources.ok()) {
    std::fprintf(stderr, "%s\n", qPrintable(sources.error));
    return 1;
  }
  const db::DbResult r = report::BuildLayoutDatabase(output, sources.layouts);
  if (!r) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(output), qPrintable(r.message));
    return 1;
  }
  return 0;
}
