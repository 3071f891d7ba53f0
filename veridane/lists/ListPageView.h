#pragma once
// The page picture of a list window: a white page of the document's size on which the list page
// engine draws the page shown, as it prints it.

#include "veridane/lists/ListDocument.h"
#include "veridane/lists/ListSettings.h"

#include <QWidget>

namespace veridane::lists {

class ListPageView : public QWidget {
  Q_OBJECT
 public:
  ListPageView(const ListDocument& doc, const ListSet& set, const ListPageState& pages, QWidget* parent);
  /// Takes the page size anew and redraws the page pages.curPage.
  void refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ListDocument& mDoc;
  const ListSet& mSet;
  const ListPageState& mPages;
};

}  // namespace veridane::lists
