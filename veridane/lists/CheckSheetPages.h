#pragma once
// The pages of the reconciliation check list, built without a window: the title, heading and body
// grids of the first page as templates at the paper's scale, the later pages as their copies, two
// body rows per ticked project, and each page's place on the page picture. The viewer DC_ChkLst
// shows, prints and saves the document built here.

#include "veridane/lists/CheckSheetColumns.h"
#include "veridane/lists/ListDocument.h"
#include "veridane/lists/ListSettings.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace veridane::lists {

/// The paper of the check list, chosen by 输出页面 (1 A4 landscape, any other value A3 landscape).
struct CheckSheetPaper {
  qint32 width = 0;  // the page picture, twips
  qint32 height = 0;
  float scale = 1.0f;    // layout scale of the A3 design
  int printerPaper = 0;  // printer paper number: 9 A4, 8 A3 (always landscape)
  QString panelText;     // "打印页面:420×297mm"
};
CheckSheetPaper checkSheetPaper(qint16 outputPage);

class CheckSheetPages {
 public:
  /// Projects on the first page and on each later one (two body rows each).
  static constexpr int kFirstPagePairs = 11;
  static constexpr int kLaterPagePairs = 12;
  /// Blanks ahead of the area string in a sketch cell.
  static constexpr int kSketchBlanks = kSketchLead;

  /// The number of pages for n ticked projects: 1 up to 11, then one more per 12 begun.
  static qint16 pageCountFor(int ticked);

  /// Init_Columns: takes the column table of the kind of sheet and its fonts. Every other step
  /// needs it first.
  void Init_Columns(bool delineation);
  /// Init_Grids: mode 0 drops every page and builds the first page's title, heading and body grids
  /// afresh at pages.viewScale; any other mode only writes set.title into the title grid again.
  void Init_Grids(int mode, const ListSet& set, const ListPageState& pages);
  /// Fill_Pages: the ticked rows (cells by the reconciliation list's columns, column 0 "√"; other
  /// rows are skipped) as pairs of body rows over as many pages as they need. Sets pages.pageCount,
  /// curPage 0, the print range to every page, and places the later pages at the margins of `set`.
  /// `rowScanned` runs after each row scanned (the progress bar).
  void Fill_Pages(const QList<QStringList>& rows, const ListSet& set, ListPageState& pages,
                  const std::function<void()>& rowScanned = {});
  /// The layout part of Show_Page: places the grids of page pages.curPage at the margins (the
  /// title too on the first page, the heading half a centimetre higher on later pages).
  void placePage(int page, const ListSet& set, const ListPageState& pages);

  /// Copy_Grid_Format: gives `target` the format of `source`; kind 2 (a body grid) two more rows,
  /// all as high as the template's first, and no texts; kind 0 (a heading grid) an exact copy.
  static void Copy_Grid_Format(sheets::SheetGrid& target, const sheets::SheetGrid& source, int kind);

  const CheckSheetColumns& columns() const { return mColumns; }
  const ListDocument& document() const { return mDoc; }
  ListDocument& document() { return mDoc; }

 private:
  void buildTitle(const ListPageState& pages);
  void buildHead(const ListPageState& pages);
  void buildBody(const ListPageState& pages);
  void fillProject(sheets::SheetGrid& body, int row, int number, const QStringList& cells) const;

  CheckSheetColumns mColumns;
  ListDocument mDoc;
};

}  // namespace veridane::lists
