#pragma once
// The transfer approval letter (采矿权转让批复) of a transfer case: the draft the editor opens (the
// case's stored letter, or a new one composed from the case row) and its print, from the texts the
// editor handed back to the transfer screen or, without them, composed from the case row.

#include "common/core/db/ReadResults.h"
#include "veltrane/documents/DocumentDraft.h"

#include <QDate>
#include <optional>

class QWidget;

namespace db {
class Connection;
struct DbResult;
}  // namespace db

namespace documents {

class PrintDesk;

/// The draft of the letter of transfer case sqxh: its row of 发文记录 (公文类别 采矿权转让批复, 项目类型 60)
/// when there is one; otherwise number 审批文号, the body naming transferor, mine and transferee (17
/// underscores for an empty transferee), the date 签发时间 or today ("yyyy年m月d日"), the copy-to line
/// "抄送：***省国土资源厅", no writer and no signer. licence is the row's licence number when saved.
/// The failure when a query fails (a stored letter is never replaced by a composed one unseen).
db::ReadResult<DocumentDraft> transferLetterDraft(db::Connection& connection, qint32 sqxh, const QString& licence,
                                                  const QDate& today);

/// Prints the letter of transfer case sqxh in the preview: from prepared when given (the texts the
/// editor returned for this case, saved or not), else composed from the case row. The heading is
/// the document head of 采矿权转让批复. Nothing is printed when the layouts cannot be opened.
DocumentOutcome printTransferLetter(PrintDesk& desk, db::Connection& connection, QWidget* parent, qint32 sqxh,
                                    const QString& transferLicence, const std::optional<DocumentTexts>& prepared);

}  // namespace documents
