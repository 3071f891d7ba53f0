/*
 * Clears the found codes and their counters together, and looks codes up case-sensitively: with a
 * closing comma in the enabled text, by first match in the catalogue.
 */
#include "veridane/checks/ErrList.h"

namespace veridane {

void ErrList::Init_Err_List() {
  gErrFound.clear();
  gErrTypeCount = {};
}

bool Code_Enabled(const QString& enabled, const QString& code) {
  return enabled.contains(code + u',');
}

int Find_Err_Index(const QList<ErrDesc>& catalogue, const QString& code) {
  for (int i = 0; i < catalogue.size(); ++i)
    if (catalogue.at(i).code == code) return i;
  return -1;
}

}  // namespace veridane
