#pragma once
// 数据转换__通用GIS明码格式（*.wap）及同名数据库（*.dbf）: the export of one table's areas as a MapGIS
// area file or a shapefile, each with a dBASE table of the ticked columns. The clerk picks the table,
// builds a condition clause by clause (or edits it), ticks the columns and starts a run; the run
// itself is GisExportRun.

#include "common/core/helpers/CodeToName.h"
#include "veltrane/gisexport/GisExportRun.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;

namespace gisexport {

struct GisExportContext {
  db::Connection* connection = nullptr;                          // the register
  const std::vector<glossary::DicEntry>* dic = nullptr;          // the glossary read at login
  const std::vector<glossary::MineralCode>* minerals = nullptr;  // the mineral codes read at login
  bool accessDatabase = false;                                   // date literals as DateValue; the window's start value
  /// The server link's state (RemoteLink and the dial-up handle); empty entries are skipped.
  std::function<bool()> remoteLinked;       // a remote connection was opened while the window was open
  std::function<void()> closeRemote;        // closes and releases the remote connection
  std::function<bool()> dialUpOpen;         // a dial-up connection is open
  std::function<void()> hangUp;             // Dial_HangUp on the dial-up handle, then clears the handle
  std::function<void(bool)> markNotLinked;  // marks the server link as not linked
  /// The save dialog with its filter ("text|pattern"); nothing when cancelled.
  std::function<std::optional<QString>(QWidget* parent, const QString& filter)> askPath;
};

class FrmTransToGis : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4340;
  FrmTransToGis(GisExportContext context, QWidget* parent = nullptr);

  QComboBox* Cmb_Layer = nullptr;
  QComboBox* Cmb_Field = nullptr;
  QComboBox* Cmb_Symbol = nullptr;
  QLineEdit* Txt_Value = nullptr;
  QComboBox* Cmb_Value = nullptr;
  QTreeWidget* TreeV_Explain = nullptr;
  QComboBox* Cmb_LSymbol = nullptr;
  QPlainTextEdit* Txt_Condition = nullptr;
  QListWidget* List_Field = nullptr;

  /// Init_Form's result: 0, or 1 when the lists could not be set up.
  int initResult() const { return mInitResult; }
  /// Cmb_Layer chosen: the column lists of the chosen table, every column ticked; the condition empty.
  void chooseTable(int index);
  /// Cmb_Field chosen or left: operators and the value input of the column.
  void chooseColumn(int index);
  void prepareValueInput();
  /// Cmb_LSymbol chosen: appends the clause and its connector.
  void appendClause();
  /// The two runs: the MapGIS area file and the shapefile, each with its dBASE table.
  void runMapGis();
  void runShapefile();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  int Init_Form();
  void takeMineral(const QString& text);
  void run(ExportFormat format);
  void report(ExportFormat format, const RunResult& result);
  std::vector<db::ColumnInfo> tickedColumns() const;
  const db::ColumnInfo* chosenColumn() const;

  GisExportContext mContext;
  std::vector<db::ColumnInfo> mColumns;  // the offered columns of the chosen table
  bool mRemoteIsMdb = false;
  int mInitResult = 0;
};

}  // namespace gisexport
