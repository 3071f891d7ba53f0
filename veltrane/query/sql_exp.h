#pragma once
// The condition builder `sql_exp` ("条件表达式"): the clerk picks field, operator and value, chains
// terms with 与/或, may edit the expression by hand, and ticks the columns to list. "确认" reads the
// expression back into terms (ConditionParser), tries it on the table and hands back the rendered
// condition and the select list; a refused expression keeps the window open.

#include "veltrane/query/MineralValueList.h"
#include "veltrane/query/PickerQuery.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace query {

/// What "确认" hands back.
struct BuiltQuery {
  QString condition;  // the rendered condition ("" for all rows)
  QString fields;     // the ticked names each followed by ",", then "申请序号"
};

class sql_exp : public QDialog {
  Q_OBJECT
 public:
  /// The builder on a table of the connection; flags are the query's ticked columns (reset and set
  /// here). minerals (the codes read at login) feeds the name search of the value list; null: no search.
  sql_exp(db::Connection& connection, const QString& table, FieldFlags& flags, QWidget* parent = nullptr,
          const std::vector<glossary::MineralCode>* minerals = nullptr);

  /// Shows the builder modally: the condition and fields on "确认", nothing when cancelled or closed.
  static std::optional<BuiltQuery> build(db::Connection& connection, const QString& table, FieldFlags& flags,
                                         QWidget* parent, const std::vector<glossary::MineralCode>* minerals = nullptr);
  const std::optional<BuiltQuery>& built() const { return mBuilt; }

  QComboBox* Combo1() const { return mField; }
  QComboBox* Combo2() const { return mOperator; }
  QLineEdit* Text1() const { return mValue; }
  QComboBox* Combo5() const { return mValueList; }
  MineralValueList* minerals() const { return mMinerals; }
  QComboBox* Combo3() const { return mConnector; }
  QPlainTextEdit* Text2() const { return mExpression; }
  QListWidget* List1() const { return mFieldList; }
  QPushButton* Command1(int index) const { return mButtons[index]; }

  /// Rule 1 and 2: the field box's choice (operators and value list follow).
  void chooseField(int index);
  /// Rule 5: adds the pending term with the connector's choice.
  void addTerm();
  /// Rule 7.
  void confirm();

 private:
  void Get_DefaultFields();
  void showValueList(const QString& field);

  db::Connection& mConnection;
  QString mTable;
  FieldFlags& mFlags;
  std::vector<db::ColumnInfo> mColumns;
  std::optional<BuiltQuery> mBuilt;
  QComboBox* mField = nullptr;
  QComboBox* mOperator = nullptr;
  QLineEdit* mValue = nullptr;
  ValueListBox* mValueList = nullptr;
  MineralValueList* mMinerals = nullptr;
  QComboBox* mConnector = nullptr;
  QPlainTextEdit* mExpression = nullptr;
  QListWidget* mFieldList = nullptr;
  QPushButton* mButtons[3] = {};
};

}  // namespace query
