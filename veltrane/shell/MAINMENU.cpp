#include "MAINMENU.h"

#include <QMdiArea>

MAINMENU::MAINMENU(QWidget* parent) : QMainWindow(parent), mMdiArea(new QMdiArea(this)) {
  setWindowTitle(QStringLiteral("Quarvex-Tessary"));
  setCentralWidget(mMdiArea);
}
