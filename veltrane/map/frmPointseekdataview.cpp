/*
 * Shows the attributes of one picked map entity as a grid of name and value rows, with a panel for
 * choosing the fields. setFields fills the tick list, RemoteFillData reads the ticked fields for
 * an id, and confirmFields can repeat that read for the last id once the choice has changed.
 * mLongText runs parallel to the grid rows and tells which values showLongValue may open in VTEXT,
 * a text box laid over the cell. TableName and oldLayerName steer the read, so they must be set
 * before it.
 */
#include "veltrane/map/frmPointseekdataview.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/ProgramSetup.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/map/PointSeekRows.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace mapwindow {

namespace {

int px(double twips) {
  return ui::twipsToPixels(twips);
}

// Sizes may be fractional, such as 7.5 or 9.75, hence setPointSizeF.
QFont songFont(double points, bool bold = false) {
  QFont font(ui::substituteFontFamily(QStringLiteral("宋体")));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// Smallest window size in twips. The 5775 by 4365 requested at construction is therefore raised by
// Qt to a height of 5000.
constexpr double kMinWidth = 4000;
constexpr double kMinHeight = 5000;

}  // namespace

frmPointseekdataview::frmPointseekdataview(const glossary::CodeCaches& caches, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), mCaches(caches) {
  setWindowTitle(QStringLiteral("点选查询结果"));
  setSizeGripEnabled(true);
  setMinimumSize(px(kMinWidth), px(kMinHeight));
  // Qt holds the resize event of a window not yet shown back until it is shown, so resizeEvent
  // first runs when the child widgets exist.
  resize(px(5775), px(4365));

  Label1 = new QLabel(this);
  ui::placeInTwips(Label1, 120, 90, 2685, 255);
  Command1 = new QPushButton(QStringLiteral("字 段"), this);
  ui::placeInTwips(Command1, 4560, 30, 975, 315);

  Framepointseek = new QGroupBox(this);
  Framepointseek->setFont(songFont(9, true));
  ui::placeInTwips(Framepointseek, 60, 270, 5475, 4035);
  MSFG_point = new QTableWidget(0, 2, Framepointseek);
  MSFG_point->setFont(songFont(10));
  MSFG_point->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFG_point->verticalHeader()->hide();
  MSFG_point->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  MSFG_point->horizontalHeader()->setFixedHeight(px(300));
  MSFG_point->setHorizontalHeaderLabels({QStringLiteral("名 称"), QStringLiteral("     内 容")});
  MSFG_point->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
  MSFG_point->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  MSFG_point->move(px(100), px(250));
  // Lets eventFilter see the focus return to the grid, which is the sign to hide VTEXT.
  MSFG_point->installEventFilter(this);

  Frame1 = new QGroupBox(this);
  ui::placeInTwips(Frame1, 3360, 270, 2175, 2895);
  List1 = new QListWidget(Frame1);
  ui::placeInTwips(List1, 60, 120, 2055, 2310);
  const QFont small = songFont(7.5);
  auto* ok = new QPushButton(QStringLiteral("确定"), Frame1);
  ok->setFont(small);
  ui::placeInTwips(ok, 120, 2490, 900, 315);
  auto* cancel = new QPushButton(QStringLiteral("取消"), Frame1);
  cancel->setFont(small);
  ui::placeInTwips(cancel, 1140, 2490, 900, 315);
  Frame1->hide();

  // VTEXT belongs to the dialog and not to the grid, so it can reach beyond the cell and past the
  // grid's edge.
  VTEXT = new QPlainTextEdit(this);
  VTEXT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  VTEXT->setReadOnly(true);
  VTEXT->hide();

  connect(Command1, &QPushButton::clicked, this, &frmPointseekdataview::toggleFieldChooser);
  connect(ok, &QPushButton::clicked, this, &frmPointseekdataview::confirmFields);
  connect(cancel, &QPushButton::clicked, Frame1, &QWidget::hide);
  connect(MSFG_point, &QTableWidget::cellDoubleClicked, this, &frmPointseekdataview::showLongValue);
  // The box is placed over a cell once and does not follow it, so scrolling in either direction
  // hides it.
  connect(MSFG_point->verticalScrollBar(), &QScrollBar::valueChanged, VTEXT, &QWidget::hide);
  connect(MSFG_point->horizontalScrollBar(), &QScrollBar::valueChanged, VTEXT, &QWidget::hide);
}

void frmPointseekdataview::clearAll() {
  clearRows();
  List1->clear();
}

// ticked may be shorter than names: three names with a single true give one checked and two
// unchecked entries. The order of the names counts, since RemoteFillData passes on row positions
// and not texts.
void frmPointseekdataview::setFields(const QStringList& names, const std::vector<bool>& ticked) {
  List1->clear();
  for (qsizetype k = 0; k < names.size(); ++k) {
    auto* item = new QListWidgetItem(names[k], List1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(size_t(k) < ticked.size() && ticked[size_t(k)] ? Qt::Checked : Qt::Unchecked);
  }
}

QString frmPointseekdataview::Tran_AreaStr_XY(const QString& text) {
  return pointseek::Tran_AreaStr_XY(text);
}

// isHidden looks at the frame's own state, so the answer holds even while the whole window is not
// shown.
bool frmPointseekdataview::fieldChooserShown() const {
  return !Frame1->isHidden();
}

// Rows and flags are emptied together because showLongValue uses the grid row as index into
// mLongText.
void frmPointseekdataview::clearRows() {
  MSFG_point->setRowCount(0);
  mLongText.clear();
}

// Empties the grid first, so it stays empty when no field is ticked, the database does not open or
// no rows come back. The ticks are gathered as zero-based positions in List1.
void frmPointseekdataview::RemoteFillData(qint64 oid) {
  clearRows();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<int> ticked;
  for (int k = 0; k < List1->count(); ++k)
    if (List1->item(k)->checkState() == Qt::Checked) ticked.push_back(k);
  // Kept even if the read brings nothing, so that confirmFields can ask for the same entity again.
  mShownOid = oid;
  std::vector<pointseek::AttributeRow> rows;
  db::DbResult read;
  if (!ticked.empty()) {
    db::Connection connection;
    if (connection.openFile(ProgramFolder::filePath(QStringLiteral("RemoteMapData.MDB"))).ok) {
      const auto found =
          pointseek::attributeRows(connection, TableName, oid, ticked, pointseek::remoteKindOf(oldLayerName), mCaches);
      read = found.error();
      rows = *found;
    }
  }
  if (!rows.empty()) {
    // Painting is held back while the rows are filled. layoutGrid has to come before the loop,
    // because it creates the rows and sizes mLongText.
    MSFG_point->setUpdatesEnabled(false);
    layoutGrid(int(rows.size()));
    const QFont cellFont = songFont(9.75);
    for (int r = 0; r < int(rows.size()); ++r) {
      auto* name = new QTableWidgetItem(rows[size_t(r)].name);
      name->setFont(cellFont);
      name->setForeground(QColor(0, 0, 255));
      name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      auto* value = new QTableWidgetItem(rows[size_t(r)].value);
      value->setFont(cellFont);
      value->setForeground(Qt::black);
      value->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      MSFG_point->setItem(r, 0, name);
      MSFG_point->setItem(r, 1, value);
      MSFG_point->setRowHeight(r, px(280));
      mLongText[size_t(r)] = rows[size_t(r)].longText;
    }
    MSFG_point->setUpdatesEnabled(true);
  }
  // The wait cursor is removed before the message box opens, which would otherwise show it as
  // well.
  QApplication::restoreOverrideCursor();
  if (!read) ui::critical(this, db::errorText(read));
}

// Gives the grid and mLongText the same length, with the flags off. At the grid's 10 points column
// 0 gets 150 * 10 = 1500 twips, and column 1 takes the remaining width less 50 twips, but not
// below zero.
void frmPointseekdataview::layoutGrid(int dataRows) {
  MSFG_point->setRowCount(dataRows);
  mLongText.assign(size_t(dataRows), false);
  // Column 0 is 150 twips per point of the grid's font.
  const int first = px(std::nearbyint(150 * MSFG_point->font().pointSizeF()));
  MSFG_point->setColumnWidth(0, first);
  MSFG_point->setColumnWidth(1, std::max(0, MSFG_point->width() - first - px(50)));
}

// The panel lies over the grid, so it is raised before its visibility is flipped.
void frmPointseekdataview::toggleFieldChooser() {
  VTEXT->hide();
  Frame1->raise();
  Frame1->setVisible(Frame1->isHidden());
}

// Two ticked names a and b end up as "a,b" in fldname_str. The grid is filled again only for a
// layer whose name starts with 远程; for another layer it stays empty.
void frmPointseekdataview::confirmFields() {
  clearRows();
  QStringList names;
  for (int k = 0; k < List1->count(); ++k)
    if (List1->item(k)->checkState() == Qt::Checked) names << List1->item(k)->text();
  fldname_str = names.join(QLatin1Char(','));
  if (oldLayerName.startsWith(QStringLiteral("远程"))) RemoteFillData(mShownOid);
  Frame1->hide();
}

// Answers a double click in the value column, and only for a row flagged as long. The row is
// compared with the size of mLongText before it is used as an index.
void frmPointseekdataview::showLongValue() {
  const int row = MSFG_point->currentRow();
  if (MSFG_point->currentColumn() != 1 || row < 0 || row >= int(mLongText.size()) || !mLongText[size_t(row)]) return;
  // visualRect counts from the grid's viewport while VTEXT is placed in the dialog, so the corner
  // is translated. The box becomes as wide as the cell and five rows high.
  const QRect cell = MSFG_point->visualRect(MSFG_point->model()->index(row, 1));
  const QPoint topLeft = MSFG_point->viewport()->mapTo(this, cell.topLeft());
  VTEXT->setGeometry(topLeft.x(), topLeft.y(), cell.width(), 5 * cell.height());
  const QString text = MSFG_point->item(row, 1) ? MSFG_point->item(row, 1)->text() : QString();
  const bool corners = MSFG_point->item(row, 0) && MSFG_point->item(row, 0)->text() == QStringLiteral("区域坐标");
  // The corner list may be edited for reading; nothing is stored.
  VTEXT->setReadOnly(!corners);
  // Corner coordinates are first turned into a list according to the layer's kind; the limit of
  // 4000 characters applies to the text after that step.
  VTEXT->setPlainText((corners ? pointseek::cornerList(pointseek::remoteKindOf(oldLayerName), text) : text).left(4000));
  VTEXT->raise();
  VTEXT->show();
  // With the focus in VTEXT, a later click on the grid raises FocusIn there, which closes the box.
  VTEXT->setFocus();
}

// Fits the grid and its frame to the new size and hides VTEXT, whose cell may have changed. The
// field panel keeps its right edge on that of the button: with the starting values 4560 - (2175 -
// 975) = 3360, its original x.
void frmPointseekdataview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  VTEXT->hide();
  const int inner = px(120);
  Framepointseek->resize(width() - inner, height() - inner - Command1->height());
  MSFG_point->resize(Framepointseek->width() - px(200), Framepointseek->height() - px(330));
  // Column 0 keeps its width, so column 1 absorbs the whole change and stops at zero in a narrow
  // window.
  MSFG_point->setColumnWidth(1, std::max(0, MSFG_point->width() - MSFG_point->columnWidth(0) - px(50)));
  Command1->move(Framepointseek->x() + Framepointseek->width() - Command1->width(), Command1->y());
  Frame1->move(Command1->x() - (Frame1->width() - Command1->width()), Frame1->y());
}

// Only observes: the event still goes on to the grid.
bool frmPointseekdataview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MSFG_point && event->type() == QEvent::FocusIn) VTEXT->hide();
  return QDialog::eventFilter(watched, event);
}

}  // namespace mapwindow
