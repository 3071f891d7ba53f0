/*
 * Shows the figure of a mine area in a fixed-size dialog, with the depth range and area in
 * read-only fields below it. The two static functions are the entry points: each creates the view,
 * fetches its data, loads the coordinates into the grid and switches to the drawing at once. The
 * grid control and the dialog talk through signals, which enable the draw button and bring the
 * lower controls back after a drawing has hidden them.
 */
#include "veltrane/spatial/MineView.h"

#include "veltrane/spatial/MineViewSource.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "forms/grid/Grid_Graph.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace spatial {

// testFlag is only stored here and handed to Graph_Draw later; MineView1 passes 1 and MineView2
// passes 2.
MineView::MineView(int testFlag, QWidget* parent) : QDialog(parent), mTestFlag(testFlag) {
  setWindowTitle(QStringLiteral("矿山图形"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(ui::twipsToPixels(7275), ui::twipsToPixels(5250));
  Grid_Graph1 = new forms::Grid_Graph(this);
  ui::placeInTwips(Grid_Graph1, 60, 60, 7100, 4300);
  ZFRAME2 = new QFrame(this);
  ui::placeInTwips(ZFRAME2, 60, 4400, 5800, 420);
  auto* line = new QHBoxLayout(ZFRAME2);
  line->setContentsMargins(2, 2, 2, 2);
  const char* tips[] = {"开采深度起", "开采深度止", "矿区面积"};
  for (int i = 0; i < 3; ++i) {
    bgDATA[i] = new QLineEdit(ZFRAME2);
    bgDATA[i]->setToolTip(QString::fromUtf8(tips[i]));
    bgDATA[i]->setReadOnly(true);
  }
  line->addWidget(new QLabel(QStringLiteral("开采深度"), ZFRAME2));
  line->addWidget(bgDATA[0]);
  line->addWidget(new QLabel(QStringLiteral("至"), ZFRAME2));
  line->addWidget(bgDATA[1]);
  line->addWidget(new QLabel(QStringLiteral("米标高"), ZFRAME2));
  line->addWidget(new QLabel(QStringLiteral("矿区面积"), ZFRAME2));
  line->addWidget(bgDATA[2]);
  line->addWidget(new QLabel(QStringLiteral("平方公里"), ZFRAME2));
  GRPHCOM = new QPushButton(QStringLiteral("图 形"), this);
  GRPHCOM->setFont(QFont(QStringLiteral("宋体"), 10.5));
  ui::placeInTwips(GRPHCOM, 6000, 4420, 1100, 380);
  // Disabled until the grid's EnableStatus signal switches it on.
  GRPHCOM->setEnabled(false);
  connect(GRPHCOM, &QPushButton::clicked, this, &MineView::drawFigure);
  connect(Grid_Graph1, &forms::Grid_Graph::EnableStatus, GRPHCOM, &QPushButton::setEnabled);
  // The grid only asks for a change of coordinate type. It is applied here, with the new type set
  // before Coor_Select runs.
  connect(Grid_Graph1, &forms::Grid_Graph::SetZBType, this, [this](int kind) {
    Grid_Graph1->setZB_Type(kind);
    Grid_Graph1->Coor_Select();
  });
  // The counterpart of drawFigure: the two controls hidden there are shown again and raised, so
  // that the grid does not cover them.
  connect(Grid_Graph1, &forms::Grid_Graph::FrameZB, this, [this] {
    ZFRAME2->show();
    GRPHCOM->show();
    ZFRAME2->raise();
    GRPHCOM->raise();
  });
  // At the right edge of the main window, near the bottom of the screen.
  if (QWidget* top = parent ? parent->window() : nullptr) {
    // The screen's available area leaves out the taskbar. Without a screen, the bottom of the main
    // window is used instead.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int bottom = screen ? screen->availableGeometry().bottom() : top->geometry().bottom();
    move(top->geometry().right() - width(), bottom - height() - ui::twipsToPixels(400));
  }
}

// The type and the string are set before init_grid_graph, which starts the grid on them. Type 0 is
// the starting type for both entry points.
void MineView::load(const QString& cood) {
  Grid_Graph1->setZB_Type(0);
  Grid_Graph1->setZB_String(cood);
  Grid_Graph1->init_grid_graph();
}

// The lower controls are hidden before the drawing starts and stay hidden until the grid emits
// FrameZB.
void MineView::drawFigure() {
  ZFRAME2->hide();
  GRPHCOM->hide();
  Grid_Graph1->Graph_Draw(mTestFlag);
}

// The view is returned even when no record was found, then with empty fields and no drawing. It is
// not shown here; that is left to the caller, and a parent, if given, owns it.
MineView* MineView::MineView1(db::Connection& mainConn, const QString& sqxh, const QString& table, QWidget* parent) {
  auto* view = new MineView(1, parent);
  const MineViewRecord record = Show_Area(mainConn, sqxh, table);
  if (!record.message.isEmpty()) ui::critical(view, record.message);
  if (record.found) {
    // load comes before drawFigure, which draws from what the grid already holds.
    view->load(record.cood);
    view->bgDATA[0]->setText(record.upper);
    view->bgDATA[1]->setText(record.lower);
    view->bgDATA[2]->setText(record.area);
    view->drawFigure();
  }
  return view;
}

// Takes its figure from a region file with the help of the map database. The depth and area fields
// stay empty, as there is no case record to fill them from.
MineView* MineView::MineView2(db::Connection& mapDb, const QString& regionFile, QWidget* parent) {
  auto* view = new MineView(2, parent);
  const auto figure = overlapFigure(mapDb, regionFile);
  if (!figure) ui::critical(view, figure.error().message);
  view->load(*figure);
  view->drawFigure();
  return view;
}

}  // namespace spatial
