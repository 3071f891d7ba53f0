#pragma once
// The single mining-area sheet "打印矿区图": one case's area on the compound map 项目范围 with its
// corner numbers, inside a grid of plane coordinates with frame, title, scale and elevation texts,
// at the automatic scale or a typed one (1: and Text2), printed as drawn on the paper its grid
// needs. Modal; opened by the print dialogs of the case screens.

#include "common/core/db/ReadResults.h"
#include "veltrane/mapprint/AreaDrawing.h"

#include "mapengine/CompoundMap.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace session {
struct AppState;
}

namespace mapcanvas {
class MapCanvas;
}
namespace printing {
class ProgramPrinter;
}

namespace mapprint {

/// The case a sheet shows, as the print dialog hands it over.
struct AreaSheetCase {
  QString table;         // the case table
  qint32 sqxh = 0;       // the case's 申请序号
  QString oldLicence;    // the former licence, for a cancellation or extension case
  bool preArea = false;  // a delineation, named by 矿区名称
};

class Singl_Map : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kScaleHelpContext = 6340;

  /// Builds the window and runs the opening: the map, the record, the area and the sheet at the
  /// automatic scale. The printer and paper switch are the program's.
  Singl_Map(session::AppState& state, printing::ProgramPrinter& printer, bool paperManual,
            const AreaSheetCase& sheetCase, QWidget* parent = nullptr);
  ~Singl_Map() override;

  /// Opens the sheet modally on a case.
  static void showSheet(session::AppState& state, printing::ProgramPrinter& printer, bool paperManual,
                        const AreaSheetCase& sheetCase, QWidget* parent);

  /// Singl_Map.Licence_Sqxh: the 申请序号 of the registered right with that licence number; 0 for none;
  /// the failure when it cannot be read.
  db::ReadResult<qint32> Licence_Sqxh(const QString& licence) const;

  // --- the commands, as the controls run them ---
  void scaleEntered();      // Enter in Text2, or leaving it
  void cmdPrint();          // 打印
  void Redraw_Area();       // 显示拐点号
  void reset();             // 复原
  void setTool(int index);  // Command3(index): zoom in, zoom out, pan

  qint64 figure() const { return mFigure; }
  QString StrName, StrTop, StrBottom;
  QString wwwtable;
  qint32 wwwxh = 0;

  mapcanvas::MapCanvas* rCompoundMap = nullptr;
  QLineEdit *Text1 = nullptr, *Text2 = nullptr;
  QCheckBox* Check1 = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command5 = nullptr;
  std::array<QToolButton*, 3> Command3{};

 private:
  class SheetView;
  void buildWindow();
  void load();
  bool openMap();
  /// Reads the record; all: also the depths. False when there is no row; a failed read is shown and
  /// gives false as well.
  bool readRecord(bool all, QString* areaCoord);
  /// The record was read and found; a failed read is shown first.
  bool recordFound(const db::ReadResult<bool>& read);
  db::ReadResult<bool> readRecordRow(bool all, QString* areaCoord);
  /// Draws the record's area anew; the figure's OID (0 when none).
  qint64 drawArea(const QString& areaCoord);
  void Drawride(const mapengine::MapRect& figure);
  void DrawMaxMin(const mapengine::MapRect& figure);
  void drawSheet(const AreaSheetDrawing& drawing, const SheetGrid& grid);
  /// Redraws the sheet at the scale in use: the typed one once one was accepted.
  void redrawAtScale(const mapengine::MapRect& figure);
  bool printAsDrawn(const AreaPaper& paper);
  AreaSheetTexts texts(const QString& scale) const;

  session::AppState& mState;
  printing::ProgramPrinter& mPrinter;
  bool mPaperManual = false;
  AreaSheetCase mCase;
  mapengine::CompoundMap mMap;
  std::unique_ptr<SheetView> mView;
  qint64 mFigure = 0;
  AreaBlocks mArea;
};

}  // namespace mapprint
