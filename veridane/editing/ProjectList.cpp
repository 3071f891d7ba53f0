/*
 * Keeps an ordered list of serials and one position in it; each change of position goes through
 * moveTo, which holds it in range, or at 0 for an empty list.
 */
#include "veridane/editing/ProjectList.h"

#include "veridane/checks/CheckList.h"

namespace veridane {

ProjectList::ProjectList(QList<db::CaseSerial> serials, int current) : mSerials(std::move(serials)) {
  moveTo(current);
}

ProjectList ProjectList::fromCheckList(const checks::CheckList& list, const QString& editSerial) {
  constexpr int kSerialColumn = 4;
  QList<db::CaseSerial> serials;
  int start = 0;
  for (int r = 0; r < list.rowCount(); ++r) {
    if (!list.ticked(r)) continue;
    const QString text = list.cell(r, kSerialColumn);
    // Taken before the append, so it is this row's own index.
    if (text == editSerial) start = int(serials.size());
    // An unreadable serial still takes a place, as the empty serial.
    serials << db::CaseSerial::fromText(text).value_or(db::CaseSerial());
  }
  return ProjectList(serials, start);
}

db::CaseSerial ProjectList::currentSerial() const {
  return mSerials.isEmpty() ? db::CaseSerial() : mSerials.at(mCurrent);
}

void ProjectList::moveTo(int index) {
  mCurrent = mSerials.isEmpty() ? 0 : qBound(0, index, int(mSerials.size()) - 1);
}

ProjectList::NavButtons ProjectList::navButtons() const {
  const bool before = mCurrent > 0;
  const bool after = mCurrent < count() - 1;
  return {before, after, before, after};
}

bool ProjectList::dropCurrent() {
  if (mSerials.isEmpty()) return false;
  mSerials.removeAt(mCurrent);
  // After the removal the same index means the next project; dropping index 2 of three clamps to
  // 1.
  moveTo(mCurrent);
  return !mSerials.isEmpty();
}

}  // namespace veridane
