#pragma once
// A program printer as on a machine without any system printer: its list holds the PDF printer
// alone, and the file question of each job is answered with the next file of a folder
// ("job1.pdf", "job2.pdf", ...), or with no file once the test says so.

#include "common/gui/printing/ProgramPrinter.h"

#include <QString>
#include <QStringList>

class PdfPrinterJobs {
 public:
  /// The files go into `folder`, which must exist.
  explicit PdfPrinterJobs(const QString& folder);

  printing::ProgramPrinter printer;
  /// The files the questions were answered with, in order (a cancelled question adds none).
  QStringList files;
  /// The number of times a job asked for its file.
  int questions = 0;
  /// The files the questions proposed, in order.
  QStringList proposed;
  /// When set, the next question gets no file: the job is cancelled.
  bool cancelNext = false;

  /// The file of the last job; empty before any.
  QString lastFile() const { return files.value(files.size() - 1); }
};
