#pragma once
// The report layout database opened for a document window's stay, and the context a
// document print routine runs in: the desk's engine and printer, the layouts, the registration
// database and the window messages belong to.

#include "common/core/db/Connection.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/printing/ReportContext.h"
#include "veltrane/printing/documents/DocumentCase.h"

class QWidget;

namespace documents {

class LayoutSession {
 public:
  LayoutSession(PrintDesk& desk, db::Connection& registry) : mDesk(desk), mRegistry(registry) {}

  /// OpenReportDB: true when the layouts are open (a failure was reported to the user).
  bool open(QWidget* parent);
  bool isOpen() const { return mOpen; }
  PrintDesk& desk() { return mDesk; }

  /// Runs a print routine (DocumentContext&) -> result on the open layouts.
  template <typename Print>
  auto run(QWidget* parent, Print&& print) {
    report::ReportContext reportContext{mDesk.engine(), mDesk.printer(), mLayouts, mDesk.paperManual()};
    DocumentContext context{reportContext, mRegistry, parent};
    return print(context);
  }

 private:
  PrintDesk& mDesk;
  db::Connection& mRegistry;
  db::Connection mLayouts;
  bool mOpen = false;
};

}  // namespace documents
