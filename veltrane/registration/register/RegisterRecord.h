#pragma once
// The application record of the new-registration screen: the boxes bound to the columns of
// 采矿申请登记 and the procedures that move a row between the table and the boxes (Put_Rec, Show_Rec,
// Clear_Text), check it (Check01) and store it (Save_Data). The screen's frame calls them through
// Register; the record's own rules (codes, joined dates, the mineral, the coordinate extent, the
// checks, the review-page coupling) belong here.

#include "common/db/Record.h"
#include "veltrane/registration/frame/RecordBinder.h"

#include <QString>

class Register;
struct RegisterControls;

class RegisterRecord {
 public:
  RegisterRecord(Register& screen, RegisterControls& controls);

  /// Binds the boxes to their columns, in the order Put_Rec writes them.
  void bindBoxes();
  RecordBinder& binder() { return mBinder; }

  /// Writes the boxes into an open row (not stored here). Returns the columns that were refused.
  QStringList Put_Rec(db::Record& row);
  /// Shows a row in the boxes.
  void Show_Rec(const db::Record& row);
  /// Empties the boxes for a new application.
  void Clear_Text();
  /// The checks before a save; false has said why.
  bool Check01();
  /// Inserts (serial below 1: serial becomes the new 申请序号) or updates the application. True when
  /// stored; false leaves the record modified.
  bool Save_Data(qint32& serial);
  /// A review-page box changed while edits are tracked (the validity boxes keep each other in step).
  void SPdata_Change(int index);

 private:
  Register& mScreen;
  RegisterControls& mControls;
  RecordBinder mBinder;
};
