/*
 * Builds a workbook of one sheet with libxlsxwriter and puts it in the target's place once it is
 * complete. The constructor makes the workbook for a scratch path; the setters and text calls fill
 * the sheet, sharing one format per style and keeping the first error; close() writes the scratch
 * file and renames it to the target, unless an error was kept. close() must come last, since it
 * frees the workbook that the sheet and the formats belong to.
 */
#include "common/core/files/XlsxSheetWriter.h"

#include <xlsxwriter.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>
#include <vector>

namespace xlsx {

namespace {

struct WorkbookDeleter {
  void operator()(lxw_workbook* workbook) const {
    // A workbook that was never closed is freed without writing it.
    if (workbook) lxw_workbook_free(workbook);
  }
};

QString errorText(lxw_error error) {
  return QString::fromUtf8(lxw_strerror(error));
}

}  // namespace

struct XlsxSheetWriter::Impl {
  QString path;
  QString scratch;
  QString sheetName;
  std::unique_ptr<lxw_workbook, WorkbookDeleter> workbook;
  lxw_worksheet* sheet = nullptr;
  std::vector<std::pair<Style, lxw_format*>> formats;
  QString error;

  // Looks the style up before making a format, so cells of equal style share one. The workbook
  // owns the formats; the pointers kept here are only borrowed.
  lxw_format* format(const Style& style) {
    for (const auto& [known, made] : formats)
      if (known == style) return made;
    lxw_format* made = workbook_add_format(workbook.get());
    if (!style.fontName.isEmpty()) format_set_font_name(made, style.fontName.toUtf8().constData());
    format_set_font_size(made, style.fontSize);
    if (style.bold) format_set_bold(made);
    if (style.wrap) format_set_text_wrap(made);
    if (style.shrink && !style.wrap) format_set_shrink(made);
    if (style.border) format_set_border(made, LXW_BORDER_THIN);
    if (style.text) format_set_num_format(made, "@");
    // Indexed by the enumerators' values, so both tables must keep the order of HAlign and VAlign.
    static const uint8_t kH[] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
    static const uint8_t kV[] = {LXW_ALIGN_VERTICAL_BOTTOM, LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER};
    if (style.hAlign != HAlign::General) format_set_align(made, kH[int(style.hAlign)]);
    format_set_align(made, kV[int(style.vAlign)]);
    formats.emplace_back(style, made);
    return made;
  }
};

XlsxSheetWriter::XlsxSheetWriter(const QString& path, const QString& sheetName) : d(std::make_unique<Impl>()) {
  d->path = path;
  const QFileInfo target(path);
  // Lying in the target's folder lets the last rename stay on one file system, and the process id
  // keeps two processes writing the same target apart: report.xlsx in process 4711 gives
  // .report.xlsx.4711.part.
  d->scratch = target.dir().filePath(
      QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(QCoreApplication::applicationPid()));
  d->workbook.reset(workbook_new(QFile::encodeName(d->scratch).constData()));
  if (!d->workbook) {
    d->error = QStringLiteral("无法创建文件 ") + path;
    return;
  }
  const QByteArray name = sheetName.toUtf8();
  const bool nameAccepted =
      !sheetName.isEmpty() && workbook_validate_sheet_name(d->workbook.get(), name.constData()) == LXW_NO_ERROR;
  d->sheet = workbook_add_worksheet(d->workbook.get(), nameAccepted ? name.constData() : nullptr);
  d->sheetName = nameAccepted ? sheetName : QStringLiteral("Sheet1");
}

// A workbook still held means close() was never called; after close() the scratch file has been
// dealt with already.
XlsxSheetWriter::~XlsxSheetWriter() {
  if (d->workbook) QFile::remove(d->scratch);
}

bool XlsxSheetWriter::isOpen() const {
  return d->sheet != nullptr;
}

QString XlsxSheetWriter::sheetName() const {
  return d->sheetName;
}

void XlsxSheetWriter::setColumnWidth(int column, double width) {
  if (d->sheet) worksheet_set_column(d->sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
}

void XlsxSheetWriter::setRowHeight(int row, double points) {
  if (d->sheet) worksheet_set_row(d->sheet, lxw_row_t(row), points, nullptr);
}

void XlsxSheetWriter::setPageSetup(const PageSetup& page) {
  if (!d->sheet) return;
  if (page.paper > 0) worksheet_set_paper(d->sheet, uint8_t(page.paper));
  if (page.landscape)
    worksheet_set_landscape(d->sheet);
  else
    worksheet_set_portrait(d->sheet);
  // A 0 in one direction leaves that number of pages open: 1 wide and 0 tall fits the width and
  // runs on downwards.
  if (page.fitWide > 0 || page.fitTall > 0)
    worksheet_fit_to_pages(d->sheet, uint16_t(page.fitWide), uint16_t(page.fitTall));
  if (page.repeatFirstRow >= 0 && page.repeatLastRow >= page.repeatFirstRow)
    worksheet_repeat_rows(d->sheet, lxw_row_t(page.repeatFirstRow), lxw_row_t(page.repeatLastRow));
}

namespace {

// The number a cell text stands for, when its style writes numbers as numbers.
std::optional<double> numberOf(const QString& text, const XlsxSheetWriter::Style& style) {
  // The text style comes first, so "007" keeps its zeros even where numbers are allowed.
  if (!style.numbers || style.text) return std::nullopt;
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

void XlsxSheetWriter::writeText(int row, int column, const QString& text, const Style& style) {
  if (!d->sheet) return;
  const std::optional<double> number = numberOf(text, style);
  const lxw_error written =
      number ? worksheet_write_number(d->sheet, lxw_row_t(row), lxw_col_t(column), *number, d->format(style))
             : worksheet_write_string(d->sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                                      d->format(style));
  if (written != LXW_NO_ERROR && d->error.isEmpty()) d->error = errorText(written);
}

void XlsxSheetWriter::mergeText(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
                                const Style& style) {
  if (firstRow == lastRow && firstColumn == lastColumn) return writeText(firstRow, firstColumn, text, style);
  if (!d->sheet) return;
  const std::optional<double> number = numberOf(text, style);
  lxw_error written =
      worksheet_merge_range(d->sheet, lxw_row_t(firstRow), lxw_col_t(firstColumn), lxw_row_t(lastRow),
                            lxw_col_t(lastColumn), number ? "" : text.toUtf8().constData(), d->format(style));
  // The merge call writes only strings, so it was given an empty one, and the number now replaces
  // it in the first cell.
  if (number && written == LXW_NO_ERROR)
    written = worksheet_write_number(d->sheet, lxw_row_t(firstRow), lxw_col_t(firstColumn), *number, d->format(style));
  if (written != LXW_NO_ERROR && d->error.isEmpty()) d->error = errorText(written);
}

bool XlsxSheetWriter::close() {
  if (!d->workbook) return false;
  // Released first because workbook_close() frees the workbook even when it fails; the deleter
  // must not free it again.
  const lxw_error closed = workbook_close(d->workbook.release());
  if (closed != LXW_NO_ERROR || !d->error.isEmpty()) {
    if (d->error.isEmpty()) d->error = errorText(closed);
    QFile::remove(d->scratch);
    return false;
  }
  // The finished workbook replaces the target in one step.
  QFile::remove(d->path + QStringLiteral(".old"));
  const bool hadTarget = QFile::exists(d->path);
  // QFile::rename() does not replace an existing file, so the old target is moved aside; a
  // leftover .old was removed above for the same reason.
  if (hadTarget && !QFile::rename(d->path, d->path + QStringLiteral(".old"))) {
    d->error = QStringLiteral("文件被占用: ") + d->path;
    QFile::remove(d->scratch);
    return false;
  }
  if (!QFile::rename(d->scratch, d->path)) {
    // Tries to put the old target back, so that a failed rename does not cost the caller the
    // earlier file.
    if (hadTarget) QFile::rename(d->path + QStringLiteral(".old"), d->path);
    d->error = QStringLiteral("无法写入文件 ") + d->path;
    QFile::remove(d->scratch);
    return false;
  }
  QFile::remove(d->path + QStringLiteral(".old"));
  return true;
}

QString XlsxSheetWriter::error() const {
  return d->error;
}

}  // namespace xlsx
