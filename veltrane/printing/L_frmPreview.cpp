/*
 * Shows the loaded layout in a modal window and prints it, working throughout on the engine and
 * printer of one shared ReportContext. The constructor builds the widgets and then runs open,
 * which measures the printable area and sets mReady; while that is false the drawing surface stays
 * blank, and zooming and printing do nothing. Menu choices and toolbar commands change the
 * engine's page or the window's zoom and then ask PreviewView to repaint, which reads both afresh.
 * Scrolling moves the whole drawing surface behind the toolbar and bars. However the dialog ends,
 * done gives the engine header and the printer paper back once.
 */
#include "veltrane/printing/L_frmPreview.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/printing/L_FrmPreviewSetup.h"
#include "veltrane/printing/ReportContext.h"
#include "veltrane/printing/ReportEngine.h"
#include "veltrane/printing/ReportRenderer.h"
#include "veltrane/printing/ToolbarImages.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace report {

namespace {

// Must stay the single step for both scrolled and updateScrollMaxima, or the bars would stop short
// of the page's end or run past it.
constexpr double kScrollStep = 2000;  // twips per scroll step
// Each entry pairs the text shown with the key that chooseMenuEntry turns into a scale.
const char* const kZoomEntries[][2] = {{"25%", "p25"},   {"50%", "p50"},   {"75%", "p75"},   {"100%", "p100"},
                                       {"150%", "p150"}, {"200%", "p200"}, {"250%", "p250"}, {"300%", "p300"},
                                       {"400%", "p400"}, {"800%", "p800"}};

}  // namespace

/// picView: the drawing surface of the preview.
class PreviewView : public QWidget {
 public:
  // Zoom and readiness are held as references to the window's own members, so a change there shows
  // at the next paint without being passed on. The caller must hand over variables that live as
  // long as this widget, not temporaries.
  PreviewView(ReportContext& context, const double& zoom, const bool& ready, QWidget* parent)
      : QWidget(parent), mContext(context), mZoom(zoom), mReady(ready) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!mReady) return;
    ReportEngine& engine = mContext.engine;
    // The engine's part flags are shared with the other users of the context, so they are set for
    // the current page again before each drawing.
    engine.showContinuationParts(engine.currentPage);
    // Lines stay sharp on whole pixels; texts are smoothed.
    painter.setRenderHint(QPainter::TextAntialiasing);
    ReportRenderer(engine).drawView(painter, mZoom, engine.offsetsForPage(engine.currentPage));
  }

 private:
  ReportContext& mContext;
  const double& mZoom;
  const bool& mReady;
};

L_frmPreview::L_frmPreview(ReportContext& context, QWidget* parent) : QDialog(parent), mContext(context) {
  setWindowTitle(QStringLiteral("打印预览"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  mView = new PreviewView(context, mZoom, mReady, this);
  mHScroll = new QScrollBar(Qt::Horizontal, this);
  mVScroll = new QScrollBar(Qt::Vertical, this);
  mCorner = new QWidget(this);
  mCorner->setAutoFillBackground(true);
  buildToolbar();
  connect(mHScroll, &QScrollBar::valueChanged, this, &L_frmPreview::scrolled);
  connect(mVScroll, &QScrollBar::valueChanged, this, &L_frmPreview::scrolled);
  resize(ui::twipsToPixels(12000, this), ui::twipsToPixels(9000, this));
  // Comes last because it fills the page menu and sizes the view and both scroll bars, all created
  // above.
  open();
}

L_frmPreview::~L_frmPreview() = default;

// Defined here because PreviewView is only forward-declared in the header, where its conversion to
// QWidget is unknown.
QWidget* L_frmPreview::view() const {
  return mView;
}

void L_frmPreview::buildToolbar() {
  mToolbar = new QToolBar(this);
  mToolbar->setIconSize(QSize(24, 24));
  mZoomButton = new QToolButton(mToolbar);
  mZoomButton->setToolTip(QStringLiteral("浏览比例设置"));
  mZoomButton->setPopupMode(QToolButton::InstantPopup);
  auto* zoomMenu = new QMenu(mZoomButton);
  for (const auto& entry : kZoomEntries) {
    QAction* a = zoomMenu->addAction(QString::fromLatin1(entry[0]));
    a->setData(QString::fromLatin1(entry[1]));
  }
  mZoomButton->setMenu(zoomMenu);
  mPagesButton = new QToolButton(mToolbar);
  mPagesButton->setToolTip(QStringLiteral("多页选择"));
  mPagesButton->setPopupMode(QToolButton::InstantPopup);
  mPagesMenu = new QMenu(mPagesButton);
  mPagesButton->setMenu(mPagesMenu);
  // Both menus share one handler; the key stored as the action's data tells a zoom from a page.
  for (QMenu* menu : {zoomMenu, mPagesMenu})
    connect(menu, &QMenu::triggered, this, [this](QAction* a) { chooseMenuEntry(a->data().toString()); });

  QAction* zoomAction = mToolbar->addWidget(mZoomButton);
  QAction* pagesAction = mToolbar->addWidget(mPagesButton);
  QAction* print = mToolbar->addAction(QString());
  print->setToolTip(QStringLiteral("打印输出"));
  QAction* exit = mToolbar->addAction(QString());
  exit->setToolTip(QStringLiteral("退出打印预览"));
  QAction* offset = mToolbar->addAction(QString());
  offset->setToolTip(QStringLiteral("设置版面整体平移"));
  connect(print, &QAction::triggered, this, &L_frmPreview::printCommand);
  connect(exit, &QAction::triggered, this, &QDialog::reject);
  connect(offset, &QAction::triggered, this, &L_frmPreview::offsetCommand);
  // The drop-down buttons are widgets on the bar: their pictures go on the buttons themselves.
  const QList<QIcon> images = PreviewToolbarImages();
  InitToolbarImages(*mToolbar, images, {1, 2, 3, 4, 5});
  // Copied only after InitToolbarImages has run on the toolbar, since the icons are read back from
  // the two widget actions.
  mZoomButton->setIcon(zoomAction->icon());
  mPagesButton->setIcon(pagesAction->icon());
}

void L_frmPreview::open() {
  ReportEngine& engine = mContext.engine;
  mPagesButton->setEnabled(engine.pageCount >= 2);
  if (engine.pageCount >= 2) {
    for (int p = 1; p <= engine.pageCount; ++p) {
      QAction* a = mPagesMenu->addAction(QStringLiteral("Page ") + QString::number(p));
      a->setData(QStringLiteral("Page") + QString::number(p));
    }
  }
  // Leaving here keeps mReady false and the base sizes 0. The page menu is already filled by then.
  if (!engine.GetPrintArea(mContext.printer, parentWidget())) return;
  engine.CountPages();
  mReady = true;
  mZoom = 0.75;
  // The base size covers all sheets side by side: 2 across at a printWidth of 11000 twips give
  // 22000, shown as 16500 at zoom 0.75.
  mBaseWidth = engine.pagesAcross * engine.printWidth;
  mBaseHeight = engine.pagesDown * engine.printHeight;
  mView->setGeometry(twips(mBaseLeft), twips(mBaseTop), twips(mZoom * mBaseWidth), twips(mZoom * mBaseHeight));
  for (QScrollBar* bar : {mHScroll, mVScroll}) {
    bar->setPageStep(1);
    bar->setSingleStep(1);
  }
  placeScrollBars();
  updateScrollMaxima();
  mView->update();
}

int L_frmPreview::twips(double value) const {
  return ui::twipsToPixels(value, this);
}

void L_frmPreview::placeScrollBars() {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int top = mToolbar->sizeHint().height();
  mToolbar->setGeometry(0, 0, width(), top);
  mVScroll->setGeometry(width() - bar, top, bar, height() - top - bar);
  mHScroll->setGeometry(0, height() - bar, width() - bar, bar);
  mCorner->setGeometry(width() - bar, height() - bar, bar, bar);
  // The view slides under the toolbar and the bars when scrolled, so it has to lie lowest among
  // the children.
  mView->lower();
}

// The maximum is the number of steps needed to uncover the overhang, and at least 1. A view 12000
// twips high in a window of 9000 gives (12000 - 7400) / 2000 = 2.3, rounded down to 2, plus 1, so
// 3 steps.
void L_frmPreview::updateScrollMaxima() {
  const double windowWidth = ui::pixelsToTwips(frameGeometry().width(), this);
  const double windowHeight = ui::pixelsToTwips(frameGeometry().height(), this);
  const double viewWidth = ui::pixelsToTwips(mView->width(), this);
  const double viewHeight = ui::pixelsToTwips(mView->height(), this);
  mVScroll->setMaximum(qMax(1, int(std::floor((viewHeight - (windowHeight - 1600)) / kScrollStep)) + 1));
  mHScroll->setMaximum(qMax(1, int(std::floor((viewWidth - (windowWidth - 500)) / kScrollStep)) + 1));
}

void L_frmPreview::scrolled() {
  // The position is computed from the opening place and not from the present one, so repeated
  // moves add up no rounding error. At horizontal value 2 the left edge is 180 - 4000 = -3820
  // twips.
  mView->move(twips(mBaseLeft - mHScroll->value() * kScrollStep), twips(mBaseTop - mVScroll->value() * kScrollStep));
}

void L_frmPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  placeScrollBars();
  mView->setFocus();
  if (mReady) updateScrollMaxima();
}

QStringList L_frmPreview::pageEntries() const {
  QStringList texts;
  for (const QAction* a : mPagesMenu->actions()) texts.append(a->text());
  return texts;
}

void L_frmPreview::chooseMenuEntry(const QString& key) {
  // The comparison is case-sensitive, which keeps "p75" apart from "Page2". A page key without a
  // number reads as 0, which choosePage ignores.
  if (key.startsWith(QStringLiteral("Page"))) {
    choosePage(key.mid(4).toInt());
  } else if (mReady) {
    // "p75" gives 0.75. The menu's scales are all exact in single precision, so the narrowing
    // changes none of them.
    setZoom(double(float(key.mid(1).toDouble() / 100.0)));
  }
}

void L_frmPreview::setZoom(double zoom) {
  mView->resize(twips(zoom * mBaseWidth), twips(zoom * mBaseHeight));
  mZoom = zoom;
  mView->setFocus();
  // Needs the view's new size. If a maximum falls below the bar's value, Qt lowers the value and
  // signals it, and scrolled then moves the view back into reach.
  updateScrollMaxima();
  mView->update();
}

void L_frmPreview::choosePage(int page) {
  ReportEngine& engine = mContext.engine;
  if (engine.pageCount < 2 || page < 1 || page > engine.pageCount) return;
  // Set before BindPage, which takes no page argument. When binding fails the message appears, but
  // the new page stays current.
  engine.currentPage = page;
  engine.showContinuationParts(page);
  const EngineResult bound = engine.BindPage();
  if (!bound.ok()) ui::critical(this, bound.message, QStringLiteral("错误"));
  mView->update();
}

void L_frmPreview::printCommand() {
  if (!mReady) return;
  PrintCommand(mContext, this);
  mView->update();
}

void L_frmPreview::offsetCommand() {
  L_FrmPreviewSetup setup(mContext, this);
  setup.exec();
  // Runs whatever the dialog returned, because the dialog works on the same engine; the flags are
  // set for the shown page before the repaint.
  mContext.engine.showContinuationParts(mContext.engine.currentPage);
  mView->update();
}

int L_frmPreview::exec() {
  // Without a window manager a maximised state does nothing: the window takes the screen itself.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  return QDialog::exec();
}

PrintOutcome L_frmPreview::DircetPrint() {
  if (!mReady) return PrintOutcome::NoPrinter;
  mZoom = 1.0;
  const PrintOutcome outcome = PrintAllPages(mContext, parentWidget());
  // exec was never entered on this path, but calling done still restores the header and the paper.
  done(QDialog::Accepted);
  return outcome;
}

void L_frmPreview::done(int result) {
  // Accepting, rejecting and closing a QDialog all lead here, and it may be called more than once;
  // the flag lets the restoring happen a single time.
  if (!mClosed) {
    mClosed = true;
    mContext.engine.resetHeader();
    printing::RestorePaper(mContext.printer, mContext.paperManual);
  }
  QDialog::done(result);
}

}  // namespace report
