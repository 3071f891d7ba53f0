#pragma once
// Shared pieces of the coordinate grid control's tests: stored strings, a control with scripted
// messages, and access to its children by their names.

#include "support/ScriptedMessages.h"

#include "forms/grid/FlexGrid.h"
#include "forms/grid/FlexGridModel.h"
#include "forms/grid/Grid_Graph.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace gridtest {

// Two geographic blocks: 北矿体 lies north of 南矿体.
inline const QString kTwoBlocks = QStringLiteral(
    "2,4,1,116.2000,39.5600,2,116.2200,39.5600,3,116.2200,39.5500,4,116.2000,39.5500,850,600,北矿体,1,"
    "4,1,116.2030,39.5300,2,116.2130,39.5300,3,116.2130,39.5200,4,116.2030,39.5200,700,400,南矿体,1,");

// A plane square of 1 km² in 3-degree zone 38 with a cut-out of 0.25 km²; metres with three decimals.
inline const QString kPlaneWithCutOut = QStringLiteral(
    "2,4,J1,4420000.125,38500000.5,J2,4420000.125,38501000.5,J3,4421000.125,38501000.5,J4,4421000.125,"
    "38500000.5,1200,900,主体,1,4,K1,4420200,38500200,K2,4420200,38500700,K3,4420700,38500700,K4,4420700,"
    "38500200,1100,1000,,-1,");

class GridGraphTest : public testing::Test {
 protected:
  void SetUp() override {
    graph.resize(graph.sizeHint());
    graph.show();
    QApplication::clipboard()->clear();
  }

  void load(const QString& stored) {
    graph.setZB_String(stored);
    graph.init_grid_graph();
  }

  template <class T>
  T* child(const char* name) {
    T* found = graph.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  forms::FlexGrid* flex() { return child<forms::FlexGrid>("Area_Flex"); }

  QString cell(int row, int column) { return flex()->gridModel()->index(row - 1, column).data().toString(); }

  QStringList rowCells(int row) {
    QStringList cells;
    for (int c = 1; c <= 5; ++c) cells << cell(row, c);
    return cells;
  }

  QString header(int column) { return flex()->gridModel()->headerData(column, Qt::Horizontal).toString(); }

  ScriptedMessages::Guard scripted;
  forms::Grid_Graph graph;
};

}  // namespace gridtest
