#pragma once
// Between stored values and what the tool's screens show or store: the display text of a coded column
// value, the drop-down lists from the login caches, mineral names, the 仅本级 condition and the
// conversion of field values to and from edit-box texts by the field's ADO type number.

#include "common/core/helpers/Glossary.h"

#include <QString>
#include <QVariant>
#include <vector>

class QComboBox;
namespace forms {
struct ShellSession;
}  // namespace forms
namespace db {
class Connection;
}

namespace veridane {

/// Code_To_Text: the display text of a column's value (as text). Degree columns in degrees, minutes
/// and seconds; mineral columns by name ("石油天然气" for 11034, "未知" when not cached); 项目类型 as the
/// kind of case; 所在行政区 by the name in 行政区代码 ("" when none); the four switches by their words;
/// any other column by the glossary category named after it (or its fixed category), "" when none.
/// The failure when the district's name cannot be read.
db::ReadResult<QString> Code_To_Text(const forms::ShellSession& state, const QString& fieldName, const QString& value);

/// The glossary lookup: the trimmed name of the entry whose 代码, as a decimal number, equals the value
/// text exactly, in the category whose title row (代码 0) bears the name; "" when there is none.
QString glossaryText(const std::vector<glossary::DicEntry>& cache, const QString& category, const QString& value);

/// Fill_Combo_Dic: adds the minerals ("code. name", name as cached) or the values of the category
/// (categories 1, 20, 21, 22 as "code. name", others by the trimmed name). The box is not cleared.
void Fill_Combo_Dic(const forms::ShellSession& state, qint16 category, QComboBox* box, bool minerals);
/// The items Fill_Combo_Dic adds.
QStringList comboDicItems(const forms::ShellSession& state, qint16 category, bool minerals);

/// GetMineralName2: the trimmed name of the first cached mineral of the code; "" when none.
QString GetMineralName2(const std::vector<glossary::MineralCode>& cache, qint32 code);

/// Make_Level_Filter: the 仅本级 condition "Left(许可证号, 6)='<authority code>'", or "" when off.
QString Make_Level_Filter(const QString& unitCode, bool ownAuthorityOnly);

/// Field_Show_Text: a field value as an edit box shows it, by ADO type number (numbers with a leading
/// "0" before a point, dates as "YYYY/M/D" within 1900-3000, texts; "" for Null and other types).
QString Field_Show_Text(int adoType, const QVariant& value);

/// What Field_Save_Value gives: a value to store, Null, or nothing (an unknown type).
struct SavedValue {
  enum class Kind { Empty, Null, Number, Date, Text };
  Kind kind = Kind::Empty;
  QVariant value;
};

/// Field_Save_Value: an edit-box text as the value to store, by ADO type number: numbers the leading
/// number (Null for an empty text), dates when the text is a date within 1900-3000 (else Null), texts
/// unchanged, other types nothing.
SavedValue Field_Save_Value(int adoType, const QString& text);

}  // namespace veridane
