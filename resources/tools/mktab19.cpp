// Writes the empty form-19 table tab_19.sys (a FoxPro 2.5 table with the 28 fields of the export,
// code page GBK) into the program folder given as the only argument.
#include "veltrane/statistics/compute/Tab19Export.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: mktab19 <program folder>\n");
    return 2;
  }
  const QString path = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("tab_19.sys"));
  dbf::DbfWriter table(path, stats::Tab19Export::tab19Fields(), QDate(2000, 1, 1), dbf::kCodePageGbk);
  const dbf::DbfWriter::Result result = table.finish();
  if (!result.ok()) {
    std::fprintf(stderr, "mktab19: %s\n", qPrintable(result.message));
    return 1;
  }
  return 0;
}
