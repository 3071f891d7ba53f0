/*
 * Ties the screen's boxes to the columns of 采矿申请登记. specs() turns a local list of literal rows
 * into FieldSpec values, and registerFields() wraps them in a table on its first call and hands
 * out that same table afterwards. A row is identified by its control array and index; the page
 * builders look rows up by that pair, while the binder goes by the order of the list. A change to
 * one row therefore reaches both the look of a box and the way its column is stored.
 */
#include "veltrane/registration/register/RegisterFields.h"

namespace {

// For rows that set no length of their own: the FieldSpec marker is passed on in place of a
// character count.
constexpr int kSchema = FieldSpec::kColumnSize;
// These numbers are not indexes into the pages array of buildRegisterPages: 第二页 is 2 here but
// pages[3] there, and 矿区范围 is 3 here but pages[1] there.
constexpr int kFirst = 1, kSecond = 2, kArea = 3, kApproval = 4;  // the tabs, from 1

// One line of the list below, kept in plain literals so that the list stays readable. The members
// are filled by position, so a new member must be added at the same place in each row and in the
// push_back of specs().
struct Row {
  // A reference, not a copy: it must name a string that outlives the rows, such as the array names
  // in the header.
  const QString& array;
  int index;
  // Not unique within the list: SPdata(8), SPdata(9) and SPdata(10) all name 签发时间, because year,
  // month and day of that one date are typed into separate boxes of 4, 2 and 2 characters.
  const char16_t* column;
  BindKind kind;
  // Custom rows need code in the screen to move their value, so adding a row with this rule is not
  // enough to get its column saved or shown.
  FieldRule rule;
  // Empty except for the area, the use fee and three dates. The mask must fit the length limit:
  // 受理日期 fills to 11 characters, as in 2024年01月05日, and its row allows 12.
  const char16_t* mask;
  // Empty where something else labels the box, as with the unit lists Combo1(1) and Combo1(2),
  // which go with the amounts 投资额 and 注册资金.
  const char16_t* caption;
  // May differ from the caption. For SPdata(1) the caption reads 审核： but the tip reads 复核, which
  // is the column the box holds.
  const char16_t* toolTip;
  int page;
  int maxLength;
  // Often not the column name: 申请人 goes under the key 采矿权人. It is empty for the area, the use fee,
  // the district and the month and day boxes of 签发时间, whose year box alone carries the key.
  const char16_t* submitKey;
};

using K = BindKind;
using R = FieldRule;

// Row order is not tab order: 总储量 stands among rows of 第二页 although its box is on 第一页. The tab
// order comes from the sequence of calls in RegisterPages.cpp.
std::vector<FieldSpec> specs() {
  const QString& p = kP1Array;
  const QString& s = kSpArray;
  const QString& c = kComboArray;
  // In the order in which the binder writes and shows them.
  const Row rows[] = {
      {p, 0, u"申请人", K::Text, R::Always, u"", u"申请人", u"申请人", kFirst, kSchema, u"采矿权人"},
      {p, 1, u"电话", K::Text, R::Always, u"", u"电话", u"电话", kFirst, 20, u"电话号码"},
      {p, 2, u"地址", K::Text, R::Always, u"", u"地 址", u"地址", kFirst, kSchema, u"地址"},
      {p, 3, u"邮编", K::Text, R::Always, u"", u"邮编", u"邮编", kFirst, kSchema, u"邮政编码"},
      {p, 4, u"矿山名称", K::Text, R::Always, u"", u"矿山名称", u"矿区名称", kFirst, kSchema, u"矿山名称"},
      {p, 5, u"项目审批机关", K::Text, R::Always, u"", u"审批机关", u"审批机关", kFirst, kSchema, u"项目审批机关"},
      {p, 6, u"批准文号", K::Text, R::Always, u"", u"批准文号", u"批准文号", kFirst, kSchema, u"批准文号"},
      {p, 7, u"投资额", K::Number, R::Always, u"", u"投资额", u"投资额", kFirst, kSchema, u"投资额"},
      {p, 8, u"注册资金", K::Number, R::Always, u"", u"注册资金", u"注册资金", kFirst, kSchema, u"注册资金"},
      {p, 9, u"开户银行", K::Text, R::Always, u"", u"开户银行及账号", u"开户银行及账号", kFirst, 50, u"开户银行及帐号"},
      {p, 11, u"设计年限", K::Number, R::Always, u"", u"设计服务年限", u"服务年限", kFirst, kSchema, u"设计服务年限"},
      {p, 12, u"设计规模", K::Number, R::Always, u"", u"设计规模", u"设计规模", kFirst, kSchema, u"设计规模"},
      {p, 13, u"地质报告审批情况", K::Text, R::Always, u"", u"地质报告审批情况", u"地质报告审批情况", kFirst, kSchema,
       u"地质报告审批情况"},
      {p, 14, u"矿石品位", K::Text, R::Always, u"", u"矿石品位\n(级、煤质牌号)", u"矿石品位", kSecond, kSchema,
       u"矿石品位"},
      {p, 15, u"综合回收", K::Text, R::Always, u"", u"综合回收矿种及品位、储量", u"综合回收矿种及品位、储量", kSecond,
       kSchema, u"综合回收矿种及品位储量"},
      {p, 16, u"采矿方法", K::Text, R::Always, u"", u"采矿方法", u"采矿方法", kSecond, kSchema, u"采矿方法"},
      {p, 17, u"采矿回采率", K::Number, R::Always, u"", u"采矿回采率", u"采矿回采率", kSecond, kSchema, u"采矿回采率"},
      {p, 18, u"矿石贫化率", K::Number, R::Always, u"", u"矿石贫化率", u"矿石贫化率", kSecond, kSchema, u"矿石贫化率"},
      {p, 19, u"选矿回收率", K::Number, R::Always, u"", u"选矿回收率", u"选矿回收率", kSecond, kSchema, u"选矿回收率"},
      {p, 20, u"最终产品", K::Text, R::Always, u"", u"最终产品及主要参数", u"最终产品及主要参数", kSecond, kSchema,
       u"最终产品及主要参数"},
      {p, 21, u"探矿权取得方式", K::Text, R::Always, u"", u"探矿权取得方式", u"探矿权取得方式", kSecond, kSchema,
       u"探矿权取得方式"},
      {p, 22, u"价款处置方式", K::Text, R::Always, u"", u"采矿权价款处置方式", u"采矿权价款处置方式", kSecond, kSchema,
       u"采矿权价款处置方式"},
      {p, 33, u"勘查许可证号", K::Text, R::Versioned, u"", u"勘查许可证号", u"勘查许可证号", kSecond, 18,
       u"勘查许可证号"},
      {p, 34, u"应缴纳采矿权价款", K::Number, R::Versioned, u"", u"应缴纳采矿权价款", u"应缴纳采矿权价款", kSecond, 13,
       u"应缴纳采矿权价款"},
      {p, 35, u"总储量", K::Number, R::Versioned, u"", u"总储量", u"总储量", kFirst, kSchema, u"总储量"},
      {p, 23, u"采深上限", K::Number, R::Always, u"", u"开采深度", u"开采深度", kArea, kSchema, u"开采深度上限"},
      {p, 24, u"采深下限", K::Number, R::Always, u"", u"至", u"开采深度", kArea, kSchema, u"开采深度下限"},
      {p, 25, u"矿区面积", K::Number, R::Always, u"#0.0000", u"矿区面积（平方公里）", u"矿区面积", kArea, kSchema, u""},
      {p, 26, u"采矿权使用费", K::Number, R::Always, u"0.00", u"采矿权使用费", u"采矿权使用费", kArea, kSchema, u""},
      {p, 27, u"法定代表人", K::Text, R::Always, u"", u"法定代表人", u"法定代表人", kFirst, 20, u"法定代表人"},
      {p, 28, u"填表人", K::Text, R::Always, u"", u"填表人", u"填表人", kFirst, 20, u"填表人"},
      {c, 1, u"投资额单位", K::Trimmed, R::Always, u"", u"", u"投资额单位", kFirst, kSchema, u"投资额单位"},
      {c, 2, u"注册资金单位", K::Trimmed, R::Always, u"", u"", u"注册资金单位", kFirst, kSchema, u"注册资金单位"},
      {c, 3, u"资金来源", K::Text, R::Always, u"", u"资金来源", u"资金来源", kFirst, kSchema, u"资金来源"},
      {c, 4, u"开采方式", K::Text, R::Always, u"", u"开采方式", u"开采方式", kSecond, kSchema, u"开采方式"},
      {c, 5, u"选矿方法", K::Text, R::Always, u"", u"选矿方法", u"选矿方法", kSecond, kSchema, u"选矿方法"},
      {s, 0, u"签发", K::Text, R::Always, u"", u"签发：", u"签发", kApproval, kSchema, u"签发"},
      // The box captioned "审核：" holds 复核 and the one captioned "复核：" holds 审核.
      {s, 1, u"复核", K::Text, R::Always, u"", u"审核：", u"复核", kApproval, kSchema, u"复核"},
      {s, 2, u"审核", K::Text, R::Always, u"", u"复核：", u"审核", kApproval, kSchema, u"审核"},
      {s, 4, u"审查人意见", K::Text, R::Always, u"", u"审查意见:", u"审查意见", kApproval, kSchema, u"审查人意见"},
      {s, 22, u"有效期限", K::Text, R::Always, u"", u"有效期", u"有效期", kApproval, 5, u"有效期限"},
      {s, 6, u"受理日期", K::Date, R::Always, u"yyyy年mm月dd日", u"受理时间", u"受理日期", kApproval, 12, u"受理日期"},
      {s, 17, u"有效期起", K::Date, R::Always, u"yyyy/mm/dd", u"许可证有效期", u"许可证有效期", kApproval, kSchema,
       u"有效期起"},
      {s, 18, u"有效期止", K::Date, R::Always, u"yyyy/mm/dd", u"至", u"许可证有效期", kApproval, kSchema, u"有效期止"},
      {p, 29, u"探明地质储量", K::Text, R::Always, u"", u"地质探明储量", u"地质探明储量", kFirst, kSchema,
       u"探明的地质储量"},
      {p, 30, u"设计利用储量", K::Text, R::Always, u"", u"设计可采储量", u"设计可采储量", kFirst, kSchema,
       u"设计利用储量"},
      {p, 31, u"其它主矿种", K::Text, R::Always, u"", u"其它主矿种", u"其它主矿种", kFirst, 50, u"其它主矿种"},
      // Written and shown by the screen's own rules.
      {p, 32, u"所在行政区", K::Text, R::Custom, u"", u"所在政区>>", u"所在行政区", kFirst, 6, u""},
      {c, 0, u"经济类型", K::Text, R::Custom, u"", u"经济类型", u"经济类型", kFirst, kSchema, u"经济类型"},
      {c, 6, u"采矿权取得方式", K::Text, R::Custom, u"", u"采矿权取得方式", u"采矿权取得方式", kSecond, kSchema,
       u"采矿权取得方式"},
      {c, 7, u"价款处置", K::Text, R::Custom, u"", u"价款处置", u"价款处置", kSecond, kSchema, u"价款处置"},
      {s, 3, u"审查人", K::Text, R::Custom, u"", u"审查人：", u"审查人", kApproval, 0, u"审查人"},
      {s, 7, u"许可证号", K::Text, R::Custom, u"", u"证   号", u"许可证号", kApproval, 13, u"许可证号"},
      {s, 8, u"签发时间", K::Date, R::Custom, u"", u"签发日期", u"签发日期", kApproval, 4, u"签发时间"},
      {s, 9, u"签发时间", K::Date, R::Custom, u"", u"", u"签发日期", kApproval, 2, u""},
      {s, 10, u"签发时间", K::Date, R::Custom, u"", u"", u"签发日期", kApproval, 2, u""},
      {kMineralBox, 0, u"开采主矿种", K::Text, R::Custom, u"", u"开采主矿种", u"开采主矿种", kFirst, 0, u"开采矿种"},
      {kGridBox, 0, u"区域坐标", K::Text, R::Custom, u"", u"", u"坐标", kArea, 0, u"矿区范围拐点坐标与标高的总行数"},
  };
  std::vector<FieldSpec> out;
  // fromUtf16 reads up to the terminating zero and copies, so the specs do not depend on the local
  // rows once this function returns. No rectangle is given here; the page builders read it from
  // the spec that find() returns.
  for (const Row& r : rows)
    out.push_back({r.array, r.index, QString::fromUtf16(r.column), r.kind, r.rule, QString::fromUtf16(r.mask),
                   QString::fromUtf16(r.caption), QString::fromUtf16(r.toolTip), r.page, r.maxLength,
                   QString::fromUtf16(r.submitKey)});
  return out;
}

}  // namespace

const FieldTable& registerFields() {
  // A function-local static is built on first use and lives until the program ends, so references
  // to its specs can be kept while pages are being built.
  static const FieldTable table(QStringLiteral("采矿申请登记"), specs());
  return table;
}
