#include "veridane/lists/ListPageView.h"

#include "common/gui/ui/Twips.h"
#include "veridane/lists/ListPrinting.h"

#include <QPainter>

namespace lists {

ListPageView::ListPageView(const ListDocument& doc, const ListSet& set, const ListPageState& pages, QWidget* parent)
    : QWidget(parent), mDoc(doc), mSet(set), mPages(pages) {
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  refresh();
}

void ListPageView::refresh() {
  resize(ui::twipsToPixels(mDoc.pageWidth, this), ui::twipsToPixels(mDoc.pageHeight, this));
  update();
}

void ListPageView::paintEvent(QPaintEvent*) {
  if (mPages.curPage < 0 || mPages.curPage >= mDoc.pages.size()) return;
  QPainter painter(this);
  PrinterTextState state;
  drawListPage(painter, state, mDoc, mPages.curPage, mSet, mPages, mDoc.pageHeight);
}

}  // namespace lists
