#pragma once
// The split of the register by province: the configured tables and fields copied into an extraction
// copy, each case assigned to the chosen provinces whose figure on the map its own figure reaches into,
// and one database per chosen province written from the extraction copy. The extraction copy and the
// work table of the assignment are scratch files of this process, removed when the split ends.

#include "common/core/db/Connection.h"
#include "veltrane/exchange/DivideConfig.h"

#include <QString>
#include <vector>

class QWidget;
namespace upgrade {
class RunDisplay;
}

namespace mapengine {
class MapLibrary;
}

namespace exchange {

/// A province of the map's 省行政区 layer.
struct Province {
  qint64 oid = 0;
  QString name;
  QString code;
};

class ProvinceSplit {
 public:
  ProvinceSplit(db::Connection& main, db::Connection& mapDb, mapengine::MapLibrary& library,
                upgrade::RunDisplay& display, QWidget* parent)
      : mMain(main), mMapDb(mapDb), mLibrary(library), mDisplay(display), mParent(parent) {}

  /// The names the window offers: the province-level rows of 行政区代码 (code ending in 0000, below
  /// 700000, not beginning with 10), in code order; the failure when they cannot be read.
  static db::ReadResult<QStringList> provinceChoices(db::Connection& main);

  /// Splits into targetDir for the provinces named in selection ("," before each ticked name).
  /// False when the extraction failed (reported); the split then wrote nothing.
  bool run(const DivideConfig& config, const QString& selection, const QString& targetDir);

  /// Copies the configured tables and fields of the register into the open extraction copy.
  bool Extract_Data(const DivideConfig& config, db::Connection& extraction);

 private:
  struct Kind {
    int number;
    QString layer;  // the case layer (and its attribute table)
    QString table;  // the table written
  };
  static const std::vector<Kind>& kinds();
  bool copyConfiguredTable(const DivideConfig& config, int index, const QString& table, db::Connection& extraction);
  db::ReadResult<std::vector<Province>> provinces();
  db::DbResult listCases(db::Connection& extraction, db::Connection& divide);
  db::DbResult assign(const Province& province, db::Connection& divide);
  db::DbResult write(const Province& province, const QString& targetDir, db::Connection& extraction,
                     const QString& dividePath);
  void DB_Devide_With_Province(const QString& selection, const QString& targetDir, db::Connection& extraction,
                               const QString& dividePath);

  db::Connection& mMain;
  db::Connection& mMapDb;
  mapengine::MapLibrary& mLibrary;
  upgrade::RunDisplay& mDisplay;
  QWidget* mParent;
};

}  // namespace exchange
