#pragma once
// A document on its way from the screen that issues it, through the editor (gwEdit), to its print:
// the case it belongs to, its type and its texts (heading, number, copy-to line, date, body, drafter
// and signer).

#include "veltrane/printing/documents/DocumentCase.h"

#include <QString>

namespace documents {

/// The editor's title in the mode that edits the licence copy's remark (备注) of the case row.
inline const QString kRemarkCaption = QStringLiteral("编辑采矿许可证副本备注");

// Document types (公文类别) stored in 发文记录; they are keys shared with other subsystems.
inline const QString kZoneReplyType = QStringLiteral("划定矿区范围批复");
inline const QString kTransferReplyType = QStringLiteral("采矿权转让批复");
inline const QString kGrantNoticeType = QStringLiteral("准予办理Veltrane的通知");
inline const QString kRefuseNoticeType = QStringLiteral("不予办理Veltrane的通知");
inline const QString kIssueNoticeType = QStringLiteral("颁发采矿许可证通知");
inline const QString kFeeNoticeType = QStringLiteral("缴纳采矿权使用费通知");
inline const QString kFeeReminderType = QStringLiteral("采矿权使用费催缴通知");
inline const QString kPriceNoticeType = QStringLiteral("采矿权价款缴费通知");
inline const QString kExpiryNoticeType = QStringLiteral("采矿许可证到期通知");
inline const QString kPenaltyDecisionType = QStringLiteral("违反矿产资源法规行政处罚决定书");

struct DocumentDraft {
  QString type;         // 公文类别, shown as the editor's title; kRemarkCaption for the remark
  qint32 sqxh = 0;      // the case row the document is about
  QString table;        // the case table (decides 项目类型)
  QString licence;      // the case's licence number, "" when none
  DocumentTexts texts;  // heading, number, copy-to line, date ("yyyy年m月d日"), body
  QString drafter;      // 拟稿
  QString signer;       // 签发
};

}  // namespace documents
