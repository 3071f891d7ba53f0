#pragma once
// The boxes of the delineation record on a plain widget, for the tests of the record, its store and
// its completion without the screen: single-line boxes, multi-line boxes where the pages have them,
// the acquisition-method list, the unit labels and a stand-in coordinate grid.

#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/prearea/PreAreaRecord.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

class PreAreaTestBoxes {
 public:
  PreAreaTestBoxes() {
    const auto multi = [](int i) { return i == 6 || i == 14 || i == 15 || i == 22 || i == 23; };
    for (int i = 0; i < 24; ++i)
      boxes.p1DATA[size_t(i)] = multi(i) ? static_cast<QWidget*>(new forms::MultiLineBox(&form)) : new QLineEdit(&form);
    for (int i = 0; i < 11; ++i)
      boxes.SPdata[size_t(i)] =
          (i <= 3 || i == 7) ? static_cast<QWidget*>(new forms::MultiLineBox(&form)) : new QLineEdit(&form);
    boxes.KCDM = new QLineEdit(&form);
    boxes.KnCOM = new QComboBox(&form);
    boxes.KnCOM->addItems(registration::PreAreaRecord::acquisitionEntries());
    boxes.KnCOM->setCurrentIndex(-1);
    boxes.scaleUnit = new QLabel(QStringLiteral("万吨/年"), &form);
    boxes.reserveUnit = new QLabel(QStringLiteral("万吨"), &form);
    grid = std::make_unique<forms::CoordGridSlot>(&form);
    boxes.grid = grid.get();
    boxes.CALCOM = new QPushButton(&form);
    boxes.GRPHCOM = new QPushButton(&form);
    boxes.AREACOM = new QComboBox(&form);
  }

  void setP1(int i, const QString& text) { forms::setBoxText(boxes.p1DATA[size_t(i)], text); }
  void setSP(int i, const QString& text) { forms::setBoxText(boxes.SPdata[size_t(i)], text); }
  QString p1(int i) const { return forms::boxText(boxes.p1DATA[size_t(i)]); }
  QString sp(int i) const { return forms::boxText(boxes.SPdata[size_t(i)]); }

  QWidget form;
  registration::PreAreaBoxes boxes;
  std::unique_ptr<forms::CoordGridSlot> grid;
};
