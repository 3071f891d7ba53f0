#include "veridane/report/MergeCheck.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/ui/MessageService.h"

namespace veridane::merge {

namespace {

/// A refusal of the file: "【path】" and why, and the result reached.
int refuse(QWidget* parent, const QString& path, const QString& cause, int reached) {
  ui::notify(parent, QStringLiteral("【") + path + QStringLiteral("】") + cause, ui::MsgIcon::Warning,
             QStringLiteral("错误"));
  return reached;
}

/// A file that does not open: why, in the user's words.
int refuseOpening(QWidget* parent, const QString& path, const db::DbResult& failure) {
  ui::notify(parent, db::fileRefusal(path, failure), ui::MsgIcon::Warning, QStringLiteral("错误"));
  return kCheckForeign;
}

/// The kind of register the first matching table names: 1 exploration, 2 mining, 3 oil and gas.
int registerKind(const QStringList& tables) {
  static const QStringList kinds{QStringLiteral("勘查项目登记"), schema::kRegisterTable,
                                 QStringLiteral("油气勘查登记")};
  for (const QString& t : tables)
    if (const qsizetype at = kinds.indexOf(t); at >= 0) return int(at) + 1;
  return 0;
}

/// How a database's tables compare with the template's.
struct StructureMatch {
  bool same = true;
  QString error;  // a table missing on either side, or fewer fields than the template's: an error
};

/// Every table of the list must begin with the template's fields, in order, under the same names.
StructureMatch compareStructure(db::Connection& checked, db::Connection& templ, const QStringList& tables) {
  const QStringList templateTables = templ.tables();
  const QStringList checkedTables = checked.tables();
  for (const QString& t : tables) {
    if (!templateTables.contains(t)) return {false, QStringLiteral("模板中没有表: ") + t};
    if (!checkedTables.contains(t)) return {false, QStringLiteral("找不到表: ") + t};
    const QStringList want = templ.columns(t);
    const QStringList have = checked.columns(t);
    if (have.size() < want.size()) return {false, QStringLiteral("表 %1 的字段少于模板").arg(t)};
    for (int l = 0; l < want.size(); ++l)
      if (have[l] != want[l]) return {false, {}};
  }
  return {};
}

}  // namespace

QStringList keptTables(db::Connection& connection) {
  static const QStringList codeTables{schema::kMineralCodeTable, schema::kMineralClassTable, schema::kDistrictCodeTable,
                                      schema::kGlossaryTable};
  QStringList kept;
  for (const QString& t : connection.tables())
    if (!t.isEmpty() && strings::AnsiByteLen(QStringView(t).left(1)) == 2 && !codeTables.contains(t)) kept << t;
  return kept;
}

int Check_Merge_DB(const QString& path, std::unique_ptr<db::Connection>& slot, const QString& templatePath,
                   QWidget* parent) {
  slot = std::make_unique<db::Connection>();
  if (const db::DbResult opened = slot->openFile(path); !opened) return refuseOpening(parent, path, opened);
  const QStringList tables = keptTables(*slot);
  if (tables.isEmpty()) return refuse(parent, path, QStringLiteral("数据库中没有可用的表！"), kCheckUnreadable);
  if (registerKind(tables) != 2) {
    ui::notify(parent, QStringLiteral("【") + path + QStringLiteral("】非采矿权数据库！"), ui::MsgIcon::Warning,
               QStringLiteral("错误"));
    return kCheckForeign;
  }
  db::Connection templ;
  if (const db::DbResult opened = templ.openFile(templatePath); !opened)
    return refuseOpening(parent, templatePath, opened);
  if (!slot->tableExists(schema::kArchiveTable))
    return refuse(parent, path, QStringLiteral("找不到表: 项目档案"), kCheckNotUpgraded);
  if (!slot->columns(schema::kArchiveTable).contains(QStringLiteral("勘查许可证号"), Qt::CaseInsensitive))
    return kCheckNotUpgraded;
  const StructureMatch match = compareStructure(*slot, templ, tables);
  if (match.same) return kCheckAccepted;
  return match.error.isEmpty() ? kCheckNotUpgraded : refuse(parent, path, match.error, kCheckNotUpgraded);
}

}  // namespace veridane::merge
