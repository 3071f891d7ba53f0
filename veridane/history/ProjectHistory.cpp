/*
 * Takes the first two characters of a NodeId as the row and the last two as the position, and
 * gives nullptr when either is not a number or lies out of range.
 */
#include "veridane/history/ProjectHistory.h"

namespace veridane {

const HistoryEntry* ProjectHistory::entry(const QString& nodeId) const {
  if (nodeId.size() < 4) return nullptr;
  bool rowOk = false, posOk = false;
  const int row = nodeId.left(2).toInt(&rowOk);
  const int pos = nodeId.right(2).toInt(&posOk);
  if (!rowOk || !posOk || row < 0 || row >= Rows.size() || pos < 0 || pos >= Rows[row].Entries.size()) return nullptr;
  return &Rows[row].Entries[pos];
}

}  // namespace veridane
