#pragma once
// One import of an export database into the register: the clerk asked about every row whose key the
// register holds, then the eleven tables merged in their order inside one transaction, then the
// documents' 申请序号 realigned with the registered rights, then the summary. When the merge meets a
// row the answers do not cover (another clerk's work meanwhile, or a refused row), the transaction is
// given up and the import asks afresh and runs again: nobody waits on the clerk inside it. A failure
// that ends the import rolls everything back: the register is as before. With the map library the
// transaction is a unit of work with the library, and the figures follow the numbers the import gives
// (ImportFigures); a figure that cannot follow stops the import.

#include "common/core/db/Connection.h"
#include "veltrane/exchange/ImportMerge.h"

#include <functional>
#include <map>
#include <optional>

namespace forms {
struct MapContext;
}  // namespace forms

namespace exchange {

class ImportRun {
 public:
  /// map: the map library of the register (its context's register must be main); nullptr: none.
  ImportRun(db::Connection& main, upgrade::RunDisplay& display, QWidget* parent, ImportMerge::Clip clip = {},
            forms::MapContext* map = nullptr)
      : mMain(main), mDisplay(display), mParent(parent), mClip(std::move(clip)), mMap(map) {}

  /// Merges the database at path; true when the import was committed and its summary shown.
  bool importDatabase(const QString& path);

  /// The counts of the merged tables as the closing message lists them.
  static QString summary(const std::map<QString, qint64>& counts);
  /// Every 发文记录 row of a licence takes the 申请序号 of the register's row with that licence (the
  /// highest, where several share it).
  static db::DbResult realignDocuments(db::Connection& main);

 private:
  struct Merged {
    std::map<QString, qint64> counts;
    bool ok = false;
    QString numberingFailure;                 // what stopped the figures following the numbers
    std::optional<UnansweredRow> unanswered;  // the row that stopped the merge: asked afresh
  };
  /// Outside every transaction: the clerk's answers for the rows of every table (ImportMerge::askFirst).
  void askFirst(db::Connection& source);
  /// Merges every table into the open transaction and realigns the documents.
  Merged mergeTables(db::Connection& source, const QString& fileName, const ImportMerge::Numbering& numbering);
  /// One pass of the import in one unit of work (with the map) or one transaction; nullopt when a row
  /// the answers do not cover stopped it (*unanswered names it, nothing is kept), else whether it was
  /// committed.
  std::optional<bool> importOnce(db::Connection& source, const QString& path, std::optional<UnansweredRow>* unanswered);
  std::optional<bool> importWithMap(db::Connection& source, const QString& path,
                                    std::optional<UnansweredRow>* unanswered);
  bool failed(const QString& path);
  bool mapFailed(const QString& failure);

  db::Connection& mMain;
  upgrade::RunDisplay& mDisplay;
  QWidget* mParent;
  ImportMerge::Clip mClip;
  forms::MapContext* mMap;
  QString mAttached;  // the alias of the import file on the register's connection, while attached
  ImportAnswers mAnswers;
};

}  // namespace exchange
