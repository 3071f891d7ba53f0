#pragma once
// The world the completion tests of the case kinds share: a register and a map library on one engine,
// registered rights with their figures, and the pending change, extension and cancellation rows that
// complete them. Each kind's test file and the table over the kinds build on it, so the right and the
// case rows are written once.

#include "tests/support/TestConstants.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "mapengine/UnitOfWork.h"
#include "veltrane/registration/caselogic/Completion.h"

#include <QStringList>
#include <QVariantMap>
#include <tuple>

namespace testworld {

/// The stores a completion touches on one engine (skipReason() says when that engine is missing).
class CaseWorld {
 public:
  explicit CaseWorld(TestEngine engine);

  /// A right in table (the register or the archive) at serial, of type 1010, with its 项目档案号
  /// "档"+licence and the values every completion reads, then extra over them; a right in the
  /// register gets its figure in the layer of registered rights.
  void addRight(const QString& table, qint32 serial, const QString& licence, const QString& mineName,
                const QVariantMap& extra = {});
  /// A pending change (type 20) of the right former to kChangedLicence, moved east by 0.02 degrees.
  void addChange(qint32 serial, const QString& former, const QVariantMap& extra = {});
  /// A pending extension (type 30) of the right former to kExtendedLicence, valid 2005/6/5-2010/6/5.
  void addExtension(qint32 serial, const QString& former, const QVariantMap& extra = {});
  /// A pending cancellation (type 90) of the right licence, issued on 2008/5/1.
  void addCancellation(qint32 serial, const QString& licence, const QVariantMap& extra = {});
  void addPrice(const QString& licence);  // one price row (期数 1) of licence

  /// How a test completes a case: the new licence number (change and extension), the clerk's answer
  /// to the confirmation and whether the register has the upgraded structure.
  struct Completing {
    QString licence;
    bool confirm = true;
    bool upgraded = true;
  };
  forms::CompletionOutcome completeChange(qint32 serial, const Completing& how);
  forms::CompletionOutcome completeExtension(qint32 serial, const Completing& how);
  forms::CompletionOutcome completeCancellation(qint32 serial, const Completing& how);

  /// The first row of table at serial that also meets where (SQL of the test's own); an empty record
  /// when there is none.
  db::Record row(const QString& table, qint32 serial, const QString& where = QStringLiteral("1=1"));
  QString logPath();                  // the operation log the completions write
  int logLines(const QString& text);  // lines of the log that contain text
  /// Every row of the register, the archive, caseTable and the prices, the registered figures' keys
  /// and the count of logText lines: what a completion may change, to compare before and after.
  QStringList snapshot(const QString& caseTable, const QString& logText);
  /// Empties the register, the archive, caseTable, the prices and the registered figures.
  void emptyStores(const QString& caseTable);

  NewRegDatabase data;
  NewRegMap maps;
  forms::MapContext& map = maps.context;
  registration::PassingSpatialChecks passing;
  ScriptedMessages::Guard scripted;
};

inline TestEngine engineOf(TestEngine engine) {
  return engine;
}
template <class Row>
TestEngine engineOf(const std::tuple<Row, TestEngine>& param) {
  return std::get<1>(param);
}

/// The world on the engine of the test's parameter (an engine, or a row of a table with an engine);
/// skipped where the engine is missing. A fault hook a test arms goes with the world's library.
template <class Param>
class CaseWorldTestOf : public ::testing::TestWithParam<Param>, protected CaseWorld {
 protected:
  CaseWorldTestOf() : CaseWorld(engineOf(this->GetParam())) {}
  void SetUp() override {
    if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
    ASSERT_TRUE(maps.isOpen());
  }
};
using CaseWorldTest = CaseWorldTestOf<TestEngine>;

}  // namespace testworld
