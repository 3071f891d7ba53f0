/*
 * Turns the input of an export into an ordered list of table copies, and each copy into the
 * statement that reads its rows. planExport either lists every table whole or has the choice
 * written as three filters, for rights, cancellations and delineations, from which the steps are
 * built. Input that cannot be read comes back as a message instead of a plan. sourceSelect later
 * completes the statement of one step according to its mode.
 */
#include "veltrane/exchange/ExportSelection.h"
#include "veltrane/exchange/ExchangeTexts.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbDates.h"

#include <QRegularExpression>

namespace exchange {

namespace {

const QString& kRegister = schema::kRegisterTable;
const QString& kCancellations = schema::kCancellationTable;
const QString& kDelineations = schema::kDelineationTable;

// The tables filled through their relation to the selected rights, in the order they are copied.
const QStringList kRelatedTables = {schema::kChangeTable,
                                    schema::kExtensionTable,
                                    schema::kTransferTable,
                                    schema::kUseFeeTable,
                                    schema::kPriceTable,
                                    schema::kPenaltyTable,
                                    kDocuments};

// The selection of a choice, written once per table it filters.
struct Selection {
  // This clause is also appended to joins of the register with other tables, so its columns must
  // carry the register's name; a bare 许可证号 would be ambiguous there.
  BoundSql rights;         // a where clause on 采矿申请登记
  BoundSql cancellations;  // a select of 采矿注销登记
  BoundSql delineations;   // a select of 划定矿区范围
  // False leaves out the approval documents that belong to delineations.
  bool delineationReplies = true;
};

// The condition becomes part of the statement as it stands, so typed values belong in params, in
// the order of their question marks.
BoundSql whereOn(const QString& table, const QString& condition, const QVariantList& params) {
  return {QStringLiteral(" select * from ") + table + QStringLiteral(" where ") + condition, params};
}

Selection issueDates(const QDate& first, const QDate& last) {
  // Both places of %1 take the table name, and the two question marks take first and last in that
  // order. A first date after the last selects nothing.
  const auto between = [&](const QString& table) {
    return QStringLiteral("(%1.签发时间 >= ? and %1.签发时间 <= ?)").arg(table);
  };
  const QVariantList range{first.startOfDay(), last.startOfDay()};
  return {{QStringLiteral(" where ") + between(kRegister), range},
          whereOn(kCancellations, between(kCancellations), range),
          whereOn(kDelineations, between(kDelineations), range)};
}

Selection district(const QString& code) {
  // The code's leading digits compared as text, however the district column is stored.
  const auto prefix = [&](const QString& table) {
    // The code "43" compares the first two characters of the column with "43", so a district
    // stored as 430100 is taken.
    return QStringLiteral("left(cast(%1.所在行政区 as varchar(20)),%2) = ?").arg(table).arg(code.size());
  };
  return {{QStringLiteral(" where ") + prefix(kRegister), {code}},
          whereOn(kCancellations, prefix(kCancellations), {code}),
          whereOn(kDelineations, prefix(kDelineations), {code})};
}

// For choices whose filter on rights does not carry over to delineations: these are taken by 项目类型
// alone, whichever authority was asked for.
Selection registeredDelineations(BoundSql rights, BoundSql cancellations) {
  return {std::move(rights), std::move(cancellations), whereOn(kDelineations, QStringLiteral("项目类型>1000 "), {})};
}

// The selection of a choice other than 全库导出, or the message refusing its input.
std::variant<Selection, QString> selectionOf(const ExportInput& input) {
  switch (input.choice) {
    case ExportChoice::Registered:
      return registeredDelineations(
          {QStringLiteral(" where ") + schema::kRegisterTable + QStringLiteral(".项目类型>1000 "), {}},
          whereOn(kCancellations, QStringLiteral("项目类型>1000 "), {}));
    case ExportChoice::Authority:
      // The authority is compared with the first six characters of the licence number and is bound
      // just as it was entered.
      return registeredDelineations(
          {QStringLiteral(" where LEFT(") + schema::kRegisterTable + QStringLiteral(".许可证号,6)=?"),
           {input.authority}},
          whereOn(kCancellations,
                  QStringLiteral("LEFT(") + schema::kCancellationTable + QStringLiteral(".许可证号,6)=?"),
                  {input.authority}));
    case ExportChoice::IssueDates: {
      const std::optional<QDate> first = vb::cDate(input.firstDate.trimmed());
      const std::optional<QDate> last = vb::cDate(input.lastDate.trimmed());
      // One unreadable date refuses the whole export; there is no range open at one end.
      if (!first || !last) return QStringLiteral("[签发日期]输入错误！");
      return issueDates(*first, *last);
    }
    case ExportChoice::District: {
      // At least one digit is required, because an empty code would make district compare zero
      // characters and so match every row that has a district.
      static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
      const QString code = input.district.trimmed();
      if (!digits.match(code).hasMatch()) return QStringLiteral("[所在政区]代码输入错误！");
      return district(code);
    }
    case ExportChoice::Licence: {
      // A single licence takes no delineations: 1<>1 holds for no row, so the step stays in the
      // plan but reads nothing.
      Selection s{{QStringLiteral(" where ") + schema::kRegisterTable + QStringLiteral(".许可证号=?"), {input.licence}},
                  whereOn(kCancellations, QStringLiteral("许可证号=?"), {input.licence}),
                  whereOn(kDelineations, QStringLiteral("1<>1 "), {})};
      s.delineationReplies = false;
      return s;
    }
    case ExportChoice::Whole:
      break;
  }
  // planExport deals with Whole before it calls this function, so that choice does not arrive here
  // from there.
  return QString();
}

std::vector<ExportStep> wholeDatabase() {
  std::vector<ExportStep> steps;
  QStringList tables{kRegister};
  // The planning areas are copied only by this plan; selectedRights has no step for them.
  tables << kRelatedTables << schema::kParameterTable << schema::kArchiveTable << kCancellations << kDelineations
         << schema::kPlanningAreaTable;
  for (const QString& table : tables) steps.push_back({table, CopyMode::Whole, {}});
  return steps;
}

std::vector<ExportStep> selectedRights(const Selection& s) {
  std::vector<ExportStep> steps{{kRegister, CopyMode::Selected, s.rights}};
  // The related tables get the same clause as the register, so they follow exactly the rights
  // chosen in the first step.
  for (const QString& table : kRelatedTables) steps.push_back({table, CopyMode::Related, s.rights});
  steps.push_back({schema::kParameterTable, CopyMode::Whole, {}});
  // The archive is joined to the register by 项目档案号 alone, and the clause then filters on the
  // register's columns. Its bound values must travel with it.
  steps.push_back({schema::kArchiveTable,
                   CopyMode::Statement,
                   {QStringLiteral(" select %1.* from %1 INNER JOIN %2 ON %1.项目档案号=%2.项目档案号 ")
                            .arg(schema::kArchiveTable, schema::kRegisterTable) +
                        s.rights.sql,
                    s.rights.params}});
  steps.push_back({kCancellations, CopyMode::Statement, s.cancellations});
  steps.push_back({kDelineations, CopyMode::Statement, s.delineations});
  // These replies hang on delineations with 项目类型 above 1000, not on the selected rights, so the
  // join made for related tables would not find them all.
  const QString replies =
      s.delineationReplies ? QStringLiteral(
                                 " select %1.* from %1 INNER JOIN %2 ON %1.申请序号=%2.申请序号 where %2.项目类型>1000 "
                                 "and %1.公文类别='划定矿区范围批复'")
                                 .arg(schema::kDocumentTable, schema::kDelineationTable)
                           : QStringLiteral(" select * from ") + schema::kDocumentTable + QStringLiteral(" where 1<>1");
  // The documents table thus has two steps, first by related rights and then by delineation
  // replies; code that collects results by table name meets it twice.
  steps.push_back({kDocuments, CopyMode::Statement, {replies, {}}});
  return steps;
}

}  // namespace

ExportPlan planExport(const ExportInput& input) {
  if (input.choice == ExportChoice::Whole) return wholeDatabase();
  std::variant<Selection, QString> selection = selectionOf(input);
  if (const QString* refusal = std::get_if<QString>(&selection)) return *refusal;
  return selectedRights(std::get<Selection>(selection));
}

// For Selected and Related the condition is a clause beginning with "where" and has to come last,
// after the join. For Statement it is already the whole select, and for Whole it is ignored.
BoundSql sourceSelect(const ExportStep& step) {
  const QString& t = step.table;
  switch (step.mode) {
    case CopyMode::Selected:
      return {QStringLiteral("select * from ") + schema::kRegisterTable + step.condition.sql, step.condition.params};
    case CopyMode::Related:
      return {QStringLiteral("select  %1.* from %1 INNER JOIN %2 ON (%1.项目档案号=%2.项目档案号 OR "
                             "%1.许可证号=%2.许可证号)  ")
                      .arg(t, schema::kRegisterTable) +
                  step.condition.sql,
              step.condition.params};
    case CopyMode::Whole:
      return {QStringLiteral("select * from ") + t, {}};
    case CopyMode::Statement:
      return step.condition;
  }
  return {};
}

}  // namespace exchange
