#include "veridane/lists/ListSettings.h"

namespace lists {

ListState& listState() {
  static ListState state;
  return state;
}

void initCheckListSet(ListSet& set) {
  if (set.inited) return;
  set = ListSet{};
  set.inited = true;
  set.topMargin = 1.5f;
  set.leftMargin = 1.0f;
  set.pageNoOn = true;
  set.firstPageNo = 1;
  set.pageNoStyle = 2;
  set.pageNoPos = 2;
  set.bottomMargin = 2.0f;
  set.title = kCheckListTitle;
}

void initRightsListSet(ListSet& set, const QString& unitCode, const QDate& cutOff) {
  if (set.inited) return;
  set = ListSet{};
  set.inited = true;
  set.topMargin = 1.5f;
  set.leftMargin = 1.5f;
  set.pageNoOn = true;
  set.firstPageNo = 1;
  set.pageNoStyle = 2;
  set.pageNoPos = 2;
  set.bottomMargin = 2.0f;
  set.unitName = unitCode.mid(6).trimmed();
  set.subTitle = QStringLiteral("截止至%1年%2月%3日").arg(cutOff.year()).arg(cutOff.month()).arg(cutOff.day());
}

}  // namespace lists
