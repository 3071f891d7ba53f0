#pragma once
// The surroundings of the document print tests: a program folder holding the staged layout database
// and a registration database made from the staged template, a PDF printer and the contexts the
// print routines take, and a fixture register:
//   采矿申请登记 1  a registered right with two blocks of plane points (40 and 35), a long remark:
//                  its coordinate list and its licence copy need more than one page
//   采矿申请登记 2  three blocks of 200 points each (a coordinate list past value 500)
//   采矿申请登记 3  one block of four geographic points, no remark
//   采矿申请登记 4  an economic type code that 综合词表 lacks
//   采矿延续登记 1, 采矿注销登记 1  cases of right 1 (no area of their own)
//   采矿转让登记 1  a transfer of right 1 without 审批文号 and 签发时间
//   划定矿区范围 1  a delineation of one block

#include "common/core/db/Connection.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "support/TempProgramFolder.h"
#include "veltrane/printing/ReportEngine.h"
#include "veltrane/printing/documents/DocumentCase.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariantMap>
#include <memory>

/// An area coordinate string of blocks of plane points: block b (from 1) has counts[b − 1] points
/// numbered 1..n, with the elevations 850 and 600 and the label "b号矿体".
QString PlaneArea(const QList<int>& counts);

struct DocFixture {
  DocFixture();
  TempProgramFolder folder;
  db::Connection registry;
  db::Connection layouts;
  report::ReportEngine engine;
  std::unique_ptr<printing::ProgramPrinter> printer;
  report::ReportContext reportContext;
  documents::DocumentContext context;
  bool ready = false;  // both databases were made and opened, the register written

  static const QString kLicence;     // 许可证号 of right 1
  static const QString kLongRemark;  // 备注 of right 1: three lines in the licence copy

  /// A path in the program folder for a PDF file; the printer's output goes there.
  QString pdfPath(const QString& name);
  /// Inserts a row (column → value); false with the reason in the test log.
  bool insert(const QString& table, const QVariantMap& values);
  /// A case of a table.
  static documents::DocumentCase caseOf(const QString& table, qint32 sqxh, const QString& transferLicence = {});
};

/// The pages of a PDF file's text.
QStringList PdfPages(const QString& path);

/// Whether a PDF's text holds the expected text, white space left out of both (pdftotext spaces
/// and breaks spread or fitted texts as it sees fit); the failure shows the text.
::testing::AssertionResult PdfHas(const QString& text, const QString& expected);
