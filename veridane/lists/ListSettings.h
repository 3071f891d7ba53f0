#pragma once
// The page layout of Veridane's printed lists (the reconciliation check list and the rights lists),
// one record per work context, and the page state of the list window that is open. Nothing of it
// is stored: every run starts from the defaults. The program's session owns the state; tests make
// their own.

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>

namespace veridane::lists {

/// The work contexts that own a page layout (the values of the session's work mode).
enum class ListKind : quint8 { CheckList = 1, RightsList = 3 };

/// The help topic of a list's windows: 数据核对 for the reconciliation list, its check-list viewer
/// and settings; 矿权清单 for the rights lists.
constexpr int listHelpTopic(ListKind kind) {
  return kind == ListKind::CheckList ? 1009 : 1035;
}

/// One page layout. Margins in centimetres.
struct ListSet {
  bool inited = false;
  float topMargin = 0;
  float leftMargin = 0;
  bool pageNoOn = false;
  qint16 firstPageNo = 0;
  qint16 pageNoStyle = 0;  // 0 单独页码, 1 两边加'-', 2 两边加'.', 3 第X页 共X页
  qint16 pageNoPos = 0;    // 0 页码居左, 1 页码居右, 2 页码居中, 3 左右交错
  float bottomMargin = 0;
  QString unitName;  // rights lists only
  QString title;
  QString subTitle;  // rights lists only
};

/// The pages of the open list window.
struct ListPageState {
  qint16 pageCount = 0;
  qint16 curPage = 0;  // index of the page shown
  qint16 printFrom = 1;
  qint16 printTo = 0;
  std::array<float, 2> viewScale{1.0f, 1.0f};  // lengths, font sizes: 0.7 on A4 landscape, 1.0 on A3
};

struct ListState {
  std::array<ListSet, 4> gListSet;  // indexed by the work context; entry 2 is never used
  ListPageState page;

  ListSet& set(ListKind kind) { return gListSet[static_cast<int>(kind)]; }
};

/// The titles the check list takes by the kind of register it lists.
inline const QString kCheckListTitle = QStringLiteral("采 矿 权 登 记 数 据 整 理 核 对 清 单");

/// Gives the check list's entry its defaults unless it has them already (the reconciliation list's
/// first opening in a run).
void initCheckListSet(ListSet& set);

/// Gives the rights lists' entry its defaults unless it has them already: `unitCode` is the issuing
/// authority text (its name from the 7th character on), `cutOff` the cut-off date 统计截止日期 of the
/// work context's parameter set. The title is the opener's: it is set at every opening.
void initRightsListSet(ListSet& set, const QString& unitCode, const QDate& cutOff);

}  // namespace veridane::lists
