/*
 * Holds the field layout of the new-registration screen as lists of rows and derives the tables of
 * the other case screens from it. Two lists are joined by specs(), the licence number is locked,
 * and registerFields() keeps the result as one shared table. caseApprovalFields() copies the
 * SPdata rows out of that table and adapts them, so an edit to an approval row here also reaches
 * the screens that reuse it. rightCaseFields() puts such a screen together from the former right's
 * rows, the caller's own rows and those approval copies. Row order is carried through each of
 * these steps, because saving follows it.
 */
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "common/core/db/SchemaNames.h"

namespace registration {

namespace {

// Stands in the length place of a row that sets no number of its own. Other rows give a number
// there, such as 20 for 电话 or 13 for 许可证号.
constexpr int kSchema = forms::FieldSpec::kColumnSize;
// The plain kArea is a tab, 3, while appbox::kArea is a box, p1DATA(25); the row of 矿区面积 uses
// both, so keep the qualifier when adding rows.
constexpr int kFirst = 1, kSecond = 2, kArea = 3, kApproval = 4;  // the tabs, from 1

using K = forms::BindKind;
using R = forms::FieldRule;
using F = forms::SubmitForm;

// The rows in the order in which the binder writes and shows them, in two runs: the application's
// boxes first, then the approval page's and those the screen writes itself. The second line of a row:
// the box and its caption on the row's page (the depth and area boxes lie in the frame of the area
// page), then the form of the submission key where it is not the kind's.
std::vector<forms::FieldSpec> applicationSpecs() {
  // A box is known by its array and index together, since the numbers repeat between arrays: index
  // 5 is 项目审批机关 in p1DATA but 选矿方法 in Combo1. Pairing a constant with the wrong alias still
  // compiles and binds the column to another box.
  const QString& p = kP1Array;
  const QString& c = kComboArray;
  // clang-format off
  return forms::fieldSpecs({
      {p, appbox::kApplicant, u"申请人", K::Text, R::Always, u"", u"申请人", u"申请人", kFirst, kSchema, u"采矿权人",
       {1350, 120, 2300, 300}, {60, 120, 1250, 300}},
      {p, appbox::kPhone, u"电话", K::Text, R::Always, u"", u"电话", u"电话", kFirst, 20, u"电话号码",
       {4800, 840, 2850, 300}, {3700, 840, 1050, 300}},
      {p, appbox::kAddress, u"地址", K::Text, R::Always, u"", u"地 址", u"地址", kFirst, kSchema, u"地址",
       {1350, 480, 2300, 300}, {60, 480, 1250, 300}},
      {p, appbox::kPostcode, u"邮编", K::Text, R::Always, u"", u"邮编", u"邮编", kFirst, kSchema, u"邮政编码",
       {4800, 480, 2850, 300}, {3700, 480, 1050, 300}},
      {p, appbox::kMineName, u"矿山名称", K::Text, R::Always, u"", u"矿山名称", u"矿区名称", kFirst, kSchema, u"矿山名称",
       {1350, 840, 2300, 300}, {60, 840, 1250, 300}, F::MineName},
      {p, appbox::kAuthority, u"项目审批机关", K::Text, R::Always, u"", u"审批机关", u"审批机关", kFirst, kSchema, u"项目审批机关",
       {1350, 1560, 2300, 300}, {60, 1560, 1250, 300}},
      {p, appbox::kApprovalNo, u"批准文号", K::Text, R::Always, u"", u"批准文号", u"批准文号", kFirst, kSchema, u"批准文号",
       {4800, 1560, 2850, 300}, {3700, 1560, 1050, 300}},
      {p, appbox::kInvestment, u"投资额", K::Number, R::Always, u"", u"投资额", u"投资额", kFirst, kSchema, u"投资额",
       {1350, 1920, 1400, 300}, {60, 1920, 1250, 300}},
      {p, appbox::kCapital, u"注册资金", K::Number, R::Always, u"", u"注册资金", u"注册资金", kFirst, kSchema, u"注册资金",
       {4800, 1920, 1950, 300}, {3700, 1920, 1050, 300}},
      {p, appbox::kBank, u"开户银行", K::Text, R::Always, u"", u"开户银行及账号", u"开户银行及账号", kFirst, 50, u"开户银行及帐号",
       {1350, 2280, 2300, 300}, {60, 2280, 1250, 300}},
      {p, appbox::kServiceYears, u"设计年限", K::Number, R::Always, u"", u"设计服务年限", u"服务年限", kFirst, kSchema, u"设计服务年限",
       {1350, 2640, 1900, 300}, {60, 2640, 1250, 300}},
      {p, appbox::kDesignScale, u"设计规模", K::Number, R::Always, u"", u"设计规模", u"设计规模", kFirst, kSchema, u"设计规模",
       {4800, 2640, 1950, 300}, {3700, 2640, 1050, 300}},
      {p, appbox::kGeologyReport, u"地质报告审批情况", K::Text, R::Always, u"", u"地质报告审批情况", u"地质报告审批情况", kFirst, kSchema, u"地质报告审批情况",
       {1350, 3780, 6300, 720}, {60, 3780, 1250, 720}, F::MultiLine},
      {p, appbox::kOreGrade, u"矿石品位", K::Text, R::Always, u"", u"矿石品位\n(级、煤质牌号)", u"矿石品位", kSecond, kSchema, u"矿石品位",
       {1400, 1920, 5150, 760}, {60, 1920, 1300, 760}, F::MultiLine},
      {p, appbox::kCoRecovery, u"综合回收", K::Text, R::Always, u"", u"综合回收矿种及品位、储量", u"综合回收矿种及品位、储量", kSecond, kSchema, u"综合回收矿种及品位储量",
       {1400, 2750, 5150, 760}, {60, 2750, 1300, 760}, F::MultiLine},
      {p, appbox::kMiningProcess, u"采矿方法", K::Text, R::Always, u"", u"采矿方法", u"采矿方法", kSecond, kSchema, u"采矿方法",
       {1400, 480, 1800, 300}, {60, 480, 1300, 300}},
      {p, appbox::kRecoveryRate, u"采矿回采率", K::Number, R::Always, u"", u"采矿回采率", u"采矿回采率", kSecond, kSchema, u"采矿回采率",
       {4850, 480, 1300, 300}, {3300, 480, 1500, 300}},
      {p, appbox::kDilutionRate, u"矿石贫化率", K::Number, R::Always, u"", u"矿石贫化率", u"矿石贫化率", kSecond, kSchema, u"矿石贫化率",
       {1400, 840, 1450, 300}, {60, 840, 1300, 300}},
      {p, appbox::kDressingRecovery, u"选矿回收率", K::Number, R::Always, u"", u"选矿回收率", u"选矿回收率", kSecond, kSchema, u"选矿回收率",
       {4850, 840, 1300, 300}, {3300, 840, 1500, 300}},
      {p, appbox::kFinalProduct, u"最终产品", K::Text, R::Always, u"", u"最终产品及主要参数", u"最终产品及主要参数", kSecond, kSchema, u"最终产品及主要参数",
       {1400, 3580, 5150, 760}, {60, 3580, 1300, 760}, F::MultiLine},
      {p, appbox::kExplorationAcquisition, u"探矿权取得方式", K::Text, R::Always, u"", u"探矿权取得方式", u"探矿权取得方式", kSecond, kSchema, u"探矿权取得方式",
       {1400, 4410, 5150, 760}, {60, 4410, 1300, 760}, F::MultiLine},
      {p, appbox::kPriceDisposalWay, u"价款处置方式", K::Text, R::Always, u"", u"采矿权价款处置方式", u"采矿权价款处置方式", kSecond, kSchema, u"采矿权价款处置方式",
       {1400, 5240, 5150, 760}, {60, 5240, 1300, 760}, F::MultiLine},
      {p, appbox::kExplorationLicence, u"勘查许可证号", K::Text, R::Versioned, u"", u"勘查许可证号", u"勘查许可证号", kSecond, 18, u"勘查许可证号",
       {1400, 1560, 1800, 300}, {60, 1560, 1300, 300}},
      {p, appbox::kPriceDue, u"应缴纳采矿权价款", K::Number, R::Versioned, u"", u"应缴纳采矿权价款", u"应缴纳采矿权价款", kSecond, 13, u"应缴纳采矿权价款",
       {4850, 1560, 1300, 300}, {3300, 1560, 1500, 300}},
      {p, appbox::kTotalReserves, u"总储量", K::Number, R::Versioned, u"", u"总储量", u"总储量", kFirst, kSchema, u"总储量",
       {4800, 3360, 1950, 300}, {3700, 3360, 1050, 300}},
      {p, appbox::kUpperDepth, u"采深上限", K::Number, R::Always, u"", u"开采深度", u"开采深度", kArea, kSchema, u"开采深度上限",
       {900, 220, 900, 300}, {60, 220, 800, 300}},
      {p, appbox::kLowerDepth, u"采深下限", K::Number, R::Always, u"", u"至", u"开采深度", kArea, kSchema, u"开采深度下限",
       {2090, 220, 900, 300}, {1820, 220, 250, 300}, F::ByKind, Qt::AlignCenter},
      {p, appbox::kArea, u"矿区面积", K::Number, R::Always, u"#0.0000", u"矿区面积（平方公里）", u"矿区面积", kArea, kSchema, u"",
       {1880, 600, 1000, 300}, {0, 600, 1860, 300}},
      {p, appbox::kUseFee, u"采矿权使用费", K::Number, R::Always, u"0.00", u"采矿权使用费", u"采矿权使用费", kArea, kSchema, u"",
       {4070, 600, 800, 300}, {2900, 600, 1150, 300}},
      {p, appbox::kLegalPerson, u"法定代表人", K::Text, R::Always, u"", u"法定代表人", u"法定代表人", kFirst, 20, u"法定代表人",
       {4800, 120, 2850, 300}, {3700, 120, 1050, 300}},
      {p, appbox::kFiller, u"填表人", K::Text, R::Always, u"", u"填表人", u"填表人", kFirst, 20, u"填表人",
       {4800, 2280, 2850, 300}, {3700, 2280, 1050, 300}},
      {c, appbox::kInvestmentUnit, u"投资额单位", K::Trimmed, R::Always, u"", u"", u"投资额单位", kFirst, kSchema, u"投资额单位",
       {2800, 1920, 850, 300}, {}},
      {c, appbox::kCapitalUnit, u"注册资金单位", K::Trimmed, R::Always, u"", u"", u"注册资金单位", kFirst, kSchema, u"注册资金单位",
       {6800, 1920, 850, 300}, {}},
      {c, appbox::kFundSource, u"资金来源", K::Text, R::Always, u"", u"资金来源", u"资金来源", kFirst, kSchema, u"资金来源",
       {4800, 1200, 2850, 300}, {3700, 1200, 1050, 300}},
      {c, appbox::kMiningMethod, u"开采方式", K::Text, R::Always, u"", u"开采方式", u"开采方式", kSecond, kSchema, u"开采方式",
       {1400, 120, 1800, 300}, {60, 120, 1300, 300}},
      {c, appbox::kDressingMethod, u"选矿方法", K::Text, R::Always, u"", u"选矿方法", u"选矿方法", kSecond, kSchema, u"选矿方法",
       {4850, 120, 1700, 300}, {3300, 120, 1500, 300}},
  });
  // clang-format on
}

// The second run follows saving order, not page order: 探明地质储量, 设计利用储量 and 其它主矿种 lie on the first
// tab yet stand after approval rows. The three issue-date boxes share the column 签发时间, so that
// column name alone does not pick out one row; only the year row carries the caption and the
// submission key. The review copies, SPdata 5, 11 to 16 and 19 to 21, have no row here and so are
// not part of the table.
std::vector<forms::FieldSpec> approvalAndLaterSpecs() {
  // Rows with p or c take their index from appbox, rows with s from approvalbox. The two
  // namespaces reuse names with different numbers: kMineName is 4 in appbox and 12 in approvalbox.
  const QString& p = kP1Array;
  const QString& s = kSpArray;
  const QString& c = kComboArray;
  // clang-format off
  return forms::fieldSpecs({
      {s, approvalbox::kIssuer, u"签发", K::Text, R::Always, u"", u"签发：", u"签发", kApproval, kSchema, u"签发",
       {4950, 4080, 2250, 600}, {3950, 4080, 950, 600}},
      // The box captioned "审核：" holds 复核 and the one captioned "复核：" holds 审核.
      {s, approvalbox::kRechecker, u"复核", K::Text, R::Always, u"", u"审核：", u"复核", kApproval, kSchema, u"复核",
       {1200, 4760, 2600, 600}, {60, 4760, 1100, 600}},
      {s, approvalbox::kAuditor, u"审核", K::Text, R::Always, u"", u"复核：", u"审核", kApproval, kSchema, u"审核",
       {4950, 4760, 2250, 600}, {3950, 4760, 950, 600}},
      {s, approvalbox::kReviewOpinion, u"审查人意见", K::Text, R::Always, u"", u"审查意见:", u"审查意见", kApproval, kSchema, u"审查人意见",
       {1200, 3000, 6000, 1000}, {60, 3000, 1100, 1000}, F::MultiLine},
      {s, approvalbox::kValidPeriod, u"有效期限", K::Text, R::Always, u"", u"有效期", u"有效期", kApproval, 5, u"有效期限",
       {1200, 2280, 800, 300}, {60, 2280, 1100, 300}},
      {s, approvalbox::kAcceptanceDate, u"受理日期", K::Date, R::Always, u"yyyy年mm月dd日", u"受理时间", u"受理日期", kApproval, 12, u"受理日期",
       {1200, 1920, 1800, 300}, {60, 1920, 1100, 300}},
      {s, approvalbox::kValidFrom, u"有效期起", K::Date, R::Always, u"yyyy/mm/dd", u"许可证有效期", u"许可证有效期", kApproval, kSchema, u"有效期起",
       {1200, 2640, 1800, 300}, {60, 2640, 1100, 300}},
      {s, approvalbox::kValidTo, u"有效期止", K::Date, R::Always, u"yyyy/mm/dd", u"至", u"许可证有效期", kApproval, kSchema, u"有效期止",
       {3300, 2640, 1800, 300}, {3000, 2640, 300, 300}, F::ByKind, Qt::AlignCenter},
      {p, appbox::kProvenReserves, u"探明地质储量", K::Text, R::Always, u"", u"地质探明储量", u"地质探明储量", kFirst, kSchema, u"探明的地质储量",
       {1350, 4580, 6300, 720}, {60, 4580, 1250, 720}, F::MultiLine},
      {p, appbox::kDesignReserves, u"设计利用储量", K::Text, R::Always, u"", u"设计可采储量", u"设计可采储量", kFirst, kSchema, u"设计利用储量",
       {1350, 5380, 6300, 720}, {60, 5380, 1250, 720}, F::MultiLine},
      {p, appbox::kOtherMinerals, u"其它主矿种", K::Text, R::Always, u"", u"其它主矿种", u"其它主矿种", kFirst, 50, u"其它主矿种",
       {4800, 3000, 2850, 300}, {3700, 3000, 1050, 300}},
      // Written and shown by the screen's own rules.
      {p, appbox::kDistrict, u"所在行政区", K::Text, R::Custom, u"", u"所在政区>>", u"所在行政区", kFirst, 6, u"",
       {1350, 3360, 2300, 300}, {}},
      {c, appbox::kEconomicType, u"经济类型", K::Text, R::Custom, u"", u"经济类型", u"经济类型", kFirst, kSchema, u"经济类型",
       {1350, 1200, 2300, 300}, {60, 1200, 1250, 300}, F::CodeNumber},
      {c, appbox::kAcquisition, u"采矿权取得方式", K::Text, R::Custom, u"", u"采矿权取得方式", u"采矿权取得方式", kSecond, kSchema, u"采矿权取得方式",
       {1400, 1200, 1800, 300}, {60, 1200, 1300, 300}},
      {c, appbox::kPriceDisposal, u"价款处置", K::Text, R::Custom, u"", u"价款处置", u"价款处置", kSecond, kSchema, u"价款处置",
       {4850, 1200, 1700, 300}, {3300, 1200, 1500, 300}},
      {s, approvalbox::kReviewer, u"审查人", K::Text, R::Custom, u"", u"审查人：", u"审查人", kApproval, 0, u"审查人",
       {1200, 4080, 2600, 600}, {60, 4080, 1100, 600}},
      {s, approvalbox::kLicenceNo, u"许可证号", K::Text, R::Custom, u"", u"证   号", u"许可证号", kApproval, 13, u"许可证号",
       {4950, 1920, 2250, 300}, {3950, 1920, 950, 300}},
      {s, approvalbox::kIssueYear, u"签发时间", K::Date, R::Custom, u"", u"签发日期", u"签发日期", kApproval, 4, u"签发时间",
       {4950, 2280, 650, 300}, {3950, 2280, 950, 300}},
      {s, approvalbox::kIssueMonth, u"签发时间", K::Date, R::Custom, u"", u"", u"签发日期", kApproval, 2, u"",
       {5890, 2280, 400, 300}, {}},
      {s, approvalbox::kIssueDay, u"签发时间", K::Date, R::Custom, u"", u"", u"签发日期", kApproval, 2, u"",
       {6580, 2280, 400, 300}, {}},
      {kMineralBox, 0, u"开采主矿种", K::Text, R::Custom, u"", u"开采主矿种", u"开采主矿种", kFirst, 0, u"开采矿种",
       {1350, 3000, 2000, 300}, {60, 3000, 1250, 300}, F::MineralCode},
      {kGridBox, 0, u"区域坐标", K::Text, R::Custom, u"", u"", u"坐标", kArea, 0, u"矿区范围拐点坐标与标高的总行数",
       {20, 20, 7155, 4200}, {}, F::Coordinates},
  });
  // clang-format on
}

std::vector<forms::FieldSpec> specs() {
  std::vector<forms::FieldSpec> rows = applicationSpecs();
  const std::vector<forms::FieldSpec> later = approvalAndLaterSpecs();
  // Appending keeps the first run ahead of the second; inserting elsewhere would change the order
  // in which columns are written and shown.
  rows.insert(rows.end(), later.begin(), later.end());
  return rows;
}

// The licence number comes from 配许可证号: the clerk does not type it.
std::vector<forms::FieldSpec> lockedSpecs() {
  std::vector<forms::FieldSpec> rows = specs();
  // The lock is set on the rows before the table is built from them, because the finished table is
  // const. It picks the box by array and index, so p1DATA(7), 投资额, stays open to typing.
  forms::lockRows(rows, kSpArray, {approvalbox::kLicenceNo});
  return rows;
}

}  // namespace

const forms::FieldTable& registerFields() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // C++ guarantees that this initialisation runs once even when threads arrive together. The table
  // is const and shared, so a screen that needs different rows has to change copies.
  static const forms::FieldTable table(schema::kRegisterTable, lockedSpecs());
  return table;
}

// Filters the shared table rather than listing the approval rows again, which keeps columns,
// captions and positions the same on each screen that uses them. The result is a fresh list of 13
// rows that the caller owns.
std::vector<forms::FieldSpec> caseApprovalFields(int page) {
  std::vector<forms::FieldSpec> out;
  // Taken by value on purpose: the changes below must land on a copy, not on the table of the
  // new-registration screen.
  for (forms::FieldSpec field : registerFields().rows()) {
    // Must come before the index tests below, which look at the number alone. Without it
    // p1DATA(7), 投资额, would be taken for the licence number and p1DATA(22), 价款处置方式, for the
    // validity period.
    if (field.array != kSpArray) continue;
    // Replaces tab 4 of the new-registration screen with the approval tab of the calling screen.
    field.page = page;
    field.submitKey.clear();
    // Drops special forms along with the key; 审查人意见, for instance, goes from MultiLine back to
    // ByKind.
    field.submitForm = forms::SubmitForm::ByKind;
    // Only the licence number changes its rule. 审查人 and the three issue-date boxes stay Custom, so
    // the case screen still has to write and show those itself.
    if (field.index == approvalbox::kLicenceNo) field.rule = forms::FieldRule::Always;  // written back as shown
    if (field.index == approvalbox::kValidPeriod) {
      field.toolTip = QStringLiteral("许可证有效期限");
      // One character more than the 5 allowed on the new-registration screen.
      field.maxLength = 6;
    }
    out.push_back(field);
  }
  return out;
}

// The left column is filled at places 0 to 4, the right one only at 1 and 2. Rows stand in saving
// order, so 电话 at right place 2 comes before 邮编 at right place 1. None of the rows has a
// submission key, and the tab is fixed at 1.
std::vector<forms::FieldSpec> formerRightRows(const QString& array, const FormerRightPlaces& places) {
  const QString& a = array;
  // Here c is the page's column layout, not the Combo1 array name it stands for in the lists
  // above.
  const forms::PageColumns& c = places.columns;
  // The length limit of 原许可证号 comes from the caller; the field defaults to 0, so each screen has
  // to fill it in.
  const int licence = places.licenceSize;
  // Applied to 原有效期起 only. 原有效期止 takes the whole rectangle places.validTo, so a caller that wants
  // both boxes equally wide must give that rectangle the same width.
  const double date = places.dateWidth;
  // clang-format off
  return forms::fieldSpecs({
      {a, holderbox::kApplicant, u"申请人", K::Text, R::Always, u"", u"采矿权人", u"采矿权人", 1, kSchema, u"采矿权人", c.leftBox(0), c.leftCaption(0)},
      {a, holderbox::kPhone, u"电话", K::Text, R::Always, u"", u"电 话", u"电话", 1, kSchema, u"电话号码", c.rightBox(2), c.rightCaption(2)},
      {a, holderbox::kAddress, u"地址", K::Text, R::Always, u"", u"地    址", u"地址", 1, kSchema, u"地址", c.leftBox(1), c.leftCaption(1)},
      {a, holderbox::kPostcode, u"邮编", K::Text, R::Always, u"", u"邮 编", u"邮编", 1, 6, u"邮政编码", c.rightBox(1, 1200), c.rightCaption(1)},
      {a, holderbox::kMineName, u"矿山名称", K::Text, R::Always, u"", u"矿山名称", u"矿区名称", 1, kSchema, u"矿山名称", c.leftBox(2), c.leftCaption(2)},
      {a, formerbox::kFormerLicence, u"原许可证号", K::Text, R::Always, u"", u"原许可证号", u"原许可证号", 1, licence, u"原采矿许可证证号", c.leftBox(3, 1650), c.leftCaption(3)},
      {a, formerbox::kValidFrom, u"原有效期起", K::Date, R::Always, u"yyyy/mm/dd", u"原有效期", u"原采矿权有效期起", 1, 10, u"原采矿权有效期起", c.leftBox(4, date), c.leftCaption(4)},
      {a, formerbox::kValidTo, u"原有效期止", K::Date, R::Always, u"yyyy/mm/dd", u"至", u"原采矿权有效期止", 1, 10, u"原采矿权有效期止", places.validTo, places.validToCaption},
  });
  // clang-format on
}

// Builds a new table on each call and returns it by value, so a screen should keep the result
// instead of asking again. The rows of own go in unchanged and are not compared with the others:
// they should not reuse boxes 0 to 7 of array, which the opening rows take, nor the SPdata boxes
// of the approval rows.
forms::FieldTable rightCaseFields(const QString& table, const QString& array, const FormerRightPlaces& places,
                                  const std::vector<forms::FieldSpec>& own, int approvalPage) {
  std::vector<forms::FieldSpec> rows = formerRightRows(array, places);
  // Copies the caller's rows, whose list is const. Placing them between the two other groups gives
  // the saving order.
  rows.insert(rows.end(), own.begin(), own.end());
  // Moving out of these rows is harmless to the shared table, since caseApprovalFields() returns
  // copies; the temporary list lives until the loop ends.
  for (forms::FieldSpec& field : caseApprovalFields(approvalPage)) rows.push_back(std::move(field));
  return forms::FieldTable(table, std::move(rows));
}

}  // namespace registration
