#pragma once
// The detail window "项目基本信息" of a traced project: a panel with one icon per record (joined by
// generation) to pick a record and one check box per record choosing the outlines of the sketch; the
// picked record's basic data, area sketch, coordinate table and approval texts on four tabs. It
// rebuilds the tool's outline list from the history and writes nothing to the database.

#include "veridane/history/RecordOutline.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsScene;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;

namespace veridane {

struct HistoryEntry;
struct HistoryState;
struct OverlapItem;
struct VeridaneState;

class ZS_SPForm : public QDialog {
  Q_OBJECT
 public:
  /// The window's load: the outlines, the panel, and the record of the history's detail licence picked (none when
  /// no icon bears it). overlaps: the tool's outline list, refilled from the history.
  ZS_SPForm(VeridaneState& state, HistoryState& history, QList<OverlapItem>& overlaps, QWidget* parent = nullptr);
  ~ZS_SPForm() override;

  /// Select_Icon: picks the record of icon i (from 1).
  void Select_Icon(int i);
  /// Find_Icon: the first icon whose record has the licence; -1 none.
  int Find_Icon(const QString& licence) const;
  /// The display mode: single record (false) or all records (true).
  void setAllRecords(bool all);
  /// 全 选 (true) and 全不选 (false).
  void tickAll(bool ticked);
  /// A click on record k's check box (from 1).
  void setTicked(int k, bool ticked);

  int iconCount() const { return int(mIcons.size()); }
  QGraphicsPixmapItem* icon(int i) const { return mIcons.value(i - 1); }
  QCheckBox* checkBox(int i) const { return mChecks.value(i - 1); }
  int connectorCount() const { return mConnectors; }
  const QString& selLicence() const { return mSelLicence; }
  const std::vector<RecordOutline>& outlines() const { return mOutlines; }
  const OutlineExtent& extent() const { return mExtent; }
  QLabel* valueLabel(int n) const { return mValues.value(n); }
  QPlainTextEdit* approvalBox(int n) const { return mApproval.value(n); }
  QTableWidget* areaGrid() const { return mGrid; }
  /// The sketch page's picture, as last drawn.
  QPixmap sketch() const;

 private:
  void Load_Outlines();
  void Build_Panel();
  void buildPages();
  QWidget* basicPage();
  QWidget* approvalPage();
  void Show_Record();
  void fillBasic(const HistoryEntry& e);
  void Fill_Area_Flex(const QString& coordText);
  void Refresh_Sketch(bool keepMode);
  void Apply_Show_Mode();
  void Draw_Sketch();
  const HistoryEntry* pickedEntry() const;

  VeridaneState& mState;
  HistoryState& mHistory;
  QList<OverlapItem>& mOverlaps;
  std::vector<RecordOutline> mOutlines;
  OutlineExtent mExtent;
  QList<const HistoryEntry*> mRecords;  // the records with an icon, in panel order
  QGraphicsScene* mPanel;
  QList<QGraphicsPixmapItem*> mIcons;
  QList<QCheckBox*> mChecks;
  QGraphicsRectItem* mSelShp = nullptr;
  int mConnectors = 0;
  int mSelIndex = 0;
  QString mSelLicence;
  bool mEventsOn = false;
  QRadioButton* mMode[2] = {};
  QPushButton* mTickButtons[2] = {};
  QTabBar* mTabs = nullptr;
  QStackedWidget* mPages = nullptr;
  QList<QLabel*> mValues;
  QList<QPlainTextEdit*> mApproval;
  QTableWidget* mGrid = nullptr;
  QLabel* mSketch = nullptr;
};

}  // namespace veridane
