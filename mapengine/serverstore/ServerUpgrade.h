#pragma once
// What the office script's upgrade run does to a map library on the server made by an earlier
// set-up, as plain SQL for psql.

#include <QString>
#include <QStringList>

namespace mapengine {

/// The statements that bring a library in schema (a plain name) made by an earlier set-up up to this
/// one, run as its owner in one transaction: its functions that make and drop tables made anew
/// (as the library's creation makes them), the stamps of its entity index where it has none, so that the
/// clerks' programs catch up with only what changed (a program that saw a count from before the
/// upgrade reads the index whole once), the list of its commits' stamps, and the compound maps'
/// layer lists mended where they grew (one row per position, as the last whole write left them).
/// Running them again changes nothing. Empty for a schema that is no plain name.
QStringList serverUpgradeSql(const QString& schema);

}  // namespace mapengine
