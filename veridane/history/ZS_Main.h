#pragma once
// The history timeline "项目历史记录追溯": the registration records of the traced project (or the
// built-in example when none is given) on a time axis, with the scale options, the record list of the
// traced record's ancestry, the two ways of tracing, the record menu (details, legend) and the
// basic-information button.

#include "veridane/history/TimelineGeometry.h"

#include <QDialog>

class QCheckBox;
class QGraphicsView;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QRadioButton;

namespace veridane {

class TimelineScene;
struct HistoryState;
struct OverlapItem;
struct VeridaneState;

class ZS_Main : public QDialog {
  Q_OBJECT
 public:
  /// The window's load: traces by archive number when a project is given, else the example.
  /// overlaps: the tool's outline list, which the detail window refills.
  ZS_Main(VeridaneState& state, HistoryState& history, QList<OverlapItem>& overlaps, QWidget* parent = nullptr);
  ~ZS_Main() override;

  /// Refresh_All: the list of the traced record's ancestry, a full drawing, the last line chosen.
  void Refresh_All();
  /// Redraw: a full drawing with the list kept.
  void Redraw();
  /// The scale options: horizontal 0.25, 0.5, 1, 1.5; vertical 0.8, 1, 1.5, 2.
  void setHScale(float scale);
  void setVScale(float scale);
  /// The trace options: 0 by archive number, 1 by former licence numbers.
  void trace(int option);
  /// A click and a double-click on a line of the record list.
  void listClicked(int row);
  void listDoubleClicked(int row);
  /// The record menu's 项目基本信息 for icon index (from 1): the detail window.
  void showDetails(int index);
  /// The menu of an icon: whether its items 项目基本信息 and 图例 are enabled.
  std::pair<bool, bool> menuItems(int index) const;

  TimelineScene* scene() const { return mScene; }
  QGraphicsView* view() const { return mView; }
  QListWidget* recordList() const { return mList; }
  const QString& curLicence() const { return mCurLicence; }
  const timeline::TimeRange& range() const { return mRange; }
  int loadResult() const { return mLoadResult; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  void buildControls();
  void drawAll();
  void scrollToChosenLine();
  void iconMenu(int index, const QPoint& at);
  void openDetails();
  QString lineLicence(int row) const;

  VeridaneState& mState;
  HistoryState& mHistory;
  QList<OverlapItem>& mOverlaps;
  TimelineScene* mScene;
  QGraphicsView* mView = nullptr;
  QListWidget* mList = nullptr;
  QRadioButton* mTraceOption[2] = {};
  QCheckBox* mAuxLines = nullptr;
  timeline::TimeRange mRange;
  float mHScale = 1;
  float mVScale = 1;
  QString mCurLicence;
  bool mLoaded = false;
  int mLoadResult = -1;
  int mChosenIndex = 0;
};

}  // namespace veridane
