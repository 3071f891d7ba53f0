#pragma once
// One import of an export database into the register: the eleven tables merged in their order
// inside one transaction, then the documents' 申请序号 realigned with the registered rights, then
// the summary. A failure that ends the import rolls everything back: the register is as before.

#include "common/core/db/Connection.h"
#include "veltrane/exchange/ImportMerge.h"

#include <functional>
#include <map>

namespace exchange {

class ImportRun {
 public:
  ImportRun(db::Connection& main, RunDisplay& display, QWidget* parent, ImportMerge::Clip clip = {})
      : mMain(main), mDisplay(display), mParent(parent), mClip(std::move(clip)) {}

  /// Merges the database at path; true when the import was committed and its summary shown.
  bool importDatabase(const QString& path);

  /// The counts of the merged tables as the closing message lists them.
  static QString summary(const std::map<QString, qint64>& counts);
  /// Every 发文记录 row of a licence takes the 申请序号 of the register's row with that licence (the
  /// highest, where several share it).
  static db::DbResult realignDocuments(db::Connection& main);

 private:
  bool failed(const QString& path);

  db::Connection& mMain;
  RunDisplay& mDisplay;
  QWidget* mParent;
  ImportMerge::Clip mClip;
};

}  // namespace exchange
