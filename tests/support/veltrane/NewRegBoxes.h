#pragma once
// The boxes of the new-registration record on a plain widget, for the tests of the record, the
// checks and the commands without the screen: single-line boxes, multi-line boxes where the pages
// have them, the coded combos with their entries and a stand-in coordinate grid.

#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/newreg/RegisterBoxes.h"

#include <QWidget>
#include <memory>

class NewRegBoxes {
 public:
  NewRegBoxes();

  registration::RegisterBoxes boxes;
  QWidget form;
  std::unique_ptr<forms::CoordGridSlot> grid;

  void setP1(int i, const QString& text);
  void setSP(int i, const QString& text);
  void setMineral(const QString& text);
  QString p1(int i) const;
  QString sp(int i) const;
  QString mineral() const;
};
