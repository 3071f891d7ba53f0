#pragma once
// The economic type (经济类型) of an older register recoded into the current three-digit code. Old
// registers kept it as a small code ("1" to "11") or as its name; newer ones already hold the code.

#include <QString>
#include <optional>

namespace glossary {

/// The current code for an old 经济类型 text:
/// - when the leading number of the text, read as vb::val reads it (blanks, tabs and line feeds
///   ignored, "&H"/"&O" prefixes, no number reads as 0), is above 100, that number rounded half to
///   even ("120" gives 120, "171.5" gives 172);
/// - otherwise the text compared whole and exactly (no trimming, no case folding) with the old codes
///   and names: "1"/"国有" 110, "2"/"集体" 120, "3"/"私营" 172, "4"/"个体" 171, "5"/"联营" 140,
///   "6"/"股份制" 160, "7"/"外商投资(独资)" 340, "8"/"外商投资(合资)" 310, "9"/"外商投资(合作)" 320,
///   "10"/"港澳台投资(独资)" 230, "11"/"港澳台投资(合资)" 210 (plain one-byte parentheses);
/// - anything else, the empty text (a Null field) included, gives 110.
/// std::nullopt when the number rounds beyond 32767: the code does not fit the 16-bit field.
std::optional<qint16> Recode_EcoType(const QString& oldValue);

}  // namespace glossary
