#pragma once
// The write and show rules of the application record that go beyond a box's plain text, number or
// date: the code of the economic type, the mineral code, the joined issue date, the reviewer text cut
// to its column, the district number and the choice of a coded entry.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace registration {

namespace recordrules {

/// What a rule writes into its column.
struct ColumnWrite {
  enum Kind { Unchanged, Null, Value } kind = Unchanged;
  QVariant value;

  static ColumnWrite unchanged() { return {}; }
  static ColumnWrite null() { return {Null, {}}; }
  static ColumnWrite of(const QVariant& v) { return {Value, v}; }
  bool operator==(const ColumnWrite&) const = default;
};

/// 经济类型 from the combo text "110. 国有企业": the code before the first "." when it is numeric;
/// otherwise the column is left as it was.
ColumnWrite economicType(const QString& comboText);

/// 开采主矿种 from the mineral box: Null for a blank box; otherwise the text before the first blank (or
/// the first five characters of the trimmed text when there is no blank) when it is numeric; else the
/// column is left as it was. "12345 金矿" gives 12345, "1234567" gives 12345, "金 矿" leaves it.
ColumnWrite mineralCode(const QString& boxText);

/// The issue date text joined from the three boxes: year "/" month, and "/" day when the day box is
/// not empty.
QString issueDateText(const QString& year, const QString& month, const QString& day);

/// 签发时间: the joined text stored as its date when it reads as a date; Null when all three boxes are
/// empty; otherwise the column is left as it was.
ColumnWrite issueDate(const QString& year, const QString& month, const QString& day);

/// The text shortened from its end, character by character, until its length in GBK bytes is at most
/// size (审查人 and its column's declared size).
QString cutToBytes(const QString& text, int size);

/// 所在行政区: the leading number of the text (0 for an empty text or one that does not begin with a
/// number).
double districtNumber(const QString& text);

/// The entry of the economic-type list that shows a stored code: the last entry whose leading number
/// equals the stored value's; -1 when none does (or the stored value is empty).
int economicTypeEntry(const QStringList& entries, const QString& stored);

/// Set_Combo_Data's choice: the first entry that contains the value (characters compared exactly);
/// -1 for an empty value or when none contains it.
int entryContaining(const QStringList& entries, const QString& value);

/// The mineral shown in the review copy 开采矿种: the name after the first blank of the mineral box,
/// followed by "、" and the other main minerals when there are any.
QString reviewMineral(const QString& mineralBox, const QString& otherMinerals);

/// The unit of the total reserve (Label1(12)) from the design-scale unit ("万吨/年" gives "万吨"): the
/// caption without its last two characters when it is longer than two; nullopt keeps the old caption.
std::optional<QString> reserveUnit(const QString& scaleUnit);

}  // namespace recordrules

}  // namespace registration
