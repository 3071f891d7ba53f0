#pragma once
// The delineation record: how the boxes of the delineation screen are written into a row of
// 划定矿区范围 (Put_Rec), filled from a row (Show_Rec) and emptied (Clear_Text). Plain text, number and
// date boxes go through the frame's record binder by the field table; the mineral code, the reservation
// period, the district number, the acquisition method with its code, the coordinates and their extent,
// the reviewer text cut to its column, the joined issue date and the project type are written here.
//
// Two gates decide whether some columns are touched: 其它主矿种 and 所在行政区 only on an upgraded
// database (one with 数据库参数); 采矿权取得方式, 取得方式代码, 勘查许可证号 and 总储量 only while the
// structure version (数据库参数.版本号, "CK3.5") is above 3.4.
//
// The boxes captioned "审核：" (SPdata[1]) and "复核：" (SPdata[2]) cross over: SPdata[1] holds 复核 and
// SPdata[2] holds 审核, in writing and in showing alike.

#include "common/core/db/Record.h"
#include "forms/frame/RecordBinder.h"
#include "veltrane/registration/casescreen/CaseRecord.h"
#include "veltrane/registration/prearea/PreAreaPages.h"

#include <QString>
#include <QStringList>

namespace registration {

class PreAreaRecord : public CaseRecord {
 public:
  static const QString& table();  // 划定矿区范围

  PreAreaRecord(PreAreaBoxes boxes, RecordContext context);

  /// The project type: 10 for a new or cleared application and for a row whose 项目类型 is Null.
  qint16 projectType() const { return mProjType; }
  void setProjectType(qint16 type) { mProjType = type; }

  /// The boxes as a draft of the row, with the acceptance box of a new case; a text longer than its
  /// column is refused in the draft, and the store refuses a column the row lacks. 申请序号 is not written.
  casestore::CaseDraft Put_Rec() const;
  /// Fills the boxes from a row and takes its project type. An empty mineral code empties the mineral
  /// box, so that a save never stores the previous row's mineral.
  void Show_Rec(const db::Record& row);
  /// Empties the boxes and the grid for a new application (project type 10); the acquisition method
  /// keeps its choice.
  void Clear_Text();
  /// The approval page's locked copies: 申请人 and 矿区名称.
  void fillReviewCopies() const;
  /// A choice in KnCOM: 探矿权转采矿权 enables 勘查许可证号 and refills it with the value stored for the
  /// application shown (empty for a new one); any other choice empties and disables it.
  void acquisitionChosen() const;

  /// The version gate: the structure version's number after its two letters is above 3.4 ("CK3.5" opens it,
  /// "CK3.4" and "" keep it closed).
  static bool versionGateOpen(const QString& dbVersion);
  /// TranGetStyeFromTextToCode: 探矿权转采矿权 1, 竞争出让 2, 协议出让 3, 无偿 4, any other text 0.
  static qint16 TranGetStyeFromTextToCode(const QString& text);
  /// The four entries of KnCOM, in their order.
  static QStringList acquisitionEntries();

 private:
  QWidget* boxOf(const QString& array, int index) const override;
  bool upgraded() const { return mContext.dbUpgraded; }
  bool versioned() const { return versionGateOpen(mContext.dbVersion); }
  void showMineral(const QString& code) const;

  PreAreaBoxes mBoxes;
  qint16 mProjType = 10;
  QString mStoredExploration;  // 勘查许可证号 of the row shown
};

}  // namespace registration
