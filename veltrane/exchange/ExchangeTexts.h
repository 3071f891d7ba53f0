#pragma once
// Texts the exchange windows and runs share.

#include "common/core/db/SchemaNames.h"

#include <QString>

namespace exchange {

/// The title of the exchange's message boxes.
inline const QString kTitle = QStringLiteral("提示");
/// The register's table of issued documents.
inline const QString& kDocuments = schema::kDocumentTable;

}  // namespace exchange
