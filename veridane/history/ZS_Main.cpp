/*
 * Runs the timeline dialog: a trace or the built-in example fills the shared ProjectHistory,
 * TimelineScene draws it, and a list shows one record per generation down to the traced one. The
 * history and mCurLicence are set first, then drawAll computes mRange and draws, because the
 * highlight and the scroll position depend on them. Refresh_All rebuilds the list around that
 * drawing, while Redraw keeps the list, which is what a click, a double-click or a new scale uses.
 * The icon menu and the basic-information button both end in showDetails, which hands the licence
 * to the detail window through HistoryState.
 */
#include "veridane/history/ZS_Main.h"

#include "common/gui/ui/HelpWindow.h"
#include "veridane/history/HistoryExample.h"
#include "veridane/history/HistoryState.h"
#include "veridane/history/TimelineScene.h"
#include "veridane/history/ZS_LEGEND.h"
#include "veridane/history/ZS_Module.h"
#include "veridane/history/ZS_SPForm.h"
#include "veridane/shell/VeridaneState.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace veridane {

using namespace timeline;

namespace {

// Held in mCurLicence while the example is on display; menuItems disables both menu items for it
// and iconMenu then leaves mChosenIndex alone.
const QString kExampleLicence = QStringLiteral("-1");

/// The licence of a record-list line: the text between its first "【" and the next "】".
QString licenceOfLine(const QString& line) {
  // In "【C100】North" the brackets stand at 0 and 5, so mid(1, 4) gives "C100". Brackets in the
  // mine name do no harm, since the first pair is the one used.
  const qsizetype open = line.indexOf(QStringLiteral("【"));
  if (open < 0) return {};
  const qsizetype close = line.indexOf(QStringLiteral("】"), open + 1);
  return close < 0 ? QString() : line.mid(open + 1, close - open - 1);
}

// Takes the column before the row, the reverse of addWidget's order.
QRadioButton* scaleOption(const QString& caption, QWidget* parent, QGridLayout* layout, int column, int row) {
  auto* option = new QRadioButton(caption, parent);
  layout->addWidget(option, row, column);
  return option;
}

}  // namespace

ZS_Main::ZS_Main(VeridaneState& state, HistoryState& history, QList<OverlapItem>& overlaps, QWidget* parent)
    : QDialog(parent), mState(state), mHistory(history), mOverlaps(overlaps), mScene(new TimelineScene(this)) {
  setWindowTitle(QStringLiteral("项目历史记录追溯"));
  // Must run before Refresh_All, which uses the list, the view, the trace options and the
  // auxiliary-line box without null checks.
  buildControls();
  if (mHistory.traced() && mState.gMainConn) {
    // The result is kept because Refresh_All leaves the list empty when it is -1 under the
    // archive-number option.
    mLoadResult = ZS_Module(*mState.gMainConn, this)
                      .Trace_By_Archive_No(mHistory.gProjectHistory, mHistory.gTraceLicence, mHistory.gTraceSerial);
    mCurLicence = mHistory.gTraceLicence;
  } else {
    Load_Example(mHistory.gProjectHistory);
    mCurLicence = kExampleLicence;
  }
  Refresh_All();
  // Set last: until then setHScale and setVScale return at once, so no scale change can draw a
  // half-built window.
  mLoaded = true;
}

ZS_Main::~ZS_Main() = default;

void ZS_Main::buildControls() {
  resize(1000, 700);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* scales = new QGroupBox(QStringLiteral(" 显示比例 "), this);
  auto* scaleLayout = new QGridLayout(scales);
  scaleLayout->addWidget(new QLabel(QStringLiteral("  横向   显示比例:"), scales), 0, 0, 4, 1);
  scaleLayout->addWidget(new QLabel(QStringLiteral("  纵向   显示比例:"), scales), 0, 2, 4, 1);
  // All eight scale buttons have the same parent, which would make them one exclusive set; the two
  // groups let a horizontal and a vertical choice stand side by side.
  auto* hGroup = new QButtonGroup(this);
  auto* vGroup = new QButtonGroup(this);
  const float hScales[] = {0.25f, 0.5f, 1.0f, 1.5f};
  const float vScales[] = {0.8f, 1.0f, 1.5f, 2.0f};
  for (int i = 0; i < 4; ++i) {
    QRadioButton* h = scaleOption(QStringLiteral("%1%").arg(int(hScales[i] * 100)), scales, scaleLayout, 1, i);
    QRadioButton* v = scaleOption(QStringLiteral("%1%").arg(int(vScales[i] * 100)), scales, scaleLayout, 3, i);
    h->setObjectName(QStringLiteral("Option1_%1").arg(i));
    v->setObjectName(QStringLiteral("Option2_%1").arg(i));
    // Index 2 of the horizontal scales and index 1 of the vertical ones are both 100%, matching
    // the initial 1 of mHScale and mVScale. A change to either array has to keep this match.
    h->setChecked(i == 2);
    v->setChecked(i == 1);
    hGroup->addButton(h);
    vGroup->addButton(v);
    // clicked comes from the user's action and not from setChecked, so presetting the options
    // above triggers no drawing. The scale is captured by value because the array ends with this
    // method.
    connect(h, &QRadioButton::clicked, this, [this, s = hScales[i]] { setHScale(s); });
    connect(v, &QRadioButton::clicked, this, [this, s = vScales[i]] { setVScale(s); });
  }
  top->addWidget(scales);
  auto* right = new QVBoxLayout;
  auto* listFrame = new QGroupBox(QStringLiteral(" 记录列表 "), this);
  auto* listLayout = new QVBoxLayout(listFrame);
  mList = new QListWidget(listFrame);
  mList->setObjectName(QStringLiteral("List1"));
  mList->setMaximumHeight(80);
  listLayout->addWidget(mList);
  right->addWidget(listFrame);
  auto* traceRow = new QHBoxLayout;
  const char* traceCaptions[] = {"按项目档案号追溯", "按原许可证号追溯"};
  for (int i = 0; i < 2; ++i) {
    mTraceOption[i] = new QRadioButton(QString::fromUtf8(traceCaptions[i]), this);
    traceRow->addWidget(mTraceOption[i]);
    connect(mTraceOption[i], &QRadioButton::clicked, this, [this, i] { trace(i); });
  }
  mTraceOption[0]->setChecked(true);
  traceRow->addStretch();
  right->addLayout(traceRow);
  top->addLayout(right, 1);
  layout->addLayout(top);

  mView = new QGraphicsView(mScene, this);
  mView->setObjectName(QStringLiteral("PIC1"));
  mView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  mView->setRenderHint(QPainter::Antialiasing);
  // The drawing is laid out in twips: 1440 to the inch at the screen's resolution.
  const double pixelsPerTwip = logicalDpiX() / 1440.0;
  // At 96 dpi the factor is 1/15, so a length of 1500 twips takes 100 pixels.
  mView->setTransform(QTransform::fromScale(pixelsPerTwip, pixelsPerTwip));
  layout->addWidget(mView, 1);

  auto* bottom = new QHBoxLayout;
  auto* basic = new QPushButton(QStringLiteral("基本信息"), this);
  mAuxLines = new QCheckBox(QStringLiteral("显示辅助时间轴"), this);
  mAuxLines->setChecked(true);
  auto* quit = new QPushButton(QStringLiteral("退 出"), this);
  auto* help = new QPushButton(QStringLiteral("帮 助"), this);
  bottom->addWidget(basic);
  bottom->addSpacing(40);
  bottom->addWidget(mAuxLines);
  bottom->addStretch();
  bottom->addWidget(quit);
  bottom->addWidget(help);
  layout->addLayout(bottom);

  // currentRowChanged also fires for the keyboard and for changes made by code, which is why
  // Refresh_All blocks the list's signals while it refills it.
  connect(mList, &QListWidget::currentRowChanged, this, [this](int row) { listClicked(row); });
  connect(mList, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { listDoubleClicked(mList->row(item)); });
  connect(mAuxLines, &QCheckBox::toggled, mScene, &TimelineScene::Show_Aux_Lines);
  connect(basic, &QPushButton::clicked, this, [this] {
    if (mList->currentRow() >= 0) showDetails(mList->currentRow() + 1);
  });
  connect(quit, &QPushButton::clicked, this, &QDialog::accept);
  connect(help, &QPushButton::clicked, this, [] { ui::HelpWindow::showContext(0); });
  connect(mScene, &TimelineScene::iconMenuRequested, this, &ZS_Main::iconMenu);
}

void ZS_Main::drawAll() {
  const bool traced = mHistory.traced();
  // Computed again for each drawing, since a trace may have replaced the records;
  // scrollToChosenLine later reads the same range, so the two must not drift apart.
  mRange = Get_Time_Range(mHistory.gProjectHistory, traced, QDate::currentDate());
  mScene->draw(mHistory.gProjectHistory, mRange, mHScale, mVScale, traced || mCurLicence == kExampleLicence,
               mCurLicence);
  // The box reports only changes, so its present state is applied again after a drawing.
  mScene->Show_Aux_Lines(mAuxLines->isChecked());
}

void ZS_Main::Refresh_All() {
  // Without the blocker, clearing, filling and choosing a line would each call listClicked, which
  // could redraw and change mCurLicence in the middle of the rebuild.
  const QSignalBlocker quiet(mList);
  mList->clear();
  // Drawn ahead of the early returns below, so the example and an empty trace still update the
  // scene although their list stays empty.
  drawAll();
  const ProjectHistory& h = mHistory.gProjectHistory;
  if (mTraceOption[0]->isChecked() && mLoadResult == -1) return;
  if (!mHistory.traced() || mCurLicence.isEmpty() || h.TracedPos == -1 || h.TracedRow == -1) return;
  for (int i = 0; i <= h.TracedRow && i < h.Rows.size(); ++i) {
    const QList<HistoryEntry>& entries = h.Rows[i].Entries;
    if (entries.isEmpty()) continue;
    // A generation with fewer records than the traced position shows its last one.
    const HistoryEntry& e = entries[std::min<qsizetype>(h.TracedPos, entries.size() - 1)];
    mList->addItem(QStringLiteral("【") + e.licence + QStringLiteral("】") + e.mineName);
  }
  if (mList->count() > 0) {
    mList->setCurrentRow(mList->count() - 1);
    // Called by hand because the signal is blocked. It does nothing when the last line already
    // carries the highlighted licence, and otherwise moves the highlight there and redraws.
    listClicked(mList->count() - 1);
  }
  scrollToChosenLine();
}

void ZS_Main::Redraw() {
  drawAll();
  scrollToChosenLine();
}

QString ZS_Main::lineLicence(int row) const {
  // Row -1, sent when no line is current, gives an empty licence, which both click handlers
  // ignore.
  const QListWidgetItem* item = row >= 0 ? mList->item(row) : nullptr;
  return item ? licenceOfLine(item->text()) : QString();
}

void ZS_Main::listClicked(int row) {
  const QString licence = lineLicence(row);
  // Choosing the line that is already highlighted costs no redraw and leaves mChosenIndex as it
  // was.
  if (licence.isEmpty() || licence == mCurLicence) return;
  mChosenIndex = row + 1;
  mCurLicence = licence;
  Redraw();
}

void ZS_Main::listDoubleClicked(int row) {
  const QString licence = lineLicence(row);
  // The click before it has made the line's licence the highlighted one: the re-trace compares with
  // the licence traced, so that a double-click on another generation traces that licence.
  if (licence.isEmpty() || licence == mHistory.gTraceLicence || !mState.gMainConn) return;
  mHistory.gTraceLicence = licence;
  // The stored serial belongs to the record traced before. trace passes it on and locate accepts a
  // match on serial or licence, so keeping it could lead a later trace back to the old record.
  mHistory.gTraceSerial.clear();
  mHistory.gTraceKind = 0;
  ZS_Module(*mState.gMainConn, this).Trace_By_Archive_No(mHistory.gProjectHistory, licence, {});
  mCurLicence = licence;
  Redraw();
}

void ZS_Main::trace(int option) {
  if (mHistory.traced() && mState.gMainConn) {
    ZS_Module module(*mState.gMainConn, this);
    if (option == 0)
      module.Trace_By_Archive_No(mHistory.gProjectHistory, mHistory.gTraceLicence, mHistory.gTraceSerial);
    else
      module.Trace_By_Old_Licence(mHistory.gProjectHistory, mHistory.gTraceLicence, mHistory.gTraceSerial);
    mCurLicence = mHistory.gTraceLicence;
  } else {
    Load_Example(mHistory.gProjectHistory);
    mCurLicence = kExampleLicence;
  }
  // Needed when the method is called directly and not by a click. It comes before Refresh_All,
  // which reads the option, and cannot start a second trace, since setChecked emits no clicked.
  if (!mTraceOption[option]->isChecked()) mTraceOption[option]->setChecked(true);
  Refresh_All();
}

void ZS_Main::setHScale(float scale) {
  if (!mLoaded) return;
  mHScale = scale;
  Redraw();
}

void ZS_Main::setVScale(float scale) {
  if (!mLoaded) return;
  mVScale = scale;
  Redraw();
}

void ZS_Main::scrollToChosenLine() {
  QScrollBar* bar = mView->horizontalScrollBar();
  const int chosen = mList->currentRow();
  // The last line (or none) shows the end of the axis, where the latest records stand.
  if (chosen < 0 || chosen == mList->count() - 1) {
    bar->setValue(bar->maximum());
    return;
  }
  const ProjectHistory& h = mHistory.gProjectHistory;
  // A list line is taken as the generation of the same number. Where that generation has no entry
  // at the traced position, the view stays where it is.
  if (chosen >= h.Rows.size() || h.TracedPos < 0 || h.TracedPos >= h.Rows[chosen].Count()) return;
  const std::optional<QDate> from = parseDate(h.Rows[chosen].Entries[h.TracedPos].validFrom);
  // A range of a single year would make the divisor below zero.
  if (!from || mRange.EndYear == mRange.StartYear) return;
  // The start year's share of the range becomes the same share of the scroll range: for 2000 to
  // 2020, a licence valid from 2005 and a maximum of 800, the bar goes to 5 * 800 / 20 = 200.
  bar->setValue(rnd(double(from->year() - mRange.StartYear) * bar->maximum() / (mRange.EndYear - mRange.StartYear)));
}

std::pair<bool, bool> ZS_Main::menuItems(int index) const {
  if (mCurLicence == kExampleLicence) return {false, false};
  const QGraphicsPixmapItem* icon = mScene->icon(index);
  const QString tag = icon ? icon->data(0).toString() : QString();
  if (!tag.contains(u'$')) return {true, false};
  // Follows the chain of single successors: the legend is offered at its end, not at a fork.
  const HistoryEntry* e = mHistory.gProjectHistory.entry(tag.left(tag.indexOf(u'$')));
  int steps = 0;
  // ChildIds without a comma is a single NodeId and can be looked up as it stands; a comma means a
  // fork and ends the walk. The step limit ends it too should the links ever form a circle.
  while (e && !e->ChildIds.isEmpty() && !e->ChildIds.contains(u',') && steps++ < 10000)
    e = mHistory.gProjectHistory.entry(e->ChildIds);
  // A chain 0000, 0100 whose last ChildIds is "0200,0201" disables the legend; a chain that ends
  // without children, or with an id that is not found, enables it.
  return {true, !e || !e->ChildIds.contains(u',')};
}

void ZS_Main::iconMenu(int index, const QPoint& at) {
  const auto [details, legend] = menuItems(index);
  if (mCurLicence != kExampleLicence) mChosenIndex = index;
  QMenu menu(QStringLiteral("条件(&D)"), this);
  QAction* detailItem = menu.addAction(QStringLiteral("项目基本信息(&J)"));
  menu.addSeparator();
  QAction* legendItem = menu.addAction(QStringLiteral("图例(&L)"));
  detailItem->setEnabled(details);
  legendItem->setEnabled(legend);
  // exec gives null when the menu is dismissed, which matches neither item, so nothing opens.
  QAction* chosen = menu.exec(at);
  if (chosen == detailItem) {
    showDetails(mChosenIndex);
  } else if (chosen == legendItem) {
    ZS_LEGEND legendWindow(this);
    legendWindow.exec();
  }
}

void ZS_Main::showDetails(int index) {
  const QGraphicsSimpleTextItem* label = mScene->label(index);
  if (!label) return;
  // Must be set before the window is constructed, because its constructor looks for this licence
  // to select the first icon.
  mHistory.gDetailLicence = label->text();
  ZS_SPForm details(mState, mHistory, mOverlaps, this);
  details.exec();
}

void ZS_Main::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The scroll maximum changes with the window's size, so a view that stood at the end of the axis
  // is moved to the new end. The condition matches the one in scrollToChosenLine; mList is null
  // until buildControls has made it.
  if (mList && (mList->count() == 0 || mList->currentRow() == mList->count() - 1))
    mView->horizontalScrollBar()->setValue(mView->horizontalScrollBar()->maximum());
}

void ZS_Main::done(int result) {
  // accept and reject both arrive here, so the drawing is cleared whether the window is closed by
  // its button, Escape or the title bar.
  mScene->Clear_Drawing();
  QDialog::done(result);
}

}  // namespace veridane
