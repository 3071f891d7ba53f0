#include "veltrane/exchange/ImportRun.h"
#include "veltrane/exchange/ExchangeTexts.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunDisplay.h"

namespace exchange {

namespace {


// The tables of the summary, in its order.
const char16_t* const kSummaryOrder[] = {u"采矿申请登记", u"划定矿区范围", u"采矿变更登记", u"采矿延续登记",
                                         u"采矿转让登记", u"采矿注销登记", u"项目档案",     u"项目处罚",
                                         u"采矿权价款",   u"发文记录",     u"采矿权缴费"};

}  // namespace

QString ImportRun::summary(const std::map<QString, qint64>& counts) {
  QString text;
  for (const char16_t* table : kSummaryOrder) {
    const QString name = QString::fromUtf16(table);
    const auto it = counts.find(name);
    text += QStringLiteral("导入【") + name + QStringLiteral("】记录数:") +
            QString::number(it == counts.end() ? 0 : it->second) + QStringLiteral("\r\n");
  }
  return text + QStringLiteral("    数据库导入结束!");
}

db::DbResult ImportRun::realignDocuments(db::Connection& main) {
  return main.execute(QStringLiteral(
      "update 发文记录 set 申请序号=(select max(r.申请序号) from 采矿申请登记 r where r.许可证号=发文记录.许可证号) "
      "where exists (select 1 from 采矿申请登记 r where r.许可证号=发文记录.许可证号)"));
}

bool ImportRun::failed(const QString& path) {
  if (mClip.stop) mClip.stop();
  ui::information(mParent,
                  QStringLiteral("打开数据库") + path + QStringLiteral("失败或数据库结构不一致!\r\n没有导入任何数据。"),
                  kTitle);
  return false;
}

bool ImportRun::importDatabase(const QString& path) {
  db::Connection source;
  if (!source.openFile(path) || !source.isFileDatabase()) return failed(path);
  const QString fileName = StripPathName(path);
  if (!source.tableExists(QStringLiteral("采矿申请登记"))) {
    ui::critical(mParent, fileName + QStringLiteral("数据库结构不正确！[采矿申请登记]表不存在"),
                 QStringLiteral("错误"));
    return false;
  }
  db::Transaction tx(mMain);
  if (!tx.started()) return failed(path);
  std::map<QString, qint64> counts;
  ImportMerge merge(mMain, source, mDisplay, mParent, mClip);
  for (const MergeTable& spec : importTables()) {
    mDisplay.setStatus(QStringLiteral("导入") + spec.table + QStringLiteral("..."));
    counts[spec.table] = merge.merge(fileName, spec);
  }
  if (!realignDocuments(mMain) || !tx.commit()) return failed(path);
  ui::information(mParent, summary(counts), kTitle);
  return true;
}

}  // namespace exchange
