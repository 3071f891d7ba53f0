/*
 * Gives the row at the cursor, or one shared empty record once the rows have run out.
 */
#include "common/core/db/Recordset.h"

namespace db {

Recordset::Recordset(std::shared_ptr<const Fields> fields, std::vector<Record> rows)
    : mFields(std::move(fields)), mRows(std::move(rows)) {}

const Record& Recordset::current() const {
  static const Record empty;
  return eof() ? empty : mRows[size_t(mPosition)];
}

}  // namespace db
