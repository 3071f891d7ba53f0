#pragma once
// Clerks share the register: between the moment a clerk opens a case of a right and the moment the case
// is completed, another clerk may end the right (a cancellation, a revocation) or renumber it (a change,
// an extension). A case screen notes where each right it looks up stood the first time it saw it, and
// its completion acts only on the right as noted: a right noted registered must still be that row of
// the register (its 申请序号), else the completion is refused as handled meanwhile and keeps nothing. A
// right that stands only in the archive is a split of that right (矿权分立) when it stood there already
// when the screen first saw it, or when the clerk answered the split question on 调库; a right seen
// registered never turns into one because another clerk archived it meanwhile.

#include "veltrane/registration/caselogic/RightLookup.h"

#include <QHash>
#include <QString>

namespace registration {

class OpenedRights {
 public:
  /// Notes where the number's right stands, unless the number has a note already (the first sight
  /// holds). A right found nowhere is not noted.
  void note(const QString& number, const rightlookup::RightRow& found);
  /// Notes the number's registered right (a row of 采矿申请登记 with 项目类型 above 1000) when there is
  /// one, as note() does; a failed read notes nothing (the completion reads the right again), and a
  /// number picked as a split ("number(分立)") nothing either.
  void noteRegistered(db::Connection& connection, const QString& number);
  /// The clerk chose where the right stands (a split answered with 是): the note is replaced.
  void choose(const QString& number, const rightlookup::RightRow& chosen);
  /// Drops the number's note (the screen itself completed a case that moved the right).
  void forget(const QString& number);
  /// The number's note; source None when there is none.
  rightlookup::RightRow opened(const QString& number) const;

 private:
  QHash<QString, rightlookup::RightRow> mNotes;  // by the number's first 13 characters, trimmed
};

}  // namespace registration
