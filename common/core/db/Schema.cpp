/*
 * Builds the table definitions of three kinds of database (mining, exploration, oil and gas) as
 * plain data, without opening one. Small helpers make single columns, the append functions add
 * shared groups of columns, and one function for each table joins these in order and names the
 * key. schemaTables builds the three lists once and gives out references to them, so pointers got
 * from schemaTable and TableDef::column into those lists stay good until the program ends.
 * schemaTable and declaredSize search the mining list alone.
 */
#include "common/core/db/Schema.h"

#include "common/core/db/SchemaNames.h"

namespace db {

namespace {

// Sizes shared by the columns that the completions copy from one case table into another: a
// column copied across must be at least as wide at its destination as at its source.
constexpr int kLicenceSize = 20;  // 13-character licence numbers, with room for a "(分立)" ending
// 受让人法定代表人 has this width too, so a transferee's representative fits the 法定代表人 column of the other
// case tables.
constexpr int kPersonSize = 50;   // 法定代表人, 填表人
// Shared by 申请人, 转让申请人, 受让人 and the 采矿权人 of the two payment tables: widen them together, or a name
// that fits one will not fit the next.
constexpr int kHolderSize = 100;  // 申请人, 受让人 and other names of companies
constexpr int kAddressSize = 100;
constexpr int kPhoneSize = 50;  // room for several numbers
constexpr int kPostcodeSize = 6;
// Also the width of 矿区名称 in the delineation table.
constexpr int kMineNameSize = 100;
// 审批机关 and 原项目审批机关 take this width as well.
constexpr int kAuthoritySize = 80;  // 项目审批机关, 批准文号
constexpr int kOtherMineralsSize = 100;
constexpr int kSignerSize = 50;  // 签发, 复核, 审核, 审查人 of the registration screens
constexpr int kTermSize = 10;    // validity periods "Y.M"
// The glossary table declares its 名称 with a literal 50. The two numbers have to stay equal for a
// name picked there to fit here.
constexpr int kMethodSize = 50;  // glossary names (开采方式, 选矿方法, 资金来源)
constexpr int kExplorationLicenceSize = 30;

// The size ends up in ColumnDef::size, where declaredSize reads it back.
ColumnDef text(const QString& name, int size) {
  return {name, ColumnType::Text, size};
}
// Carries no size, and declaredSize answers 0 for it.
ColumnDef memo(const QString& name) {
  return {name, ColumnType::Memo};
}
// Integer and Long are chosen by column, not by table: schema::kProjectType and
// schema::kEconomicType are Integer wherever they occur here, schema::kMainMineral and
// schema::kDistrict are Long. A new table should follow that, so values copied across keep their
// type.
ColumnDef integer(const QString& name) {
  return {name, ColumnType::Integer};
}
ColumnDef longInt(const QString& name) {
  return {name, ColumnType::Long};
}
ColumnDef single(const QString& name) {
  return {name, ColumnType::Single};
}
ColumnDef dbl(const QString& name) {
  return {name, ColumnType::Double};
}
ColumnDef date(const QString& name) {
  return {name, ColumnType::Date};
}
ColumnDef boolean(const QString& name) {
  return {name, ColumnType::Boolean};
}
// A licence-number column that screens look rows up by.
ColumnDef licenceLookup(const QString& name) {
  // Used for the licence and archive numbers of the register and the archive. The other case
  // tables hold the same numbers through text() at the same width, without an index.
  ColumnDef c{name, ColumnType::Text, kLicenceSize};
  c.indexed = true;
  return c;
}
// Makes a Long column that may not be null, and no more: the key itself is named by keyedBy. The
// archive has such a column without being keyed by it, and 最大序号 uses it for a plain counter.
ColumnDef serialKey(const QString& name) {
  ColumnDef c{name, ColumnType::Long};
  c.notNull = true;
  return c;
}

// Columns are added at the end, so the order of the append calls is the column order of the
// finished table.
void append(std::vector<ColumnDef>& to, std::initializer_list<ColumnDef> columns) {
  to.insert(to.end(), columns.begin(), columns.end());
}

// 区域坐标 with its bounding box in decimal degrees.
void appendArea(std::vector<ColumnDef>& to) {
  // Tables passed to withBoxIndex all get their box columns from here, which keeps the names and
  // types the same in the mining tables and the sibling ones. The change and transfer tables hold
  // the area as well but have no box index; extension and cancellation have no area.
  append(to, {memo(schema::kAreaCoords), dbl(schema::kEastFrom), dbl(schema::kEastTo), dbl(schema::kNorthFrom),
              dbl(schema::kNorthTo)});
}

// The key is a single column, given by name, and must be spelled as one of the columns passed in.
// Tables without a key are built directly as a TableDef with an empty last list.
TableDef keyedBy(const QString& name, const QString& key, std::vector<ColumnDef> columns) {
  return TableDef{name, std::move(columns), QStringList{key}};
}

// The one column list of the register 采矿申请登记 and its archive 项目档案: rows pass between the
// two whole ("insert into 项目档案 select * from 采矿申请登记 ..."), so both are built from here.
std::vector<ColumnDef> registerColumns() {
  // With "select *" the values are paired by position, so the order counts as much as the names. A
  // column added, moved or widened here changes the register and the archive alike, and it must
  // never be added to just one of them.
  std::vector<ColumnDef> c;
  append(c, {
                serialKey(schema::kCaseSerial),
                licenceLookup(schema::kLicenceNo),
                licenceLookup(schema::kArchiveNo),
                integer(schema::kProjectType),
                text(schema::kApplicant, kHolderSize),
                text(QStringLiteral("电话"), kPhoneSize),
                text(QStringLiteral("地址"), kAddressSize),
                text(QStringLiteral("邮编"), kPostcodeSize),
                text(schema::kMineName, kMineNameSize),
                text(QStringLiteral("项目审批机关"), kAuthoritySize),
                text(QStringLiteral("批准文号"), kAuthoritySize),
                dbl(QStringLiteral("投资额")),
                text(QStringLiteral("投资额单位"), 10),
                dbl(QStringLiteral("注册资金")),
                text(QStringLiteral("注册资金单位"), 10),
                text(QStringLiteral("开户银行"), 100),  // submission files give bank and account together
                integer(schema::kEconomicType),
                text(QStringLiteral("资金来源"), kMethodSize),
                dbl(QStringLiteral("设计年限")),
                single(QStringLiteral("设计规模")),
                memo(QStringLiteral("地质报告审批情况")),
                memo(QStringLiteral("矿石品位")),
                memo(QStringLiteral("综合回收")),
                text(QStringLiteral("开采方式"), kMethodSize),
                text(QStringLiteral("采矿方法"), 100),
                text(QStringLiteral("选矿方法"), kMethodSize),
                dbl(QStringLiteral("采矿回采率")),
                dbl(QStringLiteral("矿石贫化率")),
                dbl(QStringLiteral("选矿回收率")),
                memo(QStringLiteral("最终产品")),
                memo(QStringLiteral("探矿权取得方式")),
                memo(QStringLiteral("价款处置方式")),
                text(QStringLiteral("采矿权取得方式"), 20),
                text(schema::kPriceDisposal, 50),
                text(QStringLiteral("勘查许可证号"), kExplorationLicenceSize),
                dbl(schema::kPriceDue),
                dbl(QStringLiteral("总储量")),
                longInt(schema::kMainMineral),
                text(QStringLiteral("其它主矿种"), kOtherMineralsSize),
                memo(QStringLiteral("探明地质储量")),
                memo(QStringLiteral("设计利用储量")),
            });
  // The area goes in at this point, between the reserves and the depths; moving the call would
  // shift every later column of both tables.
  appendArea(c);
  append(c, {
                dbl(QStringLiteral("采深上限")),
                dbl(QStringLiteral("采深下限")),
                dbl(schema::kMineArea),
                dbl(schema::kUseFee),
                text(QStringLiteral("法定代表人"), kPersonSize),
                text(QStringLiteral("填表人"), kPersonSize),
                text(QStringLiteral("签发"), kSignerSize),
                text(QStringLiteral("复核"), kSignerSize),
                text(QStringLiteral("审核"), kSignerSize),
                text(QStringLiteral("审查人"), kSignerSize),
                memo(QStringLiteral("审查人意见")),
                date(QStringLiteral("签发时间")),
                text(QStringLiteral("有效期限"), kTermSize),
                date(schema::kAcceptDate),
                date(schema::kValidFrom),
                date(schema::kValidTo),
                longInt(schema::kDistrict),
                text(QStringLiteral("变更类型"), 5),
                memo(QStringLiteral("备注")),
                date(QStringLiteral("矿权终止时间")),
            });
  return c;
}

// Holder, licence and approval columns that the change, extension and cancellation tables share.
void appendCaseHead(std::vector<ColumnDef>& c) {
  // Starts with the serial that all three tables name as their key. 原许可证号 is as wide as the
  // licence number, so the whole old number can be kept beside the new one. A table that uses this
  // group must not add 电话, 地址, 邮编 or the mine name again, since a table cannot hold two columns of
  // one name.
  append(c, {
                serialKey(schema::kCaseSerial),
                integer(schema::kProjectType),
                text(schema::kLicenceNo, kLicenceSize),
                text(QStringLiteral("原许可证号"), kLicenceSize),
                text(schema::kArchiveNo, kLicenceSize),
                text(schema::kApplicant, kHolderSize),
                text(QStringLiteral("电话"), kPhoneSize),
                text(QStringLiteral("地址"), kAddressSize),
                text(QStringLiteral("邮编"), kPostcodeSize),
                text(schema::kMineName, kMineNameSize),
                date(QStringLiteral("原有效期起")),
                date(QStringLiteral("原有效期止")),
            });
}

void appendSignOff(std::vector<ColumnDef>& c) {
  // The register lists the same ten columns itself, in a slightly different order but with the
  // same types and widths. A change of width here needs the same change in registerColumns, or
  // values copied between the tables may no longer fit.
  append(c, {
                text(QStringLiteral("签发"), kSignerSize),
                text(QStringLiteral("复核"), kSignerSize),
                text(QStringLiteral("审核"), kSignerSize),
                text(QStringLiteral("审查人"), kSignerSize),
                memo(QStringLiteral("审查人意见")),
                date(QStringLiteral("签发时间")),
                date(schema::kAcceptDate),
                date(schema::kValidFrom),
                date(schema::kValidTo),
                text(QStringLiteral("有效期限"), kTermSize),
            });
}

// The groups add up to 45 columns: 12 of the case head, 13 of its own, 5 of the area, 10 of the
// sign-off and 5 at the end. Each name may come from only one of them, so look through the shared
// groups before adding a column here.
TableDef changeTable() {
  std::vector<ColumnDef> c;
  appendCaseHead(c);
  append(c, {
                memo(QStringLiteral("变更原因")),
                text(QStringLiteral("项目审批机关"), kAuthoritySize),
                text(QStringLiteral("批准文号"), kAuthoritySize),
                text(QStringLiteral("法定代表人"), kPersonSize),
                text(QStringLiteral("填表人"), kPersonSize),
                memo(QStringLiteral("保有储量")),
                dbl(QStringLiteral("采深上限")),
                dbl(QStringLiteral("采深下限")),
                dbl(schema::kMineArea),
                dbl(schema::kUseFee),
                text(QStringLiteral("其它主矿种"), kOtherMineralsSize),
                text(QStringLiteral("开采方式"), kMethodSize),
                longInt(schema::kMainMineral),
            });
  appendArea(c);
  appendSignOff(c);
  append(c, {
                integer(schema::kEconomicType),
                text(QStringLiteral("生产规模"), 20),
                longInt(schema::kDistrict),
                text(QStringLiteral("变更类型"), 5),
                memo(QStringLiteral("备注")),
            });
  return keyedBy(schema::kChangeTable, schema::kCaseSerial, std::move(c));
}

// Has no area, no use fee and no approving authority, unlike the change table: 12 columns of the
// head, 13 of its own, 10 of the sign-off and 备注 make 36. Code that handles both tables cannot
// count on the box columns being present.
TableDef extensionTable() {
  std::vector<ColumnDef> c;
  appendCaseHead(c);
  append(c, {
                memo(QStringLiteral("延续理由")),
                text(QStringLiteral("法定代表人"), kPersonSize),
                text(QStringLiteral("填表人"), kPersonSize),
                memo(QStringLiteral("保有储量")),
                dbl(QStringLiteral("采深上限")),
                dbl(QStringLiteral("采深下限")),
                dbl(schema::kMineArea),
                text(QStringLiteral("开采方式"), kMethodSize),
                integer(schema::kEconomicType),
                text(QStringLiteral("生产规模"), 20),
                longInt(schema::kDistrict),
                longInt(schema::kMainMineral),
                text(QStringLiteral("其它主矿种"), kOtherMineralsSize),
            });
  appendSignOff(c);
  append(c, {memo(QStringLiteral("备注"))});
  return keyedBy(schema::kExtensionTable, schema::kCaseSerial, std::move(c));
}

// Differs from the change and extension tables in 生产规模, which is a Double here and a Text of 20
// there, so copying it across means converting it. The sign-off group brings the validity dates
// along here too.
TableDef cancellationTable() {
  std::vector<ColumnDef> c;
  appendCaseHead(c);
  append(c, {
                memo(QStringLiteral("注销原因")),
                text(QStringLiteral("法定代表人"), kPersonSize),
                text(QStringLiteral("填表人"), kPersonSize),
                text(QStringLiteral("项目审批机关"), kAuthoritySize),
                text(QStringLiteral("批准文号"), kAuthoritySize),
                memo(QStringLiteral("补偿费交纳情况")),
                memo(QStringLiteral("使用费交纳情况")),
                memo(QStringLiteral("价款处置情况")),
                memo(QStringLiteral("备注")),
                memo(QStringLiteral("保有储量")),
                longInt(schema::kDistrict),
                dbl(QStringLiteral("采深上限")),
                dbl(QStringLiteral("采深下限")),
                dbl(schema::kMineArea),
                text(QStringLiteral("开采方式"), kMethodSize),
                integer(schema::kEconomicType),
                dbl(QStringLiteral("生产规模")),  // the cancellation screen writes it as a number
                longInt(schema::kMainMineral),
                text(QStringLiteral("其它主矿种"), kOtherMineralsSize),
            });
  appendSignOff(c);
  return keyedBy(schema::kCancellationTable, schema::kCaseSerial, std::move(c));
}

// The transferring holder and the right it transfers.
void appendTransferringHolder(std::vector<ColumnDef>& c) {
  // Holds 转让申请人 where the other case tables have schema::kApplicant, at the same width. The old
  // validity dates stand here because the transfer table does without appendCaseHead. Bank and
  // account are two columns, while the register keeps both in its single 开户银行.
  append(c, {
                text(QStringLiteral("转让申请人"), kHolderSize),
                text(QStringLiteral("法定代表人"), kPersonSize),
                text(QStringLiteral("地址"), kAddressSize),
                text(QStringLiteral("电话"), kPhoneSize),
                text(QStringLiteral("传真"), kPhoneSize),
                text(QStringLiteral("邮编"), kPostcodeSize),
                text(QStringLiteral("开户银行"), 100),
                text(QStringLiteral("帐号"), 80),
                integer(schema::kEconomicType),
                text(schema::kMineName, kMineNameSize),
                text(QStringLiteral("采矿权获得时间"), 50),
                integer(QStringLiteral("采矿权获得方式")),
                text(QStringLiteral("采矿权转让原因"), 50),
                integer(QStringLiteral("采矿权转让方式")),
                text(QStringLiteral("原项目审批机关"), kAuthoritySize),
                text(QStringLiteral("原有效期限"), kTermSize),
                date(QStringLiteral("原有效期起")),
                date(QStringLiteral("原有效期止")),
                dbl(QStringLiteral("采矿权评估值")),
                dbl(QStringLiteral("转让价格")),
                text(QStringLiteral("评估机构名称"), 100),
                text(QStringLiteral("评估机构资格证号"), 50),
                text(QStringLiteral("开始生产时间"), 50),  // free text such as a year
            });
}

// The fees of the transfer (ten thousand yuan: due, remitted and paid of each), how the price is
// paid, and the right's dispute, area and place.
void appendTransferFees(std::vector<ColumnDef>& c) {
  // The first twelve columns are four charges (使用费, 补偿费, 采矿权价款, 资源税) with three amounts each,
  // under the prefixes 应缴, 减免 and 实缴. The mine area of the transfer table comes from this group as
  // well, so transferTable does not add it.
  append(c, {
                dbl(QStringLiteral("应缴使用费")),
                dbl(QStringLiteral("减免使用费")),
                dbl(QStringLiteral("实缴使用费")),
                dbl(QStringLiteral("应缴补偿费")),
                dbl(QStringLiteral("减免补偿费")),
                dbl(QStringLiteral("实缴补偿费")),
                dbl(QStringLiteral("应缴采矿权价款")),
                dbl(QStringLiteral("减免采矿权价款")),
                dbl(QStringLiteral("实缴采矿权价款")),
                dbl(QStringLiteral("应缴资源税")),
                dbl(QStringLiteral("减免资源税")),
                dbl(QStringLiteral("实缴资源税")),
                integer(QStringLiteral("采矿权属有无争议")),
                integer(QStringLiteral("采矿权价款缴纳方式")),
                dbl(schema::kMineArea),
                text(QStringLiteral("地理位置"), 100),
                text(QStringLiteral("填表时间"), 20),
            });
}

// The transferee, the opinions and the validity approved.
void appendTransferee(std::vector<ColumnDef>& c) {
  // The prefix 受让人 keeps these names apart from those of the transferring holder, as both stand in
  // one table. Each pair has the same type and width, for example 地址 and 受让人地址 at 100 or 帐号 and
  // 受让人帐号 at 80. The validity dates here are those of the transfer; the earlier ones are 原有效期起 and
  // 原有效期止 of the holder's group.
  append(c, {
                text(QStringLiteral("受让人"), kHolderSize),
                text(QStringLiteral("受让人法定代表人"), kPersonSize),
                integer(QStringLiteral("受让人经济类型")),
                text(QStringLiteral("受让人地址"), kAddressSize),
                text(QStringLiteral("受让人电话"), kPhoneSize),
                text(QStringLiteral("受让人传真"), kPhoneSize),
                text(QStringLiteral("受让人邮编"), kPostcodeSize),
                text(QStringLiteral("受让人开户银行"), 100),
                text(QStringLiteral("受让人帐号"), 80),
                text(QStringLiteral("准备投资规模"), 100),
                text(QStringLiteral("预期建矿时间"), 50),
                text(QStringLiteral("预期开采规模"), 100),
                memo(QStringLiteral("资金条件")),
                memo(QStringLiteral("技术条件")),
                memo(QStringLiteral("设备条件")),
                memo(QStringLiteral("主管部门意见")),
                date(QStringLiteral("主管签字时间")),
                memo(QStringLiteral("审批机关意见")),
                date(QStringLiteral("审批时间")),
                text(QStringLiteral("有效期限"), kTermSize),
                date(schema::kValidFrom),
                date(schema::kValidTo),
            });
}

TableDef transferTable() {
  std::vector<ColumnDef> c;
  // appendCaseHead cannot be used for this table: it would bring 电话, 地址, 邮编, the mine name and the
  // old validity dates, which appendTransferringHolder adds too. The columns of the head that are
  // still needed are therefore listed here.
  append(c, {
                serialKey(schema::kCaseSerial),
                integer(schema::kProjectType),
                text(schema::kLicenceNo, kLicenceSize),
                text(QStringLiteral("原许可证号"), kLicenceSize),
                text(schema::kArchiveNo, kLicenceSize),
                text(QStringLiteral("审批通知书文号"), 50),
            });
  appendTransferringHolder(c);
  appendTransferFees(c);
  appendTransferee(c);
  appendArea(c);
  append(c, {
                dbl(QStringLiteral("采深上限")),
                dbl(QStringLiteral("采深下限")),
                dbl(schema::kUseFee),
                // The approval block; its boxes take 100 characters on this screen.
                text(QStringLiteral("签发"), 100),
                text(QStringLiteral("复核"), 100),
                text(QStringLiteral("审核"), 100),
                text(QStringLiteral("审查人"), kSignerSize),
                date(QStringLiteral("签发时间")),
                date(QStringLiteral("受理时间")),
                text(QStringLiteral("审批文号"), 50),
                memo(QStringLiteral("审查意见")),
                memo(QStringLiteral("备注")),
            });
  return keyedBy(schema::kTransferTable, schema::kCaseSerial, std::move(c));
}

// Has 矿区名称 in place of the mine name and no 原许可证号, so it shares no head with the other case
// tables. The box index is not set here but in miningTables, which wraps the finished table.
TableDef delineationTable() {
  std::vector<ColumnDef> c;
  append(c, {
                serialKey(schema::kCaseSerial),
                integer(schema::kProjectType),
                text(schema::kLicenceNo, kLicenceSize),
                text(schema::kArchiveNo, kLicenceSize),
                text(schema::kApplicant, kHolderSize),
                text(QStringLiteral("电话"), kPhoneSize),
                text(QStringLiteral("地址"), kAddressSize),
                text(QStringLiteral("邮编"), kPostcodeSize),
                text(QStringLiteral("矿区名称"), kMineNameSize),
                longInt(schema::kMainMineral),
                dbl(QStringLiteral("规划规模")),
                memo(QStringLiteral("规划生产能力")),
                memo(QStringLiteral("地质储量")),
                memo(QStringLiteral("可采储量")),
                text(QStringLiteral("保留期限"), kTermSize),
                text(QStringLiteral("法定代表人"), kPersonSize),
                text(QStringLiteral("审批机关"), kAuthoritySize),
                text(QStringLiteral("批准文号"), kAuthoritySize),
                text(QStringLiteral("其它主矿种"), kOtherMineralsSize),
                longInt(schema::kDistrict),
                text(QStringLiteral("采矿权取得方式"), 20),
                integer(QStringLiteral("取得方式代码")),
                text(QStringLiteral("勘查许可证号"), kExplorationLicenceSize),
                dbl(QStringLiteral("总储量")),
                date(schema::kValidFrom),
                date(schema::kValidTo),
            });
  appendArea(c);
  append(c, {
                dbl(QStringLiteral("采深上限")),
                dbl(QStringLiteral("采深下限")),
                dbl(schema::kMineArea),
                text(QStringLiteral("签发"), kSignerSize),
                text(QStringLiteral("复核"), kSignerSize),
                text(QStringLiteral("审核"), kSignerSize),
                text(QStringLiteral("审查人"), kSignerSize),
                memo(QStringLiteral("审查意见")),
                date(schema::kAcceptDate),
                date(QStringLiteral("签发时间")),
            });
  return keyedBy(schema::kDelineationTable, schema::kCaseSerial, std::move(c));
}

// The exploration list has a table of this same name with fewer columns, from
// siblingPlanningAreaTable. Which columns can be read thus depends on the kind of database, and
// only the serial, 区域名称 and the area are common to both.
TableDef planningAreaTable() {
  std::vector<ColumnDef> c;
  append(c, {
                serialKey(schema::kCaseSerial),
                text(QStringLiteral("区域名称"), 100),
                text(QStringLiteral("区域类别"), 50),
                text(QStringLiteral("批准机关及文号"), 100),
                dbl(QStringLiteral("区域面积")),
                longInt(schema::kDistrict),
            });
  appendArea(c);
  append(c, {dbl(QStringLiteral("采深上限")), dbl(QStringLiteral("采深下限"))});
  return keyedBy(schema::kPlanningAreaTable, schema::kCaseSerial, std::move(c));
}

// Has no key, as a licence number comes back for each payment year. The unit differs from that of
// the transfer table, which has 应缴使用费 and 实缴使用费 under the same names in ten thousand yuan: 5,000
// yuan is 5 here and 0.5 there, so an amount passed between them has to be multiplied or divided
// by ten.
TableDef useFeeTable() {
  // Amounts in thousand yuan; one row per licence and payment year, found by 许可证号 and 缴费年度.
  return TableDef{schema::kUseFeeTable,
                  {
                      text(schema::kLicenceNo, kLicenceSize),
                      text(QStringLiteral("缴费年度"), 10),
                      text(QStringLiteral("采矿权人"), kHolderSize),
                      dbl(schema::kMineArea),
                      dbl(QStringLiteral("实缴使用费")),
                      dbl(QStringLiteral("滞纳金")),
                      dbl(QStringLiteral("应缴使用费")),
                      dbl(QStringLiteral("减缴金额")),
                      dbl(QStringLiteral("免缴金额")),
                      date(QStringLiteral("缴费日期")),
                      text(schema::kArchiveNo, kLicenceSize),
                      memo(QStringLiteral("备注")),
                  },
                  {}};
}

// Has no key either: the licence number repeats for each instalment. With three instalments a
// licence has three rows, each with 总期数 3, and 期数 running 1, 2, 3, so an update by licence number
// alone would hit all three.
TableDef priceTable() {
  // Amounts in ten thousand yuan; the rows of a licence are addressed by 许可证号, 总期数 and 期数.
  return TableDef{schema::kPriceTable,
                  {
                      text(schema::kLicenceNo, kLicenceSize),
                      text(QStringLiteral("采矿权人"), kHolderSize),
                      dbl(QStringLiteral("总价款")),
                      integer(QStringLiteral("总期数")),
                      integer(QStringLiteral("期数")),
                      date(QStringLiteral("计划时间")),
                      dbl(QStringLiteral("计划金额")),
                      dbl(QStringLiteral("实缴金额")),
                      date(QStringLiteral("缴纳日期")),
                      dbl(QStringLiteral("减缴金额")),
                      dbl(QStringLiteral("免缴金额")),
                      dbl(QStringLiteral("滞纳金")),
                      dbl(QStringLiteral("批准转增金额")),
                      text(QStringLiteral("批准文号"), kAuthoritySize),
                      date(QStringLiteral("批准日期")),
                      text(schema::kArchiveNo, kLicenceSize),
                      memo(QStringLiteral("备注")),
                  },
                  {}};
}

// Keyed by its own 序号, since one case may have several documents. The case serial is an ordinary
// column that may be null, and alone it does not tell the case: each case table counts its own
// serials, so the same number can occur in several of them. 签发 is 10 wide here against 50 in the
// register, so ask declaredSize with the right table name.
TableDef documentTable() {
  return keyedBy(schema::kDocumentTable, QStringLiteral("序号"),
                 {
                     serialKey(QStringLiteral("序号")),
                     longInt(schema::kCaseSerial),
                     integer(schema::kProjectType),
                     text(QStringLiteral("公文类别"), 50),
                     text(QStringLiteral("文号"), 50),
                     text(QStringLiteral("抄送"), 255),
                     date(QStringLiteral("发文时间")),
                     memo(QStringLiteral("正文")),
                     text(QStringLiteral("拟稿"), 10),
                     text(QStringLiteral("签发"), 10),
                     text(QStringLiteral("公文文头"), 255),
                     text(schema::kLicenceNo, kLicenceSize),
                     text(schema::kArchiveNo, kLicenceSize),
                 });
}

// A penalty is tied to a licence by its number and not to a case serial. The separate 序号 lets one
// licence have several penalties.
TableDef penaltyTable() {
  return keyedBy(schema::kPenaltyTable, QStringLiteral("序号"),
                 {
                     serialKey(QStringLiteral("序号")),
                     text(schema::kLicenceNo, kLicenceSize),
                     date(QStringLiteral("项目处罚日期")),
                     integer(QStringLiteral("处罚类型")),
                     dbl(QStringLiteral("处罚金额")),  // yuan
                     text(QStringLiteral("处罚原因"), 255),
                     text(schema::kArchiveNo, kLicenceSize),
                 });
}

// Positions count from 0: 发证机关 is 0, 保留参数1 and 保留参数2 are 1 and 2, 使用费 is 3. A new column can only
// go at the end without shifting the others. 使用费, 受理期限 and 提前提示 are text, so whoever calculates
// with them must convert them first.
TableDef parameterTable() {
  // The parameter dialog writes the row by column position, so this order is fixed. Positions 1
  // and 2 are kept for that layout; no screen uses them.
  return TableDef{schema::kParameterTable,
                  {
                      text(QStringLiteral("发证机关"), 100),
                      text(QStringLiteral("保留参数1"), 50),
                      text(QStringLiteral("保留参数2"), 50),
                      text(QStringLiteral("使用费"), 20),
                      boolean(QStringLiteral("许可证到期提示")),
                      boolean(QStringLiteral("受理超期提示")),
                      boolean(QStringLiteral("交款提示")),
                      text(QStringLiteral("受理期限"), 10),
                      text(QStringLiteral("提前提示"), 10),
                      text(QStringLiteral("文号1"), 50),
                      text(QStringLiteral("文号2"), 50),
                      text(QStringLiteral("文号3"), 50),
                  },
                  {}};
}

// The one-column table that all three kinds of database have.
TableDef versionTable() {
  return TableDef{schema::kVersionTable, {text(schema::kVersionNo, 20)}, {}};
}

// Found in the mining list alone.
TableDef userTable() {
  return TableDef{schema::kUserTable, {text(QStringLiteral("用户ID"), 50)}, {}};
}

// A 代码 has to be read together with its 类别, as nothing in the definition makes the code unique by
// itself. 名称 must stay as wide as kMethodSize, the width of the case columns that take these
// names.
TableDef glossaryTable() {
  return TableDef{schema::kGlossaryTable,
                  {integer(QStringLiteral("类别")), longInt(QStringLiteral("代码")), text(QStringLiteral("名称"), 50)},
                  {}};
}

// 矿产代码 is Long like schema::kMainMineral in the case tables, and 矿类 is Long like 代码 in the mineral
// class table, so both can be compared without conversion. 设计规模 is text here but a Single in the
// register.
TableDef mineralTable() {
  // sst to 区块数 are kept and edited as they stand; text takes whatever an authority records there.
  return TableDef{schema::kMineralCodeTable,
                  {
                      longInt(QStringLiteral("矿类")),
                      longInt(QStringLiteral("矿产代码")),
                      text(QStringLiteral("矿产名称"), 50),
                      text(QStringLiteral("设计规模"), 20),
                      text(QStringLiteral("sst"), 50),
                      text(QStringLiteral("ssd"), 50),
                      text(QStringLiteral("ssx"), 50),
                      text(QStringLiteral("A1"), 50),
                      text(QStringLiteral("A2"), 50),
                      text(QStringLiteral("A3"), 50),
                      longInt(QStringLiteral("区块数")),
                  },
                  {}};
}

// 代码 is the counterpart of 矿类 in the mineral table; keep the two types the same.
TableDef mineralClassTable() {
  return TableDef{
      schema::kMineralClassTable, {longInt(QStringLiteral("代码")), text(QStringLiteral("矿类名称"), 50)}, {}};
}

// 代码 is text of six characters, whereas the case tables hold schema::kDistrict as a Long. Matching
// the two sets "110000" against 110000, so one side has to be converted.
TableDef districtTable() {
  return TableDef{schema::kDistrictCodeTable, {text(QStringLiteral("代码"), 6), text(QStringLiteral("名称"), 50)}, {}};
}

// Pairs new sheet numbers with old ones, both 20 wide. No key is declared, so the definition
// allows a number to occur in several rows.
TableDef mapSheetTable() {
  return TableDef{QStringLiteral("新旧图幅对照表"),
                  {
                      text(QStringLiteral("新图幅号"), 20),
                      text(QStringLiteral("旧图幅号"), 20),
                      text(QStringLiteral("图幅名称"), 50),
                  },
                  {}};
}

// One row per case table (项目档案 shares the row of 采矿申请登记): the highest 申请序号 it has given.
TableDef serialTable() {
  // 表名 is the key, which leaves one counter for each case table. It is made as a variable first
  // because it is needed twice, as a column and for its name as the key. 最大序号 comes from serialKey
  // only to be Long and not null.
  ColumnDef table = text(QStringLiteral("表名"), 50);
  table.notNull = true;
  return keyedBy(schema::kSerialTable, table.name, {table, serialKey(QStringLiteral("最大序号"))});
}

// A case table whose stored boxes the overlap checks search.
TableDef withBoxIndex(TableDef table) {
  // Only sets the flag, on the function's own copy of the table. The table must already have the
  // box columns of appendArea, as there would be nothing to index otherwise.
  table.boxIndex = true;
  return table;
}

// Case tables of the sibling registers as the overlap checks read them: the name, the licence and
// the area in the sibling form of 区域坐标 (vertices without point numbers).
TableDef siblingCaseTable(const QString& name) {
  // Describes just the columns that are read, under the same names as in the mining tables. 项目名称
  // appears here where the mining case tables have a mine name.
  std::vector<ColumnDef> c{
      serialKey(schema::kCaseSerial),
      text(schema::kLicenceNo, kLicenceSize),
      text(QStringLiteral("项目名称"), 100),
      integer(schema::kProjectType),
  };
  appendArea(c);
  return withBoxIndex(keyedBy(name, schema::kCaseSerial, std::move(c)));
}

TableDef siblingPlanningAreaTable() {
  // Shares its table name with planningAreaTable, but has neither district, depths nor 区域类别. Since
  // both exist, a lookup by name alone cannot tell them apart, and schemaTable always means the
  // mining one.
  std::vector<ColumnDef> c{serialKey(schema::kCaseSerial), text(QStringLiteral("区域名称"), 100)};
  appendArea(c);
  return withBoxIndex(keyedBy(schema::kPlanningAreaTable, schema::kCaseSerial, std::move(c)));
}

// Three of these tables get a box index: the register, the delineation and the planning areas.
// Table names must be unique within the list, because schemaTable stops at the first match.
std::vector<TableDef> miningTables() {
  // A second call of registerColumns gives the archive the same columns as the register, including
  // the indexes on both numbers. What differs is the key and the box index, which the archive
  // lacks.
  std::vector<ColumnDef> archiveColumns = registerColumns();
  return {
      withBoxIndex(keyedBy(schema::kRegisterTable, schema::kCaseSerial, registerColumns())),
      // Archived rows keep their 申请序号; registers numbered before 序号分配 hold numbers that a later
      // registration reused: no key here.
      TableDef{schema::kArchiveTable, std::move(archiveColumns), {}},
      changeTable(),
      extensionTable(),
      transferTable(),
      cancellationTable(),
      withBoxIndex(delineationTable()),
      withBoxIndex(planningAreaTable()),
      useFeeTable(),
      priceTable(),
      documentTable(),
      penaltyTable(),
      parameterTable(),
      versionTable(),
      userTable(),
      glossaryTable(),
      mineralTable(),
      mineralClassTable(),
      districtTable(),
      mapSheetTable(),
      serialTable(),
  };
}

// The four tables with an area all have a box index. The version and district tables are the same
// definitions as in the mining list.
std::vector<TableDef> explorationTables() {
  return {
      siblingCaseTable(QStringLiteral("勘查项目登记")),
      siblingCaseTable(QStringLiteral("勘查项目受理")),
      siblingPlanningAreaTable(),
      siblingCaseTable(QStringLiteral("地质调查")),
      versionTable(),
      districtTable(),
  };
}

// Like the exploration list but without a planning area table, so code that goes through both
// kinds must not expect one.
std::vector<TableDef> oilGasTables() {
  return {
      siblingCaseTable(QStringLiteral("油气勘查登记")),
      siblingCaseTable(QStringLiteral("油气Veltrane")),
      versionTable(),
      districtTable(),
  };
}

}  // namespace

// Ignores case, which matters for the Latin names: "a1" finds A1 and "SST" finds sst. The result
// points into this table's own columns, so it lasts only as long as the table does and its column
// list is left unchanged; an unknown name gives null.
const ColumnDef* TableDef::column(const QString& columnName) const {
  for (const ColumnDef& c : columns)
    if (c.name.compare(columnName, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

// Keeps the order of the definition, so the position in this list is the position of the column in
// the table.
QStringList TableDef::columnNames() const {
  QStringList names;
  names.reserve(int(columns.size()));
  for (const ColumnDef& c : columns) names << c.name;
  return names;
}

// The first call builds all three lists, whichever kind is asked for, and later calls only pick
// one. C++ makes the start of local statics safe between threads, and the lists are const
// afterwards.
const std::vector<TableDef>& schemaTables(SchemaKind kind) {
  static const std::vector<TableDef> mining = miningTables();
  static const std::vector<TableDef> exploration = explorationTables();
  static const std::vector<TableDef> oilGas = oilGasTables();
  switch (kind) {
    case SchemaKind::Exploration:
      return exploration;
    case SchemaKind::OilGas:
      return oilGas;
    // Leaves the switch for the return below, which also gives every path out of the function a
    // list.
    case SchemaKind::Mining:
      break;
  }
  return mining;
}

// Compares names exactly, unlike TableDef::column, and knows the mining tables only. For a name
// that several kinds share, such as schema::kVersionTable or schema::kPlanningAreaTable, the
// answer is the mining definition. Callers have to expect null for any other name.
const TableDef* schemaTable(const QString& tableName) {
  for (const TableDef& t : schemaTables(SchemaKind::Mining))
    if (t.name == tableName) return &t;
  return nullptr;
}

// Gives 0 in three cases: unknown table, unknown column, or a column that is not Text. So 0 means
// that no width is declared, not that the text must be empty. For schema::kRegisterTable, 邮编 gives
// 6 and 备注, a memo, gives 0.
int declaredSize(const QString& tableName, const QString& columnName) {
  const TableDef* table = schemaTable(tableName);
  const ColumnDef* column = table ? table->column(columnName) : nullptr;
  return column && column->type == ColumnType::Text ? column->size : 0;
}

// Five characters, well within the 20 that versionTable allows for schema::kVersionNo.
QString currentSchemaVersion() {
  return QStringLiteral("CK3.5");
}

}  // namespace db
