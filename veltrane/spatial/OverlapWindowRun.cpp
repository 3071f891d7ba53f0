/*
 * Runs one case against a fixed list of registers and writes the outcome up as text, hit flags and
 * a line of overlap regions. For each register the check leaves its lines in the shared state; run
 * copies them into the text and feeds them to a collector, which knows corner lines by their form
 * and rebuilds the regions from them. The first failure stops the list, but pairs found until then
 * are still stored when a map database is given.
 */
#include "veltrane/spatial/OverlapWindowRun.h"

#include "veltrane/spatial/ProjectOverlap.h"

#include "common/core/text/TextFile.h"

namespace spatial {

namespace {

struct Section {
  const char* table;  // the compared table or kind
  const char* heading;
  // Index into gOverlapHits. The numbering belongs to this run: 国家规划区域 has 5 here but 4 in
  // Check_Project_Overlap.
  int flag;
};

// The order is that of the sections in the text, and run counts on 划定矿区范围 being second.
const Section kMining[] = {{"采矿申请登记", "采矿区范围重叠检查", 3},
                           {"划定矿区范围", "划定矿区范围重叠检查", 4},
                           {"国家规划区域", "国家规划矿区重叠检查", 5}};
const Section kExploration[] = {{"勘查项目登记", "勘查（登记）项目重叠检查", 3},
                                {"勘查项目受理", "勘查（受理）项目重叠检查", 4},
                                {"国家规划区域", "国家规划矿区重叠检查", 5}};
const Section kOilGas[] = {{"油气勘查登记", "油气勘查（登记）项目重叠检查", 2},
                           {"油气勘查受理", "油气勘查（受理）项目重叠检查", 3},
                           {"油气Veltrane", "油气采矿（登记）项目重叠检查", 4},
                           {"油气采矿受理", "油气采矿（受理）项目重叠检查", 5}};

const QString kCrLf = QStringLiteral("\r\n");
const QString kDashes = QString(38, QLatin1Char('-'));

// The regions of the run: corners collected line by line, numbered across the tables.
struct RegionCollector {
  int count = 0;
  QString blocks;
  QString corners;
  int cornerCount = 0;

  void close() {
    // Several lines without corners in a row close nothing and use up no region number.
    if (cornerCount == 0) return;
    ++count;
    // Three corners as region 2 give "3,1,x,y,2,x,y,3,x,y,,,重叠区2,,": the count, the corners, then
    // the four closing values, of which only the third is filled.
    blocks += QString::number(cornerCount) + QLatin1Char(',') + corners + QStringLiteral(",,重叠区") +
              QString::number(count) + QStringLiteral(",,");
    corners.clear();
    cornerCount = 0;
  }
  void take(const QString& line) {
    const QString corner = OverlapWindowRun::Format_Line(line);
    if (corner.isEmpty()) {
      close();
      return;
    }
    corners += corner + QLatin1Char(',');
    ++cornerCount;
  }
};

TableOutcome compare(OverlapCheck& check, RegisterKind kind, db::Connection& connection, const QString& table) {
  switch (kind) {
    case RegisterKind::Exploration:
      return check.Check_Overlap_TK(connection, table);
    case RegisterKind::OilGas:
      return check.Check_Overlap_YQ(connection, table);
    case RegisterKind::Mining:
      break;
  }
  return check.Check_Overlap_CK(connection, table);
}

}  // namespace

// Name, area and heading lines drop out by their full-width "：", even when a name holds a comma. "
// 1,x,y" comes back as "1,x,y".
QString OverlapWindowRun::Format_Line(const QString& line) {
  if (line.contains(QStringLiteral("：")) || line.contains(QStringLiteral("--")) || !line.contains(QLatin1Char(',')))
    return {};
  return line.trimmed();
}

OverlapWindowResult OverlapWindowRun::run(RegisterKind kind, db::Connection& connection, db::Connection* mapDb,
                                          const OverlapWindowInput& input, bool local, OverlapState& state,
                                          OverlapFigures* figures, const QString& regionFile) {
  OverlapWindowResult result;
  // Emptied before any comparison, so a run that fails does not leave the regions of an earlier
  // run behind.
  if (!regionFile.isEmpty()) TextFile::writeLines(regionFile, {});
  const auto append = [&result](const QString& line) { result.text += line + kCrLf; };
  // One check serves all sections, so its info rows cover every table compared. The braces fill
  // OverlapCase by position and depend on its field order.
  OverlapCheck check({input.cood, input.rect, input.table, input.printSqxh, local, input.oldXkzh}, state, figures);
  const Section* sections = kind == RegisterKind::Mining        ? kMining
                            : kind == RegisterKind::Exploration ? kExploration
                                                                : kOilGas;
  // Must equal the length of the chosen array, which the pointer no longer knows.
  const int sectionCount = kind == RegisterKind::OilGas ? 4 : 3;
  RegionCollector regions;
  bool any = false;
  db::DbResult failure = db::DbResult::success();
  for (int i = 0; i < sectionCount; ++i) {
    const Section& section = sections[i];
    const TableOutcome outcome = compare(check, kind, connection, QString::fromUtf8(section.table));
    state.gOverlapHits[section.flag] = outcome.overlapped;
    if (!outcome.failure) {
      failure = outcome.failure;
      break;
    }
    any = any || outcome.overlapped;
    append(QStringLiteral("    *****") + QString::fromUtf8(section.heading) + QStringLiteral("*****"));
    append(kDashes);
    if (!outcome.overlapped) continue;
    if (kind == RegisterKind::Mining && i == 1) append(QStringLiteral("与划定矿区范围重叠"));
    // as_const keeps the loop from detaching the shared Qt list.
    for (const QString& line : std::as_const(state.gOverlapLines)) {
      append(line);
      regions.take(line);
    }
    // No line follows a table's last corner, so without this the last region of the run would be
    // lost.
    regions.close();
    append(kDashes);
  }
  if (mapDb) {
    const db::DbResult written =
        writeOverlapInfo(*mapDb, input.table, input.printSqxh, input.checkCood, check.infoRows());
    // A failure of the comparison comes first; a write error is reported only when there was none.
    if (failure.ok && !written) failure = written;
  }
  if (!failure) {
    result.failed = true;
    result.failureText =
        QStringLiteral("发生错误!") + QString::number(failure.nativeCode) + QLatin1Char('\r') + failure.message;
    state.gNoOverlap = false;
    return result;
  }
  append(any ? QStringLiteral("-------检验未通过") : QStringLiteral("-------检验通过"));
  state.gNoOverlap = !any;
  result.regionLine = QString::number(regions.count) + QLatin1Char(',') + regions.blocks;
  // A failed write marks the run as failed, but the text and the verdict in state remain.
  if (!regionFile.isEmpty() && !TextFile::writeLines(regionFile, {result.regionLine}).ok()) {
    result.failed = true;
    result.failureText = QStringLiteral("无法写入文件：") + regionFile;
  }
  return result;
}

}  // namespace spatial
