#pragma once
// The application record of the rewrite screen, driven by the kind's table: how its boxes are written
// into a row of the case table (Put_Rec), filled from a row (Show_Rec) or from the registered right
// (Fill_From_XKZ) and emptied (Clear_Text). Plain text, number and date boxes go through the frame's
// record binder by the field table; the mineral and economic-type codes, the coordinates and their
// extent, the reviewer text cut to its column, the joined issue date, the district number, the archive
// number, the change flags and the project type are written around it here, each where the kind's
// pages have its box.
//
// The boxes captioned "审核：" (SPdata(1)) and "复核：" (SPdata(2)) cross over: SPdata(1) holds 复核 and
// SPdata(2) holds 审核, in writing and in showing alike.
//
// Hidden mineral holders (KCDM and other_KC of a kind without the mineral on its page) are emptied
// whenever another application is shown or a new one begun, so that a save never carries the minerals
// of one application into another.

#include "common/core/db/Record.h"
#include "forms/frame/RecordBinder.h"
#include "veltrane/registration/casescreen/CaseRecord.h"

#include <QDate>
#include <QString>
#include <array>

namespace registration {

struct RewriteControls;
struct RewriteScreenKind;

class RewriteRecord : public CaseRecord {
 public:
  RewriteRecord(const RewriteScreenKind& kind, const RewriteControls& boxes, RecordContext context);

  /// CurProjectType: the kind's pending type for a new application, else the shown row's.
  qint16 projectType() const { return mProjType; }
  void setProjectType(qint16 type) { mProjType = type; }
  /// CurArchiveNo: the 项目档案号 of the registered right last looked up.
  const QString& archiveNo() const { return mArchiveNo; }
  void setArchiveNo(const QString& number) { mArchiveNo = number; }

  /// The boxes as a draft of the row, with the acceptance box of a new case; a text longer than its
  /// column is refused in the draft, and the store refuses a column the row lacks. 申请序号 and 备注
  /// are not written. A ticked 采矿权转让 stores the project type 60.
  casestore::CaseDraft Put_Rec() const;
  /// Fills the boxes from a row of the case table and takes its project type and archive number.
  void Show_Rec(const db::Record& row);
  /// Empties the boxes for a new application (the kind's pending type).
  void Clear_Text();
  /// Copies the registered right's row (of 采矿申请登记, or 项目档案 for a split) into the boxes by the
  /// kind's copies; the change ticks are unticked.
  void Fill_From_XKZ(const db::Record& right, const QDate& today = QDate::currentDate());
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
  bool hasTicks() const;
  void setTicks(const std::array<bool, 5>& ticks) const;
  void showMinerals(const QString& code, const QString& others) const;
  void copyRight(const db::Record& right) const;

  const RewriteScreenKind& mKind;
  const RewriteControls& mBoxes;
  qint16 mProjType = 0;
  QString mArchiveNo;
};

}  // namespace registration
