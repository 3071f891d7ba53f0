#pragma once
// The default texts of the licence expiry notice (采矿许可证到期通知) to the holder of a listed licence.

#include "veltrane/documents/ExpiryScan.h"
#include "veltrane/printing/documents/DocumentCase.h"

namespace documents {

/// Empty number and copy-to line, today's date ("yyyy年m月d日") and the body naming holder, licence,
/// validity and the issuing authority (the unit code from its seventh character on).
DocumentTexts defaultExpiryNotice(const ExpiryRow& row, const QString& unitCode, const QDate& today);

}  // namespace documents
