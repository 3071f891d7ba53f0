#pragma once
// The application record of the change screen: how its boxes are written into a row of 采矿变更登记
// (Put_Rec), filled from a row (Show_Rec) or from the registered right (Fill_From_XKZ) and emptied
// (Clear_Text). Plain text, number and date boxes go through the frame's record binder by the field
// table; the mineral and economic-type codes, the coordinates and their extent, the reviewer text cut
// to its column, the joined issue date, the district number, the archive number, the five change
// flags and the project type are written around it here.
//
// The boxes captioned "审核：" (SPdata(1)) and "复核：" (SPdata(2)) cross over: SPdata(1) holds 复核 and
// SPdata(2) holds 审核, in writing and in showing alike.

#include "common/core/db/Record.h"
#include "forms/frame/RecordBinder.h"
#include "veltrane/registration/casescreen/CaseRecord.h"
#include "veltrane/registration/update/UpdateBoxes.h"

#include <QString>
#include <QStringList>
#include <array>

namespace registration {

class ChangeRecord : public CaseRecord {
 public:
  static const QString& table();  // 采矿变更登记

  ChangeRecord(UpdateBoxes boxes, RecordContext context);

  const UpdateBoxes& boxes() const { return mBoxes; }

  /// CurProjectType: 20 for a new application, else the shown row's.
  qint16 projectType() const { return mProjType; }
  void setProjectType(qint16 type) { mProjType = type; }
  /// CurArchiveNo: the 项目档案号 of the registered right last looked up.
  const QString& archiveNo() const { return mArchiveNo; }
  void setArchiveNo(const QString& number) { mArchiveNo = number; }

  /// The boxes as a draft of the row, with the acceptance box of a new case; a text longer than its
  /// column is refused in the draft, and the store refuses a column the row lacks. 申请序号 and 备注 are not written.
  casestore::CaseDraft Put_Rec() const;
  /// Fills the boxes from a row of 采矿变更登记 and takes its project type and archive number.
  void Show_Rec(const db::Record& row);
  /// Empties the boxes for a new application (project type 20).
  void Clear_Text();
  /// Copies the registered right's row (of 采矿申请登记 or 项目档案) into the application boxes, and
  /// unticks the five kinds of change.
  void Fill_From_XKZ(const db::Record& right);
  /// The approval page's locked copies of page-1 values.
  void fillReviewCopies() const;
  /// The tick rules: the mineral box follows 开采主矿种变更, the method list 开采方式变更, and a
  /// transfer locks the other four kinds.
  void applyTickRules() const;

  /// 变更类型 from the five ticks: "1" for a ticked box, "0" otherwise.
  static QString changeFlags(const std::array<bool, 5>& ticks);
  /// The ticks a stored 变更类型 gives: character i ticks box i when it reads "1"; missing ones stay
  /// unticked.
  static std::array<bool, 5> ticksOf(const QString& flags);

 private:
  QWidget* boxOf(const QString& array, int index) const override;
  void showMineral(const QString& code) const;
  void showEconomicType(const QString& stored) const;
  void setTicks(const std::array<bool, 5>& ticks) const;

  UpdateBoxes mBoxes;
  qint16 mProjType = 20;
  QString mArchiveNo;
};

}  // namespace registration
