#pragma once
// The attribute tables as the map library's callers describe them to the store: columns of one
// type of a fixed list, rows read by table, key and order. Each store writes its own SQL for them
// (LibraryStore.h), quoting every name, which may come from a layer name a clerk typed.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace mapengine {

/// The types a column of an attribute table takes; each store names them in its own SQL (the file
/// INTEGER, REAL, NUMERIC, TEXT, VARCHAR(n); the server bigint, double precision, numeric, text,
/// varchar(n)).
enum class AttributeType { Integer, Real, Numeric, Text, VarChar };

/// A column of an attribute table.
struct AttributeField {
  QString name;
  AttributeType type = AttributeType::Text;
  int length = 0;  // characters of a VarChar (at least 1); unused for the other types

  /// The field a column declared with an SQLite type name stands for (another library's attribute
  /// table): a name with "int" an Integer, char(n) a VarChar of n, real/float/double a Real,
  /// numeric/decimal a Numeric, any other (none included) a Text.
  static AttributeField declared(const QString& name, const QString& declaredType);
  /// The same, keeping the declared type's own name where the store takes any type name (the file's
  /// SQLite, when the name is of plain words), as a copy of a whole library keeps its tables.
  static AttributeField keptAsDeclared(const QString& name, const QString& declaredType);
  bool operator==(const AttributeField&) const = default;

  std::optional<QString> declaredType{};  // the type as another library declared it, kept where the store can
};

/// A column of an attribute table as the store holds it: its name and its declared type.
struct AttributeColumn {
  QString name;
  QString type;
};

/// A read of an attribute table's rows.
struct AttributeQuery {
  QString table{};
  QStringList columns{};  // in this order; every column of the table when empty
  QString keyColumn{};    // when given, only the rows whose keyColumn holds key
  QVariant key{};
  QString orderBy{};       // a column to order the rows by; the store's order when empty
  bool distinct = false;   // each row once
  bool countOnly = false;  // one row instead: the number of rows the read gives
};

}  // namespace mapengine
