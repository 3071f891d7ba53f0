#pragma once
// The map sheet composer "打印地图": a page preview on which the sheet is laid out (the preview map
// of the map window's compound map, its frame band, the legend sample, the title, the foot labels,
// the list box, the border and the ruler), and five tabs of settings: the element switches, the
// map's extent and scale, the paper and orientation, the sheet texts and the list. 打印 prints the
// sheet on the program printer at true scale. One instance, modeless, opened from the map window;
// it closes with the map window.

#include "veltrane/mapprint/MapSheet.h"

#include "mapengine/CompoundMap.h"

#include <QWidget>
#include <array>

namespace forms {
class CellEditBox;
}  // namespace forms
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableWidget;
class QTabWidget;
namespace session {
struct AppState;
}
namespace mapwindow {
class frmMap;
}

namespace mapcanvas {
class MapCanvas;
}
namespace printing {
class ProgramPrinter;
}

namespace mapprint {

class PreviewPage;

class frmPrintMap : public QWidget {
  Q_OBJECT
 public:
  /// Builds the composer over the map window's map and runs the opening steps. The printer and the
  /// paper switch are the program's; the state keeps the ruler labels between prints.
  frmPrintMap(session::AppState& state, mapwindow::frmMap& source, printing::ProgramPrinter& printer, bool paperManual,
              QWidget* parent = nullptr);
  ~frmPrintMap() override;

  /// Opens the composer, or brings the open one to the front.
  static frmPrintMap* open(session::AppState& state, mapwindow::frmMap& source, printing::ProgramPrinter& printer,
                           bool paperManual);

  // --- commands, as the buttons run them ---
  void paperChanged();
  void setPortrait(bool portrait);
  void cmdCurWindow();
  void cmdPick();
  void Layout_Page();
  void autoArrange();
  void cmdPrint();
  void CmdPrintSet();
  void setSwitch(int index, bool on);
  void setPickUp(bool on);
  /// Lists a picked figure in the current row of the list (the pick-up, when it is on).
  void pickFigure(qint64 oid);
  /// Builds the legend sample from the preview map's shown layers and shows it whole.
  void Make_Legend();
  /// Writes the list's numbers on the listed figures of a layer of the preview map.
  void Make_SubjectAnno(const QString& layer);
  /// 图例配置: the preview map's layer display settings; the legend is hidden until 图例 is ticked.
  void legendSettings();
  /// The scale entry (leaving TxtRt or Enter in it) and the centre entries.
  void scaleEntered();
  void centreEntered();

  /// Bool Print_test on the program printer.
  bool Print_test() const;
  /// The sheet as the print reads it now.
  MapSheet sheet() const;

  // --- the controls, for the commands and tests ---
  double rt() const { return mRt; }
  const SheetElements& elements() const { return mElements; }
  QComboBox* Combo1 = nullptr;
  QRadioButton* Option1 = nullptr;  // 纵向
  QRadioButton* Option2 = nullptr;  // 横向
  QLineEdit *TxtcX = nullptr, *TxtcY = nullptr, *Txtr = nullptr, *TxtRt = nullptr;
  QLineEdit *txtUrx = nullptr, *txtUry = nullptr, *txtLlx = nullptr, *txtLly = nullptr;
  QLineEdit *Txtpw = nullptr, *txtph = nullptr;
  QLineEdit *TpaperX0 = nullptr, *TpaperY0 = nullptr, *TpaperX1 = nullptr, *TpaperY1 = nullptr;
  std::array<QLineEdit*, 6> Maptxt{};
  std::array<QCheckBox*, SwitchCount> ChkVisible{};
  QLineEdit* TxtRows = nullptr;
  QTableWidget* GridInfo = nullptr;
  forms::CellEditBox* TxtEditGrid = nullptr;  // the list grid's cell editor
  QCheckBox* ChkPickUp = nullptr;
  QTabWidget* SSTab2 = nullptr;
  QPushButton *CmdPrintSet_ = nullptr, *cmdPrint_ = nullptr, *cmdCancel = nullptr, *Command1 = nullptr,
              *Command2 = nullptr, *cmdCurWindow_ = nullptr, *cmdPick_ = nullptr;
  QScrollBar* PICScr = nullptr;
  PreviewPage* Picture1 = nullptr;
  mapcanvas::MapCanvas* CompoundMap1 = nullptr;  // preview map
  mapcanvas::MapCanvas* CompoundMap2 = nullptr;  // legend sample
  mapcanvas::MapCanvas* CompoundMap3 = nullptr;  // frame band

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildWindow();
  QWidget* buildSwitchTab();
  QWidget* buildRangeTab();
  QWidget* buildPaperTab();
  QWidget* buildTextTab();
  QWidget* buildListTab();
  void connectMaps();
  void connectLegendMove();
  /// A box on the page moved by a pointer offset in pixels.
  QRectF movedBox(const QRectF& box, const QPoint& pixels) const;
  void load();
  int paper() const;
  bool portrait() const;
  /// Shows the preview map at the sheet scale about the centre fields and copies its corners.
  void showAtScale();
  void copyCorners();
  void takeCentreOfCorners();
  void setWindowHeightTwips(double twips);
  void placePage();
  void mapReleased(const QPoint& at);
  void edgesReleased(const QRectF& element);
  void setRowCount();
  void restoreFills();

  session::AppState& mState;
  mapwindow::frmMap& mSource;
  printing::ProgramPrinter& mPrinter;
  bool mPaperManual = false;
  mapengine::CompoundMap mPreviewCompound;
  mapengine::CompoundMap mFrameCompound;
  mapengine::CompoundMap mLegendCompound;
  QWidget* mPageHost = nullptr;
  SheetElements mElements;
  double mRt = 0;
  bool mMapMove = false;
  QPoint mMoveFrom;
  bool mLegendMove = false;
  QPoint mLegendFrom;
  QList<QPair<QString, bool>> mSavedFills;  // layer fills before 面状图 was changed
};

}  // namespace mapprint
