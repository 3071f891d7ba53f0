/*
 * Turns the faults found in reading a PDF back into findings; the ending of a fault's text decides
 * its rule, so the endings tested here must match the wording of pdfReadBackFaults().
 */
#include "PrintedPages.h"

#include "support/PdfText.h"

#include <QFileInfo>

namespace screencheck {

QList<Finding> checkPrintout(const QString& pdf, const QString& printout, const QStringList& bound) {
  QList<Finding> found;
  const QString file = QFileInfo(pdf).fileName();
  for (const QString& fault : pdfReadBackFaults(pdf, bound)) {
    if (fault.endsWith(QLatin1String("not found"))) continue;
    const QString rule = fault.endsWith(QLatin1String("broken across lines")) ? kNumberBroken : kNotAsBound;
    found.append({printout, file, rule, fault});
  }
  return found;
}

}  // namespace screencheck
