/*
 * Shows the details of a traced record, with a panel of record icons on the left and four pages
 * for basic data, sketch, coordinates and approval on the right. Load_Outlines and Build_Panel
 * walk the generations in the same order and skip the same kind, so equal positions in mOverlaps,
 * mOutlines, mRecords, mIcons and mChecks mean the same record. Select_Icon fills the pages and
 * has the sketch redrawn, while ticks and the display mode lead straight to Refresh_Sketch. Icon
 * and tick-box numbers passed between methods count from 1, the lists from 0.
 */
#include "veridane/history/ZS_SPForm.h"

#include "common/core/runtime/VbFormat.h"
#include "common/gui/ui/HelpWindow.h"
#include "veridane/checks/CheckState.h"
#include "veridane/history/AreaRows.h"
#include "veridane/history/DetailPanelGeometry.h"
#include "veridane/history/HistoryState.h"
#include "veridane/history/KindIcons.h"
#include "veridane/history/ZS_Module.h"
#include "veridane/shell/VeridaneState.h"
#include "veridane/shell/helpers/CodeTexts.h"
#include "veridane/shell/helpers/CoordTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace veridane {

using namespace detailpanel;

namespace {

constexpr int kSketchWidth = 6900;  // the sketch page, twips
constexpr int kSketchHeight = 5695;
// Side of the red selection frame in twips; Select_Icon centres it on the icon, so it should stay
// larger than kIconSize to remain visible around it.
constexpr int kSelFrame = 460;

QString projectTypeWord(int kind) {
  static const char* const words[] = {"", "新立", "变更", "延续", "换证"};
  // Kind 2 gives 变更; kinds outside 1 to 4 give an empty text, and the range test also keeps the
  // index inside the array.
  return kind >= 1 && kind <= 4 ? QString::fromUtf8(words[kind]) : QString();
}

}  // namespace

ZS_SPForm::ZS_SPForm(VeridaneState& state, HistoryState& history, QList<OverlapItem>& overlaps, QWidget* parent)
    : QDialog(parent), mState(state), mHistory(history), mOverlaps(overlaps), mPanel(new QGraphicsScene(this)) {
  setWindowTitle(QStringLiteral("项目基本信息"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The order is fixed: the pages must exist before a record can be shown, and the outlines and
  // icons before one can be selected.
  buildPages();
  Load_Outlines();
  Build_Panel();
  // The first icon with the wanted licence is selected. If none has it, as for a licence whose
  // only record is a cancellation, no record is selected and the pages stay empty.
  for (int i = 1; i <= iconCount(); ++i)
    if (mRecords[i - 1]->licence == mHistory.gDetailLicence) {
      Select_Icon(i);
      break;
    }
  mTabs->setCurrentIndex(0);
}

ZS_SPForm::~ZS_SPForm() = default;

void ZS_SPForm::buildPages() {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* title = new QPushButton(QStringLiteral("项 目 选 择"), this);
  left->addWidget(title);
  auto* view = new QGraphicsView(mPanel, this);
  view->setObjectName(QStringLiteral("MyPic"));
  const double pixelsPerTwip = logicalDpiX() / 1440.0;
  view->setTransform(QTransform::fromScale(pixelsPerTwip, pixelsPerTwip));
  view->setFixedSize(int(kPanelWidth * pixelsPerTwip) + 4, int(kPanelHeight * pixelsPerTwip) + 4);
  view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  mPanel->setSceneRect(0, 0, kPanelWidth, kPanelHeight);
  left->addWidget(view);
  auto* settings = new QGroupBox(QStringLiteral("简 图 显 示 设 置"), this);
  auto* settingsLayout = new QGridLayout(settings);
  mMode[0] = new QRadioButton(QStringLiteral("按单项目方式显示"), settings);
  mMode[1] = new QRadioButton(QStringLiteral("全部项目显示"), settings);
  // Checked before the connection below is made, so the mode handler does not run while there are
  // no records yet.
  mMode[0]->setChecked(true);
  auto* group = new QButtonGroup(this);
  group->addButton(mMode[0]);
  group->addButton(mMode[1]);
  mTickButtons[0] = new QPushButton(QStringLiteral("全 选"), settings);
  mTickButtons[1] = new QPushButton(QStringLiteral("全不选"), settings);
  settingsLayout->addWidget(mMode[0], 0, 0, 1, 2);
  settingsLayout->addWidget(mMode[1], 1, 0, 1, 2);
  settingsLayout->addWidget(mTickButtons[0], 2, 0);
  settingsLayout->addWidget(mTickButtons[1], 2, 1);
  left->addWidget(settings);
  layout->addLayout(left);
  for (QPushButton* b : mTickButtons) b->setEnabled(false);
  // The second button's toggled signal covers both directions, because choosing the first button
  // switches the second off and sends false.
  connect(mMode[1], &QRadioButton::toggled, this, [this](bool all) { setAllRecords(all); });
  connect(mTickButtons[0], &QPushButton::clicked, this, [this] { tickAll(true); });
  connect(mTickButtons[1], &QPushButton::clicked, this, [this] { tickAll(false); });
  // The scene's selection serves as a click on an icon. It is cleared at once so that the same
  // icon can be clicked again, and the blocker keeps that clearing from calling this handler a
  // second time.
  connect(mPanel, &QGraphicsScene::selectionChanged, this, [this] {
    const QList<QGraphicsItem*> chosen = mPanel->selectedItems();
    if (chosen.isEmpty()) return;
    // The cast gives null for an item that is no pixmap; null is not in mIcons, so the index is -1
    // and nothing is selected.
    const int index = int(mIcons.indexOf(qgraphicsitem_cast<QGraphicsPixmapItem*>(chosen.first())));
    const QSignalBlocker quiet(mPanel);
    mPanel->clearSelection();
    if (index >= 0) Select_Icon(index + 1);
  });

  auto* right = new QVBoxLayout;
  mTabs = new QTabBar(this);
  mTabs->setObjectName(QStringLiteral("Tab1"));
  // The tabs must stand in the order in which the pages are added below, since the tab's index is
  // used directly as the page's index.
  for (const char* caption : {"基本信息", " 简  图 ", "区域坐标", "审批信息"})
    mTabs->addTab(QString::fromUtf8(caption));
  right->addWidget(mTabs);
  mPages = new QStackedWidget(this);
  mPages->addWidget(basicPage());
  mSketch = new QLabel(this);
  mSketch->setObjectName(QStringLiteral("PIC1_1"));
  mSketch->setFixedSize(int(kSketchWidth * pixelsPerTwip), int(kSketchHeight * pixelsPerTwip));
  mSketch->setStyleSheet(QStringLiteral("background: white;"));
  mPages->addWidget(mSketch);
  mGrid = new QTableWidget(this);
  mGrid->setObjectName(QStringLiteral("Area_Flex"));
  mGrid->verticalHeader()->hide();
  mPages->addWidget(mGrid);
  mPages->addWidget(approvalPage());
  right->addWidget(mPages, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* quit = new QPushButton(QStringLiteral("退 出"), this);
  auto* help = new QPushButton(QStringLiteral("帮 助"), this);
  buttons->addWidget(quit);
  buttons->addWidget(help);
  right->addLayout(buttons);
  layout->addLayout(right, 1);
  connect(mTabs, &QTabBar::currentChanged, mPages, &QStackedWidget::setCurrentIndex);
  connect(quit, &QPushButton::clicked, this, &QDialog::accept);
  connect(help, &QPushButton::clicked, this, [] { ui::HelpWindow::showContext(0); });
  // Gives the empty grid its headings before a record is chosen; it needs mGrid, so it cannot move
  // ahead of the grid's creation.
  Fill_Area_Flex({});
}

QWidget* ZS_SPForm::basicPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* heading = new QLabel(QStringLiteral("固体采矿权项目基本信息"), page);
  QFont big = heading->font();
  big.setPointSizeF(18);
  big.setBold(true);
  heading->setFont(big);
  heading->setAlignment(Qt::AlignCenter);
  layout->addWidget(heading);
  auto* table = new QGridLayout;
  // Row, caption and value label of the left column, and of the right one where the row has it.
  const struct {
    const char* caption;
    int value;
    const char* rightCaption;
    int rightValue;
  } rows[] = {
      {"矿 山 名 称", 0, nullptr, -1},     {"许 可 证 号", 1, "项目状态", 2},   {"采 矿 权 人", 3, nullptr, -1},
      {"开采主矿种", 4, nullptr, -1},      {"其它主矿种", 5, nullptr, -1},      {"有 效 期 限", 6, "所在行政区", 7},
      {"有效期起/止", 8, nullptr, -1},     {"矿权终止时间", 9, "经济类型", 17}, {"签 发 时 间", 10, "面积(km²)", 11},
      {"设 计 年 限", 12, "设计规模", 13}, {"开 采 方 式", 14, "项目类型", 15}, {"原许可证号", 16, nullptr, -1}};
  // The labels are made in number order first, so that the rows can place them in any order: label
  // 17 stands beside label 9. The numbers are also the positions in fillBasic's list of values, so
  // a new field has to be added in both.
  for (int n = 0; n < 18; ++n) {
    auto* value = new QLabel(page);
    value->setObjectName(QStringLiteral("T1LAB_%1").arg(n));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mValues << value;
  }
  int r = 0;
  for (const auto& row : rows) {
    table->addWidget(new QLabel(QString::fromUtf8(row.caption), page), r, 0);
    // A value without a right-hand partner spans the three remaining columns.
    table->addWidget(mValues[row.value], r, 1, 1, row.rightCaption ? 1 : 3);
    if (row.rightCaption) {
      table->addWidget(new QLabel(QString::fromUtf8(row.rightCaption), page), r, 2);
      table->addWidget(mValues[row.rightValue], r, 3);
    }
    ++r;
  }
  table->setColumnStretch(1, 1);
  table->setColumnStretch(3, 1);
  layout->addLayout(table);
  layout->addStretch();
  return page;
}

QWidget* ZS_SPForm::approvalPage() {
  auto* page = new QWidget(this);
  auto* layout = new QGridLayout(page);
  // The order is that of the approval texts in Show_Record: box 0 takes the signer, box 1 the
  // issue date, box 5 the opinion. Screen positions can change freely, the order cannot.
  const struct {
    const char* caption;
    int row, column, span;
    bool multiLine;
  } boxes[] = {{"签 发:", 0, 0, 1, true},   {"签发时间:", 2, 0, 1, false}, {"复 核:", 0, 1, 1, true},
               {"审 核:", 3, 0, 1, true},   {"复 查:", 3, 1, 1, true},     {"审查意见:", 5, 0, 2, true},
               {"审查人:", 7, 0, 1, false}, {"审查日期:", 7, 1, 1, false}};
  for (int n = 0; n < 8; ++n) {
    auto* box = new QPlainTextEdit(page);
    box->setObjectName(QStringLiteral("T1Txt_%1").arg(n));
    box->setReadOnly(true);
    if (!boxes[n].multiLine) box->setFixedHeight(28);
    mApproval << box;
    auto* cell = new QVBoxLayout;
    cell->addWidget(new QLabel(QString::fromUtf8(boxes[n].caption), page));
    cell->addWidget(box);
    layout->addLayout(cell, boxes[n].row, boxes[n].column, 1, boxes[n].span);
  }
  return page;
}

void ZS_SPForm::Load_Outlines() {
  mOverlaps.clear();
  mOutlines.clear();
  mRecords.clear();
  // One extent is handed to every parse and later maps every outline, so the records keep their
  // relative place and size in the sketch.
  mExtent = OutlineExtent();
  const ProjectHistory& h = mHistory.gProjectHistory;
  for (int r = 0; r < h.RowCount && r < h.Rows.size(); ++r)
    for (const HistoryEntry& e : h.Rows[r].Entries) {
      if (e.Kind == 7) continue;  // a cancellation has no icon and no outline
      OverlapItem item;
      item.Area = e.area;
      item.Licence = e.licence;
      item.Numbered = true;
      mOverlaps << item;
      mOutlines.emplace_back();
      // mOutlines.back() is passed by reference for this call only; the next emplace_back may move
      // the outlines.
      Parse_Outline(e.area, true, mOutlines.back(), mExtent, this);
      // These are pointers into the shared history, so it must not be traced again or rearranged
      // while this window is open.
      mRecords << &e;
    }
}

void ZS_SPForm::Build_Panel() {
  const ProjectHistory& h = mHistory.gProjectHistory;
  const int spacing = rowSpacing(h.RowCount);
  const double twipsPerPixel = 1440.0 / logicalDpiX();
  for (int r = 0; r < h.RowCount && r < h.Rows.size(); ++r) {
    const QList<HistoryEntry>& entries = h.Rows[r].Entries;
    for (int j = 0; j < entries.size(); ++j) {
      if (entries[j].Kind == 7) continue;
      // The place is reckoned from the full row, cancellations included, so a skipped record
      // leaves a gap on the panel but uses up no icon number.
      const int left = iconLeft(j, int(entries.size()));
      const int top = rowTop(r, spacing);
      const QPixmap picture = kindicons::icon(entries[j].Kind);
      auto* icon = mPanel->addPixmap(picture);
      // Brings a picture of any pixel width to kIconSize twips on the panel.
      icon->setScale(double(kIconSize) / picture.width());
      icon->setTransformationMode(Qt::SmoothTransformation);
      icon->setPos(left, top);
      // More than a hint: Find_Icon and Select_Icon read the licence back from the tooltip, and
      // pickedEntry reads the NodeId from data(0). Wording added to the tooltip would break the
      // look-up.
      icon->setToolTip(entries[j].licence);
      icon->setData(0, entries[j].NodeId);
      icon->setFlag(QGraphicsItem::ItemIsSelectable);
      icon->setCursor(Qt::PointingHandCursor);
      mIcons << icon;
      auto* check = new QCheckBox;
      // Taken before the box is appended, so the first box gets 1, the same number as its icon.
      const int k = int(mChecks.size()) + 1;
      connect(check, &QCheckBox::clicked, this, [this, k](bool ticked) { setTicked(k, ticked); });
      QGraphicsProxyWidget* proxy = mPanel->addWidget(check);
      // The box measures itself in pixels while the scene is in twips. At 96 dpi this scale of 15
      // cancels the view's 1/15, so the box appears at its normal size.
      proxy->setScale(twipsPerPixel);
      const double checkTwips = check->sizeHint().width() * twipsPerPixel;
      proxy->setPos(left - checkTwips - 60, top + (kIconSize - check->sizeHint().height() * twipsPerPixel) / 2);
      mChecks << check;
    }
  }
  QPen pen(QColor(0, 0, 0xff));
  // A cosmetic pen keeps its width in pixels; otherwise the view's scale would shrink the line to
  // a fraction of one.
  pen.setCosmetic(true);
  // A second pass, because a child's icon lies in a later row and does not exist while its
  // parent's row is being built.
  for (int r = 0; r < h.RowCount && r < h.Rows.size(); ++r)
    for (const HistoryEntry& e : h.Rows[r].Entries) {
      if (e.ChildIds.isEmpty() || e.Kind == 7) continue;
      // Looked up by licence, so records sharing a licence all resolve to the first icon that
      // carries it.
      const int a = Find_Icon(e.licence);
      if (a == -1) continue;
      for (const QString& id : e.ChildIds.split(u',')) {
        const HistoryEntry* child = h.entry(id);
        const int b = child ? Find_Icon(child->licence) : -1;
        // A child without an icon of its own (a cancellation) may resolve to its parent: no line then.
        if (b == -1 || b == a) continue;
        const QRectF from = icon(a)->sceneBoundingRect(), to = icon(b)->sceneBoundingRect();
        // Runs from the middle of the parent's bottom edge to the middle of the child's top edge.
        // Half the parent's width serves for both, since the icons are scaled to the same width.
        mPanel->addLine(from.center().x(), from.bottom(), to.left() + from.width() / 2, to.top(), pen);
        ++mConnectors;
      }
    }
  QPen frame(QColor(0xff, 0, 0), 2);
  frame.setCosmetic(true);
  mSelShp = mPanel->addRect(0, 0, kSelFrame, kSelFrame, frame);
  mSelShp->setPos(790, 1180);
  // Keeps the frame above the icons, which stay at the default height of 0.
  mSelShp->setZValue(5);
}

int ZS_SPForm::Find_Icon(const QString& licence) const {
  for (int k = 0; k < mIcons.size(); ++k)
    if (mIcons[k]->toolTip() == licence) return k + 1;
  return -1;
}

void ZS_SPForm::Select_Icon(int i) {
  const QGraphicsPixmapItem* item = icon(i);
  // An index without an icon changes nothing, so the earlier selection and its pages remain.
  if (!item) return;
  // Half the difference in size is taken off on both axes: an icon 400 wide would put the frame 30
  // to the left of it and 30 above.
  mSelShp->setPos(item->pos() - QPointF((kSelFrame - kIconSize) / 2.0, (kSelFrame - kIconSize) / 2.0));
  mSelIndex = i;
  // Must be set before Refresh_Sketch, because Apply_Show_Mode compares each record's licence with
  // it to find the picked one.
  mSelLicence = item->toolTip();
  Show_Record();
  Refresh_Sketch(false);
}

const HistoryEntry* ZS_SPForm::pickedEntry() const {
  const QGraphicsPixmapItem* item = icon(mSelIndex);
  // Uses the NodeId and not the licence, so that of two records with one licence the clicked one
  // is shown.
  return item ? mHistory.gProjectHistory.entry(item->data(0).toString()) : nullptr;
}

void ZS_SPForm::Show_Record() {
  const HistoryEntry* e = pickedEntry();
  if (!e) return;
  fillBasic(*e);
  const QString approval[] = {e->signer,    e->issued,  e->checker,  e->auditor,
                              e->rechecker, e->opinion, e->examiner, e->examDate};
  for (int n = 0; n < 8; ++n) mApproval[n]->setPlainText(approval[n]);
  // Works on a copy, so the conversion cannot alter the entry in the shared history.
  QString area = e->area;
  Fill_Area_Flex(area.isEmpty() ? QString() : Tran_AreaStr_Text(area));
}

void ZS_SPForm::fillBasic(const HistoryEntry& e) {
  // The position in this list is the label's number from basicPage. The validity dates are joined
  // by "～", which stands alone when both are empty.
  const QString values[] = {e.mineName, e.licence, e.State == 1 ? QStringLiteral("登记") : QStringLiteral("档案"),
                            e.holder, GetMineralName2(mState.gMineralCache, e.mineral), e.otherMinerals, e.validPeriod,
                            e.district, e.validFrom + QStringLiteral("～") + e.validTo, e.endTime, e.issued,
                            vb::cStr(e.areaKm2), e.designYears, e.designScale, e.miningMethod, projectTypeWord(e.Kind),
                            e.oldLicence,
                            // Code 0 is the heading row of the category: a record without an economic type shows none.
                            e.ecoType == 0 ? QString() : ZS_Module::Get_Dic_Name2(mState.gDicCache, 1, e.ecoType)};
  for (int n = 0; n < 18; ++n) mValues[n]->setText(values[n]);
}

void ZS_SPForm::Fill_Area_Flex(const QString& coordText) {
  const AreaRows read = readAreaRows(coordText);
  mGrid->clear();
  mGrid->setColumnCount(6);
  // One row more than there are points: four points give five rows, the last one blank, and no
  // points give a single blank row.
  mGrid->setRowCount(int(read.rows.size()) + 1);
  mGrid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("拐点号"), read.heading(2), read.heading(3),
                                    QStringLiteral("矿体标识"), QStringLiteral("性质")});
  const int widths[] = {400, 800, 1800, 1800, 1000, 400};
  // The widths are in twips: at 96 dpi 1800 becomes 120 pixels, and 800 becomes 53 with the
  // fraction cut off.
  for (int c = 0; c < 6; ++c) mGrid->setColumnWidth(c, int(widths[c] * logicalDpiX() / 1440.0));
  for (int r = 0; r < read.rows.size(); ++r)
    for (int c = 0; c < 6; ++c) {
      auto* cell = new QTableWidgetItem(read.rows[r][c]);
      cell->setTextAlignment(c < 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
      mGrid->setItem(r, c, cell);
    }
}

void ZS_SPForm::setAllRecords(bool all) {
  for (QPushButton* b : mTickButtons) b->setEnabled(all);
  // For a direct call this brings the radio buttons into line. The resulting toggled signal enters
  // this method once more, but the button then agrees with all, so it goes no deeper.
  if (mMode[1]->isChecked() != all) mMode[all ? 1 : 0]->setChecked(true);
  if (mEventsOn) Refresh_Sketch(false);
}

void ZS_SPForm::tickAll(bool ticked) {
  // Holds back the tick handler while the boxes change, so that the sketch is drawn once at the
  // end and not for each box.
  mEventsOn = false;
  for (QCheckBox* c : mChecks) c->setChecked(ticked);
  mEventsOn = true;
  // true keeps the ticks just set; with false, Apply_Show_Mode would tick all the boxes again and
  // undo 全不选.
  Refresh_Sketch(true);
}

void ZS_SPForm::setTicked(int k, bool ticked) {
  // After a user's click the box already has the new state; the change is needed when the method
  // is called directly.
  if (QCheckBox* c = checkBox(k); c && c->isChecked() != ticked) c->setChecked(ticked);
  if (mEventsOn) Refresh_Sketch(true);
}

void ZS_SPForm::Refresh_Sketch(bool keepMode) {
  mEventsOn = false;
  // Skipped for changes of ticks, since applying the mode resets them. A new selection or a new
  // mode needs it, because both change which records are drawn and in what colour.
  if (!keepMode) Apply_Show_Mode();
  mEventsOn = true;
  Draw_Sketch();
}

void ZS_SPForm::Apply_Show_Mode() {
  const bool all = mMode[1]->isChecked();
  // With records A, B and C and B picked, the single mode draws B alone, in black, and enables
  // only its box. The mode for all records draws the three with B in red. Records that share the
  // picked licence count as picked together.
  for (size_t k = 0; k < mOutlines.size(); ++k) {
    QCheckBox* check = mChecks.value(int(k));
    const bool picked = mOverlaps.value(int(k)).Licence == mSelLicence;
    RecordOutline& o = mOutlines[k];
    // Either mode starts with the boxes ticked, so ticks removed by hand are lost when another
    // icon or mode is chosen.
    if (check) check->setChecked(true);
    if (all) {
      if (check) check->setEnabled(true);
      o.InSketch = true;
      o.Colour = picked ? QColor(0xff, 0, 0) : QColor(0, 0, 0);
    } else {
      o.Colour = QColor(0, 0, 0);
      o.InSketch = picked;
      if (check) check->setEnabled(picked);
    }
  }
}

QPixmap ZS_SPForm::sketch() const {
  return mSketch->pixmap();
}

void ZS_SPForm::Draw_Sketch() {
  const double pixelsPerTwip = logicalDpiX() / 1440.0;
  QPixmap page(mSketch->size());
  // A new pixmap has undefined contents. The filled page is also what remains when there is no
  // usable extent and the drawing below is passed over.
  page.fill(Qt::white);
  const SketchMapping m = sketchMapping(mExtent, kSketchWidth, kSketchHeight);
  if (m.D > 0) {
    // The painter lives inside this block so that it has finished with the page before the page is
    // handed to the label.
    QPainter p(&page);
    p.scale(pixelsPerTwip, pixelsPerTwip);
    // The picked record (red) goes on top of the others.
    for (const bool red : {false, true})
      for (size_t k = 0; k < mOutlines.size(); ++k) {
        const RecordOutline& o = mOutlines[k];
        const QCheckBox* check = mChecks.value(int(k));
        // A record is drawn when the mode includes it and its box is ticked; the last test sends
        // black outlines to the first round and red ones to the second.
        if (!o.InSketch || !check || !check->isChecked() || (o.Colour == QColor(0xff, 0, 0)) != red) continue;
        QPen pen(o.Colour, red ? 2 : 1);
        // Without this, the painter's scale would shrink the pen to a fraction of a pixel.
        pen.setCosmetic(true);
        p.setPen(pen);
        QPoint at;
        bool penDown = false;
        for (size_t i = 0; i < o.Lon.size(); ++i) {
          if (o.Lon[i] == 0) {
            penDown = false;
            continue;
          }
          const QPoint q = m.map(mExtent, o.Lon[i], o.Lat[i]);
          if (penDown) p.drawLine(at, q);
          at = q;
          penDown = true;
        }
      }
  }
  mSketch->setPixmap(page);
}

}  // namespace veridane
