// Copies the register tables of a database file of this system into a new Jet 4 .mdb file:
//   mkjetfile <database file> <new .mdb file>
#include "common/core/db/Connection.h"
#include "resources/tools/jet/JetFromDatabase.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: mkjetfile <database file> <new .mdb file>\n");
    return 2;
  }
  db::Connection source;
  if (const db::DbResult r = source.openFile(args[1]); !r) {
    std::fprintf(stderr, "%s\n", qPrintable(r.message));
    return 1;
  }
  const JetCopyResult copy = writeJetCopy(source, args[2]);
  if (!copy.ok) {
    std::fprintf(stderr, "%s\n", qPrintable(copy.error));
    return 1;
  }
  std::printf("%lld rows in %lld tables\n", copy.rows, qint64(copy.tables.size()));
  if (!copy.skipped.isEmpty()) std::printf("left out: %s\n", qPrintable(copy.skipped.join(u", ")));
  return 0;
}
