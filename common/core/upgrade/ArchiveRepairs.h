#pragma once
// Repairs after the copy: the archive number of the document register's rows taken from the
// licence's current registration, and an end date for every archived registration that lacks one.
// Both pass over when the work database lacks their tables.

#include "common/core/upgrade/RunContext.h"

namespace upgrade {

class ArchiveRepairs {
 public:
  explicit ArchiveRepairs(RunContext& context) : mContext(context) {}

  /// 发文记录.项目档案号 filled from 采矿申请登记 for documents that name a licence.
  void repairDocuments();
  /// 项目档案.矿权终止时间 given to every archive row where it is Null.
  void repairArchiveEndDates();

 private:
  /// The end date found for an archive row from its cancellation, a renumbered successor, a later
  /// archived state or the current registration; std::nullopt when none applies.
  std::optional<QVariant> endDateFromSources(const db::Record& archiveRow);
  std::optional<QVariant> successorStart(const QString& licence);
  /// The 有效期起 of the first row of the query (bound to value) that starts on or after start and
  /// passes accept.
  std::optional<QVariant> firstStartFrom(const QString& sql, const QString& value, const QDate& start,
                                         const std::function<bool(const db::Record&)>& accept);
  bool haveTables(const QStringList& tables);

  RunContext& mContext;
};

}  // namespace upgrade
