#pragma once
// The extraction configuration of the split by province (数据提取配置文件.sys): which tables, and
// which of their fields, the split copies. One entry per line "[table]=*" (every field) or
// "[table]=field,field," (the listed fields, each followed by a comma); lines without "=" are ignored.

#include <QString>
#include <vector>

namespace exchange {

struct DivideCfgEntry {
  QString CfgTable;
  bool CfgListed = false;  // false: the table takes all its fields
  QString CfgFields;       // the text after the first "=", as it stands
};

class DivideConfig {
 public:
  /// Reads the file, replacing the entries held; reading stops at a line whose "=" leaves no room
  /// for a table name, and after 32,767 entries.
  void Read_DivideCfg(const QString& path);
  /// Reads the lines of such a file.
  void readLines(const QStringList& lines);

  /// The index of the first entry of the table (exact comparison), or -1.
  int Find_CfgTable(const QString& table) const;
  /// Whether the entry at index takes the field (listed: "field," occurs in the list).
  bool Cfg_HasField(int index, const QString& field) const;

  const std::vector<DivideCfgEntry>& entries() const { return mEntries; }

 private:
  std::vector<DivideCfgEntry> mEntries;
};

}  // namespace exchange
