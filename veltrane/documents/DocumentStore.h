#pragma once
// The register of official documents (发文记录): finding a stored document again, the editor's save
// (one row per case, pending code and type), the licence copy's remark, and the archive number of a
// licence. Case tables are checked against the program's own list and never come from typed text;
// every value is bound.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "veltrane/documents/DocumentDraft.h"

#include <QDate>
#include <optional>

class QWidget;

namespace db {
class Connection;
class Record;
}  // namespace db

namespace documents {

/// True for the tables whose rows documents belong to: 采矿申请登记, 项目档案, 划定矿区范围,
/// 采矿变更登记, 采矿延续登记, 采矿注销登记, 采矿转让登记.
bool isCaseTable(const QString& table);

/// The pending code (项目类型) under which a document of the case table is stored: 20 for
/// 采矿变更登记, 30 for 采矿延续登记, 60 for 采矿转让登记, 10 for every other table and for "".
int pendingCode(const QString& table);

/// A stored document's texts as the issuing screens take them: number, copy-to line, date
/// ("yyyy年m月d日", "" when Null), writer, signer and body; Null columns give "".
struct StoredDocument {
  qint32 serial = 0;  // 序号
  DocumentTexts texts;
  QString drafter;
  QString signer;
};

/// The first stored document of the type for the licence, if any (none for an empty licence); the failure
/// when it cannot be read.
db::ReadResult<std::optional<StoredDocument>> findByLicence(db::Connection& connection, const QString& type,
                                                            const QString& licence);
/// The first stored document of the type for the case serial, and the pending code when given, if any;
/// the failure when it cannot be read.
db::ReadResult<std::optional<StoredDocument>> findBySerial(db::Connection& connection, const QString& type, qint32 sqxh,
                                                           std::optional<int> code);

/// Get_XMDAH: the 项目档案号 of the licence in the case table ("" for an empty licence, a table
/// that is not a case table — "" means 采矿申请登记 — no row or Null); the failure when it cannot be read.
db::ReadResult<QString> Get_XMDAH(db::Connection& connection, const QString& table, const QString& licence);

/// The date a document's date text stands for: "" gives Null; a date text in any form the screens
/// accept gives that date; anything else gives nothing (std::nullopt) and must not be stored.
std::optional<QVariant> documentDate(const QString& dateText);

/// Why a draft may not be stored, "" when it may: a penalty decision needs the serial of a loaded
/// licence, or decisions of different licences would share the row of serial 0.
QString saveRefusal(const DocumentDraft& draft);

/// The editor's save: in one transaction, the row of (申请序号, 项目类型 from the table, 公文类别) is
/// updated, or a new row written under the next 序号. 划定矿区范围批复 gets no 许可证号 and no
/// 项目档案号. A date text that is no date fails with "类型不匹配" and stores nothing.
db::DbResult saveDocument(db::Connection& connection, const DocumentDraft& draft);

/// Deletes the documents of the given 序号 in one transaction (all or none).
db::DbResult deleteDocuments(db::Connection& connection, const QVariantList& serials);

/// The message of the windows that look up or list stored documents when 发文记录 fails them.
void reportRegisterFailure(QWidget* parent);

/// The failure text of a save as the editor shows it: "错误代码: " + number + line break + text.
QString saveFailureText(const db::DbResult& result);

/// The licence copy's remark (备注) of the case row, "" when Null or no row; the failure when it cannot
/// be read.
db::ReadResult<QString> readRemark(db::Connection& connection, const QString& table, qint32 sqxh);
/// Writes the remark into the case row; a table that is not a case table is refused.
db::DbResult saveRemark(db::Connection& connection, const QString& table, qint32 sqxh, const QString& remark);

}  // namespace documents
