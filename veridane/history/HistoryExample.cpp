/*
 * Fills a project history from a fixed table of six records. Each table line names the generation
 * it belongs to, and the records are linked into a tree by their node, parent and children texts.
 */
#include "veridane/history/HistoryExample.h"

namespace veridane {

namespace {

struct ExampleRow {
  int row;
  const char* serial;
  const char* licence;
  qint16 state;
  qint16 kind;
  double area;
  const char* from;
  const char* to;
  const char* issued;
  const char* node;
  const char* parent;
  const char* children;
};

// A node text is the row and the place within it, two digits each: "0201" is the second entry of
// row 2. Parent and children must name each other, and lines of one row must stand in place order,
// since they are appended as they come.
const ExampleRow kExample[] = {
    {0, "03020001", "0200000310001", 0, 1, 234.56, "2003-2-1", "2004-2-1", "2003-2-1", "0000", "", "0100"},
    {1, "04020001", "0200000420001", 0, 2, 123.45, "2004-2-1", "2005-2-1", "2004-2-1", "0100", "0000", "0200,0201"},
    {2, "05020001", "0200000530001", 0, 3, 123.45, "2005-2-1", "2006-2-1", "2005-2-1", "0200", "0100", "0300"},
    {2, "05020002", "0200000540002", 0, 4, 123.45, "2005-4-1", "2006-4-1", "2005-4-1", "0201", "0100", "0301"},
    {3, "06027001", "0200000530001", 0, 7, 123.45, "2005-2-1", "2006-2-1", "2006-2-1", "0300", "0200", ""},
    {3, "06020001", "0200000620001", 1, 4, 123.45, "2006-4-1", "2007-4-1", "2006-4-1", "0301", "0201", ""},
};

}  // namespace

void Load_Example(ProjectHistory& history) {
  // Replaces earlier rows, so a repeated call does not add the records twice.
  history.Rows = QList<HistoryRow>(4);
  for (const ExampleRow& r : kExample) {
    HistoryEntry e;
    e.serial = QString::fromUtf8(r.serial);
    e.licence = QString::fromUtf8(r.licence);
    e.State = r.state;
    e.Kind = r.kind;
    e.areaKm2 = r.area;
    e.validFrom = QString::fromUtf8(r.from);
    e.validTo = QString::fromUtf8(r.to);
    e.issued = QString::fromUtf8(r.issued);
    e.NodeId = QString::fromUtf8(r.node);
    e.ParentId = QString::fromUtf8(r.parent);
    e.ChildIds = QString::fromUtf8(r.children);
    history.Rows[r.row].Entries.append(e);
  }
  // Both counts are written out by hand and must change together with the table.
  history.RowCount = 4;
  history.EntryCount = 6;
}

}  // namespace veridane
