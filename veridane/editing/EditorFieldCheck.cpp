/*
 * Rules by which an editor turns stored values into box text, tells whether a box was changed and
 * refuses unsuitable input. Column types come from the schema. The four extent columns are handled
 * apart: stored as decimal degrees, shown as degrees, minutes and seconds, and compared as
 * degrees.
 */
#include "veridane/editing/EditorFieldCheck.h"

#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Record.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/StatFormats.h"
#include "common/core/runtime/VbNumbers.h"
#include "veridane/shell/helpers/CodeTexts.h"
#include "veridane/shell/helpers/CoordTexts.h"

#include <QStringList>

namespace veridane::editing {

namespace {

bool isExtentColumn(const QString& column) {
  static const QStringList kExtent = {schema::kEastFrom, schema::kEastTo, schema::kNorthFrom, schema::kNorthTo};
  return kExtent.contains(column);
}

// Gives 0 for a table or column the schema does not know.
int adoTypeOf(const QString& table, const QString& column) {
  const db::TableDef* def = db::schemaTable(table);
  const db::ColumnDef* col = def ? def->column(column) : nullptr;
  return col ? db::adoTypeOf(col->type) : 0;
}

// A plain decimal: an optional sign, digits and at most one point, at least one digit.
bool isPlainNumber(const QString& text) {
  // Accepts "-.5" and "5."; refuses ".", "1e5" and "1,000".
  const QString t = text.trimmed();
  int digits = 0;
  int points = 0;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t.at(i);
    // isDigit alone would also accept full-width and other non-ASCII digits.
    if (c.isDigit() && c.unicode() < 128)
      ++digits;
    else if (c == u'.')
      ++points;
    else if (!(i == 0 && (c == u'-' || c == u'+')))
      return false;
  }
  return digits > 0 && points <= 1;
}

}  // namespace

QString eightDecimals(double value) {
  QString text = QString::number(value, 'f', 8);
  while (text.endsWith(u'0')) text.chop(1);
  // The point halts the zero trimming, so 100.00000000 becomes "100." and then "100", not "1".
  if (text.endsWith(u'.')) text.chop(1);
  // A tiny negative such as -0.000000001 rounds to "-0", which would otherwise differ from "0".
  if (text == u"-0") text = QStringLiteral("0");
  return text;
}

QString shownText(const QString& table, const db::Record& row, const QString& column) {
  if (!row.contains(column)) return {};
  if (isExtentColumn(column)) return strings::Format_DMS(row.number(column));
  return Field_Show_Text(adoTypeOf(table, column), row.value(column));
}

bool textDiffers(const QString& table, const db::Record& row, const QString& column, const QString& text) {
  if (!row.contains(column)) return true;
  if (isExtentColumn(column)) {
    // A Null extent counts as the empty text: its zero-degree box differs and the save stores 0.
    const QString stored = row.isNull(column) ? QString() : eightDecimals(row.number(column));
    // Both sides go through the same rounding, so differences beyond the eighth decimal do not
    // count as a change.
    return eightDecimals(vb::val(DMSText_To_Degree(text))) != stored;
  }
  // Compared with the text as shown, not the raw value, so display formatting alone is no change.
  return text != shownText(table, row, column);
}

bool comboDiffers(const QString& stored, const QString& shown, bool byCode, bool emptyCounts) {
  // Here an empty code equals 0; with emptyCounts, a stored empty text differs from a shown "0".
  if (byCode && !emptyCounts) return vb::val(stored) != vb::val(shown);
  if (stored.isEmpty()) return !shown.isEmpty();
  if (byCode) return vb::val(stored) != vb::val(shown);
  return stored != shown;
}

bool tickDiffers(const QString& changeType, int j, bool ticked) {
  // One digit per tick box, j counting from 0: in "101", box 1 is stored unticked. Boxes past the
  // end of the text count as unticked.
  const double stored = j < changeType.size() ? vb::val(changeType.mid(j, 1)) : 0;
  return stored != (ticked ? 1 : 0);
}

QString inputRefusal(const QString& table, const QString& column, const QString& text, bool columnFirst) {
  const auto refusal = [&](const char* message) {
    const QString words = QString::fromUtf8(message);
    return columnFirst ? column + words : words + column;
  };
  switch (db::FieldTypeClass(adoTypeOf(table, column))) {
    case 1:
      return isPlainNumber(text) ? QString() : refusal("应输入数字型数据...");
    case 2:
      return strings::Is_Sta_Date(text) ? QString() : refusal("应输入日期型数据...");
    case 0:
    case 3: {
      // A declared size of 0 or less sets no limit.
      const int size = db::declaredSize(table, column);
      return size > 0 && text.size() > size ? refusal("文字输入超长...") : QString();
    }
    default:
      return {};
  }
}

}  // namespace veridane::editing
