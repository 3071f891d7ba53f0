/*
 * Hosts the coordinate grid with a type selector, two buttons and an area label. Signals from the
 * grid drive the controls, and the controls call back into the grid. While the grid reports usable
 * data, the buttons are on and the type selector is locked; otherwise it is the other way round. A
 * record goes in as its stored string followed by init_grid_graph, which reads it.
 */
#include "tests/forms/GridHostWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GridHostWindow::GridHostWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("矿区范围"));
  Grid_Graph1 = new forms::Grid_Graph(this);
  Grid_Graph1->setObjectName(QStringLiteral("Grid_Graph1"));
  AREACOM = new QComboBox(this);
  // The item order is the type number: 0 plane, 1 geographic.
  AREACOM->addItems({QStringLiteral("直角坐标"), QStringLiteral("经纬坐标")});
  CALCOM = new QPushButton(QStringLiteral("计 算"), this);
  GRPHCOM = new QPushButton(QStringLiteral("图 形"), this);
  areaLabel = new QLabel(this);

  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel(QStringLiteral("坐标类型:"), this));
  controls->addWidget(AREACOM);
  controls->addWidget(CALCOM);
  controls->addWidget(GRPHCOM);
  controls->addWidget(areaLabel, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grid_Graph1);
  layout->addLayout(controls);

  connect(Grid_Graph1, &forms::Grid_Graph::ZBChanged, this, [this] { edited = true; });
  connect(Grid_Graph1, &forms::Grid_Graph::EnableStatus, this, [this](bool enabled) {
    CALCOM->setEnabled(enabled);
    GRPHCOM->setEnabled(enabled);
    AREACOM->setEnabled(!enabled);
  });
  connect(Grid_Graph1, &forms::Grid_Graph::SetZBType, AREACOM, &QComboBox::setCurrentIndex);
  connect(Grid_Graph1, &forms::Grid_Graph::FrameZB, this, [this] { GRPHCOM->show(); });
  // activated fires only on a user's choice, so setting the index from SetZBType does not come
  // back here.
  connect(AREACOM, &QComboBox::activated, this, [this](int index) {
    Grid_Graph1->setZB_Type(index);
    // setZB_Type alone leaves the captions as they were.
    Grid_Graph1->Coor_Select();
  });
  connect(GRPHCOM, &QPushButton::clicked, this, [this] { Grid_Graph1->Graph_Draw(0); });
  connect(CALCOM, &QPushButton::clicked, this, [this] {
    Grid_Graph1->Area_Calc();
    areaLabel->setText(Grid_Graph1->Area_Size() + QStringLiteral("平方公里"));
  });

  // The signals are connected by now, so events from this first load reach the controls.
  Grid_Graph1->setZB_Type(0);
  Grid_Graph1->setZB_String(QString());
  Grid_Graph1->init_grid_graph();
}

void GridHostWindow::showRecord(const QString& areaCoord) {
  edited = false;
  Grid_Graph1->setZB_String(areaCoord);
  Grid_Graph1->init_grid_graph();
}
