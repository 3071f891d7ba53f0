/*
 * Decides whether a run may start and which kind of database the source is. Check_Input completes
 * the two names and makes sure the source can be read, then Detect_DB_Kind reads its table list,
 * filters it and derives the kind from the first marking table found. The filtered list and the
 * kind stay in the Detection, from which the conversion later takes its template and its tables.
 */
#include "relmor/run/KindDetection.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunErrors.h"
#include "relmor/source/OpenSourceReader.h"

#include <QFile>
#include <QFileInfo>

namespace relmor {

namespace {

// The order is part of the meaning: a name's place plus one is the kind, and its first two
// characters are the word shown in the question to the user.
const QStringList& kindTables() {
  static const QStringList names{QStringLiteral("勘查项目登记"), schema::kRegisterTable,
                                 QStringLiteral("油气勘查登记")};
  return names;
}

}  // namespace

QString completeDatabaseName(const QString& name) {
  // "reg" becomes "reg.MDB", while "reg.mdb.bak" stays as it is.
  return name.toUpper().contains(QStringLiteral(".MDB")) ? name : name + QStringLiteral(".MDB");
}

bool FileExists(const QString& name) {
  if (QFileInfo(name).isDir()) return false;
  QFile file(name);
  return file.open(QIODevice::ReadOnly);
}

QStringList filterTableList(const QStringList& tables) {
  static const QStringList codeTables{schema::kMineralCodeTable, schema::kMineralClassTable, schema::kGlossaryTable,
                                      QStringLiteral("新旧图幅对照表"), schema::kVersionTable};
  QStringList out;
  // The blank in " 查询" counts: a table whose name holds 查询 without a blank before it is kept.
  for (const QString& t : tables)
    if (!codeTables.contains(t) && !t.contains(QStringLiteral(" 查询"))) out << t;
  return out;
}

quint8 kindOfTables(const QStringList& tables) {
  // The source's table order decides, not the order of kinds: with 油气勘查登记 listed ahead of 勘查项目登记
  // the result is 3.
  for (const QString& t : tables)
    if (const qsizetype at = kindTables().indexOf(t); at >= 0) return quint8(at + 1);
  return 0;
}

bool Detect_DB_Kind(QWidget* parent, const QString& source, const QString& password, Detection& detection) {
  {
    const upgrade::OpenedReader reader = openSourceReader(source, password);
    if (!reader.ok()) {
      // Only a database file of this system checks a password; a Jet file's is never checked.
      ui::critical(parent,
                   reader.error().nativeCode == db::kWrongPasswordCode
                       ? QStringLiteral("密码输入错误，数据库无法打开...")
                       : upgrade::RunErrors::damagedFileText(),
                   QStringLiteral("错误"));
      return false;
    }
    detection.TableList = filterTableList((*reader)->tables());
  }  // the file is closed before the questions
  detection.DBKind = kindOfTables(detection.TableList);
  if (detection.DBKind == 0) {
    ui::critical(parent, QStringLiteral("该数据库文件非矿业权数据库..."), QStringLiteral("错误"));
    return false;
  }
  // Takes back the one added in kindOfTables: kind 3 reads entry 2 and gives 油气.
  const QString word = kindTables().at(detection.DBKind - 1).left(2);
  if (ui::askYesNo(parent, QStringLiteral("该数据库文件为[") + word + QStringLiteral("]数据库,确认吗?"),
                   QStringLiteral("提示")))
    return true;
  // A refusal clears the kind only; the table list stays filled.
  detection.DBKind = 0;
  return false;
}

bool Check_Input(QWidget* parent, QString& source, QString& target, const QString& password, Detection& detection) {
  if (source.trimmed().isEmpty() || target.trimmed().isEmpty()) {
    ui::notify(parent, QStringLiteral("请先输入源、目标数据库名称..."), ui::MsgIcon::Warning, QStringLiteral("错误"));
    return false;
  }
  // Both names are changed in the caller's strings before the existence test, so they stay
  // completed even when the check then fails.
  source = completeDatabaseName(source);
  target = completeDatabaseName(target);
  if (!FileExists(source)) {
    ui::notify(parent, QStringLiteral("源数据库名称不存在..."), ui::MsgIcon::Warning, QStringLiteral("错误"));
    return false;
  }
  return Detect_DB_Kind(parent, source, password, detection);
}

}  // namespace relmor
