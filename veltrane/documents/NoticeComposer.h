#pragma once
// The default texts of the four notices of the registration print dialog (颁发采矿许可证通知,
// 准予办理, 不予办理, 缴纳采矿权使用费通知), composed from the case's print texts.

#include "forms/frame/RegState.h"
#include "veltrane/printing/documents/DocumentCase.h"

#include <QDate>
#include <QString>

namespace documents {

enum class NoticeKind { Issue, Grant, Refuse, Fee };

/// The stored document type (公文类别) of a notice.
QString noticeType(NoticeKind kind);

/// The account printed on the use-fee notice: bank branch, account holder and account number, from
/// the [FeeNotice] section of veltrane.ini in the program folder (each empty when not set).
struct FeeAccount {
  QString bank;
  QString holder;
  QString number;
  static FeeAccount fromSettings();
};

/// What a default notice is composed from.
struct NoticeCase {
  QString licence;          // the case's licence number, "" when none
  forms::PrintTexts print;  // holder, acceptance date, mineral, area, fee, validity, issue date
  QString docNo1;           // number prefix of the registration notices (参数表.文号1)
  QString docNo3;           // number prefix of the payment notices (参数表.文号3)
  FeeAccount account;
  QDate today;
};

/// The underscores a use-fee notice writes into the print texts in place of a blank holder, area,
/// fee and a validity shorter than four characters (they stay for the rest of the dialog).
void fillFeeBlanks(forms::PrintTexts& print);

/// The default texts of the notice: number (prefix, "[", this year, "]", the licence's last four
/// characters or "0000", "号"), copy-to line "抄送：", date (the issue date, else today,
/// "yyyy年m月d日") and body; the heading is left empty. For the use-fee notice the print texts are
/// expected to hold their blanks already (fillFeeBlanks); a blank licence shows as underscores in
/// the body only.
DocumentTexts defaultNotice(NoticeKind kind, const NoticeCase& notice);

}  // namespace documents
