#pragma once
// The form-19 table: the standard licence-issuance statistics by economic type and registration
// kind (新立, 变更, 延续, 其他), appended as records to a FoxPro 2.5 table made from the template
// tab_19.sys. It scans the register itself with the standard rules of the issuance statistics (the
// own-level condition on the province), whether or not the sheet has been computed.

#include "common/core/files/DbfWriter.h"
#include "veltrane/statistics/compute/IssueScan.h"

#include <QStringList>
#include <vector>

namespace stats {

struct Tab19Input {
  QDate start;
  QDate end;
  bool ownLevelOnly = false;  // 仅统计本级发证项目: licences of the authority's province
  QString unitCode;           // the authority: "6-digit code, blank, name"
  bool writeLog = false;      // 写入统计日志文件
  QString programFolder;
  /// The economic-type rows of the sheet: code and column-0 label ("1.国有企业") of body row k + 1.
  std::vector<qint16> groupRowCodes;
  QStringList rowLabels;
};

struct Tab19Run {
  bool ok = true;
  QString failure;  // why the export failed (the window shows "文件格式不正确,导出失败...")
  int records = 0;  // records appended
  bool logWritten = false;
  QString logFailure{};
};

class Tab19Export {
 public:
  Tab19Export(db::Connection& connection, const glossary::CodeCaches& caches);

  /// Copies the template tab_19.sys of the program folder onto target (replacing it); false when the
  /// template is missing or the copy fails (the target is then left as it was when it can be).
  static bool copyTemplate(const QString& programFolder, const QString& target);

  /// Export_Tab19_DBF: appends one record per (economic type, kind) slot that counted a licence, in
  /// slot order, for at most the first sixteen economic types. All or nothing: after any failure the
  /// table holds only what it held before.
  Tab19Run Export_Tab19_DBF(const QString& path, const Tab19Input& input);

  /// The 28 fields of the table: ten texts, sixteen counts N(6,0), area and fees N(16,4).
  static std::vector<dbf::FieldDescriptor> tab19Fields();
  /// The economic-type name written for a row label: the text after its first "." with the four
  /// names of Hong Kong, Macao and Taiwan enterprises spelt as the table wants them.
  static QString economicTypeName(const QString& rowLabel);

 private:
  db::Connection& mConnection;
  const glossary::CodeCaches& mCaches;
};

}  // namespace stats
