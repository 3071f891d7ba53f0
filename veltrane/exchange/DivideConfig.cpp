/*
 * Turns the lines of a configuration file into table entries and answers which tables and fields
 * they take. The entries are read first; a caller then finds a table's index and asks for its
 * fields by that index.
 */
#include "veltrane/exchange/DivideConfig.h"

#include "common/core/text/TextFile.h"

namespace exchange {

namespace {

constexpr size_t kMostEntries = 32'767;

// Only ordinary blanks are trimmed; tabs and full-width blanks stay.
QString trimBlanks(const QString& line) {
  qsizetype first = 0;
  qsizetype last = line.size();
  while (first < last && line.at(first) == u' ') ++first;
  while (last > first && line.at(last - 1) == u' ') --last;
  return line.mid(first, last - first);
}

}  // namespace

void DivideConfig::Read_DivideCfg(const QString& path) {
  readLines(TextFile::readLines(path).lines);
}

void DivideConfig::readLines(const QStringList& lines) {
  mEntries.clear();
  for (const QString& raw : lines) {
    const QString line = trimBlanks(raw);
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) continue;
    // The first character and the one before "=" are the brackets around the table name.
    if (equals < 2 || mEntries.size() >= kMostEntries) return;
    DivideCfgEntry entry;
    entry.CfgFields = line.mid(equals + 1);
    // Only a lone "*" means every field; with a blank between "=" and "*" the text counts as a
    // list.
    entry.CfgListed = entry.CfgFields != QStringLiteral("*");
    // In "[AB]=x,y," the "=" is at index 4, so the two characters from index 1 give AB.
    entry.CfgTable = line.mid(1, equals - 2);
    mEntries.push_back(entry);
  }
}

int DivideConfig::Find_CfgTable(const QString& table) const {
  for (size_t i = 0; i < mEntries.size(); ++i)
    if (mEntries[i].CfgTable == table) return int(i);
  return -1;
}

bool DivideConfig::Cfg_HasField(int index, const QString& field) const {
  // An index outside the entries throws, so the -1 of Find_CfgTable must be dealt with before this
  // call.
  const DivideCfgEntry& entry = mEntries.at(size_t(index));
  return !entry.CfgListed || entry.CfgFields.contains(field + u',');
}

}  // namespace exchange
