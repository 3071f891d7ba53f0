/*
 * Reads the records of one mining right from the register and the archive and links them into
 * generations inside ProjectHistory. Both traces reset the history, choose their records, collect
 * the archived ones before the registered ones into a flat list, and pass it to finish, where
 * arrange builds the tree and locate marks the traced entry. Turning a row into an entry runs
 * further look-ups for the former licence. Those look-ups do not return a failure but leave the
 * first one in mReadFailure, so a trace clears it at the start and tests it before finish.
 */
#include "veridane/history/ZS_Module.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"

#include <cmath>

namespace veridane {

namespace {

constexpr int kMaxIds = 100;  // NodeIds carry row and position in two digits each

// Nulls sort first on every engine, as the archive's earliest-first reading expects.
const QString kByIssue = QStringLiteral(" order by case when 签发时间 is null then 0 else 1 end, 签发时间");
const QString kByLicenceAndIssue =
    QStringLiteral(" order by 许可证号, case when 签发时间 is null then 0 else 1 end, 签发时间");

// Row 3, position 12 gives "0312". The fixed width keeps row and position apart without a
// separator.
QString nodeId(int row, int pos) {
  return QStringLiteral("%1%2").arg(row, 2, 10, QLatin1Char('0')).arg(pos, 2, 10, QLatin1Char('0'));
}

double number(const db::Record& row, const QString& column) {
  return vb::val(db::FieldText(row, column));
}

/// The number of a text, rounded to the nearest whole number, a half to the even one.
qint64 wholeNumber(const db::Record& row, const QString& column) {
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return qint64(std::nearbyint(number(row, column)));
}

}  // namespace

qint16 ZS_Module::kindOf(const QString& projectType) {
  // A text ending in "70" gives 7; a text of one character is itself read, since right(2) then
  // returns the whole of it.
  return qint16(std::nearbyint(vb::val(QStringView(projectType).right(2).left(1))));
}

HistoryEntry ZS_Module::readEntry(const db::Record& row, bool archived) {
  const auto t = [&](const QString& column) { return db::FieldText(row, column); };
  HistoryEntry e;
  e.serial = t(schema::kCaseSerial);
  e.licence = t(schema::kLicenceNo);
  e.State = archived ? 0 : 1;
  e.Kind = kindOf(t(schema::kProjectType));
  e.validFrom = t(schema::kValidFrom);
  e.validTo = t(schema::kValidTo);
  e.issued = t("签发时间");
  e.district = t(schema::kDistrict);
  e.ecoType = qint16(wholeNumber(row, schema::kEconomicType));
  e.mineral = qint32(wholeNumber(row, schema::kMainMineral));
  e.area = t(schema::kAreaCoords);
  e.mineName = t(schema::kMineName);
  e.holder = t(schema::kApplicant);
  e.areaKm2 = number(row, schema::kMineArea);
  e.signer = t("签发");
  e.checker = t("复核");
  e.auditor = t("审核");
  e.opinion = t("审查人意见");
  e.examiner = t("审查人");
  e.examDate = e.issued;
  // A registered record keeps HistoryEntry's defaults in these five fields, and the detail window
  // shows them as they are.
  if (archived) {
    e.validPeriod = t("有效期限");
    e.endTime = t("矿权终止时间");
    e.otherMinerals = t("其它主矿种");
    e.designYears = t("设计年限");
    e.designScale = t("设计规模");
  }
  // An archived cancellation names its own licence, so that it goes under that licence's record.
  e.oldLicence = archived && e.Kind == 7 ? e.licence : Get_Old_XKZ(e.licence);
  return e;
}

// Gives the column of the first row only. found tells a row with an empty value from no row at
// all, a difference that an empty return text cannot show and that Get_Old_XKZ relies on.
QString ZS_Module::firstText(const QString& sql, const QVariantList& params, const QString& column, bool* found) {
  QString text;
  bool any = false;
  const db::DbResult read = mConn.forEachRow(sql, params, [&](const db::Record& row) {
    text = db::FieldText(row, column);
    any = true;
    // Returning false ends the read after the first row.
    return false;
  });
  // The trace reports the first failed read once it has walked; until then a failure reads as no row.
  if (!read && mReadFailure) mReadFailure = read;
  if (found) *found = any;
  return text;
}

QString ZS_Module::Get_Old_XKZ(const QString& licence) {
  bool found = false;
  const QString fromChange =
      firstText(QStringLiteral("select 原许可证号 from ") + schema::kChangeTable + QStringLiteral(" where 许可证号=?"),
                {licence}, QStringLiteral("原许可证号"), &found);
  // A change record settles the answer even when its former number is empty; the extension table
  // is asked only when there is no change record.
  if (found) return fromChange;
  return firstText(
      QStringLiteral("select 原许可证号 from ") + schema::kExtensionTable + QStringLiteral(" where 许可证号=?"),
      {licence}, QStringLiteral("原许可证号"));
}

QString ZS_Module::Get_Dic_Name2(const std::vector<glossary::DicEntry>& cache, qint16 category, qint32 code) {
  for (const glossary::DicEntry& e : cache)
    if (e.code == code && e.category == category) return e.name;
  return {};
}

db::DbResult ZS_Module::collect(const QString& sql, const QVariantList& params, bool archived, QList<HistoryEntry>& out,
                                const std::function<bool(const QString& licence)>& keep) {
  // The rows are read first: reading a record runs queries of its own.
  std::vector<db::Record> rows;
  const db::DbResult read = mConn.forEachRow(sql, params, [&](const db::Record& row) {
    rows.push_back(row);
    return true;
  });
  // A failed read leaves out untouched, because nothing is appended until the rows are complete.
  if (!read) return read;
  for (const db::Record& row : rows) {
    // Stands before the keep test on purpose of order: undated rows sort first, and if keep saw
    // one it would count the licence as taken and drop its earliest dated row.
    if (archived && row.isNull(QStringLiteral("签发时间"))) continue;
    if (keep && !keep(db::FieldText(row, schema::kLicenceNo))) continue;
    out.append(readEntry(row, archived));
  }
  return read;
}

int ZS_Module::failedRead(const db::DbResult& failure) {
  ui::warning(mParent, db::errorText(failure), QStringLiteral("提示"));
  return -1;
}

int ZS_Module::finish(ProjectHistory& history, const QList<HistoryEntry>& collected, const QString& licence,
                      const QString& serial) {
  arrange(history, collected);
  locate(history, licence, serial);
  // Five collected records of which four found a parent give 0; the fifth is missing from the
  // tree, though the other four are still shown.
  return collected.size() == history.EntryCount ? 1 : 0;
}

int ZS_Module::Trace_By_Archive_No(ProjectHistory& history, const QString& licence, const QString& serial) {
  history.reset();
  mReadFailure = db::DbResult::success();
  if (licence.isEmpty() && serial.isEmpty()) return -1;
  QString archiveNo = firstText(
      QStringLiteral("select 项目档案号 from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号=?"),
      {licence}, schema::kArchiveNo);
  if (archiveNo.isEmpty())
    archiveNo = firstText(
        QStringLiteral("select 项目档案号 from ") + schema::kArchiveTable + QStringLiteral(" where 许可证号=?"),
        {licence}, schema::kArchiveNo);
  // Tested before the empty number, so that a failed read is not reported as a missing 项目档案号.
  if (!mReadFailure) return failedRead(mReadFailure);
  if (archiveNo.isEmpty()) {
    ui::notify(mParent, QStringLiteral("无【项目档案号】！"), ui::MsgIcon::Warning, QStringLiteral("提示"));
    return -1;
  }
  history.archiveNo = archiveNo;
  // Each licence gives its earliest issued archived record; a registered record is skipped when its
  // licence is that of the record taken just before it.
  QString last;
  // Relies on the order by licence and keeps its memory across both collect calls. Archived rows
  // A, A, B give A and B; a registered B coming next is skipped, while a registered A coming next
  // is taken. last starts empty, so a leading record with an empty licence is skipped.
  const auto newLicence = [&last](const QString& licence) {
    if (licence == last) return false;
    last = licence;
    return true;
  };
  QList<HistoryEntry> collected;
  db::DbResult r = collect(QStringLiteral("select * from ") + schema::kArchiveTable +
                               QStringLiteral(" where 项目档案号=?") + kByLicenceAndIssue,
                           {archiveNo}, true, collected, newLicence);
  if (r)
    r = collect(QStringLiteral("select * from ") + schema::kRegisterTable + QStringLiteral(" where 项目档案号=?") +
                    kByLicenceAndIssue,
                {archiveNo}, false, collected, newLicence);
  // collect reports its own query only; this adds a former-licence look-up that failed while the
  // entries were read.
  if (r) r = mReadFailure;
  if (!r) return failedRead(r);
  return finish(history, collected, licence, serial);
}

int ZS_Module::Trace_By_Old_Licence(ProjectHistory& history, const QString& licence, const QString& serial) {
  history.reset();
  mReadFailure = db::DbResult::success();
  if (licence.isEmpty() && serial.isEmpty()) return -1;
  // The walk takes each licence once, so a loop of former licences ends.
  QStringList licences{licence};
  // The list grows inside the loop, so it is walked by index and its size is read again each time.
  // If A came from B, B from C and C from A, the list becomes A, B, C and the second A is refused.
  for (int i = 0; i < licences.size(); ++i)
    for (const QString* table : {&schema::kChangeTable, &schema::kExtensionTable}) {
      bool found = false;
      const QString former =
          firstText(QStringLiteral("select 许可证号,原许可证号 from %1 where 许可证号=?").arg(*table), {licences[i]},
                    QStringLiteral("原许可证号"), &found);
      if (found && !former.isEmpty() && !licences.contains(former)) licences << former;
    }
  QList<HistoryEntry> collected;
  db::DbResult r = db::DbResult::success();
  // The archived records of the whole chain come before any registered one, which matters to
  // arrange: its fallback start is the first record collected. After a failure the remaining
  // queries are passed over.
  for (const QString& l : licences)
    if (r)
      r = collect(
          QStringLiteral("select * from ") + schema::kArchiveTable + QStringLiteral(" where 许可证号=?") + kByIssue,
          {l}, true, collected, {});
  for (const QString& l : licences)
    if (r)
      r = collect(
          QStringLiteral("select * from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号=?") + kByIssue,
          {l}, false, collected, {});
  if (r) r = mReadFailure;
  if (!r) return failedRead(r);
  return finish(history, collected, licence, serial);
}

void ZS_Module::arrange(ProjectHistory& history, const QList<HistoryEntry>& collected) {
  history.reset();
  if (collected.isEmpty()) {
    history.TracedRow = history.TracedPos = -1;
    return;
  }
  // Marks the records already in the tree. Each is placed at most once, so two records that name
  // each other as former licence cannot make the generations endless.
  std::vector<bool> placed(size_t(collected.size()), false);
  int start = 0;
  for (int j = 0; j < collected.size(); ++j)
    if (collected[j].licence == history.archiveNo) {
      start = j;
      break;
    }
  HistoryEntry first = collected[start];
  first.NodeId = nodeId(0, 0);
  first.ParentId.clear();
  first.ChildIds.clear();
  // Rows[0] is written without a check, so reset has to leave at least one row.
  history.Rows[0].Entries = {first};
  placed[size_t(start)] = true;
  for (int r = 0; r + 1 < kMaxIds; ++r) {
    // Built apart and appended after both inner loops, because appending to history.Rows earlier
    // could move the rows and leave the parent reference dangling.
    HistoryRow next;
    for (int u = 0; u < history.Rows[r].Entries.size(); ++u) {
      HistoryEntry& parent = history.Rows[r].Entries[u];
      for (int j = 0; j < collected.size() && next.Entries.size() < kMaxIds; ++j) {
        // contains lets an oldLicence that names several licences match any of them; the record
        // goes under the first matching parent in row order and is then no longer free for the
        // others.
        if (placed[size_t(j)] || !collected[j].oldLicence.contains(parent.licence)) continue;
        placed[size_t(j)] = true;
        HistoryEntry child = collected[j];
        child.NodeId = nodeId(r + 1, int(next.Entries.size()));
        child.ParentId = parent.NodeId;
        child.ChildIds.clear();
        // Two children of 0000 give "0100,0101", the form that the menu's walk and the detail
        // panel's connectors split at the comma.
        if (!parent.ChildIds.isEmpty()) parent.ChildIds += u',';
        parent.ChildIds += child.NodeId;
        next.Entries.append(child);
      }
    }
    if (next.Entries.isEmpty()) break;
    history.Rows.append(next);
  }
  history.RowCount = qint16(history.Rows.size());
  int entries = 0;
  for (const HistoryRow& row : history.Rows) entries += row.Count();
  // At most 100 rows of 100 entries are built, and 10000 fits in a qint16.
  history.EntryCount = qint16(entries);
}

void ZS_Module::locate(ProjectHistory& history, const QString& licence, const QString& serial) {
  // Both stay -1 when nothing matches, which the timeline reads as no traced record and answers
  // with an empty list.
  history.TracedRow = history.TracedPos = -1;
  for (int r = 0; r < history.RowCount; ++r)
    for (int p = 0; p < history.Rows[r].Count(); ++p) {
      const HistoryEntry& e = history.Rows[r].Entries[p];
      if (e.serial == serial || e.licence == licence) {
        history.TracedRow = qint16(r);
        history.TracedPos = qint16(p);
      }
    }
}

}  // namespace veridane
