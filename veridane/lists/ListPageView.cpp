/*
 * Shows the current list page on screen by running the print engine's drawListPage on a widget
 * painter; document, settings and page state are held by reference and must outlive the widget.
 */
#include "veridane/lists/ListPageView.h"

#include "common/gui/ui/Twips.h"
#include "veridane/lists/ListPrinting.h"

#include <QPaintEvent>
#include <QPainter>

namespace veridane::lists {

ListPageView::ListPageView(const ListDocument& doc, const ListSet& set, const ListPageState& pages, QWidget* parent)
    : QWidget(parent), mDoc(doc), mSet(set), mPages(pages) {
  // Qt no longer erases the background, so paintEvent must fill the whole exposed rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  refresh();
}

void ListPageView::refresh() {
  resize(ui::twipsToPixels(mDoc.pageWidth, this), ui::twipsToPixels(mDoc.pageHeight, this));
  update();
}

void ListPageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The page is white whatever the scroll area around it paints.
  painter.fillRect(event->rect(), Qt::white);
  // An empty document or an index out of range leaves the sheet blank.
  if (mPages.curPage < 0 || mPages.curPage >= mDoc.pages.size()) return;
  printing::PrinterTextState state;
  drawListPage(painter, state, mDoc, mPages.curPage, mSet, mPages, mDoc.pageHeight);
}

}  // namespace veridane::lists
