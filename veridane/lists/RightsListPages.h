#pragma once
// The pages of a rights list: the paper, the empty first page (title, column headings, 22 blank
// rows), the title texts, the spreading of the rows over pages (22 on the first, 24 on each further
// one) and the place of each page's grids on the page picture. Plain code on the ListDocument that
// the window shows, prints and exports.

#include "veridane/lists/ListDocument.h"
#include "veridane/lists/ListSettings.h"
#include "veridane/lists/RightsListContent.h"

#include <QDate>

#include <functional>

namespace veridane::lists {

/// The paper of 输出页面: 1 A4 landscape at 0.7 of the A3 layout, any other value A3 landscape.
struct RightsPaper {
  qint32 width = 0;  // the page picture, twips
  qint32 height = 0;
  float scale = 1.0f;  // view scale of lengths and font sizes
  int paperCode = 0;   // printer paper number: 9 A4, 8 A3
};
RightsPaper rightsPaper(qint16 outputPage);
/// "420×297mm": the page picture in whole millimetres.
QString paperSizeText(const RightsPaper& paper);

inline constexpr int kFirstPageRows = 22;
inline constexpr int kPageRows = 24;

/// Pages for n rows: 1 up to 22 rows, then one more for every 24 rows begun.
int rightsPageCount(int rows);

/// Layout_Grids(0): the document of one empty page for the kind on the paper, with the title texts.
ListDocument emptyRightsDocument(RightsKind kind, const RightsPaper& paper, const ListSet& set, const QDate& today);

/// Layout_Grids(1): the title row and the line below it (reporting unit, subtitle, date of today).
void writeTitleTexts(ListDocument& doc, const ListSet& set, const QDate& today);

/// Appends rows to an empty document in list order, opening a further page (24 rows of page 0's
/// format) when a page is full. A row whose text breaks into more lines than its height holds at the
/// body's font (a long 申请人) grows to hold them, and the page gives up as many of its rows at its
/// end, so that it keeps its height; a row that no longer fits opens the next page.
class RightsPageFiller {
 public:
  explicit RightsPageFiller(ListDocument& doc);
  void append(const QStringList& cells);
  int rows() const { return mRows; }

 private:
  /// The height of the last page's body as laid out: its rows at page 0's row height, twips.
  qint32 pageCapacity() const;

  ListDocument& mDoc;
  sheets::SheetGrid mBodyFormat;  // a further page's body: page 0's format, 24 rows, no texts
  int mRows = 0;
  int mRow = 0;  // next row on the last page
};

/// Show_Page's geometry: places page `index` on the page picture by the margins at the view scale;
/// page 0 below the title, a further page 0.5 cm higher than the title.
void placePage(ListDocument& doc, int index, const ListSet& set, float scale);
/// Places every page (all pages print where the page shown stands).
void placePages(ListDocument& doc, const ListSet& set, float scale);

}  // namespace veridane::lists

namespace veridane::lists {

/// Run_Query's work without the window: reads the selection into `doc` (an empty document of the
/// kind, which gains its pages) and places every page. The rows read and the failure, if any; on a
/// failure the document may hold part of the rows. With `progress`, the selection's rows are counted
/// first and progress(rows done, rows in all) is called before the first row and after each one.
RightsReadResult buildRightsList(db::Connection& connection, const forms::ShellSession& session, RightsKind kind,
                                 bool ownAuthorityOnly, const ListSet& set, float scale, ListDocument& doc,
                                 const std::function<void(int done, int total)>& progress = {});

}  // namespace veridane::lists
