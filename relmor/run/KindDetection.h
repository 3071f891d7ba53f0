#pragma once
// The input check and the recognition of the source's kind before a run: the names completed with
// ".MDB", the source's existence, its table list and the kind it marks, confirmed by the user.

#include <QString>
#include <QStringList>

class QWidget;

namespace relmor {

struct Detection {
  quint8 DBKind = 0;      // 1 exploration, 2 mining, 3 oil and gas; 0 none or refused
  QStringList TableList;  // the source's tables kept by the filters, in catalogue order
};

/// The name with ".MDB" appended when its upper-cased text holds ".MDB" nowhere.
QString completeDatabaseName(const QString& name);

/// True when the file can be opened for reading, the name taken exactly as given (a folder is no file).
bool FileExists(const QString& name);

/// The source's tables that take part in a run: every table but the code tables 矿产代码词表, 矿类词表,
/// 综合词表, 新旧图幅对照表, the version table 数据库参数 and any name holding " 查询".
QStringList filterTableList(const QStringList& tables);

/// The kind that the first of 勘查项目登记, 采矿申请登记, 油气勘查登记 in the list marks; 0 for none.
quint8 kindOfTables(const QStringList& tables);

/// Opens the source, builds the table list, finds the kind and asks the user to confirm it; true
/// when confirmed. Messages: "密码输入错误，数据库无法打开..." when the source refuses the password,
/// the damaged-file message (RunErrors::damagedFileText) when it cannot be opened otherwise (a
/// damaged file, or no database at all), "该数据库文件非矿业权数据库..." when no kind is found.
bool Detect_DB_Kind(QWidget* parent, const QString& source, const QString& password, Detection& detection);

/// The whole check before a run: both names given, completed with ".MDB" (written back), the source
/// present, then Detect_DB_Kind. True when a run may start.
bool Check_Input(QWidget* parent, QString& source, QString& target, const QString& password, Detection& detection);

}  // namespace relmor
