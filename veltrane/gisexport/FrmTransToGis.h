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
  db::Connection* connection = nullptr;                // gMainConn
  const std::vector<DicEntry>* dic = nullptr;          // gDicCache
  const std::vector<MineralCode>* minerals = nullptr;  // gMineralCache
  bool accessDatabase = false;                         // gIsAccessDB, taken as gRemoteIsMdb at load
  /// The server link's state (gRemoteNotLinked, gRemoteConn, gRasConn); empty entries are skipped.
  std::function<bool()> remoteLinked;       // a remote connection was opened while the window was open
  std::function<void()> closeRemote;        // closes and releases gRemoteConn
  std::function<bool()> dialUpOpen;         // gRasConn is not 0
  std::function<void()> hangUp;             // Dial_HangUp on gRasConn, then gRasConn = 0
  std::function<void(bool)> markNotLinked;  // sets gRemoteNotLinked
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

  /// Init_Form's result (gDlgResult): 0, or 1 when the lists could not be set up.
  int initResult() const { return mInitResult; }
  /// Click of Cmb_Layer: the column lists of the chosen table, every column ticked; the condition empty.
  void chooseTable(int index);
  /// Click of Cmb_Field and the loss of its focus: operators and the value input of the column.
  void chooseColumn(int index);
  void prepareValueInput();
  /// Click of Cmb_LSymbol: appends the clause and its connector.
  void appendClause();
  /// The two runs (Cmd_Trans, Cmd_TransToShp).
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
