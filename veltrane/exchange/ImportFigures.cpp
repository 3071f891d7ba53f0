/*
 * Keeps the map figures in step with the case numbers an import gives, through two hooks that
 * ImportMerge calls. One clears figures from the first new number on, before rows are written; the
 * other moves a figure after its case was overwritten under a new number. Both return an empty
 * text for success and a problem text otherwise, which ends the merge of the table.
 */
#include "veltrane/exchange/ImportFigures.h"

#include "common/core/db/SchemaNames.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/CaseFigures.h"

namespace exchange {

namespace {

// The tables whose cases have figures, each in the layer of its own name.
bool hasFigures(const QString& table) {
  return table == schema::kRegisterTable || table == schema::kDelineationTable;
}

}  // namespace

ImportMerge::Numbering ImportFigures::numbering() {
  ImportMerge::Numbering n;
  // The hooks capture this, so the ImportFigures object must outlive the Numbering it hands out.
  n.giving = [this](const QString& table, qint32 first) {
    return hasFigures(table) ? clearFrom(table, first) : QString();
  };
  n.renumbered = [this](const QString& table, qint32 from, qint32 to) {
    return hasFigures(table) ? move(table, from, to) : QString();
  };
  return n;
}

void ImportFigures::note(const QList<mapengine::CaseRef>& cases) {
  if (cases.isEmpty()) return;
  mUnit.noteCases(cases);
  mChanged = true;
}

QString ImportFigures::clearFrom(const QString& table, qint32 first) {
  mapengine::AttributeQuery read{table, {schema::kCaseSerial}};
  // A case with several attribute rows is then handled once.
  read.distinct = true;
  const std::optional<QList<QStringList>> keys = mUnit.rows(read);
  if (!keys) return QStringLiteral("图形属性表读取失败：%1").arg(mUnit.failure());
  QList<mapengine::CaseRef> cases;
  for (const QStringList& row : *keys) {
    // The cases numbered from first on (a key that is no number counts as 0).
    const QString key = row.value(0);
    // With first = 5, key "7" is cleared and "3" stays.
    if (key.isNull() || key.trimmed().toLongLong() < first) continue;
    if (QString problem = casecoords::removeCaseFigures(mMap, mUnit, table, key); !problem.isEmpty()) return problem;
    cases.append({table, key});
  }
  note(cases);
  return {};
}

QString ImportFigures::move(const QString& table, qint32 from, qint32 to) {
  QString failure;
  const std::optional<QList<mapengine::CaseRef>> cases =
      casecoords::replaceCaseFigure(mMap, mUnit, table, QString::number(from), QString::number(to), &failure);
  // Only nullopt is a failure; an empty list means no case was touched, and note ignores it.
  if (!cases) return failure;
  note(*cases);
  return {};
}

}  // namespace exchange
