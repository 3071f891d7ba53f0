#pragma once
// What a registration screen calls on its coordinate grid control Grid_Graph1 and which of its events
// it answers, so that the frame and the screens' tests can work on the control by these names. The
// host side of the events is set as functions. GridGraphHost embeds the program's grid control;
// CoordGridSlot is a stand-in without rows for tests of a screen's logic: it keeps the stored text
// unchanged and shows it read-only.

#include <QString>
#include <functional>

namespace forms {

class Grid_Graph;
}  // namespace forms

class QGroupBox;
class QPlainTextEdit;
class QWidget;

namespace forms {

class CoordGrid {
 public:
  virtual ~CoordGrid() = default;

  virtual QWidget* widget() = 0;
  /// The AreaCoord text of the rows ("" for no point row).
  virtual QString ZB_String() = 0;
  /// The stored text (or "") that the next init_grid_graph shows.
  virtual void setZB_String(const QString& text) = 0;
  virtual void init_grid_graph() = 0;
  virtual int ZB_Type() const = 0;  // 0 plane, 1 geographic
  virtual void setZB_Type(int type) = 0;
  virtual void Coor_Select() = 0;
  virtual void Flex_Enabled(bool enabled) = 0;
  virtual void Check_ZB(int testFlag) = 0;
  virtual bool CheckZB() const = 0;
  virtual void Graph_Draw(int testFlag) = 0;
  virtual void COORCOM() = 0;

  // The control's events, answered by the host.
  std::function<void()> ZBChanged;
  std::function<void(bool hasRows)> EnableStatus;
  std::function<void(int type)> SetZBType;
  std::function<void()> FrameZB;
};

/// The program's grid control Grid_Graph on a page.
class GridGraphHost : public CoordGrid {
 public:
  /// The control is made as a child of parent.
  explicit GridGraphHost(QWidget* parent);

  Grid_Graph* control() const { return mGrid; }

  QWidget* widget() override;
  QString ZB_String() override;
  void setZB_String(const QString& text) override;
  void init_grid_graph() override;
  int ZB_Type() const override;
  void setZB_Type(int type) override;
  void Coor_Select() override;
  void Flex_Enabled(bool enabled) override;
  void Check_ZB(int testFlag) override;
  bool CheckZB() const override;
  void Graph_Draw(int testFlag) override;
  void COORCOM() override;

 private:
  Grid_Graph* mGrid;
};

class CoordGridSlot : public CoordGrid {
 public:
  /// The slot's widget is a child of parent.
  explicit CoordGridSlot(QWidget* parent);

  QWidget* widget() override;
  QString ZB_String() override { return mText; }
  void setZB_String(const QString& text) override { mText = text; }
  /// Shows the text and reports its rows and their kind (x below 360: geographic).
  void init_grid_graph() override;
  int ZB_Type() const override { return mType; }
  void setZB_Type(int type) override { mType = type; }
  void Coor_Select() override {}
  void Flex_Enabled(bool) override {}
  void Check_ZB(int) override { mChecked = !mText.trimmed().isEmpty(); }
  bool CheckZB() const override { return mChecked; }
  void Graph_Draw(int) override {}
  void COORCOM() override;

 private:
  QGroupBox* mFrame;
  QPlainTextEdit* mView;
  QString mText;
  int mType = 0;
  bool mChecked = false;
};

}  // namespace forms
