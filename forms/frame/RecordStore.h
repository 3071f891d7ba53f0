#pragma once
// Storing the record of a registration screen: a new case is inserted under the highest 申请序号 of
// its table plus 1, a saved case is read, rewritten by the screen (its Put_Rec) and updated. Each
// store is one statement (the insert runs inside insertWithNewSerial's transaction); every value is
// bound.

#include "common/core/db/Connection.h"

#include <QString>
#include <functional>

enum class StoreStatus {
  Saved,     // the row is stored
  NotFound,  // the case to update has no row (any more): nothing written
  Failed     // the database refused: nothing written; error says why
};

struct StoreResult {
  StoreStatus status = StoreStatus::Failed;
  qint32 serial = 0;   // the case's 申请序号 (a new one for an insert)
  db::DbResult error;  // Failed: the driver's message
  bool ok() const { return status == StoreStatus::Saved; }
};

class RecordStore {
 public:
  /// Writes the boxes into a row whose values stand as they are stored (Null for a new row); the
  /// serial column is set by the store.
  using PutRec = std::function<void(db::Record& row)>;

  RecordStore(db::Connection& connection, QString table);

  /// Inserts a new row: all columns Null, then putRec, then the new serial.
  StoreResult insert(const PutRec& putRec);
  /// Reads the row of serial, lets putRec rewrite it and stores every column again.
  StoreResult update(qint32 serial, const PutRec& putRec);

 private:
  db::Connection& mConnection;
  QString mTable;
  QString mSerialColumn;
};
