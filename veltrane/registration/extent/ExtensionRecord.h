#pragma once
// The application record of the extension screen: how its boxes are written into a row of
// 采矿延续登记 (Put_Rec), filled from a row (Show_Rec) or from the registered right (Fill_From_XKZ) and
// emptied (Clear_Text). Text, number and date boxes go through the frame's record binder by the field
// table; the economic-type and mineral codes, the reviewer text cut to its column, the joined issue
// date, the district number, the archive number and the project type are written around it here.
//
// The boxes captioned "审核：" (SPdata(1)) and "复核：" (SPdata(2)) cross over: SPdata(1) holds 复核 and
// SPdata(2) holds 审核, in writing and in showing alike.
//
// The hidden mineral holders KCDM and other_KC are emptied whenever another application is shown or a
// new one begun, so that a save never carries the minerals of one application into another.

#include "common/core/db/Record.h"
#include "forms/frame/RecordBinder.h"
#include "veltrane/registration/casescreen/CaseRecord.h"
#include "veltrane/registration/extent/ExtentPages.h"

#include <QString>
#include <QStringList>

namespace registration {

class ExtensionRecord : public CaseRecord {
 public:
  static const QString& table();  // 采矿延续登记
  static constexpr qint16 kPendingType = 30;

  ExtensionRecord(ExtentBoxes boxes, RecordContext context);

  const ExtentBoxes& boxes() const { return mBoxes; }

  /// CurProjectType: 30 for a new application, else the shown row's (a Null 项目类型 reads as 30).
  qint16 projectType() const { return mProjType; }
  void setProjectType(qint16 type) { mProjType = type; }
  /// The 项目档案号 of the registered right last looked up.
  const QString& archiveNo() const { return mArchiveNo; }
  void setArchiveNo(const QString& number) { mArchiveNo = number; }

  /// The boxes as a draft of the row, with the acceptance box of a new case; a text longer than its
  /// column is refused in the draft, and the store refuses a column the row lacks. 申请序号 and 备注 are not written.
  casestore::CaseDraft Put_Rec() const;
  /// Fills the boxes from a row of 采矿延续登记 and takes its project type and archive number.
  void Show_Rec(const db::Record& row);
  /// Empties the boxes for a new application (project type 30).
  void Clear_Text();
  /// Copies the registered right's row of 采矿申请登记 into the boxes; 受理日期 becomes today.
  void Fill_From_XKZ(const db::Record& right, const QDate& today = QDate::currentDate());
  /// The approval page's locked copies of page-1 values (采矿权人, 地址, 矿山名称, 生产规模, 经济类型).
  void fillReviewCopies() const;

 private:
  QWidget* boxOf(const QString& array, int index) const override;
  void showMinerals(const QString& code, const QString& others) const;

  ExtentBoxes mBoxes;
  qint16 mProjType = kPendingType;
  QString mArchiveNo;
};

}  // namespace registration
