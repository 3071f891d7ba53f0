#pragma once
// The application record of the cancellation screen: how its boxes are written into a row of
// 采矿注销登记 (Put_Rec), filled from a row (Show_Rec) or from the registered right (Fill_From_XKZ) and
// emptied (Clear_Text). Text, number and date boxes go through the frame's record binder by the field
// table; the licence summary of the approval page (depths, area, method, scale, economic type, the
// mineral), the reviewer text cut to its column, the joined issue date, the district number, the
// archive number and the project type are written around it here.
//
// The mineral of the right is held as KCDM (code and a blank) and other_KC; they are emptied whenever
// another application is shown or begun, so a save never stores another application's mineral.

#include "common/core/db/Record.h"
#include "forms/frame/RecordBinder.h"
#include "veltrane/registration/casescreen/CaseRecord.h"
#include "veltrane/registration/finish/FinishPages.h"

#include <QString>
#include <QStringList>

namespace registration {

class FinishRecord : public CaseRecord {
 public:
  static const QString& table();  // 采矿注销登记

  FinishRecord(FinishBoxes boxes, RecordContext context);

  /// CurRecType: 90 for a new application, else the shown row's (Null counts as 90).
  qint16 projectType() const { return mRecType; }
  void setProjectType(qint16 type) { mRecType = type; }
  /// FoundDah: the 项目档案号 of the licence last looked up.
  const QString& archiveNo() const { return mFoundDah; }
  void setArchiveNo(const QString& number) { mFoundDah = number; }
  /// KCDM: the mineral code followed by one blank ("" for none).
  const QString& mineralBox() const { return mKcdm; }

  /// The boxes as a draft of the row, with the acceptance box of a new case; a text longer than its
  /// column is refused in the draft, and the store refuses a column the row lacks. 申请序号 is not written.
  /// The failure when the economic type's code cannot be read.
  db::ReadResult<casestore::CaseDraft> Put_Rec() const;
  /// Fills the boxes from a row of 采矿注销登记 and takes its project type and archive number.
  void Show_Rec(const db::Record& row);
  /// Empties the boxes for a new application (project type 90).
  void Clear_Text();
  /// Copies the registered right's row of 采矿申请登记 into the boxes it fills; today becomes the
  /// acceptance date.
  void Fill_From_XKZ(const db::Record& right, const QDate& today = QDate::currentDate());
  /// The approval page's copies of page-1 values (采矿权人, 地址, 矿区名称).
  void fillReviewCopies() const;

 private:
  QWidget* boxOf(const QString& array, int index) const override;
  QWidget* sp(int index) const { return mBoxes.SPdata[size_t(index)]; }
  QWidget* zx(int index) const { return mBoxes.zxDATA[size_t(index)]; }
  void showMineral(const QString& code, const QString& others);
  void showEconomicType(const QString& stored) const;

  FinishBoxes mBoxes;
  qint16 mRecType = 90;
  QString mFoundDah;
  QString mKcdm;
  QString mOtherKc;
};

}  // namespace registration
