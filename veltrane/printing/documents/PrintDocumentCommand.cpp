/*
 * Prints one document into a PDF file from command-line arguments, without opening a window.
 * PrintDocumentMain prepares the application and passes the arguments to runPrintDocumentCommand,
 * which checks them, finds the print routine in a fixed table and opens two databases, one for the
 * registration data and one for the layouts. It then fills a Request and calls the routine through
 * a wrapper that picks the parts of the Request it needs. A guard sends messages to the error
 * stream for as long as that run lasts. The help text and the parser draw on the same Options
 * list, so the order of that list counts.
 */
#include "veltrane/printing/documents/PrintDocumentCommand.h"

#include "common/core/db/Connection.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/ProgramSetup.h"
#include "veltrane/printing/LayoutDatabase.h"
#include "veltrane/printing/ReportEngine.h"
#include "veltrane/printing/documents/DocumentPrinting.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <map>

namespace documents {

namespace {

/// Messages of a run without windows: written to the error output; a question is answered with its
/// default (Yes for the paper question, which a PDF file never asks).
class StreamMessages : public ui::MessageService {
 public:
  // Keeps a reference only, so the stream must outlive the installed service.
  explicit StreamMessages(QTextStream& err) : mErr(err) {}
  ui::MsgAnswer present(QWidget*, const ui::Message& message) override {
    mErr << message.text << Qt::endl;
    switch (message.buttons) {
      case ui::MsgButtons::YesNo:
      case ui::MsgButtons::YesNoCancel:
        // A yes/no question whose default is Ok is answered Yes, because Ok is not among its
        // answers; a default of No or Cancel passes through unchanged.
        return message.defaultAnswer == ui::MsgAnswer::Ok ? ui::MsgAnswer::Yes : message.defaultAnswer;
      default:
        return ui::MsgAnswer::Ok;
    }
  }

 private:
  QTextStream& mErr;
};

// Swaps the program's message service for the lifetime of the object: install hands back the
// service it replaces, and the destructor puts that one back, so each early return of the command
// restores it too.
struct MessageGuard {
  explicit MessageGuard(QTextStream& err)
      : previous(ui::MessageService::install(std::make_unique<StreamMessages>(err))) {}
  ~MessageGuard() { ui::MessageService::install(std::move(previous)); }
  std::unique_ptr<ui::MessageService> previous;
};

// The inputs of all routines together; a routine takes only its share. PrintCoordList reads the
// case and the title, PrintZoneReply just the texts.
struct Request {
  DocumentCase documentCase;
  DocumentTexts texts;
  QString title;
};

struct Routine {
  bool needsCase;  // reads a case row: --table and --sqxh are required
  // One signature for routines with differing parameter lists; the lambdas in the table do the
  // adapting.
  std::function<DocumentOutcome(DocumentContext&, Request&)> run;
};

// The table is built on the first call and then shared, so an iterator found in it stays valid for
// the whole run. Keys must match the command line exactly, case included, and their sorted order
// is also the order of the names in the help text. A new routine needs an entry here with the
// right needsCase, or a missing case is not caught before printing.
const std::map<QString, Routine>& routines() {
  // A constexpr local, which is why the lambdas can use it without capturing it.
  constexpr auto kDirect = ReportOutputMode::Direct;
  static const std::map<QString, Routine> table = {
      {QStringLiteral("PrintLicence"),
       {true, [](DocumentContext& c, Request& r) { return PrintLicence(c, r.documentCase, kDirect); }}},
      {QStringLiteral("PrintLicenceCopy"),
       {true, [](DocumentContext& c, Request& r) { return PrintLicenceCopy(c, r.documentCase, kDirect); }}},
      {QStringLiteral("PrintRegApproval"),
       {true, [](DocumentContext& c, Request& r) { return PrintRegApproval(c, r.documentCase, kDirect); }}},
      {QStringLiteral("PrintTransferApproval"),
       {true, [](DocumentContext& c, Request& r) { return PrintTransferApproval(c, r.documentCase, kDirect); }}},
      {QStringLiteral("PrintZoneApproval"),
       {true, [](DocumentContext& c, Request& r) { return PrintZoneApproval(c, r.documentCase, kDirect); }}},
      {QStringLiteral("PrintCoordList"),
       {true, [](DocumentContext& c, Request& r) { return PrintCoordList(c, r.documentCase, r.title, kDirect); }}},
      {QStringLiteral("PrintTransferReply"),
       {true,
        [](DocumentContext& c, Request& r) { return PrintTransferReply(c, r.documentCase, r.texts, false, kDirect); }}},
      {QStringLiteral("PrintZoneReply"),
       {false, [](DocumentContext& c, Request& r) { return PrintZoneReply(c, r.texts, kDirect); }}},
      {QStringLiteral("PrintGrantNotice"),
       {false, [](DocumentContext& c, Request& r) { return PrintGrantNotice(c, r.texts, kDirect); }}},
      {QStringLiteral("PrintRefuseNotice"),
       {false, [](DocumentContext& c, Request& r) { return PrintRefuseNotice(c, r.texts, kDirect); }}},
      {QStringLiteral("PrintIssueNotice"),
       {false, [](DocumentContext& c, Request& r) { return PrintIssueNotice(c, r.texts, kDirect); }}},
      {QStringLiteral("PrintFeeNotice"),
       {false, [](DocumentContext& c, Request& r) { return PrintFeeNotice(c, r.texts, kDirect); }}},
      {QStringLiteral("PrintFeeReminder"),
       {false, [](DocumentContext& c, Request& r) { return PrintFeeReminder(c, r.texts, kDirect); }}},
      {QStringLiteral("PrintExpiryNotice"),
       {false, [](DocumentContext& c, Request& r) { return PrintExpiryNotice(c, r.texts, kDirect); }}},
      {QStringLiteral("PrintPenaltyDecision"),
       {false, [](DocumentContext& c, Request& r) { return PrintPenaltyDecision(c, r.texts, kDirect); }}},
  };
  return table;
}

/// The title a registration screen gives the coordinate list of its table.
QString defaultListTitle(const QString& table) {
  // Any other table name, an empty one included, gets the title of the application table. Among
  // the routines, PrintCoordList alone receives the title.
  if (table == kTransferTable) return QStringLiteral("采矿转让登记矿区范围坐标表");
  if (table == kZoneTable) return QStringLiteral("划定矿区范围坐标表");
  return QStringLiteral("采矿申请登记矿区范围坐标表");
}

// Giving a value name is what makes the option take a value; optionText tests the same name to
// choose its form.
QCommandLineOption valueOption(const char* name, const char* what) {
  return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(what), QStringLiteral("value"));
}

// The options of the command; the first five name the document, the others are optional.
struct Options {
  QCommandLineOption document = valueOption("print-document", "文书的打印程序名");
  QCommandLineOption database = valueOption("database", "登记数据库文件");
  QCommandLineOption table = valueOption("table", "登记库表");
  QCommandLineOption sqxh = valueOption("sqxh", "申请序号");
  QCommandLineOption pdf = valueOption("pdf", "输出的PDF文件");
  QCommandLineOption title = valueOption("title", "坐标表标题");
  QCommandLineOption transfer = valueOption("transfer-licence", "转让的原许可证号");
  QCommandLineOption head = valueOption("doc-head", "公文文头");
  QCommandLineOption number = valueOption("doc-number", "文号");
  QCommandLineOption date = valueOption("doc-date", "发文日期");
  QCommandLineOption body = valueOption("doc-body", "正文");
  QCommandLineOption copyTo = valueOption("doc-copy-to", "抄送");
  // Has no value name, so it is a plain switch and is read with isSet.
  QCommandLineOption heading{QStringLiteral("print-heading"), QStringLiteral("打印文头")};

  QList<QCommandLineOption> all() const {
    // The order is relied on: PrintDocumentUsage takes indexes 0 to 4 as the required options and
    // the rest as optional. A new optional one therefore goes after pdf, and it also needs a name
    // in the structured binding of runPrintDocumentCommand.
    return {document, database, table, sqxh, pdf, title, transfer, head, number, date, body, copyTo, heading};
  }
};

// An option with a value reads like "--pdf <输出的PDF文件>", a switch like "--print-heading  (打印文头)".
QString optionText(const QCommandLineOption& option) {
  const QString name = QStringLiteral("--") + option.names().first();
  return option.valueName().isEmpty() ? name + QStringLiteral("  (") + option.description() + u')'
                                      : name + QStringLiteral(" <") + option.description() + u'>';
}

}  // namespace

QString PrintDocumentUsage() {
  const QList<QCommandLineOption> options = Options().all();
  QStringList required;
  for (qsizetype i = 0; i < 5; ++i) required << optionText(options.at(i));
  QStringList names;
  for (const auto& [name, routine] : routines()) names << name;
  QString text = QStringLiteral("  veltrane ") + required.join(u' ') + QStringLiteral(" [其他选项]\n") +
                 QStringLiteral(
                     "      不打开窗口, 把一个项目的一份文书打印为 PDF 文件 (打印版式取自程序目录的 "
                     "Pellucor.mdb)\n      文书的打印程序名: ") +
                 names.join(QStringLiteral(", ")) + QStringLiteral("\n      其他选项:");
  for (qsizetype i = 5; i < options.size(); ++i) text += QStringLiteral("\n        ") + optionText(options.at(i));
  return text;
}

// Works on the raw arguments, so it can decide before an application object exists. It compares
// whole arguments, so the routine name has to follow as an argument of its own.
bool IsPrintDocumentCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (qstrcmp(argv[i], "--print-document") == 0) return true;
  return false;
}

// argc is taken by reference because QApplication keeps a reference to it, which must stay valid
// as long as the application does.
int PrintDocumentMain(int& argc, char** argv) {
  // Must come before the QApplication is constructed, since the platform is chosen there; a
  // platform already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ui::useChineseSystemLocale();
  QApplication app(argc, argv);
  // The parser below is given the list returned here, not argv: it does not know --program-dir and
  // would refuse it as an unknown option.
  const QStringList arguments = ui::setUpProgram(app, QStringLiteral("Quarvex-Tessary"));
  QTextStream err(stderr);
  return runPrintDocumentCommand(arguments, err);
}

// Everything that can be wrong with the command line is checked before a database is opened, so
// code 2 means nothing was touched; later failures give 1.
int runPrintDocumentCommand(const QStringList& arguments, QTextStream& err) {
  QCommandLineParser parser;
  const Options options;
  // The names bind by position, so they must follow the order in which Options declares its
  // members.
  const auto& [document, database, table, sqxh, pdf, title, transfer, head, number, date, body, copyTo, heading] =
      options;
  parser.addOptions(options.all());
  if (!parser.parse(arguments)) {
    err << parser.errorText() << Qt::endl;
    return 2;
  }
  // Without --print-document the value is empty, which matches no key and ends in the usage
  // message.
  const auto routine = routines().find(parser.value(document));
  bool sqxhOk = true;
  // "12" gives 12; "12a" or a missing option gives 0 with sqxhOk false, which counts only for
  // routines that need a case.
  const qint32 serial = parser.value(sqxh).toInt(&sqxhOk);
  // The test against end() has to stay first, as the last part dereferences the iterator.
  if (routine == routines().end() || parser.value(database).isEmpty() || parser.value(pdf).isEmpty() ||
      (routine->second.needsCase && (parser.value(table).isEmpty() || !sqxhOk))) {
    err << "usage: --print-document ROUTINE --database FILE --table TABLE --sqxh N --pdf OUT.pdf" << Qt::endl;
    return 2;
  }

  // Installed before the databases are opened, so that messages raised while opening the layouts
  // also reach err.
  MessageGuard messages(err);
  db::Connection registry;
  if (const db::DbResult opened = registry.openFile(parser.value(database)); !opened) {
    err << opened.message << Qt::endl;
    return 1;
  }
  db::Connection layouts;
  if (!report::OpenReportDB(layouts, nullptr)) return 1;

  printing::ProgramPrinter printer(std::make_unique<printing::FixedPrinterCatalog>(
      QList<printing::PrinterInfo>{{QStringLiteral("PDF"), QStringLiteral("PDF"), parser.value(pdf)}},
      QStringLiteral("PDF")));
  printer.setPdfOutput(parser.value(pdf));
  report::ReportEngine engine;
  engine.printHeading = parser.isSet(heading);
  report::ReportContext reportContext{engine, printer, layouts, false};
  DocumentContext context{reportContext, registry, nullptr};

  Request request;
  request.documentCase.table = parser.value(table);
  request.documentCase.sqxh = db::CaseSerial(serial);
  request.documentCase.transferLicence = parser.value(transfer);
  // isSet is tested rather than emptiness, so a title given as empty text stays empty.
  request.title = parser.isSet(title) ? parser.value(title) : defaultListTitle(request.documentCase.table);
  // Filled by position: head, number, copy-to, date, body, which is not the order of the options.
  // Without --doc-date today's date is used. In the body the two typed characters \n become a real
  // line break, so "A\nB" gives two lines from a single argument.
  request.texts = {parser.value(head), parser.value(number), parser.value(copyTo),
                   parser.isSet(date) ? parser.value(date) : vb::format(QDate::currentDate(), u"yyyy年m月d日"),
                   parser.value(body).replace(QStringLiteral("\\n"), QStringLiteral("\r\n"))};
  const DocumentOutcome outcome = routine->second.run(context, request);
  return outcome == DocumentOutcome::Done ? 0 : 1;
}

}  // namespace documents
