// What the completions of the case kinds that rewrite or archive a registered right have in common, as
// tables over the kinds: a failure at any step of the unit of work leaves every store as it was (and a
// repeat completes the case once), and a change or an extension refused for its new number, its mine
// name, its data or its former right, or cancelled at the confirmation, changes nothing.
#include "tests/support/veltrane/CaseWorld.h"

#include "common/core/db/SchemaNames.h"

#include <vector>

namespace {

using namespace testworld;
using mapengine::FaultPoint;
using mapengine::UnitOfWork;

// A refusal of one kind: the new number, the mine name of another right, the values the case row
// changes, the clerk's answer, and what the completion says.
struct Refusal {
  const char* name;
  QString licence;
  QString otherName;
  QVariantMap caseValues;
  bool confirm;
  forms::CompletionStatus status;
  QString message;  // "" when nothing is shown
};

struct CaseKind {
  const char* name;
  QString table;          // the kind's case table
  QString logText;        // the log line of a completion
  QString licence;        // the number a completion gives the right
  QString typeDigitTwin;  // a number that differs from the right's only in the type digit
  void (CaseWorld::*addCase)(qint32 serial, const QString& former, const QVariantMap& values);
  forms::CompletionOutcome (CaseWorld::*complete)(qint32 serial, const CaseWorld::Completing& how);
  std::vector<Refusal> ownRefusals;  // the refusals of this kind's own data
};

// The refusals every kind that gives the right a new number shares: a number used already (differing
// only in the type digit), a number of the archive, the mine name of another right, a cancel.
std::vector<Refusal> renumberingRefusals(const CaseKind& kind) {
  return {{"type digit only",
           kind.typeDigitTwin,
           "铜山铜矿",
           {},
           true,
           forms::CompletionStatus::Stopped,
           "该许可证号在系统中已被使用!\n\r请重新配置许可证号!"},
          {"archived number",
           "1100000590008",
           "铜山铜矿",
           {},
           true,
           forms::CompletionStatus::Stopped,
           "该许可证号在系统[项目档案]中已存在!\n\r请重新配置许可证号!"},
          {"mine name taken",
           kind.licence,
           "金山金矿",
           {},
           true,
           forms::CompletionStatus::Stopped,
           "矿山《金山金矿》在库内已存在！请修改[矿山名称]后再保存。"},
          {"cancelled", kind.licence, "铜山铜矿", {}, false, forms::CompletionStatus::Stopped, ""}};
}

CaseKind changeKind() {
  const QString illegal = "变更表单中存在非法数据!";
  return {"Change",
          schema::kChangeTable,
          "变更申请登记办理完成",
          kChangedLicence,
          "1100000520001",
          &CaseWorld::addChange,
          &CaseWorld::completeChange,
          {{"illegal number",
            kChangedLicence,
            "铜山铜矿",
            {{"经济类型", QVariant()}},
            true,
            forms::CompletionStatus::Failed,
            illegal + "\n\r[经济类型]栏必须填写数字!"},
           {"illegal kind of change",
            kChangedLicence,
            "铜山铜矿",
            {{"变更类型", QVariant()}},
            true,
            forms::CompletionStatus::Failed,
            illegal + "\n\r[变更内容]栏必须填写!"},
           {"no former right",
            kChangedLicence,
            "铜山铜矿",
            {{"原许可证号", "1100000510005"}},
            true,
            forms::CompletionStatus::Refused,
            "[原许可证号]在登记库内不存在!"}}};
}

CaseKind extensionKind() {
  const QString illegal = "延续表单中存在非法数据!";
  // The refusal names the box that holds the value, as the screen's checks name it.
  const auto missing = [&](const char* name, const char* column, const char* box) {
    return Refusal{name,
                   kExtendedLicence,
                   "铜山铜矿",
                   {{QString::fromUtf8(column), QVariant()}},
                   true,
                   forms::CompletionStatus::Failed,
                   illegal + "\n\r[" + QString::fromUtf8(box) + "]栏必须填写!"};
  };
  return {"Extension",
          schema::kExtensionTable,
          "延续申请登记办理完成",
          kExtendedLicence,
          "1100000550001",
          &CaseWorld::addExtension,
          &CaseWorld::completeExtension,
          {missing("no issue date", "签发时间", "签发日期"),
           missing("no acceptance date", "受理日期", "受理日期"),
           missing("no validity start", "有效期起", "许可证有效期"),
           missing("no validity end", "有效期止", "许可证有效期"),
           {"only archived",
            kExtendedLicence,
            "铜山铜矿",
            {{"原许可证号", "1100000530008"}},
            true,
            forms::CompletionStatus::Refused,
            "[原许可证号]在登记库内不存在!"}}};
}

CaseKind cancellationKind() {
  return {"Cancellation",
          schema::kCancellationTable,
          "项目注销办理完成!",
          kRightLicence,
          {},
          &CaseWorld::addCancellation,
          &CaseWorld::completeCancellation,
          {}};
}

using KindAndEngine = std::tuple<CaseKind, TestEngine>;

std::string kindParamName(const ::testing::TestParamInfo<KindAndEngine>& info) {
  return std::string(std::get<0>(info.param).name) + '_' + engineName(std::get<1>(info.param)).toStdString();
}

class CaseCompletionTest : public CaseWorldTestOf<KindAndEngine> {
 protected:
  const CaseKind& kind() const { return std::get<0>(GetParam()); }
  forms::CompletionOutcome complete(const QString& licence, bool confirm = true) {
    return (this->*kind().complete)(1, {licence, confirm, true});
  }
  QStringList snapshot() { return CaseWorld::snapshot(kind().table, kind().logText); }
};

TEST_P(CaseCompletionTest, AFailureInsideTheUnitLeavesEveryStoreAsBefore) {
  for (const FaultPoint point :
       {FaultPoint::AttributeWrite, FaultPoint::BeforeLibraryCommit, FaultPoint::BeforeRegisterCommit}) {
    SCOPED_TRACE(int(point));
    emptyStores(kind().table);
    addRight(schema::kRegisterTable, 4, kRightLicence, "金山金矿");
    (this->*kind().addCase)(1, kRightLicence, {});
    addPrice(kRightLicence);
    const QStringList before = snapshot();
    UnitOfWork::setFaultHook(maps.library, [point](FaultPoint asked) { return asked == point; });
    EXPECT_EQ(complete(kind().licence).status, forms::CompletionStatus::Failed);
    UnitOfWork::setFaultHook(maps.library, {});
    EXPECT_EQ(snapshot(), before);
    // A repeat after the failure archives the right once.
    ASSERT_EQ(complete(kind().licence).status, forms::CompletionStatus::Completed)
        << scripted.messages.texts().join('\n').toStdString();
    EXPECT_EQ(data.count(schema::kArchiveTable, "许可证号=?", {kRightLicence}), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CaseCompletionTest,
                         ::testing::Combine(::testing::Values(changeKind(), extensionKind(), cancellationKind()),
                                            bothEngines()),
                         kindParamName);

// The kinds that give the right a new number.
class RenumberingCompletionTest : public CaseCompletionTest {};

TEST_P(RenumberingCompletionTest, RefusalsAndIllegalDataChangeNothing) {
  std::vector<Refusal> cases = renumberingRefusals(kind());
  cases.insert(cases.end(), kind().ownRefusals.begin(), kind().ownRefusals.end());
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    emptyStores(kind().table);
    addRight(schema::kRegisterTable, 4, kRightLicence, "金山金矿");
    addRight(schema::kRegisterTable, 5, "1100000510003", c.otherName);
    addRight(schema::kArchiveTable, 2, "1100000530008", "旧矿");
    (this->*kind().addCase)(1, kRightLicence, c.caseValues);
    scripted.messages.shown.clear();
    const QStringList before = snapshot();
    EXPECT_EQ(complete(c.licence, c.confirm).status, c.status);
    if (!c.message.isEmpty()) {
      ASSERT_FALSE(scripted.messages.texts().isEmpty());
      EXPECT_EQ(scripted.messages.texts().last(), c.message);
    }
    EXPECT_EQ(snapshot(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RenumberingCompletionTest,
                         ::testing::Combine(::testing::Values(changeKind(), extensionKind()), bothEngines()),
                         kindParamName);

}  // namespace
