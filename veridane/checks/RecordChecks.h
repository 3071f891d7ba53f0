#pragma once
// The record checks: Check_CK_Record for a row of 采矿申请登记 or 项目档案, Check_HD_Record for a row
// of 划定矿区范围. Each starts with Init_Err_List and adds, in the order of its rules, every enabled
// code whose test fails. The record is never changed.

#include "common/core/db/DbError.h"
#include "veridane/checks/AreaStrCheck.h"
#include "veridane/checks/ErrList.h"

#include <QDate>

namespace db {
class Record;
}

namespace veridane::checks {

class CheckLookups;

struct RecordCheckContext {
  const QString& enabled;  // the codes the checks test, each followed by ","
  const CheckPara& para;   // the parameter set of the work mode: 核对矿权性质 and 统计截止日期
  CheckLookups& lookups;
  QDate today = QDate::currentDate();
};

/// What a check leaves besides the found codes: the extent of the record's 区域坐标 when the area
/// was read.
struct RecordCheckOutcome {
  db::DbResult result;  // a failed query ends the check there; the codes found so far stay
  bool areaRead = false;
  AreaExtent extent;
};

/// Check_CK_Record: the mining-right rules.
RecordCheckOutcome Check_CK_Record(const RecordCheckContext& context, const db::Record& record, ErrList& errors);

/// Check_HD_Record: the delineation rules.
RecordCheckOutcome Check_HD_Record(const RecordCheckContext& context, const db::Record& record, ErrList& errors);

/// The term of a validity period as the register writes it: whole years (days / 365, cut), ".",
/// and the months left (10 years: 10; two years and six months: 2.6).
double periodTerm(const QDate& from, const QDate& to);

}  // namespace veridane::checks
