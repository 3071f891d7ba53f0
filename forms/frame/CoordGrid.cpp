/*
 * Provides two forms of the coordinate grid: one forwards its calls to a Grid_Graph control and
 * passes that control's signals on, the other works from a stored text shown in a read-only view.
 * In both, the host's functions are looked up when an event occurs, so they may be set after
 * construction, and an unset one is skipped.
 */
#include "forms/frame/CoordGrid.h"

#include "forms/grid/Grid_Graph.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace forms {

GridGraphHost::GridGraphHost(QWidget* parent) : mGrid(new Grid_Graph(parent)) {
  mGrid->setObjectName(QStringLiteral("Grid_Graph1"));
  // The lambdas use this object while the connections last as long as the control, so it must
  // still exist whenever the control emits.
  QObject::connect(mGrid, &Grid_Graph::ZBChanged, mGrid, [this] {
    if (ZBChanged) ZBChanged();
  });
  QObject::connect(mGrid, &Grid_Graph::EnableStatus, mGrid, [this](bool hasRows) {
    if (EnableStatus) EnableStatus(hasRows);
  });
  QObject::connect(mGrid, &Grid_Graph::SetZBType, mGrid, [this](int type) {
    if (SetZBType) SetZBType(type);
  });
  QObject::connect(mGrid, &Grid_Graph::FrameZB, mGrid, [this] {
    if (FrameZB) FrameZB();
  });
}

QWidget* GridGraphHost::widget() {
  return mGrid;
}
QString GridGraphHost::ZB_String() {
  return mGrid->ZB_String();
}
void GridGraphHost::setZB_String(const QString& text) {
  mGrid->setZB_String(text);
}
void GridGraphHost::init_grid_graph() {
  mGrid->init_grid_graph();
}
int GridGraphHost::ZB_Type() const {
  return mGrid->ZB_Type();
}
void GridGraphHost::setZB_Type(int type) {
  mGrid->setZB_Type(type);
}
void GridGraphHost::Coor_Select() {
  mGrid->Coor_Select();
}
void GridGraphHost::Flex_Enabled(bool enabled) {
  mGrid->Flex_Enabled(enabled);
}
void GridGraphHost::Check_ZB(int testFlag) {
  mGrid->Check_ZB(testFlag);
}
bool GridGraphHost::CheckZB() const {
  return mGrid->CheckZB();
}
void GridGraphHost::Graph_Draw(int testFlag) {
  mGrid->Graph_Draw(testFlag);
}
void GridGraphHost::COORCOM() {
  mGrid->COORCOM();
}

CoordGridSlot::CoordGridSlot(QWidget* parent) {
  mFrame = new QGroupBox(QStringLiteral(" 坐 标 "), parent);
  mFrame->setObjectName(QStringLiteral("Grid_Graph1"));
  mView = new QPlainTextEdit(mFrame);
  mView->setReadOnly(true);
  auto* layout = new QVBoxLayout(mFrame);
  layout->addWidget(mView);
}

QWidget* CoordGridSlot::widget() {
  return mFrame;
}

void CoordGridSlot::init_grid_graph() {
  mView->setPlainText(mText);
  const QStringList tokens = mText.split(u',');
  // Five or more comma-separated parts count as rows. "1,2,3,116.5,39.9" has five, and its fourth,
  // 116.5, is below 360, so the type becomes 1. An empty text splits into one part: no rows, and
  // the type stays as it was.
  const bool hasRows = tokens.size() > 4;
  if (hasRows) {
    mType = tokens.at(3).toDouble() < 360 ? 1 : 0;
    if (SetZBType) SetZBType(mType);
  }
  if (EnableStatus) EnableStatus(hasRows);
}

void CoordGridSlot::COORCOM() {
  if (FrameZB) FrameZB();
}

}  // namespace forms
