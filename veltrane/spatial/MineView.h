#pragma once
// The figure viewers "矿山图形": MineView1 shows one record's area, MineView2 the overlap figure of
// the last overlap check, each in the coordinate grid control; nothing is written back.

#include <QDialog>

namespace forms {
class Grid_Graph;
}  // namespace forms
class QFrame;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace spatial {

class MineView : public QDialog {
  Q_OBJECT
 public:
  /// MineView1 on the record sqxh of table (the last map pick, or the current case).
  static MineView* MineView1(db::Connection& mainConn, const QString& sqxh, const QString& table,
                             QWidget* parent = nullptr);
  /// MineView2 on 重叠信息 and the region file.
  static MineView* MineView2(db::Connection& mapDb, const QString& regionFile, QWidget* parent = nullptr);

  forms::Grid_Graph* grid() const { return Grid_Graph1; }
  /// 图 形: hides the depth line and draws the figure.
  void drawFigure();

 private:
  MineView(int testFlag, QWidget* parent);
  void load(const QString& cood);

  int mTestFlag;
  forms::Grid_Graph* Grid_Graph1 = nullptr;
  QFrame* ZFRAME2 = nullptr;
  QPushButton* GRPHCOM = nullptr;
  QLineEdit* bgDATA[3] = {};
};

}  // namespace spatial
