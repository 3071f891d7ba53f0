/*
 * Fixed table lists and membership tests that steer the query screen, all written in terms of the
 * schema's table names. The serial test builds on the default-field test, while the output choice
 * compares names itself.
 */
#include "veltrane/query/QueryScreenTables.h"

#include "common/core/db/SchemaNames.h"

namespace query {

QStringList openingTables() {
  return {schema::kRegisterTable,    schema::kChangeTable,       schema::kExtensionTable,    schema::kTransferTable,
          schema::kDelineationTable, schema::kPlanningAreaTable, schema::kCancellationTable, schema::kArchiveTable,
          schema::kPenaltyTable,     schema::kUseFeeTable,       schema::kPriceTable};
}

// Leaves out the transfer and price tables of openingTables() and keeps the others in the same
// order.
QStringList localTables() {
  return {schema::kRegisterTable,    schema::kChangeTable,       schema::kExtensionTable,
          schema::kDelineationTable, schema::kPlanningAreaTable, schema::kCancellationTable,
          schema::kArchiveTable,     schema::kPenaltyTable,      schema::kUseFeeTable};
}

bool isDefaultFieldTable(const QString& table) {
  return QStringList{schema::kRegisterTable,  schema::kDelineationTable, schema::kArchiveTable,
                     schema::kExtensionTable, schema::kChangeTable,      schema::kTransferTable}
      .contains(table);
}

bool listsSerial(const QString& table) {
  return isDefaultFieldTable(table) || table == schema::kCancellationTable;
}

// The tables answered here are the same six that isDefaultFieldTable names; the other tables get
// {false, false}, so no format question is put.
OutputChoice outputChoiceOf(const QString& table) {
  if (table == schema::kRegisterTable || table == schema::kArchiveTable) return {true, true};
  if (table == schema::kDelineationTable || table == schema::kChangeTable || table == schema::kExtensionTable ||
      table == schema::kTransferTable)
    return {true, false};
  return {};
}

QStringList queryScreenDefaults() {
  return {schema::kLicenceNo, schema::kMineName, schema::kAcceptDate, "矿区名称", schema::kApplicant};
}

}  // namespace query
