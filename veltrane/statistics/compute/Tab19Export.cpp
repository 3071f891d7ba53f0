/*
 * Writes licence counts, area and fees, tallied by economic type and registration kind, into an
 * existing DBF table. copyTemplate can put a fresh table in place first. Export_Tab19_DBF then
 * fetches the authority's texts, checks the table's fields, scans the register into a tally in
 * memory and appends one record per counted slot after the scan has succeeded. The order of
 * tab19Fields ties the parts together: values are assigned to names by position, so it must agree
 * with the count order in countTab19Licence.
 */
#include "veltrane/statistics/compute/Tab19Export.h"

#include "common/core/runtime/VbNumbers.h"
#include "common/gui/printing/TextUtilities.h"
#include "veltrane/statistics/compute/IssueStatistics.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>

namespace stats {

namespace {

constexpr int kCounts = 16;
// Sixteen economic types with four kinds each.
constexpr int kMaxSlots = 64;

struct Slot {
  QString economicCode;
  QString economicName;
  QString kindName;
  std::array<qint64, kCounts> counts{};
  money::Decimal area;
  money::Decimal fees;
  bool counted() const {
    for (qint64 c : counts)
      if (c != 0) return true;
    return false;
  }
};

// Adds a licence's counts in the order of the table's fields 11 to 26.
void countTab19Licence(Slot& slot, qint32 c, double code) {
  const bool energy = c == 70010;
  const bool precious = c == 70040 || c == 70050;
  const bool nonMetal = c >= 70070 && c <= 70100;
  const bool listed = c >= 70010 && c <= 70110 && c % 10 == 0;
  // Entry i feeds counts[i], which is written to field 10 + i of tab19Fields. One licence can
  // raise several counts: class 70040 with code 42201 raises entries 0, 9 and 10.
  const bool conditions[kCounts] = {true,
                                    energy,
                                    energy && code == 11001,
                                    energy && code == 11005,
                                    energy && (code == 11003 || code == 11004),
                                    energy && code == 17050,
                                    c == 70020,
                                    c == 70020 && code == 22001,
                                    c == 70030,
                                    precious,
                                    precious && code == 42201,
                                    c == 70060,
                                    nonMetal,
                                    nonMetal && code == 83906,
                                    c == 70080,
                                    c == 70110};
  for (int i = 0; i < kCounts; ++i)
    if (conditions[i]) ++slot.counts[size_t(i)];
  // Entry 0 is counted unconditionally above, so a class that is not a multiple of ten from 70010
  // to 70110 is taken off the total again: 70120 leaves it unchanged.
  if (!listed) --slot.counts[0];
}

// Indexed by the kind row less one, so the order must follow the numbering of
// IssueStatistics::kindRow.
const char* const kKindNames[] = {"新立", "变更", "延续", "其他"};

}  // namespace

Tab19Export::Tab19Export(db::Connection& connection, const glossary::CodeCaches& caches)
    : mConnection(connection), mCaches(caches) {}

// Export_Tab19_DBF relies on these positions: 0 to 9 are the texts, 10 to 25 the counts, 26 the
// area and 27 the fees. Moving a field here means moving its value there.
std::vector<dbf::FieldDescriptor> Tab19Export::tab19Fields() {
  std::vector<dbf::FieldDescriptor> fields{
      {QStringLiteral("填报单位"), 'C', 60, 0}, {QStringLiteral("政区码"), 'C', 6, 0},
      {QStringLiteral("省名"), 'C', 30, 0},     {QStringLiteral("市名"), 'C', 30, 0},
      {QStringLiteral("县名"), 'C', 30, 0},     {QStringLiteral("许可证类别"), 'C', 10, 0},
      {QStringLiteral("统计级别"), 'C', 6, 0},  {QStringLiteral("经济类型码"), 'C', 3, 0},
      {QStringLiteral("经济类型"), 'C', 40, 0}, {QStringLiteral("登记类别"), 'C', 4, 0}};
  const char* const counts[kCounts] = {"发证数合计", "能源矿产", "煤",       "煤层气", "石油天然气", "地热",
                                       "黑色金属",   "铁矿",     "有色金属", "贵金属", "金矿",       "稀有及稀土",
                                       "非金属",     "水泥灰岩", "化工矿产", "水气"};
  for (const char* name : counts) fields.push_back({QString::fromUtf8(name), 'N', 6, 0});
  fields.push_back({QStringLiteral("批准面积"), 'N', 16, 4});
  fields.push_back({QStringLiteral("矿业权费"), 'N', 16, 4});
  return fields;
}

QString Tab19Export::economicTypeName(const QString& rowLabel) {
  const qsizetype dot = rowLabel.indexOf(u'.');
  // "1.国有企业" gives "国有企业"; a label without a dot is used whole.
  const QString name = dot < 0 ? rowLabel : rowLabel.mid(dot + 1);
  static const QHash<QString, QString> kRenamed{
      {QStringLiteral("合资经营企业(港澳台)"), QStringLiteral("合资经营企业(港或澳、台资)")},
      {QStringLiteral("合作经营企业(港澳台)"), QStringLiteral("合作经营企业(港或澳、台资)")},
      {QStringLiteral("港澳台独资经营企业"), QStringLiteral("港、澳、台商独资经营企业")},
      {QStringLiteral("港澳台投资股份有限公司"), QStringLiteral("港、澳、台商投资股份有限公司")}};
  return kRenamed.value(name, name);
}

bool Tab19Export::copyTemplate(const QString& programFolder, const QString& target) {
  const QString source = QDir(programFolder).filePath(QStringLiteral("tab_19.sys"));
  if (!QFile::exists(source)) return false;
  // The copy is made beside the target, so a failed copy leaves the old target untouched. A
  // leftover scratch file has to go first because QFile::copy does not overwrite.
  const QString scratch = target + QStringLiteral(".new");
  QFile::remove(scratch);
  if (!QFile::copy(source, scratch)) return false;
  // The copy takes over the template's permissions; a read-only template would otherwise give a
  // table that cannot be appended to.
  QFile::setPermissions(scratch, QFile::permissions(scratch) | QFileDevice::WriteOwner);
  // QFile::rename does not replace an existing file, so the old target is removed just before it.
  if (QFile::exists(target) && !QFile::remove(target)) {
    QFile::remove(scratch);
    return false;
  }
  return QFile::rename(scratch, target);
}

Tab19Run Tab19Export::Export_Tab19_DBF(const QString& path, const Tab19Input& input) {
  Tab19Run run;
  const qint32 authority = qint32(vb::val(input.unitCode.left(6)));
  QStringList authorityTexts;
  // The position in authorityTexts equals the kind asked for; texts 0 to 4 fill the first five
  // fields and text 5 the seventh.
  for (qint16 kind = 0; kind <= 5; ++kind) {
    const auto text = printing::AuthorityName(mConnection, authority, kind);
    // Each failure returns a new Tab19Run, so records is 0 there even when rows had already been
    // appended.
    if (!text) return {false, text.error().message};
    authorityTexts << *text;
  }
  std::unique_ptr<dbf::DbfWriter> table = dbf::DbfWriter::openForAppend(path);
  if (!table->result().ok()) return {false, table->result().message};
  // Fields are matched by trimmed name, so the table may hold them in another order or have
  // further ones.
  for (const dbf::FieldDescriptor& wanted : tab19Fields()) {
    const auto& present = table->fields();
    if (std::none_of(present.begin(), present.end(), [&](const auto& f) { return f.name.trimmed() == wanted.name; }))
      return {false, QStringLiteral("表中缺少字段 ") + wanted.name};
  }

  const int economicRows = int(input.rowLabels.size());
  std::vector<Slot> tally(size_t(economicRows) * 4);
  const QString logPath = QDir(input.programFolder).filePath(IssueScan::logFileName());
  // The old log goes before the scan, so a run that fails later does not leave the previous run's
  // log behind.
  if (input.writeLog) QFile::remove(logPath);
  IssueScan scan(mConnection, mCaches);
  // Prefix length 2 compares the province part: authority code 410000 keeps the licences beginning
  // with 41.
  const IssueScanInput scanInput{input.start, input.end, true, Make_Level_Filter(input.unitCode, input.ownLevelOnly, 2),
                                 input.writeLog};
  const db::DbResult scanned = scan.run(scanInput, [&](const IssueRecord& record) {
    const int r =
        IssueStatistics::Get_Group_Row(input.groupRowCodes, IssueGrouping::EconomicType, record.economicType.left(2));
    if (r > economicRows) return;  // a sheet without a row 4 has nowhere to put an unmatched type
    const int k = IssueStatistics::kindRow(input.start, record);
    // r and k count from 1, with four kinds side by side per type: r = 2 and k = 3 give slot 6.
    Slot& slot = tally[size_t((r - 1) * 4 + (k - 1))];
    slot.economicCode = r == 4 ? QStringLiteral("140") : record.economicType.left(2) + u'0';
    slot.economicName = economicTypeName(input.rowLabels[r - 1]);
    slot.kindName = QString::fromUtf8(kKindNames[k - 1]);
    // A licence without a mineral class adds no count, area or fees. A slot that met no others
    // stays uncounted and gets no record.
    if (record.mineralClass == 0) return;
    countTab19Licence(slot, record.mineralClass, record.mineralCode);
    slot.area += record.area;
    slot.fees += record.fees.value_or(money::Decimal());
  });
  if (!scanned) return {false, scanned.message};

  const size_t written = qMin(tally.size(), size_t(kMaxSlots));
  for (size_t i = 0; i < written; ++i) {
    const Slot& slot = tally[i];
    if (!slot.counted()) continue;
    QHash<QString, QVariant> byName;
    const std::vector<dbf::FieldDescriptor> fields = tab19Fields();
    const QVariant texts[] = {authorityTexts[0], authorityTexts[1], authorityTexts[2],
                              authorityTexts[3], authorityTexts[4], QStringLiteral("采矿许可证"),
                              authorityTexts[5], slot.economicCode, slot.economicName,
                              slot.kindName};
    for (size_t f = 0; f < 10; ++f) byName.insert(fields[f].name, texts[f]);
    for (size_t c = 0; c < slot.counts.size(); ++c) {
      // Counts are limited to the signed 16-bit range, although the field has six digits; a larger
      // one ends the export.
      if (slot.counts[c] > 32767 || slot.counts[c] < -32768) return {false, QStringLiteral("发证数超出范围")};
      byName.insert(fields[10 + c].name, int(slot.counts[c]));
    }
    byName.insert(fields[26].name, slot.area.toDouble());
    byName.insert(fields[27].name, slot.fees.toDouble());
    std::vector<QVariant> values;
    // Values follow the table's own field order. A field that tab19Fields does not know gets an
    // empty QVariant.
    for (const dbf::FieldDescriptor& field : table->fields()) values.push_back(byName.take(field.name.trimmed()));
    if (const dbf::DbfWriter::Result r = table->appendRow(values); !r.ok()) return {false, r.message};
    ++run.records;
  }
  if (const dbf::DbfWriter::Result r = table->finish(); !r.ok()) return {false, r.message};
  // The log is written after the table is finished; its outcome goes into logWritten and
  // logFailure and leaves ok true.
  if (input.writeLog) run.logWritten = writeDetailLog(input.programFolder, scan.logLines(), &run.logFailure);
  return run;
}

}  // namespace stats
