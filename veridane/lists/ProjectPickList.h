#pragma once
// The projects the project picker lists, without a window: the registered rights (or the archived
// ones) read once per kind with their key texts, and the word filter that narrows them as the clerk
// types. The filter runs over the loaded items only, never over the database.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace forms {
struct ShellSession;
}  // namespace forms
namespace db {
class Connection;
}

namespace veridane::lists {

/// ProjectItem: the texts of one listed project (the picker fills only these).
struct ProjectItem {
  QString serial;       // 申请序号
  QString licence;      // 许可证号
  QString mineName;     // 矿山名称
  QString typeText;     // the kind of the last registration, from 项目类型
  QString applicant;    // 申请人
  QString validFrom;    // 有效期起 as "yyyy/mm/dd"
  QString validTo;      // 有效期止 as "yyyy/mm/dd"
  QString area;         // 矿区面积 as "#.00"
  QString mineralName;  // the name of 开采主矿种
  QString status;       // "登记" or "档案"
};

/// Which rights the picker lists: registered ones of 采矿申请登记 or archived ones of 项目档案.
enum class PickKind { Registered = 1, Archived = 2 };

/// The filter column of the picker, in the order of its list.
enum class PickColumn { All = 0, MineName = 1, Serial = 2, Licence = 3, Applicant = 4 };

/// The type word of a 项目类型: by the first of its last two characters, 1 新立, 2 变更, 3 延续,
/// 4 换证, 5 转让; "不详" for any other character and for an empty value.
QString projectTypeText(const QString& projectType);

/// Load_Projects: the rights of the kind, latest 有效期起 first (registered ones only with a 项目类型
/// above 1000). The failure when the query fails.
db::ReadResult<QList<ProjectItem>> Load_Projects(db::Connection& conn, const forms::ShellSession& session,
                                                 PickKind kind);

/// Whether the item is listed under the filter: every word (SearchWords of the typed text) occurs in
/// the column's first or second text; with no words every item is. The dates, the area and the status
/// are never searched.
bool itemListed(const ProjectItem& item, PickColumn column, const QStringList& words);

}  // namespace veridane::lists
