/*
 * Shows one case's mining area as a sheet in a modal dialog and prints the canvas as it stands.
 * Opening and a newly typed scale both run the same path: open the compound map, read the case's
 * row, draw its area as a figure, then compute a grid around the figure's plane extent and draw
 * the sheet on it. AreaDrawing does the layer work and AreaSheet the arithmetic, while this class
 * keeps the order. The window steps, the scale number and the print flag live in mState.singlMap,
 * outside the dialog, so a method that draws depends on what an earlier one stored there.
 */
#include "veltrane/mapprint/Singl_Map.h"

#include "common/core/db/DbErrorText.h"
#include "veltrane/mapprint/CanvasSheetMap.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/ImageList.h"
#include "common/gui/ui/Twips.h"
#include "forms/coords/MapView.h"
#include "mapcanvas/MapCanvas.h"
#include "veltrane/session/AppState.h"

#include <QCheckBox>
#include <QFont>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

namespace mapprint {

namespace {

const QString kMapName = QStringLiteral("项目范围");

// The tables a sheet is read from; the name is composed into the query, so only these are taken.
bool isSheetTable(const QString& table) {
  static const QStringList tables{schema::kRegisterTable, schema::kChangeTable,       schema::kExtensionTable,
                                  schema::kTransferTable, schema::kCancellationTable, schema::kDelineationTable};
  return tables.contains(table);
}

// Takes twips, of which 1440 make an inch, so the layout keeps its proportions at other screen
// resolutions. At 96 dpi 15 twips make a pixel and the canvas width of 7575 comes to 505 pixels.
void place(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width),
                      ui::twipsToPixels(height));
}

}  // namespace

// The sheet's own map control as the layer procedures see it.
class Singl_Map::SheetView : public forms::MapView {
 public:
  // Holds references only, so the map and the canvas must outlive the view. mMap is declared
  // before mView in the dialog and is therefore destroyed after it, and the canvas is a child
  // widget that goes later still.
  SheetView(mapengine::CompoundMap& map, mapcanvas::MapCanvas& canvas) : mMap(map), mCanvas(canvas) {}
  bool isMapWindow() const override { return false; }
  mapengine::CompoundMap& layerConfigs() override { return mMap; }
  void refresh() override { mCanvas.refresh(); }

 private:
  mapengine::CompoundMap& mMap;
  mapcanvas::MapCanvas& mCanvas;
};

// The constructor already loads the case, so messages about a missing map or licence appear before
// the dialog itself. exec() runs even when loading stopped early; the sheet then stays without its
// drawing.
void Singl_Map::showSheet(session::AppState& state, printing::ProgramPrinter& printer, bool paperManual,
                          const AreaSheetCase& sheetCase, QWidget* parent) {
  Singl_Map sheet(state, printer, paperManual, sheetCase, parent);
  sheet.exec();
}

// The order is fixed: buildWindow() creates the canvas that SheetView refers to, and load() draws
// through mView.
Singl_Map::Singl_Map(session::AppState& state, printing::ProgramPrinter& printer, bool paperManual,
                     const AreaSheetCase& sheetCase, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      mState(state),
      mPrinter(printer),
      mPaperManual(paperManual),
      mCase(sheetCase) {
  setWindowTitle(QStringLiteral("打印矿区图"));
  buildWindow();
  mView = std::make_unique<SheetView>(mMap, *rCompoundMap);
  load();
}

// The canvas is a child widget and is deleted by the base class after mMap is gone. Detaching it
// here keeps it from holding a pointer to a destroyed map.
Singl_Map::~Singl_Map() {
  rCompoundMap->setCompoundMap(nullptr);
}

void Singl_Map::buildWindow() {
  setFixedSize(ui::twipsToPixels(7620), ui::twipsToPixels(5865));
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(12);
  setFont(font);
  QFont small(QStringLiteral("宋体"));
  small.setPointSize(9);
  rCompoundMap = new mapcanvas::MapCanvas(this);
  rCompoundMap->setObjectName(QStringLiteral("rCompoundMap"));
  place(rCompoundMap, 30, 60, 7575, 5055);
  // Icons, positions and setTool() share one index: 0 zooms in, 1 zooms out, 2 pans. A new button
  // needs an entry in each table and a larger Command3.
  const char* const icons[] = {"ZoomIn", "ZoomOut", "Pane"};
  const int lefts[] = {270, 684, 1080};
  for (int i = 0; i < 3; ++i) {
    Command3[size_t(i)] = new QToolButton(this);
    Command3[size_t(i)]->setIcon(ui::ImageList2(QString::fromLatin1(icons[i])));
    place(Command3[size_t(i)], lefts[i], 5340, 400, 330);
    connect(Command3[size_t(i)], &QToolButton::clicked, this, [this, i] { setTool(i); });
  }
  // A fixed prefix the user cannot edit. DrawMaxMin() joins it to Text2 for the sheet's scale
  // text, so a typed 2000 becomes "1:2000".
  Text1 = new QLineEdit(QStringLiteral("1:"), this);
  Text1->setEnabled(false);
  place(Text1, 1656, 5310, 345, 360);
  Text2 = new QLineEdit(this);
  place(Text2, 1956, 5310, 1065, 360);
  Check1 = new QCheckBox(QStringLiteral("显示拐点号"), this);
  Check1->setChecked(true);
  Check1->setFont(small);
  place(Check1, 3276, 5400, 1260, 240);
  Command5 = new QPushButton(QStringLiteral("复原"), this);
  Command1 = new QPushButton(QStringLiteral("打印"), this);
  Command2 = new QPushButton(QStringLiteral("取消"), this);
  // Push buttons in a QDialog are auto-default, and Enter in the scale field would press one of
  // them. Switched off, Enter only ends the editing and so runs scaleEntered().
  for (QPushButton* b : {Command5, Command1, Command2}) {
    b->setFont(small);
    b->setAutoDefault(false);
  }
  place(Command5, 4824, 5340, 800, 330);
  place(Command1, 5760, 5340, 800, 330);
  place(Command2, 6684, 5340, 800, 330);
  setTabOrder(Command1, Command2);
  setTabOrder(Command2, Command5);
  setTabOrder(Command5, Text2);
  setTabOrder(Text2, rCompoundMap);
  setTabOrder(rCompoundMap, Command3[2]);
  setTabOrder(Command3[2], Command3[1]);
  setTabOrder(Command3[1], Command3[0]);
  setTabOrder(Command3[0], Check1);
  connect(Text2, &QLineEdit::editingFinished, this, &Singl_Map::scaleEntered);
  // clicked fires for the user's click but not for setChecked(), which is why reset() calls
  // Redraw_Area() itself after ticking the box.
  connect(Check1, &QCheckBox::clicked, this, [this] {
    mState.singlMap.Fprint = false;
    Redraw_Area();
  });
  connect(Command5, &QPushButton::clicked, this, &Singl_Map::reset);
  connect(Command1, &QPushButton::clicked, this, &Singl_Map::cmdPrint);
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
  Command1->setFocus();
}

// --- opening ---

bool Singl_Map::openMap() {
  // The handle is taken anew at each opening, which happens on loading and again for each accepted
  // scale.
  mState.gMapHandle = mState.oSpaDB.handle();
  // The canvas lets go of mMap before it is attached and opened again. If either step fails it
  // stays detached.
  rCompoundMap->setCompoundMap(nullptr);
  if (!mMap.attach(mState.gMapHandle) || !mMap.open(kMapName)) {
    ui::notify(this, QStringLiteral("CompoundMap open failure!"), ui::MsgIcon::None, ui::programTitle());
    return false;
  }
  rCompoundMap->setCompoundMap(&mMap);
  rCompoundMap->setProjection(1, 0);  // the sheet is drawn in plane metres as they are
  return true;
}

// Finds the record in one of two ways. A cancellation or extension shows the area of the
// registered right, looked up by its former licence number in the register table; the other cases
// are read from their own table by their own serial number. A serial of 0 means no record and ends
// the loading.
void Singl_Map::load() {
  if (!openMap()) return;
  if (mCase.table == schema::kCancellationTable || mCase.table == schema::kExtensionTable) {
    wwwtable = schema::kRegisterTable;
    const auto serial = Licence_Sqxh(mCase.oldLicence);
    if (!serial.ok()) {
      ui::critical(this, db::errorText(serial.error()), ui::programTitle());
      return;
    }
    wwwxh = *serial;
    if (wwwxh == 0) {
      ui::notify(this, QStringLiteral("许可证号在库内不存在!"), ui::MsgIcon::Critical, ui::programTitle());
      return;
    }
  } else {
    wwwtable = mCase.table;
    wwwxh = mCase.sqxh;
    if (wwwxh == 0) return;
  }
  QString coords;
  if (!readRecord(true, &coords)) return;
  mFigure = drawArea(coords);
  rCompoundMap->showWholeMap();
  rCompoundMap->refresh();
  // A figure without a plane extent gets no grid and no sheet texts; the area alone stays on view.
  if (const std::optional<mapengine::MapRect> figure = AreaDrawing::planeFigure(mState.mapContext, mFigure))
    Drawride(*figure);
  // drawSheet() lowers the flag only when it succeeds, so it is lowered here for the other
  // outcomes too.
  mState.singlMap.Fprint = false;
}

db::ReadResult<qint32> Singl_Map::Licence_Sqxh(const QString& licence) const {
  if (!mState.gMainConn) return 0;
  const auto sqxh = mState.gMainConn->scalar(
      QStringLiteral("select 申请序号 from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号 = ?"),
      {licence});
  // Three outcomes are kept apart: an error for a failed query, 0 for no row or a null serial,
  // otherwise the serial. load() words its message by which one it gets.
  if (!sqxh) return sqxh.error();
  return sqxh->isValid() && !sqxh->isNull() ? qint32(sqxh->toLongLong()) : 0;
}

bool Singl_Map::readRecord(bool all, QString* areaCoord) {
  return recordFound(readRecordRow(all, areaCoord));
}

// Kept separate from the reading so that cmdPrint() can still tell a missing row from a failed
// read after the error has been shown.
bool Singl_Map::recordFound(const db::ReadResult<bool>& read) {
  if (!read.ok()) ui::critical(this, db::errorText(read.error()), ui::programTitle());
  return read.ok() && *read;
}

// Fills StrName, and with all set also StrTop and StrBottom. A read without the depths leaves
// those two as the last full read set them, which is why a full read has to come first.
db::ReadResult<bool> Singl_Map::readRecordRow(bool all, QString* areaCoord) {
  // No connection or an unlisted table counts as "not found" and not as an error, so no database
  // message is shown for it.
  if (!mState.gMainConn || !isSheetTable(wwwtable)) return false;
  const QString name = mCase.preArea ? QStringLiteral("矿区名称") : schema::kMineName;
  const QString columns = all ? QStringLiteral("区域坐标,") + name + QStringLiteral(",采深上限,采深下限")
                              : QStringLiteral("区域坐标, ") + name;
  bool found = false;
  const db::DbResult read = mState.gMainConn->forEachRow(
      QStringLiteral("select ") + columns + QStringLiteral(" from ") + wwwtable + QStringLiteral(" where 申请序号=?"),
      {wwwxh}, [&](const db::Record& row) {
        found = true;
        *areaCoord = db::FieldText(row, schema::kAreaCoords);
        StrName = db::FieldText(row, name);
        if (all) {
          StrTop = db::FieldText(row, QStringLiteral("采深上限"));
          StrBottom = db::FieldText(row, QStringLiteral("采深下限"));
        }
        return false;
      });
  if (!read) return read;
  return found;
}

// Works on a copy of the shared context, so questions appear over this dialog while the program's
// own context stays unchanged. It must run before texts() is used, because mArea supplies the zone
// and the kind of coordinates.
qint64 Singl_Map::drawArea(const QString& areaCoord) {
  forms::MapContext context = mState.mapContext;
  context.ask = ui::askOver(this);
  mArea = AreaDrawing::read(areaCoord);
  mFigure = AreaDrawing::Draw_Area(context, *mView, mArea, Check1->isChecked());
  return mFigure;
}

// --- the sheet ---

AreaSheetTexts Singl_Map::texts(const QString& scale) const {
  return {StrName, StrTop, StrBottom, mArea.zone, mArea.geographic, scale, mState.singlMap.Fprint};
}

// A drawing that fails leaves the view and the print flag untouched. Otherwise the view is set
// first, because the print scale is then computed from the extent the canvas really shows and from
// the frame of the paper this grid needs.
void Singl_Map::drawSheet(const AreaSheetDrawing& drawing, const SheetGrid& grid) {
  forms::MapContext context = mState.mapContext;
  context.ask = ui::askOver(this);
  if (!AreaDrawing::drawSheet(context, *mView, drawing, mState.singlMap.Fprint)) return;
  rCompoundMap->setViewRect(drawing.view.minX, drawing.view.minY, drawing.view.maxX, drawing.view.maxY);
  // The screen shows the sheet as its paper does, reduced: the texts keep their size against the grid.
  rCompoundMap->showSheetAt(
      AreaSheet::printScale(rCompoundMap->visibleExtent(), AreaSheet::paperFor(grid.C, grid.R).frame));
  rCompoundMap->refresh();
  // The flag serves one drawing. The texts have already been composed with it, so the next sheet
  // is drawn for the screen unless cmdPrint() raises it again.
  mState.singlMap.Fprint = false;
}

// Draws at the automatic scale. autoWindow() picks the window from the figure's width and height
// and writes the scale text, which is also passed on to the sheet.
void Singl_Map::Drawride(const mapengine::MapRect& figure) {
  auto& s = mState.singlMap;
  const SheetWindow window = AreaSheet::autoWindow(figure.width(), figure.height(), &s.StrNote);
  s.a1 = window.a1, s.b1 = window.b1, s.Dxy = window.D;
  // Drops the leading "1:", so "1:5000" gives "5000" for the field and 5000 in s.Text.
  // scaleEntered() puts that number back when an entry is refused.
  const QString number = s.StrNote.mid(2);
  Text2->setText(number);
  Text2->setModified(false);
  s.Text = number.toDouble();
  const SheetGrid grid = AreaSheet::baseGrid(figure, window);
  drawSheet(AreaSheet::drawing(grid, window, texts(s.StrNote), true), grid);
}

// Draws with the window steps kept in the shared state, so a1, b1 and Dxy must be stored before
// the call.
void Singl_Map::DrawMaxMin(const mapengine::MapRect& figure) {
  auto& s = mState.singlMap;
  const SheetWindow window{s.a1, s.b1, s.Dxy};
  const SheetGrid grid = AreaSheet::typedGrid(figure, window);
  // Row takes the grid's C and Col its R. cmdPrint() hands them to paperFor() in that same order,
  // matching the call in drawSheet(), so neither pair may be swapped alone.
  s.Row = grid.C;
  s.Col = grid.R;
  drawSheet(AreaSheet::drawing(grid, window, texts(Text1->text() + Text2->text()), false), grid);
}

// Flag counts the completed scale entries, and any value but zero selects the typed path.
void Singl_Map::redrawAtScale(const mapengine::MapRect& figure) {
  if (mState.singlMap.Flag != 0)
    DrawMaxMin(figure);
  else
    Drawride(figure);
}

// --- the commands ---

void Singl_Map::setTool(int index) {
  static const int kTools[] = {mapcanvas::MapCanvas::ZoomIn, mapcanvas::MapCanvas::ZoomOut, mapcanvas::MapCanvas::Pan};
  if (index >= 0 && index < 3) rCompoundMap->setTool(kTools[index]);
}

// Draws only the area again, with or without corner numbers. The grid, the texts and the current
// view stay, so a zoomed canvas keeps its place.
void Singl_Map::Redraw_Area() {
  QString coords;
  if (!readRecord(false, &coords)) return;
  drawArea(coords);
  rCompoundMap->refresh();
}

void Singl_Map::reset() {
  mState.singlMap.Fprint = false;
  if (!Check1->isChecked()) {
    Check1->setChecked(true);
    Redraw_Area();
  }
  QString coords;
  if (!readRecord(true, &coords)) return;
  drawArea(coords);
  rCompoundMap->refresh();
  if (const std::optional<mapengine::MapRect> figure = AreaDrawing::planeFigure(mState.mapContext, mFigure))
    Drawride(*figure);
  mState.singlMap.Fprint = false;
}

// Checks the entry before anything is drawn, then opens the map again and rebuilds the area and
// the sheet. A refused entry changes nothing but the field.
void Singl_Map::scaleEntered() {
  if (Text1->text() != QStringLiteral("1:")) Text1->setText(QStringLiteral("1:"));
  double v = 0;
  const ScaleEntry entry = AreaSheet::checkScale(Text2->text(), &v);
  if (entry != ScaleEntry::Accepted) {
    ui::notify(this, entry == ScaleEntry::NotNumber ? QStringLiteral("请输入数值!") : QStringLiteral("超过范围!"),
               ui::MsgIcon::None, ui::programTitle());
    Text2->setText(vb::cStr(mState.singlMap.Text));
    Text2->setModified(false);
    return;
  }
  setProperty("helpContext", kScaleHelpContext);
  // Without an open map there is nothing left to draw on, so the dialog closes.
  if (!openMap()) {
    close();
    return;
  }
  QString coords;
  if (!readRecord(true, &coords)) return;
  drawArea(coords);
  rCompoundMap->showWholeMap();
  rCompoundMap->refresh();
  // The window steps go into the shared state before DrawMaxMin(), which reads them from there.
  const SheetWindow window = AreaSheet::typedWindow(v);
  auto& s = mState.singlMap;
  s.a1 = window.a1, s.b1 = window.b1, s.Dxy = window.D;
  if (const std::optional<mapengine::MapRect> figure = AreaDrawing::planeFigure(mState.mapContext, mFigure))
    DrawMaxMin(*figure);
  ++s.Flag;
}

// Draws the sheet with the print flag up, prints the canvas, then draws it again with the flag
// down so that the screen shows its usual form.
void Singl_Map::cmdPrint() {
  auto& s = mState.singlMap;
  s.Fprint = true;
  QString coords;
  // Without its record row the sheet cannot be drawn again: nothing is printed.
  if (const auto read = readRecordRow(false, &coords); !recordFound(read)) {
    // recordFound() has already reported a failed read; only a missing row still needs a message.
    if (read.ok())
      ui::notify(this, QStringLiteral("记录不存在，不能打印！"), ui::MsgIcon::Information, ui::programTitle());
    return;
  }
  drawArea(coords);
  if (!mState.oSpaDB.entity(mFigure).isValid()) return;
  const std::optional<mapengine::MapRect> figure = AreaDrawing::planeFigure(mState.mapContext, mFigure);
  if (figure) redrawAtScale(*figure);
  const AreaPaper paper = AreaSheet::paperFor(s.Row, s.Col);
  bool go = true;
  if (!paper.question.isEmpty())
    go = ui::show(this, {paper.question, QStringLiteral("提示"), ui::MsgIcon::None, ui::MsgButtons::OkCancel,
                         ui::MsgAnswer::Ok}) != ui::MsgAnswer::Cancel;
  if (go) {
    // A code of 0 or less leaves the printer's paper alone, so selecting and restoring the paper
    // hang on the same condition.
    if (paper.paperCode > 0 &&
        !printing::PrepareJobPaper(mPrinter, paper.paperCode, printing::Landscape, mPaperManual, this))
      return;
    const bool printed = printAsDrawn(paper);
    if (paper.paperCode > 0) printing::RestorePaper(mPrinter, mPaperManual);
    // A job the user cancelled also counts as not printed, but it is no printer error and gets no
    // message.
    if (!printed && !mPrinter.jobCancelled())
      ui::critical(this, QStringLiteral("打印机错误！"), QStringLiteral("错误"));
  }
  s.Fprint = false;
  if (figure) redrawAtScale(*figure);
}

bool Singl_Map::printAsDrawn(const AreaPaper& paper) {
  QPrinter& device = mPrinter.device();
  const bool wasFullPage = device.fullPage();
  // With the full page in use, positions count from the paper's edge and not from the printable
  // margin, as the frame's millimetres require.
  device.setFullPage(true);
  bool printed = false;
  {
    // The job, and a PDF's file, named as the sheet is titled.
    printing::PrintSession session(mPrinter,
                                   StrName.isEmpty() ? windowTitle() : StrName + QStringLiteral("矿区范围图"));
    if (QPainter* painter = session.beginSheet()) {
      const double dpi = device.resolution();
      // Device dots per millimetre. At 600 dpi k is about 23.62, and a frame 200 mm wide covers
      // about 4724 dots.
      const double k = dpi / 25.4;
      const QRectF frame(paper.frame.left() * k, paper.frame.top() * k, paper.frame.width() * k,
                         paper.frame.height() * k);
      // The canvas must have finished its last redraw, or the print could take an earlier picture
      // than the sheet just drawn.
      rCompoundMap->waitForFrame();
      CanvasSheetMap(rCompoundMap, nullptr).drawExtent(*painter, frame, dpi, rCompoundMap->visibleExtent());
      printed = session.finish();
    }
  }
  // The print session has left its scope by now, so the page setting changes back only after the
  // session has ended.
  device.setFullPage(wasFullPage);
  return printed;
}

}  // namespace mapprint
