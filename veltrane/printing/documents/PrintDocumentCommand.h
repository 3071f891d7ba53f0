#pragma once
// A hidden developer option of Veltrane: print one document of a case into a PDF file, without
// windows, until the print dialog of the registration screens reaches the print routines.
//
//   veltrane --print-document PrintLicenceCopy --database 采矿.mdb --table 采矿申请登记 --sqxh 12
//            --pdf copy.pdf [--program-dir FOLDER] [--title TEXT] [--transfer-licence NUMBER]
//            [--doc-head TEXT] [--doc-number TEXT] [--doc-date yyyy年m月d日] [--doc-body TEXT]
//            [--doc-copy-to TEXT] [--print-heading]
//
// The document is named by its print routine (PrintLicence, PrintLicenceCopy, PrintRegApproval,
// PrintTransferApproval, PrintZoneApproval, PrintCoordList, PrintTransferReply, PrintZoneReply,
// PrintGrantNotice, PrintRefuseNotice, PrintIssueNotice, PrintFeeNotice, PrintFeeReminder,
// PrintExpiryNotice, PrintPenaltyDecision). The layouts come from Pellucor.mdb of the program
// folder; the database is a registration database file without a password. Messages go to the
// error output. Exit code 0: printed; 1: refused or failed; 2: wrong command line.

#include <QString>
#include <QStringList>

class QTextStream;

namespace documents {

/// The lines of the program's help that describe the command.
QString PrintDocumentUsage();

/// True when the command line holds --print-document.
bool IsPrintDocumentCommand(int argc, char** argv);

/// The option's whole run: makes the application (offscreen unless a platform is chosen), applies
/// --program-dir and prints. Returns the exit code.
int PrintDocumentMain(int& argc, char** argv);

/// Parses arguments (without the program-folder option) and prints the document; an application
/// must exist. Messages and usage errors are written to err.
int runPrintDocumentCommand(const QStringList& arguments, QTextStream& err);

}  // namespace documents
