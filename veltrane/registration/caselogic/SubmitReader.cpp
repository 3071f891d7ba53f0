/*
 * Configures the general submission reader for one case screen: registerFormat fills a
 * forms::SubmitFormat with the field table, the messages and a set of callbacks, and both entry
 * points pass it on to the readers in forms. While lines are read, otherKey collects the two bank
 * lines in a shared BankLines, and finish joins them into the row at the end. Coordinates go
 * through storeAreaAndFee, which stores the area first and then the fee computed from it.
 */
#include "veltrane/registration/caselogic/SubmitReader.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/UseFee.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/coords/AreaComputation.h"
#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

#include <memory>

namespace registration {

namespace {

const QString kBankColumn = QStringLiteral("开户银行");

// The two lines of the system's own writer, "开户银行=" and "帐号=", joined unless the combined key
// gave the column a value.
struct BankLines {
  QString bank;
  QString account;
};

// The coordinatesRead callback keeps a reference to context, so the format must not outlive it.
// The two bank callbacks each hold a copy of the shared pointer and so work on the same BankLines.
forms::SubmitFormat registerFormat(const SubmitContext& context, const std::shared_ptr<BankLines>& bankLines) {
  forms::SubmitFormat format;
  format.kindLine = QStringLiteral("***Veltrane项目内容***");
  format.fields = &registerFields();
  format.pendingType = 10;
  format.todayColumn = schema::kAcceptDate;
  format.nameTaken = context.nameTaken;
  format.duplicateMessage = appchecks::duplicateNameMessage;
  format.coordinatesRead = [&context](const QString& coords, db::Record& row) {
    storeAreaAndFee(coords, row, context.useFeeRate, context.ask);
  };
  // A key without a value leaves what an earlier line gave; a repeated key with a value replaces
  // it.
  format.otherKey = [bankLines](const QString& key, const QString& value, bool hasValue) {
    if (!hasValue) return;
    if (key == QStringLiteral("帐号")) bankLines->account = value;
    if (key == kBankColumn) bankLines->bank = value;
  };
  format.finish = [bankLines](db::Record& row) {
    const int position = row.fields().indexOf(kBankColumn);
    // A column that already holds a value is left alone, so the combined key wins over the two
    // single lines.
    if (position < 0 || !row.value(position).isNull()) return;
    const QString& bank = bankLines->bank;
    const QString& account = bankLines->account;
    if ((bank + account).isEmpty()) return;
    // Bank "A" and account "123" give "A 123"; with only one of them given, that one is stored
    // without a space.
    row.setValue(position, account.isEmpty() || bank.isEmpty() ? bank + account : bank + u' ' + account);
  };
  return format;
}

}  // namespace

double storeArea(const QString& coordinates, db::Record& row, const ui::Ask& ask, const QString& column) {
  // A string without blocks ("0," or the empty text after a format error) has no area to compute.
  const double area = vb::val(coordinates) >= 1 ? casecoords::Get_Cood_Area(coordinates, ask) / 1000000 : 0.0;
  // The column is written even when the area is 0, so an earlier value does not survive; a
  // computed 2500000 is stored as 2.5.
  db::SetNumField(row, column, area);
  return area;
}

void storeAreaAndFee(const QString& coordinates, db::Record& row, const QString& useFeeRate, const ui::Ask& ask) {
  const double area = storeArea(coordinates, row, ask);
  // When CalcUsageFee gives no fee, the fee column keeps what it held, although the area has been
  // stored.
  if (const std::optional<double> fee = money::CalcUsageFee(area, useFeeRate))
    db::SetNumField(row, schema::kUseFee, *fee);
}

ui::Refusable<forms::SubmitStatus> Read_Data01(const QStringList& lines, qsizetype position, db::Record& row,
                                               const SubmitContext& context) {
  // Fresh BankLines for each reading keep one file's bank lines out of the next.
  const forms::SubmitFormat format = registerFormat(context, std::make_shared<BankLines>());
  return forms::readSubmitLines(format, lines, position, row, context.today, context.ask);
}

forms::SubmitOutcome Readfile(db::Connection& connection, const QString& path, const SubmitContext& context) {
  const forms::SubmitFormat format = registerFormat(context, std::make_shared<BankLines>());
  return forms::readSubmitFile(connection, format, path, context.today, context.ask);
}

}  // namespace registration
