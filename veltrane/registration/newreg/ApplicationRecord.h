#pragma once
// The application record of the new-registration screen: which box holds which column of
// 采矿申请登记, and how the boxes are written into a row (Put_Rec), filled from a row (Show_Rec) and
// emptied for a new application (Clear_Text). The plain text, number and date boxes go through the
// frame's record binder; the rules beyond those (the economic-type code, the mineral code, the
// coordinates and their extent, the reviewer text cut to its column, the joined issue date, the
// project type and the district number) are written around it here.
//
// The boxes captioned "审核：" (SPdata(1)) and "复核：" (SPdata(2)) cross over: SPdata(1) holds 复核 and
// SPdata(2) holds 审核, in writing and in showing alike.

#include "common/core/db/Record.h"
#include "common/core/helpers/Glossary.h"
#include "forms/frame/RecordBinder.h"
#include "veltrane/registration/casescreen/CaseRecord.h"
#include "veltrane/registration/newreg/RegisterBoxes.h"

#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
namespace db {
class Connection;
}

namespace registration {

class ApplicationRecord : public CaseRecord {
 public:
  static const QString& table();  // 采矿申请登记

  ApplicationRecord(RegisterBoxes boxes, RecordContext context);

  const RegisterBoxes& boxes() const { return mBoxes; }

  /// mProjType: the 项目类型 of the application in the boxes (10 for a new one).
  qint16 projectType() const { return mProjType; }
  void setProjectType(qint16 type) { mProjType = type; }

  /// Put_Rec: the boxes as a draft of the row, with the acceptance box of a new case. A column whose
  /// box value it cannot take (a text longer than its column) is refused in the draft; the store
  /// refuses the rest (a column the row lacks, a number outside its column's range) and then stores
  /// nothing. The serial, 许可证号 and 项目档案号 are never written here.
  casestore::CaseDraft Put_Rec() const;

  /// Show_Rec: fills the boxes, the unit labels, the review copies and the grid from the row (of
  /// 采矿申请登记 or 项目档案), and takes its 项目类型 (10 when empty). The caller turns off edit
  /// tracking meanwhile and sets the status bar.
  void Show_Rec(const db::Record& row);

  /// Clear_Text: empties every box and the grid for a new application; the list-only combos
  /// Combo1(6), Combo1(7) keep their choice, the unit combos choose "万元"; 项目类型 becomes 10.
  void Clear_Text();

  /// Fills the locked review copies of page-1 values (also when the review tab is chosen).
  void fillReviewCopies() const;

  /// Register.Set_Combo_Data: chooses the first entry that contains the value; none for an empty
  /// value or when no entry contains it. The choice runs the combo's reaction like a user's.
  static void Set_Combo_Data(QComboBox* box, const QString& value);

 private:
  QWidget* boxOf(const QString& array, int index) const override;
  bool versioned() const { return !mContext.dbVersion.isEmpty(); }
  void showMineral(const QString& code) const;
  void showAcquisition(const db::Record& row) const;

  RegisterBoxes mBoxes;
  qint16 mProjType = 10;
};

}  // namespace registration
