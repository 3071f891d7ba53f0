/*
 * Builds the area part of a registration page and ties its coordinate grid to the buttons and the
 * coordinate type box. build must run first, as the other functions use the controls it hands back
 * through c. connect then installs the grid's hooks and the click handlers, and load puts the
 * controls into their starting state. The page has two views, boxes or drawing, and whether
 * ZFRAME2 is hidden is the only record of which one is on.
 */
#include "forms/frame/AreaPage.h"

#include "forms/frame/CoordGrid.h"
#include "forms/frame/FieldTable.h"
#include "forms/frame/PageBuilder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace areapage {

void build(QWidget* page, const forms::FieldTable& fields, const forms::AreaPageBoxes& boxes, const QRectF& gridRect,
           const forms::AreaPageControls& c, const std::function<void(int index, QWidget* box)>& store) {
  forms::PageBuilder b(page);
  c.Grid_Graph1 = std::make_unique<forms::GridGraphHost>(page);
  c.grid = c.Grid_Graph1.get();
  forms::PageBuilder::place(c.Grid_Graph1->widget(), gridRect);

  // The frame stands under the grid; without depth range and fee it holds one row.
  const bool oneRow = !fields.find(boxes.array, boxes.upper) && !fields.find(boxes.array, boxes.fee);
  const double frameTop = gridRect.bottom() + 80;
  // The fee unit stands at y 600, so the height of 640 serves only tables with neither upper depth
  // nor fee.
  c.ZFRAME2 = b.frame(QString(), 100, frameTop, 5650, oneRow ? 640 : 1000);
  c.ZFRAME2->setObjectName(QStringLiteral("ZFRAME2"));
  forms::PageBuilder f(c.ZFRAME2);  // the depth and area boxes lie in the frame
  // store is called before any null test, so it must accept a null box for a field the table
  // lacks.
  const auto field = [&](int index) {
    QWidget* box = f.field(fields, boxes.array, index);
    store(index, box);
    return box;
  };
  const auto unit = [&](const QString& text, double x, double y, double w) {
    f.label(text, x, y, w, forms::PageBuilder::kRowHeight, Qt::AlignLeft | Qt::AlignVCenter);
  };
  // A screen without a depth range (planning areas) has neither depth box nor its unit.
  if (field(boxes.upper)) unit(QStringLiteral("米标高"), 3020, 220, 700);
  field(boxes.lower);
  c.CALCOM = f.button(QStringLiteral("计 算"), 4500, 190, 1000);
  field(boxes.area);
  // A screen whose table has no use fee has no fee box and no unit.
  if (fields.find(boxes.array, boxes.fee)) {
    field(boxes.fee);
    unit(QStringLiteral("千元/年"), 4900, 600, 720);
  }

  c.GRPHCOM = b.button(QStringLiteral("图 形"), 5880, frameTop + 40, 1200);
  c.AREACOM = b.combo(5880, frameTop + 520, 1200, false, QStringLiteral("坐标类型"));
  c.AREACOM->setObjectName(QStringLiteral("AREACOM"));
}

void connect(QWidget* receiver, const forms::AreaPageControls& c, const std::function<void()>& edited,
             const std::function<void()>& calculate) {
  forms::CoordGrid& grid = *c.Grid_Graph1;
  // Plain pointers are copied out so the lambdas can capture them by value; c may be gone when
  // they run, but the controls must still exist.
  QPushButton* calcom = c.CALCOM;
  QPushButton* grphcom = c.GRPHCOM;
  QComboBox* areacom = c.AREACOM;
  QGroupBox* frame = c.ZFRAME2;
  grid.ZBChanged = edited;
  // Calculating and drawing need rows, while the type can be chosen only in an empty grid, so
  // existing rows are not reinterpreted.
  grid.EnableStatus = [=](bool hasRows) {
    calcom->setEnabled(hasRows);
    grphcom->setEnabled(hasRows);
    areacom->setEnabled(!hasRows);
  };
  // Changing the index also runs the handler below, which passes the type back to the grid;
  // setting the index it already has emits nothing, so this does not loop.
  grid.SetZBType = [=](int type) { areacom->setCurrentIndex(type); };
  // Undoes the hiding done by the GRPHCOM click and lifts the controls above their siblings.
  grid.FrameZB = [=] {
    for (QWidget* w : {static_cast<QWidget*>(frame), static_cast<QWidget*>(grphcom), static_cast<QWidget*>(areacom)}) {
      w->show();
      w->raise();
    }
  };
  forms::CoordGrid* g = &grid;
  QObject::connect(areacom, &QComboBox::currentIndexChanged, receiver, [g](int index) {
    // The combo box reports -1 when it loses its selection, which is no coordinate type.
    if (index < 0) return;
    g->setZB_Type(index);
    g->Coor_Select();
  });
  QObject::connect(calcom, &QPushButton::clicked, receiver, calculate);
  QObject::connect(grphcom, &QPushButton::clicked, receiver, [=] {
    frame->hide();
    grphcom->hide();
    areacom->hide();
    g->Graph_Draw(0);
  });
}

void load(const forms::AreaPageControls& c) {
  {
    // Without the block, refilling the box would run the type handler and its Coor_Select. The
    // grid therefore gets type 0 directly afterwards. The item order matters, since the index is
    // the grid's type: 0 plane, 1 geographic.
    const QSignalBlocker blocker(c.AREACOM);
    c.AREACOM->clear();
    c.AREACOM->addItems({QStringLiteral("直角坐标"), QStringLiteral("经纬坐标")});
    c.AREACOM->setCurrentIndex(0);
  }
  c.Grid_Graph1->setZB_Type(0);
  c.CALCOM->setEnabled(false);
  c.GRPHCOM->setEnabled(false);
  c.AREACOM->setEnabled(true);
}

void shown(const forms::AreaPageControls& c) {
  // isHidden is true only after an explicit hide, unlike a failed isVisible, which could also mean
  // that the page itself is not on screen.
  if (c.ZFRAME2->isHidden()) c.Grid_Graph1->Graph_Draw(0);
}

}  // namespace areapage
