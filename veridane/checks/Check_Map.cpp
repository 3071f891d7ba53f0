/*
 * Shows the overlap list as a scale drawing above a legend table and lets the user hide, recolour
 * and print the areas. The constructor copies the list, builds the sketch from it and fills the
 * legend; from then on legend row i and sketch item i are treated as the same entry, so neither
 * may be reordered alone. A mouse press on the legend passes through eventFilter to legendPressed,
 * which changes the sketch item and repaints the picture. Printing hands over the same sketch, so
 * it starts from the changed items.
 */
#include "veridane/checks/Check_Map.h"

#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/Twips.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/OverlapSketchPrint.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace veridane::checks {

namespace {

// The drawing surface: paints the sketch over the window colour.
class SketchPicture : public QWidget {
 public:
  // Keeps a reference, not a copy: changes made by legendPressed appear at the next paint, and the
  // sketch has to outlive every paint of this widget.
  SketchPicture(const OverlapSketch& sketch, QWidget* parent) : QWidget(parent), mSketch(sketch) {
    setObjectName(QStringLiteral("MinePic"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    mSketch.draw(painter, rect());
  }

 private:
  const OverlapSketch& mSketch;
};

// Fifteen significant digits hide the binary noise of a double: a computed 0.1 + 0.2 shows as 0.3.
QString depthText(double depth) {
  return QString::number(depth, 'g', 15);
}

}  // namespace

// The picture, the table and the buttons must exist before a resize event arrives, because
// layoutControls uses them without a null test.
Check_Map::Check_Map(const QList<OverlapItem>& list, printing::ProgramPrinter* printer, QWidget* parent)
    : QDialog(parent), mList(list), mSketch(list), mPrinter(printer) {
  setWindowTitle(QStringLiteral("简图"));
  setWindowFlags(windowFlags() &
                 ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
  ui::HelpWindow::setContext(this, kHelpContext);
  chooseColour = [this](const QColor& initial) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, this);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  mMinePic = new SketchPicture(mSketch, this);
  mBGlist = new QTableWidget(this);
  mBGlist->setObjectName(QStringLiteral("BGlist"));
  mBGlist->verticalHeader()->hide();
  mBGlist->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mBGlist->setSelectionMode(QAbstractItemView::NoSelection);
  // The filter sits on the viewport, since a table receives its cell mouse events there and not on
  // its own frame.
  mBGlist->viewport()->installEventFilter(this);
  const char* captions[] = {"打 印", "退 出", "帮 助"};
  for (int i = 0; i < 3; ++i) {
    mCommand1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    mCommand1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    // Without this, Enter in the dialog could press one of the buttons.
    mCommand1[i]->setAutoDefault(false);
  }
  connect(mCommand1[0], &QPushButton::clicked, this, &Check_Map::Print_Sketch);
  connect(mCommand1[1], &QPushButton::clicked, this, &QDialog::close);
  connect(mCommand1[2], &QPushButton::clicked, this, [] { ui::HelpWindow::showContext(kHelpContext); });
  Fill_Legend();
  // The start size is not square; resizeEvent later sets the height to the width.
  const QSize start(ui::twipsToPixels(7320, this), ui::twipsToPixels(7080, this));
  resize(start);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move((area.width() - start.width()) / 2, (area.height() - start.height()) / 2);
  }
}

Check_Map::~Check_Map() = default;

// Widths are in twips. Column 0 holds the tick that legendPressed reads back as the shown state,
// and column 7 carries its colour as the cell background, without text.
void Check_Map::Fill_Legend() {
  const int widths[] = {250, 1200, 2500, 1300, 850, 850, 850, 400};
  const char* headings[] = {"", "项目类型", "项目名称", "许可证号", "采深上限", "采深下限", "申请序号", "颜色"};
  mBGlist->setColumnCount(8);
  mBGlist->setRowCount(int(mList.size()));
  for (int c = 0; c < 8; ++c) {
    mBGlist->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(headings[c])));
    mBGlist->setColumnWidth(c, ui::twipsToPixels(widths[c], this));
  }
  for (int r = 0; r < mList.size(); ++r) {
    const OverlapItem& e = mList.at(r);
    const QString texts[] = {CheckList::kTick,         e.Source,   e.Name,   e.Licence, depthText(e.DepthTop),
                             depthText(e.DepthBottom), e.SerialNo, QString()};
    for (int c = 0; c < 8; ++c) {
      auto* item = new QTableWidgetItem(texts[c]);
      item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      mBGlist->setItem(r, c, item);
    }
    mBGlist->item(r, 7)->setBackground(sketchColour(e.Colour));
  }
}

void Check_Map::legendPressed(int row, int column, bool leftButton) {
  const int i = row - 1;
  if (i < 0 || i >= mSketch.items().size()) return;
  SketchItem& item = mSketch.items()[i];
  if (column == 0) {
    if (!leftButton) return;
    // The cell text is the old state: a ticked cell gives shown = false and loses its tick, an
    // empty one the reverse.
    item.shown = mBGlist->item(i, 0)->text() != CheckList::kTick;
    mBGlist->item(i, 0)->setText(item.shown ? CheckList::kTick : QString());
  } else if (column == 7) {
    // Either mouse button opens the chooser, which starts from the cell's present colour; a
    // cancelled choice leaves cell and sketch as they were.
    const std::optional<QColor> chosen = chooseColour(mBGlist->item(i, 7)->background().color());
    if (!chosen) return;
    mBGlist->item(i, 7)->setBackground(*chosen);
    item.colour = sketchRgb(*chosen);
  } else {
    return;
  }
  mMinePic->update();
}

bool Check_Map::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mBGlist->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const QModelIndex index = mBGlist->indexAt(press->position().toPoint());
    if (index.isValid()) legendPressed(index.row() + 1, index.column(), press->button() == Qt::LeftButton);
    // The press is consumed even outside the cells, so the table itself does not act on it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void Check_Map::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The window stays square and at least 5000 twips wide.
  const int minimum = ui::twipsToPixels(5000, this);
  // The width rules: 600 by 400 pixels becomes 600 by 600, and a change of the height alone is
  // undone. mSquaring stops the resize made here from starting another one.
  const int side = std::max(width(), minimum);
  if (!mSquaring && (side != width() || side != height())) {
    mSquaring = true;
    resize(side, side);
    mSquaring = false;
  }
  layoutControls();
}

void Check_Map::layoutControls() {
  const int innerWidth = width();
  const int innerHeight = height();
  const int margin = ui::twipsToPixels(150, this);
  const int pictureWidth = std::max(0, innerWidth - 2 * margin);
  // The picture keeps a ratio of 7 to 5; the legend takes the height left after two button heights
  // are set aside for the button row.
  const int pictureHeight = pictureWidth * 5 / 7;
  mMinePic->setGeometry(margin, margin, pictureWidth, pictureHeight);
  const QSize button = mCommand1[0]->sizeHint().expandedTo(QSize(ui::twipsToPixels(1100, this), 0));
  const int listTop = margin + pictureHeight + ui::twipsToPixels(30, this);
  mBGlist->setGeometry(margin, listTop, pictureWidth, std::max(0, innerHeight - listTop - 2 * button.height()));
  // Left edges in button widths from the right margin: 4, 2.5 and 1 leave half a button between
  // neighbours and end the last one at the margin.
  const double steps[] = {4, 2.5, 1};
  for (int i = 0; i < 3; ++i)
    mCommand1[i]->setGeometry(int(innerWidth - margin - steps[i] * button.width()),
                              int(innerHeight - 1.4 * button.height()), button.width(), button.height());
  mMinePic->update();
}

void Check_Map::Print_Sketch() {
  // The window's own printer is made at the first print without a given one and kept for later
  // prints.
  if (!mPrinter && !mOwnPrinter) mOwnPrinter = std::make_unique<printing::ProgramPrinter>();
  printOverlapSketch(mPrinter ? *mPrinter : *mOwnPrinter, paperManual, mSketch, mList, this);
}

}  // namespace veridane::checks
