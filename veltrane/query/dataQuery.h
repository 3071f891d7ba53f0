#pragma once
// The record picker `dataQuery` ("查询浏览"): lists the completed cases of a case screen's table,
// lets the clerk narrow them by a built condition, tick up to twenty and return them, and writes the
// grid out as text lines.

#include "forms/frame/RecordSelection.h"
#include "veltrane/query/QueryEnvironment.h"
#include "veltrane/query/ResultTable.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace query {

class ResultGrid;
struct BuiltQuery;

class dataQuery : public QDialog {
  Q_OBJECT
 public:
  dataQuery(const QueryEnvironment& environment, const QString& table, QWidget* parent = nullptr);

  /// Shows the picker modally on the table: the ticked rows of "选定退出", empty otherwise.
  static forms::RecordSelection pick(const QueryEnvironment& environment, const QString& table, QWidget* parent);

  /// The selection "选定退出" made (empty until then).
  const forms::RecordSelection& selection() const { return mSelection; }
  ResultTable& table() { return mTable; }
  ResultGrid* Flex1() const { return mGrid; }
  QLabel* Label1() const { return mCount; }
  QLabel* Label2() const { return mTicked; }
  QPushButton* Command1(int index) const { return mButtons[index]; }

  /// The first listing (all completed cases, default columns); runs once, when the window shows.
  void firstListing();
  /// RunQuery: lists the table with the select list and the rendered condition.
  bool RunQuery(const QString& fields, const QString& condition);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void queryCondition();
  void fileOutput();
  void chooseAndExit();
  void updateTickCount();

  QueryEnvironment mEnvironment;
  QString mQueryTable;
  FieldFlags mOwnFlags{};
  bool mListed = false;  // the tag "-1" until the first listing
  ResultTable mTable;
  forms::RecordSelection mSelection;
  ResultGrid* mGrid = nullptr;
  QLabel* mCount = nullptr;
  QLabel* mTicked = nullptr;
  QProgressBar* mProgress = nullptr;
  QPushButton* mButtons[5] = {};
};

}  // namespace query
