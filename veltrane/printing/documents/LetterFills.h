#pragma once
// The values of the letters and notices: 1 the number (文号), 2 the body, 3 the date of issue in
// Chinese numerals (二○○三年五月十二日), 4 the copy-to line, 10 the heading. Each document sets only
// the values its layout shows.

#include "veltrane/printing/ReportBinding.h"
#include "veltrane/printing/documents/CaseLookups.h"
#include "veltrane/printing/documents/DocumentCase.h"

#include <QDate>

namespace documents {

/// The values a letter sets.
enum LetterValue : int {
  LetterNumber = 1 << 0,
  LetterBody = 1 << 1,
  LetterDate = 1 << 2,
  LetterCopyTo = 1 << 3,
  LetterHead = 1 << 4,
  AllLetterValues = LetterNumber | LetterBody | LetterDate | LetterCopyTo | LetterHead,
};

/// The blank date a transfer letter without 签发时间 prints as it stands.
inline const QString kBlankLetterDate = QStringLiteral("    年  月  日");

/// Sets the chosen values from the texts. Refuses when the date is no date ("yyyy年m月d日" and the
/// other date forms are read); with allowBlankDate the blank date is printed unchanged.
FillResult FillLetter(const DocumentTexts& texts, int which, report::ValueList& values, bool allowBlankDate = false);

/// The transfer approval letter composed from the transfer case row: number (审批文号, or
/// "Ostrovar矿转字(" + year + ")第  号"), body, date (签发时间 "YYYY年M月D日", or the blank date)
/// and copy-to line; the heading is left as it is.
void ComposeTransferReply(const db::Record& transferRow, const QDate& today, DocumentTexts& texts);

}  // namespace documents
