/*
 * Opens the layouts once: success is remembered, a failure tried again next call.
 */
#include "veltrane/documents/LayoutSession.h"

#include "veltrane/printing/LayoutDatabase.h"

namespace documents {

bool LayoutSession::open(QWidget* parent) {
  if (!mOpen) mOpen = report::OpenReportDB(mLayouts, parent);
  return mOpen;
}

}  // namespace documents
