#pragma once
// What the two project lists of the tool (the check list and the reconciliation list) do alike with
// their rows of texts: the ticks in column 0, the selection line of the ticked projects' 申请序号,
// the sort by a column, and the selection file 核对选择状态.txt that both lists write and read.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace veridane::checks {

inline const QString kTick = QStringLiteral("√");
inline const QString kSelectionFile = QStringLiteral("核对选择状态.txt");

/// Count_Checked_Rows: the rows whose column 0 is exactly the tick.
int countTickedRows(const QList<QStringList>& rows);

/// The key column's text of every ticked row, each followed by ",".
QString selectionLine(const QList<QStringList>& rows, int keyColumn);
/// Ticks every row whose key is one of the line's fields followed by "," (whole fields compared);
/// unticks the others.
void applySelectionLine(QList<QStringList>& rows, int keyColumn, const QString& line);

/// Sorts the rows by a column: numbers as numbers (before texts), other texts as texts; stable.
void sortRows(QList<QStringList>& rows, int column, bool ascending);

/// Save_Selection: writes the line as the selection file of the program folder and tells the clerk;
/// an empty line leaves the file alone and says that nothing is chosen.
void saveSelectionFile(QWidget* parent, const QString& line);
/// Load_Selection: the first line of the selection file; nullopt (and the message) when there is none.
std::optional<QString> readSelectionFile(QWidget* parent);
/// The message after a selection was applied.
void reportSelectionRestored(QWidget* parent);

}  // namespace veridane::checks
