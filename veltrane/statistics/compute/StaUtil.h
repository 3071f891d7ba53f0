#pragma once
// The helpers the statistics computations share: the condition that keeps a statistics to the own
// authority's licences, the display texts of coded columns for the detail logs, the former licence
// numbers of changes and extensions (read once per run), the list of numbers a run has found
// superseded, and the mineral classes of the mineral cache.

#include "common/core/db/DbError.h"
#include "common/core/helpers/CodeToName.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

namespace stats {

/// A condition on 许可证号 with its bound value; empty when the statistics counts every authority.
struct LevelFilter {
  QString condition;  // "Left(许可证号, 6)=?"
  QVariantList params;
  bool isEmpty() const { return condition.isEmpty(); }
  /// " and " + the condition, or "" when empty.
  QString andClause() const;
};

/// Make_Level_Filter: off gives no condition; on compares the first prefixLength characters of
/// 许可证号 with those of the authority code unitCode ("6-digit code, blank, name"); a code beginning
/// "01" compares as "100000" with length 6 and "10" with any other length. The prefix is bound, never
/// pasted into the SQL.
LevelFilter Make_Level_Filter(const QString& unitCode, bool ownLevelOnly, int prefixLength);

/// Field_Value_Text: the display text of a coded column value in the statistics' detail logs and
/// exports: degrees of the four extent columns as D°MM′SS″, minerals by the cache ("石油天然气" for
/// 11034, "未知" when uncached), 项目类型 as its kind word (已登记, 新立, 变更, 延续, 保留, 换证, 注销; any
/// other value unchanged), the four two-valued columns as their words, any other column by the
/// glossary category named after it ("" when the category or the code is missing).
QString Field_Value_Text(const QString& fieldName, const QString& value, const glossary::CodeCaches& caches);

/// The former licence numbers (原许可证号) recorded by the change and the extension registers, read
/// once per run: Get_Old_XKZ then answers from memory instead of one query per row.
class FormerNumbers {
 public:
  /// Reads both registers; a failed query is returned and leaves the lookup empty.
  db::DbResult load(db::Connection& connection);
  /// Get_Old_XKZ: the first 原许可证号 recorded for the licence in the change register when kind is
  /// "2", else in the extension register; "" when there is none.
  QString Get_Old_XKZ(const QString& licence, const QString& kind) const;

 private:
  QHash<QString, QString> mChanges;
  QHash<QString, QString> mExtensions;
};

/// The former numbers a run has met so far. A licence is superseded when it equals one of them or
/// stands inside one of them ("4100000510001(分立)" supersedes 4100000510001); each number is matched
/// on its own, so a licence never matches across the end of one number and the start of the next.
class SupersededNumbers {
 public:
  /// Adds a former number; an empty text adds nothing.
  void add(const QString& former);
  /// True when the licence stands within one number added so far; an empty licence never does.
  bool contains(const QString& licence) const;
  void clear();

 private:
  QSet<QString> mNumbers;  // as added
  QSet<QString> mWindows;  // every 13-character part of the longer ones (licence numbers are 13 long)
  int mLongest = 0;
};

/// Get_Mineral_Class: the 矿类 of the first cache entry whose 矿产代码 is the code; 0 when none.
class MineralClasses {
 public:
  explicit MineralClasses(const std::vector<glossary::MineralCode>& cache);
  qint32 Get_Mineral_Class(qint32 code) const { return mClasses.value(code, 0); }

 private:
  QHash<qint32, qint32> mClasses;
};

/// The tens digit of a 项目类型 text: its second-to-last character ("" for a shorter text).
QString kindDigit(const QString& projectType);

}  // namespace stats
