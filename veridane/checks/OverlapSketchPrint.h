#pragma once
// The printout of the overlap sketch on A4 portrait: the title naming the checked project, the 16 cm
// frame with the shown areas in black (the checked project with a wider pen), optional serial labels,
// and the list of the shown overlapping projects, which moves to a page of its own (a job of its own
// on a printer) when it holds more than 20 rows.

#include "veridane/checks/OverlapSketch.h"

#include <QStringList>

class QWidget;

namespace printing {
class ProgramPrinter;
}

namespace veridane::checks {

/// The list block under the sketch: an empty line, the heading, the rule, and one row per shown
/// entry after entry 0 with its serial number (widths in GBK bytes; a value longer than its column
/// is printed whole).
QStringList overlapListLines(const QList<OverlapItem>& list, const QList<SketchItem>& items);

/// Print_Sketch: lays out and prints the pages; false with error set when the printer failed.
bool Print_Sketch(printing::ProgramPrinter& printer, const OverlapSketch& sketch, const QList<OverlapItem>& list,
                  bool markSerials, QString* error = nullptr);

/// The print command of the window: paper (A4 portrait, asking to go on when the printer refuses
/// it), a printer, the page size, the question about serial labels, the printout and the paper put
/// back. False when the command ended before printing or the printer failed (then reported).
bool printOverlapSketch(printing::ProgramPrinter& printer, bool paperManual, const OverlapSketch& sketch,
                        const QList<OverlapItem>& list, QWidget* parent);

}  // namespace veridane::checks
