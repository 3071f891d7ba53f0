#pragma once
// 点选查询结果: the attribute view of a figure picked on a remote layer. The map window's point query
// sets the table, the layer label and the ticked columns of the field chooser (List1, one entry per
// column of the table in column order) and calls RemoteFillData; the view reads the record from
// RemoteMapData.MDB of the program folder through a connection of its own for each fill.

#include "common/core/helpers/CodeToName.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QGroupBox;
class QTableWidget;

namespace mapwindow {

class frmPointseekdataview : public QDialog {
  Q_OBJECT
 public:
  /// caches: the login's code caches for decoding (they must outlive the window).
  explicit frmPointseekdataview(const glossary::CodeCaches& caches, QWidget* parent = nullptr);

  QString TableName;     // the table of RemoteMapData.MDB holding the shown record
  QString oldLayerName;  // the layer of the figure shown last; its first four characters give the kind
  QString fldname_str;   // the ticked column names joined by ","

  QLabel* Label1 = nullptr;            // the layer name
  QListWidget* List1 = nullptr;        // the field chooser: entry k is column k of the table
  QTableWidget* MSFG_point = nullptr;  // the attribute rows under the header "名 称", "     内 容"
  QPlainTextEdit* VTEXT = nullptr;     // the pop-up of a long value

  /// Fills the grid with the ticked columns of the record of TableName whose OID is oid. Nothing
  /// ticked, a missing record, file or table leave the header only; no message.
  void RemoteFillData(qint64 oid);

  /// Empties the grid and the field chooser.
  void clearAll();
  /// Fills the field chooser with the table's columns in order, each ticked as given.
  void setFields(const QStringList& names, const std::vector<bool>& ticked);

  /// The corner list of a remote area string (see pointseek::Tran_AreaStr_XY).
  static QString Tran_AreaStr_XY(const QString& text);

  /// 字 段: shows or hides the field chooser.
  void toggleFieldChooser();
  /// 确定: takes the ticks as fldname_str and fills again on a remote layer.
  void confirmFields();
  /// Double click on the grid: the pop-up over a long value of the current cell; for 区域坐标 its
  /// corner list (pointseek::cornerList).
  void showLongValue();
  bool fieldChooserShown() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layoutGrid(int dataRows);
  void clearRows();

  glossary::CodeCaches mCaches;
  qint64 mShownOid = 0;
  std::vector<bool> mLongText;  // per data row
  QPushButton* Command1 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Framepointseek = nullptr;
};

}  // namespace mapwindow
