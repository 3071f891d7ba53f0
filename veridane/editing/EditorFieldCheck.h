#pragma once
// The comparisons and input checks of a record editor's boxes, without a window: the text a box
// shows for a stored value, whether a box differs from its stored value (and so carries the change
// mark that the save writes), and why an edited text cannot go into its column.

#include <QString>

namespace db {
class Record;
}

namespace veridane::editing {

/// The text a box shows for a column of a row: 东经起, 东经止, 北纬起 and 北纬止 in degrees, minutes
/// and seconds; other columns by their declared type (numbers, "YYYY/M/D" dates, texts; "" for Null).
/// A null QString when the row has no such column.
QString shownText(const QString& table, const db::Record& row, const QString& column);

/// True when a text box differs from its stored column. The four extent boxes compare their degree
/// text, turned into decimal degrees, with the stored number, both with at most eight decimals; every
/// other box compares its text with shownText exactly. A column the row lacks counts as a difference.
bool textDiffers(const QString& table, const db::Record& row, const QString& column, const QString& text);

/// True when a combo differs from its stored text. byCode: the combo shows a code (开采主矿种, 经济类型,
/// 采矿权转让方式) and differs when the leading numbers differ; 开采主矿种 (emptyCounts false) then
/// compares numbers even for an empty stored text, the others differ first of all when the stored
/// text is empty and the combo's is not.
bool comboDiffers(const QString& stored, const QString& shown, bool byCode, bool emptyCounts = true);

/// True when change tick j (0 to 3) differs from character j + 1 of 变更类型, read as a number (a
/// missing character reads 0).
bool tickDiffers(const QString& changeType, int j, bool ticked);

/// Why an edited text cannot be stored in its column, in the editor's words; "" when it can. A number
/// column takes a plain number (not the empty text), a date column a date from 1900/1/1 to 3000/1/1,
/// a text column at most its declared size in characters. The column name follows the message
/// ("应输入数字型数据..." + column) or, with columnFirst, leads it.
QString inputRefusal(const QString& table, const QString& column, const QString& text, bool columnFirst = false);

/// A number as the pattern "0.########" writes it: at most eight decimals, no trailing zeros.
QString eightDecimals(double value);

}  // namespace veridane::editing
