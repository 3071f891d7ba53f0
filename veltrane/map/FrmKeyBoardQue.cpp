/*
 * Takes a list of points, typed or loaded from a text file, and runs it against the map either as
 * a closed polygon or as a line that is buffered first. The text goes through text(), which gives
 * it CR LF line ends, into TypedCoords for checking, and the checked list goes to the search
 * method picked by the mode that showFor stored. Both search methods draw the typed figure on a
 * layer named kTypedLayer before they search. A failed check keeps the window open; a passed one
 * brings up the result list and hides the window.
 */
#include "veltrane/map/FrmKeyBoardQue.h"

#include "common/core/db/DbErrorText.h"
#include "common/gui/ui/SaveFileDialog.h"
#include "veltrane/map/DistrictSeek.h"
#include "veltrane/map/HitFile.h"
#include "veltrane/map/MapWindowAccess.h"
#include "veltrane/map/MeasureText.h"
#include "veltrane/map/TypedCoords.h"

#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/session/AppState.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace mapwindow {

namespace {

const QString kTypedLayer = QStringLiteral("ReadFileToSeek");
const QString kFilter = QStringLiteral("坐标文件(*.txt)");
const QString kDialogTitle = QStringLiteral("拐点坐标文件");

}  // namespace

FrmKeyBoardQue::FrmKeyBoardQue(MapWindowAccess& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), mMap(map) {
  setObjectName(QStringLiteral("FrmKeyBoardQue"));
  setWindowTitle(QStringLiteral("键盘输入查询"));
  setModal(false);
  ui::HelpWindow::setContext(this, kHelpContext);
  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetFixedSize);  // a fixed window: no resize border
  grid->addWidget(new QLabel(QStringLiteral("坐标拐点输入"), this), 0, 0, 1, 4);
  Text1 = new QPlainTextEdit(this);
  Text1->setToolTip(QStringLiteral("行格式:[点号,] X, Y ---其中点号可省略不输入"));
  grid->addWidget(Text1, 1, 0, 1, 4);
  // The index in this list is the creation order and the number used in the connections below, not
  // the place on screen: the grid shows 1, 3, 2, 0 from left to right. Moving a caption means
  // changing the placements and the connections too.
  const QStringList captions = {QStringLiteral("退 出"), QStringLiteral("读文件"), QStringLiteral("图形查询"),
                                QStringLiteral("存文件")};
  QList<QPushButton*> command1;
  for (const QString& caption : captions) command1 << new QPushButton(caption, this);
  grid->addWidget(command1[1], 2, 0);
  grid->addWidget(command1[3], 2, 1);
  grid->addWidget(command1[2], 2, 2);
  grid->addWidget(command1[0], 2, 3);
  // Closing goes through closeEvent and destroys the window, whereas a successful query only hides
  // it, so its text is still there when showFor is called again.
  connect(command1[0], &QPushButton::clicked, this, &QDialog::close);
  connect(command1[1], &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, kDialogTitle, QString(), kFilter);
    if (!path.isEmpty()) readFile(path);
  });
  connect(command1[3], &QPushButton::clicked, this, [this] {
    const QString path = ui::askSaveFileName(this, kDialogTitle, QString(), kFilter);
    if (!path.isEmpty() && !saveFile(path))
      ui::show(this,
               {QStringLiteral("文件无法打开！"), QString(), ui::MsgIcon::None, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
  });
  connect(command1[2], &QPushButton::clicked, this, &FrmKeyBoardQue::query);
}

void FrmKeyBoardQue::showFor(Mode mode) {
  mMode = mode;
  show();
  raise();
}

QString FrmKeyBoardQue::text() const {
  QString text = Text1->toPlainText();
  // Line ends are first brought to a bare LF so that the second replacement cannot double a CR:
  // "a\r\nb" would otherwise become "a\r\r\nb".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void FrmKeyBoardQue::setText(const QString& text) {
  QString plain = text;
  Text1->setPlainText(plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// The box is touched only after a successful read, so a failed one keeps what was typed. Every
// line gets a line end, the last one too, so a file of two points leaves an empty third line in
// the box.
bool FrmKeyBoardQue::readFile(const QString& path) {
  const TextFile::ReadResult file = TextFile::readLines(path);
  if (!file.result.ok()) return false;
  QString text;
  for (const QString& line : file.lines) text += line + QStringLiteral("\r\n");
  setText(text);
  return true;
}

bool FrmKeyBoardQue::saveFile(const QString& path) {
  // The box's text unchanged, followed by one more line end.
  QStringList lines = text().split(QStringLiteral("\r\n"));
  return TextFile::writeLines(path, lines).ok();
}

bool FrmKeyBoardQue::query() {
  QString box = text();
  const TypedCoords::CheckResult checked = TypedCoords::Check_Input_Coords(box, mMode == Mode::Buffer);
  // In buffer mode the local text is put back into the box before the outcome is looked at, so
  // this happens after a failed check as well.
  if (mMode == Mode::Buffer) setText(box);
  if (!checked.ok) {
    // A check can fail without a message; the query then just ends with false and the window stays
    // open.
    if (!checked.message.isEmpty()) ui::information(this, checked.message, ui::programTitle());
    return false;
  }
  if (mMode == Mode::Buffer)
    Buffer_By_CoodFile(checked.list);
  else
    Seek_By_CoodFile(checked.list);
  // The search methods report nothing back, so the result list comes up even when they returned
  // early, for example after two points in polygon mode.
  mMap.showResultList();
  hide();
  return true;
}

void FrmKeyBoardQue::Seek_By_CoodFile(const QString& list) {
  mapengine::Ring ring = TypedCoords::vertices(list);
  // The count is taken before the ring is closed, so it means typed vertices; it also keeps
  // front() from being called on an empty ring.
  if (ring.size() < 3) return;  // no polygon: nothing is built, the hits stay as they were
  // The first vertex is repeated at the end to close the ring: a triangle has four points here.
  ring.push_back(ring.front());
  session::AppState& state = mMap.state();
  mapengine::MapLayer layer =
      casecoords::Create_Maplayer(state.mapContext, kTypedLayer, mapengine::EntityType::Area, &mMap);
  if (!layer.isValid() || !layer.addFigure(mapengine::Figure::area(ring)).ok()) return;
  // A failed search is shown to the user but does not stop the refresh below, so the typed polygon
  // is redrawn either way.
  if (const auto searched = DistrictSeek::searchArea(mMap.queryContext(), mapengine::Figure::area(ring));
      !searched.ok())
    ui::critical(this, db::errorText(searched.error()));
  mMap.refresh();
}

void FrmKeyBoardQue::Buffer_By_CoodFile(const QString& list) {
  const std::vector<mapengine::MapPoint> points = TypedCoords::vertices(list);
  if (points.size() < 2) return;
  session::AppState& state = mMap.state();
  mapengine::MapLayer layer =
      casecoords::Create_Maplayer(state.mapContext, kTypedLayer, mapengine::EntityType::Line, &mMap);
  // An oid of 0 stands for a layer that could not be made; the decision to stop is taken further
  // down, after the old buffer is gone.
  const qint64 oid = layer.isValid() ? layer.addFigure(mapengine::Figure::line(points)).first() : 0;
  const QString buffer = QStringLiteral("Buffer_Poly");
  // The previous buffer is removed from both the database and the map before the new one is made
  // under the same name. As this comes before the checks, a run that fails no longer shows the
  // buffer of an earlier one.
  state.oSpaDB.deleteLayer(buffer);
  mMap.oCompoundMap().remove(buffer);
  if (oid == 0 || !mMap.MakeBuffer(oid, buffer, MeasureText::number(mMap.bufferWidthText()))) return;
  // The search by buffer runs only once the new buffer layer has been added to the map.
  if (mMap.oCompoundMap().create(buffer)) mMap.Seek_By_Buffer();
}

void FrmKeyBoardQue::closeEvent(QCloseEvent* event) {
  // The signal goes out while the window is still whole. deleteLater then leaves the destruction
  // to the event loop, so the window must be created with new and not be used by its owner after
  // unloaded.
  emit unloaded();
  event->accept();
  deleteLater();
}

}  // namespace mapwindow
