#include "veridane/lists/ListSettingsDialog.h"

namespace lists {

quint8 runListSettings(QWidget*, ListKind, VeridaneState&, CheckPara&, ListState&) {
  return 0;
}

}  // namespace lists
