#include "veridane/lists/ListSettings.h"

namespace veridane::lists {

namespace {

// The defaults both lists share: 1.5 cm at the top, 2 cm at the foot, numbered from 1 in the
// middle between two dots.
ListSet sharedDefaults(float leftMargin) {
  ListSet set;
  set.inited = true;
  set.topMargin = 1.5f;
  set.leftMargin = leftMargin;
  set.pageNoOn = true;
  set.firstPageNo = 1;
  set.pageNoStyle = 2;
  set.pageNoPos = 2;
  set.bottomMargin = 2.0f;
  return set;
}

}  // namespace

void initCheckListSet(ListSet& set) {
  if (set.inited) return;
  set = sharedDefaults(1.0f);
  set.title = kCheckListTitle;
}

void initRightsListSet(ListSet& set, const QString& unitCode, const QDate& cutOff) {
  if (set.inited) return;
  set = sharedDefaults(1.5f);
  set.unitName = unitCode.mid(6).trimmed();
  set.subTitle = QStringLiteral("截止至%1年%2月%3日").arg(cutOff.year()).arg(cutOff.month()).arg(cutOff.day());
}

}  // namespace veridane::lists
