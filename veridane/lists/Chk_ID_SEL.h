#pragma once
// The project picker "项目选择": the registered (or archived) rights with their key data, narrowed
// while the clerk types words, sorted on request; 确 认 hands back the 许可证号 of the chosen row. The
// record editors take it as a related licence. Reads the register; writes nothing.

#include "veridane/lists/ProjectPickList.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
namespace forms {
struct ShellSession;
}  // namespace forms
namespace db {
class Connection;
}

namespace veridane::lists {

class Chk_ID_SEL : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4204;

  /// Builds the window and lists the registered rights with every word filter cleared.
  Chk_ID_SEL(db::Connection& conn, const forms::ShellSession& session, QWidget* parent = nullptr);
  ~Chk_ID_SEL() override;

  /// Shows the picker modally: the 许可证号 of the confirmed row, or "" when the
  /// clerk left without one.
  static QString pick(db::Connection& conn, const forms::ShellSession& session, QWidget* parent);

  /// The confirmed licence; "" until a row is confirmed.
  const QString& selectedLicence() const { return mSelLicence; }

  void Load_Projects(PickKind kind);
  void Fill_Grid();
  /// 确 认: takes the current row's 许可证号 and closes, or refuses with "必须选择一个项目...".
  void confirm();
  /// 升序 / 降序: sorts the rows by the selected columns from the left and numbers them again.
  void sortRows(bool ascending);

  QTableWidget* grid() const { return mGrid; }
  QLineEdit* filterText() const { return mText; }
  QComboBox* filterColumn() const { return mColumn; }
  QRadioButton* kindOption(PickKind kind) const;
  QLabel* countLabel() const { return mCount; }
  QPushButton* button(int i) const { return mButtons[i]; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildFilter();
  void buildGrid();
  void buildButtons();
  void widenSelection();

  db::Connection& mConn;
  const forms::ShellSession& mSession;
  QList<ProjectItem> mItems;
  QString mSelLicence;
  bool mReady = false;
  QComboBox* mColumn = nullptr;
  QLineEdit* mText = nullptr;
  QRadioButton* mKinds[2] = {};
  QTableWidget* mGrid = nullptr;
  QLabel* mTotal = nullptr;
  QLabel* mCount = nullptr;
  QPushButton* mButtons[3] = {};
  QMenu* mSortMenu = nullptr;
};

}  // namespace veridane::lists
