/*
 * Drives the print composer through its own widgets and handlers, starting where a user does: the
 * map window's print action opens it, and the fixture keeps a guarded pointer to it. Clicks and
 * handler calls change the composer's state, and the checks read the outcome back from its fields,
 * the preview page, the two map canvases, the sheet it builds for printing, or the text and pixels
 * of a PDF. The fixture's printer writes to a temporary file, and the suite is instantiated for
 * the engines that libraryEngines() returns.
 */
#include "MapWindowFixture.h"
#include "SheetPdfSupport.h"

#include "veltrane/map/MapWindowLoader.h"
#include "veltrane/mapprint/PreviewPage.h"
#include "veltrane/mapprint/SheetLegend.h"
#include "veltrane/mapprint/frmPrintMap.h"

#include "common/core/db/SchemaNames.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "forms/grid/CellEditBox.h"
#include "mapcanvas/MapCanvas.h"
#include "mapengine/MapLibrary.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace mapprint::test {
namespace {

// The composer opened by the map window's 地图打印 on the small register, printing into a PDF file;
// on the office, the map is the server library of the office's database, opened by a clerk.
class ComposerTest : public MapWindowFixture {
 protected:
  // The base set-up may skip or fail, and its return does not stop this body, hence the check
  // before anything it prepared is used. The print service is filled in before the window is
  // installed, because the action triggered at the end has to reach the callback that sets the
  // composer pointer.
  void SetUp() override {
    MapWindowFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    printer.setPdfOutput(pdf);
    mapwindow::MapWindowServices services;
    // The cast result is dereferenced unchecked, so the callback relies on being handed a frmMap.
    // Running it again overwrites the pointer with whatever open returns.
    services.printMap = [this](QWidget* map) {
      composer = frmPrintMap::open(*state, *qobject_cast<mapwindow::frmMap*>(map), printer, false);
    };
    mapwindow::installMapWindow(*state, services);
    ASSERT_TRUE(openWindow());
    window->trigger(QStringLiteral("print_map"));
    ASSERT_TRUE(composer);
  }
  void TearDown() override {
    // The composer goes before the base class takes down the state it was opened on. If it is
    // already destroyed the guarded pointer is null, and deleting null does nothing.
    delete composer.data();
    MapWindowFixture::TearDown();
  }

  printing::ProgramPrinter printer{std::make_unique<printing::FixedPrinterCatalog>(
      QList<printing::PrinterInfo>{{QStringLiteral("测试打印机"), QStringLiteral("PDF"), QStringLiteral("本机")}},
      QStringLiteral("测试打印机"))};
  QTemporaryDir dir;
  // Initialised from dir, so it must stay declared after it.
  QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  // Turns null by itself when the composer is destroyed, which TearDown and the closing test rely
  // on.
  QPointer<frmPrintMap> composer;
};

TEST_P(ComposerTest, OpensOnceOnLandscapeA4WithTheMapWindowsView) {
  EXPECT_EQ(composer->windowTitle(), QStringLiteral("打印地图"));
  EXPECT_EQ(composer->Combo1->currentText(), QStringLiteral("A4"));
  EXPECT_TRUE(composer->Option2->isChecked());
  // The paper fields keep the upright 210 by 297 although landscape is chosen; rt divides by 297,
  // the side that then runs across. The right edge is nine tenths of that side cut to whole
  // millimetres: 297 × 0.9 = 267.3 gives 267.
  EXPECT_EQ(composer->Txtpw->text(), QStringLiteral("210"));
  EXPECT_EQ(composer->txtph->text(), QStringLiteral("297"));
  EXPECT_EQ(composer->TpaperX0->text(), QStringLiteral("14"));
  EXPECT_EQ(composer->TpaperY0->text(), QStringLiteral("35"));
  EXPECT_EQ(composer->TpaperX1->text(), QStringLiteral("267"));
  EXPECT_DOUBLE_EQ(composer->rt(), kPreviewWidth / 297);
  EXPECT_EQ(composer->Maptxt[3]->text(), sheetDate(QDate::currentDate()));
  EXPECT_EQ(composer->Maptxt[2]->text(), QStringLiteral("1：") + composer->TxtRt->text());
  // The sheet is centred on the map window's view, at the scale the preview shows.
  const mapengine::MapPoint centre = window->canvas()->visibleExtent().centre();
  EXPECT_NEAR(composer->TxtcX->text().toDouble(), centre.x, 1e-6);
  EXPECT_NEAR(composer->TxtcY->text().toDouble(), centre.y, 1e-6);
  // Converting the canvas scale back through rt must give the number in the scale box, within one
  // unit for rounding.
  EXPECT_NEAR(double(sheetScale(composer->CompoundMap1->scale(), composer->rt())), composer->TxtRt->text().toDouble(),
              1.0);
  // The title stands on the page over the map, centred, with the scale label below its top.
  const QRect title = composer->Picture1->lHead()->geometry();
  const QRect scale = composer->Picture1->lFoot(2)->geometry();
  const QRect map = composer->CompoundMap1->geometry();
  EXPECT_GE(title.top(), 0);
  EXPECT_LT(title.top(), scale.top());
  EXPECT_LT(scale.bottom(), map.top());
  EXPECT_NEAR(title.center().x(), map.center().x(), 2);
  QPointer<frmPrintMap> first = composer;
  // If this second trigger opened another composer, the callback would replace the pointer and the
  // comparison would fail.
  window->trigger(QStringLiteral("print_map"));
  EXPECT_EQ(composer, first);
}

TEST_P(ComposerTest, PortraitAndPaperChangesRefillThePrintPosition) {
  // Upright, 210 mm runs across: the right edge becomes 210 × 0.9 = 189, and rt grows from
  // kPreviewWidth / 297 to kPreviewWidth / 210, which makes the page taller on screen.
  composer->Option1->click();
  EXPECT_EQ(composer->TpaperX0->text(), QStringLiteral("10"));
  EXPECT_EQ(composer->TpaperY0->text(), QStringLiteral("31"));
  EXPECT_EQ(composer->TpaperX1->text(), QStringLiteral("189"));
  EXPECT_DOUBLE_EQ(composer->rt(), kPreviewWidth / 210);
  EXPECT_GT(composer->height(), composer->Picture1->toPixels(7000));
  composer->Combo1->setCurrentIndex(3);
  // Called directly so that the refill does not depend on which signal a change of index from code
  // emits. The paper is now 297 wide and still upright, so the right edge is 267 again.
  composer->paperChanged();
  EXPECT_EQ(composer->Txtpw->text(), QStringLiteral("297"));
  EXPECT_EQ(composer->TpaperX1->text(), QString::number(int(297 * 0.9)));
}

TEST_P(ComposerTest, TypingAScaleRedrawsThePreviewAroundTheCentre) {
  composer->TxtRt->setText(QStringLiteral("50000"));
  // QLineEdit does not report finished editing when its text is set from code, so the handler is
  // called by hand.
  composer->scaleEntered();
  EXPECT_EQ(composer->Maptxt[2]->text(), QStringLiteral("1：50000"));
  EXPECT_EQ(composer->Picture1->lFoot(2)->text(), QStringLiteral("1：50000"));
  EXPECT_NEAR(composer->CompoundMap1->scale(), controlScale(50000, composer->rt()), 1e-3);
  // The ground width at 1：50000 is the yardstick for the second scale, where the same preview must
  // span twice as much.
  const double width = composer->txtUrx->text().toDouble() - composer->txtLlx->text().toDouble();
  composer->TxtRt->setText(QStringLiteral("100000"));
  composer->scaleEntered();
  // Twice the ground across (degrees on a projected display: nearly, not exactly, twice the degrees).
  EXPECT_NEAR(composer->txtUrx->text().toDouble() - composer->txtLlx->text().toDouble(), 2 * width, width * 1e-3);
}

TEST_P(ComposerTest, ThePickUpListsRegisteredRightsOnly) {
  composer->ChkPickUp->click();
  composer->pickFigure(right1);
  // Picked between the two rights on purpose: if it used up a row, the second right would land in
  // row 2 instead of row 1 with number 2.
  composer->pickFigure(county);  // a district: no case table, nothing listed
  composer->pickFigure(right2);
  EXPECT_EQ(composer->GridInfo->item(0, 1)->text(), QStringLiteral("一号矿"));
  EXPECT_EQ(composer->GridInfo->item(0, 2)->text(), QString::number(right1));
  EXPECT_EQ(composer->GridInfo->item(1, 0)->text(), QStringLiteral("2"));
  EXPECT_EQ(composer->GridInfo->item(1, 1)->text(), QStringLiteral("二号矿"));
  EXPECT_TRUE(composer->GridInfo->item(2, 1)->text().isEmpty());
  // Ticking again empties the names and identifiers of the rows TxtRows counts.
  composer->ChkPickUp->click();
  // The pick-up is off while the row count changes. The next click ticks it again and clears as
  // many rows as the count says, here just the first.
  composer->TxtRows->setText(QStringLiteral("1"));
  composer->ChkPickUp->click();
  EXPECT_TRUE(composer->GridInfo->item(0, 1)->text().isEmpty());
}

TEST_P(ComposerTest, TheLegendListsTheShownLayersAndTheSettingsButtonHidesIt) {
  composer->ChkVisible[ShowLegend]->click();
  // isHidden reports the widget's own state, so the check holds even if the composer itself is not
  // on screen.
  EXPECT_FALSE(composer->CompoundMap2->isHidden());
  mapengine::CompoundMap* legend = composer->CompoundMap2->compoundMap();
  ASSERT_TRUE(legend);
  EXPECT_EQ(legend->name(), SheetLegend::kMapName);
  // Every shown layer of the preview map that has a library layer gets its sample.
  mapengine::CompoundMap* preview = composer->CompoundMap1->compoundMap();
  // Counted from the preview map rather than fixed, so the expectation follows the fixture's
  // layers. The legend has one layer more, for its labels, and one text more, for its title: four
  // shown layers would give five of both.
  int shown = 0;
  for (int i = 0; i < preview->count(); ++i)
    if (preview->at(i)->visible && state->oSpaDB.layer(preview->at(i)->name).isValid()) ++shown;
  EXPECT_EQ(legend->count(), shown + 1);
  const mapengine::AnnotationStyle labels = legend->config(SheetLegend::kLabelLayer)->annotations.value("LegendAnno");
  EXPECT_EQ(labels.texts.size(), shown + 1);
  EXPECT_TRUE(labels.texts.values().contains(SheetLegend::kTitle));
  EXPECT_EQ(state->oSpaDB.layer(SheetLegend::kLabelLayer).storage(), mapengine::LayerStorage::Memory);
  // The legend prints with the sheet: its labels are in the PDF's text.
  if (pdfToolsInstalled()) {
    composer->cmdPrint();
    const QRegularExpression blanks(QStringLiteral("\\s"));
    // Text taken from a PDF can contain compatibility forms of characters and stray blanks.
    // Normalising folds the former, and blanks are removed from both sides, so labels are compared
    // by their characters alone.
    const QString text = pdfText(pdf).normalized(QString::NormalizationForm_KC).remove(blanks);
    for (const QString& label : labels.texts.values())
      EXPECT_TRUE(text.contains(QString(label).remove(blanks))) << label.toStdString();
    // Pictures are kept on request, through the environment variable, and for one engine, since
    // the file names do not differ between engines.
    if (const QString shots = qEnvironmentVariable("MRR_SCREENSHOT_DIR");
        !shots.isEmpty() && GetParam() == TestEngine::SQLite)
      QFile::copy(pdf, shots + QStringLiteral("/sheet-with-legend.pdf"));
  }
  if (const QString shots = qEnvironmentVariable("MRR_SCREENSHOT_DIR");
      !shots.isEmpty() && GetParam() == TestEngine::SQLite) {
    // Waits for the legend canvas's frame so that the grabbed picture does not depend on drawing
    // still under way.
    composer->CompoundMap2->waitForFrame();
    composer->grab().save(shots + QStringLiteral("/composer-with-legend.png"));
  }
  // 图例配置: the layer settings of the preview map, then the legend is off.
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  // The click opens a modal dialog and does not return until it closes. The zero timer therefore
  // has to be queued beforehand: it fires inside the dialog's event loop and closes it, otherwise
  // the test would hang here.
  composer->Command2->click();
  EXPECT_FALSE(composer->ChkVisible[ShowLegend]->isChecked());
  EXPECT_TRUE(composer->CompoundMap2->isHidden());
}

TEST_P(ComposerTest, PickedFiguresCarryTheirListNumbersOnThePreviewMap) {
  composer->ChkPickUp->click();
  composer->pickFigure(right1);
  composer->pickFigure(right2);
  // The numbers are an annotation of the register layer, keyed by figure identifier, so the
  // lookups below go by right1 and right2 and not by list row.
  const mapengine::AnnotationStyle numbers = composer->CompoundMap1->compoundMap()
                                                 ->config(schema::kRegisterTable)
                                                 ->annotations.value(QStringLiteral("SubjectAnno"));
  EXPECT_EQ(numbers.texts.value(right1), QStringLiteral("1"));
  EXPECT_EQ(numbers.texts.value(right2), QStringLiteral("2"));
  EXPECT_EQ(numbers.colour, QColor(255, 0, 0));
}

TEST_P(ComposerTest, ADragMovesTheLegendBoxUnlessTheLegendPans) {
  composer->ChkVisible[ShowLegend]->click();
  PreviewPage* page = composer->Picture1;
  // Looked up afresh at each use, because the outline widget need not exist before the first drag
  // that shows it.
  const auto outline = [page] { return page->findChild<QWidget*>(QStringLiteral("ShapeLegend")); };
  const QRectF start = composer->elements().legend;
  mapcanvas::MapCanvas* legend = composer->CompoundMap2;
  const QPoint from(8, 6), to(28, 18);
  // The drag covers 20 by 12 pixels while the box is kept in page units, so the offset is
  // converted before it is applied to the start.
  const QRectF moved = start.translated(page->toTwips(to.x() - from.x()), page->toTwips(to.y() - from.y()));
  struct Case {
    const char* what;
    mapcanvas::MapCanvas::Tool tool;
    QRectF after;
  };
  // The legend sample pans from the opening on: a drag there moves its view, not its box.
  for (const Case& c :
       {Case{"pan", mapcanvas::MapCanvas::Pan, start}, Case{"select", mapcanvas::MapCanvas::Select, moved}}) {
    // The pan case has to come first: it leaves the box at its start, from which the position
    // expected of the select case is reckoned.
    SCOPED_TRACE(c.what);
    legend->setTool(c.tool);
    // The canvas signals are emitted directly, which exercises the composer's reaction without
    // real mouse events or a visible window.
    emit legend->mousePressed(Qt::LeftButton, from);
    emit legend->mouseMoved(Qt::LeftButton, to);
    if (c.tool != mapcanvas::MapCanvas::Pan) {
      // Checked between move and release, since during the drag it is the outline that shows the
      // new place.
      ASSERT_TRUE(outline());
      EXPECT_TRUE(page->outlineShown(PreviewPage::Outline::Legend));
      EXPECT_EQ(outline()->geometry().topLeft(), QPoint(page->toPixels(moved.left()), page->toPixels(moved.top())));
    }
    emit legend->mouseReleased(Qt::LeftButton, to);
    EXPECT_EQ(composer->elements().legend, c.after);
    EXPECT_FALSE(page->outlineShown(PreviewPage::Outline::Map));
    // The sheet built for printing has to agree with the elements, or the legend would print
    // somewhere other than the preview shows it.
    EXPECT_EQ(composer->sheet().elements.legend, c.after);
  }
  // The outline stays around the moved legend; the page's edge gestures now act on the legend.
  EXPECT_TRUE(page->outlineShown(PreviewPage::Outline::Legend));
  EXPECT_EQ(outline()->geometry(), legend->geometry());
  EXPECT_FALSE(page->mapCurrent());
  // A right click sets pan again.
  emit legend->mousePressed(Qt::RightButton, from);
  // The loop left the select tool set, so pan here can come from nothing but the right press.
  EXPECT_EQ(legend->tool(), mapcanvas::MapCanvas::Pan);
}

TEST_P(ComposerTest, TheListsCellEditorFloatsOverTheCurrentCellAndWritesBack) {
  // Shown so that the layout gives the grid its real size before cell rectangles are compared with
  // the editor's.
  composer->show();
  QTableWidget* grid = composer->GridInfo;
  QLineEdit* editor = composer->TxtEditGrid;
  ASSERT_TRUE(editor);
  // At opening it lies over the first cell with its text.
  EXPECT_EQ(editor->text(), QStringLiteral("1"));
  EXPECT_EQ(editor->geometry(), grid->visualRect(grid->model()->index(0, 0)));
  grid->setCurrentCell(2, 1);
  EXPECT_TRUE(editor->text().isEmpty());
  EXPECT_EQ(editor->geometry(), grid->visualRect(grid->model()->index(2, 1)));
  // The text reaches the cell as soon as it changes, with neither Enter nor a change of focus.
  editor->setText(QStringLiteral("三号矿"));
  EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("三号矿"));
  // The typed name is listed on the sheet; moving on takes the next cell's text.
  EXPECT_EQ(composer->sheet().rows.at(2).second, QStringLiteral("三号矿"));
  // Moving loads the new cell's text into the editor, which is itself a change of text. The check
  // on cell (2, 1) makes sure this "3" is not written into the cell just left.
  grid->setCurrentCell(2, 0);
  EXPECT_EQ(editor->text(), QStringLiteral("3"));
  EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("三号矿"));
  // With the table's own editing off, a double click cannot open a second editor beneath the
  // floating one.
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_P(ComposerTest, PrintingPutsTheMapOnOnePageAndSaysSo) {
  if (!pdfToolsInstalled()) GTEST_SKIP() << "poppler-utils not installed";
  composer->ChkVisible[ShowList]->click();
  composer->cmdPrint();
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("输出完毕！")});
  ASSERT_EQ(pdfPages(pdf), 1);
  if (const QString shots = qEnvironmentVariable("MRR_SCREENSHOT_DIR");
      !shots.isEmpty() && GetParam() == TestEngine::SQLite)
    QFile::copy(pdf, shots + QStringLiteral("/sheet-from-composer.pdf"));
  // At 72 dots per inch a millimetre is 72 / 25.4 pixels, the factor used for the rectangle below.
  // It is drawn in by 5 mm at the sides and 12 mm at the bottom, to keep border lines and labels
  // from counting as map content.
  const QImage page = pdfImage(pdf, 72);
  ASSERT_FALSE(page.isNull());
  // Something of the map is drawn inside the map's rectangle (the figures, not only white).
  const MapSheet sheet = composer->sheet();
  const QRect map(QPointF((sheet.x0 + 5) / 25.4 * 72, (sheet.y0) / 25.4 * 72).toPoint(),
                  QPointF((sheet.x1 - 5) / 25.4 * 72, (sheet.y1 - 12) / 25.4 * 72).toPoint());
  // Every second pixel both ways is sampled. The threshold of 20 asks for more than a few stray
  // dots, without fixing what the figures look like.
  int marked = 0;
  for (int y = map.top(); y < map.bottom(); y += 2)
    for (int x = map.left(); x < map.right(); x += 2)
      if (page.pixelColor(x, y) != QColor(Qt::white)) ++marked;
  EXPECT_GT(marked, 20);
  EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("米")));
}

TEST_P(ComposerTest, ClosingTheMapWindowClosesTheComposer) {
  window->close();
  // Lets queued events run first. Either outcome passes: the composer is destroyed, which nulls
  // the pointer, or it is merely hidden.
  QCoreApplication::processEvents();
  EXPECT_TRUE(!composer || !composer->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, ComposerTest, libraryEngines(), engineParamName);

}  // namespace
}  // namespace mapprint::test
