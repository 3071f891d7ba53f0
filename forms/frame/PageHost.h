#pragma once
// The pages of a registration screen: the tab strip that chooses the page by its key, the
// viewport Pic1 in which the chosen page Pic2(i) lies at (origin, origin) and the scroll bars HScroll1
// and VScroll1 (small change 80, large change 200, values in twips) that move it. Sizes and positions
// are given in twips and applied in pixels.

#include "forms/frame/FrameLayout.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

class QScrollBar;
class QTabBar;
class QWidget;

namespace forms {

/// One tab: its key, caption, the page it shows and the page's size when chosen (twips).
struct RegPageSpec {
  QString key;
  QString caption;
  int page = 0;  // index of Pic2
  QSizeF size;   // width × height when chosen
};

class PageHost : public QObject {
  Q_OBJECT
 public:
  struct Options {
    QSizeF defaultSize{7200, 5400};  // the size every page gets first when a tab is chosen
    double margin = 200;             // m of the scroll-bar test and maxima
    double origin = 100;             // a page stands at (origin − value) in the viewport
  };

  /// Makes the tab strip, the viewport, one page per distinct page index and the two scroll bars as
  /// children of owner.
  PageHost(QWidget* owner, const std::vector<RegPageSpec>& tabs, Options options);

  QTabBar* tabBar() const { return mTabs; }
  QWidget* viewport() const { return mViewport; }
  QScrollBar* hScroll() const { return mHScroll; }
  QScrollBar* vScroll() const { return mVScroll; }
  /// Pic2(index); nullptr for an index no tab shows.
  QWidget* page(int index) const;
  int pageCount() const { return int(mPages.size()); }

  QString currentKey() const;
  /// The page of the selected tab's key (the scroll bars move it).
  int currentPage() const;
  /// The page shown: the first visible Pic2, else 0.
  int shownPage() const;
  /// Selects the tab of a key without running the page switch; false when there is none.
  bool selectKey(const QString& key);
  /// Selects the tab at a position without running the page switch.
  void selectTab(int position);

  /// Starts a page switch: every page hidden and given the default size, then the page
  /// of the selected key shown at (100, 100) in its own size, grown where its boxes reach beyond
  /// it. Returns that page's index.
  int showSelectedPage();

  /// Lays out the viewport at rect (twips) and fits page into it, with scroll bars where it does not
  /// hold the page. The page goes to (100, 100); the scroll bars keep their values.
  reglayout::PageFit fit(const QRectF& viewport, int page, bool inclusive);
  /// The tab strip at rect (twips).
  void placeTabs(const QRectF& rect);

  /// Scrolls the shown page so that a box of it is in view (a box that takes the focus is brought
  /// into view by itself); nothing for a box of another page.
  void reveal(QWidget* box);

  double pageWidth(int page) const;
  double pageHeight(int page) const;
  /// The width and the height (twips) that the largest pages take when their tabs are chosen.
  QSizeF largestPageSize() const;

 signals:
  /// The user chose a tab.
  void tabClicked();

 private:
  /// The given size (twips), grown to hold the page's visible boxes with the page's margin.
  QSizeF heldSize(const QWidget* page, const QSizeF& given) const;

  QTabBar* mTabs;
  QWidget* mViewport;
  QScrollBar* mHScroll;
  QScrollBar* mVScroll;
  std::vector<QWidget*> mPages;
  std::vector<QSizeF> mPageSizes;  // current size of each page (twips)
  std::vector<RegPageSpec> mSpecs;
  Options mOptions;
};

}  // namespace forms
