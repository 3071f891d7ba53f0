// The columns of a change and an extension held against the schema: every column of the register
// 采矿申请登记 is either written by the kind's completion from its case row or kept from the right on
// purpose, and the field table, 调库's copies and the completion's rewrite name columns that the
// tables have. A column added to the register fails here until each kind says which it does.
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "forms/frame/FieldTable.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/casescreen/RewriteScreenKind.h"
#include "veltrane/registration/extent/ExtensionKind.h"
#include "veltrane/registration/update/ChangeKind.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace {

using registration::RewriteScreenKind;

// The register's columns that no change or extension writes: the rewrite sets 申请序号 and stamps
// 矿权终止时间 itself, and keeps the rest of the new-registration application as the right holds it.
const QStringList kKeptByEveryRewrite = {schema::kCaseSerial,
                                         schema::kArchiveNo,
                                         "投资额",
                                         "投资额单位",
                                         "注册资金",
                                         "注册资金单位",
                                         "开户银行",
                                         "资金来源",
                                         "设计年限",
                                         "地质报告审批情况",
                                         "矿石品位",
                                         "综合回收",
                                         "采矿方法",
                                         "选矿方法",
                                         "采矿回采率",
                                         "矿石贫化率",
                                         "选矿回收率",
                                         "最终产品",
                                         "探矿权取得方式",
                                         "价款处置方式",
                                         "采矿权取得方式",
                                         schema::kPriceDisposal,
                                         "勘查许可证号",
                                         schema::kPriceDue,
                                         "总储量",
                                         "探明地质储量",
                                         "矿权终止时间"};

// An extension changes no area, mineral, method or economic type: the right keeps them (its depths,
// area and method are shown on the approval page, locked).
const QStringList kKeptByTheExtension = {schema::kEconomicType,
                                         "设计规模",
                                         schema::kEastFrom,
                                         schema::kEastTo,
                                         schema::kNorthFrom,
                                         schema::kNorthTo,
                                         "项目审批机关",
                                         "批准文号",
                                         schema::kMainMineral,
                                         "其它主矿种",
                                         "开采方式",
                                         schema::kAreaCoords,
                                         "采深上限",
                                         "采深下限",
                                         schema::kMineArea,
                                         schema::kUseFee};

// The case row's columns that its record writes itself, from no box of the field table.
const QStringList kWrittenByTheRecord = {schema::kProjectType, schema::kEastFrom, schema::kEastTo, schema::kNorthFrom,
                                         schema::kNorthTo};

struct Kind {
  const char* name;
  const RewriteScreenKind& (*screen)();
  QStringList kept;
};

std::vector<Kind> kinds() {
  return {{"change", registration::changeScreenKind, kKeptByEveryRewrite},
          {"extension", registration::extensionScreenKind, kKeptByEveryRewrite + kKeptByTheExtension}};
}

QStringList columnsOf(const QString& table) {
  const db::TableDef* def = db::schemaTable(table);
  return def ? def->columnNames() : QStringList();
}

TEST(RewriteColumnsTest, EveryColumnOfTheRegisterIsWrittenByTheCompletionOrKeptFromTheRight) {
  const QStringList registerColumns = columnsOf(schema::kRegisterTable);
  ASSERT_FALSE(registerColumns.isEmpty());
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    QStringList written;
    for (const forms::RewriteColumn& c : k.screen().rewrite) written << c.target;
    for (const QString& column : registerColumns)
      EXPECT_NE(written.contains(column), k.kept.contains(column))
          << column.toStdString()
          << (written.contains(column) ? ": written by the completion, yet listed as kept from the right"
                                       : ": neither written by the completion (its field table, 调库's copies and "
                                         "rewrite columns) nor listed as kept from the right");
    for (const QString& column : k.kept)
      EXPECT_TRUE(registerColumns.contains(column)) << column.toStdString() << ": kept, but not in the register";
  }
}

TEST(RewriteColumnsTest, TheFieldTableTheCopiesAndTheRewriteNameColumnsOfTheirTables) {
  const QStringList registerColumns = columnsOf(schema::kRegisterTable);
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    const RewriteScreenKind& kind = k.screen();
    const forms::FieldTable& table = kind.fields();
    const QStringList caseColumns = columnsOf(table.table());
    ASSERT_FALSE(caseColumns.isEmpty()) << table.table().toStdString();
    for (const forms::FieldSpec& row : table.rows()) {
      if (row.column.isEmpty()) continue;
      EXPECT_TRUE(caseColumns.contains(row.column))
          << row.array.toStdString() << "(" << row.index << "): " << row.column.toStdString();
    }
    for (const registration::RightCopy& copy : kind.rightCopies) {
      const QString column = copy.column.toString();
      EXPECT_TRUE(registerColumns.contains(column)) << "调库 copies " << column.toStdString();
      EXPECT_NE(table.find(copy.approvalPage ? registration::kSpArray : kind.p1Array, copy.box), nullptr)
          << column.toStdString() << " is copied into a box without a row";
    }
    for (const forms::RewriteColumn& c : kind.rewrite) {
      EXPECT_TRUE(registerColumns.contains(c.target)) << "rewrites " << c.target.toStdString();
      if (c.form == forms::RewriteColumn::Fixed) continue;
      EXPECT_TRUE(caseColumns.contains(c.source)) << c.target.toStdString() << " from " << c.source.toStdString();
      // A column the case row leaves Null would be written over the right's value (one taken only when
      // not Null is safe).
      if (c.when != forms::RewriteColumn::WhenNotNull) {
        EXPECT_TRUE(table.byColumn(c.source) || kWrittenByTheRecord.contains(c.source))
            << c.target.toStdString() << " from " << c.source.toStdString() << ", which no box writes";
      }
      // A box of the application page that the completion writes back starts from the right's value.
      for (const forms::FieldSpec& row : table.rows()) {
        if (row.column != c.source || row.array != kind.p1Array || row.index == kind.districtBox) continue;
        EXPECT_TRUE(std::any_of(
            kind.rightCopies.cbegin(), kind.rightCopies.cend(),
            [&row](const registration::RightCopy& copy) { return !copy.approvalPage && copy.box == row.index; }))
            << c.source.toStdString() << " is written back, but 调库 does not fill its box";
      }
    }
  }
}

}  // namespace
