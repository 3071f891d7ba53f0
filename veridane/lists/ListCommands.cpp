#include "veridane/lists/ListCommands.h"

#include "veridane/checks/DC_Test.h"
#include "veridane/lists/Proj_Find.h"

namespace lists {

void installProjectFinder() {
  checks::DC_Test::projectFinder() = [](checks::DC_Test& window) {
    const checks::CheckList& list = window.list();
    QList<QStringList> rows;
    rows.reserve(list.rowCount());
    for (int r = 0; r < list.rowCount(); ++r) rows << list.row(r);
    Proj_Find finder(rows, checkListSource(list.delineation()), &window);
    finder.exec();
    return finder.findKey();
  };
}

}  // namespace lists
