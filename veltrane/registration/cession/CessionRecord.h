#pragma once
// The application record of the transfer screen: how its boxes are written into a row of
// 采矿转让登记 (Put_Rec), filled from a row (Show_Rec) or from the transferring right (Fill_From_XKZ) and
// emptied (Clear_Text). The boxes of both application pages and the code lists are bound to the column
// their tool tip names and written by that column's type; the fees, the approval block, the joined
// dates, the licence and validity, the coordinates with their extent, the depth, area and fee boxes,
// the archive number and the project type are written by name.
//
// The boxes captioned "审核：" (SPdata(1)) and "复核：" (SPdata(2)) cross over: SPdata(1) holds 复核 and
// SPdata(2) holds 审核, in writing and in showing alike.

#include "common/core/cases/CaseDraft.h"
#include "common/core/db/Record.h"
#include "forms/frame/RegState.h"
#include "veltrane/registration/cession/CessionPages.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace registration {

class CessionRecord {
 public:
  static const QString& table();  // 采矿转让登记
  static constexpr qint16 kPendingType = 60;

  explicit CessionRecord(CessionBoxes boxes);

  const CessionBoxes& boxes() const { return mBoxes; }

  /// The 项目档案号 of the transferring right last looked up ("" for none).
  const QString& archiveNo() const { return mArchiveNo; }
  void setArchiveNo(const QString& number) { mArchiveNo = number; }
  /// While set (a query selection is listed), writing leaves 项目类型 as it is.
  void setQueryFlag(bool set) { mQueryFlag = set; }
  bool queryFlag() const { return mQueryFlag; }

  /// The boxes as a draft of a row of the table whose columns are given (as "select *" returns them):
  /// a box whose text its column cannot take is refused in the draft, the store refuses the rest (a
  /// column the row lacks, a text longer than its column). An empty 受理时间 is written as today; the
  /// acceptance box is the draft's. 申请序号 is the caller's.
  casestore::CaseDraft Put_Rec(const QStringList& columns, const QDate& today = QDate::currentDate()) const;
  /// Fills the boxes from a row of 采矿转让登记; the archive number is taken with it. The former
  /// right's authority and validity boxes and 审批时间 are then locked.
  void Show_Rec(const db::Record& row);
  /// Empties the boxes for a new application; 审批通知书文号 gets its design text.
  void Clear_Text();
  /// Copies the transferor's side from the right's row of 采矿申请登记 or 项目档案; authority is the
  /// text shown for 原项目审批机关 (code and name).
  void Fill_From_XKZ(const db::Record& right, const QString& authority);
  /// The approval sheet's locked copies: 转让申请人, 矿山名称, 受让人.
  void fillApprovalCopies() const;
  /// The print texts of the transfer: the transferee as holder, 受理时间, the mine name in place of a
  /// mineral, the area of 矿区面积 (km², at most four decimals), its yearly use fee in yuan ("0.00") at
  /// the rate (yuan per km² and year; "" when the rate is no number) and the signing date joined by
  /// "-". The validity is not set.
  static forms::PrintTexts printTexts(const CessionTexts& texts, const QString& useFeeRate);
  /// The project type of the shown row (a Null 项目类型 reads as 60).
  qint16 projectType() const { return mProjType; }

 private:
  void putBound(casestore::CaseDraft& draft, const QStringList& columns) const;
  void putByName(casestore::CaseDraft& draft, const QStringList& columns, const QDate& today) const;
  void showBound(const db::Record& row) const;
  void lockFormerRight(bool locked) const;

  CessionBoxes mBoxes;
  QString mArchiveNo;
  bool mQueryFlag = false;
  qint16 mProjType = kPendingType;
};

}  // namespace registration
