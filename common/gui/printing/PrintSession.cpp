/*
 * Runs one print command through a single QPainter, which is begun and ended per sheet on a device
 * but stays active across the sheets of a file. The first beginSheet starts the job, endSheet
 * closes a device sheet, and finish closes the file and ends the job. An error is never cleared,
 * so failed() stays true for the rest of the session even if a later sheet succeeds.
 */
#include "common/gui/printing/PrintSession.h"

#include "common/gui/printing/ProgramPrinter.h"

#include <QPrinter>
#include <utility>

namespace printing {

namespace {

// Why a printer did not start a job: Qt gives no text of its own, so the reason is told from the
// printer's name and state.
QString whyNotStarted(const QPrinter& device, const QString& deviceName) {
  if (deviceName.isEmpty()) return QStringLiteral("没有可用的打印机");
  if (!device.isValid()) return deviceName + QStringLiteral(" 不可用");
  if (device.printerState() == QPrinter::Error) return deviceName + QStringLiteral(" 处于错误状态");
  return deviceName + QStringLiteral(" 未接受打印作业");
}

}  // namespace

// File or device is decided once here, so the printer's destination must not change while the
// session lives.
PrintSession::PrintSession(ProgramPrinter& printer, QString documentName)
    : mPrinter(printer), mDocumentName(std::move(documentName)), mToFile(printer.printsToFile()) {}

PrintSession::~PrintSession() {
  finish();
}

QPainter* PrintSession::beginSheet() {
  if (mInSheet) endSheet();
  if (mCancelled) return nullptr;
  if (!mStarted) {
    mStarted = true;
    if (mPrinter.startJob(mDocumentName) == ProgramPrinter::JobStart::Cancelled) {
      mCancelled = true;
      return nullptr;
    }
  }
  QPrinter& device = mPrinter.device();
  bool ok = true;
  // In a file, an active painter means that an earlier sheet was begun, so this one becomes a new
  // page.
  if (mToFile && mPainter.isActive())
    ok = device.newPage();
  else
    ok = mPainter.begin(&device);
  if (!ok) {
    mError = mToFile ? QStringLiteral("无法写入文件: ") + mPrinter.outputFile()
                     : QStringLiteral("打印机无法开始打印: ") + whyNotStarted(device, mPrinter.deviceName());
    return nullptr;
  }
  mInSheet = true;
  ++mSheets;
  // A file's painter lives on across pages, and a transform left by the previous sheet would carry
  // over into this one.
  mPainter.resetTransform();
  return &mPainter;
}

bool PrintSession::endSheet() {
  if (!mInSheet) return !failed();
  mInSheet = false;
  if (!mToFile && !mPainter.end()) mError = QStringLiteral("打印作业未能送出: ") + mPrinter.deviceName();
  return !failed();
}

bool PrintSession::finish() {
  endSheet();
  if (mToFile && mPainter.isActive() && !mPainter.end())
    mError = QStringLiteral("无法写入文件: ") + mPrinter.outputFile();
  // endJob may point the QPrinter away from the job's file, so the painter has to be ended first.
  if (mStarted && !mCancelled) mPrinter.endJob();
  mStarted = false;
  return !failed();
}

}  // namespace printing
