// The record binder's write and show rules, the record store's insert and update, and the selection
// handed between windows as bound values.

#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/RecordBinder.h"
#include "forms/frame/RecordSelection.h"
#include "support/Reads.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Checks how bound boxes and a database row exchange values, how drafts are saved to the register
// table, and how a selection turns into a condition with parameters. The binder tests store a row,
// read it back as a record and pass it to put(), which fills it from the boxes, or to show(),
// which fills the boxes from it. What put() changes is checked on the record in memory, without a
// save.
class FrameBinderTest : public RegFixture {
 protected:
  // The row has to exist, since the first result is taken without a check.
  db::Record storedRow(qint32 serial) {
    return readRows(conn.query(
                        QStringLiteral("select * from ") + schema::kRegisterTable + QStringLiteral(" where 申请序号=?"),
                        {serial}))
        .at(0);
  }
  // Owns the boxes the tests create with new. As a member it outlives the binder, which is local
  // to a test.
  QWidget page;
};

}  // namespace

TEST_F(FrameBinderTest, WritesFollowTheKindOfEachBox) {
  // The old values make unchanged distinguishable from Null: 投资额 must keep its 50, while 注册资金 must
  // lose its 7.
  addApplication(1, QStringLiteral("甲矿"), 10,
                 {{QStringLiteral("投资额"), 50},
                  {QStringLiteral("受理日期"), QStringLiteral("2004/03/05")},
                  {QStringLiteral("邮编"), QStringLiteral("430000")},
                  {QStringLiteral("注册资金"), 7}});
  struct Case {
    const char* column;
    forms::BindKind kind;
    QString typed;
    QVariant expected;  // invalid: Null
  } cases[] = {
      {"矿山名称", forms::BindKind::Text, QStringLiteral(" 甲 矿 "), QStringLiteral(" 甲 矿 ")},  // as typed
      {"投资额单位", forms::BindKind::Trimmed, QStringLiteral(" 万元 "), QStringLiteral("万元")},
      {"投资额", forms::BindKind::Number, QStringLiteral("abc"), 50},  // no number: unchanged
      {"注册资金", forms::BindKind::Number, QString(), QVariant()},    // empty: Null
      {"设计年限", forms::BindKind::Number, QStringLiteral("12.5"), 12.5},
      {"受理日期", forms::BindKind::Date, QStringLiteral("2003-5-6"), QStringLiteral("2003/05/06")},
      {"有效期起", forms::BindKind::Date, QStringLiteral("二〇〇三年"), QVariant()},  // no date: unchanged (Null)
      {"邮编", forms::BindKind::Text, QStringLiteral("4300001"), QStringLiteral("430000")},  // longer than 6: refused
  };
  forms::RecordBinder binder;
  for (const Case& c : cases) {
    // The text is read when put() runs, not when the box is bound.
    auto* box = new QLineEdit(&page);
    box->setText(c.typed);
    binder.bind(box, QString::fromUtf8(c.column), c.kind);
  }
  db::Record row = storedRow(1);
  const QStringList refused = binder.put(row, schema::kRegisterTable);
  // Only the over-long postcode is reported. The unreadable number and the unreadable date also
  // leave their columns alone, but without a word in this list.
  EXPECT_EQ(refused, QStringList{QStringLiteral("邮编")});
  for (const Case& c : cases) {
    const QVariant value = row.value(QString::fromUtf8(c.column));
    // The type of the expected value picks the comparison: invalid means Null, a string is
    // compared as text and the rest as numbers.
    if (!c.expected.isValid()) {
      EXPECT_TRUE(value.isNull()) << c.column;
    } else if (c.expected.typeId() == QMetaType::QString) {
      EXPECT_EQ(db::FieldText(row, QString::fromUtf8(c.column)), c.expected.toString()) << c.column;
    } else {
      EXPECT_DOUBLE_EQ(value.toDouble(), c.expected.toDouble()) << c.column;
    }
  }
}

TEST_F(FrameBinderTest, ShowsFormatsAndSkipsInactiveBindings) {
  // The values make each format visible: 1.23456789 is rounded to 1.2346, and 2.5 is padded to
  // 2.50.
  addApplication(1, QStringLiteral("甲矿"), 10,
                 {{QStringLiteral("矿区面积"), 1.23456789},
                  {QStringLiteral("采矿权使用费"), 2.5},
                  {QStringLiteral("受理日期"), QStringLiteral("2004/03/05")},
                  {QStringLiteral("总储量"), 99}});
  forms::RecordBinder binder;
  auto* area = new QLineEdit(&page);
  auto* fee = new QLineEdit(&page);
  auto* accepted = new QLineEdit(&page);
  auto* reserves = new QLineEdit(&page);
  auto* name = new forms::MultiLineBox(&page);
  bool versioned = false;
  binder.bind(area, QStringLiteral("矿区面积"), forms::BindKind::Number, QStringLiteral("#0.0000"));
  binder.bind(fee, QStringLiteral("采矿权使用费"), forms::BindKind::Number, QStringLiteral("0.00"));
  binder.bind(accepted, QStringLiteral("受理日期"), forms::BindKind::Date, QStringLiteral("yyyy年mm月dd日"));
  // The condition is asked again on each show(). It holds versioned by reference, so changing the
  // variable below takes effect without binding again.
  binder.bind(reserves, QStringLiteral("总储量"), forms::BindKind::Number, {}, [&] { return versioned; });
  binder.bind(name, QStringLiteral("矿山名称"));
  // A marker that show() would overwrite if it ignored the inactive binding.
  reserves->setText(QStringLiteral("untouched"));
  binder.show(storedRow(1));
  EXPECT_EQ(area->text(), QStringLiteral("1.2346"));
  EXPECT_EQ(fee->text(), QStringLiteral("2.50"));
  EXPECT_EQ(accepted->text(), QStringLiteral("2004年03月05日"));
  EXPECT_EQ(reserves->text(), QStringLiteral("untouched"));
  EXPECT_EQ(name->toPlainText(), QStringLiteral("甲矿"));
  versioned = true;
  binder.show(storedRow(1));
  EXPECT_EQ(reserves->text(), QStringLiteral("99"));
  binder.clear();
  EXPECT_TRUE(area->text().isEmpty() && name->toPlainText().isEmpty() && reserves->text().isEmpty());
}

TEST_F(FrameBinderTest, StoreInsertsUnderTheNextSerialAndUpdatesInPlace) {
  // Serial 4 on the only row tells the next serial, 5, from a mere row count plus one, which would
  // be 2.
  addApplication(4, QStringLiteral("甲矿"));
  casestore::RecordStore store(conn, schema::kRegisterTable);
  casestore::CaseDraft named;
  named.set(QStringLiteral("矿山名称"), QStringLiteral("乙矿"));
  // A serial of -1 asks for a new row; an existing serial updates that row.
  const casestore::SaveOutcome inserted = store.save(-1, named);
  ASSERT_TRUE(inserted.ok());
  EXPECT_EQ(inserted.serial, 5);
  casestore::CaseDraft renamed;
  // The quote has to come back unchanged, which it would not if the name were pasted bare into the
  // statement.
  renamed.set(QStringLiteral("矿山名称"), QStringLiteral("甲矿'二"));
  EXPECT_TRUE(store.save(4, renamed).ok());
  EXPECT_EQ(readValue(conn.scalar(QStringLiteral("select 矿山名称 from ") + schema::kRegisterTable +
                                  QStringLiteral(" where 申请序号=4")))
                .toString(),
            QStringLiteral("甲矿'二"));
  // An unknown serial is reported and not inserted, so the count below stays at the two rows 4 and
  // 5.
  EXPECT_EQ(store.save(99, casestore::CaseDraft()).status, casestore::SaveStatus::NotFound);
  EXPECT_EQ(rowCount(schema::kRegisterTable), 2);
}

TEST(RecordSelectionTest, ConditionCarriesPlaceholdersOnly) {
  const forms::RecordSelection serials = forms::RecordSelection::bySerials({3, 8, 21});
  EXPECT_EQ(serials.condition(), QStringLiteral("申请序号 in(?,?,?)"));
  // The values stand in the order of the placeholders, one for each.
  EXPECT_EQ(serials.parameters(), (QVariantList{3, 8, 21}));
  const forms::RecordSelection licence = forms::RecordSelection::byLicence(QStringLiteral("42'0000110001"));
  EXPECT_EQ(licence.condition(), QStringLiteral(" 许可证号=? "));
  EXPECT_EQ(licence.parameters(), QVariantList{QStringLiteral("42'0000110001")});
  forms::RecordSelection empty;
  EXPECT_TRUE(empty.isEmpty());
  // With no condition there is nothing to put after a where, so isEmpty() has to be asked first.
  EXPECT_TRUE(empty.condition().isEmpty());
}
