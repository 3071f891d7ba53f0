/*
 * Works on bare rows of texts, where column 0 holds the tick and a key column names the project.
 * The ticked keys travel as one line: selectionLine builds it, saveSelectionFile stores it,
 * readSelectionFile fetches it and applySelectionLine turns it back into ticks. The file functions
 * also report their outcome to the user.
 */
#include "veridane/checks/ListRows.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"

#include <QSet>
#include <algorithm>

namespace veridane::checks {

int countTickedRows(const QList<QStringList>& rows) {
  return int(std::count_if(rows.begin(), rows.end(), [](const QStringList& r) { return r.value(0) == kTick; }));
}

QString selectionLine(const QList<QStringList>& rows, int keyColumn) {
  QString line;
  for (const QStringList& row : rows)
    if (row.value(0) == kTick) line += row.value(keyColumn) + u',';
  return line;
}

void applySelectionLine(QList<QStringList>& rows, int keyColumn, const QString& line) {
  // The keys are the fields each followed by ","; whole fields compare, so 112 ticks neither 12 nor 2.
  QStringList fields = line.split(u',');
  // Drops whatever follows the last comma: "12,7," splits into "12", "7" and an empty rest. An
  // empty line leaves no keys, so every tick is cleared.
  fields.removeLast();
  QSet<QString> keys;
  for (const QString& field : fields) keys.insert(field.trimmed());
  for (QStringList& row : rows) {
    // An empty row has no column 0 to write to.
    if (row.isEmpty()) continue;
    row[0] = keys.contains(row.value(keyColumn)) ? kTick : QString();
  }
}

void sortRows(QList<QStringList>& rows, int column, bool ascending) {
  const auto less = [column](const QStringList& a, const QStringList& b) {
    const QString x = a.value(column);
    const QString y = b.value(column);
    const bool xn = vb::isNumeric(x);
    const bool yn = vb::isNumeric(y);
    if (xn && yn) return vb::val(x) < vb::val(y);
    // With one number and one text the number counts as less, so ascending order gives 9, 10, abc.
    if (xn != yn) return xn;
    return x < y;
  };
  // Descending order swaps the arguments instead of negating the result: equal rows then still
  // compare as not less either way, as the sort requires, and keep their order.
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const QStringList& a, const QStringList& b) { return ascending ? less(a, b) : less(b, a); });
}

void saveSelectionFile(QWidget* parent, const QString& line) {
  if (line.isEmpty()) {
    ui::information(parent, QStringLiteral("未找到需要保存的选择项目..."));
    return;
  }
  if (const TextFile::Result written = TextFile::writeLines(ProgramFolder::filePath(kSelectionFile), {line});
      !written.ok()) {
    ui::critical(parent, written.message);
    return;
  }
  ui::information(parent, QStringLiteral("项目选择状态保存成功..."));
}

std::optional<QString> readSelectionFile(QWidget* parent) {
  const QString path = ProgramFolder::filePath(kSelectionFile);
  if (!files::FileExists(path)) {
    ui::information(parent, QStringLiteral("未找到项目选择状态参数文件-") + kSelectionFile + QStringLiteral("..."));
    return std::nullopt;
  }
  // A file without a first line gives an empty text, not nullopt, so the caller still goes on to
  // apply it.
  return TextFile::readLines(path).lines.value(0);
}

void reportSelectionRestored(QWidget* parent) {
  ui::information(parent, QStringLiteral("项目选择状态提取成功..."));
}

}  // namespace veridane::checks
