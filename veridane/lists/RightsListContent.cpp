/*
 * Turns completed rights of the register into rows of display text. The row query and the count
 * take their where clause from one helper, so they agree on what belongs to the list.
 * readRightsRows loads the former licences, runs the query and passes each record to
 * RightsRowReader, whose cells must come out in the column order of rightsColumns. The reader
 * keeps the code texts it has looked up for the whole run. A row that fails ends the run, and the
 * rows handed over before it stay with the caller.
 */
#include "veridane/lists/RightsListContent.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/ProjectTypeNames.h"
#include "common/core/helpers/StatFormats.h"
#include "common/core/runtime/VbFormat.h"
#include "forms/shell/ShellSession.h"
#include "veridane/checks/LoadedCheckLookups.h"
#include "veridane/shell/helpers/CodeTexts.h"

namespace veridane::lists {

namespace {

const QString& kRegister = schema::kRegisterTable;
const QString& kDelineation = schema::kDelineationTable;
const QChar kCr = QChar(13);

// The columns a kind reads, in the order of its cells.
const QString kRegisterColumns = QStringLiteral(
    "许可证号, 矿山名称, 申请人, 开采主矿种, 矿区面积, 有效期限, 有效期起, 有效期止, 经济类型, 总储量, "
    "采矿权取得方式, 勘查许可证号, 价款处置, 项目类型, 设计年限, 设计规模, 开采方式");
const QString kRightsListContentDelineationColumns = QStringLiteral(
    "矿区名称, 申请人, 地址, 电话, 邮编, 开采主矿种, 矿区面积, 保留期限, 有效期起, 有效期止, 规划规模, 项目类型");

QString twoLines(const char* first, const char* second) {
  return QString::fromUtf8(first) + kCr + QString::fromUtf8(second);
}

}  // namespace

RightsKind rightsKindOf(qint16 registerKind) {
  return registerKind == 0 || registerKind == 1 ? RightsKind::Registration : RightsKind::Delineation;
}

QString rightsListTitle(RightsKind kind) {
  return kind == RightsKind::Registration ? QStringLiteral("矿 产 资 源 开 采 登 记 矿 权 清 单")
                                          : QStringLiteral("划 定 矿 区 范 围 矿 权 清 单");
}

QVector<RightsColumn> rightsColumns(RightsKind kind) {
  const QString span = twoLines("有效期起～", "有效期止");
  QVector<RightsColumn> columns;
  if (kind == RightsKind::Registration) {
    columns = {{QStringLiteral("序号"), 9, false},          {QStringLiteral("许可证号"), 23, false},
               {QStringLiteral("矿山名称"), 50, true},      {QStringLiteral("采矿权人"), 40, true},
               {twoLines("开采", "主矿种"), 16, true},      {twoLines("矿区", "面积"), 15, false},
               {twoLines("有效", "期限"), 12, false},       {span, 22, false},
               {QStringLiteral("经济类型"), 22, true},      {QStringLiteral("总储量"), 17, false},
               {twoLines("采矿权", "取得方式"), 17, false}, {QStringLiteral("勘查许可证号"), 23, false},
               {QStringLiteral("价款处置方式"), 17, false}, {QStringLiteral("项目类型"), 10, false},
               {QStringLiteral("原许可证号"), 23, false},   {twoLines("设计", "年限"), 12, false},
               {QStringLiteral("设计规模"), 17, false},     {QStringLiteral("开采方式"), 17, false},
               {QStringLiteral("备注"), 30, false}};
  } else {
    columns = {{QStringLiteral("序号"), 9, false},      {QStringLiteral("矿区名称"), 65, true},
               {QStringLiteral("申请人"), 60, true},    {QStringLiteral("地址"), 60, true},
               {QStringLiteral("电话"), 25, true},      {QStringLiteral("邮编"), 16, false},
               {twoLines("开采", "主矿种"), 22, false}, {twoLines("矿区", "面积"), 20, false},
               {twoLines("保留", "期限"), 12, false},   {span, 28, false},
               {QStringLiteral("规划规模"), 17, false}, {QStringLiteral("备注"), 50, false}};
  }
  // The registrations define 19 columns and the delineations 12; resize adds entries with no
  // heading and width 0 up to 20, so loops up to kRightsColumns can index either kind.
  columns.resize(kRightsColumns);
  return columns;
}

namespace {

// The selection of the list with `what` selected: the completed rights of the kind's table, in the
// registration register those of the authority alone when asked.
RightsQuery selection(RightsKind kind, bool ownAuthorityOnly, const QString& unitCode, const QString& what) {
  // Returns before the authority test, so ownAuthorityOnly and unitCode have no effect on
  // delineations.
  if (kind == RightsKind::Delineation)
    return {QStringLiteral("select %1 from %2 where 项目类型>1000").arg(what, kDelineation), {}};
  RightsQuery query{QStringLiteral("select %1 from %2 where 项目类型>1000").arg(what, kRegister), {}};
  if (ownAuthorityOnly) {
    // The value is bound, not written into the text. A longer unit code is cut: 12345678 selects
    // the licences that begin with 123456.
    query.sql += QStringLiteral(" and left(许可证号, 6)=?");
    query.params << unitCode.left(6);
  }
  return query;
}

}  // namespace

RightsQuery rightsQuery(RightsKind kind, bool ownAuthorityOnly, const QString& unitCode) {
  RightsQuery query =
      selection(kind, ownAuthorityOnly, unitCode,
                kind == RightsKind::Delineation ? kRightsListContentDelineationColumns : kRegisterColumns);
  // 申请序号 after 有效期起 only makes the order of rights of one day the same on every engine.
  query.sql += QStringLiteral(" order by 有效期起, 申请序号");
  return query;
}

db::ReadResult<int> rightsCount(db::Connection& connection, RightsKind kind, bool ownAuthorityOnly,
                                const QString& unitCode) {
  const RightsQuery query = selection(kind, ownAuthorityOnly, unitCode, QStringLiteral("count(*)"));
  const auto count = connection.scalar(query.sql, query.params);
  if (!count.ok()) return count.error();
  return count->toInt();
}

QString twoDecimals(const QString& number) {
  return strings::Trim_Dot(vb::formatText(number, u"0.##"));
}

QString validitySpan(const QDate& from, const QDate& to) {
  if (!from.isValid() || !to.isValid()) return {};
  return vb::format(from, u"yyyy.mm.dd") + QStringLiteral("～") + kCr + vb::format(to, u"yyyy.mm.dd");
}

QString Strip_Blanks(QString& text) {
  // The caller's text loses just its outer white space, while the result also loses blanks and
  // line breaks inside: "a b " leaves "a b" behind and returns "ab". Tabs inside the text remain
  // in both.
  text = text.trimmed();
  QString stripped;
  stripped.reserve(text.size());
  for (const QChar c : std::as_const(text))
    if (c != u' ' && c != QChar(13) && c != QChar(10)) stripped += c;
  return stripped;
}

bool isGlossaryCode(const QString& value) {
  const QString trimmed = value.trimmed();
  // An empty value counts as a code, so cells sends it through the code look-up instead of
  // printing it as words.
  if (trimmed.isEmpty()) return true;
  // isDigit also accepts digits of other scripts, such as full-width ones; the limit of 128 leaves
  // just 0 to 9.
  for (const QChar c : trimmed)
    if (!c.isDigit() || c.unicode() >= 128) return false;
  return true;
}

// Counted from the end, so leading digits don't matter: 1021 and 21 both give 2.
QChar projectKindDigit(const QString& projectType) {
  return projectType.size() < 2 ? QChar() : projectType.at(projectType.size() - 2);
}

QString rightsTypeName(const QString& projectType) {
  return glossary::projectTypeName(projectType, QStringLiteral("未知"));
}

RightsRowReader::RightsRowReader(RightsKind kind, const forms::ShellSession& session, checks::CheckLookups& lookups)
    : mKind(kind), mSession(session), mLookups(lookups) {}

// Kind digit 2 looks in the change table, 3 in the extension table; other kinds return before any
// look-up. An empty optional from caseRows means the read failed, unlike a count of 0, where the
// licence has no entry and "-" is shown.
db::ReadResult<QString> RightsRowReader::formerLicence(const QString& projectType, const QString& licence) {
  const QChar digit = projectKindDigit(projectType);
  if (digit != u'2' && digit != u'3') return QStringLiteral("-");
  const std::optional<checks::CaseRows> rows =
      mLookups.caseRows(digit == u'2' ? schema::kChangeTable : schema::kExtensionTable, licence);
  if (!rows) return mLookups.lastError;
  return rows->count > 0 ? rows->formerLicence : QStringLiteral("-");
}

// The cache is keyed by column first, because one code may stand for different texts in two
// columns. A failed look-up returns before the insert, so it is not remembered.
db::ReadResult<QString> RightsRowReader::codeText(const QString& field, const QString& value) {
  QHash<QString, QString>& texts = mCodeTexts[field];
  auto known = texts.constFind(value);
  if (known == texts.constEnd()) {
    const auto text = Code_To_Text(mSession, field, value);
    if (!text) return text;
    known = texts.insert(value, *text);
  }
  return *known;
}

// A failure leaves by one of two ways: the former licence returns at once, while name, used inside
// the << chains, notes its failure in error for the check at the end.
db::ReadResult<QStringList> RightsRowReader::cells(const db::Record& record, int number) {
  db::DbResult error;
  const auto text = [&record](const QString& field) { return db::FieldText(record, field); };
  const auto name = [&](const QString& column) {
    const auto text = codeText(column, db::FieldText(record, column));
    if (!text) error = text.error();
    return *text;
  };
  // A column the registration screens fill with the entry's words (协议出让) rather than its code.
  const auto codeOrText = [&](const QString& column) {
    const QString stored = text(column);
    return isGlossaryCode(stored) ? name(column) : stored.trimmed();
  };
  const QString span = validitySpan(record.date(schema::kValidFrom), record.date(schema::kValidTo));
  QStringList cells{QString::number(number)};
  if (mKind == RightsKind::Delineation) {
    cells << text("矿区名称") << text(schema::kApplicant) << text("地址") << text("电话") << text("邮编")
          << name(schema::kMainMineral) << twoDecimals(text(schema::kMineArea)) << text("保留期限") << span
          << twoDecimals(text("规划规模"));
  } else {
    const QString licence = text(schema::kLicenceNo);
    const QString type = text(schema::kProjectType);
    const db::ReadResult<QString> former = formerLicence(type, licence);
    if (!former) return former.error();
    // The column headed 价款处置方式 lists the way chosen (价款处置), not the text of that name.
    QString payment = text(schema::kPriceDisposal);
    // The chain must follow rightsColumns: these 17 texts fill columns 1 to 17 after the running
    // number, and 备注 at 18 gets its blank from the padding below. Strip_Blanks alters its
    // argument, hence the local payment.
    cells << licence << text(schema::kMineName) << text(schema::kApplicant) << name(schema::kMainMineral)
          << twoDecimals(text(schema::kMineArea)) << text("有效期限") << span << name(schema::kEconomicType)
          << twoDecimals(text("总储量")) << codeOrText("采矿权取得方式") << text("勘查许可证号")
          << Strip_Blanks(payment) << rightsTypeName(type) << *former << text("设计年限")
          << twoDecimals(text("设计规模")) << text("开采方式");
  }
  while (cells.size() < kRightsColumns) cells << QString();
  // A DbResult tests false when it holds a failure, so a row with an unread code text is given up
  // as a whole.
  if (!error) return error;
  return cells;
}

RightsReadResult readRightsRows(db::Connection& connection, const forms::ShellSession& session, RightsKind kind,
                                bool ownAuthorityOnly, const std::function<void(const QStringList&)>& row) {
  const RightsQuery query = rightsQuery(kind, ownAuthorityOnly, session.gUnitCode);
  checks::LoadedCheckLookups lookups(connection, session);
  RightsReadResult read;
  // The former licences are read before the selection, so that no query runs inside another.
  if (kind == RightsKind::Registration)
    for (const QString& table : {schema::kChangeTable, schema::kExtensionTable})
      if (!lookups.caseRows(table, QString())) {
        read.result = lookups.lastError;
        return read;
      }
  RightsRowReader reader(kind, session, lookups);
  db::DbResult failed = db::DbResult::success();
  read.result = connection.forEachRow(query.sql, query.params, [&](const db::Record& record) {
    // rows grows only after the cells succeed, so the first record gets number 1 and a failed one
    // is not counted.
    const db::ReadResult<QStringList> cells = reader.cells(record, read.rows + 1);
    if (!cells) {
      failed = cells.error();
      return false;
    }
    ++read.rows;
    row(*cells);
    return true;
  });
  // A failure of the query itself takes precedence. When the callback stopped the run, the query's
  // own result can still be a success, and the look-up's failure has to take its place.
  if (read.result && !failed) read.result = failed;
  return read;
}

}  // namespace veridane::lists
