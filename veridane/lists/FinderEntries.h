#pragma once
// The entries of the project finder, without a window: the rows of the calling list as fixed-width
// lines with their pinyin-initials forms, and the search that narrows them to the lines whose
// initials form holds every typed word.

#include "common/core/text/AbitTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace veridane::lists {

/// Where the calling list keeps a project's texts, and how wide its 申请序号 column is printed.
struct FinderSource {
  int serialColumn = 0;
  int licenceColumn = -1;  // -1: the delineation layout, without a licence
  int nameColumn = 0;
  int applicantColumn = 0;
  int serialWidth = 6;  // characters: 9 in the reconciliation list, 6 in the check list
};

/// The check list's columns: 申请序号 4, 许可证号 5, name 6, 申请人 7 (delineations: 4, name 5, 申请人 6).
FinderSource checkListSource(bool delineation);
/// The reconciliation list's columns: 申请序号 1, 许可证号 2, 矿山名称 3, 采矿权人 4 (delineations: 1,
/// 矿区名称 2, 申请人 3).
FinderSource reconcileListSource(bool delineation);

class FinderEntries {
 public:
  /// Load_Projects: one entry per data row (rows hold the list's cells by column), in row order.
  void load(const QList<QStringList>& rows, const FinderSource& source, const abit::AbitTable& table = abit::table());

  int count() const { return int(mLines.size()); }
  const QStringList& lines() const { return mLines; }        // one fixed-width line per row
  const QStringList& initials() const { return mInitials; }  // the pinyin-initials form of each line
  /// The heading above the list, for the layout of the last load.
  const QString& heading() const { return mHeading; }

  /// Filter_List: the lines whose initials form holds every word of the text (SearchWords), letters
  /// compared without regard to case; every line for an empty text. Entries keep their order.
  QStringList find(const QString& text) const;

  /// The display line: 申请序号 padded with blanks to the source's width, the 许可证号 padded with
  /// blanks to 15 (licence layout only), the name padded with full-width blanks to 25, the 申请人. A
  /// longer text is neither cut nor padded.
  static QString line(const QStringList& cells, const FinderSource& source);

 private:
  QStringList mLines;
  QStringList mInitials;
  QString mHeading;
};

}  // namespace veridane::lists
