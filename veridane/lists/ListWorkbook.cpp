#include "veridane/lists/ListWorkbook.h"

namespace lists {

void saveListWorkbook(QWidget*, const ListDocument&, ListKind) {}

bool Put_Excel_File_Mul(const ListDocument&, ListKind, const QString&, const QString&, QString* error) {
  if (error) *error = QStringLiteral("not built yet");
  return false;
}

}  // namespace lists
