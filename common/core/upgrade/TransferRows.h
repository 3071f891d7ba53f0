#pragma once
// Old transfers, which stood in 采矿申请登记 alone as rows of 项目类型 1050: each gets the 采矿转让登记
// row (项目类型 1060) that the current structure keeps, filled from the transferor's row (the archive's,
// else the register's, which then moves into the archive) and the transferee's; then every 1050 row
// becomes a completed change, 1020.

#include "common/core/upgrade/RunContext.h"

namespace upgrade {

class TransferRows {
 public:
  explicit TransferRows(RunContext& context) : mContext(context) {}

  void run();

  /// Columns of the new transfer row and the transferor row's columns they take, in filling order.
  static const std::vector<std::pair<QString, QString>>& transferorColumns();
  /// Columns of the new transfer row and the transferee (1050) row's columns they take.
  static const std::vector<std::pair<QString, QString>>& transfereeColumns();

 private:
  void handle(const db::Record& row);
  QString formerLicence(const QString& licence);
  /// The transferor row of the former licence: the archive's first, else the register's (*moved set).
  std::optional<db::Record> transferor(const QString& former, bool* fromRegister);
  void moveToArchive(const QString& former);

  RunContext& mContext;
};

}  // namespace upgrade
