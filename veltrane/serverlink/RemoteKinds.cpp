/*
 * Holds the fixed table of remote database kinds and looks entries up by index or by kind text;
 * the extraction and login code take their table names and prefixes from it.
 */
#include "veltrane/serverlink/RemoteKinds.h"
#include "common/core/db/SchemaNames.h"

namespace serverlink {

namespace {
const RemoteKind* kinds() {
  // Built on the first call. An entry's position is its kind index, and its values follow the
  // field order of RemoteKind, so neither may be rearranged alone.
  static const RemoteKind all[kRemoteKindCount] = {
      {QStringLiteral("采矿权数据库"),
       QStringLiteral("采矿"),
       schema::kRegisterTable,
       QStringLiteral("采矿权库名"),
       {schema::kRegisterTable, schema::kPlanningAreaTable, schema::kDelineationTable},
       QStringLiteral("ck"),
       QStringLiteral("远程采矿-")},
      {QStringLiteral("探矿权数据库"),
       QStringLiteral("探矿"),
       QStringLiteral("勘查项目登记"),
       QStringLiteral("探矿权库名"),
       {QStringLiteral("勘查项目登记"), QStringLiteral("勘查项目受理"), schema::kPlanningAreaTable,
        QStringLiteral("地质调查")},
       QStringLiteral("tk"),
       QStringLiteral("远程探矿-")},
      {QStringLiteral("油气数据库"),
       QStringLiteral("油气"),
       QStringLiteral("油气勘查登记"),
       QStringLiteral("油气库名"),
       {QStringLiteral("油气勘查登记"), QStringLiteral("油气勘查受理"), QStringLiteral("油气Veltrane"),
        QStringLiteral("油气采矿受理")},
       QStringLiteral("yq"),
       QStringLiteral("远程油气-")},
  };
  return all;
}
}  // namespace

const RemoteKind& remoteKind(int index) {
  return kinds()[index >= 0 && index < kRemoteKindCount ? index : 0];
}

int remoteKindIndex(const QString& kindText) {
  for (int i = 0; i < kRemoteKindCount; ++i)
    if (kinds()[i].kindText == kindText) return i;
  // Test for -1 before passing the result to remoteKind(), which would turn it into the mining
  // kind.
  return -1;
}

}  // namespace serverlink
