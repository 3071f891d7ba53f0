#pragma once
// The document register browser "公文管理": filters 发文记录 by type, issue dates and body text, ticks
// rows, previews the first ticked document again as it was saved, and deletes ticked documents.

#include "veltrane/documents/DocumentFilter.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace db {
class Connection;
class Record;
}  // namespace db

namespace documents {

class LayoutSession;
class PrintDesk;

class GW_View : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5470;
  /// The grid's columns: tick, the twelve listed columns, 序号 last (hidden).
  enum Column { Tick = 0, Licence = 1, Type = 2, Date = 3, Number = 4, Body = 5, CopyTo = 6, Head = 10, Serial = 12 };

  GW_View(db::Connection& registry, PrintDesk& desk, QWidget* parent = nullptr);
  ~GW_View() override;

  QComboBox* Combo1() const { return mType; }
  QLineEdit* Text2(int index) const { return index == 0 ? mFrom : mTo; }
  QLineEdit* Text1() const { return mBody; }
  QTableWidget* Flex1() const { return mGrid; }
  QLabel* Label2() const { return mCount; }
  QMenu* sortMenu() const { return mSortMenu; }

  /// 过滤..: the list is built again now and once more at the next activation.
  void Command1_Click();
  /// 预览.. (0), 取消 (1), 删除 (2).
  void Command2_Click(int index);
  /// Reads the filter boxes and fills the list.
  void Show_Doc_List();
  /// A click on the list: toggles the ticks of the rows from the current row to the selection's end.
  void toggleSelectedTicks();
  /// True when the sort items apply: exactly one whole column is selected.
  bool sortable() const;
  void sortSelectedColumn(Qt::SortOrder order);

 protected:
  bool event(QEvent* event) override;

 private:
  void buildFilter();
  void buildList();
  void setupColumns();
  void addRow(int row, const db::Record& record);
  void clearTicks();
  int tickedCount() const;
  void previewFirstTicked();
  void deleteTicked();
  void showContextMenu(const QPoint& position);

  db::Connection& mRegistry;
  std::unique_ptr<LayoutSession> mPrinting;
  bool mListPending = true;
  QComboBox* mType = nullptr;
  QLineEdit* mFrom = nullptr;
  QLineEdit* mTo = nullptr;
  QLineEdit* mBody = nullptr;
  QTableWidget* mGrid = nullptr;
  QLabel* mCount = nullptr;
  QProgressBar* mProgress = nullptr;
  QMenu* mSortMenu = nullptr;
};

}  // namespace documents
