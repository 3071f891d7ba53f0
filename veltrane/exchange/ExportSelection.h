#pragma once
// What an export takes from the register: the six selections of the export dialog turned into the
// table copies that fill an export database, each with its source rows as a statement and bound
// values. Typed codes, dates and licence numbers are bound, never pasted into the statement; a
// district code that is no code and a date that is no date are refused before anything is written.

#include <QString>
#include <QVariantList>
#include <variant>
#include <vector>

namespace exchange {

/// The options of the export dialog, by their index.
enum class ExportChoice { IssueDates = 0, Registered = 1, Authority = 2, District = 3, Licence = 4, Whole = 5 };

/// The boxes of the export dialog.
struct ExportInput {
  ExportChoice choice = ExportChoice::Registered;
  QString authority;  // Text2: the issuing authority's six-digit code
  QString firstDate;  // Text1(0)
  QString lastDate;   // Text1(1)
  QString district;   // Text3: a district code or its leading digits
  QString licence;    // Text4
};

/// A statement with its bound values.
struct BoundSql {
  QString sql;
  QVariantList params;
};

/// How a copy finds its source rows: the selected rights themselves (a condition on 采矿申请登记),
/// the rows of the table related to a selected right by 项目档案号 or 许可证号, the whole table, or the
/// rows of a whole statement.
enum class CopyMode { Selected = 0, Related = 1, Whole = 2, Statement = 3 };

struct ExportStep {
  QString table;
  CopyMode mode = CopyMode::Whole;
  BoundSql condition;  // a where clause for Selected and Related, a select for Statement
};

/// The copies of one export, in the order they run; or the message refusing the input.
using ExportPlan = std::variant<std::vector<ExportStep>, QString>;

ExportPlan planExport(const ExportInput& input);

/// The statement that reads the source rows of a copy.
BoundSql sourceSelect(const ExportStep& step);

}  // namespace exchange
