/*
 * Supplies minerals in two ways: mineralTree reads categories and their minerals from the
 * database, while searchMineralNames filters a list already in memory. Both produce entries that
 * start with the code and a blank.
 */
#include "forms/pickers/MineralCatalog.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"

namespace forms {

db::ReadResult<std::vector<MineralCategoryNode>> mineralTree(db::Connection& connection, const QString& keySeparator) {
  std::vector<MineralCategoryNode> tree;
  // Runs on across categories, so that no two minerals in the tree share a key.
  int counter = 0;
  const auto categories =
      connection.query(QStringLiteral("select * from %1 order by 代码").arg(schema::kMineralClassTable));
  if (!categories) return categories.error();
  for (const db::Record& category : categories) {
    MineralCategoryNode node;
    node.key = QStringLiteral("root") + QString::number(tree.size());
    node.text = strings::TrimBlanks(db::FieldText(category, QStringLiteral("矿类名称")));
    const auto minerals =
        connection.query(QStringLiteral("select 矿产代码,矿产名称 from %1 where 矿类 = ? order by 矿产代码")
                             .arg(schema::kMineralCodeTable),
                         {category.value(QStringLiteral("代码"))});
    // One failed category gives up the whole tree; no partial result is returned.
    if (!minerals) return minerals.error();
    QString last = QStringLiteral("0000");
    for (const db::Record& mineral : minerals) {
      const QString code = strings::TrimBlanks(db::FieldText(mineral, QStringLiteral("矿产代码")));
      // With codes 11001, 11001, 11002 the second is skipped, as it does not sort after the last
      // one taken. An empty code sorts before "0000" and is skipped too.
      if (QString::compare(code, last, Qt::CaseSensitive) <= 0) continue;
      node.mineralKeys << QStringLiteral("parent") + keySeparator + QString::number(counter++);
      node.minerals << code + u' ' + db::FieldText(mineral, QStringLiteral("矿产名称"));
      last = code;
    }
    tree.push_back(std::move(node));
  }
  return tree;
}

QStringList searchMineralNames(const std::vector<glossary::MineralCode>& cache, const QString& typed) {
  const QString part = strings::TrimBlanks(typed);
  QStringList entries;
  // An empty part is contained in every name and would otherwise list the whole cache.
  if (part.isEmpty()) return entries;
  for (const glossary::MineralCode& mineral : cache)
    if (mineral.name.contains(part, Qt::CaseSensitive)) entries << QString::number(mineral.code) + u' ' + mineral.name;
  return entries;
}

}  // namespace forms
