/*
 * Shows one page of a registration screen at a time and scrolls it inside a viewport. A click
 * selects the tab and emits tabClicked(); switching the page is left to the receiver, which calls
 * showSelectedPage() and then fit(). That order counts, because fit() measures the page by the
 * sizes showSelectedPage() has just recorded. The scroll bars count in twips, and their
 * valueChanged signals move the page of the selected key. The tab's key is the link between the
 * strip and the page list, so several tabs can share one page.
 */
#include "forms/frame/PageHost.h"

#include "common/gui/ui/Twips.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

namespace forms {

PageHost::PageHost(QWidget* owner, const std::vector<RegPageSpec>& tabs, Options options)
    : QObject(owner), mSpecs(tabs), mOptions(options) {
  mTabs = new QTabBar(owner);
  mTabs->setObjectName(QStringLiteral("Tab1"));
  mTabs->setExpanding(false);
  mTabs->setDrawBase(true);
  mViewport = new QWidget(owner);
  mViewport->setObjectName(QStringLiteral("Pic1"));
  mViewport->setAutoFillBackground(true);
  int pages = 0;
  // The list is as long as the highest page index needs. With tabs for pages 0 and 2 it has three
  // entries, and entry 1 stays null, which is why the loops over mPages test for null.
  for (const RegPageSpec& spec : mSpecs) pages = std::max(pages, spec.page + 1);
  mPages.assign(size_t(pages), nullptr);
  mPageSizes.assign(size_t(pages), mOptions.defaultSize);
  for (const RegPageSpec& spec : mSpecs) {
    const int tab = mTabs->addTab(spec.caption);
    mTabs->setTabData(tab, spec.key);
    // Tabs that share a page get one widget; the first of them gives it its starting size.
    if (!mPages[size_t(spec.page)]) {
      auto* page = new QWidget(mViewport);
      page->setObjectName(QStringLiteral("Pic2(%1)").arg(spec.page));
      page->setAutoFillBackground(true);
      page->hide();
      mPages[size_t(spec.page)] = page;
      mPageSizes[size_t(spec.page)] = spec.size;
      page->resize(ui::twipsToPixels(spec.size.width()), ui::twipsToPixels(spec.size.height()));
    }
  }
  mHScroll = new QScrollBar(Qt::Horizontal, owner);
  mVScroll = new QScrollBar(Qt::Vertical, owner);
  for (QScrollBar* bar : {mHScroll, mVScroll}) {
    bar->setSingleStep(80);
    bar->setPageStep(200);
    bar->setMinimum(0);
    bar->hide();
  }
  mHScroll->setObjectName(QStringLiteral("HScroll1"));
  mVScroll->setObjectName(QStringLiteral("VScroll1"));
  // Change of HScroll1; Change and Scroll of VScroll1 (the page follows the thumb while dragged).
  mHScroll->setTracking(false);
  // The page moves against the bar: with origin 100 and value 300 its left edge goes to -200
  // twips. The vertical bar works the same way.
  connect(mHScroll, &QScrollBar::valueChanged, this, [this](int value) {
    if (QWidget* page = this->page(currentPage())) page->move(ui::twipsToPixels(mOptions.origin - value), page->y());
  });
  connect(mVScroll, &QScrollBar::valueChanged, this, [this](int value) {
    if (QWidget* page = this->page(currentPage())) page->move(page->x(), ui::twipsToPixels(mOptions.origin - value));
  });
  // A box that takes the focus (a failed check puts it there) is scrolled into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { reveal(now); });
  // tabBarClicked also comes for the tab already selected, and with -1 for a click beside the
  // tabs. The tab is selected before the signal goes out, so a receiver reading currentKey() gets
  // the clicked one.
  connect(mTabs, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index < 0) return;
    selectTab(index);
    emit tabClicked();
  });
}

QWidget* PageHost::page(int index) const {
  return index >= 0 && index < int(mPages.size()) ? mPages[size_t(index)] : nullptr;
}

QString PageHost::currentKey() const {
  return mTabs->tabData(mTabs->currentIndex()).toString();
}

int PageHost::currentPage() const {
  const QString key = currentKey();
  for (const RegPageSpec& spec : mSpecs)
    if (spec.key == key) return spec.page;
  return 0;
}

// isHidden() tells whether the page itself was hidden, so the answer also holds while the window
// around it is not on screen.
int PageHost::shownPage() const {
  for (int i = 0; i < int(mPages.size()); ++i)
    if (mPages[size_t(i)] && !mPages[size_t(i)]->isHidden()) return i;
  return 0;
}

bool PageHost::selectKey(const QString& key) {
  for (int i = 0; i < mTabs->count(); ++i) {
    if (mTabs->tabData(i).toString() == key) {
      selectTab(i);
      return true;
    }
  }
  return false;
}

void PageHost::selectTab(int position) {
  // Keeps currentChanged from going out when the tab is set from code.
  const QSignalBlocker blocker(mTabs);
  mTabs->setCurrentIndex(position);
}

int PageHost::showSelectedPage() {
  for (size_t i = 0; i < mPages.size(); ++i) {
    if (!mPages[i]) continue;
    mPages[i]->hide();
    // Only the recorded size is reset; a hidden page's widget keeps its geometry. The chosen
    // page's record is overwritten below.
    mPageSizes[i] = mOptions.defaultSize;
  }
  const QString key = currentKey();
  for (const RegPageSpec& spec : mSpecs) {
    if (spec.key != key) continue;
    QWidget* page = mPages[size_t(spec.page)];
    const QSizeF size = heldSize(page, spec.size);
    mPageSizes[size_t(spec.page)] = size;
    page->setGeometry(ui::twipsToPixels(100), ui::twipsToPixels(100), ui::twipsToPixels(size.width()),
                      ui::twipsToPixels(size.height()));
    page->show();
    page->raise();
    return spec.page;
  }
  return 0;
}

// Width and height are maximised separately, so the result may match no single page: 7000 × 9000
// and 9000 × 6000 give 9000 × 9000. Without tabs the size stays invalid (-1 × -1).
QSizeF PageHost::largestPageSize() const {
  QSizeF largest;
  for (const RegPageSpec& spec : mSpecs)
    if (const QWidget* shown = page(spec.page)) largest = largest.expandedTo(heldSize(shown, spec.size));
  return largest;
}

QSizeF PageHost::heldSize(const QWidget* page, const QSizeF& given) const {
  // The boxes a page holds stay on it (and within reach of the scroll bars), also where they reach
  // beyond the size the page is given: its far edges keep the margin of its near ones.
  const QRect content = page->childrenRect();
  // childrenRect() leaves out hidden children, so showing or hiding boxes can change the answer.
  if (content.isEmpty()) return given;
  // With origin 100, boxes reaching to 7300 twips need a width of 7400: a given 7200 grows to
  // that, a given 7500 stays.
  return given.expandedTo(QSizeF(ui::pixelsToTwips(content.x() + content.width()) + mOptions.origin,
                                 ui::pixelsToTwips(content.y() + content.height()) + mOptions.origin));
}

void PageHost::reveal(QWidget* box) {
  QWidget* page = this->page(currentPage());
  // Focus changes of the whole application arrive here, so null, boxes of other windows and boxes
  // of pages not shown have to be turned away first.
  if (!box || !page || !page->isVisible() || !page->isAncestorOf(box)) return;
  const QRect shown(box->mapTo(mViewport, QPoint(0, 0)), box->size());
  const QRect room = mViewport->rect();
  // The bars count in twips; a box brought into view keeps a small margin from the edge.
  const auto scrollBy = [](QScrollBar* bar, int pixels) {
    if (!bar->isVisible() || pixels == 0) return;
    const int step = int(ui::pixelsToTwips(std::abs(pixels))) + 50;
    // setValue() keeps within the bar's range and emits valueChanged, which is what moves the
    // page.
    bar->setValue(bar->value() + (pixels > 0 ? step : -step));
  };
  const auto overflow = [](int low, int high, int roomLow, int roomHigh) {
    if (low < roomLow) return low - roomLow;
    // A box larger than the viewport must not be scrolled past its own start. In a room of 0 to
    // 399, a box from 350 to 900 overflows by 501 but starts only 350 in, so 350 is taken.
    if (high > roomHigh) return std::min(high - roomHigh, low - roomLow);
    return 0;
  };
  scrollBy(mVScroll, overflow(shown.top(), shown.bottom(), room.top(), room.bottom()));
  scrollBy(mHScroll, overflow(shown.left(), shown.right(), room.left(), room.right()));
}

void PageHost::placeTabs(const QRectF& rect) {
  mTabs->setGeometry(ui::twipsRectToPixels(rect));
}

reglayout::PageFit PageHost::fit(const QRectF& viewport, int pageIndex, bool inclusive) {
  reglayout::PageFitInput in;
  in.viewport = viewport;
  in.page = QSizeF(pageWidth(pageIndex), pageHeight(pageIndex));
  in.margin = mOptions.margin;
  in.inclusive = inclusive;
  // The size hint is used because a bar that is still hidden may have no useful geometry yet.
  in.hScrollHeight = ui::pixelsToTwips(mHScroll->sizeHint().height());
  in.vScrollWidth = ui::pixelsToTwips(mVScroll->sizeHint().width());
  const reglayout::PageFit fit = reglayout::fitPage(in);
  mViewport->setGeometry(ui::twipsRectToPixels(fit.viewport));
  if (QWidget* page = this->page(pageIndex)) page->move(ui::twipsToPixels(100), ui::twipsToPixels(100));
  mHScroll->setGeometry(ui::twipsRectToPixels(fit.hScroll));
  mVScroll->setGeometry(ui::twipsRectToPixels(fit.vScroll));
  {
    // Lowering a maximum can pull a bar's value down with it; with signals blocked this does not
    // move the page in the middle of the layout.
    const QSignalBlocker h(mHScroll), v(mVScroll);
    // A page smaller than the viewport can give a negative maximum, and setMaximum() would then
    // drag the minimum of 0 down too.
    mHScroll->setMaximum(std::max(0, fit.hMax));
    mVScroll->setMaximum(std::max(0, fit.vMax));
  }
  mHScroll->setVisible(fit.hVisible);
  mVScroll->setVisible(fit.vVisible);
  return fit;
}

// An index out of range counts as width 0 here and height 0 below, so fit() can be called without
// a check.
double PageHost::pageWidth(int page) const {
  return page >= 0 && page < int(mPageSizes.size()) ? mPageSizes[size_t(page)].width() : 0;
}

double PageHost::pageHeight(int page) const {
  return page >= 0 && page < int(mPageSizes.size()) ? mPageSizes[size_t(page)].height() : 0;
}

}  // namespace forms
