#pragma once
// The trial of a condition before a listing: the text of the expression box is parsed into terms
// against the table's columns, rendered again by the one render function, and tried as
// "select * from <table> where <condition>;" on the connection. Only the rendered text ever runs.

#include "veltrane/query/Condition.h"

#include <optional>

namespace db {
class Connection;
}

namespace query {

/// The condition to run for the text, "" for an empty text; nothing when the text is refused by the
/// parser or the database rejects the trial (the caller shows its window's message).
std::optional<QString> tryCondition(db::Connection& connection, const QString& table, const QString& text,
                                    const ConnectorWords& words = {});
/// The same against the table's columns as the caller has read them.
std::optional<QString> tryCondition(db::Connection& connection, const QString& table,
                                    const std::vector<db::ColumnInfo>& columns, const QString& text,
                                    const ConnectorWords& words);

}  // namespace query
