#pragma once
// The output of one print command, sheet by sheet. On a printer every sheet is a print job of its
// own (begun and ended with the sheet); into a PDF file the sheets of one command become the pages
// of one document, written when the session finishes. Paper set on the printer between two sheets
// applies from the next sheet on, in both cases. On the PDF printer the first sheet asks for the
// file; when the user gives none the session is cancelled: nothing is printed, and the caller says
// nothing about it (cancelled()).

#include <QPainter>
#include <QString>

namespace printing {

class ProgramPrinter;

class PrintSession {
 public:
  /// documentName names what the session prints: the PDF printer proposes it as the file's name.
  explicit PrintSession(ProgramPrinter& printer, QString documentName = QString());
  /// Finishes the session (see finish()).
  ~PrintSession();
  PrintSession(const PrintSession&) = delete;
  PrintSession& operator=(const PrintSession&) = delete;

  /// Starts a sheet and returns the painter to draw it with, in device pixels from the top-left
  /// corner of the printable area; nullptr when the printer cannot start (error() says why) or the
  /// user cancelled the job (cancelled()).
  QPainter* beginSheet();
  /// Ends the sheet begun last: on a printer this sends its job.
  bool endSheet();
  /// Ends the PDF document (nothing more on a printer). False when any sheet failed.
  bool finish();

  int sheetCount() const { return mSheets; }
  /// True when the job failed or was cancelled.
  bool failed() const { return mCancelled || !mError.isEmpty(); }
  /// True when the user gave no file for the PDF printer's job.
  bool cancelled() const { return mCancelled; }
  QString error() const { return mError; }

 private:
  ProgramPrinter& mPrinter;
  QString mDocumentName;
  QPainter mPainter;
  bool mToFile = false;
  bool mInSheet = false;
  bool mStarted = false;
  bool mCancelled = false;
  int mSheets = 0;
  QString mError;
};

}  // namespace printing
