#pragma once
// The names and types of a server library's tables as the server store writes them in its SQL.
// For the server store's own classes.

#include "mapengine/AttributeFields.h"

#include <ogr_core.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace mapengine {

/// The name of an attribute table or column in a server library: a name of ASCII letters, digits and
/// '_' in lower case, as PostgreSQL folds the program's unquoted names (OID, NAME); others unchanged.
QString serverAttributeName(const QString& name);

namespace ServerNames {
/// "schema"."table", both quoted.
QString qualified(const QString& schema, const QString& table);
/// The feature table of a persistent layer (names that differ only in case share it).
QString featureTable(const QString& layerName);
/// The server's column type of an OGR field type (text for every kind the engine does not use).
QString columnType(OGRFieldType type);
/// The server's column type of an attribute table's field.
QString attributeType(const AttributeField& field);
/// The catalogue tables, in the order the library makes them.
QStringList catalogueTables();
/// A statement on the attribute tables with every quoted ASCII name (outside string literals) in
/// lower case, so that it meets the tables and columns the server made (serverAttributeName).
QString foldAttributeNames(const QString& sql);
/// A bytea value as the driver hands it over: as bytes, or as the server's hex text (\x...).
QByteArray bytesOf(const QVariant& value);
}  // namespace ServerNames

}  // namespace mapengine
