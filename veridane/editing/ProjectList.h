#pragma once
// The projects a record editor steps through: the 申请序号 of the rows ticked in the check list when
// the editor opened, the position of the shown one, and which stepping buttons that position allows.

#include "common/core/db/CaseSerial.h"

#include <QList>
#include <QString>

namespace veridane::checks {
class CheckList;
}

namespace veridane {

class ProjectList {
 public:
  /// Load_Serials: the 申请序号 (column 4) of the ticked rows in list order. The start is the last
  /// ticked row whose 申请序号 text is exactly editSerial, else the first.
  static ProjectList fromCheckList(const checks::CheckList& list, const QString& editSerial);
  explicit ProjectList(QList<db::CaseSerial> serials = {}, int current = 0);

  int count() const { return int(mSerials.size()); }
  int current() const { return mCurrent; }
  const QList<db::CaseSerial>& serials() const { return mSerials; }
  /// The shown project's 申请序号; the empty serial when the list is empty.
  db::CaseSerial currentSerial() const;

  /// Moves to a position, kept within the list.
  void moveTo(int index);

  /// Set_Nav_Buttons: FIRST and PROV need a project before the shown one, LAST and NEXT one after it.
  struct NavButtons {
    bool first = false;
    bool last = false;
    bool previous = false;
    bool next = false;
    friend bool operator==(const NavButtons&, const NavButtons&) = default;
  };
  NavButtons navButtons() const;

  /// The shown project left the register (deleted or archived): it leaves the list and the next
  /// project is shown, the previous one when it was the last. False when the list is now empty (the
  /// editor closes).
  bool dropCurrent();

 private:
  QList<db::CaseSerial> mSerials;
  int mCurrent = 0;
};

}  // namespace veridane
