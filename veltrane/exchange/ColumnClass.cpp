/*
 * Looks a column up in the declared structure; an unknown table gives -1 just as an unknown column
 * does.
 */
#include "veltrane/exchange/ColumnClass.h"

#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Schema.h"

namespace exchange {

short columnClass(const QString& table, const QString& column) {
  const db::TableDef* def = db::schemaTable(table);
  const db::ColumnDef* c = def ? def->column(column) : nullptr;
  return c ? db::FieldTypeClass(c->type) : short(-1);
}

}  // namespace exchange
