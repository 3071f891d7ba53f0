#pragma once
// The database query screen `dataQuery1` ("数据库查询"): any table of the register (本机默认) or of a
// linked database (网络对象), chosen columns, a condition built from field, operator, value and
// connector or edited by hand (read back into terms before it runs), and the result grid with its
// ticks, sorting, long-text reader and text output.

#include "veltrane/query/MineralValueList.h"
#include "veltrane/query/PickerQuery.h"
#include "veltrane/query/QueryEnvironment.h"
#include "veltrane/query/ResultTable.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace query {

class ResultGrid;

class dataQuery1 : public QDialog {
  Q_OBJECT
 public:
  explicit dataQuery1(const QueryEnvironment& environment, QWidget* parent = nullptr);
  ~dataQuery1() override;

  QComboBox* ComDATA() const { return mTables; }
  QComboBox* Combo1() const { return mField; }
  QComboBox* Combo2() const { return mOperator; }
  QComboBox* Combo3() const { return mConnector; }
  QComboBox* Combo5() const { return mValueList; }
  QLineEdit* Text1() const { return mValue; }
  QPlainTextEdit* Text2() const { return mExpression; }
  QListWidget* List1() const { return mFieldList; }
  QRadioButton* Option1(int index) const { return mSources[index]; }
  QPushButton* Command1(int index) const { return mButtons[index]; }
  QPushButton* Command2() const { return mSetup; }
  QLabel* Label4() const { return mStatus; }
  ResultGrid* Flex1() const { return mGrid; }
  ResultTable& table() { return mTable; }
  /// The connection statements run on: the linked database when one is chosen, else the register.
  db::Connection& remoteConn() const;
  QString currentTable() const { return mCurrentTable; }

  /// Set_TableFields: the fields of the table chosen in ComDATA.
  void Set_TableFields();
  /// Adds the pending term with the connector's choice (rule 5 of the screen).
  void addTerm();
  /// RunQuery: lists the first records into the grid and the rest while the window stays usable
  /// (listingDone() tells when every record is in); false after its message.
  bool RunQuery();
  /// True when no listing is running.
  bool listingDone() const { return !mListing; }
  /// Reads the records the grid still lacks at once (before an action that uses them all).
  void finishListing();

 protected:
  void done(int result) override;

 private:
  void buildConditionView();
  void chooseField(int index);
  void runOrNewQuery();
  void fileOutput();
  void chooseLocal();
  void chooseNetwork();
  void setup();
  void showResultView(bool result);
  void layoutView();
  void showLongText(const QModelIndex& index);
  /// The next batch of the running listing, then the next after pending events.
  void listMore();
  /// The height of the result grid in the result view, from the window's height.
  double gridHeightTwips() const;
  /// The records one screen of the grid shows, and one more: those listed before it is first drawn.
  int gridScreenRows() const;
  /// Ends the running listing: the count, the print button, the bar; the message of a failed read.
  void endListing();

  QueryEnvironment mEnvironment;
  FieldFlags mOwnFlags{};
  std::shared_ptr<db::Connection> mRemote;  // the linked database; null while 本机默认
  QString mStatusText = QStringLiteral("本机");
  QString mCurrentTable;
  QString mFieldListText;
  ResultTable mTable;
  std::unique_ptr<ListingRun> mListing;  // the records still being read into the grid
  int mBatchRows = 0;                    // the records of the listing's next batch
  std::vector<db::ColumnInfo> mColumns;
  QComboBox* mTables = nullptr;
  QRadioButton* mSources[2] = {};
  QPushButton* mSetup = nullptr;
  QGroupBox* mSourceFrame = nullptr;
  QGroupBox* mConditionFrame = nullptr;
  QGroupBox* mFieldFrame = nullptr;
  QLabel* mTableLabel = nullptr;
  QComboBox* mField = nullptr;
  QComboBox* mOperator = nullptr;
  QComboBox* mConnector = nullptr;
  ValueListBox* mValueList = nullptr;
  MineralValueList* mMinerals = nullptr;
  QLineEdit* mValue = nullptr;
  QPlainTextEdit* mExpression = nullptr;
  QListWidget* mFieldList = nullptr;
  QPushButton* mButtons[5] = {};
  ResultGrid* mGrid = nullptr;
  QPlainTextEdit* mLongText = nullptr;
  QProgressBar* mProgress = nullptr;
  QLabel* mStatus = nullptr;
  bool mResultView = false;
};

}  // namespace query
