#pragma once
// The write rules of the transfer record that depend on the column rather than on the box: a box bound
// by its tool tip is written by the type its column has in the schema (text trimmed; a blank Null for
// the other types; a text the type cannot take refused), a code list by the code its entry begins
// with, a fee box by its leading number.

#include "common/core/db/Schema.h"
#include "veltrane/registration/caselogic/RecordRules.h"

#include <QString>
#include <optional>

namespace registration {

namespace cessionrules {

/// A box bound by its tool tip: a text or memo column takes the text without outer blanks (""
/// for a blank box); another column takes Null for a blank box, else the value the text reads as
/// (a number for number columns, a date for date columns, else the text as typed). nullopt: the
/// column cannot take the text (no number, no date, a text longer than the column), nothing is
/// written. A column the schema does not know takes the trimmed text.
std::optional<recordrules::ColumnWrite> generic(const db::ColumnDef* column, const QString& text);

/// A code list: Null for an empty choice, else the number the entry begins with ("21. 出售" gives 21).
recordrules::ColumnWrite code(const QString& comboText);

/// A fee box: the number the text begins with, 0 when it begins with none (an empty box too).
double fee(const QString& text);

/// The joined date of three boxes (year, month, day): the date when it is one, Null when all three
/// are empty; nullopt for anything else (the column cannot take it).
std::optional<recordrules::ColumnWrite> joinedDate(const QString& year, const QString& month, const QString& day);

}  // namespace cessionrules

}  // namespace registration
