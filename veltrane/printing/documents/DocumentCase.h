#pragma once
// What a document print works on, passed in explicitly: the case (its table and 申请序号, the
// licence being transferred, the print texts of the case screen), the texts of a letter or notice,
// and the connections, printer and engine it prints with.

#include "common/core/db/CaseSerial.h"
#include "common/core/db/SchemaNames.h"
#include "forms/frame/RegState.h"
#include "veltrane/printing/ReportContext.h"
#include "veltrane/printing/ReportOutput.h"

#include <QString>

class QWidget;

namespace db {
class Connection;
}

namespace documents {

/// The case tables whose documents can be printed.
inline const QString& kNewTable = schema::kRegisterTable;
inline const QString& kChangeTable = schema::kChangeTable;
inline const QString& kExtensionTable = schema::kExtensionTable;
inline const QString& kCancellationTable = schema::kCancellationTable;
inline const QString& kTransferTable = schema::kTransferTable;
inline const QString& kZoneTable = schema::kDelineationTable;

/// One case of a registration table.
struct DocumentCase {
  QString table;        // one of the case tables above
  db::CaseSerial sqxh;  // the 申请序号 of the case row
  /// For a transfer case: the number of the licence being transferred (the transfer screen's
  /// 原许可证号 box), whose registered row gives the licence its minerals, method and scale.
  QString transferLicence;
  forms::PrintTexts print;  // the case screen's print texts (holder, acceptance date, …)
};

/// The texts of a letter or notice.
struct DocumentTexts {
  QString head;    // the heading (文头), printed when the print options ask for it
  QString number;  // 文号
  QString copyTo;  // the copy-to line (抄送)
  QString date;    // the date of issue, "yyyy年m月d日"
  QString body;    // lines separated by a carriage return and a line feed
};

/// Where a document is printed: the report engine with the printer and the open layout database,
/// the registration database the case is read from, and the window messages belong to.
struct DocumentContext {
  report::ReportContext& report;
  db::Connection& registry;  // the register
  QWidget* parent = nullptr;
};

/// What became of a document print.
enum class DocumentOutcome {
  Done,            // previewed, printed or bound
  Refused,         // the case cannot be printed as it stands (a message said why); nothing printed
  NoPrinter,       // no printer installed (the engine's message was shown)
  PaperDeclined,   // the printer refused the paper and the user answered No
  LayoutNotFound,  // the layout database holds no layout of that name (a message was shown)
  LayoutFailed,    // the layout could not be loaded or bound (a message was shown)
  PrintFailed,     // printing failed (a message was shown)
};

}  // namespace documents
