/*
 * Maps an old economic type to the current code, by number first and by table second. Numbers
 * above 100 are taken as current codes already, so the table is searched only for the rest.
 */
#include "common/core/helpers/EcoTypeRecode.h"

#include "common/core/runtime/VbNumbers.h"

#include <array>

namespace glossary {

namespace {

struct OldEcoType {
  const char16_t* code;
  const char16_t* name;
  qint16 current;
};

constexpr std::array<OldEcoType, 11> kOldEcoTypes{{
    {u"1", u"国有", 110},
    {u"2", u"集体", 120},
    {u"3", u"私营", 172},
    {u"4", u"个体", 171},
    {u"5", u"联营", 140},
    {u"6", u"股份制", 160},
    {u"7", u"外商投资(独资)", 340},
    {u"8", u"外商投资(合资)", 310},
    {u"9", u"外商投资(合作)", 320},
    {u"10", u"港澳台投资(独资)", 230},
    {u"11", u"港澳台投资(合资)", 210},
}};

constexpr qint16 kDefaultEcoType = 110;

}  // namespace

std::optional<qint16> Recode_EcoType(const QString& oldValue) {
  const double number = vb::val(oldValue);
  if (number > 100) return vb::cInt(number);
  for (const OldEcoType& row : kOldEcoTypes) {
    // The text is compared, not the number: "01" reads as 1 but matches no row, so it gets the
    // default, as does "100".
    if (oldValue == QStringView(row.code) || oldValue == QStringView(row.name)) return row.current;
  }
  return kDefaultEcoType;
}

}  // namespace glossary
