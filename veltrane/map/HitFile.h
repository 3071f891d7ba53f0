#pragma once
// The hit file kyqwk.txt of the map queries in the program folder: one hit a line, the layer name,
// "," and the key (a registration layer's 申请序号, a remote layer's OID); GBK, CR LF. Each query
// replaces the whole file; a query without hits leaves it empty.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace HitFile {

/// kyqwk.txt in the program folder.
QString path();
/// Replaces the file with the lines; false when it could not be written.
bool write(const QString& file, const QStringList& lines);

struct Hit {
  QString layer;
  QString key;
};
/// Splits a line at its first comma; nullopt for a line without one.
std::optional<Hit> parse(const QString& line);

/// Hands visit the key of each line of the layer, in order, as a number. Stops and gives false at a
/// line without a comma, at a key of the layer that is no number, or when visit gives false.
bool forEachKey(const QStringList& lines, const QString& layer, const std::function<bool(qint64 key)>& visit);

}  // namespace HitFile
