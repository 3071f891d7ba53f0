/*
 * Checks that the name constants in the schema namespace agree with the table declarations found
 * through db::schemaTable. The tests move from names to structure: the listed table constants must
 * resolve to a declaration, the listed column constants must be found in their table under the
 * same spelling, and the seven listed case tables must be keyed by schema::kCaseSerial. The lists
 * are kept by hand, so a new constant is checked only after it is added to them.
 */
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"

#include <gtest/gtest.h>

namespace {

TEST(SchemaNames, EveryTableConstantIsADeclaredTable) {
  const QString tables[] = {
      schema::kRegisterTable,     schema::kArchiveTable,  schema::kChangeTable,      schema::kExtensionTable,
      schema::kCancellationTable, schema::kTransferTable, schema::kDelineationTable, schema::kPlanningAreaTable,
      schema::kUseFeeTable,       schema::kPriceTable,    schema::kDocumentTable,    schema::kPenaltyTable,
      schema::kParameterTable,    schema::kVersionTable,  schema::kUserTable,        schema::kGlossaryTable,
      schema::kMineralCodeTable,
  };
  for (const QString& table : tables) EXPECT_NE(db::schemaTable(table), nullptr) << table.toStdString();
}

struct ColumnCase {
  const QString& table;
  const QString& column;
};

TEST(SchemaNames, EveryColumnConstantIsDeclaredInItsTable) {
  const ColumnCase cases[] = {
      {schema::kRegisterTable, schema::kCaseSerial},    {schema::kRegisterTable, schema::kLicenceNo},
      {schema::kRegisterTable, schema::kArchiveNo},     {schema::kRegisterTable, schema::kProjectType},
      {schema::kRegisterTable, schema::kApplicant},     {schema::kRegisterTable, schema::kMineName},
      {schema::kRegisterTable, schema::kEconomicType},  {schema::kRegisterTable, schema::kMainMineral},
      {schema::kRegisterTable, schema::kAreaCoords},    {schema::kRegisterTable, schema::kEastFrom},
      {schema::kRegisterTable, schema::kEastTo},        {schema::kRegisterTable, schema::kNorthFrom},
      {schema::kRegisterTable, schema::kNorthTo},       {schema::kRegisterTable, schema::kMineArea},
      {schema::kRegisterTable, schema::kUseFee},        {schema::kRegisterTable, schema::kPriceDue},
      {schema::kRegisterTable, schema::kPriceDisposal}, {schema::kRegisterTable, schema::kAcceptDate},
      {schema::kRegisterTable, schema::kValidFrom},     {schema::kRegisterTable, schema::kValidTo},
      {schema::kRegisterTable, schema::kDistrict},      {schema::kVersionTable, schema::kVersionNo},
  };
  for (const ColumnCase& c : cases) {
    const db::TableDef* table = db::schemaTable(c.table);
    // ASSERT rather than EXPECT, because the next step dereferences the table; the first missing
    // one ends the test and leaves the later cases unchecked.
    ASSERT_NE(table, nullptr) << c.table.toStdString();
    const db::ColumnDef* column = table->column(c.column);
    ASSERT_NE(column, nullptr) << c.column.toStdString();
    // Demands an exact match whatever way column() compares names, since the constant itself may
    // be pasted into SQL text.
    EXPECT_EQ(column->name, c.column) << "spelt differently in the declaration";
  }
}

TEST(SchemaNames, TheCaseSerialKeysEveryCaseTable) {
  // Compares the whole key list, so a compound key that merely includes the serial fails too.
  for (const QString& table :
       {schema::kRegisterTable, schema::kChangeTable, schema::kExtensionTable, schema::kCancellationTable,
        schema::kTransferTable, schema::kDelineationTable, schema::kPlanningAreaTable})
    EXPECT_EQ(db::schemaTable(table)->primaryKey, QStringList{schema::kCaseSerial}) << table.toStdString();
}

}  // namespace
