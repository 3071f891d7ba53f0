/*
 * Turns a paged list into one Excel worksheet and takes the user through saving it.
 * saveListWorkbook asks for the path and, for an existing file, for leave to overwrite, then hands
 * over to exportListWorkbook, which adds the wait cursor, the progress bar and the closing
 * message. Put_Excel_File_Mul does the work without any window: it gathers page set-up, text
 * columns, title, heading and page bodies and passes them to the sheet writer in one call.
 */
#include "veridane/lists/ListWorkbook.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/sheets/SheetWorkbook.h"
#include "common/gui/ui/SaveFileDialog.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressBar>
#include <algorithm>

namespace veridane::lists {

namespace {

// Values under these headings can consist of digits alone. As numbers they could lose leading
// zeros or show in scientific notation, so their columns are written as text.
const QStringList kTextHeadings{schema::kLicenceNo, QStringLiteral("原许可证号"), schema::kCaseSerial,
                                schema::kArchiveNo};

// The shape of a licence number: 13 characters, a number without a decimal point.
bool looksLikeLicence(const QString& text) {
  bool numeric = false;
  text.trimmed().toDouble(&numeric);
  return text.size() == 13 && !text.contains(QLatin1Char('.')) && numeric;
}

}  // namespace

xlsx::XlsxSheetWriter::PageSetup listPageSetup(const ListDocument& doc) {
  // The pages are A4 (16832 twips across in landscape) or A3 (23808); the longer side decides.
  const qint32 longSide = std::max(doc.pageWidth, doc.pageHeight);
  xlsx::XlsxSheetWriter::PageSetup page;
  // The limit lies between the two long sides: 16832 gives A4 and 23808 gives A3, whichever way
  // the page is turned.
  page.paper = longSide > 20000 ? printing::PaperA3 : printing::PaperA4;
  page.landscape = doc.pageWidth > doc.pageHeight;
  page.fitWide = 1;  // every column on the page, the rows on as many pages as they take
  return page;
}

// Only the first page is examined, and its answer holds for the whole sheet, since the bodies of
// all pages share the same columns there.
QVector<bool> listTextColumns(const ListDocument& doc) {
  if (doc.pages.isEmpty()) return {};
  const sheets::SheetGrid& head = doc.pages.front().head;
  const sheets::SheetGrid& body = doc.pages.front().body;
  QVector<bool> columns(body.cols(), false);
  for (int c = 0; c < body.cols(); ++c) {
    // Heading cell c names body column c only while both grids have the same number of columns.
    // Otherwise the first body cell has to decide.
    columns[c] =
        head.cols() == body.cols() ? kTextHeadings.contains(head.text(0, c)) : looksLikeLicence(body.text(0, c));
  }
  return columns;
}

bool Put_Excel_File_Mul(const ListDocument& doc, ListKind, const QString& path, const QString& sheetName,
                        QString* error, const std::function<void(int done, int total)>& progress) {
  sheets::WorkbookOptions options;
  options.progress = progress;
  options.page = listPageSetup(doc);
  options.repeatHead = true;
  options.headJoinsDownAfterAcross = false;
  options.blankLead = kSketchLead;
  options.textColumns = listTextColumns(doc);
  // A column no cell of which is text must still not fall back to "every column".
  if (options.textColumns.isEmpty()) options.textColumns = QVector<bool>(1, false);
  QVector<sheets::SheetGrid> bodies;
  for (const ListPage& page : doc.pages) bodies << page.body;
  // The heading is taken from the first page alone; repeatHead asks for it on the printed pages.
  const sheets::SheetGrid head = doc.pages.isEmpty() ? sheets::SheetGrid() : doc.pages.front().head;
  return sheets::Grids_To_Excel(path, doc.title, head, bodies, sheetName, options, error);
}

bool exportListWorkbook(QWidget* parent, const ListDocument& doc, ListKind kind, const QString& path,
                        QProgressBar* progress) {
  const QString sheetName = doc.title.text(0, 0).remove(QLatin1Char(' '));
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  const auto advance = [progress](int done, int total) {
    // The call with done 0 sets the range and shows the bar, so it has to come before the others.
    if (done == 0) {
      progress->setRange(0, total);
      progress->show();
    }
    progress->setValue(done);
  };
  const bool written = Put_Excel_File_Mul(doc, kind, path, sheetName, &error,
                                          progress ? std::function<void(int, int)>(advance) : nullptr);
  // Bar and cursor are put back before the message opens, on success and on failure alike.
  if (progress) progress->hide();
  QGuiApplication::restoreOverrideCursor();
  if (written)
    ui::notify(parent, QStringLiteral("Excel表输出完成..."), ui::MsgIcon::Information, QStringLiteral("提示"));
  else
    ui::warning(parent, QStringLiteral("Excel表输出失败: ") + error, QStringLiteral("错误"));
  return written;
}

void saveListWorkbook(QWidget* parent, const ListDocument& doc, ListKind kind, QProgressBar* progress) {
  // The file dialog's own overwrite question is switched off because the next lines ask it, so the
  // user answers once.
  const QString path = ui::askSaveFileName(parent, QString(), QString(), QStringLiteral("Microsoft Excel文件 (*.xlsx)"),
                                           QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return;
  if (QFileInfo::exists(path) && !ui::askYesNo(parent, QStringLiteral("文件已经存在,是否覆盖?"))) return;
  exportListWorkbook(parent, doc, kind, path, progress);
}

}  // namespace veridane::lists
