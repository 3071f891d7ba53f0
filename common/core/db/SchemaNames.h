#pragma once
// The names of the registration database's tables and of the columns that code outside the schema
// addresses by name. Each name is spelt here once; the schema declaration (Schema.cpp) and the code
// that composes statements both use these constants, so they cannot drift apart.
//
// They are plain QString constants built from literals: read them from functions, not from the
// initialiser of another file's namespace-scope object (whose order of construction is not fixed).

#include <QString>

namespace schema {

// --- Tables ---
inline const QString kRegisterTable = QStringLiteral("采矿申请登记");  // applications for a new licence
inline const QString kArchiveTable = QStringLiteral("项目档案");       // same columns as kRegisterTable
inline const QString kChangeTable = QStringLiteral("采矿变更登记");
inline const QString kExtensionTable = QStringLiteral("采矿延续登记");
inline const QString kCancellationTable = QStringLiteral("采矿注销登记");
inline const QString kTransferTable = QStringLiteral("采矿转让登记");
inline const QString kDelineationTable = QStringLiteral("划定矿区范围");
inline const QString kPlanningAreaTable = QStringLiteral("国家规划区域");
inline const QString kUseFeeTable = QStringLiteral("采矿权缴费");
inline const QString kPriceTable = QStringLiteral("采矿权价款");
inline const QString kDocumentTable = QStringLiteral("发文记录");
inline const QString kPenaltyTable = QStringLiteral("项目处罚");
inline const QString kParameterTable = QStringLiteral("参数表");
inline const QString kVersionTable = QStringLiteral("数据库参数");
inline const QString kUserTable = QStringLiteral("系统用户");
inline const QString kGlossaryTable = QStringLiteral("综合词表");
inline const QString kMineralCodeTable = QStringLiteral("矿产代码词表");
inline const QString kMineralClassTable = QStringLiteral("矿类词表");
inline const QString kDistrictCodeTable = QStringLiteral("行政区代码");
// The highest 申请序号 each case table has given (SerialNumbers.h), so that a number is never given twice.
inline const QString kSerialTable = QStringLiteral("序号分配");
inline const QString kSerialHighest = QStringLiteral("最大序号");  // its column: the highest given

// --- Columns ---
inline const QString kCaseSerial = QStringLiteral("申请序号");  // key of every case table (CaseSerial)
inline const QString kLicenceNo = QStringLiteral("许可证号");
inline const QString kArchiveNo = QStringLiteral("项目档案号");
inline const QString kProjectType = QStringLiteral("项目类型");
inline const QString kApplicant = QStringLiteral("申请人");
inline const QString kMineName = QStringLiteral("矿山名称");
inline const QString kEconomicType = QStringLiteral("经济类型");
inline const QString kMainMineral = QStringLiteral("开采主矿种");
inline const QString kAreaCoords = QStringLiteral("区域坐标");  // the case's coordinate text
// The stored extent of 区域坐标, in decimal degrees.
inline const QString kEastFrom = QStringLiteral("东经起");
inline const QString kEastTo = QStringLiteral("东经止");
inline const QString kNorthFrom = QStringLiteral("北纬起");
inline const QString kNorthTo = QStringLiteral("北纬止");
inline const QString kMineArea = QStringLiteral("矿区面积");  // km²
inline const QString kUseFee = QStringLiteral("采矿权使用费");
inline const QString kPriceDue = QStringLiteral("应缴纳采矿权价款");
inline const QString kPriceDisposal = QStringLiteral("价款处置");
inline const QString kAcceptDate = QStringLiteral("受理日期");
inline const QString kValidFrom = QStringLiteral("有效期起");
inline const QString kValidTo = QStringLiteral("有效期止");
inline const QString kDistrict = QStringLiteral("所在行政区");
inline const QString kVersionNo = QStringLiteral("版本号");  // of kVersionTable

}  // namespace schema
